#pragma once
#include <QString>

class OperatingSystem;

// The operating-system information component: reports the Windows build of
// the PC the program runs on.
class OSInfo {
public:
    explicit OSInfo(const OperatingSystem &system);
    // The Windows build number as decimal text.
    QString BuildNumber() const;

private:
    const OperatingSystem &system;
};

#pragma once
#include <QString>

class SimBench;

// The operating-system information component: reports the Windows build of
// the PC the program runs on (the simulated PC of the bench).
class OSInfo {
public:
    explicit OSInfo(const SimBench &bench);
    // The Windows build number as decimal text.
    QString BuildNumber() const;

private:
    const SimBench &bench;
};

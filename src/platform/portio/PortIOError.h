#pragma once
#include <QString>
#include <stdexcept>

// The one error type of the port I/O component: every failing bus call throws it.
class PortIOError : public std::runtime_error {
public:
    explicit PortIOError(const QString &message)
        : std::runtime_error(message.toStdString()), text(message) {}
    QString message() const { return text; }

private:
    QString text;
};

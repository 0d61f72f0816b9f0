#pragma once
#include <QString>
#include <stdexcept>

// The program's own error: arithmetic that would wrap, overflow or divide by zero.
class ProgramError : public std::runtime_error {
public:
    explicit ProgramError(const QString &message)
        : std::runtime_error(message.toStdString()), text(message) {}
    QString message() const { return text; }

private:
    QString text;
};

#pragma once
#include <QString>

// The program's title and version, from its build data.
inline QString ProgramTitle() { return QStringLiteral("QRX7440 Evaluation Software"); }
constexpr int ProgramVersionMajor = QRX_VERSION_MAJOR;
constexpr int ProgramVersionMinor = QRX_VERSION_MINOR;
constexpr int ProgramVersionRevision = QRX_VERSION_PATCH;

// "3.0.0": each number in decimal, no leading zeros or blanks.
inline QString ProgramVersionText() {
    return QStringLiteral("%1.%2.%3")
        .arg(ProgramVersionMajor)
        .arg(ProgramVersionMinor)
        .arg(ProgramVersionRevision);
}

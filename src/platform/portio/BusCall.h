#pragma once
#include <QString>
#include <QVector>
#include <cstdint>

// One call into the port I/O component, as the bench's transaction log holds it.
struct BusCall {
    QString object;     // "PortIO", "ParallelPortAdapter", "PortSMBus", "PortEEPROM", "HostSMBus"
    QString operation;  // "ReadByte", "WriteByte", "PortBase" (get), "PortBase=" (set), ...
    QVector<int64_t> args;
    int64_t result = 0;
    bool hasResult = false;
    bool failed = false;
    double busSeconds = 0; // modelled time on a 100 kHz SMBus

    // "PortSMBus.ReadByte(58,16)->41", "PortSMBus.PortBase=378", "HostSMBus.BaseAddress->500";
    // numbers in upper-case hexadecimal, a failed call ends in " failed".
    QString toString() const;
};

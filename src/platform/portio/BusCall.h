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

    // Arrays the call passed or returned: the data bytes of a BlockWrite (the
    // ones in use), the contents of ReadBuffer and PECData.
    QVector<int64_t> bytes;
    // The exact value of a setting that is not a whole number (ByteDelay's seconds).
    double realValue = 0;

    // "PortSMBus.ReadByte(58,16)->41", "PortSMBus.PortBase=378", "HostSMBus.BaseAddress->500";
    // numbers in upper-case hexadecimal, a failed call ends in " failed".
    // 16-bit addresses are unsigned; booleans are 1 and 0; ByteDelay shows whole
    // milliseconds ("PortSMBus.ByteDelay=1"). BlockWrite shows its count only
    // ("PortSMBus.BlockWrite(5)"); ReadBuffer and PECData show their arrays
    // ("PortSMBus.PECData->[C2,5E,...]").
    QString toString() const;
};

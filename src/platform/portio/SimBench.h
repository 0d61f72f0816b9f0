#pragma once
#include "platform/portio/BusCall.h"
#include "platform/portio/PortIO.h"
#include "platform/portio/SimChip.h"

#include <QVector>
#include <functional>
#include <memory>

// The simulated bench: a PC with printer ports, its chipset SMBus host, the
// Windows build its operating system reports, and QRX7440 chips on both buses.
// It implements the port I/O component, records every call (the transaction
// log), can make chosen calls fail, and accounts the time each transaction
// would take on a 100 kHz SMBus.
class SimBench : public PortIO {
public:
    // The default bench: one printer port at 378h with a chip at 58h (reached
    // in adapter mode false), a chip on the chipset SMBus at 2Dh, host
    // controller base 0x0500, Windows 98 build.
    SimBench();
    // A PC with no printer port and no chip; configure it with the calls below.
    static std::unique_ptr<SimBench> bare();
    ~SimBench() override;

    // --- the simulated PC ---
    void setPrinterPorts(const QVector<uint16_t> &ioAddresses);
    QVector<uint16_t> printerPorts() const;
    int windowsBuild() const;
    void setWindowsBuild(int build);
    void setHostBaseAddress(uint32_t base);

    // --- chips ---
    // A chip on printer port `port` at 8-bit address `address8`, reached in the
    // adapter modes that are true.
    SimChip &addPortChip(int port, uint8_t address8, bool reachedInModeFalse = true,
                         bool reachedInModeTrue = false);
    SimChip &addHostChip(uint8_t address7);
    void removeChips();
    // nullptr where no chip sits.
    SimChip *portChip(int port = 0, uint8_t address8 = 0x58);
    SimChip *hostChip(uint8_t address7 = 0x2D);

    // --- the transaction log ---
    const QVector<BusCall> &log() const;
    QStringList logText() const; // BusCall::toString of every entry
    void clearLog();
    // Modelled time on a 100 kHz SMBus of every transaction since the last clearLog.
    double busSeconds() const;
    // Turns logging off (for benchmarks that run millions of calls); bus time still counts.
    void setLogging(bool on);

    // --- fault injection ---
    // The next `times` calls (times < 0: every call) for which pred is true throw PortIOError.
    void failWhen(std::function<bool(const BusCall &)> pred, int times = 1);
    // Shorthand: calls whose operation is `operation` (for example "ReadByte").
    void failOperation(const QString &operation, int times = 1);
    void clearFaults();
    // The next block transfer gets a wrong check byte, so its check fails.
    void corruptNextPEC();

    // --- state the program set, for tests ---
    bool burstMode() const;
    int portIndex() const;

    // PortIO
    ParallelPortAdapter &parallelPortAdapter() override;
    HostSMBus &hostSMBus() override;
    int16_t Medium() override;
    void setMedium(int16_t medium) override;

    struct Impl;

private:
    std::unique_ptr<Impl> d;
};

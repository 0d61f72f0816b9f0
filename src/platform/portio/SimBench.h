#pragma once
#include "platform/portio/BusCall.h"
#include "platform/portio/PortIO.h"
#include "platform/portio/SimChip.h"

#include <QVector>
#include <functional>
#include <memory>

// The simulated bench: a PC with printer ports, its chipset SMBus host, the
// Windows build its operating system reports, and QRX7440 chips on both buses.
// It implements the port I/O component, can record every call (the transaction
// log, off unless a test turns it on), can make chosen calls fail, and accounts
// the time each transaction would take on a 100 kHz SMBus.
//
// The printer-port engine talks to the port whose I/O address is its PortBase;
// selecting a port (PortIndex) points PortBase at that port until PortBase is
// set. There a chip answers at its 8-bit address in the adapter modes it was
// added for. PortEEPROM and the block transfers go to the engine's
// SlaveAddress. Address 0 is the general-call address: nothing answers there.
// Where nothing answers, reads give FFh and writes are dropped, without error.
//
// Bus time, at 10 us a bit: start, repeated start and stop one bit each, every
// byte 8 bits and its acknowledge. ReadByte: S, address+W, register, Sr,
// address+R, data, P (39 bits, 390 us). WriteByte: S, address+W, register,
// data, P (29 bits). EEPROMReadByte: S, address+W, high, low, Sr, address+R,
// data, P; EEPROMWriteByte and EEPROMErasePage: S, address+W, high, low, data, P.
// Block read: S, address+R, byte count (20h), 32 data bytes, P; the chip sends
// from the address the access before left. Block write: S, address+W, command
// A0h, byte count, data, P. With UsePEC on, every transaction of the printer-port
// engine (PortSMBus and PortEEPROM) carries a check byte before P (9 more bits).
// Block transfers also wait ByteDelay after each data byte. An address that
// nobody acknowledges ends the transaction: S, address, P (11 bits). Property
// gets and sets take no bus time, and a call that fails takes none.
//
// Block transfers: the check byte is CRC-8 (x^8 + x^2 + x + 1, start value 0)
// over every byte of the transaction, address bytes included. After a block
// read, ReadBuffer holds the bytes as they came, by position: [0] address+R,
// [1] byte count, [2..33] data bytes 1 to 32, [34] check byte (PEC on). PECData
// holds the running check after each byte: block read [0] address, [1] byte
// count, [1 + k] data byte k; block write [0] address, [1] command, [2] byte
// count, [2 + k] data byte k. Both arrays have 41 entries; the rest are 0.
// FinalPEC is the check byte that went over the bus and PECOK whether the
// receiver found it right; with UsePEC off there is no check byte: FinalPEC 0,
// PECOK false. A block write whose check byte is wrong is discarded by the chip.
// Block writes go to the EEPROM while EEPROMWriteMode is on, else to the
// registers; the start is the chip's pointer plus BlockOffset.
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
    uint32_t hostBaseAddress() const;

    // --- chips ---
    // A chip on printer port `port` at 8-bit address `address8`, reached in the
    // adapter modes that are true. A chip added again at the same place replaces it.
    SimChip &addPortChip(int port, uint8_t address8, bool reachedInModeFalse = true,
                         bool reachedInModeTrue = false);
    SimChip &addHostChip(uint8_t address7);
    void removeChips();
    // nullptr where no chip sits.
    SimChip *portChip(int port = 0, uint8_t address8 = 0x58);
    SimChip *hostChip(uint8_t address7 = 0x2D);

    // --- the transaction log ---
    // Off on a new bench, so the program keeps none; tests turn it on. While it
    // is off nothing is recorded, but bus time still counts.
    void setLogging(bool on);
    const QVector<BusCall> &log() const;
    QStringList logText() const; // BusCall::toString of every entry
    void clearLog();
    // Modelled time on a 100 kHz SMBus of every transaction since the last clearLog.
    double busSeconds() const;
    // The log keeps at most this many entries (default 100000): when it is full the
    // older half is dropped, so a program that runs for hours stays bounded.
    void setLogLimit(qsizetype entries);

    // --- modelled time ---
    // The bench's clock: the modelled time of every transaction so far plus
    // advanceTime; clearLog does not reset it. The chips convert on it.
    double clockSeconds() const;
    void advanceTime(double seconds);

    // --- fault injection ---
    // The next `times` calls (times < 0: every call) for which pred is true throw PortIOError.
    // pred sees the call's object, operation and arguments. The call is logged as failed
    // and has no effect.
    void failWhen(std::function<bool(const BusCall &)> pred, int times = 1);
    // Shorthand: calls whose operation is `operation` (for example "ReadByte"; setters
    // end in '=', "PortBase=").
    void failOperation(const QString &operation, int times = 1);
    void clearFaults();
    // The next block transfer with PEC gets a wrong check byte, so its check fails.
    void corruptNextPEC();

    // --- state the program set, for tests (not logged) ---
    bool burstMode() const;
    int portIndex() const;
    bool adapterMode() const;
    uint16_t portBase() const;
    uint8_t portSlaveAddress() const;
    uint8_t hostSlaveAddress() const;
    int16_t medium() const;
    bool usePEC() const;
    float byteDelay() const;
    bool eepromWriteMode() const;
    int16_t initValue() const;
    int16_t blockOffset() const;
    int16_t eepromWriteDelay() const;
    int16_t eepromInitSetting() const;

    // PortIO
    ParallelPortAdapter &parallelPortAdapter() override;
    HostSMBus &hostSMBus() override;
    int16_t Medium() override;
    void setMedium(int16_t medium) override;

    struct Impl;

private:
    std::unique_ptr<Impl> d;
};

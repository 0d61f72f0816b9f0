#pragma once
#include <QByteArray>
#include <QVector>
#include <cstdint>

// The port I/O component's object tree:
//   PortIO -> ParallelPortAdapter -> PortSMBus, PortEEPROM
//   PortIO -> HostSMBus
// Every operation that fails throws PortIOError. Out-parameters of the
// component are returned as results.

class PortSMBus {
public:
    virtual ~PortSMBus() = default;
    virtual uint8_t ReadByte(uint8_t address, uint8_t reg) = 0;
    virtual void WriteByte(uint8_t address, uint8_t reg, uint8_t value) = 0;
    virtual uint8_t SlaveAddress() = 0;
    virtual void setSlaveAddress(uint8_t address) = 0;
    virtual int16_t PortBase() = 0;
    virtual void setPortBase(int16_t base) = 0;
    virtual bool AdapterMode() = 0;
    virtual void setAdapterMode(bool mode) = 0;
    virtual void setUsePEC(bool on) = 0;
    // One SMBus block read of 32 bytes; the out value of the component is not used.
    virtual void BlockRead(uint8_t first, uint8_t second) = 0;
    // One block write of count (1 to 32) bytes taken from buffer[3 .. count + 2];
    // the buffer holds 41 bytes (0..40).
    virtual void BlockWrite(uint8_t count, const QByteArray &buffer) = 0;
    // The data of the last block read at indices 2 .. count + 1.
    virtual QByteArray ReadBuffer() = 0;
    // The running packet error check after each byte of the last transfer.
    virtual QVector<uint8_t> PECData() = 0;
    virtual int16_t FinalPEC() = 0;
    virtual bool PECOK() = 0;
    virtual void setByteDelay(float seconds) = 0;
    virtual void setEEPROMWriteMode(bool on) = 0;
    virtual void setInitValue(int16_t value) = 0;
    virtual void setBlockOffset(int16_t value) = 0;
};

class PortEEPROM {
public:
    virtual ~PortEEPROM() = default;
    virtual uint8_t EEPROMReadByte(uint8_t high, uint8_t low) = 0;
    virtual void EEPROMWriteByte(uint8_t high, uint8_t low, uint8_t value) = 0;
    virtual void EEPROMErasePage(uint8_t high, uint8_t low) = 0;
    virtual void setWriteDelay(int16_t value) = 0;
    virtual void setInitSetting(int16_t value) = 0;
};

class ParallelPortAdapter {
public:
    virtual ~ParallelPortAdapter() = default;
    virtual uint8_t PortCount() = 0;
    virtual void setPortIndex(uint8_t index) = 0;
    virtual uint16_t PortAddress() = 0;
    virtual void setBurstMode(bool on) = 0;
    virtual PortSMBus &portSMBus() = 0;
    virtual PortEEPROM &portEEPROM() = 0;
};

class HostSMBus {
public:
    virtual ~HostSMBus() = default;
    virtual uint8_t ReadByte(uint8_t address, uint8_t reg) = 0;
    virtual void WriteByte(uint8_t address, uint8_t reg, uint8_t value) = 0;
    virtual uint8_t SlaveAddress() = 0;
    virtual void setSlaveAddress(uint8_t address) = 0;
    virtual uint32_t BaseAddress() = 0;
};

// The values of PortIO's Medium.
namespace medium {
inline constexpr int16_t PrinterPort = 0;
inline constexpr int16_t ChipsetSMBus = 1;
} // namespace medium

class PortIO {
public:
    virtual ~PortIO() = default;
    virtual ParallelPortAdapter &parallelPortAdapter() = 0;
    virtual HostSMBus &hostSMBus() = 0;
    // One of the values in namespace medium.
    virtual int16_t Medium() = 0;
    virtual void setMedium(int16_t medium) = 0;
};

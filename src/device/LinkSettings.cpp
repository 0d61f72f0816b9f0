/*
 * Sends register accesses to the printer port's bus or the chipset's SMBus. ReadRegister and
 * WriteRegister take medium, address and register from the link settings, so callers fill those
 * fields first. ComsRead and ComsWrite ask the component for its own medium and slave address and
 * leave the shared fields alone.
 */
#include "device/LinkSettings.h"

#include "platform/portio/PortIO.h"
#include "platform/portio/PortIOError.h"

namespace {
PortIO &component(LinkSettings &link) {
    if (!link.PortIO)
        throw PortIOError(QStringLiteral("The port I/O component is not available"));
    return *link.PortIO;
}
} // namespace

void ReadRegister(LinkSettings &link) {
    PortIO &io = component(link);
    uint8_t value;
    // Every value other than PrinterPort means the chipset bus here.
    if (link.ComsMedium == comsmedium::PrinterPort)
        value = io.parallelPortAdapter().portSMBus().ReadByte(link.DeviceAddress, link.RegisterAddress);
    else
        value = io.hostSMBus().ReadByte(link.DeviceAddress, link.RegisterAddress);
    // Assigned only after the read has returned, so a read that throws leaves the previous
    // ReadData in place.
    link.ReadData = value;
}

void WriteRegister(LinkSettings &link) {
    PortIO &io = component(link);
    const uint8_t address = link.DeviceAddress;
    const uint8_t reg = link.RegisterAddress;
    const uint8_t value = link.WriteData;
    if (link.ComsMedium == comsmedium::PrinterPort) {
        PortSMBus &bus = io.parallelPortAdapter().portSMBus();
        bus.setPortBase(link.PortBaseAddress);
        bus.WriteByte(address, reg, value);
    } else {
        io.hostSMBus().WriteByte(address, reg, value);
    }
}

uint8_t ComsRead(LinkSettings &link, uint8_t reg) {
    // Tested before the component is fetched, so no-device mode works even with a null PortIO,
    // where component() would throw.
    if (link.NoDeviceMode)
        return 0;
    PortIO &io = component(link);
    switch (io.Medium()) {
    case medium::PrinterPort: {
        PortSMBus &bus = io.parallelPortAdapter().portSMBus();
        const uint8_t address = bus.SlaveAddress();
        return bus.ReadByte(address, reg);
    }
    case medium::ChipsetSMBus: {
        HostSMBus &host = io.hostSMBus();
        const uint8_t address = host.SlaveAddress();
        return host.ReadByte(address, reg);
    }
    // A medium that is neither of the two reads as 0, and ComsWrite drops the write.
    default:
        return 0;
    }
}

void ComsWrite(LinkSettings &link, uint8_t reg, uint8_t value) {
    if (link.NoDeviceMode)
        return;
    PortIO &io = component(link);
    switch (io.Medium()) {
    case medium::PrinterPort: {
        PortSMBus &bus = io.parallelPortAdapter().portSMBus();
        const uint8_t address = bus.SlaveAddress();
        bus.WriteByte(address, reg, value);
        break;
    }
    case medium::ChipsetSMBus: {
        HostSMBus &host = io.hostSMBus();
        const uint8_t address = host.SlaveAddress();
        host.WriteByte(address, reg, value);
        break;
    }
    default:
        break;
    }
}

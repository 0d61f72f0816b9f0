#pragma once
#include <cstdint>

class PortIO;

// The values of LinkSettings::ComsMedium: the opposite of the component's
// own Medium values.
namespace comsmedium {
inline constexpr uint8_t PrinterPort = 1;
inline constexpr uint8_t ChipsetSMBus = 0;
} // namespace comsmedium

// How the chip is reached, and the shared fields of the parameterless
// register access. ComsMedium holds one of the values in namespace comsmedium.
struct LinkSettings {
    ::PortIO *PortIO = nullptr;
    int16_t PortBaseAddress = 0;
    uint8_t DeviceAddress = 0;
    uint8_t RegisterAddress = 0;
    uint8_t ReadData = 0;
    uint8_t ComsMedium = 0;
    uint8_t WriteData = 0;
    bool NoDeviceMode = false;
};

// Reads register RegisterAddress of DeviceAddress into ReadData.
void ReadRegister(LinkSettings &link);
// Writes WriteData to register RegisterAddress of DeviceAddress.
void WriteRegister(LinkSettings &link);
// One register read on the medium and device address held in the component;
// 0 in no-device mode.
uint8_t ComsRead(LinkSettings &link, uint8_t reg);
void ComsWrite(LinkSettings &link, uint8_t reg, uint8_t value);

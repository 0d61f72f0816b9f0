#pragma once
#include <array>
#include <cstdint>

// The QRX7440's registers and bits that the program addresses by name, and
// the values it writes to them. Bits are masks. The register page's
// information table describes every register for the user; the channel set's
// tables hold each channel's value and limit registers.
namespace qrx7440 {

// The chip answers at one of three device addresses, 8-bit form (2Ch, 2Dh,
// 2Eh in 7-bit form).
inline constexpr std::array<uint8_t, 3> DeviceAddresses = {0x58, 0x5A, 0x5C};

// 00h "Configuration 1".
inline constexpr uint8_t Config1 = 0x00;
inline constexpr uint8_t Config1Monitor = 0x01;   // "Monitor": starts the conversions
inline constexpr uint8_t Config1IntEnable = 0x02; // "IntEnable"
// "En V/Ext2": the second remote temperature's pins measure volts (Ain 8
// and Ain 9, 29h holding Ain 9) instead of the temperature.
inline constexpr uint8_t Config1VoltsOnExt2 = 0x08;

// 01h "Configuration 2": bit k set, pin k works as GPIO k, else as fan input k.
inline constexpr uint8_t Config2 = 0x01;

// 02h (fans 0 to 3) and 03h (fans 4 to 7): two divisor bits per fan.
inline constexpr uint8_t FanDivisors0to3 = 0x02;

// 07h "Configuration 3".
inline constexpr uint8_t Config3 = 0x07;
inline constexpr uint8_t Config3Gpio16Enable = 0x01;    // "EnGPIO1/THERM": the pin is GPIO 16, else THERM
inline constexpr uint8_t Config3CIClear = 0x02;         // "CI Clear"
inline constexpr uint8_t Config3Gpio16Direction = 0x40; // "GPIO6Dir": set, GPIO 16 is an output
inline constexpr uint8_t Config3Gpio16Polarity = 0x80;  // "GPIOPol": set, GPIO 16's polarity is high

// 08h to 0Bh "GPIO Config1" to "GPIO Config4": four pins each, GPIO 0 to 15;
// pin m of a register has its direction at bit 2m (set: output) and its
// polarity at bit 2m + 1 (set: high).
inline constexpr uint8_t GpioConfig1 = 0x08;
inline constexpr uint8_t GpioConfig3 = 0x0A;
inline constexpr uint8_t GpioConfig4 = 0x0B;
inline constexpr uint8_t GpioConfigDirections = 0x55; // the four direction bits set, the polarities cleared

// 13h "EEPROM 3", the EEPROM control register.
inline constexpr uint8_t EepromControl = 0x13;
inline constexpr uint8_t EepromRead = 0x01;
inline constexpr uint8_t EepromWrite = 0x02;
inline constexpr uint8_t EepromErase = 0x04;
inline constexpr uint8_t EepromWriteProtect = 0x08;
inline constexpr uint8_t EepromClockExtend = 0x80;
// Read and write mode with the clock extended (81h and 82h).
inline constexpr uint8_t EepromReadMode = EepromClockExtend | EepromRead;
inline constexpr uint8_t EepromWriteMode = EepromClockExtend | EepromWrite;

// 16h "Manufacturers ID", and what a QRX7440 answers there.
inline constexpr uint8_t Identification = 0x16;
inline constexpr uint8_t IdentificationAnswer = 0x41;

// 1Dh "Mask 6": bit k masks GPIO 8 + k.
inline constexpr uint8_t Mask6 = 0x1D;

// 20h to 23h "Status 1" to "Status 4": a set bit reports its input out of
// limits; 24h and 25h "Status 5" and "Status 6" hold the states of GPIO 0 to
// 7 and 8 to 15, 23h bit 7 that of GPIO 16.
inline constexpr uint8_t Status1 = 0x20; // bit 0 "Ext1Temp", bit 1 "Ext2Temp/Ain9", bits 2 to 7 voltages
inline constexpr uint8_t Status1Ext1Temp = 0x01;
inline constexpr uint8_t Status1Ext2TempAin9 = 0x02;
inline constexpr uint8_t Status2 = 0x21; // bit k "Ain k"
inline constexpr uint8_t Status3 = 0x22; // bit k "Fan k"
inline constexpr uint8_t Status4 = 0x23;
inline constexpr uint8_t Status4IntTemp = 0x01;
inline constexpr uint8_t Status4Vbatt = 0x02;
inline constexpr uint8_t Status4Ain8 = 0x04;
inline constexpr uint8_t Status4CI = 0x40; // the chassis-intrusion latch
inline constexpr uint8_t Status4Gpio16 = 0x80;
inline constexpr uint8_t Status5 = 0x24;
inline constexpr uint8_t Status6 = 0x25;

// Fan k's count is at 38h + k, its high limit at 60h + k (k = 0 to 7).
inline constexpr uint8_t FanValue0 = 0x38;
inline constexpr uint8_t FanHighLimit0 = 0x60;

} // namespace qrx7440

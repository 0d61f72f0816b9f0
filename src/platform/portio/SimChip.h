#pragma once
#include <QByteArray>
#include <array>
#include <cstdint>

// One simulated QRX7440: registers 00h to FFh, the 8 KB EEPROM behind
// register 13h, and readings that move while monitoring (00h bit 0) is on.
//
// Readings: every channel has a set point (degrees, volts, RPM). While 00h
// bit 0 is set the chip runs one conversion cycle per ConversionSeconds of the
// bench's modelled time: each measured register gets its set point plus a
// small deviation drawn from the chip's seeded generator (temperatures +-1
// degree, voltages +-2 codes, fans +-2 %), and the status bits of 20h to 23h
// are worked out from the new readings and the limit registers. While the bit
// is clear, readings and status bits hold still. The bench's time passes only
// with bus traffic (and SimBench::advanceTime), so a run is deterministic.
//
// GPIO states: 24h bits 0-7 are GPIO 0-7, 25h GPIO 8-15, 23h bit 7 GPIO 16. A
// bus write changes only the bits of pins that work as GPIO outputs; the bench
// sets what the outside world drives with setGpioState.
//
// Chassis intrusion: setChassisIntrusion(true) opens the case switch, which
// sets the latch 23h bit 6. Writing 07h with bit 1 ("CI Clear") set clears the
// latch and holds it clear; writing bit 1 clear again lets an open switch set
// it once more.
class SimChip {
public:
    explicit SimChip(uint32_t seed = 1);

    // Bus side: what a ReadByte or WriteByte does (read-only registers ignore
    // writes, 16h reads 41h, the 07h bit 1 pulse clears the intrusion latch, ...).
    // Both leave the chip's address pointer on the register.
    uint8_t busRead(uint8_t reg);
    void busWrite(uint8_t reg, uint8_t value);

    // Bench side: raw access that bypasses the chip's rules (a test may give 16h
    // another value to stand for a different device).
    uint8_t reg(uint8_t r) const;
    void setReg(uint8_t r, uint8_t value);
    uint8_t eeprom(uint16_t address) const; // 8000h..9FFFh; others throw std::out_of_range
    void setEeprom(uint16_t address, uint8_t value);

    // EEPROM access as PortEEPROM does it: acts only in the mode 13h selects
    // (bit 0 read, bit 1 write, bit 2 erase; bit 3 refuses writes and erases).
    // A read outside read mode gives FFh. Each leaves the chip's address pointer
    // on the EEPROM byte named.
    uint8_t eepromRead(uint8_t high, uint8_t low);
    void eepromWrite(uint8_t high, uint8_t low, uint8_t value);
    void eepromErasePage(uint8_t high, uint8_t low);

    // Block transfers start at the register or EEPROM address that the access
    // just before them left in the chip (plus offset), and leave the pointer
    // after their last byte. Register addresses wrap at FFh, EEPROM addresses
    // at 9FFFh. EEPROM bytes follow the 13h rules above.
    QByteArray blockReadData(int count, int offset = 0);
    void blockWriteData(const QByteArray &bytes, bool toEeprom, int offset = 0);

    void setChassisIntrusion(bool on);
    void setFanRpm(int fan, double rpm);
    // Advances the readings by one step (the bench calls it as time passes):
    // one conversion cycle, made only while 00h bit 0 is set.
    void step();

    static bool isReadOnly(uint8_t reg);

    // Set points. sensor 0 internal (1Fh), 1 remote 1 (28h), 2 remote 2 (29h
    // while 00h bit 3 is clear). valueRegister is the input's measured register
    // (26h, 27h, 29h for Ain 9, 2Ah to 37h); volts outside its range read as
    // code 0 or FFh.
    void setTemperature(int sensor, int degrees);
    void setVoltage(uint8_t valueRegister, double volts);
    // Off: every conversion gives exactly the set points.
    void setNoise(bool on);
    void setSeed(uint32_t seed);

    // GPIO 0 to 16: the state the chip reports for the pin.
    void setGpioState(int pin, bool state);
    bool gpioState(int pin) const;

    // Runs the conversion cycle that is due at `seconds` of modelled time.
    void advanceTo(double seconds);
    static constexpr double ConversionSeconds = 0.010;

    // Where the address pointer stands.
    bool pointsAtEeprom() const { return pointerAtEeprom; }
    uint8_t registerPointer() const { return regPointer; }
    uint16_t eepromPointer() const { return uint16_t(0x8000 + eePointer); }

private:
    uint32_t nextRandom();
    int deviation(int spread);
    void writeRegister(uint8_t r, uint8_t value);
    uint8_t outputMask(int firstPin) const;
    bool gpioOutput(int pin) const;
    void measure();
    void updateStatus();
    void setInitialReadings();

    std::array<uint8_t, 256> regs{};
    std::array<uint8_t, 0x2000> eepromBytes{};
    std::array<double, 3> temperatureSetPoints{};
    std::array<double, 256> voltageSetPoints{}; // by measured register
    std::array<double, 8> fanRpm{};
    uint32_t rng = 1;
    bool noise = true;
    bool intrusionOpen = false;
    bool pointerAtEeprom = false;
    uint8_t regPointer = 0;
    uint16_t eePointer = 0; // offset from 8000h
    double nextConversion = ConversionSeconds;
};

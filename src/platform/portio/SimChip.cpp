/*
 * Simulates a hardware monitor chip as a 256-byte register array and an EEPROM array, with bus
 * traffic on one side and bench set points on the other. As modelled time passes, advanceTo calls
 * step, which runs measure to turn set points into register codes and then updateStatus to compare
 * those codes with the limit registers. Register writes from the bus go through writeRegister,
 * which keeps the bits the chip owns, while setReg and setGpioState change regs directly. Single
 * bus accesses leave an address pointer behind and block transfers continue from it, so the order
 * of calls matters.
 */
#include "platform/portio/SimChip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

constexpr uint8_t Config1 = 0x00, PinFunctions = 0x01, Config3 = 0x07, EepromControl = 0x13,
                  Identification = 0x16, Revision = 0x17;
constexpr uint8_t Monitor = 0x01, VoltageOnExt2 = 0x08;
constexpr uint8_t EepromRead = 0x01, EepromWrite = 0x02, EepromErase = 0x04, WriteProtect = 0x08;
constexpr uint8_t CiClear = 0x02, CiLatch = 0x40, Gpio16State = 0x80, ThermStatus = 0x08;
// Both must stay powers of two, because addresses are wrapped and pages are found with bit masks.
constexpr int EepromSize = 0x2000, EepromPage = 64;

struct TemperatureSensor {
    uint8_t value, low, high, therm, status, bit;
    double setPoint;
};
// The row index is the sensor number setTemperature takes. The third row shares its value, limit
// and status registers with Ain 9 below, so a cycle handles only one of the two.
constexpr TemperatureSensor Sensors[3] = {
    {0x1F, 0x69, 0x68, 0x0D, 0x23, 0x01, 35},
    {0x28, 0x48, 0x40, 0x0E, 0x20, 0x01, 45},
    {0x29, 0x49, 0x41, 0x0F, 0x20, 0x02, 40},
};

// A voltage input: volts from `min` (code 0) to `max` (code 255).
struct VoltageInput {
    uint8_t value, low, high;
    double min, max;
    uint8_t status, bit;
    double setPoint;
};
constexpr VoltageInput Inputs[] = {
    {0x26, 0x6B, 0x6A, 0.016, 3.984, 0x23, 0x02, 3.0},    // Vbatt
    {0x27, 0x6D, 0x6C, 0.01, 2.49, 0x23, 0x04, 1.25},     // Ain 8
    {0x29, 0x49, 0x41, 0.01, 2.49, 0x20, 0x02, 1.0},      // Ain 9
    {0x2A, 0x4A, 0x42, 0.0172, 4.423, 0x20, 0x04, 3.3},   // 3.3 V standby
    {0x2B, 0x4B, 0x43, 0.0172, 4.423, 0x20, 0x08, 3.3},   // 3.3 V main
    {0x2C, 0x4C, 0x44, 0.026, 6.634, 0x20, 0x10, 5.0},    // +5 V
    {0x2D, 0x4D, 0x45, 0.012, 2.988, 0x20, 0x20, 1.5},    // Vccp
    {0x2E, 0x4E, 0x46, 0.062, 15.938, 0x20, 0x40, 12.0},  // +12 V
    {0x2F, 0x4F, 0x47, -15.92, 2.428, 0x20, 0x80, -12.0}, // -12 V
    {0x30, 0x58, 0x50, 0.012, 2.988, 0x21, 0x01, 0.9},    // Ain 0 to Ain 7
    {0x31, 0x59, 0x51, 0.012, 2.988, 0x21, 0x02, 1.2},
    {0x32, 0x5A, 0x52, 0.012, 2.988, 0x21, 0x04, 1.5},
    {0x33, 0x5B, 0x53, 0.012, 2.988, 0x21, 0x08, 1.8},
    {0x34, 0x5C, 0x54, 0.012, 2.988, 0x21, 0x10, 2.1},
    {0x35, 0x5D, 0x55, 0.012, 2.988, 0x21, 0x20, 2.4},
    {0x36, 0x5E, 0x56, 0.01, 2.49, 0x21, 0x40, 1.0},
    {0x37, 0x5F, 0x57, 0.01, 2.49, 0x21, 0x80, 1.8},
};

const VoltageInput *findInput(uint8_t valueRegister) {
    for (const VoltageInput &in : Inputs)
        if (in.value == valueRegister)
            return &in;
    return nullptr;
}

// Sign and magnitude, as the chip holds temperatures.
uint8_t temperatureCode(int degrees) {
    if (degrees > 127)
        degrees = 127;
    // The magnitude has seven bits. -5 gives 85h, but -128 would come out as 80h, which degreesOf
    // reads as 0.
    if (degrees < -127)
        degrees = -127;
    return degrees < 0 ? uint8_t(0x80 | -degrees) : uint8_t(degrees);
}
int degreesOf(uint8_t code) { return code & 0x80 ? -(code & 0x7F) : code; }

uint8_t voltageCode(const VoltageInput &in, double volts, int deviation) {
    // 12.0 V on the +12 V input is 11.938 / 0.06226 = 191.7, so code 192. The deviation counts in
    // codes and is added after rounding.
    const double code = std::round((volts - in.min) / ((in.max - in.min) / 255.0)) + deviation;
    return uint8_t(std::clamp(code, 0.0, 255.0));
}

int fanDivisor(const std::array<uint8_t, 256> &regs, int fan) {
    const uint8_t codes = fan < 4 ? regs[0x02] : regs[0x03];
    // Two bits a fan, four fans a register: fan 5 uses bits 2 and 3 of 03h, and code 2 there means
    // a divisor of 4.
    return 1 << ((codes >> (2 * (fan % 4))) & 3);
}

uint8_t fanCount(double rpm, int divisor) {
    // Written as a negation so that NaN also counts as stopped.
    if (!(rpm > 0))
        return 0xFF; // stopped
    // The count falls as the speed rises: 6000 RPM with divisor 1 gives 225. At 5294 RPM or less
    // that divisor already reads 255, the same as a stopped fan.
    const double count = std::round(1350000.0 / (divisor * rpm));
    return uint8_t(std::clamp(count, 1.0, 255.0));
}

// The register and bit that hold the state of GPIO `pin`.
uint8_t gpioRegister(int pin) { return pin < 8 ? 0x24 : pin < 16 ? 0x25 : 0x23; }
uint8_t gpioBit(int pin) { return pin < 16 ? uint8_t(1u << (pin % 8)) : Gpio16State; }

void checkPin(int pin) {
    if (pin < 0 || pin > 16)
        throw std::out_of_range("GPIO pin out of range");
}

} // namespace

// Registers not set here start at 0, so monitoring is off and the fan divisors are 1. The set
// points must be filled before setInitialReadings, which measures from them.
SimChip::SimChip(uint32_t seed) {
    setSeed(seed);
    eepromBytes.fill(0xFF);
    regs[0x0D] = regs[0x0E] = regs[0x0F] = 0x64; // THERM limits 100 degrees
    regs[Identification] = 0x41;
    regs[Revision] = 0x01;
    // Limits that no reading at its set point crosses.
    for (const TemperatureSensor &s : Sensors) {
        regs[s.high] = 0x7F;
        regs[s.low] = 0x00;
    }
    // FFh in 41h would read as -127 degrees, and remote 2 would be over its high limit at once.
    for (const VoltageInput &in : Inputs)
        if (in.high != 0x41) // shared with the second remote temperature
            regs[in.high] = 0xFF;
    for (int fan = 0; fan < 8; ++fan)
        regs[0x60 + fan] = 0xFF;

    for (int s = 0; s < 3; ++s)
        temperatureSetPoints[s] = Sensors[s].setPoint;
    for (const VoltageInput &in : Inputs)
        voltageSetPoints[in.value] = in.setPoint;
    for (int fan = 0; fan < 8; ++fan)
        fanRpm[fan] = 6000 + 300 * fan;
    setInitialReadings();
}

void SimChip::setInitialReadings() {
    const bool wasNoisy = noise;
    const uint8_t config = regs[Config1];
    noise = false;
    // As if conversions had run in both modes: Ain 8 keeps a value, and 29h
    // ends on what 00h bit 3 selects.
    regs[Config1] = uint8_t(config ^ VoltageOnExt2);
    measure();
    regs[Config1] = config;
    measure();
    noise = wasNoisy;
}

// A xorshift step: a nonzero state never becomes 0, but a zero state would stay 0, which is why
// setSeed turns 0 into 1.
uint32_t SimChip::nextRandom() {
    uint32_t x = rng;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    rng = x;
    return x;
}

int SimChip::deviation(int spread) {
    if (!noise)
        return 0;
    // Spread 2 takes the remainder by 5, which is 0 to 4, and shifts it to -2 to 2.
    return int(nextRandom() % uint32_t(2 * spread + 1)) - spread;
}

void SimChip::setSeed(uint32_t seed) { rng = seed ? seed : 1; }
void SimChip::setNoise(bool on) { noise = on; }

// 23h to 25h are left out because writeRegister lets some of their bits through. 16h is refused
// there too, though this returns false for it.
bool SimChip::isReadOnly(uint8_t r) {
    return r == Revision || (r >= 0x20 && r <= 0x22) || (r >= 0x26 && r <= 0x3F);
}

uint8_t SimChip::busRead(uint8_t r) {
    pointerAtEeprom = false;
    regPointer = r;
    return regs[r];
}

void SimChip::busWrite(uint8_t r, uint8_t value) {
    pointerAtEeprom = false;
    regPointer = r;
    writeRegister(r, value);
}

bool SimChip::gpioOutput(int pin) const {
    if (pin == 16)
        return (regs[Config3] & 0x01) && (regs[Config3] & 0x40);
    if (pin < 8 && !(regs[PinFunctions] & (1u << pin)))
        return false; // the pin is a fan input
    // Four pins share a register with two bits each, and the lower bit of the pair makes the pin
    // an output: pin 6 is bit 4 of 09h.
    return regs[0x08 + pin / 4] & (1u << (2 * (pin % 4)));
}

uint8_t SimChip::outputMask(int firstPin) const {
    uint8_t mask = 0;
    for (int i = 0; i < 8; ++i)
        if (gpioOutput(firstPin + i))
            mask |= uint8_t(1u << i);
    return mask;
}

void SimChip::writeRegister(uint8_t r, uint8_t value) {
    if (isReadOnly(r) || r == Identification)
        return;
    switch (r) {
    case Config3:
        regs[r] = value;
        if (value & CiClear)
            regs[0x23] &= uint8_t(~CiLatch);
        else if (intrusionOpen)
            regs[0x23] |= CiLatch;
        return;
    case 0x23: {
        // Only the GPIO 16 state is the bus's to change; the status bits are the chip's.
        const uint8_t mask = gpioOutput(16) ? Gpio16State : 0;
        regs[r] = uint8_t((regs[r] & ~mask) | (value & mask));
        return;
    }
    case 0x24:
    case 0x25: {
        // The mask comes from the direction registers as they stand now, so a pin must be made an
        // output before a bus write can set its state.
        const uint8_t mask = outputMask(r == 0x24 ? 0 : 8);
        regs[r] = uint8_t((regs[r] & ~mask) | (value & mask));
        return;
    }
    default:
        regs[r] = value;
    }
}

uint8_t SimChip::reg(uint8_t r) const { return regs[r]; }
void SimChip::setReg(uint8_t r, uint8_t value) { regs[r] = value; }

uint8_t SimChip::eeprom(uint16_t address) const {
    if (address < 0x8000 || address > 0x9FFF)
        throw std::out_of_range("EEPROM address out of range");
    return eepromBytes[address - 0x8000];
}

void SimChip::setEeprom(uint16_t address, uint8_t value) {
    if (address < 0x8000 || address > 0x9FFF)
        throw std::out_of_range("EEPROM address out of range");
    eepromBytes[address - 0x8000] = value;
}

// The chip decodes the low 13 bits of an EEPROM address.
uint8_t SimChip::eepromRead(uint8_t high, uint8_t low) {
    pointerAtEeprom = true;
    eePointer = uint16_t((high << 8 | low) & (EepromSize - 1));
    return (regs[EepromControl] & EepromRead) ? eepromBytes[eePointer] : uint8_t(0xFF);
}

void SimChip::eepromWrite(uint8_t high, uint8_t low, uint8_t value) {
    pointerAtEeprom = true;
    eePointer = uint16_t((high << 8 | low) & (EepromSize - 1));
    const uint8_t control = regs[EepromControl];
    if ((control & EepromWrite) && !(control & WriteProtect))
        eepromBytes[eePointer] = value;
}

void SimChip::eepromErasePage(uint8_t high, uint8_t low) {
    pointerAtEeprom = true;
    eePointer = uint16_t((high << 8 | low) & (EepromSize - 1));
    const uint8_t control = regs[EepromControl];
    if (!(control & EepromErase) || (control & WriteProtect))
        return;
    // Offset 0075h rounds down to 0040h, so 0040h to 007Fh are erased.
    const int start = eePointer & ~(EepromPage - 1);
    for (int i = 0; i < EepromPage; ++i)
        eepromBytes[start + i] = 0xFF;
}

QByteArray SimChip::blockReadData(int count, int offset) {
    QByteArray out(count, '\0');
    if (pointerAtEeprom) {
        const bool readable = regs[EepromControl] & EepromRead;
        // The remainder of a negative sum is negative in C++, so it is taken twice: pointer 0 with
        // offset -1 becomes 8191.
        const int start = ((eePointer + offset) % EepromSize + EepromSize) % EepromSize;
        for (int i = 0; i < count; ++i)
            out[i] = char(readable ? eepromBytes[(start + i) % EepromSize] : 0xFF);
        eePointer = uint16_t((start + count) % EepromSize);
    } else {
        const int start = (regPointer + offset) & 0xFF;
        for (int i = 0; i < count; ++i)
            out[i] = char(regs[(start + i) & 0xFF]);
        regPointer = uint8_t(start + count);
    }
    return out;
}

void SimChip::blockWriteData(const QByteArray &bytes, bool toEeprom, int offset) {
    const int count = int(bytes.size());
    // The caller picks the target here, whatever the last access was. Each side keeps its own
    // pointer, so eePointer may date from an earlier EEPROM access.
    pointerAtEeprom = toEeprom;
    if (toEeprom) {
        const uint8_t control = regs[EepromControl];
        const bool writable = (control & EepromWrite) && !(control & WriteProtect);
        const int start = ((eePointer + offset) % EepromSize + EepromSize) % EepromSize;
        if (writable)
            for (int i = 0; i < count; ++i)
                eepromBytes[(start + i) % EepromSize] = uint8_t(bytes[i]);
        eePointer = uint16_t((start + count) % EepromSize);
    } else {
        const int start = (regPointer + offset) & 0xFF;
        // Bytes go through writeRegister in order, so direction bits written at 08h already govern
        // 24h later in the same block.
        for (int i = 0; i < count; ++i)
            writeRegister(uint8_t(start + i), uint8_t(bytes[i]));
        regPointer = uint8_t(start + count);
    }
}

void SimChip::setChassisIntrusion(bool on) {
    // Closing the switch leaves the latch set. If the switch opens while CiClear holds the latch
    // clear, this flag lets writeRegister set it once that bit is written clear.
    intrusionOpen = on;
    if (on && !(regs[Config3] & CiClear))
        regs[0x23] |= CiLatch;
}

void SimChip::setFanRpm(int fan, double rpm) {
    if (fan < 0 || fan > 7)
        throw std::out_of_range("fan out of range");
    fanRpm[fan] = rpm;
}

void SimChip::setTemperature(int sensor, int degrees) {
    if (sensor < 0 || sensor > 2)
        throw std::out_of_range("temperature sensor out of range");
    temperatureSetPoints[sensor] = degrees;
}

void SimChip::setVoltage(uint8_t valueRegister, double volts) {
    if (!findInput(valueRegister))
        throw std::invalid_argument("not a voltage input register");
    // NaN would pass through the clamp in voltageCode and reach the cast to uint8_t, which is
    // undefined. Infinities are clamped to an end code.
    if (std::isnan(volts))
        throw std::invalid_argument("a set point needs a number of volts");
    voltageSetPoints[valueRegister] = volts;
}

void SimChip::setGpioState(int pin, bool state) {
    checkPin(pin);
    uint8_t &r = regs[gpioRegister(pin)];
    r = state ? uint8_t(r | gpioBit(pin)) : uint8_t(r & ~gpioBit(pin));
}

bool SimChip::gpioState(int pin) const {
    checkPin(pin);
    return regs[gpioRegister(pin)] & gpioBit(pin);
}

void SimChip::advanceTo(double seconds) {
    if (seconds < nextConversion)
        return;
    // A cycle reports what was measured last; cycles nobody read are not replayed.
    nextConversion += ConversionSeconds * (std::floor((seconds - nextConversion) / ConversionSeconds) + 1);
    // nextConversion already lies past `seconds` here: from 0.010, a call at 0.035 adds floor(2.5)
    // + 1 = 3 periods, making 0.040, and a single cycle runs.
    step();
}

void SimChip::step() {
    if (!(regs[Config1] & Monitor))
        return;
    measure();
    updateStatus();
}

// Deviations are drawn for sensors, then voltages, then fans. A skipped channel draws and writes
// nothing, so switching a mode shifts the deviations of the channels after it.
void SimChip::measure() {
    const bool ext2IsVoltage = regs[Config1] & VoltageOnExt2;
    for (int s = 0; s < 3; ++s) {
        if (s == 2 && ext2IsVoltage)
            continue;
        regs[Sensors[s].value] = temperatureCode(int(std::lround(temperatureSetPoints[s])) + deviation(1));
    }
    for (const VoltageInput &in : Inputs) {
        if ((in.value == 0x27 || in.value == 0x29) && !ext2IsVoltage)
            continue; // the pins of Ain 8 and Ain 9 serve the second remote diode
        regs[in.value] = voltageCode(in, voltageSetPoints[in.value], deviation(2));
    }
    for (int fan = 0; fan < 8; ++fan) {
        if (regs[PinFunctions] & (1u << fan))
            continue; // the pin is a GPIO
        const double rpm = fanRpm[fan] * (1.0 + deviation(2) / 100.0);
        regs[0x38 + fan] = fanCount(rpm, fanDivisor(regs, fan));
    }
}

void SimChip::updateStatus() {
    const bool ext2IsVoltage = regs[Config1] & VoltageOnExt2;
    // 20h to 22h are rebuilt from zero, so an alarm goes away once its reading is back within
    // limits. The upper half of 23h, with GPIO 16 and the intrusion latch, is carried over.
    uint8_t status[4] = {0, 0, 0, uint8_t(regs[0x23] & 0xF0)};
    auto set = [&](uint8_t reg, uint8_t bit) { status[reg - 0x20] |= bit; };
    for (int s = 0; s < 3; ++s) {
        if (s == 2 && ext2IsVoltage)
            continue;
        const TemperatureSensor &t = Sensors[s];
        const int degrees = degreesOf(regs[t.value]);
        // A reading equal to a limit raises nothing. Codes are decoded first, because as a raw
        // byte -5 (85h) would compare above 127.
        if (degrees > degreesOf(regs[t.high]) || degrees < degreesOf(regs[t.low]))
            set(t.status, t.bit);
        if (degrees > degreesOf(regs[t.therm]))
            set(0x23, ThermStatus);
    }
    for (const VoltageInput &in : Inputs) {
        if ((in.value == 0x27 || in.value == 0x29) && !ext2IsVoltage)
            continue;
        const uint8_t code = regs[in.value];
        if (code < regs[in.low] || code > regs[in.high])
            set(in.status, in.bit);
    }
    for (int fan = 0; fan < 8; ++fan)
        if (!(regs[PinFunctions] & (1u << fan)) && regs[0x38 + fan] > regs[0x60 + fan])
            set(0x22, uint8_t(1u << fan));
    for (int i = 0; i < 4; ++i)
        regs[0x20 + i] = status[i];
}

/*
 * Converts between volts and one-byte codes over the channel's configured range, and reads or
 * writes them through the shared link. A transfer sets RegisterAddress, and WriteData for a write,
 * before the call; a read leaves its code in ReadData.
 */
#include "device/Voltage.h"

#include "device/LinkSettings.h"
#include "device/Numeric.h"

#include <cmath>

double Voltage::step() const {
    const double lo = minVoltage, hi = maxVoltage;
    return lo < 0 ? std::fabs(lo - hi) / 255.0 : (hi - lo) / 255.0;
}

float Voltage::RegisterToVolts(int code) const {
    // Codes 0 and 1 give the same voltage, one step above the minimum.
    if (code == 0)
        code = 1;
    return num::toSingle(double(minVoltage) + code * step());
}

uint8_t Voltage::VoltsToRegister(float volts) const {
    double v = volts;
    if (v == 0)
        v = 1;
    const double lo = minVoltage, hi = maxVoltage, s = step();
    // Equal bounds, as after construction, leave no step to divide by.
    if (s == 0)
        throw ProgramError(QStringLiteral("Division by zero: empty voltage range"));
    double code;
    if (lo >= 0) {
        code = num::roundHalfEven(num::toSingle((v - lo) / s));
    } else if (v < 0) {
        // Counts steps down from the top: on -10 to 15.5 V a step is 0.1 V, so -5 V lies 205 steps
        // below 255, code 50.
        const double a = num::toSingle(std::fabs(v) + hi);
        const double q = num::toSingle(a / s);
        code = 255 - std::floor(q);
    } else {
        const double q = num::toSingle((std::fabs(lo - hi) - hi + v) / s);
        code = std::floor(q);
    }
    // Clamped before the cast, because converting an out-of-range double to uint8_t is undefined.
    if (code > 255)
        code = 255;
    if (code < 0)
        code = 0;
    return uint8_t(code);
}

float Voltage::Value() {
    link->RegisterAddress = num::toByte(valueAddrPtr);
    ReadRegister(*link);
    return num::toSingle(num::roundDecimals(RegisterToVolts(link->ReadData), 3));
}

void Voltage::writeLimit(int16_t reg, float volts) {
    link->RegisterAddress = num::toByte(reg);
    const float v = num::toSingle(num::roundDecimals(volts, 3));
    link->WriteData = VoltsToRegister(v);
    WriteRegister(*link);
}

// Not rounded to three decimals, unlike Value().
float Voltage::readLimit(int16_t reg) {
    link->RegisterAddress = num::toByte(reg);
    ReadRegister(*link);
    return RegisterToVolts(link->ReadData);
}

void Voltage::setLowLimit(float volts) { writeLimit(lowLimitPtr, volts); }
float Voltage::LowLimit() { return readLimit(lowLimitPtr); }
void Voltage::setHighLimit(float volts) { writeLimit(highLimitPtr, volts); }
float Voltage::HighLimit() { return readLimit(highLimitPtr); }

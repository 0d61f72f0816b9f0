#pragma once
#include "device/ProgramError.h"

#include <QString>

#include <cmath>
#include <cstdint>
#include <limits>

// Number conversions with the rounding rules the chip's figures depend on:
// rounding to whole numbers goes half to even, and a conversion that does not
// fit throws ProgramError.
namespace num {

inline double roundHalfEven(double x) {
    const double r = std::round(x);
    if (std::fabs(x - std::trunc(x)) == 0.5)
        return 2.0 * std::round(x / 2.0);
    return r;
}

// Rounds to `decimals` places, halves to even (on the scaled value).
inline double roundDecimals(double x, int decimals) {
    const double scale = std::pow(10.0, decimals);
    return roundHalfEven(x * scale) / scale;
}

inline float toSingle(double x) {
    if (std::isnan(x) || std::fabs(x) > std::numeric_limits<float>::max())
        throw ProgramError(QStringLiteral("Overflow"));
    return static_cast<float>(x);
}

inline uint8_t toByte(double x) {
    const double r = roundHalfEven(x);
    if (!(r >= 0.0 && r <= 255.0))
        throw ProgramError(QStringLiteral("Overflow"));
    return static_cast<uint8_t>(r);
}

inline int16_t toInt16(double x) {
    const double r = roundHalfEven(x);
    if (!(r >= -32768.0 && r <= 32767.0))
        throw ProgramError(QStringLiteral("Overflow"));
    return static_cast<int16_t>(r);
}

inline int32_t toInt32(double x) {
    const double r = roundHalfEven(x);
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        throw ProgramError(QStringLiteral("Overflow"));
    return static_cast<int32_t>(r);
}

// A fixed-point number with four decimals (a scaled 64-bit integer).
struct Fixed4 {
    int64_t scaled = 0; // value * 10000

    static Fixed4 fromDouble(double x) {
        const double r = roundHalfEven(x * 10000.0);
        if (!(std::fabs(r) < 9.2e18))
            throw ProgramError(QStringLiteral("Overflow"));
        return Fixed4{static_cast<int64_t>(r)};
    }
    double toDouble() const { return static_cast<double>(scaled) / 10000.0; }
    friend bool operator==(Fixed4 a, Fixed4 b) { return a.scaled == b.scaled; }
};

// Upper-case hexadecimal without leading zeros, as the program shows bytes and addresses.
inline QString hex(unsigned value) { return QString::number(value, 16).toUpper(); }

} // namespace num

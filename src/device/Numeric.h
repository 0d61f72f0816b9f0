#pragma once
#include "device/ProgramError.h"
#include "platform/FixedPoint.h"

#include <QString>

#include <cmath>
#include <cstdint>
#include <limits>

// Number conversions with the rounding rules the chip's figures depend on
// (rounding and Fixed4 in platform/FixedPoint.h): rounding to whole numbers
// goes half to even, and a conversion that does not fit throws ProgramError.
namespace num {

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

// Upper-case hexadecimal without leading zeros, as the program shows bytes and addresses.
inline QString hex(unsigned value) { return QString::number(value, 16).toUpper(); }

} // namespace num

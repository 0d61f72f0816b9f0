#pragma once
#include "platform/ProgramError.h"

#include <QString>

#include <cmath>
#include <cstdint>

// Rounding and fixed-point numbers with the rules the program's figures depend
// on: rounding to whole numbers goes half to even, and a number that does not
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

} // namespace num

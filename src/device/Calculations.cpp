/*
 * Converts between fan counts and RPM and fills the divisor cache that the conversion depends on.
 */
#include "device/Calculations.h"

#include "device/LinkSettings.h"
#include "device/Numeric.h"
#include "device/QRX7440Registers.h"

#include <cmath>

double FanSpeedCalc(double x, double divisor) {
    if (divisor != 1 && divisor != 2 && divisor != 4 && divisor != 8)
        throw ProgramError(QStringLiteral("Division by zero: fan divisor %1").arg(divisor));
    if (x == 0)
        x = 1;
    double r = std::floor(1350000.0 / (divisor * x));
    // Caps the result near 10000 by recomputing it from a whole count: x = 0 with divisor 2 gives
    // 675000, then count 67 and 10074.
    if (r > 10000) {
        x = std::floor(1350000.0 / (divisor * 10000.0));
        r = std::floor(1350000.0 / (divisor * x));
    }
    return r;
}

int16_t DivisorCodeToValue(int code) {
    static constexpr int16_t Divisors[] = {1, 2, 4, 8};
    return Divisors[code & 3];
}

void UpdateFanDivisors(LinkSettings &link, Calculations &calc) {
    for (int half = 0; half < 2; ++half) {
        link.RegisterAddress = uint8_t(qrx7440::FanDivisors0to3 + half);
        ReadRegister(link);
        // Lowest bits belong to the lowest fan: E4h gives 1, 2, 4, 8.
        for (int k = 0; k < 4; ++k)
            calc.FanDivisors[size_t(half * 4 + k)] = DivisorCodeToValue((link.ReadData >> (2 * k)) & 3);
    }
}

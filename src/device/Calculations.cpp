#include "device/Calculations.h"

#include "device/LinkSettings.h"
#include "device/Numeric.h"

#include <cmath>

double FanSpeedCalc(double x, double divisor) {
    if (divisor != 1 && divisor != 2 && divisor != 4 && divisor != 8)
        throw ProgramError(QStringLiteral("Division by zero: fan divisor %1").arg(divisor));
    if (x == 0)
        x = 1;
    double r = std::floor(1350000.0 / (divisor * x));
    if (r > 10000) {
        x = std::floor(1350000.0 / (divisor * 10000.0));
        r = std::floor(1350000.0 / (divisor * x));
    }
    return r;
}

int16_t DivisorCodeToValue(int code) {
    static constexpr int16_t values[] = {1, 2, 4, 8};
    return values[code & 3];
}

void UpdateFanDivisors(LinkSettings &link, Calculations &calc) {
    for (int half = 0; half < 2; ++half) {
        link.RegisterAddress = uint8_t(0x02 + half);
        ReadRegister(link);
        for (int k = 0; k < 4; ++k)
            calc.FanDivisors[size_t(half * 4 + k)] = DivisorCodeToValue((link.ReadData >> (2 * k)) & 3);
    }
}

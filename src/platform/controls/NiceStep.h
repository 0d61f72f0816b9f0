#pragma once
#include <cmath>

// A scale step of 1, 2 or 5 times a power of ten that gives about `wanted` steps
// over `span`; 1 when there is nothing to divide.
inline double niceStep(double span, double wanted) {
    if (!(span > 0) || !(wanted >= 1))
        return 1;
    const double raw = span / wanted;
    const double mag = std::pow(10.0, std::floor(std::log10(raw)));
    const double f = raw / mag;
    return (f <= 1 ? 1 : f <= 2 ? 2 : f <= 5 ? 5 : 10) * mag;
}

#pragma once
#include <array>
#include <cstdint>

struct LinkSettings;

// The fan divisor cache: one divisor (1, 2, 4 or 8) per fan, 0 before it is filled.
struct Calculations {
    std::array<int16_t, 8> FanDivisors{};
};

// Count to RPM and, with the same formula, RPM to a count. Throws ProgramError
// for a divisor other than 1, 2, 4 or 8.
double FanSpeedCalc(double x, double divisor);
int16_t DivisorCodeToValue(int code);
// Re-reads registers 02h and 03h into the cache.
void UpdateFanDivisors(LinkSettings &link, Calculations &calc);

/*
 * One fan's speed and limit in RPM, computed from its registers with a divisor looked up by fan
 * number.
 */
#pragma once
#include <cstdint>

struct LinkSettings;
struct Calculations;

class Fan {
public:
    Fan(LinkSettings &link, Calculations &calc) : link(&link), calc(&calc) {}

    double Speed();
    void setLimit(double rpm);
    double Limit();
    void setLimitAddressPointer(int16_t r) { limitAddressPointer = r; }
    int16_t LimitAddressPointer() const { return limitAddressPointer; }
    void setValueAddressPointer(int16_t r) { valueAddressPointer = r; }
    int16_t ValueAddressPointer() const { return valueAddressPointer; }
    /* Selects the slot in the divisor cache; outside 0 to 7 the speed and limit calls throw. */
    void setNumber(int16_t n) { number = n; }
    int16_t Number() const { return number; }
    int16_t Divisor();

private:
    double GetDivisorValue() const;

    /* Both are borrowed and must outlive the fan. */
    LinkSettings *link;
    Calculations *calc;
    int16_t number = 0;
    int16_t valueAddressPointer = 0;
    int16_t limitAddressPointer = 0;
};

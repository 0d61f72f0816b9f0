/*
 * Reads a fan's speed and limit and writes the limit, using the cached divisor; only Divisor()
 * refreshes that cache from the chip.
 */
#include "device/Fan.h"

#include "device/Calculations.h"
#include "device/LinkSettings.h"
#include "device/Numeric.h"

double Fan::GetDivisorValue() const {
    if (number < 0 || number > 7)
        throw ProgramError(QStringLiteral("Division by zero: fan number %1 has no divisor").arg(number));
    return calc->FanDivisors[size_t(number)];
}

double Fan::Speed() {
    link->RegisterAddress = num::toByte(valueAddressPointer);
    ReadRegister(*link);
    return FanSpeedCalc(link->ReadData, GetDivisorValue());
}

void Fan::setLimit(double rpm) {
    link->RegisterAddress = num::toByte(limitAddressPointer);
    // A negative speed is written as 0 RPM is.
    double c = FanSpeedCalc(rpm < 0 ? 0 : rpm, GetDivisorValue());
    // The register holds one byte, so slow limits saturate. With divisor 2, 5000 RPM gives count
    // 135, while 1000 RPM gives 675, is stored as 255 and reads back as 2647.
    if (c > 255)
        c = 255;
    link->WriteData = num::toByte(c);
    WriteRegister(*link);
}

double Fan::Limit() {
    link->RegisterAddress = num::toByte(limitAddressPointer);
    ReadRegister(*link);
    return FanSpeedCalc(link->ReadData, GetDivisorValue());
}

int16_t Fan::Divisor() {
    UpdateFanDivisors(*link, *calc);
    return int16_t(GetDivisorValue());
}

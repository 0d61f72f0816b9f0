/*
 * Reads and writes whole-degree temperatures through the shared link settings, converting between
 * signed degrees and the chip's sign-and-magnitude byte.
 */
#include "device/Temperature.h"

#include "device/LinkSettings.h"
#include "device/Numeric.h"

#include <cstdlib>

int16_t Temperature::RegisterToTemp(uint8_t code) {
    // Bit 7 is the sign and the rest the magnitude: 85h reads -5, and 80h reads 0.
    return code < 0x80 ? int16_t(code) : int16_t(-(code & 0x7F));
}

uint8_t Temperature::TempToRegister(int degrees) {
    // The register holds sign and magnitude: beyond +127 or -127 the
    // magnitude saturates. -128 must not become 80h, which reads 0.
    if (degrees >= 128)
        return 0x7F;
    if (degrees <= -128)
        return 0xFF;
    if (degrees >= 0)
        return uint8_t(degrees);
    // Only -127 to -1 get here, so the magnitude fits in seven bits: -5 becomes 85h.
    return uint8_t((std::abs(degrees) | 0x80) & 0xFF);
}

int16_t Temperature::readAt(int16_t reg) {
    link->RegisterAddress = num::toByte(reg);
    ReadRegister(*link);
    return RegisterToTemp(link->ReadData);
}

// Limits out of range are stored saturated, without an error: 200 is written as 7Fh and reads back
// as 127.
void Temperature::writeAt(int16_t reg, int16_t degrees) {
    link->WriteData = TempToRegister(degrees);
    link->RegisterAddress = num::toByte(reg);
    WriteRegister(*link);
}

void Temperature::setMinLimit(int16_t degrees) { writeAt(minAddressPointer, degrees); }
int16_t Temperature::MinLimit() { return readAt(minAddressPointer); }
void Temperature::setMaxLimit(int16_t degrees) { writeAt(maxAddressPointer, degrees); }
int16_t Temperature::MaxLimit() { return readAt(maxAddressPointer); }
int16_t Temperature::Value() { return readAt(valueAddressPointer); }

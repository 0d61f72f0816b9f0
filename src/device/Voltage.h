/*
 * Describes one voltage channel by its range, which gives a code its meaning, and by the registers
 * of its value and two limits. Set the range and the register numbers before any transfer, as they
 * all start at 0.
 */
#pragma once
#include <cstdint>

struct LinkSettings;

class Voltage {
public:
    explicit Voltage(LinkSettings &link) : link(&link) {}

    float Value();
    void setMinVoltage(float v) { minVoltage = v; }
    float MinVoltage() const { return minVoltage; }
    void setMaxVoltage(float v) { maxVoltage = v; }
    float MaxVoltage() const { return maxVoltage; }
    void setLowLimitPtr(int16_t r) { lowLimitPtr = r; }
    int16_t LowLimitPtr() const { return lowLimitPtr; }
    void setValueAddrPtr(int16_t r) { valueAddrPtr = r; }
    int16_t ValueAddrPtr() const { return valueAddrPtr; }
    void setLowLimit(float volts);
    float LowLimit();
    void setHighLimit(float volts);
    float HighLimit();
    void setHighLimitPtr(int16_t r) { highLimitPtr = r; }
    int16_t HighLimitPtr() const { return highLimitPtr; }

    // The conversions, public for tests and the gauge's scale.
    float RegisterToVolts(int code) const;
    // Clamps to 0 through 255 and throws ProgramError while both ends of the range are equal.
    uint8_t VoltsToRegister(float volts) const;

private:
    double step() const;
    void writeLimit(int16_t reg, float volts);
    float readLimit(int16_t reg);

    // Borrowed, so the LinkSettings must outlive the channel.
    LinkSettings *link;
    float minVoltage = 0;
    float maxVoltage = 0;
    int16_t lowLimitPtr = 0;
    int16_t valueAddrPtr = 0;
    int16_t highLimitPtr = 0;
};

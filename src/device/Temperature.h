/*
 * Holds one channel's register numbers and a borrowed link, and declares the reads, writes and
 * code conversion built on them. The three register numbers start at 0 and are set one by one
 * after construction.
 */
#pragma once
#include <cstdint>

struct LinkSettings;

class Temperature {
public:
    explicit Temperature(LinkSettings &link) : link(&link) {}

    void setValueAddressPointer(int16_t r) { valueAddressPointer = r; }
    int16_t ValueAddressPointer() const { return valueAddressPointer; }
    void setMinLimit(int16_t degrees);
    int16_t MinLimit();
    void setMaxLimit(int16_t degrees);
    int16_t MaxLimit();
    void setMinAddressPointer(int16_t r) { minAddressPointer = r; }
    int16_t MinAddressPointer() const { return minAddressPointer; }
    void setMaxAddressPointer(int16_t r) { maxAddressPointer = r; }
    int16_t MaxAddressPointer() const { return maxAddressPointer; }
    int16_t Value();

    static int16_t RegisterToTemp(uint8_t code);
    // Degrees above 127 write 7Fh, -128 and below write FFh.
    static uint8_t TempToRegister(int degrees);

private:
    int16_t readAt(int16_t reg);
    void writeAt(int16_t reg, int16_t degrees);

    // Points at the constructor's argument and is not owned, so the LinkSettings must outlive this
    // object.
    LinkSettings *link;
    int16_t valueAddressPointer = 0;
    int16_t minAddressPointer = 0;
    int16_t maxAddressPointer = 0;
};

#pragma once
#include <QByteArray>
#include <array>
#include <cstdint>

// One simulated QRX7440: registers 00h to FFh, the 8 KB EEPROM behind
// register 13h, and readings that move while monitoring (00h bit 0) is on.
class SimChip {
public:
    explicit SimChip(uint32_t seed = 1);

    // Bus side: what a ReadByte or WriteByte does (read-only registers ignore
    // writes, 16h reads 41h, the 07h bit 1 pulse clears the intrusion latch, ...).
    uint8_t busRead(uint8_t reg);
    void busWrite(uint8_t reg, uint8_t value);

    // Bench side: raw access that bypasses the chip's rules.
    uint8_t reg(uint8_t r) const;
    void setReg(uint8_t r, uint8_t value);
    uint8_t eeprom(uint16_t address) const; // 8000h..9FFFh
    void setEeprom(uint16_t address, uint8_t value);

    // EEPROM access as PortEEPROM does it: acts only in the mode 13h selects.
    uint8_t eepromRead(uint8_t high, uint8_t low);
    void eepromWrite(uint8_t high, uint8_t low, uint8_t value);
    void eepromErasePage(uint8_t high, uint8_t low);

    // Block transfers start at the register or EEPROM address that the access
    // just before them left in the chip.
    QByteArray blockReadData(int count);
    void blockWriteData(const QByteArray &bytes);

    void setChassisIntrusion(bool on);
    void setFanRpm(int fan, double rpm);
    // Advances the readings by one step (the bench calls it as time passes).
    void step();

    static bool isReadOnly(uint8_t reg);

    struct State;

private:
    std::array<uint8_t, 256> regs{};
    QByteArray eepromBytes;
    uint32_t rng;
    int lastAddressKind = 0; // 0 register, 1 EEPROM
    uint16_t lastAddress = 0;
};

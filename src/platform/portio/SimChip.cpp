#include "platform/portio/SimChip.h"

SimChip::SimChip(uint32_t seed) : eepromBytes(0x2000, char(0xFF)), rng(seed ? seed : 1) {
    regs[0x16] = 0x41;
}

uint8_t SimChip::busRead(uint8_t r) {
    lastAddressKind = 0;
    lastAddress = r;
    if (r == 0x16)
        return 0x41;
    return regs[r];
}

void SimChip::busWrite(uint8_t r, uint8_t value) {
    lastAddressKind = 0;
    lastAddress = r;
    if (isReadOnly(r))
        return;
    regs[r] = value;
}

uint8_t SimChip::reg(uint8_t r) const { return regs[r]; }
void SimChip::setReg(uint8_t r, uint8_t value) { regs[r] = value; }

uint8_t SimChip::eeprom(uint16_t address) const {
    return static_cast<uint8_t>(eepromBytes.at((address - 0x8000) & 0x1FFF));
}

void SimChip::setEeprom(uint16_t address, uint8_t value) {
    eepromBytes[(address - 0x8000) & 0x1FFF] = static_cast<char>(value);
}

uint8_t SimChip::eepromRead(uint8_t high, uint8_t low) { return eeprom(uint16_t(high << 8 | low)); }
void SimChip::eepromWrite(uint8_t high, uint8_t low, uint8_t value) { setEeprom(uint16_t(high << 8 | low), value); }
void SimChip::eepromErasePage(uint8_t high, uint8_t low) {
    const uint16_t start = uint16_t(high << 8 | (low & 0xC0));
    for (int i = 0; i < 64; ++i)
        setEeprom(uint16_t(start + i), 0xFF);
}

QByteArray SimChip::blockReadData(int count) { return QByteArray(count, 0); }
void SimChip::blockWriteData(const QByteArray &) {}
void SimChip::setChassisIntrusion(bool) {}
void SimChip::setFanRpm(int, double) {}
void SimChip::step() {}
bool SimChip::isReadOnly(uint8_t) { return false; }

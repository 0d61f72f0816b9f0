#pragma once
#include <QStringList>
#include <cstdint>

class Program;

// The modes of the EEPROM control register 13h that the tool windows switch to.
enum class EepromMode { Read, Write, Erase, EndAutoErase };

// One read-modify-write of register 13h through the link settings. Write,
// Erase and EndAutoErase first test the write-protect bit and show the notice
// (the operation goes on). The value written is computed from the one read.
void SetEepromMode(Program &program, EepromMode mode);
// The new value of 13h for `mode` from the value read.
uint8_t EepromModeValue(EepromMode mode, uint8_t read);

// The EEPROM occupies 8000h..9FFFh, addressed by a high byte and a low byte.
constexpr int EepromFirstHighByte = 0x80;
constexpr int EepromLastHighByte = 0x9F;
constexpr int EepromPageSize = 64;
// "80", "81", ... "9F".
QStringList EepromHighByteItems();

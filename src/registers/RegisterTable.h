#pragma once
#include <QString>

#include <array>
#include <cstdint>
#include <span>

// How the register page presents registers 00h to 6Fh: the caption in the
// register list, the name shown for the selected register, the bit names and
// whether the page lets the user write it. Fixed texts: nothing read from the
// chip or configured changes them.
namespace RegisterTable {

inline constexpr int RegisterCount = 0x70;

struct RegisterEntry {
    const char *listCaption;
    const char *pageName;
    bool readOnly;
};

struct BitNameRow {
    uint8_t address;
    std::array<const char *, 8> bit7To0;
    QString name(int bit) const; // bit 0 is the least significant
};

// nullptr outside 00h to 6Fh.
const RegisterEntry *entry(int address);
// nullptr for a register that shows the default names.
const BitNameRow *ownBitNames(int address);
// "Bit0" to "Bit7".
QString defaultBitName(int bit);

std::span<const RegisterEntry> entries();
std::span<const BitNameRow> bitNameRows();

} // namespace RegisterTable

/*
 * Holds the fixed texts for the registers and answers lookups by address. Entries has one row for
 * each address from 00h to 6Fh, so its lookup is a plain index. BitRows is sparse and is searched,
 * because many registers have no bit names of their own; for those a caller falls back on
 * defaultBitName. The tables are constants that live as long as the program, so the spans and
 * pointers handed out stay valid and belong to no caller.
 */
#include "registers/RegisterTable.h"

#include <algorithm>

namespace RegisterTable {
namespace {

// List caption, name on the page, read-only; indexed by register address.
constexpr RegisterEntry Entries[RegisterCount] = {
    {"Config 1", "Configuration 1", false}, // 00h
    {"Config 2", "Configuration 2", false}, // 01h
    {"Fan 0-3 Div", "0 to 3 Fan Divisor", false}, // 02h
    {"Fan 3-7 Div", "5 to 8 Fan Divisor", false}, // 03h
    {"Fan Speed1", "Fan Speed 1", false}, // 04h
    {"Fan Speed2", "Fan Speed 2", false}, // 05h
    {"EEPROM1", "EEPROM 1", false}, // 06h
    {"Config 3", "Configuration 3", false}, // 07h
    {"GPIO Config1", "Configuration 1", false}, // 08h
    {"GPIO Config2", "Configuration 2", false}, // 09h
    {"GPIO Config3", "Configuration 3", false}, // 0Ah
    {"GPIO Config4", "Configuration 4", false}, // 0Bh
    {"EEPROM2", "EEPROM 2", false}, // 0Ch
    {"IntTemp Therm Lim", "Internal Temp THERM Limit", false}, // 0Dh
    {"TDM1 Therm Lim", "TDM1 THERM Limit", false}, // 0Eh
    {"TDM2 Therm Lim", "TDM2 Temp THERM Limit", false}, // 0Fh
    {"Int Temp TMIN", "Internal Temp TMin", false}, // 10h
    {"TDM1 TMIN", "TDM1 Temp TMin", false}, // 11h
    {"TDM2 TMIN", "TDM2 Temp TMin", false}, // 12h
    {"EEPROM3", "EEPROM 3", false}, // 13h
    {"Test 1 (14h)", "Test Register 1", false}, // 14h
    {"Test 2 (15h)", "Test Register 2", false}, // 15h
    {"Company ID", "Manufacturers ID", false}, // 16h
    {"Revision", "Revision", true}, // 17h
    {"Mask 1", "Mask 1", false}, // 18h
    {"Mask 2", "Mask 2", false}, // 19h
    {"Mask 3", "Mask 3", false}, // 1Ah
    {"Mask 4", "Mask 4", false}, // 1Bh
    {"Mask 5", "Mask 5", false}, // 1Ch
    {"Mask 6", "Mask 6", false}, // 1Dh
    {"Int Temp Offset", "Int Temp Offset", false}, // 1Eh
    {"Int Temp Val", "Int Temp Measured Value", false}, // 1Fh
    {"Status 1", "Status 1", true}, // 20h
    {"Status 2", "Status 2", true}, // 21h
    {"Status 3", "Status 3", true}, // 22h
    {"Status 4", "Status 4", false}, // 23h
    {"Status 5", "Status 5", false}, // 24h
    {"Status 6", "Status 6", false}, // 25h
    {"VBatt Val", "Vbatt Measured", true}, // 26h
    {"Ain8 Val", "Ain8 Measured", true}, // 27h
    {"TDM1 Val", "Ext1 Measured", true}, // 28h
    {"TDM2/Ain9 Val", "Ext2/Ain9", true}, // 29h
    {"3.3VSTBY Val", "3.3VSTBY", true}, // 2Ah
    {"3.3VMAIN Val", "3.3V Main", true}, // 2Bh
    {"5V Val", "+5V Measured", true}, // 2Ch
    {"Vccp Val", "Vccp Measured", true}, // 2Dh
    {"+12V Val", "+12V Measured", true}, // 2Eh
    {"-12V Val", "-12V Measured", true}, // 2Fh
    {"Ain0 Val", "Ain0 Measured", true}, // 30h
    {"Ain1 Val", "Ain1 Measured", true}, // 31h
    {"Ain2 Val", "Ain2 Measured", true}, // 32h
    {"Ain3 Val", "Ain3 Measured", true}, // 33h
    {"Ain4 Val", "Ain4 Measured", true}, // 34h
    {"Ain5 Val", "Ain5 Measured", true}, // 35h
    {"Ain6 Val", "Ain6 Measured", true}, // 36h
    {"Ain7 Val", "Ain7 Measured", true}, // 37h
    {"Fan0 Val", "Fan0 measured", true}, // 38h
    {"Fan1 Val", "Fan1 measured", true}, // 39h
    {"Fan2 Val", "Fan2 measured", true}, // 3Ah
    {"Fan3 Val", "Fan3 measured", true}, // 3Bh
    {"Fan4 Val", "Fan4 measured", true}, // 3Ch
    {"Fan5 Val", "Fan5 measured", true}, // 3Dh
    {"Fan6 Val", "Fan6 measured", true}, // 3Eh
    {"Fan7 Val", "Fan7 measured", true}, // 3Fh
    {"TDM1 HighLim", "Ext1 High Limit", false}, // 40h
    {"TDM2/Ain9 HighLim", "Ext2/Ain9 High Limit", false}, // 41h
    {"3.3VSTBY High Lim", "3.3VSTBY High Limit", false}, // 42h
    {"3.3VMAIN HighLim", "3.3V Main High Limit", false}, // 43h
    {"5V HighLim", "+5V High Limit", false}, // 44h
    {"Vccp HighLim", "Vccp High Limit", false}, // 45h
    {"+12V HighLim", "+12V High Limit", false}, // 46h
    {"-12V HighLim", "-12V High Limit", false}, // 47h
    {"TDM1 LowLim", "Ext1 Low Limit", false}, // 48h
    {"TDM2/Ain9 LowLim", "Ext2 Low Limit", false}, // 49h
    {"3.3VSTBY LowLim", "3.3VSTBY Low Limit", false}, // 4Ah
    {"3.3V MAIN LowLim", "3.3VMain Low Limit", false}, // 4Bh
    {"5V LowLim", "+5V Low Limit", false}, // 4Ch
    {"Vccp LowLim", "Vccp Low Limit", false}, // 4Dh
    {"+12V LowLim", "+12V Low Limit", false}, // 4Eh
    {"-12V LowLim", "-12V Low Limit", false}, // 4Fh
    {"Ain0 HighLim", "Ain0 High Limit", false}, // 50h
    {"Ain1 HighLim", "Ain1 High Limit", false}, // 51h
    {"Ain2 HighLim", "Ain2 High Limit", false}, // 52h
    {"Ain3 HighLim", "Ain3 High Limit", false}, // 53h
    {"Ain4 HighLim", "Ain4 High Limit", false}, // 54h
    {"Ain5 HighLim", "Ain5 High Limit", false}, // 55h
    {"Ain6 HighLim", "Ain6 High Limit", false}, // 56h
    {"Ain7 HighLim", "Ain7 High Limit", false}, // 57h
    {"Ain0 LowLim", "Ain0 Low Limit", false}, // 58h
    {"Ain1 LowLim", "Ain1 Low Limit", false}, // 59h
    {"Ain2 LowLim", "Ain2 Low Limit", false}, // 5Ah
    {"Ain3 LowLim", "Ain3 Low Limit", false}, // 5Bh
    {"Ain4 LowLim", "Ain4 Low Limit", false}, // 5Ch
    {"Ain5 LowLim", "Ain5 Low Limit", false}, // 5Dh
    {"Ain6 LowLim", "Ain6 Low Limit", false}, // 5Eh
    {"Ain7 LowLim", "Ain7 Low Limit", false}, // 5Fh
    {"Fan0 HighLim", "Fan0 High Limit", false}, // 60h
    {"Fan1 HighLim", "Fan1 High Limit", false}, // 61h
    {"Fan2 HighLim", "Fan2 High Limit", false}, // 62h
    {"Fan3 HighLim", "Fan3 High Limit", false}, // 63h
    {"Fan4 HighLim", "Fan4 High Limit", false}, // 64h
    {"Fan5 HighLim", "Fan5 High Limit", false}, // 65h
    {"Fan6 HighLim", "Fan6 High Limit", false}, // 66h
    {"Fan7 HighLim", "Fan7 High Limit", false}, // 67h
    {"IntTemp HighLim", "Int Temp High Limit", false}, // 68h
    {"IntTemp LowLim", "Int Temp Low Limit", false}, // 69h
    {"Vbatt HighLim", "Vbatt High Limit", false}, // 6Ah
    {"Vbatt LowLim", "Vbatt Low Limit", false}, // 6Bh
    {"Ain8 HighLim", "Ain8 High Limit", false}, // 6Ch
    {"Ain8 LowLim", "Ain8 Low Limit", false}, // 6Dh
    {"Ext1 Temp Offset", "Ext1 Temp Offset", false}, // 6Eh
    {"Ext2 Temp Offset", "Ext2 Temp Offset", false}, // 6Fh
};

// Registers whose bits have names of their own, bit 7 first. A name that
// covers several bits stands on each of them.
constexpr BitNameRow BitRows[] = {
    {0x00, {"Init=0", "En PWM AFC", "En DAC AFC", "En THERM", "En V/Ext2", "IntClear", "IntEnable", "Monitor"}},
    {0x01, {"EnGPIO7/Fan7", "EnGPIO6/Fan6", "EnGPIO5/Fan5", "EnGPIO4/Fan4", "EnGPIO3/Fan3", "EnGPIO2/Fan2", "EnGPIO1/Fan1", "EnGPIO0/Fan0"}},
    {0x02, {"Fan3 Div", "Fan3 Div", "Fan2 Div", "Fan2 Div", "Fan1 Div", "Fan1 Div", "Fan0 Div", "Fan0 Div"}},
    {0x03, {"Fan8 Div", "Fan8 Div", "Fan7 Div", "Fan7 Div", "Fan6 Div", "Fan6 Div", "Fan5 Div", "Fan5 Div"}},
    {0x06, {"FactoryUse", "FactoryUse", "FactoryUse", "FactoryUse", "FactoryUse", "FactoryUse", "FactoryUse", "FactoryUse"}},
    {0x07, {"GPIOPol", "GPIO6Dir", "Unused", "Unused", "Unused", "VrefSelect", "CI Clear", "EnGPIO1/THERM"}},
    {0x08, {"GPIO3 Pol", "GPIO3 Dir", "GPIO2 Pol", "GPIO2 Dirn", "GPIO1 Pol", "GPIO1 Dir", "GPIO0 Pol", "GPIO0 Dir"}},
    {0x09, {"GPIO7 Pol", "GPIO7 Dir", "GPIO6 Pol", "GPIO6 Dir", "GPIO5 Pol", "GPIO5 Dir", "GPIO4 Poly", "GPIO4 Dir"}},
    {0x0A, {"GPIO11 Pol", "GPIO11 Dir", "GPIO10 Pol", "GPIO10 Dir", "GPIO9 Pol", "GPIO9 Dir", "GPIO8 Pol", "GPIO8 Dir"}},
    {0x0B, {"GPIO15 Pol", "GPIO15 Dir", "GPIO14 Pol", "GPIO14 Dir", "GPIO13 Pol", "GPIO13 Dir", "GPIO12 Pol", "GPIO12 Dir"}},
    {0x0C, {"FactoryUse", "FactoryUse", "FactoryUse", "FactoryUse", "FactoryUse", "FactoryUse", "FactoryUse", "FactoryUse"}},
    {0x13, {"Clock Extend", "TestModeBit2", "TestModeBit1", "TestModeBit0", "WriteProtect", "Erase", "Write", "Read"}},
    {0x14, {"Shutdown", "Ext. Clk", "ADC B1", "ADC LSB", "Diode Fault", "Trim & Test En", "PWM Polarity", "Trim R.B."}},
    {0x15, {"Avg. Off", "I2C Filter?", "Single Ch.", "EOCB - Pin12", "Clk - Pin11", "GPIO 15 B1", "GPIO 15 B0", "INTB clk"}},
    {0x17, {"MajorRevCode", "MajorRevCode", "MajorRevCode", "MajorRevCode", "MinorRevCode", "MinorRevCode", "MinorRevCode", "MinorRevCode"}},
    {0x18, {"-12V", "+12V", "Vccp", "+5V", "3.3VMAIN", "3.3VSTBY", "Ext2Temp/Ain9", "Ext1Temp"}},
    {0x19, {"Ain 7", "Ain 6", "Ain 5", "Ain 4", "Ain 3", "Ain 2", "Ain 1", "Ain 0"}},
    {0x1A, {"Fan 7", "Fan 6", "Fan 5", "Fan 4", "Fan 3", "Fan 2", "Fan 1", "Fan 0"}},
    {0x1B, {"GPIO 16", "CI", "Unused", "AFC", "THERM", "Ain 8", "Vbatt", "Int Temp"}},
    {0x1C, {"GPIO 7", "GPIO 6", "GPIO 5", "GPIO 4", "GPIO 3", "GPIO 2", "GPIO 1", "GPIO 0"}},
    {0x1D, {"GPIO 15", "GPIO 14", "GPIO 13", "GPIO 12", "GPIO 11", "GPIO 10", "GPIO 9", "GPIO 8"}},
    {0x20, {"-12V", "+12V", "Vccp", "+5V", "3.3VMAIN", "3.3VSTBY", "Ext2Temp/Ain9", "Ext1Temp"}},
    {0x21, {"Ain 7", "Ain 6", "Ain 5", "Ain 4", "Ain 3", "Ain 2", "Ain 1", "Ain 0"}},
    {0x22, {"Fan 7", "Fan 6", "Fan 5", "Fan 4", "Fan 3", "Fan 2", "Fan 1", "Fan 0"}},
    {0x23, {"GPIO 16", "CI", "Unused", "AFC", "THERM", "Ain 8", "Vbatt", "Int Temp"}},
    {0x24, {"GPIO 7", "GPIO 6", "GPIO 5", "GPIO 4", "GPIO 3", "GPIO 2", "GPIO 1", "GPIO 0"}},
    {0x25, {"GPIO 15", "GPIO 14", "GPIO 13", "GPIO 12", "GPIO 11", "GPIO 10", "GPIO 9", "GPIO 8"}},
};

} // namespace

// The position in this span is the register address: element 17h is "Revision". A loop over it can
// therefore use its counter as the address. Page names are no key, since 00h and 08h are both
// "Configuration 1".
std::span<const RegisterEntry> entries() { return Entries; }
// Here the position is not the address, because registers without names of their own are left out:
// element 4 is the row for 06h. Read the address field of a row, or use ownBitNames to find one.
std::span<const BitNameRow> bitNameRows() { return BitRows; }

// Takes an int rather than a byte so that a bad address is noticed. Narrowed to eight bits, 100h
// would turn into 00h and return the wrong register's texts.
const RegisterEntry *entry(int address) {
    // Guards the array index below. With RegisterCount at 70h, 6Fh is the last address accepted,
    // and 70h or -1 gives nullptr, which the caller has to test before reading a field.
    if (address < 0 || address >= RegisterCount)
        return nullptr;
    // No search is made, so the order of the rows in Entries carries the meaning. A row inserted
    // or removed in the middle would shift the texts and the read-only flags of the registers
    // after it.
    return &Entries[address];
}

// A nullptr says only that no row exists. Register 04h gives it as a valid register with default
// names, and 200h gives it as well, so use entry() to tell whether an address is in range.
const BitNameRow *ownBitNames(int address) {
    // The scan stops at the first match, so a second row for the same address would never be
    // reached. The order of the rows does not matter to it. The byte in the row is widened to int
    // for the comparison, so 118h does not match the row for 18h.
    const auto *row = std::find_if(std::begin(BitRows), std::end(BitRows),
                                   [address](const BitNameRow &r) { return r.address == address; });
    // The end position points past the last row and must not be read, so it is turned into nullptr
    // for the caller.
    return row == std::end(BitRows) ? nullptr : row;
}

// The array starts with bit 7, as the rows are written, so the index runs against the bit number.
// In the row for 18h, bit 1 is element 7 - 1 = 6, "Ext2Temp/Ain9", and bit 7 is element 0, "-12V".
// The bit must lie in 0 to 7: the array access is unchecked, and another number would read outside
// the row.
QString BitNameRow::name(int bit) const { return QString::fromLatin1(bit7To0[7 - bit]); }

// Builds the name from the number alone, so bit 5 becomes "Bit5", with no blank between. It needs
// no table row and does not check the range; keeping to 0 to 7 is up to the caller.
QString defaultBitName(int bit) { return QStringLiteral("Bit") + QString::number(bit); }

} // namespace RegisterTable

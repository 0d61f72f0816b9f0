#include "tools/EepromModes.h"

#include "app/Program.h"

uint8_t EepromModeValue(EepromMode mode, uint8_t r) {
    switch (mode) {
    case EepromMode::Read:
        return uint8_t((r & 0xF9) | 0x01);
    case EepromMode::Write:
        return uint8_t((r & 0xFA) | 0x02);
    case EepromMode::Erase:
        return uint8_t((r & 0xFC) | 0x04);
    case EepromMode::EndAutoErase:
        return uint8_t(r & 0xF0);
    }
    return r;
}

void SetEepromMode(Program &program, EepromMode mode) {
    LinkSettings &link = program.link;
    link.RegisterAddress = 0x13;
    ReadRegister(link);
    const uint8_t r = link.ReadData;
    if (mode != EepromMode::Read && (r & 0x08) != 0)
        program.QorMsgBox(QStringLiteral("A problem was detected"),
                          QStringLiteral("Can not write to the QRX7440 EEPROM, the write protect bit is set."), 1);
    // The notice pumps events: a tick may have used the shared fields meanwhile.
    link.RegisterAddress = 0x13;
    link.WriteData = EepromModeValue(mode, r);
    WriteRegister(link);
}

QStringList EepromHighByteItems() {
    QStringList items;
    for (int h = EepromFirstHighByte; h <= EepromLastHighByte; ++h)
        items << QString::number(h, 16).toUpper();
    return items;
}

/*
 * Switches the chip's EEPROM control register between its modes with a read, a check of the
 * write-protect bit and a write, all through the link settings the program shares, and builds the
 * list of EEPROM high bytes.
 */
#include "tools/EepromModes.h"

#include "app/Program.h"
#include "device/QRX7440Registers.h"

// Read, Write and Erase each clear the other two mode bits before setting their own, so two modes
// are not left on together. The other bits keep the value read, except that EndAutoErase also
// clears write protect.
uint8_t EepromModeValue(EepromMode mode, uint8_t r) {
    switch (mode) {
    case EepromMode::Read:
        return uint8_t((r & ~(qrx7440::EepromWrite | qrx7440::EepromErase)) | qrx7440::EepromRead);
    case EepromMode::Write:
        return uint8_t((r & ~(qrx7440::EepromRead | qrx7440::EepromErase)) | qrx7440::EepromWrite);
    case EepromMode::Erase:
        return uint8_t((r & ~(qrx7440::EepromRead | qrx7440::EepromWrite)) | qrx7440::EepromErase);
    case EepromMode::EndAutoErase:
        return uint8_t(r & ~(qrx7440::EepromRead | qrx7440::EepromWrite | qrx7440::EepromErase |
                             qrx7440::EepromWriteProtect));
    }
    return r;
}

void SetEepromMode(Program &program, EepromMode mode) {
    LinkSettings &link = program.link;
    link.RegisterAddress = qrx7440::EepromControl;
    ReadRegister(link);
    const uint8_t r = link.ReadData;
    if (mode != EepromMode::Read && (r & qrx7440::EepromWriteProtect) != 0)
        program.QorMsgBox(QStringLiteral("A problem was detected"),
                          QStringLiteral("Can not write to the QRX7440 EEPROM, the write protect bit is set."), 1);
    // The notice pumps events: a tick may have used the shared fields meanwhile.
    link.RegisterAddress = qrx7440::EepromControl;
    // Computed from r, not from link.ReadData, which may belong to another register after the
    // notice.
    link.WriteData = EepromModeValue(mode, r);
    WriteRegister(link);
}

QStringList EepromHighByteItems() {
    QStringList items;
    for (int h = EepromFirstHighByte; h <= EepromLastHighByte; ++h)
        items << QString::number(h, 16).toUpper();
    return items;
}

// The block page's handlers besides the transfers: options, fills and clean-up.
#include "registers/BlockPage.h"

#include "app/Program.h"
#include "platform/controls/HexField.h"
#include "platform/controls/QorTXT.h"
#include "platform/portio/PortIO.h"
#include "registers/HexKeyFilter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

#include <cmath>

namespace {

const QString NotShown = QStringLiteral("---");

} // namespace

double blockPageHexValue(const QString &text) {
    double value = 0;
    for (QChar c : text.trimmed()) {
        const int digit = hexfield::digit(c);
        if (digit < 0)
            break;
        value = value * 16 + digit;
    }
    return value;
}

std::optional<uint8_t> blockPageByteEntry(const QString &text) { return hexfield::byte(text, true); }

std::optional<unsigned> blockPageByteCount(const QString &text) { return hexfield::value(text, std::nullopt); }

QString BlockPage::byteCountRefusal() {
    return QStringLiteral("Not a hexadecimal number: enter a byte count from 1 to 20 (hexadecimal)");
}

void BlockPage::AccessEEPROMCHK_Click() { EEPROMHighByteCOMBO->setEnabled(AccessEEPROMCHK->isChecked()); }

void BlockPage::UsePECCHK_Click() {
    const bool on = UsePECCHK->isChecked();
    smbus().setUsePEC(on);
    PECStatusLBL->setText(on ? QStringLiteral("PEC Status") : QString());
    setLamp(lampNeutral());
}

void BlockPage::ByteCountTXT_ValueChanged(const QString &Text) {
    const std::optional<unsigned> count = blockPageByteCount(Text);
    if (!count) {
        ByteCountTXT->setRefused(byteCountRefusal());
        return;
    }
    ByteCountTXT->clearRefused();
    if (*count > BlockSize)
        ByteCountTXT->setValue(BlockSize);
    ArmReadDataLabels();
}

void BlockPage::LowByteTXT_KeyPress(int16_t &KeyAscii) { HexKeyFilter(KeyAscii); }

void BlockPage::RandDataFillCMD_Click() {
    for (int k = 1; k <= BlockSize; ++k) {
        BlockWriteTXT[k]->setValue(std::floor(program.Rnd() * 255));
        BlockWriteTXT[k]->clearRefused();
    }
}

void BlockPage::ReadDataFillCMD_Click() {
    for (int k = 1; k <= BlockSize; ++k) {
        BlockWriteTXT[k]->setValue(blockPageHexValue(ReadDataLBL[k]->text()));
        BlockWriteTXT[k]->clearRefused();
    }
}

void BlockPage::ClearFcsCMD_Click() {
    for (int k = 1; k <= BlockSize; ++k)
        FcsLBL[k]->setText(NotShown);
    DeviceAddressFcsLBL->setText(NotShown);
    AddrPtrFcsLBL->setText(NotShown);
    ByteCountFcsLBL->setText(NotShown);
    FinalPECLBL->setText(NotShown);
}

void BlockPage::ClearReadCMD_Click() {
    for (int k = 1; k <= BlockSize; ++k)
        ReadDataLBL[k]->setText(NotShown);
}

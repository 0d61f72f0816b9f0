// The block page's handlers besides the transfers: options, fills and clean-up.
#include "registers/BlockPage.h"

#include "app/Program.h"
#include "platform/controls/QorTXT.h"
#include "platform/portio/PortIO.h"
#include "registers/HexKeyFilter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

#include <cmath>

namespace {

const QString NotShown = QStringLiteral("---");

int hexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

} // namespace

double blockPageHexValue(const QString &text) {
    double value = 0;
    for (QChar c : text.trimmed()) {
        const int digit = hexDigit(c);
        if (digit < 0)
            break;
        value = value * 16 + digit;
    }
    return value;
}

std::optional<uint8_t> blockPageByteEntry(const QString &text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    for (QChar c : t)
        if (hexDigit(c) < 0)
            return std::nullopt;
    const double value = blockPageHexValue(t);
    if (value > 255)
        return std::nullopt;
    return uint8_t(value);
}

void BlockPage::AccessEEPROMCHK_Click() { EEPROMHighByteCOMBO->setEnabled(AccessEEPROMCHK->isChecked()); }

void BlockPage::UsePECCHK_Click() {
    const bool on = UsePECCHK->isChecked();
    smbus().setUsePEC(on);
    PECStatusLBL->setText(on ? QStringLiteral("PEC Status") : QString());
    setLamp(lampNeutral());
}

void BlockPage::ByteCountTXT_ValueChanged(const QString &Text) {
    if (blockPageHexValue(Text) > BlockSize)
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

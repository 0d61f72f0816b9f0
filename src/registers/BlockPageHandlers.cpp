// The block page's handlers besides the transfers: options, fills and clean-up.
#include "registers/BlockPage.h"

#include "app/Program.h"
#include "input/TypedValue.h"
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

// The change handler and entriesAccepted both show this text, so a bad count reads the same at
// either check.
QString BlockPage::byteCountRefusal() {
    return QStringLiteral("Not a hexadecimal number: enter a byte count from 1 to 20 (hexadecimal)");
}

void BlockPage::AccessEEPROMCHK_Click() { EEPROMHighByteCOMBO->setEnabled(AccessEEPROMCHK->isChecked()); }

void BlockPage::UsePECCHK_Click() {
    const bool on = UsePECCHK->isChecked();
    smbus().setUsePEC(on);
    PECStatusLBL->setText(on ? QStringLiteral("PEC Status") : QString());
    // The lamp shows the result of a transfer, so it goes neutral once the PEC setting has
    // changed.
    setLamp(lampNeutral());
}

// A text that is no hexadecimal number marks the box and leaves the data labels as they were. A
// number above BlockSize is pulled down to it, and the labels are then armed again for the count
// in the box.
void BlockPage::ByteCountTXT_ValueChanged(const QString &Text) {
    const std::optional<double> count = typed::number(Text, typed::Base::Hexadecimal);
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
        // The floor gives the box a whole number: a random value of 0.5 makes 127.5, stored as
        // 127.
        BlockWriteTXT[k]->setValue(std::floor(program.Rnd() * 255));
        // The fill replaces a refused text, so the mark left by entriesAccepted has to go too.
        BlockWriteTXT[k]->clearRefused();
    }
}

void BlockPage::ReadDataFillCMD_Click() {
    // The labels hold a byte or "---", which gives 0.
    for (int k = 1; k <= BlockSize; ++k) {
        BlockWriteTXT[k]->setValue(typed::byte(ReadDataLBL[k]->text(), typed::Base::Hexadecimal).value_or(0));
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

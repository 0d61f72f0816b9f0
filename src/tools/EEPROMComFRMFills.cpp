// The three fills of the entry fields. None of them touches the bus.
#include "tools/EEPROMComFRM.h"

#include "app/Program.h"
#include "device/Numeric.h"
#include "input/TypedValue.h"
#include "platform/controls/QorTXT.h"

#include <QLabel>

namespace {
void fillField(QorTXT *field, const QString &text) {
    field->setText(text);
    if (field->isRefused())
        field->clearRefused(); // a new text is judged by the next operation
}
} // namespace

void EEPROMComFRM::ADDPTRFillCMD_Click() {
    const std::optional<double> first =
        typed::number(AddrptrTXT[0]->Text(), typed::Base::Hexadecimal, typed::Empty::Zero);
    if (!first) {
        AddrptrTXT[0]->setRefused(fieldRefusal(AddrptrTXT[0]->Text()));
        return;
    }
    unsigned b = 0xFF;
    if (*first > 0xFF)
        fillField(AddrptrTXT[0], QStringLiteral("FF"));
    else
        b = unsigned(*first);
    // No wrap at FFh: the rows past it get "100" and more and are then skipped.
    for (int i = 1; i < RowCount; ++i)
        fillField(AddrptrTXT[i], num::hex(b + unsigned(i)));
}

void EEPROMComFRM::RandomFillCMD_Click() {
    for (QorTXT *field : WriteDataTXT)
        fillField(field, num::hex(unsigned(program.Rnd() * 255.0))); // "0" to "FE"
}

void EEPROMComFRM::ReadDataFillCMD_Click() {
    for (int i = 0; i < RowCount; ++i)
        fillField(WriteDataTXT[i], ReadLBL[i]->text());
}

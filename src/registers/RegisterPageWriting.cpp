/*
 * Writes the selected register, either by toggling one bit or by taking a whole byte typed in
 * hexadecimal or decimal. Both ways stop early when RegisterWritable is false. The two text boxes
 * share enterValue, which writes the byte and then copies it into the other box.
 */
#include "app/Guard.h"
#include "app/Program.h"
#include "input/TypedValue.h"
#include "mainwindow/MainForm.h"
#include "platform/controls/PlatformMapping.h"
#include "platform/controls/QorTXT.h"
#include "registers/RegisterPage.h"

#include <QLabel>
#include <QScopeGuard>

void RegisterPage::bitClick(int n) {
    const char *const names[8] = {"bit0_Click", "bit1_Click", "bit2_Click", "bit3_Click",
                                  "bit4_Click", "bit5_Click", "bit6_Click", "bit7_Click"};
    guarded(program, names[n], [&] {
        if (!RegisterWritable)
            return;
        LinkSettings &link = program.link;
        // A fresh read supplies the other seven bits, so that the write leaves them as they were.
        ReadRegister(link);
        const auto mask = static_cast<uint8_t>(1u << n);
        // The direction follows the digit the user sees, not the value just read.
        const bool set = bit[n]->text() != QLatin1String("1");
        // With 50h read and bit 2 showing "0", the mask is 04h and 54h is written; a shown "1"
        // would clear the bit instead.
        link.WriteData = static_cast<uint8_t>(set ? link.ReadData | mask : link.ReadData & ~mask);
        WriteRegister(link);
        // Only a write that went through may change the digit.
        bit[n]->setText(set ? QStringLiteral("1") : QStringLiteral("0"));
        // Reads back so that the final display shows what the register returned, not what was
        // sent.
        ReadRegister(link);
        UpdateBitDisplay();
    });
}

void RegisterPage::bitMouseMove() {
    if (RegisterWritable)
        form.setCursor(customPointer99());
}

void RegisterPage::HexTXT_ValueChanged(const QString &Text) {
    guarded(program, "HexTXT_ValueChanged", [&] {
        enterValue(HexTXT, DecTXT, typed::byte(Text, typed::Base::Hexadecimal),
                   QStringLiteral("Not written: enter a hexadecimal value from 0 to FF."));
    });
}

void RegisterPage::DecTXT_ValueChanged(const QString &Text) {
    guarded(program, "DecTXT_ValueChanged", [&] {
        enterValue(DecTXT, HexTXT, typed::byte(Text, typed::Base::Decimal),
                   QStringLiteral("Not written: enter a number from 0 to 255."));
    });
}

void RegisterPage::enterValue(QorTXT *box, QorTXT *mirror, std::optional<uint8_t> value, const QString &refusal) {
    if (!RegisterWritable) {
        box->setRefused(QStringLiteral("Not written: the selected register is read-only."));
        return;
    }
    if (!value) {
        box->setRefused(refusal);
        return;
    }
    box->clearRefused();
    LinkSettings &link = program.link;
    // Set for the duration of one value entry, whatever ends it.
    WriteInProgress = 1;
    // Runs on an exception too; a flag left at 1 would keep UpdateBitDisplay on WriteData.
    const auto written = qScopeGuard([this] { WriteInProgress = 0; });
    link.WriteData = *value;
    link.RegisterAddress = static_cast<uint8_t>(CurrentRegister);
    WriteRegister(link);
    // Must run while WriteInProgress is still 1, to show the byte just written.
    UpdateBitDisplay();
    // A display update only: setValue raises no ValueChanged, so nothing is written twice.
    mirror->setValue(*value);
    // The other box may still carry a refusal from an earlier entry.
    mirror->clearRefused();
}

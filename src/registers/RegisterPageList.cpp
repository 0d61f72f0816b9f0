/*
 * Lets the user pick a register in the list and shows its value. A click makes the index the
 * CurrentRegister, which the value entry code later uses as the write address. The display methods
 * take address and data from the link settings.
 */
#include "app/Guard.h"
#include "app/Program.h"
#include "device/Numeric.h"
#include "mainwindow/MainForm.h"
#include "platform/controls/PlatformMapping.h"
#include "registers/RegisterPage.h"

#include <QLabel>

void RegisterPage::read_writedisplaytext_MouseMove(int16_t Index) {
    guarded(program, "read_writedisplaytext_MouseMove", [&] {
        if (!registerList.contains(Index))
            return;
        form.setCursor(customPointer99());
        // Needs the index lit before, so RegListLitIndex is overwritten only afterwards.
        registerList.hover(RegListLitIndex, Index);
        RegListLitIndex = Index;
    });
}

void RegisterPage::read_writedisplaytext_Click(int16_t Index) {
    guarded(program, "read_writedisplaytext_Click", [&] {
        if (!registerList.contains(Index))
            return;
        RegListLitIndex = Index;
        // Must precede the deselecting, which spares CurrentRegister.
        CurrentRegister = Index;
        DeselectOtherRegisterLabels();
        registerList.click(Index);
        ShowRegisterInfo(Index);
    });
}

void RegisterPage::DeselectOtherRegisterLabels() {
    if (registerList.contains(CurrentRegister))
        registerList.deselectOthers(CurrentRegister, 0, RegisterLabelCount - 1);
}

void RegisterPage::ReadAndShowRegister() {
    ReadRegister(program.link);
    current_reg_address_label->setText(num::hex(program.link.RegisterAddress));
    p_Value_read_hex_label->setText(num::hex(program.link.ReadData));
}

void RegisterPage::UpdateBitDisplay() {
    // During a value entry the bits show what is being written, as ReadData may still be older. A
    // value of 05h puts "1" on bits 2 and 0.
    const uint8_t value = WriteInProgress != 0 ? program.link.WriteData : program.link.ReadData;
    for (int n = 7; n >= 0; --n)
        bit[n]->setText((value >> n) & 1 ? QStringLiteral("1") : QStringLiteral("0"));
    current_reg_address_label->setText(num::hex(program.link.RegisterAddress));
}

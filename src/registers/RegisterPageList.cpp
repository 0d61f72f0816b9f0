#include "app/Guard.h"
#include "app/Program.h"
#include "device/Numeric.h"
#include "mainwindow/MainForm.h"
#include "platform/controls/PlatformMapping.h"
#include "registers/RegisterPage.h"

#include <QLabel>

namespace {

QColor stateColour(RegisterPage::ListState state) {
    switch (state) {
    case RegisterPage::ListState::Lit:
        return vbRGB(0, 255, 0);
    case RegisterPage::ListState::Marked:
        return vbRGB(0, 128, 0);
    case RegisterPage::ListState::MarkedLit:
        return vbRGB(255, 255, 0);
    case RegisterPage::ListState::Plain:
    case RegisterPage::ListState::Other:
        break;
    }
    return systemColour12();
}

bool isListIndex(int index) { return index >= 0 && index < RegisterPage::RegisterLabelCount; }

} // namespace

RegisterPage::ListState RegisterPage::listState(int index) const {
    const QColor colour = read_writedisplaytext.at(static_cast<size_t>(index))->palette().color(QPalette::WindowText);
    for (ListState s : {ListState::Plain, ListState::Lit, ListState::Marked, ListState::MarkedLit})
        if (colour == stateColour(s))
            return s;
    return ListState::Other;
}

void RegisterPage::setListState(int index, ListState state) {
    QLabel *label = read_writedisplaytext.at(static_cast<size_t>(index));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, stateColour(state));
    label->setPalette(palette);
}

void RegisterPage::read_writedisplaytext_MouseMove(int16_t Index) {
    guarded(program, "read_writedisplaytext_MouseMove", [&] {
        if (!isListIndex(Index))
            return;
        form.setCursor(customPointer99());
        if (RegListLitIndex != Index) {
            if (isListIndex(RegListLitIndex)) {
                const ListState was = listState(RegListLitIndex);
                if (was == ListState::Lit)
                    setListState(RegListLitIndex, ListState::Plain);
                else if (was == ListState::MarkedLit)
                    setListState(RegListLitIndex, ListState::Marked);
            }
            RegListLitIndex = Index;
        }
        const ListState now = listState(RegListLitIndex);
        if (now == ListState::Plain)
            setListState(RegListLitIndex, ListState::Lit);
        else if (now == ListState::Marked)
            setListState(RegListLitIndex, ListState::MarkedLit);
    });
}

void RegisterPage::read_writedisplaytext_Click(int16_t Index) {
    guarded(program, "read_writedisplaytext_Click", [&] {
        if (!isListIndex(Index))
            return;
        RegListLitIndex = Index;
        CurrentRegister = Index;
        DeselectOtherRegisterLabels();
        switch (listState(Index)) {
        case ListState::Marked:
        case ListState::Plain:
            setListState(Index, ListState::Lit);
            break;
        case ListState::Lit:
            setListState(Index, ListState::MarkedLit);
            break;
        case ListState::MarkedLit:
            setListState(Index, ListState::Lit);
            break;
        case ListState::Other:
            break;
        }
        ShowRegisterInfo(Index);
    });
}

void RegisterPage::DeselectOtherRegisterLabels() {
    if (!isListIndex(CurrentRegister))
        return;
    if (listState(CurrentRegister) == ListState::MarkedLit) {
        setListState(CurrentRegister, ListState::Lit);
        return;
    }
    for (int i = 0; i < RegisterLabelCount; ++i)
        if (i != CurrentRegister)
            setListState(i, ListState::Plain);
}

void RegisterPage::ReadAndShowRegister() {
    ReadRegister(program.link);
    current_reg_address_label->setText(num::hex(program.link.RegisterAddress));
    p_Value_read_hex_label->setText(num::hex(program.link.ReadData));
}

void RegisterPage::UpdateBitDisplay() {
    const uint8_t value = WriteInProgress != 0 ? program.link.WriteData : program.link.ReadData;
    for (int n = 7; n >= 0; --n)
        bit[n]->setText((value >> n) & 1 ? QStringLiteral("1") : QStringLiteral("0"));
    current_reg_address_label->setText(num::hex(program.link.RegisterAddress));
}

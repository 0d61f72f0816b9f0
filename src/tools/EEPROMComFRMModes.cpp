// Switching between RAM and EEPROM mode, and the auto-read timer.
#include "tools/EEPROMComFRM.h"

#include "app/Guard.h"
#include "app/Program.h"
#include "tools/EepromModes.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

// The check boxes and the menu items never update each other's tick or check mark.

void EEPROMComFRM::AccessEEPROMCHK_Click() {
    const bool on = AccessEEPROMCHK->isChecked();
    EEPROMMode = on;
    EEPROMHighByteCOMBO->setEnabled(on);
    EraseEEPROMCHK->setEnabled(on); // keeps its tick and EraseBeforeWrite
}

void EEPROMComFRM::AccessEEPROMMnu_Click() {
    EEPROMMode = true;
    for (QPushButton *b : WriteByteCMD)
        b->setEnabled(false);
    EEPROMHighByteCOMBO->setEnabled(true);
    EraseEEPROMCHK->setEnabled(true);
    EEPROMHighByteLBL->setEnabled(true);
    AccessEEPROMMnu->setChecked(true);
    AccessRAMMnu->setChecked(false);
}

void EEPROMComFRM::AccessRAMMnu_Click() {
    EEPROMMode = false;
    for (QPushButton *b : WriteByteCMD)
        b->setEnabled(true);
    EEPROMHighByteCOMBO->setEnabled(false);
    EraseEEPROMCHK->setEnabled(false);
    EEPROMHighByteLBL->setEnabled(false);
    AccessEEPROMMnu->setChecked(false);
    AccessRAMMnu->setChecked(true);
}

void EEPROMComFRM::EraseEEPROMCHK_Click() {
    const bool on = EraseEEPROMCHK->isChecked();
    EraseBeforeWrite = on;
    for (QPushButton *b : WriteByteCMD)
        b->setEnabled(!on);
    EEPROMHighByteCOMBO->setEnabled(on);
}

void EEPROMComFRM::EraseEEPROMBWMnu_Click() {
    // Only its own check mark; the action may already have toggled itself.
    eraseBWChecked = !eraseBWChecked;
    EraseEEPROMBWMnu->setChecked(eraseBWChecked);
}

void EEPROMComFRM::AutoReadCHK_Click() {
    if (!AutoReadCHK->isChecked()) {
        AutoReadCHK->setText(QStringLiteral("AutoRead is Off"));
        AutoReadTimer->stop();
        return;
    }
    AutoReadCHK->setText(QStringLiteral("AutoRead is On"));
    guarded(program, "EEPROMComFRM.AutoReadCHK_Click", [this] { AutoReadEnable(true); });
}

void EEPROMComFRM::AutoReadEnable(bool Enable) {
    if (!Enable) {
        AutoReadTimer->stop();
        return;
    }
    // Started first, so that a failing mode switch leaves the timer running as
    // the check box says; the first tick comes after the switch either way.
    AutoReadTimer->start();
    if (EEPROMMode)
        SetEepromMode(program, EepromMode::Read);
}

void EEPROMComFRM::AutoReadTimer_Timer() {
    if (lifetime.isClosed())
        return;
    // Every 100 ms: a failure is reported once, not at every tick.
    autoReadFailures.tick(program, "EEPROMComFRM.AutoReadTimer_Timer", [this] {
        for (int i = 0; i < RowCount; ++i)
            readRow(i, EEPROMMode);
    });
}

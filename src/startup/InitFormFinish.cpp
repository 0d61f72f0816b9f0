#include "startup/InitForm.h"

#include "app/Guard.h"
#include "app/Program.h"
#include "device/Calculations.h"
#include "device/LinkCommit.h"
#include "device/ProgramError.h"
#include "mainwindow/MainForm.h"
#include "startup/UnloadWindow.h"

#include <QApplication>
#include <QListWidget>
#include <QPointer>
#include <QRegularExpression>
#include <QScopeGuard>

namespace {
template <class T>
T at(const QVector<T> &array, int index) {
    if (index < 0 || index >= array.size())
        throw ProgramError(QStringLiteral("Subscript out of range: %1").arg(index));
    return array[index];
}
} // namespace

void InitForm::FinishCMD_Click() {
    // Finish is usable only with a selected line; without one there is nothing to commit.
    const int row = SearchResultsLIST->currentRow();
    if (row < 0)
        return;
    // A failing step is noted in the failure line and skipped.
    const auto step = [this](auto &&f) { guarded(program, "FinishCMD_Click", f); };
    const QString text = SearchResultsLIST->item(row)->text();

    static const QRegularExpression PrinterKey(QStringLiteral("Printer (\\d+)$"));
    static const QRegularExpression SmbusKey(QStringLiteral("SMBus([0-9A-Fa-f]{2})$"));
    LinkChoice choice;
    if (const QRegularExpressionMatch m = PrinterKey.match(text); m.hasMatch()) {
        bool isNumber = false;
        const int number = m.captured(1).toInt(&isNumber);
        const int k = isNumber ? number - 1 : -1;
        choice.printerPort = PrinterPortBoard{[this, k] { return at(PPFoundPort, k); },
                                              [this, k] { return at(PPFoundMode, k); },
                                              [this, k] { return at(ListAddress, k); }};
    }
    if (const QRegularExpressionMatch m = SmbusKey.match(text); m.hasMatch())
        choice.chipsetAddress = uint8_t(m.captured(1).toUInt(nullptr, 16));
    choice.deviceAddress = [this, row] { return at(ListAddress, row); };
    commitLink(program.portIO(), program.link, choice, step);
    SearchFinished = true;
    // The main window's load read the fan divisors before the link was known;
    // read them again from the chip just committed.
    if (choice.printerPort || choice.chipsetAddress)
        step([&] { UpdateFanDivisors(program.link, program.channels.calc); });
    step([&] { ShowMainForm(); });
    unloadWindow(this);
}

void InitForm::SkipCMD_Click() {
    // A Skip whose main window fails to load leaves the program as it was, so a
    // later search and Finish commit a link that really reaches the chip.
    const bool noDeviceBefore = program.link.NoDeviceMode;
    auto undo = qScopeGuard([&] { program.link.NoDeviceMode = noDeviceBefore; });
    program.link.NoDeviceMode = true;
    ShowMainForm();
    undo.dismiss();
    hide();
}

void InitForm::CancelCMD_Click() {
    QPointer<InitForm> self(this);
    if (!SearchFinished)
        UnloadMainForm();
    if (self)
        unloadWindow(this);
}

void InitForm::ShowMainForm() { loadedMainForm().show(); }

void InitForm::UnloadMainForm() { unloadWindow(program.loadedMainForm()); }

void InitForm::Form_Unload() {
    if (unloading)
        return;
    unloading = true;
    markUnloaded(this);
    if (!SearchFinished) {
        // Walk a copy: each unload may close or delete further windows.
        QList<QPointer<QWidget>> windows;
        for (QWidget *w : QApplication::topLevelWidgets())
            windows.append(w);
        for (const QPointer<QWidget> &w : windows)
            if (w && w != this)
                unloadWindow(w);
    }
    hide();
    if (!SearchFinished)
        program.endProcess(); // no window of the program remains
}

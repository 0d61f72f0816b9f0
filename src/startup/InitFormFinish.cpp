#include "startup/InitForm.h"

#include "app/Guard.h"
#include "app/Program.h"
#include "device/Calculations.h"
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
    PortIO &io = program.portIO();
    LinkSettings &link = program.link;

    static const QRegularExpression PrinterKey(QStringLiteral("Printer (\\d+)$"));
    static const QRegularExpression SmbusKey(QStringLiteral("SMBus([0-9A-Fa-f]{2})$"));
    bool committed = false;
    if (const QRegularExpressionMatch m = PrinterKey.match(text); m.hasMatch()) {
        committed = true;
        bool isNumber = false;
        const int k = m.captured(1).toInt(&isNumber) - 1;
        ParallelPortAdapter &adapter = io.parallelPortAdapter();
        step([&] { adapter.setPortIndex(at(PPFoundPort, isNumber ? k : -1)); });
        step([&] { adapter.portSMBus().setAdapterMode(at(PPFoundMode, isNumber ? k : -1)); });
        step([&] { adapter.portSMBus().setSlaveAddress(at(ListAddress, isNumber ? k : -1)); });
        step([&] { io.setMedium(medium::PrinterPort); });
        link.ComsMedium = comsmedium::PrinterPort;
        step([&] { link.PortBaseAddress = adapter.portSMBus().PortBase(); });
    }
    if (const QRegularExpressionMatch m = SmbusKey.match(text); m.hasMatch()) {
        committed = true;
        const auto address = uint8_t(m.captured(1).toUInt(nullptr, 16));
        step([&] { io.hostSMBus().setSlaveAddress(address); });
        step([&] { io.setMedium(medium::ChipsetSMBus); });
        link.ComsMedium = comsmedium::ChipsetSMBus;
    }
    SearchFinished = true;
    step([&] { link.DeviceAddress = at(ListAddress, row); });
    // The main window's load read the fan divisors before the link was known;
    // read them again from the chip just committed.
    if (committed)
        step([&] { UpdateFanDivisors(link, program.channels.calc); });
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

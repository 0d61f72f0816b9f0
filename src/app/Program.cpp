/*
 * Ties the backend, the channel objects and the windows together for the life of the process. The
 * link settings borrow the port I/O component that this object owns, and every register access of
 * the channels goes through them. Failures end up in reportFailure, which stores the text before
 * it emits the signal, so a slot already sees the new state.
 */
#include "app/Program.h"

#include "mainwindow/MainForm.h"
#include "platform/portio/SimulatedBench.h"
#include "startup/InitForm.h"
#include "startup/frmAbout.h"
#include "tools/EraseEEPROMFRM.h"
#include "tools/GPIOConfigFRM.h"
#include "tools/RegisterDumpFRM.h"

#include <QWidget>

Program::Program() : Program(makeSimulatedBench()) {}

Program::Program(Backend backend)
    : channels(link), io(std::move(backend.portIO)), os(std::move(backend.operatingSystem)),
      clk(std::make_unique<SteadyClock>()) {
    link.PortIO = io.get();
}

Program::~Program() {
    // Windows go before the state they point into.
    const QList<QPointer<QWidget>> windows{dumpForm.data(), eraseForm.data(), gpioForm.data(),
                                           aboutForm.data(), initForm.data(), main.data()};
    for (const auto &w : windows)
        delete w.data();
}

double Program::Rnd() {
    // Asking for 32 bits takes one draw of the 32-bit generator, so each call moves the sequence
    // on by one number.
    return std::generate_canonical<double, 32>(random);
}

void Program::setClock(std::unique_ptr<MonotonicClock> clock) { clk = std::move(clock); }

void Program::reportFailure(const QString &where, const QString &message) {
    ++failures;
    last = where.isEmpty() ? message : where + QStringLiteral(": ") + message;
    lastLine = timeStamp(timeOfDay()) + QLatin1Char(' ') + last;
    emit failureReported(lastLine);
}

QString Program::timeStamp(const QTime &time) {
    // Built by hand: QLocale-aware formatting could bring other digits or separators.
    const auto two = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    return two(time.hour()) + QLatin1Char(':') + two(time.minute()) + QLatin1Char(':') + two(time.second());
}

MainForm &Program::mainForm() {
    if (!main) {
        auto *form = new MainForm(*this);
        // Set before Form_Load, so that a call to mainForm() during the load gets this window and
        // not a second one. If the load throws, the window stays set and later calls return it
        // without loading again.
        main = form;
        form->Form_Load();
    }
    return *main;
}

void Program::endProcess() {
    if (ended)
        return;
    // Set before the callback runs, so a nested call returns at once.
    ended = true;
    if (onEndProcess)
        onEndProcess();
}

MainForm *Program::loadedMainForm() const { return main.data(); }

uint8_t Program::QorMsgBox(const QString &title, const QString &message, uint8_t okOnly) {
    return mainForm().QorMsgBox(title, message, okOnly);
}

void Program::StopAllTimers() {
    if (MainForm *form = loadedMainForm())
        form->StopAllTimers();
}

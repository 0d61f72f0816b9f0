#pragma once
#include "device/ChannelSet.h"
#include "device/LinkSettings.h"
#include "platform/Backend.h"
#include "platform/MonotonicClock.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTime>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>

class MainForm;
class InitForm;
class frmAbout;
class GPIOConfigFRM;
class EraseEEPROMFRM;
class RegisterDumpFRM;

// Everything process-wide: the backend (the port I/O component and the
// operating system's information), the link settings, the channel objects with
// the fan divisors, the pseudo-random source, the clock of timed waits and the
// windows with one instance each. main() creates one; every test creates its own.
class Program : public QObject {
    Q_OBJECT
public:
    // On the default simulated bench.
    Program();
    explicit Program(Backend backend);
    ~Program() override;

    PortIO &portIO() { return *io; }
    const OperatingSystem &operatingSystem() const { return *os; }

    LinkSettings link;
    ChannelSet channels;

    // The program-wide pseudo-random source, never seeded: every run draws the
    // same sequence. Gives a number in [0, 1).
    double Rnd();

    MonotonicClock &clock() { return *clk; }
    void setClock(std::unique_ptr<MonotonicClock> clock);

    // The main window's failure line: every failure a handler caught.
    // lastFailure() is the failure itself ("where: message"); the line shows it
    // after the time of day it was reported, so an old failure can be told from a new one.
    void reportFailure(const QString &where, const QString &message);
    QString lastFailure() const { return last; }
    QString lastFailureLine() const { return lastLine; }
    int failureCount() const { return failures; }
    // The time of day a failure is stamped with (the system clock; tests set their own).
    std::function<QTime()> timeOfDay = [] { return QTime::currentTime(); };
    // "HH:MM:SS" in ASCII digits whatever the locale.
    static QString timeStamp(const QTime &time);

    // Windows with one program-wide instance. mainForm() loads the main window
    // on first use (its load may throw; the caller decides how to report it).
    MainForm &mainForm();
    MainForm *loadedMainForm() const;
    QPointer<InitForm> initForm;
    QPointer<frmAbout> aboutForm;
    QPointer<GPIOConfigFRM> gpioForm;
    QPointer<EraseEEPROMFRM> eraseForm;
    QPointer<RegisterDumpFRM> dumpForm;

    // What the other windows ask of the main window, so that they need not know it.
    // Its message box (MainForm::QorMsgBox), loading the main window as mainForm() does.
    uint8_t QorMsgBox(const QString &title, const QString &message, uint8_t okOnly);
    // Its StopAllTimers; without a loaded main window no timer runs.
    void StopAllTimers();

    // Ends the process (the main window's unload, the wizard's Cancel): runs
    // onEndProcess once (main() quits the application there); tests see processEnded().
    void endProcess();
    std::function<void()> onEndProcess;
    bool processEnded() const { return ended; }

signals:
    // The failure line's new text, time stamp included.
    void failureReported(const QString &line);

private:
    std::unique_ptr<PortIO> io;
    std::unique_ptr<OperatingSystem> os; // after io, so it goes first: it may read the machine behind io
    std::unique_ptr<MonotonicClock> clk;
    std::mt19937 random;
    QPointer<MainForm> main;
    QString last;
    QString lastLine;
    int failures = 0;
    bool ended = false;
};

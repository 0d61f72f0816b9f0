/*
 * Builds the dialog that chooses what to dump and where, and runs the dump from its button. The
 * constructor creates the controls and ends in Form_Load, which sets the starting path.
 * DumpCMD_Click locks the controls and gives runDump a set of callbacks through which the run asks
 * whether to stop, moves the progress bar and unlocks the controls again. Events are handled
 * during the run, so the other handlers talk to it through two pieces of shared state: the
 * StopDump flag and the window's lifetime. Both are reset at the start of each dump.
 */
#include "tools/RegisterDumpFRM.h"

#include "app/Guard.h"
#include "app/Program.h"
#include "platform/controls/NamedControl.h"
#include "platform/controls/Percent.h"
#include "platform/controls/PlatformMapping.h"
#include "tools/DumpFile.h"
#include "tools/DumpRun.h"
#include "tools/DumpSampleDrawing.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The path as shown, and the file it stands for here when that differs.
QString fileNamed(const QString &path) {
    const QString local = QDir::toNativeSeparators(dumpfile::localPath(path));
    // When the two differ, a message shows both: a path A kept in file B reads "A (B)", so the
    // user can find the file.
    return local == path ? path : QStringLiteral("%1 (%2)").arg(path, local);
}
} // namespace

RegisterDumpFRM::RegisterDumpFRM(Program &program, QWidget *parent) : QDialog(parent), program(program) {
    setObjectName(QStringLiteral("RegisterDumpFRM"));
    setWindowTitle(QStringLiteral("Register Dump"));
    auto *layout = new QVBoxLayout(this);

    auto *ramFrame = new QGroupBox(QStringLiteral("RAM"), this);
    ramFrame->setObjectName(QStringLiteral("RAMFrame"));
    auto *ramLayout = new QVBoxLayout(ramFrame);
    RAMSettingsCHK = new QCheckBox(QStringLiteral("Dump RAM"), ramFrame);
    RAMSettingsCHK->setObjectName(QStringLiteral("RAMSettingsCHK"));
    RAMSettingsCHK->setChecked(true);
    ramLayout->addWidget(RAMSettingsCHK);
    ramLayout->addWidget(new QLabel(QStringLiteral("RAM data is dumped in the following format;"), ramFrame));
    ramLayout->addWidget(new DumpSampleDrawing(
        {{QStringLiteral("74"), QStringLiteral("Address Pointer")}, {QStringLiteral(":"), QString()},
         {QStringLiteral("5D"), QStringLiteral("Data")}},
        ramFrame));
    layout->addWidget(ramFrame);

    auto *eepromFrame = new QGroupBox(QStringLiteral("EEPROM"), this);
    eepromFrame->setObjectName(QStringLiteral("EEPROMFrame"));
    auto *eepromLayout = new QVBoxLayout(eepromFrame);
    EEPROMSettingsCHK = new QCheckBox(QStringLiteral("Dump EEPROM"), eepromFrame);
    EEPROMSettingsCHK->setObjectName(QStringLiteral("EEPROMSettingsCHK"));
    EEPROMSettingsCHK->setChecked(true);
    eepromLayout->addWidget(EEPROMSettingsCHK);
    eepromLayout->addWidget(
        new QLabel(QStringLiteral("EEPROM data is dumped in the following format;"), eepromFrame));
    eepromLayout->addWidget(new DumpSampleDrawing(
        {{QStringLiteral("80"), QStringLiteral("High Byte")}, {QStringLiteral(","), QString()},
         {QStringLiteral("11"), QStringLiteral("Low Byte")}, {QStringLiteral(":"), QString()},
         {QStringLiteral("0"), QStringLiteral("Data")}},
        eepromFrame));
    layout->addWidget(eepromFrame);

    PathLBL = new QLabel(this);
    PathLBL->setObjectName(QStringLiteral("PathLBL"));
    layout->addWidget(PathLBL);
    ProgressBar1 = new Percent(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setDisplayFormat(QStringLiteral("%0.1f %%"));
    ProgressBar1->setMinimumHeight(twips(300));
    layout->addWidget(ProgressBar1);

    auto *buttons = new QHBoxLayout;
    DumpCMD = commandButton("DumpCMD", QStringLiteral("Dump Now"), this);
    StopDumpCMD = commandButton("StopDumpCMD", QStringLiteral("Stop Dump"), this);
    // Stop starts out opposite to the other buttons, and SetControlsEnabled keeps it that way.
    StopDumpCMD->setEnabled(false);
    BrowseCMD = commandButton("BrowseCMD", QStringLiteral("Browse"), this);
    for (QPushButton *b : {DumpCMD, StopDumpCMD, BrowseCMD})
        buttons->addWidget(b);
    layout->addLayout(buttons);

    // BrowseCMD_Click compares the chosen name with this same text, so the two must be changed
    // together.
    commonDialog.FileName = QStringLiteral("RegisterDump.txt");
    // Where the default dump lands.
    commonDialog.InitDir = QDir::homePath();
    commonDialog.Filter = QStringLiteral("Text Files (*.txt)|*.txt");

    // The name given to handler() is the one a failure in the click is reported under.
    connect(DumpCMD, &QPushButton::clicked, this, handler(program, "DumpCMD_Click", [this] { DumpCMD_Click(); }));
    connect(StopDumpCMD, &QPushButton::clicked, this,
            handler(program, "StopDumpCMD_Click", [this] { StopDumpCMD_Click(); }));
    connect(BrowseCMD, &QPushButton::clicked, this,
            handler(program, "BrowseCMD_Click", [this] { BrowseCMD_Click(); }));

    // Comes last because Form_Load writes to PathLBL and ProgressBar1, which must exist by then.
    Form_Load();
}

RegisterDumpFRM::~RegisterDumpFRM() = default;

void RegisterDumpFRM::Form_Load() {
    DumpPath = QStringLiteral("C:\\RegisterDump.txt");
    PathLBL->setText(QStringLiteral("Path; ") + DumpPath);
    ProgressBar1->setValue(0);
    program.StopAllTimers();
}

// The comparison is case-sensitive, so "dump.txt" passes and "dump.TXT" does not. An empty path
// fails too, which is how a path cleared after a bad choice blocks the next dump.
bool RegisterDumpFRM::pathIsValid() const { return DumpPath.right(4) == QLatin1String(".txt"); }

void RegisterDumpFRM::showProblem(const QString &text) {
    QMessageBox::warning(this, QStringLiteral("There was a Problem!"), text);
}

// An empty name leaves the current path as it was. A name of the wrong type clears the path, so a
// dump is refused until a valid one is chosen.
void RegisterDumpFRM::BrowseCMD_Click() {
    commonDialog.ShowSave(this);
    const QString name = commonDialog.FileName;
    if (name.isEmpty())
        return;
    DumpPath = name;
    // The bare default name has no folder, so it is turned back into the full default path that
    // Form_Load sets.
    if (DumpPath == QLatin1String("RegisterDump.txt"))
        DumpPath = QStringLiteral("C:\\RegisterDump.txt");
    if (!pathIsValid()) {
        showProblem(QStringLiteral("Invalid filename."));
        DumpPath.clear();
    }
    PathLBL->setText(QStringLiteral("Path; ") + DumpPath);
}

// Ends nothing by itself: the run reads the flag through the first callback of its DumpWindow.
void RegisterDumpFRM::StopDumpCMD_Click() { StopDump = true; }

void RegisterDumpFRM::SetControlsEnabled(bool enabled) {
    for (QWidget *w : std::initializer_list<QWidget *>{RAMSettingsCHK, EEPROMSettingsCHK, DumpCMD, BrowseCMD, PathLBL})
        w->setEnabled(enabled);
    StopDumpCMD->setEnabled(!enabled);
}

void RegisterDumpFRM::done(int result) {
    // Both marks are set before the base call hides the dialog, so whatever runs as a result of
    // the hiding already finds the window closed.
    StopDump = true;
    lifetime.markClosed();
    QDialog::done(result);
}

void RegisterDumpFRM::closeEvent(QCloseEvent *event) {
    // A running dump sees this at its next record and ends there.
    StopDump = true;
    lifetime.markClosed();
    // QDialog rejects a visible dialog here, which leads through done() as well. Setting the marks
    // a second time changes nothing.
    QDialog::closeEvent(event);
}

void RegisterDumpFRM::DumpCMD_Click() {
    const bool ram = RAMSettingsCHK->isChecked();
    const bool eeprom = EEPROMSettingsCHK->isChecked();
    if (!ram && !eeprom) {
        program.QorMsgBox(
            QStringLiteral("Notice"),
            QStringLiteral("Either the Dump RAM or Dump EEPROM check box must be selected to do a register dump"), 1);
        return;
    }
    // Clears what an earlier Stop or close left behind. Without this a dialog shown again after a
    // close would count as gone, and the run would be told to stop at its first check.
    StopDump = false;
    lifetime.markOpen();
    SetControlsEnabled(false);

    ParallelPortAdapter &adapter = program.portIO().parallelPortAdapter();
    uint8_t device = 0;
    // Without the device address the registers cannot be read: the RAM block
    // then holds "??" for every register rather than what address 0 gives.
    const bool deviceKnown =
        guarded(program, "DumpCMD_Click", [&] { device = adapter.portSMBus().SlaveAddress(); });
    ProgressBar1->setValue(0);
    // The bar moves by 1 for each call of the progress callback. RAM counts 32 steps and EEPROM
    // 1024, so both together give 1056 and the bar crosses once for the whole dump.
    ProgressBar1->setMax(ram && eeprom ? 1056 : ram ? 32 : 1024);

    if (!pathIsValid()) {
        showProblem(QStringLiteral("Invalid filename."));
        DumpPath.clear();
        // The controls were locked above, so this early way out has to unlock them itself.
        SetControlsEnabled(true);
        return;
    }

    // From here on the window may be closed while events are pumped: the run
    // keeps its own state, asks `op` whether the window is still there and
    // reaches it only through `self`.
    QPointer<RegisterDumpFRM> self(this);
    const WindowLifetime::Operation op(lifetime);
    // The callbacks hold references to locals of this method, so they must not be kept beyond it.
    // Each tests for a lost window before using `self`; the clock callback falls back to the
    // system time. The last one unlocks the controls, and nothing after runDump does so.
    const DumpWindow window{
        [&] { return op.windowGone() || self->StopDump; },
        [&] {
            if (!op.windowGone())
                self->ProgressBar1->setValue(self->ProgressBar1->Value() + 1);
        },
        [&] { return self ? self->now() : QDateTime::currentDateTime(); },
        [&] {
            if (!op.windowGone())
                SetControlsEnabled(true);
        }};

    // A local copy, because DumpPath disappears with the window while the run may still be
    // unwinding.
    const QString path = DumpPath;
    const DumpOutcome outcome =
        runDump(program, adapter, {path, ram, eeprom, deviceKnown, device}, window, "DumpCMD_Click");
    // Must come before any use of a member: with the window gone, the outcome is dropped without a
    // message.
    if (op.windowGone())
        return;
    if (!outcome.opened) {
        showProblem(QStringLiteral("The file %1 could not be opened: %2").arg(fileNamed(path), outcome.openError));
        return;
    }
    // Both problems can occur in one run, so they are collected and shown in a single box.
    QStringList problems;
    if (outcome.writeFailed)
        problems << QStringLiteral("The file %1 could not be written: %2").arg(fileNamed(path), outcome.writeError);
    if (ram && !deviceKnown)
        problems << QStringLiteral("The device address could not be read, so no register was read: "
                                   "every RAM entry of this dump shows \"??\".");
    if (!problems.isEmpty())
        showProblem(problems.join(QLatin1Char('\n')));
    // After a stop or a failed write the bar stays where the run ended; otherwise it goes back to
    // 0.
    if (!outcome.userStop && !outcome.writeFailed)
        ProgressBar1->setValue(0);
}

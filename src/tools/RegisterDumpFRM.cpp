#include "tools/RegisterDumpFRM.h"

#include "app/Guard.h"
#include "app/Program.h"
#include "mainwindow/MainForm.h"
#include "platform/controls/NamedControl.h"
#include "platform/controls/Percent.h"
#include "platform/controls/PlatformMapping.h"
#include "tools/DumpFile.h"
#include "tools/DumpSampleDrawing.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {
// The path as shown, and the file it stands for here when that differs.
QString fileNamed(const QString &path) {
    const QString local = QDir::toNativeSeparators(dumpfile::localPath(path));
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
    StopDumpCMD->setEnabled(false);
    BrowseCMD = commandButton("BrowseCMD", QStringLiteral("Browse"), this);
    for (QPushButton *b : {DumpCMD, StopDumpCMD, BrowseCMD})
        buttons->addWidget(b);
    layout->addLayout(buttons);

    commonDialog.FileName = QStringLiteral("RegisterDump.txt");
    // Where the default dump lands.
    commonDialog.InitDir = QDir::homePath();
    commonDialog.Filter = QStringLiteral("Text Files (*.txt)|*.txt");

    connect(DumpCMD, &QPushButton::clicked, this, handler(program, "DumpCMD_Click", [this] { DumpCMD_Click(); }));
    connect(StopDumpCMD, &QPushButton::clicked, this,
            handler(program, "StopDumpCMD_Click", [this] { StopDumpCMD_Click(); }));
    connect(BrowseCMD, &QPushButton::clicked, this,
            handler(program, "BrowseCMD_Click", [this] { BrowseCMD_Click(); }));

    Form_Load();
}

RegisterDumpFRM::~RegisterDumpFRM() = default;

void RegisterDumpFRM::Form_Load() {
    DumpPath = QStringLiteral("C:\\RegisterDump.txt");
    PathLBL->setText(QStringLiteral("Path; ") + DumpPath);
    ProgressBar1->setValue(0);
    if (MainForm *form = program.loadedMainForm())
        form->StopAllTimers();
}

bool RegisterDumpFRM::pathIsValid() const { return DumpPath.right(4) == QLatin1String(".txt"); }

void RegisterDumpFRM::showProblem(const QString &text) {
    QMessageBox::warning(this, QStringLiteral("There was a Problem!"), text);
}

void RegisterDumpFRM::BrowseCMD_Click() {
    commonDialog.ShowSave(this);
    const QString name = commonDialog.FileName;
    if (name.isEmpty())
        return;
    DumpPath = name;
    if (DumpPath == QLatin1String("RegisterDump.txt"))
        DumpPath = QStringLiteral("C:\\RegisterDump.txt");
    if (!pathIsValid()) {
        showProblem(QStringLiteral("Invalid filename."));
        DumpPath.clear();
    }
    PathLBL->setText(QStringLiteral("Path; ") + DumpPath);
}

void RegisterDumpFRM::StopDumpCMD_Click() { StopDump = true; }

void RegisterDumpFRM::SetControlsEnabled(bool enabled) {
    for (QWidget *w : std::initializer_list<QWidget *>{RAMSettingsCHK, EEPROMSettingsCHK, DumpCMD, BrowseCMD, PathLBL})
        w->setEnabled(enabled);
    StopDumpCMD->setEnabled(!enabled);
}

void RegisterDumpFRM::done(int result) {
    StopDump = true;
    closed = true;
    QDialog::done(result);
}

void RegisterDumpFRM::closeEvent(QCloseEvent *event) {
    // A running dump sees this at its next record and ends there.
    StopDump = true;
    closed = true;
    QDialog::closeEvent(event);
}

void RegisterDumpFRM::DumpCMD_Click() {
    const bool ram = RAMSettingsCHK->isChecked();
    const bool eeprom = EEPROMSettingsCHK->isChecked();
    if (!ram && !eeprom) {
        program.mainForm().QorMsgBox(
            QStringLiteral("Notice"),
            QStringLiteral("Either the Dump RAM or Dump EEPROM check box must be selected to do a register dump"), 1);
        return;
    }
    StopDump = false;
    closed = false;
    SetControlsEnabled(false);

    ParallelPortAdapter &adapter = program.portIO().parallelPortAdapter();
    uint8_t device = 0;
    // Without the device address the registers cannot be read: the RAM block
    // then holds "??" for every register rather than what address 0 gives.
    const bool deviceKnown =
        guarded(program, "DumpCMD_Click", [&] { device = adapter.portSMBus().SlaveAddress(); });
    ProgressBar1->setValue(0);
    ProgressBar1->setMax(ram && eeprom ? 1056 : ram ? 32 : 1024);

    if (!pathIsValid()) {
        showProblem(QStringLiteral("Invalid filename."));
        DumpPath.clear();
        SetControlsEnabled(true);
        return;
    }

    // From here on the window may be closed while events are pumped: the run
    // keeps its own state and reaches the window only through `self`.
    QPointer<RegisterDumpFRM> self(this);
    Program &prog = program;
    auto burst = [&prog, &adapter](bool on) {
        return guarded(prog, "DumpCMD_Click", [&] { adapter.setBurstMode(on); });
    };
    auto windowGone = [&self] { return !self || self->closed; };

    const QString path = DumpPath;
    QFile file(dumpfile::localPath(path));
    bool opened = false;
    QString openError;
    QString writeError;
    bool writeFailed = false;
    bool userStop = false;
    auto noteWriteFailure = [&] {
        writeFailed = true;
        writeError = file.errorString();
    };
    burst(true);
    [&] {
        // Whatever ends the run, the file is closed, burst mode goes off and
        // the window (if still open) is usable again.
        const auto cleanUp = qScopeGuard([&] {
            if (file.isOpen() && !writeFailed && !file.flush())
                noteWriteFailure();
            file.close();
            burst(false);
            if (!windowGone()) {
                running = false;
                SetControlsEnabled(true);
            }
        });
        opened = file.open(QIODevice::WriteOnly | QIODevice::Append);
        if (!opened) {
            openError = file.errorString();
            return;
        }
        running = true;
        auto put = [&](const QByteArray &bytes) {
            if (!writeFailed && file.write(bytes) != bytes.size())
                noteWriteFailure();
            return !writeFailed;
        };
        auto stopped = [&] { return windowGone() || self->StopDump; };
        auto stepProgress = [&] {
            if (!windowGone())
                self->ProgressBar1->setValue(self->ProgressBar1->Value() + 1);
        };
        auto readOr = [&prog](auto &&read) {
            int value = -1;
            guarded(prog, "DumpCMD_Click", [&] { value = read(); });
            return value;
        };

        if (ram) {
            const QDateTime at = now();
            put(dumpfile::record("Start of RAM Dump" + dumpfile::ramStamp(at)));
            for (int a = 0; a < 256 && !writeFailed; a += 8) {
                int values[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
                if (deviceKnown)
                    for (int i = 0; i < 8; ++i)
                        values[i] = readOr([&] { return adapter.portSMBus().ReadByte(device, uint8_t(a + i)); });
                if (stopped()) {
                    userStop = true;
                    break;
                }
                put(dumpfile::ramRecord(a, values));
                stepProgress();
                QCoreApplication::processEvents();
            }
            if (!userStop)
                put(dumpfile::record("End of RAM Dump" + dumpfile::ramStamp(at) + "**") + dumpfile::loneCRs());
        }
        if (eeprom && !userStop && !writeFailed) {
            const QDateTime at = now();
            put(dumpfile::record("\rStart of EEPROM Dump" + dumpfile::eepromStamp(at)));
            for (int h = 0x80; h <= 0x9F && !userStop && !writeFailed; ++h) {
                for (int l = 0; l < 256 && !writeFailed; l += 8) {
                    int values[8];
                    for (int i = 0; i < 8; ++i)
                        values[i] =
                            readOr([&] { return adapter.portEEPROM().EEPROMReadByte(uint8_t(h), uint8_t(l + i)); });
                    if (stopped()) {
                        userStop = true;
                        break;
                    }
                    put(dumpfile::eepromRecord(h, l, values));
                    stepProgress();
                }
                if (!userStop)
                    QCoreApplication::processEvents();
            }
            if (!userStop)
                put(dumpfile::record("\rEnd of EEPROM Dump" + dumpfile::eepromStamp(at) + "******") +
                    dumpfile::loneCRs());
        }
        if (userStop)
            put(dumpfile::record(dumpfile::stopRecordText(self ? self->now() : QDateTime::currentDateTime())) +
                dumpfile::loneCRs());
    }();
    if (windowGone())
        return;
    if (!opened) {
        showProblem(QStringLiteral("The file %1 could not be opened: %2").arg(fileNamed(path), openError));
        return;
    }
    QStringList problems;
    if (writeFailed)
        problems << QStringLiteral("The file %1 could not be written: %2").arg(fileNamed(path), writeError);
    if (ram && !deviceKnown)
        problems << QStringLiteral("The device address could not be read, so no register was read: "
                                   "every RAM entry of this dump shows \"??\".");
    if (!problems.isEmpty())
        showProblem(problems.join(QLatin1Char('\n')));
    if (!userStop && !writeFailed)
        ProgressBar1->setValue(0);
}

/*
 * Drives the register dump window against a simulated chip, then checks the text file it wrote,
 * the bus calls it made and the state its controls were left in. Every test, and every row of a
 * data-driven test, builds its own DumpBench, so each starts with a new temporary folder and a
 * cleared bus log. Counts and positions in the log therefore cover only what the test itself set
 * off. Dialogs block the call that opens them, so the answer to one has to be arranged through the
 * modal helpers, or through the window's chooser, before that call is made.
 */
#include "ModalAnswer.h"
#include "TestProgram.h"
#include "mainwindow/MainForm.h"
#include "platform/controls/Percent.h"
#include "tools/DumpFile.h"
#include "tools/RegisterDumpFRM.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <stdexcept>

namespace {
// The one time the dump window is given, so the stamps in the file can be compared as literal
// text.
const QDateTime fixedTime(QDate(2026, 12, 18), QTime(14, 5, 9));

// Members are initialised in the order they are declared, so t has to stay above chip, whose
// initialiser already calls into it.
struct DumpBench {
    TestProgram t;
    QTemporaryDir dir;
    SimChip &chip;
    RegisterDumpFRM *window;
    DumpBench() : chip(*t.bench().portChip()) {
        t.program.mainForm();
        PortIO &io = t.program.portIO();
        io.setMedium(0);
        // This is the address the dump reads back before the RAM block, and it appears in the log
        // as ReadByte(58,0).
        io.parallelPortAdapter().portSMBus().setSlaveAddress(0x58);
        chip.setReg(0x13, 0x01); // EEPROM in read mode
        window = new RegisterDumpFRM(t.program, &t.program.mainForm());
        window->now = [] { return fixedTime; };
        // Set straight into the field, which leaves the label with the default path. The file does
        // not exist until a dump creates it.
        window->DumpPath = dir.filePath(QStringLiteral("dump.txt"));
        // Has to come last, because tests check the first log entries by index and set-up calls
        // would shift them.
        t.bench().clearLog();
    }
    // Reads whatever DumpPath names at the time of the call. A file that cannot be opened gives
    // the same empty result as an empty one.
    QByteArray file() const {
        QFile f(window->DumpPath);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void tick(bool ram, bool eeprom) {
        window->RAMSettingsCHK->setChecked(ram);
        window->EEPROMSettingsCHK->setChecked(eeprom);
    }
    // Failed calls stay in the log but are left out here, so a result of 0 means that nothing was
    // read successfully, not that nothing was tried.
    int count(const QString &operation) {
        int n = 0;
        for (const BusCall &c : t.bench().log())
            n += c.operation == operation && !c.failed;
        return n;
    }
    // The state expected before a dump and after one, however it ended: Dump, Browse and the RAM
    // box usable, Stop Dump not.
    bool idleControls() const {
        return window->DumpCMD->isEnabled() && window->BrowseCMD->isEnabled() &&
               window->RAMSettingsCHK->isEnabled() && !window->StopDumpCMD->isEnabled();
    }
};

// Cuts the file into records without their CR LF. Only the final CR is taken off, so a CR that
// opens a record stays: the bytes CR CR LF come back as a single "\r". One badly ended record
// empties the whole list, which makes the callers' size checks fail.
QList<QByteArray> records(const QByteArray &bytes) {
    QList<QByteArray> out = bytes.split('\n');
    // A file that ends in a line feed leaves an empty piece after the last split, which is not a
    // record.
    if (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    for (QByteArray &r : out) {
        if (!r.endsWith('\r'))
            return {}; // every record ends in CR LF
        r.chop(1);
    }
    return out;
}
} // namespace

class TestRegisterDump : public QObject {
    Q_OBJECT
private slots:
    void loadShowsTheDefaultPathAndStopsTheTimers() {
        DumpBench b;
        QCOMPARE(b.window->windowTitle(), QStringLiteral("Register Dump"));
        QCOMPARE(b.window->PathLBL->text(), QStringLiteral("Path; C:\\RegisterDump.txt"));
        QVERIFY(b.idleControls());
        // A drive path is mapped into the home folder with its subfolders kept, while a path that
        // is already local passes through unchanged.
        QCOMPARE(dumpfile::localPath(QStringLiteral("C:\\RegisterDump.txt")),
                 QDir::home().filePath(QStringLiteral("RegisterDump.txt")));
        QCOMPARE(dumpfile::localPath(QStringLiteral("C:\\dumps\\a.txt")), QDir::home().filePath(QStringLiteral("dumps/a.txt")));
        QCOMPARE(dumpfile::localPath(QStringLiteral("/tmp/x.txt")), QStringLiteral("/tmp/x.txt"));
    }

    // Eight values go into a data record, so 256 registers give 32 records and 8192 EEPROM bytes
    // give 1024; these are the progress maxima. Each block adds a start record, an end record and
    // three blank ones: 32 + 5 = 37 and 1024 + 5 = 1029, or 1066 records and a maximum of 1056 for
    // both.
    void completeRunsAppendTheirRecords_data() {
        QTest::addColumn<bool>("ram");
        QTest::addColumn<bool>("eeprom");
        QTest::addColumn<int>("recordCount");
        QTest::addColumn<int>("progressMax");
        QTest::newRow("RAM") << true << false << 37 << 32;
        QTest::newRow("EEPROM") << false << true << 1029 << 1024;
        QTest::newRow("both") << true << true << 1066 << 1056;
    }
    void completeRunsAppendTheirRecords() {
        QFETCH(bool, ram);
        QFETCH(bool, eeprom);
        QFETCH(int, recordCount);
        QFETCH(int, progressMax);
        DumpBench b;
        b.chip.setReg(0x74, 0x5D);
        b.chip.setEeprom(0x8011, 0x00);
        b.chip.setEeprom(0x9FFF, 0xAB);
        b.tick(ram, eeprom);
        b.window->DumpCMD_Click();
        const QList<QByteArray> r = records(b.file());
        QCOMPARE(r.size(), recordCount);
        QCOMPARE(b.window->ProgressBar1->Max(), double(progressMax));
        // A complete run puts the bar back to zero, whereas a stopped run leaves it where it was.
        QCOMPARE(b.window->ProgressBar1->Value(), 0.0);
        QVERIFY(b.idleControls());
        QCOMPARE(b.count(QStringLiteral("ReadByte")), ram ? 256 : 0);
        QCOMPARE(b.count(QStringLiteral("EEPROMReadByte")), eeprom ? 8192 : 0);
        const QByteArray stamp = "  ****  14:05:09  ****  2026-12-18";
        if (ram) {
            QCOMPARE(r[0], "Start of RAM Dump" + stamp + " *********");
            // Register 0x74 is 116, and 116 / 8 = 14 remainder 4. With the start record at index
            // 0, it is the fifth entry of record 15, with a tab on either side.
            QVERIFY(r[15].contains("\t74:5D\t"));
            QCOMPARE(r[33], "End of RAM Dump" + stamp + " ***********");
            QCOMPARE(r.mid(34, 3), QList<QByteArray>({"\r", "\r", "\r"}));
        }
        if (eeprom) {
            // The EEPROM block follows the 37 RAM records when both are ticked, and otherwise
            // starts the file.
            const int e = ram ? 37 : 0;
            QCOMPARE(r[e], "\rStart of EEPROM Dump" + stamp + " ********");
            QCOMPARE(r[e + 1].left(18), QByteArray("\r80,0:FF    \t80,1:"));
            // Address 0x8011 lies 17 bytes into the EEPROM, and 17 / 8 = 2 remainder 1, so it is
            // the second entry of the third data record. Its zero is written as one digit, without
            // padding.
            QVERIFY(r[e + 3].startsWith("\r80,10:FF    \t80,11:0    \t80,12:FF"));
            // 0x9FFF is the last address, so it closes the last of the 1024 data records and no
            // tab follows it.
            QVERIFY(r[e + 1024].endsWith("    \t9F,FF:AB"));
            QCOMPARE(r[e + 1025], "\rEnd of EEPROM Dump" + stamp + " **************");
            QCOMPARE(r.mid(e + 1026, 3), QList<QByteArray>({"\r", "\r", "\r"}));
        }
    }

    // Compares raw bytes, because records() would hide the line ending. Zeros in the first eight
    // registers also fix the format of one-digit values.
    void firstRamRecordByteForByte() {
        DumpBench b;
        for (int r = 0; r < 8; ++r)
            b.chip.setReg(uint8_t(r), 0);
        b.tick(true, false);
        b.window->DumpCMD_Click();
        const QByteArray bytes = b.file();
        const QByteArray first = "\r0:0\t1:0\t2:0\t3:0\t4:0\t5:0\t6:0\t7:0\r\n";
        // The first CR LF ends the start record, so the first data record begins two bytes after
        // the position found.
        QCOMPARE(bytes.mid(bytes.indexOf("\r\n") + 2, first.size()), first);
    }

    // The address is read before burst mode goes on, and one burst spans both blocks. Those two
    // calls and the switch-off are the 3 in the expected size.
    void burstModeFramesTheRun() {
        DumpBench b;
        b.tick(true, true);
        b.window->DumpCMD_Click();
        const QStringList log = b.t.bench().logText();
        QCOMPARE(log.first(), QStringLiteral("PortSMBus.SlaveAddress->58"));
        QCOMPARE(log.at(1), QStringLiteral("ParallelPortAdapter.BurstMode=1"));
        QVERIFY(log.at(2).startsWith(QStringLiteral("PortSMBus.ReadByte(58,0)->")));
        QCOMPARE(log.last(), QStringLiteral("ParallelPortAdapter.BurstMode=0"));
        QCOMPARE(log.size(), 3 + 256 + 8192);
        // Entries 2 to 257 are the RAM reads, so the first EEPROM read at 258 shows that nothing
        // comes between the blocks.
        QCOMPARE(log.at(2 + 256), QStringLiteral("PortEEPROM.EEPROMReadByte(80,0)->FF"));
    }

    void stopDuringTheRamBlock() {
        DumpBench b;
        b.tick(true, true);
        // The first event pump, after the first data record, presses Stop Dump.
        QTimer::singleShot(0, b.window, [&] { b.window->StopDumpCMD->click(); });
        // click() does nothing on a disabled button, so Stop Dump is enabled before the run
        // starts.
        b.window->StopDumpCMD->setEnabled(true);
        b.window->DumpCMD_Click();
        const QList<QByteArray> r = records(b.file());
        // The start record, one data record, the termination notice and three blank records. No
        // end record is written for a stopped block.
        QCOMPARE(r.size(), 6);
        QVERIFY(r[1].startsWith("\r0:"));
        QCOMPARE(r[2], QByteArray("*** Dump terminated by user ***   14:05:09  ****  2026-12-18 ***"));
        QCOMPARE(r.mid(3), QList<QByteArray>({"\r", "\r", "\r"}));
        // Stopping ends the whole run, so the EEPROM block that was also ticked is never begun.
        QCOMPARE(b.count(QStringLiteral("EEPROMReadByte")), 0);
        QCOMPARE(b.t.bench().logText().last(), QStringLiteral("ParallelPortAdapter.BurstMode=0"));
        QCOMPARE(b.window->ProgressBar1->Value(), 1.0);
        QVERIFY(b.idleControls());
    }

    // Two runs of 37 records make 74, and the second start record at index 37 shows that the first
    // dump was not overwritten.
    void secondDumpIsAppended() {
        DumpBench b;
        b.tick(true, false);
        b.window->DumpCMD_Click();
        b.window->DumpCMD_Click();
        const QList<QByteArray> r = records(b.file());
        QCOMPARE(r.size(), 74);
        QVERIFY(r[37].startsWith("Start of RAM Dump"));
    }

    void failedReadsAreMarkedAndTheDumpGoesOn() {
        DumpBench b;
        b.tick(true, false);
        // The arguments of ReadByte are the device address and the register, so this fails
        // register 3 alone.
        b.t.bench().failWhen([](const BusCall &c) { return c.operation == QLatin1String("ReadByte") && c.args.value(1) == 3; });
        b.window->DumpCMD_Click();
        const QList<QByteArray> r = records(b.file());
        QCOMPARE(r.size(), 37);
        QVERIFY(r[1].contains("\t3:??\t4:"));
        QVERIFY(b.t.program.failureCount() >= 1);
    }

    void invalidNamesAreRefused() {
        DumpBench b;
        QString title, text;
        // The chooser stands in for the file dialog and returns the chosen name; an empty string
        // counts as cancelling.
        b.window->commonDialog.chooser = [](const QString &) { return QStringLiteral("dump.TXT"); };
        modal::readAndPressOnNext(&title, &text, QStringLiteral("OK"));
        b.window->BrowseCMD_Click();
        QCOMPARE(title, QStringLiteral("There was a Problem!"));
        QCOMPARE(text, QStringLiteral("Invalid filename."));
        // A refused name leaves no path at all, so the dump that follows is refused with the same
        // message before it reads anything.
        QCOMPARE(b.window->PathLBL->text(), QStringLiteral("Path; "));
        // Cleared so that the second check cannot pass on text left over from the first box.
        text.clear();
        modal::readAndPressOnNext(&title, &text, QStringLiteral("OK"));
        b.window->DumpCMD_Click();
        QCOMPARE(text, QStringLiteral("Invalid filename."));
        QCOMPARE(b.count(QStringLiteral("ReadByte")), 0);
        QVERIFY(b.idleControls());
    }

    void browseCancelledKeepsTheDefault() {
        DumpBench b;
        b.window->commonDialog.chooser = [](const QString &) { return QString(); };
        b.window->BrowseCMD_Click();
        // The bench had pointed DumpPath at its temporary file, so finding the default here shows
        // that Browse sets the path back even when it is cancelled.
        QCOMPARE(b.window->DumpPath, QStringLiteral("C:\\RegisterDump.txt"));
        QCOMPARE(b.window->PathLBL->text(), QStringLiteral("Path; C:\\RegisterDump.txt"));
    }

    void nothingTickedGivesTheNotice() {
        DumpBench b;
        b.tick(false, false);
        QString title, text;
        modal::readAndPressOnNext(&title, &text, QStringLiteral("OKCMD"));
        b.window->DumpCMD_Click();
        QCOMPARE(title, QStringLiteral("Notice"));
        QCOMPARE(text, QStringLiteral("Either the Dump RAM or Dump EEPROM check box must be selected to do a register dump"));
        // The check boxes are tested before any bus call, so not even the address is read or burst
        // mode switched.
        QVERIFY(b.t.bench().log().isEmpty());
    }

    // The message names the path as shown and, where it differs, the file tried here.
    void fileThatCannotBeOpenedIsReported_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("fileTried");
        // The process id makes it unlikely that a folder of this name exists in the home folder.
        const QString missing = QStringLiteral("qrx-no-such-folder-%1").arg(QCoreApplication::applicationPid());
        // <dir> is replaced in the test itself, because the bench and its temporary folder do not
        // exist yet when the rows are built.
        QTest::newRow("local path") << QStringLiteral("<dir>/missing/dump.txt") << QStringLiteral("<dir>/missing/dump.txt");
        QTest::newRow("drive path") << QStringLiteral("C:\\%1\\x.txt").arg(missing)
                                    << QDir::toNativeSeparators(QDir::home().filePath(missing + "/x.txt"));
    }
    void fileThatCannotBeOpenedIsReported() {
        QFETCH(QString, path);
        QFETCH(QString, fileTried);
        DumpBench b;
        path.replace(QStringLiteral("<dir>"), b.dir.path());
        fileTried.replace(QStringLiteral("<dir>"), b.dir.path());
        // The parent folder has to be missing, otherwise the file could be created and no error
        // would appear.
        QVERIFY(!QFileInfo::exists(QFileInfo(fileTried).path()));
        b.window->DumpPath = path;
        QString title, text;
        modal::readAndPressOnNext(&title, &text, QStringLiteral("OK"));
        b.window->DumpCMD_Click();
        QCOMPARE(title, QStringLiteral("There was a Problem!"));
        QVERIFY2(text.contains(path), qPrintable(text));
        QVERIFY2(text.contains(fileTried), qPrintable(text));
        QCOMPARE(b.count(QStringLiteral("ReadByte")), 0);
        // Even a run that fails on opening its file finishes by switching burst mode off.
        QCOMPARE(b.t.bench().logText().last(), QStringLiteral("ParallelPortAdapter.BurstMode=0"));
        QVERIFY(!b.t.bench().burstMode());
        QVERIFY(b.idleControls());
    }

    void browseStartsInTheHomeFolder() {
        DumpBench b;
        QString folder, selected;
        // No chooser is set, so the real dialog opens. Its folder and selection are copied while
        // it is up, and closing it then cancels the choice.
        modal::onNext([&](QWidget *w) {
            if (auto *dialog = qobject_cast<QFileDialog *>(w)) {
                folder = dialog->directory().absolutePath();
                selected = dialog->selectedFiles().value(0);
            }
            w->close();
        });
        b.window->BrowseCMD_Click();
        QCOMPARE(folder, QDir::home().absolutePath());
        QCOMPARE(selected, QDir::home().absoluteFilePath(QStringLiteral("RegisterDump.txt")));
        // Cancelled before any file was chosen: the default path stays.
        QCOMPARE(b.window->PathLBL->text(), QStringLiteral("Path; C:\\RegisterDump.txt"));
    }

    void unreadableDeviceAddressPutsNoReadingsInTheFile_data() {
        QTest::addColumn<bool>("ram");
        QTest::addColumn<bool>("eeprom");
        QTest::newRow("RAM") << true << false;
        QTest::newRow("both") << true << true;
        QTest::newRow("EEPROM needs no address") << false << true;
    }
    void unreadableDeviceAddressPutsNoReadingsInTheFile() {
        QFETCH(bool, ram);
        QFETCH(bool, eeprom);
        DumpBench b;
        b.tick(ram, eeprom);
        // Differs from the FF an unset byte reads as, so the check below proves that a real EEPROM
        // reading reached the file.
        b.chip.setEeprom(0x8000, 0x12);
        b.t.bench().failOperation(QStringLiteral("SlaveAddress"));
        modal::Watch watch;
        QStringList texts;
        // Runs while a box is still open, which is the time to copy its text.
        watch.beforeAnswer = [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                texts << box->text();
        };
        b.window->DumpCMD_Click();
        const QList<QByteArray> r = records(b.file());
        // The same counts as for a good run: an unknown address changes the values written, not
        // the number of records.
        QCOMPARE(r.size(), (ram ? 37 : 0) + (eeprom ? 1029 : 0));
        // Nothing was read at a guessed address.
        QCOMPARE(b.count(QStringLiteral("ReadByte")), 0);
        if (ram) {
            for (int i = 1; i <= 32; ++i) {
                // mid(1) drops the CR that opens each data record, so the first entry splits off
                // like the others.
                const QList<QByteArray> entries = r[i].mid(1).split('\t');
                QCOMPARE(entries.size(), 8);
                for (const QByteArray &e : entries)
                    QVERIFY2(e.endsWith(":??"), e.constData());
            }
            // One message covers the whole RAM block, instead of one for each of its 256
            // registers.
            QCOMPARE(texts.size(), 1);
            QVERIFY2(texts[0].contains(QStringLiteral("device address could not be read")), qPrintable(texts[0]));
        } else {
            QCOMPARE(watch.answered(), 0);
        }
        if (eeprom) {
            QCOMPARE(b.count(QStringLiteral("EEPROMReadByte")), 8192);
            // Index 38 is the 37 RAM records plus the EEPROM start record; without RAM the first
            // data record is at 1.
            QVERIFY(r[ram ? 38 : 1].startsWith("\r80,0:12    \t"));
        }
        QVERIFY(b.t.program.failureCount() >= 1);
        QVERIFY(!b.t.bench().burstMode());
        QVERIFY(b.idleControls());
    }

    // A run that ends on an error, and a failing switch-off, still leave burst
    // mode off (as far as the component allows), the file closed and the window usable.
    void burstModeIsSwitchedOffWhateverEndsTheRun_data() {
        QTest::addColumn<bool>("clockFails");
        QTest::addColumn<bool>("burstOffFails");
        QTest::newRow("run ends on an error") << true << false;
        QTest::newRow("BurstMode off fails") << false << true;
    }
    void burstModeIsSwitchedOffWhateverEndsTheRun() {
        QFETCH(bool, clockFails);
        QFETCH(bool, burstOffFails);
        DumpBench b;
        b.tick(true, false);
        // The clock is needed for the stamps, so throwing here breaks off the run after burst mode
        // has been switched on.
        if (clockFails)
            b.window->now = []() -> QDateTime { throw std::runtime_error("no clock"); };
        if (burstOffFails)
            b.t.bench().failWhen([](const BusCall &c) {
                return c.operation == QLatin1String("BurstMode=") && c.args.value(0) == 0;
            });
        // Goes through the button, as a user would. The error must end in the program's failure
        // record and not escape from click().
        b.window->DumpCMD->click();
        QCOMPARE(b.t.program.failureCount(), 1);
        const QString failure = b.t.program.lastFailure();
        QVERIFY2(failure.contains(clockFails ? QStringLiteral("no clock") : QStringLiteral("BurstMode")),
                 qPrintable(failure));
        const BusCall last = b.t.bench().log().last();
        QCOMPARE(last.operation, QStringLiteral("BurstMode="));
        QCOMPARE(last.args.value(0), int64_t(0));
        // A failed switch-off is still logged, marked as failed, and the simulated chip then stays
        // in burst mode. Only in that row may burstMode() be true afterwards.
        QCOMPARE(last.failed, burstOffFails);
        QCOMPARE(b.t.bench().burstMode(), burstOffFails);
        QVERIFY(b.idleControls());
        // The file is closed: a second run appends to it.
        b.window->now = [] { return fixedTime; };
        b.window->DumpCMD->click();
        // The second run alone writes 37 records. The first may have left some of its own, so only
        // a lower bound is checked.
        QVERIFY(records(b.file()).size() >= 37);
    }

    void closingTheWindowEndsTheDump_data() {
        QTest::addColumn<bool>("escape");
        QTest::newRow("close box") << false;
        QTest::newRow("Escape") << true; // hides the dialog without a close event
    }
    void closingTheWindowEndsTheDump() {
        QFETCH(bool, escape);
        DumpBench b;
        b.tick(true, true);
        QPointer<RegisterDumpFRM> w = b.window;
        // Copied now because the window is deleted before the file is read, after which b.window
        // and b.file() must not be used.
        const QString path = w->DumpPath;
        w->setAttribute(Qt::WA_DeleteOnClose);
        // Shown modally as the main window does; the dump's first event pump closes it.
        modal::onNext([escape](QWidget *window) {
            // Guards the queued action, which does nothing if the window has already gone when the
            // timer fires.
            QPointer<QWidget> open(window);
            // Has to be queued before Dump is pressed, because that call does not return until the
            // run is over; the timer fires from inside it.
            QTimer::singleShot(0, qApp, [open, escape] {
                if (open && escape)
                    QTest::keyClick(open, Qt::Key_Escape);
                else if (open)
                    open->close();
            });
            modal::press(window, QStringLiteral("DumpCMD"));
        });
        w->exec();
        QCOMPARE(b.count(QStringLiteral("EEPROMReadByte")), 0);
        QCOMPARE(b.t.bench().logText().last(), QStringLiteral("ParallelPortAdapter.BurstMode=0"));
        // Deletion on close is only posted, and no event loop runs here after exec() returns, so
        // it is carried out by hand before the pointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(w.isNull());
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().contains("*** Dump terminated by user ***"));
    }
};

QTEST_MAIN(TestRegisterDump)
#include "tst_registerdump.moc"

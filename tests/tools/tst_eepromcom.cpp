/*
 * Drives the register access window by its controls and checks the simulated bus log, the test
 * clock and the window's own state. A test builds a Bench, which commits a link and loads the main
 * window, and opens windows with open(). Traffic tests then clear the log, click, and compare
 * calls() with lists made by modeSwitch(), eepromCalls() and autoErase(), so setup that reaches
 * the bus must come before the clear. Operations that wait run the event loop, and some tests use
 * that to close or inspect the window halfway.
 */
#include "ModalAnswer.h"
#include "TestProgram.h"

#include "mainwindow/MainForm.h"
#include "platform/controls/QorTXT.h"
#include "tools/EEPROMComFRM.h"
#include "tools/GPIOConfigFRM.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <algorithm>

namespace {
// A program whose link the wizard committed on the printer-port board at 58h
// (or on the chipset SMBus), with the main window loaded.
struct Bench {
    TestProgram t;
    MainForm *form;

    explicit Bench(bool board = true) {
        if (board)
            commitBoardLink(t.program);
        else
            commitHostLink(t.program);
        form = &t.program.mainForm();
        // Register 13h carries the mode in the switches below. Starting it at 0 makes the value
        // written equal to the mode alone: 02h for a write, where a chip holding 08h would give
        // 0Ah.
        chip()->setReg(0x13, 0x00);
    }
    SimChip *chip() { return t.bench().portChip(); }

    // As the main window opens one.
    EEPROMComFRM *open() {
        auto *w = new EEPROMComFRM(t.program, form);
        w->setAttribute(Qt::WA_DeleteOnClose);
        // Raised here because the window lowers the count when it closes or is destroyed; without
        // this the close tests would end below zero.
        form->RegisterWindowCount = int16_t(form->RegisterWindowCount + 1);
        w->setWindowTitle(QStringLiteral("Register Access %1").arg(form->RegisterWindowCount));
        w->show();
        return w;
    }
    // The calls since the last clear, without their results.
    QStringList calls() {
        QStringList out;
        for (const BusCall &c : t.bench().log()) {
            BusCall bare = c;
            bare.hasResult = false;
            out << bare.toString();
        }
        return out;
    }
    void clear() { t.bench().clearLog(); }
};

template <class T> T *child(QWidget *w, const QString &name) {
    T *c = w->findChild<T *>(name);
    if (!c)
        qFatal("no control %s", qPrintable(name));
    return c;
}
QorTXT *addr(QWidget *w, int i) { return child<QorTXT>(w, QStringLiteral("AddrptrTXT(%1)").arg(i)); }
QorTXT *data(QWidget *w, int i) { return child<QorTXT>(w, QStringLiteral("WriteDataTXT(%1)").arg(i)); }
QLabel *readLabel(QWidget *w, int i) { return child<QLabel>(w, QStringLiteral("ReadLBL(%1)").arg(i)); }
QPushButton *writeButton(QWidget *w, int i) { return child<QPushButton>(w, QStringLiteral("WriteByteCMD(%1)").arg(i)); }
QAction *menuItem(QWidget *w, const QString &name) { return child<QAction>(w, name); }
QCheckBox *box(QWidget *w, const QString &name) { return child<QCheckBox>(w, name); }

// Same form as the numbers in the bus log: upper case and without padding, so 10 gives A.
QString hx(int v) { return QString::number(v, 16).toUpper(); }

// Windows with WA_DeleteOnClose are deleted by a posted event that waits for the event loop.
// Sending these events by hand lets a test check its QPointers right after a close.
void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// The log entries of one change of mode: register 13h is read, then written back with the mode
// bits replaced. Going from write to read, for instance, expects 01h and not 03h.
QStringList modeSwitch(int written) {
    return {"PortSMBus.ReadByte(58,13)", "PortSMBus.PortBase=378",
            QStringLiteral("PortSMBus.WriteByte(58,13,%1)").arg(hx(written))};
}
// The low byte runs from 0 in step with the row, which fits the address fields of a newly opened
// window, where row 10 holds A. tail follows the low byte inside the parentheses and is empty for
// a read.
QStringList eepromCalls(const char *operation, int count, const QString &tail) {
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << QStringLiteral("PortEEPROM.%1(80,%2%3)").arg(QLatin1String(operation), hx(i), tail);
    return out;
}
// Four page addresses 40h apart cover the 256 low bytes of one high byte: 0-3F, 40-7F, 80-BF and
// C0-FF. The mode goes to 04h before the first erase and back to 00h after the last, so a write
// that follows needs its own switch to 02h.
QStringList autoErase() {
    QStringList out = modeSwitch(0x04);
    for (const char *low : {"0", "40", "80", "C0"})
        out << QStringLiteral("PortEEPROM.EEPROMErasePage(80,%1)").arg(QLatin1String(low));
    return out + modeSwitch(0x00);
}
} // namespace

class TestEEPROMComFRM : public QObject {
    Q_OBJECT
private slots:
    void loadState_data() {
        QTest::addColumn<bool>("board");
        QTest::newRow("printer-port board") << true;
        QTest::newRow("chipset SMBus") << false;
    }
    void loadState() {
        QFETCH(bool, board);
        Bench b(board);
        EEPROMComFRM *w = b.open();
        QCOMPARE(addr(w, 10)->Text(), QStringLiteral("A"));
        QCOMPARE(data(w, 15)->Text(), QStringLiteral("0"));
        QCOMPARE(readLabel(w, 3)->text(), QStringLiteral("00"));
        auto *list = child<QComboBox>(w, "EEPROMHighByteCOMBO");
        QCOMPARE(list->count(), 32);
        QCOMPARE(list->currentText(), QStringLiteral("80"));
        QVERIFY(!list->isEnabled());
        QCOMPARE(box(w, "AccessEEPROMCHK")->isEnabled(), board);
        QVERIFY(!box(w, "EraseEEPROMCHK")->isEnabled());
        QCOMPARE(child<QPushButton>(w, "AutoReadCHK")->text(), QStringLiteral("AutoRead is Off"));
        QVERIFY(!child<QTimer>(w, "AutoReadTimer")->isActive());
        for (const char *item : {"AccessEEPROMMnu", "AccessRAMMnu", "EraseEEPROMBWMnu"})
            QVERIFY(!menuItem(w, item)->isChecked());
        QVERIFY(!w->EEPROMMode);
        // The menu still switches EEPROM mode on where the check box cannot.
        menuItem(w, "AccessEEPROMMnu")->trigger();
        QVERIFY(w->EEPROMMode);
    }

    // One window walks through the states in sequence, and a block relies on what the previous one
    // left. The menu and the check box both set EEPROMMode but differ in the controls they enable,
    // so the order of the clicks matters.
    void modeTable() {
        Bench b;
        EEPROMComFRM *w = b.open();
        auto *list = child<QComboBox>(w, "EEPROMHighByteCOMBO");
        QCheckBox *access = box(w, "AccessEEPROMCHK");
        QCheckBox *erase = box(w, "EraseEEPROMCHK");

        // The menu disables the Write>> buttons; ticking and unticking the erase box enables them again.
        menuItem(w, "AccessEEPROMMnu")->trigger();
        QVERIFY(w->EEPROMMode && !writeButton(w, 0)->isEnabled() && list->isEnabled());
        QVERIFY(menuItem(w, "AccessEEPROMMnu")->isChecked() && !menuItem(w, "AccessRAMMnu")->isChecked());
        QVERIFY(!access->isChecked());
        // Both steps are needed: a check box signals only a change, and this one starts unticked.
        // After the pair EraseBeforeWrite is off and the high byte list is disabled, although
        // EEPROMMode stays on.
        erase->setChecked(true);
        erase->setChecked(false);
        QVERIFY(w->EEPROMMode && !w->EraseBeforeWrite);
        QVERIFY(writeButton(w, 7)->isEnabled() && !list->isEnabled());
        access->setChecked(true);
        QVERIFY(list->isEnabled() && writeButton(w, 7)->isEnabled());

        // The menu's RAM mode leaves the check box ticked; the box keeps its tick when disabled.
        erase->setChecked(true);
        menuItem(w, "AccessRAMMnu")->trigger();
        QVERIFY(!w->EEPROMMode && access->isChecked() && erase->isChecked() && !erase->isEnabled());
        QVERIFY(w->EraseBeforeWrite && writeButton(w, 2)->isEnabled());
        QVERIFY(!child<QLabel>(w, "EEPROMHighByteLBL")->isEnabled());
        // The box is still ticked from before, so ticking it again would signal nothing. Unticking
        // it first makes the second call a real change, which brings EEPROM mode back with the
        // erase setting kept.
        access->setChecked(false);
        access->setChecked(true);
        QVERIFY(w->EEPROMMode && w->EraseBeforeWrite && writeButton(w, 2)->isEnabled());

        // ... so a single-row write erases the four pages of the high byte first.
        data(w, 2)->setText(QStringLiteral("5A"));
        b.clear();
        writeButton(w, 2)->click();
        // Fourteen calls: three to enter erase mode, four page erases, three to leave it, three to
        // enter write mode and one write of 5Ah at low byte 2.
        QCOMPARE(b.calls(), autoErase() + modeSwitch(0x02) + QStringList{"PortEEPROM.EEPROMWriteByte(80,2,5A)"});

        // The erase menu item toggles only its own check mark.
        menuItem(w, "EraseEEPROMBWMnu")->trigger();
        QVERIFY(menuItem(w, "EraseEEPROMBWMnu")->isChecked());
        menuItem(w, "EraseEEPROMBWMnu")->trigger();
        QVERIFY(!menuItem(w, "EraseEEPROMBWMnu")->isChecked());
        QVERIFY(w->EEPROMMode && w->EraseBeforeWrite && erase->isChecked());
    }

    // The expected seconds are the waits: 16 rows at 0.1 s make 1.6, and an erase before the write
    // adds 0.5, which gives 2.1. A single row without erase and the reads take no time.
    void eepromTraffic_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("eraseFirst");
        QTest::addColumn<bool>("autoRead");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<double>("seconds");
        QStringList rowWrites;
        for (int i = 0; i < 16; ++i)
            rowWrites << QStringLiteral("PortEEPROM.EEPROMWriteByte(80,%1,%2)").arg(hx(i), hx(0x30 + i));
        const QStringList reads = eepromCalls("EEPROMReadByte", 16, QString());
        QTest::newRow("read one row") << "read" << false << false
                                      << modeSwitch(0x01) + QStringList{"PortEEPROM.EEPROMReadByte(80,5)"} << 0.0;
        QTest::newRow("read all") << "readAll" << false << false << modeSwitch(0x01) + reads << 0.0;
        // The tick itself makes no mode switch: that is done by the click that turns auto read on,
        // which this case leaves out.
        QTest::newRow("auto-read tick") << "tick" << false << false << reads << 0.0;
        QTest::newRow("write one row") << "write" << false << false
                                       << modeSwitch(0x02) + QStringList{"PortEEPROM.EEPROMWriteByte(80,5,35)"} << 0.0;
        QTest::newRow("write one row, erase first")
            << "write" << true << false
            << autoErase() + modeSwitch(0x02) + QStringList{"PortEEPROM.EEPROMWriteByte(80,5,35)"} << 0.5;
        QTest::newRow("write all") << "writeAll" << false << false << modeSwitch(0x02) + rowWrites << 1.6;
        QTest::newRow("write all, erase first")
            << "writeAll" << true << false << autoErase() + modeSwitch(0x02) + rowWrites << 2.1;
        // The first switch to 01h comes from the click on AutoReadCHK, the last from Write All
        // resuming auto read. The writes in between need 02h, and without the last switch later
        // ticks would read in write mode.
        QTest::newRow("write all, auto read on")
            << "writeAll" << false << true << modeSwitch(0x01) + modeSwitch(0x02) + rowWrites + modeSwitch(0x01)
            << 1.6;
    }
    void eepromTraffic() {
        QFETCH(QString, operation);
        QFETCH(bool, eraseFirst);
        QFETCH(bool, autoRead);
        QFETCH(QStringList, expected);
        QFETCH(double, seconds);
        Bench b;
        EEPROMComFRM *w = b.open();
        box(w, "AccessEEPROMCHK")->setChecked(true);
        box(w, "EraseEEPROMCHK")->setChecked(eraseFirst);
        menuItem(w, "AccessRAMMnu")->trigger(); // enables the Write>> buttons again ...
        box(w, "AccessEEPROMCHK")->setChecked(false);
        box(w, "AccessEEPROMCHK")->setChecked(true); // ... and the check box leaves them so
        for (int i = 0; i < 16; ++i)
            data(w, i)->setText(QString::number(0x30 + i, 16));
        // Cleared after the setup but before auto read is turned on, because that click's mode
        // switch is part of the expected calls.
        b.clear();
        if (autoRead)
            child<QPushButton>(w, "AutoReadCHK")->click();
        const double start = b.t.clock->now();

        if (operation == "read")
            child<QPushButton>(w, "ReadByteCMD(5)")->click();
        else if (operation == "readAll")
            child<QPushButton>(w, "ReadAllCMD")->click();
        else if (operation == "tick")
            w->AutoReadTimer_Timer();
        else if (operation == "write")
            writeButton(w, 5)->click();
        else
            child<QPushButton>(w, "WriteALLCMD")->click();

        QCOMPARE(b.calls(), expected);
        QCOMPARE(b.t.clock->now() - start, seconds);
        QCOMPARE(child<QTimer>(w, "AutoReadTimer")->isActive(), autoRead);
        QCOMPARE(b.t.program.failureCount(), 0);
    }

    void ramRowsAndFills() {
        Bench b;
        EEPROMComFRM *w = b.open();
        b.chip()->setReg(0x0A, 0x0A);
        b.chip()->setReg(0x01, 0x05);
        b.clear();
        child<QPushButton>(w, "ReadByteCMD(10)")->click();
        QCOMPARE(b.calls(), QStringList({"PortIO.Medium()", "PortSMBus.SlaveAddress()", "PortSMBus.ReadByte(58,A)"}));
        QCOMPARE(readLabel(w, 10)->text(), QStringLiteral("A"));
        child<QPushButton>(w, "ReadAllCMD")->click();
        QCOMPARE(readLabel(w, 1)->text(), QStringLiteral("5"));
        child<QPushButton>(w, "ReadDataFillCMD")->click();
        QCOMPARE(data(w, 10)->Text(), QStringLiteral("A"));
        QCOMPARE(data(w, 1)->Text(), QStringLiteral("5"));

        data(w, 4)->setText(QStringLiteral("c3"));
        b.clear();
        writeButton(w, 4)->click();
        QCOMPARE(b.calls(), QStringList({"PortIO.Medium()", "PortSMBus.SlaveAddress()", "PortSMBus.WriteByte(58,4,C3)"}));
    }

    // validRows counts the addresses up to FFh. From F5, the rows F5 to FF are 11 valid ones and
    // 100 to 104 are not; 1FF becomes FF in row 0 and the others start at 100, which leaves 1. An
    // empty first field counts as 0 for the fill but is itself no register, so 15 remain.
    void addressPtrFill_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("shownFirst");
        QTest::addColumn<QStringList>("rest");
        QTest::addColumn<int>("validRows");
        QTest::newRow("F5") << "F5" << "F5"
                            << QStringList{"F6", "F7", "F8", "F9", "FA", "FB", "FC", "FD", "FE", "FF", "100", "101",
                                           "102", "103", "104"}
                            << 11;
        QTest::newRow("1FF") << "1FF" << "FF"
                             << QStringList{"100", "101", "102", "103", "104", "105", "106", "107", "108", "109", "10A",
                                            "10B", "10C", "10D", "10E"}
                             << 1;
        QTest::newRow("empty") << "" << ""
                               << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "A", "B", "C", "D", "E", "F"}
                               << 15;
    }
    void addressPtrFill() {
        QFETCH(QString, first);
        QFETCH(QString, shownFirst);
        QFETCH(QStringList, rest);
        QFETCH(int, validRows);
        Bench b;
        EEPROMComFRM *w = b.open();
        addr(w, 0)->setText(first);
        child<QPushButton>(w, "ADDPTRFillCMD")->click();
        QCOMPARE(addr(w, 0)->Text(), shownFirst);
        for (int i = 1; i < 16; ++i)
            QCOMPARE(addr(w, i)->Text(), rest.at(i - 1));

        // Rows past FFh (and an empty register field) never reach the bus, in any operation.
        auto onBus = [&] {
            int n = 0;
            // The medium and slave address calls are logged too, so the two transfers are picked
            // out by name; a match adds 1.
            for (const QString &c : b.calls())
                n += c.startsWith("PortSMBus.ReadByte") || c.startsWith("PortSMBus.WriteByte");
            return n;
        };
        b.clear();
        child<QPushButton>(w, "ReadAllCMD")->click();
        QCOMPARE(onBus(), validRows);
        b.clear();
        w->AutoReadTimer_Timer();
        QCOMPARE(onBus(), validRows);
        b.clear();
        const double start = b.t.clock->now();
        child<QPushButton>(w, "WriteALLCMD")->click();
        QCOMPARE(onBus(), validRows);
        // A valid row costs 0.01 s and a skipped row nothing, so 11 rows take 0.11 s. The
        // tolerance is for rounding in the sums of doubles.
        QVERIFY(qAbs(b.t.clock->now() - start - 0.01 * validRows) < 1e-9);
        b.clear();
        writeButton(w, 15)->click();
        child<QPushButton>(w, "ReadByteCMD(15)")->click();
        // Row 15 holds F in the empty case, but 104 or 10E in the others. A valid row gives one
        // write and one read; a refused one gives no transfer and shows SkippedText.
        const bool lastRowValid = first.isEmpty();
        QCOMPARE(onBus(), lastRowValid ? 2 : 0);
        QCOMPARE(readLabel(w, 15)->text() == EEPROMComFRM::SkippedText, !lastRowValid);
        QCOMPARE(addr(w, 15)->isRefused(), !lastRowValid);
        QCOMPARE(addr(w, 0)->isRefused(), first.isEmpty());
        QCOMPARE(b.t.program.failureCount(), 0);
    }

    void badFieldsAreRefusedAndSkipped() {
        Bench b;
        EEPROMComFRM *w = b.open();
        // 100 is a hex number but larger than a byte, and G1 is not hex. Both must be refused
        // before the first call, even the query for the medium.
        data(w, 3)->setText(QStringLiteral("100"));
        data(w, 4)->setText(QStringLiteral("G1"));
        b.clear();
        writeButton(w, 3)->click();
        writeButton(w, 4)->click();
        QVERIFY(b.calls().isEmpty());
        QVERIFY(data(w, 3)->isRefused() && data(w, 4)->isRefused() && !addr(w, 3)->isRefused());
        QCOMPARE(readLabel(w, 3)->text(), EEPROMComFRM::SkippedText);

        // In EEPROM mode an empty field is low byte 0, and a refused row erases nothing.
        box(w, "AccessEEPROMCHK")->setChecked(true);
        // The menu and the two changes of the access box make sure the Write>> buttons are enabled
        // with EEPROM mode and erase on; a disabled button would ignore the click and prove
        // nothing.
        box(w, "EraseEEPROMCHK")->setChecked(true);
        menuItem(w, "AccessRAMMnu")->trigger();
        box(w, "AccessEEPROMCHK")->setChecked(false);
        box(w, "AccessEEPROMCHK")->setChecked(true);
        // Row 3 still holds 100. With erase on, a valid row would start with page erases, so the
        // empty log shows that the fields are checked before the erase.
        writeButton(w, 3)->click();
        QVERIFY(b.calls().isEmpty());
        addr(w, 6)->setText(QString());
        child<QPushButton>(w, "ReadByteCMD(6)")->click();
        // The log was last cleared before the first block, so this also shows that the changes of
        // mode in between made no bus calls.
        QCOMPARE(b.calls(), modeSwitch(0x01) + QStringList{"PortEEPROM.EEPROMReadByte(80,0)"});
        QVERIFY(!addr(w, 6)->isRefused());

        // Correcting the field clears the mark at the next operation.
        data(w, 3)->setText(QStringLiteral("FF"));
        menuItem(w, "AccessRAMMnu")->trigger();
        box(w, "EraseEEPROMCHK")->setChecked(false);
        box(w, "AccessEEPROMCHK")->setChecked(false);
        b.clear();
        writeButton(w, 3)->click();
        QVERIFY(!data(w, 3)->isRefused());
        QCOMPARE(b.calls().last(), QStringLiteral("PortSMBus.WriteByte(58,3,FF)"));
    }

    void randomFillDrawsTheProgramWideSequence() {
        Bench b;
        EEPROMComFRM *w = b.open();
        Program reference; // a fresh, unseeded source: the same sequence
        // Two rounds show that the second fill continues the sequence with draws 17 to 32 instead
        // of starting over. The rows draw in order from 0 to 15, and int() truncates, so a draw of
        // 0.5 gives 127, shown as 7F.
        for (int round = 0; round < 2; ++round) {
            child<QPushButton>(w, "RandomFillCMD")->click();
            for (int i = 0; i < 16; ++i)
                QCOMPARE(data(w, i)->Text(), QString::number(int(reference.Rnd() * 255), 16).toUpper());
        }
    }

    void closeAllClosesRegisterWindowsOnly() {
        Bench b;
        b.form->show();
        EEPROMComFRM *first = b.open();
        QPointer<EEPROMComFRM> second = b.open();
        QPointer<EEPROMComFRM> third = b.open();
        QPointer<GPIOConfigFRM> gpio = new GPIOConfigFRM(b.t.program, b.form);
        gpio->setWindowTitle(QStringLiteral("GPIO Control Panel"));
        gpio->show();
        // Close All goes by the title. This one differs from a register window's in upper and
        // lower case alone, so it must stay open.
        QPointer<QWidget> lookalike = new QWidget(b.form, Qt::Window);
        lookalike->setWindowTitle(QStringLiteral("register access 9"));
        lookalike->show();
        QPointer<EEPROMComFRM> firstGuard = first;
        QCOMPARE(b.form->RegisterWindowCount, int16_t(3));

        child<QPushButton>(second, "CloseAllCMD")->click();
        flushDeletes();

        QCOMPARE(b.form->RegisterWindowCount, int16_t(0));
        QVERIFY(!firstGuard && !second && !third);
        QVERIFY(gpio && gpio->isVisible() && lookalike && lookalike->isVisible() && b.form->isVisible());
    }

    void closeLowersTheCountOnce() {
        Bench b;
        QPointer<EEPROMComFRM> w = b.open();
        EEPROMComFRM *kept = b.open();
        // With WA_DeleteOnClose off, closing and destroying can be tested apart: the close lowers
        // the count, and the later delete must not lower it again.
        kept->setAttribute(Qt::WA_DeleteOnClose, false);
        child<QPushButton>(kept, "AutoReadCHK")->click();
        QCOMPARE(b.form->RegisterWindowCount, int16_t(2));
        child<QPushButton>(w, "CloseCMD")->click();
        // The window still exists here, since its deletion waits in the event queue, so a second
        // close() is a valid call and must leave the count at 1.
        w->close();
        QCOMPARE(b.form->RegisterWindowCount, int16_t(1));
        flushDeletes();
        QVERIFY(!w);
        kept->close(); // closed, not deleted: the timer ends, the count falls once
        QVERIFY(!child<QTimer>(kept, "AutoReadTimer")->isActive());
        delete kept;
        QCOMPARE(b.form->RegisterWindowCount, int16_t(0));
        delete b.open(); // destroyed without closing
        QCOMPARE(b.form->RegisterWindowCount, int16_t(0));
    }

    // The expected calls show where the window stops. In EEPROM mode the wait follows the first
    // write, so one write is logged; with erase on it comes after the switch to 04h, before a page
    // is erased. In RAM mode it precedes the first write, and the log stays empty. No case ends
    // with a switch to 01h, although the EEPROM cases had auto read on.
    void closedWhileWaiting_data() {
        QTest::addColumn<bool>("eeprom");
        QTest::addColumn<bool>("eraseFirst");
        QTest::addColumn<bool>("byCloseAll");
        QTest::addColumn<bool>("duringNotice");
        QTest::addColumn<QStringList>("expected");
        const QStringList first = {"PortEEPROM.EEPROMWriteByte(80,0,0)"};
        QTest::newRow("EEPROM, close box") << true << false << false << false << modeSwitch(0x02) + first;
        QTest::newRow("EEPROM, Close All of another window")
            << true << false << true << false << modeSwitch(0x02) + first;
        QTest::newRow("EEPROM, during the auto-erase") << true << true << false << false << modeSwitch(0x04);
        QTest::newRow("EEPROM, during the write-protect notice") << true << false << false << true << modeSwitch(0x0A);
        QTest::newRow("RAM, before the first write") << false << false << false << false << QStringList();
    }
    void closedWhileWaiting() {
        QFETCH(bool, eeprom);
        QFETCH(bool, eraseFirst);
        QFETCH(bool, byCloseAll);
        QFETCH(bool, duringNotice);
        QFETCH(QStringList, expected);
        Bench b;
        EEPROMComFRM *other = b.open();
        other->setWindowTitle(QStringLiteral("Low Byte Communications")); // not a register window for Close All
        QPointer<EEPROMComFRM> w = b.open();
        w->setWindowTitle(QStringLiteral("Register Access 2"));
        if (eeprom) { // Write All pauses auto read here, and must not resume it on a closed window
            box(w, "AccessEEPROMCHK")->setChecked(true);
            box(w, "EraseEEPROMCHK")->setChecked(eraseFirst);
            child<QPushButton>(w, "AutoReadCHK")->click();
        }
        b.clear();
        const auto closeIt = [&] {
            if (byCloseAll)
                other->CloseAllCMD_Click();
            else
                w->close();
        };
        modal::Watch watch;
        if (duringNotice) {
            b.chip()->setReg(0x13, 0x08);
            watch.beforeAnswer = closeIt;
        } else {
            // Fires when Write All first runs the event loop, which puts the close in the middle
            // of the operation. other is the context because it outlives w.
            QTimer::singleShot(0, other, closeIt);
        }

        child<QPushButton>(w, "WriteALLCMD")->click();

        QCOMPARE(b.calls(), expected);
        QCOMPARE(b.form->RegisterWindowCount, int16_t(1));
        flushDeletes();
        QVERIFY(!w);
        QCOMPARE(b.t.program.failureCount(), 0);
    }

    void windowStateDuringWriteAll_data() {
        QTest::addColumn<bool>("eeprom");
        QTest::newRow("EEPROM") << true;
        QTest::newRow("RAM") << false;
    }
    void windowStateDuringWriteAll() {
        QFETCH(bool, eeprom);
        Bench b;
        EEPROMComFRM *w = b.open();
        box(w, "AccessEEPROMCHK")->setChecked(eeprom);
        child<QPushButton>(w, "AutoReadCHK")->click();
        auto *timer = child<QTimer>(w, "AutoReadTimer");
        auto *progress = child<QProgressBar>(w, "RWAllProgress");
        const QStringList frames = {"RWFrame", "AutoFillFrame", "EEPROMFrame", "CommandFrame", "CloseFrame"};
        // Start values that fail the checks below if the probe never runs: a progress of -1, for
        // example, cannot pass for the 0 expected at the first wait. timerOn is the exception in
        // RAM mode, where true is expected.
        bool framesOff = false, hourglass = false, menusOn = false, timerOn = true;
        int shownProgress = -1;
        // Runs inside the click, at the first wait of Write All, so it sees the window in its busy
        // state. The locals it captures by reference are still alive then.
        QTimer::singleShot(0, w, [&] {
            framesOff = std::all_of(frames.begin(), frames.end(),
                                    [&](const QString &f) { return !child<QGroupBox>(w, f)->isEnabled(); });
            hourglass = w->cursor().shape() == Qt::WaitCursor;
            menusOn = child<QMenuBar>(w, "MenuBar")->isEnabled() && child<QGroupBox>(w, "LegendFrame")->isEnabled();
            timerOn = timer->isActive();
            shownProgress = progress->value();
        });

        child<QPushButton>(w, "WriteALLCMD")->click();

        QVERIFY(framesOff && hourglass && menusOn);
        QCOMPARE(timerOn, !eeprom); // paused in EEPROM mode only
        QCOMPARE(shownProgress, 0);
        for (const QString &f : frames)
            QVERIFY(child<QGroupBox>(w, f)->isEnabled());
        QCOMPARE(w->cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(progress->value(), 0);
        QVERIFY(timer->isActive());
    }

    void writeProtectNoticeDoesNotStopTheWrite() {
        Bench b;
        EEPROMComFRM *w = b.open();
        box(w, "AccessEEPROMCHK")->setChecked(true);
        b.chip()->setReg(0x13, 0x08);
        b.clear();
        modal::Watch watch;
        writeButton(w, 1)->click();
        QCOMPARE(watch.answered(), 1);
        QCOMPARE(b.calls(), modeSwitch(0x0A) + QStringList{"PortEEPROM.EEPROMWriteByte(80,1,0)"});
    }

    void failingCallEndsTheOperationAndRunsItsEndSteps() {
        Bench b;
        EEPROMComFRM *w = b.open();
        box(w, "AccessEEPROMCHK")->setChecked(true);
        child<QPushButton>(w, "AutoReadCHK")->click();
        // One failure is enough: the first of the 16 writes fails, and the single write in the log
        // shows that the loop ended there.
        b.t.bench().failOperation(QStringLiteral("EEPROMWriteByte"), 1);
        b.clear();

        child<QPushButton>(w, "WriteALLCMD")->click();

        QCOMPARE(b.t.program.failureCount(), 1);
        QVERIFY(b.t.program.lastFailure().startsWith(QStringLiteral("EEPROMComFRM.WriteALLCMD_Click")));
        QCOMPARE(b.calls().filter("EEPROMWriteByte").size(), 1);
        QCOMPARE(b.calls().mid(b.calls().size() - 3), modeSwitch(0x01)); // auto read resumed
        QVERIFY(child<QTimer>(w, "AutoReadTimer")->isActive());
        QVERIFY(child<QGroupBox>(w, "CommandFrame")->isEnabled() && child<QGroupBox>(w, "RWFrame")->isEnabled());
        QCOMPARE(w->cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(child<QProgressBar>(w, "RWAllProgress")->value(), 0);
    }

    void failingTickIsReportedOnce() {
        Bench b;
        EEPROMComFRM *w = b.open();
        // -1 sets no limit, so the fault lasts until clearFaults(). A run of failing ticks is
        // reported once; the good tick in between ends the run, and the next failure is reported
        // again, which makes 2.
        b.t.bench().failOperation(QStringLiteral("ReadByte"), -1);
        for (int i = 0; i < 3; ++i)
            w->AutoReadTimer_Timer();
        QCOMPARE(b.t.program.failureCount(), 1);
        b.t.bench().clearFaults();
        w->AutoReadTimer_Timer();
        b.t.bench().failOperation(QStringLiteral("ReadByte"), -1);
        w->AutoReadTimer_Timer();
        QCOMPARE(b.t.program.failureCount(), 2);
    }

    // An exception of a type nobody expects ends the tick in the failure line
    // instead of crossing the event loop, and is reported once like any other.
    void tickEndedByAnyErrorIsReported() {
        Bench b;
        EEPROMComFRM *w = b.open();
        b.t.bench().failWhen(
            [](const BusCall &c) -> bool {
                // The thrown int is no std::exception and carries no message, so the failure line
                // has to fall back to "unknown error".
                if (c.operation == QStringLiteral("ReadByte"))
                    throw 7;
                return false;
            },
            -1);
        w->AutoReadTimer_Timer();
        w->AutoReadTimer_Timer();
        QCOMPARE(b.t.program.failureCount(), 1);
        QCOMPARE(b.t.program.lastFailure(), QStringLiteral("EEPROMComFRM.AutoReadTimer_Timer: unknown error"));
    }
};

// The Q_OBJECT class sits in a .cpp file, so its moc output is included below; without it the test
// would not link.
QTEST_MAIN(TestEEPROMComFRM)
#include "tst_eepromcom.moc"

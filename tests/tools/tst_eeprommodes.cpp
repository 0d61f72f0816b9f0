/*
 * Checks how SetEepromMode rewrites register 13h, how WaitSeconds passes time, and what
 * EepromHighByteItems lists. The tests that need a program build a fresh TestProgram, so no
 * register, log or clock state carries over between them. A mode test presets the simulated chip,
 * clears the bus log, makes one call and compares the whole log, so an extra or reordered bus call
 * fails it. The modal::Watch has to exist before that call, because the notice comes up inside it.
 */
#include "ModalAnswer.h"
#include "TestProgram.h"

#include "mainwindow/MainForm.h"
#include "tools/EepromModes.h"
#include "tools/WaitSeconds.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <QtTest>

namespace {
const QString NoticeTitle = QStringLiteral("A problem was detected");
const QString NoticeText = QStringLiteral("Can not write to the QRX7440 EEPROM, the write protect bit is set.");
} // namespace

class TestEepromModes : public QObject {
    Q_OBJECT
private slots:
    // Read, Write and Erase replace the low three bits with 1, 2 or 4 and keep the others, so a
    // write turns 7Eh into 7Ah. EndAutoErase clears the low four bits, so 8Ch becomes 80h. The
    // notice depends on bit 3 of the value read: 09h has it set and 01h does not, while Read gives
    // no notice even for 0Fh.
    void sequencesOnRegister13h_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("written");
        QTest::addColumn<int>("notices");
        const int read = int(EepromMode::Read), write = int(EepromMode::Write), erase = int(EepromMode::Erase),
                  end = int(EepromMode::EndAutoErase);
        QTest::newRow("write 09h, protected") << write << 0x09 << 0x0A << 1;
        QTest::newRow("erase 09h, protected") << erase << 0x09 << 0x0C << 1;
        QTest::newRow("read 86h") << read << 0x86 << 0x81 << 0;
        QTest::newRow("read tests no protection") << read << 0x0F << 0x09 << 0;
        QTest::newRow("end of auto-erase 8Ch") << end << 0x8C << 0x80 << 1;
        QTest::newRow("write 7Eh keeps test bits") << write << 0x7E << 0x7A << 1;
        QTest::newRow("write 01h, unprotected") << write << 0x01 << 0x02 << 0;
        QTest::newRow("erase F3h, unprotected") << erase << 0xF3 << 0xF4 << 0;
        QTest::newRow("end of auto-erase 77h") << end << 0x77 << 0x70 << 0;
    }
    void sequencesOnRegister13h() {
        QFETCH(int, mode);
        QFETCH(int, before);
        QFETCH(int, written);
        QFETCH(int, notices);
        TestProgram t;
        t.commitBoard();
        t.program.mainForm();
        t.bench().portChip()->setReg(0x13, uint8_t(before));
        t.bench().clearLog();
        modal::Watch watch;

        SetEepromMode(t.program, EepromMode(mode));

        QCOMPARE(watch.titles.size(), notices);
        if (notices) {
            QCOMPARE(watch.titles.first(), NoticeTitle);
            QCOMPARE(watch.texts.first(), NoticeText);
        }
        // The same three bus entries are expected with or without a notice: a set protect bit is
        // reported but does not hold back the write.
        QCOMPARE(t.bench().logText(),
                 QStringList({QStringLiteral("PortSMBus.ReadByte(58,13)->%1").arg(QString::number(before, 16).toUpper()),
                              "PortSMBus.PortBase=378",
                              QStringLiteral("PortSMBus.WriteByte(58,13,%1)").arg(QString::number(written, 16).toUpper())}));
    }

    void tickDuringNoticeDoesNotRedirectTheWrite() {
        TestProgram t;
        t.commitBoard();
        t.program.mainForm();
        t.bench().portChip()->setReg(0x13, 0x09);
        t.bench().portChip()->setReg(0x20, 0x33);
        t.bench().clearLog();
        modal::Watch watch;
        watch.beforeAnswer = [&] { // what a live tick does to the shared fields
            t.link().RegisterAddress = 0x20;
            ReadRegister(t.link());
            t.link().WriteData = 0x55;
        };

        SetEepromMode(t.program, EepromMode::Write);

        QCOMPARE(watch.titles.size(), 1);
        // The nested read of 20h appears between the two halves of the sequence, yet the write
        // still goes to 13h with 0Ah, not to 20h with 55h.
        QCOMPARE(t.bench().logText(), QStringList({"PortSMBus.ReadByte(58,13)->9", "PortSMBus.ReadByte(58,20)->33",
                                                   "PortSMBus.PortBase=378", "PortSMBus.WriteByte(58,13,A)"}));
    }

    void waitSecondsOnTheProgramClock_data() {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<bool>("pumps");
        QTest::newRow("zero") << 0.0 << false;
        QTest::newRow("negative") << -1.0 << false;
        QTest::newRow("0.01 s") << 0.01 << true;
        QTest::newRow("0.1 s") << 0.1 << true;
    }
    void waitSecondsOnTheProgramClock() {
        QFETCH(double, seconds);
        QFETCH(bool, pumps);
        TestProgram t;
        // Starting 0.05 s before 86400 makes the 0.1 s wait cross a full day's count of seconds,
        // while the 0.01 s wait stays below it.
        t.clock->advance(86399.95); // a monotonic clock has no midnight
        const double start = t.clock->now();
        bool eventRan = false;
        // This fires only if events are pumped during the wait, so the flag tells a real wait from
        // an immediate return.
        QTimer::singleShot(0, &t.program, [&] { eventRan = true; });

        WaitSeconds(t.program, seconds);

        QCOMPARE(eventRan, pumps);
        if (pumps) {
            QVERIFY(t.clock->now() - start >= seconds - 1e-9);
            QVERIFY(t.clock->now() - start < seconds + 0.05); // ends at the first check past the time
        } else {
            QCOMPARE(t.clock->idleCalls(), 0);
            QCOMPARE(t.clock->now(), start);
        }
    }

    void highByteList() {
        const QStringList items = EepromHighByteItems();
        QCOMPARE(items.size(), 32);
        QCOMPARE(items.first(), QStringLiteral("80"));
        QCOMPARE(items.at(15), QStringLiteral("8F"));
        QCOMPARE(items.at(16), QStringLiteral("90"));
        QCOMPARE(items.last(), QStringLiteral("9F"));
        QCOMPARE(QSet<QString>(items.begin(), items.end()).size(), 32);
    }
};

QTEST_MAIN(TestEepromModes)
#include "tst_eeprommodes.moc"

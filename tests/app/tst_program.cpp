#include "ModalAnswer.h"
#include "TestProgram.h"
#include "app/Guard.h"
#include "device/ProgramError.h"
#include "mainwindow/MainForm.h"
#include "platform/portio/PortIOError.h"

#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QtTest>

class TestProgramState : public QObject {
    Q_OBJECT
private slots:
    // A slot made by handler() takes a signal with arguments, and an error in it
    // ends up in the failure line instead of crossing the event loop.
    void handlerSlotGuardsSignalsWithArguments() {
        TestProgram t;
        QComboBox box;
        box.addItems({"a", "b", "c"});
        int runs = 0;
        QObject::connect(&box, &QComboBox::currentIndexChanged, &box, handler(t.program, "Box_Click", [&] {
                             if (++runs == 2)
                                 throw PortIOError(QStringLiteral("HostSMBus.ReadByte(2D,16) failed"));
                         }));
        QObject::connect(&box, &QComboBox::currentTextChanged, &box, handler(t.program, "Box_Change", [&] {
                             throw ProgramError(QStringLiteral("Overflow"));
                         }));
        box.setCurrentIndex(1);
        box.setCurrentIndex(2);
        QCOMPARE(runs, 2);
        QCOMPARE(t.program.failureCount(), 3);
        QCOMPARE(t.program.lastFailure(), QStringLiteral("Box_Change: Overflow"));
    }

    // Each failure carries the time of day it was reported, as HH:MM:SS in
    // ASCII digits whatever the locale; the failure itself stays retrievable without it.
    void failureLineIsStampedWithTheTimeOfDay_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("stamp");
        QTest::newRow("C, morning") << "C" << QTime(7, 5, 9) << "07:05:09";
        QTest::newRow("midnight") << "C" << QTime(0, 0, 0) << "00:00:00";
        QTest::newRow("last second of the day") << "en_US" << QTime(23, 59, 59) << "23:59:59";
        QTest::newRow("12-hour locale, afternoon") << "en_US" << QTime(13, 4, 5) << "13:04:05";
        QTest::newRow("Arabic digits") << "ar_EG" << QTime(21, 30, 7) << "21:30:07";
        QTest::newRow("Finnish separators") << "fi_FI" << QTime(10, 11, 12) << "10:11:12";
    }
    void failureLineIsStampedWithTheTimeOfDay() {
        QFETCH(QString, locale);
        QFETCH(QTime, time);
        QFETCH(QString, stamp);
        const QLocale before;
        QLocale::setDefault(QLocale(locale));
        const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });
        TestProgram t;
        MainForm &form = t.program.mainForm();
        QStringList emitted;
        QObject::connect(&t.program, &Program::failureReported, &t.program,
                         [&](const QString &line) { emitted << line; });
        t.program.timeOfDay = [] { return QTime(1, 2, 3); };
        t.program.reportFailure("Timer1_Timer", "PortSMBus.ReadByte failed");
        t.program.timeOfDay = [time] { return time; };
        t.program.reportFailure("Box_Click", "HostSMBus.WriteByte failed");

        const QString line = stamp + " Box_Click: HostSMBus.WriteByte failed";
        QCOMPARE(t.program.lastFailure(), QStringLiteral("Box_Click: HostSMBus.WriteByte failed"));
        QCOMPARE(t.program.lastFailureLine(), line);
        QCOMPARE(emitted, QStringList({"01:02:03 Timer1_Timer: PortSMBus.ReadByte failed", line}));
        QCOMPARE(form.FailureLBL->text(), line);
    }

    // A main window loaded after a failure shows that failure with its time.
    void laterMainWindowShowsTheEarlierFailureWithItsTime() {
        TestProgram t;
        t.program.timeOfDay = [] { return QTime(9, 8, 7); };
        t.program.reportFailure("FinishCMD_Click", "PortIO.Medium failed");
        t.program.timeOfDay = [] { return QTime(10, 0, 0); };
        QCOMPARE(t.program.mainForm().FailureLBL->text(), QStringLiteral("09:08:07 FinishCMD_Click: PortIO.Medium failed"));
    }

    // Tearing the program down with the main window and its tool windows open
    // must not touch a window that is already half destroyed.
    void teardownWithWindowsOpen() {
        auto t = std::make_unique<TestProgram>();
        MainForm &form = t->program.mainForm();
        form.Toolbar1_ButtonClick(QStringLiteral("RegAccess"));
        form.Toolbar1_ButtonClick(QStringLiteral("RegAccess"));
        form.Toolbar1_ButtonClick(QStringLiteral("GPIO"));
        QCOMPARE(form.RegisterWindowCount, int16_t(2));
        t.reset();
    }

    // Other windows reach the main window's timers and message box through the
    // program: stopping the timers loads no main window, the box loads it.
    void mainWindowCallsThroughProgram() {
        TestProgram t;
        t.program.StopAllTimers();
        QVERIFY(!t.program.loadedMainForm());
        QString title;
        QString text;
        modal::readAndPressOnNext(&title, &text, QStringLiteral("OKCMD"));
        QCOMPARE(t.program.QorMsgBox(QStringLiteral("Notice"), QStringLiteral("Text"), 0), uint8_t(1));
        QCOMPARE(title, QStringLiteral("Notice"));
        QCOMPARE(text, QStringLiteral("Text"));
        QVERIFY(t.program.loadedMainForm());
    }
};

QTEST_MAIN(TestProgramState)
#include "tst_program.moc"

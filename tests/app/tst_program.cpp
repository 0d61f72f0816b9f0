#include "ModalAnswer.h"
#include "TestProgram.h"
#include "app/Guard.h"
#include "mainwindow/MainForm.h"

#include <QComboBox>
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

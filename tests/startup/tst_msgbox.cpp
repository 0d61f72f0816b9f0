/*
 * Checks the program's message box, mostly through MainForm's QorMsgBox, and the about box. Both
 * are modal: the call that opens one does not return until it is answered. A test therefore
 * registers a handler with modal::onNext first; the handler runs while the box is open, notes what
 * it shows and answers it, and the checks on the result follow after the call. The answer is 1 for
 * OK and 0 for Cancel or the close box.
 */
#include "ModalAnswer.h"
#include "TestProgram.h"
#include "mainwindow/MainForm.h"
#include "platform/controls/PlatformMapping.h"
#include "platform/controls/Toolbar.h"
#include "startup/MsgBoxFRM.h"
#include "startup/frmAbout.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {
// What a test saw of the program's message box before answering it.
struct BoxSeen {
    // Copies, not a pointer to the box, because the box is gone when the checks run.
    QString caption, message;
    // Starts true, so a row that expects Cancel to be disabled passes only if the box was really
    // read.
    bool cancelEnabled = true;
    QSize size;
    bool seen = false;
};

// Answers the next message box: "OK", "Cancel" or "close" (the close box).
void answerNext(const QString &how, BoxSeen *seen = nullptr) {
    // Captures by value because the handler runs after answerNext has returned. The BoxSeen behind
    // the pointer must live in the caller until the box is answered.
    modal::onNext([=](QWidget *w) {
        auto *box = qobject_cast<MsgBoxFRM *>(w);
        // If some other window turns up, the cast gives null and seen stays false, which the
        // caller checks.
        if (seen && box) {
            seen->seen = true;
            seen->caption = box->windowTitle();
            seen->message = box->MessageLBL->text();
            seen->cancelEnabled = box->CancelCMD->isEnabled();
            seen->size = box->size();
        }
        // The close box is no button, so the window is closed directly. Otherwise the name is put
        // together: "OK" becomes "OKCMD".
        if (how == QLatin1String("close"))
            w->close();
        else
            modal::press(w, how + "CMD");
    });
}
// The messages the program shows in its box, and one longer than any of them.
const char *const programMessages[] = {
    "To conserve memory, RAM/EEPROM windows have been limited to 10.",
    "Would you like to automatically initialize the QRX7440 evaluation system",
    "The EEPROM write protect bit is set, the EEPROM cannot be written to.",
    "Either the Dump RAM or Dump EEPROM check box must be selected to do a register dump",
    "Can not write to the QRX7440 EEPROM, the write protect bit is set.",
    "A message much longer than any the program shows today, so that it needs four or five lines of the label.",
};
} // namespace

class TestMsgBox : public QObject {
    Q_OBJECT
private slots:
    void answers_data() {
        QTest::addColumn<int>("okOnly");
        QTest::addColumn<QString>("how");
        // The response that QorMsgBox must return. -1 marks the row that presses a disabled
        // Cancel, which gives no response at all.
        QTest::addColumn<int>("expected");
        QTest::addColumn<bool>("cancelEnabled");
        QTest::newRow("OK only, OK") << 1 << "OK" << 1 << false;
        // Closing answers 0 even where Cancel cannot be pressed, so a caller may get 0 from a box
        // that offers only OK.
        QTest::newRow("OK only, close box") << 1 << "close" << 0 << false;
        QTest::newRow("OK only, Cancel is disabled") << 1 << "Cancel" << -1 << false;
        QTest::newRow("OK and Cancel, OK") << 0 << "OK" << 1 << true;
        QTest::newRow("OK and Cancel, Cancel") << 0 << "Cancel" << 0 << true;
        QTest::newRow("OK and Cancel, close box") << 0 << "close" << 0 << true;
        // Only the value 1 disables Cancel; 2 behaves like 0.
        QTest::newRow("okOnly 2 keeps Cancel") << 2 << "Cancel" << 0 << true;
    }
    void answers() {
        QFETCH(int, okOnly);
        QFETCH(QString, how);
        QFETCH(int, expected);
        QFETCH(bool, cancelEnabled);
        TestProgram t;
        MainForm &form = t.program.mainForm();
        BoxSeen seen;
        if (expected < 0) {
            // Pressing the disabled Cancel does nothing; the box then needs OK.
            modal::onNext([&](QWidget *w) {
                seen.cancelEnabled = qobject_cast<MsgBoxFRM *>(w)->CancelCMD->isEnabled();
                QVERIFY(!modal::press(w, "CancelCMD"));
                QVERIFY(w->isVisible());
                // Ends the wait: QorMsgBox below returns only once the box has an answer.
                modal::press(w, "OKCMD");
            });
            QCOMPARE(form.QorMsgBox("Notice", "Text", uint8_t(okOnly)), uint8_t(1));
        } else {
            answerNext(how, &seen);
            QCOMPARE(form.QorMsgBox("Safety Information", "The message.", uint8_t(okOnly)), uint8_t(expected));
            QVERIFY(seen.seen);
            QCOMPARE(seen.caption, QStringLiteral("Safety Information"));
            QCOMPARE(seen.message, QStringLiteral("The message."));
            // A short message leaves the box at its design size; messageFitsTheLabel covers texts
            // that need more room.
            QCOMPARE(seen.size, QSize(twips(3435), twips(1215)));
            // The form keeps the answer as well, and it agrees with the returned value.
            QVERIFY(form.MsgBoxAnswered);
            QCOMPARE(form.MsgBoxResponse, uint8_t(expected));
        }
        QCOMPARE(seen.cancelEnabled, cancelEnabled);
        // The box is gone once the call returns.
        QVERIFY(form.findChildren<MsgBoxFRM *>().isEmpty());
    }

    void boxLayoutAndTabOrder() {
        TestProgram t;
        // Built directly and not through QorMsgBox, which would replace the initial caption and
        // text.
        MsgBoxFRM box(t.program);
        QCOMPARE(box.windowTitle(), QStringLiteral("Message Box"));
        QCOMPARE(box.MessageLBL->text(), QStringLiteral("MessageText"));
        // In twips the label ends at 120 + 615 = 735, above the buttons at 840. OK ends at 1440 +
        // 975 = 2415 while Cancel starts at 2400; this small overlap is part of the expected
        // layout.
        QCOMPARE(box.MessageLBL->geometry(), twipsRect(120, 120, 3135, 615));
        QCOMPARE(box.OKCMD->geometry(), twipsRect(1440, 840, 975, 375));
        QCOMPARE(box.CancelCMD->geometry(), twipsRect(2400, 840, 975, 375));
        QCOMPARE(box.CancelCMD->nextInFocusChain(), static_cast<QWidget *>(box.OKCMD));
        QCOMPARE(box.OKCMD->nextInFocusChain(), static_cast<QWidget *>(box.MessageLBL));
        QList<int> responses;
        // Collects every response, so that the check also catches a click that reports twice.
        QObject::connect(&box, &MsgBoxFRM::UserResponse, &box, [&](uint8_t r) { responses << r; });
        box.show();
        box.OKCMD->click();
        QCOMPARE(responses, QList<int>({1}));
        QVERIFY(!box.isVisible());
    }

    // The label has room for every line of the messages the program shows, and
    // the buttons stay below it inside the box.
    void messageFitsTheLabel_data() {
        QTest::addColumn<QString>("message");
        for (const char *m : programMessages)
            QTest::newRow(m) << QString::fromLatin1(m);
    }
    void messageFitsTheLabel() {
        QFETCH(QString, message);
        TestProgram t;
        MainForm &form = t.program.mainForm();
        int labelHeight = 0, needed = -1, labelBottom = 0, buttonsTop = 0, buttonsBottom = 0, boxHeight = 0;
        modal::onNext([&](QWidget *w) {
            auto *box = qobject_cast<MsgBoxFRM *>(w);
            QLabel *l = box->MessageLBL;
            labelHeight = l->height();
            // The height the wrapped text needs at the label's real width, so the check follows
            // whatever font the platform uses.
            needed = l->heightForWidth(l->width());
            labelBottom = l->geometry().bottom();
            // The upper edge of the higher button and the lower edge of the lower one, so that a
            // single misplaced button is enough to fail.
            buttonsTop = qMin(box->OKCMD->y(), box->CancelCMD->y());
            buttonsBottom = qMax(box->OKCMD->geometry().bottom(), box->CancelCMD->geometry().bottom());
            boxHeight = box->height();
            modal::press(w, "OKCMD");
        });
        QCOMPARE(form.QorMsgBox("Notice", message, 1), uint8_t(1));
        QVERIFY2(labelHeight >= needed, qPrintable(QStringLiteral("%1 < %2").arg(labelHeight).arg(needed)));
        // The label may grow beyond its design height but not shrink. This also fails if no box
        // was measured, since labelHeight is then still 0.
        QVERIFY(labelHeight >= twips(615));
        QVERIFY(buttonsTop > labelBottom);
        // bottom() is the last pixel row inside a widget: at y 0 with height 10 it is 9. Being
        // less than the box height thus means wholly inside.
        QVERIFY(buttonsBottom < boxHeight);
    }

    void eachCallWaitsForItsOwnBox() {
        TestProgram t;
        MainForm &form = t.program.mainForm();
        answerNext("OK");
        QCOMPARE(form.QorMsgBox("First", "one", 0), uint8_t(1));
        BoxSeen second;
        // The first call left 1 on the form. Answering the second one differently shows that the
        // old response is not handed out again.
        answerNext("close", &second);
        QCOMPARE(form.QorMsgBox("", "two", 0), uint8_t(0));
        QVERIFY(second.seen);
        QCOMPARE(second.caption, QString()); // an empty title gives an empty caption
        QCOMPARE(second.message, QStringLiteral("two"));
    }

    void timersKeepTickingWhileTheBoxIsOpen() {
        TestProgram t;
        MainForm &form = t.program.mainForm();
        int ticksWhileOpen = 0;
        QTimer timer;
        // An interval of 0 fires on each pass of the event loop, so the ticks depend on the loop
        // that runs while the box waits.
        timer.setInterval(0);
        QObject::connect(&timer, &QTimer::timeout, &timer, [&] {
            QWidget *box = QApplication::activeModalWidget();
            // Ticks before the box opens or after it has closed are not counted.
            if (!qobject_cast<MsgBoxFRM *>(box))
                return;
            // The timer itself closes the box. If timers stood still, nothing would press OK and
            // the call would not return.
            if (++ticksWhileOpen == 5)
                modal::press(box, "OKCMD");
        });
        timer.start();
        QCOMPARE(form.QorMsgBox("Information", "Ticking", 1), uint8_t(1));
        QCOMPARE(ticksWhileOpen, 5);
    }

    void aboutBox() {
        TestProgram t;
        frmAbout about(t.program);
        QCOMPARE(about.windowTitle(), QStringLiteral("About the QRX7440 Evaluation Software"));
        QCOMPARE(about.lblTitle->text(), QStringLiteral("QRX7440 Evaluation Software"));
        QCOMPARE(about.lblVersion->text(), QStringLiteral("Version 3.0.0"));
        QVERIFY(about.lblTitle->font().bold());
        // The trailing blank belongs to the text, as does the one at the end of the description
        // below.
        QCOMPARE(about.lblDisclaimer->text(), QStringLiteral("Warning: "));
        QVERIFY(about.lblDisclaimer->font().bold());
        QVERIFY(about.lblDescription->text().endsWith("a parallel printer port or a PIIX4/ICH SMBus "));
        // The default button is what lets Enter close the box in the next test.
        QVERIFY(about.cmdOK->isDefault());
    }

    // The toolbar shows the one about box modally; OK, Enter and Escape close it.
    void aboutFromTheToolbarClosesBy_data() {
        // 0 stands for a click on the OK button; other values are the key to send.
        QTest::addColumn<int>("key");
        QTest::newRow("OK") << 0;
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Escape") << int(Qt::Key_Escape);
    }
    void aboutFromTheToolbarClosesBy() {
        QFETCH(int, key);
        TestProgram t;
        MainForm &form = t.program.mainForm();
        QString caption;
        modal::onNext([&](QWidget *w) {
            caption = w->windowTitle();
            // While the box is open the program's aboutForm points to this very window; it is null
            // again once the box has closed.
            QCOMPARE(static_cast<QWidget *>(t.program.aboutForm.data()), w);
            if (key == 0)
                modal::press(w, "cmdOK");
            else
                QTest::keyClick(w, Qt::Key(key));
        });
        // Returns only after the handler above has closed the box.
        form.Toolbar1->click("About1");
        QCOMPARE(caption, QStringLiteral("About the QRX7440 Evaluation Software"));
        QVERIFY(t.program.aboutForm.isNull());
        QCOMPARE(t.program.failureCount(), 0);
    }
};

QTEST_MAIN(TestMsgBox)
#include "tst_msgbox.moc"

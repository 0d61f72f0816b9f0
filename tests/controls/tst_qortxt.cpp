/*
 * Drives a QorTXT text box with key, focus and program events and checks what it reports back. The
 * main concern is when ValueChanged is raised: on Return or keypad Enter every time, on leaving
 * the box just when the text differs from the last text committed or set, and not on a change made
 * by the program. Other tests cover the conversion between text and number in base 16 or 10, the
 * KeyPress hook that can rewrite or drop a key, and the refused state. A QSignalSpy records the
 * signals, and each test or table row builds its own box, so no state passes from one to the next.
 */
#include "platform/controls/QorTXT.h"

#include <QClipboard>
#include <QSignalSpy>
#include <QtTest>

namespace {

// sendEvent delivers the event before it returns, so whatever the box raises on losing focus is
// already in the spy when the next line runs. It does not take ownership either, which is why an
// event on the stack will do; postEvent would need one from the heap.
void focusOut(QWidget &w) {
    QFocusEvent e(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&w, &e);
}

} // namespace

class TestQorTXT : public QObject {
    Q_OBJECT
private slots:
    // Steps: "t<text>" types over the box, "p<text>" sets the text from the program,
    // "R" Return, "E" keypad Enter, "O" leaving the box, "B" Backspace.
    void commitRaisesValueChanged_data() {
        // The order of the columns is the order of the << values in each row, and QFETCH finds
        // them by these names. "raised" is the full list of texts in order, so an empty list
        // demands silence.
        QTest::addColumn<QString>("initial");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("raised");
        QTest::newRow("typing alone raises nothing") << "0" << QStringList{"t3C"} << QStringList{};
        QTest::newRow("Return raises the typed text") << "0" << QStringList{"t3C", "R"} << QStringList{"3C"};
        QTest::newRow("keypad Enter as Return") << "0" << QStringList{"t3C", "E"} << QStringList{"3C"};
        QTest::newRow("Return on unchanged text raises it") << "0" << QStringList{"R"} << QStringList{"0"};
        // Return does not compare with what was raised before: the second "3C" is reported
        // although the first one was the same.
        QTest::newRow("same value typed again") << "0" << QStringList{"t3C", "R", "t3C", "R"}
                                                << QStringList{"3C", "3C"};
        QTest::newRow("every Return raises") << "0" << QStringList{"t3C", "R", "E", "R"}
                                             << QStringList{"3C", "3C", "3C"};
        QTest::newRow("leaving after Return raises nothing more") << "0" << QStringList{"t3C", "R", "O"}
                                                                  << QStringList{"3C"};
        // The first leave reports "3C" and makes it the committed text, so the second leave finds
        // no difference.
        QTest::newRow("leaving a changed box raises once") << "0" << QStringList{"t3C", "O", "O"}
                                                           << QStringList{"3C"};
        QTest::newRow("leaving an unchanged box raises nothing") << "0" << QStringList{"O"} << QStringList{};
        // The box was edited, but its text is "0" again when it is left. The test is on the text
        // and not on an "edited" mark, so nothing is raised.
        QTest::newRow("same text typed again, then left") << "0" << QStringList{"t0", "O"} << QStringList{};
        // Return commits "3C", Backspace leaves "3", and leaving then reports "3" because it
        // differs from the commit.
        QTest::newRow("edit after Return, then left") << "0" << QStringList{"t3C", "R", "B", "O"}
                                                      << QStringList{"3C", "3"};
        // Text set by the program becomes the new point of comparison for leaving the box; without
        // that, "12" against the initial "0" would be raised as the user's edit.
        QTest::newRow("program text, then left") << "0" << QStringList{"p12", "O"} << QStringList{};
        QTest::newRow("program text, then Return") << "0" << QStringList{"p12", "R"} << QStringList{"12"};
    }
    void commitRaisesValueChanged() {
        QFETCH(QString, initial);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, raised);
        QorTXT box(QorTXT::Base::Hexadecimal, initial);
        QSignalSpy changed(&box, &QorTXT::ValueChanged);
        for (const QString &step : steps) {
            // The first character is the step's code and the rest its text, which is empty for the
            // one-letter steps.
            const QString rest = step.mid(1);
            switch (step.at(0).toLatin1()) {
            case 't':
                // Select and delete first, so that the typed text replaces the old one instead of
                // being added to it: "t3C" on "0" gives "3C", not "03C".
                box.selectAll();
                QTest::keyClick(&box, Qt::Key_Delete);
                QTest::keyClicks(&box, rest);
                break;
            case 'p':
                box.setText(rest);
                break;
            case 'R':
                QTest::keyClick(&box, Qt::Key_Return);
                break;
            case 'E':
                QTest::keyClick(&box, Qt::Key_Enter);
                break;
            case 'O':
                focusOut(box);
                break;
            case 'B':
                QTest::keyClick(&box, Qt::Key_Backspace);
                break;
            default:
                // QFAIL returns from the slot, so a mistyped step in a row ends that row at once
                // instead of being skipped.
                QFAIL("unknown step");
            }
        }
        QStringList seen;
        // The spy is a list with one argument list for each signal raised, in order; argument 0 is
        // the text.
        for (const QList<QVariant> &args : changed)
            seen << args.at(0).toString();
        QCOMPARE(seen, raised);
    }

    void programChangesNeverRaiseValueChanged() {
        QorTXT box(QorTXT::Base::Decimal);
        QSignalSpy changed(&box, &QorTXT::ValueChanged);
        box.setText(QStringLiteral("12"));
        box.setValue(200);
        // The last program change left "200" where the box began without it, so a box that did not
        // take program text as its new baseline would raise here.
        focusOut(box);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(box.Text(), QStringLiteral("200"));
        // Return is the user's: it raises the text the program left.
        QTest::keyClick(&box, Qt::Key_Return);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toString(), QStringLiteral("200"));
    }

    void valueInItsBase_data() {
        QTest::addColumn<bool>("hex");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("hex FF") << true << "FF" << 255.0;
        QTest::newRow("hex lower case") << true << "3c" << 60.0;
        QTest::newRow("decimal") << false << "255" << 255.0;
        QTest::newRow("decimal fraction") << false << "2.5" << 2.5;
        // From here on the text is no plain unsigned number in its base, and Value() answers 0 for
        // it. A caller can't tell such text from a typed 0 by the value alone. The prefix, sign
        // and exponent rows matter because common number parsers accept them: "0x1F" would give 31
        // and "1e2" would give 100.
        QTest::newRow("hex not a number") << true << "XY" << 0.0;
        QTest::newRow("decimal not a number") << false << "1A" << 0.0;
        QTest::newRow("empty") << true << "" << 0.0;
        QTest::newRow("hex prefix 0x") << true << "0x1F" << 0.0;
        QTest::newRow("hex plus sign") << true << "+5" << 0.0;
        QTest::newRow("decimal minus sign") << false << "-3" << 0.0;
        QTest::newRow("decimal exponent") << false << "1e2" << 0.0;
    }
    void valueInItsBase() {
        QFETCH(bool, hex);
        QFETCH(QString, text);
        QFETCH(double, value);
        QorTXT box(hex ? QorTXT::Base::Hexadecimal : QorTXT::Base::Decimal, text);
        QCOMPARE(box.Value(), value);
    }

    void setValueShowsItsBase() {
        QorTXT hexBox(QorTXT::Base::Hexadecimal);
        // 171 is 10 * 16 + 11, so the hexadecimal box shows "AB": capital letters and no prefix.
        hexBox.setValue(171);
        QCOMPARE(hexBox.Text(), QStringLiteral("AB"));
        QorTXT decBox(QorTXT::Base::Decimal);
        decBox.setValue(171);
        QCOMPARE(decBox.Text(), QStringLiteral("171"));
    }

    void keyFilterChangesOrDropsKeys() {
        QorTXT box(QorTXT::Base::Hexadecimal);
        QList<int> seen;
        // The handler gets the key by reference and the box goes on with whatever value it leaves
        // there, 0 meaning that the key is dropped. This works because the slot runs within the
        // emit; a queued call could not hand a change back.
        connect(&box, &QorTXT::KeyPress, &box, [&seen](int16_t &key) {
            seen << key;
            // Small letters become capitals: 'a' is 97, and 97 - 32 is 65, 'A'. Code 8 is
            // Backspace, which passes through the same hook, so a filter that forgets it takes the
            // key away from the user.
            if (key >= 'a' && key <= 'f')
                key = int16_t(key - 32);
            else if (!((key >= '0' && key <= '9') || (key >= 'A' && key <= 'F') || key == 8))
                key = 0;
        });
        // 'a' becomes 'A', '1' and 'F' pass, 'g' and '-' are set to 0, which leaves "A1F". The
        // list holds the codes as they arrived, before the change.
        QTest::keyClicks(&box, QStringLiteral("a1g-F"));
        QCOMPARE(box.Text(), QStringLiteral("A1F"));
        QCOMPARE(seen, QList<int>({'a', '1', 'g', '-', 'F'}));
        QTest::keyClick(&box, Qt::Key_Backspace);
        QCOMPARE(box.Text(), QStringLiteral("A1"));
        QCOMPARE(seen.last(), 8);
        // A paste is filtered as typing is.
        QGuiApplication::clipboard()->setText(QStringLiteral("b-z2"));
        // The pasted "b-z2" loses '-' and 'z' and gains a capital, so "B2" is added after "A1".
        // The test overwrites the clipboard to do this.
        QTest::keySequence(&box, QKeySequence::Paste);
        QCOMPARE(box.Text(), QStringLiteral("A1B2"));
    }

    void refusalIsVisibleUntilCleared() {
        QorTXT box;
        // The reason for the refusal is shown as the tool tip, so clearing the refusal has to
        // empty the tip too, or the old reason would stay on an accepted box.
        box.setRefused(QStringLiteral("Not a byte"));
        QVERIFY(box.isRefused());
        QCOMPARE(box.toolTip(), QStringLiteral("Not a byte"));
        box.clearRefused();
        QVERIFY(!box.isRefused());
        QVERIFY(box.toolTip().isEmpty());
    }
};

// The generated main() makes the application object before any slot runs, which widgets need. The
// .moc include has to follow because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestQorTXT)
#include "tst_qortxt.moc"

#include "platform/controls/QorTXT.h"

#include <QClipboard>
#include <QSignalSpy>
#include <QtTest>

namespace {

void focusOut(QWidget &w) {
    QFocusEvent e(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&w, &e);
}

} // namespace

class TestQorTXT : public QObject {
    Q_OBJECT
private slots:
    void userCommitRaisesValueChangedOnce() {
        QorTXT box(QorTXT::Base::Hexadecimal, QStringLiteral("0"));
        QSignalSpy changed(&box, &QorTXT::ValueChanged);
        box.selectAll();
        QTest::keyClicks(&box, QStringLiteral("3C"));
        QCOMPARE(changed.count(), 0); // typing alone commits nothing
        QTest::keyClick(&box, Qt::Key_Return);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toString(), QStringLiteral("3C"));
        QTest::keyClick(&box, Qt::Key_Enter);
        focusOut(box);
        QCOMPARE(changed.count(), 1); // nothing new to commit
        QTest::keyClick(&box, Qt::Key_Backspace);
        focusOut(box);
        QCOMPARE(changed.count(), 2);
        QCOMPARE(changed.at(1).at(0).toString(), QStringLiteral("3"));
    }

    void programChangesNeverRaiseValueChanged() {
        QorTXT box(QorTXT::Base::Decimal);
        QSignalSpy changed(&box, &QorTXT::ValueChanged);
        box.setText(QStringLiteral("12"));
        box.setValue(200);
        QTest::keyClick(&box, Qt::Key_Return);
        focusOut(box);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(box.Text(), QStringLiteral("200"));
    }

    void valueInItsBase_data() {
        QTest::addColumn<bool>("hex");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("hex FF") << true << "FF" << 255.0;
        QTest::newRow("hex lower case") << true << "3c" << 60.0;
        QTest::newRow("decimal") << false << "255" << 255.0;
        QTest::newRow("decimal fraction") << false << "2.5" << 2.5;
        QTest::newRow("hex not a number") << true << "XY" << 0.0;
        QTest::newRow("decimal not a number") << false << "1A" << 0.0;
        QTest::newRow("empty") << true << "" << 0.0;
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
        hexBox.setValue(171);
        QCOMPARE(hexBox.Text(), QStringLiteral("AB"));
        QorTXT decBox(QorTXT::Base::Decimal);
        decBox.setValue(171);
        QCOMPARE(decBox.Text(), QStringLiteral("171"));
    }

    void keyFilterChangesOrDropsKeys() {
        QorTXT box(QorTXT::Base::Hexadecimal);
        QList<int> seen;
        connect(&box, &QorTXT::KeyPress, &box, [&seen](int16_t &key) {
            seen << key;
            if (key >= 'a' && key <= 'f')
                key = int16_t(key - 32);
            else if (!((key >= '0' && key <= '9') || (key >= 'A' && key <= 'F') || key == 8))
                key = 0;
        });
        QTest::keyClicks(&box, QStringLiteral("a1g-F"));
        QCOMPARE(box.Text(), QStringLiteral("A1F"));
        QCOMPARE(seen, QList<int>({'a', '1', 'g', '-', 'F'}));
        QTest::keyClick(&box, Qt::Key_Backspace);
        QCOMPARE(box.Text(), QStringLiteral("A1"));
        QCOMPARE(seen.last(), 8);
        // A paste is filtered as typing is.
        QGuiApplication::clipboard()->setText(QStringLiteral("b-z2"));
        QTest::keySequence(&box, QKeySequence::Paste);
        QCOMPARE(box.Text(), QStringLiteral("A1B2"));
    }

    void refusalIsVisibleUntilCleared() {
        QorTXT box;
        box.setRefused(QStringLiteral("Not a byte"));
        QVERIFY(box.isRefused());
        QCOMPARE(box.toolTip(), QStringLiteral("Not a byte"));
        box.clearRefused();
        QVERIFY(!box.isRefused());
        QVERIFY(box.toolTip().isEmpty());
    }
};

QTEST_MAIN(TestQorTXT)
#include "tst_qortxt.moc"

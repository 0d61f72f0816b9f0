/*
 * Exercises the register page's continuous reading, which SSRibbon5 switches on and off and Timer3
 * paces. A test puts values into the chip, selects a register, switches the reading on and then
 * delivers timeouts by hand through tick, so nothing depends on real time. Each tick reads the
 * register held in the link's RegisterAddress and renews the read-out. Clearing the bench log just
 * before a tick makes the log hold that tick's traffic alone. The later tests cover stopping from
 * the main window and reads that fail.
 */
#include "RegisterPageFixture.h"
#include "platform/controls/SSRibbon.h"

#include <QTimer>
#include <QtTest>

namespace {
// One tick of the continuous-reading timer, as its timeout delivers it.
void tick(RegisterPage &page) { QVERIFY(QMetaObject::invokeMethod(page.Timer3, "timeout", Qt::DirectConnection)); }

QString offText() { return QStringLiteral("Continuous Reading is Off"); }
QString onText() { return QStringLiteral("Continuous Reading is On"); }
} // namespace

class TestRegisterContinuous : public QObject {
    Q_OBJECT
private slots:
    void buttonSwitchesTheReadingOnAndOff() {
        RegisterPageFixture f;
        // The timer must be reachable by its object name as well as through the member, and both
        // must give the same object.
        QTimer *timer = f.page.findChild<QTimer *>(QStringLiteral("Timer3"));
        QCOMPARE(timer, f.page.Timer3);
        QVERIFY(!timer->isActive());
        QVERIFY(!f.page.SSRibbon5->Value());
        QCOMPARE(f.page.continuous_reading_label->text(), offText());

        f.chip().setReg(0x44, 0xC0);
        f.select(0x44);
        f.page.SSRibbon5->click();
        QVERIFY(f.page.SSRibbon5->Value());
        QCOMPARE(f.page.continuous_reading_label->text(), onText());
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 1);

        // The chip's value changes after the selection has read C0, so 3D on the page can only
        // come from the tick.
        f.chip().setReg(0x44, 0x3D);
        f.t.bench().clearLog();
        tick(f.page);
        QCOMPARE(f.log(), QStringList{readOf(0x44, 0x3D)});
        QCOMPARE(f.page.p_Value_read_hex_label->text(), QStringLiteral("3D"));
        QCOMPARE(f.digits(), QStringLiteral("00111101"));

        f.page.SSRibbon5->click();
        QVERIFY(!f.page.SSRibbon5->Value());
        QCOMPARE(f.page.continuous_reading_label->text(), offText());
        QVERIFY(!timer->isActive());
    }

    void readingFollowsTheRegisterLastAddressed() {
        RegisterPageFixture f;
        f.chip().setReg(0x18, 0x01);
        f.chip().setReg(0x60, 0x80);
        f.chip().setReg(0x5A, 0x7E);
        f.select(0x18);
        f.page.SSRibbon5->click();
        f.t.bench().clearLog();
        tick(f.page);
        QCOMPARE(f.log(), QStringList{readOf(0x18, 0x01)});

        // Another selection moves the reading.
        f.select(0x60);
        f.t.bench().clearLog();
        tick(f.page);
        QCOMPARE(f.log(), QStringList{readOf(0x60, 0x80)});
        QCOMPARE(f.page.current_reg_address_label->text(), QStringLiteral("60"));

        // So does a read by another window, under the selected register's name.
        f.t.link().RegisterAddress = 0x5A;
        // This read goes through the link alone, without the page, and leaves 5A in
        // RegisterAddress. The next tick reads 5A although 60 is still the selected label.
        ReadRegister(f.t.link());
        f.t.bench().clearLog();
        tick(f.page);
        QCOMPARE(f.log(), QStringList{readOf(0x5A, 0x7E)});
        QCOMPARE(f.page.current_reg_address_label->text(), QStringLiteral("5A"));
        QCOMPARE(f.page.p_Value_read_hex_label->text(), QStringLiteral("7E"));
        QCOMPARE(f.digits(), QStringLiteral("01111110"));
        // A tick renews address, value and digits but not the name, so the caption still belongs
        // to register 60 while the address shows 5A.
        QCOMPARE(f.page.current_reg_type_label->text(), QStringLiteral("Fan0 High Limit"));
        QCOMPARE(f.t.link().RegisterAddress, uint8_t(0x5A));
    }

    void bitClickWhileReadingShowsTheChipsNewValue() {
        RegisterPageFixture f;
        f.chip().setReg(0x1C, 0x00);
        f.select(0x1C);
        f.page.SSRibbon5->click();
        // Bit 4 has the weight 10 hex, so flipping it in 00 gives 10 and the digits 00010000. The
        // tick afterwards reads the chip, which proves that the click wrote the value there and
        // did not just repaint the digits.
        f.page.bit4_Click();
        QCOMPARE(f.digits(), QStringLiteral("00010000"));
        tick(f.page);
        QCOMPARE(f.digits(), QStringLiteral("00010000"));
        QCOMPARE(f.page.p_Value_read_hex_label->text(), QStringLiteral("10"));
    }

    void stoppedFromTheMainWindow() {
        RegisterPageFixture f;
        f.page.SSRibbon5->click();
        // Bringing up the register page leaves it running; the block page's command stops it.
        f.form().Toolbar1_ButtonClick(QStringLiteral("ReadWrite1"));
        QVERIFY(f.page.Timer3->isActive());
        f.form().Toolbar1_ButtonClick(QStringLiteral("BlockReadWrite"));
        QVERIFY(!f.page.Timer3->isActive());
        QVERIFY(!f.page.SSRibbon5->Value());
        QCOMPARE(f.page.continuous_reading_label->text(), offText());
        // Showing the page again does not switch it back on; StopAllTimers also stops it.
        f.form().Toolbar1_ButtonClick(QStringLiteral("ReadWrite1"));
        QVERIFY(!f.page.Timer3->isActive());
        QCOMPARE(f.page.continuous_reading_label->text(), offText());
        f.page.SSRibbon5->click();
        f.form().StopAllTimers();
        QVERIFY(!f.page.Timer3->isActive());
        QCOMPARE(f.page.continuous_reading_label->text(), offText());
        QVERIFY(!f.page.SSRibbon5->Value());
    }

    void failingReadIsReportedOnceAndCanBeSwitchedOff() {
        RegisterPageFixture f;
        f.chip().setReg(0x46, 0x99);
        f.select(0x46);
        f.page.SSRibbon5->click();
        f.t.bench().failOperation(QStringLiteral("ReadByte"), -1);
        for (int i = 0; i < 50; ++i)
            tick(f.page);
        // Fifty failing ticks count as one failure. Without that rule a timer this fast would
        // flood the failure report. The timer keeps running and the last good value, 99, stays on
        // display.
        QCOMPARE(f.t.program.failureCount(), 1);
        QVERIFY(f.form().FailureLBL->text().contains(QStringLiteral("Timer3_Timer")));
        QCOMPARE(f.page.p_Value_read_hex_label->text(), QStringLiteral("99"));
        QCOMPARE(f.digits(), QStringLiteral("10011001"));
        QVERIFY(f.page.Timer3->isActive());

        // Once the chip answers again the reading goes on; a new failure is reported anew.
        f.t.bench().clearFaults();
        // The new value differs from the 99 still on display, so the page shows whether it was
        // really read again.
        f.chip().setReg(0x46, 0x98);
        tick(f.page);
        QCOMPARE(f.page.p_Value_read_hex_label->text(), QStringLiteral("98"));
        f.t.bench().failOperation(QStringLiteral("ReadByte"), -1);
        tick(f.page);
        tick(f.page);
        // The good tick in between ends the first run of failures. The two failing ticks after it
        // form a second run and add one, giving 2.
        QCOMPARE(f.t.program.failureCount(), 2);

        f.page.SSRibbon5->click();
        QVERIFY(!f.page.Timer3->isActive());
        QCOMPARE(f.page.continuous_reading_label->text(), offText());
    }
};

QTEST_MAIN(TestRegisterContinuous)
#include "tst_registercontinuous.moc"

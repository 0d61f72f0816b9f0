/*
 * Operates the register page through mouse clicks, key strokes and direct slot calls, then checks
 * the exact bus calls, the chip's contents and what the page shows. Most tests select a register,
 * clear the log so that only the action under test is recorded, act, and compare the log. The page
 * has two ways to pick its target: a bit click uses the address last set in the shared link, while
 * a typed value goes to the register selected on the page. A bit click reads, writes and reads
 * back; a typed value is written without any read. Refused input is marked on its box, whereas a
 * failing bus call is counted as a program failure.
 */
#include "RegisterPageFixture.h"
#include "platform/controls/QorTXT.h"

#include <QFocusEvent>
#include <QtTest>

namespace {
// Expected in the log directly before each write but not before reads. That makes four log lines
// for a bit click and two for a typed value.
const QString portBase = QStringLiteral("PortSMBus.PortBase=378");

// Types `text` into the box as the user does and commits it with Enter.
void typeAndEnter(QorTXT *box, const QString &text) {
    // Clears the old text first; otherwise the typed characters would be added to what the box
    // already shows.
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}
} // namespace

class TestRegisterWriting : public QObject {
    Q_OBJECT
private slots:
    void bitClickReadsFlipsWritesAndReadsBack_data() {
        QTest::addColumn<int>("reg");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("bit");
        QTest::addColumn<int>("written");
        // The written value is the old one with a single bit flipped: 01h with bit 7 (80h) gives
        // 81h, and 55h without bit 2 (04h) gives 51h.
        QTest::newRow("00h 01h, bit 7 set") << 0x00 << 0x01 << 7 << 0x81;
        QTest::newRow("18h F0h, bit 0 set") << 0x18 << 0xF0 << 0 << 0xF1;
        QTest::newRow("40h 55h, bit 2 cleared") << 0x40 << 0x55 << 2 << 0x51;
        QTest::newRow("6Fh FFh, bit 7 cleared") << 0x6F << 0xFF << 7 << 0x7F;
    }
    void bitClickReadsFlipsWritesAndReadsBack() {
        QFETCH(int, reg);
        QFETCH(int, value);
        QFETCH(int, bit);
        QFETCH(int, written);
        RegisterPageFixture f;
        // The chip is loaded before the selection, so the digits on screen agree with the register
        // when the click comes.
        f.chip().setReg(uint8_t(reg), uint8_t(value));
        f.select(reg);
        f.t.bench().clearLog();
        // A marker text: still finding the dash at the end proves that a bit click leaves this
        // label alone.
        f.page.p_Value_read_hex_label->setText(QStringLiteral("-"));
        QTest::mouseClick(f.page.bit[bit], Qt::LeftButton);
        const QStringList log = f.log();
        // Checked before the single lines are used, because at(3) and last() need the entries to
        // exist.
        QCOMPARE(log.size(), 4);
        QCOMPARE(log.mid(0, 3), (QStringList{readOf(reg, value), portBase, writeOf(reg, written)}));
        // The digits show what the chip gave back, not what was written.
        const int readBack = int(f.t.bench().log().last().result);
        // The read-back is taken from the log instead of being assumed equal to the written value,
        // so the test also holds for a register that returns something else.
        QCOMPARE(log.at(3), readOf(reg, readBack));
        // Eight binary places padded with zeros: 81h has to appear as 10000001.
        QCOMPARE(f.digits(), QStringLiteral("%1").arg(readBack, 8, 2, QLatin1Char('0')));
        QCOMPARE(f.page.current_reg_address_label->text(), QString::number(reg, 16).toUpper());
        QCOMPARE(f.page.p_Value_read_hex_label->text(), QStringLiteral("-"));
    }

    void bitClickFollowsTheDigitOnScreen_data() {
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("chipNow");
        QTest::addColumn<int>("written");
        // Bit 3 is shown as 1, so the click means "clear it". The fresh read is 00h and stays 00h;
        // flipping the chip's own bit would have written 08h.
        QTest::newRow("digit 1, chip cleared the bit") << 0x08 << 0x00 << 0x00;
        // Bit 3 is shown as 0, so the click means "set it". Bit 2, which the chip has set
        // meanwhile, survives because the other bits come from the fresh read, not from the
        // screen.
        QTest::newRow("digit 0, chip set the bit") << 0x00 << 0x0C << 0x0C;
    }
    void bitClickFollowsTheDigitOnScreen() {
        QFETCH(int, shown);
        QFETCH(int, chipNow);
        QFETCH(int, written);
        RegisterPageFixture f;
        f.chip().setReg(0x1A, uint8_t(shown));
        f.select(0x1A);
        // Changes the chip behind the page's back: the digits still show the value read at
        // selection.
        f.chip().setReg(0x1A, uint8_t(chipNow));
        f.t.bench().clearLog();
        f.page.bit3_Click();
        QCOMPARE(f.log(), (QStringList{readOf(0x1A, chipNow), portBase, writeOf(0x1A, written),
                                       readOf(0x1A, written)}));
        QCOMPARE(f.digits(), QStringLiteral("%1").arg(written, 8, 2, QLatin1Char('0')));
    }

    // Reads and writes of a bit click, in order: read, write, read back.
    void failedBitClickShowsWhatTheChipHolds_data() {
        QTest::addColumn<QString>("failing");
        QTest::addColumn<int>("readsBeforeFailure");
        QTest::addColumn<int>("chipAfter");
        QTest::addColumn<QString>("digits");
        QTest::newRow("first read fails") << "ReadByte" << 0 << 0x04 << "00000100";
        QTest::newRow("write fails") << "WriteByte" << 1 << 0x04 << "00000100";
        QTest::newRow("read-back fails: the digit shows what was written") << "ReadByte" << 1 << 0x0C << "00001100";
    }
    void failedBitClickShowsWhatTheChipHolds() {
        QFETCH(QString, failing);
        QFETCH(int, readsBeforeFailure);
        QFETCH(int, chipAfter);
        QFETCH(QString, digits);
        RegisterPageFixture f;
        // Bit 3 of 04h is clear, so a click that gets through writes 0Ch. The rows tell by these
        // two values how far the click came.
        f.chip().setReg(0x1A, 0x04);
        f.select(0x1A);
        // Captured by reference and counted only from the installation of the predicate, so the
        // read made by the selection is not included.
        int reads = 0;
        f.t.bench().failWhen([&](const BusCall &c) {
            if (c.operation != failing)
                return false;
            // For a write the left side is already true and the counter stays untouched. For reads
            // the counter picks one: with 1, the first read compares 0 and passes, the second
            // compares 1 and fails.
            return c.operation == QLatin1String("WriteByte") || reads++ == readsBeforeFailure;
        });
        f.page.bit3_Click();
        // One failing call must be reported once, whichever of the three steps it hits.
        QCOMPARE(f.t.program.failureCount(), 1);
        QCOMPARE(f.chip().reg(0x1A), uint8_t(chipAfter));
        QCOMPARE(f.digits(), digits);
    }

    void bitClickActsOnTheRegisterLastAddressed() {
        RegisterPageFixture f;
        f.select(0x18);
        // Another window reads register 50h through the shared link settings.
        f.chip().setReg(0x50, 0x10);
        f.t.link().RegisterAddress = 0x50;
        // Moves the shared link to 50h without touching the selection, which is still 18h.
        ReadRegister(f.t.link());
        f.t.bench().clearLog();
        f.page.bit0_Click();
        QCOMPARE(f.log(), (QStringList{readOf(0x50, 0x10), portBase, writeOf(0x50, 0x11), readOf(0x50, 0x11)}));
        // The address label follows the click to 50h, so the digits and the address shown belong
        // to the same register.
        QCOMPARE(f.page.current_reg_address_label->text(), QStringLiteral("50"));
    }

    void readOnlyRegisterTakesNoWrites() {
        RegisterPageFixture f;
        f.select(0x20);
        f.t.bench().clearLog();
        // Sets a known cursor first, so the later check can tell that hovering over the bits
        // changed nothing.
        f.form().setCursor(Qt::ArrowCursor);
        for (int n = 0; n < 8; ++n) {
            hover(f.page.bit[n]);
            QTest::mouseClick(f.page.bit[n], Qt::LeftButton);
        }
        // Calling the slots directly shows that they refuse by themselves and do not rely on the
        // widgets to keep input away.
        f.page.bit7_Click();
        f.page.HexTXT_ValueChanged(QStringLiteral("12"));
        f.page.DecTXT_ValueChanged(QStringLiteral("18"));
        QVERIFY(f.log().isEmpty());
        QCOMPARE(f.form().cursor().shape(), Qt::ArrowCursor);
        QVERIFY(f.page.HexTXT->isRefused());
        // Refusing a write to a read-only register is not a program failure.
        QCOMPARE(f.t.program.failureCount(), 0);

        // A writable register lifts it.
        f.select(0x00);
        hover(f.page.bit[2]);
        QCOMPARE(f.form().cursor().shape(), customPointer99().shape());
        // Drops the calls made by the selection, so the log below holds the write alone.
        f.t.bench().clearLog();
        f.page.HexTXT_ValueChanged(QStringLiteral("12"));
        QCOMPARE(f.log(), (QStringList{portBase, writeOf(0x00, 0x12)}));
        QVERIFY(!f.page.HexTXT->isRefused());
    }

    void typedValueIsWrittenOnceAndMirrored_data() {
        QTest::addColumn<bool>("hexBox");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("written");
        QTest::addColumn<QString>("mirror");
        // The mirror column is the same value in the other box's base: hex 1F is decimal 31.
        QTest::newRow("hex 1F") << true << "1F" << 0x1F << "31";
        QTest::newRow("hex lower case ff") << true << "ff" << 0xFF << "255";
        // Leading zeros count neither towards length nor value; the box keeps "000A" as typed
        // while the other one shows plain 10.
        QTest::newRow("hex leading zeros 000A") << true << "000A" << 0x0A << "10";
        QTest::newRow("hex 0") << true << "0" << 0x00 << "0";
        QTest::newRow("dec 31") << false << "31" << 0x1F << "1F";
        QTest::newRow("dec 255") << false << "255" << 0xFF << "FF";
        // Halves go to the even neighbour: 30.5 becomes 30 and 31.5 becomes 32. Rounding halves up
        // would turn the first into 31.
        QTest::newRow("dec 30.5 rounds to even") << false << "30.5" << 30 << "1E";
        QTest::newRow("dec 31.5 rounds to even") << false << "31.5" << 32 << "20";
        QTest::newRow("dec 254.6") << false << "254.6" << 255 << "FF";
    }
    void typedValueIsWrittenOnceAndMirrored() {
        QFETCH(bool, hexBox);
        QFETCH(QString, typed);
        QFETCH(int, written);
        QFETCH(QString, mirror);
        RegisterPageFixture f;
        f.select(0x48);
        // Another window reads 20h meanwhile: a typed value still goes to the selection.
        f.t.link().RegisterAddress = 0x20;
        ReadRegister(f.t.link());
        f.t.bench().clearLog();
        QorTXT *box = hexBox ? f.page.HexTXT : f.page.DecTXT;
        QorTXT *other = hexBox ? f.page.DecTXT : f.page.HexTXT;
        typeAndEnter(box, typed);
        // A single write is expected although both boxes change: filling in the mirror must not
        // count as an entry of its own.
        QCOMPARE(f.log(), (QStringList{portBase, writeOf(0x48, written)}));
        QCOMPARE(other->Text(), mirror);
        QCOMPARE(box->Text(), typed);
        QCOMPARE(f.digits(), QStringLiteral("%1").arg(written, 8, 2, QLatin1Char('0')));
        QCOMPARE(f.page.current_reg_address_label->text(), QStringLiteral("48"));
        QCOMPARE(f.page.WriteInProgress, int16_t(0));
        // Leaving either box afterwards writes nothing more.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        // sendEvent delivers the focus-out straight to the box and returns when it is handled, so
        // the window needs no real focus.
        QApplication::sendEvent(other, &out);
        QApplication::sendEvent(box, &out);
        QCOMPARE(f.log().size(), 2);
        QCOMPARE(f.chip().reg(0x48), uint8_t(written));
    }

    void enterWritesTheSameValueAgain_data() {
        QTest::addColumn<bool>("hexBox");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("written");
        QTest::newRow("dec 200") << false << "200" << 200;
        QTest::newRow("hex C8") << true << "C8" << 200;
    }
    void enterWritesTheSameValueAgain() {
        QFETCH(bool, hexBox);
        QFETCH(QString, typed);
        QFETCH(int, written);
        RegisterPageFixture f;
        QorTXT *box = hexBox ? f.page.HexTXT : f.page.DecTXT;
        // After an entry this box holds the same value in the other base, C8 for 200, so Enter in
        // it writes 200 as well.
        QorTXT *mirror = hexBox ? f.page.DecTXT : f.page.HexTXT;
        f.select(0x19);
        f.t.bench().clearLog();
        typeAndEnter(box, typed);
        f.select(0x1A);
        // The text is identical to the previous entry but the target is now 1Ah. Skipping
        // unchanged text would leave that register unwritten.
        typeAndEnter(box, typed);
        // Enter alone, in the box typed into and in the mirrored one, is an entry too.
        QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClick(mirror, Qt::Key_Return);
        // Leaving the boxes afterwards writes nothing more.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box, &out);
        QApplication::sendEvent(mirror, &out);
        // The log also contains the second selection's calls and the port settings, so only the
        // writes are kept: one to 19h and three to 1Ah.
        const QStringList writes = f.log().filter(QStringLiteral(".WriteByte("));
        QCOMPARE(writes, (QStringList{writeOf(0x19, written), writeOf(0x1A, written), writeOf(0x1A, written),
                                      writeOf(0x1A, written)}));
        QCOMPARE(f.page.WriteInProgress, int16_t(0));
    }

    void beforeAnySelectionATypedValueGoesToRegister00() {
        RegisterPageFixture f;
        // The link address must not matter here: without a selection the typed value goes to 00h,
        // not to 33h.
        f.t.link().RegisterAddress = 0x33;
        f.page.HexTXT_ValueChanged(QStringLiteral("5"));
        // The log was not cleared first, so this also requires that building the page makes no bus
        // call.
        QCOMPARE(f.log(), (QStringList{portBase, writeOf(0x00, 0x05)}));
    }

    void refusedEntriesWriteNothing_data() {
        QTest::addColumn<bool>("hexBox");
        QTest::addColumn<QString>("typed");
        // Hex 100 is 256, the first value that no longer fits into a byte.
        QTest::newRow("hex 100") << true << "100";
        QTest::newRow("hex 1FF") << true << "1FF";
        QTest::newRow("hex G1") << true << "G1";
        QTest::newRow("hex -1") << true << "-1";
        QTest::newRow("hex 0x10") << true << "0x10";
        QTest::newRow("hex empty") << true << "";
        QTest::newRow("hex blank") << true << " ";
        // Unicode has digits beyond 0 to 9, which a general digit test would accept; only the
        // ASCII ones count as input.
        QTest::newRow("hex fullwidth digit") << true << QStringLiteral("\uFF11");
        QTest::newRow("hex Arabic-Indic digits") << true << QStringLiteral("\u0661\u0662");
        QTest::newRow("dec 256") << false << "256";
        // The range is judged after rounding: 255.5 goes to the even 256 and is too large, while
        // 254.6 is accepted as 255.
        QTest::newRow("dec 255.5 rounds to 256") << false << "255.5";
        QTest::newRow("dec -1") << false << "-1";
        QTest::newRow("dec +5") << false << "+5";
        // Rounding would give 0, which fits, but a sign is refused before the value matters.
        QTest::newRow("dec -0.4") << false << "-0.4";
        QTest::newRow("dec abc") << false << "abc";
        QTest::newRow("dec 1F") << false << "1F";
        // Read as a floating-point number this would be 100; exponents are not accepted.
        QTest::newRow("dec 1e2") << false << "1e2";
        QTest::newRow("dec empty") << false << "";
        QTest::newRow("dec fullwidth digit") << false << QStringLiteral("\uFF11");
        // Larger than a 64-bit integer can hold, so it must be refused rather than wrapped into
        // the valid range.
        QTest::newRow("dec 99999999999999999999") << false << "99999999999999999999";
    }
    void refusedEntriesWriteNothing() {
        QFETCH(bool, hexBox);
        QFETCH(QString, typed);
        RegisterPageFixture f;
        f.select(0x48);
        f.t.bench().clearLog();
        QorTXT *box = hexBox ? f.page.HexTXT : f.page.DecTXT;
        QorTXT *other = hexBox ? f.page.DecTXT : f.page.HexTXT;
        const QString otherBefore = other->Text();
        // Sets the text and calls the slot without key events, which also works for characters
        // that are awkward to type.
        box->setText(typed);
        if (hexBox)
            f.page.HexTXT_ValueChanged(typed);
        else
            f.page.DecTXT_ValueChanged(typed);
        QVERIFY(f.log().isEmpty());
        QVERIFY(box->isRefused());
        QVERIFY(!box->toolTip().isEmpty());
        // The refused text stays in its box for the user to correct, and the other box keeps its
        // last good value.
        QCOMPARE(box->Text(), typed);
        QCOMPARE(other->Text(), otherBefore);
        QCOMPARE(f.t.program.failureCount(), 0);
        // The next valid entry lifts the refusal.
        if (hexBox)
            f.page.HexTXT_ValueChanged(QStringLiteral("7"));
        else
            f.page.DecTXT_ValueChanged(QStringLiteral("7"));
        QVERIFY(!box->isRefused());
        // The log was cleared before the refused entry, so these two lines are the valid entry's
        // alone.
        QCOMPARE(f.log(), (QStringList{portBase, writeOf(0x48, 0x07)}));
    }

    void failingWriteLeavesNoWriteInProgress() {
        RegisterPageFixture f;
        f.select(0x48);
        // The fault covers one call: the second entry below succeeds without it being lifted.
        f.t.bench().failOperation(QStringLiteral("WriteByte"));
        f.page.DecTXT_ValueChanged(QStringLiteral("200"));
        QCOMPARE(f.page.WriteInProgress, int16_t(0));
        QCOMPARE(f.t.program.failureCount(), 1);
        QVERIFY(f.form().FailureLBL->text().contains(QStringLiteral("DecTXT_ValueChanged")));
        // The digits show the register read, not the value that never arrived.
        f.t.link().ReadData = 0x03;
        // Draws from the link's read data, 03h here; the failed entry of 200 would have shown
        // 11001000.
        f.page.UpdateBitDisplay();
        QCOMPARE(f.digits(), QStringLiteral("00000011"));
        f.t.bench().clearLog();
        f.page.DecTXT_ValueChanged(QStringLiteral("200"));
        QCOMPARE(f.log(), (QStringList{portBase, writeOf(0x48, 200)}));
    }
};

// Creates a QApplication, which the widgets and the events sent above need.
QTEST_MAIN(TestRegisterWriting)
#include "tst_registerwriting.moc"

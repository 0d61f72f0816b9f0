/*
 * Drives the block page against a simulated chip and checks both sides of a transfer: the calls
 * the bench's log recorded, and what the labels, boxes and lamp show afterwards. A test builds its
 * own Bench, sets registers or EEPROM cells and page entries, clears the log if that setup wrote
 * to it, then presses a button or calls its handler directly. The free helpers build the expected
 * log fragments and label texts, so the comparisons cover the order of calls as well as their
 * arguments. Faults, where a test needs them, are armed on the bench before the transfer and are
 * used up by the first matching call.
 */
#include "ModalAnswer.h"
#include "TestProgram.h"

#include "device/Numeric.h"
#include "mainwindow/MainForm.h"
#include "platform/controls/QorTXT.h"
#include "registers/BlockPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {

// A program whose link Finish committed on the printer-port board at 58h,
// with the block page loaded and the log cleared.
struct Bench {
    // Owns the whole program. page and chip below are plain pointers to objects reached through
    // it, so they are valid only as long as this member lives.
    TestProgram t;
    BlockPage *page = nullptr;
    SimChip *chip = nullptr;

    // The link has to be committed before the page is used. The log is cleared last, because
    // several tests require it to be empty or to match from its first entry.
    Bench() {
        chip = &commitBoardLink(t.program);
        page = t.program.mainForm().BlockReadCRCPanel;
        t.bench().clearLog();
    }
    // The bus object the page itself talks to. After a transfer its ReadBuffer, PECData and
    // FinalPEC hold the raw results, against which the tests compare the labels.
    PortSMBus &bus() { return t.program.portIO().parallelPortAdapter().portSMBus(); }
    QStringList log() const { return const_cast<TestProgram &>(t).bench().logText(); }
    // Reduces the log to object and operation, dropping arguments and results. That lets a test
    // check the order of calls whose values depend on the data: "PortSMBus.WriteByte(58,13,81)"
    // becomes "PortSMBus.WriteByte", while a property assignment keeps its equals sign, as in
    // "PortSMBus.ByteDelay=".
    QStringList operations() const {
        QStringList ops;
        for (const BusCall &c : const_cast<TestProgram &>(t).bench().log())
            ops << c.object + QLatin1Char('.') + c.operation;
        return ops;
    }
    // Puts the text in without key events or Enter, so entries the keyboard filter would drop, or
    // that are out of range, can reach the button handlers.
    void setLowByte(const QString &text) { page->LowByteTXT->setText(text); }
    // Takes a plain number, while the box shows and reads hex: 32 here appears as "20".
    void setByteCount(int n) { page->ByteCountTXT->setValue(n); }
};

// Log of placing the start position for a register transfer: the start register is read and the
// same value written back, then the block offset is set to 0. value must therefore be what the
// chip holds at low; with (0x40, 0x33) the list has ReadByte(58,40)->33 followed by
// WriteByte(58,40,33).
QStringList ramStart(uint8_t low, uint8_t value) {
    const QString l = num::hex(low), v = num::hex(value);
    return {"PortIO.Medium->0", "PortSMBus.SlaveAddress->58", "PortSMBus.ReadByte(58," + l + ")->" + v,
            "PortIO.Medium->0", "PortSMBus.SlaveAddress->58", "PortSMBus.WriteByte(58," + l + "," + v + ")",
            "PortSMBus.BlockOffset=0"};
}

// Log of one read of register 13h, including the slave address selection that precedes it. The
// value is what the chip answers.
QStringList controlRead(uint8_t value) {
    return {"PortSMBus.SlaveAddress->58", "PortSMBus.ReadByte(58,13)->" + num::hex(value)};
}

// Log of one write to register 13h. In these tests 81h is the value for read mode and 82h the one
// for write mode.
QStringList controlWrite(uint8_t value) {
    return {"PortSMBus.SlaveAddress->58", "PortSMBus.WriteByte(58,13," + num::hex(value) + ")"};
}

// Both ends are included, and labels are counted from 1 to match the page's numbering, which is
// why the array has one more element than a block has bytes.
QStringList texts(const std::array<QLabel *, BlockPage::BlockSize + 1> &labels, int from, int to) {
    QStringList out;
    for (int k = from; k <= to; ++k)
        out << labels[k]->text();
    return out;
}

// Indexes here count from 0, unlike the labels. The cast matters because QByteArray holds char,
// which may be signed: without it a byte such as E0h could turn into a negative number before it
// is formatted.
QStringList hexList(const QByteArray &bytes, int from, int to) {
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << num::hex(uint8_t(bytes.at(i)));
    return out;
}

// The same for the check bytes, which come as a vector of unsigned bytes and need no cast.
QStringList hexList(const QVector<uint8_t> &bytes, int from, int to) {
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << num::hex(bytes.at(i));
    return out;
}

// Three dashes are what a result label shows while it has no value.
QStringList dashes(int count) { return QStringList(count, QStringLiteral("---")); }

// Each listed call (as the log writes it, without its result) fails once.
void failCalls(SimBench &bench, const QStringList &calls) {
    // The predicate is kept by the bench and runs later, during the transfer, so it holds its own
    // copy of the text; a reference to the loop variable would dangle by then. The match is on the
    // exact call with its arguments, so "PortSMBus.ByteDelay=0" does not catch ByteDelay=1.
    for (const QString &call : calls)
        bench.failWhen([call](const BusCall &c) { return c.toString() == call; });
}

// Sends real key events, so the box's key handling and its reaction to Enter both run, which
// setText alone would not trigger. An empty text leaves just the Enter on a cleared box.
void typeAndEnter(QorTXT *box, const QString &text) {
    box->clear();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

// Element 0 of the result belongs to label 1, which lines it up with firstEnabled.
QList<bool> enabledStates(const std::array<QLabel *, BlockPage::BlockSize + 1> &labels) {
    QList<bool> out;
    for (int k = 1; k <= BlockPage::BlockSize; ++k)
        out << labels[k]->isEnabled();
    return out;
}

// The pattern expected for a byte count of n: firstEnabled(5) gives five true values followed by
// false ones. Comparing whole lists also catches a label enabled beyond the count.
QList<bool> firstEnabled(int n) {
    QList<bool> out;
    for (int k = 1; k <= BlockPage::BlockSize; ++k)
        out << (k <= n);
    return out;
}

} // namespace

// Qt Test runs the private slots as tests and repeats one for each row its matching _data slot
// supplies. Every test makes its own Bench, so chip contents, faults, log and failure count start
// afresh.
class TestBlockPage : public QObject {
    Q_OBJECT
private slots:
    void blockReadOfRegisters_data() {
        QTest::addColumn<bool>("pec");
        QTest::newRow("without PEC") << false;
        QTest::newRow("with PEC") << true;
    }
    // Reads 32 registers and follows the bytes from the chip through the bus buffer to the labels.
    // The PEC row differs in that three more results are fetched and the check byte labels and
    // lamp are filled; without PEC they keep their starting look.
    void blockReadOfRegisters() {
        QFETCH(bool, pec);
        Bench b;
        // Fills 40h to 5Fh with distinct values, so a shifted or swapped byte shows up. The last
        // one is 10h + 7 * 31 = E9h, which still fits a byte.
        for (int k = 0; k < 32; ++k)
            b.chip->setReg(uint8_t(0x40 + k), uint8_t(0x10 + 7 * k));
        b.setLowByte("40");
        b.page->UsePECCHK->setChecked(pec);
        // A read does not go by this entry: all 32 bytes arrive, and the box is expected to show
        // 20 (hex) afterwards.
        b.page->ByteCountTXT->setText("5");
        // Changing the PEC box can itself log a UsePEC assignment, which would shift the
        // comparison from the first entry below.
        b.t.bench().clearLog();

        b.page->BlockReadCMD->click();

        // Burst mode has to be on before the start position is set, and UsePEC is set after it,
        // directly before the block read.
        QStringList expected{"ParallelPortAdapter.BurstMode=1"};
        expected << ramStart(0x40, 0x10) << QString("PortSMBus.UsePEC=%1").arg(pec ? 1 : 0)
                 << "PortSMBus.BlockRead(AA,A)";
        QStringList ops = b.operations();
        QCOMPARE(b.log().mid(0, expected.size()), expected);
        // From here on only the operation names are compared, as the logged results depend on the
        // data and check bytes. Burst mode goes off last, after the results have been fetched.
        QStringList tail{"PortSMBus.ReadBuffer"};
        if (pec)
            tail << "PortSMBus.PECData" << "PortSMBus.FinalPEC" << "PortSMBus.PECOK";
        tail << "PortSMBus.ByteDelay=" << "ParallelPortAdapter.BurstMode=";
        QCOMPARE(ops.mid(expected.size()), tail);
        QCOMPARE(b.log().last(2), QStringList({"PortSMBus.ByteDelay=0", "ParallelPortAdapter.BurstMode=0"}));
        QVERIFY(!b.t.bench().burstMode());

        QStringList data;
        for (int k = 0; k < 32; ++k)
            data << num::hex(uint8_t(0x10 + 7 * k));
        QCOMPARE(texts(b.page->ReadDataLBL, 1, 32), data);
        // The first two entries of the buffer come before the data, so label k shows entry k + 1:
        // label 1 is entry 2 and label 32 is entry 33.
        QCOMPARE(texts(b.page->ReadDataLBL, 1, 32), hexList(b.bus().ReadBuffer(), 2, 33));
        QCOMPARE(b.page->ByteCountTXT->Text(), QString("20"));
        QCOMPARE(b.page->AddPTRTXT->Text(), QString("A1"));
        // A read yields no check byte for the address pointer, so this label keeps its dashes even
        // with PEC on.
        QCOMPARE(b.page->AddrPtrFcsLBL->text(), QString("---"));
        QVERIFY(b.page->BlockReadCMD->isEnabled());
        for (int k = 1; k <= 32; ++k)
            QVERIFY(b.page->ReadDataLBL[k]->isEnabled());
        if (pec) {
            // Layout for a read: entry 0 belongs to the device address, entry 1 to the byte count
            // and entries 2 to 33 to the 32 data bytes. A write has one more entry in front of the
            // data.
            const QVector<uint8_t> checks = b.bus().PECData();
            QCOMPARE(texts(b.page->FcsLBL, 1, 32), hexList(checks, 2, 33));
            QCOMPARE(b.page->DeviceAddressFcsLBL->text(), num::hex(checks.at(0)));
            QCOMPARE(b.page->ByteCountFcsLBL->text(), num::hex(checks.at(1)));
            QCOMPARE(b.page->FinalPECLBL->text(), num::hex(uint16_t(b.bus().FinalPEC())));
            QCOMPARE(b.page->PECStatusLBL->text(), QString("PEC was OK"));
            QCOMPARE(b.page->lampColour(), BlockPage::lampGood());
        } else {
            QCOMPARE(texts(b.page->FcsLBL, 1, 32), dashes(32));
            QCOMPARE(b.page->FinalPECLBL->text(), QString("---"));
            QCOMPARE(b.page->DeviceAddressFcsLBL->text(), QString("---"));
            QCOMPARE(b.page->PECStatusLBL->text(), QString("PEC Status"));
            QCOMPARE(b.page->lampColour(), BlockPage::lampNeutral());
        }
        QCOMPARE(b.t.program.failureCount(), 0);
    }

    // With EEPROM access ticked, the start address joins the high byte from the list and the low
    // byte from the box: 83h and 10h give 8310h. Register 13h is set to 81h first, and the start
    // position is then placed by an EEPROM read instead of the register read and write-back.
    void blockReadOfEepromSwitchesToReadMode() {
        Bench b;
        for (int k = 0; k < 32; ++k)
            b.chip->setEeprom(uint16_t(0x8310 + k), uint8_t(0xA0 + k));
        b.page->AccessEEPROMCHK->setChecked(true);
        QVERIFY(b.page->EEPROMHighByteCOMBO->isEnabled());
        b.page->EEPROMHighByteCOMBO->setCurrentText("83");
        b.setLowByte("10");
        b.t.bench().clearLog();

        b.page->BlockReadCMD_Click();

        QStringList expected{"ParallelPortAdapter.BurstMode=1"};
        expected << controlWrite(0x81) << "PortEEPROM.EEPROMReadByte(83,10)->A0" << "PortSMBus.BlockOffset=0"
                 << "PortSMBus.UsePEC=0" << "PortSMBus.BlockRead(AA,A)";
        QCOMPARE(b.log().mid(0, expected.size()), expected);
        QCOMPARE(b.chip->reg(0x13), uint8_t(0x81));
        QCOMPARE(b.page->ReadDataLBL[1]->text(), QString("A0"));
        // The last cell, 832Fh, was filled with A0h + 31 = BFh.
        QCOMPARE(b.page->ReadDataLBL[32]->text(), QString("BF"));
    }

    // Register 13h starts at 81h, is switched to 82h for the write and stays there. This is the
    // difference from an EEPROM write, which ends by putting 81h back.
    void blockWriteOfRegistersLeavesWriteMode() {
        Bench b;
        b.chip->setReg(0x13, 0x81);
        b.chip->setReg(0x40, 0x33);
        b.page->UsePECCHK->setChecked(true);
        b.setLowByte("40");
        b.setByteCount(5);
        // Covers both ends of the byte range and one-digit entries. They are written in shortest
        // hex form because they are compared with num::hex of the registers further down.
        const QStringList values{"11", "22", "3", "FF", "0"};
        for (int k = 1; k <= 5; ++k)
            b.page->BlockWriteTXT[k]->setText(values[k - 1]);
        b.page->BlockWriteTXT[6]->setText("1FF"); // not in use
        b.t.bench().clearLog();

        b.page->BlockWriteCMD->click();

        QStringList expected{"PortSMBus.ByteDelay=1", "PortSMBus.UsePEC=1", "PortSMBus.EEPROMWriteMode=0"};
        // Register 13h is read twice before it is written, and the log is compared entry by entry,
        // so both reads belong in the list.
        expected << controlRead(0x81) << controlRead(0x81) << controlWrite(0x82) << ramStart(0x40, 0x33)
                 << "PortSMBus.BlockWrite(5)";
        QCOMPARE(b.log().mid(0, expected.size()), expected);
        QCOMPARE(b.operations().mid(expected.size()),
                 QStringList({"PortSMBus.PECData", "PortSMBus.FinalPEC", "PortSMBus.PECOK", "PortSMBus.ByteDelay=",
                              "PortSMBus.EEPROMWriteMode="}));
        QCOMPARE(b.log().last(2), QStringList({"PortSMBus.ByteDelay=0", "PortSMBus.EEPROMWriteMode=0"}));
        QCOMPARE(b.chip->reg(0x13), uint8_t(0x82));
        for (int k = 0; k < 5; ++k)
            QCOMPARE(num::hex(b.chip->reg(uint8_t(0x40 + k))), values[k]);

        const QVector<uint8_t> checks = b.bus().PECData();
        // Layout for a write: device address, address pointer and byte count take entries 0 to 2,
        // so label k shows entry k + 2. Five bytes use entries 3 to 7, and the remaining 27 labels
        // keep their dashes.
        QCOMPARE(texts(b.page->FcsLBL, 1, 5), hexList(checks, 3, 7));
        QCOMPARE(texts(b.page->FcsLBL, 6, 32), dashes(27));
        QCOMPARE(b.page->DeviceAddressFcsLBL->text(), num::hex(checks.at(0)));
        QCOMPARE(b.page->AddrPtrFcsLBL->text(), num::hex(checks.at(1)));
        QCOMPARE(b.page->ByteCountFcsLBL->text(), num::hex(checks.at(2)));
        QCOMPARE(b.page->FinalPECLBL->text(), num::hex(uint16_t(b.bus().FinalPEC())));
        QCOMPARE(b.page->PECStatusLBL->text(), QString("PEC was OK"));
        QCOMPARE(b.page->lampColour(), BlockPage::lampGood());
        QCOMPARE(b.page->AddPTRTXT->Text(), QString("A0"));
        // Read labels armed for the byte count: 1..5 in use.
        for (int k = 1; k <= 32; ++k) {
            QCOMPARE(b.page->ReadDataLBL[k]->isEnabled(), k <= 5);
            QCOMPARE(b.page->ReadDataLBL[k]->text(), QString("---"));
        }
        QVERIFY(b.page->BlockReadCMD->isEnabled() && b.page->BlockWriteCMD->isEnabled());
        QCOMPARE(b.t.program.failureCount(), 0);
    }

    // A full block of 32 bytes goes to 9FC0h to 9FDFh. Register 13h has to be 82h while the block
    // is written and 81h again at the end.
    void blockWriteOfEepromGoesBackToReadMode() {
        Bench b;
        b.chip->setReg(0x13, 0x81);
        b.page->AccessEEPROMCHK->setChecked(true);
        b.page->EEPROMHighByteCOMBO->setCurrentText("9F");
        b.setLowByte("C0");
        b.setByteCount(32);
        for (int k = 1; k <= 32; ++k)
            b.page->BlockWriteTXT[k]->setValue(k * 3);
        b.t.bench().clearLog();

        b.page->BlockWriteCMD_Click();

        // The differences from a register write are EEPROMWriteMode=1 here and an EEPROM read for
        // the start position.
        QStringList expected{"PortSMBus.ByteDelay=1", "PortSMBus.UsePEC=0", "PortSMBus.EEPROMWriteMode=1"};
        expected << controlRead(0x81) << controlRead(0x81) << controlWrite(0x82);
        QCOMPARE(b.log().mid(0, expected.size()), expected);
        QCOMPARE(b.operations().mid(expected.size()),
                 QStringList({"PortEEPROM.EEPROMReadByte", "PortSMBus.BlockOffset=", "PortSMBus.BlockWrite",
                              "PortSMBus.SlaveAddress", "PortSMBus.WriteByte", "PortSMBus.ByteDelay=",
                              "PortSMBus.EEPROMWriteMode="}));
        // The put-back of 13h comes before the byte delay and write mode are reset. It makes two
        // log entries, slave address and write, hence the last four.
        QCOMPARE(b.log().last(4), controlWrite(0x81) + QStringList({"PortSMBus.ByteDelay=0", "PortSMBus.EEPROMWriteMode=0"}));
        // The log shows the count in hex, so 20 stands for 32 bytes.
        QVERIFY(b.log().contains("PortSMBus.BlockWrite(20)"));
        QCOMPARE(b.chip->reg(0x13), uint8_t(0x81));
        // Box 1 goes to the start address itself, therefore k - 1. The largest value is 32 * 3 =
        // 96, well within a byte.
        for (int k = 1; k <= 32; ++k)
            QCOMPARE(b.chip->eeprom(uint16_t(0x9FC0 + k - 1)), uint8_t(k * 3));
        QCOMPARE(texts(b.page->FcsLBL, 1, 32), dashes(32));
    }

    void writeProtectRefusesTheBlockWrite() {
        Bench b;
        // 89h is 81h with bit 3 set as well; with that bit set the page refuses an EEPROM write.
        b.chip->setReg(0x13, 0x89);
        b.chip->setEeprom(0x8000, 0x5A);
        b.page->AccessEEPROMCHK->setChecked(true);
        b.page->UsePECCHK->setChecked(true);
        b.setByteCount(1);
        b.page->BlockWriteTXT[1]->setText("12");
        b.t.bench().clearLog();
        // The counter is not tied to a Bench, so the test looks at the increase instead of the
        // total.
        const int before = modal::answered();
        QString title, text;
        // Has to be armed before the click: the message is modal, and the click does not return
        // until something presses its button.
        modal::readAndPressOnNext(&title, &text, "OKCMD");

        b.page->BlockWriteCMD->click();

        QCOMPARE(modal::answered() - before, 1);
        QCOMPARE(title, QString("Error"));
        QCOMPARE(text, QString("The EEPROM write protect bit is set, the EEPROM cannot be written to."));
        QStringList expected{"PortSMBus.ByteDelay=1", "PortSMBus.UsePEC=1", "PortSMBus.EEPROMWriteMode=1"};
        expected << controlRead(0x89) << controlRead(0x89) << controlWrite(0x81) << "PortSMBus.ByteDelay=0"
                 << "PortSMBus.EEPROMWriteMode=0";
        // The whole log is compared here, not just its start. That proves no start position and no
        // BlockWrite was sent, while 13h, the byte delay and the write mode were still handled at
        // the end.
        QCOMPARE(b.log(), expected);
        QCOMPARE(b.chip->eeprom(0x8000), uint8_t(0x5A));
        QCOMPARE(b.page->PECStatusLBL->text(), QString("Please Wait...."));
        QCOMPARE(texts(b.page->FcsLBL, 1, 32), dashes(32));
        QCOMPARE(b.page->FinalPECLBL->text(), QString("---"));
        QVERIFY(b.page->BlockReadCMD->isEnabled() && b.page->BlockWriteCMD->isEnabled());
    }

    void corruptedCheckByteShowsPecFailed_data() {
        QTest::addColumn<bool>("write");
        QTest::newRow("read") << false;
        QTest::newRow("write") << true;
    }
    // Runs on the page's starting values, which are enough for either kind of transfer. A wrong
    // check byte is a result and not a failed call, so it shows in the status text and lamp.
    void corruptedCheckByteShowsPecFailed() {
        QFETCH(bool, write);
        Bench b;
        b.page->UsePECCHK->setChecked(true);
        // Spoils one transfer only, so the second one needs no reset on the bench.
        b.t.bench().corruptNextPEC();
        if (write)
            b.page->BlockWriteCMD_Click();
        else
            b.page->BlockReadCMD_Click();
        QCOMPARE(b.page->PECStatusLBL->text(), QString("PEC Failed"));
        QCOMPARE(b.page->lampColour(), BlockPage::lampBad());
        QVERIFY(!b.bus().PECOK());
        // The next transfer is right again; unticking the box puts the lamp back to grey.
        b.page->BlockReadCMD_Click();
        QCOMPARE(b.page->PECStatusLBL->text(), QString("PEC was OK"));
        b.page->UsePECCHK->setChecked(false);
        QCOMPARE(b.page->lampColour(), BlockPage::lampNeutral());
        QCOMPARE(b.page->PECStatusLBL->text(), QString());
        // Unticking the box reaches the bus at once, without waiting for the next transfer.
        QVERIFY(b.log().endsWith("PortSMBus.UsePEC=0"));
    }

    // Entries and expected counts are hex: 40 is 64 bytes and is cut to 20, which is 32. A
    // committed row is typed and confirmed with Enter; the others are set as text, so the write
    // itself has to bring the number into range.
    void byteCountIsHeldToOneToThirtyTwo_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("committed");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("boxAfter");
        QTest::newRow("0 raised to 1") << "0" << false << "1" << "1";
        QTest::newRow("40 typed") << "40" << true << "20" << "20";
        QTest::newRow("40 not committed") << "40" << false << "20" << "20";
        QTest::newRow("huge not committed") << "FFFFFFFFFF" << false << "20" << "20";
        QTest::newRow("5") << "5" << false << "5" << "5";
    }
    void byteCountIsHeldToOneToThirtyTwo() {
        QFETCH(QString, entry);
        QFETCH(bool, committed);
        QFETCH(QString, written);
        QFETCH(QString, boxAfter);
        Bench b;
        QorTXT *box = b.page->ByteCountTXT;
        // Enter alone already corrects the box and arms the labels, without any bus traffic.
        if (committed) {
            box->clear();
            QTest::keyClicks(box, entry);
            QTest::keyClick(box, Qt::Key_Return);
            QCOMPARE(box->Text(), QString("20"));
            for (int k = 1; k <= 32; ++k)
                QVERIFY(b.page->ReadDataLBL[k]->isEnabled());
            QVERIFY(b.log().isEmpty());
        } else {
            // The ten-digit row does not fit in 32 bits, so the limit has to be applied before the
            // number is narrowed to an int.
            box->setText(entry);
        }
        b.page->BlockWriteCMD_Click();
        QVERIFY(b.log().contains("PortSMBus.BlockWrite(" + written + ")"));
        QCOMPARE(box->Text(), boxAfter);
        // The write arms the read labels for the corrected count: an entry of 0 becomes 1 and
        // leaves only label 1 enabled.
        const int n = int(box->Value());
        for (int k = 1; k <= 32; ++k)
            QCOMPARE(b.page->ReadDataLBL[k]->isEnabled(), k <= n);
        QCOMPARE(b.t.program.failureCount(), 0);
    }

    // The fill draws values from 0 to FEh. 200 rounds of 32 boxes give 6400 draws, enough to
    // examine both limits of the range.
    void randomDataFillNeverGivesFF() {
        Bench b;
        int highest = 0;
        QStringList first;
        for (int round = 0; round < 200; ++round) {
            b.page->RandDataFillCMD->click();
            for (int k = 1; k <= 32; ++k) {
                const double v = b.page->BlockWriteTXT[k]->Value();
                QVERIFY(v >= 0 && v <= 0xFE);
                highest = std::max(highest, int(v));
            }
            // Only the first fill is kept, for comparison with the first fill of a second program.
            if (round == 0)
                for (int k = 1; k <= 32; ++k)
                    first << b.page->BlockWriteTXT[k]->Text();
        }
        // Guards against a range that is too narrow: a fill that only gave small numbers would
        // pass the check above.
        QVERIFY(highest >= 0xF0);
        // An unseeded source: a fresh program draws the same first fill.
        Bench again;
        // The first program is still alive and has drawn 6400 numbers by now, so equal fills also
        // show that the two programs do not share one random source.
        again.page->RandDataFillCMD->click();
        QStringList second;
        for (int k = 1; k <= 32; ++k)
            second << again.page->BlockWriteTXT[k]->Text();
        QCOMPARE(second, first);
        QVERIFY(b.log().isEmpty());
    }

    void readDataFillCopiesTheLabels() {
        Bench b;
        // Gives E0h down to C1h: distinct values of two hex digits, so box and label texts can be
        // compared directly.
        for (int k = 0; k < 32; ++k)
            b.chip->setReg(uint8_t(0x40 + k), uint8_t(0xE0 - k));
        b.setLowByte("40");
        b.page->BlockReadCMD_Click();
        b.page->ReadDataFillCMD->click();
        for (int k = 1; k <= 32; ++k)
            QCOMPARE(b.page->BlockWriteTXT[k]->Text(), b.page->ReadDataLBL[k]->text());
        QCOMPARE(b.page->BlockWriteTXT[1]->Text(), QString("E0"));

        // Once the labels are cleared they hold dashes, which are no number; filling from them has
        // to give 0 in the boxes and not keep the earlier bytes.
        b.page->ClearReadCMD->click();
        QCOMPARE(texts(b.page->ReadDataLBL, 1, 32), dashes(32));
        b.page->ReadDataFillCMD->click();
        for (int k = 1; k <= 32; ++k)
            QCOMPARE(b.page->BlockWriteTXT[k]->Value(), 0.0);
    }

    // Only the check byte labels are cleared. The verdict of the last transfer and the data it
    // read stay on show.
    void clearFcsLeavesLampAndStatus() {
        Bench b;
        b.page->UsePECCHK->setChecked(true);
        b.page->BlockReadCMD_Click();
        b.page->ClearFcsCMD->click();
        QCOMPARE(texts(b.page->FcsLBL, 1, 32), dashes(32));
        for (QLabel *l : {b.page->DeviceAddressFcsLBL, b.page->AddrPtrFcsLBL, b.page->ByteCountFcsLBL,
                          b.page->FinalPECLBL})
            QCOMPARE(l->text(), QString("---"));
        QCOMPARE(b.page->PECStatusLBL->text(), QString("PEC was OK"));
        QCOMPARE(b.page->lampColour(), BlockPage::lampGood());
        QVERIFY(b.page->ReadDataLBL[1]->text() != "---");
    }

    // badBox is the number of the faulty data box, counted from 1; 0 means that the low byte is
    // the faulty entry.
    void entriesThatAreNoByteAreRefusedBeforeAnyTraffic_data() {
        QTest::addColumn<bool>("write");
        QTest::addColumn<QString>("lowByte");
        QTest::addColumn<int>("badBox");
        QTest::addColumn<QString>("badText");
        QTest::newRow("read, low byte 100") << false << "100" << 0 << "";
        QTest::newRow("write, low byte 1FF") << true << "1FF" << 0 << "";
        QTest::newRow("write, low byte empty") << true << "" << 0 << "";
        QTest::newRow("write, data byte 3 is 100") << true << "0" << 3 << "100";
        QTest::newRow("write, data byte 5 not hex") << true << "0" << 5 << "1G";
    }
    void entriesThatAreNoByteAreRefusedBeforeAnyTraffic() {
        QFETCH(bool, write);
        QFETCH(QString, lowByte);
        QFETCH(int, badBox);
        QFETCH(QString, badText);
        Bench b;
        b.setLowByte(lowByte);
        // Puts data boxes 3 and 5 within the count, 5 being the last one in use. A bad entry
        // beyond the count does not stop a write.
        b.setByteCount(5);
        if (badBox)
            b.page->BlockWriteTXT[badBox]->setText(badText);
        if (write)
            b.page->BlockWriteCMD->click();
        else
            b.page->BlockReadCMD->click();
        // An empty log means that the entries are checked before the first bus call, so not even
        // the byte delay or burst mode was touched.
        QVERIFY(b.log().isEmpty());
        // Only the box at fault is marked: with a bad data byte the low byte must stay unmarked.
        QCOMPARE(b.page->LowByteTXT->isRefused(), badBox == 0);
        if (badBox)
            QVERIFY(b.page->BlockWriteTXT[badBox]->isRefused());
        QCOMPARE(b.t.program.failureCount(), 1);
        QVERIFY(b.t.program.lastFailure().contains("nothing was sent"));
        QVERIFY(b.page->BlockReadCMD->isEnabled() && b.page->BlockWriteCMD->isEnabled());

        // Corrected, the transfer runs and the mark goes.
        b.setLowByte("0");
        if (badBox)
            b.page->BlockWriteTXT[badBox]->setText("7");
        if (write)
            b.page->BlockWriteCMD->click();
        else
            b.page->BlockReadCMD->click();
        QVERIFY(!b.log().isEmpty());
        QVERIFY(!b.page->LowByteTXT->isRefused());
        if (badBox)
            QVERIFY(!b.page->BlockWriteTXT[badBox]->isRefused());
        // Still the one failure from the refused attempt, so the corrected transfer added none.
        QCOMPARE(b.t.program.failureCount(), 1);
    }

    // The keys g and - are dropped and f becomes upper case, so "3g-f" ends up as "3F". The filter
    // acts on keys; text set by the program gets past it.
    void lowByteKeysAreFiltered() {
        Bench b;
        b.page->LowByteTXT->clear();
        QTest::keyClicks(b.page->LowByteTXT, "3g-f");
        QCOMPARE(b.page->LowByteTXT->Text(), QString("3F"));
    }

    // Faults are chosen by operation name, so the first call of that name fails. For ReadByte that
    // is the start position in a register read, but the first read of 13h in a write.
    void failingCallEndsTheTransferAndRestoresThePage_data() {
        QTest::addColumn<bool>("write");
        QTest::addColumn<QString>("operation");
        QTest::newRow("read: BlockRead") << false << "BlockRead";
        QTest::newRow("read: start position") << false << "ReadByte";
        QTest::newRow("write: BlockWrite") << true << "BlockWrite";
        QTest::newRow("write: protect test") << true << "ReadByte";
    }
    void failingCallEndsTheTransferAndRestoresThePage() {
        QFETCH(bool, write);
        QFETCH(QString, operation);
        Bench b;
        b.t.bench().failOperation(operation);
        if (write)
            b.page->BlockWriteCMD_Click();
        else
            b.page->BlockReadCMD_Click();
        QCOMPARE(b.t.program.failureCount(), 1);
        QVERIFY(b.page->BlockReadCMD->isEnabled() && b.page->BlockWriteCMD->isEnabled());
        QVERIFY(!b.t.bench().burstMode());
        // After a failure, read and write share the same three closing calls, whether or not the
        // transfer had changed the setting. A read that succeeds ends differently, with ByteDelay
        // and then BurstMode.
        QCOMPARE(b.log().last(3), QStringList({"ParallelPortAdapter.BurstMode=0", "PortSMBus.ByteDelay=0",
                                               "PortSMBus.EEPROMWriteMode=0"}));
        // The results must not be fetched after the failure, as they would not belong to this
        // transfer.
        QVERIFY(!b.operations().contains(write ? "PortSMBus.PECData" : "PortSMBus.ReadBuffer"));
        const QString failure = b.t.program.lastFailure();
        QVERIFY(failure.startsWith(write ? "BlockWriteCMD_Click" : "BlockReadCMD_Click"));

        // The page is usable again.
        b.page->BlockReadCMD_Click();
        QCOMPARE(b.t.program.failureCount(), 1);
    }

    // "failing" lists the exact calls to fail, "line" is the end of the failure text shown, and
    // "control" is what 13h must hold afterwards. The first failure leads the text, and failed
    // clean-up calls follow in the order they were tried.
    void failedTransferLeavesNoStaleResultAndTriesEveryCleanUp_data() {
        QTest::addColumn<bool>("write");
        QTest::addColumn<bool>("eeprom");
        QTest::addColumn<QStringList>("failing");
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("control");
        // The count of 20 (hex) is the page's starting value, as these rows do not set one. The
        // put-back is the write of 81h to 13h that ends an EEPROM write.
        const QString blockWrite = "PortSMBus.BlockWrite(20)", putBack = "PortSMBus.WriteByte(58,13,81)";
        const QString burstOff = "ParallelPortAdapter.BurstMode=0";
        QTest::newRow("EEPROM write, BlockWrite fails")
            << true << true << QStringList{blockWrite} << "BlockWriteCMD_Click: " + blockWrite + " failed" << 0x81;
        // Address 80,0 comes from the starting entries of the high byte list and the low byte box.
        QTest::newRow("EEPROM write, start position fails")
            << true << true << QStringList{"PortEEPROM.EEPROMReadByte(80,0)"}
            << "BlockWriteCMD_Click: PortEEPROM.EEPROMReadByte(80,0) failed" << 0x81;
        // With the put-back failing too, 13h keeps the 82h it was given for the write.
        QTest::newRow("EEPROM write, BlockWrite and the put-back fail")
            << true << true << QStringList{blockWrite, putBack}
            << "BlockWriteCMD_Click: " + blockWrite + " failed; clean-up also failed: " + putBack + " failed" << 0x82;
        QTest::newRow("EEPROM write, every clean-up call fails")
            << true << true
            << QStringList{blockWrite, putBack, burstOff, "PortSMBus.ByteDelay=0", "PortSMBus.EEPROMWriteMode=0"}
            << "BlockWriteCMD_Click: " + blockWrite + " failed; clean-up also failed: " + putBack + " failed; " +
                   burstOff + " failed; PortSMBus.ByteDelay=0 failed; PortSMBus.EEPROMWriteMode=0 failed"
            << 0x82;
        QTest::newRow("RAM write, BlockWrite fails: 13h stays in write mode")
            << true << false << QStringList{blockWrite} << "BlockWriteCMD_Click: " + blockWrite + " failed" << 0x82;
        QTest::newRow("read, BlockRead and burst mode off fail")
            << false << false << QStringList{"PortSMBus.BlockRead(AA,A)", burstOff}
            << "BlockReadCMD_Click: PortSMBus.BlockRead(AA,A) failed; clean-up also failed: " + burstOff + " failed"
            << 0x81;
        QTest::newRow("EEPROM read, BlockRead fails")
            << false << true << QStringList{"PortSMBus.BlockRead(AA,A)"}
            << "BlockReadCMD_Click: PortSMBus.BlockRead(AA,A) failed" << 0x81;
    }
    void failedTransferLeavesNoStaleResultAndTriesEveryCleanUp() {
        QFETCH(bool, write);
        QFETCH(bool, eeprom);
        QFETCH(QStringList, failing);
        QFETCH(QString, line);
        QFETCH(int, control);
        Bench b;
        b.chip->setReg(0x13, 0x81);
        b.page->UsePECCHK->setChecked(true);
        b.page->BlockReadCMD_Click(); // an earlier result: "PEC was OK", green
        QCOMPARE(b.page->lampColour(), BlockPage::lampGood());
        b.page->AccessEEPROMCHK->setChecked(eeprom);
        b.t.bench().clearLog();
        // Armed only after the earlier read: that read ends with ByteDelay=0 and BurstMode=0 as
        // well, and would use up faults meant for the transfer under test.
        failCalls(b.t.bench(), failing);

        if (write)
            b.page->BlockWriteCMD_Click();
        else
            b.page->BlockReadCMD_Click();

        // The earlier "PEC was OK" and green lamp must not survive, or they would look like the
        // verdict on the failed transfer.
        QCOMPARE(b.page->PECStatusLBL->text(), QString("PEC Status"));
        QCOMPARE(b.page->lampColour(), BlockPage::lampNeutral());
        QVERIFY(b.page->BlockReadCMD->isEnabled() && b.page->BlockWriteCMD->isEnabled());
        QCOMPARE(b.t.program.failureCount(), 1);
        const QString shown = b.t.program.mainForm().FailureLBL->text();
        QVERIFY2(shown.endsWith(line), qPrintable(shown));
        // Every clean-up call was tried, failing or not.
        QStringList cleanUp{"ParallelPortAdapter.BurstMode=", "PortSMBus.ByteDelay=", "PortSMBus.EEPROMWriteMode="};
        // Only an EEPROM write puts 13h back, and it does so ahead of the other clean-up calls; a
        // register write leaves 82h in place.
        if (write && eeprom)
            cleanUp.prepend("PortSMBus.WriteByte");
        QCOMPARE(b.operations().last(cleanUp.size()), cleanUp);
        // Burst mode is on only during a read; it stays on only when switching it off failed.
        QCOMPARE(b.t.bench().burstMode(), !write && failing.contains("ParallelPortAdapter.BurstMode=0"));
        QCOMPARE(b.chip->reg(0x13), uint8_t(control));

        // The next transfer runs as usual.
        b.t.bench().clearFaults();
        b.page->BlockReadCMD_Click();
        QCOMPARE(b.page->PECStatusLBL->text(), QString("PEC was OK"));
        QVERIFY(!b.t.bench().burstMode());
        QCOMPARE(b.t.program.failureCount(), 1);
    }

    // "after" holds the calls that must still follow the failing one. It is empty for the read,
    // where switching burst mode off is the last call.
    void failingEndStepOfASuccessfulTransferIsReported_data() {
        QTest::addColumn<bool>("write");
        QTest::addColumn<QString>("failing");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("read, burst mode off") << false << "ParallelPortAdapter.BurstMode=0" << QStringList{};
        QTest::newRow("EEPROM write, put-back")
            << true << "PortSMBus.WriteByte(58,13,81)"
            << QStringList{"PortSMBus.ByteDelay=0", "PortSMBus.EEPROMWriteMode=0"};
        QTest::newRow("EEPROM write, byte delay")
            << true << "PortSMBus.ByteDelay=0" << QStringList{"PortSMBus.EEPROMWriteMode=0"};
    }
    void failingEndStepOfASuccessfulTransferIsReported() {
        QFETCH(bool, write);
        QFETCH(QString, failing);
        QFETCH(QStringList, after);
        Bench b;
        b.chip->setReg(0x13, 0x81);
        b.page->UsePECCHK->setChecked(true);
        // The write rows are EEPROM writes, since only those have a put-back that can fail; the
        // read row reads registers.
        b.page->AccessEEPROMCHK->setChecked(write);
        b.t.bench().clearLog();
        failCalls(b.t.bench(), {failing});
        if (write)
            b.page->BlockWriteCMD_Click();
        else
            b.page->BlockReadCMD_Click();
        QCOMPARE(b.t.program.failureCount(), 1);
        const QString where = write ? "BlockWriteCMD_Click: " : "BlockReadCMD_Click: ";
        QVERIFY(b.t.program.mainForm().FailureLBL->text().endsWith(where + failing + " failed"));
        // A failed call is logged as its text plus " failed". For the put-back row the last three
        // entries are that line, ByteDelay=0 and EEPROMWriteMode=0, which shows that the remaining
        // steps were not skipped.
        QCOMPARE(b.log().last(after.size() + 1), QStringList{failing + " failed"} + after);
        // The transfer itself went through: its result stands.
        QCOMPARE(b.page->PECStatusLBL->text(), QString("PEC was OK"));
        QCOMPARE(b.page->lampColour(), BlockPage::lampGood());
        QVERIFY(b.page->BlockReadCMD->isEnabled() && b.page->BlockWriteCMD->isEnabled());
    }

    // These entries are refused, unlike numbers out of range, which are corrected to the nearest
    // limit.
    void byteCountThatIsNoNumberIsRefused_data() {
        QTest::addColumn<QString>("entry");
        QTest::newRow("letter") << "Z";
        QTest::newRow("empty") << "";
        QTest::newRow("blank") << " ";
        QTest::newRow("negative") << "-3";
        QTest::newRow("prefix") << "0x10";
        QTest::newRow("plus sign") << "+5";
        QTest::newRow("digit then junk") << "1G";
        // Seventeen hex digits: 10000000000000000 is 2 to the power of 64, the first value that no
        // longer fits in 64 bits.
        QTest::newRow("too long for 64 bits") << "10000000000000000";
    }
    void byteCountThatIsNoNumberIsRefused() {
        QFETCH(QString, entry);
        Bench b;
        QorTXT *box = b.page->ByteCountTXT;
        // A valid count comes first, so there is an armed state that the bad entry could wrongly
        // change.
        typeAndEnter(box, "5");
        QCOMPARE(enabledStates(b.page->ReadDataLBL), firstEnabled(5));

        // Enter on a bad entry marks the box and explains it in the tool tip, but leaves both the
        // text and the labels as they were.
        typeAndEnter(box, entry);
        QVERIFY(box->isRefused());
        QVERIFY(!box->toolTip().isEmpty());
        QCOMPARE(box->Text(), entry);
        QCOMPARE(enabledStates(b.page->ReadDataLBL), firstEnabled(5));

        b.page->BlockWriteCMD_Click();
        QVERIFY(b.log().isEmpty());
        QVERIFY(box->isRefused());
        QCOMPARE(box->Text(), entry);
        // One failure for Enter and write together: Enter only marks the box, and the write is
        // what reports it.
        QCOMPARE(b.t.program.failureCount(), 1);
        QVERIFY(b.t.program.lastFailure().contains("Byte Count"));
        QVERIFY(b.t.program.lastFailure().contains("nothing was sent"));
        QVERIFY(b.page->BlockReadCMD->isEnabled() && b.page->BlockWriteCMD->isEnabled());

        // A number lifts the mark and the write goes ahead with it.
        typeAndEnter(box, "7");
        QVERIFY(!box->isRefused());
        QCOMPARE(enabledStates(b.page->ReadDataLBL), firstEnabled(7));
        b.page->BlockWriteCMD_Click();
        QVERIFY(b.log().contains("PortSMBus.BlockWrite(7)"));
        QCOMPARE(b.t.program.failureCount(), 1);
    }

    // Enter has to act even when no key has changed the text since the program set it; a check for
    // edits alone would leave all 32 labels enabled.
    void enterOnAnUnchangedByteCountAppliesIt() {
        Bench b;
        QorTXT *box = b.page->ByteCountTXT;
        b.setByteCount(5); // set by the program: nothing is armed yet
        QCOMPARE(enabledStates(b.page->ReadDataLBL), firstEnabled(32));
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(enabledStates(b.page->ReadDataLBL), firstEnabled(5));
        QVERIFY(b.log().isEmpty());
    }

    // Other tests rely on these starting values, for instance on the count of 20 (hex), low byte 0
    // and high byte 80.
    void controlsStartAsTheyShould() {
        Bench b;
        BlockPage *p = b.page;
        QCOMPARE(p->SlaveAddrTXT->Text(), QString("AA"));
        QCOMPARE(p->AddPTRTXT->Text(), QString("00"));
        QCOMPARE(p->ByteCountTXT->Text(), QString("20"));
        QCOMPARE(p->LowByteTXT->Text(), QString("0"));
        QCOMPARE(p->PECStatusLBL->text(), QString("PEC Status"));
        QCOMPARE(p->lampColour(), BlockPage::lampNeutral());
        QVERIFY(!p->UsePECCHK->isChecked() && !p->AccessEEPROMCHK->isChecked());
        QVERIFY(!p->EEPROMHighByteCOMBO->isEnabled());
        QCOMPARE(p->EEPROMHighByteCOMBO->currentText(), QString("80"));
        for (int k = 1; k <= 32; ++k) {
            // The array widgets carry object names with an index, such as "ReadDataLBL(1)".
            // Looking them up by name checks the naming and that the array points to the same
            // widgets.
            const QString i = QString("(%1)").arg(k);
            QCOMPARE(p->findChild<QLabel *>("ReadDataLBL" + i), p->ReadDataLBL[k]);
            QCOMPARE(p->findChild<QLabel *>("FcsLBL" + i)->text(), QString("---"));
            QCOMPARE(p->findChild<QorTXT *>("BlockWriteTXT" + i)->Text(), QString("00"));
            QCOMPARE(p->findChild<QLabel *>("DataByteLBL" + i)->text(), QString::number(k));
            QVERIFY(p->ReadDataLBL[k]->isEnabled());
        }
        QCOMPARE(p->findChild<QPushButton *>("EraseEEPROMCMD")->text(), QString("Erase EEPROM"));
        QCOMPARE(p->Caption(), QString("Block read/write and CRC testing."));
    }

    void toolbarFillsTheAddressAndEraseButtonOpensTheEraseWindow() {
        Bench b;
        b.t.program.mainForm().Toolbar1_ButtonClick("BlockReadWrite");
        QCOMPARE(b.page->SlaveAddrTXT->Text(), QString("58"));
        // Asks about visibility relative to the main window, so it does not matter whether that
        // window itself is on screen.
        QVERIFY(b.page->isVisibleTo(&b.t.program.mainForm()));
        const int before = modal::answered();
        QString title;
        // Set up before the click, which blocks while the erase window is open. The title is taken
        // first and the window then closed, or the test would hang there.
        modal::onNext([&title](QWidget *w) {
            title = w->windowTitle();
            w->close();
        });
        b.page->EraseEEPROMCMD->click();
        QCOMPARE(modal::answered() - before, 1);
        QCOMPARE(title, QString("Erase EEPROM Page"));
    }
};

// Creates the application object the widgets need and runs the slots above. The moc file is
// included below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestBlockPage)
#include "tst_blockpage.moc"

/*
 * Checks the register page from its list of labels to its read-out. Hovering over a label lights
 * it without touching the chip; clicking marks it, shows the register's name, bit names and write
 * permission, and reads the register once through the link. Address, hex value and binary digits
 * then follow from that read, so a failed read leaves them as they were. The tests compare the
 * page with the bench log, which records each operation on the chip, and with RegisterTable. The
 * last ones cover the layout, the line breaks in bit names and the digits during a write.
 */
#include "RegisterPageFixture.h"
#include "platform/controls/QorTXT.h"
#include "platform/controls/SSTab.h"
#include "registers/RegisterPageBitNameLabel.h"
#include "registers/RegisterTable.h"

#include <QMouseEvent>
#include <QtTest>

#include <set>

namespace {
// Where every part of the page stands, in page coordinates.
QList<QRect> pageGeometry(RegisterPage &page) {
    QList<QRect> out;
    // The parts sit in different parents, so each origin is mapped to the page. A part that stays
    // put inside a frame that moves is therefore noticed too.
    auto place = [&](QWidget *w) { out << QRect(w->mapTo(&page, QPoint(0, 0)), w->size()); };
    place(page.RWTAB);
    for (const char *name : {"ReadOutFrame", "WriteFrame", "ContinuousFrame"})
        place(page.findChild<QWidget *>(QLatin1String(name)));
    place(page.BitDigitsPanel);
    for (int n = 0; n < 8; ++n) {
        place(page.bit[n]);
        place(page.bitname[n]);
    }
    return out;
}

// The lines put back together: a break stands for a blank, or for nothing after a slash.
QString rejoined(const QStringList &lines) {
    QString text;
    // The lines "En", "V/" and "Ext2" give "En V/Ext2": a blank goes in before "V/", but none
    // before "Ext2" because the text then ends in a slash.
    for (const QString &line : lines)
        text += (text.isEmpty() || text.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral(" ")) + line;
    return text;
}
} // namespace

class TestRegisterPage : public QObject {
    Q_OBJECT
private slots:
    // Collects for each tab the registers whose labels lie on it and compares them with a fixed
    // set. The seven sets share no register and together cover 00 to 6F, 112 in all, which is what
    // proves that each register is listed once. A register moved to another tab has to move
    // between the sets as well.
    void listTabsHoldEveryRegisterOnce() {
        RegisterPageFixture f;
        const QStringList captions{"Main", "GPIO", "AIN", "Temp", "Voltage", "Fans", "Config"};
        QCOMPARE(f.page.RWTAB->count(), 7);
        // Both ends belong to the range, so range(0x16, 0x17) holds two registers.
        const auto range = [](int first, int last) {
            std::set<int> s;
            for (int r = first; r <= last; ++r)
                s.insert(r);
            return s;
        };
        const auto join = [](std::initializer_list<std::set<int>> parts) {
            std::set<int> s;
            for (const auto &p : parts)
                s.insert(p.begin(), p.end());
            return s;
        };
        // The sets stand in tab order, the same order as the captions, because both are looked up
        // by the tab's index.
        const std::vector<std::set<int>> expected{
            range(0x16, 0x17),
            range(0x08, 0x0B),
            join({{0x27}, range(0x30, 0x37), range(0x50, 0x5F), {0x6C, 0x6D}}),
            join({range(0x0D, 0x12), {0x1E, 0x1F, 0x28, 0x29, 0x40, 0x41, 0x48, 0x49, 0x68, 0x69, 0x6E, 0x6F}}),
            join({{0x26}, range(0x2A, 0x2F), range(0x42, 0x47), range(0x4A, 0x4F), {0x6A, 0x6B}}),
            join({range(0x02, 0x05), range(0x38, 0x3F), range(0x60, 0x67)}),
            join({{0x00, 0x01, 0x06, 0x07, 0x0C}, range(0x13, 0x15), range(0x18, 0x1D), range(0x20, 0x25)}),
        };
        for (int tab = 0; tab < 7; ++tab) {
            QCOMPARE(f.page.RWTAB->tabText(tab), captions.at(tab));
            // isAncestorOf also finds labels nested deeper in the tab, so containers may be put
            // between the tab and its labels.
            std::set<int> onTab;
            for (int reg = 0; reg < 0x70; ++reg)
                if (f.page.RWTAB->widget(tab)->isAncestorOf(f.page.read_writedisplaytext[reg]))
                    onTab.insert(reg);
            QVERIFY2(onTab == expected.at(size_t(tab)), qPrintable(captions.at(tab)));
        }
        for (int reg = 0; reg < 0x70; ++reg) {
            // The number in the object name is decimal: the label of register 10 hex is named
            // read_writedisplaytext(16).
            QLabel *label = f.page.findChild<QLabel *>(QStringLiteral("read_writedisplaytext(%1)").arg(reg));
            QCOMPARE(label, f.page.read_writedisplaytext[reg]);
            QCOMPARE(label->text(), QString::fromLatin1(RegisterTable::entry(reg)->listCaption));
            QCOMPARE(f.colour(reg), plainColour());
        }
    }

    // Putting the page on screen must not read or write the chip. What it shows before the first
    // selection are starting values, not values read.
    void initialReadOutAndNoTrafficOnShowing() {
        RegisterPageFixture f;
        f.form().showPage(&f.page);
        QVERIFY(f.log().isEmpty());
        QCOMPARE(f.page.current_reg_type_label->text(), QStringLiteral("Configuration"));
        QCOMPARE(f.page.current_reg_address_label->text(), QStringLiteral("0"));
        // The read-out has no leading zeros, so it starts as "0", whereas the HexTXT box starts
        // with two digits, "00".
        QCOMPARE(f.page.p_Value_read_hex_label->text(), QStringLiteral("0"));
        QCOMPARE(f.digits(), QStringLiteral("00000000"));
        for (int n = 0; n < 8; ++n) {
            QCOMPARE(f.page.bitname[n]->text(), QStringLiteral("Bit %1").arg(n));
            QCOMPARE(f.page.findChild<QLabel *>(QStringLiteral("bit%1").arg(n)), f.page.bit[n]);
            QCOMPARE(f.page.bit[n]->toolTip(), QStringLiteral("Click to change"));
            QCOMPARE(f.page.bit[n]->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        }
        // These labels carry numbers beyond the eight bit names, so they are looked up by object
        // name and not through the bitname array.
        QCOMPARE(f.page.findChild<QLabel *>("bitname(9)")->text(), QStringLiteral("(Click Digits)"));
        QCOMPARE(f.page.findChild<QLabel *>("bitname(20)")->text(), QStringLiteral("Hex"));
        QCOMPARE(f.page.findChild<QLabel *>("bitname(21)")->text(), QStringLiteral("Dec"));
        QCOMPARE(f.page.BitDigitsPanel->toolTip(),
                 QStringLiteral("Press any of these Digits to write to the QRV7410"));
        QCOMPARE(f.page.findChild<QorTXT *>("HexTXT")->Text(), QStringLiteral("00"));
        QCOMPARE(f.page.findChild<QorTXT *>("DecTXT")->Text(), QStringLiteral("0"));
        QVERIFY(f.page.RegisterWritable);
        QCOMPARE(f.page.CurrentRegister, int16_t(0));
        QCOMPARE(f.page.RegListLitIndex, int16_t(0));
    }

    // Lit and marked are independent: the mouse lights one label, a click marks one, and a label
    // that is both has a colour of its own. Moving the mouse must therefore take away the light
    // without taking away the mark.
    void hoverAndClickColours() {
        RegisterPageFixture f;
        // Starts from a known cursor, so that the pointer seen after the mouse move must have been
        // set by the handler.
        f.form().setCursor(Qt::ArrowCursor);
        f.page.read_writedisplaytext_MouseMove(0x10);
        QCOMPARE(f.form().cursor().shape(), customPointer99().shape());
        f.page.read_writedisplaytext_MouseMove(0x11);
        QCOMPARE(f.colour(0x10), plainColour());
        // Lighting 11 is enough to put out 10; no separate event for leaving a label is involved.
        QCOMPARE(f.colour(0x11), litColour());

        f.select(0x10);
        QCOMPARE(f.colour(0x10), markedLitColour());
        // Selecting 10 also moves the light there, so 11 turns plain without another mouse move.
        QCOMPARE(f.colour(0x11), plainColour());
        f.page.read_writedisplaytext_MouseMove(0x11);
        QCOMPARE(f.colour(0x10), markedColour());
        QCOMPARE(f.colour(0x11), litColour());
        f.page.read_writedisplaytext_MouseMove(0x10);
        QCOMPARE(f.colour(0x10), markedLitColour());
        QCOMPARE(f.colour(0x11), plainColour());

        // Clicking the marked and lit label keeps it so and reads it again.
        f.t.bench().clearLog();
        f.page.read_writedisplaytext_Click(0x10);
        QCOMPARE(f.colour(0x10), markedLitColour());
        QCOMPARE(f.log(), QStringList{readOf(0x10, f.chip().reg(0x10))});

        // A new choice unmarks the old one: at most one label is marked.
        f.select(0x6F);
        QCOMPARE(f.colour(0x6F), markedLitColour());
        // The loop stops short of 6F, the one label that is marked now.
        for (int reg = 0; reg < 0x6F; ++reg)
            QCOMPARE(f.colour(reg), plainColour());
        QCOMPARE(f.page.CurrentRegister, int16_t(0x6F));
    }

    // Sends real mouse events to a label, where the other tests call the page's handlers directly.
    // This covers the connection between the two.
    void mouseEventsOnTheLabelsReachTheHandlers() {
        RegisterPageFixture f;
        QLabel *label = f.page.read_writedisplaytext[0x05];
        hover(label);
        QCOMPARE(f.colour(0x05), litColour());
        // Hovering only recolours the label; a read here would cause chip traffic whenever the
        // mouse crosses the list.
        QVERIFY(f.log().isEmpty());
        // A release away from the label is no click.
        QTest::mousePress(label, Qt::LeftButton);
        QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(-5, -5));
        QVERIFY(f.log().isEmpty());
        QTest::mouseClick(label, Qt::LeftButton);
        QCOMPARE(f.colour(0x05), markedLitColour());
        QCOMPARE(f.log(), QStringList{readOf(0x05, f.chip().reg(0x05))});
    }

    void selectionShowsNameBitsAndValue_data() {
        QTest::addColumn<int>("reg");
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("bit7To0");
        QTest::addColumn<bool>("writable");
        // The lists run from bit 7 down to bit 0. Registers without bit names of their own are
        // expected to show these.
        const QStringList defaults{"Bit7", "Bit6", "Bit5", "Bit4", "Bit3", "Bit2", "Bit1", "Bit0"};
        QTest::newRow("05h") << 0x05 << 0x0A << "Fan Speed 2" << defaults << true;
        QTest::newRow("17h") << 0x17 << 0x21 << "Revision"
                             << QStringList{"MajorRevCode", "MajorRevCode", "MajorRevCode", "MajorRevCode",
                                            "MinorRevCode", "MinorRevCode", "MinorRevCode", "MinorRevCode"}
                             << false;
        QTest::newRow("02h") << 0x02 << 0xFF << "0 to 3 Fan Divisor"
                             << QStringList{"Fan3 Div", "Fan3 Div", "Fan2 Div", "Fan2 Div", "Fan1 Div", "Fan1 Div",
                                            "Fan0 Div", "Fan0 Div"}
                             << true;
        QTest::newRow("0Ah") << 0x0A << 0x80 << "Configuration 3"
                             << QStringList{"GPIO11 Pol", "GPIO11 Dir", "GPIO10 Pol", "GPIO10 Dir", "GPIO9 Pol",
                                            "GPIO9 Dir", "GPIO8 Pol", "GPIO8 Dir"}
                             << true;
        QTest::newRow("16h") << 0x16 << 0x41 << "Manufacturers ID" << defaults << true;
        QTest::newRow("22h") << 0x22 << 0x00 << "Status 3"
                             << QStringList{"Fan 7", "Fan 6", "Fan 5", "Fan 4", "Fan 3", "Fan 2", "Fan 1", "Fan 0"}
                             << false;
        QTest::newRow("3Fh") << 0x3F << 0xFE << "Fan7 measured" << defaults << false;
        QTest::newRow("6Eh") << 0x6E << 0x01 << "Ext1 Temp Offset" << defaults << true;
    }
    void selectionShowsNameBitsAndValue() {
        QFETCH(int, reg);
        QFETCH(int, value);
        QFETCH(QString, name);
        QFETCH(QStringList, bit7To0);
        QFETCH(bool, writable);
        RegisterPageFixture f;
        f.chip().setReg(uint8_t(reg), uint8_t(value));
        // Start from another register so that every caption has to change.
        f.select(0x00);
        f.t.bench().clearLog();
        f.select(reg);
        // Proves that a selection causes exactly one operation, and also guards the call to
        // first() below: QCOMPARE leaves the method when the log is empty.
        QCOMPARE(f.log().size(), 1);
        // A read-only register holds what the chip measures; a writable one what was put there.
        const int read = int(f.t.bench().log().first().result);
        if (writable)
            QCOMPARE(read, value);
        // From here on the expected value is the one in the log. For a read-only register the
        // value column of the row is thus not checked, only that the page shows what was read.
        value = read;
        QCOMPARE(f.log(), QStringList{readOf(reg, value)});
        QCOMPARE(f.t.link().RegisterAddress, uint8_t(reg));
        QCOMPARE(f.page.current_reg_type_label->text(), name);
        // The array counts from bit 0 but the list starts with bit 7, so bitname[0] is compared
        // with entry 7, the last one.
        for (int n = 0; n < 8; ++n)
            QCOMPARE(f.page.bitname[n]->text(), bit7To0.at(7 - n));
        QCOMPARE(f.page.RegisterWritable, writable);
        // Hex texts are upper case and not padded: register 05 shows as "5" and the value 0A as
        // "A".
        QCOMPARE(f.page.current_reg_address_label->text(), QString::number(reg, 16).toUpper());
        QCOMPARE(f.page.p_Value_read_hex_label->text(), QString::number(value, 16).toUpper());
        // The digits are padded to eight places, so 0A gives 00001010.
        QCOMPARE(f.digits(), QStringLiteral("%1").arg(value, 8, 2, QLatin1Char('0')));
    }

    // The captions do not depend on the read succeeding, but the read-out does. After a failure
    // the two halves of the page describe different registers, here 17 and 05.
    void failedReadKeepsTheOldReadOut() {
        RegisterPageFixture f;
        f.chip().setReg(0x05, 0x0A);
        f.select(0x05);
        f.t.bench().failOperation(QStringLiteral("ReadByte"));
        f.select(0x17);
        QCOMPARE(f.t.program.failureCount(), 1);
        QVERIFY(f.form().FailureLBL->text().contains(QStringLiteral("read_writedisplaytext_Click")));
        // Selection, name, bits and permission already follow the new register ...
        QCOMPARE(f.colour(0x17), markedLitColour());
        QCOMPARE(f.colour(0x05), plainColour());
        QCOMPARE(f.page.CurrentRegister, int16_t(0x17));
        QCOMPARE(f.page.current_reg_type_label->text(), QStringLiteral("Revision"));
        QCOMPARE(f.page.bitname[0]->text(), QStringLiteral("MinorRevCode"));
        QVERIFY(!f.page.RegisterWritable);
        // ... while the read-out still shows the last value read.
        QCOMPARE(f.page.current_reg_address_label->text(), QStringLiteral("5"));
        QCOMPARE(f.page.p_Value_read_hex_label->text(), QStringLiteral("A"));
        QCOMPARE(f.digits(), QStringLiteral("00001010"));
    }

    void lookupOutsideTheTableStillReads() {
        RegisterPageFixture f;
        f.select(0x17);
        // The last table index is 6F, so 70 lies just outside. Name, bit names and permission are
        // looked up by RegListLitIndex and stay those of 17, while the read uses the argument, 04.
        f.page.RegListLitIndex = 0x70;
        f.chip().setReg(0x04, 0x33);
        f.t.bench().clearLog();
        f.page.ShowRegisterInfo(0x04);
        QCOMPARE(f.log(), QStringList{readOf(0x04, 0x33)});
        QCOMPARE(f.page.current_reg_type_label->text(), QStringLiteral("Revision"));
        QCOMPARE(f.page.bitname[7]->text(), QStringLiteral("MajorRevCode"));
        QVERIFY(!f.page.RegisterWritable);
        QCOMPARE(f.page.p_Value_read_hex_label->text(), QStringLiteral("33"));
    }

    void listAndReadOutStayPutWhateverIsSelected() {
        RegisterPageFixture f;
        f.form().show();
        f.form().showPage(&f.page);
        // Lets pending layout work finish, so that the positions taken next are final and not
        // those of a page still being arranged.
        QApplication::processEvents();
        const QList<QRect> before = pageGeometry(f.page);
        // pageGeometry covers the parts but not the page itself, so its width is kept separately.
        const int pageWidth = f.page.width();
        // Short and long register names, default names, names with blanks and slashes.
        for (int reg : {0x05, 0x0D, 0x00, 0x01, 0x13, 0x14, 0x15, 0x17, 0x18, 0x07, 0x2B, 0x6F}) {
            f.select(reg);
            QApplication::processEvents();
            QVERIFY2(pageGeometry(f.page) == before, qPrintable(QString::number(reg, 16)));
            QCOMPARE(f.page.width(), pageWidth);
        }
    }

    void bitNamesBreakOnlyAtBlanksOrSlashes_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("fitting"); // the width is that of this text
        QTest::addColumn<QStringList>("lines");
        // The width given is far too small for the name, yet it stays on one line: without a blank
        // or slash there is no place to break, and running over is preferred to splitting a word.
        QTest::newRow("3.3VMAIN stays whole") << "3.3VMAIN" << "3." << QStringList{"3.3VMAIN"};
        // A slash stays at the end of its line, whereas a blank at a break is dropped, as the next
        // row shows.
        QTest::newRow("after a slash") << "Ext2Temp/Ain9" << "Ext2Temp/A" << QStringList{"Ext2Temp/", "Ain9"};
        QTest::newRow("at a blank") << "Clock Extend" << "Clock Ext" << QStringList{"Clock", "Extend"};
        // With room for a single letter, every possible break is used, and each piece still stays
        // whole.
        QTest::newRow("blank and slash") << "En V/Ext2" << "V" << QStringList{"En", "V/", "Ext2"};
        QTest::newRow("several words on a line") << "Trim & Test En" << "Trim & Test" << QStringList{"Trim & Test", "En"};
        // The width reaches as far as "Trim R.", but a full stop is no place to break, so all of
        // "R.B." moves to the next line.
        QTest::newRow("dots and digits stay") << "Trim R.B." << "Trim R." << QStringList{"Trim", "R.B."};
        // A text exactly as wide as the space still fits, so the comparison of widths must include
        // equality.
        QTest::newRow("fits") << "EnGPIO1/THERM" << "EnGPIO1/THERM" << QStringList{"EnGPIO1/THERM"};
    }
    void bitNamesBreakOnlyAtBlanksOrSlashes() {
        QFETCH(QString, name);
        QFETCH(QString, fitting);
        QFETCH(QStringList, lines);
        const QFontMetrics metrics(QApplication::font());
        // The width is measured from a text and not given in pixels, which keeps the rows valid
        // when the application font changes.
        QCOMPARE(BitNameLabel::breakLines(name, metrics, metrics.horizontalAdvance(fitting)), lines);
    }

    // Goes through the bit-name rows of RegisterTable and checks the labels at their real size. A
    // name added to the table that is too long for its label fails here.
    void everyBitNameShowsWholeWordsOnThePage() {
        RegisterPageFixture f;
        // The form has to be shown first, because the checks use the labels' contentsRect, which
        // is only meaningful once the layout has sized them.
        f.form().show();
        f.form().showPage(&f.page);
        for (const RegisterTable::BitNameRow &row : RegisterTable::bitNameRows()) {
            f.select(row.address);
            QApplication::processEvents();
            for (int n = 0; n < 8; ++n) {
                // lines() belongs to BitNameLabel, and qobject_cast gives null for any other
                // class, which the next check catches before the pointer is used.
                auto *label = qobject_cast<BitNameLabel *>(f.page.bitname[n]);
                QVERIFY(label);
                QCOMPARE(label->text(), row.name(n));
                const QStringList lines = label->lines();
                // Joining the lines must give the full name again, so wrapping may neither lose
                // nor add a character.
                QCOMPARE(rejoined(lines), row.name(n));
                const QFontMetrics metrics(label->font());
                for (const QString &line : lines)
                    QVERIFY2(metrics.horizontalAdvance(line) <= label->contentsRect().width(), qPrintable(line));
                // Width is checked line by line above; here all the lines together must fit the
                // label's height.
                QVERIFY(lines.size() * metrics.lineSpacing() <= label->contentsRect().height());
            }
        }
    }

    // WriteInProgress chooses the source of the digits: WriteData A0 gives 10100000 while it is 1,
    // and ReadData 0F gives 00001111 once it is 0. The address comes from the link in this call,
    // and nothing is read from the chip.
    void bitDisplayShowsTheValueBeingWritten() {
        RegisterPageFixture f;
        // 77 equals neither the read nor the write data, so the check at the end would show if
        // UpdateBitDisplay changed the hex label.
        f.page.p_Value_read_hex_label->setText(QStringLiteral("77"));
        f.t.link().RegisterAddress = 0x4C;
        f.t.link().ReadData = 0x0F;
        f.t.link().WriteData = 0xA0;
        f.page.WriteInProgress = 1;
        f.page.UpdateBitDisplay();
        QCOMPARE(f.digits(), QStringLiteral("10100000"));
        f.page.WriteInProgress = 0;
        f.page.UpdateBitDisplay();
        QCOMPARE(f.digits(), QStringLiteral("00001111"));
        QCOMPARE(f.page.current_reg_address_label->text(), QStringLiteral("4C"));
        QCOMPARE(f.page.p_Value_read_hex_label->text(), QStringLiteral("77"));
        QVERIFY(f.log().isEmpty());
    }
};

// QTEST_MAIN creates the application object before the tests run; widgets cannot be built without
// one.
QTEST_MAIN(TestRegisterPage)
#include "tst_registerpage.moc"

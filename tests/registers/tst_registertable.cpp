/*
 * Pins the register table as plain data: which registers exist, which are read-only, and which
 * have bit names of their own. The tests call entry(), bitNameRows(), ownBitNames() and
 * defaultBitName() directly and compare them with values written out here, so a change to the
 * table has to be repeated in this file. The two _data() functions supply rows to the test of the
 * same name, which runs once per row and fetches the columns by name.
 */
#include "registers/RegisterTable.h"

#include <QtTest>

#include <set>

using namespace RegisterTable;

class TestRegisterTable : public QObject {
    Q_OBJECT
private slots:
    void coversEveryRegisterOnceWithThirtyReadOnly() {
        // 112 is 70h, so the table covers 00h to 6Fh. The next two checks probe one step outside
        // each end, where the lookup has to give null.
        QCOMPARE(int(entries().size()), 112);
        QVERIFY(entry(-1) == nullptr);
        QVERIFY(entry(0x70) == nullptr);
        std::set<int> readOnly;
        for (int reg = 0; reg < 0x70; ++reg) {
            // A failed QVERIFY leaves the test at once, so the lines below never dereference a
            // null entry.
            QVERIFY(entry(reg) != nullptr);
            // QByteArray turns a null pointer into an empty array, so a missing caption fails here
            // just as an empty one does.
            QVERIFY(QByteArray(entry(reg)->listCaption).size() > 0);
            QVERIFY(QByteArray(entry(reg)->pageName).size() > 0);
            if (entry(reg)->readOnly)
                readOnly.insert(reg);
        }
        // Four single registers plus the run 26h to 3Fh, which is 26 more, make the 30 compared
        // below.
        std::set<int> expected{0x17, 0x20, 0x21, 0x22};
        for (int reg = 0x26; reg <= 0x3F; ++reg)
            expected.insert(reg);
        // The count is compared first because QCOMPARE prints both numbers, while the set
        // comparison only reports false.
        QCOMPARE(readOnly.size(), size_t(30));
        QVERIFY(readOnly == expected);
    }

    void twentySevenRegistersHaveBitNamesOfTheirOwn() {
        const std::set<int> expected{0x00, 0x01, 0x02, 0x03, 0x06, 0x07, 0x08, 0x09, 0x0A,
                                     0x0B, 0x0C, 0x13, 0x14, 0x15, 0x17, 0x18, 0x19, 0x1A,
                                     0x1B, 0x1C, 0x1D, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25};
        std::set<int> own;
        // Iterates by reference on purpose: the pointer check below compares addresses, and a
        // copied row would have a different one.
        for (const BitNameRow &row : bitNameRows()) {
            // insert().second is false when the address is already in the set, which is how a
            // duplicate row shows up.
            QVERIFY2(own.insert(row.address).second, "a register has two bit-name rows");
            QVERIFY(ownBitNames(row.address) == &row);
        }
        QVERIFY(own == expected);
        // Null is the answer for a register that exists but has no row of its own.
        QVERIFY(ownBitNames(0x04) == nullptr);
        QVERIFY(ownBitNames(0x16) == nullptr);
        for (int bit = 0; bit < 8; ++bit)
            QCOMPARE(defaultBitName(bit), QStringLiteral("Bit%1").arg(bit));
    }

    void entryTexts_data() {
        QTest::addColumn<int>("reg");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("readOnly");
        // The text columns hold QString; QTest converts these plain literals when they are
        // streamed in.
        QTest::newRow("00h") << 0x00 << "Config 1" << "Configuration 1" << false;
        QTest::newRow("03h") << 0x03 << "Fan 3-7 Div" << "5 to 8 Fan Divisor" << false;
        QTest::newRow("08h") << 0x08 << "GPIO Config1" << "Configuration 1" << false;
        QTest::newRow("0Fh") << 0x0F << "TDM2 Therm Lim" << "TDM2 Temp THERM Limit" << false;
        QTest::newRow("14h") << 0x14 << "Test 1 (14h)" << "Test Register 1" << false;
        QTest::newRow("16h") << 0x16 << "Company ID" << "Manufacturers ID" << false;
        QTest::newRow("17h") << 0x17 << "Revision" << "Revision" << true;
        QTest::newRow("23h") << 0x23 << "Status 4" << "Status 4" << false;
        QTest::newRow("29h") << 0x29 << "TDM2/Ain9 Val" << "Ext2/Ain9" << true;
        QTest::newRow("38h") << 0x38 << "Fan0 Val" << "Fan0 measured" << true;
        QTest::newRow("42h") << 0x42 << "3.3VSTBY High Lim" << "3.3VSTBY High Limit" << false;
        QTest::newRow("4Bh") << 0x4B << "3.3V MAIN LowLim" << "3.3VMain Low Limit" << false;
        QTest::newRow("6Fh") << 0x6F << "Ext2 Temp Offset" << "Ext2 Temp Offset" << false;
    }
    void entryTexts() {
        QFETCH(int, reg);
        QFETCH(QString, caption);
        QFETCH(QString, name);
        QFETCH(bool, readOnly);
        QCOMPARE(QString::fromLatin1(entry(reg)->listCaption), caption);
        QCOMPARE(QString::fromLatin1(entry(reg)->pageName), name);
        QCOMPARE(entry(reg)->readOnly, readOnly);
    }

    void bitRows_data() {
        QTest::addColumn<int>("reg");
        // Names are listed as they read on screen, bit 7 first, so list index and bit number run
        // in opposite directions.
        QTest::addColumn<QStringList>("bit7To0");
        QTest::newRow("00h") << 0x00
                             << QStringList{"Init=0", "En PWM AFC", "En DAC AFC", "En THERM",
                                            "En V/Ext2", "IntClear", "IntEnable", "Monitor"};
        // Neighbouring bits may share a name: bits 7 and 6 of 03h are both "Fan8 Div".
        QTest::newRow("03h") << 0x03
                             << QStringList{"Fan8 Div", "Fan8 Div", "Fan7 Div", "Fan7 Div",
                                            "Fan6 Div", "Fan6 Div", "Fan5 Div", "Fan5 Div"};
        QTest::newRow("08h") << 0x08
                             << QStringList{"GPIO3 Pol", "GPIO3 Dir", "GPIO2 Pol", "GPIO2 Dirn",
                                            "GPIO1 Pol", "GPIO1 Dir", "GPIO0 Pol", "GPIO0 Dir"};
        QTest::newRow("09h") << 0x09
                             << QStringList{"GPIO7 Pol", "GPIO7 Dir", "GPIO6 Pol", "GPIO6 Dir",
                                            "GPIO5 Pol", "GPIO5 Dir", "GPIO4 Poly", "GPIO4 Dir"};
        QTest::newRow("14h") << 0x14
                             << QStringList{"Shutdown", "Ext. Clk", "ADC B1", "ADC LSB", "Diode Fault",
                                            "Trim & Test En", "PWM Polarity", "Trim R.B."};
        QTest::newRow("15h") << 0x15
                             << QStringList{"Avg. Off", "I2C Filter?", "Single Ch.", "EOCB - Pin12",
                                            "Clk - Pin11", "GPIO 15 B1", "GPIO 15 B0", "INTB clk"};
        QTest::newRow("17h") << 0x17
                             << QStringList{"MajorRevCode", "MajorRevCode", "MajorRevCode", "MajorRevCode",
                                            "MinorRevCode", "MinorRevCode", "MinorRevCode", "MinorRevCode"};
        QTest::newRow("1Bh") << 0x1B
                             << QStringList{"GPIO 16", "CI", "Unused", "AFC", "THERM", "Ain 8", "Vbatt",
                                            "Int Temp"};
        QTest::newRow("20h") << 0x20
                             << QStringList{"-12V", "+12V", "Vccp", "+5V", "3.3VMAIN", "3.3VSTBY",
                                            "Ext2Temp/Ain9", "Ext1Temp"};
        QTest::newRow("25h") << 0x25
                             << QStringList{"GPIO 15", "GPIO 14", "GPIO 13", "GPIO 12", "GPIO 11",
                                            "GPIO 10", "GPIO 9", "GPIO 8"};
    }
    void bitRows() {
        QFETCH(int, reg);
        QFETCH(QStringList, bit7To0);
        const BitNameRow *row = ownBitNames(reg);
        QVERIFY(row != nullptr);
        // Bit 0 is compared with list item 7 and bit 7 with item 0; for 1Bh, bit 3 is item 4,
        // "THERM".
        for (int bit = 0; bit < 8; ++bit)
            QCOMPARE(row->name(bit), bit7To0.at(7 - bit));
    }
};

// No application object is created, since the table needs neither widgets nor an event loop.
QTEST_APPLESS_MAIN(TestRegisterTable)
#include "tst_registertable.moc"

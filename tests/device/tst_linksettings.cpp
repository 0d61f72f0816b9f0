/*
 * Checks through the bench's log which adapter, address and register a link access reaches, and in
 * what order. ReadRegister and WriteRegister follow the fields of the link, while ComsRead and
 * ComsWrite follow the medium and slave addresses held by PortIO. Comparing the whole log also
 * catches any extra bus traffic.
 */
#include "TestProgram.h"

#include <QtTest>

class TestLinkSettings : public QObject {
    Q_OBJECT
private slots:
    void afterSkipRegisterAccessGoesToHostAtAddressZero() {
        TestProgram t;
        t.link().NoDeviceMode = true;
        t.bench().clearLog();
        // NoDeviceMode stops the Coms pair before the bus: the read gives 0 and the write does
        // nothing. ReadRegister and WriteRegister still go out, to the host adapter at address 0.
        QCOMPARE(ComsRead(t.link(), 0x16), uint8_t(0));
        ComsWrite(t.link(), 0x01, 0x55);
        QVERIFY(t.bench().log().isEmpty());
        t.link().RegisterAddress = 0x16;
        ReadRegister(t.link());
        t.link().RegisterAddress = 0x20;
        t.link().WriteData = 0x12;
        WriteRegister(t.link());
        QCOMPARE(t.bench().logText(),
                 QStringList({"HostSMBus.ReadByte(0,16)->FF", "HostSMBus.WriteByte(0,20,12)"}));
        QCOMPARE(t.link().RegisterAddress, uint8_t(0x20));
    }

    void printerPortWriteSetsPortBaseFirst() {
        TestProgram t;
        t.link().ComsMedium = 1;
        t.link().DeviceAddress = 0x58;
        t.link().PortBaseAddress = 0x378;
        t.link().RegisterAddress = 0x40;
        t.link().WriteData = 0x3C;
        t.bench().clearLog();
        WriteRegister(t.link());
        // The port base has to be set before the byte is sent, or the write would use whatever
        // base was there before. The log shows numbers in hexadecimal.
        QCOMPARE(t.bench().logText(),
                 QStringList({"PortSMBus.PortBase=378", "PortSMBus.WriteByte(58,40,3C)"}));
        t.link().RegisterAddress = 0x40;
        ReadRegister(t.link());
        QCOMPARE(t.link().ReadData, uint8_t(0x3C));
    }

    void comsAccessFollowsComponentMedium_data() {
        QTest::addColumn<int>("medium");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("board") << 0
                               << QStringList({"PortIO.Medium->0", "PortSMBus.SlaveAddress->58",
                                               "PortSMBus.WriteByte(58,7,1)"});
        QTest::newRow("chipset") << 1
                                 << QStringList({"PortIO.Medium->1", "HostSMBus.SlaveAddress->2D",
                                                 "HostSMBus.WriteByte(2D,7,1)"});
        // With a medium that is neither 0 nor 1 the medium is asked for and nothing further
        // happens.
        QTest::newRow("other") << 2 << QStringList({"PortIO.Medium->2"});
    }
    void comsAccessFollowsComponentMedium() {
        QFETCH(int, medium);
        QFETCH(QStringList, expected);
        TestProgram t;
        PortIO &io = t.program.portIO();
        io.setMedium(int16_t(medium));
        // The two adapters get different addresses, so the log shows which one supplied the
        // address as well as which one was used.
        io.parallelPortAdapter().portSMBus().setSlaveAddress(0x58);
        io.hostSMBus().setSlaveAddress(0x2D);
        t.bench().clearLog();
        ComsWrite(t.link(), 0x07, 0x01);
        QCOMPARE(t.bench().logText(), expected);
        t.bench().clearLog();
        const uint8_t value = ComsRead(t.link(), 0x16);
        // Register 16h gives 41h through either adapter; without one, ComsRead returns 0, which
        // looks the same as a register holding 0.
        QCOMPARE(value, uint8_t(medium == 2 ? 0 : 0x41));
    }
};

QTEST_MAIN(TestLinkSettings)
#include "tst_linksettings.moc"

// The control centre's live timers, the Start/Stop button, the three ticks,
// the status lamps, the GPIO states and the chassis-intrusion clear.
#include "ControlCentreBench.h"

#include <QApplication>
#include <QtTest>
#include <set>

namespace {
// These two are not opposites: with one timer running and two stopped, both return false. A start
// or stop that misses a timer therefore fails either check.
bool running(ControlCentre &cc) {
    return cc.BargraphTimer->isActive() && cc.InterruptTimer->isActive() && cc.GPIOTimer->isActive();
}
bool stopped(ControlCentre &cc) {
    return !cc.BargraphTimer->isActive() && !cc.InterruptTimer->isActive() && !cc.GPIOTimer->isActive();
}

// The tick's traffic in short: B1/B0 for burst mode, the register of each read.
QString tickTraffic(const SimBench &bench) {
    QStringList out;
    // The second argument of a read is the register, the first being the device address. A failed
    // read gets a "!" and anything else is written out in full, so an unexpected write in a tick
    // breaks the comparison instead of being dropped.
    for (const BusCall &c : bench.log()) {
        if (c.operation == QLatin1String("BurstMode="))
            out << (c.args.value(0) ? QStringLiteral("B1") : QStringLiteral("B0"));
        else if (c.operation == QLatin1String("ReadByte"))
            out << ControlCentreBench::byteText(c.args.value(1)) + (c.failed ? QStringLiteral("!") : QString());
        else
            out << c.toString();
    }
    return out.join(QLatin1Char(' '));
}

// The lamp array has gaps, so each entry is tested for null before it is asked. A set makes the
// comparison exact and independent of order: one lamp too many fails like one too few.
std::set<int> litLamps(ControlCentre &cc) {
    std::set<int> lit;
    for (int i = 0; i <= 30; ++i)
        if (cc.SSPanel11[size_t(i)] && cc.SSPanel11[size_t(i)]->Value())
            lit.insert(i);
    return lit;
}
} // namespace

// The tests call the timer handlers themselves instead of waiting for timeouts, so each decides
// how many ticks run and what the simulated chip holds at each. The gauge channel, the strip group
// and the tab in front together determine what a tick reads; the tests set these, run a handler
// and compare the bus log, the gauge, the strip, the lamps or the failure count.
class TestControlCentreLive : public QObject {
    Q_OBJECT
private slots:
    void startStopButtonFollowsTimers() {
        ControlCentreBench b;
        ControlCentre &cc = b.cc;
        QVERIFY(stopped(cc));
        // In milliseconds. The intervals are set while the timers are still stopped, so starting
        // them needs no further setup.
        QCOMPARE(cc.BargraphTimer->interval(), 5);
        QCOMPARE(cc.InterruptTimer->interval(), 500);
        QCOMPARE(cc.GPIOTimer->interval(), 500);
        QCOMPARE(cc.VisStartCHK->text(), QStringLiteral("Start"));
        QCOMPARE(cc.VisStartCHKValue(), 0);

        // From code: the value change raises the click, which runs the start once more.
        cc.StartVisualTimers();
        QVERIFY(running(cc));
        QCOMPARE(cc.VisStartCHK->text(), QStringLiteral("Stop"));
        QCOMPARE(cc.VisStartCHKValue(), 1);
        // Stopping from code also has to put the button back, caption and value, or the user's
        // next press would act on the wrong state.
        cc.StopVisualTimers();
        QVERIFY(stopped(cc));
        QCOMPARE(cc.VisStartCHK->text(), QStringLiteral("Start"));
        QCOMPARE(cc.VisStartCHKValue(), 0);

        // The user's presses.
        cc.VisStartCHK->click();
        QVERIFY(running(cc));
        QCOMPARE(cc.VisStartCHK->text(), QStringLiteral("Stop"));
        cc.VisStartCHK->click();
        QVERIFY(stopped(cc));
        QCOMPARE(cc.VisStartCHK->text(), QStringLiteral("Start"));

        // A channel click always leaves them running, whatever the button showed.
        cc.visualdisplaytext_Click(0);
        QVERIFY(running(cc));
        QCOMPARE(cc.VisStartCHKValue(), 1);
        cc.visualdisplaytext_Click(1);
        QVERIFY(running(cc));
        QCOMPARE(cc.VisStartCHK->text(), QStringLiteral("Stop"));
        // None of this touches the bus: starting only arms the timers, and the first read belongs
        // to the first tick.
        QVERIFY(b.t.bench().log().isEmpty());
    }

    void tickReads_data() {
        QTest::addColumn<int>("gaugeChannel");
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("traffic");
        QTest::addColumn<bool>("gaugeRead");
        // The order within a tick is burst mode on, the gauge's channel, the strip's group, the
        // status registers of the tab in front, burst mode off. Here 1F is the gauge, 1F 28 29 the
        // temperature strip and 20 23 the Temp tab. A register wanted by both gauge and strip is
        // read twice.
        QTest::newRow("IntTemp, temperatures, Temp") << 3 << 0 << 0 << "B1 1F 1F 28 29 20 23 B0" << true;
        QTest::newRow("heaviest: Vbatt, voltages, Volt")
            << 15 << 1 << 2 << "B1 26 26 2C 2F 2E 2D 30 31 32 33 34 35 36 37 27 29 2B 2A 20 21 23 B0"
            << true;
        // The gauge's 2A is followed by the eight fan registers 38 to 3F and by 22, the only
        // status register of the Fans tab.
        QTest::newRow("3.3VS, fans, Fans") << 30 << 2 << 1 << "B1 2A 38 39 3A 3B 3C 3D 3E 3F 22 B0" << true;
        // Group 3 reads nothing for the strip, and neither does -1 two rows down; the gauge and
        // the status lamps do not depend on it.
        QTest::newRow("3.3VM, no group") << 31 << 3 << 1 << "B1 2B 22 B0" << true;
        QTest::newRow("Fan 7, temperatures") << 14 << 0 << 0 << "B1 3F 1F 28 29 20 23 B0" << true;
        QTest::newRow("ExtTemp2: no gauge read") << 6 << -1 << 1 << "B1 22 B0" << false;
        // With no channel chosen the gauge is skipped, but the strip and the lamps are still
        // served.
        QTest::newRow("nothing chosen") << 0 << 0 << 0 << "B1 1F 28 29 20 23 B0" << false;
    }
    void tickReads() {
        QFETCH(int, gaugeChannel);
        QFETCH(int, group);
        QFETCH(int, tab);
        QFETCH(QString, traffic);
        QFETCH(bool, gaugeRead);
        ControlCentreBench b;
        b.cc.state.GaugeChannel = int16_t(gaugeChannel);
        b.cc.state.StripGroup = int16_t(group);
        b.cc.BargraphTab->setCurrentTab(int16_t(tab));
        // Marker value and caption: where the tick reads no gauge channel both must survive, and
        // where it does both must be replaced.
        b.gauge().setValue(-77);
        b.gauge().setCaption(QStringLiteral("unchanged"));
        const int failures = b.t.program.failureCount();

        b.cc.BargraphTimer_Timer();

        QCOMPARE(tickTraffic(b.t.bench()), traffic);
        QCOMPARE(b.t.program.failureCount(), failures);
        QCOMPARE(b.gauge().ValueSettingA(), int16_t(1));
        QCOMPARE(b.gauge().ValueSettingB(), int16_t(0));
        QCOMPARE(b.gauge().Caption() == QLatin1String("unchanged"), !gaugeRead);
        QCOMPARE(b.gauge().Value() == -77, !gaugeRead);
    }

    void tickCaption_data() {
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("reg");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("divisorCodes"); // register 02h
        QTest::addColumn<QString>("caption");
        // Zero and positive values keep a leading blank where negative ones have their minus sign.
        // The top bit of a temperature code is the sign: 85h is -5, and 80h is a zero that must
        // not be printed as -0.
        QTest::newRow("25 degrees") << 3 << 0x1F << 0x19 << 0 << " 25 C";
        QTest::newRow("-5 degrees") << 3 << 0x1F << 0x85 << 0 << "-5 C";
        QTest::newRow("0 degrees") << 4 << 0x28 << 0x80 << 0 << " 0 C";
        // Divisor code 01 stands for 2: 1,350,000 / (254 x 2) = 2657.48, cut to 2657.
        QTest::newRow("2657 RPM") << 7 << 0x38 << 254 << 0x01 << " 2657 RPM";
        // The 3.3 V codes fit (code + 1) x 0.01728: 190 gives 3.300 and 57 gives 1.002. Zeros at
        // the end of the decimals are dropped, those between digits stay.
        QTest::newRow("3.3 V") << 31 << 0x2B << 190 << 0 << " 3.3 V";
        QTest::newRow("zeros inside the decimals") << 31 << 0x2B << 57 << 0 << " 1.002 V";
        QTest::newRow("-12V") << 17 << 0x2F << 55 << 0 << "-11.963 V";
    }
    void tickCaption() {
        QFETCH(int, channel);
        QFETCH(int, reg);
        QFETCH(int, code);
        QFETCH(int, divisorCodes);
        QFETCH(QString, caption);
        ControlCentreBench b;
        // A tick does not read register 02h, so the divisor is set in the chip and fetched through
        // the channel beforehand; otherwise the fan row would be worked out with an older divisor.
        b.chip.setReg(0x02, uint8_t(divisorCodes));
        (void)b.t.program.channels.FanChannel[0].Divisor();
        b.chip.setReg(uint8_t(reg), uint8_t(code));
        b.cc.state.GaugeChannel = int16_t(channel);

        b.cc.BargraphTimer_Timer();

        QCOMPARE(b.gauge().Caption(), caption);
    }

    // Pens follow the order of the channel objects: pen 15 is 3.3 V main, pen 16 standby.
    void voltagePensInObjectOrder() {
        ControlCentreBench b;
        b.chip.setReg(0x2B, 190); // 3.3 V main
        b.chip.setReg(0x2A, 100); // standby
        b.chip.setReg(0x26, 128);
        // Group 1 is the voltages: one tick must give each of the 17 pens exactly one point.
        b.cc.state.StripGroup = 1;
        b.cc.BargraphTimer_Timer();
        for (int pen = 0; pen < 17; ++pen)
            QCOMPARE(b.strip().pointCount(pen), 1);
        // The channel values are floats. 3.3f differs from the double 3.3 by about 5e-8, far more
        // than QCOMPARE tolerates, so the expected value takes the same way through float.
        QCOMPARE(b.strip().lastPoint(15), double(3.3f));
        QCOMPARE(b.strip().lastPoint(16), double(1.745f));
        QCOMPARE(b.strip().lastPoint(0), double(b.t.program.channels.VoltageChannel[0].Value()));
    }

    // A failing read ends the tick, burst mode goes off again, and the failure
    // shows once in the failure line until a tick of that timer succeeds.
    void failingTicksReportOnce() {
        ControlCentreBench b;
        b.cc.state.GaugeChannel = 3;
        b.cc.StartVisualTimers();
        const int before = b.t.program.failureCount();
        // A count of -1 keeps the reads failing until clearFaults; the count of 1 further down
        // fails a single read.
        b.t.bench().failOperation(QStringLiteral("ReadByte"), -1);

        for (int i = 0; i < 3; ++i) {
            b.t.bench().clearLog();
            b.cc.BargraphTimer_Timer();
            // The first read is the gauge's. Once it fails, neither the strip nor the status
            // registers are tried, but burst mode is still switched off.
            QCOMPARE(tickTraffic(b.t.bench()), QStringLiteral("B1 1F! B0"));
            QVERIFY(!b.t.bench().burstMode());
            b.cc.InterruptTimer_Timer();
            b.cc.GPIOTimer_Timer();
        }
        // Nine failing ticks, three for each timer, make three reports, so each timer remembers
        // its own failure. The timers go on running and no message box opens.
        QCOMPARE(b.t.program.failureCount(), before + 3); // one per timer
        QVERIFY(b.t.program.lastFailure().contains(QLatin1String("Timer")));
        QVERIFY(running(b.cc));
        QVERIFY(!QApplication::activeModalWidget());

        b.t.bench().clearFaults();
        // One good tick ends the silence, so the next failure counts as new and brings the total
        // to four.
        b.cc.BargraphTimer_Timer();
        QCOMPARE(b.t.program.failureCount(), before + 3);
        b.t.bench().failOperation(QStringLiteral("ReadByte"), 1);
        b.cc.BargraphTimer_Timer();
        QCOMPARE(b.t.program.failureCount(), before + 4);
        b.cc.StopVisualTimers();
        QVERIFY(stopped(b.cc));
    }

    // Burst mode is switched off whatever the reads did, and a failure to
    // switch it off is reported with whatever else failed in that tick.
    void burstModeOffAlwaysTriedAndReported_data() {
        QTest::addColumn<bool>("readsFail");
        QTest::addColumn<bool>("burstOnFails");
        QTest::addColumn<QString>("traffic");
        QTest::addColumn<QString>("failure");
        // Address 58 and register 1F, the gauge's read. When two things fail in one tick their
        // texts are joined by "; " in the order in which they failed.
        const QString readFailed = QStringLiteral("PortSMBus.ReadByte(58,1F) failed");
        const QString offFailed = QStringLiteral("ParallelPortAdapter.BurstMode=0 failed");
        QTest::newRow("reads fail, then burst off")
            << true << false << "B1 1F! B0" << readFailed + QStringLiteral("; ") + offFailed;
        QTest::newRow("reads succeed, burst off fails")
            << false << false << "B1 1F 1F 28 29 20 23 B0" << offFailed;
        // If burst mode cannot be switched on, no register is read, yet switching it off is
        // attempted because the state of the adapter is not known.
        QTest::newRow("burst on fails: no read, off still tried")
            << false << true << "B1 B0" << QStringLiteral("ParallelPortAdapter.BurstMode=1 failed; ") + offFailed;
    }
    void burstModeOffAlwaysTriedAndReported() {
        QFETCH(bool, readsFail);
        QFETCH(bool, burstOnFails);
        QFETCH(QString, traffic);
        QFETCH(QString, failure);
        ControlCentreBench b;
        b.cc.state.GaugeChannel = 3;
        // Builds the condition for a fault on one direction of the switch. The inner lambda copies
        // the flag, since it is kept and called after the outer one has returned.
        const auto burst = [](bool on) {
            return [on](const BusCall &c) {
                return c.operation == QLatin1String("BurstMode=") && c.args.value(0) == (on ? 1 : 0);
            };
        };
        b.t.bench().failWhen(burst(false), -1);
        if (burstOnFails)
            b.t.bench().failWhen(burst(true), -1);
        if (readsFail)
            b.t.bench().failOperation(QStringLiteral("ReadByte"), -1);
        const int before = b.t.program.failureCount();

        b.cc.BargraphTimer_Timer();

        QCOMPARE(tickTraffic(b.t.bench()), traffic);
        // Two failures in one tick still make one report, which carries both texts.
        QCOMPARE(b.t.program.failureCount(), before + 1);
        QVERIFY2(b.t.program.lastFailure().endsWith(QStringLiteral("BargraphTimer_Timer: ") + failure),
                 qPrintable(b.t.program.lastFailure()));
        // Still failing: not reported again.
        b.cc.BargraphTimer_Timer();
        QCOMPARE(b.t.program.failureCount(), before + 1);
        // Once burst mode can be switched off again, it is.
        b.t.bench().clearFaults();
        // A whole tick runs here, so burst mode goes on and off again; recovering adds no report
        // of its own.
        b.cc.BargraphTimer_Timer();
        QVERIFY(!b.t.bench().burstMode());
        QCOMPARE(b.t.program.failureCount(), before + 1);
    }

    // Every status bit lights the lamps of its row, on the tabs whose refresher reads it.
    void lampsFollowStatusBits_data() {
        QTest::addColumn<int>("reg");
        QTest::addColumn<int>("bit");
        QTest::addColumn<QList<int>>("temp");
        QTest::addColumn<QList<int>>("fans");
        QTest::addColumn<QList<int>>("volt");
        const QList<int> none;
        // Lamp for each bit of 20h. The -1 only holds the place of bit 1, which lights two lamps,
        // 3 and 19, and is handled separately in the loop.
        const int volt20[8] = {2, -1, 27, 28, 6, 9, 8, 7};
        for (int bit = 0; bit < 8; ++bit) {
            const QList<int> lamps = bit == 1 ? QList<int>{3, 19} : QList<int>{volt20[bit]};
            // The Temp tab takes only bits 0 and 1 of 20h, the Volt tab all eight. In the next row
            // 21h maps straight on: bit 0 is lamp 10, bit 7 lamp 17.
            QTest::addRow("20h bit %d", bit) << 0x20 << bit << (bit <= 1 ? lamps : none) << none << lamps;
            QTest::addRow("21h bit %d", bit) << 0x21 << bit << none << none << QList<int>{10 + bit};
            const int fanLamp[8] = {20, 1, 21, 22, 23, 24, 25, 26};
            QTest::addRow("22h bit %d", bit) << 0x22 << bit << none << QList<int>{fanLamp[bit]} << none;
        }
        QTest::newRow("23h bit 0") << 0x23 << 0 << QList<int>{0} << none << QList<int>{0};
        QTest::newRow("23h bit 1") << 0x23 << 1 << QList<int>{5} << none << QList<int>{5};
        QTest::newRow("23h bit 2") << 0x23 << 2 << none << none << QList<int>{18};
        // These bits light no lamp on any tab. Bit 7 is used elsewhere: it is the state of GPIO
        // 16.
        for (int bit : {3, 4, 5, 7})
            QTest::addRow("23h bit %d", bit) << 0x23 << bit << none << none << none;
        QTest::newRow("23h bit 6 CI") << 0x23 << 6 << QList<int>{30} << none << QList<int>{30};
    }
    void lampsFollowStatusBits() {
        QFETCH(int, reg);
        QFETCH(int, bit);
        QFETCH(QList<int>, temp);
        QFETCH(QList<int>, fans);
        QFETCH(QList<int>, volt);
        ControlCentreBench b;
        // All four status registers are cleared first, so the one bit set below is the only cause
        // of a lit lamp.
        for (uint8_t r = 0x20; r <= 0x23; ++r)
            b.chip.setReg(r, 0);
        b.chip.setReg(uint8_t(reg), uint8_t(1 << bit));
        const QList<int> *expected[3] = {&temp, &fans, &volt};
        for (int16_t tab = 0; tab < 3; ++tab) {
            // All lamps are put out before each tab, so one left lit by the previous tab cannot
            // count for this one. The array's gaps are skipped.
            for (Toggle *lamp : b.cc.SSPanel11)
                if (lamp)
                    lamp->setValue(false);
            b.cc.BargraphTab->setCurrentTab(tab);
            b.cc.InterruptTimer_Timer();
            QCOMPARE(litLamps(b.cc), std::set<int>(expected[tab]->begin(), expected[tab]->end()));
        }
    }

    void gpioStates() {
        ControlCentreBench b;
        // A5h supplies GPIO 0 to 7, 3Ch GPIO 8 to 15, and bit 7 of 23h GPIO 16. Entry 17 has no
        // bit and keeps its dashes.
        b.chip.setReg(0x24, 0xA5);
        b.chip.setReg(0x25, 0x3C);
        b.chip.setReg(0x23, 0x80);
        b.cc.GPIOTimer_Timer();
        QCOMPARE(b.reads(), (QStringList{"24", "25", "23"}));
        QString states;
        for (int k = 0; k <= 16; ++k)
            states += b.cc.GPIO[size_t(k)]->text();
        QCOMPARE(states, QStringLiteral("10100101" "00111100" "1")); // GPIO(16) hidden, written all the same
        QCOMPARE(b.cc.GPIO[17]->text(), QStringLiteral("--"));

        // 23h = 40h: the CI lamp lit and GPIO 16 at 0.
        b.chip.setReg(0x23, 0x40);
        b.cc.GPIOTimer_Timer();
        // The lamp needs a tab whose refresher reads 23h; with the Fans tab in front, lamp 30
        // would not be updated.
        b.cc.BargraphTab->setCurrentTab(0);
        b.cc.InterruptTimer_Timer();
        QCOMPARE(b.cc.GPIO[16]->text(), QStringLiteral("0"));
        QVERIFY(b.cc.SSPanel11[30]->Value());
    }

    void chassisIntrusionClearPulsesBitOne() {
        ControlCentreBench b;
        // The register is read first so that its other bits survive: 41h becomes 43h with bit 1
        // set, then 41h again. The port base is set before each of the two writes.
        const QStringList pulse{"PortSMBus.ReadByte(58,7)->41", "PortSMBus.PortBase=378",
                                "PortSMBus.WriteByte(58,7,43)", "PortSMBus.PortBase=378",
                                "PortSMBus.WriteByte(58,7,41)"};
        b.chip.setReg(0x07, 0x41);
        QTest::mouseClick(b.cc.CITXT, Qt::LeftButton);
        QCOMPARE(b.t.bench().logText(), pulse);

        b.t.bench().clearLog();
        b.chip.setReg(0x07, 0x41);
        emit b.cc.SSPanel11[30]->Click();
        QCOMPARE(b.t.bench().logText(), pulse);

        b.t.bench().clearLog();
        // Only lamp 30 clears the intrusion; a click on any of these lamps must leave the chip
        // alone.
        for (int i : {0, 5, 28})
            emit b.cc.SSPanel11[size_t(i)]->Click();
        QVERIFY(b.t.bench().log().isEmpty());
    }
};

QTEST_MAIN(TestControlCentreLive)
#include "tst_controlcentre_live.moc"

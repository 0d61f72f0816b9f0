// The automatic initialization ("Go1"): its question, its exact writes and
// the state it leaves; nothing at all after Cancel.
#include "ControlCentreBench.h"

#include "ModalAnswer.h"
#include "mainwindow/HomePage.h"
#include "registers/BlockPage.h"
#include "registers/RegisterPage.h"

#include <QtTest>

namespace {
// The writes of the default voltage limits, from the volts each channel gets
// (low, then high, in the channel order of the defaults; Ain 9 is skipped).
QStringList voltageDefaultWrites(ChannelSet &channels) {
    struct Row {
        int object;
        double low, high;
    };
    const Row rows[] = {{0, 0.2128, 3.5872},   {1, 0.6868, 5.9732},  {2, -14.0852, 0.5932},
                        {3, 1.6496, 14.3504},  {4, 0.3096, 2.6904},  {5, 0.3096, 2.6904},
                        {6, 0.3096, 2.6904},   {7, 0.3096, 2.6904},  {8, 0.3096, 2.6904},
                        {9, 0.3096, 2.6904},   {10, 0.3096, 2.6904}, {11, 0.258, 2.242},
                        {12, 0.258, 2.242},    {13, 0.258, 2.242},   {16, 0.4578, 3.9824},
                        {15, 0.4578, 3.9824}};
    QStringList out;
    for (const Row &r : rows) {
        Voltage &v = channels.VoltageChannel[size_t(r.object)];
        // The setter takes volts to three decimals.
        const auto code = [&](double volts) { return v.VoltsToRegister(float(num::roundDecimals(volts, 3))); };
        out << ControlCentreBench::byteText(v.LowLimitPtr()) + QLatin1Char('=') +
                   ControlCentreBench::byteText(code(r.low));
        out << ControlCentreBench::byteText(v.HighLimitPtr()) + QLatin1Char('=') +
                   ControlCentreBench::byteText(code(r.high));
    }
    return out;
}

const QStringList comsDefaults{"60=FF", "61=FF", "62=FF", "63=FF", "64=FF", "65=FF",
                               "66=FF", "67=FF", "1D=FF", "0A=55", "0B=55"};
const QStringList channelDefaults{"69=00", "68=5A", "48=00", "40=5A", "49=00", "41=5A", "60=FF", "61=FF",
                                  "62=FF", "63=FF", "64=FF", "65=FF", "66=FF", "67=FF"};
} // namespace

class TestControlCentreInit : public QObject {
    Q_OBJECT
private slots:
    void okInitializesChipAndDisplay_data() {
        QTest::addColumn<bool>("noDevice");
        QTest::newRow("board") << false;
        QTest::newRow("no device: defaults through ComsWrite not made") << true;
    }
    void okInitializesChipAndDisplay() {
        QFETCH(bool, noDevice);
        ControlCentreBench b;
        if (noDevice) {
            b.t.link() = LinkSettings{};
            b.t.link().PortIO = &b.t.program.portIO();
            b.t.link().NoDeviceMode = true;
        }
        b.chip.setReg(0x69, 0x0A); // the internal temperature's limits before the defaults
        b.chip.setReg(0x68, 0x50);
        b.chip.setReg(0x00, 0x08);
        QString title, text;
        modal::readAndPressOnNext(&title, &text, QStringLiteral("OKCMD"));

        b.cc.AutomaticInitialization();

        QCOMPARE(title, QStringLiteral("Information"));
        QCOMPARE(text, QStringLiteral("Would you like to automatically initialize the QRX7440 evaluation system"));
        QStringList expected{"00=03"};
        if (!noDevice)
            expected += comsDefaults;
        expected << "00=03";
        expected += channelDefaults;
        expected += voltageDefaultWrites(b.t.program.channels);
        QCOMPARE(b.writes(), expected);
        // Between the writes there are only reads.
        for (const BusCall &c : b.t.bench().log())
            QVERIFY2(QStringList({"WriteByte", "ReadByte", "PortBase=", "Medium", "SlaveAddress"})
                         .contains(c.operation),
                     qPrintable(c.toString()));
        QCOMPARE(b.t.program.failureCount(), 0);

        ControlCentre &cc = b.cc;
        QVERIFY(b.form.ControlCentreStarted);
        QVERIFY(!cc.isHidden());
        QVERIFY(b.form.MainPanel->isHidden());
        QVERIFY(b.form.ReadWritePanel->isHidden());
        QVERIFY(b.form.BlockReadCRCPanel->isHidden());
        QVERIFY(cc.BargraphTimer->isActive() && cc.InterruptTimer->isActive() && cc.GPIOTimer->isActive());
        QCOMPARE(cc.VisStartCHK->text(), QStringLiteral("Stop"));
        QCOMPARE(cc.VisStartCHKValue(), 1);
        QCOMPARE(cc.state.GaugeChannel, int16_t(3));
        QCOMPARE(cc.state.StripGroup, int16_t(0));
        QCOMPARE(cc.BargraphTab->CurrentTab(), int16_t(0));
        QCOMPARE(b.labelColour(3), ClickableLabelList::colour(ClickableLabelList::State::Marked));
        QCOMPARE(b.labelColour(0), ClickableLabelList::colour(ClickableLabelList::State::Marked));
        if (!noDevice) {
            // The defaults just written, band included, not the limits from before.
            QCOMPARE(b.pointer(2), 0.0);
            QCOMPARE(b.pointer(3), 90.0);
            for (int16_t handle : {int16_t(0), int16_t(1)}) {
                b.gauge().setCurrentPointer(handle);
                QCOMPARE(b.gauge().BandStart(), 0.0);
                QCOMPARE(b.gauge().BandEnd(), 90.0);
            }
            QCOMPARE(b.chip.reg(0x00), uint8_t(0x03));
        }
    }

    // After the defaults, a drag of one pointer writes the other as shown: the
    // default, not the limit the chip held before.
    void dragAfterInitKeepsTheOtherDefault_data() {
        QTest::addColumn<bool>("chipset");
        QTest::newRow("board") << false;
        QTest::newRow("chipset") << true;
    }
    void dragAfterInitKeepsTheOtherDefault() {
        QFETCH(bool, chipset);
        ControlCentreBench b(chipset ? ControlCentreBench::Chipset : ControlCentreBench::Board);
        b.chip.setReg(0x69, 0x0A);
        b.chip.setReg(0x68, 0x50);
        modal::pressOnNext(QStringLiteral("OKCMD"));
        b.cc.AutomaticInitialization();
        b.t.bench().clearLog();

        b.setPointer(2, 5);
        b.drag(2);

        QCOMPARE(b.writes(), (QStringList{"69=05", "68=5A"}));
        QCOMPARE(b.chip.reg(0x68), uint8_t(0x5A));
    }

    void cancelWritesNothing() {
        ControlCentreBench b;
        b.cc.StartVisualTimers();
        modal::pressOnNext(QStringLiteral("CancelCMD"));

        b.cc.AutomaticInitialization();

        QVERIFY(b.writes().isEmpty());
        QVERIFY(!b.form.ControlCentreStarted);
        // No page is shown: the home page went, nothing came instead.
        QVERIFY(b.form.MainPanel->isHidden());
        QVERIFY(b.form.ReadWritePanel->isHidden());
        QVERIFY(b.cc.isHidden());
        QVERIFY(b.form.BlockReadCRCPanel->isHidden());
        QVERIFY(b.cc.BargraphTimer->isActive());
        QCOMPARE(b.cc.VisStartCHK->text(), QStringLiteral("Stop"));
    }

    // A failing step is skipped and the command carries on with the next.
    void failingStepIsSkipped() {
        ControlCentreBench b;
        // The first write (00h) fails; everything after it is still written.
        b.t.bench().failOperation(QStringLiteral("WriteByte"), 1);
        modal::pressOnNext(QStringLiteral("OKCMD"));

        b.cc.AutomaticInitialization();

        const QStringList w = b.writes();
        QCOMPARE(w.mid(0, comsDefaults.size() + 1), QStringList(comsDefaults) << "00=03");
        QCOMPARE(b.t.program.failureCount(), 1);
        QVERIFY(b.form.ControlCentreStarted);
        QVERIFY(b.cc.BargraphTimer->isActive());
    }
};

QTEST_MAIN(TestControlCentreInit)
#include "tst_controlcentre_init.moc"

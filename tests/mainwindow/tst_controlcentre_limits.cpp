// The limit pointers: spacing rules, band handles, and which pointer event
// writes the chip on which medium.
#include "ControlCentreBench.h"

#include <QtTest>
#include <type_traits>
#include <variant>

// Qt Test runs each private slot as a test and takes its rows from the slot of the same name
// ending in _data. The first two tests call AdjustBargraphHandlesETC directly and look only at the
// gauge; the later ones raise the pointer events and follow the limits on to the bus. Pointers 2
// and 3 are the low and high limits, 0 and 1 the band handles.
class TestControlCentreLimits : public QObject {
    Q_OBJECT
private slots:
    // The low side in four-decimal fixed point, the high side in whole units.
    void pointerSpacing_data() {
        QTest::addColumn<int>("channel");
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::addColumn<int>("dragged");
        QTest::addColumn<double>("newLow");
        QTest::addColumn<double>("newHigh");
        // The percentages are taken of the top of the scale, 127 for a temperature. In whole units
        // 4 % is 5 and 8 % is 10: a high limit 2 above the low is too close and goes to 60 + 10 =
        // 70, while a gap of exactly 5 stays. The literals need their decimal point, since a row's
        // values must have the column's type.
        QTest::newRow("temp high 62 -> 70") << 3 << 60.0 << 62.0 << 3 << 60.0 << 70.0;
        QTest::newRow("temp high 65 stays") << 3 << 60.0 << 65.0 << 3 << 60.0 << 65.0;
        // On the low side 4 % of 127 is 5.08 and 8 % is 10.16, so 68 under 70 goes to 70 - 10.16 =
        // 59.84. A gap of 5.08 still passes (64.92); one of 5.0799 does not.
        QTest::newRow("temp low 68 -> 59.84") << 3 << 68.0 << 70.0 << 2 << 59.84 << 70.0;
        QTest::newRow("temp low gap exactly 4 %") << 3 << 64.92 << 70.0 << 2 << 64.92 << 70.0;
        QTest::newRow("temp low gap just under") << 3 << 64.9201 << 70.0 << 2 << 59.84 << 70.0;
        QTest::newRow("2.988 V low 2.45 -> 2.261") << 20 << 2.45 << 2.5 << 2 << 2.261 << 2.5;
        // Voltage scales work the high side in four decimals too: 4 % of 2.988 is 0.1195, 8 % 0.239.
        QTest::newRow("2.988 V high 1.45 -> 1.639") << 20 << 1.4 << 1.45 << 3 << 1.4 << 1.639;
        QTest::newRow("2.988 V high 0.4 -> 1.639") << 20 << 1.4 << 0.4 << 3 << 1.4 << 1.639;
        QTest::newRow("2.988 V high gap exactly 4 %") << 20 << 1.4 << 1.5195 << 3 << 1.4 << 1.5195;
        QTest::newRow("2.988 V high gap just under") << 20 << 1.4 << 1.5194 << 3 << 1.4 << 1.639;
        QTest::newRow("15.938 V high 10.4 -> 11.475") << 18 << 10.2 << 10.4 << 3 << 10.2 << 11.475;
        // The scale's values are negative here, yet the step keeps its direction: a low limit
        // moves down by 0.1942 and a high limit up by 0.1942. In the next row the high limit
        // starts below the low one and is placed from the low limit, not from where it was
        // dropped.
        QTest::newRow("-12V low -3 -> -3.1942") << 17 << -3.0 << -3.0 << 2 << -3.1942 << -3.0;
        QTest::newRow("-12V high -15 -> -13.8058") << 17 << -14.0 << -15.0 << 3 << -14.0 << -13.8058;
        QTest::newRow("3.3VM high 0.5 -> 0.8538") << 31 << 0.5 << 0.5 << 3 << 0.5 << 0.8538;
    }
    void pointerSpacing() {
        QFETCH(int, channel);
        QFETCH(double, low);
        QFETCH(double, high);
        QFETCH(int, dragged);
        QFETCH(double, newLow);
        QFETCH(double, newHigh);
        ControlCentreBench b;
        b.cc.visualdisplaytext_Click(int16_t(channel));
        b.setPointer(2, low);
        b.setPointer(3, high);
        // Selected last, because the rule depends on which pointer is current: the dragged one
        // gives way and the other stays.
        b.gauge().setCurrentPointer(int16_t(dragged));

        b.cc.AdjustBargraphHandlesETC();

        // QCOMPARE allows doubles a relative difference of about 1e-12, so rounding noise passes
        // but a result worked to too few decimals does not.
        QCOMPARE(b.pointer(2), newLow);
        QCOMPARE(b.pointer(3), newHigh);
        // Band start and end are read for the current pointer, so each handle is selected in turn.
        // Both must carry the adjusted limits, or the coloured band would disagree with the
        // pointers.
        for (int16_t handle : {int16_t(0), int16_t(1)}) {
            b.gauge().setCurrentPointer(handle);
            QCOMPARE(b.gauge().BandStart(), newLow);
            QCOMPARE(b.gauge().BandEnd(), newHigh);
        }
    }

    void bandHandleMovesLimits() {
        for (int16_t handle : {int16_t(0), int16_t(1)}) {
            ControlCentreBench b;
            b.cc.visualdisplaytext_Click(3);
            // The handle must be current before its band is set, as the band belongs to the
            // current pointer. Afterwards the limits follow the band, pointer 3 is current and the
            // other handle has the same band.
            b.gauge().setCurrentPointer(handle);
            b.gauge().setBandStart(20);
            b.gauge().setBandEnd(75);

            b.cc.AdjustBargraphHandlesETC();

            QCOMPARE(b.gauge().CurrentPointer(), int16_t(3));
            QCOMPARE(b.pointer(2), 20.0);
            QCOMPARE(b.pointer(3), 75.0);
            b.gauge().setCurrentPointer(int16_t(1 - handle));
            QCOMPARE(b.gauge().BandStart(), 20.0);
            QCOMPARE(b.gauge().BandEnd(), 75.0);
        }
    }

    // Both events come with every drag; the one of the medium writes, and only
    // once the control centre has started.
    void pointerEventsWriteByMedium_data() {
        QTest::addColumn<bool>("chipset");
        QTest::addColumn<bool>("started");
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("dragged");
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::addColumn<QStringList>("writes");
        QTest::addColumn<double>("highAfter");
        // On the board the adjusted limits are written; on the chipset SMBus
        // the limits as they stood, before the high-limit rule moved pointer 3.
        QTest::newRow("board temp") << false << true << 3 << 3 << 60.0 << 62.0
                                    << QStringList{"69=3C", "68=46"} << 70.0;
        // 3Ch is 60 and 46h is 70, so this row too expects the limit after its move from 62.
        QTest::newRow("chipset temp") << true << true << 3 << 3 << 60.0 << 62.0
                                      << QStringList{"69=3C", "68=46"} << 70.0;
        // The low limit moves to 59.84 and is written as 3Ch, 60: the code is rounded to the
        // nearest degree, not cut off to 59.
        QTest::newRow("chipset temp low dragged") << true << true << 3 << 2 << 68.0 << 70.0
                                                  << QStringList{"69=3C", "68=46"} << 70.0;
        // The bottom of the scale, -128, is written as -127: 80h would read 0.
        QTest::newRow("board temp low at the bottom") << false << true << 3 << 2 << -128.0 << 90.0
                                                      << QStringList{"69=FF", "68=5A"} << 90.0;
        // Without the started flag the spacing rule still moves pointer 3 to 70; only the bus
        // stays quiet.
        QTest::newRow("board not started") << false << false << 3 << 3 << 60.0 << 62.0 << QStringList{}
                                           << 70.0;
        QTest::newRow("chipset not started") << true << false << 3 << 3 << 60.0 << 62.0 << QStringList{}
                                             << 70.0;
        // A gap of 10 RPM stands, and a fan has a single limit register, so the high pointer
        // writes nothing. E1h is 225, and 225 x 6000 = 1,350,000.
        QTest::newRow("board fan: no spacing") << false << true << 7 << 2 << 6000.0 << 6010.0
                                               << QStringList{"60=E1"} << 6010.0;
        QTest::newRow("chipset fan") << true << true << 7 << 2 << 6000.0 << 6010.0 << QStringList{"60=E1"}
                                     << 6010.0;
        QTest::newRow("ExtTemp2: spacing, no write") << false << true << 6 << 3 << 60.0 << 62.0
                                                     << QStringList{} << 70.0;
        // 2.45 V moves to 2.261 V (code C1) before the write; 2.5 V is code D5.
        QTest::newRow("board Ain 0") << false << true << 20 << 2 << 2.45 << 2.5
                                     << QStringList{"58=C1", "50=D5"} << 2.5;
    }
    void pointerEventsWriteByMedium() {
        QFETCH(bool, chipset);
        QFETCH(bool, started);
        QFETCH(int, channel);
        QFETCH(int, dragged);
        QFETCH(double, low);
        QFETCH(double, high);
        QFETCH(QStringList, writes);
        QFETCH(double, highAfter);
        ControlCentreBench b(chipset ? ControlCentreBench::Chipset : ControlCentreBench::Board);
        b.cc.visualdisplaytext_Click(int16_t(channel));
        b.form.ControlCentreStarted = started;
        b.setPointer(2, low);
        b.setPointer(3, high);
        b.gauge().setCurrentPointer(int16_t(dragged));
        // Emptied after the setup, so that only the traffic of the two events is compared.
        b.t.bench().clearLog();
        const int failures = b.t.program.failureCount();

        // Both events are raised on either medium. If the wrong one wrote as well, each register
        // would appear twice in the list.
        emit b.gauge().PointerEventA();
        emit b.gauge().PointerEventB();

        QCOMPARE(b.writes(), writes);
        QVERIFY(b.reads().isEmpty());
        // The texts from writes() hold only register and code, so the bus that carried them is
        // checked from the log itself.
        for (const BusCall &c : b.t.bench().log())
            if (c.operation == QLatin1String("WriteByte"))
                QCOMPARE(c.object, chipset ? QStringLiteral("HostSMBus") : QStringLiteral("PortSMBus"));
        QCOMPARE(b.pointer(3), highAfter);
        QCOMPARE(b.t.program.failureCount(), failures);
    }

    // A drag as the gauge raises it: the dragged pointer is current for both
    // events. On either medium the chip then holds what the pointers show.
    void chipHoldsWhatPointersShow_data() {
        QTest::addColumn<bool>("chipset");
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("dragged"); // 0: band handle 0 moved to low..high
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::addColumn<double>("newLow");
        QTest::addColumn<double>("newHigh");
        // A temperature register holds whole degrees: 59.84 comes back as 60, off by 0.16. One
        // step of the 2.988 V scale is about 0.0117 V, hence 0.012.
        QTest::addColumn<double>("slack"); // what the register's resolution allows
        // The same five drags run on both media, and the medium in the row name keeps the names
        // apart.
        for (bool chipset : {false, true}) {
            const char *medium = chipset ? "chipset" : "board";
            QTest::addRow("%s IntTemp low 68 under high 70", medium)
                << chipset << 3 << 2 << 68.0 << 70.0 << 59.84 << 70.0 << 0.5;
            QTest::addRow("%s IntTemp high 62 over low 60", medium)
                << chipset << 3 << 3 << 60.0 << 62.0 << 60.0 << 70.0 << 0.5;
            QTest::addRow("%s IntTemp band 20 to 75", medium)
                << chipset << 3 << 0 << 20.0 << 75.0 << 20.0 << 75.0 << 0.5;
            QTest::addRow("%s Ain 0 high 0.4 over low 1.4", medium)
                << chipset << 20 << 3 << 1.4 << 0.4 << 1.4 << 1.639 << 0.012;
            QTest::addRow("%s Ain 0 low 2.45 under high 2.5", medium)
                << chipset << 20 << 2 << 2.45 << 2.5 << 2.261 << 2.5 << 0.012;
        }
    }
    void chipHoldsWhatPointersShow() {
        QFETCH(bool, chipset);
        QFETCH(int, channel);
        QFETCH(int, dragged);
        QFETCH(double, low);
        QFETCH(double, high);
        QFETCH(double, newLow);
        QFETCH(double, newHigh);
        QFETCH(double, slack);
        ControlCentreBench b(chipset ? ControlCentreBench::Chipset : ControlCentreBench::Board);
        b.cc.visualdisplaytext_Click(int16_t(channel));
        b.form.ControlCentreStarted = true;
        // For a band drag only the handle's band is set. Pointers 2 and 3 keep their old values,
        // so the limits checked below can come only from the band.
        if (dragged == 0) {
            b.gauge().setCurrentPointer(0);
            b.gauge().setBandStart(low);
            b.gauge().setBandEnd(high);
        } else {
            b.setPointer(2, low);
            b.setPointer(3, high);
        }

        b.drag(int16_t(dragged));

        QCOMPARE(b.pointer(2), newLow);
        QCOMPARE(b.pointer(3), newHigh);
        // A channel of neither type below would leave both at 0, which is outside the slack of
        // every row, so it fails rather than passes unnoticed.
        double chipLow = 0, chipHigh = 0;
        // The channel comes as a variant of pointers to different classes. The branches are chosen
        // at compile time because Temperature and Voltage name their limits differently, and a
        // plain if would have to compile both calls for each class.
        std::visit(
            [&](auto object) {
                using T = std::remove_pointer_t<decltype(object)>;
                if constexpr (std::is_same_v<T, Temperature>) {
                    chipLow = object->MinLimit();
                    chipHigh = object->MaxLimit();
                } else if constexpr (std::is_same_v<T, Voltage>) {
                    chipLow = double(object->LowLimit());
                    chipHigh = double(object->HighLimit());
                }
            },
            b.t.program.channels.channel(channel));
        QVERIFY2(qAbs(chipLow - newLow) <= slack, qPrintable(QString::number(chipLow)));
        QVERIFY2(qAbs(chipHigh - newHigh) <= slack, qPrintable(QString::number(chipHigh)));
        QCOMPARE(b.t.program.failureCount(), 0);
    }

    void failingLimitWriteIsReported() {
        ControlCentreBench b;
        b.cc.visualdisplaytext_Click(3);
        b.form.ControlCentreStarted = true;
        // One write fails, and one report must follow. Event B is the printer-port one, as the
        // name at the head of the failure text confirms.
        b.t.bench().failOperation(QStringLiteral("WriteByte"), 1);
        const int failures = b.t.program.failureCount();
        emit b.gauge().PointerEventB();
        QCOMPARE(b.t.program.failureCount(), failures + 1);
        QVERIFY(b.t.program.lastFailure().startsWith(QLatin1String("limits_gauge_ApplyLimitsPrinterPort")));
    }
};

// The Q_OBJECT class is defined in this .cpp, so moc's output has to be included below it; without
// that the class has no meta-object and does not link.
QTEST_MAIN(TestControlCentreLimits)
#include "tst_controlcentre_limits.moc"

// The control centre's channel list, gauge set-up, strip chart legend and
// the visibility that follows the chip's pin configuration.
#include "ControlCentreBench.h"

#include <QtTest>
#include <cmath>

namespace {
// N normal, H hovered, C chosen, Y chosen and hovered.
QChar colourLetter(const QColor &c) {
    // The tests compare colours, not stored state, so the letters show what a user would see. The
    // first matching state wins, so a state that shared its colour with an earlier one would be
    // reported as the earlier one.
    if (c == ClickableLabelList::colour(ClickableLabelList::State::Plain))
        return QLatin1Char('N');
    if (c == ClickableLabelList::colour(ClickableLabelList::State::Lit))
        return QLatin1Char('H');
    if (c == ClickableLabelList::colour(ClickableLabelList::State::Marked))
        return QLatin1Char('C');
    if (c == ClickableLabelList::colour(ClickableLabelList::State::MarkedLit))
        return QLatin1Char('Y');
    // A colour outside the four states becomes a letter that no expected string contains, so the
    // comparison fails and its message shows which label is off.
    return QLatin1Char('?');
}
} // namespace

// Each slot builds its own bench, so no choice, limit or log entry passes from one test, or one
// data row, to the next. Qt Test pairs a slot with the _data slot of the same name and runs it
// once per row.
class TestControlCentre : public QObject {
    Q_OBJECT
private slots:
    void labelsAtStart() {
        ControlCentreBench b;
        // The position in this list is the channel index used throughout the file: 0 to 2 are the
        // group labels, 3 to 6 the temperatures, 7 to 14 the fans and 15 to 31 the voltages.
        const QStringList expected{"Temp",  "Voltage", "Fan Revs.", "IntTemp", "ExtTemp0", "ExtTemp1",
                                   "ExtTemp2", "Fan 0", "Fan 1",   "Fan 2",   "Fan 3",    "Fan 4",
                                   "Fan 5", "Fan 6",   "Fan 7",     "Vbatt",   "+5V",      "-12V",
                                   "+12V",  "Vccp",    "Ain 0",     "Ain 1",   "Ain 2",    "Ain 3",
                                   "Ain 4", "Ain 5",   "Ain 6",     "Ain 7",   "Ain 8",    "Ain 9",
                                   "3.3VS", "3.3VM"};
        for (int i = 0; i < 32; ++i) {
            // Looking the label up by object name checks the name too. The null check has to come
            // before the first use of the pointer.
            auto *label = b.cc.findChild<QLabel *>(QStringLiteral("visualdisplaytext(%1)").arg(i));
            QVERIFY(label);
            QCOMPARE(label->text(), expected[i]);
            // isHidden() reports the widget's own hidden state, so the result does not depend on
            // its parents being on screen. Index 6, ExtTemp2, is the one label that starts both
            // hidden and disabled.
            QCOMPARE(label->isHidden(), i == 6);
            QCOMPARE(label->isEnabled(), i != 6);
            QCOMPARE(colourLetter(b.labelColour(i)), QLatin1Char('N'));
        }
        QCOMPARE(b.cc.BargraphTab->count(), 3);
        QCOMPARE(b.cc.BargraphTab->tabText(0), QStringLiteral("Temp"));
        QCOMPARE(b.cc.BargraphTab->tabText(1), QStringLiteral("Fans"));
        QCOMPARE(b.cc.BargraphTab->tabText(2), QStringLiteral("Volt"));
        QVERIFY(b.cc.SSPanel11[4]->isHidden());
        QVERIFY(!b.cc.findChild<Toggle *>(QStringLiteral("SSPanel11(29)")));
        QVERIFY(b.cc.GPIO[16]->isHidden());
        QCOMPARE(b.cc.GPIO[20]->text(), QStringLiteral("--"));
        // The bench empties the log as the last step of its constructor, so an entry here would be
        // bus traffic that came after construction.
        QVERIFY(b.t.bench().log().isEmpty());
    }

    // Hover and click move the colours exactly as the list's rules say; one
    // group label and one channel label are chosen independently.
    void hoverAndClickColours() {
        ControlCentreBench b;
        // Label 1 is recorded as the last one lit before the first move, which goes to label 3.
        // The expected "NNHNN" then demands that label 1 is plain and only label 3 is hovered.
        b.cc.state.ChannelListLitIndex = 1;
        struct Step {
            char action; // 'm' mouse move, 'c' click
            int16_t index;
            const char *expected; // colours of labels 0, 1, 3, 4, 5
        };
        // The steps build on each other, so their order matters. Moving from 3 to 4 turns "NNYNN"
        // into "NNCHN": label 3 stays chosen but loses the hover. Clicking 4 then gives "NNNYN",
        // because only one channel is chosen at a time. Clicking group 0 later leaves channel 4 at
        // C.
        const Step steps[] = {
            {'m', 3, "NNHNN"}, {'c', 3, "NNYNN"}, {'m', 4, "NNCHN"}, {'c', 4, "NNNYN"},
            {'c', 4, "NNNYN"}, // already chosen under the mouse: stays chosen and hovered
            {'m', 0, "HNNCN"}, {'c', 0, "YNNCN"}, {'m', 1, "CHNCN"}, {'c', 1, "NYNCN"},
            {'c', 5, "NYNNH"}, // from code, not under the mouse: ends hovered
        };
        for (const Step &s : steps) {
            if (s.action == 'm')
                b.cc.visualdisplaytext_MouseMove(s.index);
            else
                b.cc.visualdisplaytext_Click(s.index);
            QString got;
            for (int i : {0, 1, 3, 4, 5})
                got += colourLetter(b.labelColour(i));
            // A failed comparison leaves the test function, so the later steps, which start from
            // the colours reached here, do not run on a wrong basis.
            QCOMPARE(got, QString::fromLatin1(s.expected));
        }
        QCOMPARE(b.form.cursor().shape(), Qt::PointingHandCursor);
        // Label 5 ended with the hovered colour, not a chosen one, yet it is the gauge's channel.
        // The choice must therefore be read from the state and not from the colour.
        QCOMPARE(b.cc.state.GaugeChannel, int16_t(5));
        QCOMPARE(b.cc.state.StripGroup, int16_t(1));
    }

    void channelSetsUpGauge_data() {
        // Values in a row are matched to these columns by position and exact type, which is why
        // whole numbers in the double columns are written as -128.0 or 10.0.
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("lowReg");
        QTest::addColumn<int>("lowCode");
        QTest::addColumn<int>("highReg");
        QTest::addColumn<int>("highCode");
        QTest::addColumn<double>("scaleMin");
        QTest::addColumn<double>("scaleMax");
        QTest::addColumn<int>("decimals");
        // Pointers 2 and 3; -1: the channel object's volts for the code; 123: left as it was.
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::addColumn<QStringList>("reads");
        // Ain 5's high limit of 2.813 V lies above its scale and is passed on unchanged.
        QTest::newRow("IntTemp") << 3 << 0x69 << 0x0A << 0x68 << 0x50 << -128.0 << 127.0 << 0 << 10.0 << 80.0
                                 << QStringList{"69", "68"};
        // The code 85h must read as -5: the top bit is the sign and the low bits hold 5. Two's
        // complement would give -123 instead.
        QTest::newRow("ExtTemp0 negative") << 4 << 0x48 << 0x85 << 0x40 << 0x3C << -128.0 << 127.0 << 0
                                           << -5.0 << 60.0 << QStringList{"48", "40"};
        QTest::newRow("Vbatt") << 15 << 0x6B << 0x20 << 0x6A << 0xE0 << 0.016 << 3.984 << 3 << -1.0 << -1.0
                               << QStringList{"6B", "6A"};
        QTest::newRow("+5V") << 16 << 0x4C << 0x20 << 0x44 << 0xE0 << 0.026 << 6.634 << 3 << -1.0 << -1.0
                             << QStringList{"4C", "44"};
        QTest::newRow("+12V") << 18 << 0x4E << 0x20 << 0x46 << 0xE0 << 0.062 << 15.938 << 3 << -1.0 << -1.0
                              << QStringList{"4E", "46"};
        QTest::newRow("Vccp") << 19 << 0x4D << 0x20 << 0x45 << 0xE0 << 0.012 << 2.988 << 3 << -1.0 << -1.0
                              << QStringList{"4D", "45"};
        QTest::newRow("Ain 0") << 20 << 0x58 << 0x20 << 0x50 << 0xE0 << 0.012 << 2.988 << 3 << -1.0 << -1.0
                               << QStringList{"58", "50"};
        // This is the only voltage row whose scale reaches below zero.
        QTest::newRow("-12V") << 17 << 0x4F << 55 << 0x47 << 235 << -15.928 << 2.428 << 3 << -1.0 << -1.0
                              << QStringList{"4F", "47"};
        QTest::newRow("Ain 5") << 25 << 0x5D << 0x20 << 0x55 << 0xF0 << 0.01 << 2.49 << 3 << -1.0 << -1.0
                               << QStringList{"5D", "55"};
        QTest::newRow("3.3VS") << 30 << 0x4A << 0x10 << 0x42 << 0xD0 << 0.0172 << 4.423 << 3 << -1.0 << -1.0
                               << QStringList{"4A", "42"};
        // A fan has a single limit. Its register stands in the high column, but its value goes to
        // pointer 2: code FFh at divisor 1 shows as 5294 RPM. Pointer 3 keeps the 123 set
        // beforehand.
        QTest::newRow("Fan 0") << 7 << 0 << 0 << 0x60 << 0xFF << 0.0 << 15000.0 << 0 << 5294.0 << 123.0
                               << QStringList{"60"};
        // With no limit registers, the click must read nothing and leave both pointers at the
        // test's own 11 and 123, while the temperature scale is still set.
        QTest::newRow("ExtTemp2 no limits") << 6 << 0 << 0 << 0 << 0 << -128.0 << 127.0 << 0 << 11.0
                                            << 123.0 << QStringList{};
    }
    void channelSetsUpGauge() {
        QFETCH(int, channel);
        QFETCH(int, lowReg);
        QFETCH(int, lowCode);
        QFETCH(int, highReg);
        QFETCH(int, highCode);
        QFETCH(double, scaleMin);
        QFETCH(double, scaleMax);
        QFETCH(int, decimals);
        QFETCH(double, low);
        QFETCH(double, high);
        QFETCH(QStringList, reads);
        ControlCentreBench b;
        // Zero means the row has no such register. Without this check the row would overwrite
        // register 00h, which holds configuration.
        if (lowReg)
            b.chip.setReg(uint8_t(lowReg), uint8_t(lowCode));
        if (highReg)
            b.chip.setReg(uint8_t(highReg), uint8_t(highCode));
        // These two values differ from the limits expected in the rows that read them, so a
        // pointer the click failed to set is noticed.
        b.setPointer(2, 11);
        b.setPointer(3, 123);
        b.t.bench().clearLog();

        b.cc.visualdisplaytext_Click(int16_t(channel));

        QCOMPARE(b.reads(), reads);
        QCOMPARE(b.cc.state.GaugeChannel, int16_t(channel));
        LGauge &g = b.gauge();
        QCOMPARE(g.ScaleMin(), scaleMin);
        QCOMPARE(g.ScaleMax(), scaleMax);
        // Voltages: the limits as the channel object converts the codes.
        const ChannelObject object = b.t.program.channels.channel(channel);
        // Only voltage channels replace the -1 marker, and they convert the row's code, not a
        // value read back from the chip. A temperature of -1 would be compared as it stands.
        if (std::holds_alternative<Voltage *>(object)) {
            Voltage *v = std::get<Voltage *>(object);
            if (low == -1.0)
                low = double(v->RegisterToVolts(lowCode));
            if (high == -1.0)
                high = double(v->RegisterToVolts(highCode));
        }
        QCOMPARE(b.pointer(2), low);
        QCOMPARE(b.pointer(3), high);
        const bool fan = channel >= 7 && channel <= 14;
        // Pointer properties belong to the current pointer, and reading pointer 3 just above left
        // that one current, so pointer 2 must be selected again.
        g.setCurrentPointer(2);
        QCOMPARE(g.PointerDecimals(), int16_t(decimals));
        // The pointer layouts; a width of -1 is one the layout leaves alone.
        struct Mark {
            double from, to, width;
            int32_t visible;
        };
        // Entries are indexed by pointer: 0 and 1 carry the band, 2 and 3 the limits. In the fan
        // layout only pointer 2 remains visible.
        const Mark fourPointer[4] = {{0.91, 1, -1, 1}, {0, 0.12, -1, 1}, {0, 1, 0.06, 1}, {0, 1, 0.06, 1}};
        const Mark fanLayout[4] = {{1, 1, -1, 0}, {1, 1, -1, 0}, {0, 1, 0.06, 1}, {1, 1, 0, 0}};
        for (int16_t p = 0; p < 4; ++p) {
            const Mark &m = (fan ? fanLayout : fourPointer)[p];
            g.setCurrentPointer(p);
            QCOMPARE(g.PointerFrom(), m.from);
            QCOMPARE(g.PointerTo(), m.to);
            if (m.width >= 0)
                QCOMPARE(g.PointerWidth(), m.width);
            QCOMPARE(g.PointerVisible(), m.visible);
        }
        QCOMPARE(g.BandFlagA(), !fan);
        QCOMPARE(g.BandFlagB(), !fan);
        if (!fan) {
            QCOMPARE(g.LayoutRatio(), 0.47);
            QCOMPARE(g.LayoutMode(), int16_t(0));
        }
        if (!fan) {
            g.setCurrentPointer(3);
            QCOMPARE(g.PointerDecimals(), int16_t(decimals));
            // The band sits on the two limits.
            for (int16_t p : {int16_t(0), int16_t(1)}) {
                // Both band pointers must hold both ends, so for IntTemp each of them runs from 10
                // to 80.
                g.setCurrentPointer(p);
                QCOMPARE(g.BandStart(), low);
                QCOMPARE(g.BandEnd(), high);
            }
        }
        // Nothing in this test starts the timer directly, so it has to be running once a channel
        // has been chosen.
        QVERIFY(b.cc.BargraphTimer->isActive());
    }

    // Which labels, lamps and GPIO states are shown follows 01h, 00h bit 3 and
    // 07h bit 0; the legend of the group follows the labels.
    void refreshFollowsPinConfiguration_data() {
        QTest::addColumn<int>("config2");
        QTest::addColumn<int>("config1");
        QTest::addColumn<int>("config3");
        QTest::addColumn<int>("group");
        // Entries starting with "t" are channel labels and those with "L" are lamps, each followed
        // by its array index. Their order in a row is free, since both lists are sorted before
        // comparing.
        QTest::addColumn<QStringList>("hidden");
        QTest::addColumn<QStringList>("legend"); // items 0 and 2..18
        const QStringList tempBlanks(14, QString());
        QTest::newRow("fans, ExtTemp1, THERM")
            << 0x00 << 0x00 << 0x00 << 2
            << QStringList{"GPIO(0)", "GPIO(1)", "GPIO(2)", "GPIO(3)", "GPIO(4)", "GPIO(5)", "GPIO(6)",
                           "GPIO(7)", "GPIO(16)", "t28", "t29", "L18", "L19"}
            << (QStringList{"RPM", "Fan 0", "Fan 1", "Fan 2", "Fan 3", "Fan 4", "Fan 5", "Fan 6", "Fan 7"}
                + QStringList(9, QString()));
        // Every bit of 01h turns one fan pin into GPIO, hiding that fan's label and lamp. Bit 3 of
        // 0Bh swaps ExtTemp1 for Ain 8 and 9.
        QTest::newRow("all GPIO, Ain 8 and 9, GPIO 16")
            << 0xFF << 0x0B << 0x01 << 2
            << QStringList{"t7", "t8", "t9", "t10", "t11", "t12", "t13", "t14", "L20", "L1", "L21", "L22",
                           "L23", "L24", "L25", "L26", "t5", "L3"}
            << (QStringList{"RPM"} + QStringList(17, QString()));
        // FEh sets every bit of 07h except bit 0, and GPIO 16 still has to stay hidden. Hidden
        // fans leave gaps in the legend: Fan 2 keeps item 4 and does not move up.
        QTest::newRow("pins 0 and 1 GPIO")
            << 0x03 << 0x00 << 0xFE << 2
            << QStringList{"t7", "t8", "L20", "L1", "GPIO(2)", "GPIO(3)", "GPIO(4)", "GPIO(5)", "GPIO(6)",
                           "GPIO(7)", "GPIO(16)", "t28", "t29", "L18", "L19"}
            << (QStringList{"RPM", "", "", "Fan 2", "Fan 3", "Fan 4", "Fan 5", "Fan 6", "Fan 7"}
                + QStringList(9, QString()));
        const QStringList fansShownAin = {"GPIO(0)", "GPIO(1)", "GPIO(2)", "GPIO(3)", "GPIO(4)",
                                          "GPIO(5)", "GPIO(6)", "GPIO(7)", "GPIO(16)", "t5", "L3"};
        QTest::newRow("temperatures without ExtTemp1")
            << 0x00 << 0x08 << 0x00 << 0 << fansShownAin
            << (QStringList{"Temperature", "Internal Temp", "External Temp 0", ""} + tempBlanks);
        QTest::newRow("voltages with Ain 8 and 9")
            << 0x00 << 0x08 << 0x00 << 1 << fansShownAin
            << QStringList{"Voltage", "Vbatt", "+5V",   "-12V",  "+12V",  "Vccp",  "Ain 0",
                           "Ain 1",   "Ain 2", "Ain 3", "Ain 4", "Ain 5", "Ain 6", "Ain 7",
                           "Ain 8",   "Ain 9", "3.3V Main", "3.3V STBY"};
        QTest::newRow("voltages without Ain 8 and 9")
            << 0x00 << 0x00 << 0x00 << 1
            << QStringList{"GPIO(0)", "GPIO(1)", "GPIO(2)", "GPIO(3)", "GPIO(4)", "GPIO(5)", "GPIO(6)",
                           "GPIO(7)", "GPIO(16)", "t28", "t29", "L18", "L19"}
            << QStringList{"Voltage", "Vbatt", "+5V",   "-12V",  "+12V",  "Vccp", "Ain 0",
                           "Ain 1",   "Ain 2", "Ain 3", "Ain 4", "Ain 5", "Ain 6", "Ain 7",
                           "",        "",      "3.3V Main", "3.3V STBY"};
    }
    void refreshFollowsPinConfiguration() {
        QFETCH(int, config2);
        QFETCH(int, config1);
        QFETCH(int, config3);
        QFETCH(int, group);
        QFETCH(QStringList, hidden);
        QFETCH(QStringList, legend);
        ControlCentreBench b;
        b.chip.setReg(0x01, uint8_t(config2));
        b.chip.setReg(0x00, uint8_t(config1));
        b.chip.setReg(0x07, uint8_t(config3));
        // The group is set directly, without a click, so the strip set-up that is checked below
        // must come from the refresh itself.
        b.cc.state.StripGroup = int16_t(group);
        // A set-up that came before leaves stale captions for the refresh to clear.
        b.cc.SetupVoltageStrip();
        b.t.bench().clearLog();

        b.cc.RefreshControlCentre();

        // The comparison is exact: each configuration register is read once, in this order, and
        // nothing else is read.
        QCOMPARE(b.reads(), (QStringList{"01", "00", "07"}));
        QStringList gotHidden;
        for (int i : {5, 7, 8, 9, 10, 11, 12, 13, 14, 28, 29})
            if (b.cc.visualdisplaytext[size_t(i)]->isHidden())
                gotHidden << QStringLiteral("t%1").arg(i);
        for (int i : {20, 1, 21, 22, 23, 24, 25, 26, 3, 18, 19})
            if (b.cc.SSPanel11[size_t(i)]->isHidden())
                gotHidden << QStringLiteral("L%1").arg(i);
        // The range includes 8 to 15, which no row lists, so these must stay shown under every
        // configuration.
        for (int i = 0; i <= 16; ++i)
            if (b.cc.GPIO[size_t(i)]->isHidden())
                gotHidden << QStringLiteral("GPIO(%1)").arg(i);
        gotHidden.sort();
        hidden.sort();
        QCOMPARE(gotHidden, hidden);
        // The other channel labels and the placeholders keep their visibility.
        QVERIFY(!b.cc.visualdisplaytext[3]->isHidden());
        QVERIFY(b.cc.visualdisplaytext[6]->isHidden());
        for (int i = 17; i <= 33; ++i)
            QVERIFY(!b.cc.GPIO[size_t(i)]->isHidden());

        Strip &s = b.strip();
        QStringList gotLegend;
        for (int item = 0; item <= 18; ++item) {
            if (item == 1)
                continue;
            s.setLegendItem(int16_t(item));
            gotLegend << s.Caption();
        }
        QCOMPARE(gotLegend, legend);
        // Each named pen's legend entry takes the pen's colour.
        for (int k = 0; k < 17; ++k) {
            // Pen k belongs to legend item k + 2, so pen 0 matches item 2 and pen 16 matches item
            // 18.
            s.setLegendItem(int16_t(2 + k));
            if (s.Caption().isEmpty())
                continue;
            const int32_t legendColour = s.LegendColor();
            s.setPenIndex(int16_t(k));
            QCOMPARE(legendColour, s.PenColor());
        }
        QCOMPARE(s.ChartMode(), int16_t(0));
        // Rows follow the group number, and the columns are range minimum, range maximum, view
        // minimum and view maximum. Temperatures, for example, span -128 to 125 but open on 0 to
        // 50.
        const int16_t bounds[3][4] = {{-128, 125, 0, 50}, {0, 16, 0, 16}, {2000, 15000, 3000, 15000}};
        QCOMPARE(s.RangeMin(), bounds[group][0]);
        QCOMPARE(s.RangeMax(), bounds[group][1]);
        QCOMPARE(s.ViewMin(), bounds[group][2]);
        QCOMPARE(s.ViewMax(), bounds[group][3]);
    }

    void groupLabelSetsUpStripWithoutReloadingGauge() {
        ControlCentreBench b;
        b.cc.visualdisplaytext_Click(3);
        b.setPointer(2, 60);
        b.setPointer(3, 62); // pointer 3 current: the group click applies the high-limit rule
        b.t.bench().clearLog();
        // One point is put on the chart so that the count of zero below proves the group click
        // cleared it.
        b.strip().AddPoint(0, 20);

        b.cc.visualdisplaytext_Click(2);

        QVERIFY(b.reads().isEmpty());
        QCOMPARE(b.cc.state.StripGroup, int16_t(2));
        QCOMPARE(b.cc.state.GaugeChannel, int16_t(3));
        QCOMPARE(b.strip().pointCount(0), 0);
        b.strip().setLegendItem(0);
        QCOMPARE(b.strip().Caption(), QStringLiteral("RPM"));
        // The high pointer stood at 62, only 2 above the low one at 60, and the click moves it to
        // 70, which is 10 above.
        QCOMPARE(b.pointer(3), 70.0);
        QCOMPARE(b.gauge().ScaleMax(), 127.0);
    }
};

QTEST_MAIN(TestControlCentre)
#include "tst_controlcentre.moc"

/*
 * Feeds points to a Strip chart pen by pen and checks its bounded history, its legend and pen
 * colours, and the pixels it paints. Several accessors work on a current selection, so
 * setLegendItem comes before a caption or legend colour, and setPenIndex before PenColor. The
 * drawing tests compare grabbed images, and those that depend on the time axis replace the clock
 * with a local counter that moves as points are added. The longest test checks incremental drawing
 * by grabbing each frame, forcing a full redraw and grabbing again.
 */
#include "platform/controls/Strip.h"

#include <QSet>
#include <QtTest>
#include <algorithm>
#include <cmath>

namespace {

// The lowest byte is red and the third is blue, the reverse of QRgb: 0x0000FF is pure red.
QColor fromBgr(int32_t v) { return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF); }

// The plot's width in an empty chart: its longest run of background pixels in a row.
int plotWidth(Strip &s) {
    // RGB32 reads back with alpha 0xFF for each pixel, as qRgb builds its value, so whole pixels
    // can be compared.
    const QImage image = s.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // This has to equal the chart's own background colour. If the two drift apart the function
    // finds no run and returns 0, and the widths worked out from it are wrong.
    const QRgb background = qRgb(0x10, 0x14, 0x1A);
    int widest = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0, run = 0; x < image.width(); ++x) {
            // The run restarts at 0 on any other colour and, being declared in the inner loop, on
            // each new row, so it can't carry over from the end of one line to the start of the
            // next.
            run = image.pixel(x, y) == background ? run + 1 : 0;
            widest = std::max(widest, run);
        }
    return widest;
}

// Waves is a smooth curve for each pen, PensOutOfStep gives pen 2 extra points, and UnevenTicks
// stretches the time between some points. The remaining one mixes sudden steps, NaN gaps and
// far-off values.
enum class Feed { Waves, JumpsGapsAndBeyondTheView, PensOutOfStep, UnevenTicks };

} // namespace

// Lets Feed travel as a test column. The macro specialises a Qt template, so it has to stand
// outside any namespace.
Q_DECLARE_METATYPE(Feed)

class TestStrip : public QObject {
    Q_OBJECT
private slots:
    void historyIsBoundedAndKeepsTheNewest() {
        Strip s;
        for (int i = 0; i < 1000; ++i)
            s.AddPoint(0, i);
        // Just pen 0 has points so far. Equality after all the pens have been filled therefore
        // shows that the whole store is already counted here and that nothing grows later.
        const size_t early = s.memoryBytes();
        QCOMPARE(s.pointCount(0), 1000);
        for (int i = 0; i < 300000; ++i)
            for (int16_t pen = 0; pen < Strip::PenCount; ++pen)
                s.AddPoint(pen, pen * 1000.0 + i);
        QCOMPARE(s.memoryBytes(), early);
        for (int pen = 0; pen < Strip::PenCount; ++pen) {
            QCOMPARE(s.pointCount(pen), Strip::HistoryLength);
            // The offset of 1000 for each pen shows up points stored under the wrong pen: pen 2
            // must end on 2000 + 299999 = 301999.
            QCOMPARE(s.lastPoint(pen), pen * 1000.0 + 299999);
        }
    }

    void clearRemovesPointsAndKeepsLegend() {
        Strip s;
        s.setLegendItem(2);
        s.setCaption(QStringLiteral("Vbatt"));
        s.AddPoint(0, 3.1);
        s.AddPoint(16, 3.3);
        s.Clear();
        QCOMPARE(s.pointCount(0), 0);
        QCOMPARE(s.pointCount(16), 0);
        // Item 2 is still the selected legend item, so this also relies on Clear leaving the
        // selection alone.
        QCOMPARE(s.Caption(), QStringLiteral("Vbatt"));
    }

    void penOutsideTheChartIsIgnored() {
        Strip s;
        s.AddPoint(-1, 5);
        // PenCount is the first index past the end; valid pens are 0 to PenCount - 1.
        s.AddPoint(Strip::PenCount, 5);
        for (int pen = 0; pen < Strip::PenCount; ++pen)
            QCOMPARE(s.pointCount(pen), 0);
        s.setPenIndex(3);
        // A refused index leaves the earlier selection standing, so pen 3 stays current.
        s.setPenIndex(Strip::PenCount);
        QCOMPARE(s.PenIndex(), int16_t(3));
    }

    void everyPenHasItsOwnColour() {
        Strip s;
        QSet<int32_t> colours;
        for (int16_t pen = 0; pen < Strip::PenCount; ++pen) {
            s.setPenIndex(pen);
            const int32_t c = s.PenColor();
            QVERIFY2((c & ~0xFFFFFF) == 0, "a colour is 0x00BBGGRR");
            colours.insert(c);
        }
        // The set drops duplicates, so two pens sharing a colour would make it smaller than
        // PenCount.
        QCOMPARE(colours.size(), Strip::PenCount);
    }

    void legendItemsHoldCaptionAndColour() {
        // The voltage set-up, then the fan set-up over it.
        Strip s;
        const QStringList names = {"Vbatt", "+5V",   "-12V",  "+12V",  "Vccp",  "Ain 0",     "Ain 1",    "Ain 2", "Ain 3",
                                   "Ain 4", "Ain 5", "Ain 6", "Ain 7", "Ain 8", "Ain 9", "3.3V Main", "3.3V STBY"};
        s.setLegendItem(0);
        s.setCaption(QStringLiteral("Voltage"));
        // Legend item 2 + k belongs to pen k, so the 17 names fill items 2 to 18. The colour is
        // copied from the pen selected just before.
        for (int16_t k = 0; k < 17; ++k) {
            s.setLegendItem(int16_t(2 + k));
            s.setCaption(names[k]);
            s.setPenIndex(k);
            s.setLegendColor(s.PenColor());
        }
        s.setLegendItem(0);
        s.setCaption(QStringLiteral("RPM"));
        for (int16_t k = 0; k < 8; ++k) {
            s.setLegendItem(int16_t(2 + k));
            s.setCaption(QStringLiteral("Fan %1").arg(k));
        }
        // The eight fans took items 2 to 9; the rest still carry voltage names and have to be
        // emptied one by one.
        for (int16_t item = 10; item <= 18; ++item) {
            s.setLegendItem(item);
            s.setCaption(QString());
        }
        s.setLegendItem(0);
        QCOMPARE(s.Caption(), QStringLiteral("RPM"));
        // Colours were set in the first set-up alone, so this shows that a new or empty caption
        // leaves an item's colour as it was. Item 5, for example, must read "Fan 3" in the colour
        // of pen 3.
        for (int16_t item = 2; item <= 18; ++item) {
            s.setLegendItem(item);
            QCOMPARE(s.Caption(), item <= 9 ? QStringLiteral("Fan %1").arg(item - 2) : QString());
            s.setPenIndex(int16_t(item - 2));
            QCOMPARE(s.LegendColor(), s.PenColor());
        }
        s.setLegendItem(19); // beyond the legend: ignored
        QCOMPARE(s.LegendItem(), int16_t(18));
    }

    void picture() {
        // Each pen's trace shows in its own colour; the grab changes as points come.
        Strip s;
        s.resize(500, 300);
        s.setViewMin(0);
        // Pen k stays at k + 1, so the traces are flat lines at separate heights and don't cover
        // each other: pen 0 lies at 1 and pen 16 at 17, inside the view of 0 to 18.
        s.setViewMax(18);
        const QImage empty = s.grab().toImage();
        for (int i = 0; i < 50; ++i)
            for (int16_t pen = 0; pen < Strip::PenCount; ++pen)
                s.AddPoint(pen, pen + 1);
        const QImage drawn = s.grab().toImage();
        QVERIFY(drawn != empty);
        QSet<QRgb> seen;
        // The mask removes alpha, so only the colour counts. The match is exact: a trace blended
        // with the background everywhere would not be found.
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                seen.insert(drawn.pixel(x, y) & 0xFFFFFF);
        for (int16_t pen = 0; pen < Strip::PenCount; ++pen) {
            s.setPenIndex(pen);
            QVERIFY2(seen.contains(fromBgr(s.PenColor()).rgb() & 0xFFFFFF), qPrintable(QString::number(pen)));
        }
    }

    void timeAxisScrollsWithSteadyReadings() {
        // The same reading every tick: only the time marks move.
        Strip s;
        int64_t now = 0;
        s.setTimeSource([&now] { return now; });
        s.resize(500, 300);
        const auto ticks = [&](int n) {
            for (int i = 0; i < n; ++i, now += 5)
                s.AddPoint(0, 50);
        };
        // Fill the history first. After that each new reading pushes out an equal one, the line
        // looks the same, and a difference between the two grabs has to come from the time axis,
        // which moves on by 40 * 5 = 200.
        ticks(Strip::HistoryLength);
        const QImage before = s.grab().toImage();
        ticks(40);
        QVERIFY(s.grab().toImage() != before);
    }

    // Frame after frame the chart draws only what new points change; each frame must
    // look exactly as the same points drawn afresh.
    void everyFrameLooksAsDrawnAfresh_data() {
        QTest::addColumn<int>("plotWide"); // 0: as the strip in the window
        QTest::addColumn<int>("pointsAFrame");
        QTest::addColumn<Feed>("feed");
        QTest::addColumn<int>("frames");
        QTest::newRow("a point a frame") << 0 << 1 << Feed::Waves << 1100;
        QTest::newRow("three points a frame") << 0 << 3 << Feed::Waves << 400;
        QTest::newRow("jumps, gaps, beyond the view") << 0 << 2 << Feed::JumpsGapsAndBeyondTheView << 500;
        QTest::newRow("pens out of step") << 0 << 1 << Feed::PensOutOfStep << 300;
        QTest::newRow("uneven ticks move the time marks") << 0 << 4 << Feed::UnevenTicks << 400;
        QTest::newRow("two pixels a point") << 2047 << 3 << Feed::JumpsGapsAndBeyondTheView << 400;
        QTest::newRow("fractions of a pixel a point") << 1500 << 5 << Feed::Waves << 250;
    }
    void everyFrameLooksAsDrawnAfresh() {
        QFETCH(int, plotWide);
        QFETCH(int, pointsAFrame);
        QFETCH(Feed, feed);
        QFETCH(int, frames);
        Strip s;
        int64_t now = 0;
        s.setTimeSource([&now] { return now; });
        for (int16_t pen = 0; pen < 3; ++pen) {
            s.setLegendItem(int16_t(2 + pen));
            s.setCaption(QStringLiteral("Pen %1").arg(pen));
        }
        s.resize(500, 300);
        // The part of the widget outside the plot keeps its width, so the widget grows by the
        // missing plot width. If a 500 wide widget held a plot of 400, asking for 1500 would give
        // 500 + 1500 - 400 = 1600. This has to happen after the captions are set and before the
        // first point, as plotWidth measures an empty chart.
        if (plotWide)
            s.resize(500 + plotWide - plotWidth(s), 300);
        int n = 0;
        const auto point = [&](int16_t pen) {
            double v = 50 + 40 * std::sin(n * 0.05 + pen);
            if (feed == Feed::JumpsGapsAndBeyondTheView) {
                // n / 9 is a whole-number division, so a level lasts nine points: one block in
                // three is high (95, 88 or 81 by pen), the others low with a small sawtooth, which
                // is flat for pen 0.
                v = (n / 9 + pen) % 3 == 0 ? 95.0 - pen * 7 : 5.0 + (n % 5) * pen;
                // The order of these cases matters where they meet. For pen 1, n = 0 is NaN, but n
                // = 1 is -40 because 1 % 37 == 1 is tested first; n = 13 and 14 then make a gap of
                // two points.
                if (n % 37 == pen)
                    v = -40;
                else if (n % 41 == pen)
                    v = 170;
                else if (pen == 1 && n % 13 < 2)
                    v = std::nan("");
            }
            s.AddPoint(pen, v);
        };
        for (int frame = 0; frame < frames; ++frame) {
            for (int k = 0; k < pointsAFrame; ++k, ++n) {
                for (int16_t pen = 0; pen < 3; ++pen)
                    point(pen);
                // Pen 2 gets a second point at n = 0, 17, 34 and so on, so over 300 frames it runs
                // 18 points ahead of the other pens.
                if (feed == Feed::PensOutOfStep && n % 17 == 0)
                    point(2);
                // The whole && expression is the condition of the ?:. With UnevenTicks, points 201
                // to 299 of every 300 are 40 apart and the rest 5.
                now += feed == Feed::UnevenTicks && n % 300 > 200 ? 40 : 5;
            }
            // Grab before touching the view, as this is the picture built up from the frame
            // before. Setting the minimum to 1 and back to 0 makes a real change, which forces the
            // redraw. The chart has to start with a minimum of 0 as well, or frame 0 would compare
            // two different views.
            const QImage scrolled = s.grab().toImage();
            s.setViewMin(1); // drawn anew
            s.setViewMin(0);
            if (scrolled != s.grab().toImage())
                QFAIL(qPrintable(QStringLiteral("frame %1 differs").arg(frame)));
        }
    }
};

QTEST_MAIN(TestStrip)
#include "tst_strip.moc"

#include "platform/controls/Strip.h"

#include <QSet>
#include <QtTest>

namespace {

QColor fromBgr(int32_t v) { return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF); }

} // namespace

class TestStrip : public QObject {
    Q_OBJECT
private slots:
    void historyIsBoundedAndKeepsTheNewest() {
        Strip s;
        for (int i = 0; i < 1000; ++i)
            s.AddPoint(0, i);
        const size_t early = s.memoryBytes();
        QCOMPARE(s.pointCount(0), 1000);
        for (int i = 0; i < 300000; ++i)
            for (int16_t pen = 0; pen < Strip::PenCount; ++pen)
                s.AddPoint(pen, pen * 1000.0 + i);
        QCOMPARE(s.memoryBytes(), early);
        for (int pen = 0; pen < Strip::PenCount; ++pen) {
            QCOMPARE(s.pointCount(pen), Strip::HistoryLength);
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
        QCOMPARE(s.Caption(), QStringLiteral("Vbatt"));
    }

    void penOutsideTheChartIsIgnored() {
        Strip s;
        s.AddPoint(-1, 5);
        s.AddPoint(Strip::PenCount, 5);
        for (int pen = 0; pen < Strip::PenCount; ++pen)
            QCOMPARE(s.pointCount(pen), 0);
        s.setPenIndex(3);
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
        QCOMPARE(colours.size(), Strip::PenCount);
    }

    void legendItemsHoldCaptionAndColour() {
        // The voltage set-up, then the fan set-up over it.
        Strip s;
        const QStringList names = {"Vbatt", "+5V",   "-12V",  "+12V",  "Vccp",  "Ain 0",     "Ain 1",    "Ain 2", "Ain 3",
                                   "Ain 4", "Ain 5", "Ain 6", "Ain 7", "Ain 8", "Ain 9", "3.3V Main", "3.3V STBY"};
        s.setLegendItem(0);
        s.setCaption(QStringLiteral("Voltage"));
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
        for (int16_t item = 10; item <= 18; ++item) {
            s.setLegendItem(item);
            s.setCaption(QString());
        }
        s.setLegendItem(0);
        QCOMPARE(s.Caption(), QStringLiteral("RPM"));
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
        s.setViewMax(18);
        const QImage empty = s.grab().toImage();
        for (int i = 0; i < 50; ++i)
            for (int16_t pen = 0; pen < Strip::PenCount; ++pen)
                s.AddPoint(pen, pen + 1);
        const QImage drawn = s.grab().toImage();
        QVERIFY(drawn != empty);
        QSet<QRgb> seen;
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
        ticks(Strip::HistoryLength);
        const QImage before = s.grab().toImage();
        ticks(40);
        QVERIFY(s.grab().toImage() != before);
    }
};

QTEST_MAIN(TestStrip)
#include "tst_strip.moc"

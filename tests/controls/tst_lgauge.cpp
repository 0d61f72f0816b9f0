/*
 * Drives an LGauge through its setters and through made-up mouse events, then checks the values it
 * reports, the order of its two events and the pixels it draws. Most setters used here act on the
 * gauge's current pointer, so the order of calls matters: a pointer is selected first, then
 * changed or read. layOut gives a gauge a known state, mouse plays one step of a drag, and pointer
 * and EventLog observe the result without disturbing that selection. The later tests compare whole
 * pictures, to show that what a gauge keeps between paints doesn't go stale.
 */
#include "GaugeLooksFresh.h"
#include "platform/controls/LGauge.h"

#include <QMouseEvent>
#include <QSignalSpy>
#include <QtTest>

namespace {

// The four-pointer layout the control centre uses, on a 0..100 scale.
void layOut(LGauge &g) {
    g.resize(400, 110);
    const struct {
        double from, to, width;
    } rows[] = {{0.91, 1, 3}, {0, 0.12, 3}, {0, 1, 0.06}, {0, 1, 0.06}};
    for (int16_t i = 0; i < 4; ++i) {
        g.setCurrentPointer(i);
        g.setPointerFrom(rows[i].from);
        g.setPointerTo(rows[i].to);
        g.setPointerWidth(rows[i].width);
        g.setPointerVisible(1);
    }
    g.setBandFlagA(true);
    g.setBandFlagB(true);
    g.setScaleMax(100);
    g.setScaleMin(0);
    // Pointers 2 and 3 get values far apart, 20 and 80, so a press at one of them can't land on
    // the other. Many tests below rely on these two numbers.
    g.setCurrentPointer(2);
    g.setPointerValue(20.0);
    g.setCurrentPointer(3);
    g.setPointerValue(80.0);
    for (int16_t i : {0, 1}) {
        g.setCurrentPointer(i);
        g.setBandStart(20);
        g.setBandEnd(80);
    }
    // Leaves pointer 0 selected, so a test that later finds another current pointer knows that a
    // press or a drag selected it.
    g.setCurrentPointer(0);
}

void mouse(QWidget &w, QEvent::Type type, QPoint at) {
    // Qt reports the buttons as they are after the event, so a release carries none, while a press
    // or a move carries the left one.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, QPointF(at), w.mapToGlobal(QPointF(at)), Qt::LeftButton, held, Qt::NoModifier);
    // sendEvent delivers before it returns and doesn't take ownership, so the event can live on
    // the stack and the caller can check the effect on its next line.
    QApplication::sendEvent(&w, &e);
}

// Reading a pointer means selecting it, so the selection is put back afterwards; otherwise this
// helper would change what later checks of the current pointer see.
double pointer(LGauge &g, int16_t i) {
    const int16_t keep = g.CurrentPointer();
    g.setCurrentPointer(i);
    const double v = g.PointerValue();
    g.setCurrentPointer(keep);
    return v;
}

// Records the order of the events and the current pointer each one sees.
struct EventLog {
    QStringList events;
    // The connected lambdas hold this object's address, so a log must stay where it is for as long
    // as its gauge can raise events.
    explicit EventLog(LGauge &g) {
        QObject::connect(&g, &LGauge::PointerEventA, &g,
                         [this, &g] { events << QStringLiteral("A%1").arg(g.CurrentPointer()); });
        QObject::connect(&g, &LGauge::PointerEventB, &g,
                         [this, &g] { events << QStringLiteral("B%1").arg(g.CurrentPointer()); });
    }
};

} // namespace

// Qt Test runs the private slots as tests; one whose name ends in _data fills a table, and its
// namesake then runs once per row.
class TestLGauge : public QObject {
    Q_OBJECT
private slots:
    void dragMovesPointerAndRaisesBothEventsPerStep() {
        LGauge g;
        layOut(g);
        EventLog log(g);
        mouse(g, QEvent::MouseButtonPress, g.scalePoint(80));
        mouse(g, QEvent::MouseMove, g.scalePoint(70));
        mouse(g, QEvent::MouseMove, g.scalePoint(60));
        mouse(g, QEvent::MouseButtonRelease, g.scalePoint(60));
        // Two moves give two pairs of A and B. The press and the release add nothing to the list.
        QCOMPARE(log.events, QStringList({"A3", "B3", "A3", "B3"}));
        QCOMPARE(g.CurrentPointer(), int16_t(3));
        // The mouse lands on whole pixels, and a gauge 400 pixels wide has at least 0.25 of the
        // 100 scale units in each, so an exact 60 can't be expected.
        QVERIFY2(qAbs(pointer(g, 3) - 60) <= 1, qPrintable(QString::number(pointer(g, 3))));
        QCOMPARE(pointer(g, 2), 20.0);
        // Released: further moves do nothing.
        mouse(g, QEvent::MouseMove, g.scalePoint(40));
        // mouse() still reports the left button as held for this move, so it is the earlier
        // release, not the button state, that has to end the drag.
        QCOMPARE(log.events.size(), 4);
    }

    void dragKeepsDraggedPointerCurrentForSecondEvent() {
        // The first handler moves the current pointer; the second must still see the dragged one.
        LGauge g;
        layOut(g);
        // Connected before the log is made, because Qt calls slots in the order of their
        // connection: the log must see pointer 1 at event A, and pointer 2 again at event B.
        connect(&g, &LGauge::PointerEventA, &g, [&g] { g.setCurrentPointer(1); });
        EventLog log(g);
        mouse(g, QEvent::MouseButtonPress, g.scalePoint(20));
        mouse(g, QEvent::MouseMove, g.scalePoint(30));
        QCOMPARE(log.events, QStringList({"A1", "B2"}));
    }

    void dragStopsAtScaleEndsAndTakesPointerDecimals() {
        LGauge g;
        layOut(g);
        g.setCurrentPointer(2);
        // Decimals belong to the current pointer, hence the selection of pointer 2 just before.
        g.setPointerDecimals(0);
        mouse(g, QEvent::MouseButtonPress, g.scalePoint(20));
        QPoint beyond = g.scalePoint(0);
        // The gauge is lying, so the value runs along x, and 50 pixels to the left is well before
        // the low end of the scale.
        beyond.rx() -= 50;
        mouse(g, QEvent::MouseMove, beyond);
        // QCOMPARE allows doubles a relative difference only, which is nothing at zero, so the
        // pointer must stop exactly at the end.
        QCOMPARE(pointer(g, 2), 0.0);
        // The same drag goes on after leaving the scale, without a new press. With no decimals a
        // position near 33.3 has to give a whole number, such as 33.
        mouse(g, QEvent::MouseMove, g.scalePoint(33.3));
        const double v = pointer(g, 2);
        QCOMPARE(v, std::round(v));
        QVERIFY(qAbs(v - 33.3) <= 1);
    }

    void hiddenPointerCannotBeDragged() {
        LGauge g;
        layOut(g);
        g.setCurrentPointer(3);
        g.setPointerVisible(0);
        for (int16_t i : {0, 1}) { // the band handles too, so nothing lies under the mouse
            g.setCurrentPointer(i);
            g.setPointerVisible(0);
        }
        // Selecting pointer 0 lets the last check show that the press selected nothing. Pointer 2
        // stays visible, but at 20 it is far from the press at 80.
        g.setCurrentPointer(0);
        QSignalSpy a(&g, &LGauge::PointerEventA), b(&g, &LGauge::PointerEventB);
        mouse(g, QEvent::MouseButtonPress, g.scalePoint(80));
        mouse(g, QEvent::MouseMove, g.scalePoint(50));
        QCOMPARE(a.count() + b.count(), 0);
        QCOMPARE(pointer(g, 3), 80.0);
        QCOMPARE(g.CurrentPointer(), int16_t(0));
    }

    void bandHandleDragMovesItsBandEnd() {
        LGauge g;
        layOut(g);
        EventLog log(g);
        // Handle 1 lies in the top strip (0 to 0.12 across); grab its end grip.
        mouse(g, QEvent::MouseButtonPress, g.scalePoint(80, 0.06));
        mouse(g, QEvent::MouseMove, g.scalePoint(90, 0.06));
        // Pointer 3 also crosses this spot, as it spans 0 to 1 at the value 80. A1 and B1 show
        // that the handle wins the press where the two overlap.
        QCOMPARE(log.events, QStringList({"A1", "B1"}));
        g.setCurrentPointer(1);
        QCOMPARE(g.BandStart(), 20.0);
        QVERIFY(qAbs(g.BandEnd() - 90) <= 1);
        g.setCurrentPointer(0);
        QCOMPARE(g.BandEnd(), 80.0); // the other handle is the program's to follow
    }

    // Every pixel of a limit pointer's drawn head grabs that pointer, on a lying
    // and on an upright gauge; what lies beyond the head grabs nothing.
    void wholeHeadGrabsItsPointer_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("lying") << QSize(400, 110);
        QTest::newRow("upright, as on the control centre") << QSize(160, 320);
    }
    void wholeHeadGrabsItsPointer() {
        QFETCH(QSize, size);
        LGauge g;
        layOut(g);
        // Has to follow layOut, which sets a size of its own.
        g.resize(size);
        const bool lying = size.width() >= size.height();
        // The head sits outside the track: above a lying gauge, right of an upright one.
        const QPoint tip = g.scalePoint(80, lying ? 0 : 1);
        const QPoint out = lying ? QPoint(0, -1) : QPoint(1, 0);
        const QImage picture = g.grab().toImage();
        // Seven pixels outward from the tip should be inside the head; the colour found there
        // identifies the head in the search below.
        const QColor head = picture.pixelColor(tip + 7 * out);
        QVERIFY(head != picture.pixelColor(2, 2)); // not the background

        QList<QPoint> pixels;
        // Collects every pixel of exactly that colour. The colour must belong to pointer 3 alone,
        // since a match anywhere else would be pressed too and fail the test. Picture positions
        // serve as widget positions, which needs a device pixel ratio of 1.
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (picture.pixelColor(x, y) == head)
                    pixels << QPoint(x, y);
        // Without this, an empty or tiny list would let the loop below pass while testing next to
        // nothing.
        QVERIFY(pixels.size() > 30);
        int deepest = 0;
        for (const QPoint &at : pixels) {
            // Reset for each pixel, so that pointer 3 can't simply be left over from the previous
            // press.
            g.setCurrentPointer(0);
            mouse(g, QEvent::MouseButtonPress, at);
            mouse(g, QEvent::MouseButtonRelease, at);
            QVERIFY2(g.CurrentPointer() == 3, qPrintable(QStringLiteral("(%1, %2)").arg(at.x()).arg(at.y())));
            // The dot product with the outward unit vector is the distance from the tip: on a
            // lying gauge, a pixel 9 rows above the tip gives 9.
            deepest = std::max(deepest, QPoint::dotProduct(at - tip, out));
        }
        QVERIFY(deepest > 8); // the head reaches well beyond a mark's grab tolerance

        for (const QPoint &at : {tip + (deepest + 4) * out, tip + 30 * out}) {
            g.setCurrentPointer(0);
            mouse(g, QEvent::MouseButtonPress, at);
            mouse(g, QEvent::MouseButtonRelease, at);
            QCOMPARE(g.CurrentPointer(), int16_t(0));
        }
    }

    void settingFromCodeRaisesNothing() {
        LGauge g;
        // The spies come before layOut, so the setters called there are covered as well.
        QSignalSpy a(&g, &LGauge::PointerEventA), b(&g, &LGauge::PointerEventB);
        layOut(g);
        for (int16_t i = 0; i < 4; ++i) {
            g.setCurrentPointer(i);
            g.setPointerValue(50.0);
            g.setPointerDecimals(3);
            g.setBandStart(10);
            g.setBandEnd(90);
        }
        g.setScaleMax(15000);
        g.setScaleMin(-15);
        g.setValue(42);
        g.setCaption(QStringLiteral(" 42 C"));
        QCOMPARE(a.count() + b.count(), 0);
    }

    void pointerValueTakesEveryNumberKind() {
        LGauge g;
        g.setCurrentPointer(3);
        g.setPointerValue(int16_t(-12));
        QCOMPARE(g.PointerValue(), -12.0);
        // 70000 doesn't fit in 16 bits, so it would come back changed if the value were narrowed
        // to int16_t on the way.
        g.setPointerValue(70000);
        QCOMPARE(g.PointerValue(), 70000.0);
        g.setPointerValue(2.5f);
        QCOMPARE(g.PointerValue(), 2.5);
        g.setPointerValue(num::Fixed4::fromDouble(2.261));
        QCOMPARE(g.PointerValue(), 2.261);
        g.setCurrentPointer(7); // out of range: ignored
        QCOMPARE(g.CurrentPointer(), int16_t(3));
    }

    void valuesBeyondScaleReadBackUnchanged() {
        LGauge g;
        layOut(g);
        g.setScaleMin(0.01);
        g.setScaleMax(2.49);
        g.setValue(2.9);
        g.setCurrentPointer(3);
        g.setPointerValue(2.75);
        QCOMPARE(g.Value(), 2.9);
        QCOMPARE(g.PointerValue(), 2.75);
        QCOMPARE(g.scalePoint(2.75), g.scalePoint(2.49)); // drawn at the scale's end
        QCOMPARE(g.scalePoint(-4), g.scalePoint(0.01));
        // Dragged from where it is drawn, it follows the mouse from there.
        g.setPointerDecimals(3);
        mouse(g, QEvent::MouseButtonPress, g.scalePoint(2.49));
        mouse(g, QEvent::MouseMove, g.scalePoint(2.0));
        // The scale spans 2.48 over at most 400 pixels, so a pixel is worth at least 0.0062; the
        // tolerance leaves room for that rounding. The three decimals set above keep value
        // rounding well below it.
        QVERIFY2(qAbs(g.PointerValue() - 2.0) < 0.02, qPrintable(QString::number(g.PointerValue())));
    }

    void pictureFollowsValue() {
        LGauge g;
        layOut(g);
        g.setValue(30);
        const QImage first = g.grab().toImage();
        QVERIFY(first.pixelColor(0, 0) != first.pixelColor(g.scalePoint(25).x(), g.scalePoint(25).y()));
        g.setValue(70);
        QVERIFY(g.grab().toImage() != first);
    }

    // A gauge copied from the layers it keeps looks as one that draws its parts, with
    // the bar on either side of its origin, at the scale's ends, in the alarm colour.
    void layersLookAsTheGaugeDrawnDirectly_data() {
        QTest::addColumn<bool>("upright");
        QTest::addColumn<int>("mode");
        QTest::addColumn<double>("scaleMin");
        QTest::addColumn<QList<double>>("values");
        // Covers both ends, values beyond them, and 79.99 and 80.01 on either side of the limit at
        // 80.
        const QList<double> across = {30, 55.5, 0, 100, 150, -20, 10, 79.99, 80.01};
        QTest::newRow("upright, from the low end") << true << 0 << 0.0 << across;
        QTest::newRow("lying, from the low end") << false << 0 << 0.0 << across;
        const QList<double> aroundZero = {-20, 20, 0.001, -0.001, 0.3, -0.3, -50, 50, 33.3};
        // With the maximum of 100 from layOut the scale runs from -50 to 100, so zero lies a third
        // of the way along and the bar can grow to either side.
        QTest::newRow("upright, from zero") << true << 1 << -50.0 << aroundZero;
        QTest::newRow("lying, from zero") << false << 1 << -50.0 << aroundZero;
    }
    void layersLookAsTheGaugeDrawnDirectly() {
        QFETCH(bool, upright);
        QFETCH(int, mode);
        QFETCH(double, scaleMin);
        QFETCH(QList<double>, values);
        LGauge layered, direct;
        for (LGauge *g : {&layered, &direct}) {
            layOut(*g);
            g->resize(upright ? QSize(120, 467) : QSize(401, 111));
            g->setLayoutMode(int16_t(mode));
            g->setScaleMin(scaleMin);
        }
        // The only setting in which the two gauges differ.
        direct.setPaintsFromLayers(false);
        // The values go to the same two gauges one after another, so each picture but the first
        // also tests layers kept from earlier values.
        for (double v : values) {
            for (LGauge *g : {&layered, &direct}) {
                g->setValue(v);
                g->setCaption(QStringLiteral(" %1 C").arg(v));
            }
            QCOMPARE(layered.grab().toImage(), direct.grab().toImage());
        }
    }

    // The track's layout and the drawn texts are kept between paints; after a change
    // of what they are made from, a gauge looks as one that had the change from the start.
    void layoutAndTextsFollowWhatTheyAreMadeFrom_data() {
        QTest::addColumn<int>("change");
        QTest::newRow("limit pointer hidden") << 0;
        QTest::newRow("limit value with more decimals") << 1;
        QTest::newRow("captions beyond those kept, then the first again") << 2;
        QTest::newRow("font of the same caption") << 3;
        QTest::newRow("lying: limit value wider") << 4;
    }
    void layoutAndTextsFollowWhatTheyAreMadeFrom() {
        QFETCH(int, change);
        const auto setUp = [change](LGauge &g) {
            layOut(g);
            g.resize(change == 4 ? QSize(400, 110) : QSize(120, 467));
            g.setValue(30);
            g.setCaption(QStringLiteral(" 30 C"));
        };
        const auto apply = [change](LGauge &g) {
            switch (change) {
            case 0:
                g.setCurrentPointer(3);
                g.setPointerVisible(0);
                g.setCurrentPointer(2);
                g.setPointerVisible(0);
                break;
            case 1:
                g.setCurrentPointer(2);
                g.setPointerDecimals(3);
                g.setPointerValue(20.125);
                break;
            case 2:
                // The captions run from 31 to 70. Each is grabbed at once, because a caption
                // replaced before a paint would never be drawn and so never kept.
                for (int n = 0; n < 40; ++n) {
                    g.setCaption(QStringLiteral(" %1 C").arg(31 + n));
                    g.grab();
                }
                g.setCaption(QStringLiteral(" 30.5 C"));
                break;
            case 3: {
                // The caption stays the same here, so a kept text that was looked up by its
                // wording alone would show the old font.
                QFont f = g.font();
                f.setPixelSize(17);
                g.setFont(f);
                break;
            }
            case 4:
                g.setCurrentPointer(3);
                g.setPointerDecimals(2);
                g.setPointerValue(77.77);
                break;
            }
        };
        compareWithFreshGauge(setUp, apply);
    }
};

QTEST_MAIN(TestLGauge)
#include "tst_lgauge.moc"

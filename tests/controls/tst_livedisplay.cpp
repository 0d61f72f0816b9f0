// The live display controls: they repaint at most once per frame of the display,
// show the latest state by the next frame, draw no frame when nothing visible
// changed, and draw their fixed parts again only when those change. Frames run
// on a clock the test moves; what is "on screen" is read back from the window's
// backing store.
#include "BenchLink.h"
#include "GaugeLooksFresh.h"
#include "TestProgram.h"
#include "mainwindow/ControlCentre.h"
#include "mainwindow/MainForm.h"
#include "platform/controls/FrameClock.h"
#include "platform/controls/LGauge.h"
#include "platform/controls/SSTab.h"
#include "platform/controls/Strip.h"
#include "platform/controls/Toggle.h"

#include <QPointer>
#include <QScreen>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace {

// Wake-ups run when the test moves the clock past their time, in time order.
class TestFrameClock : public FrameClock {
public:
    int64_t nowUs() override { return now; }
    void callAfter(int64_t delayUs, QObject *context, std::function<void()> due) override {
        calls.push_back({now + delayUs, context, std::move(due)});
    }
    void advance(int64_t us) {
        now += us;
        for (;;) {
            const auto next = std::min_element(calls.begin(), calls.end(),
                                               [](const Call &a, const Call &b) { return a.at < b.at; });
            if (next == calls.end() || next->at > now)
                break;
            const Call call = *next;
            calls.erase(next);
            if (call.context)
                call.due();
        }
    }
    int64_t now = 1'000'000;

private:
    struct Call {
        int64_t at;
        QPointer<QObject> context;
        std::function<void()> due;
    };
    std::vector<Call> calls;
};

// Counts the frames drawn on screen; drawnNow() shows what the current state looks like, drawn afresh.
struct PaintCounter : QObject {
    std::map<QObject *, int> paints;
    bool grabbing = false;
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Paint && !grabbing)
            ++paints[watched];
        return false;
    }
    void watch(QWidget &w) { w.installEventFilter(this); }
    int of(QWidget &w) { return paints[&w]; }
    QImage drawnNow(QWidget &w) {
        grabbing = true;
        const QImage image = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
        grabbing = false;
        return image;
    }
};

QImage onScreen(QWidget &w) {
    const QPoint at = w.mapTo(w.window(), QPoint(0, 0));
    return w.screen()
        ->grabWindow(w.window()->winId(), at.x(), at.y(), w.width(), w.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

void handleEvents() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// The three live controls side by side in a shown window, their frames on one test clock.
struct LiveControls {
    TestFrameClock clock;
    QWidget window;
    LGauge *gauge = new LGauge(&window);
    Strip *strip = new Strip(&window);
    Toggle *lamp = new Toggle(&window);
    PaintCounter counter;

    LiveControls() {
        window.resize(680, 480);
        gauge->setGeometry(0, 0, 120, 467);
        strip->setGeometry(130, 0, 512, 467);
        lamp->setGeometry(650, 10, 16, 16);
        for (int16_t i = 0; i < 4; ++i) {
            gauge->setCurrentPointer(i);
            gauge->setPointerValue(i == 2 ? 20.0 : 80.0);
            gauge->setBandStart(20);
            gauge->setBandEnd(80);
        }
        gauge->setBandFlagA(true);
        gauge->setBandFlagB(true);
        gauge->setScaleMin(0);
        gauge->setScaleMax(100);
        gauge->setValue(30);
        gauge->setCaption(QStringLiteral(" 30 C"));
        strip->setTimeSource([this] { return clock.now / 1000; });
        strip->setViewMin(0);
        strip->setViewMax(100);
        for (int16_t pen = 0; pen < 3; ++pen) {
            strip->setLegendItem(int16_t(2 + pen));
            strip->setCaption(QStringLiteral("Pen %1").arg(pen));
        }
        for (QWidget *w : {static_cast<QWidget *>(gauge), static_cast<QWidget *>(strip), static_cast<QWidget *>(lamp)})
            counter.watch(*w);
        gauge->framePacer().setClock(&clock);
        strip->framePacer().setClock(&clock);
        lamp->framePacer().setClock(&clock);
        window.show();
    }
    bool settle() {
        if (!QTest::qWaitForWindowExposed(&window))
            return false;
        handleEvents();
        clock.advance(gauge->framePacer().frameUs());
        counter.paints.clear();
        return true;
    }
    int64_t frame() const { return gauge->framePacer().frameUs(); }
};

enum class Change { GaugeValue, GaugeAlarm, GaugeCaption, StripPoint, LampColour };

// Applies the n-th change of a kind, as successive ticks would; returns the control it shows on.
QWidget &apply(LiveControls &c, Change kind, int n) {
    switch (kind) {
    case Change::GaugeValue:
        c.gauge->setValue(30 + 10 * n);
        return *c.gauge;
    case Change::GaugeAlarm:
        c.gauge->setValue(n % 2 ? 90 + n : 70 + n); // above the high limit at 80 and back
        return *c.gauge;
    case Change::GaugeCaption:
        c.gauge->setCaption(QStringLiteral(" %1 C").arg(31 + n));
        return *c.gauge;
    case Change::StripPoint:
        for (int16_t pen = 0; pen < 3; ++pen)
            c.strip->AddPoint(pen, 10 + 20 * pen + 3 * n);
        return *c.strip;
    case Change::LampColour:
        c.lamp->setValue(n % 4 == 1);
        return *c.lamp;
    }
    return *c.gauge;
}

} // namespace

Q_DECLARE_METATYPE(Change)

class TestLiveDisplay : public QObject {
    Q_OBJECT
private slots:
    void latestStateOnScreenByTheNextFrame_data() {
        QTest::addColumn<Change>("kind");
        QTest::newRow("gauge value") << Change::GaugeValue;
        QTest::newRow("gauge alarm colour") << Change::GaugeAlarm;
        QTest::newRow("gauge caption") << Change::GaugeCaption;
        QTest::newRow("strip points") << Change::StripPoint;
        QTest::newRow("lamp") << Change::LampColour;
    }
    void latestStateOnScreenByTheNextFrame() {
        QFETCH(Change, kind);
        LiveControls c;
        QVERIFY(c.settle());

        // The first change after a quiet spell is drawn at once.
        QWidget &shownOn = apply(c, kind, 1);
        handleEvents();
        QCOMPARE(c.counter.of(shownOn), 1);
        QCOMPARE(onScreen(shownOn), c.counter.drawnNow(shownOn));

        // Changes within the same frame wait for the next one.
        apply(c, kind, 2);
        c.clock.advance(5000);
        apply(c, kind, 3);
        handleEvents();
        QCOMPARE(c.counter.of(shownOn), 1);
        QVERIFY(onScreen(shownOn) != c.counter.drawnNow(shownOn));

        // The next frame shows the latest.
        c.clock.advance(c.frame() - 5000);
        handleEvents();
        QCOMPARE(c.counter.of(shownOn), 2);
        QCOMPARE(onScreen(shownOn), c.counter.drawnNow(shownOn));
    }

    void noFrameWhenNothingVisibleChanged_data() {
        QTest::addColumn<int>("kind");
        QTest::newRow("gauge: the same value") << 0;
        QTest::newRow("gauge: a value on the same spot") << 1;
        QTest::newRow("gauge: further beyond the scale's end") << 2;
        QTest::newRow("gauge: the same caption") << 3;
        QTest::newRow("gauge: the value settings") << 4;
        QTest::newRow("lamp keeps its colour") << 5;
    }
    void noFrameWhenNothingVisibleChanged() {
        QFETCH(int, kind);
        LiveControls c;
        if (kind == 2)
            c.gauge->setValue(150);
        QVERIFY(c.settle());
        const QImage gaugeBefore = onScreen(*c.gauge), lampBefore = onScreen(*c.lamp);
        for (int tick = 0; tick < 20; ++tick) {
            switch (kind) {
            case 0: c.gauge->setValue(30); break;
            case 1: c.gauge->setValue(30 + 1e-9 * (tick + 1)); break;
            case 2: c.gauge->setValue(160 + tick); break;
            case 3: c.gauge->setCaption(QStringLiteral(" 30 C")); break;
            case 4:
                c.gauge->setValueSettingA(1);
                c.gauge->setValueSettingB(0);
                break;
            case 5: c.lamp->setValue(false); break;
            }
            c.clock.advance(5000);
            handleEvents();
        }
        QCOMPARE(c.counter.of(*c.gauge), 0);
        QCOMPARE(c.counter.of(*c.lamp), 0);
        QCOMPARE(onScreen(*c.gauge), gaugeBefore);
        QCOMPARE(onScreen(*c.lamp), lampBefore);
    }

    // A second of 5 ms ticks that change everything: at most one frame per frame
    // time per control, and in the end the latest state on screen.
    void aSecondOfTicksAtMostOneFramePerFrameTime() {
        LiveControls c;
        QVERIFY(c.settle());
        const int framesPerSecond = int(1'000'000 / c.frame());
        for (int tick = 1; tick <= 200; ++tick) {
            for (Change kind : {Change::GaugeValue, Change::GaugeCaption, Change::StripPoint, Change::LampColour})
                apply(c, kind, tick % 7);
            handleEvents();
            c.clock.advance(5000);
        }
        c.clock.advance(c.frame());
        handleEvents();
        for (QWidget *w : {static_cast<QWidget *>(c.gauge), static_cast<QWidget *>(c.strip),
                           static_cast<QWidget *>(c.lamp)}) {
            const int paints = c.counter.of(*w);
            QVERIFY2(paints >= framesPerSecond / 2 && paints <= framesPerSecond + 1,
                     qPrintable(QStringLiteral("%1: %2 frames").arg(w->metaObject()->className()).arg(paints)));
            QCOMPARE(onScreen(*w), c.counter.drawnNow(*w));
        }
    }

    // Controls whose values change on different ticks still share their frames: the
    // window is painted once a frame for all of them.
    void controlsShareTheirFrames() {
        LiveControls c;
        QVERIFY(c.settle());
        struct PassCounter : QObject {
            int passes = 0;
            bool eventFilter(QObject *, QEvent *event) override {
                if (event->type() == QEvent::UpdateRequest)
                    ++passes;
                return false;
            }
        } window;
        c.window.installEventFilter(&window);
        const int framesPerSecond = int(1'000'000 / c.frame());
        for (int tick = 1; tick <= 200; ++tick) {
            apply(c, tick % 2 ? Change::StripPoint : Change::GaugeValue, tick % 7);
            handleEvents();
            c.clock.advance(5000);
        }
        QVERIFY2(window.passes <= framesPerSecond + 1, qPrintable(QString::number(window.passes)));
        QVERIFY(c.counter.of(*c.strip) >= framesPerSecond / 2);
        QVERIFY(c.counter.of(*c.gauge) >= framesPerSecond / 2);
    }

    // The first control to wait holds the wake-up for all that wait; when it goes,
    // the others still get their frame.
    void waitingControlsOutliveTheOneThatHoldsTheWakeUp() {
        LiveControls c;
        QVERIFY(c.settle());
        const int64_t frame = c.frame();
        apply(c, Change::GaugeValue, 1); // drawn at once
        handleEvents();
        apply(c, Change::GaugeValue, 2); // waits, and holds the wake-up
        apply(c, Change::LampColour, 1); // waits too
        handleEvents();
        QCOMPARE(c.counter.of(*c.lamp), 0);
        delete c.gauge;
        c.gauge = nullptr;
        c.clock.advance(frame);
        handleEvents();
        QCOMPARE(c.counter.of(*c.lamp), 1);
        QCOMPARE(onScreen(*c.lamp), c.counter.drawnNow(*c.lamp));
    }

    // The strip chart's frames move the window's pixels of the plot along with the points
    // and paint only what is new; after every frame the window shows what a fresh paint
    // of the same points shows, whatever the traces do on the way. (A fresh paint right
    // after a frame finds nothing new, so it leaves the next frame as it would be.)
    void stripOnScreenAfterEveryFrameMatchesAFreshPaint_data() {
        QTest::addColumn<int>("pattern");
        QTest::newRow("a spike that scrolls out of view") << 0;
        QTest::newRow("traces that jump between rows") << 1;
        QTest::newRow("gaps without readings") << 2;
        QTest::newRow("values beyond the view") << 3;
    }
    void stripOnScreenAfterEveryFrameMatchesAFreshPaint() {
        QFETCH(int, pattern);
        LiveControls c;
        QVERIFY(c.settle());
        const auto value = [pattern](int pen, int tick) -> double {
            switch (pattern) {
            case 0: return tick >= 20 && tick < 30 ? 95 : 10 + 20 * pen;
            case 1: return (tick / 17 + pen) % 3 == 0 ? 85 - pen : 15 + 7 * pen + tick % 5;
            case 2: return (tick / 9) % 4 == 1 ? std::nan("") : 40 + 10 * pen + tick % 3;
            default: return tick % 40 < 20 ? 150 + pen : -30 - pen;
            }
        };
        // Past the plot's width in points, so that the first ones leave the view.
        int frames = 0;
        for (int tick = 0; tick < 600; ++tick) {
            for (int16_t pen = 0; pen < 3; ++pen)
                c.strip->AddPoint(pen, value(pen, tick));
            handleEvents();
            if (c.counter.of(*c.strip) > frames) {
                frames = c.counter.of(*c.strip);
                const QImage shown = onScreen(*c.strip);
                if (shown != c.counter.drawnNow(*c.strip))
                    QFAIL(qPrintable(QStringLiteral("frame %1, tick %2").arg(frames).arg(tick)));
            }
            c.clock.advance(5000);
        }
        QVERIFY(frames > 100);
    }

    // The gauge's scale is drawn once for its size, font, palette and scale ends; after a
    // change of any of them it looks as on a gauge that had the change from the start.
    void gaugeScaleFollowsWhatItIsDrawnFrom_data() {
        QTest::addColumn<int>("change");
        QTest::newRow("scale maximum") << 0;
        QTest::newRow("scale minimum") << 1;
        QTest::newRow("size") << 2;
        QTest::newRow("lying down") << 3;
        QTest::newRow("font") << 4;
        QTest::newRow("palette") << 5;
        QTest::newRow("wider limit label") << 6;
    }
    void gaugeScaleFollowsWhatItIsDrawnFrom() {
        QFETCH(int, change);
        const auto setUp = [](LGauge &g) {
            g.resize(120, 467);
            g.setScaleMin(0);
            g.setScaleMax(100);
            g.setCurrentPointer(3);
            g.setPointerValue(80.0);
            g.setValue(30);
            g.setCaption(QStringLiteral(" 30 C"));
        };
        const auto apply = [change](LGauge &g) {
            switch (change) {
            case 0: g.setScaleMax(250); break;
            case 1: g.setScaleMin(-40); break;
            case 2: g.resize(140, 400); break;
            case 3: g.resize(420, 110); break;
            case 4: {
                QFont f = g.font();
                f.setPixelSize(17);
                g.setFont(f);
                break;
            }
            case 5: {
                QPalette pal = g.palette();
                pal.setColor(QPalette::Window, QColor(0xD0, 0xE0, 0xF0));
                pal.setColor(QPalette::WindowText, QColor(0x10, 0x20, 0x80));
                g.setPalette(pal);
                break;
            }
            case 6:
                g.setCurrentPointer(3);
                g.setPointerDecimals(4);
                g.setPointerValue(88.8888);
                break;
            }
        };
        compareWithFreshGauge(setUp, apply);
    }

    // The control centre's live tick: a reading that changes is on screen by the next
    // frame; readings that hold still draw no frame on the gauge and the lamps.
    void liveTickShowsChangeByTheNextFrame() {
        TestFrameClock clock; // outlives the controls that run on it
        TestProgram t;
        MainForm &form = t.program.mainForm();
        SimChip &chip = commitBoardLink(t.program);
        chip.setReg(0x00, 0x00); // monitoring off: readings hold still
        chip.setReg(0x1F, 25);   // internal temperature
        chip.setReg(0x20, 0x00);
        ControlCentre &cc = *form.ControlCentrePanel;
        cc.state.GaugeChannel = 3;
        cc.state.StripGroup = 0;
        cc.BargraphTab->setCurrentTab(0);
        LGauge &gauge = *cc.limits_gauge;
        Strip &strip = *cc.MainStripChart;
        Toggle &lamp = *cc.SSPanel11[2];
        PaintCounter counter;
        for (QWidget *w : {static_cast<QWidget *>(&gauge), static_cast<QWidget *>(&strip),
                           static_cast<QWidget *>(&lamp)}) {
            counter.watch(*w);
        }
        gauge.framePacer().setClock(&clock);
        strip.framePacer().setClock(&clock);
        lamp.framePacer().setClock(&clock);
        form.show();
        form.showPage(&cc);
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const int64_t frame = gauge.framePacer().frameUs();

        cc.BargraphTimer_Timer();
        handleEvents();
        clock.advance(frame);
        handleEvents();
        QCOMPARE(gauge.Caption(), QStringLiteral(" 25 C"));
        QCOMPARE(onScreen(gauge), counter.drawnNow(gauge));
        counter.paints.clear();

        // Nothing moves: the strip scrolls on, the gauge and the lamp draw nothing.
        for (int tick = 0; tick < 10; ++tick) {
            clock.advance(5000);
            cc.BargraphTimer_Timer();
            handleEvents();
        }
        QCOMPARE(counter.of(gauge), 0);
        QCOMPARE(counter.of(lamp), 0);
        QVERIFY(counter.of(strip) >= 1);

        // A new reading and a raised status bit.
        counter.paints.clear();
        chip.setReg(0x1F, 31);
        chip.setReg(0x20, 0x01); // lamp 2
        clock.advance(5000);
        cc.BargraphTimer_Timer();
        QCOMPARE(gauge.Caption(), QStringLiteral(" 31 C"));
        QVERIFY(lamp.Value());
        clock.advance(frame);
        handleEvents();
        QCOMPARE(counter.of(gauge), 1);
        QCOMPARE(counter.of(lamp), 1);
        QCOMPARE(onScreen(gauge), counter.drawnNow(gauge));
        QCOMPARE(onScreen(strip), counter.drawnNow(strip));
        QCOMPARE(onScreen(lamp), counter.drawnNow(lamp));
    }
};

QTEST_MAIN(TestLiveDisplay)
#include "tst_livedisplay.moc"

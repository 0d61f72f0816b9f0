// The live display's paints: the strip chart, the gauge and a lamp at their
// sizes in the shown main window, with the scales the control centre gives
// each channel group, a full history on the strip and new readings from the
// live tick before every frame. Each control's own paint, and the window's
// whole frame through its backing store after four ticks (what is dirty then).
// Goals: the live view may take 5 % of one core, 833 us of each of 60 frames
// a second; the window's live frame must keep within that. A control's whole
// paint happens only when the user drags a pointer, resizes or picks another
// scale, at most once a frame, so it may take at most that frame's budget too.
// A lamp, which paints only when its colour changes, may take 50 us.
#include "BenchReport.h"
#include "LiveWindow.h"
#include "platform/controls/LGauge.h"
#include "platform/controls/Strip.h"
#include "platform/controls/Toggle.h"

#include <QApplication>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int Frames = 200;
constexpr int TicksPerFrame = 4; // 5 ms ticks: the first a 60 Hz frame after the last starts the next

double usSince(Clock::time_point start) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Microseconds for the widget's own paint, at its size.
double paintUs(QWidget &w, QImage &into) {
    const auto start = Clock::now();
    w.render(&into);
    return usSince(start);
}

// Microseconds for the frame the ticks started (the controls' own work for it),
// then the window's paint of what it made dirty, flushed.
double frameUs() {
    const auto start = Clock::now();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    return usSince(start);
}

// The frames run on the ticks' time, however fast this runs.
class TickClock final : public FrameClock {
public:
    explicit TickClock(const int64_t &ms) : ms(ms) {}
    int64_t nowUs() override { return ms * 1000; }
    void callAfter(int64_t, QObject *, std::function<void()>) override {} // the ticks keep coming
private:
    const int64_t &ms;
};

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchReport report;

    // The points 5 ms apart, as the live tick adds them, and the frames on that time;
    // the clock outlives the window's controls.
    int64_t now = 0;
    TickClock frames(now);
    LiveWindow w;
    ControlCentre &cc = w.cc;
    Strip &strip = *cc.MainStripChart;
    LGauge &gauge = *cc.limits_gauge;
    strip.setTimeSource([&now] { return now; });
    strip.framePacer().setClock(&frames);
    gauge.framePacer().setClock(&frames);
    const auto tick = [&] {
        now += 5;
        cc.BargraphTimer_Timer();
    };

    std::printf("paints in the main window (%dx%d): strip chart %dx%d, gauge %dx%d, lamp %dx%d; median of %d frames\n",
                w.form.width(), w.form.height(), strip.width(), strip.height(), gauge.width(), gauge.height(),
                cc.SSPanel11[5]->width(), cc.SSPanel11[5]->height(), Frames);
    for (const LiveView &v : LiveViews) {
        w.show(v);
        cc.StopVisualTimers(); // the ticks come from here, between the frames
        for (int i = 0; i < Strip::HistoryLength; ++i)
            tick();
        QCoreApplication::processEvents();
        QImage stripImage(strip.size(), QImage::Format_ARGB32_Premultiplied);
        QImage gaugeImage(gauge.size(), QImage::Format_ARGB32_Premultiplied);
        std::vector<double> stripUs, gaugeUs, windowUs;
        for (int f = 0; f < Frames; ++f) {
            for (int t = 0; t < TicksPerFrame; ++t)
                tick();
            windowUs.push_back(frameUs());
            stripUs.push_back(paintUs(strip, stripImage));
            gaugeUs.push_back(paintUs(gauge, gaugeImage));
        }
        std::printf("%s\n", v.name);
        report.below("strip chart whole paint, full history", median(stripUs), 833, "us");
        report.below("gauge whole paint", median(gaugeUs), 833, "us");
        report.below("window frame after four ticks", median(windowUs), 833, "us");
    }

    // The lamp beside Vbatt, lit and dark in turn.
    Toggle &lamp = *cc.SSPanel11[5];
    QImage lampImage(lamp.size(), QImage::Format_ARGB32_Premultiplied);
    std::vector<double> lampUs;
    for (int f = 0; f < Frames; ++f) {
        lamp.setValue(f % 2 == 0);
        lampUs.push_back(paintUs(lamp, lampImage));
    }
    report.below("lamp paint", median(lampUs), 50, "us");
    return report.finish();
}

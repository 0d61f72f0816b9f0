// Cost of the live displays: painting the strip chart and the gauge against a
// 60 Hz frame, adding points against the 5 ms live tick, and the chart's
// memory after a long run.
#include "platform/controls/LGauge.h"
#include "platform/controls/Strip.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr double frameUs = 1e6 / 60.0;
constexpr double tickUs = 5000.0;

double usSince(Clock::time_point start) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// Median of several runs of `body`, in microseconds per call.
template <class F> double medianUs(int runs, int callsPerRun, F body) {
    std::vector<double> per;
    for (int r = 0; r < runs; ++r) {
        const auto start = Clock::now();
        for (int i = 0; i < callsPerRun; ++i)
            body();
        per.push_back(usSince(start) / callsPerRun);
    }
    std::sort(per.begin(), per.end());
    return per[per.size() / 2];
}

long residentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * 4;
}

bool report(const char *what, double cost, double budget, double share) {
    const double percent = cost / budget * 100.0;
    const bool ok = percent < share;
    std::printf("%-44s %10.1f us  = %6.2f %% of %7.0f us  (goal < %.0f %%)  %s\n", what, cost, percent, budget, share,
                ok ? "met" : "NOT MET");
    return ok;
}

void setUpVoltageStrip(Strip &s) {
    const char *names[] = {"Vbatt", "+5V",   "-12V",  "+12V",  "Vccp",  "Ain 0",     "Ain 1",    "Ain 2", "Ain 3",
                           "Ain 4", "Ain 5", "Ain 6", "Ain 7", "Ain 8", "Ain 9", "3.3V Main", "3.3V STBY"};
    s.Clear();
    s.setChartMode(0);
    s.setRangeMin(0);
    s.setViewMin(0);
    s.setRangeMax(16);
    s.setViewMax(16);
    s.setLegendItem(0);
    s.setCaption(QStringLiteral("Voltage"));
    for (int16_t k = 0; k < Strip::PenCount; ++k) {
        s.setLegendItem(int16_t(2 + k));
        s.setCaption(QString::fromLatin1(names[k]));
        s.setPenIndex(k);
        s.setLegendColor(s.PenColor());
    }
}

void setUpGauge(LGauge &g) {
    const struct {
        double from, to, width;
    } rows[] = {{0.91, 1, 3}, {0, 0.12, 3}, {0, 1, 0.06}, {0, 1, 0.06}};
    for (int16_t i = 0; i < 4; ++i) {
        g.setCurrentPointer(i);
        g.setPointerFrom(rows[i].from);
        g.setPointerTo(rows[i].to);
        g.setPointerWidth(rows[i].width);
        g.setPointerVisible(1);
        g.setPointerDecimals(3);
    }
    g.setBandFlagA(true);
    g.setBandFlagB(true);
    g.setLayoutRatio(0.47);
    g.setLayoutMode(0);
    g.setScaleMax(6.634);
    g.setScaleMin(0.026);
    g.setCurrentPointer(2);
    g.setPointerValue(4.5);
    g.setCurrentPointer(3);
    g.setPointerValue(5.5);
    for (int16_t i : {0, 1}) {
        g.setCurrentPointer(i);
        g.setBandStart(4.5);
        g.setBandEnd(5.5);
    }
    g.setValue(5.02);
    g.setCaption(QStringLiteral(" 5.02 V"));
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bool allMet = true;

    // Strip chart: 17 pens with a full history, stamped 5 ms apart so the time axis has its marks.
    {
        Strip s;
        int64_t now = 0;
        s.setTimeSource([&now] { return now; });
        s.resize(900, 320);
        setUpVoltageStrip(s);
        for (int i = 0; i < Strip::HistoryLength; ++i, now += 5)
            for (int16_t pen = 0; pen < Strip::PenCount; ++pen)
                s.AddPoint(pen, 0.5 + pen * 0.9 + 0.4 * std::sin(i * 0.05 + pen));
        QImage frame(s.size(), QImage::Format_ARGB32_Premultiplied);
        int tick = 0;
        const double paint = medianUs(7, 40, [&] {
            // One new point per pen between frames, as the live tick does.
            for (int16_t pen = 0; pen < Strip::PenCount; ++pen)
                s.AddPoint(pen, 0.5 + pen * 0.9 + 0.4 * std::sin(++tick * 0.05));
            now += 5;
            s.render(&frame);
        });
        allMet &= report("strip chart paint, 17 pens, 900x320", paint, frameUs, 5);
    }

    // Gauge in the four-pointer layout, lying and upright.
    {
        LGauge g;
        setUpGauge(g);
        g.resize(420, 110);
        QImage frame(g.size(), QImage::Format_ARGB32_Premultiplied);
        double v = 0;
        const double lying = medianUs(7, 200, [&] {
            g.setValue(4 + std::fmod(v += 0.01, 2));
            g.render(&frame);
        });
        allMet &= report("gauge paint, 420x110", lying, frameUs, 5);
        g.resize(160, 320);
        QImage upright(g.size(), QImage::Format_ARGB32_Premultiplied);
        const double standing = medianUs(7, 200, [&] {
            g.setValue(4 + std::fmod(v += 0.01, 2));
            g.render(&upright);
        });
        allMet &= report("gauge paint, 160x320", standing, frameUs, 5);
    }

    // AddPoint for the 17 pens of one tick, on a chart that is on screen (each point asks for a repaint).
    {
        Strip s;
        s.resize(900, 320);
        setUpVoltageStrip(s);
        s.show();
        QCoreApplication::processEvents();
        double x = 0;
        const auto oneTick = [&] {
            x += 0.001;
            for (int16_t pen = 0; pen < Strip::PenCount; ++pen)
                s.AddPoint(pen, x + pen);
        };
        const double steady = medianUs(7, 200000, oneTick);
        // Right after a repaint the first point of a tick has to post the update again.
        std::vector<double> afterPaint;
        for (int i = 0; i < 300; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            const auto start = Clock::now();
            oneTick();
            afterPaint.push_back(usSince(start));
        }
        std::sort(afterPaint.begin(), afterPaint.end());
        const double fresh = afterPaint[afterPaint.size() / 2];
        allMet &= report("AddPoint x17 per tick, running", steady, tickUs, 1);
        allMet &= report("AddPoint x17 per tick, first after a paint", fresh, tickUs, 1);
    }

    // Memory: after 1000 points per pen and after ten million.
    {
        Strip s;
        setUpVoltageStrip(s);
        double x = 0;
        for (int i = 0; i < 1000; ++i)
            for (int16_t pen = 0; pen < Strip::PenCount; ++pen)
                s.AddPoint(pen, x += 0.001);
        const size_t early = s.memoryBytes();
        const long earlyRss = residentKb();
        const auto start = Clock::now();
        for (int i = 1000; i < 10'000'000; ++i)
            for (int16_t pen = 0; pen < Strip::PenCount; ++pen)
                s.AddPoint(pen, x += 0.001);
        const double seconds = usSince(start) / 1e6;
        const size_t late = s.memoryBytes();
        const long lateRss = residentKb();
        const bool ok = late == early;
        allMet &= ok;
        std::printf("strip chart memory after 1000 points/pen     %zu bytes\n", early);
        std::printf("strip chart memory after 10000000 points/pen %zu bytes  (goal: equal)  %s\n", late,
                    ok ? "met" : "NOT MET");
        std::printf("process resident set: %ld kB before, %ld kB after (%.1f s for 170 million points)\n", earlyRss,
                    lateRss, seconds);
    }

    std::printf("%s\n", allMet ? "all goals met" : "some goals NOT met");
    return allMet ? 0 : 1;
}

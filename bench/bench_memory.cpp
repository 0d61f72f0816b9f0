// The process's resident memory while the live display runs, in the shown
// main window on the heaviest view: after 10^3 points per pen, after five
// minutes of live monitoring in modelled time (the three timers' ticks in
// their order, ten frames painted a modelled second), and after 10^7 points
// per pen. Goal: it does not grow; a few pages of the allocator's are allowed.
#include "BenchReport.h"
#include "LiveWindow.h"
#include "platform/controls/Strip.h"

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <unistd.h>

namespace {

constexpr double GrowthGoalKb = 512;

double residentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / 1024.0;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchReport report;

    LiveWindow w;
    ControlCentre &cc = w.cc;
    Strip &strip = *cc.MainStripChart;
    int64_t nowMs = 0; // modelled time
    strip.setTimeSource([&nowMs] { return nowMs; });
    w.show(HeaviestView);
    cc.StopVisualTimers(); // the ticks come from here, on modelled time

    // The live timers as they would fire: the 5 ms tick, and the 500 ms ones every hundredth.
    int64_t ticks = 0;
    const auto monitor = [&](int64_t count) {
        for (int64_t i = 0; i < count; ++i, ++ticks) {
            nowMs += 5;
            cc.BargraphTimer_Timer();
            if (ticks % 100 == 99) {
                cc.InterruptTimer_Timer();
                cc.GPIOTimer_Timer();
            }
            if (ticks % 20 == 19)
                QCoreApplication::processEvents();
        }
    };

    monitor(1000);
    QCoreApplication::processEvents();
    const double early = residentKb();
    std::printf("resident memory, heaviest view (%s), %d pens\n", HeaviestView.name, Strip::PenCount);
    report.note("after 10^3 points per pen", early, "kB");

    const auto liveStart = std::chrono::steady_clock::now();
    monitor(5 * 60 * 200);
    QCoreApplication::processEvents();
    const double afterLive = residentKb();
    std::printf("  (five modelled minutes took %.1f s)\n", secondsSince(liveStart));
    report.note("after five minutes of live monitoring", afterLive, "kB");
    report.atMost("growth over five minutes of live monitoring", afterLive - early, GrowthGoalKb, "kB");

    // The rest of 10^7 points per pen straight into the window's chart, a frame now and then.
    const auto pointsStart = std::chrono::steady_clock::now();
    for (int64_t i = ticks; i < 10'000'000; ++i) {
        nowMs += 5;
        const double wave = double(i % 200) * 0.002;
        for (int16_t pen = 0; pen < Strip::PenCount; ++pen)
            strip.AddPoint(pen, 0.5 + pen * 0.9 + wave);
        if (i % 100'000 == 0)
            QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
    const double late = residentKb();
    std::printf("  (10^7 points per pen took %.1f s)\n", secondsSince(pointsStart));
    report.note("after 10^7 points per pen", late, "kB");
    report.atMost("growth from 10^3 to 10^7 points per pen", late - early, GrowthGoalKb, "kB");
    return report.finish();
}

// What live monitoring costs the user: the main window shown at its own size
// with the control centre running live, for several seconds on each channel
// group with that group's heaviest channel on the gauge. Figures: the whole
// process's CPU time against the wall time, the paints a second of the strip
// chart, the gauge and the busiest lamp, and how long input waits while the
// 5 ms timer runs. For what no drawing can save, the same for the heaviest
// view's ticks with the window hidden, and for an empty timer of their interval.
#include "BenchOf.h"
#include "BenchReport.h"
#include "LiveWindow.h"
#include "platform/controls/LGauge.h"
#include "platform/controls/Strip.h"
#include "platform/controls/Toggle.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <sys/resource.h>
#include <thread>
#include <vector>

namespace {

constexpr int WarmUpMs = 500;
constexpr int RunMs = 4000;

double processCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

long wakeUps() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_nvcsw; // each sleep in the event loop ends in a wake-up
}

double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The event loop run for `ms`, as the process paid for it.
struct Run {
    double cpuPercent; // of one core
    double wall;       // seconds
    long wakeUps;
};
Run measuredRun(int ms) {
    const long wakeUps0 = wakeUps();
    const double cpu0 = processCpuSeconds(), wall0 = wallSeconds();
    runEventLoop(ms);
    const double cpu = processCpuSeconds() - cpu0, wall = wallSeconds() - wall0;
    return {100 * cpu / wall, wall, wakeUps() - wakeUps0};
}

// Counts the paint events each watched control receives, and the window's paint passes.
struct PaintCounter : QObject {
    void watch(QWidget *w) {
        w->installEventFilter(this);
        paints[w] = 0;
    }
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Paint)
            ++paints[watched];
        else if (event->type() == QEvent::UpdateRequest)
            ++windowPasses; // one pass over the window paints all its controls that changed
        return false;
    }
    void reset() {
        for (auto &p : paints)
            p.second = 0;
        windowPasses = 0;
    }
    std::map<QObject *, int> paints;
    int windowPasses = 0;
};

// An event stamped when it was posted; the receiver notes how long it waited.
const QEvent::Type StampedType = QEvent::Type(QEvent::User + 1);
struct StampedEvent : QEvent {
    explicit StampedEvent(qint64 postedNs) : QEvent(StampedType), posted(postedNs) {}
    qint64 posted;
};

struct Receiver : QObject {
    explicit Receiver(const QElapsedTimer &clock) : clock(clock) {}
    bool event(QEvent *e) override {
        if (e->type() != StampedType)
            return QObject::event(e);
        waitsUs.push_back(double(clock.nsecsElapsed() - static_cast<StampedEvent *>(e)->posted) / 1e3);
        return true;
    }
    const QElapsedTimer &clock;
    std::vector<double> waitsUs;
};

double percentile(std::vector<double> v, double p) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p / 100.0 * double(v.size())))];
}

// Events posted from another thread at random moments while the live timers
// run; returns how long each waited for the window's thread, in microseconds.
std::vector<double> inputWaits(int ms) {
    QElapsedTimer clock;
    clock.start();
    Receiver receiver(clock);
    std::atomic<bool> done{false};
    std::thread poster([&] {
        std::mt19937 rng(7);
        std::uniform_int_distribution<int> gapUs(500, 4000);
        while (!done.load()) {
            std::this_thread::sleep_for(std::chrono::microseconds(gapUs(rng)));
            QCoreApplication::postEvent(&receiver, new StampedEvent(clock.nsecsElapsed()));
        }
    });
    runEventLoop(ms);
    done = true;
    poster.join();
    QCoreApplication::sendPostedEvents(&receiver);
    return receiver.waitsUs;
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchReport report;

    LiveWindow w;
    MainForm &form = w.form;
    ControlCentre &cc = w.cc;
    runEventLoop(WarmUpMs);

    PaintCounter counter;
    counter.watch(cc.MainStripChart);
    counter.watch(cc.limits_gauge);
    form.installEventFilter(&counter);
    std::vector<QWidget *> lamps;
    for (Toggle *lamp : cc.SSPanel11)
        if (lamp) {
            counter.watch(lamp);
            lamps.push_back(lamp);
        }
    int ticks = 0;
    QObject::connect(cc.BargraphTimer, &QTimer::timeout, [&ticks] { ++ticks; });

    std::printf("live monitoring: main window %dx%d, strip chart %dx%d, gauge %dx%d, %d s a view\n", form.width(),
                form.height(), cc.MainStripChart->width(), cc.MainStripChart->height(), cc.limits_gauge->width(),
                cc.limits_gauge->height(), RunMs / 1000);
    report.require("the control centre is on screen and running",
                   cc.isVisible() && cc.MainStripChart->isVisible() && cc.BargraphTimer->isActive());

    for (const LiveView &v : LiveViews) {
        w.show(v);
        runEventLoop(WarmUpMs);
        counter.reset();
        ticks = 0;
        const Run run = measuredRun(RunMs);
        const double wall = run.wall;
        int lampPaints = 0;
        for (QWidget *lamp : lamps)
            lampPaints = std::max(lampPaints, counter.paints[lamp]);
        std::printf("%s\n", v.name);
        report.below("process CPU time / wall time (stretch goal < 2 %)", run.cpuPercent, 5.0, "%");
        report.atMost("strip chart paints a second", counter.paints[cc.MainStripChart] / wall, 60, "/s");
        report.atMost("gauge paints a second", counter.paints[cc.limits_gauge] / wall, 60, "/s");
        report.atMost("busiest lamp's paints a second", lampPaints / wall, 60, "/s");
        report.note("live ticks a second (5 ms timer)", ticks / wall, "/s");
        report.note("window paint passes a second", counter.windowPasses / wall, "/s");
        report.note("wake-ups of the process a second", double(run.wakeUps) / wall, "/s");
    }

    // What the heaviest view's ticks cost without any drawing: the same reads and
    // points with the window hidden, which paints nothing. With the figure below,
    // it tells the drawing's share of the heaviest view from the ticks' own.
    {
        w.show(HeaviestView);
        form.hide();
        runEventLoop(WarmUpMs);
        ticks = 0;
        const Run run = measuredRun(RunMs / 2);
        std::printf("the heaviest view's ticks alone, the window hidden\n");
        report.note("process CPU time / wall time", run.cpuPercent, "%");
        report.require("the live ticks run while the window is hidden", cc.BargraphTimer->isActive() && ticks > 0);
        report.note("live ticks a second (5 ms timer)", ticks / run.wall, "/s");
        form.show();
    }

    // What the 5 ms wake-ups alone cost on this machine: an empty timer of the same
    // interval, the live timers stopped, for the share of the figures above that no
    // drawing or reading can save.
    {
        cc.StopVisualTimers();
        runEventLoop(WarmUpMs);
        QTimer empty;
        empty.setInterval(cc.BargraphTimer->interval());
        QObject::connect(&empty, &QTimer::timeout, [] {});
        empty.start();
        const Run run = measuredRun(RunMs / 2);
        std::printf("the wake-ups alone\n");
        report.note("an empty timer of the live tick's interval, CPU / wall", run.cpuPercent, "%");
    }

    // The heaviest view's tick does all of its bus traffic.
    w.show(HeaviestView);
    cc.StopVisualTimers();
    benchOf(w.program).setLogging(true);
    benchOf(w.program).clearLog();
    cc.BargraphTimer_Timer();
    int reads = 0;
    for (const BusCall &c : benchOf(w.program).log())
        reads += c.operation == QLatin1String("ReadByte") ? 1 : 0;
    benchOf(w.program).setLogging(false);
    report.require("the heaviest view's tick reads 21 registers", reads == 21);

    // Input while the heaviest view runs live.
    cc.StartVisualTimers();
    runEventLoop(WarmUpMs);
    const std::vector<double> waits = inputWaits(2000);
    cc.StopVisualTimers();
    std::printf("input while the heaviest view runs live: %zu events posted from another thread\n", waits.size());
    report.note("wait for the window's thread, median", percentile(waits, 50), "us");
    report.note("wait for the window's thread, longest", percentile(waits, 100), "us");
    report.below("wait for the window's thread, 99th percentile", percentile(waits, 99), 5000, "us");
    return report.finish();
}

// The live tick against the bus it drives: the program's own CPU time for
// the heaviest tick (a voltage on the gauge, the voltage group, the "Volt"
// tab: 21 reads) next to the modelled 100 kHz bus time of those reads, and
// how long a posted event waits while the 5 ms timer runs.
#include "BenchLink.h"
#include "app/Program.h"
#include "mainwindow/ControlCentre.h"
#include "mainwindow/MainForm.h"
#include "platform/controls/SSTab.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <random>
#include <thread>
#include <vector>

namespace {

double threadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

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

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bool allMet = true;

    Program program;
    MainForm &form = program.mainForm();
    commitBoardLink(program);
    SimChip *chip = program.bench().portChip();
    chip->setReg(0x00, 0x03); // monitoring on: the readings move
    ControlCentre &cc = *form.ControlCentrePanel;
    cc.visualdisplaytext_Click(15); // Vbatt on the gauge
    cc.visualdisplaytext_Click(1);  // the voltage group
    cc.BargraphTab->setCurrentTab(2);
    cc.StopVisualTimers();

    // The heaviest tick, called directly.
    program.bench().clearLog();
    cc.BargraphTimer_Timer();
    int reads = 0;
    for (const BusCall &c : program.bench().log())
        reads += c.operation == QLatin1String("ReadByte") ? 1 : 0;
    const double busPerTick = program.bench().busSeconds();
    std::printf("heaviest tick: %d reads, modelled bus time %.0f us\n", reads, busPerTick * 1e6);
    if (reads != 21) {
        std::printf("  expected 21 reads: NOT MET\n");
        allMet = false;
    }

    // The bench's log is the bench's cost, not the program's.
    program.bench().setLogging(false);
    constexpr int ticks = 20000;
    for (int i = 0; i < 500; ++i)
        cc.BargraphTimer_Timer();
    program.bench().clearLog();
    const double cpu0 = threadCpuSeconds();
    for (int i = 0; i < ticks; ++i)
        cc.BargraphTimer_Timer();
    const double cpuPerTick = (threadCpuSeconds() - cpu0) / ticks;
    const double busSeconds = program.bench().busSeconds() / ticks;
    if (busSeconds <= 0) {
        std::printf("program CPU per tick %.1f us; the bench models no bus time: NOT MET\n", cpuPerTick * 1e6);
        allMet = false;
    } else {
        const double share = cpuPerTick / busSeconds * 100.0;
        const bool ok = share < 2.0;
        std::printf("program CPU per tick %8.1f us = %5.2f %% of %7.0f us bus time  (goal < 2 %%)  %s\n",
                    cpuPerTick * 1e6, share, busSeconds * 1e6, ok ? "met" : "NOT MET");
        allMet = allMet && ok;
    }

    // Input while the live timers run: events posted from another thread at
    // random moments, and how long each waits for the window's thread.
    program.bench().setLogging(false);
    form.resize(1100, 700);
    form.show();
    form.showPage(&cc);
    cc.StartVisualTimers();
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
    int liveTicks = 0;
    QObject::connect(cc.BargraphTimer, &QTimer::timeout, [&liveTicks] { ++liveTicks; });
    constexpr int runMs = 2000;
    QTimer::singleShot(runMs, &app, [&] { done = true; });
    while (!done.load())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    poster.join();
    QCoreApplication::processEvents();
    cc.StopVisualTimers();

    const double p50 = percentile(receiver.waitsUs, 50), p99 = percentile(receiver.waitsUs, 99),
                 max = percentile(receiver.waitsUs, 100);
    const bool inputOk = p99 < 5000.0;
    std::printf("posted events while the 5 ms timer runs: %zu events, %d ticks in %d ms\n",
                receiver.waitsUs.size(), liveTicks, runMs);
    std::printf("  wait median %.0f us, 99th percentile %.0f us, max %.0f us  (goal: 99th < 5000 us)  %s\n", p50,
                p99, max, inputOk ? "met" : "NOT MET");
    allMet = allMet && inputOk;
    return allMet ? 0 : 1;
}

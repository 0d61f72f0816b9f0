// A full erase of the EEPROM waits 0.1 s after each of its 128 pages. Those
// waits must leave the processor free: the process's CPU time over the whole
// erase stays under 10 % of its wall time, on the real clock.
#include "BenchLink.h"
#include "BenchOf.h"
#include "BenchReport.h"
#include "app/Program.h"
#include "tools/EraseEEPROMFRM.h"

#include <QApplication>
#include <QPushButton>

#include <chrono>
#include <cstdio>
#include <ctime>

namespace {
double processCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}
} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    Program program; // the default bench and the real monotonic clock
    benchOf(program).setLogging(true); // to count the pages
    commitBoardLink(program);
    benchOf(program).clearLog();

    auto *window = new EraseEEPROMFRM(program);
    window->show();
    QApplication::processEvents();

    const double cpuStart = processCpuSeconds();
    const auto wallStart = std::chrono::steady_clock::now();
    window->EraseAllCMD->click();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const double cpu = processCpuSeconds() - cpuStart;

    int pages = 0;
    for (const BusCall &c : benchOf(program).log())
        if (c.operation == QLatin1String("EEPROMErasePage"))
            ++pages;
    const double share = wall > 0 ? 100.0 * cpu / wall : 100.0;

    std::printf("full erase: %d pages, wall %.3f s (at least 12.8 s), modelled bus time %.3f s, CPU %.3f s\n",
                pages, wall, benchOf(program).busSeconds(), cpu);
    BenchReport report;
    report.require("128 pages erased, waiting at least 12.8 s", pages == 128 && wall >= 12.8);
    report.below("process CPU time as a share of wall time", share, 10.0, "%");
    delete window;
    return report.finish();
}

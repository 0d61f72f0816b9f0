// A register dump of both blocks makes 8448 bus calls (256 register reads and
// 8192 EEPROM reads). The program's own time for it, file writing included,
// must stay under 2 % of the time those calls take on a 100 kHz SMBus. The
// bench adds no real delay, so the wall time of Dump Now is the program's own.
#include "BenchLink.h"
#include "BenchOf.h"
#include "BenchReport.h"
#include "app/Program.h"
#include "tools/RegisterDumpFRM.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::printf("no temporary folder for the dump file\n");
        return 1;
    }

    // The default bench with the link on the printer-port board at 58h and
    // the chip's EEPROM in read mode; the log on, to count the calls.
    Program program;
    benchOf(program).setLogging(true);
    commitBoardLink(program).setReg(0x13, 0x01);

    auto *window = new RegisterDumpFRM(program);
    window->RAMSettingsCHK->setChecked(true);
    window->EEPROMSettingsCHK->setChecked(true);
    window->show();
    QApplication::processEvents();

    constexpr int Runs = 5;
    std::vector<double> wall;
    double bus = 0;
    int calls = 0;
    bool complete = true;
    for (int run = 0; run < Runs; ++run) {
        window->DumpPath = dir.filePath(QStringLiteral("dump%1.txt").arg(run));
        benchOf(program).clearLog();
        const auto start = std::chrono::steady_clock::now();
        window->DumpCMD_Click();
        wall.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        bus = benchOf(program).busSeconds();
        calls = 0;
        for (const BusCall &c : benchOf(program).log())
            calls += (c.operation == QLatin1String("ReadByte") || c.operation == QLatin1String("EEPROMReadByte")) &&
                     !c.failed;
        QFile file(window->DumpPath);
        const qsizetype records = file.open(QIODevice::ReadOnly) ? file.readAll().count('\n') : 0;
        complete = complete && calls == 8448 && records == 1066 && program.failureCount() == 0;
    }
    std::sort(wall.begin(), wall.end());
    const double median = wall[Runs / 2];
    const double share = bus > 0 ? 100.0 * median / bus : 100.0;

    std::printf("register dump of both blocks: %d bus calls, modelled 100 kHz bus time %.3f s\n", calls, bus);
    std::printf("program's own time (Dump Now, file included), median of %d runs: %.2f ms (best %.2f ms)\n", Runs,
                median * 1e3, wall.front() * 1e3);
    BenchReport report;
    report.require("8448 reads, 1066 records, no failure in every run", complete);
    report.below("program's time as a share of the bus time", share, 2.0, "%");
    delete window;
    return report.finish();
}

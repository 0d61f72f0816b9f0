// The program's own cost of one ReadRegister on the simulated bench, against
// the time that read takes on a 100 kHz SMBus. Goal: under 1 % of the bus time.
#include "BenchReport.h"
#include "device/LinkSettings.h"
#include "platform/portio/SimBench.h"

#include <chrono>
#include <cstdio>

namespace {

struct Figures {
    double programSeconds; // per ReadRegister
    double busSeconds;     // modelled, per ReadRegister
};

// Reads the measured registers in turn while the chip monitors, as the live
// display does, with the transaction log on (the dearer case: the tests' setting).
Figures measure(uint8_t comsMedium, uint8_t deviceAddress) {
    SimBench bench;
    bench.setLogging(true);
    LinkSettings link;
    link.PortIO = &bench;
    link.ComsMedium = comsMedium;
    link.DeviceAddress = deviceAddress;
    link.PortBaseAddress = 0x378;
    link.RegisterAddress = 0x00;
    link.WriteData = 0x03;
    WriteRegister(link);

    bench.clearLog();
    link.RegisterAddress = 0x2C;
    ReadRegister(link);
    const double bus = bench.busSeconds();

    constexpr int Reads = 2'000'000;
    unsigned sink = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < Reads; ++i) {
        link.RegisterAddress = uint8_t(0x20 + i % 32);
        ReadRegister(link);
        sink += link.ReadData;
    }
    const auto end = std::chrono::steady_clock::now();
    if (sink == 0)
        std::printf("(no reading)\n");
    return {std::chrono::duration<double>(end - start).count() / Reads, bus};
}

} // namespace

int main() {
    BenchReport report;
    const struct {
        const char *name;
        uint8_t medium, address;
    } paths[] = {{"printer-port board, 58h", 1, 0x58}, {"chipset SMBus, 2Dh", 0, 0x2D}};
    std::printf("ReadRegister on the simulated bench (transaction log on)\n");
    for (const auto &p : paths) {
        const Figures f = measure(p.medium, p.address);
        std::printf("  %-24s program %8.1f ns   bus %6.1f us\n", p.name, f.programSeconds * 1e9,
                    f.busSeconds * 1e6);
        report.below(std::string(p.name) + ": share of the bus time", 100 * f.programSeconds / f.busSeconds,
                     1.0, "%");
    }
    return report.finish();
}

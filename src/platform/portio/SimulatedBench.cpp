/*
 * Wraps a SimBench and an operating system that reports its Windows build into one Backend.
 */
#include "platform/portio/SimulatedBench.h"

#include "platform/portio/SimBench.h"

namespace {
// The simulated PC's operating system: the Windows build set on the bench.
class BenchOperatingSystem : public OperatingSystem {
public:
    explicit BenchOperatingSystem(const SimBench &bench) : bench(bench) {}
    int windowsBuild() const override { return bench.windowsBuild(); }

private:
    const SimBench &bench;
};
} // namespace

Backend makeSimulatedBench() { return makeSimulatedBench(nullptr); }

Backend makeSimulatedBench(std::unique_ptr<SimBench> bench) {
    if (!bench)
        bench = std::make_unique<SimBench>();
    // Must precede the move below, which empties bench. The SimBench itself stays where it is, so
    // the reference holds.
    auto system = std::make_unique<BenchOperatingSystem>(*bench);
    return Backend{std::move(bench), std::move(system)};
}

#pragma once
#include "BenchLink.h"
#include "BenchOf.h"
#include "app/Program.h"
#include "platform/portio/SimulatedBench.h"

#include <memory>

// A fresh Program on its own default bench, with a clock the test moves. The
// bench's transaction log is on, so tests can assert on the bus traffic.
struct TestProgram {
    explicit TestProgram(std::unique_ptr<SimBench> bench = nullptr)
        : program(makeSimulatedBench(std::move(bench))) {
        benchOf(program).setLogging(true);
        auto c = std::make_unique<ManualClock>();
        clock = c.get();
        program.setClock(std::move(c));
    }
    Program program;
    ManualClock *clock;
    SimBench &bench() { return benchOf(program); }
    LinkSettings &link() { return program.link; }

    // Commits the link as the wizard's Finish does for the board at 58h on the
    // printer port at 378h, clears the log and returns that chip.
    SimChip &commitBoard() {
        SimChip &chip = commitBoardLink(program);
        bench().clearLog();
        return chip;
    }
};

#pragma once
#include "app/Program.h"

#include <memory>

// A fresh Program on its own default bench, with a clock the test moves.
struct TestProgram {
    explicit TestProgram(std::unique_ptr<SimBench> bench = nullptr)
        : program(std::move(bench)) {
        auto c = std::make_unique<ManualClock>();
        clock = c.get();
        program.setClock(std::move(c));
    }
    Program program;
    ManualClock *clock;
    SimBench &bench() { return program.bench(); }
    LinkSettings &link() { return program.link; }
};

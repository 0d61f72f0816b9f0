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

    // Commits the link as the wizard's Finish does for the board at 58h on the
    // printer port at 378h, clears the log and returns that chip.
    SimChip &commitBoard() {
        program.link.ComsMedium = 1;
        program.link.DeviceAddress = 0x58;
        program.link.PortBaseAddress = 0x378;
        PortIO &io = program.portIO();
        io.setMedium(0);
        io.parallelPortAdapter().portSMBus().setSlaveAddress(0x58);
        bench().clearLog();
        return *bench().portChip(0, 0x58);
    }
};

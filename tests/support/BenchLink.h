#pragma once
#include "BenchOf.h"
#include "app/Program.h"

// Commits the link as the wizard's Finish leaves it, in the link settings and
// in the component: the board at 58h on the printer port at 378h, or the chip
// at 2Dh on the chipset SMBus. Returns that chip. Shared by tests and benchmarks.
inline SimChip &commitBoardLink(Program &program) {
    program.link.ComsMedium = 1;
    program.link.DeviceAddress = 0x58;
    program.link.PortBaseAddress = 0x378;
    PortIO &io = program.portIO();
    io.setMedium(0);
    io.parallelPortAdapter().portSMBus().setSlaveAddress(0x58);
    return *benchOf(program).portChip(0, 0x58);
}

inline SimChip &commitHostLink(Program &program) {
    program.link.ComsMedium = 0;
    program.link.DeviceAddress = 0x2D;
    PortIO &io = program.portIO();
    io.setMedium(1);
    io.hostSMBus().setSlaveAddress(0x2D);
    return *benchOf(program).hostChip(0x2D);
}

#pragma once
#include "BenchOf.h"
#include "app/Program.h"
#include "device/LinkCommit.h"

// Commits the link through the wizard's Finish steps, in the link settings and
// in the component: the board at 58h on the printer port at 378h (reached in
// adapter mode false), or the chip at 2Dh on the chipset SMBus. Returns that
// chip. Shared by tests and benchmarks.
inline SimChip &commitBoardLink(Program &program) {
    LinkChoice board;
    board.printerPort =
        PrinterPortBoard{[] { return uint8_t(0); }, [] { return false; }, [] { return uint8_t(0x58); }};
    board.deviceAddress = [] { return uint8_t(0x58); };
    commitLink(program.portIO(), program.link, board);
    return *benchOf(program).portChip(0, 0x58);
}

inline SimChip &commitHostLink(Program &program) {
    LinkChoice host;
    host.chipsetAddress = uint8_t(0x2D);
    host.deviceAddress = [] { return uint8_t(0x2D); };
    commitLink(program.portIO(), program.link, host);
    return *benchOf(program).hostChip(0x2D);
}

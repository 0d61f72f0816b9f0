#pragma once
#include "app/Program.h"
#include "platform/portio/SimBench.h"

#include <QtGlobal>

// The simulated bench behind a program's port I/O component, for tests and
// benchmarks: every Program they make runs on one.
inline SimBench &benchOf(Program &program) {
    auto *bench = dynamic_cast<SimBench *>(&program.portIO());
    if (!bench)
        qFatal("the program does not run on the simulated bench");
    return *bench;
}

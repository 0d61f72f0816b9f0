#pragma once
#include "platform/Backend.h"

#include <memory>

class SimBench;

// The simulated bench as the program's backend: its port I/O component and
// the operating system of its simulated PC. The default bench, or the one
// given (nullptr: the default).
Backend makeSimulatedBench();
Backend makeSimulatedBench(std::unique_ptr<SimBench> bench);

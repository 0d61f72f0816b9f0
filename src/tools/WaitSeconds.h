#pragma once

class Program;

// Waits `seconds` on the program's monotonic clock while window events are
// handled as they arrive; 0 or less returns at once without pumping.
void WaitSeconds(Program &program, double seconds);

#pragma once

class Program;

// Waits `seconds` on the program's monotonic clock while window events are
// handled as they arrive; 0 or less returns at once without pumping.
// Those events may close the caller's window: see WindowLifetime.
void WaitSeconds(Program &program, double seconds);

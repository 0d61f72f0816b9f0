#include "tools/WaitSeconds.h"

#include "app/Program.h"

#include <algorithm>

void WaitSeconds(Program &program, double seconds) {
    if (!(seconds > 0))
        return;
    MonotonicClock &clock = program.clock();
    const double end = clock.now() + seconds;
    // The clock hands the thread to the dispatcher for at most a second at a
    // time, whatever the length of the wait.
    for (double now = clock.now(); now < end; now = clock.now())
        clock.idle(std::min(end - now, 1.0));
}

#include "tools/WaitSeconds.h"

#include "app/Program.h"

void WaitSeconds(Program &program, double seconds) {
    if (!(seconds > 0))
        return;
    MonotonicClock &clock = program.clock();
    const double end = clock.now() + seconds;
    for (double now = clock.now(); now < end; now = clock.now())
        clock.idle(end - now);
}

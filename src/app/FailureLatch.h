#pragma once
#include "platform/Error.h"

#include <QStringList>
#include <utility>

class Program;

// The failure latch of one repeating timer. A tick that fails keeps failing at
// every tick: its failure is reported once, and again only after a tick has
// succeeded or the latch was reset. A modal box is out of the question here (it
// would nest under the timer).
class FailureLatch {
public:
    // Runs one tick made of steps. Each step runs whether the one before it
    // failed or not (a clean-up step comes last); the failures are named in the
    // order they happened. An error never leaves the tick.
    template <class... Steps>
    void tick(Program &program, const char *where, Steps &&...steps) noexcept {
        QStringList failures;
        (collect(failures, std::forward<Steps>(steps)), ...);
        settle(program, where, failures);
    }

    // Forgets the run of failures: the next failing tick is reported.
    void reset() noexcept { failing = false; }

private:
    template <class F>
    static void collect(QStringList &failures, F &&step) noexcept {
        if (const std::optional<QString> failure = failureOf(std::forward<F>(step)))
            failures << *failure;
    }
    void settle(Program &program, const char *where, const QStringList &failures) noexcept;

    bool failing = false;
};

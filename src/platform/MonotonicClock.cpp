#include "platform/MonotonicClock.h"

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <cmath>

void SteadyClock::idle(double maxSeconds) {
    // A timer at the deadline wakes the dispatcher if no other event comes.
    const double clamped = maxSeconds > 0 ? std::min(maxSeconds, 1.0) : 0.0; // NaN counts as 0
    const int ms = std::max(1, static_cast<int>(std::ceil(clamped * 1000.0)));
    QTimer wake;
    wake.setSingleShot(true);
    wake.start(ms);
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void ManualClock::idle(double maxSeconds) {
    ++calls;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    t += std::min(step, std::max(0.0, maxSeconds));
}

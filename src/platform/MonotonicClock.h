#pragma once
#include <QElapsedTimer>

// The monotonic clock that timed waits run on. idle() hands the thread to the
// event dispatcher for at most `maxSeconds`, handling every event as it arrives.
class MonotonicClock {
public:
    virtual ~MonotonicClock() = default;
    virtual double now() = 0; // seconds
    virtual void idle(double maxSeconds) = 0;
};

// Real time: blocks in the event dispatcher between events.
class SteadyClock : public MonotonicClock {
public:
    SteadyClock() { timer.start(); }
    double now() override { return static_cast<double>(timer.nsecsElapsed()) / 1e9; }
    void idle(double maxSeconds) override;

private:
    QElapsedTimer timer;
};

// A clock that only moves when told: idle() handles the pending events and
// then moves time on by `stepSeconds` (never past the wait's end). For tests.
class ManualClock : public MonotonicClock {
public:
    explicit ManualClock(double stepSeconds = 0.05) : step(stepSeconds) {}
    double now() override { return t; }
    void idle(double maxSeconds) override;
    void advance(double seconds) { t += seconds; }
    int idleCalls() const { return calls; }

private:
    double t = 0;
    double step;
    int calls = 0;
};

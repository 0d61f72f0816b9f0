#pragma once
#include <QObject>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>

// The time and the wake-ups that frame pacing runs on: real time in the
// program, a clock the test moves in tests.
class FrameClock {
public:
    virtual ~FrameClock() = default;
    virtual int64_t nowUs() = 0; // monotonic
    // Calls `due` once, `delayUs` from now, on this thread; not at all once `context` is gone.
    virtual void callAfter(int64_t delayUs, QObject *context, std::function<void()> due) = 0;
};

class SteadyFrameClock final : public FrameClock {
public:
    int64_t nowUs() override {
        using namespace std::chrono;
        return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
    }
    void callAfter(int64_t delayUs, QObject *context, std::function<void()> due) override {
        // Rounded up, so that a frame never comes early.
        const auto ms = std::chrono::milliseconds(std::max<int64_t>(1, (delayUs + 999) / 1000));
        QTimer::singleShot(ms, Qt::PreciseTimer, context, std::move(due));
    }
};

#pragma once
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// The time and the wake-ups that frame pacing runs on: real time in the
// program, a clock the test moves in tests.
class FramePacer;

// The frames of all controls on one clock: they fall together, so that the
// controls of a window are painted in one pass.
struct FrameTimeline {
    int64_t lastFrameUs = 0;
    bool framed = false;                 // a frame was started at lastFrameUs
    std::vector<FramePacer *> waiting;   // pacers whose changes wait for the next frame
    FramePacer *woken = nullptr;         // the one whose wake-up stands for them all: the first to wait
};

class FrameClock {
public:
    virtual ~FrameClock() = default;
    virtual int64_t nowUs() = 0; // monotonic
    // Calls `due` once, `delayUs` from now, on this thread; not at all once `context` is gone.
    virtual void callAfter(int64_t delayUs, QObject *context, std::function<void()> due) = 0;
    // The wake-up asked for with `context` is not needed; a clock may drop it (the
    // caller ignores it when it comes all the same).
    virtual void cancel(QObject *context) { (void)context; }

    FrameTimeline timeline;
};

class SteadyFrameClock final : public FrameClock {
public:
    int64_t nowUs() override {
        using namespace std::chrono;
        return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
    }
    // One wake-up at a time, on a timer kept from frame to frame: a call replaces
    // the wake-up still on its way.
    void callAfter(int64_t delayUs, QObject *context, std::function<void()> due) override {
        if (!timer) {
            timer = std::make_unique<QTimer>();
            timer->setSingleShot(true);
            timer->setTimerType(Qt::PreciseTimer);
            QObject::connect(timer.get(), &QTimer::timeout, [this] {
                std::function<void()> call = std::exchange(pending, nullptr);
                if (pendingContext && call)
                    call();
            });
        }
        pendingContext = context;
        pending = std::move(due);
        // Rounded up, so that a frame never comes early.
        timer->start(std::chrono::milliseconds(std::max<int64_t>(1, (delayUs + 999) / 1000)));
    }
    // A timer that would fire for nothing still wakes the program up.
    void cancel(QObject *context) override {
        if (timer && pendingContext == context) {
            timer->stop();
            pending = nullptr;
        }
    }

private:
    std::unique_ptr<QTimer> timer;
    QPointer<QObject> pendingContext;
    std::function<void()> pending;
};

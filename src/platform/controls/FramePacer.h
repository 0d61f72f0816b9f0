#pragma once
#include "platform/controls/FrameClock.h"

#include <QObject>
#include <QRect>
#include <QRegion>
#include <array>
#include <cstdint>
#include <functional>

class QWidget;

// Repaints a display control at most once per frame of the display (and never
// more than 60 times a second), however often its value changes: the first
// change after a quiet spell repaints at once, later ones are gathered into
// the next frame, which shows the latest state no later than a frame after
// the change.
class FramePacer : public QObject {
public:
    // What a frame does with the area that changed (`whole`: all of the control).
    using FrameHandler = std::function<void(const QRegion &area, bool whole)>;

    explicit FramePacer(QWidget &widget);
    ~FramePacer() override;
    FramePacer(const FramePacer &) = delete;
    FramePacer &operator=(const FramePacer &) = delete;

    // `clock` must outlive the pacer; nullptr goes back to real time.
    void setClock(FrameClock *clock);
    // By default a frame updates the area; a control that can do better says how.
    void setFrameHandler(FrameHandler handler);
    // Something visible changed in `area` (widget coordinates; empty: anywhere).
    void changed(const QRect &area = QRect());
    void changed(const QRegion &area);
    int64_t frameUs() const;

private:
    int64_t screenFrameUs() const;
    FrameTimeline &timeline();
    void stopWaiting();
    void askWakeUp();
    void schedule();
    void startFrames(int64_t nowUs);
    void startFrame();
    void runFrame();

    QWidget &widget;
    SteadyFrameClock steady;
    FrameClock *clock = &steady;
    FrameHandler handler;
    mutable int64_t frameLengthUs = 0; // the screen's frame, taken when a frame starts
    int64_t frameLengthAtUs = 0;       // when it was taken
    bool waiting = false;  // a change waits for the next frame
    uint64_t wakeUps = 0;  // the latest wake-up asked for; an earlier one is stale
    bool starting = false; // a frame was started and runs once the handler in progress returns
    QRegion dirty;
    std::array<QRect, 4> dirtyRects;
    int dirtyRectCount = 0;
    bool dirtyAll = false;
};

#pragma once
#include "platform/controls/FrameClock.h"

#include <QObject>
#include <QRect>
#include <QRegion>
#include <cstdint>

class QWidget;

// Repaints a display control at most once per frame of the display (and never
// more than 60 times a second), however often its value changes: the first
// change after a quiet spell repaints at once, later ones are gathered into
// the next frame, which shows the latest state.
class FramePacer : public QObject {
public:
    explicit FramePacer(QWidget &widget);

    // `clock` must outlive the pacer; nullptr goes back to real time.
    void setClock(FrameClock *clock);
    // Something visible changed in `area` (widget coordinates; empty: anywhere).
    void changed(const QRect &area = QRect());
    void changed(const QRegion &area);
    int64_t frameUs() const;

private:
    void schedule();
    void frameDue();
    void repaint(int64_t nowUs);

    QWidget &widget;
    SteadyFrameClock steady;
    FrameClock *clock = &steady;
    int64_t lastFrameUs = 0;
    bool framed = false;  // a frame was started at lastFrameUs
    bool waiting = false; // a wake-up for the next frame is on its way
    QRegion dirty;
    bool dirtyAll = false;
};

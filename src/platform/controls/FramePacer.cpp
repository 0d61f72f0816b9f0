#include "platform/controls/FramePacer.h"

#include <QScreen>
#include <QWidget>
#include <cmath>

namespace {
constexpr double MaxFramesPerSecond = 60;
}

FramePacer::FramePacer(QWidget &w) : widget(w) {}

void FramePacer::setClock(FrameClock *c) {
    const bool pending = waiting;
    clock = c ? c : &steady;
    framed = false;
    waiting = false; // a wake-up from the old clock finds nothing to do
    if (pending)
        repaint(clock->nowUs());
}

int64_t FramePacer::frameUs() const {
    double hz = MaxFramesPerSecond;
    if (const QScreen *screen = widget.screen()) {
        const double rate = screen->refreshRate();
        if (rate >= 1 && rate < hz)
            hz = rate;
    }
    return std::llround(1e6 / hz);
}

void FramePacer::changed(const QRect &area) {
    // A hidden control is painted in full when it is shown.
    if (!widget.isVisible())
        return;
    if (area.isEmpty())
        dirtyAll = true;
    else
        dirty += area;
    schedule();
}

void FramePacer::changed(const QRegion &area) {
    if (!widget.isVisible())
        return;
    if (area.isEmpty())
        dirtyAll = true;
    else if (dirty.isEmpty())
        dirty = area;
    else if (dirty != area) // most changes come in the same area, frame after frame
        dirty += area;
    schedule();
}

void FramePacer::schedule() {
    if (waiting)
        return;
    const int64_t now = clock->nowUs();
    const int64_t next = lastFrameUs + frameUs();
    if (!framed || now >= next) {
        repaint(now);
        return;
    }
    waiting = true;
    clock->callAfter(next - now, this, [this, c = clock] {
        if (c == clock && waiting)
            frameDue();
    });
}

void FramePacer::frameDue() {
    waiting = false;
    repaint(clock->nowUs());
}

void FramePacer::repaint(int64_t nowUs) {
    lastFrameUs = nowUs;
    framed = true;
    if (dirtyAll)
        widget.update();
    else
        widget.update(dirty);
    dirty = QRegion();
    dirtyAll = false;
}

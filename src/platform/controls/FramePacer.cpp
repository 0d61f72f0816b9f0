#include "platform/controls/FramePacer.h"

#include <QMetaObject>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace {
constexpr double MaxFramesPerSecond = 60;
}

FramePacer::FramePacer(QWidget &w) : widget(w) {}

FramePacer::~FramePacer() { stopWaiting(); }

// Every pacer on real time shares one timeline; one on another clock shares that clock's.
FrameTimeline &FramePacer::timeline() {
    static FrameTimeline *const realTime = new FrameTimeline; // never destroyed: a pacer may outlive statics
    return clock == &steady ? *realTime : clock->timeline;
}

void FramePacer::stopWaiting() {
    if (!waiting)
        return;
    waiting = false;
    FrameTimeline &t = timeline();
    t.waiting.erase(std::remove(t.waiting.begin(), t.waiting.end(), this), t.waiting.end());
    if (t.woken == this) {
        clock->cancel(this); // the wake-up is not needed any more
        t.woken = nullptr;
        // The others still wait: the next one's wake-up stands for them now.
        if (!t.waiting.empty()) {
            t.woken = t.waiting.front();
            t.woken->askWakeUp();
        }
    }
}

void FramePacer::askWakeUp() {
    clock->callAfter(frameUs(), this, [this, c = clock, call = ++wakeUps] {
        if (c == clock && call == wakeUps && timeline().woken == this)
            startFrames(clock->nowUs());
    });
}

void FramePacer::setClock(FrameClock *c) {
    const bool pending = waiting;
    stopWaiting();
    clock = c ? c : &steady;
    if (pending)
        startFrame();
}

void FramePacer::setFrameHandler(FrameHandler h) { handler = std::move(h); }

int64_t FramePacer::frameUs() const {
    if (frameLengthUs == 0)
        frameLengthUs = screenFrameUs();
    return frameLengthUs;
}

int64_t FramePacer::screenFrameUs() const {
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
    if (area.isEmpty()) {
        dirtyAll = true;
    } else {
        // Gathered without a heap allocation at every change: a rectangle that meets
        // one gathered already joins it, as does the last of a full set.
        int i = 0;
        while (i < dirtyRectCount && !dirtyRects[size_t(i)].adjusted(-1, -1, 1, 1).intersects(area))
            ++i;
        if (i == dirtyRectCount && dirtyRectCount < int(dirtyRects.size()))
            dirtyRects[size_t(dirtyRectCount++)] = area;
        else
            dirtyRects[size_t(std::min(i, dirtyRectCount - 1))] |= area;
    }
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

// A change a frame or more after the last frame is drawn at once. One that
// comes sooner waits for the first change a frame after the last, or, when no
// such change comes, for a wake-up one frame after it came: so the latest state
// is on screen within a frame, and while the values keep changing the frames
// ride on the changes' own wake-ups instead of timers of their own. A frame
// takes along every control whose changes wait on the same timeline.
void FramePacer::schedule() {
    if (starting)
        return; // the frame about to run shows this change too
    const FrameTimeline &t = timeline();
    const int64_t now = clock->nowUs();
    if (!t.framed || now >= t.lastFrameUs + frameUs()) {
        startFrames(now);
        return;
    }
    if (waiting)
        return;
    waiting = true;
    FrameTimeline &w = timeline();
    w.waiting.push_back(this);
    if (!w.woken) {
        w.woken = this;
        askWakeUp();
    }
}

void FramePacer::startFrames(int64_t nowUs) {
    FrameTimeline &t = timeline();
    t.lastFrameUs = nowUs;
    t.framed = true;
    if (t.woken) {
        t.woken->clock->cancel(t.woken);
        t.woken = nullptr;
    }
    std::vector<FramePacer *> others;
    others.swap(t.waiting);
    for (FramePacer *p : others)
        p->waiting = false;
    for (FramePacer *p : others)
        if (p != this)
            p->startFrame();
    startFrame();
    others.clear();
    if (t.waiting.empty())
        t.waiting.swap(others); // keeps its room for the next frame
}

// The frame runs once the code that made the change has returned, so that all
// the changes of one tick go into it; still before the window paints (its
// update requests come after every other event).
void FramePacer::startFrame() {
    stopWaiting();
    // Looked up again at most once a second (a lookup walks up to the window and its
    // screen): the window may have moved to another screen.
    const int64_t now = timeline().lastFrameUs;
    if (frameLengthUs == 0 || now - frameLengthAtUs >= 1'000'000 || now < frameLengthAtUs) {
        frameLengthUs = screenFrameUs();
        frameLengthAtUs = now;
    }
    if (starting)
        return;
    starting = true;
    QMetaObject::invokeMethod(this, [this] { runFrame(); }, Qt::QueuedConnection);
}

void FramePacer::runFrame() {
    starting = false;
    QRegion area = std::exchange(dirty, QRegion());
    for (int i = 0; i < dirtyRectCount; ++i)
        area += dirtyRects[size_t(i)];
    dirtyRectCount = 0;
    const bool whole = std::exchange(dirtyAll, false);
    if (handler)
        handler(area, whole);
    else if (whole)
        widget.update();
    else
        widget.update(area);
}

#include "platform/controls/LGauge.h"

#include "platform/controls/NiceStep.h"
#include "platform/controls/TextLayouts.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <vector>

// The gauge lies along its longer side: left to right when it is wider than
// high, bottom to top otherwise. "Across" runs 0..1 over the track's other
// side, top to bottom (left to right on an upright gauge).

namespace {

constexpr int GrabTolerance = 6; // pixels either side of a mark that still grab it

const QColor PointerColours[4] = {
    QColor(0xE0, 0x90, 0x10), // band handle 0
    QColor(0x10, 0xA0, 0xA0), // band handle 1
    QColor(0x20, 0x50, 0xD0), // low limit
    QColor(0xD0, 0x20, 0x20), // high limit
};

double finiteOr(double v, double fallback) { return std::isfinite(v) ? v : fallback; }

// The raster engine hands an antialiased fill of many rows to its thread pool, and
// the hand-off costs far more than the fill of a gauge; drawn in bands of a few
// rows, each part stays on this thread. The pixels are the same either way.
// Only the rows inside `dirty` (what this paint repaints) are drawn at all: a tall
// shape crossed by a thin dirty strip costs that strip. The clip only ever cuts
// rows; a clip that cuts a shape's columns changes its antialiased edge there.
template <class Draw> void inRowBands(QPainter &p, const QRectF &area, qreal dpr, const QRegion &dirty, Draw draw) {
    const int rows = std::max(1, static_cast<int>(16 / std::max<qreal>(dpr, 1)));
    const QRect whole = area.toAlignedRect().adjusted(-1, -1, 1, 1);
    const QRect r = whole & dirty.boundingRect();
    if (r.isEmpty() || !dirty.intersects(r))
        return;
    if (r.height() <= rows) {
        const bool someRows = r.top() > whole.top() || r.bottom() < whole.bottom();
        if (someRows)
            p.setClipRect(QRect(whole.left(), r.top(), whole.width(), r.height()));
        draw();
        if (someRows)
            p.setClipping(false);
        return;
    }
    for (int y = r.top(); y <= r.bottom(); y += rows) {
        const QRect band(r.left(), y, r.width(), rows);
        if (!dirty.intersects(band))
            continue;
        p.setClipRect(band);
        draw();
    }
    p.setClipping(false);
}

int decimalsFor(double step) {
    if (!(step > 0) || step >= 1)
        return 0;
    return std::clamp(static_cast<int>(std::ceil(-std::log10(step) - 1e-9)), 0, 6);
}

} // namespace

LGauge::LGauge(QWidget *parent) : QWidget(parent), texts(std::make_unique<TextLayouts>(*this)) {
    setMinimumSize(120, 60);
    setAttribute(Qt::WA_OpaquePaintEvent); // every pixel is painted
    setMouseTracking(true);                // for the cursor over a pointer
}

LGauge::~LGauge() = default;

void LGauge::setCurrentPointer(int16_t index) {
    if (index >= 0 && index < static_cast<int16_t>(pointers.size()))
        current = index;
}
int16_t LGauge::CurrentPointer() const { return current; }

void LGauge::setPointerValue(int16_t v) { setPointerValue(static_cast<double>(v)); }
void LGauge::setPointerValue(int v) { setPointerValue(static_cast<double>(v)); }
void LGauge::setPointerValue(float v) { setPointerValue(static_cast<double>(v)); }
void LGauge::setPointerValue(num::Fixed4 v) { setPointerValue(v.toDouble()); }
void LGauge::setPointerValue(double v) {
    pointers[current].value = v;
    update();
}
double LGauge::PointerValue() const { return pointers[current].value; }

void LGauge::setPointerVisible(int32_t visible) {
    pointers[current].visible = visible;
    if (!visible && dragging == current)
        dragging = -1;
    update();
}
int32_t LGauge::PointerVisible() const { return pointers[current].visible; }

void LGauge::setPointerDecimals(int16_t decimals) {
    pointers[current].decimals = decimals;
    update();
}
int16_t LGauge::PointerDecimals() const { return pointers[current].decimals; }

void LGauge::setPointerFrom(double from) {
    pointers[current].from = from;
    update();
}
double LGauge::PointerFrom() const { return pointers[current].from; }

void LGauge::setPointerTo(double to) {
    pointers[current].to = to;
    update();
}
double LGauge::PointerTo() const { return pointers[current].to; }

void LGauge::setPointerWidth(double width) {
    pointers[current].width = width;
    update();
}
double LGauge::PointerWidth() const { return pointers[current].width; }

void LGauge::setBandStart(double v) {
    pointers[current].bandStart = v;
    update();
}
double LGauge::BandStart() const { return pointers[current].bandStart; }

void LGauge::setBandEnd(double v) {
    pointers[current].bandEnd = v;
    update();
}
double LGauge::BandEnd() const { return pointers[current].bandEnd; }

void LGauge::setScaleMax(double v) {
    scaleMax = v;
    update();
}
double LGauge::ScaleMax() const { return scaleMax; }

void LGauge::setScaleMin(double v) {
    scaleMin = v;
    update();
}
double LGauge::ScaleMin() const { return scaleMin; }

void LGauge::setBandFlagA(bool on) {
    bandFlagA = on;
    update();
}
bool LGauge::BandFlagA() const { return bandFlagA; }

void LGauge::setBandFlagB(bool on) {
    bandFlagB = on;
    update();
}
bool LGauge::BandFlagB() const { return bandFlagB; }

void LGauge::setLayoutRatio(double ratio) {
    layoutRatio = ratio;
    update();
}
double LGauge::LayoutRatio() const { return layoutRatio; }

void LGauge::setLayoutMode(int16_t mode) {
    layoutMode = mode;
    update();
}
int16_t LGauge::LayoutMode() const { return layoutMode; }

void LGauge::setValueSettingA(int16_t v) { valueSettingA = v; }
int16_t LGauge::ValueSettingA() const { return valueSettingA; }
void LGauge::setValueSettingB(int16_t v) { valueSettingB = v; }
int16_t LGauge::ValueSettingB() const { return valueSettingB; }

void LGauge::setValue(double v) {
    if (v == value)
        return;
    if (shownDpr <= 0) {
        value = v;
        pacer.changed(); // not painted yet
        return;
    }
    const BarSpan was = barSpan(shownGeometry, shownDpr);
    value = v;
    const BarSpan now = barSpan(shownGeometry, shownDpr);
    if (now == was)
        return; // the bar looks the same
    if (now.alarmed != was.alarmed) {
        pacer.changed(shownGeometry.track.toAlignedRect().adjusted(-1, -1, 1, 1)); // the bar changes colour
        return;
    }
    double a0 = std::min(was.end, now.end), a1 = std::max(was.end, now.end);
    if (now.side != was.side) { // across the origin
        a0 = std::min(a0, now.origin);
        a1 = std::max(a1, now.origin);
    }
    pacer.changed(spanRect(shownGeometry, a0 - 1, a1 + 1, 0, 1).toAlignedRect().adjusted(-1, -1, 1, 1));
}
double LGauge::Value() const { return value; }

void LGauge::setCaption(const QString &text) {
    if (text == caption)
        return;
    caption = text;
    // Only the caption's own line: a limit's head and label may lie between it and the track.
    pacer.changed(shownDpr > 0 ? shownCaptionArea : QRect());
}
QString LGauge::Caption() const { return caption; }

FramePacer &LGauge::framePacer() { return pacer; }

// ---- geometry ------------------------------------------------------------

// Measured again only when something it is measured from changes: the live
// value and caption ask for it at every paint.
LGauge::Geometry LGauge::trackGeometry() const {
    const GeometryKey key = geometryKey();
    if (!measuredOnce || !(key == measuredKey)) {
        measured = measureGeometry();
        measuredKey = key;
        measuredOnce = true;
    }
    return measured;
}

LGauge::GeometryKey LGauge::geometryKey() const {
    GeometryKey k;
    k.size = size();
    k.font = font();
    k.scaleMin = scaleMin;
    k.scaleMax = scaleMax;
    for (int i : {0, 1}) {
        k.visible[i] = pointers[2 + i].visible;
        k.value[i] = pointers[2 + i].value;
        k.decimals[i] = pointers[2 + i].decimals;
    }
    return k;
}

LGauge::Geometry LGauge::measureGeometry() const {
    Geometry g;
    g.horizontal = width() >= height();
    const QFontMetrics fm(font());
    const int textH = fm.height();
    g.caption = QRectF(0, 1, width(), textH + 2);
    for (int i : {2, 3})
        if (pointers[i].visible)
            g.labelWidth[i - 2] = fm.horizontalAdvance(pointerText(i));
    if (g.horizontal) {
        // caption | pointer labels | track | ticks and scale labels
        const int left = fm.horizontalAdvance(QStringLiteral("-00000")) / 2 + 4;
        const int top = textH + 4 + textH + 2;
        const int bottom = height() - (textH + 10);
        g.track = QRectF(left, top, std::max(10, width() - 2 * left), std::max(8, bottom - top));
    } else {
        // scale labels | track | pointer heads and their values, each as wide as its texts
        const int top = textH + 4 + textH / 2 + 2;
        const int bottom = height() - textH / 2 - 4;
        const double lo = std::min(scaleMin, scaleMax), hi = std::max(scaleMin, scaleMax);
        const double step = niceStep(hi - lo, std::max(1.0, (bottom - top) / (textH * 2.0)));
        const int dec = decimalsFor(step);
        const int scaleW = scaleLabelWidth(fm, lo, hi, step, dec);
        const int valueW = std::max(g.labelWidth[0], g.labelWidth[1]);
        const int left = scaleW + 10;
        const int right = width() - (valueW ? valueW + 18 : 6);
        g.track = QRectF(left, top, std::max(8, right - left), std::max(10, bottom - top));
    }
    return g;
}

// The widest scale label; measured again only when the font or the labels change.
int LGauge::scaleLabelWidth(const QFontMetrics &fm, double lo, double hi, double step, int dec) const {
    LabelWidth &w = labelWidth;
    if (w.width >= 0 && w.font == font() && w.lo == lo && w.hi == hi && w.step == step && w.dec == dec)
        return w.width;
    int scaleW = fm.horizontalAdvance(QStringLiteral("0"));
    if (std::isfinite(hi - lo) && hi > lo && (hi - lo) / step < 1000)
        for (double m = std::ceil(lo / step - 1e-9) * step; m <= hi + step * 1e-6; m += step)
            scaleW = std::max(scaleW, fm.horizontalAdvance(QString::number(std::abs(m) < step * 1e-6 ? 0 : m, 'f', dec)));
    w = LabelWidth{font(), lo, hi, step, dec, scaleW};
    return scaleW;
}

double LGauge::Geometry::length() const { return horizontal ? track.width() : track.height(); }
double LGauge::Geometry::breadth() const { return horizontal ? track.height() : track.width(); }

double LGauge::alongOf(const Geometry &g, double v) const {
    const double lo = finiteOr(scaleMin, 0), hi = finiteOr(scaleMax, 0);
    double t = hi != lo ? (finiteOr(v, lo) - lo) / (hi - lo) : 0;
    t = std::clamp(t, 0.0, 1.0); // beyond the scale: drawn at its end
    return g.horizontal ? g.track.left() + t * g.track.width() : g.track.bottom() - t * g.track.height();
}

double LGauge::valueAt(const Geometry &g, QPointF pos) const {
    const double lo = finiteOr(scaleMin, 0), hi = finiteOr(scaleMax, 0);
    double t = g.horizontal ? (pos.x() - g.track.left()) / g.track.width()
                            : (g.track.bottom() - pos.y()) / g.track.height();
    t = std::clamp(t, 0.0, 1.0);
    return lo + t * (hi - lo);
}

// A span along the scale (pixels) and across the track (0..1) as a rectangle.
QRectF LGauge::spanRect(const Geometry &g, double a0, double a1, double c0, double c1) const {
    const double lo = std::min(a0, a1), hi = std::max(a0, a1);
    const double cLo = std::clamp(std::min(c0, c1), 0.0, 1.0), cHi = std::clamp(std::max(c0, c1), 0.0, 1.0);
    if (g.horizontal)
        return QRectF(lo, g.track.top() + cLo * g.track.height(), hi - lo, (cHi - cLo) * g.track.height());
    return QRectF(g.track.left() + cLo * g.track.width(), lo, (cHi - cLo) * g.track.width(), hi - lo);
}

double LGauge::markThickness(const Geometry &g, const Pointer &p) const {
    // Up to 1 the width is a share of the scale's length, above it pixels.
    const double w = finiteOr(p.width, 0);
    const double px = w <= 1 ? w * g.length() : w;
    return std::clamp(px, 3.0, 40.0);
}

int LGauge::dragDecimals(int index) const {
    if (index >= 2)
        return std::clamp<int>(pointers[index].decimals, 0, 6);
    // Band handles move the limits, so they take the limits' precision.
    return std::clamp<int>(std::max(pointers[2].decimals, pointers[3].decimals), 0, 6);
}

// The band handles' across extent, at least a grip's breadth.
void LGauge::handleAcross(const Geometry &g, double from, double to, double &c0, double &c1) {
    c0 = std::clamp(std::min(from, to), 0.0, 1.0);
    c1 = std::clamp(std::max(from, to), 0.0, 1.0);
    const double minShare = g.breadth() > 0 ? 6.0 / g.breadth() : 0.1;
    if (c1 - c0 < minShare) {
        const double mid = (c0 + c1) / 2;
        c0 = std::clamp(mid - minShare / 2, 0.0, 1.0 - minShare);
        c1 = c0 + minShare;
    }
}

LGauge::Hit LGauge::hitTest(QPointF pos) const {
    const Geometry g = trackGeometry();
    Hit best;
    double bestDist = 1e9;
    const auto take = [&](int index, Hit::Part part, double along) {
        const double d = std::abs((g.horizontal ? pos.x() : pos.y()) - along);
        if (d < bestDist) {
            bestDist = d;
            best = Hit{index, part, 0};
        }
    };
    const auto consider = [&](int index, Hit::Part part, double along, double halfThick, double c0, double c1) {
        const QRectF r = spanRect(g, along - halfThick - GrabTolerance, along + halfThick + GrabTolerance, c0, c1)
                             .adjusted(g.horizontal ? 0 : -GrabTolerance, g.horizontal ? -GrabTolerance : 0,
                                       g.horizontal ? 0 : GrabTolerance, g.horizontal ? GrabTolerance : 0);
        if (r.contains(pos))
            take(index, part, along);
    };
    // Inside its own strip a band handle wins: the limit marks run across the whole track.
    for (int i : {0, 1}) {
        const Pointer &p = pointers[i];
        if (!p.visible)
            continue;
        double c0 = 0, c1 = 0;
        handleAcross(g, p.from, p.to, c0, c1);
        const QRectF strip = spanRect(g, 0, 1, c0, c1);
        const double across = g.horizontal ? pos.y() : pos.x();
        if (across < (g.horizontal ? strip.top() : strip.left()) ||
            across > (g.horizontal ? strip.bottom() : strip.right()))
            continue;
        const double a0 = alongOf(g, p.bandStart), a1 = alongOf(g, p.bandEnd);
        consider(i, Hit::Part::BandStart, a0, 2, c0, c1);
        consider(i, Hit::Part::BandEnd, a1, 2, c0, c1);
        if (best.index < 0 && spanRect(g, a0, a1, c0, c1).contains(pos)) {
            best = Hit{i, Hit::Part::WholeBand, 0};
            bestDist = 1e8;
        }
    }
    // A limit pointer's head lies outside the track, deeper than the
    // tolerance reaches: its drawn triangle (h along, 0.8 h out) grabs too.
    const auto onHead = [&](double along, double thick) {
        const double h = std::min(thick, 14.0);
        const double out = g.horizontal ? g.track.top() - pos.y() : pos.x() - g.track.right();
        const double side = std::abs((g.horizontal ? pos.x() : pos.y()) - along);
        return out >= 0 && out <= h * 0.8 + 1 && side <= h / 2 + 1; // + 1: the outline's pen
    };
    if (best.index < 0) {
        for (int i : {3, 2}) {
            const Pointer &p = pointers[i];
            if (!p.visible)
                continue;
            const double along = alongOf(g, p.value);
            const double thick = markThickness(g, p);
            consider(i, Hit::Part::Mark, along, thick / 2, p.from, p.to);
            if (onHead(along, thick))
                take(i, Hit::Part::Mark, along);
        }
    }
    if (best.index >= 0) {
        // From where the part is drawn, so that a value pinned at the scale's end does not jump.
        const Pointer &p = pointers[best.index];
        const double lo = std::min(scaleMin, scaleMax), hi = std::max(scaleMin, scaleMax);
        const auto drawn = [&](double v) { return std::clamp(finiteOr(v, lo), lo, hi); };
        const double at = valueAt(g, pos);
        switch (best.part) {
        case Hit::Part::Mark: best.offset = drawn(p.value) - at; break;
        case Hit::Part::BandStart: best.offset = drawn(p.bandStart) - at; break;
        case Hit::Part::BandEnd: best.offset = drawn(p.bandEnd) - at; break;
        case Hit::Part::WholeBand: best.offset = drawn(p.bandStart) - at; break;
        }
        if (!std::isfinite(best.offset))
            best.offset = 0;
    }
    return best;
}

QString LGauge::pointerText(int index) const {
    return QString::number(pointers[index].value, 'f', std::clamp<int>(pointers[index].decimals, 0, 6));
}

QPoint LGauge::scalePoint(double v, double across) const {
    const Geometry g = trackGeometry();
    const double a = alongOf(g, v);
    const double c = std::clamp(across, 0.0, 1.0);
    if (g.horizontal)
        return QPointF(a, g.track.top() + c * g.track.height()).toPoint();
    return QPointF(g.track.left() + c * g.track.width(), a).toPoint();
}

// ---- mouse ---------------------------------------------------------------

void LGauge::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const Hit hit = hitTest(event->position());
    if (hit.index < 0) {
        QWidget::mousePressEvent(event);
        return;
    }
    grabbed = hit;
    dragging = hit.index;
    current = static_cast<int16_t>(hit.index);
    event->accept();
}

void LGauge::mouseMoveEvent(QMouseEvent *event) {
    if (dragging < 0 || !(event->buttons() & Qt::LeftButton) || !pointers[dragging].visible) {
        if (event->buttons() == Qt::NoButton) {
            // Show over what a press would grab.
            if (hitTest(event->position()).index >= 0)
                setCursor(width() >= height() ? Qt::SizeHorCursor : Qt::SizeVerCursor);
            else
                unsetCursor();
        }
        QWidget::mouseMoveEvent(event);
        return;
    }
    const Geometry g = trackGeometry();
    const double lo = std::min(scaleMin, scaleMax), hi = std::max(scaleMin, scaleMax);
    const int decimals = dragDecimals(dragging);
    const auto snap = [&](double v) { return std::clamp(num::roundDecimals(v, decimals), lo, hi); };
    const double target = valueAt(g, event->position()) + grabbed.offset;
    Pointer &p = pointers[dragging];
    bool moved = false;
    switch (grabbed.part) {
    case Hit::Part::Mark: {
        const double v = snap(target);
        moved = v != p.value;
        p.value = v;
        break;
    }
    case Hit::Part::BandStart: {
        const double v = snap(target);
        moved = v != p.bandStart;
        p.bandStart = v;
        break;
    }
    case Hit::Part::BandEnd: {
        const double v = snap(target);
        moved = v != p.bandEnd;
        p.bandEnd = v;
        break;
    }
    case Hit::Part::WholeBand: {
        // The band keeps its width and stays on the scale.
        const double span = p.bandEnd - p.bandStart;
        double start = snap(target);
        if (start + span > hi)
            start = snap(hi - span);
        if (start + span < lo)
            start = snap(lo - span);
        moved = start != p.bandStart;
        p.bandStart = start;
        p.bandEnd = num::roundDecimals(start + span, decimals);
        break;
    }
    }
    event->accept();
    if (!moved)
        return;
    current = static_cast<int16_t>(dragging);
    update();
    emit PointerEventA();
    // The first handler may have hidden or moved things; the drag goes on regardless.
    if (dragging >= 0)
        current = static_cast<int16_t>(dragging);
    emit PointerEventB();
}

void LGauge::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() == Qt::LeftButton)
        dragging = -1;
    QWidget::mouseReleaseEvent(event);
}

// ---- drawing -------------------------------------------------------------

bool LGauge::alarmed() const {
    return (pointers[2].visible && value < pointers[2].value) || (pointers[3].visible && value > pointers[3].value);
}

LGauge::BarSpan LGauge::barSpan(const Geometry &g, qreal dpr) const {
    const double lo = std::min(scaleMin, scaleMax), hi = std::max(scaleMin, scaleMax);
    const double origin = layoutMode != 0 ? std::clamp(0.0, lo, hi) : lo;
    BarSpan bar;
    bar.origin = alongOf(g, origin);
    bar.alarmed = alarmed();
    const double highEnd = alongOf(g, hi), lowEnd = alongOf(g, lo);
    double end = alongOf(g, value);
    // Which way the scale runs on the widget: up an upright gauge, right on a lying one.
    const double highward = g.horizontal ? 1 : -1;
    const auto sideOf = [&](double at) {
        const double d = (at - bar.origin) * highward;
        return d > 0 ? 1 : d < 0 ? -1 : 0;
    };
    const int side = sideOf(end);
    if (end != highEnd && end != lowEnd && dpr > 0)
        end = std::round(end * dpr) / dpr;
    // Shorter than half a device pixel, the bar is not drawn.
    bar.side = sideOf(end) == side ? side : 0;
    bar.end = bar.side != 0 ? end : bar.origin;
    return bar;
}

// An image of `logical` size at `dpr`, whole device pixels rounded up.
QImage LGauge::layerImage(QSize logical, qreal dpr, QImage::Format format) {
    QImage image(QSize(static_cast<int>(std::ceil(logical.width() * dpr)), static_cast<int>(std::ceil(logical.height() * dpr))),
                 format);
    image.setDevicePixelRatio(dpr);
    return image;
}

LGauge::ScaleKey LGauge::scaleKey(const Geometry &g, qreal dpr) const {
    return ScaleKey{size(), dpr, font(), palette().cacheKey(), scaleMin, scaleMax, g.track, g.horizontal};
}

void LGauge::paintScaleLayers(const Geometry &g, qreal dpr) {
    ScaleLayers &c = scaleLayers;
    c.key = scaleKey(g, dpr);

    const QFontMetrics fm(font());
    const QRectF &t = g.track;
    const QColor text = palette().color(QPalette::WindowText);
    c.under = layerImage(size(), dpr, QImage::Format_RGB32);
    QPainter p(&c.under);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(font());
    p.fillRect(rect(), palette().window());

    // Track.
    p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1));
    p.setBrush(QColor(0xF4, 0xF4, 0xF4));
    p.drawRect(t);

    // The tick marks reach into the track's edge, where the band and the value bar
    // are drawn before them: that part of them goes into a layer drawn after those.
    const QRect edge = t.toAlignedRect().adjusted(-1, -1, 1, 1);
    const QRect tickBand = g.horizontal ? QRect(0, static_cast<int>(std::floor(t.bottom())) - 2, width(), 11)
                                        : QRect(static_cast<int>(std::floor(t.left())) - 9, 0, 12, height());
    const QRect overEdge = edge & tickBand;
    c.ticksAt = overEdge.topLeft();
    c.ticks = layerImage(overEdge.size(), dpr, QImage::Format_ARGB32_Premultiplied);
    c.ticks.fill(Qt::transparent);
    QPainter tp(&c.ticks);
    tp.setRenderHint(QPainter::Antialiasing);
    tp.translate(-c.ticksAt);
    tp.setPen(QPen(text, 1));

    // Scale: ticks and labels.
    const double lo = std::min(scaleMin, scaleMax), hi = std::max(scaleMin, scaleMax);
    const double span = hi - lo;
    const int labelRoom = g.horizontal ? fm.horizontalAdvance(QStringLiteral("-000.00")) + 8 : fm.height() * 2;
    const double step = niceStep(span, std::max(1.0, g.length() / labelRoom));
    const int dec = decimalsFor(step);
    if (!(std::isfinite(span) && span > 0 && span / step < 1000))
        return;
    const double first = std::ceil(lo / step - 1e-9) * step;
    const double minor = step / 5;
    const auto drawTicks = [&](QPainter &on) {
        for (double m = std::ceil(lo / minor - 1e-9) * minor; m <= hi + minor * 1e-6; m += minor) {
            const double a = alongOf(g, m);
            if (g.horizontal)
                on.drawLine(QPointF(a, t.bottom()), QPointF(a, t.bottom() + 3));
            else
                on.drawLine(QPointF(t.left() - 3, a), QPointF(t.left(), a));
        }
        for (double m = first; m <= hi + step * 1e-6; m += step) {
            const double a = alongOf(g, m);
            if (g.horizontal)
                on.drawLine(QPointF(a, t.bottom()), QPointF(a, t.bottom() + 6));
            else
                on.drawLine(QPointF(t.left() - 6, a), QPointF(t.left(), a));
        }
    };
    drawTicks(tp);
    p.setPen(QPen(text, 1));
    p.setClipRegion(QRegion(rect()).subtracted(QRegion(edge)));
    drawTicks(p);
    p.setClipping(false);
    for (double m = first; m <= hi + step * 1e-6; m += step) {
        const double a = alongOf(g, m);
        const double shown = std::abs(m) < step * 1e-6 ? 0 : m;
        const QString label = QString::number(shown, 'f', dec);
        if (g.horizontal)
            p.drawText(QRectF(a - labelRoom / 2.0, t.bottom() + 6, labelRoom, fm.height() + 2),
                       Qt::AlignHCenter | Qt::AlignTop, label);
        else
            p.drawText(QRectF(0, a - fm.height() / 2.0, t.left() - 8, fm.height()), Qt::AlignRight | Qt::AlignVCenter,
                       label);
    }
}

// From the kept layers where they serve, otherwise directly. A live paint repaints
// a thin strip across the track and the caption's line.
void LGauge::paintEvent(QPaintEvent *event) {
    paintRegion = event->region();
    const Geometry g = trackGeometry();
    const qreal dpr = devicePixelRatioF();
    shownGeometry = g;
    shownDpr = dpr;
    shownCaptionArea = g.caption.toAlignedRect().adjusted(0, -1, 0, 1) & rect();
    if (!(scaleLayers.key == scaleKey(g, dpr)))
        paintScaleLayers(g, dpr);
    QPainter p(this);
    if (!paintFromLayers(p, g, dpr))
        paintParts(p, g, dpr, barSpan(g, dpr), true);
}

// Back to front: the scale and the track, the caption, the band, the value bar,
// the tick marks' ends on the track's edge, the limit pointers, the band handles.
// What lies wholly outside the paint's region is not drawn at all.
void LGauge::paintParts(QPainter &p, const Geometry &g, qreal dpr, const BarSpan &bar, bool withCaption) {
    p.setRenderHint(QPainter::Antialiasing);
    p.drawImage(QPointF(0, 0), scaleLayers.under);
    if (withCaption)
        paintCaption(p, g);
    if (bandFlagA || bandFlagB)
        paintBand(p, g, dpr);
    paintValueBar(p, g, dpr, bar);
    if (repaints(QRectF(QPointF(scaleLayers.ticksAt), scaleLayers.ticks.deviceIndependentSize())))
        p.drawImage(QPointF(scaleLayers.ticksAt), scaleLayers.ticks);
    for (int i : {2, 3})
        if (pointers[i].visible)
            paintLimitPointer(p, g, dpr, i);
    for (int i : {0, 1})
        if (pointers[i].visible)
            paintBandHandle(p, g, dpr, i);
}

bool LGauge::repaints(const QRectF &area) const {
    return paintRegion.intersects(area.toAlignedRect().adjusted(-2, -2, 2, 2));
}

// The reading with its unit.
void LGauge::paintCaption(QPainter &p, const Geometry &g) const {
    const QRectF &area = g.caption;
    if (caption.isEmpty() || !repaints(area))
        return;
    QFont bold = font();
    bold.setBold(true);
    p.setPen(palette().color(QPalette::WindowText));
    texts->draw(p, bold, area, Qt::AlignHCenter | Qt::AlignVCenter, caption);
}

// The band between the band handles' ends: shaded, its ends marked, or both.
void LGauge::paintBand(QPainter &p, const Geometry &g, qreal dpr) const {
    const QRectF &t = g.track;
    for (int i : {0, 1}) {
        const Pointer &bp = pointers[i];
        if (!bp.visible)
            continue;
        const double a0 = alongOf(g, bp.bandStart), a1 = alongOf(g, bp.bandEnd);
        if (bandFlagA) {
            const QRectF band = spanRect(g, a0, a1, 0, 1);
            inRowBands(p, band, dpr, paintRegion, [&] { p.fillRect(band, QColor(0x40, 0xC0, 0x40, 0x38)); });
        }
        if (bandFlagB) {
            p.setPen(QPen(QColor(0x30, 0x90, 0x30), 1, Qt::DashLine));
            for (double a : {a0, a1}) {
                // Whole or not at all, so that the dashes keep their places.
                const QLineF end = g.horizontal ? QLineF(a, t.top(), a, t.bottom()) : QLineF(t.left(), a, t.right(), a);
                if (repaints(QRectF(end.p1(), end.p2())))
                    p.drawLine(end);
            }
        }
        break; // both handles carry the same band once the program has set them
    }
}

// The live value bar, red beyond a limit.
void LGauge::paintValueBar(QPainter &p, const Geometry &g, qreal dpr, const BarSpan &span) const {
    if (span.side == 0)
        return;
    const double ratio = std::clamp(finiteOr(layoutRatio, 0.5), 0.05, 1.0);
    const double c0 = 0.5 - ratio / 2, c1 = 0.5 + ratio / 2;
    const QRectF bar = spanRect(g, span.origin, span.end, c0, c1);
    QLinearGradient grad(bar.topLeft(), g.horizontal ? bar.bottomLeft() : bar.topRight());
    const QColor base = span.alarmed ? QColor(0xE0, 0x50, 0x30) : QColor(0x30, 0x90, 0xE0);
    grad.setColorAt(0, base.lighter(140));
    grad.setColorAt(1, base.darker(120));
    p.setPen(Qt::NoPen);
    p.setBrush(grad);
    inRowBands(p, bar, dpr, paintRegion, [&] { p.drawRect(bar); });
}

// A limit pointer: a mark across the track and a head with the value outside it.
void LGauge::paintLimitPointer(QPainter &p, const Geometry &g, qreal dpr, int i) const {
    const QRectF &t = g.track;
    const Pointer &lp = pointers[i];
    const double a = alongOf(g, lp.value);
    const double thick = markThickness(g, lp);
    const QColor c = PointerColours[i];
    QColor fill = c;
    fill.setAlpha(dragging == i ? 0xD0 : 0x90);
    p.setPen(QPen(c.darker(120), 1));
    p.setBrush(fill);
    const double markThin = std::min(thick, 4.0);
    const QRectF mark = spanRect(g, a - markThin / 2, a + markThin / 2, lp.from, lp.to);
    inRowBands(p, mark, dpr, paintRegion, [&] { p.drawRect(mark); });

    // Head: a triangle pointing at the track, low limit on one side, high on the other
    // in an upright gauge; both above the track in a lying one.
    const double h = std::min(thick, 14.0);
    QPainterPath head;
    if (g.horizontal) {
        const double y = t.top();
        head.moveTo(a, y);
        head.lineTo(a - h / 2, y - h * 0.8);
        head.lineTo(a + h / 2, y - h * 0.8);
    } else {
        const double x = t.right();
        head.moveTo(x, a);
        head.lineTo(x + h * 0.8, a - h / 2);
        head.lineTo(x + h * 0.8, a + h / 2);
    }
    head.closeSubpath();
    if (repaints(head.boundingRect())) {
        p.setBrush(c);
        p.drawPath(head);
    }

    paintLimitLabel(p, g, i, a, h);
}

// A limit pointer's value beside its head (`a` along the scale, `h` the head's size).
void LGauge::paintLimitLabel(QPainter &p, const Geometry &g, int i, double a, double h) const {
    const QFontMetrics fm(font());
    const QRectF &t = g.track;
    const QString label = pointerText(i);
    p.setPen(PointerColours[i].darker(130));
    if (g.horizontal) {
        const int w = g.labelWidth[i - 2] + 4;
        double x = a - w / 2.0;
        // Keep the two labels from covering each other: low to the left, high to the right.
        const Pointer &other = pointers[i == 2 ? 3 : 2];
        if (other.visible && std::abs(alongOf(g, other.value) - a) < w)
            x = i == 2 ? a - w : a;
        x = std::clamp(x, 0.0, width() - static_cast<double>(w));
        const QRectF box(x, t.top() - h * 0.8 - fm.height() - 1, w, fm.height());
        if (repaints(box))
            texts->draw(p, font(), box, Qt::AlignCenter, label);
    } else {
        const double x = t.right() + h * 0.8 + 2;
        double y = a - fm.height() / 2.0;
        const Pointer &other = pointers[i == 2 ? 3 : 2];
        if (other.visible && std::abs(alongOf(g, other.value) - a) < fm.height())
            y = i == 2 ? a : a - fm.height();
        const QRectF box(x, y, width() - x, fm.height());
        if (repaints(box))
            texts->draw(p, font(), box, Qt::AlignLeft | Qt::AlignVCenter, label);
    }
}

// A band handle: a bar over the band in its own strip, with grips at both ends.
void LGauge::paintBandHandle(QPainter &p, const Geometry &g, qreal dpr, int i) const {
    const Pointer &bp = pointers[i];
    double c0 = 0, c1 = 0;
    handleAcross(g, bp.from, bp.to, c0, c1);
    const double a0 = alongOf(g, bp.bandStart), a1 = alongOf(g, bp.bandEnd);
    const QColor c = PointerColours[i];
    QColor fill = c;
    fill.setAlpha(0x90);
    p.setPen(QPen(c.darker(130), 1));
    p.setBrush(fill);
    const QRectF handle = spanRect(g, a0, a1, c0, c1);
    inRowBands(p, handle, dpr, paintRegion, [&] { p.drawRect(handle); });
    p.setBrush(c.darker(110));
    for (double a : {a0, a1}) {
        const QRectF grip = spanRect(g, a - 2, a + 2, c0, c1);
        inRowBands(p, grip, dpr, paintRegion, [&] { p.drawRect(grip); });
    }
}

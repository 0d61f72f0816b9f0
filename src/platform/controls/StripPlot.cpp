// The strip chart's plot: its traces drawn into images column by column, and the
// frames that bring the window's plot up to new points.
#include "platform/controls/Strip.h"

#include <QColor>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {
const QColor PlotBackground(0x10, 0x14, 0x1A);
const QColor GridColour(0x34, 0x3C, 0x46);
} // namespace

Strip::PlotScale Strip::plotScale(qreal dpr) const {
    const QRect plot = lay.plot;
    PlotScale scale;
    scale.lo = std::min(viewMin, viewMax);
    scale.hi = viewMax == viewMin ? scale.lo + 1 : std::max(viewMin, viewMax);
    // Newest point at the right edge; at least one pixel per point.
    scale.dx = std::max(1.0, static_cast<double>(plot.width() - 1) / (HistoryLength - 1));
    scale.fits = static_cast<int>((plot.width() - 1) / scale.dx) + 1;
    scale.step = scale.dx * dpr;
    scale.device = QSize(static_cast<int>(std::lround(plot.width() * dpr)), static_cast<int>(std::lround(plot.height() * dpr)));
    return scale;
}

bool Strip::PlotScale::operator==(const PlotScale &o) const {
    return lo == o.lo && hi == o.hi && step == o.step && fits == o.fits && device == o.device;
}

// What the points did since the plot the window shows was drawn. When every pen has
// had the same number of new points, the plot moves by that many steps and only its
// newest columns at the right and, while the traces do not span the plot yet, the
// oldest at the left, where they now start, are new.
Strip::PlotChange Strip::changeSinceShown(const PlotScale &scale) const {
    bool whole = plotStale || !(scale == shownScale);
    int64_t added = 0;
    for (int pen = 0; pen < PenCount; ++pen) {
        const int64_t since = traces[pen].added - shownAdded[pen];
        if (since == 0 && traces[pen].count == 0)
            continue;
        if (since < 0 || (added != 0 && since != added))
            whole = true;
        added = std::max(added, since);
    }
    if (!whole && added == 0)
        return {};
    const int w = scale.device.width();
    const bool wholeSteps = std::abs(scale.step - std::round(scale.step)) < 1e-9;
    const int shift = wholeSteps && added < w ? static_cast<int>(added * std::lround(scale.step)) : w;
    PlotChange change;
    if (whole || shift >= w) {
        change.whole = true;
    } else {
        change.shift = shift;
        change.leftTo = w - 1 - static_cast<int>(std::lround((scale.fits - 1) * scale.step));
    }
    return change;
}

void Strip::markShown(const PlotScale &scale) {
    shownScale = scale;
    plotStale = false;
    for (int pen = 0; pen < PenCount; ++pen)
        shownAdded[pen] = traces[pen].added;
    shownRows = traceRows();
}

// `image` sized for `device` pixels at `dpr`; kept when it is already.
void Strip::fitImage(QImage &image, QSize device, qreal dpr) {
    if (image.size() == device && image.devicePixelRatio() == dpr)
        return;
    image = QImage(device, QImage::Format_RGB32);
    image.setDevicePixelRatio(dpr);
}

void Strip::drawPlotAnew(const PlotScale &scale, qreal dpr) {
    fitImage(plotImage, scale.device, dpr);
    drawColumns(plotImage, 0, scale, 0, scale.device.width() - 1);
    plotImageCurrent = true;
}

// The whole plot at the current points, for a paint that needs more than the last
// frame's new columns. When the points have moved on since the window's last frame
// (the paint may be a grab rather than the window's), the next frame paints it all.
void Strip::drawWholePlot(qreal dpr, bool allOfPlot) {
    const PlotScale scale = plotScale(dpr);
    findTimeMarks(scale.dx, scale.fits);
    const PlotChange change = changeSinceShown(scale);
    const bool moved = change.whole || change.shift > 0;
    if (moved || !plotImageCurrent || plotImage.size() != scale.device || plotImage.devicePixelRatio() != dpr)
        drawPlotAnew(scale, dpr);
    if (moved) {
        windowInStep = false;
        if (!allOfPlot)
            update(lay.plot);
    }
    markShown(scale);
    freshArea = QRegion();
}

// A frame for new points. While the window shows the plot as the last frame left it,
// the window's pixels move with the points: the rows the traces reach, now or in the
// last frame, are moved, and in them the columns that are new are painted; the rows
// between them do not change, and the time axis moves along. Otherwise all of the
// plot and the time axis are painted.
void Strip::frame(const QRegion &area, bool whole) {
    const qreal dpr = devicePixelRatioF();
    if (whole || !isVisible() || !backdropFits(dpr) || plotStale) {
        if (whole)
            update();
        else
            update(area);
        return;
    }
    const QRect plot = lay.plot;
    const PlotScale scale = plotScale(dpr);
    framedMarks.swap(timeMarks); // the marks the window shows
    const bool framedFine = fineTimeLabels;
    findTimeMarks(scale.dx, scale.fits);
    const PlotChange change = changeSinceShown(scale);
    QRegion repaint;
    // New columns come in whole window pixels.
    const int unit = static_cast<int>(dpr);
    const bool movable = unit == dpr && change.shift % unit == 0 && change.leftTo < scale.device.width() - 1 - change.shift;
    if (!windowInStep || change.whole || (change.shift > 0 && !movable)) {
        drawPlotAnew(scale, dpr);
        markShown(scale);
        freshArea = QRegion();
        repaint += plot;
        repaint += lay.timeAxis;
        windowInStep = true;
    } else if (change.shift > 0) {
        std::vector<RowRun> moving = shownRows;
        markShown(scale);
        plotImageCurrent = false;
        moving.insert(moving.end(), shownRows.begin(), shownRows.end());
        QRegion moved;
        for (const RowRun &run : mergeRuns(std::move(moving))) {
            const int top = run.top / unit, bottom = std::min(plot.height() - 1, run.bottom / unit);
            const QRect band(plot.left(), plot.top() + top, plot.width(), bottom - top + 1);
            scroll(-change.shift / unit, 0, band);
            moved += band;
        }
        const int w = scale.device.width();
        const int newFrom = (w - 1 - change.shift) / unit * unit;
        const int leftTo = change.leftTo < 0 ? -1 : (change.leftTo / unit + 1) * unit - 1;
        freshArea = QRegion();
        int blocks = 0;
        const auto drawFresh = [&](int from, int to) {
            FreshColumns &f = fresh[size_t(blocks++)];
            fitImage(f.image, QSize(to - from + 1, scale.device.height()), dpr);
            f.origin = from;
            drawColumns(f.image, from, scale, from, to);
            f.area = QRect(plot.left() + from / unit, plot.top(), (to - from + 1) / unit, plot.height());
            freshArea += QRegion(f.area) & moved;
        };
        drawFresh(newFrom, w - 1);
        if (leftTo >= 0)
            drawFresh(0, leftTo);
        for (size_t i = size_t(blocks); i < fresh.size(); ++i)
            fresh[i].area = QRect();
        repaint += freshArea;
        // The time axis moves with the points too; only marks that came, went or
        // changed are painted, and its ends beside the plot.
        if (axisBackdropPlain && framedFine == fineTimeLabels) {
            const int moved = change.shift / unit;
            const QRect &axis = lay.timeAxis;
            scroll(-moved, 0, axis);
            repaint += timeAxisChange(framedMarks, moved, dpr);
            repaint += QRect(axis.left(), axis.top(), plot.left() - axis.left(), axis.height());
            repaint += QRect(QPoint(plot.right() - moved + 1, axis.top()), axis.bottomRight());
        } else {
            repaint += lay.timeAxis;
        }
    } else {
        repaint += lay.timeAxis;
    }
    update(repaint);
}

// Columns of device pixels, each filled over the rows its segment passes: a one-pixel
// line for points at least a pixel apart, written straight into `image`, whose first
// column is the plot's column `origin`. Only the plot's columns from..to are written,
// and only the points that reach them are visited.
void Strip::drawTrace(QImage &image, int origin, int pen, uint32_t argb, const PlotScale &scale, int visible, int from,
                      int to) const {
    const int h = image.height();
    const double step = scale.step;
    const double right = scale.device.width() - 1;
    const double yScale = (h - 1) / (scale.hi - scale.lo);
    uchar *const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    // Rows and columns are never negative here, so adding a half and truncating rounds.
    const auto round = [](double v) { return static_cast<int>(v + 0.5); };
    const auto span = [&](int column, double ya, double yb) {
        if (column < from || column > to)
            return;
        const int top = std::min(round(std::min(ya, yb)), h - 1);
        const int bottom = std::min(round(std::max(ya, yb)), h - 1);
        uchar *row = bits + top * stride + (column - origin) * 4;
        for (int y = top; y <= bottom; ++y, row += stride)
            *reinterpret_cast<uint32_t *>(row) = argb;
    };
    // A value outside the view stays on the plot's edge.
    const auto yOf = [&](double v) { return std::clamp((scale.hi - v) * yScale, 0.0, h - 1.0); };

    // From a point at least a column left of `from` (or the oldest) to one right of `to`.
    const int oldest = std::min(visible - 1, static_cast<int>((right - from) / step) + 2);
    const int newest = std::max(0, static_cast<int>((right - to) / step) - 1);
    bool havePrevious = false;
    double xp = 0, yp = 0;
    int index = slot(traces[size_t(pen)], oldest);
    for (int age = oldest; age >= newest; --age) {
        const double v = point(pen, index).value;
        if (++index == HistoryLength)
            index = 0;
        if (std::isnan(v)) { // no reading: a gap
            havePrevious = false;
            continue;
        }
        const double x = std::max(0.0, right - age * step);
        const double y = yOf(v);
        if (!havePrevious) {
            span(round(x), y, y);
        } else {
            const int c0 = round(xp), c1 = round(x);
            if (c1 <= c0 + 1) {
                // Neighbouring columns: each takes its half of the rise.
                const double mid = (yp + y) / 2;
                span(c0, yp, mid);
                span(c1, mid, y);
            } else {
                const double slope = (y - yp) / (x - xp);
                for (int c = std::max(c0, from); c <= std::min(c1, to); ++c) {
                    const double a = std::clamp(c - 0.5, xp, x), b = std::clamp(c + 0.5, xp, x);
                    span(c, yp + (a - xp) * slope, yp + (b - xp) * slope);
                }
            }
        }
        havePrevious = true;
        xp = x;
        yp = y;
    }
}

// Background, value grid and traces of the plot's device columns from..to, into
// `image`, whose first column is the plot's column `origin`.
void Strip::drawColumns(QImage &image, int origin, const PlotScale &scale, int from, int to) const {
    const int h = image.height();
    from = std::max(from, origin);
    to = std::min(to, origin + image.width() - 1);
    if (from > to)
        return;
    uchar *const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    const uint32_t background = PlotBackground.rgb(), grid = GridColour.rgb();
    const int a = from - origin, b = to - origin;
    for (int y = 0; y < h; ++y) {
        auto *row = reinterpret_cast<uint32_t *>(bits + y * stride);
        std::fill(row + a, row + b + 1, background);
    }
    for (int i = 0; i < gridRows; ++i) {
        if (gridRowAt[i] < 0 || gridRowAt[i] >= h)
            continue;
        auto *row = reinterpret_cast<uint32_t *>(bits + gridRowAt[i] * stride);
        std::fill(row + a, row + b + 1, grid);
    }
    for (int pen = 0; pen < PenCount; ++pen) {
        const int visible = std::min(traces[pen].count, scale.fits);
        if (visible > 0)
            drawTrace(image, origin, pen, penColour(pen).rgb(), scale, visible, from, to);
    }
}

// Runs of device rows of the plot that the traces reach as shown; runs a few rows
// apart are taken as one. Every row moved costs a copy of the plot's width, and a
// call to move a run about what three rows do, so the runs are kept tight.
std::vector<Strip::RowRun> Strip::traceRows() const {
    const int h = shownScale.device.height();
    const double yScale = (h - 1) / (shownScale.hi - shownScale.lo);
    const auto rowOf = [&](double v) { return std::clamp((shownScale.hi - v) * yScale, 0.0, h - 1.0); };
    std::vector<RowRun> runs;
    for (int pen = 0; pen < PenCount; ++pen) {
        const Trace &t = traces[size_t(pen)];
        const int visible = std::min(t.count, shownScale.fits);
        if (visible <= 0)
            continue;
        // From the blocks the visible points lie in; the oldest block may add a few
        // points that are out of view, which only widens the run. The block being
        // filled holds only new points, so this needs the oldest visible point to
        // lie outside it.
        double lo = std::numeric_limits<double>::infinity(), hi = -lo;
        const int oldest = slot(t, visible - 1);
        if (visible <= HistoryLength - BlockSize) {
            const int first = oldest / BlockSize, last = slot(t, 0) / BlockSize;
            for (int b = first;; b = (b + 1) % Blocks) {
                const Range &range = blockRanges[size_t(b)][size_t(pen)];
                lo = std::min(lo, range.low);
                hi = std::max(hi, range.high);
                if (b == last)
                    break;
            }
        } else {
            for (int i = 0, index = oldest; i < visible; ++i, index = (index + 1) % HistoryLength)
                if (const double v = point(pen, index).value; !std::isnan(v)) {
                    lo = std::min(lo, v);
                    hi = std::max(hi, v);
                }
        }
        // Rounded as the traces' pixels are.
        if (lo <= hi)
            runs.push_back({static_cast<int>(rowOf(hi) + 0.5), static_cast<int>(rowOf(lo) + 0.5)});
    }
    return mergeRuns(std::move(runs));
}

std::vector<Strip::RowRun> Strip::mergeRuns(std::vector<RowRun> runs) {
    constexpr int Gap = 4; // runs fewer rows apart than this are moved as one
    std::sort(runs.begin(), runs.end(), [](const RowRun &a, const RowRun &b) { return a.top < b.top; });
    std::vector<RowRun> merged;
    for (const RowRun &r : runs) {
        if (!merged.empty() && r.top <= merged.back().bottom + Gap)
            merged.back().bottom = std::max(merged.back().bottom, r.bottom);
        else
            merged.push_back(r);
    }
    return merged;
}

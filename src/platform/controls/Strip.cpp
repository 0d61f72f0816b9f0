#include "platform/controls/Strip.h"

#include <QDateTime>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cmath>

namespace {

// Pen colours as 0x00BBGGRR, chosen to stay apart from each other on the dark plot.
constexpr int32_t bgr(int rgb) { return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF); }
constexpr std::array<int32_t, Strip::PenCount> PenPalette = {
    bgr(0xE6194B), bgr(0x3CB44B), bgr(0xFFE119), bgr(0x5A7CFF), bgr(0xF58231), bgr(0xB04EE0),
    bgr(0x42D4F4), bgr(0xF032E6), bgr(0xBFEF45), bgr(0xFABED4), bgr(0x50B0A8), bgr(0xDCBEFF),
    bgr(0xB07A3A), bgr(0xFFFAC8), bgr(0xAAFFC3), bgr(0xA0A020), bgr(0xA9A9A9),
};

QColor fromBgr(int32_t v) { return QColor(v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF); }

int64_t steadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

double niceStep(double span, double wanted) {
    if (!(span > 0) || !(wanted >= 1))
        return 1;
    const double raw = span / wanted;
    const double mag = std::pow(10.0, std::floor(std::log10(raw)));
    const double f = raw / mag;
    return (f <= 1 ? 1 : f <= 2 ? 2 : f <= 5 ? 5 : 10) * mag;
}

// Local time of day as "hh:mm:ss", or "mm:ss.z" (tenths, hundredths) for marks under a second.
QString clockText(int64_t localMs, bool fine) {
    const int64_t day = 86400000;
    const int64_t ms = ((localMs % day) + day) % day;
    const int h = static_cast<int>(ms / 3600000), m = static_cast<int>(ms / 60000 % 60),
              sec = static_cast<int>(ms / 1000 % 60), frac = static_cast<int>(ms % 1000);
    if (!fine)
        return QString::asprintf("%02d:%02d:%02d", h, m, sec);
    QString text = QString::asprintf("%02d:%02d.%03d", m, sec, frac);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

const QColor PlotBackground(0x10, 0x14, 0x1A);
const QColor GridColour(0x34, 0x3C, 0x46);

} // namespace

Strip::Strip(QWidget *parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent); // every pixel is painted
    setMinimumSize(200, 120);
    for (int item = 0; item < LegendItems; ++item)
        legend[item].bgr = item >= 2 ? PenPalette[item - 2] : 0xFFFFFF;
    setTimeSource(steadyMs);
}

void Strip::setTimeSource(std::function<int64_t()> msNow) {
    timeSource = msNow ? std::move(msNow) : std::function<int64_t()>(steadyMs);
    wallAtStart = QDateTime::currentMSecsSinceEpoch() - timeSource();
    localOffset = QDateTime::currentDateTime().offsetFromUtc() * int64_t(1000);
    update();
}

void Strip::Clear() {
    for (Trace &t : traces) {
        t.head = 0;
        t.count = 0;
        t.added = 0;
    }
    localOffset = QDateTime::currentDateTime().offsetFromUtc() * int64_t(1000);
    update();
}

void Strip::setChartMode(int16_t mode) { chartMode = mode; }
int16_t Strip::ChartMode() const { return chartMode; }

void Strip::setRangeMin(int16_t v) {
    rangeMin = v;
    update();
}
int16_t Strip::RangeMin() const { return rangeMin; }
void Strip::setRangeMax(int16_t v) {
    rangeMax = v;
    update();
}
int16_t Strip::RangeMax() const { return rangeMax; }
void Strip::setViewMin(int16_t v) {
    viewMin = v;
    backdropStale = true;
    update();
}
int16_t Strip::ViewMin() const { return viewMin; }
void Strip::setViewMax(int16_t v) {
    viewMax = v;
    backdropStale = true;
    update();
}
int16_t Strip::ViewMax() const { return viewMax; }

void Strip::setLegendItem(int16_t item) {
    if (item >= 0 && item < LegendItems)
        legendItem = item;
}
int16_t Strip::LegendItem() const { return legendItem; }

void Strip::setCaption(const QString &text) {
    legend[legendItem].caption = text;
    backdropStale = true;
    update();
}
QString Strip::Caption() const { return legend[legendItem].caption; }

void Strip::setLegendColor(int32_t colour) {
    legend[legendItem].bgr = colour & 0xFFFFFF;
    backdropStale = true;
    update();
}
int32_t Strip::LegendColor() const { return legend[legendItem].bgr; }

void Strip::setPenIndex(int16_t pen) {
    if (pen >= 0 && pen < PenCount)
        penIndex = pen;
}
int16_t Strip::PenIndex() const { return penIndex; }
int32_t Strip::PenColor() const { return PenPalette[penIndex]; }

void Strip::AddPoint(int16_t pen, double value) {
    if (pen < 0 || pen >= PenCount)
        return;
    Trace &t = traces[pen];
    t.value[t.head] = value;
    t.stamp[t.head] = timeSource();
    t.head = (t.head + 1) % HistoryLength;
    if (t.count < HistoryLength)
        ++t.count;
    ++t.added;
    pacer.changed(lay.live);
}

FramePacer &Strip::framePacer() { return pacer; }

int Strip::pointCount(int pen) const { return pen >= 0 && pen < PenCount ? traces[pen].count : 0; }

double Strip::lastPoint(int pen) const {
    if (pen < 0 || pen >= PenCount || traces[pen].count == 0)
        return 0;
    return traces[pen].value[slot(traces[pen], 0)];
}

size_t Strip::memoryBytes() const {
    size_t bytes = sizeof(*this) + static_cast<size_t>(plotImage.sizeInBytes() + backdrop.sizeInBytes());
    for (const LegendEntry &e : legend)
        bytes += static_cast<size_t>(e.caption.capacity()) * sizeof(QChar);
    return bytes;
}

int Strip::slot(const Trace &t, int age) const { return (t.head - 1 - age + 2 * HistoryLength) % HistoryLength; }

QFont Strip::legendFont() const {
    QFont f = font();
    if (f.pointSizeF() > 0)
        f.setPointSizeF(f.pointSizeF() * 0.85);
    else
        f.setPixelSize(std::max(8, f.pixelSize() * 85 / 100));
    return f;
}

// Plot, value axis and legend: the legend stands beside the plot when it fits
// there in one column, otherwise it flows in rows under the time axis.
void Strip::layOut() {
    const QFontMetrics fm(font());
    const QFontMetrics lfm(legendFont());
    int entries = 0, captionW = 0;
    for (int item = 1; item < LegendItems; ++item) {
        if (legend[item].caption.isEmpty())
            continue;
        ++entries;
        captionW = std::max(captionW, lfm.horizontalAdvance(legend[item].caption));
    }
    lay.rowH = lfm.height();
    lay.cellW = captionW + 22;
    lay.entries = entries;

    const double lo = std::min(viewMin, viewMax);
    const double hi = viewMax == viewMin ? lo + 1 : std::max(viewMin, viewMax);
    const int axisW = std::max({fm.horizontalAdvance(QString::number(lo, 'g', 6)),
                                fm.horizontalAdvance(QString::number(hi, 'g', 6)), fm.horizontalAdvance(QStringLiteral("00.0"))}) +
                      12;
    const int top = fm.height() + 6;
    const int timeAxisH = fm.height() + 8;
    const int left = axisW;
    int bottom = height() - timeAxisH;
    int right = width() - 8;
    const int rowsBeside = std::max(1, (bottom - top) / lay.rowH);
    lay.below = entries > rowsBeside;
    if (entries == 0) {
        lay.columns = 0;
    } else if (!lay.below) {
        lay.columns = 1;
        right -= lay.cellW + 6;
    } else {
        lay.columns = std::max(1, (width() - left) / std::max(1, lay.cellW));
        const int rows = (entries + lay.columns - 1) / lay.columns;
        bottom -= rows * lay.rowH + 2;
    }
    lay.plot = QRect(left, top, std::max(20, right - left), std::max(20, bottom - top));
    lay.legendOrigin = lay.below ? QPoint(left, lay.plot.bottom() + timeAxisH + 1) : QPoint(lay.plot.right() + 8, top);
    // The time axis' marks and labels stay within 4 pixels beside the plot.
    lay.live = QRect(lay.plot.left() - 6, lay.plot.top(), lay.plot.width() + 12, lay.plot.height() + timeAxisH);
}

QRect Strip::plotRect() const { return lay.plot; }

// Columns of device pixels, each filled over the rows its segment passes: a one-pixel
// line for points at least a pixel apart, written straight into the plot image.
void Strip::drawTrace(const Trace &t, uint32_t argb, double lo, double hi, double dx, int visible) {
    const int w = plotImage.width(), h = plotImage.height();
    if (w <= 0 || h <= 0)
        return;
    const double dpr = plotImage.devicePixelRatio();
    const double step = dx * dpr;
    const double right = w - 1;
    const double yScale = (h - 1) / (hi - lo);
    uchar *const bits = plotImage.bits();
    const qsizetype stride = plotImage.bytesPerLine();
    // Rows and columns are never negative here, so adding a half and truncating rounds.
    const auto round = [](double v) { return static_cast<int>(v + 0.5); };
    const auto span = [&](int column, double ya, double yb) {
        if (column < 0 || column >= w)
            return;
        const int top = std::min(round(std::min(ya, yb)), h - 1);
        const int bottom = std::min(round(std::max(ya, yb)), h - 1);
        uchar *row = bits + top * stride + column * 4;
        for (int y = top; y <= bottom; ++y, row += stride)
            *reinterpret_cast<uint32_t *>(row) = argb;
    };
    // A value outside the view stays on the plot's edge.
    const auto yOf = [&](double v) { return std::clamp((hi - v) * yScale, 0.0, h - 1.0); };

    bool havePrevious = false;
    double xp = 0, yp = 0;
    int index = slot(t, visible - 1);
    for (int age = visible - 1; age >= 0; --age) {
        const double v = t.value[index];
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
                for (int c = c0; c <= c1; ++c) {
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

// What stays put between points: window, title, value axis, legend, frame. Redrawn
// only when one of them, the size, the font or the palette changes.
void Strip::paintBackdrop(qreal dpr) {
    layOut();
    const QRect plot = lay.plot;
    const QSize device(static_cast<int>(std::lround(width() * dpr)), static_cast<int>(std::lround(height() * dpr)));
    backdrop = QImage(device, QImage::Format_RGB32);
    backdrop.setDevicePixelRatio(dpr);
    backdropFont = font();
    backdropPalette = palette().cacheKey();
    backdropStale = false;
    timeLabelRoom = QFontMetrics(font()).horizontalAdvance(QStringLiteral("00:00:00")) + 16;
    timeLabelWidths.clear();

    QPainter p(&backdrop);
    const QFontMetrics fm(font());
    const QColor text = palette().color(QPalette::WindowText);
    p.fillRect(rect(), palette().window());

    if (!legend[0].caption.isEmpty()) {
        QFont bold = font();
        bold.setBold(true);
        p.setFont(bold);
        p.setPen(text);
        p.drawText(QRect(plot.left(), 2, plot.width(), fm.height() + 2), Qt::AlignCenter, legend[0].caption);
        p.setFont(font());
    }

    // Value axis over the view bounds; the grid rows go on the plot at every paint.
    const double lo = std::min(viewMin, viewMax);
    const double hi = viewMax == viewMin ? lo + 1 : std::max(viewMin, viewMax);
    const double yScale = (plot.height() - 1) / (hi - lo);
    const double step = niceStep(hi - lo, std::max(1, plot.height() / (fm.height() * 2)));
    gridRows = 0;
    p.setPen(text);
    for (double v = std::ceil(lo / step) * step; v <= hi + step * 1e-6; v += step) {
        const double y = plot.top() + (hi - v) * yScale;
        const int yi = static_cast<int>(std::lround(y));
        if (gridRows < static_cast<int>(gridRowAt.size()))
            gridRowAt[gridRows++] = static_cast<int>(std::lround((y - plot.top()) * dpr));
        p.drawLine(plot.left() - 4, yi, plot.left() - 1, yi);
        const double shown = std::abs(v) < step * 1e-6 ? 0 : v;
        p.drawText(QRect(0, yi - fm.height() / 2, plot.left() - 6, fm.height()), Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(shown, 'g', 6));
    }

    p.setPen(QColor(0x70, 0x78, 0x80));
    p.setBrush(Qt::NoBrush);
    p.drawRect(plot.adjusted(-1, -1, 0, 0));

    // Legend: down one column beside the plot, or across in rows under it.
    p.setFont(legendFont());
    p.setPen(text);
    int n = 0;
    for (int item = 1; item < LegendItems; ++item) {
        const LegendEntry &e = legend[item];
        if (e.caption.isEmpty())
            continue;
        const int col = lay.below ? n % lay.columns : 0, row = lay.below ? n / lay.columns : n;
        const int x = lay.legendOrigin.x() + col * lay.cellW;
        const int y = lay.legendOrigin.y() + row * lay.rowH;
        p.fillRect(QRect(x, y + lay.rowH / 2 - 1, 12, 3), fromBgr(e.bgr));
        p.drawText(QRect(x + 16, y, lay.cellW - 16, lay.rowH), Qt::AlignLeft | Qt::AlignVCenter, e.caption);
        ++n;
    }
}

// A label keeps its text while it scrolls across; measured once, with the backdrop's font.
int Strip::timeLabelWidth(const QFontMetrics &fm, const QString &label) {
    auto known = timeLabelWidths.constFind(label);
    if (known != timeLabelWidths.cend())
        return *known;
    if (timeLabelWidths.size() >= 64)
        timeLabelWidths.clear();
    return *timeLabelWidths.insert(label, fm.horizontalAdvance(label));
}

void Strip::paintEvent(QPaintEvent *) {
    QPainter p(this);
    const QFontMetrics fm(font());
    const QColor text = palette().color(QPalette::WindowText);
    const qreal dpr = devicePixelRatioF();
    if (backdropStale || backdrop.deviceIndependentSize() != QSizeF(size()) || backdrop.devicePixelRatio() != dpr ||
        backdropFont != font() || backdropPalette != palette().cacheKey())
        paintBackdrop(dpr);
    const QRect plot = lay.plot;
    // The plot image covers its own part of the backdrop; the rest goes in four
    // rectangles, which the paint engine copies without splitting them up.
    for (const QRect &part : {QRect(0, 0, width(), plot.top()), QRect(0, plot.bottom() + 1, width(), height()),
                              QRect(0, plot.top(), plot.left(), plot.height()),
                              QRect(plot.right() + 1, plot.top(), width(), plot.height())}) {
        p.setClipRect(part);
        p.drawImage(QPoint(0, 0), backdrop);
    }
    p.setClipping(false);

    // The plot image, in device pixels.
    const QSize device(static_cast<int>(std::lround(plot.width() * dpr)), static_cast<int>(std::lround(plot.height() * dpr)));
    if (plotImage.size() != device || plotImage.devicePixelRatio() != dpr) {
        plotImage = QImage(device, QImage::Format_RGB32);
        plotImage.setDevicePixelRatio(dpr);
    }
    plotImage.fill(PlotBackground);
    uchar *const bits = plotImage.bits();
    const qsizetype stride = plotImage.bytesPerLine();
    const uint32_t grid = GridColour.rgb();
    for (int i = 0; i < gridRows; ++i) {
        if (gridRowAt[i] < 0 || gridRowAt[i] >= device.height())
            continue;
        auto *row = reinterpret_cast<uint32_t *>(bits + gridRowAt[i] * stride);
        std::fill(row, row + device.width(), grid);
    }
    const auto gridColumn = [&](double xLogical) {
        const int x = static_cast<int>(std::lround((xLogical - plot.left()) * dpr));
        if (x < 0 || x >= device.width())
            return;
        for (int y = 0; y < device.height(); ++y)
            reinterpret_cast<uint32_t *>(bits + y * stride)[x] = grid;
    };

    const double lo = std::min(viewMin, viewMax);
    const double hi = viewMax == viewMin ? lo + 1 : std::max(viewMin, viewMax);

    // Newest point at the right edge; at least one pixel per point.
    const double dx = std::max(1.0, static_cast<double>(plot.width() - 1) / (HistoryLength - 1));
    const int fits = static_cast<int>((plot.width() - 1) / dx) + 1;
    const double rightX = plot.left() + plot.width() - 1;

    // Time axis: marks on round times of the pen that has come furthest; they scroll with it.
    int ref = 0;
    for (int pen = 1; pen < PenCount; ++pen)
        if (traces[pen].added > traces[ref].added)
            ref = pen;
    const Trace &rt = traces[ref];
    const int refVisible = std::min(rt.count, fits);
    if (refVisible >= 2) {
        const int64_t newest = rt.stamp[slot(rt, 0)];
        const int64_t oldest = rt.stamp[slot(rt, refVisible - 1)];
        const double msPerPx = static_cast<double>(newest - oldest) / ((refVisible - 1) * dx);
        if (msPerPx > 0) {
            static constexpr int64_t Intervals[] = {50,    100,   200,    500,    1000,   2000,    5000,   10000,
                                                    15000, 30000, 60000, 120000, 300000, 600000, 1800000, 3600000};
            const double wanted = msPerPx * timeLabelRoom;
            int64_t interval = Intervals[std::size(Intervals) - 1];
            for (int64_t i : Intervals)
                if (i >= wanted) {
                    interval = i;
                    break;
                }
            // Marks fall on round times of the local clock.
            const int64_t toLocal = wallAtStart + localOffset;
            const auto floorDiv = [](int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); };
            int64_t bucket = floorDiv(toLocal + oldest, interval);
            p.setPen(text);
            for (int age = refVisible - 2; age >= 0; --age) {
                const int64_t local = toLocal + rt.stamp[slot(rt, age)];
                if (floorDiv(local, interval) == bucket)
                    continue;
                bucket = floorDiv(local, interval);
                const double x = rightX - age * dx;
                gridColumn(x);
                const int xi = static_cast<int>(std::lround(x));
                p.drawLine(xi, plot.bottom() + 1, xi, plot.bottom() + 4);
                const QString label = clockText(bucket * interval, interval < 1000);
                const int w = timeLabelWidth(fm, label) + 4;
                if (xi - w / 2 >= plot.left() - 4 && xi + w / 2 <= plot.right() + 4)
                    p.drawText(QRect(xi - w / 2, plot.bottom() + 4, w, fm.height()), Qt::AlignCenter, label);
            }
        }
    }

    for (int pen = 0; pen < PenCount; ++pen) {
        const Trace &t = traces[pen];
        const int visible = std::min(t.count, fits);
        if (visible > 0)
            drawTrace(t, fromBgr(PenPalette[pen]).rgb(), lo, hi, dx, visible);
    }
    p.drawImage(plot.topLeft(), plotImage);
}

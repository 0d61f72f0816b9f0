#include "platform/controls/Strip.h"

#include "platform/controls/ImageCopy.h"
#include "platform/controls/NiceStep.h"

#include <QDateTime>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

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


} // namespace

Strip::Strip(QWidget *parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent); // every pixel is painted
    setMinimumSize(200, 120);
    for (int item = 0; item < LegendItems; ++item)
        legend[item].bgr = item >= 2 ? PenPalette[item - 2] : 0xFFFFFF;
    setTimeSource(steadyMs);
    pacer.setFrameHandler([this](const QRegion &area, bool whole) { frame(area, whole); });
}

void Strip::setTimeSource(std::function<int64_t()> msNow) {
    timeSource = msNow ? std::move(msNow) : std::function<int64_t()>(steadyMs);
    wallAtStart = QDateTime::currentMSecsSinceEpoch() - timeSource();
    localOffset = QDateTime::currentDateTime().offsetFromUtc() * int64_t(1000);
    plotStale = true;
    update();
}

void Strip::Clear() {
    for (Trace &t : traces) {
        t.head = 0;
        t.count = 0;
        t.added = 0;
    }
    localOffset = QDateTime::currentDateTime().offsetFromUtc() * int64_t(1000);
    plotStale = true;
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
    Range &range = blockRanges[size_t(t.head / BlockSize)][size_t(pen)];
    if (t.head % BlockSize == 0)
        range = {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    if (!std::isnan(value)) {
        range.low = std::min(range.low, value);
        range.high = std::max(range.high, value);
    }
    points[size_t(t.head)][size_t(pen)] = {value, timeSource()};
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
    return point(pen, slot(traces[pen], 0)).value;
}

size_t Strip::memoryBytes() const {
    size_t bytes = sizeof(*this) + static_cast<size_t>(plotImage.sizeInBytes() + backdrop.sizeInBytes() +
                                                       fresh[0].image.sizeInBytes() + fresh[1].image.sizeInBytes()) +
                   timeMarks.capacity() * sizeof(TimeMark);
    for (const LegendEntry &e : legend)
        bytes += static_cast<size_t>(e.caption.capacity()) * sizeof(QChar);
    return bytes;
}

QColor Strip::penColour(int pen) { return fromBgr(PenPalette[size_t(pen)]); }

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
    lay.timeAxis = QRect(lay.plot.left() - 6, lay.plot.bottom() + 1, lay.plot.width() + 12, timeAxisH);
    lay.live = QRegion(lay.plot) + lay.timeAxis;
}

// Marks on the time axis on round times of the pen that has come furthest; they
// scroll with it.
void Strip::findTimeMarks(double dx, int fits) {
    timeMarks.clear();
    const QRect plot = lay.plot;
    const double rightX = plot.left() + plot.width() - 1;
    int ref = 0;
    for (int pen = 1; pen < PenCount; ++pen)
        if (traces[pen].added > traces[ref].added)
            ref = pen;
    const Trace &rt = traces[ref];
    const int refVisible = std::min(rt.count, fits);
    if (refVisible < 2)
        return;
    const int64_t newest = point(ref, slot(rt, 0)).stamp;
    const int64_t oldest = point(ref, slot(rt, refVisible - 1)).stamp;
    const double msPerPx = static_cast<double>(newest - oldest) / ((refVisible - 1) * dx);
    if (!(msPerPx > 0))
        return;
    static constexpr int64_t Intervals[] = {50,    100,   200,    500,    1000,   2000,    5000,   10000,
                                            15000, 30000, 60000, 120000, 300000, 600000, 1800000, 3600000};
    const double wanted = msPerPx * timeLabelRoom;
    int64_t interval = Intervals[std::size(Intervals) - 1];
    for (int64_t i : Intervals)
        if (i >= wanted) {
            interval = i;
            break;
        }
    fineTimeLabels = interval < 1000;
    // Marks fall on round times of the local clock.
    const int64_t toLocal = wallAtStart + localOffset;
    const auto floorDiv = [](int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); };
    int64_t bucket = floorDiv(toLocal + oldest, interval);
    // A mark stands at each point that is the first in a new interval. The times
    // never run backwards, so each is found by halving the points after the last
    // mark: a frame reads a few dozen points instead of every one in view.
    const auto stampAt = [&](int age) { return point(ref, slot(rt, age)).stamp; };
    for (int from = refVisible - 2; from >= 0;) {
        const int64_t nextStarts = (bucket + 1) * interval - toLocal;
        if (stampAt(0) < nextStarts)
            break;
        int lo = 0, hi = from; // the oldest point from..0 at or after nextStarts
        while (lo < hi) {
            const int mid = (lo + hi + 1) / 2;
            if (stampAt(mid) >= nextStarts)
                lo = mid;
            else
                hi = mid - 1;
        }
        bucket = floorDiv(toLocal + stampAt(lo), interval);
        timeMarks.push_back({rightX - lo * dx, bucket * interval});
        from = lo - 1;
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
    timeLabels.clear();
    plotStale = true; // the grid rows may have moved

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
    p.end();
    // Under the time axis, across the plot's width, each row is of one colour, so
    // that the axis can move with the points; otherwise it is painted in every frame.
    const QRect axis(static_cast<int>(lay.plot.left() * dpr), static_cast<int>(lay.timeAxis.top() * dpr),
                     static_cast<int>(lay.plot.width() * dpr), static_cast<int>(lay.timeAxis.height() * dpr));
    const QRect inImage = axis & backdrop.rect();
    axisBackdropPlain = !inImage.isEmpty();
    for (int y = inImage.top(); axisBackdropPlain && y <= inImage.bottom(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(backdrop.constScanLine(y));
        const QRgb plain = row[inImage.left()];
        axisBackdropPlain = std::all_of(row + inImage.left(), row + inImage.right() + 1, [plain](QRgb c) { return c == plain; });
    }
}

// A label keeps its text while it scrolls across: laid out once, with the backdrop's font.
const Strip::TimeLabel &Strip::timeLabel(const QFontMetrics &fm, int64_t localMs, qreal dpr) {
    const int64_t key = localMs * 2 + (fineTimeLabels ? 1 : 0);
    auto known = timeLabels.constFind(key);
    if (known != timeLabels.cend())
        return *known;
    if (timeLabels.size() >= 64)
        timeLabels.clear();
    const QString text = clockText(localMs, fineTimeLabels);
    QStaticText laidOut;
    laidOut.setTextFormat(Qt::PlainText);
    laidOut.setText(text);
    laidOut.prepare(QTransform(), font());
    TimeLabel label;
    label.width = fm.horizontalAdvance(text);
    // Centred in its box; the image starts at a whole pixel and holds the rest of the offset.
    const qreal x = (label.width + 4 - laidOut.size().width()) / 2;
    label.left = static_cast<int>(std::floor(x));
    const QSizeF size(x - label.left + laidOut.size().width() + 1, laidOut.size().height() + 1);
    label.image = QImage((size * dpr).toSize() + QSize(1, 1), QImage::Format_ARGB32_Premultiplied);
    label.image.setDevicePixelRatio(dpr);
    label.image.fill(Qt::transparent);
    QPainter p(&label.image);
    p.setFont(font());
    p.setPen(palette().color(QPalette::WindowText));
    p.drawStaticText(QPointF(x - label.left, 0), laidOut);
    return *timeLabels.insert(key, label);
}

// What a mark draws: its tick, and its label where the label fits beside the plot;
// with room to spare around the label's image.
QRect Strip::markArea(const QFontMetrics &fm, const TimeMark &m, qreal dpr, bool *labelled) {
    const QRect plot = lay.plot;
    const int xi = static_cast<int>(std::lround(m.x));
    const int w = timeLabel(fm, m.localMs, dpr).width + 4;
    *labelled = xi - w / 2 >= plot.left() - 4 && xi + w / 2 <= plot.right() + 4;
    if (!*labelled)
        return QRect(xi - 1, plot.bottom() + 1, 3, 4);
    return QRect(xi - w / 2 - 4, lay.timeAxis.top(), w + 8, lay.timeAxis.height());
}

// The marks under the plot that reach `painted`.
void Strip::drawTimeLabels(QPainter &p, const QFontMetrics &fm, qreal dpr, const QRegion &painted) {
    const QRect plot = lay.plot;
    p.setPen(palette().color(QPalette::WindowText));
    for (const TimeMark &m : timeMarks) {
        bool labelled = false;
        if (!painted.intersects(markArea(fm, m, dpr, &labelled)))
            continue;
        const int xi = static_cast<int>(std::lround(m.x));
        p.drawLine(xi, plot.bottom() + 1, xi, plot.bottom() + 4);
        if (labelled) {
            const TimeLabel &label = timeLabel(fm, m.localMs, dpr);
            p.drawImage(QPoint(xi - (label.width + 4) / 2 + label.left, plot.bottom() + 4), label.image);
        }
    }
}

// After the time axis was moved `shift` pixels with the points: where its marks
// are not what `before`, moved along, shows: marks that came, went or gained or
// lost their label.
QRegion Strip::timeAxisChange(const std::vector<TimeMark> &before, int shift, qreal dpr) {
    const QFontMetrics fm(font());
    QRegion changed;
    const auto find = [](const std::vector<TimeMark> &marks, int64_t localMs) -> const TimeMark * {
        for (const TimeMark &m : marks)
            if (m.localMs == localMs)
                return &m;
        return nullptr;
    };
    for (const TimeMark &m : timeMarks) {
        bool labelled = false, wasLabelled = false;
        const QRect now = markArea(fm, m, dpr, &labelled);
        if (const TimeMark *was = find(before, m.localMs)) {
            const QRect then = markArea(fm, *was, dpr, &wasLabelled).translated(-shift, 0);
            if (then == now && wasLabelled == labelled)
                continue;
            changed += then;
        }
        changed += now;
    }
    for (const TimeMark &was : before)
        if (!find(timeMarks, was.localMs)) {
            bool wasLabelled = false;
            changed += markArea(fm, was, dpr, &wasLabelled).translated(-shift, 0);
        }
    return changed & lay.timeAxis;
}

bool Strip::backdropFits(qreal dpr) const {
    return !backdropStale && backdrop.deviceIndependentSize() == QSizeF(size()) && backdrop.devicePixelRatio() == dpr &&
           backdropFont == font() && backdropPalette == palette().cacheKey();
}

void Strip::paintEvent(QPaintEvent *event) {
    QPainter p(this);
    const QFontMetrics fm(font());
    const qreal dpr = devicePixelRatioF();
    if (!backdropFits(dpr))
        paintBackdrop(dpr);
    const QRect plot = lay.plot;
    // The plot image covers its own part of the backdrop; of the rest, only what is
    // to be painted is copied.
    const QRect parts[] = {QRect(0, 0, width(), plot.top()), QRect(0, plot.bottom() + 1, width(), height()),
                           QRect(0, plot.top(), plot.left(), plot.height()),
                           QRect(plot.right() + 1, plot.top(), width(), plot.height())};
    for (const QRect &painted : event->region())
        for (const QRect &part : parts) {
            const QRect r = part & painted;
            if (!r.isEmpty())
                copyImageRect(p, r.topLeft(), backdrop,
                          QRect(QPoint(static_cast<int>(std::floor(r.x() * dpr)), static_cast<int>(std::floor(r.y() * dpr))),
                                QPoint(static_cast<int>(std::ceil((r.right() + 1) * dpr)) - 1,
                                       static_cast<int>(std::ceil((r.bottom() + 1) * dpr)) - 1)),
                          dpr);
        }

    // The plot: from the columns the last frame drew anew when that is all that is to
    // be painted, otherwise from the whole plot at the points the window shows.
    const QRegion plotArea = event->region() & plot;
    const bool fromFresh = !plotStale && !freshArea.isEmpty() && (plotArea - freshArea).isEmpty();
    if (!fromFresh && !plotArea.isEmpty())
        drawWholePlot(dpr, (QRegion(plot) - plotArea).isEmpty());
    p.setClipRect(lay.timeAxis);
    drawTimeLabels(p, fm, dpr, event->region());
    p.setClipping(false);
    for (const QRect &r : plotArea) {
        const FreshColumns *from = nullptr;
        for (const FreshColumns &f : fresh)
            if (fromFresh && f.area.contains(r))
                from = &f;
        const QImage &image = from ? from->image : plotImage;
        const int origin = from ? from->origin : 0;
        const QRect inPlot = r.translated(-plot.topLeft());
        copyImageRect(p, r.topLeft(), image,
                  QRect(static_cast<int>(std::lround(inPlot.x() * dpr)) - origin, static_cast<int>(std::lround(inPlot.y() * dpr)),
                        static_cast<int>(std::lround(inPlot.width() * dpr)), static_cast<int>(std::lround(inPlot.height() * dpr))),
                  dpr);
    }
}

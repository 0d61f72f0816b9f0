#pragma once
#include "platform/controls/FramePacer.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QStaticText>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class QFontMetrics;
class QPainter;

// Strip chart: one trace per pen scrolling along a time axis, a value axis
// for the view bounds and a legend (item 0 the title, items 2.. the pens).
// The history kept per pen is bounded, however long points keep coming.
// The value axis spans the view bounds; a point outside them runs along the
// plot's edge. ChartMode and the range bounds are only kept.
class Strip : public QWidget {
    Q_OBJECT
public:
    static constexpr int PenCount = 17;
    static constexpr int LegendItems = 19;
    static constexpr int HistoryLength = 1024; // points kept per pen

    explicit Strip(QWidget *parent = nullptr);

    void Clear(); // removes every point
    void setChartMode(int16_t mode);
    int16_t ChartMode() const;
    void setRangeMin(int16_t v);
    int16_t RangeMin() const;
    void setRangeMax(int16_t v);
    int16_t RangeMax() const;
    void setViewMin(int16_t v);
    int16_t ViewMin() const;
    void setViewMax(int16_t v);
    int16_t ViewMax() const;
    void setLegendItem(int16_t item); // selects what Caption and LegendColor address
    int16_t LegendItem() const;
    void setCaption(const QString &text);
    QString Caption() const;
    void setLegendColor(int32_t bgr); // colours as 0x00BBGGRR, like the pens'
    int32_t LegendColor() const;
    void setPenIndex(int16_t pen);
    int16_t PenIndex() const;
    int32_t PenColor() const; // the selected pen's colour, each pen its own
    void AddPoint(int16_t pen, double value);

    // For tests and the benchmark.
    int pointCount(int pen) const;
    double lastPoint(int pen) const;
    size_t memoryBytes() const;
    // Where the points' times (ms, monotonic) come from; a steady clock unless replaced.
    void setTimeSource(std::function<int64_t()> msNow);
    // Paces the repaints for new points; tests give it their clock.
    FramePacer &framePacer();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // A fixed ring per pen: the oldest point gives way to the newest. The pens' points
    // of one slot lie together, so that a tick that adds a point to every pen touches
    // one small piece of memory. The lowest and highest reading of each block of
    // points tell where a trace lies without a walk over all of its points.
    static constexpr int BlockSize = 32;
    static constexpr int Blocks = HistoryLength / BlockSize;
    struct Trace {
        int head = 0;      // where the next point goes
        int count = 0;     // points held, at most HistoryLength
        int64_t added = 0; // points added since Clear, for the scrolling time axis
    };
    struct Point {
        double value = 0;
        int64_t stamp = 0; // ms of the monotonic clock when added
    };
    struct Range {
        double low = 0, high = 0;
    };
    std::array<std::array<Point, PenCount>, HistoryLength> points{}; // [slot][pen]
    std::array<std::array<Range, PenCount>, Blocks> blockRanges{};  // [block][pen]
    const Point &point(int pen, int slot) const { return points[size_t(slot)][size_t(pen)]; }
    struct LegendEntry {
        QString caption;
        int32_t bgr = 0;
    };
    int slot(const Trace &t, int age) const; // age 0 = newest

    // The window keeps the plot between frames: a frame moves its pixels with the
    // points and draws only the columns that are new.
    struct PlotScale {
        double lo = 0, hi = 1; // the view bounds, lo < hi
        double dx = 1;         // widget pixels from one point to the next
        double step = 1;       // device pixels from one point to the next
        int fits = 1;          // points that fit across the plot
        QSize device;          // the plot in device pixels
        bool operator==(const PlotScale &o) const;
    };
    struct TimeMark {
        double x;        // widget coordinates
        int64_t localMs; // the round time it stands for
    };
    struct PlotChange {
        bool whole = false; // to be drawn anew
        int shift = 0;      // otherwise moved by this many device columns,
        int leftTo = -1;    // with the columns up to this one new at the left
    };
    struct RowRun {
        int top, bottom; // device rows
    };
    struct FreshColumns { // columns a frame drew anew
        QImage image;
        int origin = 0; // the plot's device column of the image's first
        QRect area;     // widget coordinates
    };
    PlotScale plotScale(qreal dpr) const;
    PlotChange changeSinceShown(const PlotScale &scale) const;
    void markShown(const PlotScale &scale);
    void drawWholePlot(qreal dpr, bool allOfPlot);
    void drawPlotAnew(const PlotScale &scale, qreal dpr);
    static void fitImage(QImage &image, QSize device, qreal dpr);
    void frame(const QRegion &area, bool whole);
    void findTimeMarks(double dx, int fits);
    void drawColumns(QImage &image, int origin, const PlotScale &scale, int from, int to) const;
    void drawTrace(QImage &image, int origin, int pen, uint32_t argb, const PlotScale &scale, int visible, int from,
                   int to) const;
    std::vector<RowRun> traceRows() const;
    static std::vector<RowRun> mergeRuns(std::vector<RowRun> runs);
    static QColor penColour(int pen);
    void drawTimeLabels(QPainter &p, const QFontMetrics &fm, qreal dpr, const QRegion &painted);
    QRect markArea(const QFontMetrics &fm, const TimeMark &m, qreal dpr, bool *labelled);
    QRegion timeAxisChange(const std::vector<TimeMark> &before, int shift, qreal dpr);

    std::array<Trace, PenCount> traces{};
    std::array<LegendEntry, LegendItems> legend{};
    int16_t chartMode = 0;
    int16_t rangeMin = 0, rangeMax = 100;
    int16_t viewMin = 0, viewMax = 100;
    int16_t legendItem = 0;
    int16_t penIndex = 0;
    bool plotStale = true;     // the plot must be drawn anew
    bool windowInStep = false; // the window shows the plot as markShown last took it
    PlotScale shownScale;
    std::array<int64_t, PenCount> shownAdded{}; // each pen's points as shown
    std::vector<RowRun> shownRows;              // where the traces shown lie
    QImage plotImage;               // the whole plot, drawn when a paint needs it
    bool plotImageCurrent = false;  // plotImage shows the points as shown
    std::array<FreshColumns, 2> fresh; // the last frame's new columns: at the right, at the left
    QRegion freshArea;              // what of them the window is to be painted with
    std::vector<TimeMark> timeMarks; // of the points as shown
    std::vector<TimeMark> framedMarks; // those of the frame before, kept for their room
    bool fineTimeLabels = false;
    bool axisBackdropPlain = false; // the backdrop has only the window's colour under the time axis
    QImage backdrop; // everything but the plot and the time axis
    bool backdropStale = true;
    QFont backdropFont;
    qint64 backdropPalette = 0;
    std::array<int, 64> gridRowAt{}; // device rows of the value grid in the plot image
    int gridRows = 0;
    void paintBackdrop(qreal dpr);
    bool backdropFits(qreal dpr) const;
    int timeLabelRoom = 0; // pixels a time label needs, with its gap
    struct TimeLabel {
        QImage image; // the text, drawn once at its place within the label's box
        int left = 0; // where the image stands in the box
        int width = 0;
    };
    QHash<int64_t, TimeLabel> timeLabels; // drawn once, while they scroll across
    const TimeLabel &timeLabel(const QFontMetrics &fm, int64_t localMs, qreal dpr);
    struct Layout {
        QRect plot;
        QPoint legendOrigin;
        bool below = false; // legend under the time axis instead of beside the plot
        int columns = 0, entries = 0, cellW = 0, rowH = 0;
        QRect timeAxis;
        QRegion live; // what new points change: the plot and the time axis
    } lay;
    void layOut();
    QFont legendFont() const;
    std::function<int64_t()> timeSource;
    int64_t localOffset = 0; // ms the local time is ahead of UTC, taken at Clear
    int64_t wallAtStart = 0;      // ms since the epoch when the chart was made, for axis labels
    FramePacer pacer{*this};
};

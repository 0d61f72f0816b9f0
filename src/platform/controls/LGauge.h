#pragma once
#include "platform/FixedPoint.h"
#include "platform/controls/FramePacer.h"

#include <QFont>
#include <QImage>
#include <QRectF>
#include <QRegion>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class QPainter;
class TextLayouts;

// Linear limits gauge with a live value bar and four draggable pointers
// (0 and 1 the band handles, 2 the low limit, 3 the high limit). Properties
// that address one pointer act on the current pointer. Setting any property
// from code raises no event; a drag by the user makes the dragged pointer
// current and raises PointerEventA and then PointerEventB at every step.
// Layout: BandFlagA shades the band, BandFlagB marks its ends; LayoutRatio is
// the share of the track the value bar fills; LayoutMode 0 grows the bar from
// the scale's start, any other from zero. ValueSettingA/B are only kept.
// Values beyond the scale are drawn at its end and read back as they were set.
class LGauge : public QWidget {
    Q_OBJECT
public:
    explicit LGauge(QWidget *parent = nullptr);
    ~LGauge() override;

    void setCurrentPointer(int16_t index); // 0..3; other values are ignored
    int16_t CurrentPointer() const;

    void setPointerValue(int16_t v);
    void setPointerValue(int v);
    void setPointerValue(float v);
    void setPointerValue(double v);
    void setPointerValue(num::Fixed4 v);
    double PointerValue() const;
    void setPointerVisible(int32_t visible); // 1 shows, 0 hides
    int32_t PointerVisible() const;
    void setPointerDecimals(int16_t decimals);
    int16_t PointerDecimals() const;
    void setPointerFrom(double from); // 0..1 across the gauge
    double PointerFrom() const;
    void setPointerTo(double to);
    double PointerTo() const;
    void setPointerWidth(double width);
    double PointerWidth() const;
    void setBandStart(double v);
    double BandStart() const;
    void setBandEnd(double v);
    double BandEnd() const;

    void setScaleMax(double v);
    double ScaleMax() const;
    void setScaleMin(double v);
    double ScaleMin() const;
    void setBandFlagA(bool on);
    bool BandFlagA() const;
    void setBandFlagB(bool on);
    bool BandFlagB() const;
    void setLayoutRatio(double ratio);
    double LayoutRatio() const;
    void setLayoutMode(int16_t mode);
    int16_t LayoutMode() const;
    void setValueSettingA(int16_t v);
    int16_t ValueSettingA() const;
    void setValueSettingB(int16_t v);
    int16_t ValueSettingB() const;
    void setValue(double v);
    double Value() const;
    void setCaption(const QString &text);
    QString Caption() const;

    // Where a scale value lies on the widget, at `across` (0..1) over the track;
    // tests and tooltips use it to find the pointers.
    QPoint scalePoint(double v, double across = 0.5) const;

    // Paces the repaints for the live value and caption; tests give it their clock.
    FramePacer &framePacer();
    // For tests: off, every paint draws the gauge's parts instead of copying the
    // layers it keeps, which must look the same.
    void setPaintsFromLayers(bool on);

signals:
    void PointerEventA();
    void PointerEventB();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    struct Pointer {
        double value = 0;
        int32_t visible = 1;
        int16_t decimals = 0;
        double from = 0;
        double to = 1;
        double width = 3;
        double bandStart = 0;
        double bandEnd = 0;
        bool operator==(const Pointer &) const = default;
    };
    std::array<Pointer, 4> pointers{};
    int16_t current = 0;
    double scaleMin = 0, scaleMax = 100;
    bool bandFlagA = false, bandFlagB = false;
    double layoutRatio = 0.5;
    int16_t layoutMode = 0;
    int16_t valueSettingA = 0, valueSettingB = 0;
    double value = 0;
    QString caption;
    int dragging = -1;

    struct Geometry {
        bool horizontal = true;
        QRectF track;
        std::array<int, 2> labelWidth{}; // the limit pointers' texts, 0 for a hidden one
        QRectF caption;                  // the reading with its unit
        double length() const;  // along the scale
        double breadth() const; // across the track
    };
    struct Hit {
        enum class Part { Mark, BandStart, BandEnd, WholeBand };
        int index = -1;
        Part part = Part::Mark;
        double offset = 0; // scale units between the grab point and what it moves
    };
    Hit grabbed;

    Geometry trackGeometry() const; // where the track lies and which way the scale runs, at this size
    struct GeometryKey { // what the track's layout is measured from
        QSize size;
        QFont font;
        double scaleMin = 0, scaleMax = 0;
        std::array<int32_t, 2> visible{}; // of the limit pointers, whose texts lie beside an upright track
        std::array<double, 2> value{};
        std::array<int16_t, 2> decimals{};
        bool operator==(const GeometryKey &) const = default;
    };
    GeometryKey geometryKey() const;
    Geometry measureGeometry() const;
    mutable GeometryKey measuredKey;
    mutable Geometry measured;
    mutable bool measuredOnce = false;
    double alongOf(const Geometry &g, double v) const;
    double valueAt(const Geometry &g, QPointF pos) const;
    QRectF spanRect(const Geometry &g, double a0, double a1, double c0, double c1) const;
    double markThickness(const Geometry &g, const Pointer &p) const;
    int dragDecimals(int index) const;
    QString pointerText(int index) const;
    Hit hitTest(QPointF pos) const;
    static void handleAcross(const Geometry &g, double from, double to, double &c0, double &c1);

    // Painting. The scale and the track change only with the size, the font, the
    // palette or the scale's ends, so they are drawn into images once for those.
    // The live value repaints only where its bar moves or changes colour, the
    // caption only above the track.
    FramePacer pacer{*this};
    struct ScaleKey { // what the scale layers are drawn from
        QSize size;
        qreal dpr = 0; // 0: not drawn yet
        QFont font;
        qint64 palette = 0;
        double scaleMin = 0, scaleMax = 0;
        QRectF track;
        bool horizontal = true;
        bool operator==(const ScaleKey &) const = default;
    };
    ScaleKey scaleKey(const Geometry &g, qreal dpr) const;
    static QImage layerImage(QSize logical, qreal dpr, QImage::Format format);
    struct ScaleLayers {
        QImage under; // window, track, scale labels and the tick marks away from the track
        QImage ticks; // the tick marks' ends on the track's edge, drawn over the band and the bar as before
        QPoint ticksAt;
        ScaleKey key;
    } scaleLayers;
    Geometry shownGeometry; // the geometry of the latest paint
    qreal shownDpr = 0;     // 0 until the first paint
    QRegion paintRegion;    // what the paint under way repaints
    std::unique_ptr<TextLayouts> texts; // the caption's and the limit labels' layouts, kept between paints
    bool repaints(const QRectF &area) const; // whether anything drawn in `area` shows in this paint
    struct LabelWidth { // the widest scale label of an upright gauge, for its layout
        QFont font;
        double lo = 0, hi = 0, step = 0;
        int dec = 0;
        int width = -1; // not measured yet
    };
    mutable LabelWidth labelWidth;
    int scaleLabelWidth(const QFontMetrics &fm, double lo, double hi, double step, int dec) const;
    bool alarmed() const;
    void paintScaleLayers(const Geometry &g, qreal dpr);
    QRect shownCaptionArea; // where the latest paint put the caption, with a pixel to spare

    // The value bar runs from its origin to the value, its end on a whole device
    // pixel (at the scale's ends, on the end itself), so that a value that moves
    // within a pixel changes nothing on screen.
    struct BarSpan {
        int side = 0;               // +1 toward the scale's high end, -1 toward its low end, 0 no bar
        double origin = 0, end = 0; // along the scale, widget pixels
        bool alarmed = false;
        bool operator==(const BarSpan &) const = default;
    };
    BarSpan barSpan(const Geometry &g, qreal dpr) const;

    // The gauge is drawn in layers kept between paints: everything but the bar and
    // the caption, the same with the bar across the whole of one side of its origin
    // (per side and colour), and the caption's line for each recent reading. A paint
    // copies each pixel from the layer that shows it, so a live frame costs a few
    // copies. Where anything but the window lies under the caption, the gauge is drawn
    // directly, as the layers are.
    struct LayersKey { // what the layers are drawn from: the scale layers and what lies over them
        ScaleKey scale;
        std::array<Pointer, 4> pointers{};
        double layoutRatio = 0;
        bool bandFlagA = false, bandFlagB = false;
        int16_t layoutMode = 0;
        int dragging = -1;
        bool operator==(const LayersKey &) const = default;
    };
    struct CaptionLine {
        QString text;
        QImage image;
        uint64_t used = 0;
    };
    struct Layers {
        bool used = true;
        LayersKey key; // of a pixel ratio of 0 until drawn
        QImage bare;
        std::array<QImage, 4> bars; // [high end, low end] x [calm, alarmed]; drawn when first needed
        QRect barsAt;               // where the bar layers lie, widget coordinates
        bool captionApart = false;  // nothing but the window lies under the caption's line
        std::vector<CaptionLine> captions;
        uint64_t clock = 0;
    } layers;
    LayersKey layersKey(const Geometry &g, qreal dpr) const;
    bool paintFromLayers(QPainter &p, const Geometry &g, qreal dpr);
    void drawLayers(const LayersKey &key, const Geometry &g, qreal dpr);
    QImage drawnWhole(const Geometry &g, qreal dpr, const BarSpan &bar); // all of the gauge but the caption
    const QImage &barLayer(const BarSpan &bar, const Geometry &g, qreal dpr);
    const QImage &captionLine(const Geometry &g, qreal dpr);
    // Draws the gauge back to front into `p`, with `bar` and, when asked, the caption.
    void paintParts(QPainter &p, const Geometry &g, qreal dpr, const BarSpan &bar, bool withCaption);

    void paintCaption(QPainter &p, const Geometry &g) const;
    void paintBand(QPainter &p, const Geometry &g, qreal dpr) const;
    void paintValueBar(QPainter &p, const Geometry &g, qreal dpr, const BarSpan &bar) const;
    void paintLimitPointer(QPainter &p, const Geometry &g, qreal dpr, int index) const;
    void paintLimitLabel(QPainter &p, const Geometry &g, int index, double along, double headSize) const;
    void paintBandHandle(QPainter &p, const Geometry &g, qreal dpr, int index) const;
};

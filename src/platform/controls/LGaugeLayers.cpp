// The limits gauge drawn from the layers it keeps between paints.
#include "platform/controls/ImageCopy.h"
#include "platform/controls/LGauge.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr size_t CaptionLines = 8; // the recent readings a live caption comes back to

QRect toDevice(const QRect &r, int unit) { return QRect(r.topLeft() * unit, r.size() * unit); }

bool sameRows(const QImage &a, const QImage &b, const QRect &area) {
    const QRect r = area & a.rect() & b.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        if (std::memcmp(a.constScanLine(y) + r.left() * 4, b.constScanLine(y) + r.left() * 4, size_t(r.width()) * 4) != 0)
            return false;
    return true;
}

// `part` (device pixels of the widget) from `image`, whose first pixel lies at `origin`.
void copyPart(QPainter &p, const QImage &image, QPoint origin, const QRect &part, qreal dpr) {
    copyImageRect(p, QPointF(part.topLeft()) / dpr, image, part.translated(-origin), dpr);
}

} // namespace

void LGauge::setPaintsFromLayers(bool on) {
    layers.used = on;
    update();
}

LGauge::LayersKey LGauge::layersKey(const Geometry &g, qreal dpr) const {
    return LayersKey{scaleKey(g, dpr), pointers, layoutRatio, bandFlagA, bandFlagB, layoutMode, dragging};
}

// Drawn whole, with `bar` and without the caption: a shape cut by an image's edge
// comes out a shade apart from one drawn in full.
QImage LGauge::drawnWhole(const Geometry &g, qreal dpr, const BarSpan &bar) {
    const QRegion painting = std::exchange(paintRegion, QRegion(rect()));
    QImage image = layerImage(size(), dpr, QImage::Format_RGB32);
    {
        QPainter p(&image);
        paintParts(p, g, dpr, bar, false);
    }
    paintRegion = painting;
    return image;
}

void LGauge::drawLayers(const LayersKey &key, const Geometry &g, qreal dpr) {
    layers.key = key;
    for (QImage &bar : layers.bars)
        bar = QImage();
    layers.captions.clear();
    layers.bare = drawnWhole(g, dpr, BarSpan{});
    layers.barsAt = g.track.toAlignedRect().adjusted(-2, -2, 2, 2) & rect();
    // The caption is drawn right over the window: anything else there is drawn after it.
    const int unit = static_cast<int>(dpr);
    layers.captionApart = !shownCaptionArea.intersects(layers.barsAt) &&
                          sameRows(layers.bare, scaleLayers.under, toDevice(shownCaptionArea, unit));
}

// The bar across the whole of its side of the origin, in its colour; over its
// length the same as a bar that ends anywhere on that side.
const QImage &LGauge::barLayer(const BarSpan &bar, const Geometry &g, qreal dpr) {
    QImage &image = layers.bars[size_t((bar.side > 0 ? 0 : 2) + (bar.alarmed ? 1 : 0))];
    if (image.isNull()) {
        BarSpan whole = bar;
        whole.end = alongOf(g, bar.side > 0 ? std::max(scaleMin, scaleMax) : std::min(scaleMin, scaleMax));
        const int unit = static_cast<int>(dpr);
        image = drawnWhole(g, dpr, whole).copy(toDevice(layers.barsAt, unit));
    }
    return image;
}

// The caption's line: the window under it and the reading.
const QImage &LGauge::captionLine(const Geometry &g, qreal dpr) {
    ++layers.clock;
    for (CaptionLine &line : layers.captions)
        if (line.text == caption) {
            line.used = layers.clock;
            return line.image;
        }
    CaptionLine *line = nullptr;
    if (layers.captions.size() < CaptionLines)
        line = &layers.captions.emplace_back();
    else
        line = &*std::min_element(layers.captions.begin(), layers.captions.end(),
                                  [](const CaptionLine &a, const CaptionLine &b) { return a.used < b.used; });
    line->text = caption;
    line->used = layers.clock;
    const QRect at = shownCaptionArea;
    line->image = layerImage(at.size(), dpr, QImage::Format_RGB32);
    const QRegion painting = std::exchange(paintRegion, QRegion(at));
    QPainter p(&line->image);
    p.translate(-at.topLeft());
    p.setRenderHint(QPainter::Antialiasing); // as the gauge's other parts are drawn
    p.drawImage(QPointF(0, 0), scaleLayers.under);
    paintCaption(p, g);
    paintRegion = painting;
    return line->image;
}

// Each pixel of the paint from the layer that shows it: the caption's line, the
// bar layer from the bar's end toward its origin, the bare gauge elsewhere.
// The layers are cut on whole pixels, so a fractional pixel ratio draws directly.
bool LGauge::paintFromLayers(QPainter &p, const Geometry &g, qreal dpr) {
    const int unit = static_cast<int>(dpr);
    if (!layers.used || unit < 1 || unit != dpr || shownCaptionArea.isEmpty())
        return false;
    const LayersKey key = layersKey(g, dpr);
    if (!(layers.key == key))
        drawLayers(key, g, dpr);
    if (!layers.captionApart)
        return false;

    const BarSpan bar = barSpan(g, dpr);
    const QImage *barImage = bar.side != 0 ? &barLayer(bar, g, dpr) : nullptr;
    const QRect barsAt = toDevice(layers.barsAt, unit);
    QRect fromBar = barsAt;
    if (barImage) {
        const int end = static_cast<int>(std::lround(bar.end * dpr));
        const bool originAfter = bar.origin > bar.end; // further right, or further down
        if (g.horizontal)
            originAfter ? fromBar.setLeft(std::max(fromBar.left(), end)) : fromBar.setRight(std::min(fromBar.right(), end - 1));
        else
            originAfter ? fromBar.setTop(std::max(fromBar.top(), end)) : fromBar.setBottom(std::min(fromBar.bottom(), end - 1));
    }
    const QImage *captionImage = caption.isEmpty() ? nullptr : &captionLine(g, dpr);
    const QRect captionAt = toDevice(shownCaptionArea, unit);

    for (const QRect &r : paintRegion) {
        const QRect part = toDevice(r, unit);
        const QRect inCaption = part & captionAt;
        if (inCaption != part)
            copyPart(p, layers.bare, QPoint(0, 0), part, dpr);
        if (barImage && part.intersects(fromBar))
            copyPart(p, *barImage, barsAt.topLeft(), part & fromBar, dpr);
        if (!inCaption.isEmpty()) {
            if (captionImage)
                copyPart(p, *captionImage, captionAt.topLeft(), inCaption, dpr);
            else if (inCaption == part)
                copyPart(p, layers.bare, QPoint(0, 0), inCaption, dpr);
        }
    }
    return true;
}

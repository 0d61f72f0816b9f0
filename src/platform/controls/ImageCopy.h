#pragma once
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSizeF>

// Copies `source` (device pixels) of `image` to `at` (widget coordinates), under a
// clip of the one rectangle it covers: a copy clipped to a region of several (what
// the paint under way repaints) goes through the paint engine's thread pool, which
// costs far more than the copy of rows that it is otherwise.
inline void copyImageRect(QPainter &p, QPointF at, const QImage &image, const QRect &source, qreal dpr) {
    const QRectF target(at, QSizeF(source.size()) / dpr);
    p.setClipRect(target.toAlignedRect());
    p.drawImage(target, image, QRectF(source));
    p.setClipping(false);
}

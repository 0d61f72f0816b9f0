#pragma once
#include <QFont>
#include <QPaintDevice>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <QTextLayout>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

// Texts laid out once for their font and drawn as QPainter::drawText(rect, flags,
// text) draws them, to the pixel: the same layout steps, the same offsets. Shaping
// a text costs far more than drawing it, and a live caption comes back to the
// few readings the value wanders between. Left or centred, one line, as the gauge
// draws them.
class TextLayouts {
public:
    explicit TextLayouts(const QPaintDevice &device) : device(device) {}

    void draw(QPainter &p, const QFont &font, const QRectF &r, int flags, const QString &text) {
        if (text.isEmpty())
            return; // drawText draws nothing either
        const Entry &e = entry(font, text, p.layoutDirection());
        const QTextLine line = e.layout->lineAt(0);
        const double yoff = (flags & Qt::AlignVCenter) ? (r.height() - e.height) / 2 : 0;
        const double boundsX = (flags & Qt::AlignHCenter) ? (r.width() - e.width) / 2 : 0;
        // Beyond its rectangle a text is cut at the rectangle's edge.
        const bool cut = !r.contains(QRectF(r.x() + boundsX, r.y() + yoff, e.width, e.height));
        if (cut) {
            p.save();
            p.setClipRect(r, Qt::IntersectClip);
        }
        const double xoff = (flags & Qt::AlignHCenter) ? (r.width() - line.horizontalAdvance()) / 2 : 0;
        line.draw(&p, QPointF(r.x() + xoff, r.y() + yoff));
        if (cut)
            p.restore();
    }

private:
    struct Entry {
        QString text;
        QFont font;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        int dpi = 0; // the device's, which the font is measured at
        std::unique_ptr<QTextLayout> layout;
        double width = 0, height = 0;
        uint64_t used = 0;
    };
    static constexpr size_t Capacity = 12; // the caption's recent readings and the two limit labels

    const Entry &entry(const QFont &font, const QString &text, Qt::LayoutDirection direction) {
        ++clock;
        const int dpi = device.logicalDpiY();
        for (Entry &e : entries)
            if (e.text == text && e.font == font && e.direction == direction && e.dpi == dpi) {
                e.used = clock;
                return e;
            }
        Entry *e = nullptr;
        if (entries.size() < Capacity) {
            e = &entries.emplace_back();
        } else {
            e = &*std::min_element(entries.begin(), entries.end(),
                                   [](const Entry &a, const Entry &b) { return a.used < b.used; });
        }
        e->text = text;
        e->font = font;
        e->direction = direction;
        e->dpi = dpi;
        e->used = clock;
        e->layout = std::make_unique<QTextLayout>(text, font, &device);
        QTextOption option;
        option.setTextDirection(direction);
        option.setAlignment(Qt::AlignLeft);
        option.setFlags(QTextOption::IncludeTrailingSpaces);
        e->layout->setTextOption(option);
        e->layout->setCacheEnabled(true);
        e->layout->beginLayout();
        QTextLine line = e->layout->createLine();
        line.setLineWidth(0x01000000);
        line.setPosition(QPointF(0, 0));
        e->height = line.ascent() + line.descent(); // not line.height(), which is rounded up
        e->width = line.naturalTextWidth();
        e->layout->endLayout();
        return *e;
    }

    const QPaintDevice &device;
    std::vector<Entry> entries;
    uint64_t clock = 0;
};

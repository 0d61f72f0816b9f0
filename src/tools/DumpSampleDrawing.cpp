/*
 * Paints the parts of a sample entry in one row of larger bold text and hangs the names below it,
 * each on its own line. The size hint and the painting both count the named parts, so a change to
 * the spacing of one must be matched in the other.
 */
#include "tools/DumpSampleDrawing.h"

#include <QPainter>

DumpSampleDrawing::DumpSampleDrawing(QVector<Part> parts, QWidget *parent)
    : QWidget(parent), parts(std::move(parts)) {
    setMinimumHeight(sizeHint().height());
}

QSize DumpSampleDrawing::sizeHint() const {
    const QFontMetrics fm(font());
    int named = 0;
    for (const Part &part : parts)
        named += !part.name.isEmpty();
    // One line per name plus two for the sample: two names at a line height of 16 give 16 * 4 + 8
    // = 72.
    return QSize(360, fm.height() * (named + 2) + 8);
}

void DumpSampleDrawing::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QFont big = font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    const QFontMetrics bigMetrics(big);
    const QFontMetrics small(font());
    const int sampleY = 4 + bigMetrics.ascent();
    int x = 10;
    // The leftmost name goes lowest, so no line crosses another part's name.
    int named = 0;
    for (const Part &part : parts)
        named += !part.name.isEmpty();
    int nameSlot = named - 1;
    for (const Part &part : parts) {
        p.setFont(big);
        p.setPen(palette().color(QPalette::WindowText));
        const int w = bigMetrics.horizontalAdvance(part.text);
        p.drawText(x, sampleY, part.text);
        if (!part.name.isEmpty()) {
            const int cx = x + w / 2;
            // Three named parts take slots 2, 1 and 0 from left to right; at a line height of 16
            // their baselines lie 54, 38 and 22 below the sample's.
            const int nameY = sampleY + 6 + small.height() * (1 + nameSlot);
            p.setPen(QPen(QColor(0, 0, 160), 1));
            p.drawLine(cx, sampleY + 3, cx, nameY - small.ascent());
            p.setFont(font());
            p.drawText(cx + 3, nameY, part.name);
            --nameSlot;
        }
        x += w + 4;
    }
}

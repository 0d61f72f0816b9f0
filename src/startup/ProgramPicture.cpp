/*
 * Paints the picture from code, with positions and sizes taken as fractions of the requested size,
 * so one routine serves both large pictures and small icons. The board and its traces go down
 * first, and the chip, thermometer and fan are painted over them. The helpers share one painter
 * and do not restore its pen, brush or font, so each sets what it needs.
 */
#include "startup/ProgramPicture.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {
void drawChip(QPainter &p, const QRectF &r) {
    const qreal pin = r.width() / 10;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(190, 190, 190));
    for (int i = 1; i < 5; ++i) {
        // Centres four pins on the fifths of the height: for a 100 by 100 body the pins are 10
        // wide and start 15, 35, 55 and 75 below the top.
        const qreal y = r.top() + r.height() * i / 5 - pin / 2;
        p.drawRect(QRectF(r.left() - pin, y, pin, pin));
        p.drawRect(QRectF(r.right(), y, pin, pin));
    }
    p.setBrush(QColor(40, 40, 48));
    p.drawRoundedRect(r, 2, 2);
    p.setPen(QColor(230, 230, 230));
    QFont f = p.font();
    // The floor of 6 keeps the label's pixel size above zero, as QFont requires, on the smallest
    // icons.
    f.setPixelSize(qMax(6, int(r.height() / 5)));
    f.setBold(true);
    p.setFont(f);
    p.drawText(r, Qt::AlignCenter, QStringLiteral("7440"));
}

void drawThermometer(QPainter &p, const QRectF &r) {
    const qreal w = r.width() / 3;
    // The tube runs half its width into the bulb, so no gap shows: in a 30 by 90 box it spans 0 to
    // 75 and the bulb 70 to 90.
    const QRectF tube(r.center().x() - w / 2, r.top(), w, r.height() - w * 1.5);
    const QRectF bulb(r.center().x() - w, r.bottom() - w * 2, w * 2, w * 2);
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(tube, w / 2, w / 2);
    p.setBrush(QColor(200, 30, 30));
    p.drawEllipse(bulb);
    p.setPen(Qt::NoPen);
    // Drawn after the bulb, and one unit longer than the tube, to cover the outline where the two
    // meet.
    p.drawRect(QRectF(tube.left() + w / 4, tube.top() + tube.height() * 0.35, w / 2, tube.height() * 0.65 + 1));
}

void drawFan(QPainter &p, const QPointF &c, qreal radius) {
    p.setPen(QPen(QColor(40, 60, 110), 1));
    p.setBrush(QColor(220, 228, 245));
    p.drawEllipse(c, radius, radius);
    p.setBrush(QColor(60, 90, 160));
    for (int i = 0; i < 4; ++i) {
        QPainterPath blade;
        const qreal a = qDegreesToRadians(90.0 * i);
        blade.moveTo(c);
        // Each blade curves from the hub to a point 0.9 radians (about 52 degrees) further round,
        // at 85% of the radius; blades start 90 degrees apart, which leaves gaps between them.
        blade.quadTo(c + QPointF(std::cos(a) * radius, std::sin(a) * radius),
                     c + QPointF(std::cos(a + 0.9) * radius * 0.85, std::sin(a + 0.9) * radius * 0.85));
        blade.closeSubpath();
        p.drawPath(blade);
    }
    p.setBrush(QColor(40, 40, 48));
    p.drawEllipse(c, radius / 5, radius / 5);
}
} // namespace

QPixmap programPicture(QSize size) {
    // A painter cannot work on an empty pixmap, so each side is raised to at least 8: 0 by 0
    // becomes 8 by 8.
    QPixmap pm(size.expandedTo(QSize(8, 8)));
    const QRectF r(pm.rect());
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient board(r.topLeft(), r.bottomRight());
    board.setColorAt(0, QColor(20, 110, 60));
    board.setColorAt(1, QColor(8, 60, 32));
    p.fillRect(r, board);

    // Traces.
    p.setPen(QPen(QColor(200, 170, 60, 170), qMax<qreal>(1, r.width() / 40)));
    for (int i = 1; i < 6; ++i) {
        const qreal x = r.width() * i / 6;
        p.drawLine(QPointF(x, 0), QPointF(x, r.height()));
    }

    const qreal side = qMin(r.width(), r.height()) * 0.55;
    const QRectF chip(r.center().x() - side / 2, r.height() * 0.38 - side / 2, side, side);
    drawChip(p, chip);
    drawThermometer(p, QRectF(r.width() * 0.12, r.height() * 0.62, r.width() * 0.25, r.height() * 0.3));
    drawFan(p, QPointF(r.width() * 0.68, r.height() * 0.78), qMin(r.width(), r.height()) * 0.2);
    // Painting must end before the pixmap is handed to the caller.
    p.end();
    return pm;
}

QIcon programIcon() {
    QIcon icon;
    for (int side : {16, 24, 32, 48, 64})
        icon.addPixmap(programPicture(QSize(side, side)));
    return icon;
}

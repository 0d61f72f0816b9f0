/*
 * Looks a button key up in a table of drawing functions and runs the matching one once per icon
 * size, collecting the results in one QIcon. The drawing functions know nothing of sizes: iconFor
 * sets the scale on the painter before it calls them. They paint back to front, so later shapes
 * cover earlier ones and the order of calls matters. They also leave the pen and brush changed,
 * which does not carry over because each pixmap gets its own painter.
 */
#include "platform/controls/Toolbar.h"
#include "platform/controls/ToolbarKeys.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

// The program's image list: a picture for each toolbar button, drawn on a
// 32-pixel grid and scaled to each size a toolbar asks for.

namespace {

const QColor Outline(0x30, 0x30, 0x38);

void drawSave(QPainter &p) { // a floppy disk
    QPainterPath body;
    body.moveTo(4, 4);
    body.lineTo(24, 4);
    // This step from (24,4) to (28,8) cuts off the disk's top right corner.
    body.lineTo(28, 8);
    body.lineTo(28, 28);
    body.lineTo(4, 28);
    body.closeSubpath();
    p.setPen(QPen(Outline, 1.2));
    p.setBrush(QColor(0x2F, 0x5F, 0xB0));
    p.drawPath(body);
    p.setBrush(QColor(0xE8, 0xE8, 0xE8));
    p.drawRect(QRectF(9, 4.5, 13, 8));
    p.setBrush(QColor(0x2F, 0x5F, 0xB0));
    p.drawRect(QRectF(17, 6, 3, 5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(8, 17, 16, 10));
    p.setPen(QPen(QColor(0x90, 0x90, 0x90), 1));
    for (int y : {20, 23})
        p.drawLine(QPointF(10, y), QPointF(22, y));
}

void drawGo(QPainter &p) { // a green start button
    p.setPen(QPen(QColor(0x10, 0x60, 0x10), 1.2));
    // The gradient's centre lies up and left of the button's centre (16,16), so the highlight sits
    // off-centre. Beyond the radius of 16 the last colour continues to the lower right edge.
    QRadialGradient g(QPointF(12, 11), 16);
    g.setColorAt(0, QColor(0x90, 0xF0, 0x90));
    g.setColorAt(1, QColor(0x10, 0x90, 0x20));
    p.setBrush(g);
    p.drawEllipse(QRectF(3, 3, 26, 26));
    QPainterPath play;
    play.moveTo(12, 9);
    play.lineTo(23, 16);
    play.lineTo(12, 23);
    play.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(play);
}

void drawReadWrite(QPainter &p) { // a register list with a pencil
    p.setPen(QPen(Outline, 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3, 3, 20, 26));
    // Five rows at a pitch of 4.5: the last starts at 25 and ends at 27.5, inside the page's lower
    // edge at 29.
    for (int i = 0; i < 5; ++i) {
        p.fillRect(QRectF(6, 7 + i * 4.5, 6, 2.5), QColor(0x30, 0x60, 0xC0));
        p.fillRect(QRectF(14, 7 + i * 4.5, 6, 2.5), QColor(0x80, 0x80, 0x80));
    }
    p.save();
    // Moving before turning makes (22,20) the pivot of the pencil. Its point, (0,8) in the turned
    // system, lands near (16.3,25.7), so the pencil points down and left onto the page.
    p.translate(22, 20);
    p.rotate(45);
    p.setBrush(QColor(0xF0, 0xC0, 0x30));
    p.drawRect(QRectF(-2.5, -11, 5, 15));
    QPainterPath tip;
    tip.moveTo(-2.5, 4);
    tip.lineTo(2.5, 4);
    tip.lineTo(0, 8);
    tip.closeSubpath();
    p.setBrush(QColor(0xF0, 0xD8, 0xB0));
    p.drawPath(tip);
    p.restore();
}

void drawControlPanel(QPainter &p) { // a dial meter
    p.setPen(QPen(Outline, 1.2));
    p.setBrush(QColor(0xF4, 0xF4, 0xF4));
    p.drawEllipse(QRectF(2, 4, 28, 28));
    p.setPen(QPen(QColor(0x20, 0xA0, 0x20), 3, Qt::SolidLine, Qt::FlatCap));
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. The green
    // arc covers 100 to 180 degrees, amber 55 to 100 and red 10 to 55, so the scale reads from
    // green at the left to red at the right. Flat caps keep each arc from running into its
    // neighbour.
    p.drawArc(QRectF(6, 8, 20, 20), 100 * 16, 80 * 16);
    p.setPen(QPen(QColor(0xE0, 0xA0, 0x10), 3, Qt::SolidLine, Qt::FlatCap));
    p.drawArc(QRectF(6, 8, 20, 20), 55 * 16, 45 * 16);
    p.setPen(QPen(QColor(0xD0, 0x20, 0x20), 3, Qt::SolidLine, Qt::FlatCap));
    p.drawArc(QRectF(6, 8, 20, 20), 10 * 16, 45 * 16);
    p.setPen(QPen(Outline, 2, Qt::SolidLine, Qt::RoundCap));
    // The needle starts at the arcs' common centre and points to 45 degrees, inside the red range.
    p.drawLine(QPointF(16, 18), QPointF(23, 11));
    p.setBrush(Outline);
    p.drawEllipse(QPointF(16, 18), 2, 2);
}

void drawBlock(QPainter &p) { // a row of bytes with arrows in and out
    p.setPen(QPen(Outline, 1));
    for (int i = 0; i < 4; ++i) {
        p.setBrush(i % 2 ? QColor(0x70, 0xA0, 0xE0) : QColor(0xA0, 0xC8, 0xF0));
        p.drawRect(QRectF(3 + i * 6.5, 12, 6.5, 8));
    }
    const auto arrow = [&](double y, bool right, const QColor &c) {
        p.setPen(QPen(c, 2));
        p.drawLine(QPointF(6, y), QPointF(26, y));
        QPainterPath head;
        // x is the arrow's tip and d leads from it back to the head's base. Pointing right, the
        // head spans 29 to 24 and the shaft ends at 26, hidden beneath it, so the tip stays sharp;
        // pointing left mirrors this.
        const double x = right ? 29 : 3, d = right ? -5 : 5;
        head.moveTo(x, y);
        head.lineTo(x + d, y - 3.5);
        head.lineTo(x + d, y + 3.5);
        head.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawPath(head);
    };
    arrow(6, true, QColor(0x20, 0x90, 0x20));
    arrow(26, false, QColor(0xC0, 0x30, 0x30));
}

void drawGpio(QPainter &p) { // a chip with its pins
    p.setPen(QPen(QColor(0xA0, 0xA0, 0xA0), 1));
    p.setBrush(QColor(0xC8, 0xC8, 0xC8));
    // One offset serves all four sides: pins start at 9, 13.5, 18 and 22.5. They end at the edges
    // of the body, which spans 7 to 25.
    for (int i = 0; i < 4; ++i) {
        p.drawRect(QRectF(9 + i * 4.5, 2, 2.5, 5));
        p.drawRect(QRectF(9 + i * 4.5, 25, 2.5, 5));
        p.drawRect(QRectF(2, 9 + i * 4.5, 5, 2.5));
        p.drawRect(QRectF(25, 9 + i * 4.5, 5, 2.5));
    }
    p.setPen(QPen(Outline, 1));
    p.setBrush(QColor(0x28, 0x28, 0x30));
    p.drawRoundedRect(QRectF(7, 7, 18, 18), 2, 2);
    p.setPen(QColor(0xF0, 0xF0, 0xF0));
    QFont f = p.font();
    // A pixel size is measured in the painter's units and so scales with the drawing, to 3.5
    // pixels in the 16-pixel icon.
    f.setPixelSize(7);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(7, 7, 18, 18), Qt::AlignCenter, QStringLiteral("I/O"));
}

void drawRegAccess(QPainter &p) { // a grid of hex cells
    p.setPen(QPen(Outline, 1));
    p.setBrush(QColor(0xFF, 0xF8, 0xD8));
    p.drawRect(QRectF(3, 5, 26, 22));
    p.setPen(QPen(QColor(0xB0, 0xA0, 0x70), 1));
    for (double x : {11.7, 20.3})
        p.drawLine(QPointF(x, 5), QPointF(x, 27));
    for (double y : {12.3, 19.7})
        p.drawLine(QPointF(3, y), QPointF(29, y));
    QFont f = p.font();
    f.setPixelSize(6);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0x20, 0x40, 0x90));
    const char *cells[] = {"3C", "41", "0F", "A5", "7E", "16", "FF", "00", "2D"};
    // Cells fill row by row, each a third of the 26 by 22 grid. Index 5 gives column 2, row 1, so
    // its text "16" is centred in the cell starting near (20.3,12.3).
    for (int i = 0; i < 9; ++i)
        p.drawText(QRectF(3 + (i % 3) * 8.67, 5 + (i / 3) * 7.33, 8.67, 7.33), Qt::AlignCenter,
                   QString::fromLatin1(cells[i]));
}

void drawErase(QPainter &p) { // an eraser over a memory chip
    p.setPen(QPen(Outline, 1));
    p.setBrush(QColor(0x30, 0x30, 0x38));
    p.drawRect(QRectF(3, 16, 20, 12));
    p.setBrush(QColor(0xC8, 0xC8, 0xC8));
    for (int i = 0; i < 4; ++i)
        p.drawRect(QRectF(5 + i * 5, 28, 2, 3));
    p.save();
    p.translate(20, 13);
    // A negative angle turns anticlockwise. The eraser's two parts meet at x = 3 in the turned
    // system, so they must share this transform.
    p.rotate(-35);
    p.setBrush(QColor(0xF0, 0x80, 0xA0));
    p.drawRect(QRectF(-9, -5, 12, 10));
    p.setBrush(QColor(0x40, 0x70, 0xD0));
    p.drawRect(QRectF(3, -5, 7, 10));
    p.restore();
}

void drawAbout(QPainter &p) { // the information sign
    p.setPen(QPen(QColor(0x10, 0x40, 0x90), 1.2));
    p.setBrush(QColor(0x30, 0x70, 0xD0));
    p.drawEllipse(QRectF(3, 3, 26, 26));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(16, 9.5), 2.2, 2.2);
    p.drawRoundedRect(QRectF(14, 13.5, 4, 11), 1, 1);
}

} // namespace

QIcon Toolbar::iconFor(const QString &key) {
    using Draw = void (*)(QPainter &);
    static const struct {
        const char *key;
        Draw draw;
    } Images[] = {
        {toolbarkey::Save1, drawSave},
        {toolbarkey::Go1, drawGo},
        {toolbarkey::ReadWrite1, drawReadWrite},
        {toolbarkey::ControlPanel1, drawControlPanel},
        {toolbarkey::BlockReadWrite, drawBlock},
        {toolbarkey::GPIO, drawGpio},
        {toolbarkey::RegAccess, drawRegAccess},
        {toolbarkey::EraseEEPROM, drawErase},
        {toolbarkey::About1, drawAbout},
    };
    for (const auto &image : Images) {
        // The comparison is case-sensitive and must match the whole key.
        if (key != QLatin1String(image.key))
            continue;
        QIcon icon;
        // Several drawn sizes let QIcon pick a close one instead of shrinking a single large
        // picture.
        for (int side : {16, 24, 32, 48}) {
            QPixmap pm(side, side);
            // A new pixmap's contents are undefined, so it is cleared before drawing.
            pm.fill(Qt::transparent);
            QPainter p(&pm);
            p.setRenderHint(QPainter::Antialiasing);
            // At side 16 the factor is 0.5, and a point at 28 lands on pixel 14.
            p.scale(side / 32.0, side / 32.0);
            image.draw(p);
            // Painting must be finished before the pixmap is handed to the icon.
            p.end();
            icon.addPixmap(pm);
        }
        return icon;
    }
    return QIcon();
}

/*
 * Draws a round lamp from a stored on/off state and reports left clicks. A click only raises the
 * signal and leaves the state alone, so the lamp changes only through setValue.
 */
#include "platform/controls/Toggle.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRadialGradient>

Toggle::Toggle(QWidget *parent) : QWidget(parent) {
    setMinimumSize(12, 12);
}

void Toggle::setValue(bool on) {
    // Setting the same value again asks for no repaint.
    if (lit == on)
        return;
    lit = on;
    pacer.changed();
}

bool Toggle::Value() const { return lit; }

void Toggle::setLitColour(const QColor &colour) {
    litColour = colour;
    update();
}

FramePacer &Toggle::framePacer() { return pacer; }

void Toggle::paintEvent(QPaintEvent *) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The 2 pixels taken off leave room for the outline, half of which falls outside the circle: a
    // 12-pixel widget gets a 10-pixel lamp starting at 1.
    const int side = qMax(4, qMin(width(), height()) - 2);
    const QRectF r((width() - side) / 2.0, (height() - side) / 2.0, side, side);
    QRadialGradient g(r.center() - QPointF(side * 0.18, side * 0.18), side * 0.6);
    if (lit) {
        g.setColorAt(0, litColour.lighter(180));
        g.setColorAt(0.5, litColour);
        g.setColorAt(1, litColour.darker(170));
    } else {
        g.setColorAt(0, QColor(0x70, 0x78, 0x70));
        g.setColorAt(0.6, QColor(0x30, 0x38, 0x30));
        g.setColorAt(1, QColor(0x18, 0x1C, 0x18));
    }
    p.setBrush(g);
    p.setPen(QPen(QColor(0x20, 0x20, 0x20), 1));
    p.drawEllipse(r);
}

void Toggle::mouseReleaseEvent(QMouseEvent *event) {
    // Releasing outside the lamp's rectangle cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Click();
    QWidget::mouseReleaseEvent(event);
}

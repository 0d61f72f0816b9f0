/*
 * Paints a bar filled to value over maximum with the percentage centred on it. The setters store
 * what they get and request a repaint; limits apply later, in shareDone, which feeds both the fill
 * and the text, so the two agree.
 */
#include "platform/controls/Percent.h"

#include <QPainter>
#include <cmath>

Percent::Percent(QWidget *parent) : QWidget(parent) { setMinimumHeight(16); }

void Percent::setValue(double v) {
    value = v;
    update();
}
double Percent::Value() const { return value; }

void Percent::setMax(double m) {
    maximum = m;
    update();
}
double Percent::Max() const { return maximum; }

void Percent::setDisplayFormat(const QString &printfFormat) {
    format = printfFormat;
    update();
}
QString Percent::DisplayFormat() const { return format; }

// A maximum of zero, below zero or NaN gives 0, as does a NaN or infinite value, so there is no
// division by zero. 30 of 80 gives 0.375; 90 of 80 is held at 1.
static double shareDone(double value, double maximum) {
    if (!(maximum > 0) || !std::isfinite(value))
        return 0;
    return qBound(0.0, value / maximum, 1.0);
}

// The bar shows the program's one display format; a format given at run time is
// never handed to printf.
QString Percent::text() const {
    return QString::asprintf("%0.1f %%", shareDone(value, maximum) * 100.0);
}

void Percent::paintEvent(QPaintEvent *) {
    QPainter p(this);
    const QRect r = rect().adjusted(0, 0, -1, -1);
    p.fillRect(r, palette().base());
    const int filled = static_cast<int>(std::lround(shareDone(value, maximum) * r.width()));
    p.fillRect(QRect(r.left(), r.top(), filled, r.height() + 1), QColor(0x1E, 0x5A, 0xC8));
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(r);
    // The text reads on both the filled and the empty part.
    const QString t = text();
    // The text is drawn twice, clipped at the fill's edge, so a digit across it changes colour
    // midway.
    p.setClipRect(QRect(r.left(), r.top(), filled, r.height() + 1));
    p.setPen(Qt::white);
    p.drawText(r, Qt::AlignCenter, t);
    p.setClipRect(QRect(r.left() + filled, r.top(), r.width() - filled + 1, r.height() + 1));
    p.setPen(palette().color(QPalette::Text));
    p.drawText(r, Qt::AlignCenter, t);
}

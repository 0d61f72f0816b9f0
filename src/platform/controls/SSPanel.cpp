/*
 * Lets QFrame draw the panel first, then writes any caption over it, centred at the top and inset
 * to clear the frame.
 */
#include "platform/controls/SSPanel.h"

#include <QPainter>

SSPanel::SSPanel(QWidget *parent) : QFrame(parent) { setFrameStyle(QFrame::Panel | QFrame::Raised); }

void SSPanel::setCaption(const QString &text) {
    caption = text;
    update();
}

QString SSPanel::Caption() const { return caption; }

void SSPanel::paintEvent(QPaintEvent *event) {
    QFrame::paintEvent(event);
    if (caption.isEmpty())
        return;
    QPainter p(this);
    p.drawText(rect().adjusted(6, 4, -6, -4), Qt::AlignTop | Qt::AlignHCenter, caption);
}

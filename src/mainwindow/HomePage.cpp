/*
 * Builds the start page and draws a line from each description up to the toolbar button it
 * explains. The constructor creates the labels, and setButtonAnchors later supplies the buttons
 * and installs the page as their event filter. Both anchorX and the label positions follow the
 * buttons, so layout changes, resizing and showing all go through placeDescriptions, and painting
 * asks anchorX again. Until the buttons are known, or if one is gone, evenly spaced default
 * positions are used.
 */
#include "mainwindow/HomePage.h"

#include "mainwindow/ToolbarButtons.h"
#include "platform/controls/NamedControl.h"
#include "startup/ProgramInfo.h"
#include "startup/ProgramPicture.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>

namespace {
// Labels and table entries are matched by index alone, so a button added to the table without
// raising the count must stop the build.
static_assert(ToolbarButtons.size() == HomePage::DescriptionCount);

constexpr int FirstRowTop = 22;
constexpr int RowStep = 34;
constexpr int RowHeight = 20;
constexpr int LabelGap = 14;   // between a line's corner and its description
constexpr int DefaultStep = 32; // anchor spacing before the toolbar is known
} // namespace

QString HomePage::descriptionKey(int index) { return QString::fromLatin1(ToolbarButtons[size_t(index)].key); }
QString HomePage::descriptionText(int index) { return QString::fromLatin1(ToolbarButtons[size_t(index)].description); }

HomePage::HomePage(QWidget *parent) : SSPanel(parent) {
    setObjectName(QStringLiteral("MainPanel"));

    for (int i = 0; i < DescriptionCount; ++i) {
        auto *l = new QLabel(descriptionText(i), this);
        l->setObjectName(controlArrayName("lblDescription", i));
        l->adjustSize();
        l->setAutoFillBackground(true); // the lines of later buttons pass behind it
        lblDescription[size_t(i)] = l;
    }

    // The block below the descriptions starts at 22 + 9 * 34 + 16 = 344, which puts the title at
    // 364.
    const int below = FirstRowTop + DescriptionCount * RowStep + 16;
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(24, below, 84, 150);
    // The picture is made to the label's size, so the geometry has to be set before this.
    Image1->setPixmap(programPicture(Image1->size()));

    lblTitle = new QLabel(ProgramTitle(), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont titleFont = lblTitle->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 2.0);
    titleFont.setBold(true);
    // The font must be in place before adjustSize, because the version label is positioned from
    // the title's final height.
    lblTitle->setFont(titleFont);
    lblTitle->move(128, below + 20);
    lblTitle->adjustSize();

    lblVersion = new QLabel(QStringLiteral("Version: Beta."), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setGeometry(130, below + 20 + lblTitle->height() + 8, 300, RowHeight);

    placeDescriptions();
}

void HomePage::setButtonAnchors(const QList<QWidget *> &buttons) {
    anchors.clear();
    for (QWidget *b : buttons) {
        // A null button is still appended, so that later buttons keep the index of their
        // description.
        anchors.append(b);
        if (b)
            b->installEventFilter(this);
    }
    placeDescriptions();
    update();
}

int HomePage::anchorX(int index) const {
    // The guarded pointer turns null when its button is destroyed. The position then falls back to
    // the default, for instance 24 + 3 * 32 = 120 for index 3.
    if (index < anchors.size() && anchors[index]) {
        QWidget *b = anchors[index];
        // Button and page share no closer ancestor than the window, so the point is converted
        // through window coordinates. If the button sits in another window, that conversion would
        // mean nothing and the default applies.
        const QPoint centre = b->mapTo(b->window(), b->rect().center());
        if (b->window() == window())
            return mapFrom(window(), centre).x();
    }
    return 24 + index * DefaultStep;
}

void HomePage::placeDescriptions() {
    for (int i = 0; i < DescriptionCount; ++i) {
        QLabel *l = lblDescription[size_t(i)];
        l->move(anchorX(i) + LabelGap, FirstRowTop + i * RowStep);
        l->resize(l->sizeHint().width(), RowHeight);
    }
}

void HomePage::resizeEvent(QResizeEvent *event) {
    SSPanel::resizeEvent(event);
    placeDescriptions();
}

// The toolbar may have been laid out while the page was hidden, so the positions are worked out
// again.
void HomePage::showEvent(QShowEvent *event) {
    SSPanel::showEvent(event);
    placeDescriptions();
}

bool HomePage::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize) {
        placeDescriptions();
        update();
    }
    // The event is only observed and passed on, so the button still handles its own move or
    // resize.
    return SSPanel::eventFilter(watched, event);
}

void HomePage::paintEvent(QPaintEvent *event) {
    SSPanel::paintEvent(event);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(palette().color(QPalette::Dark), 1));
    for (int i = 0; i < DescriptionCount; ++i) {
        const QLabel *l = lblDescription[size_t(i)];
        const int x = anchorX(i);
        const int y = l->geometry().center().y();
        // Runs down from the top edge to the middle of the label's row, then right to a dot 3
        // pixels short of the text. With a gap of 14 the horizontal part is 11 pixels long.
        p.drawLine(x, 0, x, y);
        p.drawLine(x, y, l->x() - 3, y);
        p.setBrush(palette().color(QPalette::Dark));
        p.drawEllipse(QPoint(l->x() - 3, y), 2, 2);
    }
}

#pragma once
#include "platform/controls/SSPanel.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <array>

class QLabel;

// The home page (MainPanel): the program's title, the version label, the
// picture and the nine descriptions, each joined by a drawn line to its
// toolbar button and set out in steps from left to right in button order.
class HomePage : public SSPanel {
    Q_OBJECT
public:
    explicit HomePage(QWidget *parent = nullptr);

    static constexpr int DescriptionCount = 9;
    // The toolbar key each description belongs to, in button order.
    static QString descriptionKey(int index);
    static QString descriptionText(int index);

    // The toolbar buttons the descriptions are joined to, in button order.
    void setButtonAnchors(const QList<QWidget *> &buttons);
    // Where the line of description `index` meets the top edge of the page.
    int anchorX(int index) const;

    QLabel *lblTitle = nullptr;
    QLabel *lblVersion = nullptr;
    QLabel *Image1 = nullptr;
    std::array<QLabel *, DescriptionCount> lblDescription{};

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    // Follows the buttons as the toolbar lays them out.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeDescriptions();
    QList<QPointer<QWidget>> anchors;
};

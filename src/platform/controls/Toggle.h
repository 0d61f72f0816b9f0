#pragma once
#include "platform/controls/FramePacer.h"

#include <QColor>
#include <QWidget>

// A status lamp: lit when Value is true, dark when false. Clicking raises Click.
class Toggle : public QWidget {
    Q_OBJECT
public:
    explicit Toggle(QWidget *parent = nullptr);
    void setValue(bool lit);
    bool Value() const;
    // The colour when lit; red by default, as the lamps show raised status bits.
    void setLitColour(const QColor &colour);
    // Paces the repaints for the value; tests give it their clock.
    FramePacer &framePacer();

signals:
    void Click();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool lit = false;
    QColor litColour = QColor(0xE0, 0x20, 0x20);
    FramePacer pacer{*this};
};

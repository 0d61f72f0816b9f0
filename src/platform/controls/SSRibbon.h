#pragma once
#include <QPushButton>

// A latching button: Value is true while it is pressed in. Every change of
// Value, by the user or by code, raises Click.
class SSRibbon : public QPushButton {
    Q_OBJECT
public:
    explicit SSRibbon(const QString &text = QString(), QWidget *parent = nullptr);
    void setValue(bool pressedIn);
    bool Value() const;

signals:
    void Click();
};

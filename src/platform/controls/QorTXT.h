#pragma once
#include "input/TypedValue.h"

#include <QLineEdit>
#include <QString>
#include <cstdint>

// One-line entry box for a number in hexadecimal or decimal. ValueChanged is
// raised by Enter (or Return) with the box's text, changed or not, so that
// entering the same value again is acted on; leaving the box raises it only
// when the text changed since the last commit. Setting Value or Text from the
// program raises nothing. KeyPress comes before a typed key is taken; the
// handler may change the key or set it to 0 to drop it.
class QorTXT : public QLineEdit {
    Q_OBJECT
public:
    using Base = typed::Base;
    explicit QorTXT(Base base = Base::Hexadecimal, const QString &initialText = QString(),
                    QWidget *parent = nullptr);

    Base NumberBase() const;
    // The number in the box; 0 for an empty or unparsable box.
    double Value() const;
    void setValue(double v); // shows it in the box's base, raises nothing
    QString Text() const;
    void setText(const QString &t); // raises nothing
    void setDisplaySetting(bool on);
    bool DisplaySetting() const;
    // A visible refusal (red frame and the reason as tool tip) until cleared.
    void setRefused(const QString &reason);
    void clearRefused();
    bool isRefused() const;

signals:
    void ValueChanged(const QString &text);
    void KeyPress(int16_t &KeyAscii);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    // Raises ValueChanged; `evenIfUnchanged` for Enter, not for leaving the box.
    void commit(bool evenIfUnchanged);
    Base base;
    QString committed;
    bool display = false;
    bool refused = false;
};

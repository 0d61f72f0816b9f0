#include "platform/controls/SSRibbon.h"

SSRibbon::SSRibbon(const QString &text, QWidget *parent) : QPushButton(text, parent) {
    setCheckable(true);
    // toggled fires for the user's press and for setChecked from code alike.
    connect(this, &QPushButton::toggled, this, [this] { emit Click(); });
}

void SSRibbon::setValue(bool pressedIn) { setChecked(pressedIn); }

bool SSRibbon::Value() const { return isChecked(); }

#pragma once
#include "platform/controls/SSPanel.h"

// The home page (MainPanel): title, version label, picture and the nine
// descriptions joined to their toolbar buttons.
class HomePage : public SSPanel {
    Q_OBJECT
public:
    explicit HomePage(QWidget *parent = nullptr);
};

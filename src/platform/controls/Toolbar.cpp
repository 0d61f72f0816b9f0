/*
 * Builds a fixed, icon-only bar in which one key string ties together the action, its button and
 * the signal. A user's press and click() both go through the action's triggered signal, so both
 * end in ButtonClick.
 */
#include "platform/controls/Toolbar.h"

#include <QAction>
#include <QToolButton>

Toolbar::Toolbar(QWidget *parent) : QToolBar(parent) {
    setMovable(false);
    setFloatable(false);
    setIconSize(QSize(32, 32));
    setToolButtonStyle(Qt::ToolButtonIconOnly);
}

void Toolbar::addButton(const QString &key, const QString &toolTip, const QIcon &icon) {
    QAction *action = addAction(icon, QString());
    action->setObjectName(key);
    action->setToolTip(toolTip);
    if (QWidget *button = widgetForAction(action)) {
        button->setObjectName(key);
        // The buttons show only icons: a screen reader names each by its tool tip.
        button->setAccessibleName(toolTip);
    }
    connect(action, &QAction::triggered, this, [this, key] { emit ButtonClick(key); });
}

void Toolbar::click(const QString &key) {
    // The first action with the key wins; an unknown key does nothing.
    for (QAction *action : actions()) {
        if (action->objectName() == key) {
            action->trigger();
            return;
        }
    }
}

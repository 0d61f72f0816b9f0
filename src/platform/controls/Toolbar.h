#pragma once
#include <QIcon>
#include <QString>
#include <QToolBar>

// A toolbar whose buttons are identified by key strings; a press raises
// ButtonClick(key). Each button's objectName is its key.
class Toolbar : public QToolBar {
    Q_OBJECT
public:
    explicit Toolbar(QWidget *parent = nullptr);
    // Adds a button with its key, tool tip and icon (an icon of the image list).
    void addButton(const QString &key, const QString &toolTip, const QIcon &icon);
    void click(const QString &key); // as if the user pressed it

    // The program's image list (ToolbarIcons.cpp): the icon drawn for a button key
    // (platform/controls/ToolbarKeys.h), an empty icon for others.
    static QIcon iconFor(const QString &key);

signals:
    void ButtonClick(const QString &key);
};

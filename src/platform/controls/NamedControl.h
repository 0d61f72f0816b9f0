#pragma once
#include <QAnyStringView>
#include <QPushButton>
#include <QString>
#include <utility>

// Every control carries its name as its objectName.

// The name of element `index` of a control array: "Name(Index)".
inline QString controlArrayName(QAnyStringView name, int index) {
    return QStringLiteral("%1(%2)").arg(name.toString()).arg(index);
}

// A new control of type Control, made with `args` and named `name`.
template <class Control, class... Args>
Control *namedControl(QAnyStringView name, Args &&...args) {
    auto *control = new Control(std::forward<Args>(args)...);
    control->setObjectName(name);
    return control;
}

// A named push button that Enter in an entry box never presses.
inline QPushButton *commandButton(QAnyStringView name, const QString &text, QWidget *parent) {
    auto *button = namedControl<QPushButton>(name, text, parent);
    button->setAutoDefault(false);
    return button;
}

#pragma once
#include <QString>
#include <functional>

class QWidget;

// The file dialog: FileName to start with, a filter in the "Text Files (*.txt)|*.txt"
// form, ShowSave() returns false when cancelled. Tests replace the dialog
// with `chooser`, which gets the starting name and returns the chosen one
// (empty for a cancel).
class CommonDialog {
public:
    QString FileName;
    QString Filter;
    QString DialogTitle;
    std::function<QString(const QString &startName)> chooser;

    bool ShowSave(QWidget *parent);
};

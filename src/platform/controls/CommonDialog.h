#pragma once
#include <QString>
#include <functional>

class QWidget;

// The file dialog: FileName to start with, opened in InitDir, a filter in the
// "Text Files (*.txt)|*.txt" form, ShowSave() returns false when cancelled.
// Tests replace the dialog with `chooser`, which gets the starting name and
// returns the chosen one (empty for a cancel).
class CommonDialog {
public:
    QString FileName;
    QString InitDir; // the folder the dialog opens in; a FileName with a folder of its own wins
    QString Filter;
    QString DialogTitle;
    std::function<QString(const QString &startName)> chooser;

    bool ShowSave(QWidget *parent);
};

#pragma once
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <functional>

// Answers modal windows from a test: the action runs on the next modal window
// that becomes active while the code under test waits in its exec().
namespace modal {

// Runs `action` on the next modal window that opens (one that is not already
// open when this is called). Returns at once; the action runs from the event loop.
void onNext(std::function<void(QWidget *)> action);
// Presses the button with this objectName (or, failing that, this text) on the next modal window.
void pressOnNext(const QString &button);
// Records the next modal window's title and text (QMessageBox or the program's
// message box) into the given strings, then presses `button` on it.
void readAndPressOnNext(QString *title, QString *text, const QString &button);
// Clicks a button found by objectName or text inside `window`; false when none matches.
bool press(QWidget *window, const QString &button);
// Modal windows answered so far since the test started.
int answered();

// Answers every modal box that opens while it lives (OK, or its close box),
// noting title and text; `beforeAnswer` runs while the box is still open.
struct Watch {
    Watch();
    int answered() const { return int(titles.size()); }
    QTimer timer;
    QStringList titles;
    QStringList texts;
    std::function<void()> beforeAnswer;
};

} // namespace modal

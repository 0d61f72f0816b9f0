/*
 * Answers modal windows by polling QApplication::activeModalWidget() from timers, which keep
 * firing in the nested event loop while exec() blocks the test. onNext() handles one window and
 * then stops; pressOnNext() and readAndPressOnNext() build on it and on press(). Watch polls on
 * its own timer until it is destroyed and keeps its count apart from answered().
 */
#include "ModalAnswer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

namespace modal {
namespace {
int answeredCount = 0;

// Re-arms itself by 1 ms one-shot timers until a window other than previous is active. It gives up
// silently after 20000 retries, so a test learns of a missing window only through its own checks.
void poll(QPointer<QWidget> previous, std::function<void(QWidget *)> action, int triesLeft) {
    QWidget *w = QApplication::activeModalWidget();
    if (w && w != previous.data()) {
        ++answeredCount;
        action(w);
        return;
    }
    if (triesLeft <= 0)
        return;
    QTimer::singleShot(1, qApp, [previous, action, triesLeft] { poll(previous, action, triesLeft - 1); });
}
} // namespace

void onNext(std::function<void(QWidget *)> action) {
    // Taken now, not in the timer, so a window that opens before the first poll still counts as
    // new.
    QPointer<QWidget> previous = QApplication::activeModalWidget();
    QTimer::singleShot(0, qApp, [previous, action] { poll(previous, action, 20000); });
}

bool press(QWidget *window, const QString &button) {
    const auto buttons = window->findChildren<QAbstractButton *>();
    for (QAbstractButton *b : buttons)
        if (b->objectName() == button && b->isEnabled()) {
            b->click();
            return true;
        }
    for (QAbstractButton *b : buttons)
        if (b->text().remove(QLatin1Char('&')) == button && b->isEnabled()) {
            b->click();
            return true;
        }
    return false;
}

void pressOnNext(const QString &button) {
    onNext([button](QWidget *w) {
        if (!press(w, button))
            w->close();
    });
}

void readAndPressOnNext(QString *title, QString *text, const QString &button) {
    onNext([=](QWidget *w) {
        if (title)
            *title = w->windowTitle();
        if (text) {
            if (auto *box = qobject_cast<QMessageBox *>(w))
                *text = box->text();
            else if (auto *label = w->findChild<QLabel *>(QStringLiteral("MessageLBL")))
                *text = label->text();
        }
        if (!press(w, button))
            w->close();
    });
}

int answered() { return answeredCount; }

Watch::Watch() {
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [this] {
        QWidget *box = QApplication::activeModalWidget();
        if (!box || !box->isVisible())
            return;
        titles << box->windowTitle();
        auto *label = box->findChild<QLabel *>(QStringLiteral("MessageLBL"));
        // Added even without the label, so titles and texts share their indexes.
        texts << (label ? label->text() : QString());
        if (beforeAnswer)
            beforeAnswer();
        if (!press(box, QStringLiteral("OKCMD")))
            box->close();
    });
    timer.start();
}

} // namespace modal

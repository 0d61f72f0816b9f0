#pragma once
#include "platform/Error.h"

#include <QMessageBox>
#include <QString>
#include <optional>
#include <utility>

// The wizard's failures are shown in the system message box: the main window,
// where other failures are reported, is not on screen while the wizard is.
inline void showWizardFailure(QWidget *parent, const QString &what, const QString &detail) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"),
                    detail.isEmpty() ? what : what + QLatin1Char('\n') + detail, QMessageBox::Ok, parent);
    box.exec();
}

template <class F>
void wizardGuarded(QWidget *parent, const QString &what, F &&f) noexcept {
    const std::optional<QString> detail = failureOf(std::forward<F>(f));
    if (!detail)
        return;
    try {
        showWizardFailure(parent, what, *detail);
    } catch (...) {
    }
}

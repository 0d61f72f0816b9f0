#pragma once
#include "device/ProgramError.h"
#include "platform/portio/PortIOError.h"

#include <QMessageBox>
#include <QString>
#include <exception>

inline QString failureText(const std::exception &e) {
    if (auto *io = dynamic_cast<const PortIOError *>(&e))
        return io->message();
    if (auto *own = dynamic_cast<const ProgramError *>(&e))
        return own->message();
    return QString::fromLocal8Bit(e.what());
}

// The wizard's failures are shown in the system message box: the main window,
// where other failures are reported, is not on screen while the wizard is.
inline void showWizardFailure(QWidget *parent, const QString &what, const QString &detail) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"),
                    detail.isEmpty() ? what : what + QLatin1Char('\n') + detail, QMessageBox::Ok, parent);
    box.exec();
}

template <class F>
void wizardGuarded(QWidget *parent, const QString &what, F &&f) noexcept {
    QString detail;
    try {
        f();
        return;
    } catch (const std::exception &e) {
        detail = failureText(e);
    } catch (...) {
        detail = QStringLiteral("unknown error");
    }
    try {
        showWizardFailure(parent, what, detail);
    } catch (...) {
    }
}

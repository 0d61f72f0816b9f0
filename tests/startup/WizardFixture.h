#pragma once
#include "ModalAnswer.h"
#include "TestProgram.h"
#include "mainwindow/MainForm.h"
#include "platform/controls/PlatformMapping.h"
#include "startup/InitForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStringList>

// The wizard as main() starts it, on its own bench.
struct WizardFixture {
    TestProgram t;
    QPointer<InitForm> w;

    explicit WizardFixture(std::unique_ptr<SimBench> bench = nullptr, bool load = true) : t(std::move(bench)) {
        w = new InitForm(t.program);
        w->setAttribute(Qt::WA_DeleteOnClose);
        t.program.initForm = w;
        if (load)
            w->Form_Load();
        w->show();
    }

    // 1..4 for the one panel in view, 0 when none or several are. A panel in
    // view stands at its place and is shown; every other one is moved aside and hidden.
    int shownPanel() const {
        const QFrame *panels[] = {w->WelcomePanel, w->SeclectComsMediumPanel, w->SearchingPanel,
                                  w->SearchResultsPanel};
        int shown = 0;
        for (int i = 0; i < 4; ++i) {
            if (panels[i]->x() == twips(1320) && !panels[i]->isHidden()) {
                if (shown)
                    return 0;
                shown = i + 1;
            } else if (panels[i]->x() != twips(-5000) || !panels[i]->isHidden()) {
                return 0;
            }
        }
        return shown;
    }

    // Enabled buttons as "Cancel Back Next Finish" letters, e.g. "CBN-".
    QString buttons() const {
        QString s;
        s += w->CancelCMD->isEnabled() ? 'C' : '-';
        s += w->BackCMD->isEnabled() ? 'B' : '-';
        s += w->NextCMD->isEnabled() ? 'N' : '-';
        s += w->FinishCMD->isEnabled() ? 'F' : '-';
        return s;
    }

    void next() { w->NextCMD->click(); }
    void back() { w->BackCMD->click(); }

    // From the welcome panel: ticks the media and runs the search.
    void search(bool printerPort = true, bool smbus = true) {
        if (w->CurrentPanel == 1)
            next();
        w->PPCheck->setChecked(printerPort);
        w->SMBusCheck->setChecked(smbus);
        next();
    }

    QStringList lines() const {
        QStringList out;
        for (int i = 0; i < w->SearchResultsLIST->count(); ++i)
            out << w->SearchResultsLIST->item(i)->text();
        return out;
    }

    // Lets windows closed with deletion go.
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

inline QString printerLine(const QString &address7, const QString &port, int n) {
    return QStringLiteral("Found an QRX7440 at:%1h, on printer port:%2h").arg(address7, port) +
           QString(50, QLatin1Char(' ')) + QStringLiteral("Printer %1").arg(n);
}

inline QString smbusLine(const QString &address7) {
    return QStringLiteral("An QRX7440 was found at:%1h, on the SMBus").arg(address7) +
           QString(98, QLatin1Char(' ')) + QStringLiteral("SMBus") + address7;
}

// Records the next system message box (title, text, icon) and presses its OK.
struct MessageBoxSeen {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool seen = false;
    void armOnNext() {
        modal::onNext([this](QWidget *window) {
            if (auto *box = qobject_cast<QMessageBox *>(window)) {
                seen = true;
                title = box->windowTitle();
                text = box->text();
                icon = box->icon();
            }
            if (!modal::press(window, QStringLiteral("OK")))
                window->close();
        });
    }
};

#include "startup/MsgBoxFRM.h"

#include "platform/controls/PlatformMapping.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

MsgBoxFRM::MsgBoxFRM(Program &, QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("MsgBoxFRM"));
    setWindowTitle(QStringLiteral("Message Box"));
    setFixedSize(twips(3435), twips(1215));

    // Created in tab order: Cancel, OK, the message.
    CancelCMD = new QPushButton(QStringLiteral("Cancel"), this);
    CancelCMD->setObjectName(QStringLiteral("CancelCMD"));
    CancelCMD->setGeometry(twipsRect(2400, 840, 975, 375));
    OKCMD = new QPushButton(QStringLiteral("OK"), this);
    OKCMD->setObjectName(QStringLiteral("OKCMD"));
    OKCMD->setGeometry(twipsRect(1440, 840, 975, 375));
    MessageLBL = new QLabel(QStringLiteral("MessageText"), this);
    MessageLBL->setObjectName(QStringLiteral("MessageLBL"));
    MessageLBL->setGeometry(twipsRect(120, 120, 3135, 615));
    MessageLBL->setWordWrap(true);
    MessageLBL->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTabOrder(CancelCMD, OKCMD);

    connect(OKCMD, &QPushButton::clicked, this, [this] { OKCMD_Click(); });
    connect(CancelCMD, &QPushButton::clicked, this, [this] { CancelCMD_Click(); });
}

void MsgBoxFRM::answer(uint8_t response) {
    if (answered)
        return;
    answered = true;
    emit UserResponse(response);
    done(response == 1 ? Accepted : Rejected);
}

void MsgBoxFRM::OKCMD_Click() { answer(1); }
void MsgBoxFRM::CancelCMD_Click() { answer(0); }

bool MsgBoxFRM::Form_QueryUnload() {
    answer(0);
    return true;
}

void MsgBoxFRM::reject() { Form_QueryUnload(); }

void MsgBoxFRM::closeEvent(QCloseEvent *event) {
    // The box only hides; the caller deletes it once its call returns.
    if (Form_QueryUnload())
        event->ignore();
    else
        event->accept();
}

#include "startup/MsgBoxFRM.h"

#include "platform/controls/PlatformMapping.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

namespace {
constexpr int ClientWidth = 3435;
constexpr int ClientHeight = 1215;
constexpr int MessageHeight = 615;
constexpr int ButtonsTop = 840;
} // namespace

MsgBoxFRM::MsgBoxFRM(Program &, QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("MsgBoxFRM"));
    setWindowTitle(QStringLiteral("Message Box"));
    setFixedSize(twips(ClientWidth), twips(ClientHeight));

    // Created in tab order: Cancel, OK, the message.
    CancelCMD = new QPushButton(QStringLiteral("Cancel"), this);
    CancelCMD->setObjectName(QStringLiteral("CancelCMD"));
    CancelCMD->setGeometry(twipsRect(2400, ButtonsTop, 975, 375));
    OKCMD = new QPushButton(QStringLiteral("OK"), this);
    OKCMD->setObjectName(QStringLiteral("OKCMD"));
    OKCMD->setGeometry(twipsRect(1440, ButtonsTop, 975, 375));
    MessageLBL = new QLabel(QStringLiteral("MessageText"), this);
    MessageLBL->setObjectName(QStringLiteral("MessageLBL"));
    MessageLBL->setGeometry(twipsRect(120, 120, 3135, MessageHeight));
    MessageLBL->setWordWrap(true);
    MessageLBL->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTabOrder(CancelCMD, OKCMD);

    connect(OKCMD, &QPushButton::clicked, this, [this] { OKCMD_Click(); });
    connect(CancelCMD, &QPushButton::clicked, this, [this] { CancelCMD_Click(); });
}

void MsgBoxFRM::fitMessage() {
    // The label is a pixel or so short of three lines in common fonts, which
    // clips the last line's descenders: a message that needs more room gets it,
    // and the buttons and the box move down by as much.
    const int needed = MessageLBL->heightForWidth(MessageLBL->width());
    const int extra = qMax(0, needed - twips(MessageHeight));
    MessageLBL->resize(MessageLBL->width(), twips(MessageHeight) + extra);
    OKCMD->move(OKCMD->x(), twips(ButtonsTop) + extra);
    CancelCMD->move(CancelCMD->x(), twips(ButtonsTop) + extra);
    setFixedSize(twips(ClientWidth), twips(ClientHeight) + extra);
}

void MsgBoxFRM::showEvent(QShowEvent *event) {
    fitMessage();
    QDialog::showEvent(event);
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

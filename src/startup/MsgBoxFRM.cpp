#include "startup/MsgBoxFRM.h"

MsgBoxFRM::MsgBoxFRM(Program &program, QWidget *parent) : QDialog(parent), program(program) {
    setObjectName(QStringLiteral("MsgBoxFRM"));
}

#include "startup/InitForm.h"

InitForm::InitForm(Program &program, QWidget *parent) : QDialog(parent), program(program) {
    setObjectName(QStringLiteral("InitForm"));
}

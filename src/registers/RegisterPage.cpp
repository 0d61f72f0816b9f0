#include "registers/RegisterPage.h"

RegisterPage::RegisterPage(MainForm &form, Program &program) : form(form), program(program) {
    setObjectName(QStringLiteral("ReadWritePanel"));
}

void RegisterPage::StopContinuousRead() {}

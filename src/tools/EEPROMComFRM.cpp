#include "tools/EEPROMComFRM.h"

EEPROMComFRM::EEPROMComFRM(Program &program, QWidget *parent) : QDialog(parent), program(program) {
    setObjectName(QStringLiteral("EEPROMComFRM"));
}

#include "tools/EraseEEPROMFRM.h"

EraseEEPROMFRM::EraseEEPROMFRM(Program &program, QWidget *parent) : QDialog(parent), program(program) {
    setObjectName(QStringLiteral("EraseEEPROMFRM"));
}

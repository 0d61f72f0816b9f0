#include "tools/RegisterDumpFRM.h"

RegisterDumpFRM::RegisterDumpFRM(Program &program, QWidget *parent) : QDialog(parent), program(program) {
    setObjectName(QStringLiteral("RegisterDumpFRM"));
}

#include "tools/GPIOConfigFRM.h"

GPIOConfigFRM::GPIOConfigFRM(Program &program, QWidget *parent) : QDialog(parent), program(program) {
    setObjectName(QStringLiteral("GPIOConfigFRM"));
}

#include "startup/frmAbout.h"

frmAbout::frmAbout(Program &program, QWidget *parent) : QDialog(parent), program(program) {
    setObjectName(QStringLiteral("frmAbout"));
}

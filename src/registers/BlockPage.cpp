#include "registers/BlockPage.h"


#include <QComboBox>

BlockPage::BlockPage(MainForm &form, Program &program) : form(form), program(program) {
    setObjectName(QStringLiteral("BlockReadCRCPanel"));
    EEPROMHighByteCOMBO = new QComboBox(this);
    EEPROMHighByteCOMBO->setObjectName(QStringLiteral("EEPROMHighByteCOMBO"));
}

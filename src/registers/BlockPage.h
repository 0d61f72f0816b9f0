#pragma once
#include <QWidget>

class MainForm;
class Program;
class QComboBox;
class QorTXT;

// The block page (BlockReadCRCPanel): SMBus block reads and writes with PEC.
class BlockPage : public QWidget {
    Q_OBJECT
public:
    BlockPage(MainForm &form, Program &program);

    QComboBox *EEPROMHighByteCOMBO = nullptr; // filled by the main window's load
    QorTXT *SlaveAddrTXT = nullptr;           // filled by the "BlockReadWrite" command

private:
    MainForm &form;
    Program &program;
};

#pragma once
#include <QDialog>

class Program;

class EraseEEPROMFRM : public QDialog {
    Q_OBJECT
public:
    explicit EraseEEPROMFRM(Program &program, QWidget *parent = nullptr);

private:
    Program &program;
};

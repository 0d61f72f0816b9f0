#pragma once
#include <QDialog>

class Program;

class EEPROMComFRM : public QDialog {
    Q_OBJECT
public:
    explicit EEPROMComFRM(Program &program, QWidget *parent = nullptr);

private:
    Program &program;
};

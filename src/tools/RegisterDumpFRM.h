#pragma once
#include <QDialog>

class Program;

class RegisterDumpFRM : public QDialog {
    Q_OBJECT
public:
    explicit RegisterDumpFRM(Program &program, QWidget *parent = nullptr);

private:
    Program &program;
};

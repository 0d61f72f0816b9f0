#pragma once
#include <QDialog>

class Program;

class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(Program &program, QWidget *parent = nullptr);

private:
    Program &program;
};

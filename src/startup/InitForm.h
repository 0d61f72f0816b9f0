#pragma once
#include <QDialog>

class Program;

class InitForm : public QDialog {
    Q_OBJECT
public:
    explicit InitForm(Program &program, QWidget *parent = nullptr);

private:
    Program &program;
};

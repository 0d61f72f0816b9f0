#pragma once
#include <QDialog>

class Program;

class GPIOConfigFRM : public QDialog {
    Q_OBJECT
public:
    explicit GPIOConfigFRM(Program &program, QWidget *parent = nullptr);

private:
    Program &program;
};

#pragma once
#include <QDialog>

class Program;

class MsgBoxFRM : public QDialog {
    Q_OBJECT
public:
    explicit MsgBoxFRM(Program &program, QWidget *parent = nullptr);

private:
    Program &program;
};

#pragma once
#include <QWidget>

class MainForm;
class Program;

// The register page (ReadWritePanel): register list, value and bit display,
// writing, continuous reading (Timer3).
class RegisterPage : public QWidget {
    Q_OBJECT
public:
    RegisterPage(MainForm &form, Program &program);
    void StopContinuousRead();

private:
    MainForm &form;
    Program &program;
};

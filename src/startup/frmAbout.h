#pragma once
#include <QDialog>

class Program;
class QLabel;
class QPushButton;
class QFrame;

// The about box: the program's title and version. OK (Enter or Escape) closes it.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(Program &program, QWidget *parent = nullptr);

    void Form_Load();
    void cmdOK_Click();

    QLabel *lblTitle = nullptr;
    QLabel *lblVersion = nullptr;
    QLabel *lblDescription = nullptr;
    QLabel *lblDisclaimer = nullptr;
    QLabel *Image1 = nullptr;
    QFrame *Line1 = nullptr;
    QPushButton *cmdOK = nullptr;

public slots:
    // Escape presses OK.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;
};

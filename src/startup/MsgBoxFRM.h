#pragma once
#include <QDialog>
#include <cstdint>

class Program;
class QLabel;
class QPushButton;

// The program's own modal message box: a title, a message, "OK" and "Cancel".
// It reports the answer through UserResponse (1 OK, 0 Cancel or the close box)
// and hides itself; it never comes back once hidden.
class MsgBoxFRM : public QDialog {
    Q_OBJECT
public:
    explicit MsgBoxFRM(Program &program, QWidget *parent = nullptr);

    void OKCMD_Click();
    void CancelCMD_Click();
    // The close box: counts as Cancel. Returns whether the unload is cancelled.
    bool Form_QueryUnload();

    QLabel *MessageLBL = nullptr;
    QPushButton *OKCMD = nullptr;
    QPushButton *CancelCMD = nullptr;

signals:
    void UserResponse(uint8_t Response);

public slots:
    // Escape acts as the close box.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void answer(uint8_t response);
    // Gives the label the height its message needs, never less than its own.
    void fitMessage();

    bool answered = false;
};

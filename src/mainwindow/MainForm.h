#pragma once
#include <QMainWindow>
#include <QString>
#include <cstdint>

class Program;
class SSPanel;
class Toolbar;
class QLabel;
class HomePage;
class ControlCentre;
class RegisterPage;
class BlockPage;

// The main window: toolbar, four pages switched by visibility, the failure
// line, and the operations other windows call (message box, timers).
class MainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit MainForm(Program &program);
    ~MainForm() override;

    void Form_Load();
    void Toolbar1_ButtonClick(const QString &key);
    void EraseEEPROMCMD_Click();
    void GPIO_Click(int index);
    void Form_Unload();

    // The program's own message box: 1 for OK, 0 for Cancel or the close box.
    uint8_t QorMsgBox(const QString &title, const QString &message, uint8_t okOnly);

    // Timers of the control centre and of the register page's continuous reading.
    void StopVisualTimers();
    void StopContinuousRead();
    void StopAllTimers();
    void RefreshControlCentre();
    void StartVisualMonitoring();

    // Shows one page and hides the other three.
    void showPage(QWidget *page);

    bool ControlCentreStarted = false;
    int16_t RegisterWindowCount = 0;

    Program &program;
    Toolbar *Toolbar1 = nullptr;
    HomePage *MainPanel = nullptr;
    RegisterPage *ReadWritePanel = nullptr;
    ControlCentre *ControlCentrePanel = nullptr;
    BlockPage *BlockReadCRCPanel = nullptr;
    QLabel *FailureLBL = nullptr; // the one place a failed bus call is shown

protected:
    void closeEvent(QCloseEvent *event) override;
};

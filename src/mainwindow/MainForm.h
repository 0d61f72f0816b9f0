#pragma once
#include <QMainWindow>
#include <QPointer>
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
class MsgBoxFRM;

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
    // okOnly = 1 gives a box without a usable Cancel.
    uint8_t QorMsgBox(const QString &title, const QString &message, uint8_t okOnly);
    void MsgBoxFRM_UserResponse(uint8_t Response);
    QPointer<::MsgBoxFRM> MsgBoxFRM; // the box of the running call
    bool MsgBoxAnswered = false;
    uint8_t MsgBoxResponse = 0;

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
    static constexpr int16_t MaxRegisterWindows = 10;

    // The captions the unload recognizes as the program's windows.
    static bool unloadsByCaption(const QString &caption);

    Program &program;
    Toolbar *Toolbar1 = nullptr;
    HomePage *MainPanel = nullptr;
    RegisterPage *ReadWritePanel = nullptr;
    ControlCentre *ControlCentrePanel = nullptr;
    BlockPage *BlockReadCRCPanel = nullptr;
    QLabel *FailureLBL = nullptr; // the one place a failed bus call is shown

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildToolbar();
    // Once, at build: room for the largest page, within a 768-pixel-high screen;
    // a page larger than that scrolls, and no page change resizes the window.
    void sizeForLargestPage();
    void OpenRegisterWindow();
    void ShowGPIOConfig();
    void ShowEraseEEPROM();
    void ShowRegisterDump();
    void ShowAbout();

    bool unloading = false;
};

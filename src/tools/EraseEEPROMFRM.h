#pragma once
#include "tools/WindowLifetime.h"

#include <QDialog>
#include <array>

class Program;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;

// Erases the chip's EEPROM: one 64-byte page of a chosen high byte, or all
// 128 pages with progress and a Stop button. One window for the whole
// program; it deletes itself when closed, which clears Program::eraseForm.
class EraseEEPROMFRM : public QDialog {
    Q_OBJECT
public:
    explicit EraseEEPROMFRM(Program &program, QWidget *parent = nullptr);
    ~EraseEEPROMFRM() override;

    void EEPROMHighByteCOMBO_Click();
    void ErasePageCMD_Click(int Index);
    void EraseAllCMD_Click();
    void StopEraseCMD_Click();
    void CloseCMD_Click();

    // Set by Stop Erase, polled by the full erase after each page's wait.
    bool StopErase = false;

    QComboBox *EEPROMHighByteCOMBO = nullptr;
    // Elements 0..3 are the page rows, element 4 the column heading.
    std::array<QLabel *, 5> HighByteLBL{};
    std::array<QLabel *, 5> LowByteLBL{};
    std::array<QPushButton *, 4> ErasePageCMD{};
    QPushButton *EraseAllCMD = nullptr;
    QPushButton *StopEraseCMD = nullptr;
    QLabel *HighByteVaueLBL = nullptr;
    QLabel *LowByteValueLBL = nullptr;
    QProgressBar *TotalProgress = nullptr;
    QPushButton *CloseCMD = nullptr;

    void done(int result) override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void Form_Load();
    void SetEraseMode();
    void EraseAllPages();

    Program &program;
    // A running erase stops once the window is closed or deleted.
    WindowLifetime lifetime{*this};
};

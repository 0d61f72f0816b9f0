#pragma once
#include "app/FailureLatch.h"
#include "tools/WindowLifetime.h"

#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

class Program;
class PortEEPROM;
class QorTXT;
class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

// A register window: sixteen rows that read and write chip registers (RAM
// mode) or EEPROM bytes (EEPROM mode), one at a time, all at once or every
// 100 ms. Each window is independent; the main window counts them.
class EEPROMComFRM : public QDialog {
    Q_OBJECT
public:
    static constexpr int RowCount = 16;

    explicit EEPROMComFRM(Program &program, QWidget *parent = nullptr);
    ~EEPROMComFRM() override;

    void Form_Load();
    void Form_Unload();
    void AccessEEPROMCHK_Click();
    void AccessEEPROMMnu_Click();
    void AccessRAMMnu_Click();
    void EraseEEPROMCHK_Click();
    void EraseEEPROMBWMnu_Click();
    void AutoReadCHK_Click();
    void AutoReadTimer_Timer();
    void ReadByteCMD_Click(int Index);
    void WriteByteCMD_Click(int Index);
    void ReadAllCMD_Click();
    void WriteALLCMD_Click();
    void ADDPTRFillCMD_Click();
    void RandomFillCMD_Click();
    void ReadDataFillCMD_Click();
    void CloseCMD_Click();
    void CloseAllCMD_Click();

    bool EEPROMMode = false;
    bool EraseBeforeWrite = false;
    bool AutoReadWasOn = false;

    std::array<QorTXT *, RowCount> AddrptrTXT{};
    std::array<QPushButton *, RowCount> ReadByteCMD{};
    std::array<QLabel *, RowCount> ReadLBL{};
    std::array<QPushButton *, RowCount> WriteByteCMD{};
    std::array<QorTXT *, RowCount> WriteDataTXT{};

    QGroupBox *RWFrame = nullptr;
    QGroupBox *CommandFrame = nullptr;
    QPushButton *AutoReadCHK = nullptr; // a check box drawn as a push button
    QPushButton *ReadAllCMD = nullptr;
    QPushButton *WriteALLCMD = nullptr;
    QProgressBar *RWAllProgress = nullptr;
    QGroupBox *CloseFrame = nullptr;
    QPushButton *CloseCMD = nullptr;
    QPushButton *CloseAllCMD = nullptr;
    QGroupBox *EEPROMFrame = nullptr;
    QCheckBox *AccessEEPROMCHK = nullptr;
    QComboBox *EEPROMHighByteCOMBO = nullptr;
    QCheckBox *EraseEEPROMCHK = nullptr;
    QGroupBox *AutoFillFrame = nullptr;
    QPushButton *RandomFillCMD = nullptr;
    QPushButton *ReadDataFillCMD = nullptr;
    QPushButton *ADDPTRFillCMD = nullptr;
    QGroupBox *LegendFrame = nullptr;
    QGroupBox *Frame1 = nullptr;
    QLabel *EEPROMHighByteLBL = nullptr;
    QTimer *AutoReadTimer = nullptr;
    QAction *AccessEEPROMMnu = nullptr;
    QAction *AccessRAMMnu = nullptr;
    QAction *EraseEEPROMBWMnu = nullptr;

    // What a skipped row shows in its read label.
    static const QString SkippedText;
    // Why the text of an address or data field gives no byte.
    static QString fieldRefusal(const QString &text);

public slots:
    // Escape closes the window like its close box, so that it unloads.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // The bytes one row addresses.
    struct RowTarget {
        uint8_t high = 0;    // EEPROM mode only
        uint8_t address = 0; // register, or EEPROM low byte
        uint8_t data = 0;    // writes only
    };
    // Marks the fields of row i that give no byte and shows the row as
    // skipped; nullopt then: nothing of the row may reach the bus.
    std::optional<RowTarget> rowTarget(int i, bool eeprom, bool withData);
    std::optional<uint8_t> selectedHighByte() const;
    void readRow(int i, bool eeprom);
    void writeRow(const RowTarget &target, bool eeprom);
    PortEEPROM &eepromObject();

    void AutoReadEnable(bool Enable);
    void AutoEraseEEPROM();
    void DisableFrames();
    void EnableFrames();

    void buildRows();
    void buildSideFrames();
    void buildMenus();
    void connectHandlers();
    void lowerWindowCount();

    // An operation that may wait: a window closed meanwhile is deleted only
    // once the operation has unwound.
    using Operation = WindowLifetime::Operation;
    // The auto-erase when asked, then write mode on 13h; false when the window
    // was closed during their notices or waits.
    bool enterEepromWriteMode(const Operation &op, bool erase);

    Program &program;
    // Closed once Form_Unload has run.
    WindowLifetime lifetime{*this};
    FailureLatch autoReadFailures;
    bool eraseBWChecked = false;
};

#pragma once
#include "app/FailureLatch.h"
#include "platform/controls/ClickableLabelList.h"
#include "platform/controls/SSPanel.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

class MainForm;
class Program;
class QLabel;
class QTimer;
class QorTXT;
class SSRibbon;
class SSTab;

// The register page (ReadWritePanel): the register list on seven tabs, the
// selected register's name, address, value and bits, writing by value or bit
// by bit, and continuous reading (Timer3).
class RegisterPage : public SSPanel {
    Q_OBJECT
public:
    RegisterPage(MainForm &form, Program &program);

    static constexpr int RegisterLabelCount = 0x70; // one list label per register 00h to 6Fh

    // --- register information (RegisterPage.cpp) ---
    void ShowRegisterInfo(int16_t Index);
    void SetDefaultBitNames();
    void LockWriteControls(bool ReadOnly);

    // --- register list and read-out (RegisterPageList.cpp) ---
    void read_writedisplaytext_MouseMove(int16_t Index);
    void read_writedisplaytext_Click(int16_t Index);
    void DeselectOtherRegisterLabels();
    void ReadAndShowRegister();
    void UpdateBitDisplay();

    // --- writing (RegisterPageWriting.cpp) ---
    void bit0_Click() { bitClick(0); }
    void bit1_Click() { bitClick(1); }
    void bit2_Click() { bitClick(2); }
    void bit3_Click() { bitClick(3); }
    void bit4_Click() { bitClick(4); }
    void bit5_Click() { bitClick(5); }
    void bit6_Click() { bitClick(6); }
    void bit7_Click() { bitClick(7); }
    void bit0_MouseMove() { bitMouseMove(); }
    void bit1_MouseMove() { bitMouseMove(); }
    void bit2_MouseMove() { bitMouseMove(); }
    void bit3_MouseMove() { bitMouseMove(); }
    void bit4_MouseMove() { bitMouseMove(); }
    void bit5_MouseMove() { bitMouseMove(); }
    void bit6_MouseMove() { bitMouseMove(); }
    void bit7_MouseMove() { bitMouseMove(); }
    void HexTXT_ValueChanged(const QString &Text);
    void DecTXT_ValueChanged(const QString &Text);

    // --- continuous reading (RegisterPageContinuous.cpp) ---
    void SSRibbon5_Click();
    void Timer3_Timer();
    void StopContinuousRead();

    // Page state shared by the handlers above.
    bool RegisterWritable = true;
    int16_t RegListLitIndex = 0;
    int16_t CurrentRegister = 0;
    int16_t WriteInProgress = 0;

    // Controls.
    SSTab *RWTAB = nullptr;
    std::array<QLabel *, RegisterLabelCount> read_writedisplaytext{};
    ClickableLabelList registerList{read_writedisplaytext};
    QLabel *current_reg_type_label = nullptr;
    QLabel *current_reg_address_label = nullptr;
    QLabel *p_Value_read_hex_label = nullptr;
    std::array<QLabel *, 8> bit{};      // bit[n] is the digit "bitn"
    std::array<QLabel *, 22> bitname{}; // members 0..7, 9, 20 and 21
    QWidget *BitDigitsPanel = nullptr;
    QorTXT *HexTXT = nullptr;
    QorTXT *DecTXT = nullptr;
    SSRibbon *SSRibbon5 = nullptr;
    QLabel *continuous_reading_label = nullptr;
    QTimer *Timer3 = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildList();
    QWidget *buildReadOut();
    QWidget *buildBitDigits();
    QWidget *buildWriting();
    QWidget *buildContinuous();

    void bitClick(int n);
    void bitMouseMove();
    // Writes one typed value to CurrentRegister and mirrors it into the other
    // box; `value` is empty for a text that is no byte.
    void enterValue(QorTXT *box, QorTXT *mirror, std::optional<uint8_t> value, const QString &refusal);

    MainForm &form;
    Program &program;
    FailureLatch continuousFailures;
};

#pragma once
#include "app/FailureLatch.h"
#include "mainwindow/ControlCentreState.h"
#include "platform/controls/ClickableLabelList.h"
#include "platform/controls/SSPanel.h"

#include <QString>
#include <array>
#include <cstdint>

class MainForm;
class Program;
class LGauge;
class Strip;
class SSTab;
class Toggle;
class QLabel;
class QPushButton;
class QTimer;

// The control centre page (ControlCentrePanel): channel list, limits gauge,
// strip chart, status lamps, GPIO states and the live timers. The handlers
// throw on a failing bus call; the slots connected in the constructor run
// them inside the guard, and the three ticks keep their own failure latch.
class ControlCentre : public SSPanel {
    Q_OBJECT
public:
    ControlCentre(MainForm &form, Program &program);
    ~ControlCentre() override;

    // --- timers and the Start/Stop button (ControlCentreTimers.cpp) ---
    void StopVisualTimers();
    void StartVisualTimers();
    void VisStartCHK_Click();
    int VisStartCHKValue() const; // 1 ticked ("Stop"), 0 unticked ("Start")
    void setVisStartCHKValue(int value);
    // The ticks never throw: a failure ends the tick and is reported once
    // until a tick of the same timer succeeds again.
    void BargraphTimer_Timer();
    void InterruptTimer_Timer();
    void GPIOTimer_Timer();

    // --- refresh and lamps (ControlCentreLamps.cpp) ---
    void RefreshControlCentre();
    void RefreshTempStatus();
    void RefreshFanStatus();
    void RefreshVoltStatus();
    void RefreshGPIOStatus();
    void CITXT_Click();
    void SSPanel11_Click(int16_t index);

    // --- channel list (ControlCentreChannelList.cpp) ---
    void visualdisplaytext_Click(int16_t index);
    void visualdisplaytext_MouseMove(int16_t index);
    void DeselectOtherDisplayLabels();
    void ApplyDisplaySelection();

    // --- gauge scales and layouts (ControlCentreGauge.cpp) ---
    void GaugeScaleTemperature();
    void GaugeScaleFan();
    void GaugeScaleVbatt();
    void GaugeScale5V();
    void GaugeScaleMinus12V();
    void GaugeScale12V();
    void GaugeScaleVccp();
    void GaugeScaleAin0to4();
    void GaugeScaleAin5to9();
    void GaugeScale3V3();
    void SetupGaugePointers();
    void SetupFanGaugePointers();

    // --- strip chart (ControlCentreStrip.cpp) ---
    void SetupTemperatureStrip();
    void SetupVoltageStrip();
    void SetupFanStrip();

    // --- limit pointers (ControlCentreLimitPointers.cpp) ---
    void limits_gauge_ApplyLimitsSMBus();
    void limits_gauge_ApplyLimitsPrinterPort();
    void AdjustBargraphHandlesETC();
    void AdjustLowLimitPointer();
    void AdjustHighLimitPointer();

    // --- automatic initialization (ControlCentreDefaults.cpp) ---
    // The "Go1" toolbar command: asks, then initializes chip and display.
    // Each step runs on its own guard, so a failing step is skipped.
    void AutomaticInitialization();
    void WriteDefaultLimits();
    void StartVisualMonitoring();
    void SetDefaultChannelLimits();

    ControlCentreState state;

    // Controls, by their names.
    std::array<QLabel *, 32> visualdisplaytext{};
    ClickableLabelList channelList{visualdisplaytext};
    LGauge *limits_gauge = nullptr;
    Strip *MainStripChart = nullptr;
    SSTab *BargraphTab = nullptr;
    std::array<Toggle *, 31> SSPanel11{}; // no lamp 29
    std::array<QLabel *, 34> GPIO{};      // 0..16 states, 17..33 the "--" beneath them
    std::array<QLabel *, 3> Information{};
    QLabel *CITXT = nullptr;
    SSPanel *SSPanel2 = nullptr;
    QPushButton *VisStartCHK = nullptr;
    QTimer *BargraphTimer = nullptr;
    QTimer *InterruptTimer = nullptr;
    QTimer *GPIOTimer = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    uint8_t readRegister(uint8_t reg);
    void writeRegister(uint8_t reg, uint8_t value);
    void applyGaugeScale(int channel);
    void loadLimitPointers(int channel);
    void showChipLimits();
    void writeLimits();
    void copyLimitsToBand();
    void refreshShownTab();
    void setPointerLayout(bool fan);
    void setScale(int16_t decimals, bool fan, double max, double min);

    MainForm &form;
    Program &program;
    FailureLatch bargraphFailures;
    FailureLatch interruptFailures;
    FailureLatch gpioFailures;
};

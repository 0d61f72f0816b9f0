// The automatic initialization: start the chip's monitoring, write default
// limits and settings, and show the control centre running.
#include "mainwindow/ControlCentre.h"

#include "app/Guard.h"
#include "app/Program.h"
#include "device/LinkSettings.h"
#include "device/Numeric.h"
#include "device/QRX7440Registers.h"
#include "mainwindow/HomePage.h"
#include "mainwindow/MainForm.h"
#include "platform/controls/LGauge.h"
#include "platform/controls/SSTab.h"

#include <QPointer>
#include <QPushButton>

namespace {
// Configuration 1: "Monitor" and "IntEnable" set, every other bit cleared.
constexpr uint8_t MonitorAndInterrupts = qrx7440::Config1Monitor | qrx7440::Config1IntEnable;
} // namespace

void ControlCentre::AutomaticInitialization() {
    // A failing step is skipped and the command carries on.
    const char *const where = "Toolbar1_ButtonClick";
    QPointer<ControlCentre> self(this);
    guarded(program, where, [&] { form.MainPanel->setVisible(false); });
    uint8_t answer = 0;
    guarded(program, where, [&] {
        answer = form.QorMsgBox(QStringLiteral("Information"),
                                QStringLiteral("Would you like to automatically initialize the QRX7440 "
                                               "evaluation system"),
                                0);
    });
    // The box pumped events: the window may be gone.
    if (!self || answer != 1)
        return;
    guarded(program, where, [&] { form.StopContinuousRead(); });
    guarded(program, where, [&] { writeRegister(qrx7440::Config1, MonitorAndInterrupts); });
    guarded(program, "WriteDefaultLimits", [&] { WriteDefaultLimits(); });
    guarded(program, "RefreshControlCentre", [&] { RefreshControlCentre(); });
    guarded(program, "StartVisualMonitoring", [&] { StartVisualMonitoring(); });
    guarded(program, "SetDefaultChannelLimits", [&] { SetDefaultChannelLimits(); });
    // The pointers still show the limits from before the defaults; a drag
    // would write those back.
    guarded(program, where, [&] { showChipLimits(); });
    guarded(program, where, [&] {
        VisStartCHK->setText(QStringLiteral("Stop"));
        VisStartCHK->setEnabled(true);
    });
    guarded(program, where, [&] { form.showPage(this); });
    form.ControlCentreStarted = true;
}

void ControlCentre::WriteDefaultLimits() {
    LinkSettings &link = program.link;
    for (uint8_t i = 0; i < 8; ++i)
        ComsWrite(link, uint8_t(qrx7440::FanHighLimit0 + i), 0xFF);
    ComsWrite(link, qrx7440::Mask6, 0xFF); // mask GPIO 8 to 15
    ComsWrite(link, qrx7440::GpioConfig3, qrx7440::GpioConfigDirections);
    ComsWrite(link, qrx7440::GpioConfig4, qrx7440::GpioConfigDirections);
}

void ControlCentre::StartVisualMonitoring() {
    BargraphTab->setCurrentTab(0);
    visualdisplaytext_Click(3);
    channelList.setState(3, ClickableLabelList::State::Marked);
    visualdisplaytext_Click(0);
    channelList.setState(0, ClickableLabelList::State::Marked);
    StopVisualTimers();
    writeRegister(qrx7440::Config1, MonitorAndInterrupts);
    RefreshControlCentre();
    Temperature &internal = program.channels.TemperatureChannel[0];
    limits_gauge->setCurrentPointer(2);
    limits_gauge->setPointerValue(int16_t(internal.MinLimit()));
    limits_gauge->setCurrentPointer(3);
    limits_gauge->setPointerValue(int16_t(internal.MaxLimit()));
    VisStartCHK->setText(QStringLiteral("Stop"));
    VisStartCHK->setEnabled(true);
    StartVisualTimers();
}

void ControlCentre::SetDefaultChannelLimits() {
    ChannelSet &ch = program.channels;
    for (Temperature &t : ch.TemperatureChannel) {
        t.setMinLimit(0);
        t.setMaxLimit(90);
    }
    for (Fan &f : ch.FanChannel)
        f.setLimit(50.0);
    // Ain 9 (object 14) is skipped: its limit registers are the second remote
    // temperature's, which keep the defaults just written.
    constexpr int Order[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16, 15};
    for (int i : Order) {
        Voltage &v = ch.VoltageChannel[size_t(i)];
        const double min = v.MinVoltage();
        const double max = v.MaxVoltage();
        double low = min + (max - min) / 100 * 10;
        if (i == 0)
            low -= 0.2; // Vbatt
        v.setLowLimit(num::toSingle(low));
        v.setHighLimit(num::toSingle(min + (max - min) / 100 * 90));
    }
}

// The live timers, the Start/Stop button and the three ticks.
#include "mainwindow/ControlCentre.h"

#include "app/Program.h"
#include "device/Numeric.h"
#include "platform/controls/LGauge.h"
#include "platform/controls/SSTab.h"
#include "platform/controls/Strip.h"
#include "platform/portio/PortIO.h"

#include <QPushButton>
#include <QTimer>
#include <charconv>
#include <cmath>
#include <type_traits>
#include <variant>

namespace {
void enable(QTimer &timer) {
    // Enabling a running timer must not restart its interval.
    if (!timer.isActive())
        timer.start();
}

// A reading as the gauge's caption shows it: at most three decimals, no trailing
// zeros, a blank in front when not negative, then the unit. Written digit by
// digit, as it is at every tick.
QString captionText(double value, const char *unit) {
    double r = num::roundDecimals(value, 3);
    if (r == 0)
        r = 0; // no "-0"
    // Infinite, undefined and very large values take the slower route through QString. Below 1e12
    // the scaled value stays under 1e15, so it fits a long long.
    if (!std::isfinite(r) || std::abs(r) >= 1e12) {
        QString text = QString::number(r, 'f', 3);
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        // The point can go only after the zeros: "5.000" becomes "5." and then "5".
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
        return (r < 0 ? text : QLatin1Char(' ') + text) + QLatin1String(unit);
    }
    // From here on the work is in whole thousandths, so no binary fraction reaches the digits:
    // -12.05 becomes -12050, giving a minus sign, 12 and a remainder of 50.
    const long long thousandths = std::llround(r * 1000);
    const unsigned long long magnitude = static_cast<unsigned long long>(thousandths < 0 ? -thousandths : thousandths);
    char buffer[64];
    char *at = buffer;
    *at++ = thousandths < 0 ? '-' : ' ';
    // The whole part has at most 12 digits, so with the sign it stays well inside the first 24
    // characters.
    at = std::to_chars(at, buffer + 24, magnitude / 1000).ptr;
    if (unsigned fraction = static_cast<unsigned>(magnitude % 1000); fraction != 0) {
        *at++ = '.';
        // Stops as soon as nothing remains, which drops trailing zeros but keeps leading ones: a
        // remainder of 50 writes 0, then 5, and ends, giving ".05".
        for (unsigned place = 100; fraction != 0; place /= 10) {
            *at++ = static_cast<char>('0' + fraction / place);
            fraction %= place;
        }
    }
    for (const char *u = unit; *u && at < buffer + sizeof buffer; ++u)
        *at++ = *u;
    return QString::fromLatin1(buffer, at - buffer);
}
} // namespace

int ControlCentre::VisStartCHKValue() const { return VisStartCHK->isChecked() ? 1 : 0; }

void ControlCentre::setVisStartCHKValue(int value) { VisStartCHK->setChecked(value == 1); }

// Can be called while the timers already run, since enable leaves those alone. Text and checked
// state are set here as well, so that the button agrees when the start does not come from a click.
void ControlCentre::StartVisualTimers() {
    enable(*BargraphTimer);
    enable(*GPIOTimer);
    enable(*InterruptTimer);
    VisStartCHK->setText(QStringLiteral("Stop"));
    setVisStartCHKValue(1);
}

void ControlCentre::StopVisualTimers() {
    BargraphTimer->stop();
    GPIOTimer->stop();
    InterruptTimer->stop();
    VisStartCHK->setText(QStringLiteral("Start"));
    setVisStartCHKValue(0);
}

// The checked state is taken as what the user has just asked for: checked starts the timers,
// unchecked stops them.
void ControlCentre::VisStartCHK_Click() {
    if (VisStartCHKValue() == 1) {
        VisStartCHK->setText(QStringLiteral("Stop"));
        StartVisualTimers();
    } else {
        VisStartCHK->setText(QStringLiteral("Start"));
        StopVisualTimers();
    }
}

// Reads the status registers of the shown tab only, which keeps traffic to the chip down. Both the
// bargraph tick and the interrupt tick come through here.
void ControlCentre::refreshShownTab() {
    switch (BargraphTab->CurrentTab()) {
    case 0:
        RefreshTempStatus();
        break;
    case 1:
        RefreshFanStatus();
        break;
    case 2:
        RefreshVoltStatus();
        break;
    default:
        break;
    }
}

// One tick puts the selected channel on the gauge, adds one point per pen of the current strip
// group, and then refreshes the lamps of the shown tab. The reads run in a lambda so that tick can
// handle their failure apart from switching burst mode off.
void ControlCentre::BargraphTimer_Timer() {
    LGauge &g = *limits_gauge;
    const auto readings = [this, &g] {
        g.setValueSettingA(int16_t(1));
        g.setValueSettingB(int16_t(0));
        program.portIO().parallelPortAdapter().setBurstMode(true);

        const char *unit = nullptr;
        // The channel's type picks the branch at compile time, and with it the number type handed
        // to the gauge and the unit of the caption.
        std::visit(
            [&](auto object) {
                using T = decltype(object);
                if constexpr (std::is_same_v<T, Temperature *>) {
                    g.setValue(int16_t(object->Value()));
                    unit = " C";
                } else if constexpr (std::is_same_v<T, Fan *>) {
                    g.setValue(double(object->Speed()));
                    unit = " RPM";
                } else if constexpr (std::is_same_v<T, Voltage *>) {
                    g.setValue(float(object->Value()));
                    unit = " V";
                }
            },
            program.channels.channel(state.GaugeChannel));
        // The caption is made from the value the gauge now holds, so needle and text agree and the
        // channel is not read a second time.
        if (unit)
            g.setCaption(captionText(g.Value(), unit));

        ChannelSet &ch = program.channels;
        Strip &chart = *MainStripChart;
        switch (state.StripGroup) {
        case 0:
            // Point p goes to pen p, including pens whose legend entry is blank under the present
            // pin configuration. The count must match the group's pen table.
            for (int16_t p = 0; p < 3; ++p)
                chart.AddPoint(p, double(ch.TemperatureChannel[size_t(p)].Value()));
            break;
        case 1:
            for (int16_t p = 0; p < 17; ++p)
                chart.AddPoint(p, double(ch.VoltageChannel[size_t(p)].Value()));
            break;
        case 2:
            for (int16_t p = 0; p < 8; ++p)
                chart.AddPoint(p, ch.FanChannel[size_t(p)].Speed());
            break;
        default:
            break;
        }

        refreshShownTab();
    };
    // Burst mode must not stay on after a failed run of reads, and a failure
    // to switch it off is reported like any other.
    const auto burstOff = [this] { program.portIO().parallelPortAdapter().setBurstMode(false); };
    bargraphFailures.tick(program, "BargraphTimer_Timer", readings, burstOff);
}

void ControlCentre::InterruptTimer_Timer() {
    interruptFailures.tick(program, "InterruptTimer_Timer", [this] { refreshShownTab(); });
}

void ControlCentre::GPIOTimer_Timer() {
    gpioFailures.tick(program, "GPIOTimer_Timer", [this] { RefreshGPIOStatus(); });
}

// The limits gauge: scale and pointer layout per channel kind, and the
// limits loaded from the chip onto the limit pointers.
#include "mainwindow/ControlCentre.h"

#include "app/Program.h"
#include "platform/controls/LGauge.h"

#include <type_traits>
#include <variant>

// Lays out all four pointers for a channel with a low and a high limit. It must put back
// everything the fan layout changes, including the width of pointer 3, because the gauge keeps its
// settings between channels.
void ControlCentre::SetupGaugePointers() {
    LGauge &g = *limits_gauge;
    struct Row {
        int16_t pointer;
        double from, to, width; // width < 0: not put
    };
    // Pointers 2 and 3 carry the low and the high limit and span 0 to 1. Pointers 0 and 1 stay
    // near the two edges and keep the width they have.
    constexpr Row Rows[4] = {{0, 0.91, 1, -1}, {1, 0, 0.12, -1}, {2, 0, 1, 0.06}, {3, 0, 1, 0.06}};
    // The selected pointer is the one the following setters act on, so the selection comes first
    // in each pass.
    for (const Row &r : Rows) {
        g.setCurrentPointer(r.pointer);
        g.setPointerFrom(r.from);
        g.setPointerTo(r.to);
        if (r.width >= 0)
            g.setPointerWidth(r.width);
        g.setPointerVisible(1);
    }
    g.setBandFlagA(true);
    g.setBandFlagB(true);
    g.setLayoutRatio(0.47);
    g.setLayoutMode(0);
}

// A fan has one limit, so only pointer 2 stays visible.
void ControlCentre::SetupFanGaugePointers() {
    LGauge &g = *limits_gauge;
    // Besides being hidden, these pointers are shrunk to nothing by an equal start and end.
    for (int16_t pointer : {int16_t(0), int16_t(1), int16_t(3)}) {
        g.setCurrentPointer(pointer);
        g.setPointerFrom(1);
        g.setPointerTo(1);
        if (pointer == 3)
            g.setPointerWidth(0);
        g.setPointerVisible(0);
    }
    g.setBandFlagA(false);
    g.setBandFlagB(false);
    g.setCurrentPointer(2);
    g.setPointerFrom(0);
    g.setPointerTo(1);
    g.setPointerWidth(0.06);
    g.setPointerVisible(1);
}

// Takes the maximum before the minimum. The layout is set first, then the decimals of the visible
// limit pointers, then the scale. Afterwards pointer 2 is selected for a fan and pointer 3
// otherwise, so callers must select a pointer themselves before using one.
void ControlCentre::setScale(int16_t decimals, bool fan, double max, double min) {
    LGauge &g = *limits_gauge;
    if (fan)
        SetupFanGaugePointers();
    else
        SetupGaugePointers();
    g.setCurrentPointer(2);
    g.setPointerDecimals(decimals);
    if (!fan) {
        g.setCurrentPointer(3);
        g.setPointerDecimals(decimals);
    }
    g.setScaleMax(max);
    g.setScaleMin(min);
}

// Covers the whole range of a signed byte, in whole degrees.
void ControlCentre::GaugeScaleTemperature() { setScale(0, false, 127, -128); }
void ControlCentre::GaugeScaleFan() { setScale(0, true, 15000, 0); }
void ControlCentre::GaugeScaleVbatt() { setScale(3, false, 3.984, 0.016); }
void ControlCentre::GaugeScale5V() { setScale(3, false, 6.634, 0.026); }
// The scale ends below the channel's -15.92 V.
void ControlCentre::GaugeScaleMinus12V() { setScale(3, false, 2.428, -15.928); }
void ControlCentre::GaugeScale12V() { setScale(3, false, 15.938, 0.062); }
void ControlCentre::GaugeScaleVccp() { setScale(3, false, 2.988, 0.012); }
void ControlCentre::GaugeScaleAin0to4() { setScale(3, false, 2.988, 0.012); }
void ControlCentre::GaugeScaleAin5to9() { setScale(3, false, 2.49, 0.01); }
void ControlCentre::GaugeScale3V3() { setScale(3, false, 4.423, 0.0172); }

// Channels outside 3 to 31 match no branch and leave the gauge as it was.
void ControlCentre::applyGaugeScale(int channel) {
    if (channel >= 3 && channel <= 6)
        GaugeScaleTemperature();
    else if (channel >= 7 && channel <= 14)
        GaugeScaleFan();
    else if (channel == 15)
        GaugeScaleVbatt();
    else if (channel == 16)
        GaugeScale5V();
    else if (channel == 17)
        GaugeScaleMinus12V();
    else if (channel == 18)
        GaugeScale12V();
    else if (channel == 19)
        GaugeScaleVccp();
    else if (channel >= 20 && channel <= 24)
        GaugeScaleAin0to4();
    // Ain 5 shares the scale of Ain 6 to 9, not its own 0.012 to 2.988 V range.
    else if (channel >= 25 && channel <= 29)
        GaugeScaleAin5to9();
    else if (channel == 30 || channel == 31)
        GaugeScale3V3();
}

// Reads the channel's limits and puts them on the pointers; the type of the channel object decides
// how. An exception from the second read leaves pointer 2 with the new limit and pointer 3 with
// the old one.
void ControlCentre::loadLimitPointers(int channel) {
    LGauge &g = *limits_gauge;
    std::visit(
        [&](auto object) {
            using T = decltype(object);
            // The choice has to be made at compile time, because the types have different methods:
            // a Temperature has MinLimit where a Voltage has LowLimit. A type without a branch
            // leaves the pointers alone.
            if constexpr (std::is_same_v<T, Temperature *>) {
                g.setCurrentPointer(2);
                g.setPointerValue(int16_t(object->MinLimit()));
                g.setCurrentPointer(3);
                g.setPointerValue(int16_t(object->MaxLimit()));
            } else if constexpr (std::is_same_v<T, Fan *>) {
                // Pointer 3 is not touched, as the fan layout hides it.
                g.setCurrentPointer(2);
                g.setPointerValue(double(object->Limit()));
            } else if constexpr (std::is_same_v<T, Voltage *>) {
                g.setCurrentPointer(2);
                g.setPointerValue(float(object->LowLimit()));
                g.setCurrentPointer(3);
                g.setPointerValue(float(object->HighLimit()));
            }
        },
        program.channels.channel(channel));
}

// The gauge's limits and band as the chip holds them now. No spacing rule
// runs: the pointers must show the chip's limits as they are.
void ControlCentre::showChipLimits() {
    // Uses the remembered gauge channel and leaves the scale alone, so the gauge must already be
    // laid out for that channel.
    loadLimitPointers(state.GaugeChannel);
    // Fans are skipped because they have no second limit, and their layout turns both band flags
    // off.
    if (!(state.GaugeChannel >= 7 && state.GaugeChannel <= 14))
        copyLimitsToBand();
}

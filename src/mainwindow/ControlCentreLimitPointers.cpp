// The gauge's pointer events: the limit pointers are kept apart, the band is
// kept on the limits, and the limits are written through the channel object.
// Only one of the two events writes, chosen by the medium.
#include "mainwindow/ControlCentre.h"

#include "app/Program.h"
#include "device/Numeric.h"
#include "mainwindow/MainForm.h"
#include "platform/controls/LGauge.h"

#include <type_traits>
#include <variant>

namespace {
bool isFan(int channel) { return channel >= 7 && channel <= 14; }
bool isVoltage(int channel) { return channel >= 15 && channel <= 31; }
} // namespace

void ControlCentre::writeLimits() {
    LGauge &g = *limits_gauge;
    std::visit(
        [&](auto object) {
            using T = decltype(object);
            if constexpr (std::is_same_v<T, Temperature *>) {
                g.setCurrentPointer(2);
                object->setMinLimit(num::toInt16(g.PointerValue()));
                g.setCurrentPointer(3);
                object->setMaxLimit(num::toInt16(g.PointerValue()));
            } else if constexpr (std::is_same_v<T, Fan *>) {
                g.setCurrentPointer(2);
                object->setLimit(g.PointerValue());
            } else if constexpr (std::is_same_v<T, Voltage *>) {
                g.setCurrentPointer(2);
                object->setLowLimit(num::toSingle(g.PointerValue()));
                g.setCurrentPointer(3);
                object->setHighLimit(num::toSingle(g.PointerValue()));
            }
        },
        program.channels.channel(state.GaugeChannel));
}

// Both handlers space the pointers before they write, so that the chip ends
// up holding what the pointers show.
void ControlCentre::limits_gauge_ApplyLimitsSMBus() {
    if (!isFan(state.GaugeChannel))
        AdjustBargraphHandlesETC();
    if (form.ControlCentreStarted && program.link.ComsMedium == comsmedium::ChipsetSMBus)
        writeLimits();
}

void ControlCentre::limits_gauge_ApplyLimitsPrinterPort() {
    if (!isFan(state.GaugeChannel))
        AdjustBargraphHandlesETC();
    if (form.ControlCentreStarted && program.link.ComsMedium == comsmedium::PrinterPort)
        writeLimits();
}

void ControlCentre::AdjustBargraphHandlesETC() {
    LGauge &g = *limits_gauge;
    const int16_t current = g.CurrentPointer();
    switch (current) {
    case 0:
    case 1: {
        // A band handle was dragged: the other handle and the limits follow the band.
        const double start = g.BandStart();
        const double end = g.BandEnd();
        g.setCurrentPointer(int16_t(current == 0 ? 1 : 0));
        g.setBandStart(start);
        g.setBandEnd(end);
        g.setCurrentPointer(2);
        g.setPointerValue(start);
        g.setCurrentPointer(3);
        g.setPointerValue(end);
        break;
    }
    case 2:
        AdjustLowLimitPointer();
        break;
    case 3:
        AdjustHighLimitPointer();
        break;
    default:
        break;
    }
}

void ControlCentre::copyLimitsToBand() {
    LGauge &g = *limits_gauge;
    g.setCurrentPointer(2);
    const double low = g.PointerValue();
    g.setCurrentPointer(3);
    const double high = g.PointerValue();
    for (int16_t handle : {int16_t(0), int16_t(1)}) {
        g.setCurrentPointer(handle);
        g.setBandStart(low);
        g.setBandEnd(high);
    }
}

void ControlCentre::AdjustLowLimitPointer() {
    // Worked in four-decimal fixed point.
    LGauge &g = *limits_gauge;
    const num::Fixed4 low = num::Fixed4::fromDouble(g.PointerValue());
    g.setCurrentPointer(3);
    const num::Fixed4 high = num::Fixed4::fromDouble(g.PointerValue());
    g.setCurrentPointer(2);
    const double max = g.ScaleMax();
    const num::Fixed4 near{high.scaled - num::Fixed4::fromDouble(max / 100 * 4).scaled};
    const num::Fixed4 far{high.scaled - num::Fixed4::fromDouble(max / 100 * 8).scaled};
    if (low.scaled > near.scaled)
        g.setPointerValue(far);
    copyLimitsToBand();
}

void ControlCentre::AdjustHighLimitPointer() {
    LGauge &g = *limits_gauge;
    if (isVoltage(state.GaugeChannel)) {
        // Whole volts would be far too coarse: worked in four decimals, as
        // the low side is, so the high limit never ends below the low one.
        const num::Fixed4 high = num::Fixed4::fromDouble(g.PointerValue());
        g.setCurrentPointer(2);
        const num::Fixed4 low = num::Fixed4::fromDouble(g.PointerValue());
        g.setCurrentPointer(3);
        const double max = g.ScaleMax();
        const num::Fixed4 near{low.scaled + num::Fixed4::fromDouble(max / 100 * 4).scaled};
        const num::Fixed4 far{low.scaled + num::Fixed4::fromDouble(max / 100 * 8).scaled};
        if (high.scaled < near.scaled)
            g.setPointerValue(far);
        copyLimitsToBand();
        return;
    }
    // Temperature scales in whole units, unlike the low side.
    const int16_t high = num::toInt16(g.PointerValue());
    g.setCurrentPointer(2);
    const int16_t low = num::toInt16(g.PointerValue());
    g.setCurrentPointer(3);
    const double max = g.ScaleMax();
    const int16_t near = num::toInt16(low + max / 100 * 4);
    const int16_t far = num::toInt16(low + max / 100 * 8);
    if (high < near)
        g.setPointerValue(far);
    copyLimitsToBand();
}

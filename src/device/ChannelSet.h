#pragma once
#include "device/Calculations.h"
#include "device/Fan.h"
#include "device/Temperature.h"
#include "device/Voltage.h"

#include <array>
#include <variant>

struct LinkSettings;

// The object a channel number 3..31 names; monostate for 6 and anything outside 3..31.
using ChannelObject = std::variant<std::monostate, Temperature *, Fan *, Voltage *>;

// The 28 channel objects of the chip and the fan divisor cache.
class ChannelSet {
public:
    explicit ChannelSet(LinkSettings &link);

    // Configures every object in its order; its one bus access is the divisor read.
    void Setup();
    ChannelObject channel(int number);

    Calculations calc;
    std::array<Fan, 8> FanChannel;
    std::array<Voltage, 17> VoltageChannel;
    std::array<Temperature, 3> TemperatureChannel;
};

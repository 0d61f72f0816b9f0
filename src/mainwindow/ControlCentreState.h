#pragma once
#include <cstdint>

// Module-wide state of the control centre's channel list.
struct ControlCentreState {
    int16_t GaugeChannel = 0;
    int16_t StripGroup = 0;
    int16_t ChannelListLitIndex = 0;
};

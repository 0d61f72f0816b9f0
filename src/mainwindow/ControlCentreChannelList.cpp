// The channel list: hover and choice shown by the labels' text colour alone.
#include "mainwindow/ControlCentre.h"

#include "app/Program.h"
#include "mainwindow/MainForm.h"
#include "platform/controls/LGauge.h"
#include "platform/controls/PlatformMapping.h"

void ControlCentre::visualdisplaytext_MouseMove(int16_t index) {
    form.setCursor(customPointer99());
    // The stored index still names the label lit before, which hover needs along with the new one.
    // Updating it first would lose the old label.
    channelList.hover(state.ChannelListLitIndex, index);
    state.ChannelListLitIndex = index;
}

void ControlCentre::visualdisplaytext_Click(int16_t index) {
    // Set first, because both methods called below read the index from the state and not from an
    // argument.
    state.ChannelListLitIndex = index;
    DeselectOtherDisplayLabels();
    channelList.click(index);
    ApplyDisplaySelection();
    if (VisStartCHKValue() == 0)
        VisStartCHK_Click();
    StartVisualTimers();
}

// Groups and channels are separate choices: clicking a group resets only labels 0 to 2 and leaves
// the chosen channel marked.
void ControlCentre::DeselectOtherDisplayLabels() {
    const int lit = state.ChannelListLitIndex;
    if (lit >= 0 && lit <= 2) {
        channelList.deselectOthers(lit, 0, 2);
    } else if (lit >= 3 && lit <= 31) {
        state.GaugeChannel = int16_t(lit);
        channelList.deselectOthers(lit, 3, 31);
    }
}

void ControlCentre::ApplyDisplaySelection() {
    const int lit = state.ChannelListLitIndex;
    if (lit >= 0 && lit <= 2) {
        state.StripGroup = int16_t(lit);
        if (lit == 0)
            SetupTemperatureStrip();
        else if (lit == 1)
            SetupVoltageStrip();
        else
            SetupFanStrip();
    } else if (lit >= 3 && lit <= 31) {
        state.GaugeChannel = int16_t(lit);
        // The scale and pointer layout go in before the limits are put on the pointers.
        applyGaugeScale(lit);
        loadLimitPointers(lit);
    }
    // Tests the remembered gauge channel, so it also runs after a click on a group. Fans are left
    // out, having a single limit.
    if (!(state.GaugeChannel >= 7 && state.GaugeChannel <= 14))
        AdjustBargraphHandlesETC();
}

// The channel list: hover and choice shown by the labels' text colour alone.
#include "mainwindow/ControlCentre.h"

#include "app/Program.h"
#include "mainwindow/MainForm.h"
#include "platform/controls/LGauge.h"
#include "platform/controls/PlatformMapping.h"

#include <QLabel>
#include <QPalette>

QColor ControlCentre::normalColour() { return systemColour12(); }
QColor ControlCentre::hoveredColour() { return vbRGB(0, 255, 0); }
QColor ControlCentre::chosenColour() { return vbRGB(0, 128, 0); }
QColor ControlCentre::chosenHoveredColour() { return vbRGB(255, 255, 0); }

QColor ControlCentre::labelColour(int index) const {
    return visualdisplaytext.at(size_t(index))->palette().color(QPalette::WindowText);
}

void ControlCentre::setLabelColour(int index, const QColor &colour) {
    QLabel *label = visualdisplaytext.at(size_t(index));
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
}

void ControlCentre::loseHover(int index) {
    const QColor c = labelColour(index);
    if (c == hoveredColour())
        setLabelColour(index, normalColour());
    else if (c == chosenHoveredColour())
        setLabelColour(index, chosenColour());
}

void ControlCentre::gainHover(int index) {
    const QColor c = labelColour(index);
    if (c == normalColour())
        setLabelColour(index, hoveredColour());
    else if (c == chosenColour())
        setLabelColour(index, chosenHoveredColour());
}

void ControlCentre::visualdisplaytext_MouseMove(int16_t index) {
    form.setCursor(customPointer99());
    if (state.ChannelListLitIndex != index) {
        if (state.ChannelListLitIndex >= 0 && state.ChannelListLitIndex < 32)
            loseHover(state.ChannelListLitIndex);
        state.ChannelListLitIndex = index;
    }
    gainHover(index);
}

void ControlCentre::visualdisplaytext_Click(int16_t index) {
    state.ChannelListLitIndex = index;
    DeselectOtherDisplayLabels();
    const QColor c = labelColour(index);
    if (c == chosenColour() || c == normalColour() || c == chosenHoveredColour())
        setLabelColour(index, hoveredColour());
    else if (c == hoveredColour())
        setLabelColour(index, chosenHoveredColour());
    ApplyDisplaySelection();
    if (VisStartCHKValue() == 0)
        VisStartCHK_Click();
    StartVisualTimers();
}

void ControlCentre::DeselectOtherDisplayLabels() {
    const int lit = state.ChannelListLitIndex;
    if (lit >= 0 && lit <= 2) {
        if (labelColour(lit) == chosenHoveredColour()) {
            setLabelColour(lit, hoveredColour());
        } else {
            for (int i = 0; i <= 2; ++i)
                if (i != lit)
                    setLabelColour(i, normalColour());
        }
    } else if (lit >= 3 && lit <= 31) {
        state.GaugeChannel = int16_t(lit);
        if (labelColour(lit) == chosenHoveredColour()) {
            setLabelColour(lit, hoveredColour());
        } else {
            for (int i = 3; i <= 31; ++i)
                if (i != lit)
                    setLabelColour(i, normalColour());
        }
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
        applyGaugeScale(lit);
        loadLimitPointers(lit);
    }
    if (!(state.GaugeChannel >= 7 && state.GaugeChannel <= 14))
        AdjustBargraphHandlesETC();
}

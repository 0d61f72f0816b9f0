// Strip chart set-up per channel group. A pen's legend entry is shown only
// while its channel label is, so the legend follows the pin configuration.
#include "mainwindow/ControlCentre.h"

#include "platform/controls/Strip.h"

#include <QLabel>

namespace {
// A pen's place in its table is its number on the chart, so entries must keep the order in which
// BargraphTimer_Timer adds points.
struct Pen {
    const char *name;
    int gate; // channel label that must be visible; -1 not gated
};

constexpr Pen TemperaturePens[] = {{"Internal Temp", -1}, {"External Temp 0", -1}, {"External Temp 1", 5}};
constexpr Pen FanPens[] = {{"Fan 0", 7},  {"Fan 1", 8},  {"Fan 2", 9},  {"Fan 3", 10},
                           {"Fan 4", 11}, {"Fan 5", 12}, {"Fan 6", 13}, {"Fan 7", 14}};
// In the order of the channel objects: pen 15 is 3.3 V main (label 31), pen 16 standby (label 30).
constexpr Pen VoltagePens[] = {{"Vbatt", 15}, {"+5V", 16},   {"-12V", 17},  {"+12V", 18},
                               {"Vccp", 19},  {"Ain 0", 20}, {"Ain 1", 21}, {"Ain 2", 22},
                               {"Ain 3", 23}, {"Ain 4", 24}, {"Ain 5", 25}, {"Ain 6", 26},
                               {"Ain 7", 27}, {"Ain 8", 28}, {"Ain 9", 29}, {"3.3V Main", 31},
                               {"3.3V STBY", 30}};

// Pairs a chart setter with its value, so that each group can choose the order in which its four
// bounds are applied.
struct Bound {
    void (Strip::*set)(int16_t);
    int16_t value;
};

// Legend item 0 carries the title and pen k uses item 2 + k. N is deduced from the pen table, so a
// longer table needs no other change here as long as it ends by item 18.
template <size_t N>
void setupStrip(Strip &chart, const std::array<QLabel *, 32> &labels, const Bound (&bounds)[4],
                const QString &title, const Pen (&pens)[N]) {
    chart.Clear();
    chart.setChartMode(0);
    for (const Bound &b : bounds)
        (chart.*b.set)(b.value);
    chart.setLegendItem(0);
    chart.setCaption(title);
    for (size_t k = 0; k < N; ++k) {
        chart.setLegendItem(int16_t(2 + k));
        const Pen &pen = pens[k];
        // isHidden tells whether the label itself was hidden, whatever its page does. MainForm
        // refreshes the control centre while the page is still out of sight, when isVisible would
        // be false for every label and blank all gated entries.
        if (pen.gate < 0 || !labels[size_t(pen.gate)]->isHidden()) {
            chart.setCaption(QString::fromLatin1(pen.name));
            // PenColor takes no argument and refers to the selected pen, so the pen is selected
            // first.
            chart.setPenIndex(int16_t(k));
            chart.setLegendColor(chart.PenColor());
        } else {
            chart.setCaption(QString());
        }
    }
    // Blanks entries left by a group with more pens. Temperature uses items 2 to 4 and clears 5 to
    // 18; voltage, with 17 pens, fills up to 18 and clears none.
    for (int item = int(2 + N); item <= 18; ++item) {
        chart.setLegendItem(int16_t(uint8_t(item)));
        chart.setCaption(QString());
    }
}
} // namespace

void ControlCentre::SetupTemperatureStrip() {
    const Bound bounds[4] = {{&Strip::setRangeMin, -128},
                             {&Strip::setViewMin, 0},
                             {&Strip::setRangeMax, 125},
                             {&Strip::setViewMax, 50}};
    setupStrip(*MainStripChart, visualdisplaytext, bounds, QStringLiteral("Temperature"), TemperaturePens);
}

void ControlCentre::SetupVoltageStrip() {
    const Bound bounds[4] = {{&Strip::setRangeMin, 0},
                             {&Strip::setViewMin, 0},
                             {&Strip::setRangeMax, 16},
                             {&Strip::setViewMax, 16}};
    setupStrip(*MainStripChart, visualdisplaytext, bounds, QStringLiteral("Voltage"), VoltagePens);
}

void ControlCentre::SetupFanStrip() {
    // The maxima come first here, unlike in the other two groups, so that a minimum of 2000 is not
    // set while a maximum of 16 from the voltage set-up may still stand.
    const Bound bounds[4] = {{&Strip::setRangeMax, 15000},
                             {&Strip::setViewMax, 15000},
                             {&Strip::setRangeMin, 2000},
                             {&Strip::setViewMin, 3000}};
    setupStrip(*MainStripChart, visualdisplaytext, bounds, QStringLiteral("RPM"), FanPens);
}

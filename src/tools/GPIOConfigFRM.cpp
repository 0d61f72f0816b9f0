/*
 * Mirrors the chip's GPIO configuration in combo boxes and writes it back whenever the user
 * changes one. Loading fills the lists and then sets them from the registers, while a flag keeps
 * the resulting change signals from being written to the chip. A second flag records whether the
 * last read completed; without it the lists are disabled and the click handlers do nothing. After
 * a user's change the registers are rebuilt from what all the lists show, so the lists must hold a
 * complete set of settings before the first write.
 */
#include "tools/GPIOConfigFRM.h"

#include "app/Guard.h"
#include "app/Program.h"
#include "device/QRX7440Registers.h"
#include "platform/controls/NamedControl.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {
constexpr int FirstRowPins = 8; // GPIO 0..7 share their pins with the fan inputs
constexpr int ThermPin = 16;
// The function list of GPIO 16 is element 8 of EnabledCOMBO, so pin and list numbers agree only
// for 0..7.
constexpr int ThermList = 8;

const QString OutputItem = QStringLiteral("Output");
const QString InputItem = QStringLiteral("Input");
const QString HighItem = QStringLiteral("High");
const QString LowItem = QStringLiteral("Low");
const QString GpioItem = QStringLiteral("GPIO");
const QString FanItem = QStringLiteral("Fan");
const QString ThermItem = QStringLiteral("Therm");

bool bit(uint8_t value, int n) { return ((value >> n) & 1) != 0; }

// Selects the item with this text; the lists' items are fixed at load.
void choose(QComboBox *list, const QString &text) { list->setCurrentIndex(list->findText(text)); }

// Compares the text and not the index, because "GPIO" is the first item in the fan lists but the
// second in the list of GPIO 16.
bool shows(const QComboBox *list, const QString &text) { return list->currentText() == text; }

QLabel *caption(const QString &text, QWidget *parent) { return new QLabel(text, parent); }
} // namespace

GPIOConfigFRM::GPIOConfigFRM(Program &program, QWidget *parent) : QDialog(parent), program(program) {
    setObjectName(QStringLiteral("GPIOConfigFRM"));
    setWindowTitle(QStringLiteral("GPIO Control Panel"));
    setAttribute(Qt::WA_DeleteOnClose);

    for (int n = 0; n < PinCount; ++n) {
        DirectionCombo[n] = namedControl<QComboBox>(controlArrayName("DirectionCombo", n), this);
        Polarity[n] = namedControl<QComboBox>(controlArrayName("Polarity", n), this);
    }
    for (int k = 0; k < FunctionLists; ++k)
        EnabledCOMBO[k] = namedControl<QComboBox>(controlArrayName("EnabledCOMBO", k), this);
    ReadAgainCMD = commandButton("ReadAgainCMD", QStringLiteral("Read Settings from QRX7440 again."), this);
    CloseCMD = commandButton("CloseCMD", QStringLiteral("Close"), this);

    // Two rows of pins: GPIO 0..7 with their fan functions, then GPIO 8..16
    // with the THERM function of GPIO 16 under its column.
    auto *grid = new QGridLayout;
    // Numbers go in row top, directions and polarities in the two rows below. Column 0 holds the
    // captions, so the pin given as first lands in column 1.
    auto addRow = [&](int top, int first, int last) {
        grid->addWidget(caption(QStringLiteral("GPIO Number:"), this), top, 0);
        grid->addWidget(caption(QStringLiteral("Direction:"), this), top + 1, 0);
        grid->addWidget(caption(QStringLiteral("Polarity, Active"), this), top + 2, 0);
        for (int n = first; n <= last; ++n) {
            const int column = n - first + 1;
            grid->addWidget(caption(QString::number(n), this), top, column, Qt::AlignHCenter);
            grid->addWidget(DirectionCombo[n], top + 1, column);
            grid->addWidget(Polarity[n], top + 2, column);
        }
    };
    addRow(0, 0, FirstRowPins - 1);
    grid->addWidget(caption(QStringLiteral("GPIO/Fan"), this), 3, 0);
    for (int k = 0; k < FirstRowPins; ++k)
        grid->addWidget(EnabledCOMBO[k], 3, k + 1);
    grid->setRowMinimumHeight(4, 12);
    addRow(5, FirstRowPins, ThermPin);
    // Row 8 lies just under the polarity row 5 + 2, and column 16 - 8 + 1 = 9 is the one addRow
    // gave GPIO 16.
    grid->addWidget(EnabledCOMBO[ThermList], 8, ThermPin - FirstRowPins + 1);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(ReadAgainCMD);
    buttons->addStretch(1);
    buttons->addWidget(CloseCMD);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    // These signals also fire when the code itself changes a selection, which is why the handlers
    // test Loading.
    for (int n = 0; n < PinCount; ++n) {
        connect(DirectionCombo[n], &QComboBox::currentIndexChanged, this,
                handler(program, "GPIOConfigFRM.DirectionCombo_Click", [this, n] { DirectionCombo_Click(n); }));
        connect(Polarity[n], &QComboBox::currentIndexChanged, this,
                handler(program, "GPIOConfigFRM.Polarity_Click", [this, n] { Polarity_Click(n); }));
    }
    for (int k = 0; k < FunctionLists; ++k)
        connect(EnabledCOMBO[k], &QComboBox::currentIndexChanged, this,
                handler(program, "GPIOConfigFRM.EnabledCOMBO_Click", [this, k] { EnabledCOMBO_Click(k); }));
    connect(ReadAgainCMD, &QPushButton::clicked, this,
            handler(program, "GPIOConfigFRM.ReadAgainCMD_Click", [this] { ReadAgainCMD_Click(); }));
    connect(CloseCMD, &QPushButton::clicked, this,
            handler(program, "GPIOConfigFRM.CloseCMD_Click", [this] { CloseCMD_Click(); }));

    // A failing read is reported and the panel opens with its lists disabled;
    // Read again can fill it later.
    guarded(program, "GPIOConfigFRM.Form_Load", [this] { Form_Load(); });
}

GPIOConfigFRM::~GPIOConfigFRM() = default;

// Loading already covers FillCombos, since adding the first item to an empty list selects it and
// fires its handler. The guard clears the flag even when a read throws; otherwise later changes by
// the user would be ignored.
void GPIOConfigFRM::Form_Load() {
    Loading = true;
    const auto loaded = qScopeGuard([this] { Loading = false; });
    FillCombos();
    ReadSettings();
}

// Leaves out FillCombos, which would append every item a second time.
void GPIOConfigFRM::ReadFromChip() {
    Loading = true;
    const auto loaded = qScopeGuard([this] { Loading = false; });
    ReadSettings();
}

// The guard runs on both ways out. After a complete read it finds SettingsRead true and applies
// the enabling rule; after a throw the flag is still false and all the lists are disabled, even if
// some were already set.
void GPIOConfigFRM::ReadSettings() {
    SettingsRead = false;
    const auto usable = qScopeGuard([this] { UpdateListsUsable(); });
    ReadPinFunctions();
    ReadDirectionPolarity();
    SettingsRead = true;
}

// Enables every list first and then narrows the pins that have a function list. GPIO 8..15 have
// none, so their direction and polarity stay enabled.
void GPIOConfigFRM::UpdateListsUsable() {
    for (QComboBox *list : EnabledCOMBO)
        list->setEnabled(SettingsRead);
    for (int n = 0; n < PinCount; ++n) {
        DirectionCombo[n]->setEnabled(SettingsRead);
        Polarity[n]->setEnabled(SettingsRead);
    }
    if (!SettingsRead)
        return;
    for (int k = 0; k < FirstRowPins; ++k)
        ApplyEnablingRule(k);
    ApplyEnablingRule(ThermPin);
}

void GPIOConfigFRM::FillCombos() {
    for (int n = 0; n < PinCount; ++n) {
        DirectionCombo[n]->addItems({OutputItem, InputItem});
        Polarity[n]->addItems({HighItem, LowItem});
    }
    EnabledCOMBO[ThermList]->addItems({ThermItem, GpioItem});
    for (int k = 0; k < FirstRowPins; ++k)
        EnabledCOMBO[k]->addItems({GpioItem, FanItem});
}

// In Config2 a set bit k means that pin k works as a GPIO, a clear one that it serves the fan. A
// value of 05h shows "GPIO" for pins 0 and 2 and "Fan" for the other six.
void GPIOConfigFRM::ReadPinFunctions() {
    const uint8_t functions = ComsRead(program.link, qrx7440::Config2);
    for (int k = 0; k < FirstRowPins; ++k)
        choose(EnabledCOMBO[k], bit(functions, k) ? GpioItem : FanItem);
    // Applied by hand, because EnabledCOMBO_Click returns at once while Loading is set.
    for (int k = 0; k < FirstRowPins; ++k)
        ApplyEnablingRule(k);
    const uint8_t config = ComsRead(program.link, qrx7440::Config3);
    choose(EnabledCOMBO[ThermList], (config & qrx7440::Config3Gpio16Enable) != 0 ? GpioItem : ThermItem);
    ApplyEnablingRule(ThermPin);
}

// Each of the four registers holds four pins with two bits each: pin 4 * i + m has its direction
// in bit 2 * m and its polarity in the bit above. GPIO 6 is i = 1, m = 2, so it uses bits 4 and 5
// of the second register; 10h there shows it as "Output" and "Low".
void GPIOConfigFRM::ReadDirectionPolarity() {
    for (int i = 0; i < 4; ++i) {
        const uint8_t r = ComsRead(program.link, uint8_t(qrx7440::GpioConfig1 + i));
        for (int m = 0; m < 4; ++m) {
            choose(DirectionCombo[4 * i + m], bit(r, 2 * m) ? OutputItem : InputItem);
            choose(Polarity[4 * i + m], bit(r, 2 * m + 1) ? HighItem : LowItem);
        }
    }
    // The four registers are full with pins 0..15, so GPIO 16 has its bits in Config3.
    const uint8_t config = ComsRead(program.link, qrx7440::Config3);
    choose(DirectionCombo[ThermPin], (config & qrx7440::Config3Gpio16Direction) != 0 ? OutputItem : InputItem);
    choose(Polarity[ThermPin], (config & qrx7440::Config3Gpio16Polarity) != 0 ? HighItem : LowItem);
}

// The pin must be 0..7 or 16. Pin 8 would read the list of GPIO 16, and 9..15 would index past the
// array.
bool GPIOConfigFRM::WorksAsGPIO(int pin) const {
    // Item 0 of the fan pins' lists is "GPIO", item 1 of GPIO 16's list.
    return shows(EnabledCOMBO[pin == ThermPin ? ThermList : pin], GpioItem);
}

// Disabling keeps the selection, so WriteDirectionPolarity still writes the direction and polarity
// of a pin that works as fan or THERM.
void GPIOConfigFRM::ApplyEnablingRule(int pin) {
    const bool gpio = WorksAsGPIO(pin);
    DirectionCombo[pin]->setEnabled(gpio);
    Polarity[pin]->setEnabled(gpio);
}

// Config2 is built from zero because the eight lists decide all of its bits. Config3 is read first
// and only the enable bit of GPIO 16 is replaced, so its other bits survive.
void GPIOConfigFRM::WritePinFunctions() {
    uint8_t functions = 0;
    for (int k = 0; k < FirstRowPins; ++k) {
        if (WorksAsGPIO(k))
            functions = uint8_t(functions | (1u << k));
        ApplyEnablingRule(k);
    }
    ComsWrite(program.link, qrx7440::Config2, functions);
    auto config = uint8_t(ComsRead(program.link, qrx7440::Config3) & ~qrx7440::Config3Gpio16Enable);
    if (WorksAsGPIO(ThermPin))
        config = uint8_t(config | qrx7440::Config3Gpio16Enable);
    ComsWrite(program.link, qrx7440::Config3, config);
}

// The reverse of ReadDirectionPolarity, with the same bit positions. GPIO 0 as output, active high
// gives 03h, GPIO 1 as input, active high adds 08h, and GPIO 2 and 3 as input, active low add
// nothing, so the first register gets 0Bh.
void GPIOConfigFRM::WriteDirectionPolarity() {
    for (int i = 0; i < 4; ++i) {
        uint8_t v = 0;
        for (int m = 0; m < 4; ++m) {
            if (shows(DirectionCombo[4 * i + m], OutputItem))
                v = uint8_t(v | (1u << (2 * m)));
            if (shows(Polarity[4 * i + m], HighItem))
                v = uint8_t(v | (1u << (2 * m + 1)));
        }
        ComsWrite(program.link, uint8_t(qrx7440::GpioConfig1 + i), v);
    }
    // Read again and not carried over, so that the enable bit just written by WritePinFunctions is
    // kept.
    auto config = uint8_t(ComsRead(program.link, qrx7440::Config3) &
                          ~(qrx7440::Config3Gpio16Direction | qrx7440::Config3Gpio16Polarity));
    if (shows(DirectionCombo[ThermPin], OutputItem))
        config = uint8_t(config | qrx7440::Config3Gpio16Direction);
    if (shows(Polarity[ThermPin], HighItem))
        config = uint8_t(config | qrx7440::Config3Gpio16Polarity);
    ComsWrite(program.link, qrx7440::Config3, config);
}

// One change costs seven register writes and two reads of Config3, whichever list it came from.
void GPIOConfigFRM::WriteAllSettings() {
    WritePinFunctions();
    WriteDirectionPolarity();
}

void GPIOConfigFRM::EnabledCOMBO_Click(int Index) {
    if (Loading || !SettingsRead || Index < 0 || Index >= FunctionLists)
        return;
    // Needed for GPIO 16, since WritePinFunctions applies the rule only to pins 0..7.
    ApplyEnablingRule(Index == ThermList ? ThermPin : Index);
    WriteAllSettings();
}

// The pin number is not used, because the whole configuration is written from the lists.
void GPIOConfigFRM::DirectionCombo_Click(int) {
    if (Loading || !SettingsRead)
        return;
    WriteAllSettings();
}

void GPIOConfigFRM::Polarity_Click(int) {
    if (Loading || !SettingsRead)
        return;
    WriteAllSettings();
}

// Also the way back after a failed load: a complete read sets SettingsRead and enables the lists
// again.
void GPIOConfigFRM::ReadAgainCMD_Click() { ReadFromChip(); }

void GPIOConfigFRM::CloseCMD_Click() { close(); }

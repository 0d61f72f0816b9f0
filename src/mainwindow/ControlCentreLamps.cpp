// Which channels, lamps and GPIO states the chip's pin configuration offers,
// the interrupt status lamps, the GPIO states and the chassis-intrusion clear.
#include "mainwindow/ControlCentre.h"

#include "platform/controls/Toggle.h"

#include <QLabel>

namespace {
// The fan lamp of pin k.
constexpr int FanLamp[8] = {20, 1, 21, 22, 23, 24, 25, 26};

bool bit(uint8_t value, int n) { return (value >> n) & 1; }
} // namespace

void ControlCentre::RefreshControlCentre() {
    const uint8_t pins = readRegister(0x01); // bit k set: pin k is GPIO k, not fan input k
    for (int k = 0; k < 8; ++k) {
        const bool gpio = bit(pins, k);
        GPIO[size_t(k)]->setVisible(gpio);
        visualdisplaytext[size_t(7 + k)]->setVisible(!gpio);
        SSPanel11[size_t(FanLamp[k])]->setVisible(!gpio);
    }

    const bool ain8and9 = bit(readRegister(0x00), 3); // the second remote temperature's pins measure volts
    visualdisplaytext[5]->setVisible(!ain8and9);
    SSPanel11[3]->setVisible(!ain8and9);
    visualdisplaytext[28]->setVisible(ain8and9);
    SSPanel11[18]->setVisible(ain8and9);
    visualdisplaytext[29]->setVisible(ain8and9);
    SSPanel11[19]->setVisible(ain8and9);

    GPIO[16]->setVisible(bit(readRegister(0x07), 0)); // the pin is GPIO 16, not THERM

    switch (state.StripGroup) {
    case 0:
        SetupTemperatureStrip();
        break;
    case 1:
        SetupVoltageStrip();
        break;
    case 2:
        SetupFanStrip();
        break;
    default:
        break;
    }
}

void ControlCentre::RefreshTempStatus() {
    const uint8_t s1 = readRegister(0x20);
    SSPanel11[2]->setValue(bit(s1, 0));
    SSPanel11[3]->setValue(bit(s1, 1));
    SSPanel11[19]->setValue(bit(s1, 1));
    const uint8_t s4 = readRegister(0x23);
    SSPanel11[0]->setValue(bit(s4, 0));
    SSPanel11[5]->setValue(bit(s4, 1));
    SSPanel11[30]->setValue(bit(s4, 6));
}

void ControlCentre::RefreshFanStatus() {
    const uint8_t s3 = readRegister(0x22);
    for (int k = 0; k < 8; ++k)
        SSPanel11[size_t(FanLamp[k])]->setValue(bit(s3, k));
}

void ControlCentre::RefreshVoltStatus() {
    const uint8_t s1 = readRegister(0x20);
    constexpr int lampOfBit20[8] = {2, 3, 27, 28, 6, 9, 8, 7};
    for (int b = 0; b < 8; ++b) {
        SSPanel11[size_t(lampOfBit20[b])]->setValue(bit(s1, b));
        if (b == 1)
            SSPanel11[19]->setValue(bit(s1, 1));
    }
    const uint8_t s2 = readRegister(0x21);
    for (int b = 0; b < 8; ++b)
        SSPanel11[size_t(10 + b)]->setValue(bit(s2, b));
    const uint8_t s4 = readRegister(0x23);
    SSPanel11[0]->setValue(bit(s4, 0));
    SSPanel11[5]->setValue(bit(s4, 1));
    SSPanel11[18]->setValue(bit(s4, 2));
    SSPanel11[30]->setValue(bit(s4, 6));
}

void ControlCentre::RefreshGPIOStatus() {
    auto show = [this](int label, bool on) {
        GPIO[size_t(label)]->setText(on ? QStringLiteral("1") : QStringLiteral("0"));
    };
    const uint8_t s5 = readRegister(0x24);
    for (int k = 0; k < 8; ++k)
        show(k, bit(s5, k));
    const uint8_t s6 = readRegister(0x25);
    for (int k = 0; k < 8; ++k)
        show(8 + k, bit(s6, k));
    show(16, bit(readRegister(0x23), 7));
}

void ControlCentre::CITXT_Click() {
    // A pulse on "CI Clear"; both writes come from the one read.
    const uint8_t config3 = readRegister(0x07);
    writeRegister(0x07, uint8_t(config3 | 0x02));
    writeRegister(0x07, uint8_t(config3 & 0xFD));
}

void ControlCentre::SSPanel11_Click(int16_t index) {
    if (index == 30)
        CITXT_Click();
}

// Which channels, lamps and GPIO states the chip's pin configuration offers,
// the interrupt status lamps, the GPIO states and the chassis-intrusion clear.
#include "mainwindow/ControlCentre.h"

#include "device/QRX7440Registers.h"
#include "platform/controls/Toggle.h"

#include <QLabel>

namespace {
// The fan lamp of pin k.
constexpr int FanLamp[8] = {20, 1, 21, 22, 23, 24, 25, 26};

// Counts bits from 0 at the low end: bit(0x14, 2) shifts 0x14 to 5, which is odd, so the result is
// true.
bool bit(uint8_t value, int n) { return (value >> n) & 1; }
bool has(uint8_t value, uint8_t mask) { return (value & mask) != 0; }
} // namespace

// Sets visibility from the three configuration registers first and redraws the strip chart last.
// The order matters because setupStrip decides which legend entries to show by asking whether the
// channel labels are hidden. GPIO labels 8 to 15 do not depend on these registers and are not
// touched.
void ControlCentre::RefreshControlCentre() {
    const uint8_t pins = readRegister(qrx7440::Config2); // bit k set: pin k is GPIO k, not fan input k
    for (int k = 0; k < 8; ++k) {
        const bool gpio = bit(pins, k);
        GPIO[size_t(k)]->setVisible(gpio);
        // Channel labels 7 to 14 belong to fans 0 to 7, so a pin shows either its GPIO label or
        // its fan label and lamp, not both. With pins = 0x04, pin 2 shows GPIO label 2 and hides
        // label 9 and lamp 21.
        visualdisplaytext[size_t(7 + k)]->setVisible(!gpio);
        SSPanel11[size_t(FanLamp[k])]->setVisible(!gpio);
    }

    // One configuration bit swaps two sets of controls: label 5 with lamp 3, or labels 28 and 29
    // with lamps 18 and 19. The two sets must stay opposites, as one status bit feeds both lamp 3
    // and lamp 19.
    const bool ain8and9 = has(readRegister(qrx7440::Config1), qrx7440::Config1VoltsOnExt2);
    visualdisplaytext[5]->setVisible(!ain8and9);
    SSPanel11[3]->setVisible(!ain8and9);
    visualdisplaytext[28]->setVisible(ain8and9);
    SSPanel11[18]->setVisible(ain8and9);
    visualdisplaytext[29]->setVisible(ain8and9);
    SSPanel11[19]->setVisible(ain8and9);

    GPIO[16]->setVisible(has(readRegister(qrx7440::Config3), qrx7440::Config3Gpio16Enable));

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
    const uint8_t s1 = readRegister(qrx7440::Status1);
    SSPanel11[2]->setValue(has(s1, qrx7440::Status1Ext1Temp));
    // The same status bit goes to both lamps, as its meaning depends on the pin configuration.
    // RefreshControlCentre leaves just one of the two visible, so no test is needed here.
    SSPanel11[3]->setValue(has(s1, qrx7440::Status1Ext2TempAin9));
    SSPanel11[19]->setValue(has(s1, qrx7440::Status1Ext2TempAin9));
    const uint8_t s4 = readRegister(qrx7440::Status4);
    SSPanel11[0]->setValue(has(s4, qrx7440::Status4IntTemp));
    SSPanel11[5]->setValue(has(s4, qrx7440::Status4Vbatt));
    SSPanel11[30]->setValue(has(s4, qrx7440::Status4CI));
}

void ControlCentre::RefreshFanStatus() {
    const uint8_t s3 = readRegister(qrx7440::Status3);
    for (int k = 0; k < 8; ++k)
        SSPanel11[size_t(FanLamp[k])]->setValue(bit(s3, k));
}

void ControlCentre::RefreshVoltStatus() {
    const uint8_t s1 = readRegister(qrx7440::Status1);
    // Indexed by the bit number in Status1, the value being the lamp: bit 2 lights lamp 27 and bit
    // 7 lights lamp 7.
    constexpr int LampOfStatus1Bit[8] = {2, 3, 27, 28, 6, 9, 8, 7};
    for (int b = 0; b < 8; ++b) {
        SSPanel11[size_t(LampOfStatus1Bit[b])]->setValue(bit(s1, b));
        if (b == 1)
            SSPanel11[19]->setValue(has(s1, qrx7440::Status1Ext2TempAin9));
    }
    const uint8_t s2 = readRegister(qrx7440::Status2);
    // Status2 maps straight onto consecutive lamps, bit 0 to lamp 10 and bit 7 to lamp 17.
    for (int b = 0; b < 8; ++b)
        SSPanel11[size_t(10 + b)]->setValue(bit(s2, b));
    const uint8_t s4 = readRegister(qrx7440::Status4);
    SSPanel11[0]->setValue(has(s4, qrx7440::Status4IntTemp));
    SSPanel11[5]->setValue(has(s4, qrx7440::Status4Vbatt));
    SSPanel11[18]->setValue(has(s4, qrx7440::Status4Ain8));
    SSPanel11[30]->setValue(has(s4, qrx7440::Status4CI));
}

void ControlCentre::RefreshGPIOStatus() {
    auto show = [this](int label, bool on) {
        GPIO[size_t(label)]->setText(on ? QStringLiteral("1") : QStringLiteral("0"));
    };
    const uint8_t s5 = readRegister(qrx7440::Status5);
    for (int k = 0; k < 8; ++k)
        show(k, bit(s5, k));
    const uint8_t s6 = readRegister(qrx7440::Status6);
    for (int k = 0; k < 8; ++k)
        show(8 + k, bit(s6, k));
    // The seventeenth state has no room in the two full registers above and comes from a single
    // bit of Status4.
    show(16, has(readRegister(qrx7440::Status4), qrx7440::Status4Gpio16));
}

void ControlCentre::CITXT_Click() {
    // A pulse on "CI Clear"; both writes come from the one read.
    const uint8_t config3 = readRegister(qrx7440::Config3);
    // The bit is set first and cleared second, so it ends up clear even if it was already set when
    // read. The other bits go back as they were read.
    writeRegister(qrx7440::Config3, uint8_t(config3 | qrx7440::Config3CIClear));
    writeRegister(qrx7440::Config3, uint8_t(config3 & ~qrx7440::Config3CIClear));
}

// Lamp 30 is the one lit from Status4CI, and clicking it clears that condition. Clicks on other
// lamps do nothing.
void ControlCentre::SSPanel11_Click(int16_t index) {
    if (index == 30)
        CITXT_Click();
}

/*
 * Repeats a register read while the ribbon button is on. The click handler starts or stops Timer3,
 * and a tick reads the register and refreshes the hex value and the bits. StopContinuousRead ends
 * the run from code and also resets the button.
 */
#include "app/Guard.h"
#include "app/Program.h"
#include "device/Numeric.h"
#include "platform/controls/SSRibbon.h"
#include "registers/RegisterPage.h"

#include <QLabel>
#include <QTimer>

void RegisterPage::SSRibbon5_Click() {
    guarded(program, "SSRibbon5_Click", [&] {
        if (SSRibbon5->Value()) {
            continuousFailures.reset();
            Timer3->setInterval(1);
            Timer3->start();
            continuous_reading_label->setText(QStringLiteral("Continuous Reading is On"));
        } else {
            Timer3->stop();
            continuous_reading_label->setText(QStringLiteral("Continuous Reading is Off"));
        }
    });
}

void RegisterPage::Timer3_Timer() {
    const auto tick = [&] {
        // The read comes first, since both display steps take their data from the link.
        ReadRegister(program.link);
        p_Value_read_hex_label->setText(num::hex(program.link.ReadData));
        UpdateBitDisplay();
    };
    // A tick every millisecond: a failure must not flood the failure line.
    continuousFailures.tick(program, "Timer3_Timer", tick);
}

void RegisterPage::StopContinuousRead() {
    Timer3->stop();
    continuous_reading_label->setText(QStringLiteral("Continuous Reading is Off"));
    SSRibbon5->setValue(false);
}

/*
 * Probes the ticked media for the chip and turns the hits into the result list. RunSearch scales
 * the progress bar, then the printer-port and SMBus passes append to their own arrays and counts.
 * ShowSearchResults reads those and fills ListAddress in step with the list, so a row number
 * indexes it directly. A search adds to what is already there, so DiscardSearch must run before
 * the next one; both ways back to the medium panel call it.
 */
#include "startup/InitForm.h"

#include "app/Guard.h"
#include "app/Program.h"
#include "device/Numeric.h"
#include "device/QRX7440Registers.h"
#include "startup/InitFormSupport.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

namespace {
// Progress units per ticked medium.
constexpr int ProgressPerMedium = 33;

// The hit counts are bytes: one more hit than a byte holds is an overflow, not a wrap.
void countUp(uint8_t &count) {
    if (count == 255)
        throw ProgramError(QStringLiteral("Overflow: more than 255 hits"));
    ++count;
}
} // namespace

void InitForm::RunSearch() {
    int maximum = 0;
    if (PPCheck->isChecked())
        maximum += ProgressPerMedium;
    if (SMBusCheck->isChecked())
        maximum += ProgressPerMedium;
    // Set before either pass runs, because ProgressStep clamps to it: 33 for one medium, 66 for
    // both.
    SearchProgress->setMaximum(maximum);
    if (PPCheck->isChecked())
        SearchPrinterPorts();
    if (SMBusCheck->isChecked())
        SearchSMBus();
}

// Advances the bar but stops at its maximum, so the passes need not add up exactly: at 32 of 33, a
// step of 16 gives 33. repaint() draws at once, where update() would wait for the event loop to
// regain control.
void InitForm::ProgressStep(int step) {
    const int maximum = SearchProgress->maximum();
    const int value = SearchProgress->value();
    SearchProgress->setValue(maximum < value + step ? maximum : value + step);
    SearchingPanel->repaint();
}

// Tries each candidate address on each port in both adapter modes. Hits are not merged, so a chip
// that answers in both modes is listed twice. The three arrays grow together and share one index,
// which FinishCMD_Click later uses to recover port and mode. Addresses stay in 8-bit form here.
void InitForm::SearchPrinterPorts() {
    ParallelPortAdapter &adapter = program.portIO().parallelPortAdapter();
    PortSMBus &bus = adapter.portSMBus();
    const int step = ProgressPerMedium / 4;
    const int ports = adapter.PortCount();
    for (int p = 0; p < ports; ++p) {
        ProgressStep(step);
        adapter.setPortIndex(uint8_t(p));
        for (bool mode : {false, true}) {
            bus.setAdapterMode(mode);
            for (uint8_t address : CandidateAddresses) {
                if (bus.ReadByte(address, qrx7440::Identification) != qrx7440::IdentificationAnswer)
                    continue;
                PPFoundAddress.append(address);
                PPFoundPort.append(uint8_t(p));
                PPFoundMode.append(bus.AdapterMode());
                countUp(PPFoundCount);
            }
        }
    }
}

void InitForm::SearchSMBus() {
    HostSMBus &host = program.portIO().hostSMBus();
    // Gives 33 / (3 - 1) = 16, so on its own this pass shows 16, 32 and then 33 by the clamp. The
    // divisor needs at least two candidates.
    const int step = ProgressPerMedium / (CountElements(CandidateAddresses) - 1);
    for (uint8_t address : CandidateAddresses) {
        ProgressStep(step);
        // The host bus is addressed in 7-bit form, without the read/write bit: 0x50 becomes 0x28.
        // SMBus hits are stored in this form, unlike the printer-port ones.
        const uint8_t address7 = address / 2;
        if (host.ReadByte(address7, qrx7440::Identification) != qrx7440::IdentificationAnswer)
            continue;
        SMBusFoundAddress.append(address7);
        countUp(SMBusFoundCount);
    }
}

void InitForm::ShowSearchResults() {
    // Each step that fails is noted in the failure line and skipped.
    const auto step = [this](auto &&f) { guarded(program, "ShowSearchResults", f); };
    ParallelPortAdapter &adapter = program.portIO().parallelPortAdapter();
    int j = 0;
    // Printer-port hits must be listed first: FinishCMD_Click uses the number n - 1 as an index
    // into ListAddress as well as into the port and mode arrays.
    for (int n = 1; n <= PPFoundCount && n <= PPFoundPort.size(); ++n) {
        const int k = n - 1;
        uint16_t portAddress = 0;
        step([&] { adapter.setPortIndex(PPFoundPort[k]); });
        // If this read fails, portAddress stays 0 and the hit is still listed.
        step([&] { portAddress = adapter.PortAddress(); });
        // The shown address is halved to 7-bit form, while ListAddress keeps the 8-bit one.
        // FinishCMD_Click finds the hit by the "Printer n" at the very end of the line, so nothing
        // may follow it.
        SearchResultsLIST->addItem(QStringLiteral("Found an QRX7440 at:") + num::hex(PPFoundAddress[k] / 2u) +
                                   QStringLiteral("h, on printer port:") + num::hex(portAddress) +
                                   QStringLiteral("h") + QString(50, QLatin1Char(' ')) +
                                   QStringLiteral("Printer ") + QString::number(n));
        SearchResultsLIST->setCurrentRow(0);
        ListAddress.resize(j + 1);
        ListAddress[j] = PPFoundAddress[k];
        ++j;
    }
    for (int k = 0; k < SMBusFoundCount && k < SMBusFoundAddress.size(); ++k) {
        const uint8_t address7 = SMBusFoundAddress[k];
        // The key needs exactly two hex digits to be recognised by FinishCMD_Click: address 8 has
        // to end the line as "SMBus08", since "SMBus8" would not match.
        const QString twoDigits = QStringLiteral("%1").arg(address7, 2, 16, QLatin1Char('0')).toUpper();
        SearchResultsLIST->addItem(QStringLiteral("An QRX7440 was found at:") + num::hex(address7) +
                                   QStringLiteral("h, on the SMBus") + QString(98, QLatin1Char(' ')) +
                                   QStringLiteral("SMBus") + twoDigits);
        SearchResultsLIST->setCurrentRow(0);
        ListAddress.resize(j + 1);
        ListAddress[j] = address7;
        ++j;
    }
    if (j == 0) {
        SearchResultsLBL->setText(
            QStringLiteral("Sorry, no QRX7440s were found. Please check all connections and try again"));
        SearchInsLBL->setText(QStringLiteral("Click Back to continue..."));
        FinishCMD->setEnabled(false);
        SearchResultsLIST->clear();
    } else {
        SearchResultsLBL->setText(QStringLiteral("Please select one of the QRX7440s found above."));
        SearchInsLBL->setText(QStringLiteral("Click 'Finish' to Continue"));
        SearchResultsLIST->setCurrentRow(0);
    }
}

// Empties list, arrays and counts together; a count left behind would let the next search start
// from old hits.
void InitForm::DiscardSearch() {
    SearchResultsLIST->clear();
    PPFoundAddress.clear();
    PPFoundPort.clear();
    PPFoundMode.clear();
    PPFoundCount = 0;
    SMBusFoundAddress.clear();
    SMBusFoundCount = 0;
    ListAddress.clear();
}

void InitForm::BackToMediumPanel() {
    DiscardSearch();
    CurrentPanel = 2;
    ShowPanel(CurrentPanel);
    NextCMD->setEnabled(true);
    FinishCMD->setEnabled(false);
}

void InitForm::SearchFailed(const QString &message) {
    // Nothing of the failed search is kept; the user may change the media and try again.
    DiscardSearch();
    SearchProgress->setValue(0);
    CurrentPanel = 2;
    ShowPanel(CurrentPanel);
    CancelCMD->setEnabled(true);
    BackCMD->setEnabled(true);
    NextCMD->setEnabled(true);
    FinishCMD->setEnabled(false);
    // Comes last because the message box blocks until it is dismissed; by then the wizard is
    // already back on the medium panel with its buttons set.
    showWizardFailure(this, QStringLiteral("Error in Device Search"), message);
}

// The two block transfers and their steps.
#include "registers/BlockPage.h"

#include "app/Guard.h"
#include "app/Program.h"
#include "device/Numeric.h"
#include "device/QRX7440Registers.h"
#include "input/TypedValue.h"
#include "platform/controls/QorTXT.h"
#include "platform/portio/PortIOError.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace {

const QString NotShown = QStringLiteral("---");
const QString PleaseWait = QStringLiteral("Please Wait....");

// The component's arrays come from outside: a short one must not be read past its end.
template <class Array> void requireLength(const Array &a, int length, const char *what) {
    if (a.size() < length)
        throw PortIOError(QStringLiteral("%1 holds %2 bytes, %3 expected")
                              .arg(QLatin1String(what))
                              .arg(a.size())
                              .arg(length));
}

// Runs one step of a transfer or of its clean-up; a failure is kept, in order, to be reported once.
template <class F> bool step(QStringList &failures, F &&f) {
    // failureOf runs the call and hands back an error text or nothing. The text is appended, so
    // the list keeps the order in which steps failed, and true means that this step succeeded.
    const std::optional<QString> failure = failureOf(std::forward<F>(f));
    if (failure)
        failures << *failure;
    return !failure;
}

} // namespace

PortSMBus &BlockPage::smbus() { return program.portIO().parallelPortAdapter().portSMBus(); }

// Register 13h is addressed at whatever device the SMBus engine holds now.
uint8_t BlockPage::controlRegisterAddress(PortSMBus &bus) { return bus.SlaveAddress(); }

// Checks the entries, runs the transfer as one step, then cleans up and reports. The button that
// runBlockRead disables is enabled again on both paths, here or in restoreAfterFailure.
void BlockPage::BlockReadCMD_Click() {
    if (!entriesAccepted("BlockReadCMD_Click", false))
        return;
    QPointer<BlockPage> self(this);
    QStringList failures;
    const bool done = step(failures, [&] { runBlockRead(); });
    // The QPointer turns null if the page was destroyed during the transfer. No member may be
    // touched after that, so even the clean-up is left out.
    if (!self)
        return;
    if (done) {
        // Each adapter call is a step of its own, so a failure in one does not keep the later
        // lines from running.
        step(failures, [&] { smbus().setByteDelay(0); });
        BlockReadCMD->setEnabled(true);
        step(failures, [&] { program.portIO().parallelPortAdapter().setBurstMode(false); });
    } else {
        restoreAfterFailure(failures, false);
    }
    reportFailures("BlockReadCMD_Click", failures);
}

void BlockPage::BlockWriteCMD_Click() {
    if (!entriesAccepted("BlockWriteCMD_Click", true))
        return;
    QPointer<BlockPage> self(this);
    QStringList failures;
    // A set write-protect bit makes runBlockWrite return normally, so done is true in that case as
    // well; only a thrown error leads to restoreAfterFailure.
    const bool done = step(failures, [&] { runBlockWrite(); });
    if (!self)
        return;
    if (done) {
        // The end step, also after the write-protect notice.
        if (AccessEEPROMCHK->isChecked())
            step(failures, [&] { restoreEepromReadMode(); });
        BlockWriteCMD->setEnabled(true);
        BlockReadCMD->setEnabled(true);
        step(failures, [&] { smbus().setByteDelay(0); });
        step(failures, [&] { smbus().setEEPROMWriteMode(false); });
    } else {
        restoreAfterFailure(failures, true);
    }
    reportFailures("BlockWriteCMD_Click", failures);
}

void BlockPage::runBlockRead() {
    ParallelPortAdapter &adapter = program.portIO().parallelPortAdapter();
    adapter.setBurstMode(true);
    BlockReadCMD->setEnabled(false);
    const bool pec = UsePECCHK->isChecked();
    if (pec)
        PECStatusLBL->setText(PleaseWait);
    for (int k = 1; k <= BlockSize; ++k) {
        ReadDataLBL[k]->setEnabled(true);
        BlockWriteTXT[k]->setDisplaySetting(true);
    }
    AddPTRTXT->setText(QStringLiteral("A1"));
    // A read asks for a full block whatever was typed: with the box set to BlockSize,
    // usableByteCount gives BlockSize below.
    ByteCountTXT->setValue(BlockSize);
    ByteCountTXT->clearRefused();
    // Old results go before the block is requested, so a transfer that fails midway leaves dashes
    // rather than earlier data.
    ClearBlockDisplay();

    PortSMBus &bus = adapter.portSMBus();
    if (AccessEEPROMCHK->isChecked())
        bus.WriteByte(controlRegisterAddress(bus), qrx7440::EepromControl, qrx7440::EepromReadMode);
    SetBlockStartAddress();
    bus.setUsePEC(pec);
    bus.BlockRead(0xAA, 0x0A);

    const QByteArray data = bus.ReadBuffer();
    const int n = usableByteCount();
    // Data starts at index 2 of the buffer, so byte k sits at k + 1 and the last one at n + 1.
    // That needs n + 2 bytes, for example 34 for a count of 32.
    requireLength(data, n + 2, "ReadBuffer");
    for (int k = 1; k <= n; ++k)
        ReadDataLBL[k]->setText(num::hex(uint8_t(data.at(k + 1))));

    if (pec) {
        // The check bytes are laid out alike: index 0 for the device address, 1 for the byte
        // count, data from 2 on. None belongs to the address pointer, so that label keeps its
        // dashes.
        const QVector<uint8_t> checks = bus.PECData();
        requireLength(checks, n + 2, "PECData");
        for (int k = 1; k <= n; ++k)
            FcsLBL[k]->setText(num::hex(checks.at(k + 1)));
        DeviceAddressFcsLBL->setText(num::hex(checks.at(0)));
        ByteCountFcsLBL->setText(num::hex(checks.at(1)));
        FinalPECLBL->setText(num::hex(uint16_t(bus.FinalPEC())));
        showPECResult(bus);
    }
}

void BlockPage::runBlockWrite() {
    ClearBlockDisplay();
    AddPTRTXT->setText(QStringLiteral("A0"));
    // The count box is brought into the range 1 to BlockSize in two parts, a low value raised here
    // and a high one lowered further down, so that it shows the count really sent.
    if (ByteCountTXT->Value() < 1)
        ByteCountTXT->setValue(1);
    BlockWriteCMD->setEnabled(false);
    BlockReadCMD->setEnabled(false);
    const bool pec = UsePECCHK->isChecked();
    if (pec)
        PECStatusLBL->setText(PleaseWait);

    PortSMBus &bus = smbus();
    // The click handler sets this delay back to 0 after success and failure alike.
    bus.setByteDelay(0.001f);
    bus.setUsePEC(pec);

    const int n = usableByteCount();
    if (ByteCountTXT->Value() > n)
        ByteCountTXT->setValue(n);
    QByteArray buffer(WriteBufferSize, '\0');
    // Data starts at index 3 and the bytes before it stay zero: for n = 2, boxes 1 and 2 go to
    // indexes 3 and 4. WriteBufferSize must therefore be at least n + 3.
    for (int k = 1; k <= n; ++k)
        buffer[k + 2] = char(num::toByte(BlockWriteTXT[k]->Value()));
    const bool eeprom = AccessEEPROMCHK->isChecked();
    bus.setEEPROMWriteMode(eeprom);

    // The protect bit is taken from the second of two reads in a row.
    bus.ReadByte(controlRegisterAddress(bus), qrx7440::EepromControl);
    const uint8_t control = bus.ReadByte(controlRegisterAddress(bus), qrx7440::EepromControl);
    if (control & qrx7440::EepromWriteProtect) {
        // The page can be destroyed while the message is open, so the pointer is tested before
        // going on.
        QPointer<BlockPage> self(this);
        program.QorMsgBox(QStringLiteral("Error"),
                          QStringLiteral("The EEPROM write protect bit is set, the EEPROM cannot be written to."), 1);
        if (!self)
            return;
    } else {
        // Write mode is turned on only once the protect bit was read as clear. The click handler
        // puts read mode back when EEPROM access is checked.
        bus.WriteByte(controlRegisterAddress(bus), qrx7440::EepromControl, qrx7440::EepromWriteMode);
        SetBlockStartAddress();
        bus.BlockWrite(uint8_t(n), buffer);
        if (pec) {
            // A write has one more check byte ahead of the data than a read, the address pointer's
            // at index 1. The byte count moves to 2 and data byte k to k + 2, hence n + 3 entries.
            const QVector<uint8_t> checks = bus.PECData();
            requireLength(checks, n + 3, "PECData");
            FinalPECLBL->setText(num::hex(uint16_t(bus.FinalPEC())));
            for (int k = 1; k <= n; ++k)
                FcsLBL[k]->setText(num::hex(checks.at(k + 2)));
            DeviceAddressFcsLBL->setText(num::hex(checks.at(0)));
            AddrPtrFcsLBL->setText(num::hex(checks.at(1)));
            ByteCountFcsLBL->setText(num::hex(checks.at(2)));
            showPECResult(bus);
        }
        ArmReadDataLabels();
    }
}

void BlockPage::restoreEepromReadMode() {
    PortSMBus &bus = smbus();
    bus.WriteByte(controlRegisterAddress(bus), qrx7440::EepromControl, qrx7440::EepromReadMode);
}

// Sets where the next block transfer begins: at (high, low) in the EEPROM, or at register low. It
// has to run before BlockRead or BlockWrite, and after the control register has been given its
// EEPROM mode.
void BlockPage::SetBlockStartAddress() {
    const uint8_t low = num::toByte(LowByteTXT->Value());
    if (AccessEEPROMCHK->isChecked()) {
        const std::optional<uint8_t> high = typed::byte(EEPROMHighByteCOMBO->currentText(), typed::Base::Hexadecimal);
        if (!high)
            throw ProgramError(QStringLiteral("No EEPROM high byte is selected"));
        // The read leaves the chip's EEPROM address at (high, low) for the transfer.
        program.portIO().parallelPortAdapter().portEEPROM().EEPROMReadByte(*high, low);
    } else {
        // Reading and writing back the same value sets the chip's register pointer.
        const uint8_t value = ComsRead(program.link, low);
        ComsWrite(program.link, low, value);
    }
    smbus().setBlockOffset(0);
}

void BlockPage::ClearBlockDisplay() {
    for (int k = 1; k <= BlockSize; ++k) {
        ReadDataLBL[k]->setText(NotShown);
        FcsLBL[k]->setText(NotShown);
    }
    FinalPECLBL->setText(NotShown);
    DeviceAddressFcsLBL->setText(NotShown);
    AddrPtrFcsLBL->setText(NotShown);
    ByteCountFcsLBL->setText(NotShown);
}

void BlockPage::ArmReadDataLabels() {
    for (int k = 1; k <= BlockSize; ++k) {
        ReadDataLBL[k]->setText(NotShown);
        ReadDataLBL[k]->setEnabled(false);
    }
    const double value = ByteCountTXT->Value();
    // The limits are applied while the value is still a double, because converting one that does
    // not fit an int is undefined. Unlike in usableByteCount, 0 is kept and enables no label.
    const int n = value > BlockSize ? BlockSize : value < 0 ? 0 : int(value);
    for (int k = 1; k <= n; ++k)
        ReadDataLBL[k]->setEnabled(true);
}

void BlockPage::showPECResult(PortSMBus &bus) {
    const bool ok = bus.PECOK();
    setLamp(ok ? lampGood() : lampBad());
    PECStatusLBL->setText(ok ? QStringLiteral("PEC was OK") : QStringLiteral("PEC Failed"));
}

void BlockPage::restoreAfterFailure(QStringList &failures, bool write) {
    BlockReadCMD->setEnabled(true);
    BlockWriteCMD->setEnabled(true);
    // A result of an earlier transfer must not stand beside this failure.
    if (UsePECCHK->isChecked())
        PECStatusLBL->setText(QStringLiteral("PEC Status"));
    setLamp(lampNeutral());
    // Each step on its own, so one failing call does not skip the others.
    if (write && AccessEEPROMCHK->isChecked())
        step(failures, [&] { restoreEepromReadMode(); });
    step(failures, [&] { program.portIO().parallelPortAdapter().setBurstMode(false); });
    step(failures, [&] { smbus().setByteDelay(0); });
    step(failures, [&] { smbus().setEEPROMWriteMode(false); });
}

void BlockPage::reportFailures(const char *where, const QStringList &failures) {
    if (failures.isEmpty())
        return;
    QString text = failures.first();
    // Failures A, B and C are reported as "A; clean-up also failed: B; C".
    if (failures.size() > 1)
        text += QStringLiteral("; clean-up also failed: ") + failures.mid(1).join(QStringLiteral("; "));
    program.reportFailure(QLatin1String(where), text);
}

int BlockPage::usableByteCount() {
    const double value = ByteCountTXT->Value();
    // The negated test also catches NaN, which fails every ordering comparison, and gives 1 for
    // it. A value of 0 gives 1 too, and 5.7 gives 5.
    if (!(value >= 1))
        return 1;
    if (value > BlockSize)
        return BlockSize;
    return int(value);
}

bool BlockPage::entriesAccepted(const char *where, bool blockWrite) {
    const QString reason = QStringLiteral("Not a byte (00 to FF)");
    QStringList problems;
    int dataBytes = 0;
    if (blockWrite) {
        // Only a text that is no number is refused; a number outside 1 to BlockSize passes, and
        // usableByteCount limits it.
        if (typed::number(ByteCountTXT->Text(), typed::Base::Hexadecimal)) {
            ByteCountTXT->clearRefused();
            dataBytes = usableByteCount();
        } else {
            ByteCountTXT->setRefused(byteCountRefusal());
            problems << QStringLiteral("Byte Count \"%1\" is not a hexadecimal number").arg(ByteCountTXT->Text());
        }
    }
    QStringList refused;
    LowByteTXT->clearRefused();
    if (!typed::byte(LowByteTXT->Text(), typed::Base::Hexadecimal)) {
        LowByteTXT->setRefused(reason);
        refused << QStringLiteral("LowByte/RAM \"%1\"").arg(LowByteTXT->Text());
    }
    // Without a byte count it is not known which data bytes are in use.
    if (dataBytes > 0) {
        // The loop covers all boxes, so that a mark from an earlier, larger count is also removed
        // from boxes no longer in use.
        for (int k = 1; k <= BlockSize; ++k) {
            BlockWriteTXT[k]->clearRefused();
            if (k <= dataBytes && !typed::byte(BlockWriteTXT[k]->Text(), typed::Base::Hexadecimal)) {
                BlockWriteTXT[k]->setRefused(reason);
                refused << QStringLiteral("byte %1 \"%2\"").arg(k).arg(BlockWriteTXT[k]->Text());
            }
        }
    }
    if (!refused.isEmpty())
        problems << reason + QStringLiteral(": ") + refused.join(QStringLiteral(", "));
    if (problems.isEmpty())
        return true;
    program.reportFailure(QLatin1String(where),
                          problems.join(QStringLiteral("; ")) + QStringLiteral("; nothing was sent."));
    return false;
}

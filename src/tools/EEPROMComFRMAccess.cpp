// Reading and writing the rows: one row, all rows, and the erase before writes.
#include "tools/EEPROMComFRM.h"

#include "app/Guard.h"
#include "app/Program.h"
#include "device/Numeric.h"
#include "input/TypedValue.h"
#include "platform/controls/QorTXT.h"
#include "tools/EepromModes.h"
#include "tools/WaitSeconds.h"

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

namespace {
// Paces the EEPROM writes and page erases; the chip needs the time.
constexpr double EepromPace = 0.1;
// Sixteen rows take about 0.16 s at this pace, and about 1.6 s at the EEPROM one.
constexpr double RamPace = 0.01;
// Multiplied by the page size to get the low byte each page starts at, so the two constants must
// together cover one high byte.
constexpr int PagesPerHighByte = 4;

constexpr typed::Base Hex = typed::Base::Hexadecimal;

// Marks a field by whether it gave a byte.
bool judge(QorTXT *field, const std::optional<uint8_t> &v) {
    if (v) {
        if (field->isRefused())
            field->clearRefused();
        return true;
    }
    field->setRefused(EEPROMComFRM::fieldRefusal(field->Text()) + QStringLiteral(" The row was skipped."));
    return false;
}
} // namespace

// Meant for text that has already failed to give a byte, as the tests only narrow down why.
// Whatever gets past the first two is a number out of range: "xyz" is no hexadecimal number, while
// "100" (256) is not a byte.
QString EEPROMComFRM::fieldRefusal(const QString &text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QStringLiteral("Empty: no register given.");
    if (!typed::number(t, Hex))
        return QStringLiteral("\"%1\" is not a hexadecimal number.").arg(t);
    return QStringLiteral("%1 is not a byte (0 to FF).").arg(t.toUpper());
}

// Gives nullopt when the list's current text is no byte; callers then refuse the row or the erase
// and don't fall back to 0.
std::optional<uint8_t> EEPROMComFRM::selectedHighByte() const {
    return typed::byte(EEPROMHighByteCOMBO->currentText(), Hex);
}

// Turns the texts of row i into bytes without touching the bus. It can be called repeatedly, and
// the handlers do so: first to refuse a bad row early, then again right before the access.
std::optional<EEPROMComFRM::RowTarget> EEPROMComFRM::rowTarget(int i, bool eeprom, bool withData) {
    RowTarget t;
    // An empty address names no register, but EEPROM low byte 0.
    const std::optional<uint8_t> address =
        typed::byte(AddrptrTXT[i]->Text(), Hex, eeprom ? typed::Empty::Zero : typed::Empty::Refused);
    bool ok = judge(AddrptrTXT[i], address);
    if (address)
        t.address = *address;
    if (withData) {
        const std::optional<uint8_t> data = typed::byte(WriteDataTXT[i]->Text(), Hex, typed::Empty::Zero);
        // judge() stands before "&& ok" so that it runs even when the address was refused; the
        // other order would leave a bad data field unmarked.
        ok = judge(WriteDataTXT[i], data) && ok;
        if (data)
            t.data = *data;
    }
    if (eeprom) {
        const std::optional<uint8_t> high = selectedHighByte();
        // The high byte has no field in the row to mark, so its absence shows only in the read
        // label.
        ok = ok && high.has_value();
        if (high)
            t.high = *high;
    }
    if (!ok) {
        ReadLBL[i]->setText(SkippedText);
        return std::nullopt;
    }
    return t;
}

PortEEPROM &EEPROMComFRM::eepromObject() { return program.portIO().parallelPortAdapter().portEEPROM(); }

void EEPROMComFRM::readRow(int i, bool eeprom) {
    const std::optional<RowTarget> t = rowTarget(i, eeprom, false);
    if (!t)
        return;
    // A read that throws leaves the label as it was, since the text is set only afterwards.
    const uint8_t value =
        eeprom ? eepromObject().EEPROMReadByte(t->high, t->address) : ComsRead(program.link, t->address);
    ReadLBL[i]->setText(num::hex(value));
}

// Takes a finished target, so the caller must have got it from rowTarget(); no field is looked at
// here.
void EEPROMComFRM::writeRow(const RowTarget &t, bool eeprom) {
    if (eeprom)
        eepromObject().EEPROMWriteByte(t.high, t.address, t.data);
    else
        ComsWrite(program.link, t.address, t.data);
}

void EEPROMComFRM::ReadByteCMD_Click(int Index) {
    if (Index < 0 || Index >= RowCount)
        return;
    const Operation op(lifetime);
    // The mode is copied once, so the check, the mode switch and the read agree even if the user
    // changes it meanwhile.
    const bool eeprom = EEPROMMode;
    guarded(program, "EEPROMComFRM.ReadByteCMD_Click", [&] {
        if (!rowTarget(Index, eeprom, false))
            return; // a refused row switches no mode either
        if (eeprom)
            SetEepromMode(program, EepromMode::Read);
        readRow(Index, eeprom);
    });
}

void EEPROMComFRM::ReadAllCMD_Click() {
    Program &p = program;
    const Operation op(lifetime);
    const bool eeprom = EEPROMMode;
    DisableFrames();
    guarded(p, "EEPROMComFRM.ReadAllCMD_Click", [&] {
        if (eeprom)
            SetEepromMode(p, EepromMode::Read);
        for (int i = 0; i < RowCount; ++i) {
            RWAllProgress->setValue(i);
            // A refused row is marked and skipped, and the loop goes on with the next.
            readRow(i, eeprom);
        }
    });
    // A closed window needs no controls restored; the operation object keeps it in memory until
    // this function returns.
    if (op.windowGone())
        return;
    EnableFrames();
    RWAllProgress->setValue(0);
}

void EEPROMComFRM::WriteByteCMD_Click(int Index) {
    if (Index < 0 || Index >= RowCount)
        return;
    Program &p = program;
    const Operation op(lifetime);
    const bool eeprom = EEPROMMode;
    const bool erase = EraseBeforeWrite;
    // A refused row erases nothing and switches no mode.
    if (!rowTarget(Index, eeprom, true))
        return;
    DisableFrames();
    guarded(p, "EEPROMComFRM.WriteByteCMD_Click", [&] {
        if (eeprom && !enterEepromWriteMode(op, erase))
            return;
        // Parsed again because the erase and the mode switch may have handled events: the bytes
        // written are those the fields hold now.
        if (const std::optional<RowTarget> t = rowTarget(Index, eeprom, true))
            writeRow(*t, eeprom);
    });
    if (op.windowGone())
        return;
    EnableFrames();
}

// The erase comes first, since AutoEraseEEPROM() leaves the chip in its own end mode and the
// writes need write mode set after that.
bool EEPROMComFRM::enterEepromWriteMode(const Operation &op, bool erase) {
    if (erase) {
        AutoEraseEEPROM();
        if (op.windowGone())
            return false;
    }
    SetEepromMode(program, EepromMode::Write);
    return !op.windowGone();
}

// Writes the rows in order. Auto read is paused only in EEPROM mode, where a tick between two
// writes would read while write mode is on.
void EEPROMComFRM::WriteALLCMD_Click() {
    Program &p = program;
    const Operation op(lifetime);
    const bool eeprom = EEPROMMode;
    const bool erase = EraseBeforeWrite;
    AutoReadWasOn = AutoReadTimer->isActive();
    DisableFrames();
    // True from the pause until the resume, so the code after the guarded part knows whether auto
    // read is still owed.
    bool paused = false;
    guarded(p, "EEPROMComFRM.WriteALLCMD_Click", [&] {
        if (eeprom) {
            if (AutoReadWasOn) {
                AutoReadEnable(false);
                paused = true;
            }
            if (!enterEepromWriteMode(op, erase))
                return;
            for (int i = 0; i < RowCount; ++i) {
                RWAllProgress->setValue(i);
                const std::optional<RowTarget> t = rowTarget(i, true, true);
                if (!t)
                    continue; // nothing written, nothing to pace
                writeRow(*t, true);
                // Paces after each write, so the chip has had its time before the next row and
                // before auto read resumes.
                WaitSeconds(p, EepromPace);
                if (op.windowGone())
                    return;
            }
            if (AutoReadWasOn) {
                // Cleared before the call: if resuming itself throws, it is not tried a second
                // time below.
                paused = false;
                AutoReadEnable(true);
            }
        } else {
            for (int i = 0; i < RowCount; ++i) {
                const std::optional<RowTarget> t = rowTarget(i, false, true);
                if (t) {
                    // Here the wait comes before the write, and the target was taken before the
                    // wait, so a field edited meanwhile does not change what is written.
                    WaitSeconds(p, RamPace);
                    if (op.windowGone())
                        return;
                }
                RWAllProgress->setValue(i);
                if (t)
                    writeRow(*t, false);
            }
        }
    });
    // Returning here also keeps auto read from being started again on a window whose unload has
    // just stopped it.
    if (op.windowGone())
        return;
    if (paused) // the operation failed before it could resume auto read
        guarded(p, "EEPROMComFRM.WriteALLCMD_Click", [this] { AutoReadEnable(true); });
    EnableFrames();
    RWAllProgress->setValue(0);
}

void EEPROMComFRM::AutoEraseEEPROM() {
    // All four pages of the selected high byte, whichever rows are written.
    Program &p = program;
    const Operation op(lifetime);
    SetEepromMode(p, EepromMode::Erase);
    if (op.windowGone())
        return;
    // Waits before each erase and once more after the last: five waits of 0.1 s, half a second in
    // all. The pages start at 0, 1, 2 and 3 times the page size.
    for (int k = 0; k < PagesPerHighByte; ++k) {
        WaitSeconds(p, EepromPace);
        if (op.windowGone())
            return;
        const std::optional<uint8_t> high = selectedHighByte();
        // The exception leaves through enterEepromWriteMode(), so write mode is not set and no row
        // is written.
        if (!high)
            throw ProgramError(QStringLiteral("No EEPROM high byte is selected"));
        eepromObject().EEPROMErasePage(*high, uint8_t(k * EepromPageSize));
    }
    WaitSeconds(p, EepromPace);
    if (op.windowGone())
        return;
    SetEepromMode(p, EepromMode::EndAutoErase);
}

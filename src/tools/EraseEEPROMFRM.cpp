/*
 * Erases the EEPROM either one page at a time or completely, from a dialog that stays responsive
 * while it works. Both ways first switch the control register to erase mode and then hand page
 * addresses to the adapter. The single-page way takes its address from the text of the row labels,
 * while the full erase counts through the whole range. Because the notice and the waits let other
 * events run, the window can be closed in the middle, so each operation asks whether it is gone
 * before touching a member again. Stop only raises a flag, which the full erase polls.
 */
#include "tools/EraseEEPROMFRM.h"

#include "app/Guard.h"
#include "app/Program.h"
#include "device/Numeric.h"
#include "input/TypedValue.h"
#include "platform/controls/NamedControl.h"
#include "tools/EepromModes.h"
#include "tools/WaitSeconds.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {
// A high byte spans 256 bytes, which is 4 pages of 64.
constexpr int PagesPerHighByte = 4;
constexpr int ProgressMaximum = 31;

// The row labels only ever hold list texts; anything else must not reach the bus.
uint8_t hexByte(const QString &text) {
    const std::optional<uint8_t> value = typed::byte(text, typed::Base::Hexadecimal);
    if (!value)
        throw ProgramError(QStringLiteral("\"%1\" is not a hexadecimal byte").arg(text));
    // The throw above ends the click before a page address is formed from text that does not
    // parse.
    return *value;
}
} // namespace

EraseEEPROMFRM::EraseEEPROMFRM(Program &program, QWidget *parent) : QDialog(parent), program(program) {
    setObjectName(QStringLiteral("EraseEEPROMFRM"));
    setWindowTitle(QStringLiteral("Erase EEPROM Page"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto *pageFrame = new QGroupBox(QStringLiteral("Erase Page"), this);
    auto *pageGrid = new QGridLayout(pageFrame);
    pageGrid->addWidget(new QLabel(QStringLiteral("High Byte"), pageFrame), 0, 0);
    EEPROMHighByteCOMBO = new QComboBox(pageFrame);
    EEPROMHighByteCOMBO->setObjectName(QStringLiteral("EEPROMHighByteCOMBO"));
    pageGrid->addWidget(EEPROMHighByteCOMBO, 1, 0);
    HighByteLBL[4] = namedControl<QLabel>(controlArrayName("HighByteLBL", 4), QStringLiteral("High Byte"), pageFrame);
    LowByteLBL[4] = namedControl<QLabel>(controlArrayName("LowByteLBL", 4), QStringLiteral("Low Byte"), pageFrame);
    pageGrid->addWidget(HighByteLBL[4], 0, 1);
    pageGrid->addWidget(LowByteLBL[4], 0, 2);
    // Steps of 64 in hexadecimal. ErasePageCMD_Click parses these captions back, so they are
    // addresses as well as labels and must stay page starts.
    static const char *const LowBytes[PagesPerHighByte] = {"00", "40", "80", "C0"};
    for (int r = 0; r < PagesPerHighByte; ++r) {
        HighByteLBL[r] = namedControl<QLabel>(controlArrayName("HighByteLBL", r), QString(), pageFrame);
        LowByteLBL[r] =
            namedControl<QLabel>(controlArrayName("LowByteLBL", r), QString::fromLatin1(LowBytes[r]), pageFrame);
        ErasePageCMD[r] = commandButton(controlArrayName("ErasePageCMD", r), QStringLiteral("Erase>>"), pageFrame);
        pageGrid->addWidget(HighByteLBL[r], r + 1, 1);
        pageGrid->addWidget(LowByteLBL[r], r + 1, 2);
        pageGrid->addWidget(ErasePageCMD[r], r + 1, 3);
    }

    auto *fullFrame = new QGroupBox(QStringLiteral("Full Erase"), this);
    auto *fullLayout = new QVBoxLayout(fullFrame);
    auto *fullButtons = new QHBoxLayout;
    EraseAllCMD = commandButton("EraseAllCMD", QStringLiteral("Erase All EEPROM"), fullFrame);
    StopEraseCMD = commandButton("StopEraseCMD", QStringLiteral("Stop Erase"), fullFrame);
    StopEraseCMD->setEnabled(false);
    fullButtons->addWidget(EraseAllCMD);
    fullButtons->addWidget(StopEraseCMD);
    fullLayout->addLayout(fullButtons);
    auto *position = new QHBoxLayout;
    HighByteVaueLBL = namedControl<QLabel>("HighByteVaueLBL", QStringLiteral("00"), fullFrame);
    LowByteValueLBL = namedControl<QLabel>("LowByteValueLBL", QStringLiteral("00"), fullFrame);
    position->addWidget(new QLabel(QStringLiteral("High Byte:"), fullFrame));
    position->addWidget(HighByteVaueLBL);
    position->addWidget(new QLabel(QStringLiteral("Low Byte:"), fullFrame));
    position->addWidget(LowByteValueLBL);
    position->addWidget(new QLabel(QStringLiteral("Data Byte:"), fullFrame));
    position->addWidget(new QLabel(QStringLiteral("00"), fullFrame));
    fullLayout->addLayout(position);
    TotalProgress = new QProgressBar(fullFrame);
    TotalProgress->setObjectName(QStringLiteral("TotalProgress"));
    TotalProgress->setRange(0, ProgressMaximum);
    TotalProgress->setValue(0);
    TotalProgress->setTextVisible(false);
    fullLayout->addWidget(TotalProgress);

    CloseCMD = commandButton("CloseCMD", QStringLiteral("Close"), this);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pageFrame);
    layout->addWidget(fullFrame);
    layout->addWidget(CloseCMD, 0, Qt::AlignRight);

    connect(EEPROMHighByteCOMBO, &QComboBox::currentIndexChanged, this,
            handler(program, "EraseEEPROMFRM.EEPROMHighByteCOMBO_Click", [this] { EEPROMHighByteCOMBO_Click(); }));
    for (int r = 0; r < PagesPerHighByte; ++r)
        connect(ErasePageCMD[r], &QPushButton::clicked, this,
                handler(program, "EraseEEPROMFRM.ErasePageCMD_Click", [this, r] { ErasePageCMD_Click(r); }));
    connect(EraseAllCMD, &QPushButton::clicked, this,
            handler(program, "EraseEEPROMFRM.EraseAllCMD_Click", [this] { EraseAllCMD_Click(); }));
    connect(StopEraseCMD, &QPushButton::clicked, this,
            handler(program, "EraseEEPROMFRM.StopEraseCMD_Click", [this] { StopEraseCMD_Click(); }));
    connect(CloseCMD, &QPushButton::clicked, this,
            handler(program, "EraseEEPROMFRM.CloseCMD_Click", [this] { CloseCMD_Click(); }));

    // Comes after the connections, because the first selection has to reach
    // EEPROMHighByteCOMBO_Click to fill the row labels.
    Form_Load();
}

EraseEEPROMFRM::~EraseEEPROMFRM() = default;

void EraseEEPROMFRM::Form_Load() {
    // Appending to the empty list selects "80", which fills the rows.
    EEPROMHighByteCOMBO->addItems(EepromHighByteItems());
    // Index 0 is already current here, so this causes no second change signal.
    EEPROMHighByteCOMBO->setCurrentIndex(0);
}

// The row labels are what ErasePageCMD_Click reads, so this also chooses the pages that the four
// buttons erase.
void EraseEEPROMFRM::EEPROMHighByteCOMBO_Click() {
    for (int r = 0; r < PagesPerHighByte; ++r)
        HighByteLBL[r]->setText(EEPROMHighByteCOMBO->currentText());
}

void EraseEEPROMFRM::SetEraseMode() { SetEepromMode(program, EepromMode::Erase); }

// An Index outside the four rows is ignored; it would also reach the column heading at element 4,
// which holds no address.
void EraseEEPROMFRM::ErasePageCMD_Click(int Index) {
    if (Index < 0 || Index >= PagesPerHighByte)
        return;
    const WindowLifetime::Operation op(lifetime);
    Program &prog = program;
    SetEraseMode();
    // The write-protect notice waits for the user; the window may be gone by then.
    if (op.windowGone())
        return;
    // With 9A chosen, row 2 gives 9Ah and 80h, so the page 9A80h to 9ABFh is erased.
    const uint8_t high = hexByte(HighByteLBL[Index]->text());
    const uint8_t low = hexByte(LowByteLBL[Index]->text());
    prog.portIO().parallelPortAdapter().portEEPROM().EEPROMErasePage(high, low);
}

void EraseEEPROMFRM::EraseAllCMD_Click() {
    // Declared before the scope guard, so it is destroyed after it and the guard can still ask it
    // about the window.
    const WindowLifetime::Operation op(lifetime);
    StopEraseCMD->setEnabled(true);
    // Also after a failed bus call: a Stop left enabled would stop the next run at once.
    const auto release = qScopeGuard([this, &op] {
        if (!op.windowGone()) {
            StopEraseCMD->setEnabled(false);
            StopErase = false;
        }
    });
    // One switch serves the whole run; EraseAllPages does not set the mode again.
    SetEraseMode();
    if (op.windowGone())
        return;
    EraseAllPages();
}

// Covers 32 high bytes of 4 pages, 128 in all, with 0.1 s requested after each, so the waits alone
// add up to about 12.8 s.
void EraseEEPROMFRM::EraseAllPages() {
    const WindowLifetime::Operation op(lifetime);
    // Taken as a local reference because the window, and its member with it, may be deleted during
    // a wait.
    Program &prog = program;
    TotalProgress->setValue(0);
    for (int h = EepromFirstHighByte; h <= EepromLastHighByte; ++h) {
        HighByteVaueLBL->setText(num::hex(unsigned(h)));
        for (int k = 0; k < PagesPerHighByte; ++k) {
            // Gives 0, 64, 128 and 192, shown as 0, 40, 80 and C0.
            const int low = k * EepromPageSize;
            LowByteValueLBL->setText(num::hex(unsigned(low)));
            prog.portIO().parallelPortAdapter().portEEPROM().EEPROMErasePage(uint8_t(h), uint8_t(low));
            WaitSeconds(prog, 0.1);
            // Clicks ran during the wait: Close ends the erase here.
            if (op.windowGone())
                return;
            // Tested after windowGone, since the flag is a member of the window. The break leaves
            // only the inner loop; the test after the progress step leaves the outer one.
            if (StopErase)
                break;
        }
        // The bar ends at 31 but there are 32 steps. At the last one the value 31 is put back to
        // 30, so that adding 1 gives 31 and not 32, which is out of range.
        if (TotalProgress->value() > ProgressMaximum - 1)
            TotalProgress->setValue(ProgressMaximum - 1);
        TotalProgress->setValue(TotalProgress->value() + 1);
        if (StopErase)
            break;
    }
    StopErase = false;
}

// The page being erased is still finished; the loop sees the flag after that page's wait.
void EraseEEPROMFRM::StopEraseCMD_Click() { StopErase = true; }

void EraseEEPROMFRM::CloseCMD_Click() { close(); }

// Escape ends a dialog through reject and done, so the window is marked here too, before the base
// class hides it.
void EraseEEPROMFRM::done(int result) {
    lifetime.markClosed();
    QDialog::done(result);
}

// A refused close leaves the window open, so only an accepted one may end a running erase.
void EraseEEPROMFRM::closeEvent(QCloseEvent *event) {
    QDialog::closeEvent(event);
    if (event->isAccepted())
        lifetime.markClosed();
}

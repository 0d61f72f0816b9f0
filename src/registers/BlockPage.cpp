/*
 * Builds the block transfer page and wires its buttons, boxes and check boxes to their handlers.
 * The constructor runs buildControls first and connectHandlers second: the first creates the
 * widgets and fills the member pointers and the arrays indexed by byte number, and the second
 * needs those pointers. Starting values are therefore set before the page's handlers are attached.
 * Small local functions give cells, PEC labels and hexadecimal boxes a common look. The lamp has
 * no variable of its own; its state is the palette of PECOKShape.
 */
#include "registers/BlockPage.h"

#include "app/Guard.h"
#include "app/Program.h"
#include "mainwindow/MainForm.h"
#include "platform/controls/NamedControl.h"
#include "platform/controls/QorTXT.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString NotShown = QStringLiteral("---");

// The four columns of the byte table, as the "Key" legend shows them.
QColor byteNumberColour() { return QColor(192, 192, 255); }
QColor dataToWriteColour() { return QColor(255, 255, 255); }
QColor readDataColour() { return QColor(192, 255, 192); }
QColor pecColour() { return QColor(255, 192, 192); }
QColor pecTextColour() { return QColor(192, 0, 0); }

// Works on a copy of the palette, so the widget's other roles stay as they were. Qt paints the
// Window role of a child widget only when autoFillBackground is on, and without it a label would
// go on showing its parent's background. Base and WindowText need no such switch.
void fill(QWidget *w, QPalette::ColorRole role, const QColor &colour) {
    QPalette p = w->palette();
    p.setColor(role, colour);
    w->setPalette(p);
    if (role == QPalette::Window)
        w->setAutoFillBackground(true);
}

QLabel *cell(const QString &text, const QColor &background, QWidget *parent) {
    auto *l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignCenter);
    l->setMinimumWidth(44);
    fill(l, QPalette::Window, background);
    return l;
}

// Only the text colour is set, so unlike a cell the label shows the page behind it.
QLabel *pecLabel(const char *name, QWidget *parent) {
    auto *l = namedControl<QLabel>(name, NotShown, parent);
    l->setMinimumWidth(36);
    fill(l, QPalette::WindowText, pecTextColour());
    return l;
}

QorTXT *hexBox(const char *name, const QString &initial, QWidget *parent) {
    auto *t = namedControl<QorTXT>(name, QorTXT::Base::Hexadecimal, initial, parent);
    t->setMaximumWidth(60);
    return t;
}

} // namespace

BlockPage::BlockPage(MainForm &form, Program &program) : form(form), program(program) {
    setObjectName(QStringLiteral("BlockReadCRCPanel"));
    setCaption(QStringLiteral("Block read/write and CRC testing."));
    buildControls();
    connectHandlers();
}

void BlockPage::buildControls() {
    auto *page = new QHBoxLayout(this);
    page->setContentsMargins(10, 28, 10, 10);
    auto *side = new QVBoxLayout;
    page->addLayout(side);

    // The three header rows of a transfer and the final check byte.
    auto *rows = new QGridLayout;
    SlaveAddrTXT = hexBox("SlaveAddrTXT", QStringLiteral("AA"), this);
    AddPTRTXT = hexBox("AddPTRTXT", QStringLiteral("00"), this);
    // The box is hexadecimal, so 20 means 32, a full block.
    ByteCountTXT = hexBox("ByteCountTXT", QStringLiteral("20"), this);
    DeviceAddressFcsLBL = pecLabel("DeviceAddressFcsLBL", this);
    AddrPtrFcsLBL = pecLabel("AddrPtrFcsLBL", this);
    ByteCountFcsLBL = pecLabel("ByteCountFcsLBL", this);
    FinalPECLBL = pecLabel("FinalPECLBL", this);
    rows->addWidget(new QLabel(QStringLiteral("Device Address:"), this), 0, 0);
    rows->addWidget(SlaveAddrTXT, 0, 1);
    rows->addWidget(DeviceAddressFcsLBL, 0, 2);
    rows->addWidget(new QLabel(QStringLiteral("Command:"), this), 1, 0);
    rows->addWidget(AddPTRTXT, 1, 1);
    rows->addWidget(AddrPtrFcsLBL, 1, 2);
    rows->addWidget(new QLabel(QStringLiteral("Byte Count:"), this), 2, 0);
    rows->addWidget(ByteCountTXT, 2, 1);
    rows->addWidget(ByteCountFcsLBL, 2, 2);
    rows->addWidget(new QLabel(QStringLiteral("Final PEC:"), this), 3, 0);
    // Column 1 stays empty because this value has no entry box.
    rows->addWidget(FinalPECLBL, 3, 2);
    side->addLayout(rows);

    auto *transfer = new QHBoxLayout;
    BlockReadCMD = namedControl<QPushButton>("BlockReadCMD", QStringLiteral("Block Read"), this);
    BlockWriteCMD = namedControl<QPushButton>("BlockWriteCMD", QStringLiteral("Block Write"), this);
    transfer->addWidget(BlockReadCMD);
    transfer->addWidget(BlockWriteCMD);
    side->addLayout(transfer);
    UsePECCHK = new QCheckBox(QStringLiteral("Use PEC"), this);
    UsePECCHK->setObjectName(QStringLiteral("UsePECCHK"));
    side->addWidget(UsePECCHK);

    auto *results = new QGroupBox(QStringLiteral("PEC Results"), this);
    auto *resultsRow = new QHBoxLayout(results);
    PECOKShape = new QFrame(results);
    PECOKShape->setObjectName(QStringLiteral("PECOKShape"));
    PECOKShape->setFixedSize(20, 20);
    PECOKShape->setFrameStyle(QFrame::Box | QFrame::Plain);
    PECStatusLBL = new QLabel(QStringLiteral("PEC Status"), results);
    PECStatusLBL->setObjectName(QStringLiteral("PECStatusLBL"));
    resultsRow->addWidget(PECOKShape);
    resultsRow->addWidget(PECStatusLBL, 1);
    side->addWidget(results);
    // Must come after PECOKShape is created, since setLamp writes to its palette.
    setLamp(lampNeutral());

    auto *start = new QGroupBox(QStringLiteral("Start Position:"), this);
    auto *startGrid = new QGridLayout(start);
    AccessEEPROMCHK = new QCheckBox(QStringLiteral("Access EEPROM"), start);
    AccessEEPROMCHK->setObjectName(QStringLiteral("AccessEEPROMCHK"));
    EEPROMHighByteCOMBO = new QComboBox(start);
    EEPROMHighByteCOMBO->setObjectName(QStringLiteral("EEPROMHighByteCOMBO"));
    // Agrees with the Access EEPROM box, which starts unchecked; a change to one starting state
    // needs the other.
    EEPROMHighByteCOMBO->setEnabled(false);
    LowByteTXT = hexBox("LowByteTXT", QStringLiteral("0"), start);
    startGrid->addWidget(AccessEEPROMCHK, 0, 0, 1, 2);
    startGrid->addWidget(new QLabel(QStringLiteral("HighByte"), start), 1, 0);
    startGrid->addWidget(new QLabel(QStringLiteral("LowByte/RAM:"), start), 1, 1);
    startGrid->addWidget(EEPROMHighByteCOMBO, 2, 0);
    startGrid->addWidget(LowByteTXT, 2, 1);
    side->addWidget(start);

    auto *useful = new QGroupBox(QStringLiteral("Useful Functions"), this);
    auto *usefulRow = new QVBoxLayout(useful);
    RandDataFillCMD = namedControl<QPushButton>("RandDataFillCMD", QStringLiteral("Random Data Fill"), useful);
    ReadDataFillCMD = namedControl<QPushButton>("ReadDataFillCMD", QStringLiteral("Read Data Fill"), useful);
    usefulRow->addWidget(RandDataFillCMD);
    usefulRow->addWidget(ReadDataFillCMD);
    side->addWidget(useful);

    auto *clean = new QGroupBox(QStringLiteral("Clean Up Display"), this);
    auto *cleanRow = new QVBoxLayout(clean);
    ClearFcsCMD = namedControl<QPushButton>("ClearFcsCMD", QStringLiteral("Clear Fcs"), clean);
    ClearReadCMD = namedControl<QPushButton>("ClearReadCMD", QStringLiteral("Clear Read"), clean);
    cleanRow->addWidget(ClearFcsCMD);
    cleanRow->addWidget(ClearReadCMD);
    side->addWidget(clean);

    EraseEEPROMCMD = namedControl<QPushButton>("EraseEEPROMCMD", QStringLiteral("Erase EEPROM"), this);
    side->addWidget(EraseEEPROMCMD);

    // The legend takes its colours from the same functions as the table, so changing one of them
    // changes both.
    auto *key = new QGroupBox(QStringLiteral("Key"), this);
    auto *keyGrid = new QGridLayout(key);
    keyGrid->addWidget(cell(QStringLiteral("Byte Number"), byteNumberColour(), key), 0, 0);
    keyGrid->addWidget(cell(QStringLiteral("Data to Write"), dataToWriteColour(), key), 0, 1);
    keyGrid->addWidget(cell(QStringLiteral("Read Data"), readDataColour(), key), 1, 0);
    keyGrid->addWidget(cell(QStringLiteral("PEC"), pecColour(), key), 1, 1);
    side->addWidget(key);
    side->addStretch(1);

    // The byte table in two halves of sixteen rows.
    auto *table = new QGridLayout;
    table->setHorizontalSpacing(4);
    table->setVerticalSpacing(1);
    // Stretch 1 against the side column's 0 gives the table the extra width when the page grows.
    page->addLayout(table, 1);
    // Needs an even BlockSize: with 33, byte 33 would land in a third group at column 10, which
    // has no headings.
    constexpr int Half = BlockSize / 2;
    for (int part = 0; part < 2; ++part) {
        // Each half takes four columns and column 4 is the gap between them, so the halves start
        // at columns 0 and 5.
        const int col = part * 5;
        table->addWidget(new QLabel(QStringLiteral("Byte Number"), this), 0, col);
        table->addWidget(new QLabel(QStringLiteral("Data to Write"), this), 0, col + 1);
        table->addWidget(new QLabel(QStringLiteral("Read Data"), this), 0, col + 2);
        table->addWidget(new QLabel(QStringLiteral("PEC"), this), 0, col + 3);
    }
    table->setColumnMinimumWidth(4, 16);
    // Starts at 1 because the arrays are indexed by byte number. Element 0 stays null, so other
    // loops over them must start at 1 too.
    for (int k = 1; k <= BlockSize; ++k) {
        // Row 0 holds the headings. Byte 16 gives row 1 + 15 % 16 = 16 and column 0; byte 17 gives
        // row 1 + 16 % 16 = 1 and column 5.
        const int row = 1 + (k - 1) % Half;
        const int col = ((k - 1) / Half) * 5;
        DataByteLBL[k] = cell(QString::number(k), byteNumberColour(), this);
        DataByteLBL[k]->setObjectName(controlArrayName("DataByteLBL", k));
        BlockWriteTXT[k] = new QorTXT(QorTXT::Base::Hexadecimal, QStringLiteral("00"), this);
        BlockWriteTXT[k]->setObjectName(controlArrayName("BlockWriteTXT", k));
        BlockWriteTXT[k]->setMaximumWidth(60);
        fill(BlockWriteTXT[k], QPalette::Base, dataToWriteColour());
        ReadDataLBL[k] = cell(NotShown, readDataColour(), this);
        ReadDataLBL[k]->setObjectName(controlArrayName("ReadDataLBL", k));
        FcsLBL[k] = cell(NotShown, pecColour(), this);
        FcsLBL[k]->setObjectName(controlArrayName("FcsLBL", k));
        table->addWidget(DataByteLBL[k], row, col);
        table->addWidget(BlockWriteTXT[k], row, col + 1);
        table->addWidget(ReadDataLBL[k], row, col + 2);
        table->addWidget(FcsLBL[k], row, col + 3);
    }
    // Row 17 is empty and takes the spare height, so the sixteen byte rows stay close together.
    table->setRowStretch(Half + 1, 1);
}

// Passing `this` as the context object ends each connection when the page is destroyed, so no
// lambda runs on a dead page.
void BlockPage::connectHandlers() {
    // Called without the wrapper used below, because the two transfers report their own failures.
    connect(BlockReadCMD, &QPushButton::clicked, this, [this] { BlockReadCMD_Click(); });
    connect(BlockWriteCMD, &QPushButton::clicked, this, [this] { BlockWriteCMD_Click(); });
    // toggled also fires when code changes the box, which clicked would not, so the handler runs
    // for both. Setting the state the box already has emits nothing.
    connect(UsePECCHK, &QCheckBox::toggled, this,
            handler(program, "UsePECCHK_Click", [this] { UsePECCHK_Click(); }));
    connect(AccessEEPROMCHK, &QCheckBox::toggled, this,
            handler(program, "AccessEEPROMCHK_Click", [this] { AccessEEPROMCHK_Click(); }));
    connect(ByteCountTXT, &QorTXT::ValueChanged, this, [this](const QString &text) {
        guarded(program, "ByteCountTXT_ValueChanged", [&] { ByteCountTXT_ValueChanged(text); });
    });
    // The key is changed in place, so the slot takes it by reference.
    connect(LowByteTXT, &QorTXT::KeyPress, this, [this](int16_t &key) {
        // A change to the key reaches the sender only if the slot runs directly inside the signal.
        // The default connection does so when sender and page live in one thread; a queued one
        // could not hand the change back.
        guarded(program, "LowByteTXT_KeyPress", [&] { LowByteTXT_KeyPress(key); });
    });
    connect(RandDataFillCMD, &QPushButton::clicked, this,
            handler(program, "RandDataFillCMD_Click", [this] { RandDataFillCMD_Click(); }));
    connect(ReadDataFillCMD, &QPushButton::clicked, this,
            handler(program, "ReadDataFillCMD_Click", [this] { ReadDataFillCMD_Click(); }));
    connect(ClearFcsCMD, &QPushButton::clicked, this,
            handler(program, "ClearFcsCMD_Click", [this] { ClearFcsCMD_Click(); }));
    connect(ClearReadCMD, &QPushButton::clicked, this,
            handler(program, "ClearReadCMD_Click", [this] { ClearReadCMD_Click(); }));
    // The one button whose work lies in the main window; the page only forwards the click.
    connect(EraseEEPROMCMD, &QPushButton::clicked, this,
            handler(program, "EraseEEPROMCMD_Click", [this] { form.EraseEEPROMCMD_Click(); }));
}

void BlockPage::setLamp(const QColor &colour) { fill(PECOKShape, QPalette::Window, colour); }

// Reads back the role setLamp wrote, so there is no separate copy to keep in step.
QColor BlockPage::lampColour() const { return PECOKShape->palette().color(QPalette::Window); }

/*
 * Builds the register window, wires its controls to their handlers and sees to its orderly end.
 * The constructor creates the controls first, then places them, adds the menus, connects the
 * signals and fills the high byte list, in that order because each step uses what the one before
 * made. Closing by button, Escape or close box comes down to closeEvent(), which unloads once and
 * leaves the deletion to the lifetime object, since a read or write of this window may still be
 * waiting further up the stack. DisableFrames() and EnableFrames() bracket such operations.
 */
#include "tools/EEPROMComFRM.h"

#include "app/Program.h"
#include "device/Numeric.h"
#include "mainwindow/MainForm.h"
#include "platform/controls/NamedControl.h"
#include "platform/controls/QorTXT.h"
#include "tools/EepromModes.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

// Not a hexadecimal number, so a skipped row can't be mistaken for a byte that was read.
const QString EEPROMComFRM::SkippedText = QStringLiteral("--");

EEPROMComFRM::EEPROMComFRM(Program &program, QWidget *parent) : QDialog(parent), program(program) {
    setObjectName(QStringLiteral("EEPROMComFRM"));
    // Only configured here, not started: a new window does not read by itself.
    AutoReadTimer = new QTimer(this);
    AutoReadTimer->setObjectName(QStringLiteral("AutoReadTimer"));
    AutoReadTimer->setInterval(100);

    buildRows();
    buildSideFrames();

    auto *left = new QVBoxLayout;
    left->addWidget(LegendFrame);
    left->addWidget(RWFrame, 1);
    auto *right = new QVBoxLayout;
    right->addWidget(CommandFrame);
    right->addWidget(EEPROMFrame);
    right->addWidget(EEPROMHighByteLBL);
    right->addWidget(AutoFillFrame);
    right->addWidget(CloseFrame);
    right->addWidget(Frame1);
    right->addStretch(1);
    auto *columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    // Must follow the creation of the top layout, because buildMenus() hangs the bar on layout(),
    // which is null until then.
    buildMenus();

    // By now every control named in the connections exists; a null sender would leave its button
    // dead.
    connectHandlers();
    Form_Load();
}

// Lowers the main window's count only when Form_Unload() has not run, so that each window is
// counted down once however it ends.
EEPROMComFRM::~EEPROMComFRM() {
    // Destroyed without being closed: still leave the count right, unless the
    // main window itself is going (its count goes with it).
    if (lifetime.isClosed())
        return;
    lifetime.markClosed();
    // When the parent deletes its children it has already shrunk to a plain QWidget, so the cast
    // gives null and the count is left alone. A window without a parent asks the program for the
    // main form instead.
    MainForm *form = parent() ? qobject_cast<MainForm *>(parent()) : program.loadedMainForm();
    if (form)
        form->RegisterWindowCount = int16_t(form->RegisterWindowCount - 1);
}

// Creates the sixteen rows, one grid line each. The index i ties the five controls of a row
// together: the same i in each array, in the object names and later in the click handlers.
void EEPROMComFRM::buildRows() {
    RWFrame = namedControl<QGroupBox>("RWFrame", QString(), this);
    auto *grid = new QGridLayout(RWFrame);
    grid->setVerticalSpacing(2);
    for (int i = 0; i < RowCount; ++i) {
        // The rows start on consecutive addresses, 0 to F in hexadecimal.
        AddrptrTXT[i] = new QorTXT(QorTXT::Base::Hexadecimal, num::hex(unsigned(i)), RWFrame);
        AddrptrTXT[i]->setObjectName(controlArrayName("AddrptrTXT", i));
        ReadByteCMD[i] = commandButton(controlArrayName("ReadByteCMD", i), QStringLiteral("<<Read"), RWFrame);
        ReadLBL[i] = new QLabel(QStringLiteral("00"), RWFrame);
        ReadLBL[i]->setObjectName(controlArrayName("ReadLBL", i));
        ReadLBL[i]->setFrameShape(QFrame::Panel);
        ReadLBL[i]->setFrameShadow(QFrame::Sunken);
        ReadLBL[i]->setAlignment(Qt::AlignCenter);
        ReadLBL[i]->setMinimumWidth(36);
        WriteByteCMD[i] = commandButton(controlArrayName("WriteByteCMD", i), QStringLiteral("Write>>"), RWFrame);
        WriteDataTXT[i] = new QorTXT(QorTXT::Base::Hexadecimal, QStringLiteral("0"), RWFrame);
        WriteDataTXT[i]->setObjectName(controlArrayName("WriteDataTXT", i));
        for (QorTXT *box : {AddrptrTXT[i], WriteDataTXT[i]})
            box->setFixedWidth(48);
        grid->addWidget(AddrptrTXT[i], i, 0);
        grid->addWidget(ReadByteCMD[i], i, 1);
        grid->addWidget(ReadLBL[i], i, 2);
        grid->addWidget(WriteByteCMD[i], i, 3);
        grid->addWidget(WriteDataTXT[i], i, 4);
    }
}

void EEPROMComFRM::buildSideFrames() {
    CommandFrame = namedControl<QGroupBox>("CommandFrame", QStringLiteral("Command"), this);
    AutoReadCHK = commandButton("AutoReadCHK", QStringLiteral("AutoRead is Off"), CommandFrame);
    // Checkable, so the button stays down while auto read is on and emits toggled() on each
    // change.
    AutoReadCHK->setCheckable(true);
    ReadAllCMD = commandButton("ReadAllCMD", QStringLiteral("Read All"), CommandFrame);
    WriteALLCMD = commandButton("WriteALLCMD", QStringLiteral("Write All"), CommandFrame);
    RWAllProgress = new QProgressBar(CommandFrame);
    RWAllProgress->setObjectName(QStringLiteral("RWAllProgress"));
    // The row loops set the value to the row index, so the maximum is 15 and not 16: the last row
    // fills the bar.
    RWAllProgress->setRange(0, RowCount - 1);
    RWAllProgress->setValue(0);
    RWAllProgress->setTextVisible(false);
    auto *command = new QVBoxLayout(CommandFrame);
    command->addWidget(AutoReadCHK);
    command->addWidget(ReadAllCMD);
    command->addWidget(WriteALLCMD);
    command->addWidget(RWAllProgress);

    CloseFrame = namedControl<QGroupBox>("CloseFrame", QString(), this);
    CloseCMD = commandButton("CloseCMD", QStringLiteral("Close Current"), CloseFrame);
    CloseAllCMD = commandButton("CloseAllCMD", QStringLiteral("Close All"), CloseFrame);
    auto *close = new QVBoxLayout(CloseFrame);
    close->addWidget(CloseCMD);
    close->addWidget(CloseAllCMD);

    EEPROMFrame = namedControl<QGroupBox>("EEPROMFrame", QStringLiteral("EEPROM"), this);
    AccessEEPROMCHK = new QCheckBox(QStringLiteral("Access EEPROM"), EEPROMFrame);
    AccessEEPROMCHK->setObjectName(QStringLiteral("AccessEEPROMCHK"));
    EEPROMHighByteCOMBO = new QComboBox(EEPROMFrame);
    EEPROMHighByteCOMBO->setObjectName(QStringLiteral("EEPROMHighByteCOMBO"));
    // The window starts in RAM mode (EEPROMMode is false), where a high byte and an erase have no
    // meaning, so this list and the erase box below begin disabled.
    EEPROMHighByteCOMBO->setEnabled(false);
    EraseEEPROMCHK = new QCheckBox(QStringLiteral("Erase EEPROM before writes"), EEPROMFrame);
    EraseEEPROMCHK->setObjectName(QStringLiteral("EraseEEPROMCHK"));
    EraseEEPROMCHK->setEnabled(false);
    auto *eeprom = new QVBoxLayout(EEPROMFrame);
    eeprom->addWidget(AccessEEPROMCHK);
    eeprom->addWidget(EEPROMHighByteCOMBO);
    eeprom->addWidget(EraseEEPROMCHK);

    EEPROMHighByteLBL = new QLabel(QStringLiteral("00"), this);
    EEPROMHighByteLBL->setObjectName(QStringLiteral("EEPROMHighByteLBL"));

    AutoFillFrame = namedControl<QGroupBox>("AutoFillFrame", QStringLiteral("Auto Fill"), this);
    RandomFillCMD = commandButton("RandomFillCMD", QStringLiteral("Random Data Fill"), AutoFillFrame);
    ReadDataFillCMD = commandButton("ReadDataFillCMD", QStringLiteral("Read Data Fill"), AutoFillFrame);
    ADDPTRFillCMD = commandButton("ADDPTRFillCMD", QStringLiteral("Address Ptr Fill"), AutoFillFrame);
    auto *fill = new QVBoxLayout(AutoFillFrame);
    fill->addWidget(RandomFillCMD);
    fill->addWidget(ReadDataFillCMD);
    fill->addWidget(ADDPTRFillCMD);

    LegendFrame = namedControl<QGroupBox>("LegendFrame", QStringLiteral("Legend"), this);
    auto *legend = new QHBoxLayout(LegendFrame);
    for (const char *text : {"Address Pointer", "Read Data", "Write Data"})
        legend->addWidget(new QLabel(QString::fromLatin1(text), LegendFrame), 1, Qt::AlignHCenter);

    Frame1 = namedControl<QGroupBox>("Frame1", QStringLiteral("Notes"), this);
    auto *note = new QLabel(
        QStringLiteral("When auto-erasing EEPROM, all pages associated with the selected high byte will be erased. "),
        Frame1);
    note->setWordWrap(true);
    note->setMaximumWidth(200);
    auto *notes = new QVBoxLayout(Frame1);
    notes->addWidget(note);
}

void EEPROMComFRM::buildMenus() {
    auto *bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("MenuBar"));
    QMenu *closeMenu = bar->addMenu(QStringLiteral("Close"));
    closeMenu->addAction(QStringLiteral("Close"));
    closeMenu->addAction(QStringLiteral("Close All"));
    QMenu *fillMenu = bar->addMenu(QStringLiteral("Auto Fill"));
    fillMenu->addAction(QStringLiteral("Fill Address Pointer Fields"));
    fillMenu->addAction(QStringLiteral("Copy read data to write fields"));
    fillMenu->addAction(QStringLiteral("Random write field fill"));
    QMenu *eepromMenu = bar->addMenu(QStringLiteral("EEPROM"));
    AccessEEPROMMnu = eepromMenu->addAction(QStringLiteral("Access EEPROM"));
    AccessEEPROMMnu->setObjectName(QStringLiteral("AccessEEPROMMnu"));
    AccessRAMMnu = eepromMenu->addAction(QStringLiteral("Access RAM"));
    AccessRAMMnu->setObjectName(QStringLiteral("AccessRAMMnu"));
    EraseEEPROMBWMnu = eepromMenu->addAction(QStringLiteral("Erase EEPROM Before EEPROM Writes"));
    EraseEEPROMBWMnu->setObjectName(QStringLiteral("EraseEEPROMBWMnu"));
    // Qt flips the check mark of such an item before it emits triggered(), so the handlers run
    // with the mark already changed.
    for (QAction *item : {AccessEEPROMMnu, AccessRAMMnu, EraseEEPROMBWMnu})
        item->setCheckable(true);
    eepromMenu->addAction(QStringLiteral("Manual EEPROM Erase"));
    // Takes its entries from the same function as the combo box, so both offer the same high bytes
    // in the same order.
    QMenu *highByteMenu = eepromMenu->addMenu(QStringLiteral("EEPROM High Byte"));
    for (const QString &item : EepromHighByteItems())
        highByteMenu->addAction(item);
    // A QDialog has no menu bar of its own; its layout reserves the space above the other
    // controls.
    layout()->setMenuBar(bar);
}

void EEPROMComFRM::connectHandlers() {
    for (int i = 0; i < RowCount; ++i) {
        // The row index is captured by value: the loop variable is gone by the time a button is
        // clicked.
        connect(ReadByteCMD[i], &QPushButton::clicked, this, [this, i] { ReadByteCMD_Click(i); });
        connect(WriteByteCMD[i], &QPushButton::clicked, this, [this, i] { WriteByteCMD_Click(i); });
    }
    // toggled() also fires when code changes the state with setChecked(), not just on a click, so
    // setting this button or the two check boxes from code runs their handlers as well. The menu
    // items use triggered(), which setChecked() does not emit, so code can bring their marks in
    // line without running a handler.
    connect(AutoReadCHK, &QPushButton::toggled, this, &EEPROMComFRM::AutoReadCHK_Click);
    connect(ReadAllCMD, &QPushButton::clicked, this, &EEPROMComFRM::ReadAllCMD_Click);
    connect(WriteALLCMD, &QPushButton::clicked, this, &EEPROMComFRM::WriteALLCMD_Click);
    connect(CloseCMD, &QPushButton::clicked, this, &EEPROMComFRM::CloseCMD_Click);
    connect(CloseAllCMD, &QPushButton::clicked, this, &EEPROMComFRM::CloseAllCMD_Click);
    connect(AccessEEPROMCHK, &QCheckBox::toggled, this, &EEPROMComFRM::AccessEEPROMCHK_Click);
    connect(EraseEEPROMCHK, &QCheckBox::toggled, this, &EEPROMComFRM::EraseEEPROMCHK_Click);
    connect(RandomFillCMD, &QPushButton::clicked, this, &EEPROMComFRM::RandomFillCMD_Click);
    connect(ReadDataFillCMD, &QPushButton::clicked, this, &EEPROMComFRM::ReadDataFillCMD_Click);
    connect(ADDPTRFillCMD, &QPushButton::clicked, this, &EEPROMComFRM::ADDPTRFillCMD_Click);
    connect(AccessEEPROMMnu, &QAction::triggered, this, &EEPROMComFRM::AccessEEPROMMnu_Click);
    connect(AccessRAMMnu, &QAction::triggered, this, &EEPROMComFRM::AccessRAMMnu_Click);
    connect(EraseEEPROMBWMnu, &QAction::triggered, this, &EEPROMComFRM::EraseEEPROMBWMnu_Click);
    connect(AutoReadTimer, &QTimer::timeout, this, &EEPROMComFRM::AutoReadTimer_Timer);
}

void EEPROMComFRM::Form_Load() {
    // Cleared first, so that a second call would not list the high bytes twice.
    EEPROMHighByteCOMBO->clear();
    EEPROMHighByteCOMBO->addItems(EepromHighByteItems());
    EEPROMHighByteCOMBO->setCurrentIndex(0);
    // EEPROM access goes through the parallel port adapter, so over another medium the box can't
    // be ticked.
    if (program.link.ComsMedium != comsmedium::PrinterPort)
        AccessEEPROMCHK->setEnabled(false);
}

// Ends the window's work once; a repeated call returns at the first test. The window is marked
// closed before anything else, so a waiting operation and the destructor both see it as gone.
void EEPROMComFRM::Form_Unload() {
    if (lifetime.isClosed())
        return;
    lifetime.markClosed();
    // The object may outlive its closing while an operation unwinds, and no tick may start a new
    // read in that time.
    AutoReadTimer->stop();
    lowerWindowCount();
}

// With no main form loaded there is no count to keep, and nothing happens.
void EEPROMComFRM::lowerWindowCount() {
    if (MainForm *form = program.loadedMainForm())
        form->RegisterWindowCount = int16_t(form->RegisterWindowCount - 1);
}

// Does not call QDialog's version, which would call reject() on a visible dialog and so lead back
// to close().
void EEPROMComFRM::closeEvent(QCloseEvent *event) {
    Form_Unload();
    // An operation of this window is still on the stack: it sees the window
    // gone at its next step, and the window is deleted once it has unwound.
    lifetime.deleteWhenIdle();
    event->accept();
}

// Goes through close() so that the count is lowered and the timer stopped, as for the close box.
void EEPROMComFRM::reject() { close(); }

void EEPROMComFRM::CloseCMD_Click() { close(); }

void EEPROMComFRM::CloseAllCMD_Click() {
    // Windows are picked by the start of their title, case included, so a register window whose
    // title no longer began with this text would be left open.
    const QString prefix = QStringLiteral("Register Access");
    // The list is taken before the first close and holds guarded pointers: closing one window can
    // destroy others, and their entries then turn null and are skipped. The loop uses only local
    // variables, so it doesn't depend on this window, which may be among those closed.
    QList<QPointer<QWidget>> windows;
    for (QWidget *w : QApplication::topLevelWidgets())
        windows << w;
    for (const QPointer<QWidget> &w : windows)
        if (w && w->windowTitle().startsWith(prefix, Qt::CaseSensitive))
            w->close();
}

// Locks the controls while an operation runs, since its waits may let clicks through. The dialog
// itself stays enabled, so Escape and the close box still work; that is why the operations ask
// op.windowGone() after each wait.
void EEPROMComFRM::DisableFrames() {
    setCursor(Qt::WaitCursor);
    for (QGroupBox *f : {RWFrame, AutoFillFrame, EEPROMFrame, CommandFrame, CloseFrame})
        f->setEnabled(false);
}

// Controls that were disabled on their own inside a frame stay so, because Qt keeps that state
// apart from the frame's. The EEPROM box that Form_Load() disabled does not come back to life
// here.
void EEPROMComFRM::EnableFrames() {
    unsetCursor();
    for (QGroupBox *f : {RWFrame, AutoFillFrame, EEPROMFrame, CommandFrame, CloseFrame})
        f->setEnabled(true);
}

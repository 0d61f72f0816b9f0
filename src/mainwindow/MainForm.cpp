/*
 * Hosts the four pages in one scroll area and turns toolbar clicks into page changes, timer
 * control and tool windows. One page is visible at a time, and leaving a page that polls the chip
 * stops its timers or its continuous read. Form_Load prepares the channels and the port settings,
 * and ControlCentreStarted then records whether monitoring has been started once; the gauge's
 * limit handlers write nothing before that. Closing the window runs Form_Unload, which unloads the
 * program's other windows before it ends the process.
 */
#include "mainwindow/MainForm.h"

#include "app/Guard.h"
#include "app/Program.h"
#include "device/Numeric.h"
#include "mainwindow/ControlCentre.h"
#include "mainwindow/HomePage.h"
#include "mainwindow/ToolbarButtons.h"
#include "platform/controls/QorTXT.h"
#include "platform/controls/Toolbar.h"
#include "registers/BlockPage.h"
#include "registers/RegisterPage.h"
#include "startup/InitForm.h"
#include "startup/MsgBoxFRM.h"
#include "startup/ProgramInfo.h"
#include "startup/ProgramPicture.h"
#include "startup/UnloadWindow.h"
#include "startup/frmAbout.h"
#include "tools/EEPROMComFRM.h"
#include "tools/EepromModes.h"
#include "tools/EraseEEPROMFRM.h"
#include "tools/GPIOConfigFRM.h"
#include "tools/RegisterDumpFRM.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>
#include <optional>

namespace {
// A window with one program-wide instance: the one open, or a new one that
// deletes itself when it is closed.
template <class W>
W *oneInstance(QPointer<W> &slot, Program &program, QWidget *parent) {
    // The slot is a QPointer, so it turns null by itself once the closed window has deleted
    // itself, and the next call creates a fresh one.
    if (!slot) {
        slot = new W(program, parent);
        slot->setAttribute(Qt::WA_DeleteOnClose);
    }
    return slot.data();
}
} // namespace

// The order of the steps matters: the pages exist before buildToolbar, which hands the buttons to
// the home page, and toolbar and status bar exist before sizeForLargestPage, which adds their
// heights.
MainForm::MainForm(Program &program) : program(program) {
    setObjectName(QStringLiteral("MainForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The title bar carries no text; the program's title stands on the home page.
    setWindowTitle(QString());
    // The tool windows and message boxes, all owned by this window, show it too.
    setWindowIcon(programIcon());

    // The pages scroll rather than grow the window: its size is set once below.
    auto *pages = new QScrollArea(this);
    pages->setObjectName(QStringLiteral("PagesScrollArea"));
    pages->setFrameShape(QFrame::NoFrame);
    pages->setWidgetResizable(true);
    auto *client = new QWidget(pages);
    auto *stack = new QVBoxLayout(client);
    stack->setContentsMargins(0, 0, 0, 0);
    MainPanel = new HomePage(client);
    ReadWritePanel = new RegisterPage(*this, program);
    ControlCentrePanel = new ControlCentre(*this, program);
    BlockReadCRCPanel = new BlockPage(*this, program);
    for (QWidget *page : {static_cast<QWidget *>(MainPanel), static_cast<QWidget *>(ReadWritePanel),
                          static_cast<QWidget *>(ControlCentrePanel),
                          static_cast<QWidget *>(BlockReadCRCPanel)}) {
        page->setParent(client);
        stack->addWidget(page);
        // Comes after setParent, because changing a widget's parent hides it. Only the home page
        // starts visible.
        page->setVisible(page == MainPanel);
    }
    pages->setWidget(client);
    setCentralWidget(pages);
    buildToolbar();

    FailureLBL = new QLabel(this);
    FailureLBL->setObjectName(QStringLiteral("FailureLBL"));
    QPalette failurePalette = FailureLBL->palette();
    failurePalette.setColor(QPalette::WindowText, QColor(192, 0, 0));
    FailureLBL->setPalette(failurePalette);
    // Shows a failure reported before this window existed; later ones arrive through the signal
    // connected below.
    FailureLBL->setText(program.lastFailureLine());
    statusBar()->addWidget(FailureLBL, 1);
    connect(&program, &Program::failureReported, FailureLBL, &QLabel::setText);
    sizeForLargestPage();
}

void MainForm::sizeForLargestPage() {
    // The window's first size, kept when the pages are smaller; at most a
    // 1024 x 768 screen less a task bar and the window's title bar and borders.
    const QSize least(900, 660);
    // Comes to 1008 x 688.
    const QSize most(1024 - 16, 768 - 40 - 40);
    // A default QSize is invalid, with -1 for both sides, so the first hint always replaces it.
    // Size hints are available for the hidden pages too.
    QSize largest;
    for (QWidget *page : {static_cast<QWidget *>(MainPanel), static_cast<QWidget *>(ReadWritePanel),
                          static_cast<QWidget *>(ControlCentrePanel),
                          static_cast<QWidget *>(BlockReadCRCPanel)})
        largest = largest.expandedTo(page->sizeHint());
    int width = largest.width();
    const int height = largest.height() + Toolbar1->sizeHint().height() + statusBar()->sizeHint().height();
    // A vertical scroll bar takes its width from the page, so the window is widened by as much to
    // avoid a horizontal bar as well.
    if (height > most.height())
        width += style()->pixelMetric(QStyle::PM_ScrollBarExtent); // the pages then scroll
    // A wanted height of 500 becomes 660, and one of 800 becomes 688.
    resize(qBound(least.width(), width, most.width()), qBound(least.height(), height, most.height()));
}

MainForm::~MainForm() = default;

void MainForm::buildToolbar() {
    Toolbar1 = new Toolbar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    addToolBar(Qt::TopToolBarArea, Toolbar1);
    QList<QWidget *> buttons;
    for (const ToolbarButton &b : ToolbarButtons) {
        const QString key = QString::fromLatin1(b.key);
        Toolbar1->addButton(key, QString::fromLatin1(b.toolTip), Toolbar::iconFor(key));
        // The button is looked up by object name, which has to equal its key. A lookup that finds
        // nothing gives null, which setButtonAnchors accepts without shifting the others.
        buttons.append(Toolbar1->findChild<QWidget *>(key));
    }
    connect(Toolbar1, &Toolbar::ButtonClick, this, [this](const QString &key) { Toolbar1_ButtonClick(key); });
    MainPanel->setButtonAnchors(buttons);
}

void MainForm::Form_Load() {
    MainPanel->lblVersion->setText(QStringLiteral("Version ") + ProgramVersionText());
    ControlCentrePanel->state.ChannelListLitIndex = 1;
    // While this is false the gauge's limit handlers do not write to the chip, and the first click
    // on the control panel button starts monitoring.
    ControlCentreStarted = false;
    program.channels.Setup();
    program.portIO().parallelPortAdapter().portEEPROM().setInitSetting(0);
    program.portIO().parallelPortAdapter().portEEPROM().setWriteDelay(0);
    QComboBox *highBytes = BlockReadCRCPanel->EEPROMHighByteCOMBO;
    // Emptied first so that loading a second time does not double the items.
    highBytes->clear();
    highBytes->addItems(EepromHighByteItems());
    highBytes->setCurrentIndex(0);
}

// Compares the key with each button in turn; an unknown key does nothing. Since the steps are
// guarded one by one, a failed read from the chip does not keep a page from being shown or a timer
// from being stopped.
void MainForm::Toolbar1_ButtonClick(const QString &key) {
    // Every step runs on its own: a failing one is noted in the failure line and skipped.
    const auto step = [this](auto &&f) { guarded(program, "Toolbar1_ButtonClick", f); };
    if (key == QLatin1String(toolbarkey::Save1)) {
        step([&] { ShowRegisterDump(); });
    } else if (key == QLatin1String(toolbarkey::Go1)) {
        step([&] { ControlCentrePanel->AutomaticInitialization(); });
    } else if (key == QLatin1String(toolbarkey::ReadWrite1)) {
        step([&] { showPage(ReadWritePanel); });
        step([&] { StopVisualTimers(); });
    } else if (key == QLatin1String(toolbarkey::ControlPanel1)) {
        step([&] { StopContinuousRead(); });
        step([&] { ReadWritePanel->setVisible(false); });
        step([&] { MainPanel->setVisible(false); });
        // Done before the page is shown, so that it appears with the right channels and lamps. If
        // the read fails, the page is shown all the same.
        step([&] { RefreshControlCentre(); });
        step([&] { BlockReadCRCPanel->setVisible(false); });
        step([&] { ControlCentrePanel->setVisible(true); });
        if (!ControlCentreStarted)
            step([&] { StartVisualMonitoring(); });
        // Set after the start, so limit events raised during it do not write to the chip. It
        // stands outside the guarded step and is therefore set even if the start failed; later
        // clicks then show the page without calling StartVisualMonitoring again.
        ControlCentreStarted = true;
    } else if (key == QLatin1String(toolbarkey::BlockReadWrite)) {
        step([&] {
            // The address is filled in before the page appears, so the field shows the one the
            // link is using now.
            if (BlockReadCRCPanel->SlaveAddrTXT)
                BlockReadCRCPanel->SlaveAddrTXT->setText(num::hex(program.link.DeviceAddress));
        });
        step([&] { showPage(BlockReadCRCPanel); });
        step([&] { StopVisualTimers(); });
        step([&] { StopContinuousRead(); });
    } else if (key == QLatin1String(toolbarkey::RegAccess)) {
        step([&] { StopVisualTimers(); });
        step([&] { StopContinuousRead(); });
        step([&] { OpenRegisterWindow(); });
    } else if (key == QLatin1String(toolbarkey::About1)) {
        step([&] { ShowAbout(); });
    } else if (key == QLatin1String(toolbarkey::GPIO)) {
        step([&] { ShowGPIOConfig(); });
    } else if (key == QLatin1String(toolbarkey::EraseEEPROM)) {
        step([&] { StopAllTimers(); });
        step([&] { ShowEraseEEPROM(); });
    }
}

// The count is raised before the title is built, so from a count of zero the first window is
// called "Register Access 1". At the limit a message appears instead and nothing is opened.
void MainForm::OpenRegisterWindow() {
    if (RegisterWindowCount < MaxRegisterWindows) {
        ++RegisterWindowCount;
        auto *window = new EEPROMComFRM(program, this);
        window->setAttribute(Qt::WA_DeleteOnClose);
        // Leaves a blank before a number that is not negative; a negative one would have its minus
        // sign in that place.
        const QString number = RegisterWindowCount >= 0 ? QStringLiteral(" %1").arg(RegisterWindowCount)
                                                        : QString::number(RegisterWindowCount);
        window->setWindowTitle(QStringLiteral("Register Access") + number);
        window->show();
    } else {
        QorMsgBox(QStringLiteral("Safety Information"),
                  QStringLiteral("To conserve memory, RAM/EEPROM windows have been limited to 10."), 1);
    }
}

// exec returns only when the dialog is finished, so the toolbar step that opened it lasts as long.
// The same holds for the about and erase windows below.
void MainForm::ShowRegisterDump() { oneInstance(program.dumpForm, program, this)->exec(); }

void MainForm::ShowAbout() { oneInstance(program.aboutForm, program, this)->exec(); }

void MainForm::ShowEraseEEPROM() { oneInstance(program.eraseForm, program, this)->exec(); }

// Opened with show, so the user can go on working in the main window. A second call brings the
// open window to the front.
void MainForm::ShowGPIOConfig() {
    GPIOConfigFRM *window = oneInstance(program.gpioForm, program, this);
    window->show();
    window->raise();
    window->activateWindow();
}

void MainForm::EraseEEPROMCMD_Click() { ShowEraseEEPROM(); }

void MainForm::GPIO_Click(int) { ShowGPIOConfig(); }

// Decides by title which windows Form_Unload closes, so a window whose title is changed must be
// changed here too. The last two go by their beginning, since a title such as "Register Access 3"
// carries a number.
bool MainForm::unloadsByCaption(const QString &caption) {
    static const QStringList Captions = {
        QStringLiteral("QRX7440 Evaluation Software"),
        QStringLiteral("Message Box"),
        QStringLiteral("Qor Device Search"),
        QStringLiteral("GPIO Control Panel"),
        QStringLiteral("About the QRX7420 Evaluation Software"),
        QStringLiteral("Erase EEPROM Page"),
        QStringLiteral("Register Dump"),
    };
    return Captions.contains(caption) || caption.startsWith(QLatin1String("Low Byte Communications")) ||
           caption.startsWith(QLatin1String("Register Access"));
}

void MainForm::Form_Unload() {
    // Unloading other windows can lead back here, and the flag makes that second call return at
    // once.
    if (unloading)
        return;
    unloading = true;
    markUnloaded(this);
    // Walk a copy: each unload may close or delete further windows.
    QList<QPointer<QWidget>> windows;
    for (QWidget *w : QApplication::topLevelWidgets())
        windows.append(w);
    // The pointer is tested first, because unloading an earlier window may have deleted this one
    // since the list was made.
    for (const QPointer<QWidget> &w : windows)
        if (w && w != this && unloadsByCaption(w->windowTitle()))
            unloadWindow(w);
    // Unloaded through its own pointer, whatever its title is.
    if (program.initForm)
        unloadWindow(program.initForm);
    program.endProcess();
}

// Shows a modal message box and returns the user's response, or 0 if the box went away without
// one. Passing 1 for okOnly disables Cancel.
uint8_t MainForm::QorMsgBox(const QString &title, const QString &message, uint8_t okOnly) {
    MsgBoxAnswered = false;
    auto *box = new ::MsgBoxFRM(program, this);
    MsgBoxFRM = box;
    // This call's answer comes from its own box only.
    std::optional<uint8_t> answer;
    // The lambda holds a reference to the local answer. That is valid because the box is deleted
    // before this function returns, and the connection ends with it.
    connect(box, &::MsgBoxFRM::UserResponse, this, [this, &answer](uint8_t response) {
        answer = response;
        MsgBoxFRM_UserResponse(response);
    });
    box->CancelCMD->setEnabled(okOnly != 1);
    box->setWindowTitle(title);
    box->MessageLBL->setText(message);
    // The box may be destroyed while exec runs, for example when the program unloads its windows.
    // The guarded pointer is then null, and deleting null does nothing.
    QPointer<::MsgBoxFRM> guard(box);
    box->exec();
    // The box does not come back once hidden.
    delete guard.data();
    return answer.value_or(0);
}

// Keeps the latest answer for code that looks at the members. MsgBoxAnswered stays false when a
// box is closed without a response.
void MainForm::MsgBoxFRM_UserResponse(uint8_t Response) {
    MsgBoxAnswered = true;
    MsgBoxResponse = Response;
}

void MainForm::StopVisualTimers() { ControlCentrePanel->StopVisualTimers(); }
void MainForm::StopContinuousRead() { ReadWritePanel->StopContinuousRead(); }
void MainForm::StopAllTimers() {
    StopVisualTimers();
    StopContinuousRead();
}
void MainForm::RefreshControlCentre() { ControlCentrePanel->RefreshControlCentre(); }
void MainForm::StartVisualMonitoring() { ControlCentrePanel->StartVisualMonitoring(); }

// Hides the others before showing the page, so the shared layout does not have to fit two pages at
// once.
void MainForm::showPage(QWidget *page) {
    for (QWidget *p : {static_cast<QWidget *>(MainPanel), static_cast<QWidget *>(ReadWritePanel),
                       static_cast<QWidget *>(ControlCentrePanel),
                       static_cast<QWidget *>(BlockReadCRCPanel)})
        if (p != page)
            p->setVisible(false);
    page->setVisible(true);
}

void MainForm::closeEvent(QCloseEvent *event) {
    // Accepted before the unloading, since Form_Unload finishes by ending the process.
    event->accept();
    Form_Unload();
}

/*
 * Runs a four-step search wizard: welcome, choice of medium, searching, results. The constructor
 * builds the controls, and Form_Load must follow to number the panels and fill in the texts. Next
 * and Back set MovingForward, and NavigateWizard combines it with CurrentPanel to choose the step.
 * The search runs inside the click that starts it, with the buttons disabled; it loads the main
 * window first, then ends on the results panel or in SearchFailed.
 */
#include "startup/InitForm.h"

#include "app/Guard.h"
#include "app/Program.h"
#include "device/Numeric.h"
#include "device/QRX7440Registers.h"
#include "mainwindow/MainForm.h"
#include "platform/controls/NamedControl.h"
#include "platform/controls/PlatformMapping.h"
#include "platform/osinfo/OSInfo.h"
#include "startup/InitFormSupport.h"
#include "startup/ProgramPicture.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStyle>

namespace {
constexpr int PanelShownLeft = 1320;
// Far enough left to clear the dialog: the right edge of a hidden panel lies at -5000 + 4575 =
// -425. In view, a panel ends at 1320 + 4575 = 5895, inside the dialog's width of 6105.
constexpr int PanelHiddenLeft = -5000;
constexpr int PanelWidth = 4575;
// Ends above the row of buttons at 3000, which stays visible whichever panel is shown.
constexpr int PanelHeight = 2828;

QLabel *label(QWidget *parent, const char *name, const QString &text, QRect geometry, bool wrap = true) {
    auto *l = namedControl<QLabel>(name, text, parent);
    l->setGeometry(geometry);
    l->setWordWrap(wrap);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

QPushButton *button(QWidget *parent, const char *name, const QString &text, QRect geometry) {
    auto *b = commandButton(name, text, parent);
    b->setGeometry(geometry);
    return b;
}

// A panel out of view is hidden as well, so that neither the keyboard nor a
// screen reader reaches its controls.
void placePanel(QFrame *f, bool inView) {
    f->move(twips(inView ? PanelShownLeft : PanelHiddenLeft), 0);
    f->setVisible(inView);
}

// The name matters beyond the look of the form: CollectPanels finds the panels again by it.
QFrame *panel(QWidget *parent, const char *name, bool inView) {
    auto *f = namedControl<QFrame>(name, parent);
    f->setFrameStyle(QFrame::NoFrame);
    f->resize(twips(PanelWidth), twips(PanelHeight));
    placePanel(f, inView);
    return f;
}

void setTextColour(QLabel *l, const QColor &colour) {
    // Changes one role in a copy of the label's own palette, so its other colours stay as they
    // were.
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, colour);
    l->setPalette(p);
}

// The result list keeps its size and its keys out of view; its font is made
// small enough that the visible part of the widest line fits beside a
// vertical scroll bar, so the port address is never cut off.
void fitResultLinesFont(QListWidget *list) {
    QFont font = list->font();
    const QString digits = QStringLiteral("0123456789ABCDEF");
    const auto widestLine = [&](const QFontMetrics &fm) {
        // Digits may differ in width in a proportional font. Measuring with the widest one covers
        // any address the search may report.
        QChar widest = digits.front();
        for (QChar c : digits)
            if (fm.horizontalAdvance(c) > fm.horizontalAdvance(widest))
                widest = c;
        // A printer port's I/O address has up to four hexadecimal digits.
        const QString printer = QStringLiteral("Found an QRX7440 at:2Eh, on printer port:") + QString(4, widest) +
                                QLatin1Char('h');
        const QString smbus = QStringLiteral("An QRX7440 was found at:2Eh, on the SMBus");
        // Either kind of line may be the wider one, depending on the font, so both are measured.
        return qMax(fm.horizontalAdvance(printer), fm.horizontalAdvance(smbus));
    };
    QStyle *style = list->style();
    // Qt's common style insets item text by the focus margin and one more pixel on either side.
    const int textMargin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    // Space for the vertical scroll bar is taken off even while none is shown, so the text still
    // fits once the list grows long enough to need one.
    const int room = list->width() - 2 * list->frameWidth() -
                     style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list->verticalScrollBar()) -
                     2 * textMargin;
    const auto smaller = [&font] {
        // A font sized in pixels reports a point size of -1, hence the two branches. Either one
        // makes a single step down, or returns false at its lower limit and leaves the font alone.
        if (font.pointSizeF() > 0) {
            if (font.pointSizeF() <= 6.0)
                return false;
            font.setPointSizeF(font.pointSizeF() - 0.25);
        } else {
            if (font.pixelSize() <= 8)
                return false;
            font.setPixelSize(font.pixelSize() - 1);
        }
        return true;
    };
    // The condition does all the work. The width is tested first, so a font that already fits is
    // not shrunk. At the lower limit the loop ends even if the line is still too wide, which keeps
    // the text legible and the loop finite.
    while (widestLine(QFontMetrics(font)) > room && smaller()) {
    }
    list->setFont(font);
}

QFont arialBold(double points) {
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(points);
    f.setBold(true);
    return f;
}
} // namespace

InitForm::InitForm(Program &program, QWidget *parent) : QDialog(parent), program(program) {
    setObjectName(QStringLiteral("InitForm"));
    setWindowTitle(QStringLiteral("Qor Device Search"));
    setWindowIcon(programIcon());
    // Must come before connectHandlers, which connects the buttons created here.
    buildControls();
    connectHandlers();
}

InitForm::~InitForm() = default;

void InitForm::buildControls() {
    setFixedSize(twips(6105), twips(3450));

    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(twipsRect(240, 120, 855, 2565));
    // The geometry has to be set by now, because the picture is made for the label's size.
    Picture1->setPixmap(programPicture(Picture1->size()));

    // Until the load arranges them, the welcome panel stands in view and the others out of sight.
    WelcomePanel = panel(this, "WelcomePanel", true);
    SeclectComsMediumPanel = panel(this, "SeclectComsMediumPanel", false);
    SearchingPanel = panel(this, "SearchingPanel", false);
    SearchResultsPanel = panel(this, "SearchResultsPanel", false);

    // Several texts given from here on are only placeholders, which InitWizard replaces during
    // Form_Load.
    WelcomeLBL = label(WelcomePanel, "WelcomeLBL", QStringLiteral("Welcome Label"), twipsRect(120, 120, 4335, 855));
    QFont welcomeFont = WelcomeLBL->font();
    welcomeFont.setBold(true);
    WelcomeLBL->setFont(welcomeFont);
    WelcomeInstructionsLBL = label(WelcomePanel, "WelcomeInstructionsLBL", QStringLiteral("Welcome Instructions LBL"),
                                   twipsRect(120, 1080, 4335, 375));
    Label1 = label(WelcomePanel, "Label1",
                   QStringLiteral("Click \"Skip\" to skip this process (you will not be able to communicate "
                                  "with the QRX7440)."),
                   twipsRect(120, 1560, 4335, 615));
    SkipCMD = button(WelcomePanel, "SkipCMD", QStringLiteral("Skip"), twipsRect(120, 2280, 1095, 375));

    PPCheck = new QCheckBox(QStringLiteral("Parallel Printer Port"), SeclectComsMediumPanel);
    PPCheck->setObjectName(QStringLiteral("PPCheck"));
    PPCheck->setGeometry(twipsRect(120, 120, 4335, 300));
    // One medium is chosen from the start, so a user who only clicks Next gets past the check in
    // StartSearch.
    PPCheck->setChecked(true);
    PPSearchDescLBL = label(SeclectComsMediumPanel, "PPSearchDescLBL",
                            QStringLiteral("Connect the evaluation board to the printer port"),
                            twipsRect(360, 450, 4095, 450));
    setTextColour(PPSearchDescLBL, QColor(0, 128, 0));
    SMBusCheck = new QCheckBox(QStringLiteral("On-Board SMBus"), SeclectComsMediumPanel);
    SMBusCheck->setObjectName(QStringLiteral("SMBusCheck"));
    SMBusCheck->setGeometry(twipsRect(120, 990, 2535, 300));
    SMBusCheck->setChecked(false);
    SMBusBaseAddressTXT = new QLineEdit(QStringLiteral("00000"), SeclectComsMediumPanel);
    SMBusBaseAddressTXT->setObjectName(QStringLiteral("SMBusBaseAddressTXT"));
    SMBusBaseAddressTXT->setGeometry(twipsRect(2760, 960, 1095, 330));
    SMBusSearchDescLBL = label(SeclectComsMediumPanel, "SMBusSearchDescLBL",
                               QStringLiteral("Connect the evaluation board to the printer port"),
                               twipsRect(360, 1320, 4095, 780));
    setTextColour(SMBusSearchDescLBL, QColor(0, 128, 0));
    SearchMediumInstLBL = label(SeclectComsMediumPanel, "SearchMediumInstLBL",
                                QStringLiteral("Click 'Next' to search for  the xxx"), twipsRect(120, 2280, 4335, 375));

    SearchingLBL = label(SearchingPanel, "SearchingLBL", QStringLiteral("Searching"), twipsRect(120, 120, 4335, 495));
    SearchingLBL->setFont(arialBold(15.75));
    SearchingDetailsLBL = label(SearchingPanel, "SearchingDetailsLBL",
                                QStringLiteral("Please wait while searching for your device"),
                                twipsRect(120, 840, 4335, 615));
    SearchProgress = new QProgressBar(SearchingPanel);
    SearchProgress->setObjectName(QStringLiteral("SearchProgress"));
    SearchProgress->setGeometry(twipsRect(120, 1800, 4335, 375));
    SearchProgress->setRange(0, 100);
    SearchProgress->setValue(0);
    SearchProgress->setTextVisible(false);

    SearchResultsDescLBL = label(SearchResultsPanel, "SearchResultsDescLBL", QStringLiteral("Search Results"),
                                 twipsRect(120, 120, 4335, 300), false);
    SearchResultsDescLBL->setFont(arialBold(9.75));
    SearchResultsLIST = new QListWidget(SearchResultsPanel);
    SearchResultsLIST->setObjectName(QStringLiteral("SearchResultsLIST"));
    SearchResultsLIST->setGeometry(twipsRect(120, 480, 4335, 1230));
    // The keys at the end of each line stay out of view: no scrolling, no eliding.
    SearchResultsLIST->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SearchResultsLIST->setTextElideMode(Qt::ElideNone);
    SearchResultsLIST->setWordWrap(false);
    // Has to follow setGeometry, since the font is fitted to the list's width.
    fitResultLinesFont(SearchResultsLIST);
    SearchResultsLBL = label(SearchResultsPanel, "SearchResultsLBL", QString(), twipsRect(120, 1800, 4335, 495));
    SearchInsLBL = label(SearchResultsPanel, "SearchInsLBL", QString(), twipsRect(120, 2400, 4335, 300));

    // These four belong to the dialog and not to a panel, so they stay in place as the panels
    // change. SkipCMD sits on the welcome panel and disappears with it.
    CancelCMD = button(this, "CancelCMD", QStringLiteral("Cancel"), twipsRect(240, 3000, 1095, 375));
    BackCMD = button(this, "BackCMD", QStringLiteral("< Back"), twipsRect(1920, 3000, 1095, 375));
    NextCMD = button(this, "NextCMD", QStringLiteral("Next >"), twipsRect(3120, 3000, 1095, 375));
    FinishCMD = button(this, "FinishCMD", QStringLiteral("Finish"), twipsRect(4800, 3000, 1095, 375));
    // There is no step before the welcome panel, and Finish has to wait for a search that went
    // through.
    BackCMD->setEnabled(false);
    FinishCMD->setEnabled(false);
}

void InitForm::connectHandlers() {
    connect(NextCMD, &QPushButton::clicked, this, handler(program, "NextCMD_Click", [this] { NextCMD_Click(); }));
    connect(BackCMD, &QPushButton::clicked, this, handler(program, "BackCMD_Click", [this] { BackCMD_Click(); }));
    connect(FinishCMD, &QPushButton::clicked, this,
            handler(program, "FinishCMD_Click", [this] { FinishCMD_Click(); }));
    // Skip reports a failure through wizardGuarded under a title of its own; the other buttons go
    // through handler.
    connect(SkipCMD, &QPushButton::clicked, this, [this] {
        wizardGuarded(this, QStringLiteral("Error in Skip"), [this] { SkipCMD_Click(); });
    });
    connect(CancelCMD, &QPushButton::clicked, this,
            handler(program, "CancelCMD_Click", [this] { CancelCMD_Click(); }));
}

void InitForm::Form_Load() {
    try {
        // Must exist before InitWizard, which reads the build number from it to decide whether
        // SMBus is offered.
        OSInfo = std::make_unique<::OSInfo>(program.operatingSystem());
        program.portIO().parallelPortAdapter().portSMBus().setInitValue(0);
        InitCandidateAddresses();
        InitWizard();
        PPFoundCount = 0;
    } catch (...) {
        // PortIOError, ProgramError and the rest: the load ends at the failing step.
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), QStringLiteral("Error in Init Form Load"),
                        QMessageBox::Ok, this);
        box.exec();
    }
}

void InitForm::InitCandidateAddresses() { CandidateAddresses = qrx7440::DeviceAddresses; }

void InitForm::InitWizard() {
    CurrentPanel = 1;
    // Fills the map from which the first panel is taken two lines below. It also lets
    // NavigateWizard act, as that does nothing while the map is empty.
    CollectPanels();
    HideAllPanels();
    placePanel(Panels.value(QStringLiteral("1")), true);
    SetWelcomeTexts();
    SetMediumPanelTexts();
    SetSearchingTexts();
}

void InitForm::CollectPanels() {
    Panels.clear();
    // The order here gives the panels their numbers. Keys "1" to "4" must agree with the
    // CurrentPanel values used in NavigateWizard and in the methods it calls.
    const char *names[] = {"WelcomePanel", "SeclectComsMediumPanel", "SearchingPanel", "SearchResultsPanel"};
    int key = 1;
    for (const char *name : names)
        Panels.insert(QString::number(key++), findChild<QFrame *>(QString::fromLatin1(name)));
}

void InitForm::HideAllPanels() {
    for (QFrame *f : {WelcomePanel, SeclectComsMediumPanel, SearchingPanel, SearchResultsPanel})
        placePanel(f, false);
}

void InitForm::ShowPanel(uint8_t number) {
    HideAllPanels();
    // A number without a panel gives a null pointer, and then no panel is in view.
    if (QFrame *f = Panels.value(QString::number(number)))
        placePanel(f, true);
}

void InitForm::SetWelcomeTexts() {
    setWindowTitle(QStringLiteral("QRX7440 Search Wizard"));
    WelcomeLBL->setText(
        QStringLiteral("This QRX7440 Search Wizard will find any QRX7440s that can be controlled by this software"));
    WelcomeInstructionsLBL->setText(QStringLiteral("Click 'Next' to start."));
}

bool InitForm::SMBusOffered(int build) {
    // Only exact matches count, not ranges: 2222 is offered, while 2223 is not.
    return build == 950 || build == 1111 || build == 1998 || build == 2222 || build == 3000;
}

void InitForm::SetMediumPanelTexts() {
    PPSearchDescLBL->setText(QStringLiteral("Remember to connect the QRX7440 evaluation board to the printer port"));
    bool isNumber = false;
    // Blanks around the number are tolerated, so " 2222 " is read as 2222. Empty text or text with
    // letters fails the conversion and throws, which Form_Load catches and reports.
    const int build = OSInfo->BuildNumber().trimmed().toInt(&isNumber);
    if (!isNumber)
        throw ProgramError(QStringLiteral("Type mismatch: build number \"%1\"").arg(OSInfo->BuildNumber()));
    if (SMBusOffered(build)) {
        SMBusSearchDescLBL->setText(QStringLiteral("The Southbridge or ICH of Intel chipsets. For unsupported "
                                                   "Intel chipsets, enter SMBBA here (Hex)."));
        // Prefills the field with the adapter's present base address, so the user changes it only
        // where the detected chipset is unsupported.
        SMBusBaseAddressTXT->setText(num::hex(program.portIO().hostSMBus().BaseAddress()));
        SMBusCheck->setChecked(false);
        SMBusCheck->setEnabled(true);
    } else {
        SMBusSearchDescLBL->setText(
            QStringLiteral("Sorry, SMBus communication is only supported on Windows 95,98 and ME."));
        setTextColour(SMBusSearchDescLBL, QColor(192, 0, 0));
        // Both steps are needed: a disabled box that stayed checked would still count as a chosen
        // medium in StartSearch.
        SMBusCheck->setChecked(false);
        SMBusCheck->setEnabled(false);
        SMBusBaseAddressTXT->setEnabled(false);
    }
    SearchMediumInstLBL->setText(QStringLiteral("Click 'Next' to search for the QRX7440."));
}

void InitForm::SetSearchingTexts() {
    SearchingDetailsLBL->setText(QStringLiteral("Please wait while searching for available QRX7440s."));
}

void InitForm::NextCMD_Click() {
    // Has to be set before the call, because NavigateWizard learns the direction only from this
    // flag.
    MovingForward = true;
    NavigateWizard();
}

void InitForm::BackCMD_Click() {
    MovingForward = false;
    NavigateWizard();
}

void InitForm::NavigateWizard() {
    // Before the load has arranged the panels there is nowhere to go.
    if (Panels.isEmpty())
        return;
    // Next leads from 1 to 2 and from 2 into the search; Back leads from 2 to 1 and from 4 to 2.
    // The remaining pairs, such as Next on the results, leave the wizard where it is.
    switch (CurrentPanel) {
    case 1:
        if (MovingForward)
            GoToMediumPanel();
        break;
    case 2:
        if (MovingForward)
            StartSearch();
        else
            GoToWelcomePanel();
        break;
    case 3:
        EmptySub();
        break;
    case 4:
        if (!MovingForward)
            BackToMediumPanel();
        break;
    default:
        break;
    }
}

void InitForm::GoToMediumPanel() {
    CurrentPanel = 2;
    ShowPanel(CurrentPanel);
    BackCMD->setEnabled(true);
}

void InitForm::GoToWelcomePanel() {
    CurrentPanel = 1;
    ShowPanel(CurrentPanel);
    BackCMD->setEnabled(false);
}

void InitForm::StartSearch() {
    // Without a medium the wizard stays on panel 2, with its buttons unchanged, so the user can
    // choose one and click Next again.
    if (!PPCheck->isChecked() && !SMBusCheck->isChecked()) {
        QMessageBox box(QMessageBox::NoIcon, QStringLiteral("A problem was detected"),
                        QStringLiteral("Please select a search medium"), QMessageBox::Ok, this);
        box.exec();
        return;
    }
    CurrentPanel = 3;
    ShowPanel(CurrentPanel);
    // Paints at once. The search runs within this same click, so an ordinary update would wait for
    // the event loop and could leave the panel blank meanwhile.
    SearchingPanel->repaint();

    // A click handled while the search is running must not start another one or leave the panel.
    for (QPushButton *b : {CancelCMD, BackCMD, NextCMD, FinishCMD})
        b->setEnabled(false);
    std::optional<QString> failure;
    {
        // The hourglass for the span of the search, restored on every path out.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const auto hourglass = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        // A failure comes back as text instead of leaving as an exception. The block then ends and
        // restores the cursor before SearchFailed is called.
        failure = failureOf([this] {
            LoadMainForm();
            RunSearch();
        });
    }
    if (failure) {
        // The four buttons are still disabled at this point, since the lines that enable them are
        // reached only on success.
        SearchFailed(*failure);
        return;
    }
    CancelCMD->setEnabled(true);
    BackCMD->setEnabled(true);
    FinishCMD->setEnabled(true);
    // The results are the last step, so the ways on are Finish, Cancel or Back.
    NextCMD->setEnabled(false);

    // The results are filled in while their panel is still hidden, so it appears complete.
    ShowSearchResults();

    CurrentPanel = 4;
    ShowPanel(CurrentPanel);
    // Back allows another search, which should start with an empty bar.
    SearchProgress->setValue(0);
}

// Called for its effect alone: the window is loaded now, so that a failure to load it is reported
// as a failed search.
void InitForm::LoadMainForm() { (void)loadedMainForm(); }

MainForm &InitForm::loadedMainForm() {
    // A window loaded by an earlier search is used again, so going back and searching once more
    // does not load a second one.
    if (MainForm *form = program.loadedMainForm())
        return *form;
    try {
        return program.mainForm();
    } catch (...) {
        // A half-loaded main window is not kept: the next attempt loads it afresh.
        delete program.loadedMainForm();
        throw;
    }
}

// Escape in a QDialog calls reject, which by default only hides the dialog. Going through close()
// brings it to closeEvent, so Form_Unload runs for Escape as it does for the window's close
// button.
void InitForm::reject() { close(); }

void InitForm::closeEvent(QCloseEvent *event) {
    // The base class handler is not called, because QDialog's own closeEvent calls reject, which
    // here would lead back into close().
    event->accept();
    Form_Unload();
}

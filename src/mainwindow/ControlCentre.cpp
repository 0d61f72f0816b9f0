/*
 * Builds the control centre page once, in the constructor, and then turns mouse events on its
 * labels into handler calls. Each clickable label carries its role, and where needed its index, as
 * dynamic properties; the event filter reads them back to choose the handler. The widgets are kept
 * in arrays whose positions are the channel, lamp and pin numbers used by the page's other
 * methods. Register access goes through the program's one shared link.
 */
#include "mainwindow/ControlCentre.h"

#include "app/Guard.h"
#include "app/Program.h"
#include "device/LinkSettings.h"
#include "mainwindow/MainForm.h"
#include "platform/controls/LGauge.h"
#include "platform/controls/NamedControl.h"
#include "platform/controls/PlatformMapping.h"
#include "platform/controls/SSTab.h"
#include "platform/controls/Strip.h"
#include "platform/controls/Toggle.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// These keys tie buildControls to eventFilter: a label without the role property is passed
// straight to the base class and never acts as clickable.
const char *const IndexProperty = "controlIndex";
const char *const RoleProperty = "controlRole";
enum Role { ChannelLabel = 1, GpioLabel = 2, CiLabel = 3 };

// The position is the channel number: 0 to 2 are the groups, 3 to 6 temperatures, 7 to 14 fans and
// 15 to 31 voltages. The lamp table, the tab ranges and the gauge scales depend on this order.
const char *const ChannelCaptions[32] = {
    "Temp",  "Voltage", "Fan Revs.", "IntTemp", "ExtTemp0", "ExtTemp1", "ExtTemp2", "Fan 0",
    "Fan 1", "Fan 2",   "Fan 3",     "Fan 4",   "Fan 5",    "Fan 6",    "Fan 7",    "Vbatt",
    "+5V",   "-12V",    "+12V",      "Vccp",    "Ain 0",    "Ain 1",    "Ain 2",    "Ain 3",
    "Ain 4", "Ain 5",   "Ain 6",     "Ain 7",   "Ain 8",    "Ain 9",    "3.3VS",    "3.3VM"};

// The lamp beside each channel label 3..31.
constexpr int LampBeside[32] = {-1, -1, -1, 0,  2,  3,  4,  20, 1,  21, 22, 23, 24, 25, 26, 5,
                                6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 27, 28};

// Text on the dark list background.
QColor noteColour() { return QColor(0xE0, 0xE0, 0xE0); }

// A plain child widget does not paint its own palette background unless auto-fill is on. The text
// colour is set here once, for the labels placed on the area to inherit.
QWidget *darkArea(QWidget *parent) {
    auto *w = new QWidget(parent);
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, labelListBackground());
    pal.setColor(QPalette::WindowText, noteColour());
    w->setPalette(pal);
    return w;
}
} // namespace

// Both references are kept for the page's lifetime, so the form and the program must outlive it.
ControlCentre::ControlCentre(MainForm &form, Program &program) : form(form), program(program) {
    setObjectName(QStringLiteral("ControlCentrePanel"));
    buildControls();
}

// The controls need no deletion here, because Qt parents own them.
ControlCentre::~ControlCentre() = default;

void ControlCentre::buildControls() {
    // Channel list labels: the group labels above the tabs, the channels on them.
    for (int i = 0; i < 32; ++i) {
        auto *label = new QLabel(QString::fromLatin1(ChannelCaptions[i]), this);
        label->setObjectName(controlArrayName("visualdisplaytext", i));
        // Without tracking, Qt sends move events only while a button is held, and hovering would
        // not reach eventFilter.
        label->setMouseTracking(true);
        label->setProperty(IndexProperty, i);
        label->setProperty(RoleProperty, int(ChannelLabel));
        label->installEventFilter(this);
        // Stored before the setState call below, because channelList was made from this array
        // while its entries were still null.
        visualdisplaytext[size_t(i)] = label;
        channelList.setState(i, ClickableLabelList::State::Plain);
    }
    for (int i = 0; i <= 30; ++i) {
        // Entry 29 stays null, so a loop over the lamps must skip it.
        if (i == 29)
            continue;
        auto *lamp = new Toggle(this);
        lamp->setObjectName(controlArrayName("SSPanel11", i));
        lamp->setToolTip(QStringLiteral("Interrupt Status"));
        lamp->setFixedSize(14, 14);
        // Copied for the lambda to capture by value, since the click comes long after the loop
        // variable is gone.
        const auto index = int16_t(i);
        connect(lamp, &Toggle::Click, this,
                handler(program, "SSPanel11_Click", [this, index] { SSPanel11_Click(index); }));
        SSPanel11[size_t(i)] = lamp;
    }
    for (int i = 0; i < 3; ++i) {
        auto *note = new QLabel(QStringLiteral("Only available functions will appear here."), this);
        note->setObjectName(controlArrayName("Information", i));
        note->setWordWrap(true);
        Information[size_t(i)] = note;
    }
    CITXT = new QLabel(QStringLiteral("CI"), this);
    CITXT->setObjectName(QStringLiteral("CITXT"));
    CITXT->setProperty(RoleProperty, int(CiLabel));
    CITXT->installEventFilter(this);

    // The tabs: each channel label with its lamp, then the note.
    BargraphTab = new SSTab(this);
    BargraphTab->setObjectName(QStringLiteral("BargraphTab"));
    // Takes channels 3 to 31 only: the groups 0 to 2 have -1 in the lamp table, which is no valid
    // array index.
    auto addRow = [&](QGridLayout *grid, int row, int column, int channel) {
        // Each logical column takes two grid columns, the label in the even one and its lamp in
        // the odd one. Adding them to the layout also makes the tab's page their parent.
        grid->addWidget(visualdisplaytext[size_t(channel)], row, column * 2);
        grid->addWidget(SSPanel11[size_t(LampBeside[channel])], row, column * 2 + 1);
    };
    auto makeTab = [&](const QString &caption, int first, int last, int columns, QLabel *note,
                       bool withCi) {
        QWidget *page = darkArea(BargraphTab);
        auto *grid = new QGridLayout(page);
        // Divides rounding up. The voltage tab has 17 channels plus CI in 2 columns, so (18 + 1) /
        // 2 gives 9 rows.
        const int perColumn = (last - first + 1 + (withCi ? 1 : 0) + columns - 1) / columns;
        int slot = 0;
        // Fills downwards first: with 9 rows, slot 8 ends the first column and slot 9, channel 24,
        // starts the second.
        for (int ch = first; ch <= last; ++ch, ++slot)
            addRow(grid, slot % perColumn, slot / perColumn, ch);
        // The slot has moved past the last channel, so CI takes the next place: slot 17 is row 8
        // of the second column.
        if (withCi) {
            grid->addWidget(CITXT, slot % perColumn, (slot / perColumn) * 2);
            grid->addWidget(SSPanel11[30], slot % perColumn, (slot / perColumn) * 2 + 1);
        }
        // The note spans the full width below the last row. The empty row after it takes the spare
        // height and keeps the list at the top.
        grid->addWidget(note, perColumn, 0, 1, columns * 2);
        grid->setRowStretch(perColumn + 1, 1);
        BargraphTab->addTab(page, caption);
    };
    // The note numbers do not follow the tab order: Temp uses note 1 and Fans note 0.
    makeTab(QStringLiteral("Temp"), 3, 6, 1, Information[1], false);
    makeTab(QStringLiteral("Fans"), 7, 14, 1, Information[0], false);
    makeTab(QStringLiteral("Volt"), 15, 31, 2, Information[2], true);
    BargraphTab->setCurrentTab(0);

    // The three group labels sit outside the tabs, so they stay visible whichever tab is open.
    QWidget *groups = darkArea(this);
    auto *groupRow = new QHBoxLayout(groups);
    for (int i = 0; i < 3; ++i)
        groupRow->addWidget(visualdisplaytext[size_t(i)]);
    groupRow->addStretch(1);

    limits_gauge = new LGauge(this);
    limits_gauge->setObjectName(QStringLiteral("limits_gauge"));
    limits_gauge->setToolTip(QStringLiteral("Drag the pointers to change the limits"));
    limits_gauge->setMinimumSize(120, 280);
    connect(limits_gauge, &LGauge::PointerEventA, this,
            handler(program, "limits_gauge_ApplyLimitsSMBus", [this] { limits_gauge_ApplyLimitsSMBus(); }));
    connect(limits_gauge, &LGauge::PointerEventB, this,
            handler(program, "limits_gauge_ApplyLimitsPrinterPort",
                    [this] { limits_gauge_ApplyLimitsPrinterPort(); }));

    MainStripChart = new Strip(this);
    MainStripChart->setObjectName(QStringLiteral("MainStripChart"));
    MainStripChart->setMinimumSize(320, 280);

    // A check box drawn as a push button; toggled is raised by code as by the user.
    VisStartCHK = new QPushButton(QStringLiteral("Start"), this);
    VisStartCHK->setObjectName(QStringLiteral("VisStartCHK"));
    VisStartCHK->setCheckable(true);
    connect(VisStartCHK, &QPushButton::toggled, this,
            handler(program, "VisStartCHK_Click", [this] { VisStartCHK_Click(); }));

    // GPIO states over their "--" placeholders.
    SSPanel2 = new SSPanel(this);
    SSPanel2->setObjectName(QStringLiteral("SSPanel2"));
    SSPanel2->setCaption(QStringLiteral("GPIO:"));
    constexpr int CellWidth = 24, Left = 12, NumberTop = 20, StateTop = 36, CellHeight = 16;
    // Cell 16 starts at 12 + 16 * 24 = 396 and is 22 wide, ending at 418 within the minimum width
    // of 432. The height comes to 36 + 16 + 8 = 60.
    SSPanel2->setMinimumSize(Left * 2 + CellWidth * 17, StateTop + CellHeight + 8);
    for (int k = 0; k < 17; ++k) {
        const QRect cell(Left + k * CellWidth, StateTop, CellWidth - 2, CellHeight);
        auto *pin = new QLabel(QString::number(k), SSPanel2);
        // The shift is 20 - 36 = -16, one cell height, which puts the pin number directly above
        // its state.
        pin->setGeometry(cell.translated(0, NumberTop - StateTop));
        pin->setAlignment(Qt::AlignCenter);
        QFont small = pin->font();
        small.setPointSizeF(small.pointSizeF() * 0.8);
        pin->setFont(small);
        // Pin 5 gets label 22 and then label 5 in the same cell, as later siblings are stacked on
        // top. Hiding the state label uncovers the "--". Both are clickable, so GPIO_Click can
        // receive 0 to 33.
        for (int index : {17 + k, k}) { // the placeholder first, so the state covers it
            auto *label = new QLabel(index < 17 ? QStringLiteral("0") : QStringLiteral("--"), SSPanel2);
            label->setObjectName(controlArrayName("GPIO", index));
            label->setGeometry(cell);
            label->setAlignment(Qt::AlignCenter);
            label->setAutoFillBackground(true);
            label->setToolTip(QStringLiteral("Click to change"));
            label->setCursor(Qt::PointingHandCursor);
            label->setProperty(IndexProperty, index);
            label->setProperty(RoleProperty, int(GpioLabel));
            label->installEventFilter(this);
            GPIO[size_t(index)] = label;
        }
    }
    auto *grid = new QGridLayout(this);
    grid->addWidget(groups, 0, 0);
    grid->addWidget(VisStartCHK, 0, 2, Qt::AlignRight);
    grid->addWidget(BargraphTab, 1, 0);
    grid->addWidget(limits_gauge, 1, 1);
    grid->addWidget(MainStripChart, 1, 2);
    grid->addWidget(SSPanel2, 2, 0, 1, 3);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(1, 1);

    // Hidden at design (after the layouts took their widgets).
    visualdisplaytext[6]->setVisible(false);
    visualdisplaytext[6]->setEnabled(false);
    // This is the lamp beside channel 6, hidden together with its label.
    SSPanel11[4]->setVisible(false);
    // Only the state is hidden, so pin 16 shows the "--" of label 33.
    GPIO[16]->setVisible(false);

    // The timers are only prepared here and do not run until started.
    BargraphTimer = new QTimer(this);
    BargraphTimer->setObjectName(QStringLiteral("BargraphTimer"));
    BargraphTimer->setInterval(5);
    // The ticks are connected directly and not through handler(), so an exception leaving one
    // would run into Qt's event loop.
    connect(BargraphTimer, &QTimer::timeout, this, &ControlCentre::BargraphTimer_Timer);
    InterruptTimer = new QTimer(this);
    InterruptTimer->setObjectName(QStringLiteral("InterruptTimer"));
    InterruptTimer->setInterval(500);
    connect(InterruptTimer, &QTimer::timeout, this, &ControlCentre::InterruptTimer_Timer);
    GPIOTimer = new QTimer(this);
    GPIOTimer->setObjectName(QStringLiteral("GPIOTimer"));
    GPIOTimer->setInterval(500);
    connect(GPIOTimer, &QTimer::timeout, this, &ControlCentre::GPIOTimer_Timer);
}

// Chooses the handler by the label's role. The event is not consumed: after the handler it still
// goes to the base class.
bool ControlCentre::eventFilter(QObject *watched, QEvent *event) {
    const QVariant role = watched->property(RoleProperty);
    if (!role.isValid())
        return SSPanel::eventFilter(watched, event);
    // CITXT has no index property, so this gives 0 for it, and its handler takes no index.
    const int index = watched->property(IndexProperty).toInt();
    switch (event->type()) {
    case QEvent::MouseMove:
        if (role.toInt() == ChannelLabel)
            guarded(program, "visualdisplaytext_MouseMove",
                    [&] { visualdisplaytext_MouseMove(int16_t(index)); });
        break;
    case QEvent::MouseButtonRelease: {
        // Both casts rest on checks made elsewhere: the event type is known from the case, and the
        // role property is set on labels only.
        auto *mouse = static_cast<QMouseEvent *>(event);
        auto *widget = static_cast<QWidget *>(watched);
        // Only a left release inside the label counts as a click, so dragging off the label before
        // letting go cancels it.
        if (mouse->button() != Qt::LeftButton || !widget->rect().contains(mouse->position().toPoint()))
            break;
        // The last branch stands for CiLabel without testing it, so a new role needs its own test
        // before it.
        if (role.toInt() == ChannelLabel)
            guarded(program, "visualdisplaytext_Click", [&] { visualdisplaytext_Click(int16_t(index)); });
        else if (role.toInt() == GpioLabel)
            guarded(program, "GPIO_Click", [&] { form.GPIO_Click(index); });
        else
            guarded(program, "CITXT_Click", [&] { CITXT_Click(); });
        break;
    }
    default:
        break;
    }
    return SSPanel::eventFilter(watched, event);
}

// Overwrites the address and data in the shared link, so values another caller left there do not
// survive.
uint8_t ControlCentre::readRegister(uint8_t reg) {
    program.link.RegisterAddress = reg;
    ReadRegister(program.link);
    return program.link.ReadData;
}

// Address and value must both be in the link before the call, which takes nothing else.
void ControlCentre::writeRegister(uint8_t reg, uint8_t value) {
    program.link.RegisterAddress = reg;
    program.link.WriteData = value;
    WriteRegister(program.link);
}

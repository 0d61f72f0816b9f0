/*
 * Builds the register page's widgets and turns mouse events on them into register actions. The
 * constructor creates the tabbed list, the read-out, the bit digits, the write boxes and the
 * continuous-read row, and lays them out. List labels and digits carry their register or bit
 * number as a property; the event filter reads it back and calls the matching handler.
 * ShowRegisterInfo fills in the names and the write lock of the selected register, then has its
 * value and bits shown.
 */
#include "registers/RegisterPage.h"

#include "app/Guard.h"
#include "app/Program.h"
#include "platform/controls/NamedControl.h"
#include "platform/controls/PlatformMapping.h"
#include "platform/controls/QorTXT.h"
#include "platform/controls/SSRibbon.h"
#include "platform/controls/SSTab.h"
#include "registers/RegisterPageBitNameLabel.h"
#include "registers/RegisterTable.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Only labels that react to the mouse carry one of these properties. eventFilter goes by its
// presence, not its value, because 0 is a real register and a real bit.
const char *const ListIndexProperty = "listIndex";
const char *const BitIndexProperty = "bitIndex";

QLabel *plainLabel(const QString &text, const QString &name, QWidget *parent) {
    auto *label = new QLabel(parent);
    // Plain text keeps Qt from taking a caption with angle brackets for markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    if (!name.isEmpty())
        label->setObjectName(name);
    return label;
}

struct TabRegisters {
    const char *caption;
    std::vector<std::pair<int, int>> ranges; // first and last register, inclusive
};

// The seven tabs of the register list and the registers each one holds.
const std::vector<TabRegisters> &listTabs() {
    // Together the ranges hold each register from 00h to 6Fh exactly once. One left out would keep
    // a null label pointer, and one listed twice would get two labels with only the later one in
    // the array. The order of the ranges is the order on the tab.
    static const std::vector<TabRegisters> Tabs{
        {"Main", {{0x16, 0x17}}},
        {"GPIO", {{0x08, 0x0B}}},
        {"AIN", {{0x27, 0x27}, {0x30, 0x37}, {0x50, 0x5F}, {0x6C, 0x6D}}},
        {"Temp",
         {{0x0D, 0x12}, {0x1E, 0x1F}, {0x28, 0x29}, {0x40, 0x41}, {0x48, 0x49}, {0x68, 0x69}, {0x6E, 0x6F}}},
        {"Voltage", {{0x26, 0x26}, {0x2A, 0x2F}, {0x42, 0x47}, {0x4A, 0x4F}, {0x6A, 0x6B}}},
        {"Fans", {{0x02, 0x05}, {0x38, 0x3F}, {0x60, 0x67}}},
        {"Config", {{0x00, 0x01}, {0x06, 0x07}, {0x0C, 0x0C}, {0x13, 0x15}, {0x18, 0x1D}, {0x20, 0x25}}},
    };
    return Tabs;
}

constexpr int ListRows = 10; // labels per column on a tab

// Every text a bit-name label can show: the initial captions, the default
// names and the table's own names.
QStringList everyBitName() {
    // buildBitDigits sizes its labels from this list, so a text that is shown there but absent
    // here might not fit.
    QStringList names;
    for (int n = 0; n <= 7; ++n)
        names << QStringLiteral("Bit ") + QString::number(n) << RegisterTable::defaultBitName(n);
    for (const RegisterTable::BitNameRow &row : RegisterTable::bitNameRows())
        for (int n = 0; n <= 7; ++n)
            names << row.name(n);
    return names;
}

} // namespace

RegisterPage::RegisterPage(MainForm &form, Program &program) : form(form), program(program) {
    setObjectName(QStringLiteral("ReadWritePanel"));
    buildList();
    auto *right = new QVBoxLayout;
    right->addWidget(buildReadOut());
    QWidget *digits = buildBitDigits();
    right->addWidget(buildWriting());
    right->addWidget(buildContinuous());
    right->addStretch(1);

    // The list and the read-out keep their places whatever is selected: no
    // part's size depends on the selected register's texts. The digits run
    // under both, so that every bit name has a column wide enough for it.
    auto *page = new QGridLayout(this);
    page->setContentsMargins(twips(120), twips(240), twips(120), twips(120));
    page->addWidget(RWTAB, 0, 0);
    page->addLayout(right, 0, 1);
    page->addWidget(digits, 1, 0, 1, 2);
    page->setColumnStretch(0, 3);
    page->setColumnStretch(1, 2);
    page->setRowStretch(0, 1);
}

void RegisterPage::buildList() {
    RWTAB = new SSTab(this);
    RWTAB->setObjectName(QStringLiteral("RWTAB"));
    for (const TabRegisters &tab : listTabs()) {
        auto *sheet = new QWidget;
        sheet->setAutoFillBackground(true);
        QPalette background = sheet->palette();
        background.setColor(QPalette::Window, labelListBackground());
        sheet->setPalette(background);
        auto *grid = new QGridLayout(sheet);
        grid->setHorizontalSpacing(twips(240));
        // The slot runs on across the ranges of a tab, so no gap appears between them, and starts
        // at 0 again on the next tab.
        int slot = 0;
        for (const auto &[first, last] : tab.ranges) {
            for (int reg = first; reg <= last; ++reg, ++slot) {
                // The table must have an entry for each register in listTabs, as the caption is
                // taken from it directly.
                const RegisterTable::RegisterEntry *entry = RegisterTable::entry(reg);
                QLabel *label = plainLabel(QString::fromLatin1(entry->listCaption),
                                           controlArrayName("read_writedisplaytext", reg), sheet);
                label->setProperty(ListIndexProperty, reg);
                // Without tracking, Qt reports mouse moves only while a button is held, and
                // hovering would go unnoticed.
                label->setMouseTracking(true);
                label->installEventFilter(this);
                read_writedisplaytext[reg] = label;
                registerList.setState(reg, ClickableLabelList::State::Plain);
                // Columns are filled from top to bottom, ten labels each: slot 13 lands in row 3
                // of column 1. The 27 registers of the AIN tab take three columns.
                grid->addWidget(label, slot % ListRows, slot / ListRows);
            }
        }
        // The empty row and column past the labels take up the spare space, so the labels stay
        // packed at the top left.
        grid->setRowStretch(ListRows, 1);
        grid->setColumnStretch(grid->columnCount(), 1);
        RWTAB->addTab(sheet, QString::fromLatin1(tab.caption));
    }
}

QWidget *RegisterPage::buildReadOut() {
    auto *frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("ReadOutFrame"));
    auto *grid = new QGridLayout(frame);
    grid->addWidget(plainLabel(QStringLiteral("Current Reg:"), QString(), frame), 0, 0);
    current_reg_type_label = plainLabel(QStringLiteral("Configuration"), QStringLiteral("current_reg_type_label"), frame);
    // As wide as the longest name, whichever is shown.
    int widestName = 0;
    for (const RegisterTable::RegisterEntry &entry : RegisterTable::entries())
        widestName = std::max(widestName, current_reg_type_label->fontMetrics().horizontalAdvance(
                                              QString::fromLatin1(entry.pageName)));
    current_reg_type_label->setMinimumWidth(widestName);
    // The width of the current text is ignored and the minimum width above holds instead, so the
    // frame does not grow or shrink with the name.
    current_reg_type_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    grid->addWidget(current_reg_type_label, 0, 1, 1, 2);
    grid->addWidget(plainLabel(QStringLiteral("Current Addr:"), QString(), frame), 1, 0);
    current_reg_address_label = plainLabel(QStringLiteral("0"), QStringLiteral("current_reg_address_label"), frame);
    grid->addWidget(current_reg_address_label, 1, 1);
    grid->addWidget(plainLabel(QStringLiteral("(Hex)"), QString(), frame), 1, 2);
    grid->addWidget(plainLabel(QStringLiteral("Value :"), QString(), frame), 2, 0);
    p_Value_read_hex_label = plainLabel(QStringLiteral("0"), QStringLiteral("p_Value_read_hex_label"), frame);
    grid->addWidget(p_Value_read_hex_label, 2, 1);
    grid->addWidget(plainLabel(QStringLiteral("(Hex)"), QString(), frame), 2, 2);
    grid->setColumnStretch(1, 1);
    return frame;
}

QWidget *RegisterPage::buildBitDigits() {
    auto *panel = new QFrame(this);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    BitDigitsPanel = panel;
    BitDigitsPanel->setObjectName(QStringLiteral("BitDigitsPanel"));
    BitDigitsPanel->setToolTip(QStringLiteral("Press any of these Digits to write to the QRV7410"));
    auto *bits = new QGridLayout(BitDigitsPanel);
    QFont small = BitDigitsPanel->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    // Eight columns of one width, wide enough for any word of any bit name,
    // and room for as many lines as the longest name takes in them.
    const QFontMetrics metrics(small);
    const QStringList names = everyBitName();
    int columnWidth = 0;
    for (const QString &name : names)
        columnWidth = std::max(columnWidth, BitNameLabel::widestPiece(name, metrics));
    // The column width must be final before the lines are counted, since a narrower column can
    // break a name into more lines.
    qsizetype lines = 1;
    for (const QString &name : names)
        lines = std::max(lines, BitNameLabel::breakLines(name, metrics, columnWidth).size());
    for (int n = 7; n >= 0; --n) {
        // The highest bit stands at the left, as a binary number is written: bit 7 goes to column
        // 0 and bit 0 to column 7.
        const int column = 7 - n;
        bitname[n] = new BitNameLabel(QStringLiteral("Bit ") + QString::number(n), BitDigitsPanel);
        bitname[n]->setObjectName(controlArrayName("bitname", n));
        bitname[n]->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        bitname[n]->setFont(small);
        bitname[n]->setMinimumWidth(columnWidth);
        // Each name label gets the height of the longest name: three lines at a spacing of 12 make
        // 36 pixels. The digits below therefore stay put when the names change.
        bitname[n]->setFixedHeight(int(lines) * metrics.lineSpacing());
        bitname[n]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        bits->addWidget(bitname[n], 0, column);
        bits->setColumnStretch(column, 1);

        bit[n] = plainLabel(QStringLiteral("0"), QStringLiteral("bit%1").arg(n), BitDigitsPanel);
        bit[n]->setAlignment(Qt::AlignCenter);
        QPalette blue = bit[n]->palette();
        blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
        bit[n]->setPalette(blue);
        QFont big = bit[n]->font();
        big.setPointSizeF(big.pointSizeF() * 1.5);
        big.setBold(true);
        bit[n]->setFont(big);
        bit[n]->setToolTip(QStringLiteral("Click to change"));
        bit[n]->setProperty(BitIndexProperty, n);
        bit[n]->setMouseTracking(true);
        bit[n]->installEventFilter(this);
        bits->addWidget(bit[n], 1, column);
    }
    // Members 9, 20 and 21 are fixed captions; the loops that rename the bits run from 0 to 7 and
    // leave them alone.
    bitname[9] = plainLabel(QStringLiteral("(Click Digits)"), QStringLiteral("bitname(9)"), BitDigitsPanel);
    bits->addWidget(bitname[9], 1, 8);
    return BitDigitsPanel;
}

QWidget *RegisterPage::buildWriting() {
    auto *frame = new QGroupBox(QStringLiteral("Write"), this);
    frame->setObjectName(QStringLiteral("WriteFrame"));
    auto *grid = new QGridLayout(frame);
    bitname[20] = plainLabel(QStringLiteral("Hex"), QStringLiteral("bitname(20)"), frame);
    bitname[21] = plainLabel(QStringLiteral("Dec"), QStringLiteral("bitname(21)"), frame);
    HexTXT = new QorTXT(QorTXT::Base::Hexadecimal, QStringLiteral("00"), frame);
    HexTXT->setObjectName(QStringLiteral("HexTXT"));
    DecTXT = new QorTXT(QorTXT::Base::Decimal, QStringLiteral("0"), frame);
    DecTXT->setObjectName(QStringLiteral("DecTXT"));
    grid->addWidget(bitname[20], 0, 0);
    grid->addWidget(bitname[21], 0, 1);
    grid->addWidget(HexTXT, 1, 0);
    grid->addWidget(DecTXT, 1, 1);
    // The boxes get their first texts in their constructors, before the signals are connected, so
    // building the page calls no value handler.
    connect(HexTXT, &QorTXT::ValueChanged, this, &RegisterPage::HexTXT_ValueChanged);
    connect(DecTXT, &QorTXT::ValueChanged, this, &RegisterPage::DecTXT_ValueChanged);
    return frame;
}

QWidget *RegisterPage::buildContinuous() {
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("ContinuousFrame"));
    auto *row = new QHBoxLayout(frame);
    row->setContentsMargins(0, 0, 0, 0);
    SSRibbon5 = new SSRibbon(QStringLiteral("Continuous Read"), frame);
    SSRibbon5->setObjectName(QStringLiteral("SSRibbon5"));
    continuous_reading_label =
        plainLabel(QStringLiteral("Continuous Reading is Off"), QStringLiteral("continuous_reading_label"), frame);
    row->addWidget(SSRibbon5);
    row->addWidget(continuous_reading_label, 1);
    connect(SSRibbon5, &SSRibbon::Click, this, &RegisterPage::SSRibbon5_Click);

    // Silent until the button first gives it an interval: never started at 0.
    Timer3 = new QTimer(this);
    Timer3->setObjectName(QStringLiteral("Timer3"));
    Timer3->setInterval(0);
    connect(Timer3, &QTimer::timeout, this, &RegisterPage::Timer3_Timer);
    return frame;
}

// Serves the list labels and the digits; other objects go to the base class. Returning true
// swallows the event, false lets the label have it as well.
bool RegisterPage::eventFilter(QObject *watched, QEvent *event) {
    auto *label = qobject_cast<QLabel *>(watched);
    const QVariant listIndex = label ? label->property(ListIndexProperty) : QVariant();
    const QVariant bitIndex = label ? label->property(BitIndexProperty) : QVariant();
    if (!listIndex.isValid() && !bitIndex.isValid())
        return SSPanel::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseMove:
        if (listIndex.isValid())
            read_writedisplaytext_MouseMove(static_cast<int16_t>(listIndex.toInt()));
        else
            bitMouseMove();
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // A left press is swallowed here and acted on at the release. A double-click event stands
        // in for the second press, so a quick pair of clicks still counts as two.
        return static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton;
    case QEvent::MouseButtonRelease: {
        // A click: the left button released over the label it was pressed on.
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        // Qt sends the release to the label that was pressed even when the pointer has left it, so
        // the position must be tested; dragging off the label cancels the click.
        if (label->rect().contains(mouse->position().toPoint())) {
            if (listIndex.isValid())
                read_writedisplaytext_Click(static_cast<int16_t>(listIndex.toInt()));
            else
                bitClick(bitIndex.toInt());
        }
        return true;
    }
    default:
        return false;
    }
}

// Index goes to the link as the register address, while the names and the lock are looked up by
// RegListLitIndex, so that has to be set before the call.
void RegisterPage::ShowRegisterInfo(int16_t Index) {
    program.link.RegisterAddress = static_cast<uint8_t>(Index);
    // Without a table entry the name, the bit names and the lock stay as they were; the register
    // is still read and shown.
    if (const RegisterTable::RegisterEntry *entry = RegisterTable::entry(RegListLitIndex)) {
        current_reg_type_label->setText(QString::fromLatin1(entry->pageName));
        // Registers without names of their own get the default ones, or the previous register's
        // names would remain.
        if (const RegisterTable::BitNameRow *names = RegisterTable::ownBitNames(RegListLitIndex)) {
            for (int n = 0; n <= 7; ++n)
                bitname[n]->setText(names->name(n));
        } else {
            SetDefaultBitNames();
        }
        LockWriteControls(entry->readOnly);
    }
    ReadAndShowRegister();
    UpdateBitDisplay();
}

void RegisterPage::SetDefaultBitNames() {
    for (int n = 0; n <= 7; ++n)
        bitname[n]->setText(RegisterTable::defaultBitName(n));
}

// Only the flag changes here and no control is disabled, so the lock takes effect only where the
// flag is tested.
void RegisterPage::LockWriteControls(bool ReadOnly) { RegisterWritable = !ReadOnly; }

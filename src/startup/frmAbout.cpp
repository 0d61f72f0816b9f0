/*
 * Builds the fixed-size about box and fills in its title and version. The OK button, Escape and
 * the close box all end in closeEvent, which accepts and so hides the dialog. done() is not called
 * on the way, so the dialog's result does not tell OK from Escape.
 */
#include "startup/frmAbout.h"

#include "platform/controls/PlatformMapping.h"
#include "startup/ProgramInfo.h"
#include "startup/ProgramPicture.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

frmAbout::frmAbout(Program &, QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAbout"));
    // Layout is in twips, 1440 to the inch; at 96 dpi this comes to 382 by 228 pixels.
    setFixedSize(twips(5730), twips(3420));

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(twipsRect(240, 240, 855, 2040));
    // Needs the geometry set above, since the picture is drawn to the label's current size.
    Image1->setPixmap(programPicture(Image1->size()));

    QFont bold = font();
    bold.setBold(true);

    lblTitle = new QLabel(this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setGeometry(twipsRect(1320, 240, 4200, 480));
    QFont titleFont = bold;
    // Scales the dialog's own font rather than fixing a size: 10 points become 13.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    lblTitle->setFont(titleFont);

    lblVersion = new QLabel(this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setGeometry(twipsRect(1320, 720, 4200, 225));

    lblDescription = new QLabel(
        QStringLiteral("This software allows the user to read and write to an QRX7440 connected to the "
                       "PIIX4/ICH SMBus or alternatively, an QRX7440 Evaluation Board connected to either "
                       "a parallel printer port or a PIIX4/ICH SMBus "),
        this);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    lblDescription->setGeometry(twipsRect(1320, 1080, 4200, 1170));
    lblDescription->setWordWrap(true);
    lblDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // An etched separator: a grey line over a white one.
    Line1 = new QFrame(this);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setGeometry(twipsRect(240, 2400, 5260, 30));
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Sunken);

    lblDisclaimer = new QLabel(QStringLiteral("Warning: "), this);
    lblDisclaimer->setObjectName(QStringLiteral("lblDisclaimer"));
    lblDisclaimer->setGeometry(twipsRect(240, 2580, 3870, 625));
    lblDisclaimer->setFont(bold);
    lblDisclaimer->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(twipsRect(4245, 2625, 1260, 345));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });

    // Runs last because it writes to lblVersion and lblTitle, which are null until created above.
    Form_Load();
}

void frmAbout::Form_Load() {
    setWindowTitle(QStringLiteral("About the ") + ProgramTitle());
    lblVersion->setText(QStringLiteral("Version ") + ProgramVersionText());
    lblTitle->setText(ProgramTitle());
}

void frmAbout::cmdOK_Click() { close(); }

// Goes through the button, so Escape takes the same path as a click on OK.
void frmAbout::reject() { cmdOK->click(); }

// Replaces QDialog's handler, which would call reject() and so lead through the OK button back to
// close().
void frmAbout::closeEvent(QCloseEvent *event) {
    // Closing hides the box, which ends its modal show.
    event->accept();
}

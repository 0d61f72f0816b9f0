/*
 * Checks how the search wizard loads, moves between panels and looks during a search, plus the
 * build number read from the simulated system. A test may prepare a SimBench and move it into a
 * WizardFixture, which gives the wizard as f.w and the program with its bench as f.t. With false
 * as second argument the fixture leaves Form_Load to the test, which can then look at the state
 * before the load or arm a failure. Results are read from the widgets, from CurrentPanel and from
 * the bench's call log, which clearLog empties so that only later calls count.
 */
#include "WizardFixture.h"
#include "platform/osinfo/OSInfo.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QtTest>

// Qt Test runs each private slot as a test. A slot ending in _data fills rows for the slot of the
// same name, which then runs once a row and picks up the columns with QFETCH. Every test builds
// its own program, so none depends on the order.
class TestInitForm : public QObject {
    Q_OBJECT
private slots:
    void osInfoReportsTheBenchBuildAsDecimalText() {
        TestProgram t;
        t.bench().setWindowsBuild(2600);
        QCOMPARE(OSInfo(t.program.operatingSystem()).BuildNumber(), QStringLiteral("2600"));
    }

    void loadSetsTextsStateAndFirstComponentUse() {
        auto bench = std::make_unique<SimBench>();
        // 1024 is 400 hex. The log and the address box below both show it as 400, so the value is
        // formatted in hex on its way to the box.
        bench->setHostBaseAddress(1024);
        WizardFixture f(std::move(bench), false);
        QCOMPARE(f.w->windowTitle(), QStringLiteral("Qor Device Search"));
        // Drops the calls made while the fixture was built; the list compared below is then
        // exactly what Form_Load does, in order.
        f.t.bench().clearLog();
        f.w->Form_Load();

        // In the log "=" stands for a written value and "->" for a value read back. The write of
        // InitValue has to come first.
        QCOMPARE(f.t.bench().logText(), QStringList({"PortSMBus.InitValue=0", "HostSMBus.BaseAddress->400"}));
        QCOMPARE(f.w->windowTitle(), QStringLiteral("QRX7440 Search Wizard"));
        QCOMPARE(f.w->WelcomeLBL->text(), QStringLiteral("This QRX7440 Search Wizard will find any QRX7440s that "
                                                         "can be controlled by this software"));
        QCOMPARE(f.w->WelcomeInstructionsLBL->text(), QStringLiteral("Click 'Next' to start."));
        QCOMPARE(f.w->Label1->text(), QStringLiteral("Click \"Skip\" to skip this process (you will not be able to "
                                                     "communicate with the QRX7440)."));
        QCOMPARE(f.w->PPSearchDescLBL->text(),
                 QStringLiteral("Remember to connect the QRX7440 evaluation board to the printer port"));
        QCOMPARE(f.w->SearchMediumInstLBL->text(), QStringLiteral("Click 'Next' to search for the QRX7440."));
        QCOMPARE(f.w->SearchingDetailsLBL->text(),
                 QStringLiteral("Please wait while searching for available QRX7440s."));
        QCOMPARE(f.w->SMBusBaseAddressTXT->text(), QStringLiteral("400"));
        QVERIFY(f.w->PPCheck->isChecked());
        QVERIFY(!f.w->SMBusCheck->isChecked());
        QCOMPARE(f.w->CandidateAddresses, (std::array<uint8_t, 3>{0x58, 0x5A, 0x5C}));
        QCOMPARE(f.w->CurrentPanel, uint8_t(1));
        QCOMPARE(f.w->Panels.keys(), QStringList({"1", "2", "3", "4"}));
        QCOMPARE(f.w->Panels.value("2"), f.w->SeclectComsMediumPanel);
        QCOMPARE(f.shownPanel(), 1);
        // buttons() has one place each for Cancel, Back, Next and Finish, with a dash for one that
        // cannot be used. Skip has no place in it and is checked on its own.
        QCOMPARE(f.buttons(), QStringLiteral("C-N-"));
        QVERIFY(f.w->SkipCMD->isEnabled());
        // Loading the wizard does not load the main window; a search or Skip does that.
        QVERIFY(!f.t.program.loadedMainForm());
    }

    void smbusOfferedOnlyOnTheFiveBuilds_data() {
        QTest::addColumn<int>("build");
        QTest::addColumn<bool>("offered");
        // The builds are matched one by one, not as a range: 949 and 951 next to 950, 1110 below
        // 1111 and 3001 above 3000 are all refused, and so is 2600, which lies between two
        // accepted builds.
        for (int build : {950, 1111, 1998, 2222, 3000})
            QTest::addRow("%d", build) << build << true;
        for (int build : {0, 949, 951, 1110, 2195, 2600, 3001})
            QTest::addRow("%d", build) << build << false;
    }
    void smbusOfferedOnlyOnTheFiveBuilds() {
        QFETCH(int, build);
        QFETCH(bool, offered);
        auto bench = std::make_unique<SimBench>();
        bench->setWindowsBuild(build);
        WizardFixture f(std::move(bench));
        QCOMPARE(f.w->SMBusCheck->isEnabled(), offered);
        // Even where SMBus is offered it starts unticked; the user has to choose it.
        QVERIFY(!f.w->SMBusCheck->isChecked());
        QCOMPARE(f.w->SMBusBaseAddressTXT->isEnabled(), offered);
        const QColor colour = f.w->SMBusSearchDescLBL->palette().color(QPalette::WindowText);
        if (offered) {
            QCOMPARE(f.w->SMBusSearchDescLBL->text(),
                     QStringLiteral("The Southbridge or ICH of Intel chipsets. For unsupported Intel chipsets, "
                                    "enter SMBBA here (Hex)."));
            QCOMPARE(f.w->SMBusBaseAddressTXT->text(), QStringLiteral("500"));
            QCOMPARE(colour, QColor(0, 128, 0));
        } else {
            QCOMPARE(f.w->SMBusSearchDescLBL->text(),
                     QStringLiteral("Sorry, SMBus communication is only supported on Windows 95,98 and ME."));
            QCOMPARE(f.w->SMBusBaseAddressTXT->text(), QStringLiteral("00000"));
            QCOMPARE(colour, QColor(192, 0, 0));
            // On a refused build the base address is not read, so the box keeps the 00000 it had
            // before the load.
            QVERIFY(!f.t.bench().logText().contains("HostSMBus.BaseAddress->500"));
        }
    }

    void navigationTable() {
        WizardFixture f;
        f.back(); // disabled on the welcome panel
        QCOMPARE(f.shownPanel(), 1);

        f.next();
        QCOMPARE(f.w->CurrentPanel, uint8_t(2));
        QCOMPARE(f.shownPanel(), 2);
        QCOMPARE(f.buttons(), QStringLiteral("CBN-"));
        // MovingForward holds the direction of the last move: true after Next, false after Back.
        QVERIFY(f.w->MovingForward);

        f.back();
        QCOMPARE(f.shownPanel(), 1);
        QCOMPARE(f.buttons(), QStringLiteral("C-N-"));
        QVERIFY(!f.w->MovingForward);

        // The searching panel ignores both directions.
        f.w->CurrentPanel = 3;
        f.w->NextCMD_Click();
        f.w->BackCMD_Click();
        QCOMPARE(f.w->CurrentPanel, uint8_t(3));
        QCOMPARE(f.shownPanel(), 1);
        QVERIFY(!f.t.program.loadedMainForm());
    }

    // Only the panel in view takes focus and input, and only it is reported as
    // showing: Tab never reaches the controls of a panel moved aside.
    void onlyThePanelInViewTakesFocus() {
        WizardFixture f;
        // Without an active window no widget has the keyboard focus, and the Tab presses below
        // would prove nothing.
        f.w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.w));
        QFrame *panels[] = {f.w->WelcomePanel, f.w->SeclectComsMediumPanel, f.w->SearchingPanel,
                            f.w->SearchResultsPanel};
        // Presses Tab twenty times, on the focused widget or on the window while nothing has
        // focus, and collects each widget reached.
        const auto tabAround = [&](int inView, QWidget *expected) {
            QSet<QWidget *> reached;
            for (int i = 0; i < 20; ++i) {
                QWidget *focus = QApplication::focusWidget();
                QTest::keyClick(focus ? focus : f.w.data(), Qt::Key_Tab);
                if (QApplication::focusWidget())
                    reached << QApplication::focusWidget();
            }
            // Guards the loop below: with nothing reached, its ancestor checks would pass without
            // testing anything.
            QVERIFY(reached.contains(expected));
            for (int p = 0; p < 4; ++p) {
                // inView counts panels from 1 and p from 0, so panel 2 is panels[1].
                if (p + 1 == inView)
                    continue;
                for (QWidget *w : std::as_const(reached))
                    QVERIFY2(!panels[p]->isAncestorOf(w), qPrintable(w->objectName()));
                QVERIFY(QAccessible::queryAccessibleInterface(panels[p])->state().invisible);
            }
            QVERIFY(!QAccessible::queryAccessibleInterface(panels[inView - 1])->state().invisible);
        };
        tabAround(1, f.w->SkipCMD);
        f.next();
        tabAround(2, f.w->PPCheck);
        f.w->SMBusCheck->setChecked(true);
        // Next on panel 2 runs the search. The searching panel is passed on the way, and the
        // results panel is in view by the time the call returns.
        f.next();
        QCOMPARE(f.shownPanel(), 4);
        tabAround(4, f.w->SearchResultsLIST);
        QVERIFY(!f.t.link().NoDeviceMode);
    }

    void nextWithoutMediumRefusesAndStays() {
        WizardFixture f;
        f.next();
        f.w->PPCheck->setChecked(false);
        f.t.bench().clearLog();
        MessageBoxSeen box;
        // Has to be armed before the press, because the modal box appears inside f.next().
        box.armOnNext();
        f.next();
        QVERIFY(box.seen);
        QCOMPARE(box.title, QStringLiteral("A problem was detected"));
        QCOMPARE(box.text, QStringLiteral("Please select a search medium"));
        QCOMPARE(f.shownPanel(), 2);
        QCOMPARE(f.w->CurrentPanel, uint8_t(2));
        QCOMPARE(f.buttons(), QStringLiteral("CBN-"));
        // The refusal comes before any call to the hardware.
        QVERIFY(f.t.bench().log().isEmpty());
        QVERIFY(!f.t.program.loadedMainForm());
    }

    void ticksSurviveGoingBackAndForth() {
        WizardFixture f;
        f.next();
        // Both ticks are turned away from their state after loading, printer on and SMBus off, so
        // a panel change that reset them would be noticed.
        f.w->PPCheck->setChecked(false);
        f.w->SMBusCheck->setChecked(true);
        f.back();
        f.next();
        QVERIFY(!f.w->PPCheck->isChecked());
        QVERIFY(f.w->SMBusCheck->isChecked());
    }

    // A failing step ends the load there; the steps after it keep their initial texts.
    void loadFailureStopsAtTheFailingStep_data() {
        QTest::addColumn<QString>("operation");
        // Tells whether the load got as far as arranging the texts. InitValue is its first call,
        // so a failure there leaves everything unset; the base address is read only after most of
        // the texts are in place.
        QTest::addColumn<bool>("arranged");
        QTest::newRow("PortSMBus.InitValue=") << "InitValue=" << false;
        QTest::newRow("HostSMBus.BaseAddress") << "BaseAddress" << true;
    }
    void loadFailureStopsAtTheFailingStep() {
        QFETCH(QString, operation);
        QFETCH(bool, arranged);
        WizardFixture f(nullptr, false);
        // Armed between building the fixture and the load, so that it is Form_Load that meets the
        // failure.
        f.t.bench().failOperation(operation);
        MessageBoxSeen box;
        box.armOnNext();
        f.w->Form_Load();
        QVERIFY(box.seen);
        QCOMPARE(box.title, QStringLiteral("Error"));
        QCOMPARE(box.text, QStringLiteral("Error in Init Form Load"));
        QCOMPARE(box.icon, QMessageBox::Critical);
        // The base-address read comes after its description: the description is set, the box not.
        QCOMPARE(f.w->SMBusSearchDescLBL->text().startsWith("The Southbridge"), arranged);
        QCOMPARE(f.w->SMBusBaseAddressTXT->text(), QStringLiteral("00000"));
        // Both rows keep these two initial texts, since the load sets them after the base-address
        // read.
        QCOMPARE(f.w->SearchMediumInstLBL->text(), QStringLiteral("Click 'Next' to search for  the xxx"));
        QCOMPARE(f.w->SearchingDetailsLBL->text(), QStringLiteral("Please wait while searching for your device"));
        if (arranged) {
            QCOMPARE(f.w->windowTitle(), QStringLiteral("QRX7440 Search Wizard"));
            QCOMPARE(f.w->PPSearchDescLBL->text(),
                     QStringLiteral("Remember to connect the QRX7440 evaluation board to the printer port"));
            // CurrentPanel was already 1 when the read failed, so navigation still works.
            f.next();
            QCOMPARE(f.shownPanel(), 2);
        } else {
            QCOMPARE(f.w->windowTitle(), QStringLiteral("Qor Device Search"));
            QCOMPARE(f.w->WelcomeLBL->text(), QStringLiteral("Welcome Label"));
            QCOMPARE(f.w->WelcomeInstructionsLBL->text(), QStringLiteral("Welcome Instructions LBL"));
            // Here the load stopped before CurrentPanel became 1. From 0 neither Next nor Back
            // leads anywhere, and the welcome panel stays in view.
            f.next();
            f.back();
            QCOMPARE(f.w->CurrentPanel, uint8_t(0));
            QCOMPARE(f.shownPanel(), 1);
        }
        QVERIFY(f.w->isVisible());
    }

    // During the search: no button usable, the hourglass up; afterwards restored.
    void buttonsAndHourglassDuringTheSearch() {
        WizardFixture f;
        QStringList during;
        // The slot runs directly inside each change of the progress value, so it samples the
        // buttons and the cursor in the middle of the search.
        QObject::connect(f.w->SearchProgress, &QProgressBar::valueChanged, f.w, [&](int) {
            const QCursor *c = QApplication::overrideCursor();
            during << f.buttons() + (c && c->shape() == Qt::WaitCursor ? "+wait" : "");
        });
        f.search(true, true);
        // The last change of the progress value comes after the search has restored the cursor and
        // set the buttons for the results panel, hence the different fifth entry.
        QCOMPARE(during, QStringList({"----+wait", "----+wait", "----+wait", "----+wait", "CB-F"}));
        // Qt keeps override cursors on a stack. A null result means that every one set during the
        // search was taken off again.
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(f.shownPanel(), 4);
        QCOMPARE(f.buttons(), QStringLiteral("CB-F"));
        f.next(); // disabled on the results panel
        QCOMPARE(f.shownPanel(), 4);
    }
};

// Supplies main() with a QApplication. The .moc include after it is needed because the Q_OBJECT
// class is defined in a .cpp file.
QTEST_MAIN(TestInitForm)
#include "tst_initform.moc"

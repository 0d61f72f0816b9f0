/*
 * Drives the main window the way a user does: commands go in by toolbar key, and their effect is
 * read back from the page in view, the live timers, the windows opened, the failure line and the
 * simulated bus. Each test except the caption table builds its own TestProgram, so window counts,
 * the started flag and bus faults do not carry over. A command that opens a modal window returns
 * only when that window closes, so its answer is queued before the command. Windows that delete
 * themselves on closing are gone only after flushDeletes.
 */
#include "ModalAnswer.h"
#include "TestProgram.h"
#include "mainwindow/ControlCentre.h"
#include "mainwindow/HomePage.h"
#include "mainwindow/MainForm.h"
#include "platform/controls/QorTXT.h"
#include "platform/controls/Toolbar.h"
#include "registers/BlockPage.h"
#include "registers/RegisterPage.h"
#include "startup/InitForm.h"
#include "startup/ProgramPicture.h"
#include "tools/EEPROMComFRM.h"
#include "tools/GPIOConfigFRM.h"

#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

namespace {
// A window closed with delete-on-close is removed by a posted event, which otherwise waits for the
// event loop. Sending these events now lets a test check counts and pointers right after a close;
// the null receiver covers all objects.
void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// "H", "R", "C", "B": the pages in view.
QString pagesShown(MainForm &form) {
    QString s;
    // isVisibleTo asks whether the page would show if the form did, so this works for tests that
    // never show the form. Two pages in view give two letters, so comparing with a single letter
    // also proves that the others are hidden.
    if (form.MainPanel->isVisibleTo(&form))
        s += 'H';
    if (form.ReadWritePanel->isVisibleTo(&form))
        s += 'R';
    if (form.ControlCentrePanel->isVisibleTo(&form))
        s += 'C';
    if (form.BlockReadCRCPanel->isVisibleTo(&form))
        s += 'B';
    return s;
}

QStringList registerWindowCaptions(MainForm &form) {
    QStringList out;
    // The register windows are children of the form. One that has been closed but not yet deleted
    // is still found, so hidden ones are left out.
    for (EEPROMComFRM *w : form.findChildren<EEPROMComFRM *>())
        if (w->isVisible())
            out << w->windowTitle();
    return out;
}

bool anyTimerActive(QObject &root) {
    // The search goes through all levels below the root, so timers owned by the pages count too.
    for (QTimer *timer : root.findChildren<QTimer *>())
        if (timer->isActive())
            return true;
    return false;
}
} // namespace

class TestMainForm : public QObject {
    Q_OBJECT
private slots:
    void afterLoad() {
        TestProgram t;
        MainForm &form = t.program.mainForm();
        // The load's bus traffic: the divisor read (on the link not yet committed), then the EEPROM settings.
        QCOMPARE(t.bench().logText(), QStringList({"HostSMBus.ReadByte(0,2)->FF", "HostSMBus.ReadByte(0,3)->FF",
                                                   "PortEEPROM.InitSetting=0", "PortEEPROM.WriteDelay=0"}));
        QCOMPARE(form.MainPanel->lblVersion->text(), QStringLiteral("Version 3.0.0"));
        QCOMPARE(form.MainPanel->lblTitle->text(), QStringLiteral("QRX7440 Evaluation Software"));
        QCOMPARE(form.windowTitle(), QString());
        QCOMPARE(pagesShown(form), QStringLiteral("H"));
        QVERIFY(!anyTimerActive(form));
        QVERIFY(!form.ControlCentreStarted);
        // QCOMPARE takes two values of one type, so the expected count is written as int16_t like
        // the field.
        QCOMPARE(form.RegisterWindowCount, int16_t(0));
        QCOMPARE(form.ControlCentrePanel->state.ChannelListLitIndex, int16_t(1));
        QCOMPARE(t.program.channels.VoltageChannel[7].ValueAddrPtr(), int16_t(0x32));
        QCOMPARE(form.BlockReadCRCPanel->Caption(), QStringLiteral("Block read/write and CRC testing."));

        // The list runs from 80 to 9F in capital hex digits, 32 entries, with the first one
        // selected.
        QComboBox *highBytes = form.BlockReadCRCPanel->EEPROMHighByteCOMBO;
        QStringList expected;
        for (int b = 0x80; b <= 0x9F; ++b)
            expected << QString::number(b, 16).toUpper();
        QStringList items;
        for (int i = 0; i < highBytes->count(); ++i)
            items << highBytes->itemText(i);
        QCOMPARE(items, expected);
        QCOMPARE(highBytes->currentText(), QStringLiteral("80"));
    }

    void toolbarButtonsAndHomePage() {
        TestProgram t;
        MainForm &form = t.program.mainForm();
        form.show();
        // Positions of buttons and labels are settled only once the window is laid out and on
        // screen; before that the comparisons below would measure unplaced widgets.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QList<QAction *> actions = form.Toolbar1->actions();
        const QStringList expectedKeys = {"Save1",          "Go1",  "ReadWrite1", "ControlPanel1", "BlockReadWrite",
                                          "GPIO",           "RegAccess", "EraseEEPROM", "About1"};
        const QStringList tips = {"Perform a full register dump to file",
                                  "Automatically Initializes the QRX7440",
                                  "Read/Write access for all registers.",
                                  "Control Panel, control the QRX7440 visually",
                                  "Do block reads and writes and access the EEPROM.",
                                  "GPIO Control Panel",
                                  "Allows full register access",
                                  "Erase EEPROM",
                                  "About this software"};
        QCOMPARE(actions.size(), 9);
        // Starting below zero lets the first description pass at any position inside the page.
        int previousX = -1, previousY = -1;
        for (int i = 0; i < 9; ++i) {
            QCOMPARE(actions[i]->objectName(), expectedKeys[i]);
            QCOMPARE(actions[i]->toolTip(), tips[i]);
            QVERIFY(!actions[i]->icon().isNull());
            // The toolbar and the home page keep separate tables, so the key at each index is
            // compared to make sure that description i speaks of button i.
            QCOMPARE(HomePage::descriptionKey(i), expectedKeys[i]);
            // Each description stands right of and below the one before, its line
            // rising to the centre of its own button.
            QLabel *description = form.MainPanel->lblDescription[size_t(i)];
            QCOMPARE(description->text(), HomePage::descriptionText(i));
            QVERIFY(description->x() > previousX && description->y() > previousY);
            previousX = description->x();
            previousY = description->y();
            QWidget *button = form.Toolbar1->widgetForAction(actions[i]);
            // A screen reader names each icon-only button by its tool tip.
            QCOMPARE(QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name), tips[i]);
            // The button and the page have different parents, so the button's centre goes through
            // screen coordinates into those of the page before it is compared with the anchor of
            // the line.
            const int centre = form.MainPanel->mapFromGlobal(button->mapToGlobal(button->rect().center())).x();
            QCOMPARE(form.MainPanel->anchorX(i), centre);
            QVERIFY(description->x() > centre);
        }
        QCOMPARE(form.MainPanel->lblDescription[1]->text(),
                 QStringLiteral("Automatically startup the QRX7440 evaluation board."));
        QCOMPARE(form.MainPanel->lblDescription[6]->text(),
                 QStringLiteral("Get easy access to every register available on the QRX7440"));
    }

    // The window is sized once: no page makes it grow, it fits a 1024 x 768
    // screen with a task bar and its title bar, and no page is squeezed to fit.
    void windowKeepsOneSizeThatFitsA768Screen() {
        TestProgram t;
        MainForm &form = t.program.mainForm();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Taken once after showing; every later page must leave it as it is. size() does not
        // include the window frame, hence the 80 pixels for title bar and task bar, which leave at
        // most 688 for the content.
        const QSize size = form.size();
        constexpr int titleBarAndTaskBar = 80;
        QVERIFY2(size.height() + titleBarAndTaskBar <= 768, qPrintable(QString::number(size.height())));
        QVERIFY(size.width() <= 1024);
        // The block page comes first and again last, so it is also measured after the other pages
        // have been in view.
        const QList<QPair<QString, QWidget *>> commands = {
            {"BlockReadWrite", form.BlockReadCRCPanel}, {"ReadWrite1", form.ReadWritePanel},
            {"ControlPanel1", form.ControlCentrePanel}, {"BlockReadWrite", form.BlockReadCRCPanel}};
        for (const auto &[key, page] : commands) {
            form.Toolbar1->click(key);
            // Layout changes arrive as posted events. Without this the size would be compared
            // before a page had any chance to change it.
            QCoreApplication::processEvents();
            QCOMPARE(form.size(), size);
            auto *scroll = form.findChild<QScrollArea *>();
            QVERIFY(scroll);
            // A page smaller than its own minimum would have been squeezed into the viewport
            // instead of being scrolled.
            const QSize least = page->minimumSizeHint();
            QVERIFY2(page->width() >= least.width() && page->height() >= least.height(), qPrintable(key));
            // What does not fit is reached by scrolling.
            QVERIFY(scroll->verticalScrollBar()->maximum() >= page->height() - scroll->viewport()->height());
        }
        // The pages that fit need no scrolling.
        form.Toolbar1->click("ControlPanel1");
        QCoreApplication::processEvents();
        auto *scroll = form.findChild<QScrollArea *>();
        QVERIFY(!scroll->verticalScrollBar()->isVisible() && !scroll->horizontalScrollBar()->isVisible());
    }

    // Every window of the program carries the program picture as its icon.
    void windowsShowTheProgramIcon() {
        TestProgram t;
        // QIcon offers no comparison, so both sides are rendered at 32 x 32 and compared pixel by
        // pixel.
        const QImage expected = programIcon().pixmap(32, 32).toImage();
        QVERIFY(!expected.isNull());
        const auto iconOf = [](QWidget *w) { return w->windowIcon().pixmap(32, 32).toImage(); };
        InitForm wizard(t.program);
        QCOMPARE(iconOf(&wizard), expected);
        MainForm &form = t.program.mainForm();
        QCOMPARE(iconOf(&form), expected);
        form.Toolbar1->click("RegAccess");
        form.Toolbar1->click("GPIO");
        QCOMPARE(iconOf(form.findChild<EEPROMComFRM *>()), expected);
        QCOMPARE(iconOf(t.program.gpioForm), expected);
        QStringList modalsWithIcon;
        for (const char *command : {"About1", "Go1"}) {
            // Modal windows exist only while the command runs, so their icons are looked at from
            // inside. The handler must also close the window, or the click below would never
            // return. It presses whichever of the two buttons there is and falls back to closing.
            modal::onNext([&](QWidget *w) {
                if (iconOf(w) == expected)
                    modalsWithIcon << w->objectName();
                if (!modal::press(w, "CancelCMD") && !modal::press(w, "cmdOK"))
                    w->close();
            });
            form.Toolbar1->click(command);
        }
        // The list holds a name only if the icon matched, so this checks both that each command
        // opened its window and that the window carries the picture.
        QCOMPARE(modalsWithIcon, QStringList({"frmAbout", "MsgBoxFRM"}));
    }

    void pageCommands() {
        TestProgram t;
        MainForm &form = t.program.mainForm();
        // An unknown key does nothing and is not reported as a failure. The next line calls the
        // handler directly, so the handler itself must reject the wrong spelling.
        form.Toolbar1->click("NoSuchKey");
        form.Toolbar1_ButtonClick("readwrite1"); // keys are case-sensitive
        QCOMPARE(pagesShown(form), QStringLiteral("H"));

        form.Toolbar1->click("ReadWrite1");
        QCOMPARE(pagesShown(form), QStringLiteral("R"));
        form.Toolbar1->click("ControlPanel1");
        QCOMPARE(pagesShown(form), QStringLiteral("C"));
        QVERIFY(form.ControlCentreStarted);
        form.Toolbar1->click("GPIO");
        // The GPIO panel is a window of its own, so the page behind it stays.
        QCOMPARE(pagesShown(form), QStringLiteral("C"));
        form.Toolbar1->click("BlockReadWrite");
        QCOMPARE(pagesShown(form), QStringLiteral("B"));
        QCOMPARE(t.program.failureCount(), 0);
    }

    void controlCentreStartsMonitoringOnTheFirstVisitOnly() {
        TestProgram t;
        MainForm &form = t.program.mainForm();
        QTimer *live = form.ControlCentrePanel->BargraphTimer;
        form.Toolbar1->click("ControlPanel1");
        QVERIFY(live->isActive());
        // Choosing the page again while it is in view must not stop the monitoring.
        form.Toolbar1->click("ControlPanel1");
        QVERIFY(live->isActive());
        form.Toolbar1->click("ReadWrite1");
        QVERIFY(!live->isActive());
        // Leaving the page has stopped the timers, and coming back does not start them again: the
        // automatic start belongs to the first visit.
        form.Toolbar1->click("ControlPanel1");
        QVERIFY(!live->isActive());
        QCOMPARE(pagesShown(form), QStringLiteral("C"));
    }

    void blockPageGetsTheDeviceAddress_data() {
        QTest::addColumn<int>("address");
        QTest::addColumn<QString>("text");
        QTest::newRow("printer-port board 58h") << 0x58 << "58";
        QTest::newRow("chipset SMBus 2Ch") << 0x2C << "2C";
    }
    void blockPageGetsTheDeviceAddress() {
        QFETCH(int, address);
        QFETCH(QString, text);
        TestProgram t;
        MainForm &form = t.program.mainForm();
        // The address is changed after the form has loaded, so the page must take it when the
        // command runs and not keep one from the load.
        t.link().DeviceAddress = uint8_t(address);
        form.Toolbar1->click("BlockReadWrite");
        QCOMPARE(form.BlockReadCRCPanel->SlaveAddrTXT->text(), text);
    }

    // A failing step of a toolbar command is noted and skipped; the command goes on.
    void toolbarSkipsAFailingStep() {
        TestProgram t;
        MainForm &form = t.program.mainForm();
        // All reads fail from here until clearFaults, yet the page must come into view and the
        // started flag must be set.
        t.bench().failOperation("ReadByte", -1);
        form.Toolbar1->click("ControlPanel1");
        t.bench().clearFaults();
        QCOMPARE(pagesShown(form), QStringLiteral("C"));
        QVERIFY(form.ControlCentreStarted);
        // A lower bound, as several steps of the command may read the bus; the failure line must
        // show the latest of them.
        QVERIFY(t.program.failureCount() >= 1);
        QVERIFY(!form.FailureLBL->text().isEmpty());
        QCOMPARE(form.FailureLBL->text(), t.program.lastFailureLine());
    }

    void registerWindowsAreCountedAndCaptioned() {
        TestProgram t;
        MainForm &form = t.program.mainForm();
        form.Toolbar1->click("RegAccess");
        form.Toolbar1->click("RegAccess");
        // A caption takes its number from the count at the moment the window opens.
        QCOMPARE(registerWindowCaptions(form), QStringList({"Register Access 1", "Register Access 2"}));
        QCOMPARE(pagesShown(form), QStringLiteral("H"));

        form.findChildren<EEPROMComFRM *>().first()->close();
        // The count is expected to drop only after the closed window has really been deleted.
        flushDeletes();
        QCOMPARE(form.RegisterWindowCount, int16_t(1));
        form.Toolbar1->click("RegAccess");
        QCOMPARE(form.RegisterWindowCount, int16_t(2));
        // The number is a count and not an identity: with window 1 closed, the new one makes two
        // again and is the second to be called 2. Code must not look up a register window by its
        // caption.
        QCOMPARE(registerWindowCaptions(form), QStringList({"Register Access 2", "Register Access 2"}));

        // Two are open already, so eight more reach the limit of 10 exactly.
        for (int i = 0; i < 8; ++i)
            form.Toolbar1->click("RegAccess");
        QCOMPARE(form.RegisterWindowCount, int16_t(10));
        QVERIFY(registerWindowCaptions(form).contains("Register Access 10"));

        // The eleventh is refused, but the timers are stopped all the same.
        form.Toolbar1->click("ControlPanel1");
        // The timers must be running here, or finding them stopped after the refusal would prove
        // nothing.
        QVERIFY(form.ControlCentrePanel->BargraphTimer->isActive());
        QString title, text;
        // Queued before the click, because the refusal is itself a modal box and the click returns
        // only once OK has been pressed.
        modal::readAndPressOnNext(&title, &text, "OKCMD");
        form.Toolbar1->click("RegAccess");
        QCOMPARE(title, QStringLiteral("Safety Information"));
        QCOMPARE(text, QStringLiteral("To conserve memory, RAM/EEPROM windows have been limited to 10."));
        QCOMPARE(form.RegisterWindowCount, int16_t(10));
        QCOMPARE(registerWindowCaptions(form).size(), 10);
        QVERIFY(!form.ControlCentrePanel->BargraphTimer->isActive());
    }

    // The modal windows: the one instance while open, gone once closed; the erase
    // command stops the live timers first, the about box and the block page's
    // erase button leave them running.
    void modalWindows_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("window");
        QTest::addColumn<bool>("timersRunInside");
        QTest::newRow("Save1") << "Save1" << "RegisterDumpFRM" << false;
        QTest::newRow("EraseEEPROM") << "EraseEEPROM" << "EraseEEPROMFRM" << false;
        QTest::newRow("About1") << "About1" << "frmAbout" << true;
        QTest::newRow("Go1") << "Go1" << "MsgBoxFRM" << true;
        // Not a toolbar key: the test calls the block page's handler directly for this row. It
        // opens the same window as the toolbar's erase command but leaves the timers alone.
        QTest::newRow("block page's Erase EEPROM") << "EraseEEPROMCMD" << "EraseEEPROMFRM" << true;
    }
    void modalWindows() {
        QFETCH(QString, command);
        QFETCH(QString, window);
        QFETCH(bool, timersRunInside);
        TestProgram t;
        MainForm &form = t.program.mainForm();
        // Starts the live timers, so that a command which stops them can be told from one that
        // does not.
        form.Toolbar1->click("ControlPanel1");
        QVERIFY(form.ControlCentrePanel->BargraphTimer->isActive());
        QString opened;
        bool runningInside = false;
        modal::onNext([&](QWidget *w) {
            opened = w->objectName();
            // Sampled while the window is open. Looking after it has closed would not show whether
            // the timers were stopped before it appeared.
            runningInside = form.ControlCentrePanel->BargraphTimer->isActive();
            if (!modal::press(w, "CancelCMD"))
                w->close();
        });
        if (command == "EraseEEPROMCMD")
            form.EraseEEPROMCMD_Click();
        else
            form.Toolbar1->click(command);
        QCOMPARE(opened, window);
        QCOMPARE(runningInside, timersRunInside);
        flushDeletes();
        // The program's pointers to its modal windows must be null again, so that the next command
        // creates a fresh window instead of reusing a deleted one.
        QVERIFY(t.program.dumpForm.isNull() && t.program.eraseForm.isNull() && t.program.aboutForm.isNull());
        QCOMPARE(pagesShown(form), QStringLiteral("C"));
    }

    void gpioPanelHasOneInstance() {
        TestProgram t;
        MainForm &form = t.program.mainForm();
        form.Toolbar1->click("GPIO");
        QPointer<GPIOConfigFRM> first = t.program.gpioForm;
        QVERIFY(first && first->isVisible());
        // A second way to the same panel: it must bring up the existing window, and the search
        // below confirms that no second one was created.
        form.GPIO_Click(3);
        QCOMPARE(t.program.gpioForm, first);
        QCOMPARE(form.findChildren<GPIOConfigFRM *>().size(), 1);
    }

    void unloadsByCaption_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("unloads");
        // The numbered captions show that the register and low-byte windows are matched by the
        // start of the caption, so any number may follow.
        for (const char *c : {"QRX7440 Evaluation Software", "Message Box", "Qor Device Search", "GPIO Control Panel",
                              "About the QRX7420 Evaluation Software", "Erase EEPROM Page", "Register Dump",
                              "Low Byte Communications", "Low Byte Communications 3", "Register Access",
                              "Register Access 7"})
            QTest::newRow(c) << QString::fromLatin1(c) << true;
        // The near misses mark the limits: letter case counts, one letter short is not enough, and
        // a trailing blank spoils "Register Dump", which is matched whole. An empty caption
        // matches nothing.
        for (const char *c : {"About the QRX7440 Evaluation Software", "QRX7440 Search Wizard", "Safety Information",
                              "register access 1", "Register Acces", "Low Byte Communication", "Register Dump ",
                              ""})
            QTest::newRow(c) << QString::fromLatin1(c) << false;
    }
    void unloadsByCaption() {
        QFETCH(QString, caption);
        QFETCH(bool, unloads);
        QCOMPARE(MainForm::unloadsByCaption(caption), unloads);
    }

    // After Finish the wizard is gone and only the recognized captions are
    // unloaded; after Skip the hidden wizard's unload takes every window with it.
    void closingUnloadsTheRecognizedWindowsAndEndsTheProcess_data() {
        QTest::addColumn<bool>("afterSkip");
        QTest::newRow("after Finish") << false;
        QTest::newRow("after Skip") << true;
    }
    void closingUnloadsTheRecognizedWindowsAndEndsTheProcess() {
        QFETCH(bool, afterSkip);
        TestProgram t;
        MainForm &form = t.program.mainForm();
        QPointer<InitForm> wizard;
        if (afterSkip) {
            // Skip only hides the wizard, so it is still loaded when the main window closes. The
            // form's close then has to unload it, and its own unload closes everything else.
            wizard = new InitForm(t.program);
            wizard->setAttribute(Qt::WA_DeleteOnClose);
            t.program.initForm = wizard;
            wizard->Form_Load();
            wizard->show();
            wizard->SkipCMD->click();
            QVERIFY(!wizard->isVisible());
        }
        form.show();
        form.Toolbar1->click("RegAccess");
        form.Toolbar1->click("RegAccess");
        form.Toolbar1->click("GPIO");
        // The answer must be waiting before the message box opens on the next line, since that
        // call blocks.
        modal::pressOnNext("OKCMD");
        form.QorMsgBox("Safety Information", "Answered.", 1);
        // Neither this window nor the next belongs to the form, so only the caption can decide
        // what happens to them. Both live on the stack and have no delete-on-close, so closing
        // merely hides them.
        QWidget stranger;
        stranger.setWindowTitle("Something else");
        stranger.show();
        QWidget lowByte;
        lowByte.setWindowTitle("Low Byte Communications 1");
        lowByte.show();
        QCOMPARE(form.RegisterWindowCount, int16_t(2));

        form.close();
        QVERIFY(t.program.processEnded());
        QVERIFY(!lowByte.isVisible());
        // After Finish a window with an unknown caption stays open; after Skip it goes with the
        // rest.
        QCOMPARE(stranger.isVisible(), !afterSkip);
        QCOMPARE(form.RegisterWindowCount, int16_t(0)); // each register window ran its own unload
        // From here on the form may be deleted, so the count above is read first and the checks
        // below go only through the program and the guarded pointers.
        flushDeletes();
        QVERIFY(wizard.isNull());
        QVERIFY(t.program.gpioForm.isNull());
        QVERIFY(!t.program.loadedMainForm());
    }

    void failureLineShowsReportedFailures() {
        TestProgram t;
        MainForm &form = t.program.mainForm();
        // A fixed clock makes the line predictable and shows that hours, minutes and seconds are
        // padded to two digits: 3 becomes 03 and 9 becomes 09.
        t.program.timeOfDay = [] { return QTime(14, 3, 9); };
        t.program.reportFailure("Somewhere", "PortSMBus.ReadByte failed");
        QCOMPARE(form.FailureLBL->text(), QStringLiteral("14:03:09 Somewhere: PortSMBus.ReadByte failed"));
    }
};

QTEST_MAIN(TestMainForm)
#include "tst_mainform.moc"

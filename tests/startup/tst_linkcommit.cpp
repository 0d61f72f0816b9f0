/*
 * Checks the ways out of the wizard: Finish commits the selected search line to the component and
 * the link settings, Skip goes on without a device, and Cancel or the close box ends the program.
 * The chips placed on the simulated bench decide which lines a search finds; a test then selects a
 * row, clicks and compares the calls logged from that click on. The main window is loaded by a
 * search or by Skip, but shown only by Finish or Skip. Windows are hidden at once and deleted
 * later, so flushDeletes has to run before a test can tell whether one is gone.
 */
#include "WizardFixture.h"
#include "platform/portio/SimChip.h"

#include <QLabel>
#include <QtTest>

namespace {
// The log entries from index first on. Callers take the log's size just before a click, which
// keeps the calls of the search out of the comparison.
QStringList logFrom(const SimBench &bench, int first) { return bench.logText().mid(first); }

// Three ports: ports 0 and 1 carry chips at all three addresses in both modes
// (twelve hits), port 2 one chip at 58h in mode false (the thirteenth).
std::unique_ptr<SimBench> thirteenHits() {
    auto b = SimBench::bare();
    // addPortChip names a port by its index in this list, so port 2 is the one at 3BC.
    b->setPrinterPorts({0x378, 0x278, 0x3BC});
    for (int port = 0; port < 2; ++port)
        for (uint8_t address : {0x58, 0x5A, 0x5C})
            b->addPortChip(port, address, true, true);
    // The two flags say whether the chip answers in mode false and in mode true; this one answers
    // in the first only and gives a single hit.
    b->addPortChip(2, 0x58, true, false);
    return b;
}
} // namespace

class TestLinkCommit : public QObject {
    Q_OBJECT
private slots:
    // Finish commits the selected line's device in the component and the link
    // settings, re-reads the fan divisors from it, shows the main window and unloads the wizard.
    void finishCommitsTheSelectedLine_data() {
        // Picks the bench: 0 is the fixture's standard one with a board at 58h and a chipset SMBus
        // chip at 2Dh, 1 has a single board that answers in both modes, 2 is thirteenHits().
        QTest::addColumn<int>("benchKind");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<int>("comsMedium");
        QTest::addColumn<int>("deviceAddress");
        QTest::addColumn<int>("portBase");
        // The component and the program number the medium in opposite ways. A printer port link is
        // Medium 0 but ComsMedium 1; the SMBus link further down is Medium 1 but ComsMedium 0.
        QTest::newRow("Printer 1") << 0 << 0 << "Printer 1"
                                   << QStringList{"ParallelPortAdapter.PortIndex=0", "PortSMBus.AdapterMode=0",
                                                  "PortSMBus.SlaveAddress=58", "PortIO.Medium=0",
                                                  "PortSMBus.PortBase->378", "PortSMBus.ReadByte(58,2)->0",
                                                  "PortSMBus.ReadByte(58,3)->4"}
                                   << 1 << 0x58 << 0x378;
        // The second line is the same chip found again in the other mode. Only AdapterMode differs
        // from what the first line commits.
        QTest::newRow("Printer 2, mode true")
            << 1 << 1 << "Printer 2"
            << QStringList{"ParallelPortAdapter.PortIndex=0", "PortSMBus.AdapterMode=1", "PortSMBus.SlaveAddress=58",
                           "PortIO.Medium=0", "PortSMBus.PortBase->378", "PortSMBus.ReadByte(58,2)->0",
                           "PortSMBus.ReadByte(58,3)->4"}
            << 1 << 0x58 << 0x378;
        // Rows count from 0 and keys from 1. Port 0 gives rows 0 to 5 and port 1 rows 6 to 11, so
        // row 11 is the last hit on port 1: address 5Ch, mode true, key "Printer 12".
        QTest::newRow("Printer 12") << 2 << 11 << "Printer 12"
                                    << QStringList{"ParallelPortAdapter.PortIndex=1", "PortSMBus.AdapterMode=1",
                                                   "PortSMBus.SlaveAddress=5C", "PortIO.Medium=0",
                                                   "PortSMBus.PortBase->278", "PortSMBus.ReadByte(5C,2)->0",
                                                   "PortSMBus.ReadByte(5C,3)->4"}
                                    << 1 << 0x5C << 0x278;
        // An SMBus link makes no printer port calls and leaves PortBaseAddress alone, so the 0x123
        // that the test plants beforehand must still be there.
        QTest::newRow("SMBus2D") << 0 << 1 << "SMBus2D"
                                 << QStringList{"HostSMBus.SlaveAddress=2D", "PortIO.Medium=1",
                                                "HostSMBus.ReadByte(2D,2)->0", "HostSMBus.ReadByte(2D,3)->4"}
                                 << 0 << 0x2D << 0x123;
    }
    void finishCommitsTheSelectedLine() {
        QFETCH(int, benchKind);
        QFETCH(int, row);
        QFETCH(QString, key);
        QFETCH(QStringList, calls);
        QFETCH(int, comsMedium);
        QFETCH(int, deviceAddress);
        QFETCH(int, portBase);
        std::unique_ptr<SimBench> bench;
        if (benchKind == 1) {
            bench = SimBench::bare();
            bench->setPrinterPorts({0x378});
            bench->addPortChip(0, 0x58, true, true);
        } else if (benchKind == 2) {
            bench = thirteenHits();
        }
        // For kind 0 the pointer is still null and the fixture brings its standard bench.
        WizardFixture f(std::move(bench));
        // The two flags choose the printer port and the SMBus as search media.
        f.search(true, benchKind == 0);
        QVERIFY(f.w->SearchResultsLIST->item(row)->text().endsWith(" " + key) ||
                f.w->SearchResultsLIST->item(row)->text().endsWith(key));
        // Divisor codes the committed chip holds: fans 0..3 divisor 1, fans 4..7 divisor 1, 2, 1, 1.
        for (int port = 0; port < 3; ++port)
            for (uint8_t a : {0x58, 0x5A, 0x5C})
                if (SimChip *chip = f.t.bench().portChip(port, a)) {
                    // Set after the search, to be picked up by Finish's own read. Register 3 holds
                    // two-bit codes: 04h is 00 00 01 00, and the second pair from the right
                    // belongs to fan 5, whose code 1 means divisor 2.
                    chip->setReg(0x02, 0x00);
                    chip->setReg(0x03, 0x04);
                }
        if (SimChip *chip = f.t.bench().hostChip(0x2D)) {
            chip->setReg(0x02, 0x00);
            chip->setReg(0x03, 0x04);
        }
        // A value that no simulated port has. It shows whether Finish overwrites the base address,
        // as for a printer line, or leaves it, as for SMBus.
        f.t.link().PortBaseAddress = 0x123;
        f.w->SearchResultsLIST->setCurrentRow(row);
        // Taken after the row is selected, so that only the calls of the Finish click are
        // compared.
        const int first = int(f.t.bench().log().size());
        f.w->FinishCMD->click();

        QCOMPARE(logFrom(f.t.bench(), first), calls);
        QCOMPARE(int(f.t.link().ComsMedium), comsMedium);
        QCOMPARE(int(f.t.link().DeviceAddress), deviceAddress);
        QCOMPARE(int(f.t.link().PortBaseAddress), portBase);
        QVERIFY(!f.t.link().NoDeviceMode);
        QCOMPARE(f.t.program.channels.calc.FanDivisors, (std::array<int16_t, 8>{1, 1, 1, 1, 1, 2, 1, 1}));
        QVERIFY(f.w->SearchFinished);
        MainForm *main = f.t.program.loadedMainForm();
        QVERIFY(main && main->isVisible());
        QVERIFY(!f.w->isVisible());
        // The wizard is hidden at once but destroyed only when its deferred delete is processed;
        // the guarded pointer f.w turns null then.
        WizardFixture::flushDeletes();
        QVERIFY(f.w.isNull());
        // Unloading the wizard through Finish must not end the program, whereas closing it by hand
        // does.
        QVERIFY(!f.t.program.processEnded());
        QCOMPARE(f.t.program.failureCount(), 0);
    }

    // The fixtures other tests commit a link with go through Finish's own
    // calls and leave the component and the link settings as Finish does.
    void fixturesCommitAsFinishDoes_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("board");
        QTest::newRow("board at 58h") << 0 << true;
        QTest::newRow("chipset SMBus at 2Dh") << 1 << false;
    }
    void fixturesCommitAsFinishDoes() {
        QFETCH(int, row);
        QFETCH(bool, board);
        WizardFixture f;
        f.search(true, true);
        f.w->SearchResultsLIST->setCurrentRow(row);
        const int first = int(f.t.bench().log().size());
        f.w->FinishCMD->click();
        const QStringList finish = logFrom(f.t.bench(), first);

        TestProgram t;
        if (board)
            commitBoardLink(t.program);
        else
            commitHostLink(t.program);
        const QStringList fixture = t.bench().logText();
        // An empty log would match the empty start of any other log, and the next comparison would
        // pass for nothing.
        QVERIFY(!fixture.isEmpty());
        // Only the start has to agree, because Finish goes on after the commit, for instance with
        // the fan divisor reads.
        QCOMPARE(finish.mid(0, fixture.size()), fixture);

        // For SMBus the printer port values are left out: that commit does not set them, and in
        // the wizard they still hold what the search left there.
        const auto state = [board](TestProgram &p) {
            SimBench &b = p.bench();
            const LinkSettings &link = p.link();
            if (board)
                return QList<int>{link.ComsMedium, link.DeviceAddress, link.PortBaseAddress, b.medium(),
                                  b.portIndex(), b.adapterMode(), b.portSlaveAddress(), b.portBase()};
            return QList<int>{link.ComsMedium, link.DeviceAddress, b.medium(), b.hostSlaveAddress()};
        };
        QCOMPARE(state(t), state(f.t));
    }

    void thirteenHitsCarryTheirOwnKeys() {
        WizardFixture f(thirteenHits());
        f.search(true, false);
        const QStringList lines = f.lines();
        QCOMPARE(lines.size(), 13);
        // The key follows the visible text after fifty blanks. From the tenth line on it has two
        // digits, so it must be kept and read whole.
        for (int n = 1; n <= 13; ++n)
            QVERIFY(lines[n - 1].endsWith(QString(50, ' ') + QStringLiteral("Printer %1").arg(n)));
        // The visible address is the chip's address shifted right by one bit: 5Ch shows as 2E, and
        // 58h on the next line as 2C.
        QCOMPARE(lines[11], printerLine("2E", "278", 12));
        QCOMPARE(lines[12], printerLine("2C", "3BC", 13));
    }

    void finishSkipsAFailingStepAndCarriesOn() {
        WizardFixture f;
        f.search(true, false);
        // This call sits in the middle of the commit. The slave address is set before it and the
        // port base is read after it, so the checks below cover the steps on both sides.
        f.t.bench().failOperation("Medium=");
        f.w->FinishCMD->click();
        QCOMPARE(f.t.link().ComsMedium, uint8_t(1));
        QCOMPARE(f.t.link().DeviceAddress, uint8_t(0x58));
        QCOMPARE(f.t.link().PortBaseAddress, int16_t(0x378));
        QCOMPARE(f.t.bench().parallelPortAdapter().portSMBus().SlaveAddress(), uint8_t(0x58));
        QVERIFY(f.t.program.loadedMainForm()->isVisible());
        // The failure is counted once, under the handler's name, and its line appears on the main
        // window rather than in a message box.
        QCOMPARE(f.t.program.failureCount(), 1);
        QVERIFY(f.t.program.lastFailure().startsWith("FinishCMD_Click"));
        QCOMPARE(f.t.program.loadedMainForm()->FailureLBL->text(), f.t.program.lastFailureLine());
    }

    void skipBeforeAnySearchLoadsAndShowsTheMainWindow() {
        WizardFixture f;
        f.t.bench().clearLog();
        f.w->SkipCMD->click();
        QVERIFY(f.t.link().NoDeviceMode);
        MainForm *main = f.t.program.loadedMainForm();
        QVERIFY(main && main->isVisible());
        // This call belongs to the load of the main window, so its presence shows that the load
        // happened during Skip.
        QVERIFY(f.t.bench().logText().contains("PortEEPROM.InitSetting=0"));
        QVERIFY(!f.w->isVisible());
        WizardFixture::flushDeletes();
        QVERIFY(!f.w.isNull()); // hidden, still loaded
        QVERIFY(!f.w->SearchFinished);
        // ComsMedium 0 is also the value of an SMBus link, so it cannot tell that there is no
        // device; NoDeviceMode does.
        QCOMPARE(f.t.link().ComsMedium, uint8_t(0));
        QCOMPARE(f.t.link().DeviceAddress, uint8_t(0));
        QVERIFY(!f.t.program.processEnded());
    }

    // A Skip whose main window fails to load leaves no-device mode off: a later
    // search and Finish commit a link that reaches the chip.
    void failedSkipLeavesTheProgramAsItWas_data() {
        // Each row fails a different call that is made while the main window loads.
        QTest::addColumn<QString>("operation");
        QTest::newRow("fan divisor read") << "ReadByte";
        QTest::newRow("EEPROM InitSetting") << "InitSetting=";
        QTest::newRow("EEPROM WriteDelay") << "WriteDelay=";
    }
    void failedSkipLeavesTheProgramAsItWas() {
        QFETCH(QString, operation);
        WizardFixture f;
        // The failure has to be used up by Skip, since the search and Finish further down make the
        // same kinds of call and must succeed.
        f.t.bench().failOperation(operation);
        MessageBoxSeen box;
        box.armOnNext();
        f.w->SkipCMD->click();
        QVERIFY(box.seen);
        QVERIFY(box.text.startsWith("Error in Skip"));
        QVERIFY(!f.t.link().NoDeviceMode);
        QVERIFY(!f.t.program.loadedMainForm());
        QVERIFY(f.w->isVisible());
        QCOMPARE(f.shownPanel(), 1);

        f.search(true, false);
        f.w->FinishCMD->click();
        QVERIFY(f.t.program.loadedMainForm()->isVisible());
        QVERIFY(!f.t.link().NoDeviceMode);
        QCOMPARE(ComsRead(f.t.link(), 0x16), uint8_t(0x41));
        // Looking into the chip's own register shows that the write went through the link; in
        // no-device mode it would not have to.
        ComsWrite(f.t.link(), 0x15, 0xA5);
        QCOMPARE(f.t.bench().portChip(0, 0x58)->reg(0x15), uint8_t(0xA5));
    }

    void skipAfterASearchShowsTheLoadedMainWindow() {
        WizardFixture f;
        f.search();
        MainForm *main = f.t.program.loadedMainForm();
        // Two steps are enough from panel 4: Back passes over the searching panel to 2, then goes
        // to 1.
        f.back();
        f.back();
        QCOMPARE(f.shownPanel(), 1);
        f.t.bench().clearLog();
        f.w->SkipCMD->click();
        QCOMPARE(f.t.program.loadedMainForm(), main);
        QVERIFY(main->isVisible());
        // The main window was loaded by the search. Skip only shows it, and so makes no hardware
        // call.
        QVERIFY(f.t.bench().log().isEmpty());
        QVERIFY(f.t.link().NoDeviceMode);
    }

    // Cancel and the close box end the program; a loaded main window goes with it.
    void cancelAndCloseBoxEndTheProgram_data() {
        QTest::addColumn<bool>("searched");
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("Cancel before a search") << false << false;
        QTest::newRow("close box before a search") << false << true;
        QTest::newRow("Cancel after a search") << true << false;
        QTest::newRow("close box after a search") << true << true;
    }
    void cancelAndCloseBoxEndTheProgram() {
        QFETCH(bool, searched);
        QFETCH(bool, closeBox);
        WizardFixture f;
        if (searched)
            f.search();
        // A guarded pointer, because the window is deleted during the test and must be seen to go.
        // It exists at this point only if a search has loaded it.
        QPointer<MainForm> main = f.t.program.loadedMainForm();
        QCOMPARE(!main.isNull(), searched);
        if (closeBox)
            f.w->close();
        else
            f.w->CancelCMD->click();
        QVERIFY(f.t.program.processEnded());
        QVERIFY(!f.w->isVisible());
        if (searched)
            QVERIFY(!main->isVisible());
        WizardFixture::flushDeletes();
        QVERIFY(f.w.isNull());
        QVERIFY(main.isNull());
        QVERIFY(!f.t.program.loadedMainForm());
    }

    void closingTheMainWindowAfterSkipUnloadsTheWizard() {
        WizardFixture f;
        f.w->SkipCMD->click();
        // After Skip the wizard is still loaded though hidden, so closing the main window has to
        // take it along.
        f.t.program.loadedMainForm()->close();
        QVERIFY(f.t.program.processEnded());
        WizardFixture::flushDeletes();
        QVERIFY(f.w.isNull());
        QVERIFY(!f.t.program.loadedMainForm());
    }

    void closingTheMainWindowAfterFinishEndsTheProgram() {
        WizardFixture f;
        f.search();
        f.w->FinishCMD->click();
        // Gets rid of the wizard first, so that the end of the program can come only from closing
        // the main window.
        WizardFixture::flushDeletes();
        QVERIFY(!f.t.program.processEnded());
        f.t.program.loadedMainForm()->close();
        QVERIFY(f.t.program.processEnded());
    }
};

QTEST_MAIN(TestLinkCommit)
#include "tst_linkcommit.moc"

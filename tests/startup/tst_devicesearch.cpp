/*
 * Runs the start-up wizard's chip search on simulated PCs and checks the result list, the progress
 * bar, the buttons and the bus calls. A test fills a bench with ports and chips, hands it to
 * WizardFixture, and calls search(), which ticks the media and presses Next; the whole search
 * finishes within that click. Printer ports are searched before the chipset's SMBus, and that
 * order decides the order of the lines. ListAddress runs parallel to the list, one address per
 * line. The first search also loads the main window, so its bus calls and its failures belong to
 * the search as well.
 */
#include "WizardFixture.h"

#include "registers/BlockPage.h"

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QScrollBar>
#include <QStyle>
#include <QtTest>

namespace {
// A PC with the given printer ports and no chip.
std::unique_ptr<SimBench> pc(const QVector<uint16_t> &ports) {
    // The caller owns the bench and adds its chips before moving it into the fixture; afterwards
    // it is reached through the fixture only.
    auto b = SimBench::bare();
    b->setPrinterPorts(ports);
    return b;
}

QStringList identificationReads(const SimBench &bench) {
    QStringList out;
    // Matches on the call name alone, so reads through the printer port and through the chipset
    // SMBus both stay, in the order they happened.
    for (const QString &s : bench.logText())
        if (s.contains("ReadByte("))
            out << s;
    return out;
}
} // namespace

class TestDeviceSearch : public QObject {
    Q_OBJECT
private slots:
    void progressFigures_data() {
        QTest::addColumn<int>("ports");
        QTest::addColumn<bool>("printerPort");
        QTest::addColumn<bool>("smbus");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<QList<int>>("values");
        // Each medium adds 33 to the maximum, each port advances the bar by 8 and each of the
        // three SMBus addresses by 16: 8, then 24, 40, 56, then back to 0.
        QTest::newRow("one port, both media") << 1 << true << true << 66 << QList<int>{8, 24, 40, 56, 0};
        // The third step would reach 48 and is cut to the maximum of 33. QProgressBar ignores
        // values above its maximum, so an uncut step would not show at all.
        QTest::newRow("SMBus only") << 1 << false << true << 33 << QList<int>{16, 32, 33, 0};
        QTest::newRow("one port only") << 1 << true << false << 33 << QList<int>{8, 0};
        QTest::newRow("five ports only") << 5 << true << false << 33 << QList<int>{8, 16, 24, 32, 33, 0};
        // Three ports bring the bar to 24; the last SMBus step would be 72 and is cut to 66.
        QTest::newRow("three ports, both media") << 3 << true << true << 66 << QList<int>{8, 16, 24, 40, 56, 66, 0};
        // With nothing to search the bar never leaves 0, so no change is signalled.
        QTest::newRow("no port, printer port only") << 0 << true << false << 33 << QList<int>{};
    }
    void progressFigures() {
        QFETCH(int, ports);
        QFETCH(bool, printerPort);
        QFETCH(bool, smbus);
        QFETCH(int, maximum);
        QFETCH(QList<int>, values);
        QVector<uint16_t> addresses;
        // Only the number of ports matters here. The addresses differ by 100h, from 378h down to
        // 78h; a fifth one drops below zero and wraps to FF78h.
        for (int i = 0; i < ports; ++i)
            addresses << uint16_t(0x378 - 0x100 * i);
        WizardFixture f(pc(addresses));
        QList<int> seen;
        // Connected before the search because the steps come and go inside one click; afterwards
        // only the final 0 could be seen.
        QObject::connect(f.w->SearchProgress, &QProgressBar::valueChanged, f.w, [&](int v) { seen << v; });
        f.search(printerPort, smbus);
        QCOMPARE(f.w->SearchProgress->maximum(), maximum);
        QCOMPARE(seen, values);
        QCOMPARE(f.w->SearchProgress->value(), 0);
    }

    void defaultBenchLinesKeysAndReads() {
        WizardFixture f;
        f.t.bench().clearLog();
        f.search();
        QCOMPARE(f.lines(), QStringList({printerLine("2C", "378", 1), smbusLine("2D")}));
        // Printer-port chips are kept with the address shifted left by one, so 58h is the chip
        // listed as 2C. SMBus chips keep the 7-bit address that is shown, 2Dh.
        QCOMPARE(f.w->ListAddress, QVector<uint8_t>({0x58, 0x2D}));
        // The first line is already selected, which is why Finish is available without a further
        // click.
        QCOMPARE(f.w->SearchResultsLIST->currentRow(), 0);
        QCOMPARE(f.w->SearchResultsLBL->text(), QStringLiteral("Please select one of the QRX7440s found above."));
        QCOMPARE(f.w->SearchInsLBL->text(), QStringLiteral("Click 'Finish' to Continue"));
        QCOMPARE(f.shownPanel(), 4);
        QCOMPARE(f.w->CurrentPanel, uint8_t(4));
        QCOMPARE(f.buttons(), QStringLiteral("CB-F"));
        // The main window's load (its divisor read) comes first; the search reads only
        // register 16h: each address in both modes, then the chipset SMBus.
        QCOMPARE(identificationReads(f.t.bench()),
                 QStringList({"HostSMBus.ReadByte(0,2)->FF", "HostSMBus.ReadByte(0,3)->FF",
                              "PortSMBus.ReadByte(58,16)->41", "PortSMBus.ReadByte(5A,16)->FF",
                              "PortSMBus.ReadByte(5C,16)->FF", "PortSMBus.ReadByte(58,16)->FF",
                              "PortSMBus.ReadByte(5A,16)->FF", "PortSMBus.ReadByte(5C,16)->FF",
                              "HostSMBus.ReadByte(2C,16)->FF", "HostSMBus.ReadByte(2D,16)->41",
                              "HostSMBus.ReadByte(2E,16)->FF"}));
        // The main window is loaded by the search, not shown.
        MainForm *main = f.t.program.loadedMainForm();
        QVERIFY(main);
        QVERIFY(!main->isVisible());
    }

    void hitsInSearchOrderAcrossModesAndMedia() {
        auto bench = pc({0x378, 0x278});
        // The two flags tell in which of the port's two modes the chip answers. Chips are added
        // out of address order on purpose, to show that the list follows the search.
        bench->addPortChip(0, 0x5C, false, true);
        bench->addPortChip(0, 0x5A, true, false);
        bench->addPortChip(1, 0x58, true, true);
        bench->addHostChip(0x2E);
        bench->addHostChip(0x2C);
        WizardFixture f(std::move(bench));
        f.search();
        // The chip on the second port answers in both modes and is listed twice, as 3 and 4.
        // Numbering continues across the ports.
        QCOMPARE(f.lines(), QStringList({printerLine("2D", "378", 1), printerLine("2E", "378", 2),
                                         printerLine("2C", "278", 3), printerLine("2C", "278", 4),
                                         smbusLine("2C"), smbusLine("2E")}));
        // Mode, port and address vectors share one index per printer-port hit: hit 1 is 5Ch on
        // port 0 in the second mode.
        QCOMPARE(f.w->PPFoundMode, QVector<bool>({false, true, false, true}));
        QCOMPARE(f.w->PPFoundPort, QVector<uint8_t>({0, 0, 1, 1}));
        // Counts hits, not chips: three printer-port chips give four.
        QCOMPARE(f.w->PPFoundCount, uint8_t(4));
        QCOMPARE(f.w->SMBusFoundCount, uint8_t(2));
        // Covers both media, printer-port hits first, so the SMBus entries start at index 4.
        QCOMPARE(f.w->ListAddress, QVector<uint8_t>({0x5A, 0x5C, 0x58, 0x58, 0x2C, 0x2E}));
        QCOMPARE(f.t.bench().portIndex(), 1); // left on the port of the last printer-port line
    }

    void nothingFound_data() {
        QTest::addColumn<QVector<uint16_t>>("ports");
        QTest::newRow("a port without a chip") << QVector<uint16_t>{0x378};
        // A PC without printer ports is no error: the search still ends on the result panel with
        // the same message.
        QTest::newRow("no printer port") << QVector<uint16_t>{};
    }
    void nothingFound() {
        QFETCH(QVector<uint16_t>, ports);
        WizardFixture f(pc(ports));
        f.search();
        QVERIFY(f.lines().isEmpty());
        QVERIFY(f.w->ListAddress.isEmpty());
        QCOMPARE(f.w->SearchResultsLBL->text(),
                 QStringLiteral("Sorry, no QRX7440s were found. Please check all connections and try again"));
        QCOMPARE(f.w->SearchInsLBL->text(), QStringLiteral("Click Back to continue..."));
        // Finish stays off because there is no chip to go on with.
        QCOMPARE(f.buttons(), QStringLiteral("CB--"));
        QCOMPARE(f.shownPanel(), 4);
    }

    void backDiscardsTheSearchAndANewOneStartsAfresh() {
        WizardFixture f;
        f.search(true, true);
        // Remembered for the comparison below: the window loaded by the first search must outlive
        // Back and serve the second one.
        MainForm *main = f.t.program.loadedMainForm();
        f.back();
        QCOMPARE(f.shownPanel(), 2);
        QCOMPARE(f.buttons(), QStringLiteral("CBN-"));
        QVERIFY(f.lines().isEmpty());
        QCOMPARE(f.w->PPFoundCount, uint8_t(0));
        QCOMPARE(f.w->SMBusFoundCount, uint8_t(0));
        // The vectors have to be emptied along with the counters, or old hits would stand before
        // those of the next search.
        QVERIFY(f.w->PPFoundAddress.isEmpty() && f.w->SMBusFoundAddress.isEmpty() && f.w->ListAddress.isEmpty());

        f.t.bench().clearLog();
        f.w->PPCheck->setChecked(false);
        f.next();
        QCOMPARE(f.lines(), QStringList({smbusLine("2D")}));
        QCOMPARE(f.w->ListAddress, QVector<uint8_t>({0x2D}));
        // The main window is not loaded again.
        QCOMPARE(f.t.program.loadedMainForm(), main);
        // This call is part of loading the main window, so its absence shows that the load did not
        // run a second time.
        QVERIFY(!f.t.bench().logText().contains("PortEEPROM.InitSetting=0"));
    }

    // A failing call: the user is told, the medium panel comes back usable, nothing is kept.
    void failingSearchReturnsToTheMediumPanel_data() {
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("operation");
        QTest::newRow("identification read") << "HostSMBus" << "ReadByte";
        // Fails inside the main window's load, a different place from the search's own reads, yet
        // the user must end up on the same panel.
        QTest::newRow("main window load") << "PortEEPROM" << "InitSetting=";
    }
    void failingSearchReturnsToTheMediumPanel() {
        QFETCH(QString, object);
        QFETCH(QString, operation);
        WizardFixture f;
        // Captures by value, so the predicate stays valid however long the bench keeps it.
        f.t.bench().failWhen([=](const BusCall &c) { return c.object == object && c.operation == operation; });
        MessageBoxSeen box;
        // Has to be armed before the search: the message box is modal and holds up the click until
        // somebody answers it.
        box.armOnNext();
        f.search(true, true);
        QVERIFY(box.seen);
        QCOMPARE(box.title, QStringLiteral("Error"));
        QVERIFY(box.text.startsWith(QStringLiteral("Error in Device Search")));
        QCOMPARE(box.icon, QMessageBox::Critical);
        // A busy cursor left behind by the failed search would stay for the whole application.
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(f.shownPanel(), 2);
        QCOMPARE(f.w->CurrentPanel, uint8_t(2));
        QCOMPARE(f.buttons(), QStringLiteral("CBN-"));
        QVERIFY(f.lines().isEmpty());
        QCOMPARE(f.w->PPFoundCount, uint8_t(0));
        QVERIFY(f.w->ListAddress.isEmpty());
        QCOMPARE(f.w->SearchProgress->value(), 0);

        // The fault was one call: the next search runs in full, on a fully loaded main window.
        f.t.bench().clearLog();
        // Pressing Next is enough, since the panel still has both media ticked.
        f.next();
        QCOMPARE(f.lines(), QStringList({printerLine("2C", "378", 1), smbusLine("2D")}));
        QVERIFY(f.t.program.loadedMainForm());
        // A full combo box shows that the window's load ran to its end, and that no half-loaded
        // window was kept from the failed attempt.
        QCOMPARE(f.t.program.loadedMainForm()->BlockReadCRCPanel->EEPROMHighByteCOMBO->count(), 32);
    }

    void resultListSkipsAFailingStepAndNotesIt() {
        WizardFixture f;
        f.t.bench().failOperation("PortAddress");
        f.search(true, true);
        // The port address could not be read and appears as 0, but the line, its number and its
        // key are still there, so the chip can be chosen.
        QCOMPARE(f.lines(), QStringList({printerLine("2C", "0", 1), smbusLine("2D")}));
        QCOMPARE(f.w->ListAddress, QVector<uint8_t>({0x58, 0x2D}));
        QCOMPARE(f.buttons(), QStringLiteral("CB-F"));
        // Unlike a fault during the search itself, this one is only recorded, and the wizard moves
        // on to the results.
        QCOMPARE(f.t.program.failureCount(), 1);
        QVERIFY(f.t.program.lastFailure().startsWith("ShowSearchResults"));
    }

    // Every line's visible part fits the list, scroll bar or not, so chips on
    // different ports can be told apart; the keys stay out of view.
    void resultLinesShowTheWholePortAddress_data() {
        QTest::addColumn<QVector<uint16_t>>("ports");
        QTest::addColumn<int>("chipsPerPort");
        QTest::addColumn<bool>("scrollBar");
        QTest::newRow("one line") << QVector<uint16_t>{0x378} << 1 << false;
        QTest::newRow("seven lines, three-digit ports") << QVector<uint16_t>{0x378, 0x278, 0x3BC} << 3 << true;
        QTest::newRow("four-digit ports, scroll bar") << QVector<uint16_t>{0xDC00, 0xBCB8} << 3 << true;
    }
    void resultLinesShowTheWholePortAddress() {
        QFETCH(QVector<uint16_t>, ports);
        QFETCH(int, chipsPerPort);
        QFETCH(bool, scrollBar);
        auto bench = pc(ports);
        const uint8_t addresses[] = {0x58, 0x5A, 0x5C};
        // Each chip answers in the first mode only and so gives one line. Two ports with three
        // chips plus the SMBus chip make seven.
        for (int p = 0; p < ports.size(); ++p)
            for (int a = 0; a < chipsPerPort; ++a)
                bench->addPortChip(p, addresses[a], true, false);
        bench->addHostChip(0x2E);
        WizardFixture f(std::move(bench));
        f.search(true, true);
        QListWidget *list = f.w->SearchResultsLIST;
        QCOMPARE(list->count(), int(ports.size()) * chipsPerPort + 1);
        // A visible scroll bar narrows the viewport, so the rows cover the tighter case too.
        QCOMPARE(list->verticalScrollBar()->isVisible(), scrollBar);

        const QFontMetrics fm(list->font());
        // The space kept free beside an item's text, counted on both sides below.
        const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
        const int visibleWidth = list->viewport()->width();
        for (const QString &line : f.lines()) {
            // The readable part ends at the first double blank; blanks and the key follow it.
            const QString shown = line.left(line.indexOf(QStringLiteral("  ")));
            // Confirms that the cut came at the right place: a printer line ends in the port's
            // "h", an SMBus line in "SMBus".
            QVERIFY(shown.endsWith(QLatin1Char('h')) || shown.endsWith(QLatin1String("SMBus")));
            // Measures with the list's own font, so the limit holds for whatever font the platform
            // supplies.
            QVERIFY2(margin + fm.horizontalAdvance(shown) + margin <= visibleWidth, qPrintable(shown));
            const QString beforeKey = line.left(line.lastIndexOf(QLatin1Char(' ')) - 1);
            QVERIFY2(margin + fm.horizontalAdvance(beforeKey) > visibleWidth, qPrintable(line));
        }
        // Checks that the first port's address is complete, for instance DC00h with four digits.
        QVERIFY(f.lines().constFirst().startsWith(
            QStringLiteral("Found an QRX7440 at:2Ch, on printer port:%1h").arg(QString::number(ports[0], 16).toUpper())));
    }
};

QTEST_MAIN(TestDeviceSearch)
#include "tst_devicesearch.moc"

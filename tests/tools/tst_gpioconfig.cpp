/*
 * Checks that GPIOConfigFRM turns the chip's registers into list selections and turns a changed
 * selection back into register writes. Tests preset registers on the simulated chip, open the
 * panel, read its state as text through pin, and change it through choose. The bus log, condensed
 * by registerTraffic, then shows the exact order of reads and writes. Filling the panel must not
 * write, and after a fill that failed part-way no change may be written until Read again succeeds.
 */
#include "TestProgram.h"

#include "tools/GPIOConfigFRM.h"

#include <QComboBox>
#include <QMap>
#include <QPushButton>
#include <QtTest>

namespace {

using Registers = QMap<int, int>;

// The panel's registers; those not given are 0.
void setRegisters(SimChip &chip, const Registers &regs) {
    // Registers left out are set to 0 explicitly, so a second call on the same chip leaves nothing
    // behind from the first.
    for (int r : {0x01, 0x07, 0x08, 0x09, 0x0A, 0x0B})
        chip.setReg(uint8_t(r), uint8_t(regs.value(r, 0)));
}

QComboBox *list(QWidget *w, const QString &name, int index) {
    auto *c = w->findChild<QComboBox *>(QStringLiteral("%1(%2)").arg(name).arg(index));
    if (!c)
        qFatal("no list %s(%d)", qPrintable(name), index);
    return c;
}

// "n:function,direction,polarity,on|off"; GPIO 8 to 15 have no function list.
QString pin(QWidget *w, int n) {
    // GPIO 16 takes its function from EnabledCOMBO(8), because indexes 0 to 7 belong to GPIO 0 to
    // 7 and pins 8 to 15 have none.
    const QString function = n < 8 ? list(w, "EnabledCOMBO", n)->currentText()
                             : n == 16 ? list(w, "EnabledCOMBO", 8)->currentText()
                                       : QStringLiteral("-");
    QComboBox *direction = list(w, "DirectionCombo", n);
    QComboBox *polarity = list(w, "Polarity", n);
    const bool on = direction->isEnabled() && polarity->isEnabled();
    // Both lists of a pin must be enabled or disabled together; a mismatch returns a text that no
    // expected value equals, so the comparison fails with the pin number in it.
    if (direction->isEnabled() != polarity->isEnabled())
        return QStringLiteral("%1: direction and polarity enabled differently").arg(n);
    return QStringLiteral("%1:%2,%3,%4,%5")
        .arg(n)
        .arg(function, direction->currentText(), polarity->currentText(), on ? "on" : "off");
}

// The register reads and writes in the log, as "R07" and "W07=55".
QStringList registerTraffic(SimBench &bench) {
    // Other operations, such as setting the port base, are left out, so the expected lists hold
    // only register accesses in their order.
    QStringList out;
    for (const BusCall &c : bench.log()) {
        if (c.operation == QLatin1String("ReadByte"))
            out << QStringLiteral("R%1").arg(c.args.value(1), 2, 16, QLatin1Char('0')).toUpper();
        else if (c.operation == QLatin1String("WriteByte"))
            out << QStringLiteral("W%1=%2")
                       .arg(c.args.value(1), 2, 16, QLatin1Char('0'))
                       .arg(c.args.value(2), 2, 16, QLatin1Char('0'))
                       .toUpper();
    }
    return out;
}

bool anyWrite(SimBench &bench) {
    // Matches any operation with "Write" in its name, which is wider than the WriteByte calls that
    // registerTraffic shows.
    for (const BusCall &c : bench.log())
        if (c.operation.contains(QLatin1String("Write")))
            return true;
    return false;
}

// Works on a disabled list too, since setCurrentIndex ignores the enabled state. Choosing the text
// already selected emits no change signal, and an unknown text gives index -1, which clears the
// selection.
void choose(QComboBox *c, const QString &text) { c->setCurrentIndex(c->findText(text)); }

} // namespace

class TestGPIOConfig : public QObject {
    Q_OBJECT
private slots:
    void listsHoldTheirItems() {
        TestProgram t;
        t.commitBoard();
        auto *w = new GPIOConfigFRM(t.program);
        QCOMPARE(w->windowTitle(), QStringLiteral("GPIO Control Panel"));
        for (int n = 0; n < 17; ++n) {
            QCOMPARE(list(w, "DirectionCombo", n)->count(), 2);
            QCOMPARE(list(w, "DirectionCombo", n)->itemText(0), QStringLiteral("Output"));
            QCOMPARE(list(w, "Polarity", n)->itemText(1), QStringLiteral("Low"));
        }
        for (int k = 0; k < 8; ++k)
            QCOMPARE(list(w, "EnabledCOMBO", k)->itemText(0), QStringLiteral("GPIO"));
        QCOMPARE(list(w, "EnabledCOMBO", 8)->itemText(0), QStringLiteral("Therm"));
        QCOMPARE(list(w, "EnabledCOMBO", 8)->itemText(1), QStringLiteral("GPIO"));
        // Read again sets selections only.
        w->findChild<QPushButton *>(QStringLiteral("ReadAgainCMD"))->click();
        // A second fill that added the items again would leave 4 here.
        QCOMPARE(list(w, "EnabledCOMBO", 3)->count(), 2);
        delete w;
    }

    void loadAndReadAgainShowTheRegisters_data() {
        QTest::addColumn<Registers>("regs");
        QTest::addColumn<QStringList>("expected");
        // Each bit of 01h makes one of GPIO 0 to 7 a GPIO (1) or a fan pin (0). 0Fh therefore
        // enables the lists of pins 0 to 3 and disables those of 4 to 7. Pin 8 has no function
        // choice and stays enabled.
        QTest::newRow("01h=0F") << Registers{{0x01, 0x0F}}
                                << QStringList{"0:GPIO,Input,Low,on",  "3:GPIO,Input,Low,on",
                                               "4:Fan,Input,Low,off",  "7:Fan,Input,Low,off",
                                               "8:-,Input,Low,on",     "16:Therm,Input,Low,off"};
        // In 07h, bit 0 selects GPIO for pin 16, bit 6 makes it an output and bit 7 sets polarity
        // High. C1h has all three set.
        QTest::newRow("07h=C1") << Registers{{0x07, 0xC1}} << QStringList{"16:GPIO,Output,High,on"};
        QTest::newRow("07h=00") << Registers{{0x07, 0x00}} << QStringList{"16:Therm,Input,Low,off"};
        // Registers 08h to 0Bh hold four pins each, two bits per pin: the lower bit is 1 for
        // Output, the upper is 1 for High. 96h is 10 01 01 10 from pin 3 down to pin 0, so pins 0
        // and 3 are Input, High and pins 1 and 2 are Output, Low.
        QTest::newRow("08h=96") << Registers{{0x01, 0xFF}, {0x08, 0x96}}
                                << QStringList{"0:GPIO,Input,High,on", "1:GPIO,Output,Low,on",
                                               "2:GPIO,Output,Low,on", "3:GPIO,Input,High,on"};
        // C9h is 11 00 10 01 from pin 15 down to pin 12. 7Fh has bit 7 clear, so pin 16 shows Low
        // while its function and direction bits are set.
        QTest::newRow("0Bh and 07h") << Registers{{0x07, 0x7F}, {0x0B, 0xC9}}
                                     << QStringList{"12:-,Output,Low,on", "13:-,Input,High,on",
                                                    "15:-,Output,High,on", "16:GPIO,Output,Low,on"};
    }
    void loadAndReadAgainShowTheRegisters() {
        QFETCH(Registers, regs);
        QFETCH(QStringList, expected);
        TestProgram t;
        SimChip &chip = t.commitBoard();
        // Takes the pin numbers from the expected texts, so a data row needs to list only the pins
        // it cares about.
        auto show = [&](QWidget *w) {
            QStringList shown;
            for (const QString &e : expected)
                shown << pin(w, e.section(QLatin1Char(':'), 0, 0).toInt());
            return shown;
        };

        setRegisters(chip, regs);
        auto *loaded = new GPIOConfigFRM(t.program);
        QCOMPARE(show(loaded), expected);
        QVERIFY(!loaded->Loading);

        // Read again over the opposite settings applies the same rule.
        Registers inverted;
        // With each bit flipped, a list that Read again failed to update would still show the
        // opposite setting. The mask keeps the complement within one byte.
        for (int r : {0x01, 0x07, 0x08, 0x09, 0x0A, 0x0B})
            inverted[r] = ~regs.value(r, 0) & 0xFF;
        setRegisters(chip, inverted);
        auto *again = new GPIOConfigFRM(t.program);
        setRegisters(chip, regs);
        again->findChild<QPushButton *>(QStringLiteral("ReadAgainCMD"))->click();
        QCOMPARE(show(again), expected);
        QVERIFY(!again->Loading);

        // Filling the lists changes their selections, and none of those changes may be taken for a
        // user's choice and sent to the chip.
        QVERIFY(!anyWrite(t.bench()));
        QCOMPARE(t.program.failureCount(), 0);
        delete loaded;
        delete again;
    }

    void settingGpio5ToInputRewritesTheWholeConfiguration() {
        TestProgram t;
        SimChip &chip = t.commitBoard();
        // Distinct values in the registers make a swapped or lost one visible. Pin 5 uses bits 2
        // and 3 of 09h: 0Ch means Output, High, and choosing Input clears bit 2, which leaves 08h.
        setRegisters(chip, {{0x01, 0xFF}, {0x07, 0x55}, {0x08, 0x96}, {0x09, 0x0C}, {0x0A, 0xA5}, {0x0B, 0x3C}});
        auto *w = new GPIOConfigFRM(t.program);
        t.bench().clearLog();
        QCOMPARE(pin(w, 5), QStringLiteral("5:GPIO,Output,High,on"));
        choose(list(w, "DirectionCombo", 5), QStringLiteral("Input"));

        // A single change rewrites the whole configuration. 07h is read and written twice, and the
        // other registers are written without a read.
        QCOMPARE(registerTraffic(t.bench()),
                 QStringList({"W01=FF", "R07", "W07=55", "W08=96", "W09=08", "W0A=A5", "W0B=3C", "R07", "W07=55"}));
        // Every call goes to the address the component holds.
        for (const BusCall &c : t.bench().log())
            if (c.operation.endsWith(QLatin1String("Byte")))
                QCOMPARE(c.args.value(0), int64_t(0x58));
        QCOMPARE(chip.reg(0x09), uint8_t(0x08));
        delete w;
    }

    void allPinsOutputHighKeepsTheOtherBitsOf07h() {
        TestProgram t;
        SimChip &chip = t.commitBoard();
        // 3Ch sets only bits of 07h that the panel does not show, so they must come through every
        // rewrite unchanged.
        setRegisters(chip, {{0x07, 0x3C}});
        auto *w = new GPIOConfigFRM(t.program);
        QCOMPARE(pin(w, 4), QStringLiteral("4:Fan,Input,Low,off"));
        for (int k = 0; k < 8; ++k)
            choose(list(w, "EnabledCOMBO", k), QStringLiteral("GPIO"));
        choose(list(w, "EnabledCOMBO", 8), QStringLiteral("GPIO"));
        for (int n = 0; n < 17; ++n) {
            choose(list(w, "DirectionCombo", n), QStringLiteral("Output"));
            choose(list(w, "Polarity", n), QStringLiteral("High"));
        }
        for (int n = 0; n < 17; ++n)
            QVERIFY2(pin(w, n).endsWith(QLatin1String("Output,High,on")), qPrintable(pin(w, n)));

        // The last change's nine calls, each 07h write built from the read just before it.
        const QStringList last = registerTraffic(t.bench()).mid(registerTraffic(t.bench()).size() - 9);
        // The last change sets pin 16 to High. The first 07h write carries the function bit and
        // still has 7Dh, which is 3Ch plus bits 0 and 6; the second carries direction and polarity
        // and adds bit 7, giving FDh.
        QCOMPARE(last, QStringList({"W01=FF", "R07", "W07=7D", "W08=FF", "W09=FF", "W0A=FF", "W0B=FF", "R07",
                                    "W07=FD"}));
        QCOMPARE(chip.reg(0x07), uint8_t(0xFD));
        QCOMPARE(t.program.failureCount(), 0);
        delete w;
    }

    void withoutADeviceNothingReachesTheBus() {
        TestProgram t;
        SimChip &chip = t.commitBoard();
        setRegisters(chip, {{0x01, 0xFF}, {0x07, 0xFF}, {0x08, 0xFF}});
        // Must be set before the panel is built, because the constructor does the first fill. The
        // registers hold FFh, so the zero-like settings expected below can not have come from the
        // chip.
        t.link().NoDeviceMode = true;
        auto *w = new GPIOConfigFRM(t.program);
        QCOMPARE(pin(w, 0), QStringLiteral("0:Fan,Input,Low,off"));
        QCOMPARE(pin(w, 7), QStringLiteral("7:Fan,Input,Low,off"));
        QCOMPARE(pin(w, 8), QStringLiteral("8:-,Input,Low,on"));
        QCOMPARE(pin(w, 16), QStringLiteral("16:Therm,Input,Low,off"));
        choose(list(w, "DirectionCombo", 9), QStringLiteral("Output"));
        // Covers both the fill and the change just made; neither may reach the bus.
        QVERIFY(t.bench().log().isEmpty());
        QCOMPARE(t.program.failureCount(), 0);
        delete w;
    }

    // Reads of a fill, in order: 01h, 07h, 08h, 09h, 0Ah, 0Bh, 07h.
    void incompleteFillWritesNothingUntilReadAgain_data() {
        QTest::addColumn<int>("failingRead");
        QTest::newRow("01h") << 0x01;
        QTest::newRow("first 07h") << 0x07;
        QTest::newRow("0Ah") << 0x0A;
    }
    void incompleteFillWritesNothingUntilReadAgain() {
        QFETCH(int, failingRead);
        TestProgram t;
        SimChip &chip = t.commitBoard();
        setRegisters(chip, {{0x01, 0x0F}, {0x07, 0x3C}, {0x08, 0x96}});
        // Fails the read of one chosen register. The test relies on this fault striking once:
        // nothing removes it before the Read again below, which is expected to succeed.
        t.bench().failWhen([failingRead](const BusCall &c) {
            return c.operation == QLatin1String("ReadByte") && c.args.value(1) == failingRead;
        });
        auto *w = new GPIOConfigFRM(t.program);
        QCOMPARE(t.program.failureCount(), 1);
        // The flag must be cleared on the failing path too, not just after a complete fill.
        QVERIFY(!w->Loading);
        const QList<QComboBox *> lists = w->findChildren<QComboBox *>();
        // 17 direction lists, 17 polarity lists and 9 function lists, 43 in all; the count keeps
        // the loop below from passing on an empty result.
        QCOMPARE(lists.size(), 17 + 17 + 9);
        for (QComboBox *c : lists)
            QVERIFY2(!c->isEnabled(), qPrintable(c->objectName()));

        // Nothing the panel shows now comes from the chip: no change is written.
        choose(list(w, "Polarity", 10), QStringLiteral("Low"));
        choose(list(w, "EnabledCOMBO", 5), QStringLiteral("GPIO"));
        choose(list(w, "DirectionCombo", 16), QStringLiteral("Output"));
        QVERIFY(!anyWrite(t.bench()));
        QCOMPARE(chip.reg(0x01), uint8_t(0x0F));

        // Read again completes the fill; the enabling rule then applies and changes are written.
        w->findChild<QPushButton *>(QStringLiteral("ReadAgainCMD"))->click();
        QCOMPARE(pin(w, 0), QStringLiteral("0:GPIO,Input,High,on"));
        QCOMPARE(pin(w, 4), QStringLiteral("4:Fan,Input,Low,off"));
        QCOMPARE(pin(w, 10), QStringLiteral("10:-,Input,Low,on"));
        QCOMPARE(pin(w, 16), QStringLiteral("16:Therm,Input,Low,off"));
        QVERIFY(list(w, "EnabledCOMBO", 5)->isEnabled());
        t.bench().clearLog();
        choose(list(w, "Polarity", 10), QStringLiteral("High"));
        // Pin 10 uses bits 4 and 5 of 0Ah, and polarity High sets the upper one, which gives 20h.
        // The other registers go back with the values the chip was given.
        QCOMPARE(registerTraffic(t.bench()), QStringList({"W01=0F", "R07", "W07=3C", "W08=96", "W09=00", "W0A=20",
                                                          "W0B=00", "R07", "W07=3C"}));

        // A Read again that fails part-way disables the lists again.
        t.bench().failWhen([](const BusCall &c) {
            return c.operation == QLatin1String("ReadByte") && c.args.value(1) == 0x0B;
        });
        w->findChild<QPushButton *>(QStringLiteral("ReadAgainCMD"))->click();
        QCOMPARE(t.program.failureCount(), 2);
        // 0Bh is read after most of the registers, so even a nearly complete fill must leave the
        // panel disabled.
        QVERIFY(!list(w, "DirectionCombo", 0)->isEnabled());
        t.bench().clearLog();
        choose(list(w, "Polarity", 10), QStringLiteral("Low"));
        QVERIFY(!anyWrite(t.bench()));
        delete w;
    }

    void failingWriteIsReportedAndThePanelStaysUsable() {
        TestProgram t;
        t.commitBoard();
        auto *w = new GPIOConfigFRM(t.program);
        // Unlike a failed read, a failed write leaves the panel's contents valid, so the lists
        // stay enabled and the next change is sent again.
        t.bench().failOperation(QStringLiteral("WriteByte"), 1);
        choose(list(w, "Polarity", 10), QStringLiteral("High"));
        QCOMPARE(t.program.failureCount(), 1);
        QVERIFY(!w->Loading);
        QVERIFY(list(w, "Polarity", 10)->isEnabled());
        t.bench().clearLog();
        choose(list(w, "Polarity", 10), QStringLiteral("Low"));
        QVERIFY(anyWrite(t.bench()));
        delete w;
    }

    void closeReleasesTheSingleWindow() {
        TestProgram t;
        t.commitBoard();
        t.program.gpioForm = new GPIOConfigFRM(t.program);
        t.program.gpioForm->show();
        t.program.gpioForm->findChild<QPushButton *>(QStringLiteral("CloseCMD"))->click();
        // No event loop runs in this test, so a deletion deferred by closing would stay pending;
        // delivering those events by hand lets the window be destroyed before the pointer is
        // checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(t.program.gpioForm.isNull());
    }
};

QTEST_MAIN(TestGPIOConfig)
#include "tst_gpioconfig.moc"

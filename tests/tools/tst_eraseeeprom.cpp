/*
 * Drives EraseEEPROMFRM through its buttons against a simulated chip and checks which pages are
 * erased, in what order, and what the window shows meanwhile. A full erase runs entirely inside
 * the click on EraseAllCMD and pumps events during each page's wait, so whatever should happen in
 * the middle must be queued before that click. Afterwards the bench log gives the erased pages for
 * comparison with allPages, and the chip's bytes and register 13h confirm the effect. Waits
 * advance the program's clock, which is why elapsed time is read from t.clock.
 */
#include "ModalAnswer.h"
#include "TestProgram.h"

#include "mainwindow/MainForm.h"
#include "tools/EraseEEPROMFRM.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

// Fills the 8192 bytes behind high bytes 80h to 9Fh. The value should differ from FFh, which is
// what an erased byte reads; otherwise an untouched page would pass as erased. Setting bytes on
// the chip object adds nothing to the bench log.
void fillEeprom(SimChip &chip, uint8_t value) {
    for (int a = 0x8000; a <= 0x9FFF; ++a)
        chip.setEeprom(uint16_t(a), value);
}

// The pages erased so far, as "high,low" in hex.
QStringList erasedPages(SimBench &bench) {
    QStringList pages;
    for (const BusCall &c : bench.log())
        if (c.operation == QLatin1String("EEPROMErasePage"))
            pages << QString::number(c.args.value(0), 16).toUpper() + QLatin1Char(',') +
                         QString::number(c.args.value(1), 16).toUpper();
    return pages;
}

// 32 high bytes with 4 low bytes each give 128 pages of 40h bytes, in the order a full erase must
// follow: 80,0 then 80,40, 80,80, 80,C0 and 81,0. QString::number does not pad, so low byte 0 is
// "0" here and in erasedPages alike.
QStringList allPages() {
    QStringList pages;
    for (int h = 0x80; h <= 0x9F; ++h)
        for (int low : {0x00, 0x40, 0x80, 0xC0})
            pages << QString::number(h, 16).toUpper() + QLatin1Char(',') + QString::number(low, 16).toUpper();
    return pages;
}

// Finds a control by object name, including indexed names such as ErasePageCMD(2). A missing
// control ends the whole test program through qFatal, so callers can use the result without a null
// check.
template <class T> T *child(QWidget *w, const QString &name) {
    T *c = w->findChild<T *>(name);
    if (!c)
        qFatal("no control %s", qPrintable(name));
    return c;
}

// Runs `action` at the first event pump, which is inside the first page's wait.
void duringFirstWait(std::function<void()> action) { QTimer::singleShot(0, qApp, std::move(action)); }

// Answers every message box of the program with OK while it lives, and keeps
// what each one said: a second notice is seen, not left hanging.
class NoticeAnswerer : public QObject {
public:
    // A filter on the application object sees the events of widgets wherever they are created, so
    // a box is caught without knowing who opens it.
    NoticeAnswerer() { qApp->installEventFilter(this); }
    ~NoticeAnswerer() override { qApp->removeEventFilter(this); }
    QStringList notices;

protected:
    bool eventFilter(QObject *o, QEvent *e) override {
        auto *box = qobject_cast<QDialog *>(o);
        if (e->type() == QEvent::Show && box && box->findChild<QLabel *>(QStringLiteral("MessageLBL"))) {
            notices << box->windowTitle() + QLatin1Char('|') +
                           box->findChild<QLabel *>(QStringLiteral("MessageLBL"))->text();
            QPointer<QDialog> p(box);
            // The press waits for the next event pump, because at the Show event the box is still
            // being opened. The box may be gone by then, hence the QPointer. If OKCMD can not be
            // pressed, close() ends the box, which would otherwise block the test.
            QTimer::singleShot(0, box, [p] {
                if (p && !modal::press(p, QStringLiteral("OKCMD")))
                    p->close();
            });
        }
        // The event is only observed; returning true would keep the box from handling its own
        // Show.
        return false;
    }
};

// Title and text joined by a bar, the same form NoticeAnswerer stores.
const QString WriteProtectNotice = QStringLiteral(
    "A problem was detected|Can not write to the QRX7440 EEPROM, the write protect bit is set.");

} // namespace

class TestEraseEEPROM : public QObject {
    Q_OBJECT
private slots:
    void loadShowsHighByte80AndIdleFullErase() {
        TestProgram t;
        auto *w = new EraseEEPROMFRM(t.program);
        auto *list = child<QComboBox>(w, "EEPROMHighByteCOMBO");
        QCOMPARE(list->count(), 32);
        QCOMPARE(list->currentText(), QStringLiteral("80"));
        for (int r = 0; r < 4; ++r)
            QCOMPARE(child<QLabel>(w, QStringLiteral("HighByteLBL(%1)").arg(r))->text(), QStringLiteral("80"));
        QCOMPARE(child<QLabel>(w, "LowByteLBL(3)")->text(), QStringLiteral("C0"));
        QCOMPARE(child<QLabel>(w, "HighByteVaueLBL")->text(), QStringLiteral("00"));
        QCOMPARE(child<QLabel>(w, "LowByteValueLBL")->text(), QStringLiteral("00"));
        QVERIFY(!child<QPushButton>(w, "StopEraseCMD")->isEnabled());
        QCOMPARE(child<QProgressBar>(w, "TotalProgress")->value(), 0);
        // The bar counts high bytes from 0, so its maximum is the last index, 31, and not the
        // count of 32.
        QCOMPARE(child<QProgressBar>(w, "TotalProgress")->maximum(), 31);
        // Opening the window must cause no bus traffic.
        QVERIFY(t.bench().log().isEmpty());
        delete w;
    }

    void erasePageErasesExactlyThatPage() {
        TestProgram t;
        SimChip &chip = t.commitBoard();
        fillEeprom(chip, 0x00);
        auto *w = new EraseEEPROMFRM(t.program);
        auto *list = child<QComboBox>(w, "EEPROMHighByteCOMBO");
        // The chosen high byte applies to the four page buttons, and button r adds r times 40h.
        // With 9A chosen, button 2 erases 9A80h to 9ABFh, and the loop below checks that the
        // neighbouring bytes keep 00h.
        list->setCurrentIndex(list->findText(QStringLiteral("9A")));
        QCOMPARE(child<QLabel>(w, "HighByteLBL(2)")->text(), QStringLiteral("9A"));
        child<QPushButton>(w, "ErasePageCMD(2)")->click();

        QCOMPARE(t.bench().logText(), QStringList({"PortSMBus.ReadByte(58,13)->0", "PortSMBus.PortBase=378",
                                                   "PortSMBus.WriteByte(58,13,4)",
                                                   "PortEEPROM.EEPROMErasePage(9A,80)"}));
        for (int a = 0x8000; a <= 0x9FFF; ++a) {
            const uint8_t expected = (a >= 0x9A80 && a <= 0x9ABF) ? 0xFF : 0x00;
            if (chip.eeprom(uint16_t(a)) != expected)
                QFAIL(qPrintable(QStringLiteral("EEPROM byte %1 is wrong").arg(a, 0, 16)));
        }
        // No wait, and the full erase's display stays as it was.
        QCOMPARE(t.clock->now(), 0.0);
        QCOMPARE(child<QProgressBar>(w, "TotalProgress")->value(), 0);
        QCOMPARE(child<QLabel>(w, "HighByteVaueLBL")->text(), QStringLiteral("00"));
        QCOMPARE(t.program.failureCount(), 0);
        delete w;
    }

    void fullEraseCoversEveryPageWithLabelsAndProgress() {
        TestProgram t;
        SimChip &chip = t.commitBoard();
        fillEeprom(chip, 0x5A);
        auto *w = new EraseEEPROMFRM(t.program);
        auto *high = child<QLabel>(w, "HighByteVaueLBL");
        auto *low = child<QLabel>(w, "LowByteValueLBL");
        auto *progress = child<QProgressBar>(w, "TotalProgress");
        auto *stop = child<QPushButton>(w, "StopEraseCMD");

        // What the window shows while each page's wait pumps events.
        QStringList shown;
        // A zero-interval timer fires whenever a wait pumps events, so it samples the labels, bar
        // and stop button while the erase is running. One wait may pump many times, so a sample
        // equal to the previous one is dropped.
        QTimer watch;
        watch.setInterval(0);
        connect(&watch, &QTimer::timeout, [&] {
            const QString now = QStringLiteral("%1,%2 %3 %4")
                                    .arg(high->text(), low->text())
                                    .arg(progress->value())
                                    .arg(stop->isEnabled() ? "stop" : "-");
            if (shown.isEmpty() || shown.last() != now)
                shown << now;
        });
        watch.start();
        child<QPushButton>(w, "EraseAllCMD")->click();
        watch.stop();

        QCOMPARE(erasedPages(t.bench()), allPages());
        QStringList expected;
        // One entry per page, 128 in all. The bar moves per high byte and not per page: the four
        // pages of 81h all show 1.
        for (int i = 0; i < 32; ++i)
            for (const char *l : {"0", "40", "80", "C0"})
                expected << QStringLiteral("%1,%2 %3 stop").arg(QString::number(0x80 + i, 16).toUpper(),
                                                                QString::fromLatin1(l)).arg(i);
        QCOMPARE(shown, expected);
        // 128 pages at 0.1 s each make 12.8 s; the small allowance absorbs rounding from adding up
        // many clock steps.
        QVERIFY(t.clock->now() >= 12.8 - 1e-9);
        QCOMPARE(progress->value(), 31);
        QCOMPARE(high->text(), QStringLiteral("9F"));
        QCOMPARE(low->text(), QStringLiteral("C0"));
        QVERIFY(!stop->isEnabled());
        QVERIFY(!w->StopErase);
        // The register started at 0, so selecting erase mode leaves just 04h, and the end of the
        // erase does not reset it.
        QCOMPARE(chip.reg(0x13), uint8_t(0x04));
        for (int a = 0x8000; a <= 0x9FFF; ++a)
            if (chip.eeprom(uint16_t(a)) != 0xFF)
                QFAIL(qPrintable(QStringLiteral("EEPROM byte %1 not erased").arg(a, 0, 16)));
        delete w;
    }

    void stopDuringFirstPageEndsAfterItsWait() {
        TestProgram t;
        t.commitBoard();
        auto *w = new EraseEEPROMFRM(t.program);
        auto *stop = child<QPushButton>(w, "StopEraseCMD");
        auto *progress = child<QProgressBar>(w, "TotalProgress");
        bool stopWasEnabled = false;
        duringFirstWait([&] {
            stopWasEnabled = stop->isEnabled();
            stop->click();
        });
        child<QPushButton>(w, "EraseAllCMD")->click();

        QVERIFY(stopWasEnabled);
        QCOMPARE(erasedPages(t.bench()), QStringList({"80,0"}));
        QVERIFY(t.clock->now() >= 0.1 - 1e-9); // the page's wait ran to its end
        // The bar has moved on to 1 although only one of the four pages of 80h was erased.
        QCOMPARE(progress->value(), 1);
        // The flag must be cleared when the erase ends, or the next full erase would start already
        // stopped.
        QVERIFY(!w->StopErase);
        QVERIFY(!stop->isEnabled());

        // The next full erase starts again at 80h with the bar at 0.
        t.bench().clearLog();
        QString startedAt;
        duringFirstWait([&] {
            startedAt = QStringLiteral("%1,%2 %3")
                            .arg(child<QLabel>(w, "HighByteVaueLBL")->text(),
                                 child<QLabel>(w, "LowByteValueLBL")->text())
                            .arg(progress->value());
            stop->click();
        });
        child<QPushButton>(w, "EraseAllCMD")->click();
        QCOMPARE(startedAt, QStringLiteral("80,0 0"));
        QCOMPARE(erasedPages(t.bench()), QStringList({"80,0"}));
        delete w;
    }

    // The outer erase does 80,0 and waits. Inside that wait, the page button erases 80,C0 and the
    // second EraseAllCMD runs all 128 pages to its end. Only then does the outer erase go on from
    // 80,40, which gives the remaining 127 pages and 257 in total.
    void buttonsRunInsideTheWaitAndEraseAllNests() {
        TestProgram t;
        t.commitBoard();
        auto *w = new EraseEEPROMFRM(t.program);
        auto *stop = child<QPushButton>(w, "StopEraseCMD");
        bool stopEnabledAfterNested = true;
        duringFirstWait([&] {
            child<QPushButton>(w, "ErasePageCMD(3)")->click();
            child<QPushButton>(w, "EraseAllCMD")->click();
            // The inner erase disables the stop button when it finishes, even though the outer one
            // still has pages to do.
            stopEnabledAfterNested = stop->isEnabled();
        });
        child<QPushButton>(w, "EraseAllCMD")->click();

        QStringList expected{"80,0", "80,C0"};
        expected << allPages() << allPages().mid(1);
        QCOMPARE(erasedPages(t.bench()), expected);
        QVERIFY(!stopEnabledAfterNested);
        QCOMPARE(child<QProgressBar>(w, "TotalProgress")->value(), 31);
        QVERIFY(!stop->isEnabled());
        QCOMPARE(t.program.failureCount(), 0);
        delete w;
    }

    void writeProtectNoticeOncePerErase() {
        TestProgram t;
        SimChip &chip = t.commitBoard();
        auto *w = new EraseEEPROMFRM(t.program);
        NoticeAnswerer answerer;

        // 09h has the protect bit, bit 3, set. Selecting erase mode changes only the low three
        // bits, so the register ends as 0Ch with the bit still set.
        chip.setReg(0x13, 0x09);
        child<QPushButton>(w, "ErasePageCMD(0)")->click();
        QCOMPARE(answerer.notices, QStringList({WriteProtectNotice}));
        QCOMPARE(erasedPages(t.bench()), QStringList({"80,0"})); // the erase goes on
        QCOMPARE(chip.reg(0x13), uint8_t(0x0C));

        answerer.notices.clear();
        t.bench().clearLog();
        chip.setReg(0x13, 0x09);
        child<QPushButton>(w, "EraseAllCMD")->click();
        // One notice for 128 pages shows that the mode is selected once per erase, not once per
        // page.
        QCOMPARE(answerer.notices, QStringList({WriteProtectNotice}));
        QCOMPARE(erasedPages(t.bench()), allPages());
        QCOMPARE(t.program.failureCount(), 0);
        delete w;
    }

    void closingDuringFullEraseEndsItAndReleasesTheWindow() {
        TestProgram t;
        t.commitBoard();
        MainForm &form = t.program.mainForm();
        t.program.eraseForm = new EraseEEPROMFRM(t.program, &form);
        // exec() blocks until the window closes, so the steps have to be registered beforehand.
        // The close is queued first and EraseAllCMD pressed second, which makes the close land in
        // the first page's wait.
        modal::onNext([](QWidget *w) {
            QPointer<QWidget> window(w);
            duringFirstWait([window] {
                if (window)
                    modal::press(window, QStringLiteral("CloseCMD"));
            });
            modal::press(w, QStringLiteral("EraseAllCMD"));
        });
        t.program.eraseForm->exec();

        // The closed window is already gone when exec() returns and the program's pointer is null,
        // so this test must not delete it.
        QVERIFY(t.program.eraseForm.isNull());
        QCOMPARE(erasedPages(t.bench()), QStringList({"80,0"}));
        QCOMPARE(t.program.failureCount(), 0);

        // The next opening is a fresh window.
        auto *again = new EraseEEPROMFRM(t.program);
        QCOMPARE(child<QLabel>(again, "HighByteVaueLBL")->text(), QStringLiteral("00"));
        QCOMPARE(child<QProgressBar>(again, "TotalProgress")->value(), 0);
        QVERIFY(!again->StopErase);
        delete again;
    }
};

QTEST_MAIN(TestEraseEEPROM)
#include "tst_eraseeeprom.moc"

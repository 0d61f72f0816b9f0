/*
 * Exercises the custom Qt controls through their public calls, simulated mouse clicks and rendered
 * pictures. Signals are counted with QSignalSpy, and painting is checked by comparing grab()
 * images from before and after a change, so no exact picture is fixed. Each test builds its own
 * widgets and the class has no fields, so no test depends on another having run. Qt Test calls a
 * function ending in _data first, then runs the test of the same name once per row, with QFETCH
 * reading that row's columns.
 */
#include "platform/controls/ClickableLabelList.h"
#include "platform/controls/CommonDialog.h"
#include "platform/controls/Percent.h"
#include "platform/controls/SSPanel.h"
#include "platform/controls/SSRibbon.h"
#include "platform/controls/SSTab.h"
#include "platform/controls/Toggle.h"
#include "platform/controls/Toolbar.h"

#include <QLabel>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

#include <array>
#include <stdexcept>

class TestControls : public QObject {
    Q_OBJECT
private slots:
    // The list's states as the labels' colours show them, through hover,
    // click and deselection; a label in a colour of its own is left alone.
    void clickableLabelListColours() {
        using State = ClickableLabelList::State;
        // Parent of the labels, which it deletes at the end of the test. Being declared before the
        // list, it is destroyed after it, so the label pointers stay valid for the list's whole
        // life.
        QWidget sheet;
        std::array<QLabel *, 5> labels{};
        for (QLabel *&l : labels)
            l = new QLabel(&sheet);
        ClickableLabelList list(labels);
        // Stops at index 3 on purpose: label 4 is never given a state, so it can play the label
        // with a foreign colour.
        for (int i = 0; i < 4; ++i)
            list.setState(i, State::Plain);
        QPalette foreign = labels[4]->palette();
        foreign.setColor(QPalette::WindowText, QColor(1, 2, 3));
        labels[4]->setPalette(foreign);
        // Reads the colours back from the palettes rather than asking the list, giving one letter
        // per label. A colour outside the four known ones becomes O, as (1, 2, 3) does for label
        // 4.
        const auto shown = [&] {
            QString letters;
            for (QLabel *l : labels) {
                const QColor c = l->palette().color(QPalette::WindowText);
                letters += c == QColor(0xAB, 0xAB, 0xAB) ? 'P'
                           : c == QColor(0, 255, 0)     ? 'L'
                           : c == QColor(0, 128, 0)     ? 'M'
                           : c == QColor(255, 255, 0)   ? 'Y'
                                                        : 'O';
            }
            return letters;
        };
        struct Step {
            char action; // 'h' hover from -> to, 'c' click on to, 'd' deselect others of 0..2 than to
            int from, to;
            const char *expected;
        };
        // The steps build on each other, so their order matters. Label 1 goes P to L on hover, Y
        // on click, M when the pointer leaves, Y again on return, and a click while it is M gives
        // L. Deselecting the others also changes the kept label: with 2 kept, PPYPO becomes PPLPO.
        const Step steps[] = {
            {'h', -1, 1, "PLPPO"}, {'h', 1, 1, "PLPPO"}, {'c', 0, 1, "PYPPO"}, {'h', 1, 2, "PMLPO"},
            {'h', 2, 1, "PYPPO"},  {'h', 1, 2, "PMLPO"}, {'c', 0, 1, "PLLPO"}, {'d', 0, 2, "PPLPO"},
            {'c', 0, 2, "PPYPO"},  {'d', 0, 2, "PPLPO"}, {'c', 0, 2, "PPYPO"}, {'c', 0, 2, "PPLPO"},
            {'h', 2, 3, "PPPLO"},  {'c', 0, 0, "LPPLO"}, {'d', 0, 0, "LPPLO"}, // 3 lies outside 0..2
            {'h', 3, 4, "LPPPO"},  {'c', 0, 4, "LPPPO"}, {'d', 0, 4, "PPPPO"},
        };
        for (const Step &s : steps) {
            if (s.action == 'h')
                list.hover(s.from, s.to);
            else if (s.action == 'c')
                list.click(s.to);
            else
                list.deselectOthers(s.to, 0, 2);
            // A failing QCOMPARE returns from the test function, so later steps, which would start
            // from a wrong state, are not run.
            QCOMPARE(shown(), QString::fromLatin1(s.expected));
        }
        QCOMPARE(list.state(4), State::Other);
        QVERIFY(!list.contains(5) && !list.contains(-1));
        // An index past the end must throw, whereas clicking label 4, which is in the list but in
        // a foreign colour, is silently ignored in the steps above.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, list.click(5));
    }

    void lampShowsValueAndRaisesClick() {
        Toggle lamp;
        lamp.resize(16, 16);
        QSignalSpy click(&lamp, &Toggle::Click);
        const QImage dark = lamp.grab().toImage();
        // In a 16 by 16 widget (8, 8) is the middle and (0, 0) a corner, so the lamp must stand
        // out from its background even when off.
        QVERIFY(dark.pixelColor(8, 8) != dark.pixelColor(0, 0));
        lamp.setValue(true);
        QVERIFY(lamp.Value());
        QVERIFY(lamp.grab().toImage() != dark);
        QCOMPARE(click.count(), 0); // setting the value is no click
        QTest::mouseClick(&lamp, Qt::LeftButton, {}, QPoint(8, 8));
        QCOMPARE(click.count(), 1);
    }

    // Unlike Toggle, the ribbon raises Click for a value set by code too, but only when it
    // changes. The count goes to 1 on the first setValue(true), to 2 on the mouse click that
    // releases it, and stays there for setValue(false).
    void ribbonClicksOnEveryChange() {
        SSRibbon ribbon(QStringLiteral("Continuous"));
        QSignalSpy click(&ribbon, &SSRibbon::Click);
        ribbon.setValue(true);
        QVERIFY(ribbon.Value());
        ribbon.setValue(true); // no change, no click
        QCOMPARE(click.count(), 1);
        QTest::mouseClick(&ribbon, Qt::LeftButton);
        QVERIFY(!ribbon.Value());
        QCOMPARE(click.count(), 2);
        ribbon.setValue(false);
        QCOMPARE(click.count(), 2);
    }

    void tabAndPanel() {
        SSTab tab;
        for (const char *name : {"Temp", "Fans", "Volt"})
            tab.addTab(new QWidget, QString::fromLatin1(name));
        tab.setCurrentTab(2);
        // Tabs count from zero, so 2 is the third one, "Volt". The cast is there because QCOMPARE
        // wants both sides of the same type.
        QCOMPARE(tab.CurrentTab(), int16_t(2));
        SSPanel panel;
        panel.resize(200, 80);
        const QImage plain = panel.grab().toImage();
        panel.setCaption(QStringLiteral("Block read/write and CRC testing."));
        QCOMPARE(panel.Caption(), QStringLiteral("Block read/write and CRC testing."));
        QVERIFY(panel.grab().toImage() != plain);
    }

    void percentShowsShareDone_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("max");
        QTest::addColumn<QString>("text");
        // 30 of 80 is 37.5 percent. The later rows fix the limits: 120 of 80 is held at 100, and a
        // maximum of 0 gives 0 instead of a division by zero.
        QTest::newRow("part") << 30.0 << 80.0 << "37.5 %";
        QTest::newRow("nothing yet") << 0.0 << 80.0 << "0.0 %";
        QTest::newRow("done") << 80.0 << 80.0 << "100.0 %";
        QTest::newRow("beyond the maximum") << 120.0 << 80.0 << "100.0 %";
        QTest::newRow("no maximum") << 5.0 << 0.0 << "0.0 %";
    }
    void percentShowsShareDone() {
        QFETCH(double, value);
        QFETCH(double, max);
        QFETCH(QString, text);
        Percent bar;
        bar.setDisplayFormat(QStringLiteral("%0.1f %%"));
        bar.setMax(max);
        bar.setValue(value);
        QCOMPARE(bar.text(), text);
    }

    // Formats that DisplayFormat() must hand back unchanged but that do not alter the text. With
    // "%.3f" the text is still "37.5 %", not "37.500".
    void percentTextKeepsItsFormat_data() {
        QTest::addColumn<QString>("format");
        QTest::newRow("more decimals") << "%.3f";
        QTest::newRow("no conversion") << "100%%";
        QTest::newRow("empty") << "";
    }
    void percentTextKeepsItsFormat() {
        QFETCH(QString, format);
        Percent bar;
        bar.setDisplayFormat(format);
        bar.setMax(80);
        bar.setValue(30);
        QCOMPARE(bar.DisplayFormat(), format);
        QCOMPARE(bar.text(), QStringLiteral("37.5 %"));
    }

    void percentPictureFollowsValue() {
        Percent bar;
        bar.resize(200, 20);
        bar.setMax(100);
        const QImage empty = bar.grab().toImage();
        bar.setValue(60);
        QVERIFY(bar.grab().toImage() != empty);
    }

    void toolbarButtonsByKey() {
        const QStringList keys = {"Save1", "Go1",       "ReadWrite1",  "ControlPanel1", "BlockReadWrite",
                                  "GPIO",  "RegAccess", "EraseEEPROM", "About1"};
        Toolbar bar;
        // Holds the raw pixels of each icon. Equal pictures collapse into one entry, so the set
        // reaches the number of keys only if all pictures differ.
        QSet<QByteArray> images;
        for (const QString &key : keys) {
            const QIcon icon = Toolbar::iconFor(key);
            QVERIFY2(!icon.isNull(), qPrintable(key));
            const QImage image = icon.pixmap(32, 32).toImage();
            // This QByteArray constructor copies the bytes, so the entry outlives the image, which
            // is gone at the end of the pass.
            images.insert(QByteArray(reinterpret_cast<const char *>(image.constBits()), image.sizeInBytes()));
            bar.addButton(key, QStringLiteral("tip of ") + key, icon);
        }
        QCOMPARE(images.size(), keys.size()); // each key its own picture
        // Keys are case-sensitive: "Save1" has an icon, "save1" yields a null one.
        QVERIFY(Toolbar::iconFor(QStringLiteral("save1")).isNull());

        QSignalSpy click(&bar, &Toolbar::ButtonClick);
        bar.click(QStringLiteral("GPIO"));
        // An unknown key must raise no signal. The count of 2 below is therefore made up of GPIO,
        // clicked by code, and About1, clicked by mouse.
        bar.click(QStringLiteral("NoSuchKey"));
        // Finds the button by object name, so addButton has to name each button after its key.
        auto *button = bar.findChild<QToolButton *>(QStringLiteral("About1"));
        QVERIFY(button);
        QCOMPARE(button->toolTip(), QStringLiteral("tip of About1"));
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(click.count(), 2);
        QCOMPARE(click.at(0).at(0).toString(), QStringLiteral("GPIO"));
        QCOMPARE(click.at(1).at(0).toString(), QStringLiteral("About1"));
    }

    void fileDialogUsesChooser() {
        CommonDialog dialog;
        dialog.FileName = QStringLiteral("C:\\RegisterDump.txt");
        dialog.Filter = QStringLiteral("Text Files (*.txt)|*.txt");
        QString offered;
        // Takes the place of a dialog that would wait for a user. It records the start path it is
        // given, which must be the FileName set beforehand, and its answer becomes the new
        // FileName.
        dialog.chooser = [&offered](const QString &start) {
            offered = start;
            return QStringLiteral("/tmp/dump.txt");
        };
        QVERIFY(dialog.ShowSave(nullptr));
        QCOMPARE(offered, QStringLiteral("C:\\RegisterDump.txt"));
        QCOMPARE(dialog.FileName, QStringLiteral("/tmp/dump.txt"));
        // An empty answer means cancel: ShowSave returns false and FileName keeps the path from
        // the earlier successful call.
        dialog.chooser = [](const QString &) { return QString(); };
        QVERIFY(!dialog.ShowSave(nullptr)); // cancelled
        QCOMPARE(dialog.FileName, QStringLiteral("/tmp/dump.txt"));
    }
};

// Supplies main() with the application object that widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestControls)
#include "tst_controls.moc"

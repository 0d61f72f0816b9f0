#include "platform/controls/CommonDialog.h"
#include "platform/controls/Percent.h"
#include "platform/controls/SSPanel.h"
#include "platform/controls/SSRibbon.h"
#include "platform/controls/SSTab.h"
#include "platform/controls/Toggle.h"
#include "platform/controls/Toolbar.h"

#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

class TestControls : public QObject {
    Q_OBJECT
private slots:
    void lampShowsValueAndRaisesClick() {
        Toggle lamp;
        lamp.resize(16, 16);
        QSignalSpy click(&lamp, &Toggle::Click);
        const QImage dark = lamp.grab().toImage();
        QVERIFY(dark.pixelColor(8, 8) != dark.pixelColor(0, 0));
        lamp.setValue(true);
        QVERIFY(lamp.Value());
        QVERIFY(lamp.grab().toImage() != dark);
        QCOMPARE(click.count(), 0); // setting the value is no click
        QTest::mouseClick(&lamp, Qt::LeftButton, {}, QPoint(8, 8));
        QCOMPARE(click.count(), 1);
    }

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
        QSet<QByteArray> images;
        for (const QString &key : keys) {
            const QIcon icon = Toolbar::iconFor(key);
            QVERIFY2(!icon.isNull(), qPrintable(key));
            const QImage image = icon.pixmap(32, 32).toImage();
            images.insert(QByteArray(reinterpret_cast<const char *>(image.constBits()), image.sizeInBytes()));
            bar.addButton(key, QStringLiteral("tip of ") + key, icon);
        }
        QCOMPARE(images.size(), keys.size()); // each key its own picture
        QVERIFY(Toolbar::iconFor(QStringLiteral("save1")).isNull());

        QSignalSpy click(&bar, &Toolbar::ButtonClick);
        bar.click(QStringLiteral("GPIO"));
        bar.click(QStringLiteral("NoSuchKey"));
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
        dialog.chooser = [&offered](const QString &start) {
            offered = start;
            return QStringLiteral("/tmp/dump.txt");
        };
        QVERIFY(dialog.ShowSave(nullptr));
        QCOMPARE(offered, QStringLiteral("C:\\RegisterDump.txt"));
        QCOMPARE(dialog.FileName, QStringLiteral("/tmp/dump.txt"));
        dialog.chooser = [](const QString &) { return QString(); };
        QVERIFY(!dialog.ShowSave(nullptr)); // cancelled
        QCOMPARE(dialog.FileName, QStringLiteral("/tmp/dump.txt"));
    }
};

QTEST_MAIN(TestControls)
#include "tst_controls.moc"

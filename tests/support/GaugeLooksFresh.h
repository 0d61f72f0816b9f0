#pragma once
// A gauge is drawn from what it keeps between paints (its scale, layout and
// texts); after a change it must look as a gauge that had the change from the start.
#include "platform/controls/LGauge.h"

#include <QImage>
#include <QtTest>

template <class SetUp, class Change> void compareWithFreshGauge(SetUp setUp, Change change) {
    LGauge used;
    setUp(used);
    const QImage before = used.grab().toImage();
    change(used);
    LGauge fresh;
    setUp(fresh);
    change(fresh);
    const QImage expected = fresh.grab().toImage();
    QVERIFY(expected != before);
    QCOMPARE(used.grab().toImage(), expected);
    QCOMPARE(used.scalePoint(50), fresh.scalePoint(50));
}

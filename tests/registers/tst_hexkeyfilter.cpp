/*
 * Table-driven check of HexKeyFilter, which judges one key code and rewrites it in place.
 * keys_data supplies a code, the code expected afterwards and the expected verdict, and keys runs
 * once per row. Accepted keys come back as a digit, an upper-case letter from A to F or Backspace,
 * and rejected ones come back as 0.
 */
#include "registers/HexKeyFilter.h"

#include <QtTest>

class TestHexKeyFilter : public QObject {
    Q_OBJECT
private slots:
    void keys_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("after");
        QTest::addColumn<bool>("passes");
        QTest::newRow("a becomes A") << int('a') << int('A') << true;
        QTest::newRow("f becomes F") << int('f') << int('F') << true;
        QTest::newRow("A") << int('A') << int('A') << true;
        QTest::newRow("F") << int('F') << int('F') << true;
        QTest::newRow("0") << int('0') << int('0') << true;
        QTest::newRow("9") << int('9') << int('9') << true;
        QTest::newRow("Backspace") << 8 << 8 << true;
        QTest::newRow("G") << int('G') << 0 << false;
        QTest::newRow("g") << int('g') << 0 << false;
        QTest::newRow("z") << int('z') << 0 << false;
        QTest::newRow("minus") << int('-') << 0 << false;
        QTest::newRow("space") << int(' ') << 0 << false;
        QTest::newRow("Enter") << 13 << 0 << false;
        QTest::newRow("slash, below 0") << int('/') << 0 << false;
        QTest::newRow("colon, above 9") << int(':') << 0 << false;
        QTest::newRow("@, below A") << int('@') << 0 << false;
        // Code 0 is left at 0 and still refused, so the verdict has to be checked on its own.
        QTest::newRow("0 itself") << 0 << 0 << false;
        QTest::newRow("e acute is no letter a to z") << 0xE9 << 0 << false;
        QTest::newRow("negative code") << -1 << 0 << false;
    }
    void keys() {
        QFETCH(int, key);
        QFETCH(int, after);
        QFETCH(bool, passes);
        // The filter writes to its argument, so it gets a variable that can be inspected after the
        // call.
        auto keyAscii = static_cast<int16_t>(key);
        QCOMPARE(HexKeyFilter(keyAscii), passes);
        QCOMPARE(int(keyAscii), after);
    }
};

QTEST_APPLESS_MAIN(TestHexKeyFilter)
#include "tst_hexkeyfilter.moc"

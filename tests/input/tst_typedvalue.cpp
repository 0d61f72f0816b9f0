/*
 * Checks how typed text becomes a number or a byte in base 16 or 10. typed::number gives the value
 * as a double and typed::byte a rounded value that fits in 0 to 255; both give an empty optional
 * for text they refuse. The tables run from good text in many spellings, through rounding and
 * numbers too large for a byte, to junk and blank fields. One set of spellings comes from a real
 * QorTXT box, so what the box shows must be readable again.
 */
#include "device/Numeric.h"
#include "input/TypedValue.h"
#include "platform/controls/QorTXT.h"

#include <QtTest>

#include <functional>

using typed::Base;

// Lets Base be used as a test column and fetched again; like any specialisation of a Qt template
// it has to stand at global scope.
Q_DECLARE_METATYPE(Base)

namespace {

using Spelling = std::function<QString(unsigned)>;

// Every byte value in one spelling.
QStringList spelled(const Spelling &spell) {
    // The position in the list is the byte value, which the test relies on when it looks up
    // texts.at(v).
    QStringList texts;
    // The counter is wider than a byte on purpose: a uint8_t would wrap from 255 to 0 and the loop
    // would not end.
    for (unsigned v = 0; v <= 0xFF; ++v)
        texts << spell(v);
    return texts;
}

// Every byte value as an entry box of `base` shows it when the program sets it.
QStringList shownByTheBox(Base base) {
    // One box serves all 256 values, as each setValue replaces the text. It is a widget, so the
    // application object has to exist before this is called.
    QorTXT box(base);
    return spelled([&box](unsigned v) {
        box.setValue(v);
        return box.Text();
    });
}

// Pads to two places, so 10 gives "0A"; arg() writes small hexadecimal letters, hence toUpper.
QString twoHexDigits(unsigned v) { return QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0')).toUpper(); }

} // namespace

class TestTypedValue : public QObject {
    Q_OBJECT
private slots:
    void everyByteInEverySpelling_data() {
        QTest::addColumn<Base>("base");
        // One row carries all 256 texts of a spelling, so a new spelling needs one new row.
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<double>("fraction"); // what the spelling adds to the whole value
        const Base hex = Base::Hexadecimal;
        const Base dec = Base::Decimal;
        QTest::newRow("hex as the program shows it") << hex << spelled([](unsigned v) { return num::hex(v); }) << 0.0;
        QTest::newRow("hex as the box shows it") << hex << shownByTheBox(hex) << 0.0;
        QTest::newRow("hex lower case") << hex << spelled([](unsigned v) { return num::hex(v).toLower(); }) << 0.0;
        QTest::newRow("hex two digits") << hex << spelled(twoHexDigits) << 0.0;
        QTest::newRow("hex two digits, lower case")
            << hex << spelled([](unsigned v) { return twoHexDigits(v).toLower(); }) << 0.0;
        QTest::newRow("hex leading zeros") << hex << spelled([](unsigned v) { return "0000" + num::hex(v); }) << 0.0;
        QTest::newRow("hex blanks around")
            << hex << spelled([](unsigned v) { return " \t" + num::hex(v) + "  "; }) << 0.0;
        QTest::newRow("dec as the box shows it") << dec << shownByTheBox(dec) << 0.0;
        QTest::newRow("dec plain") << dec << spelled([](unsigned v) { return QString::number(v); }) << 0.0;
        QTest::newRow("dec leading zeros")
            << dec << spelled([](unsigned v) { return "000" + QString::number(v); }) << 0.0;
        // A point with no digits after it is accepted: "7." is 7. A point with no digits at all is
        // not.
        QTest::newRow("dec point") << dec << spelled([](unsigned v) { return QString::number(v) + "."; }) << 0.0;
        QTest::newRow("dec zero fraction")
            << dec << spelled([](unsigned v) { return QString::number(v) + ".000"; }) << 0.0;
        // Here the two functions part: for "7.25", number gives 7.25 and byte gives 7. Even
        // "255.25" is still a byte.
        QTest::newRow("dec fraction below a half")
            << dec << spelled([](unsigned v) { return QString::number(v) + ".25"; }) << 0.25;
        QTest::newRow("dec blanks around")
            << dec << spelled([](unsigned v) { return "  " + QString::number(v) + " "; }) << 0.0;
    }
    void everyByteInEverySpelling() {
        QFETCH(Base, base);
        QFETCH(QStringList, texts);
        QFETCH(double, fraction);
        // Guards the lookups below, which would run past the end of a shorter list.
        QCOMPARE(texts.size(), 256);
        for (unsigned v = 0; v <= 0xFF; ++v) {
            const QString &text = texts.at(int(v));
            // Comparing whole optionals makes a refused text fail the check without reading a
            // value that isn't there. The message names the text, as the row's name covers all
            // 256.
            QVERIFY2(typed::byte(text, base) == std::optional<uint8_t>(uint8_t(v)), qPrintable(text));
            // Empty::Zero may change the answer for an empty field only, so a filled one has to
            // give the same byte.
            QVERIFY2(typed::byte(text, base, typed::Empty::Zero) == std::optional<uint8_t>(uint8_t(v)),
                     qPrintable(text));
            // An exact comparison of doubles works here because 0.25 and these whole numbers have
            // exact binary forms.
            QVERIFY2(typed::number(text, base) == std::optional<double>(v + fraction), qPrintable(text));
        }
    }

    void decimalFractionsRoundHalfToEven_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("byte");
        // A tie goes to the even neighbour: 30.5 gives 30, but 31.5 gives 32. Rounding halves up
        // would turn 0.5 into 1 and 2.5 into 3.
        QTest::newRow("0.5") << "0.5" << 0;
        QTest::newRow(".5") << ".5" << 0;
        QTest::newRow("1.5") << "1.5" << 2;
        QTest::newRow("2.5") << "2.5" << 2;
        QTest::newRow("30.5") << "30.5" << 30;
        QTest::newRow("31.5") << "31.5" << 32;
        QTest::newRow("0.75") << "0.75" << 1;
        // The tie at 254.5 falls to 254. Near the top, 255.49 is above 255 but rounds to it, so it
        // still counts as a byte: the range applies to the rounded value.
        QTest::newRow("254.5") << "254.5" << 254;
        QTest::newRow("254.6") << "254.6" << 255;
        QTest::newRow("255.49") << "255.49" << 255;
    }
    void decimalFractionsRoundHalfToEven() {
        QFETCH(QString, text);
        QFETCH(int, byte);
        QCOMPARE(typed::byte(text, Base::Decimal), std::optional<uint8_t>(uint8_t(byte)));
    }

    // A number, but no byte: never cut down to one.
    void numbersBeyondAByte_data() {
        QTest::addColumn<Base>("base");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("number");
        QTest::newRow("hex 100") << Base::Hexadecimal << "100" << 256.0;
        QTest::newRow("hex 0100") << Base::Hexadecimal << "0100" << 256.0;
        QTest::newRow("hex 1FF") << Base::Hexadecimal << "1FF" << 511.0;
        QTest::newRow("hex 10000") << Base::Hexadecimal << "10000" << 65536.0;
        // A double can't hold 2^64 - 1 exactly; the text and the expected constant both become
        // 2^64, so they compare equal.
        QTest::newRow("hex largest 64-bit") << Base::Hexadecimal << "FFFFFFFFFFFFFFFF" << 18446744073709551615.0;
        QTest::newRow("dec 256") << Base::Decimal << "256" << 256.0;
        // A tie between 255 and 256 goes to the even 256, which no longer fits, so byte gives
        // nothing while number still gives 255.5.
        QTest::newRow("dec 255.5 rounds to 256") << Base::Decimal << "255.5" << 255.5;
        QTest::newRow("dec 65536") << Base::Decimal << "65536" << 65536.0;
        QTest::newRow("dec 10^19") << Base::Decimal << "10000000000000000000" << 1e19;
    }
    void numbersBeyondAByte() {
        QFETCH(Base, base);
        QFETCH(QString, text);
        QFETCH(double, number);
        QCOMPARE(typed::number(text, base), std::optional<double>(number));
        QCOMPARE(typed::byte(text, base), std::nullopt);
    }

    void leadingZerosDoNotMakeATextTooLong() {
        // With 40 zeros in front the text is far longer than any 64-bit number, so a length limit
        // has to count from the first digit that isn't zero.
        const QString zeros(40, QLatin1Char('0'));
        QCOMPARE(typed::byte(zeros + "FF", Base::Hexadecimal), std::optional<uint8_t>(0xFF));
        QCOMPARE(typed::byte(zeros + "255", Base::Decimal), std::optional<uint8_t>(0xFF));
        QCOMPARE(typed::number(zeros + "FFFFFFFFFFFFFFFF", Base::Hexadecimal),
                 std::optional<double>(18446744073709551615.0));
    }

    void badTexts_data() {
        QTest::addColumn<Base>("base");
        QTest::addColumn<QString>("text");
        // The rows made in this loop are bad in both bases; the prefix keeps their names apart.
        for (const Base base : {Base::Hexadecimal, Base::Decimal}) {
            const char *const b = base == Base::Hexadecimal ? "hex " : "dec ";
            auto row = [&](const char *name, const QString &text) {
                QTest::newRow((QByteArray(b) + name).constData()) << base << text;
            };
            row("plus sign", "+5");
            row("minus sign", "-5");
            // The sign itself is refused, even though the value would be 0 and fit in a byte.
            row("minus zero", "-0");
            row("sign after the digits", "5-");
            row("blank inside", "1 2");
            row("prefix 0x", "0x10");
            row("prefix 0X", "0X10");
            row("prefix &H", "&H10");
            row("prefix &h", "&h10");
            row("prefix $", "$10");
            row("prefix #", "#10");
            row("suffix h", "10h");
            row("decimal comma", "1,5");
            row("two points", "1.2.3");
            row("point alone", ".");
            row("letter", "Z");
            row("digit then junk", "1G");
            row("binary exponent", "1p4");
            // These three are decimal digits in Unicode, so a check with QChar::isDigit would let
            // them in. Only the ASCII digits count.
            row("Arabic-Indic digits", QStringLiteral("\u0661\u0662"));
            row("Devanagari digit", QStringLiteral("\u0969"));
            row("fullwidth digits", QStringLiteral("\uFF11\uFF12"));
            row("superscript two", QStringLiteral("\u00B2"));
            // The null character is put in as a QChar between two strings. A parser that stops at
            // a null would read "1" and miss the rest.
            row("control character inside", QStringLiteral("1") + QChar(u'\0') + QStringLiteral("2"));
            // One more than the largest number accepted. Arithmetic that overflows unnoticed would
            // wrap to 0 and pass it as a good byte.
            row("too long for 64 bits, 2^64",
                QString::fromLatin1(base == Base::Hexadecimal ? "10000000000000000" : "18446744073709551616"));
            row("too long for 64 bits, 20 digits", QString(20, QLatin1Char('9')));
        }
        // The rows from here on belong to one base, as some are good text in the other: "1F" is 31
        // in hexadecimal, and "1e2" is the three digits of 482 there.
        QTest::newRow("hex fraction") << Base::Hexadecimal << "1.8";
        QTest::newRow("hex fullwidth letters") << Base::Hexadecimal << QStringLiteral("\uFF21\uFF22");
        QTest::newRow("hex 17 digits") << Base::Hexadecimal << "FFFFFFFFFFFFFFFFF";
        QTest::newRow("dec hexadecimal digits") << Base::Decimal << "1F";
        QTest::newRow("dec exponent") << Base::Decimal << "1e2";
        QTest::newRow("dec exponent, upper case") << Base::Decimal << "1E2";
        // Common floating-point parsers accept "inf" and "nan" as numbers, so digits have to be
        // checked before such a parser is trusted with the text.
        QTest::newRow("dec infinity") << Base::Decimal << "inf";
        QTest::newRow("dec not a number") << Base::Decimal << "nan";
    }
    void badTexts() {
        QFETCH(Base, base);
        QFETCH(QString, text);
        QCOMPARE(typed::number(text, base), std::nullopt);
        QCOMPARE(typed::byte(text, base), std::nullopt);
        // Counting an empty field as 0 does not make junk count as 0.
        QCOMPARE(typed::number(text, base, typed::Empty::Zero), std::nullopt);
        QCOMPARE(typed::byte(text, base, typed::Empty::Zero), std::nullopt);
    }

    void emptyGivesNothingUnlessItCountsAsZero_data() {
        QTest::addColumn<Base>("base");
        QTest::addColumn<QString>("text");
        for (const Base base : {Base::Hexadecimal, Base::Decimal}) {
            const QByteArray b = base == Base::Hexadecimal ? "hex " : "dec ";
            QTest::newRow((b + "empty").constData()) << base << "";
            QTest::newRow((b + "blank").constData()) << base << " ";
            QTest::newRow((b + "blanks and a tab").constData()) << base << "  \t ";
            // A no-break space counts as blank too, so stripping just ASCII spaces and tabs would
            // fail this row.
            QTest::newRow((b + "no-break space").constData()) << base << QStringLiteral("\u00A0");
        }
    }
    void emptyGivesNothingUnlessItCountsAsZero() {
        QFETCH(Base, base);
        QFETCH(QString, text);
        // By default a blank field gives nothing, so a caller can tell it from a typed 0; with
        // Empty::Zero that difference is given up.
        QCOMPARE(typed::byte(text, base), std::nullopt);
        QCOMPARE(typed::number(text, base), std::nullopt);
        QCOMPARE(typed::byte(text, base, typed::Empty::Zero), std::optional<uint8_t>(0));
        QCOMPARE(typed::number(text, base, typed::Empty::Zero), std::optional<double>(0.0));
    }
};

// The application object this creates is needed even while the tables are filled, because
// shownByTheBox builds a widget in a _data slot.
QTEST_MAIN(TestTypedValue)
#include "tst_typedvalue.moc"

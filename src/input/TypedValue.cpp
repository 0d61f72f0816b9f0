/*
 * Turns typed text into a number or an empty optional, so bad input is reported by the result and
 * not by an exception. The byte reader builds on the general one, which trims, settles the blank
 * case and then hands the text to the hexadecimal or the decimal parser.
 */
#include "input/TypedValue.h"

#include "platform/FixedPoint.h"

#include <QStringView>

#include <limits>

namespace {

// 2^64: the first value a box cannot hold.
constexpr double Beyond64Bits = 18446744073709551616.0;

int hexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    return -1;
}

std::optional<double> hexadecimal(QStringView t) {
    uint64_t v = 0;
    for (const QChar c : t) {
        const int d = hexDigit(c.unicode());
        if (d < 0)
            return std::nullopt;
        // Tested before the shift, which would push the top four bits out. Leading zeros keep v at
        // 0 and so never count towards the 16 digits that fit.
        if (v > std::numeric_limits<uint64_t>::max() >> 4)
            return std::nullopt; // another digit would not fit
        v = v << 4 | uint64_t(d);
    }
    return static_cast<double>(v);
}

std::optional<double> decimal(QStringView t) {
    int digits = 0;
    int points = 0;
    for (const QChar c : t) {
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9')
            ++digits;
        else if (u == u'.' && points == 0)
            ++points;
        else
            return std::nullopt;
    }
    // Refuses a lone point, which passes the loop above.
    if (digits == 0)
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !(v < Beyond64Bits))
        return std::nullopt;
    return v;
}

} // namespace

namespace typed {

std::optional<double> number(const QString &text, Base base, Empty empty) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return empty == Empty::Zero ? std::optional<double>(0.0) : std::nullopt;
    return base == Base::Hexadecimal ? hexadecimal(t) : decimal(t);
}

std::optional<uint8_t> byte(const QString &text, Base base, Empty empty) {
    const std::optional<double> v = number(text, base, empty);
    if (!v)
        return std::nullopt;
    const double rounded = num::roundHalfEven(*v);
    // Tested after rounding: 255.4 becomes 255 and passes, 255.5 becomes 256 and is refused. No
    // lower bound is needed, since neither parser accepts a sign.
    if (!(rounded <= 255.0))
        return std::nullopt;
    return static_cast<uint8_t>(rounded);
}

} // namespace typed

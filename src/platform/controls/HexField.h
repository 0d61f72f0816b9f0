#pragma once
#include <QString>
#include <cstdint>
#include <optional>

// Hexadecimal entry fields of the tool windows. A value above FFh is kept
// apart as AboveByte, never truncated or wrapped into a byte.
namespace hexfield {

constexpr unsigned AboveByte = 0x100;

inline int digit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return -1;
}

// The number in `text` (blanks around it ignored); an empty text gives
// `empty`. nullopt: not a hexadecimal number. Anything above FFh gives AboveByte.
inline std::optional<unsigned> value(const QString &text, std::optional<unsigned> empty = 0u) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return empty;
    unsigned v = 0;
    for (QChar c : t) {
        const int d = digit(c);
        if (d < 0)
            return std::nullopt;
        v = v * 16 + unsigned(d);
        if (v > 0xFF)
            v = AboveByte; // more digits only make it larger
    }
    return v;
}

// The byte in `text`; nullopt when it gives none. An empty text gives 0,
// or nothing when `emptyGivesNothing`.
inline std::optional<uint8_t> byte(const QString &text, bool emptyGivesNothing = false) {
    const std::optional<unsigned> v = value(text, emptyGivesNothing ? std::nullopt : std::optional<unsigned>(0u));
    if (v && *v <= 0xFF)
        return uint8_t(*v);
    return std::nullopt;
}

// Why `text` gives no byte (shown on the refused field).
inline QString refusal(const QString &text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QStringLiteral("Empty: no register given.");
    if (!value(t))
        return QStringLiteral("\"%1\" is not a hexadecimal number.").arg(t);
    return QStringLiteral("%1 is not a byte (0 to FF).").arg(t.toUpper());
}

} // namespace hexfield

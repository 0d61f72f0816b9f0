#pragma once
#include <QString>
#include <cstdint>
#include <optional>

// The one reader of numbers typed into entry boxes, also used for the program's
// own hexadecimal captions and list texts. Blanks around the number are
// ignored. A sign, a prefix or suffix (0x, &H, h), an exponent, a non-ASCII
// digit or a value that does not fit 64 bits gives nothing: a caller never has
// a guessed, truncated or wrapped value to pass on.
namespace typed {

enum class Base { Hexadecimal, Decimal };

// Whether an empty or blank text is refused or counts as 0.
enum class Empty { Refused, Zero };

// Hexadecimal: the digits 0-9, A-F and a-f, leading zeros allowed.
// Decimal: digits with an optional fraction ("12", "12.5", ".5", "12.").
std::optional<double> number(const QString &text, Base base, Empty empty = Empty::Refused);

// A byte, 00h to FFh; a decimal fraction is rounded half to even first.
std::optional<uint8_t> byte(const QString &text, Base base, Empty empty = Empty::Refused);

} // namespace typed

#pragma once
#include <QString>
#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>

// The base of the component's error and the program's own: each carries the
// text the failure line shows.
class Error : public std::runtime_error {
public:
    explicit Error(const QString &message) : std::runtime_error(message.toStdString()), text(message) {}
    QString message() const { return text; }

private:
    QString text;
};

// The failure-line text of a caught error: the message of ours, what() of any
// other standard exception, "unknown error" for anything else.
QString failureText(const std::exception_ptr &error);

// Runs one step; the text of the error that ended it, or nothing when it ran
// to its end.
template <class F>
std::optional<QString> failureOf(F &&step) noexcept {
    try {
        std::forward<F>(step)();
        return std::nullopt;
    } catch (...) {
        return failureText(std::current_exception());
    }
}

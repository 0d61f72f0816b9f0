#pragma once
#include "app/Program.h"
#include "platform/Error.h"

#include <optional>
#include <utility>

// Runs one event handler (or one step of it). An error ends it there and is
// reported in the main window's failure line; it never crosses the event loop.
// Returns false when the handler failed.
template <class F>
bool guarded(Program &program, const char *where, F &&handler) noexcept {
    const std::optional<QString> failure = failureOf(std::forward<F>(handler));
    if (failure)
        program.reportFailure(QString::fromLatin1(where), *failure);
    return !failure;
}

// A slot for connect(): the handler runs inside the guard.
template <class F>
auto handler(Program &program, const char *where, F f) {
    return [&program, where, f = std::move(f)](auto &&...) mutable { guarded(program, where, f); };
}

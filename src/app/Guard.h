#pragma once
#include "app/Program.h"
#include "device/ProgramError.h"
#include "platform/portio/PortIOError.h"

#include <exception>
#include <utility>

// Runs one event handler (or one step of it). An error ends it there and is
// reported in the main window's failure line; it never crosses the event loop.
// Returns false when the handler failed.
template <class F>
bool guarded(Program &program, const char *where, F &&handler) noexcept {
    try {
        std::forward<F>(handler)();
        return true;
    } catch (const PortIOError &e) {
        program.reportFailure(QString::fromLatin1(where), e.message());
    } catch (const ProgramError &e) {
        program.reportFailure(QString::fromLatin1(where), e.message());
    } catch (const std::exception &e) {
        program.reportFailure(QString::fromLatin1(where), QString::fromLocal8Bit(e.what()));
    } catch (...) {
        program.reportFailure(QString::fromLatin1(where), QStringLiteral("unknown error"));
    }
    return false;
}

// A slot for connect(): the handler runs inside the guard.
template <class F>
auto handler(Program &program, const char *where, F f) {
    return [&program, where, f = std::move(f)](auto &&...) mutable { guarded(program, where, f); };
}

/*
 * Keeps a window pointer, a closed flag and a count of running operations in one block shared by
 * the window and its operations, so an operation can still ask about a window that has been
 * destroyed.
 */
#include "tools/WindowLifetime.h"

#include <QWidget>

WindowLifetime::WindowLifetime(QWidget &window) : state(std::make_shared<State>()) { state->window = &window; }

WindowLifetime::~WindowLifetime() {
    // The window is being destroyed; an operation still holding the state
    // must neither use nor delete it.
    state->closed = true;
    state->window = nullptr;
}

void WindowLifetime::markClosed() { state->closed = true; }

void WindowLifetime::markOpen() { state->closed = false; }

bool WindowLifetime::isClosed() const { return state->closed; }

void WindowLifetime::deleteWhenIdle() {
    QWidget *window = state->window;
    if (state->operations > 0 && window && window->testAttribute(Qt::WA_DeleteOnClose)) {
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        state->deleteWhenIdle = true;
    }
}

WindowLifetime::Operation::Operation(WindowLifetime &lifetime) : state(lifetime.state) { ++state->operations; }

WindowLifetime::Operation::~Operation() {
    // Deletion is left to the event loop, since the operation may be ending inside one of the
    // window's own methods.
    if (--state->operations == 0 && state->deleteWhenIdle && state->window)
        state->window->deleteLater();
}

bool WindowLifetime::Operation::windowGone() const { return !state->window || state->closed; }

#pragma once
#include <QPointer>
#include <memory>

class QWidget;

// Whether a window is still there for an operation that pumps events while it
// runs (WaitSeconds, a modal notice, the dump's event pumps): a click handled
// meanwhile may close or delete the window. The window holds one of these and
// marks its close here; each such operation holds an Operation for its whole
// run, asks windowGone() after every pump and, once it is true, ends without
// touching the window again.
class WindowLifetime {
public:
    explicit WindowLifetime(QWidget &window);
    ~WindowLifetime();
    WindowLifetime(const WindowLifetime &) = delete;
    WindowLifetime &operator=(const WindowLifetime &) = delete;

    // The window was closed: running operations end at their next check.
    void markClosed();
    // The window is in use again (a dialog shown anew after a close).
    void markOpen();
    bool isClosed() const;

    // For a window deleted on close, called from its close: while one of its
    // operations is still on the stack, the window is deleted only once the
    // last of them has unwound.
    void deleteWhenIdle();

    class Operation;

private:
    struct State {
        QPointer<QWidget> window;
        bool closed = false;
        int operations = 0;
        bool deleteWhenIdle = false;
    };
    // Shared with the operations, which may outlive the window.
    std::shared_ptr<State> state;
};

// Held by an operation of the window for its whole run.
class WindowLifetime::Operation {
public:
    explicit Operation(WindowLifetime &lifetime);
    ~Operation();
    Operation(const Operation &) = delete;
    Operation &operator=(const Operation &) = delete;

    // The window was closed or deleted: the operation must end and not touch it.
    bool windowGone() const;

private:
    std::shared_ptr<State> state;
};

/*
 * Marks a window as unloaded before closing it, so a nested or repeated unload returns early, and
 * removes the mark if the close is refused.
 */
#include "startup/UnloadWindow.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace {
constexpr const char *UnloadedProperty = "qrxUnloaded";
}

bool wasUnloaded(const QWidget *window) { return window && window->property(UnloadedProperty).toBool(); }

void markUnloaded(QWidget *window) {
    if (window)
        window->setProperty(UnloadedProperty, true);
}

void unloadWindow(QWidget *window) {
    if (!window || wasUnloaded(window))
        return;
    markUnloaded(window);
    // Closing may delete the window; the guard then turns null and the property is not touched.
    QPointer<QWidget> guard(window);
    if (!window->close() && guard)
        window->setProperty(UnloadedProperty, false); // it refused: it is still loaded
}

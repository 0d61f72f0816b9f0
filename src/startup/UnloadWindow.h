#pragma once

class QWidget;

// Unloads (closes) a window once. The shutdown walks (the main window's and
// the wizard's) may meet a window that an earlier walk already unloaded and
// whose deletion is still pending; such a window is left alone, so its own
// unload steps (a register window lowering the count) never run twice.
void unloadWindow(QWidget *window);
// For a window whose unload started elsewhere (its own close box).
void markUnloaded(QWidget *window);
bool wasUnloaded(const QWidget *window);

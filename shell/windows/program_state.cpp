/*
 * Keeps a flag's window in a QPointer, so a destroyed one reads as null.
 */
#include "shell/windows/program_state.h"

#include <QWidget>

QWidget* WindowOpenFlag::Window() const { return open_ ? window_.data() : nullptr; }

QWidget* WindowOpenFlag::Recorded() const { return window_.data(); }

void WindowOpenFlag::Record(QWidget* window) { window_ = window; }

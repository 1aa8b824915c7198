#pragma once
// Whether a window stays above the program's own windows only: a tool window whose window
// system parent (transient parent) is its owner's window, without the stay-on-top hint that
// would keep it above every program of the desktop.
#include <gtest/gtest.h>

#include <QWidget>
#include <QWindow>

namespace velt_test {

inline ::testing::AssertionResult StaysAboveOwnerOnly(const QWidget* w, const QWidget* owner) {
  if (!w) return ::testing::AssertionFailure() << "no window";
  const std::string name = w->objectName().toStdString();
  if (!w->isWindow() || !w->windowFlags().testFlag(Qt::Tool))
    return ::testing::AssertionFailure() << name << " is not a tool window";
  if (w->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
    return ::testing::AssertionFailure() << name << " stays above every program's windows";
  const QWindow* handle = w->windowHandle();
  if (!handle || !owner || !owner->window()->windowHandle())
    return ::testing::AssertionFailure() << name << " or its owner is not on the screen";
  if (handle->transientParent() != owner->window()->windowHandle())
    return ::testing::AssertionFailure() << name << " is not kept above its owner's window";
  return ::testing::AssertionSuccess();
}

}  // namespace velt_test

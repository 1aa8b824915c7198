// Long work on the GUI thread looks at the pending events for Esc now and then: the key stops
// it, the user's other input meanwhile is dropped, and the timers wait until the work is over
// (nothing a key or a timer starts runs in the middle of the work).
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include "platform/app_hooks.h"

namespace {

void Press(QWidget& w, Qt::Key key, const QString& text) {
  QApplication::postEvent(&w, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
}

TEST(EscapePressedMeanwhile, TakesEscDropsOtherInputAndHoldsTheTimersBack) {
  QLineEdit edit;
  edit.show();
  edit.setFocus();
  ProcessPendingEvents();
  int fired = 0;
  QTimer timer;
  timer.setSingleShot(true);
  QObject::connect(&timer, &QTimer::timeout, [&fired] { ++fired; });
  timer.start(0);
  Press(edit, Qt::Key_A, "a");
  EXPECT_FALSE(EscapePressedMeanwhile());
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(edit.text(), "");
  Press(edit, Qt::Key_Escape, QString());
  EXPECT_TRUE(EscapePressedMeanwhile());
  EXPECT_FALSE(EscapePressedMeanwhile()) << "Esc is taken once";
  // Once the work is over, the timer comes again; the key typed meanwhile is gone.
  ProcessPendingEvents();
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(edit.text(), "");
  Press(edit, Qt::Key_B, "b");
  ProcessPendingEvents();
  EXPECT_EQ(edit.text(), "b");
}

}  // namespace

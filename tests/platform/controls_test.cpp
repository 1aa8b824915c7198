// Speed buttons and their groups, the timer, the status bar and the tool panels.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>

#include "platform/forms.h"
#include "platform/image_box.h"
#include "platform/speed_button.h"
#include "platform/status_bar.h"
#include "platform/timer.h"
#include "platform/tool_panel.h"

TEST(SpeedButtonTest, GroupWhereEveryButtonMayBeUp) {
  QWidget panel;
  SpeedButton a(&panel, "A"), b(&panel, "B"), c(&panel, "C");
  for (SpeedButton* s : {&a, &b, &c}) s->SetGroupIndex(1);
  a.SetAllowAllUp(true);  // set on one, holds for the group
  EXPECT_TRUE(c.AllowAllUp());
  int clicks = 0;
  a.OnClick = [&] { ++clicks; };

  QTest::mouseClick(&a, Qt::LeftButton);
  EXPECT_TRUE(a.Down());
  QTest::mouseClick(&b, Qt::LeftButton);
  EXPECT_FALSE(a.Down());
  EXPECT_TRUE(b.Down());
  // Pressing the down button raises it: the whole group is up.
  QTest::mouseClick(&b, Qt::LeftButton);
  EXPECT_FALSE(a.Down());
  EXPECT_FALSE(b.Down());
  EXPECT_FALSE(c.Down());
  EXPECT_EQ(clicks, 1);
}

TEST(SpeedButtonTest, GroupWithoutAllUpKeepsOneButtonDown) {
  QWidget panel;
  SpeedButton a(&panel), b(&panel);
  a.SetGroupIndex(2);
  b.SetGroupIndex(2);
  a.SetDown(true);
  QTest::mouseClick(&a, Qt::LeftButton);
  EXPECT_TRUE(a.Down());
  a.SetDown(false);  // would leave the group with none down
  EXPECT_TRUE(a.Down());
  b.SetDown(true);
  EXPECT_FALSE(a.Down());
  EXPECT_TRUE(b.Down());
}

TEST(SpeedButtonTest, LoneToggleAndSeparateGroups) {
  QWidget panel;
  SpeedButton toggle(&panel), other(&panel), plain(&panel);
  toggle.SetGroupIndex(5);
  toggle.SetAllowAllUp(true);
  other.SetGroupIndex(6);
  other.SetAllowAllUp(true);
  int clicks = 0;
  toggle.OnClick = [&] { ++clicks; };
  QTest::mouseClick(&toggle, Qt::LeftButton);
  QTest::mouseClick(&other, Qt::LeftButton);
  EXPECT_TRUE(toggle.Down());  // another group does not raise it
  EXPECT_TRUE(other.Down());
  QTest::mouseClick(&toggle, Qt::LeftButton);
  EXPECT_FALSE(toggle.Down());
  EXPECT_EQ(clicks, 2);
  // Setting the state from code does not run the click handler.
  toggle.SetDown(true);
  EXPECT_TRUE(toggle.Down());
  EXPECT_EQ(clicks, 2);
  // Group index 0 is a push button.
  QTest::mouseClick(&plain, Qt::LeftButton);
  EXPECT_FALSE(plain.Down());
}

TEST(IntervalTimerTest, FiresWhileEnabledAndStopsWhenDisabled) {
  IntervalTimer timer(nullptr, 5, false);
  int ticks = 0;
  timer.OnTimer = [&] { ++ticks; };
  QTest::qWait(30);
  EXPECT_EQ(ticks, 0);
  timer.SetEnabled(true);
  EXPECT_TRUE(timer.Enabled());
  EXPECT_EQ(timer.Interval(), 5);
  QElapsedTimer clock;
  clock.start();
  while (ticks < 3 && clock.elapsed() < 5000) QTest::qWait(5);
  EXPECT_GE(ticks, 3);
  timer.SetEnabled(false);
  const int seen = ticks;
  QTest::qWait(30);
  EXPECT_EQ(ticks, seen);
}

TEST(PanelStatusBarTest, NumberedPanelsWithWidthsAndTexts) {
  PanelStatusBar bar(nullptr, 4);
  EXPECT_EQ(bar.PanelCount(), 4);
  bar.SetPanelWidth(0, 120);
  bar.SetPanelText(0, "12:30");
  bar.SetPanelText(3, "Контур 2 не замкнут");
  bar.SetPanelText(7, "nowhere");  // no such panel: ignored
  EXPECT_EQ(bar.PanelText(0), "12:30");
  EXPECT_EQ(bar.PanelText(3), "Контур 2 не замкнут");
  EXPECT_EQ(bar.PanelText(7), "");
  EXPECT_EQ(bar.PanelWidth(0), 120);
  bar.resize(800, 24);
  bar.show();
  QApplication::processEvents();
  bar.SetPanelCount(2);
  EXPECT_EQ(bar.PanelCount(), 2);
  EXPECT_EQ(bar.PanelText(0), "12:30");
}

TEST(ToolPanelTest, DocksLeftOrRightOnRequest) {
  MdiFrame frame("VELT");
  auto* panel = new ToolPanel(&frame, "Files", PanelSide::Left);
  auto* open = new SpeedButton(nullptr, "Open");
  auto* plans = new SpeedButton(nullptr, "Plans");
  panel->AddButton(open);
  panel->AddButton(plans);
  open->SetGroupIndex(3);
  plans->SetGroupIndex(3);
  plans->SetAllowAllUp(true);
  EXPECT_EQ(panel->Side(), PanelSide::Left);
  EXPECT_EQ(frame.toolBarArea(panel), Qt::LeftToolBarArea);
  panel->DockTo(PanelSide::Right);
  EXPECT_EQ(panel->Side(), PanelSide::Right);
  EXPECT_EQ(frame.toolBarArea(panel), Qt::RightToolBarArea);
  panel->DockTo(PanelSide::Left);
  EXPECT_EQ(panel->Side(), PanelSide::Left);
  // Buttons on a panel still form their group.
  open->SetDown(true);
  plans->SetDown(true);
  EXPECT_FALSE(open->Down());
}

TEST(ImageBoxTest, ShowsItsPictureAndReportsMouseInPicturePixels) {
  ImageBox box;
  box.resize(40, 30);
  box.show();
  box.ClearPicture(kColorWhite);
  EXPECT_EQ(box.Picture().Width(), 40);
  box.Picture().SetBrushColor(kColorRed);
  box.Picture().FillRect({10, 10, 20, 20});
  box.Repaint();
  const QImage shot = box.grab().toImage();
  EXPECT_EQ(shot.pixel(15, 15) & 0xFFFFFFu, 0xFF0000u);
  EXPECT_EQ(shot.pixel(5, 5) & 0xFFFFFFu, 0xFFFFFFu);

  std::vector<std::pair<int, int>> presses;
  MouseButton button = MouseButton::Left;
  box.OnMouseDown = [&](const MouseEvent& m) {
    presses.emplace_back(m.x, m.y);
    button = m.button;
  };
  QTest::mouseClick(&box, Qt::RightButton, Qt::NoModifier, QPoint(12, 7));
  ASSERT_EQ(presses.size(), 1u);
  EXPECT_EQ(presses[0], std::make_pair(12, 7));
  EXPECT_EQ(button, MouseButton::Right);
}

// The graph windows opened from the main window while the run window stands inside the cycle
// of the example four-bar, and the run stepped on: a window's full drawing ends with the
// curves' points at the run's position (its figures name that position, and the next step
// draws on from it, not from the cycle's last position); a count of positions changed in the
// arguments window while a graph window is open makes its next step redraw the cycle in a
// frame for the new count.
#include <gtest/gtest.h>

#include <QImage>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "graphs/calc/plot_kit.h"
#include "graphs/windows/graph_window.h"
#include "graphs/windows/register_graph_windows.h"
#include "input/windows/register_input_windows.h"
#include "model/model_folder.h"
#include "platform/image_canvas.h"
#include "platform/input_controls.h"
#include "platform/speed_button.h"
#include "platform/string_grid.h"
#include "platform/text_controls.h"
#include "shell/windows/all_run_form.h"
#include "tests/graphs/graph_fixture.h"
#include "tests/graphs/windows/four_bar_run_fixture.h"
#include "tests/shell/windows/shell_test_support.h"
#include "tests/support/model_state.h"

namespace {

namespace fs = std::filesystem;
using graph_test::kFourBarPositions;

// The pixel column of a curve's current point.
int PointColumn(const Graf& g) { return static_cast<int>(std::lround((g.CurX + g.OffsetX) * g.ScaleX + g.OriginX)); }

// The ranges of a set's shown curves: x min, x max, y min, y max each.
std::vector<double> Ranges(const ZAV& set) {
  std::vector<double> r;
  for (int b = 0; b < set.CurveCount; ++b) {
    const Graf& g = set.Curves[b];
    if (!g.Hidden) r.insert(r.end(), {g.XMin, g.XMax, g.YMin, g.YMax});
  }
  return r;
}

// The four-bar's run, with the input windows too (the arguments window changes the count).
class RunPositionTest : public FourBarRunTest {
 protected:
  void SetUp() override {
    FourBarRunTest::SetUp();
    RegisterInputWindows();
    Main().RefreshCommands();
  }

  TALL_RUN_form* StartRun(const char* mode = "Discreetly") {
    QTest::mouseClick(Main().Button(mode), Qt::LeftButton);
    ProcessPendingEvents();
    return dynamic_cast<TALL_RUN_form*>(OpenWindow(ChildWindowId::ALLRUNForm));
  }
  void Step(TALL_RUN_form* run) {
    QTest::mouseClick(run->RUN_VELT_btn, Qt::LeftButton);
    ProcessPendingEvents();
  }
  GraphWindow* OpenGraph(const char* button, ChildWindowId id) {
    Main().PressButton(Main().Button(button));
    ProcessPendingEvents();
    return dynamic_cast<GraphWindow*>(OpenWindow(id));
  }
};

struct WindowCase {
  const char* button;
  ChildWindowId id;
  ZAV& (*set)(ModelDocument&);
};

const WindowCase kWindows[] = {
    {"Zav_par0", ChildWindowId::ModZavPar, [](ModelDocument& d) -> ZAV& { return d.Model.DependencySet; }},
    {"Z_v0", ChildWindowId::ModZV, [](ModelDocument& d) -> ZAV& { return d.Model.KinDiagramSet; }},
    {"Reak_kp0", ChildWindowId::ModZavRV, [](ModelDocument& d) -> ZAV& { return d.ReactionsGraph; }},
    {"Din_1", ChildWindowId::ModEng, [](ModelDocument& d) -> ZAV& { return d.Model.Loads.ReducedLoads; }},
};

// Opened while the run stands at position 11 of 37, a window's current and previous points
// are those of position 11; the next step draws from there to position 12 and nothing right
// of position 12 below the figures changes (a line from the cycle's last position, at the
// plot's right edge, would).
TEST_F(RunPositionTest, AWindowOpenedInsideTheCycleGoesOnFromTheRunsPosition) {
  constexpr int kStand = 11;
  for (const WindowCase& c : kWindows) {
    SCOPED_TRACE(c.button);
    TALL_RUN_form* run = StartRun();
    ASSERT_NE(run, nullptr);
    for (int i = 0; i <= kStand; ++i) Step(run);
    MODEL& m = Main().Document().Model;
    ASSERT_EQ(m.CurrentPosition, kStand);
    EXPECT_NE(run->PositionText->Caption().find(std::to_string(kStand)), std::string::npos);

    // Every curve is plotted against the position number (the reduced loads always are).
    ZAV& set = c.set(Main().Document());
    for (Graf& g : set.Curves) g.XCode = CurveCodePosition;
    GraphWindow* w = OpenGraph(c.button, c.id);
    ASSERT_NE(w, nullptr);
    int shown = 0;
    for (int b = 0; b < set.CurveCount; ++b) {
      Graf& g = set.Curves[b];
      if (g.Hidden) continue;
      ++shown;
      // Packed members are copied, never bound to references.
      const double x = g.CurX, previous = g.PrevX;
      EXPECT_EQ(x, kStand) << "curve " << b;
      EXPECT_EQ(previous, kStand) << "curve " << b;
    }
    ASSERT_GT(shown, 0);
    EXPECT_EQ(m.CurrentPosition, kStand);

    const std::vector<double> framed = Ranges(set);
    const QImage before = w->PlotCanvas().Image().copy();
    Step(run);
    ASSERT_EQ(m.CurrentPosition, kStand + 1);
    const QImage after = w->PlotCanvas().Image();
    int right = 0;
    for (int b = 0; b < set.CurveCount; ++b) {
      const Graf& g = set.Curves[b];
      if (g.Hidden) continue;
      const double x = g.CurX;
      EXPECT_EQ(x, kStand + 1) << "curve " << b;
      right = std::max(right, PointColumn(g));
    }
    EXPECT_EQ(Ranges(set), framed);
    const int rows = GraphFigureLineCount(set, m.Units, w->PlotCanvas(), w->FigurePlace().indent);
    const CanvasRect band = GraphFigureBand(set, w->FigurePlace(), rows);
    ASSERT_LT(right + 8, set.PlotRect[1] - 50);  // room to the right to look at
    int changed = 0;
    for (int y = band.bottom; y < std::min(before.height(), set.PlotRect[3] + 2); ++y)
      for (int x = right + 8; x < std::min(before.width(), set.PlotRect[1] + 4); ++x)
        if (before.pixel(x, y) != after.pixel(x, y)) ++changed;
    EXPECT_EQ(changed, 0) << "pixels changed right of position " << kStand + 1;

    Main().StopRunWindow();
    ProcessPendingEvents();
    w->close();
    ProcessPendingEvents();
  }
}

// Each window open while a continuous run plays from position 0 and is stopped at position 7
// or later: the figures keep the ranges of the whole cycle the plot shows (a step at position 0
// started them again, and the figures gave the part of the cycle played since).
TEST_F(RunPositionTest, AStoppedContinuousRunLeavesTheRangesOfTheWholeCycle) {
  for (const WindowCase& c : kWindows) {
    SCOPED_TRACE(c.button);
    ZAV& set = c.set(Main().Document());
    for (Graf& g : set.Curves) g.XCode = CurveCodePosition;
    GraphWindow* w = OpenGraph(c.button, c.id);
    ASSERT_NE(w, nullptr);
    const std::vector<double> framed = Ranges(set);
    ASSERT_FALSE(framed.empty());
    EXPECT_EQ(framed[1], kFourBarPositions - 1);

    TALL_RUN_form* run = StartRun("Continuously");
    ASSERT_NE(run, nullptr);
    MODEL& m = Main().Document().Model;
    QTest::mouseClick(run->RUN_VELT_btn, Qt::LeftButton);
    for (int i = 0; i < 2000 && m.CurrentPosition < 7; ++i) QTest::qWait(2);
    ASSERT_GE(m.CurrentPosition, 7);
    ASSERT_LT(m.CurrentPosition, kFourBarPositions - 1);
    QTest::mouseClick(run->Esc_arg, Qt::LeftButton);
    ProcessPendingEvents();
    EXPECT_EQ(State().ALLRUNFormOpen, 0);
    EXPECT_EQ(Ranges(set), framed);
    w->close();
    ProcessPendingEvents();
  }
}

// The count of positions changed from 37 to 721 in the arguments window while the dependency
// window is open: the run's next steps draw within the plot, in a frame for 721 positions.
TEST_F(RunPositionTest, ACountOfPositionsChangedMeanwhileIsDrawnInANewFrame) {
  MODEL& m = Main().Document().Model;
  ZAV& set = m.DependencySet;
  for (Graf& g : set.Curves) g.XCode = CurveCodePosition;
  GraphWindow* w = OpenGraph("Zav_par0", ChildWindowId::ModZavPar);
  ASSERT_NE(w, nullptr);
  const double framed = set.Curves[0].XMax;
  EXPECT_EQ(framed, kFourBarPositions - 1);

  Main().PressButton(Main().Button("Arg_Model"));
  ProcessPendingEvents();
  QWidget* args = OpenWindow(ChildWindowId::ArgumentMod);
  ASSERT_NE(args, nullptr);
  auto* count = args->findChild<Edit*>("NPOL_E");
  auto* grid = args->findChild<StringGrid*>("DG_ARG");
  auto* save = args->findChild<QPushButton*>("Save_arg");
  ASSERT_TRUE(count && grid && save);
  const int typed = 720 + (m.WithoutZeroPosition == 1 ? 0 : 1);
  count->setFocus();
  ProcessPendingEvents();
  count->selectAll();
  QTest::keyClicks(count, QString::number(typed));
  grid->setFocus();
  ProcessPendingEvents();
  ASSERT_EQ(m.PositionCount, 721);
  QTest::mouseClick(save, Qt::LeftButton);
  ProcessPendingEvents();

  TALL_RUN_form* run = StartRun();
  ASSERT_NE(run, nullptr);
  for (int i = 0; i <= 100; ++i) {
    Step(run);
    ASSERT_EQ(m.CurrentPosition, i);
    for (int b = 0; b < set.CurveCount; ++b) {
      const Graf& g = set.Curves[b];
      if (g.Hidden) continue;
      const int x = PointColumn(g);
      ASSERT_GE(x, set.PlotRect[0]) << "position " << i << " curve " << b;
      ASSERT_LE(x, set.PlotRect[1]) << "position " << i << " curve " << b;
    }
  }
  // The last position lies at the plot's right end.
  for (int b = 0; b < set.CurveCount; ++b) {
    const Graf& g = set.Curves[b];
    if (g.Hidden) continue;
    const double last = (720 + g.OffsetX) * g.ScaleX + g.OriginX;
    EXPECT_NEAR(last, set.PlotRect[1], 30) << "curve " << b;
  }
}

}  // namespace

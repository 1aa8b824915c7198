// The quantity ("Параметр") cells of a graph window's curve table step on with every click,
// however quick: a second click within the double-click time reaches the grid as a double
// click (Qt gives a widget the press of a double click as the double click alone), which
// counts as the click it is and opens no editor in the cell, which would take the clicks that
// follow.
#include <gtest/gtest.h>

#include <QTest>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "graphs/calc/graph_kinds.h"
#include "graphs/windows/mod_eng.h"
#include "graphs/windows/mod_zav_par.h"
#include "model/program_settings.h"
#include "shell/windows/program_state.h"
#include "tests/graphs/graph_fixture.h"
#include "tests/graphs/windows/graph_window_driver.h"

namespace {

using graph_test::FourBar;
using graph_test::kCrank;

// Clicks a cell `count` times, `gapMs` apart as a user's hand does. Clicks that follow one
// another within the double-click time come as Qt delivers them: a press and release, then a
// double click in place of the second press and its release, and so on in pairs.
void ClickCellTimes(GraphWindow* w, int col, int row, int count, int gapMs) {
  const CanvasRect r = w->SG_vect->CellRect(col, row);
  const QPoint at(r.left + 4, r.top + 4);
  QWidget* viewport = w->SG_vect->viewport();
  const bool quick = gapMs < QTest::mouseDoubleClickInterval;
  for (int k = 0; k < count; ++k) {
    if (quick && k % 2 == 1) {
      QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
      QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, at);
    } else {
      QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, at);
    }
    QTest::qWait(gapMs);
  }
}

class CurveTableClicks : public ::testing::Test {
 protected:
  void SetUp() override {
    program.ReportDir = (fb.scope.path() / "REP").string();
    std::filesystem::create_directories(program.ReportDir);
    frame = std::make_unique<MdiFrame>("frame");
    frame->resize(1200, 800);
    frame->show();
  }
  void TearDown() override {
    frame.reset();
    ProcessPendingEvents();
  }
  template <class W>
  W* Open() {
    auto* w = new W(frame.get(), state);
    w->BindModel(OpenRequest{frame.get(), nullptr, 0, fb.doc.get(), &fb.ui, &program, &state});
    w->Show();
    ProcessPendingEvents();
    return w;
  }

  FourBar fb;
  ProgramState state;
  ProgramSettings program;
  std::unique_ptr<MdiFrame> frame;
};

// The reduced loads window: seven quick clicks from Fn reach the balancing moment My, as seven
// slow ones do.
TEST_F(CurveTableClicks, SevenQuickClicksReachTheBalancingMoment) {
  Pr_n_i& set = fb.Model().Loads.ReducedLoads;
  set.CurveCount = 1;
  graph_test::SetCurve(set.Curves[0], CurveCodePosition, 0, 1, ReducedLoad, 0, kCrank);
  auto* w = Open<TMod_Eng>();
  ASSERT_EQ(w->SG_vect->Cell(1, 1), " Fn");
  ClickCellTimes(w, 1, 1, 7, 150);
  EXPECT_EQ(w->SG_vect->Cell(1, 1), " My");
  EXPECT_FALSE(w->SG_vect->IsEditing());
}

// Each quantity cell of the dependencies window, and its shown flag, end where as many slow
// clicks take them; a double click opens no editor in them. A vector cell still opens its
// editor on a double click.
TEST_F(CurveTableClicks, QuickClicksCountAsSlowOnes) {
  struct Case {
    const char* what;
    int col;
    int clicks;
  } cases[] = {{"shown", 0, 2}, {"X quantity", 1, 2}, {"X quantity", 1, 5}, {"Y quantity", 3, 4}};
  const ZAV shipped = fb.Model().DependencySet;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(c.clicks) + " clicks");
    fb.Model().DependencySet = shipped;
    auto* slow = Open<TMod_Zav_Par>();
    const std::string before = slow->SG_vect->Cell(c.col, 1);
    ClickCellTimes(slow, c.col, 1, c.clicks, 0);  // QTest's clicks never make a double click
    const std::string expected = slow->SG_vect->Cell(c.col, 1);
    slow->Close();
    ProcessPendingEvents();
    if (c.col != 0) {
      EXPECT_NE(expected, before);
    }
    fb.Model().DependencySet = shipped;

    auto* quick = Open<TMod_Zav_Par>();
    ASSERT_EQ(quick->SG_vect->Cell(c.col, 1), before);
    ClickCellTimes(quick, c.col, 1, c.clicks, 120);
    EXPECT_EQ(quick->SG_vect->Cell(c.col, 1), expected);
    EXPECT_FALSE(quick->SG_vect->IsEditing());
    quick->Close();
    ProcessPendingEvents();
  }
  auto* w = Open<TMod_Zav_Par>();
  ClickCellTimes(w, 2, 1, 2, 120);
  EXPECT_TRUE(w->SG_vect->IsEditing());
}

}  // namespace

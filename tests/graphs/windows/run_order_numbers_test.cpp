// The run window played frame by frame forward and then back over the example four-bar, with
// rates by finite differences and the increments window open on the rocker's angle: the
// increment, velocity and acceleration the window shows at a position are the same whether
// the position was reached forward or backward, and the velocity has the sign and size of the
// closed form's.
#include <gtest/gtest.h>

#include <QTest>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>

#include "graphs/windows/mod_z_v.h"
#include "graphs/windows/register_graph_windows.h"
#include "model/model_folder.h"
#include "model/pi.h"
#include "platform/speed_button.h"
#include "platform/text_controls.h"
#include "shell/windows/all_run_form.h"
#include "tests/graphs/graph_fixture.h"
#include "tests/graphs/windows/four_bar_run_fixture.h"
#include "tests/shell/windows/shell_test_support.h"
#include "tests/support/four_bar_closed_form.h"
#include "tests/support/model_state.h"

namespace {

namespace fs = std::filesystem;

using graph_test::kFourBarPositions;
using graph_test::kRocker;

// The example four-bar: crank 0.1 m turning once a second from angle 0, coupler 0.3 m,
// rocker 0.25 m, frame 0.3 m; its positions lie 1/36 s apart.
constexpr double kFourBarStep = 1.0 / 36;

// What the increments window shows at a position: the three curves' current points.
struct IncrementFigures {
  double increment, velocity, acceleration;
};

void ExpectSame(const IncrementFigures& got, const IncrementFigures& forward, const std::string& where) {
  EXPECT_EQ(got.increment, forward.increment) << where;
  EXPECT_EQ(got.velocity, forward.velocity) << where;
  EXPECT_EQ(got.acceleration, forward.acceleration) << where;
}

class RunOrderNumbersTest : public FourBarRunTest {
 protected:
  IncrementFigures Read() {
    const Z_v& set = Main().Document().Model.KinDiagramSet;
    return {set.Curves[0].CurY, set.Curves[1].CurY, set.Curves[2].CurY};
  }
};

TEST_F(RunOrderNumbersTest, StepsBackShowTheValuesOfTheStepsForward) {
  MODEL& m = Main().Document().Model;
  m.DerivMethod = 0;  // rates by finite differences, as a new model has them
  Z_v& set = m.KinDiagramSet;
  set.ParamVector = kRocker;
  set.ParamComponent = 1;
  set.StartPosition = 0;
  set.CurveCount = 3;
  Main().PressButton(Main().Button("Z_v0"));
  ProcessPendingEvents();
  ASSERT_NE(dynamic_cast<TMod_Z_V*>(OpenWindow(ChildWindowId::ModZV)), nullptr);

  QTest::mouseClick(Main().Button("Discreetly"), Qt::LeftButton);
  ProcessPendingEvents();
  auto* run = dynamic_cast<TALL_RUN_form*>(OpenWindow(ChildWindowId::ALLRUNForm));
  ASSERT_NE(run, nullptr);

  // Forward from position 0 to 24; each press moves on and shows the position it solved, where
  // the model then stands.
  std::map<int, IncrementFigures> forward;
  for (int p = 0; p <= 24; ++p) {
    QTest::mouseClick(run->RUN_VELT_btn, Qt::LeftButton);
    ASSERT_EQ(m.CurrentPosition, p);
    forward[p] = Read();
  }
  // The angle's rate lies half a step back: the closed form there, to the differences' error.
  for (int p : {8, 14, 20}) {
    velt_test::Motion coupler{}, rocker{};
    velt_test::FourBarMotion(0.1, 0.3, 0.25, 0.3, kTwoPi, kTwoPi * (p - 0.5) * kFourBarStep, coupler, rocker);
    EXPECT_NEAR(forward[p].velocity, rocker.rate, 0.01 * std::fabs(rocker.rate) + 1e-3) << "position " << p;
  }
  // Back: each press moves down and solves the position it shows; then forward and back in turn.
  std::map<int, IncrementFigures> back;
  for (int i = 0; i < 20; ++i) {
    QTest::mouseClick(run->Button1, Qt::LeftButton);
    back[m.CurrentPosition] = Read();
  }
  for (int i = 0; i < 6; ++i) {
    PushButton* button = i % 2 ? run->Button1 : run->RUN_VELT_btn;
    QTest::mouseClick(button, Qt::LeftButton);
    const int p = m.CurrentPosition;
    ExpectSame(Read(), forward[p], "press " + std::to_string(i) + " at position " + std::to_string(p));
  }
  ASSERT_GE(back.size(), 15u);
  for (const auto& [p, shown] : back)
    if (p <= 24) ExpectSame(shown, forward[p], "back at position " + std::to_string(p));
}

}  // namespace

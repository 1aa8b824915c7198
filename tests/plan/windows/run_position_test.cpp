// The plan windows beside the run window, stepped frame by frame as a user steps it: every plan
// window opened mid-run, refreshed, or drawn by a step forward or back shows the position the
// run window names, and the model stands at it.
#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "platform/main_menu.h"
#include "tests/plan/windows/plan_window_fixture.h"

namespace {

class RunPositionTest : public PlanWindowTest {
 protected:
  void TearDown() override {
    if (State().ALLRUNFormOpen) Main().StopRunWindow();
    ProcessPendingEvents();
    PlanWindowTest::TearDown();
  }

  // The run window names position p and the model stands there.
  static void ExpectRunAt(const TALL_RUN_form& run, const ModelDocument& doc, int p, const std::string& when) {
    EXPECT_EQ(run.PositionText->Caption(), "Положение №" + std::to_string(p) + "     ") << when;
    EXPECT_EQ(doc.Model.CurrentPosition, p) << when;
  }

  // The middle of the example four-bar's coupler at position p (crank 0.1 m at 10 degrees a
  // position, coupler 0.3 m, rocker 0.25 m, frame 0.3 m), solved apart, on the window's view.
  QPoint CouplerMiddle(int p) {
    if (!reference_) {
      reference_ = velt_test::NewDocument();
      const std::filesystem::path folder = home_ / "reference" / "four_bar";
      std::filesystem::create_directories(folder.parent_path());
      std::filesystem::copy(std::filesystem::path(VELT_SOURCE_DIR) / "examples" / "four_bar", folder,
                            std::filesystem::copy_options::recursive);
      std::string error;
      EXPECT_TRUE(velt_test::OpenModel(*reference_, folder.string(), &error)) << error;
    }
    SolveContext ctx(*reference_);
    reference_->Model.CurrentPosition = p;
    EXPECT_TRUE(SolvePosition(ctx, reference_->Model, reference_->VectorTable()));
    const Vector* v = reference_->VectorTable();
    const double ax = v[1].Value[0] * std::cos(v[1].Value[1]), ay = v[1].Value[0] * std::sin(v[1].Value[1]);
    return Screen(ax + 0.5 * v[2].Value[0] * std::cos(v[2].Value[1]),
                  ay + 0.5 * v[2].Value[0] * std::sin(v[2].Value[1]));
  }

  std::unique_ptr<ModelDocument> reference_;
};

}  // namespace

// The plans and the structure, each in movie mode (one position at a time), opened while the
// run stands at 7: the coupler is drawn at position 7, not at the start of the cycle (position 0
// or 36, which look alike); so after a step forward, "Обновить", a step back (a reversal) and
// "Обновить" again.
TEST_F(RunPositionTest, PlansAndStructureOpenedMidRunShowThePositionTheRunWindowNames) {
  struct Kind {
    const char* name;
    std::function<TPlanWindow&()> open;
  };
  const Kind kinds[] = {{"plans", [this]() -> TPlanWindow& { return OpenPlans(); }},
                        {"structure", [this]() -> TPlanWindow& { return OpenStructure(); }}};
  OpenExampleFourBar();
  ASSERT_EQ(Doc().Model.PlanOptions.OverlayMode, 1);
  const Color background = static_cast<Color>(Doc().Config.CfgBackgroundColor);
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    TALL_RUN_form& run = StartFrameByFrame();
    Press(run.RUN_VELT_btn, 8);
    TPlanWindow& w = kind.open();
    auto expectDrawnAt = [&](int p, const std::string& when) {
      ExpectRunAt(run, Doc(), p, when);
      const QPoint at = CouplerMiddle(p), start = CouplerMiddle(0);
      EXPECT_TRUE(InkNear(w.aDrawBox->Picture(), at.x(), at.y(), background)) << when;
      EXPECT_FALSE(InkNear(w.aDrawBox->Picture(), start.x(), start.y(), background)) << when;
    };
    expectDrawnAt(7, "opened while the run stands at 7");
    Press(run.RUN_VELT_btn);
    expectDrawnAt(8, "a step forward");
    Press(w.Button_ReView);
    expectDrawnAt(8, "refreshed");
    Press(run.Button1);
    expectDrawnAt(7, "a step back after one forward");
    Press(w.Button_ReView);
    expectDrawnAt(7, "refreshed again");
    Main().StopRunWindow();
    Main().Item("CloseAll")->Click();
    ProcessPendingEvents();
  }
}

// The loads plan of the weighted four-bar (each position in a colour of its own, photo mode),
// looked at once and closed, opened again while the run stands at 8: it shows position 8 with
// its loads, and so does its "Обновить"; the steps either way draw the position the run window
// names.
TEST_F(RunPositionTest, LoadsPlanOpenedMidRunShowsThePositionTheRunWindowNames) {
  OpenWeightedFourBar();
  OpenLoadsPlan().Close();
  ProcessPendingEvents();
  TALL_RUN_form& run = StartFrameByFrame();
  Press(run.RUN_VELT_btn, 9);
  TMod_Plan_Reak& w = OpenLoadsPlan();
  ExpectRunAt(run, Doc(), 8, "opened");
  EXPECT_EQ(PositionsShown(w.aDrawBox->Picture()), std::set<int>{8});
  Press(w.Button_ReView);
  EXPECT_EQ(PositionsShown(w.aDrawBox->Picture()), std::set<int>{8});
  Press(run.RUN_VELT_btn);
  ExpectRunAt(run, Doc(), 9, "a step forward");
  EXPECT_EQ(PositionsShown(w.aDrawBox->Picture()), (std::set<int>{8, 9}));
  Press(run.Button1);
  ExpectRunAt(run, Doc(), 8, "a step back after one forward");
  Press(w.Button_ReView);
  EXPECT_EQ(PositionsShown(w.aDrawBox->Picture()), std::set<int>{8});
}

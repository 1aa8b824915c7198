// Every window that solves other positions of the cycle to draw, opened from its tool button on
// a copy of the example four-bar stepped on to a position other than 0, then refreshed and its
// settings panel hidden and shown again as a user does: the model it leaves is at that
// position, and its vector table holds the solution it held before, byte for byte, with either
// derivative method. (The windows read the table as the current position's, the next step of a
// replay goes on from it, a save writes it.)
#include <QApplication>
#include <QTest>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/solve_context.h"
#include "engine/solve_position.h"
#include "graphs/windows/register_graph_windows.h"
#include "input/windows/register_input_windows.h"
#include "model/model_folder.h"
#include "plan/windows/register_plan_windows.h"
#include "platform/dialogs.h"
#include "platform/input_controls.h"
#include "platform/main_menu.h"
#include "platform/speed_button.h"
#include "platform/text_controls.h"
#include "shell/windows/window_registry.h"
#include "tests/input/windows/program_windows_test.h"
#include "tests/shell/windows/shell_test_support.h"
#include "tests/support/model_state.h"

namespace fs = std::filesystem;

namespace {

// A window from its tool button.
struct SolvingWindow {
  const char* button;
  ChildWindowId id;
};

const SolvingWindow kSolvingWindows[] = {
    {"Plan_pol0", ChildWindowId::ModPLanPol}, {"StrVM1", ChildWindowId::StrVM},
    {"KinSt", ChildWindowId::ModPlanReak},    {"Zav_par0", ChildWindowId::ModZavPar},
    {"Sum_par0", ChildWindowId::ModSum},      {"Raz_angle0", ChildWindowId::ModAngle},
    {"Z_v0", ChildWindowId::ModZV},           {"Din_1", ChildWindowId::ModEng},
    {"Reak_kp0", ChildWindowId::ModZavRV},    {"Point_s", ChildWindowId::PointsMod},
    {"Kin_Model", ChildWindowId::KinemMod},
};

// The first vector whose record differs between two tables, with what differs of its solution;
// empty when the tables are the same byte for byte.
std::string FirstVectorChanged(const std::vector<Vector>& before, const Vector* after) {
  for (int v = 0; v < kVectorTableSize; ++v) {
    if (std::memcmp(&before[static_cast<std::size_t>(v)], &after[v], sizeof(Vector)) == 0) continue;
    std::string what = "vector " + std::to_string(v) + ":";
    for (int p = 0; p < 3; ++p) {
      // (Copied: the records are packed.)
      const Vector &a = before[static_cast<std::size_t>(v)], &b = after[v];
      const double was[3] = {a.Value[p], a.Rate[p], a.Accel[p]}, is[3] = {b.Value[p], b.Rate[p], b.Accel[p]};
      const char* names[3] = {" value", " rate", " acceleration"};
      for (int d = 0; d < 3; ++d)
        if (was[d] != is[d]) what += names[d] + std::to_string(p) + " " + std::to_string(is[d]);
    }
    return what;
  }
  return "";
}

}  // namespace

class LookingKeepsSolution : public ProgramWindowsTest {
 protected:
  void SetUp() override {
    ProgramWindowsTest::SetUp();
    Main().show();
    QApplication::setActiveWindow(&Main());
    Main().RefreshCommands();
  }

  // A copy of the example four-bar open, stepped on from position 0 to `position` as the run
  // window steps.
  void OpenSteppedOn(int method, int position) {
    const fs::path dir = home_ / ("copy" + std::to_string(++copies_)) / "four_bar";
    fs::create_directories(dir.parent_path());
    fs::copy(fs::path(VELT_SOURCE_DIR) / "examples" / "four_bar", dir, fs::copy_options::recursive);
    ModelDocument& doc = Main().Document();
    std::string error;
    ASSERT_TRUE(velt_test::OpenModel(doc, dir.string(), &error)) << error;
    doc.Model.DerivMethod = method;
    SolveContext run(doc);
    for (int k = 0; k <= position; ++k) {
      doc.Model.CurrentPosition = k;
      ASSERT_TRUE(SolvePosition(run, doc.Model, doc.VectorTable()));
    }
  }

  int copies_ = 0;
};

TEST_F(LookingKeepsSolution, EveryWindowLeavesTheModelSolvedAtItsPosition) {
  constexpr int kPosition = 5;
  for (const int method : {0, 1}) {
    for (const SolvingWindow& solving : kSolvingWindows) {
      SCOPED_TRACE(std::string(solving.button) + (method == 0 ? ", numerical rates" : ", exact rates"));
      ASSERT_NO_FATAL_FAILURE(OpenSteppedOn(method, kPosition));
      ModelDocument& doc = Main().Document();
      const std::vector<Vector> solved(doc.VectorTable(), doc.VectorTable() + kVectorTableSize);
      auto expectSolved = [&](const char* after) {
        EXPECT_EQ(doc.Model.CurrentPosition, kPosition) << after;
        EXPECT_EQ(FirstVectorChanged(solved, doc.VectorTable()), "") << after;
      };

      QTest::mouseClick(Main().Button(solving.button), Qt::LeftButton);
      ProcessPendingEvents();
      ProcessPendingEvents();
      QWidget* window = OpenWindow(solving.id);
      ASSERT_NE(window, nullptr);
      expectSolved("opened");
      if (auto* refresh = window->findChild<PushButton*>("Button_ReView")) {
        QTest::mouseClick(refresh, Qt::LeftButton);
        ProcessPendingEvents();
        expectSolved("refreshed");
      }
      if (auto* panel = window->findChild<PushButton*>("Button4")) {
        for (const char* after : {"panel hidden", "panel shown"}) {
          QTest::mouseClick(panel, Qt::LeftButton);
          ProcessPendingEvents();
          expectSolved(after);
        }
      }
      Main().Item("CloseAll")->Click();
      ProcessPendingEvents();
    }
  }
}

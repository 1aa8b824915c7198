// The shipped examples hold their model as the program itself saves it once it was looked at
// (the current position solved, the plans' view fitted, the graphs' scales set): a newcomer who
// opens a copy of an example, looks at it through the windows a newcomer opens and then opens
// another model is not asked to save changes nobody made. Every viewing on a fresh copy of each
// example, through the main window's tool buttons; then the other example is opened from the
// menu.
#include <QApplication>
#include <QTest>
#include <filesystem>
#include <string>
#include <vector>

#include "graphs/windows/register_graph_windows.h"
#include "input/windows/kinem_mod.h"
#include "input/windows/register_input_windows.h"
#include "model/model_folder.h"
#include "plan/windows/register_plan_windows.h"
#include "platform/dialogs.h"
#include "platform/main_menu.h"
#include "platform/speed_button.h"
#include "platform/text_controls.h"
#include "shell/windows/window_registry.h"
#include "tests/shell/windows/shell_test_support.h"

namespace fs = std::filesystem;

namespace {

// A window a newcomer opens from its tool button and closes again.
struct Look {
  const char* button;
  ChildWindowId id;
};

constexpr Look kEditor = {"Kin_Model", ChildWindowId::KinemMod};  // closed by its "Отменить"
constexpr Look kPlans = {"Plan_pol0", ChildWindowId::ModPLanPol};

struct Viewing {
  const char* what;
  std::vector<Look> windows;  // in the order they are looked at
};

const Viewing kViewings[] = {
    {"the kinematic editor cancelled, then the plans", {kEditor, kPlans}},
    {"the plans", {kPlans}},
    {"the dependencies, sums, angle differences and increments",
     {{"Zav_par0", ChildWindowId::ModZavPar},
      {"Sum_par0", ChildWindowId::ModSum},
      {"Raz_angle0", ChildWindowId::ModAngle},
      {"Z_v0", ChildWindowId::ModZV}}},
    {"the points", {{"Point_s", ChildWindowId::PointsMod}}},
    {"the energy and the reactions", {{"Din_1", ChildWindowId::ModEng}, {"Reak_kp0", ChildWindowId::ModZavRV}}},
};

}  // namespace

class ExampleViewing : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    RegisterInputWindows();
    RegisterPlanWindows();
    RegisterGraphWindows();
  }

  // A copy of examples/<name> in a folder of its own, as a user copies it into Models.
  fs::path Copy(const std::string& name) {
    const fs::path dir = home_ / "Models" / ("copy" + std::to_string(++copies_)) / name;
    fs::create_directories(dir.parent_path());
    fs::copy(fs::path(VELT_SOURCE_DIR) / "examples" / name, dir, fs::copy_options::recursive);
    return dir;
  }

  // The user picks `folder` in the open command; every question is answered by the script
  // (Yes), every box by OK. Returns the texts of the questions asked.
  std::vector<std::string> OpenFromTheMenu(const fs::path& folder) {
    DialogScript::Reset();
    DialogScript::Push(DialogAnswer::File(folder.string()));
    for (int i = 0; i < 3; ++i) DialogScript::Push(DialogAnswer::Ok());
    Main().Item("Load_file_VLT")->Click();
    ProcessPendingEvents();
    std::vector<std::string> questions;
    for (const DialogQuestion& q : DialogScript::Asked())
      if (q.kind == DialogKind::YesNo) questions.push_back(q.text);
    DialogScript::Reset();
    return questions;
  }

  // The window's tool button pressed, and the window closed again: the editor by its
  // "Отменить", any other window by raising its button.
  void LookAt(const Look& look) {
    QTest::mouseClick(Main().Button(look.button), Qt::LeftButton);
    ProcessPendingEvents();
    QWidget* window = OpenWindow(look.id);
    ASSERT_NE(window, nullptr) << look.button;
    if (auto* editor = dynamic_cast<TKinem_Mod*>(window)) {
      QTest::mouseClick(editor->Esc_arg, Qt::LeftButton);
    } else {
      QTest::mouseClick(Main().Button(look.button), Qt::LeftButton);
    }
    ProcessPendingEvents();
    ASSERT_EQ(OpenWindow(look.id), nullptr) << look.button << " stayed open";
  }

  int copies_ = 0;
};

TEST_F(ExampleViewing, LookingAtAnExampleLeavesNothingToSave) {
  for (const char* name : {"four_bar", "crank_slider"}) {
    const std::string other = std::string(name) == "four_bar" ? "crank_slider" : "four_bar";
    for (const Viewing& v : kViewings) {
      SCOPED_TRACE(std::string(name) + ": " + v.what);
      main_.reset();
      ProcessPendingEvents();
      Main().show();
      QApplication::setActiveWindow(&Main());
      const fs::path dir = Copy(name);
      ASSERT_TRUE(OpenFromTheMenu(dir).empty());
      ASSERT_EQ(Main().Document().Folder(), dir);
      for (const Look& look : v.windows) ASSERT_NO_FATAL_FAILURE(LookAt(look));

      EXPECT_EQ(UnsavedModelFiles(Main().Document()), std::vector<std::string>{});
      const fs::path next = Copy(other);
      EXPECT_EQ(OpenFromTheMenu(next), std::vector<std::string>{}) << "asked before the other example opened";
      EXPECT_EQ(Main().Document().Folder(), next);
    }
  }
}

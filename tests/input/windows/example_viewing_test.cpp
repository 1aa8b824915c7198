// Looking at a model is no change of it. A newcomer who opens a copy of an example, writable or
// read-only, looks at it through every window that draws it (the plans, the loads plan, the
// structure, the kinematic editor, the points, the graphs, the run window's steps) and then
// opens another model is not asked to save changes nobody made; neither is the user of a model
// saved before any window drew it. What the user enters or chooses in a window is still asked
// about. Everything is done through the main window's tool buttons and menu, as a user does.
#include <QApplication>
#include <QTest>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "graphs/windows/mod_zav_rv.h"
#include "graphs/windows/register_graph_windows.h"
#include "input/windows/argument_mod.h"
#include "input/windows/kinem_mod.h"
#include "input/windows/register_input_windows.h"
#include "model/model_folder.h"
#include "plan/windows/mod_plan_pol.h"
#include "plan/windows/register_plan_windows.h"
#include "platform/dialogs.h"
#include "platform/input_controls.h"
#include "platform/main_menu.h"
#include "platform/speed_button.h"
#include "platform/string_grid.h"
#include "platform/text_controls.h"
#include "shell/windows/all_run_form.h"
#include "shell/windows/window_registry.h"
#include "tests/input/windows/program_windows_test.h"
#include "tests/shell/windows/shell_test_support.h"
#include "tests/support/other_user.h"
#include "tests/support/typed_text.h"

namespace fs = std::filesystem;

namespace {

// A window a newcomer opens from its tool button and closes again.
struct Look {
  const char* button;
  ChildWindowId id;
};

constexpr Look kEditor = {"Kin_Model", ChildWindowId::KinemMod};  // closed by its "Отменить"
constexpr Look kPlans = {"Plan_pol0", ChildWindowId::ModPLanPol};
constexpr Look kLoadsPlan = {"KinSt", ChildWindowId::ModPlanReak};
constexpr Look kStructure = {"StrVM1", ChildWindowId::StrVM};
constexpr Look kPoints = {"Point_s", ChildWindowId::PointsMod};
constexpr Look kGraphs[] = {{"Zav_par0", ChildWindowId::ModZavPar},  {"Sum_par0", ChildWindowId::ModSum},
                            {"Raz_angle0", ChildWindowId::ModAngle}, {"Z_v0", ChildWindowId::ModZV},
                            {"Din_1", ChildWindowId::ModEng},        {"Reak_kp0", ChildWindowId::ModZavRV}};

// The run window's steps: "покадрово" pressed, `forward` steps and `back` steps taken, then
// stopped by its Esc button, or left standing at its position.
struct Steps {
  int forward = 0;
  int back = 0;
  bool stop = true;
};

struct Viewing {
  const char* what;
  std::vector<Look> windows;                  // in the order they are looked at (each closed again)
  std::optional<Steps> steps = std::nullopt;  // taken with every window that draws the model open
};

std::vector<Look> EveryWindow() {
  std::vector<Look> all = {kPlans, kLoadsPlan, kStructure, kPoints};
  all.insert(all.end(), std::begin(kGraphs), std::end(kGraphs));
  return all;
}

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
    {"the loads plan", {kLoadsPlan}},
    {"the structure", {kStructure}},
    {"the kinematic editor", {kEditor}},
    {"the arguments", {{"Arg_Model", ChildWindowId::ArgumentMod}}},
    {"every window open while the run window steps forward and back, left at its position", {}, Steps{9, 3, false}},
};

}  // namespace

class ExampleViewing : public ProgramWindowsTest {
 protected:
  // A copy of examples/<name> (or of another model folder) in a folder of its own, as a user
  // copies it into Models.
  fs::path Copy(const std::string& name, const fs::path& from = {}) {
    const fs::path dir = home_ / "Models" / ("copy" + std::to_string(++copies_)) / name;
    fs::create_directories(dir.parent_path());
    fs::copy(from.empty() ? fs::path(VELT_SOURCE_DIR) / "examples" / name : from, dir, fs::copy_options::recursive);
    return dir;
  }

  // A fresh main window, shown and active, as at a start of the program.
  void StartProgram() {
    main_.reset();
    ProcessPendingEvents();
    Main().show();
    QApplication::setActiveWindow(&Main());
  }

  // The user picks `folder` in the open command; every question is answered by the script
  // (Yes), every box by OK. Returns the texts of the questions asked.
  std::vector<std::string> OpenFromTheMenu(const fs::path& folder) { return OpenFromTheMenu(folder, {}); }

  // The same, with `answers` given to what is asked first.
  std::vector<std::string> OpenFromTheMenu(const fs::path& folder, const std::vector<DialogAnswer>& answers) {
    DialogScript::Reset();
    DialogScript::Push(DialogAnswer::File(folder.string()));
    for (const DialogAnswer& a : answers) DialogScript::Push(a);
    for (int i = 0; i < 3; ++i) DialogScript::Push(DialogAnswer::Ok());
    Main().Item("Load_file_VLT")->Click();
    ProcessPendingEvents();
    std::vector<std::string> questions;
    for (const DialogQuestion& q : DialogScript::Asked())
      if (q.kind == DialogKind::YesNo) questions.push_back(q.text);
    DialogScript::Reset();
    return questions;
  }

  // A copy of `name` opened from the menu: writable, or read-only (a folder the user cannot
  // write: it opens with its one note and no question).
  fs::path OpenCopy(const std::string& name, bool readOnly, const fs::path& from = {}) {
    const fs::path dir = Copy(name, from);
    if (readOnly) velt_test::MakeReadOnlyForOthers(dir, home_);
    std::optional<velt_test::AsUserWithoutWriteRights> user;
    if (readOnly) {
      user.emplace();
      if (!user->Active()) return {};
    }
    EXPECT_TRUE(OpenFromTheMenu(dir).empty());
    EXPECT_EQ(Main().Document().Folder(), dir);
    EXPECT_EQ(Main().Document().FolderReadOnly(), readOnly);
    return dir;
  }

  // The window's tool button pressed, and the window closed again: the editor by its
  // "Отменить", any other window by raising its button.
  void LookAt(const Look& look) {
    OpenByItsButton(look);
    QWidget* window = OpenWindow(look.id);
    if (auto* editor = dynamic_cast<TKinem_Mod*>(window)) {
      QTest::mouseClick(editor->Esc_arg, Qt::LeftButton);
    } else {
      QTest::mouseClick(Main().Button(look.button), Qt::LeftButton);
    }
    ProcessPendingEvents();
    ASSERT_EQ(OpenWindow(look.id), nullptr) << look.button << " stayed open";
  }

  void OpenByItsButton(const Look& look) {
    QTest::mouseClick(Main().Button(look.button), Qt::LeftButton);
    ProcessPendingEvents();
    ASSERT_NE(OpenWindow(look.id), nullptr) << look.button;
  }

  // Every window that draws the model opened and left open, then the run window's steps.
  void Step(const Steps& steps) {
    for (const Look& look : EveryWindow()) ASSERT_NO_FATAL_FAILURE(OpenByItsButton(look));
    QTest::mouseClick(Main().Button("Discreetly"), Qt::LeftButton);
    ProcessPendingEvents();
    auto* run = dynamic_cast<TALL_RUN_form*>(OpenWindow(ChildWindowId::ALLRUNForm));
    ASSERT_NE(run, nullptr);
    for (int k = 0; k < steps.forward + steps.back; ++k) {
      QTest::mouseClick(k < steps.forward ? run->RUN_VELT_btn : run->Button1, Qt::LeftButton);
      ProcessPendingEvents();
    }
    // The model stands at the position shown last: forward from 0, then back.
    ASSERT_EQ(Main().Document().Model.CurrentPosition, steps.forward - 1 - steps.back);
    if (!steps.stop) return;
    QTest::mouseClick(run->Esc_arg, Qt::LeftButton);
    ProcessPendingEvents();
    ASSERT_EQ(OpenWindow(ChildWindowId::ALLRUNForm), nullptr);
  }

  void View(const Viewing& v) {
    for (const Look& look : v.windows) ASSERT_NO_FATAL_FAILURE(LookAt(look));
    if (v.steps) {
      ASSERT_NO_FATAL_FAILURE(Step(*v.steps));
    }
  }

  // Each viewing on a fresh copy of each example, opened writable or read-only; then the other
  // example is opened from the menu.
  void ViewEachExample(bool readOnly) {
    for (const char* name : {"four_bar", "crank_slider"}) {
      const std::string other = std::string(name) == "four_bar" ? "crank_slider" : "four_bar";
      for (const Viewing& v : kViewings) {
        SCOPED_TRACE(std::string(name) + ": " + v.what);
        StartProgram();
        const fs::path dir = OpenCopy(name, readOnly);
        if (dir.empty()) GTEST_SKIP() << "no user without write rights";
        ASSERT_NO_FATAL_FAILURE(View(v));

        EXPECT_EQ(UnsavedModelFiles(Main().Document()), std::vector<std::string>{});
        const fs::path next = Copy(other);
        EXPECT_EQ(OpenFromTheMenu(next), std::vector<std::string>{}) << "asked before the other example opened";
        EXPECT_EQ(Main().Document().Folder(), next);
      }
    }
  }

  int copies_ = 0;
};

TEST_F(ExampleViewing, LookingAtAnExampleLeavesNothingToSave) { ViewEachExample(false); }

// A read-only copy holds what the windows and runs write in memory (the tracks they compute
// among them): none of it is the user's work either.
TEST_F(ExampleViewing, LookingAtAReadOnlyExampleLeavesNothingToSave) { ViewEachExample(true); }

// A model the user saved while the graphs and plans had never drawn it (their sets and the plan
// view as a new model has them) and with its vectors solved at another position than the one
// it stands at: looking at it works all of that out anew, and still nothing is asked.
TEST_F(ExampleViewing, LookingAtAModelSavedBeforeAnyWindowDrewItLeavesNothingToSave) {
  StartProgram();
  const fs::path saved = OpenCopy("four_bar", false);
  {
    ModelDocument& doc = Main().Document();
    const auto fresh = std::make_unique<MODEL>();
    doc.Model.PlanOptions = fresh->PlanOptions;
    doc.Model.DependencySet = fresh->DependencySet;
    doc.Model.SumSet = fresh->SumSet;
    doc.Model.AngleSet = fresh->AngleSet;
    doc.Model.KinDiagramSet = fresh->KinDiagramSet;
    for (Arg& a : doc.Model.Args) a.Curve = fresh->Args[0].Curve;
  }
  ASSERT_NO_FATAL_FAILURE(Step({7, 0, true}));
  DialogScript::Reset();
  Main().Item("Save_file_VLT")->Click();
  ProcessPendingEvents();
  ASSERT_TRUE(UnsavedModelFiles(Main().Document()).empty());

  const std::vector<Viewing> viewings = {
      {"the plans", {kPlans}},
      {"the graphs", {std::begin(kGraphs), std::end(kGraphs)}},
      {"the kinematic editor, the loads plan and the structure", {kEditor, kLoadsPlan, kStructure}},
      {"every window and the run window's steps", {}, Steps{4, 1, true}}};
  for (const bool readOnly : {false, true}) {
    for (const Viewing& v : viewings) {
      SCOPED_TRACE(std::string(readOnly ? "read-only: " : "writable: ") + v.what);
      StartProgram();
      const fs::path dir = OpenCopy("four_bar", readOnly, saved);
      if (dir.empty()) GTEST_SKIP() << "no user without write rights";
      ASSERT_NO_FATAL_FAILURE(View(v));
      EXPECT_EQ(UnsavedModelFiles(Main().Document()), std::vector<std::string>{});
      EXPECT_EQ(OpenFromTheMenu(Copy("crank_slider")), std::vector<std::string>{});
    }
  }
}

// What the user enters or chooses in a window is still asked about before another model is
// opened, in a writable and in a read-only copy alike; "Нет" then opens the other model. A
// series value and the reactions graph's settings go into their files at once, so a writable
// folder already holds them: only a read-only one, which keeps them in memory, asks.
TEST_F(ExampleViewing, WhatTheUserEnteredIsStillAskedAbout) {
  struct Edit {
    const char* what;
    std::function<void()> make;
    bool asksWritable;
  };
  const Edit edits[] = {
      {"a length typed in the kinematic editor",
       [this] {
         OpenByItsButton(kEditor);
         auto* editor = dynamic_cast<TKinem_Mod*>(OpenWindow(ChildWindowId::KinemMod));
         ASSERT_NE(editor, nullptr);
         const double before = Main().Document().VectorTable()[2].Value[0];
         ASSERT_NE(velt_test::TypeIntoCellEditor(editor->DG_IVC, 1, 2, "0,35"), nullptr);
         QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
         ProcessPendingEvents();
         const double after = Main().Document().VectorTable()[2].Value[0];
         ASSERT_NE(after, before);
         QTest::mouseClick(editor->Save_arg, Qt::LeftButton);
         ProcessPendingEvents();
       },
       true},
      {"the vector numbers turned on in the plans",
       [this] {
         OpenByItsButton(kPlans);
         auto* plans = dynamic_cast<TMod_PLan_Pol*>(OpenWindow(ChildWindowId::ModPLanPol));
         ASSERT_NE(plans, nullptr);
         plans->CheckBox1->click();
         plans->Button_ReView->click();
         ProcessPendingEvents();
         ASSERT_EQ(Main().Document().Model.PlanOptions.NumberVectors, plans->CheckBox1->isChecked() ? 1 : 0);
       },
       true},
      {"a fixed scale typed in the plans",
       [this] {
         OpenByItsButton(kPlans);
         auto* plans = dynamic_cast<TMod_PLan_Pol*>(OpenWindow(ChildWindowId::ModPLanPol));
         ASSERT_NE(plans, nullptr);
         plans->RadioButton9->click();
         velt_test::TypeOver(plans->Edit2, "0,2");
         plans->Button7->click();
         ProcessPendingEvents();
         ASSERT_EQ(Main().Document().Model.PlanOptions.ScaleMode, 1);
       },
       true},
      {"an argument value changed",
       [this] {
         OpenByItsButton({"Arg_Model", ChildWindowId::ArgumentMod});
         auto* args = dynamic_cast<TArgument_Mod*>(OpenWindow(ChildWindowId::ArgumentMod));
         ASSERT_NE(args, nullptr);
         QLineEdit* cell = velt_test::TypeIntoCellEditor(args->DG_ARG, 1, 2, "180");
         ASSERT_NE(cell, nullptr);
         QTest::keyClick(cell, Qt::Key_Return);
         QTest::mouseClick(args->Save_arg, Qt::LeftButton);
         ProcessPendingEvents();
       },
       false},
      {"the reactions graph's pair changed",
       [this] {
         OpenByItsButton({"Reak_kp0", ChildWindowId::ModZavRV});
         auto* reactions = dynamic_cast<TMod_Zav_RV*>(OpenWindow(ChildWindowId::ModZavRV));
         ASSERT_NE(reactions, nullptr);
         // The pair of curve 1, in the table's fifth column: a click turns it to the other pair.
         const CanvasRect cell = reactions->SG_vect->CellRect(4, 1);
         QTest::mouseClick(reactions->SG_vect->viewport(), Qt::LeftButton, Qt::NoModifier,
                           QPoint(cell.left + 4, cell.top + 4));
         ProcessPendingEvents();
         ASSERT_EQ(Main().Document().ReactionsGraph.Curves[0].XVector, 0);
         QTest::mouseClick(Main().Button("Reak_kp0"), Qt::LeftButton);
         ProcessPendingEvents();
       },
       false},
  };
  for (const bool readOnly : {false, true}) {
    for (const Edit& e : edits) {
      SCOPED_TRACE(std::string(readOnly ? "read-only: " : "writable: ") + e.what);
      StartProgram();
      const fs::path dir = OpenCopy("four_bar", readOnly);
      if (dir.empty()) GTEST_SKIP() << "no user without write rights";
      ASSERT_NO_FATAL_FAILURE(e.make());
      const bool asks = readOnly || e.asksWritable;
      EXPECT_EQ(UnsavedModelFiles(Main().Document()).empty(), !asks);
      const fs::path next = Copy("crank_slider");
      std::vector<std::string> questions;
      if (asks) questions.push_back(LangText(State().LangEnglish, 3));
      EXPECT_EQ(OpenFromTheMenu(next, {DialogAnswer::No()}), questions);
      EXPECT_EQ(Main().Document().Folder(), next);
    }
  }
}

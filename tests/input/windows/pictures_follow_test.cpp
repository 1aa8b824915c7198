// Every window's picture is drawn from the model's state: its edits, its count of positions,
// the position it stands at and the positions chosen. A change made in one window, as a user
// makes it, is followed by every other open window at once: each shows the picture its own
// Refresh would draw, where before it kept the old one until the user pressed "Обновить".
#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "analysis/windows/analyz_par_window.h"
#include "analysis/windows/register_analysis_windows.h"
#include "input/windows/arguments_window.h"
#include "input/windows/force_mod.h"
#include "input/windows/kinem_mod.h"
#include "input/windows/massa.h"
#include "input/windows/moments_mod.h"
#include "model/units.h"
#include "plan/windows/plan_window.h"
#include "platform/dialogs.h"
#include "platform/image_box.h"
#include "platform/input_controls.h"
#include "platform/speed_button.h"
#include "platform/string_grid.h"
#include "platform/text_controls.h"
#include "shell/windows/all_run_form.h"
#include "tests/input/windows/program_windows_test.h"
#include "tests/support/model_state.h"
#include "texts/lang_text.h"

namespace fs = std::filesystem;

namespace {

// A window that draws the model: the tool button that opens it and its id.
struct DrawingWindow {
  const char* button;
  ChildWindowId id;
};

const std::vector<DrawingWindow>& DrawingWindows() {
  static const std::vector<DrawingWindow> windows = {
      {"Plan_pol0", ChildWindowId::ModPLanPol},   {"StrVM1", ChildWindowId::StrVM},
      {"KinSt", ChildWindowId::ModPlanReak},      {"Zav_par0", ChildWindowId::ModZavPar},
      {"Din_1", ChildWindowId::ModEng},           {"Kin_Model", ChildWindowId::KinemMod},
      {"Analyz_Par1", ChildWindowId::AnalyzParF},
  };
  return windows;
}

// The window's picture: its largest image box.
QImage PictureOf(QWidget* w) {
  ImageBox* largest = nullptr;
  for (ImageBox* box : w->findChildren<ImageBox*>())
    if (!largest || box->width() * box->height() > largest->width() * largest->height()) largest = box;
  return largest ? largest->Picture().Image().copy() : QImage();
}

}  // namespace

class PicturesFollowTheModel : public ProgramWindowsTest {
 protected:
  void SetUp() override {
    ProgramWindowsTest::SetUp();
    RegisterAnalysisWindows();
    const fs::path folder = home_ / "Models" / "four_bar";
    fs::create_directories(folder.parent_path());
    fs::copy(fs::path(VELT_SOURCE_DIR) / "examples" / "four_bar", folder, fs::copy_options::recursive);
    Main().show();
    QApplication::setActiveWindow(&Main());
    std::string error;
    ASSERT_TRUE(velt_test::OpenModel(Main().Document(), folder.string(), &error)) << error;
    Main().Document().Config.CfgPlayDelayMs = 0;
    // The loads plan shows the forces, the weights and the reactions.
    ModelConfig& config = Main().Document().Config;
    config.CfgShowForces = config.CfgShowGravity = config.CfgShowReactions = 1;
    Main().RefreshCommands();
  }

  void TearDown() override {
    if (State().ALLRUNFormOpen) Main().StopRunWindow();
    ProcessPendingEvents();
    ProgramWindowsTest::TearDown();
  }

  MODEL& Model() { return Main().Document().Model; }

  // The plans, the structure and the loads plan, in this order, opened through their buttons.
  const std::vector<ChildWindowId> planWindowIds = {ChildWindowId::ModPLanPol, ChildWindowId::StrVM,
                                                    ChildWindowId::ModPlanReak};
  std::vector<TPlanWindow*> OpenPlanWindows() {
    std::vector<TPlanWindow*> windows;
    for (const DrawingWindow& d : DrawingWindows())
      if (std::find(planWindowIds.begin(), planWindowIds.end(), d.id) != planWindowIds.end()) {
        Press(d.button);
        windows.push_back(dynamic_cast<TPlanWindow*>(OpenWindow(d.id)));
        EXPECT_NE(windows.back(), nullptr) << d.button;
      }
    return windows;
  }

  std::vector<QWidget*> OpenAll() {
    std::vector<QWidget*> windows;
    for (const DrawingWindow& d : DrawingWindows()) {
      Press(d.button);
      windows.push_back(OpenWindow(d.id));
      EXPECT_NE(windows.back(), nullptr) << d.button;
    }
    return windows;
  }

  static std::vector<QImage> Pictures(const std::vector<QWidget*>& windows) {
    std::vector<QImage> out;
    for (QWidget* w : windows) out.push_back(PictureOf(w));
    return out;
  }

  // Every window's "Обновить" pressed: the picture drawn from the model as it is now.
  static std::vector<QImage> Refreshed(const std::vector<QWidget*>& windows) {
    for (QWidget* w : windows) {
      auto* refresh = w->findChild<QAbstractButton*>("Button_ReView");
      EXPECT_NE(refresh, nullptr) << w->objectName().toStdString();
      if (!refresh) continue;
      QTest::mouseClick(refresh, Qt::LeftButton);
      ProcessPendingEvents();
      if (auto* analysis = dynamic_cast<TAnalyz_ParF*>(w)) analysis->WaitRun();
    }
    return Pictures(windows);
  }

  // One load put in use on `vector` through the count and vector edits of the loads window
  // opened through `button`, its value typed at position 0; the window is closed again.
  template <class W>
  void TypeOneLoad(const char* button, ChildWindowId id, Edit* W::*count, const char* vector, const char* value) {
    W* w = OpenThrough<W>(button, id);
    ASSERT_NE(w, nullptr);
    // The count's edit is left for the Save button: the others are off while no load is in use.
    TypeInto(w->*count, "1", w->Save_arg);
    TypeInto(w->N_vect, vector, w->*count);
    TypeIntoCell(w, 1, value);
    Press(button);
  }

  // The user clicks the box of the vector numbering in an open plan window, where it showed
  // `ticked`.
  void ClickNumbering(ChildWindowId id, bool ticked) {
    auto* w = dynamic_cast<TPlanWindow*>(OpenWindow(id));
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->CheckBox1->Checked(), ticked);
    QTest::mouseClick(w->CheckBox1, Qt::LeftButton, {}, QPoint(6, w->CheckBox1->height() / 2));
    ProcessPendingEvents();
    ASSERT_EQ(w->CheckBox1->Checked(), !ticked);
  }

  // Opens a window through its tool button.
  template <class W>
  W* OpenThrough(const char* button, ChildWindowId id) {
    Press(button);
    auto* w = dynamic_cast<W*>(OpenWindow(id));
    EXPECT_NE(w, nullptr) << button;
    return w;
  }
};

// The count of positions typed in the arguments window, a vector's length typed in the
// kinematic editor, a value typed in the arguments, mass, forces and moments windows, the run
// window's steps and stop, the plans' vector numbering ticked and their trajectories typed:
// every window shows at once the picture its Refresh draws. (The editor draws its own edits as
// its handlers do.)
TEST_F(PicturesFollowTheModel, EveryWindowFollowsAChangeMadeInAnother) {
  const std::vector<QWidget*> windows = OpenAll();
  ASSERT_EQ(windows.size(), DrawingWindows().size());
  for (QWidget* w : windows) ASSERT_NE(w, nullptr);
  // A picture that shows the cycle shows another cycle: the graphs' "Xmax=" among them.
  const std::vector<ChildWindowId> showTheCycle = {ChildWindowId::ModPLanPol, ChildWindowId::ModZavPar,
                                                   ChildWindowId::ModEng, ChildWindowId::AnalyzParF};
  struct Change {
    const char* what;
    std::function<void()> make;
    std::vector<ChildWindowId> changed;           // windows whose picture must differ from before
    ChildWindowId madeIn = ChildWindowId::Count;  // the window the change is made in
  };
  const double coupler = Main().Document().VectorTable()[2].Value[0];
  const Change changes[] = {
      {"a value typed in the arguments window",
       [&] {
         auto* args = OpenThrough<ArgumentsWindow>("Arg_Model", ChildWindowId::ArgumentMod);
         ASSERT_NE(args, nullptr);
         TypeIntoCell(args, 2, "100");
         Press("Arg_Model");
       },
       {ChildWindowId::ModPLanPol, ChildWindowId::StrVM, ChildWindowId::ModPlanReak, ChildWindowId::ModZavPar}},
      {"a mass typed in the mass window",
       [&] {
         auto* mass = OpenThrough<TMassa>("Mass_Mod", ChildWindowId::Massa);
         ASSERT_NE(mass, nullptr);
         QTest::mouseClick(mass->increase_tek, Qt::LeftButton);  // the coupler
         ASSERT_EQ(mass->CurrentVector(), 2);
         const double before = Main().Document().VectorTable()[mass->CurrentVector()].MassProps.Masses[0];
         mass->Edit1->setFocus(Qt::MouseFocusReason);
         mass->Edit1->selectAll();
         QTest::keyClicks(mass->Edit1, "7");
         QTest::keyClick(mass->Edit1, Qt::Key_Return);
         ProcessPendingEvents();
         const double typed = Main().Document().VectorTable()[mass->CurrentVector()].MassProps.Masses[0];
         ASSERT_NE(typed, before);
         Press("Mass_Mod");
       },
       {ChildWindowId::ModPlanReak}},
      {"a force typed in the forces window",
       [&] {
         TypeOneLoad<TForce_Mod>("Force_Mod1", ChildWindowId::ForceMod, &TForce_Mod::N_FORCE, "2", "2500");
         ASSERT_EQ(Model().Loads.ForceCount, 1);  // on the coupler
       },
       {ChildWindowId::ModPlanReak}},
      {"a moment typed in the moments window",
       [&] {
         TypeOneLoad<TMoments_Mod>("Moment_Model", ChildWindowId::MomentsMod, &TMoments_Mod::N_MOMENT, "3", "-40");
         ASSERT_EQ(Model().Loads.MomentCount, 1);  // on the rocker
       },
       {ChildWindowId::ModPlanReak}},
      {"the count of positions",
       [&] {
         Press("Arg_Model");
         auto* args = dynamic_cast<ArgumentsWindow*>(OpenWindow(ChildWindowId::ArgumentMod));
         ASSERT_NE(args, nullptr);
         TypeInto(args->NPOL_E, "72", args->DG_ARG);
         ASSERT_EQ(Model().PositionCount, 73);
         Press("Arg_Model");  // closed again
       },
       showTheCycle},
      {"a vector's length",
       [&] {
         auto* e = dynamic_cast<TKinem_Mod*>(OpenWindow(ChildWindowId::KinemMod));
         ASSERT_NE(e, nullptr);
         const int row = 2;  // the coupler's row of the vector grid
         ASSERT_EQ(e->DG_IVC->Cell(0, row), "2");
         e->DG_IVC->setFocus(Qt::MouseFocusReason);
         e->DG_IVC->SetCurrentCell(1, row);
         const QString text = QString::fromStdString(FormatG(coupler * 0.97 * LengthUnitFactor(Model().Units)));
         QTest::keyClicks(e->DG_IVC, text.left(1));
         QTest::keyClicks(QApplication::focusWidget(), text.mid(1));
         e->Edit6->setFocus(Qt::MouseFocusReason);
         ProcessPendingEvents();
         const double typed = Main().Document().VectorTable()[2].Value[0];
         ASSERT_NE(typed, coupler);
       },
       {ChildWindowId::ModPLanPol, ChildWindowId::StrVM, ChildWindowId::ModPlanReak, ChildWindowId::ModZavPar},
       ChildWindowId::KinemMod},
      {"the run window's steps and stop",
       [&] {
         Press("Discreetly");
         auto* run = dynamic_cast<TALL_RUN_form*>(OpenWindow(ChildWindowId::ALLRUNForm));
         ASSERT_NE(run, nullptr);
         for (int i = 0; i < 4; ++i) QTest::mouseClick(run->RUN_VELT_btn, Qt::LeftButton);
         ProcessPendingEvents();
         ASSERT_EQ(Model().CurrentPosition, 3);
         QPointer<TALL_RUN_form> alive(run);
         QTest::mouseClick(run->Esc_arg, Qt::LeftButton);
         for (int guard = 0; guard < 100 && alive; ++guard) QTest::qWait(1);
         ProcessPendingEvents();
         ASSERT_EQ(Model().CurrentPosition, 0);
       },
       {}},
      {"the plans' vector numbering ticked",
       [&] { ClickNumbering(ChildWindowId::ModPLanPol, false); },
       {ChildWindowId::ModPLanPol, ChildWindowId::StrVM, ChildWindowId::ModPlanReak}},
      {"the vector numbering cleared in the loads plan",
       [&] { ClickNumbering(ChildWindowId::ModPlanReak, true); },
       {ChildWindowId::ModPLanPol, ChildWindowId::StrVM, ChildWindowId::ModPlanReak}},
      {"the trajectories typed in the plans",
       [&] {
         auto* plans = dynamic_cast<TPlanWindow*>(OpenWindow(ChildWindowId::ModPLanPol));
         ASSERT_NE(plans, nullptr);
         TypeInto(plans->Edit7, "1,2,3", plans->Edit1);
       },
       {ChildWindowId::ModPLanPol}},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    const std::vector<QImage> before = Refreshed(windows);
    c.make();
    const std::vector<QImage> followed = Pictures(windows);
    const std::vector<QImage> refreshed = Refreshed(windows);
    for (std::size_t i = 0; i < windows.size(); ++i) {
      if (DrawingWindows()[i].id == c.madeIn) continue;
      SCOPED_TRACE(windows[i]->objectName().toStdString());
      EXPECT_TRUE(followed[i] == refreshed[i]) << "the picture is not the one a Refresh draws";
      if (std::find(c.changed.begin(), c.changed.end(), DrawingWindows()[i].id) != c.changed.end()) {
        EXPECT_TRUE(followed[i] != before[i]) << "the picture did not change";
      }
    }
  }
}

// The plans, the structure and the loads plan show the model's one set of plan settings. A
// setting ticked or cleared in one window's panel shows at once in the other two panels, and
// "Обновить" pressed in another of them keeps it: every panel shows it, the model holds it, and
// every picture is the one its own "Обновить" draws with it, no longer the one before.
TEST_F(PicturesFollowTheModel, PlanWindowsShareOneSetOfSettings) {
  const std::vector<ChildWindowId>& ids = planWindowIds;
  const std::vector<TPlanWindow*> plans = OpenPlanWindows();
  ASSERT_EQ(std::count(plans.begin(), plans.end(), nullptr), 0);
  const std::vector<QWidget*> windows(plans.begin(), plans.end());
  auto windowOf = [&](ChildWindowId id) {
    return plans[std::size_t(std::find(ids.begin(), ids.end(), id) - ids.begin())];
  };
  struct Case {
    const char* what;
    const char* control;  // the panel's check box or radio button
    int32_t PLAN_POL::*field;
    int32_t off, on;  // the field's values without and with the setting
    ChildWindowId madeIn, refreshedIn;
    bool loadsPlanShowsIt = true;  // the loads plan draws position 0 alone, photo or movie
  };
  const Case cases[] = {
      {"numbering ticked in the loads plan, Обновить in the plans", "CheckBox1", &PLAN_POL::NumberVectors, 0, 1,
       ChildWindowId::ModPlanReak, ChildWindowId::ModPLanPol},
      {"numbering cleared in the plans, Обновить in the loads plan", "CheckBox1", &PLAN_POL::NumberVectors, 0, 1,
       ChildWindowId::ModPLanPol, ChildWindowId::ModPlanReak},
      {"numbering ticked in the structure, Обновить in the loads plan", "CheckBox1", &PLAN_POL::NumberVectors, 0, 1,
       ChildWindowId::StrVM, ChildWindowId::ModPlanReak},
      {"the grid ticked in the structure, Обновить in the plans", "CheckBox2", &PLAN_POL::GridAxes, 2, 3,
       ChildWindowId::StrVM, ChildWindowId::ModPLanPol},
      {"the grid cleared in the loads plan, Обновить in the structure", "CheckBox2", &PLAN_POL::GridAxes, 2, 3,
       ChildWindowId::ModPlanReak, ChildWindowId::StrVM},
      {"photo chosen in the plans, Обновить in the structure", "RadioButton5", &PLAN_POL::OverlayMode, 1, 0,
       ChildWindowId::ModPLanPol, ChildWindowId::StrVM, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto control = [&](ChildWindowId id) {
      auto* button = windowOf(id)->findChild<QAbstractButton*>(c.control);
      EXPECT_NE(button, nullptr);
      return button;
    };
    QAbstractButton* clicked = control(c.madeIn);
    ASSERT_NE(clicked, nullptr);
    // A check box changes its tick; a radio button is chosen.
    const bool want = clicked->isCheckable() && !clicked->autoExclusive() ? !clicked->isChecked() : true;
    const std::vector<QImage> before = Refreshed(windows);
    QTest::mouseClick(clicked, Qt::LeftButton, {}, QPoint(6, clicked->height() / 2));
    ProcessPendingEvents();
    ASSERT_EQ(clicked->isChecked(), want);
    QTest::mouseClick(windowOf(c.refreshedIn)->Button_ReView, Qt::LeftButton);
    ProcessPendingEvents();
    const std::vector<QImage> followed = Pictures(windows);
    const std::vector<QImage> refreshed = Refreshed(windows);
    EXPECT_EQ(Model().PlanOptions.*c.field, want ? c.on : c.off);
    for (std::size_t i = 0; i < windows.size(); ++i) {
      SCOPED_TRACE(windows[i]->objectName().toStdString());
      EXPECT_EQ(control(ids[i])->isChecked(), want) << "the panel shows another setting";
      EXPECT_TRUE(followed[i] == refreshed[i]) << "the picture is not the one a Refresh draws";
      if (ids[i] != ChildWindowId::ModPlanReak || c.loadsPlanShowsIt) {
        EXPECT_TRUE(followed[i] != before[i]) << "the picture did not change";
      }
    }
  }
}

// The vectors in use typed into one plan window's list are the program's one list: the other
// plan windows' lists show it after the user's next action, and a list typed there and not yet
// left stays as typed.
TEST_F(PicturesFollowTheModel, PlanWindowsListTheVectorsTypedInAnother) {
  const std::vector<TPlanWindow*> windows = OpenPlanWindows();
  ASSERT_EQ(std::count(windows.begin(), windows.end(), nullptr), 0);
  TPlanWindow* plans = windows[0];
  QTest::mouseClick(plans->RadioButton4, Qt::LeftButton, {}, QPoint(6, plans->RadioButton4->height() / 2));
  ProcessPendingEvents();
  TypeInto(plans->List_vec, "1 3", plans->Button_ReView);
  QTest::mouseClick(plans->Button_ReView, Qt::LeftButton);
  ProcessPendingEvents();
  EXPECT_EQ(Main().Document().Model.ActiveVectorCount, 2);
  for (TPlanWindow* w : windows)
    EXPECT_EQ(w->List_vec->Text(), plans->List_vec->Text()) << w->objectName().toStdString();
  // Typed into the loads plan and not left, while the user acts in the structure.
  windows[2]->List_vec->SetText("2");
  QTest::mouseClick(windows[1]->Button_ReView, Qt::LeftButton);
  ProcessPendingEvents();
  EXPECT_EQ(windows[2]->List_vec->Text(), "2");
}

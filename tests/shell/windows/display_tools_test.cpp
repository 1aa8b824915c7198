// The three display dialogs opened from a caller's toggle button: what each takes from its
// controls and where it goes in config.ini, the caller's refresh, the point selection, and a
// caller that closes while its dialog stays open.
#include <QApplication>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "model/config_ini.h"
#include "model/model_document.h"
#include "model/program_settings.h"
#include "platform/input_controls.h"
#include "platform/speed_button.h"
#include "platform/text_controls.h"
#include "platform/text_fit.h"
#include "shell/windows/display_tools.h"
#include "shell/windows/force_tools.h"
#include "shell/windows/legend.h"
#include "shell/windows/points_tools.h"
#include "shell_test_support.h"
#include "tests/support/window_layers.h"

namespace fs = std::filesystem;

namespace {

// A window that opens the dialogs: its three toggle buttons and a count of its refreshes.
class StubCaller : public MdiChildForm, public DisplayToolsCaller {
 public:
  // The flag is a pointer to a ProgramState member, so one stub can stand in for different
  // windows: it sets that member to 1 while it lives, and the destructor sets it back to 0.
  StubCaller(MdiFrame* frame, ProgramState& state, WindowFlag flag)
      : MdiChildForm(frame, "caller"), state_(state), flag_(flag) {
    state_.*flag_ = 1;
    legend_ = new SpeedButton(this);
    points_ = new SpeedButton(this);
    force_ = new SpeedButton(this);
    // Because group_ starts at 0 and is raised before use, the buttons get groups 1, 2 and 3; no
    // two share a group.
    for (SpeedButton* b : {legend_, points_, force_}) b->SetGroupIndex(++group_);
  }
  ~StubCaller() override { state_.*flag_ = 0; }
  // Counts through a pointer into the fixture, so the total can still be read after the caller is
  // deleted. The pointer must be set before a refresh arrives, which Caller() does.
  void Button_ReViewClick() override { ++*refreshes; }
  SpeedButton* LegendButton() const override { return legend_; }
  SpeedButton* PointsButton() const override { return points_; }
  SpeedButton* ForceToolsButton() const override { return force_; }
  int* refreshes = nullptr;

 private:
  ProgramState& state_;
  // Applied with .* to state_, so it selects a field and holds no value of its own.
  WindowFlag flag_;
  SpeedButton *legend_, *points_, *force_;
  int group_ = 0;
};

}  // namespace

class DisplayToolsTest : public ModelFolderTest {
 protected:
  void TearDown() override {
    // The list is filled before the first delete, so the three lookups in State() finish while the
    // dialogs still exist. A dialog that is not open gives null, which delete accepts. The dialogs
    // go before the caller they were opened from.
    for (QWidget* w : {static_cast<QWidget*>(LegendForm(State())), static_cast<QWidget*>(PointsToolsForm(State())),
                       static_cast<QWidget*>(ForceToolsForm(State()))})
      delete w;
    // Null when a test has already deleted its caller, and then this does nothing.
    delete caller_;
    ProcessPendingEvents();
    ModelFolderTest::TearDown();
  }

  // A caller of code `code` whose window-open flag is `flag`.
  StubCaller& Caller(int code, WindowFlag flag) {
    // caller_ and code_ describe the latest caller only; Binding() reads both, so a test calls
    // this before it presses a button.
    caller_ = new StubCaller(&Main(), State(), flag);
    caller_->refreshes = &refreshes_;
    code_ = code;
    return *caller_;
  }
  // Built afresh at each call from the current caller_ and code_; it carries raw pointers and does
  // not keep the caller alive.
  DisplayToolsBinding Binding() { return {code_, &Doc(), &Main().Program(), caller_, &State()}; }
  void Press(SpeedButton* b, void (*toggle)(SpeedButton*, const DisplayToolsBinding&)) {
    // The lambda asks for the binding when the click comes, not when the handler is set. A real
    // mouse click then takes the same route as a user's.
    b->OnClick = [this, b, toggle] { toggle(b, Binding()); };
    QTest::mouseClick(b, Qt::LeftButton);
    ProcessPendingEvents();
  }

  // Must be null once the object is gone, because TearDown deletes whatever it points to.
  StubCaller* caller_ = nullptr;
  int code_ = 0;
  int refreshes_ = 0;
};

TEST_F(DisplayToolsTest, LegendRefreshesItsCallerAndSaveReachesConfigIni) {
  StubCaller& plans = Caller(kCallerPositionPlans, &ProgramState::ModPLanPolOpen);
  Press(plans.LegendButton(), &LegendButtonClick);
  TLegend* legend = LegendForm(State());
  ASSERT_NE(legend, nullptr);
  EXPECT_EQ(legend->objectName(), "TLegend");
  EXPECT_EQ(State().LegendOpen, 1);
  EXPECT_TRUE(legend->Arg_CB->Checked());
  EXPECT_TRUE(legend->RB_Cylinder->isChecked());
  EXPECT_EQ(DescribeClippedTexts(FindClippedTexts(legend)), "");

  // Both choices differ from what the dialog showed on opening: the checked box goes to 0, and the
  // radio button moves from cylinder to spring, stored as 2. Button1 applies them and refreshes
  // the caller once, leaving the dialog open.
  legend->Arg_CB->click();
  legend->RB_Spring->click();
  QTest::mouseClick(legend->Button1, Qt::LeftButton);
  EXPECT_EQ(refreshes_, 1);
  EXPECT_EQ(Doc().Config.CfgShowArguments, 0);
  EXPECT_EQ(Doc().Config.CfgCylinderStyle, 2);

  // This change is made after Button1 was pressed, so it reaches Config through the save button
  // alone.
  legend->Str_Sh_SB->click();
  QTest::mouseClick(legend->CFG_VELT, Qt::LeftButton);
  ProcessPendingEvents();
  EXPECT_EQ(LegendForm(State()), nullptr);
  EXPECT_EQ(State().LegendOpen, 0);
  EXPECT_EQ(refreshes_, 1);  // save redraws nothing
  EXPECT_FALSE(plans.LegendButton()->Down());
  EXPECT_EQ(Doc().Config.CfgStructuralScheme, 1);
  // The next write of config.ini carries them.
  ASSERT_TRUE(Config_ini_wt(Doc().Config, Doc().Series(), 0));
  // The expected lines hold 0, 1 and 2, the values just checked in Config. As all three differ,
  // values written to each other's lines would fail here.
  EXPECT_EQ(ShellTest::ConfigLine(folder_, 29), "0");
  EXPECT_EQ(ShellTest::ConfigLine(folder_, 51), "1");
  EXPECT_EQ(ShellTest::ConfigLine(folder_, 54), "2");
}

// Each display dialog stays above the main window only, without title-bar buttons.
TEST_F(DisplayToolsTest, DialogsStayAboveTheMainWindowOnly) {
  const struct {
    int code;
    WindowFlag flag;
    std::function<SpeedButton*(StubCaller&)> button;
    void (*toggle)(SpeedButton*, const DisplayToolsBinding&);
    // A function rather than a pointer, since the dialog does not exist until the loop has pressed
    // its button.
    std::function<QWidget*()> dialog;
  } cases[] = {
      {kCallerPositionPlans, &ProgramState::ModPLanPolOpen, [](StubCaller& c) { return c.LegendButton(); },
       &LegendButtonClick, [this] { return LegendForm(State()); }},
      {kCallerPositionPlans, &ProgramState::ModPLanPolOpen, [](StubCaller& c) { return c.PointsButton(); },
       &PointsButtonClick, [this] { return PointsToolsForm(State()); }},
      {kForceCallerLoadsPlan, &ProgramState::ModPlanReakOpen, [](StubCaller& c) { return c.ForceToolsButton(); },
       &ForceToolsButtonClick, [this] { return ForceToolsForm(State()); }}};
  // Each case makes its own caller, and the loop closes no dialog; TearDown deletes those still
  // open.
  for (const auto& c : cases) {
    StubCaller& caller = Caller(c.code, c.flag);
    Press(c.button(caller), c.toggle);
    QWidget* dialog = c.dialog();
    EXPECT_TRUE(velt_test::StaysAboveOwnerOnly(dialog, &Main()));
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->windowFlags().testFlag(Qt::WindowCloseButtonHint));
  }
}

TEST_F(DisplayToolsTest, LegendFromTheParametersWindowHasNoRefresh) {
  StubCaller& cfg = Caller(kCallerCFGForm, &ProgramState::CFGFormOpen);
  Press(cfg.LegendButton(), &LegendButtonClick);
  ASSERT_NE(LegendForm(State()), nullptr);
  // With the parameters window's caller code the refresh button is both hidden and disabled, so
  // neither the mouse nor a direct click() can ask this caller to redraw.
  EXPECT_TRUE(LegendForm(State())->Button1->isHidden());
  EXPECT_FALSE(LegendForm(State())->Button1->isEnabled());
}

TEST_F(DisplayToolsTest, PointsSelectionKeepsPointsOneToTwentyAndSaveWritesConfigIni) {
  StubCaller& plans = Caller(kCallerPositionPlans, &ProgramState::ModPLanPolOpen);
  Press(plans.PointsButton(), &PointsButtonClick);
  TPoints_Tools* points = PointsToolsForm(State());
  ASSERT_NE(points, nullptr);
  EXPECT_EQ(points->objectName(), "TPoints_Tools");
  EXPECT_EQ(points->Edit8->Text(), "0");
  EXPECT_EQ(DescribeClippedTexts(FindClippedTexts(points)), "");

  // Mixes commas, a semicolon and spaces as separators. Of the five numbers 25 is dropped, while 0
  // is kept, leaving 3, 20, 7, 0 in the order typed; the field is then rewritten with single
  // spaces.
  points->Edit8->SetText("3, 25; 20 7 0");
  points->CB_SpeedPoint->click();
  QTest::mouseClick(points->Button1, Qt::LeftButton);
  EXPECT_EQ(refreshes_, 1);
  const ProgramSettings& program = Main().Program();
  // The count is asserted first, because the next check reads exactly four entries from the front
  // of the array.
  ASSERT_EQ(program.PointSelectionCount, 4);
  EXPECT_EQ(std::vector<int32_t>(program.PointSelection.begin(), program.PointSelection.begin() + 4),
            (std::vector<int32_t>{3, 20, 7, 0}));
  EXPECT_EQ(points->Edit8->Text(), "3 20 7 0");

  // The velocity scale's spin: the stored scale times 0.9, twice, and a redraw each time.
  points->CSpinButton1DownClick();
  points->CSpinButton1DownClick();
  // One refresh came from Button1 and one from each spin step, which makes 3. The scale goes 1,
  // 0.9, 0.81, compared with a tolerance because 0.9 has no exact binary form.
  EXPECT_EQ(refreshes_, 3);
  EXPECT_NEAR(Doc().Config.CfgPointVelocityScale, 0.81, 1e-12);

  QTest::mouseClick(points->CFG_VELT, Qt::LeftButton);
  ProcessPendingEvents();
  EXPECT_EQ(PointsToolsForm(State()), nullptr);
  EXPECT_FALSE(plans.PointsButton()->Down());
  // Config_ini_wt is not called in this test: the dialog's own save has already written the file,
  // unlike the legend's, which changes Config and leaves the writing to a later call.
  EXPECT_EQ(ShellTest::ConfigLine(folder_, 43), "0");
  EXPECT_EQ(ShellTest::ConfigLine(folder_, 40), "1");
}

TEST_F(DisplayToolsTest, ForceToolsRefusesABadVectorNumberAndTakesTheRest) {
  StubCaller& cfg = Caller(kForceCallerCFGForm, &ProgramState::CFGFormOpen);
  // Starts from 0 so that the click on CheckBoxF must turn it into 1, whatever the model's default
  // is.
  Doc().Config.CfgShowForces = 0;
  Press(cfg.ForceToolsButton(), &ForceToolsButtonClick);
  TForce_Tools* force = ForceToolsForm(State());
  ASSERT_NE(force, nullptr);
  EXPECT_EQ(force->objectName(), "TForce_Tools");
  EXPECT_EQ(DescribeClippedTexts(FindClippedTexts(force)), "");
  force->CheckBoxF->click();
  force->Edit7->SetText("x2");
  force->Edit8->SetText("2,5");
  // The answer is queued before the click because the message is raised, and answered, during it.
  DialogScript::Push(DialogAnswer::Ok());
  QTest::mouseClick(force->CFG_VELT, Qt::LeftButton);
  ProcessPendingEvents();
  EXPECT_EQ(DialogScript::Asked().size(), 1u);
  ASSERT_NE(ForceToolsForm(State()), nullptr);  // stays open
  // The refused "x2" does not undo the rest: the check box's value is already in Config although
  // the dialog stayed open.
  EXPECT_EQ(Doc().Config.CfgShowForces, 1);

  force->Edit7->SetText("3");
  QTest::mouseClick(force->CFG_VELT, Qt::LeftButton);
  ProcessPendingEvents();
  EXPECT_EQ(ForceToolsForm(State()), nullptr);
  EXPECT_EQ(Doc().Config.CfgHodographVector, 3);
  // The text "2,5" was typed with a decimal comma and is stored as 2.5.
  EXPECT_DOUBLE_EQ(Doc().Config.CfgForceScale, 2.5);
  EXPECT_FALSE(cfg.ForceToolsButton()->Down());
  ASSERT_TRUE(Config_ini_wt(Doc().Config, Doc().Series(), 0));
  EXPECT_EQ(ShellTest::ConfigLine(folder_, 15), "1");
  EXPECT_EQ(ShellTest::ConfigLine(folder_, 20), "3");
}

// Each dialog with its refresh (if any) and its close, for a caller that is gone.
struct GoneCallerCase {
  const char* name;
  int code;
  WindowFlag flag;
  std::function<SpeedButton*(StubCaller&)> button;
  void (*toggle)(SpeedButton*, const DisplayToolsBinding&);
  // May be empty, as in the force row, which passes nullptr; the loop tests it before calling.
  std::function<void()> refresh;
  std::function<void()> close;
};

TEST_F(DisplayToolsTest, DialogsLeaveACallerThatHasClosedAlone) {
  const std::vector<GoneCallerCase> cases = {
      {"legend", kCallerStrVM, &ProgramState::StrVMOpen, [](StubCaller& c) { return c.LegendButton(); },
       &LegendButtonClick, [this] { QTest::mouseClick(LegendForm(State())->Button1, Qt::LeftButton); },
       [this] { QTest::mouseClick(LegendForm(State())->Esc_arg, Qt::LeftButton); }},
      {"points", kCallerPositionPlans, &ProgramState::ModPLanPolOpen, [](StubCaller& c) { return c.PointsButton(); },
       &PointsButtonClick, [this] { QTest::mouseClick(PointsToolsForm(State())->Button1, Qt::LeftButton); },
       [this] { QTest::mouseClick(PointsToolsForm(State())->CFG_VELT, Qt::LeftButton); }},
      {"force", kForceCallerLoadsPlan, &ProgramState::ModPlanReakOpen,
       [](StubCaller& c) { return c.ForceToolsButton(); }, &ForceToolsButtonClick, nullptr,
       [this] { QTest::mouseClick(ForceToolsForm(State())->Esc_arg, Qt::LeftButton); }},
  };
  for (const GoneCallerCase& c : cases) {
    SCOPED_TRACE(c.name);
    StubCaller& caller = Caller(c.code, c.flag);
    Press(c.button(caller), c.toggle);
    // The toggle button is a child of the caller and dies with it, so the binding given to the
    // dialog now names two destroyed objects. Refresh and close must therefore touch neither.
    delete caller_;  // the caller closes; its dialog stays open
    caller_ = nullptr;
    ProcessPendingEvents();
    // Cleared by the stub's destructor, which shows that the program state no longer counts this
    // window as open.
    EXPECT_EQ(State().*c.flag, 0);
    // Compared with its own earlier value, so the check holds whatever the previous cases added to
    // the shared counter.
    const int before = refreshes_;
    if (c.refresh) c.refresh();
    EXPECT_EQ(refreshes_, before);
    c.close();
    ProcessPendingEvents();
    // The sum covers all three dialogs, so each case also leaves none open for the next one.
    EXPECT_EQ(State().LegendOpen + State().PointsToolsOpen + State().ForceToolsOpen, 0);
  }
}

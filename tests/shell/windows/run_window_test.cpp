// The run window over stand-in windows that record what they are asked to draw: frame by
// frame forward and back over the example four-bar's 37 positions (the model standing at the
// position shown), the fixed order of the redraw, a period, continuous play and its stop, Esc,
// and the window's width for its caption.
#include <QApplication>
#include <QKeyEvent>
#include <QTest>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/tracks.h"
#include "model/model_folder.h"
#include "platform/forms.h"
#include "platform/speed_button.h"
#include "platform/text_controls.h"
#include "platform/text_fit.h"
#include "shell/windows/all_run_form.h"
#include "shell/windows/run_order.h"
#include "shell_test_support.h"
#include "tests/support/model_state.h"
#include "tests/support/window_layers.h"

namespace fs = std::filesystem;

namespace {

// What the stand-ins were asked: "<window>:<mode>@<position>".
std::vector<std::string> Log;

class StubWindow : public MdiChildForm, public ModelBound, public RunPanelDrawer {
 public:
  StubWindow(MdiFrame* frame, std::string name) : MdiChildForm(frame, name), name_(std::move(name)) {}
  void BindModel(const OpenRequest& r) override { doc_ = r.document; }
  void RunPanelDraw(int mode) override {
    Log.push_back(name_ + ":" + std::to_string(mode) + "@" + std::to_string(doc_->Model.CurrentPosition));
    // A window may move the position while it draws; the run window puts it back.
    doc_->Model.CurrentPosition = 999;
    if (OnDraw) OnDraw();
  }
  std::function<void()> OnDraw;

 private:
  std::string name_;
  ModelDocument* doc_ = nullptr;
};

}  // namespace

class RunWindowTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    Log.clear();
    Main().show();
    const fs::path folder = home_ / "four_bar";
    fs::copy(fs::path(VELT_SOURCE_DIR) / "examples" / "four_bar", folder, fs::copy_options::recursive);
    std::string error;
    ASSERT_TRUE(velt_test::OpenModel(Main().Document(), folder.string(), &error)) << error;
    ASSERT_EQ(Main().Document().Model.PositionCount, 37);
    Main().Document().Config.CfgPlayDelayMs = 0;
  }

  void TearDown() override {
    if (State().ALLRUNFormOpen) Main().StopRunWindow();
    ProcessPendingEvents();
    ShellTest::TearDown();
  }

  StubWindow* Open(ChildWindowId id, const std::string& name) {
    StubWindow* made = nullptr;
    RegisterWindowFactory(id, [&made, name](const OpenRequest& r) -> QWidget* {
      made = new StubWindow(r.frame, name);
      return made;
    });
    Main().RefreshCommands();
    Main().OpenClick(id);
    ProcessPendingEvents();
    return made;
  }

  TALL_RUN_form& StartRun(const char* button) {
    QTest::mouseClick(Main().Button(button), Qt::LeftButton);
    ProcessPendingEvents();
    auto* run = dynamic_cast<TALL_RUN_form*>(OpenWindow(ChildWindowId::ALLRUNForm));
    EXPECT_NE(run, nullptr);
    return *run;
  }

  // Positions drawn by the plans stand-in, in order.
  static std::vector<int> Positions() {
    std::vector<int> out;
    for (const std::string& s : Log)
      if (s.rfind("plans:", 0) == 0) out.push_back(std::stoi(s.substr(s.find('@') + 1)));
    return out;
  }
};

TEST_F(RunWindowTest, FrameByFrameGoesOnceRoundAndStartsAgain) {
  Open(ChildWindowId::ModPLanPol, "plans");
  TALL_RUN_form& run = StartRun("Discreetly");
  EXPECT_EQ(run.objectName(), "TALL_RUN_form");
  for (int i = 0; i < 38; ++i) QTest::mouseClick(run.RUN_VELT_btn, Qt::LeftButton);
  std::vector<int> expected;
  for (int p = 0; p <= 36; ++p) expected.push_back(p);
  expected.push_back(0);
  EXPECT_EQ(Positions(), expected);
  EXPECT_EQ(run.PositionText->Caption(), "Положение №0     ");
  EXPECT_EQ(Main().Document().Model.CurrentPosition, 0);
}

// Each command moves, then shows: the model stands at the position the window names and the
// windows drew, and a reversal shows the position next to the one shown, at once. The stop
// takes the model back to position 0 and the position's text from the status bar.
TEST_F(RunWindowTest, TheModelStandsAtThePositionTheWindowShows) {
  struct Case {
    const char* what;
    const char* presses;  // f forward, b back
    std::vector<int> shown;
  };
  const Case cases[] = {
      {"forward", "fff", {0, 1, 2}},
      {"back from the start", "bbb", {0, 36, 35}},
      {"forward, then back", "ffffbbb", {0, 1, 2, 3, 2, 1, 0}},
      {"back, then forward", "fbbbff", {0, 36, 35, 34, 35, 36}},
      {"on past the last", "fbff", {0, 36, 0, 1}},
  };
  for (const Case& c : cases) {
    Log.clear();
    Open(ChildWindowId::ModPLanPol, "plans");
    TALL_RUN_form& run = StartRun("Discreetly");
    QPointer<TALL_RUN_form> alive(&run);
    for (const char* k = c.presses; *k; ++k) {
      QTest::mouseClick(*k == 'f' ? run.RUN_VELT_btn : run.Button1, Qt::LeftButton);
      const int p = Positions().back();
      EXPECT_EQ(run.PositionText->Caption(), "Положение №" + std::to_string(p) + "     ") << c.what;
      EXPECT_EQ(Main().Document().Model.CurrentPosition, p) << c.what;
    }
    EXPECT_EQ(Positions(), c.shown) << c.what;
    EXPECT_EQ(Main().StatusText(0), run.PositionText->Caption()) << c.what;
    // Stopped, the model stands at position 0, and the status bar no longer names the
    // position shown last.
    QTest::mouseClick(run.Esc_arg, Qt::LeftButton);
    for (int guard = 0; guard < 100 && alive; ++guard) QTest::qWait(1);
    ASSERT_FALSE(alive) << c.what;
    EXPECT_EQ(Main().Document().Model.CurrentPosition, 0) << c.what;
    EXPECT_EQ(Main().StatusText(0), "") << c.what;
  }
}

// The run window stays above the main window, not above other programs, and shows only a
// minimise button.
TEST_F(RunWindowTest, StaysAboveTheMainWindowOnly) {
  TALL_RUN_form& run = StartRun("Discreetly");
  EXPECT_TRUE(velt_test::StaysAboveOwnerOnly(&run, &Main()));
  EXPECT_TRUE(run.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(run.windowFlags().testFlag(Qt::WindowCloseButtonHint));
}

TEST_F(RunWindowTest, BackFromTheFirstPositionGoesToTheLast) {
  Open(ChildWindowId::ModPLanPol, "plans");
  TALL_RUN_form& run = StartRun("Discreetly");
  for (int i = 0; i < 3; ++i) QTest::mouseClick(run.Button1, Qt::LeftButton);
  EXPECT_EQ(Positions(), (std::vector<int>{0, 36, 35}));
}

TEST_F(RunWindowTest, WindowsAreDrawnInTheFixedOrderWithTheirModes) {
  // Opened in another order than the one they are drawn in.
  Open(ChildWindowId::StrVM, "structure");
  Open(ChildWindowId::ModDin2, "dynamics");
  Open(ChildWindowId::ModPLanPol, "plans");
  Open(ChildWindowId::KinemMod, "editor");
  TALL_RUN_form& run = StartRun("Discreetly");
  QTest::mouseClick(run.RUN_VELT_btn, Qt::LeftButton);
  EXPECT_EQ(Log, (std::vector<std::string>{"editor:1@0", "plans:1@0", "dynamics:0@0", "structure:1@0"}));

  // A window closed between two commands is skipped.
  Log.clear();
  dynamic_cast<MdiChildForm*>(OpenWindow(ChildWindowId::ModDin2))->Close();
  ProcessPendingEvents();
  QTest::mouseClick(run.RUN_VELT_btn, Qt::LeftButton);
  EXPECT_EQ(Log, (std::vector<std::string>{"editor:1@1", "plans:1@1", "structure:1@1"}));
}

// A period forward or back draws every position; between two events and after its end the
// model stays on the position solved and named last.
TEST_F(RunWindowTest, PeriodDrawsEveryPositionAndStaysOnTheLastOneShown) {
  StubWindow* plans = Open(ChildWindowId::ModPLanPol, "plans");
  TALL_RUN_form& run = StartRun("Period");
  for (const bool forward : {true, false}) {
    Log.clear();
    Main().Document().Model.CurrentPosition = 5;
    bool sawSolvedPosition = true;
    int lastDrawn = -1;
    plans->OnDraw = [&] { lastDrawn = static_cast<int>(Positions().back()); };
    QTest::mouseClick(forward ? run.RUN_VELT_btn : run.Button1, Qt::LeftButton);
    for (int guard = 0; guard < 2000 && run.Playing(); ++guard) {
      QTest::qWait(1);
      if (run.Playing() && Main().Document().Model.CurrentPosition != lastDrawn) sawSolvedPosition = false;
    }
    EXPECT_FALSE(run.Playing());
    EXPECT_TRUE(sawSolvedPosition);
    std::vector<int> expected;
    for (int p = 0; p <= 36; ++p) expected.push_back(forward ? p : 36 - p);
    EXPECT_EQ(Positions(), expected);
    const int last = forward ? 36 : 0;
    EXPECT_EQ(Main().Document().Model.CurrentPosition, last);
    EXPECT_EQ(run.PositionText->Caption(), "Положение №" + std::to_string(last) + "     ");
  }
}

TEST_F(RunWindowTest, StopDuringContinuousPlayActsWithinOnePosition) {
  StubWindow* plans = Open(ChildWindowId::ModPLanPol, "plans");
  TALL_RUN_form& run = StartRun("Continuously");
  QPointer<TALL_RUN_form> alive(&run);
  int drawsAtStop = -1;
  plans->OnDraw = [&] {
    if (Log.size() == 40 && drawsAtStop < 0) {
      drawsAtStop = static_cast<int>(Log.size());
      // The user presses the stop button while a position is being drawn.
      QMetaObject::invokeMethod(
          alive.data()->Esc_arg, [&] { QTest::mouseClick(alive->Esc_arg, Qt::LeftButton); }, Qt::QueuedConnection);
    }
  };
  QTest::mouseClick(run.RUN_VELT_btn, Qt::LeftButton);
  for (int guard = 0; guard < 3000 && alive; ++guard) QTest::qWait(1);
  ASSERT_FALSE(alive) << "still playing after " << Log.size() << " positions";
  ASSERT_GT(drawsAtStop, 0);
  EXPECT_LE(static_cast<int>(Log.size()) - drawsAtStop, 1);
  // The second period ran with the tracks left alone, and the stop ends it all.
  EXPECT_EQ(Positions()[37], 0);
  EXPECT_EQ(ContinuousPlayActive(Main().Document()), 0);
  EXPECT_EQ(State().ALLRUNFormOpen, 0);
  EXPECT_EQ(State().PlayState, 0);
  EXPECT_FALSE(Main().Button("Continuously")->Down());
  EXPECT_EQ(Main().Document().Model.CurrentPosition, 0);
}

TEST_F(RunWindowTest, EscapeStopsContinuousPlay) {
  Open(ChildWindowId::ModPLanPol, "plans");
  TALL_RUN_form& run = StartRun("Continuously");
  QPointer<TALL_RUN_form> alive(&run);
  QTest::mouseClick(run.RUN_VELT_btn, Qt::LeftButton);
  for (int guard = 0; guard < 1000 && Log.size() < 5; ++guard) QTest::qWait(1);
  EXPECT_EQ(ContinuousPlayActive(Main().Document()), 1);
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(&run, &esc);
  const std::size_t drawn = Log.size();
  for (int guard = 0; guard < 100 && alive; ++guard) QTest::qWait(1);
  EXPECT_FALSE(alive);
  EXPECT_EQ(Log.size(), drawn);
  EXPECT_EQ(ContinuousPlayActive(Main().Document()), 0);
}

// Each mode's caption shows whole in the title bar, in Russian and in English, and the
// buttons below keep their texts whole.
TEST_F(RunWindowTest, TheWindowIsWideEnoughForItsCaptionInEitherLanguage) {
  for (const int language : {0, 1}) {
    State().LangEnglish = language;
    for (const char* button : {"Discreetly", "Period", "Continuously"}) {
      TALL_RUN_form& run = StartRun(button);
      QPointer<TALL_RUN_form> alive(&run);
      EXPECT_GE(run.width(), WidthForTitle(&run, run.windowTitle()))
          << run.windowTitle().toStdString() << " in a window " << run.width() << " wide";
      EXPECT_GE(run.width(), 273);
      EXPECT_EQ(run.height(), 77);
      const auto clipped = FindClippedTexts(&run);
      EXPECT_TRUE(clipped.empty()) << DescribeClippedTexts(clipped);
      Main().StopRunWindow();
      for (int guard = 0; guard < 100 && alive; ++guard) QTest::qWait(1);
      ASSERT_FALSE(alive);
    }
  }
  State().LangEnglish = 0;
}

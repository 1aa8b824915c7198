// "Закрыть всё" and the model save ("Записать") with every kind of window of the frame open,
// each opened from its command: the calculation modules' windows, the settings windows that only
// their own buttons close, the help windows and a display dialog that stay on top, input and
// output windows. Close-all leaves nothing of the frame and clears every window-open flag,
// except the run window's: a run ends only by its own stop. The save leaves every window open.
#include <QTest>

#include <filesystem>
#include <string>

#include "graphs/windows/register_graph_windows.h"
#include "input/windows/register_input_windows.h"
#include "module_window_support.h"
#include "platform/forms.h"
#include "platform/speed_button.h"
#include "shell/windows/all_run_form.h"
#include "shell/windows/cfg_form.h"

namespace {

namespace fs = std::filesystem;

// The windows of the frame that are still there: MDI children and windows that stay on top.
std::string WindowsLeft(TVELT_main& main) {
  std::string left;
  for (int i = 0; i < main.ChildCount(); ++i) left += main.Child(i)->objectName().toStdString() + " ";
  for (ToolWindow* w : main.findChildren<ToolWindow*>(Qt::FindDirectChildrenOnly))
    left += w->objectName().toStdString() + "(" + w->Caption() + ") ";
  return left;
}

class CloseAllTest : public ModuleWindowTest {
 protected:
  // The example four-bar with a window of every kind open, and the run window.
  void OpenEveryKindOfWindow() {
    RegisterInputWindows();
    RegisterGraphWindows();
    OpenExample("four_bar");
    Main().show();
    Main().RefreshCommands();
    for (const char* item :
         {"Law_DVS", "Law_L14", "Law_DVS1", "Law_Compress", "Analiz_din", "Vvod_ed_izm", "Vvod_tek_dop", "Color_conf",
          "Print_conf", "Avtor_name", "HELP_All", "HELP1", "Vvod_Arg", "Vvod_Kinem_Mod", "Z_V", "Param_calk"}) {
      Main().Item(item)->Click();
      Settle();
    }
    // The modules whose commands the main window keeps switched off, through their handlers.
    Main().OpenClick(ChildWindowId::RchForm);
    Main().OpenClick(ChildWindowId::PrnFormN14);
    // A display dialog of the calculation parameters window, and the run window.
    auto* cfg = dynamic_cast<TCFG_form*>(OpenWindow(ChildWindowId::CFGForm));
    ASSERT_NE(cfg, nullptr);
    QTest::mouseClick(cfg->LegendButton(), Qt::LeftButton);
    QTest::mouseClick(Main().Button("Discreetly"), Qt::LeftButton);
    Settle();
    for (ChildWindowId id : kEveryKind)
      ASSERT_EQ(State().*WindowInfo(id).flag, 1) << WindowInfo(id).className << " did not open";
    ASSERT_EQ(State().LegendOpen, 1);
    ASSERT_TRUE(Main().Button("Arg_Model")->Down());
  }

  static constexpr ChildWindowId kEveryKind[] = {
      ChildWindowId::DVSForm,    ChildWindowId::Law14Form, ChildWindowId::DVSForm1,    ChildWindowId::CompressorForm,
      ChildWindowId::ADINForm,   ChildWindowId::RchForm,   ChildWindowId::PrnFormN14,  ChildWindowId::EdIzmForm,
      ChildWindowId::TekDopForm, ChildWindowId::ColorVC,   ChildWindowId::DateNVvod,   ChildWindowId::DateNVvod0,
      ChildWindowId::FormHelp1,  ChildWindowId::FormHelp2, ChildWindowId::ArgumentMod, ChildWindowId::KinemMod,
      ChildWindowId::ModZV,      ChildWindowId::CFGForm,   ChildWindowId::ALLRUNForm};
};

TEST_F(CloseAllTest, ClosesEveryWindowOfTheFrameAndClearsTheirFlags) {
  ASSERT_NO_FATAL_FAILURE(OpenEveryKindOfWindow());

  Main().Item("CloseAll")->Click();
  Settle();

  auto* run = dynamic_cast<ToolWindow*>(OpenWindow(ChildWindowId::ALLRUNForm));
  ASSERT_NE(run, nullptr) << "the run window was closed";
  EXPECT_EQ(WindowsLeft(Main()), "TALL_RUN_form(" + run->Caption() + ") ");
  EXPECT_EQ(State().ALLRUNFormOpen, 1);
  EXPECT_TRUE(Main().Button("Discreetly")->Down());
  for (int i = 0; i < static_cast<int>(ChildWindowId::Count); ++i) {
    const ChildWindowInfo& info = WindowInfo(static_cast<ChildWindowId>(i));
    if (info.id == ChildWindowId::ALLRUNForm) continue;
    EXPECT_EQ(State().*info.flag, 0) << info.className;
    EXPECT_EQ(OpenWindow(info.id), nullptr) << info.className;
  }
  EXPECT_EQ(State().LegendOpen, 0);
  EXPECT_FALSE(Main().Button("Arg_Model")->Down());
  EXPECT_FALSE(Main().Button("Kin_Model")->Down());
  // Nothing was asked or reported on the way.
  EXPECT_EQ(DialogScript::Asked().size(), 0u);

  // Each command opens a fresh window again.
  Main().Item("Law_DVS")->Click();
  Settle();
  EXPECT_EQ(State().DVSFormOpen, 1);
  EXPECT_NE(OpenWindow(ChildWindowId::DVSForm), nullptr);
  Main().StopRunWindow();
  Settle();
}

// The model is written, and every window stays as it was, the run window and its run too.
TEST_F(CloseAllTest, TheModelSaveKeepsEveryWindowOpen) {
  ASSERT_NO_FATAL_FAILURE(OpenEveryKindOfWindow());
  auto* run = dynamic_cast<TALL_RUN_form*>(OpenWindow(ChildWindowId::ALLRUNForm));
  ASSERT_NE(run, nullptr);
  for (int k = 0; k < 4; ++k) QTest::mouseClick(run->RUN_VELT_btn, Qt::LeftButton);
  Settle();
  const std::string before = WindowsLeft(Main());
  const fs::path vlt = Doc().PathOf("four_bar.vlt");
  fs::remove(vlt);

  Main().Item("Save_file_VLT")->Click();
  Settle();

  EXPECT_TRUE(fs::exists(vlt)) << "the model was not written";
  EXPECT_EQ(Main().StatusText(0), LangText(0, 4));
  EXPECT_EQ(WindowsLeft(Main()), before);
  for (ChildWindowId id : kEveryKind) EXPECT_EQ(State().*WindowInfo(id).flag, 1) << WindowInfo(id).className;
  EXPECT_EQ(State().LegendOpen, 1);
  EXPECT_TRUE(Main().Button("Arg_Model")->Down());
  EXPECT_TRUE(Main().Button("Z_v0")->Down());
  // The model still stands where the run shows, as the saved model does.
  EXPECT_EQ(run->PositionText->Caption(), "Положение №3     ");
  auto saved = velt_test::NewDocument();
  std::string error;
  ASSERT_TRUE(velt_test::OpenModel(*saved, Doc().Folder().string(), &error)) << error;
  EXPECT_EQ(saved->Model.CurrentPosition, 3);
  EXPECT_EQ(DialogScript::Asked().size(), 0u);
  Main().StopRunWindow();
  Settle();
}

}  // namespace

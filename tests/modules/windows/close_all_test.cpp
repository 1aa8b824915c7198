// "Закрыть всё" with every kind of window of the frame open, each opened from its command: the
// calculation modules' windows, the settings windows that only their own buttons close, the
// help windows and a display dialog that stay on top, and input windows. Nothing of the frame
// is left and every window-open flag is cleared, except the run window's: a run ends only by
// its own stop.
#include <QTest>

#include <string>

#include "input/windows/register_input_windows.h"
#include "module_window_support.h"
#include "platform/forms.h"
#include "platform/speed_button.h"
#include "shell/windows/all_run_form.h"
#include "shell/windows/cfg_form.h"

namespace {

using CloseAllTest = ModuleWindowTest;

// The windows of the frame that are still there: MDI children and windows that stay on top.
std::string WindowsLeft(TVELT_main& main) {
  std::string left;
  for (int i = 0; i < main.ChildCount(); ++i) left += main.Child(i)->objectName().toStdString() + " ";
  for (ToolWindow* w : main.findChildren<ToolWindow*>(Qt::FindDirectChildrenOnly))
    left += w->objectName().toStdString() + "(" + w->Caption() + ") ";
  return left;
}

TEST_F(CloseAllTest, ClosesEveryWindowOfTheFrameAndClearsTheirFlags) {
  RegisterInputWindows();
  OpenExample("four_bar");
  Main().show();
  Main().RefreshCommands();
  for (const char* item :
       {"Law_DVS", "Law_L14", "Law_DVS1", "Law_Compress", "Analiz_din", "Vvod_ed_izm", "Vvod_tek_dop", "Color_conf",
        "Print_conf", "Avtor_name", "HELP_All", "HELP1", "Vvod_Arg", "Vvod_Kinem_Mod", "Param_calk"}) {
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
  for (ChildWindowId id :
       {ChildWindowId::DVSForm, ChildWindowId::Law14Form, ChildWindowId::DVSForm1, ChildWindowId::CompressorForm,
        ChildWindowId::ADINForm, ChildWindowId::RchForm, ChildWindowId::PrnFormN14, ChildWindowId::EdIzmForm,
        ChildWindowId::TekDopForm, ChildWindowId::ColorVC, ChildWindowId::DateNVvod, ChildWindowId::DateNVvod0,
        ChildWindowId::FormHelp1, ChildWindowId::FormHelp2, ChildWindowId::ArgumentMod, ChildWindowId::KinemMod,
        ChildWindowId::CFGForm, ChildWindowId::ALLRUNForm})
    ASSERT_EQ(State().*WindowInfo(id).flag, 1) << WindowInfo(id).className << " did not open";
  ASSERT_EQ(State().LegendOpen, 1);
  ASSERT_TRUE(Main().Button("Arg_Model")->Down());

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

}  // namespace

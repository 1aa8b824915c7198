// The calculation parameters window, opened from its menu item: a field that cannot be taken
// stops the save before anything is applied, save takes every field (the picture path typed
// without the "..." button too) and writes config.ini, and close-all closes it as its cancel.
#include <QApplication>
#include <QMdiSubWindow>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <string>

#include "model/config_ini.h"
#include "model/model_document.h"
#include "model/model_folder.h"
#include "platform/dialogs.h"
#include "platform/input_controls.h"
#include "platform/main_menu.h"
#include "platform/speed_button.h"
#include "platform/text_controls.h"
#include "platform/text_fit.h"
#include "shell/windows/cfg_form.h"
#include "shell_test_support.h"

namespace fs = std::filesystem;

class CfgFormTest : public ModelFolderTest {
 protected:
  TCFG_form& OpenCfg() {
    Main().RefreshCommands();
    Main().Item("Param_calk")->Click();
    ProcessPendingEvents();
    auto* w = dynamic_cast<TCFG_form*>(OpenWindow(ChildWindowId::CFGForm));
    EXPECT_NE(w, nullptr);
    return *w;
  }
};

TEST_F(CfgFormTest, BadDelayAppliesNothingAndPointsAtTheField) {
  TCFG_form& w = OpenCfg();
  EXPECT_EQ(w.objectName(), "TCFG_form");
  EXPECT_EQ(DescribeClippedTexts(FindClippedTexts(&w)), "");
  Doc().Model.DerivMethod = 0;
  w.RadioGroup1->Item(1)->click();
  w.Fix_In->click();
  w.Edit1->SetText("12a");
  DialogScript::Push(DialogAnswer::Ok());
  QTest::mouseClick(w.CFG_VELT, Qt::LeftButton);
  ProcessPendingEvents();
  EXPECT_EQ(DialogScript::Asked().size(), 1u);
  EXPECT_EQ(OpenWindow(ChildWindowId::CFGForm), &w);  // stays open
  EXPECT_EQ(QApplication::focusWidget(), w.Edit1);
  EXPECT_EQ(Doc().Model.DerivMethod, 0);  // nothing applied
  EXPECT_EQ(Doc().Config.CfgFixInputPanel, 0);
  EXPECT_FALSE(fs::exists(folder_ / "config.ini"));
}

TEST_F(CfgFormTest, SaveTakesEveryFieldAndTheTypedPicturePath) {
  TCFG_form& w = OpenCfg();
  w.Edit1->SetText("250");
  w.RadioGroup6->Item(1)->click();
  const std::string picture = (home_ / "back.bmp").string();
  w.Edit2->SetText(picture);
  w.CB_Local_Intterface->SetItemIndex(1);
  QTest::mouseClick(w.CFG_VELT, Qt::LeftButton);
  ProcessPendingEvents();
  EXPECT_EQ(OpenWindow(ChildWindowId::CFGForm), nullptr);
  EXPECT_EQ(State().CFGFormOpen, 0);
  EXPECT_EQ(Doc().Config.CfgPlayDelayMs, 250);
  EXPECT_EQ(Doc().Config.CfgBackgroundPicture, picture);
  EXPECT_EQ(ShellTest::ConfigLine(folder_, 10), "250");
  EXPECT_EQ(ShellTest::ConfigLine(folder_, 26), "1");
  EXPECT_EQ(ShellTest::ConfigLine(folder_, 28), picture);
  EXPECT_EQ(State().LangEnglish, 1);
  EXPECT_EQ(Main().Button("Plan_pol0")->text().toStdString().find("Планы"), std::string::npos);
}

// Two program windows keep two languages: choosing English in one window's calculation
// parameters leaves the other Russian, and each one's captions and the messages of its
// document's operations follow its own choice.
TEST_F(CfgFormTest, TwoMainWindowsSpeakTheirOwnLanguages) {
  auto second = std::make_unique<TVELT_main>();
  const std::string russianCaption = second->Item("File_IO")->Caption();
  TCFG_form& w = OpenCfg();
  w.CB_Local_Intterface->SetItemIndex(1);
  QTest::mouseClick(w.CFG_VELT, Qt::LeftButton);
  ProcessPendingEvents();
  EXPECT_EQ(State().LangEnglish, 1);
  EXPECT_EQ(second->State().LangEnglish, 0);
  EXPECT_EQ(Main().Item("File_IO")->Caption(), LangText(1, 10));
  EXPECT_EQ(second->Item("File_IO")->Caption(), russianCaption);
  EXPECT_NE(russianCaption, LangText(1, 10));
  EXPECT_EQ(Main().Document().Host().Language(), 1);
  EXPECT_EQ(second->Document().Host().Language(), 0);
  const int deriv = Doc().Model.DerivMethod != 0 ? 202 : 203;
  EXPECT_EQ(model_folder_detail::DerivText(Main().Document()), LangText(1, deriv));
  const int secondDeriv = second->Document().Model.DerivMethod != 0 ? 202 : 203;
  EXPECT_EQ(model_folder_detail::DerivText(second->Document()), LangText(0, secondDeriv));
}

// Close-all closes the window as its cancel: nothing typed into it is taken.
TEST_F(CfgFormTest, CloseAllClosesItAsItsCancel) {
  TCFG_form& w = OpenCfg();
  w.Edit1->SetText("250");
  Main().Item("CloseAll")->Click();
  ProcessPendingEvents();
  EXPECT_EQ(OpenWindow(ChildWindowId::CFGForm), nullptr);
  EXPECT_EQ(State().CFGFormOpen, 0);
  EXPECT_NE(Doc().Config.CfgPlayDelayMs, 250);
  EXPECT_FALSE(fs::exists(folder_ / "config.ini"));
}

// The window refuses the close box, but never the program's quit: the main window's exit asks
// to quit (nothing typed into the window was taken, so there is nothing to save) and the
// program ends.
TEST_F(CfgFormTest, ExitIsNotHeldUpByTheOpenWindow) {
  TCFG_form& w = OpenCfg();
  w.Edit1->SetText("250");
  EXPECT_FALSE(w.SubWindow()->close());
  EXPECT_EQ(OpenWindow(ChildWindowId::CFGForm), &w);
  DialogScript::Push(DialogAnswer::Yes());  // quit
  Main().Item("F_Exit")->Click();
  ProcessPendingEvents();
  EXPECT_EQ(DialogScript::Asked().size(), 1u);
  EXPECT_FALSE(Main().isVisible());
  EXPECT_NE(Doc().Config.CfgPlayDelayMs, 250);
}

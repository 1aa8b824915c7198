// Every text of the main window and of the windows it opens shows whole in both languages,
// measured with the platform's fonts; the first question's buttons speak the interface
// language; help windows open over the working area and close with Escape.
#include <QMdiArea>
#include <QMenuBar>
#include <QTest>
#include <string>
#include <vector>

#include "engine/solve_position.h"
#include "model/text_utils.h"
#include "platform/main_menu.h"
#include "platform/speed_button.h"
#include "platform/status_bar.h"
#include "platform/text_fit.h"
#include "shell/windows/about_velt.h"
#include "shell/windows/form_help.h"
#include "shell/windows/program_state.h"
#include "shell_test_support.h"
#include "texts/program_text.h"

namespace {

// Lets the frame lay itself out again after a change (panels follow their content).
void Settle() {
  for (int i = 0; i < 3; ++i) ProcessPendingEvents();
}

// Whether a UTF-8 text holds a Cyrillic letter (U+0400..U+04FF).
bool HoldsCyrillic(const std::string& text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i)
    if (static_cast<unsigned char>(text[i]) == 0xD0 || static_cast<unsigned char>(text[i]) == 0xD1) return true;
  return false;
}

struct StatusCase {
  int panel;
  std::string text;
};

// What the program puts into the status bar, in the language given.
std::vector<StatusCase> StatusTexts(int lang, const std::string& folder) {
  std::vector<StatusCase> out;
  for (int id : {2, 4, 6, 7, 8, 9, 945}) out.push_back({0, LangText(lang, id)});
  out.push_back({0, LangText(lang, ProgramMessage::FolderNotOpenedShort)});
  out.push_back({1, folder});
  out.push_back({1, folder + " " + LangText(lang, 92)});
  for (int id : {202, 203}) out.push_back({2, LangText(lang, id)});
  out.push_back({2, LangText(lang, 92)});
  out.push_back({2, ContourStatusText(lang, 49, 30, 2)});
  // The plan's note of a contour that did not close: the vector and how much longer or shorter.
  for (int id : {230612, 230614})
    out.push_back({2, LangText(lang, id) + "127" + LangText(lang, 230613) + "0.0123457 " + LangText(lang, 6100)});
  out.push_back({1, JoinWords({LangText(lang, 48), "100", LangText(lang, 49)})});
  return out;
}

struct HelpCommand {
  const char* item;
  ChildWindowId id;
};

const HelpCommand kHelpCommands[] = {{"HELP_All", ChildWindowId::FormHelp1},
                                     {"HELP1", ChildWindowId::FormHelp2},
                                     {"HELP2", ChildWindowId::FormHelp},
                                     {"HELP3", ChildWindowId::FormHelpCalk}};

}  // namespace

class WindowTextsTest : public ShellTest, public ::testing::WithParamInterface<int> {
 protected:
  // The main window in the language of the parameter, shown at its designed size.
  TVELT_main& Shown() {
    WriteFile(home_ / "li.ini", std::to_string(GetParam()) + "\r\n");
    TVELT_main& w = Main();
    EXPECT_EQ(State().LangEnglish, GetParam());
    w.show();
    w.Timer1Timer();
    Settle();
    return w;
  }
};

TEST_P(WindowTextsTest, MenusPanelsAndStatusTextsShowWhole) {
  const int lang = GetParam();
  TVELT_main& w = Shown();
  EXPECT_EQ(w.width(), 1067);
  EXPECT_TRUE(FindClippedTexts(&w).empty()) << DescribeClippedTexts(FindClippedTexts(&w));
  // Every text the program sets, one after another, with the clock running in panel 3.
  const std::string folder = (home_ / "default").string();
  for (const StatusCase& c : StatusTexts(lang, folder)) {
    w.Status(c.panel, c.text);
    Settle();
    EXPECT_TRUE(FindClippedTexts(w.StatusBar1).empty()) << c.text << "\n"
                                                        << DescribeClippedTexts(FindClippedTexts(w.StatusBar1));
    EXPECT_LE(w.StatusBar1->geometry().right(), w.width());
  }
  // The widest of each panel at once.
  w.Status(0, LangText(lang, 4));
  w.Status(1, folder);
  w.Status(2, LangText(lang, 202));
  w.Timer1Timer();
  Settle();
  EXPECT_TRUE(FindClippedTexts(&w).empty()) << DescribeClippedTexts(FindClippedTexts(&w));
  // Folding and unfolding keeps every caption whole and every button on the panels.
  w.GroupBox4Click();
  w.GroupBox1Click();
  w.GroupBox1Click();
  w.GroupBox4Click();
  Settle();
  EXPECT_TRUE(FindClippedTexts(&w).empty()) << DescribeClippedTexts(FindClippedTexts(&w));
}

TEST_P(WindowTextsTest, ToolPanelsKeepEveryButtonAboveTheStatusBar) {
  TVELT_main& w = Shown();
  const QRect status(w.StatusBar1->mapTo(&w, QPoint(0, 0)), w.StatusBar1->size());
  int seen = 0;
  for (const char* name : {"Moment_Model", "SB_Exit", "Reak_kp0", "Prn_date0", "Analyz_Par1"}) {
    SpeedButton* b = w.Button(name);
    ASSERT_NE(b, nullptr) << name;
    const QRect r(b->mapTo(&w, QPoint(0, 0)), b->size());
    EXPECT_LE(r.bottom(), status.top()) << name;
    ++seen;
  }
  EXPECT_EQ(seen, 5);
}

TEST_P(WindowTextsTest, OpenWindowsShowTheirTextsWhole) {
  TVELT_main& w = Shown();
  for (const HelpCommand& c : kHelpCommands) w.Item(c.item)->Click();
  Settle();
  for (const HelpCommand& c : kHelpCommands) {
    QWidget* help = OpenWindow(c.id);
    ASSERT_NE(help, nullptr) << c.item;
    EXPECT_TRUE(FindClippedTexts(help).empty()) << c.item << "\n" << DescribeClippedTexts(FindClippedTexts(help));
  }
  TAboutVELT about(&w, w.State());
  about.show();
  Settle();
  EXPECT_TRUE(FindClippedTexts(&about).empty()) << DescribeClippedTexts(FindClippedTexts(&about));
}

// Every command of the Files menu speaks the interface language, the imports of earlier
// versions too.
TEST_P(WindowTextsTest, TheFilesMenuSpeaksTheInterfaceLanguage) {
  TVELT_main& w = Shown();
  const std::vector<MenuItem*>& items = w.MainMenu1->Items();
  int seen = 0;
  bool inFiles = false;
  for (const MenuItem* item : items) {
    if (item->Name() == "File_IO") inFiles = true;
    if (item->Name() == "Windows_I") break;
    if (!inFiles || item->Caption().empty()) continue;
    const bool cyrillic = HoldsCyrillic(item->Caption());
    EXPECT_EQ(cyrillic, GetParam() == 0) << item->Name() << ": " << item->Caption();
    ++seen;
  }
  EXPECT_EQ(seen, 12);
}

TEST_P(WindowTextsTest, FirstQuestionButtonsSpeakTheInterfaceLanguage) {
  TVELT_main& w = Shown();
  DialogScript::Push(DialogAnswer::No());
  w.FormShow();
  ASSERT_GE(DialogScript::Asked().size(), 1u);
  const DialogQuestion& q = DialogScript::Asked()[0];
  EXPECT_EQ(q.text, LangText(GetParam(), 0));
  const std::vector<std::string> expected =
      GetParam() == 0 ? std::vector<std::string>{"Да", "Нет"} : std::vector<std::string>{"Yes", "No"};
  EXPECT_EQ(q.buttons, expected);
}

TEST_P(WindowTextsTest, HelpWindowsOpenOverTheWorkingAreaAndCloseWithEscape) {
  TVELT_main& w = Shown();
  const QRect area(w.Area()->mapToGlobal(QPoint(0, 0)), w.Area()->size());
  const QRect menu(w.menuBar()->mapToGlobal(QPoint(0, 0)), w.menuBar()->size());
  for (const HelpCommand& c : kHelpCommands) {
    const char* command = c.item;
    w.Item(command)->Click();
    Settle();
    auto* help = qobject_cast<ToolWindow*>(OpenWindow(c.id));
    ASSERT_NE(help, nullptr) << command;
    const QRect frame = help->frameGeometry();
    EXPECT_FALSE(frame.intersects(menu)) << command;
    EXPECT_GE(frame.left(), area.left()) << command;
    EXPECT_GE(frame.top(), area.top()) << command;
    // Those that are not larger than the area lie inside it.
    if (frame.width() <= area.width() && frame.height() <= area.height()) {
      EXPECT_TRUE(area.contains(frame)) << command;
    }
    QPointer<ToolWindow> open = help;
    QTest::keyClick(help->focusWidget() ? help->focusWidget() : help, Qt::Key_Escape);
    Settle();
    EXPECT_TRUE(open.isNull()) << command;
  }
  EXPECT_EQ(State().FormHelp1Open + State().FormHelp2Open + State().FormHelpOpen + State().FormHelpCalkOpen, 0);
}

INSTANTIATE_TEST_SUITE_P(Languages, WindowTextsTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return info.param == 0 ? "Russian" : "English";
                         });

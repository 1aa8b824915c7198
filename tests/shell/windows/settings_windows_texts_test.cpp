// Every text of the settings and model administration windows shows whole in both
// languages, measured with the platform's fonts, in each state a window shows texts in (the
// directories window before, during and after a search); the status texts they set fit the
// main window's status bar. Each window is found by its class name.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <chrono>

#include "platform/status_bar.h"
#include "platform/text_controls.h"
#include "platform/text_fit.h"
#include "settings_test_support.h"
#include "shell/windows/date_n_vvod.h"

namespace {

struct WindowCommand {
  const char* item;
  ChildWindowId id;
  const char* className;
};

const WindowCommand kWindows[] = {
    {"Vvod_ed_izm", ChildWindowId::EdIzmForm, "TEd_izm_form"},
    {"Vvod_tek_dop", ChildWindowId::TekDopForm, "TTek_dop_form"},
    {"Color_conf", ChildWindowId::ColorVC, "TColorVC"},
    {"OpenBaseMenu", ChildWindowId::OpenBase, "TOpenBase"},
    {"Avtor_name", ChildWindowId::DateNVvod0, "TDate_N_vvod0"},
    {"Print_conf", ChildWindowId::DateNVvod, "TDate_N_vvod"},
};

}  // namespace

class SettingsWindowTextsTest : public SettingsWindowTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    SettingsWindowTest::SetUp();
    WriteFile(home_ / "li.ini", std::to_string(GetParam()) + "\r\n");
    Main().show();
    ASSERT_EQ(State().LangEnglish, GetParam());
  }
};

TEST_P(SettingsWindowTextsTest, EveryWindowShowsItsTextsWhole) {
  for (const WindowCommand& c : kWindows) {
    SCOPED_TRACE(c.item);
    ASSERT_TRUE(Main().Item(c.item)->Enabled());
    auto* w = OpenFromMenu<MdiChildForm>(c.item, c.id);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->objectName().toStdString(), c.className);
    EXPECT_TRUE(w->isVisible());
    const auto clipped = FindClippedTexts(w);
    EXPECT_TRUE(clipped.empty()) << DescribeClippedTexts(clipped);
    // The whole window lies in the main window's working area.
    EXPECT_LE(w->SubWindow()->width(), Main().Area()->width());
    EXPECT_LE(w->SubWindow()->height(), Main().Area()->height());
  }
}

TEST_P(SettingsWindowTextsTest, SearchTextsOfTheDirectoriesWindowShowWhole) {
  auto* w = OpenFromMenu<TDate_N_vvod>("Print_conf", ChildWindowId::DateNVvod);
  ASSERT_NE(w, nullptr);
  QTest::mouseClick(w->Button9, Qt::LeftButton);  // "Wait! There is a search"
  EXPECT_TRUE(FindClippedTexts(w).empty()) << DescribeClippedTexts(FindClippedTexts(w));
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (w->Searching() && std::chrono::steady_clock::now() < until) Settle();
  ASSERT_FALSE(w->Searching());
  EXPECT_TRUE(w->Label2->isVisible());
  EXPECT_TRUE(FindClippedTexts(w).empty()) << DescribeClippedTexts(FindClippedTexts(w));
}

TEST_P(SettingsWindowTextsTest, StatusTextsFitTheStatusBar) {
  const int lang = GetParam();
  for (int id : {700, 701, 702, 7021, 4}) {
    Main().Status(0, LangText(lang, id));
    Main().Status(1, (home_ / "a folder that is not there" / "P1.rtf").string());
    Main().Status(2, "000");
    Settle();
    EXPECT_TRUE(FindClippedTexts(Main().StatusBar1).empty())
        << DescribeClippedTexts(FindClippedTexts(Main().StatusBar1));
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, SettingsWindowTextsTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) { return info.param ? "English" : "Russian"; });

// A model keeps the language it was last saved in (config.ini line 38), and opening it puts the
// whole program in that language, as choosing it in the calculation parameters window does:
// the main window's menu, tool panels, hints and status bar, the windows opened afterwards
// (the report window, the calculation parameters, the print settings), the box of the open's
// notes, and, for a folder that cannot be written, the read-only box at the open and the
// refusal of a save. Driven through the real main window, a program started in one language
// (li.ini) opening a model saved in the other and then one saved in its own again.
#include <QTest>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input_controls.h"
#include "platform/main_menu.h"
#include "platform/speed_button.h"
#include "platform/tool_group.h"
#include "reports/windows/prn_form.h"
#include "shell/windows/cfg_form.h"
#include "shell/windows/date_n_vvod.h"
#include "tests/shell/windows/settings_test_support.h"
#include "tests/support/other_user.h"
#include "texts/program_text.h"

namespace {

namespace fs = std::filesystem;

struct Direction {
  const char* what;
  const char* folder;  // where its copies lie
  int interface;       // the language the program was started in
  int model;           // the language the model was saved in
};

constexpr Direction kDirections[] = {{"English program, Russian model", "en_ru", 1, 0},
                                     {"Russian program, English model", "ru_en", 0, 1}};

// The fixed parts of a program message in a language: what it says around its places %1..%9.
std::vector<std::string> FixedParts(int language, ProgramMessage id) {
  const std::string text = LangText(language, id, {"\x01", "\x01", "\x01", "\x01", "\x01", "\x01"});
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (std::size_t at = text.find('\x01'); from <= text.size(); at = text.find('\x01', from)) {
    const std::string part = text.substr(from, at == std::string::npos ? std::string::npos : at - from);
    if (part.size() >= 4) parts.push_back(part);
    if (at == std::string::npos) break;
    from = at + 1;
  }
  return parts;
}

// A box speaks `language` when it holds every fixed part of each message in that language and
// none of the other language's.
void ExpectSpeaks(const std::string& box, int language, std::initializer_list<ProgramMessage> messages) {
  for (ProgramMessage id : messages) {
    for (const std::string& part : FixedParts(language, id))
      EXPECT_NE(box.find(part), std::string::npos) << "missing \"" << part << "\" in:\n" << box;
    for (const std::string& part : FixedParts(1 - language, id))
      EXPECT_EQ(box.find(part), std::string::npos) << "other language \"" << part << "\" in:\n" << box;
  }
}

class ModelLanguageTest : public SettingsWindowTest {
 protected:
  void SetUp() override {
    SettingsWindowTest::SetUp();
    RegisterReportWindows();
  }

  // The program as the user started it last in `language`.
  TVELT_main& StartIn(int language) {
    WriteFile(home_ / "li.ini", std::to_string(language) + "\r\n");
    Main().show();
    Main().RefreshCommands();
    EXPECT_EQ(State().LangEnglish, language);
    return Main();
  }

  // A copy of the four-bar last saved in `language`; `badDelay` puts a word into the play
  // delay line, which the open replaces by its default and tells of.
  fs::path SavedIn(const std::string& name, int language, bool badDelay = false) {
    const fs::path dir = home_ / "models" / name / "four_bar";
    fs::create_directories(dir.parent_path());
    fs::copy(fs::path(VELT_SOURCE_DIR) / "examples" / "four_bar", dir, fs::copy_options::recursive);
    std::vector<std::string> lines;
    {
      std::ifstream in(dir / "config.ini", std::ios::binary);
      for (std::string line; std::getline(in, line);) lines.push_back(line);
    }
    EXPECT_EQ(lines.size(), 55u);
    lines[37] = std::to_string(language) + "\r";
    if (badDelay) lines[9] = "fast\r";
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\n";
    WriteFile(dir / "config.ini", bytes);
    return dir;
  }

  // The user picks `folder` in the open command; the boxes that follow are answered OK.
  // Returns the texts of the boxes shown.
  std::vector<std::string> OpenFromTheMenu(const fs::path& folder) {
    DialogScript::Reset();
    DialogScript::Push(DialogAnswer::File(folder.string()));
    for (int i = 0; i < 3; ++i) DialogScript::Push(DialogAnswer::Ok());
    Main().Item("Load_file_VLT")->Click();
    Settle();
    return Boxes();
  }

  static std::vector<std::string> Boxes() {
    std::vector<std::string> boxes;
    for (const DialogQuestion& q : DialogScript::Asked())
      if (q.kind == DialogKind::Error) boxes.push_back(q.text);
    return boxes;
  }

  // Every text of the main window that the language sets is in `language`.
  void ExpectMainWindowIn(int language) {
    EXPECT_EQ(State().LangEnglish, language);
    for (const auto& [item, id] : {std::pair{"File_IO", 10},
                                   {"Load_file_VLT", 12},
                                   {"Windows_O", 30},
                                   {"Param_calk", 63},
                                   {"Prn_date", 393},
                                   {"Help_com", 80}})
      EXPECT_EQ(Main().Item(item)->Caption(), LangText(language, id)) << item;
    for (const auto& [button, id] : {std::pair{"Open_Model1", 12}, {"Arg_Model", 121}, {"Plan_pol0", 221}})
      EXPECT_EQ(Main().Button(button)->text().toStdString(), LangText(language, id)) << button;
    for (const auto& [group, id] : {std::pair{"GroupBox0", 10}, {"GroupBox4", 220}, {"GroupBox5", 230}})
      EXPECT_EQ(Main().Group(group)->Caption(), LangText(language, id)) << group;
    EXPECT_EQ(Main().Button("Plan_pol0")->toolTip().toStdString(), LangText(language, 32));
    EXPECT_EQ(Main().StatusText(0), LangText(language, 2));
    EXPECT_EQ(Main().StatusText(2), LangText(language, Main().Document().Model.DerivMethod != 0 ? 202 : 203));
  }

  // The report window, the calculation parameters and the print settings, opened from the
  // menu now, speak `language`; then every window is closed again.
  void ExpectWindowsOpenedNowIn(int language) {
    auto* report = OpenFromMenu<TPrn_form>("Prn_date", ChildWindowId::PrnForm);
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->Caption(), LangText(language, 393));
    EXPECT_EQ(report->GroupBox1->Caption(), LangText(language, 393100));
    auto* cfg = OpenFromMenu<TCFG_form>("Param_calk", ChildWindowId::CFGForm);
    ASSERT_NE(cfg, nullptr);
    EXPECT_EQ(cfg->Caption(), LangText(language, 63));
    EXPECT_EQ(cfg->CB_Local_Intterface->ItemIndex(), language);
    auto* print = OpenFromMenu<TDate_N_vvod>("Print_conf", ChildWindowId::DateNVvod);
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(print->Caption(), LangText(language, 65));
    Main().Item("CloseAll")->Click();
    Settle();
  }
};

// The program speaks the language of the model just opened, everywhere; the next model's
// language replaces it the same way.
TEST_F(ModelLanguageTest, OpeningAModelPutsTheWholeProgramInItsLanguage) {
  for (const Direction& d : kDirections) {
    SCOPED_TRACE(d.what);
    main_.reset();
    StartIn(d.interface);

    // A play delay the open cannot read is told in the box of the open, in the model's language.
    const std::vector<std::string> boxes = OpenFromTheMenu(SavedIn(d.folder, d.model, true));
    ASSERT_EQ(boxes.size(), 1u);
    ExpectSpeaks(boxes[0], d.model, {ProgramMessage::ConfigLinesReplaced, ProgramMessage::NotAnInteger});
    ExpectMainWindowIn(d.model);
    ExpectWindowsOpenedNowIn(d.model);

    // A model saved in the program's first language brings that language back.
    EXPECT_TRUE(OpenFromTheMenu(SavedIn(std::string(d.folder) + "_back", d.interface)).empty());
    ExpectMainWindowIn(d.interface);
    ExpectWindowsOpenedNowIn(d.interface);
  }
}

// A folder that cannot be written: the box at the open and the refusal of a save that follows
// speak the model's language, as everything else does after the open.
TEST_F(ModelLanguageTest, ReadOnlyBoxAndSaveRefusalSpeakTheModelsLanguage) {
  for (const Direction& d : kDirections) {
    SCOPED_TRACE(d.what);
    main_.reset();
    const fs::path dir = SavedIn(d.folder, d.model);
    velt_test::MakeReadOnlyForOthers(dir, home_);
    StartIn(d.interface);  // the window is made as the user who started the program
    velt_test::AsUserWithoutWriteRights user;
    if (!user.Active()) GTEST_SKIP() << user.why();

    const std::vector<std::string> opened = OpenFromTheMenu(dir);
    ASSERT_TRUE(Main().Document().FolderReadOnly());
    ASSERT_EQ(opened.size(), 1u);
    ExpectSpeaks(opened[0], d.model, {ProgramMessage::OpenedReadOnly, ProgramMessage::FilesNotWrittenCount});
    ExpectMainWindowIn(d.model);

    DialogScript::Reset();
    for (int i = 0; i < 3; ++i) DialogScript::Push(DialogAnswer::Ok());
    Main().Item("Save_file_VLT")->Click();
    Settle();
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0], LangText(d.model, ProgramMessage::ReadOnlyNotSaved, {dir.string()}));
  }
}

}  // namespace

// Opening what users really have, through the main window's open command: copies of the
// four-bar example that are refused (a record cut short, a copy under another folder name),
// opened read-only (a folder the user cannot write), or opened with a short message (a
// settings line of megabytes, a series file cut in a record); folders that hold no model,
// made model folders only when the user agrees; one model after another; the save question
// before a command puts another model in place of a changed one; the exit command on a changed
// model whose save is refused or fails (a locked folder, a full disk). The model in memory,
// the status bar and the caption, the files' bytes and the message box are checked.
#include <QTest>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/cp1251.h"
#include "model/model_document.h"
#include "model/model_folder.h"
#include "model/model_import.h"
#include "platform/main_menu.h"
#include "platform/speed_button.h"
#include "settings_test_support.h"
#include "shell/windows/date_n_vvod0.h"
#include "shell/windows/open_base.h"
#include "tests/support/other_user.h"
#include "tests/support/small_file_system.h"
#include "tests/support/temp_folder.h"
#include "texts/program_text.h"

namespace fs = std::filesystem;

namespace {

using Listing = std::map<std::string, velt_test::FileBytes>;

Listing AllFiles(const fs::path& dir) { return velt_test::ReadFolderTree(dir); }

struct Window {
  std::string status[3];
  std::string caption;
};

}  // namespace

class OpenCommandTest : public SettingsWindowTest {
 protected:
  fs::path Copy(const std::string& name) {
    const fs::path dir = home_ / "models" / name;
    fs::create_directories(dir.parent_path());
    fs::copy(fs::path(VELT_SOURCE_DIR) / "examples" / "four_bar", dir, fs::copy_options::recursive);
    return dir;
  }

  Window Shown() {
    Window w;
    for (int i = 0; i < 3; ++i) w.status[i] = Main().StatusText(i);
    w.caption = Main().Caption();
    return w;
  }

  // The user picks `folder` in the open command and gives `answers` to what is asked next;
  // every box that follows is answered OK. Returns the texts of the error boxes shown.
  std::vector<std::string> OpenFromTheMenu(const fs::path& folder, const std::vector<DialogAnswer>& answers = {}) {
    DialogScript::Reset();
    DialogScript::Push(DialogAnswer::File(folder.string()));
    for (const DialogAnswer& a : answers) DialogScript::Push(a);
    for (int i = 0; i < 3; ++i) DialogScript::Push(DialogAnswer::Ok());
    Main().Item("Load_file_VLT")->Click();
    return Boxes();
  }

  // The user chooses the exit command and gives `answers` to what is asked; every box that
  // follows is answered OK (a question asked beyond the answers is answered Yes by it).
  void ExitFromTheMenu(const std::vector<DialogAnswer>& answers) {
    DialogScript::Reset();
    for (const DialogAnswer& a : answers) DialogScript::Push(a);
    for (int i = 0; i < 3; ++i) DialogScript::Push(DialogAnswer::Ok());
    Main().Item("F_Exit")->Click();
    ProcessPendingEvents();
  }

  // The texts of the yes/no questions asked.
  static std::vector<std::string> Questions() {
    std::vector<std::string> questions;
    for (const DialogQuestion& q : DialogScript::Asked())
      if (q.kind == DialogKind::YesNo) questions.push_back(q.text);
    return questions;
  }

  static std::vector<std::string> Boxes() {
    std::vector<std::string> boxes;
    for (const DialogQuestion& q : DialogScript::Asked())
      if (q.kind == DialogKind::Error) boxes.push_back(q.text);
    return boxes;
  }

  // The length of vector 2 as the model folder's vector file holds it.
  static double LengthInFolder(const fs::path& dir) {
    const std::string bytes = ReadFile(dir / (dir.filename().string() + ".vct"));
    Vector v;
    if (bytes.size() != kVectorTableBytes) return -1;
    std::memcpy(static_cast<void*>(&v), bytes.data() + 2 * sizeof(Vector), sizeof(Vector));
    return v.Value[0];
  }
  // The user's change: a new length of vector 2 in the open model.
  void ChangeLength(double length) { Main().Document().VectorTable()[2].Value[0] = length; }
  double Length() { return Main().Document().VectorTable()[2].Value[0]; }

  // A model file of the 30.09.07 (mode 1) or 12.12.08 (mode 2) layout in a folder of its own.
  fs::path OldModelFile(int mode) {
    const fs::path file = home_ / ("old" + std::to_string(mode)) / "gear.vlt";
    fs::create_directories(file.parent_path());
    std::string bytes;
    if (mode == 1) {
      auto old = std::make_unique<MODEL1>();
      SetFixedText(old->ModelName, "gear");
      bytes.assign(reinterpret_cast<const char*>(old.get()), sizeof(MODEL1));
    } else {
      auto old = std::make_unique<MODEL2>();
      SetFixedText(old->ModelName, "gear");
      bytes.assign(reinterpret_cast<const char*>(old.get()), sizeof(MODEL2));
    }
    WriteFile(file, bytes);
    return file;
  }

  // A message box a user can read: a few lines, never a whole file.
  static void ExpectShort(const std::string& text) {
    EXPECT_LE(std::count(text.begin(), text.end(), '\n'), 3) << text;
    EXPECT_LT(text.size(), 600u) << text.substr(0, 600);
    EXPECT_EQ(text.find('\0'), std::string::npos);
  }
};

// Refused folders: the model that was open stays, and so do the status bar and the caption;
// one short box tells why, and nothing in the folder changes.
TEST_F(OpenCommandTest, RefusedFolderLeavesTheWindowAsItWas) {
  const fs::path good = Copy("four_bar");
  ASSERT_TRUE(OpenFromTheMenu(good).empty());
  const Window before = Shown();
  ASSERT_EQ(before.status[0], LangText(State().LangEnglish, 2));  // model opened

  struct Case {
    const char* what;
    std::function<fs::path()> make;
  } cases[] = {
      {"model record cut short",
       [&] {
         const fs::path dir = Copy("cut/four_bar");
         fs::resize_file(dir / "four_bar.vlt", 20000);
         return dir;
       }},
      {"copy under another name", [&] { return Copy("myfb"); }},
  };
  const auto model = std::make_unique<MODEL>(Main().Document().Model);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path dir = c.make();
    const Listing files = AllFiles(dir);
    const std::vector<std::string> boxes = OpenFromTheMenu(dir);
    ASSERT_EQ(boxes.size(), 1u);
    ExpectShort(boxes[0]);
    const Window after = Shown();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(after.status[i], before.status[i]) << "status panel " << i;
    EXPECT_EQ(after.caption, before.caption);
    EXPECT_EQ(Main().Document().Folder(), good);
    EXPECT_EQ(std::memcmp(&Main().Document().Model, model.get(), sizeof(MODEL)), 0);
    EXPECT_TRUE(AllFiles(dir) == files) << "the refused folder was written";
  }
  // The copy under another name was told which model it holds.
  EXPECT_NE(Boxes()[0].find("four_bar.vlt"), std::string::npos) << Boxes()[0];
}

// A folder the user cannot write: the model opens read-only with one short box; the save
// command then refuses to write into the folder and the files stay as they were.
TEST_F(OpenCommandTest, FolderThatCannotBeWrittenOpensReadOnly) {
  const fs::path dir = Copy("four_bar");
  velt_test::MakeReadOnlyForOthers(dir, home_);
  const Listing files = AllFiles(dir);
  Main();  // the window is made as the user who started the program
  velt_test::AsUserWithoutWriteRights user;
  if (!user.Active()) GTEST_SKIP() << user.why();
  const std::vector<std::string> boxes = OpenFromTheMenu(dir);
  ASSERT_EQ(boxes.size(), 1u);
  ExpectShort(boxes[0]);
  EXPECT_NE(boxes[0].find(dir.string()), std::string::npos);
  EXPECT_TRUE(Main().Document().FolderReadOnly());
  EXPECT_EQ(Main().Document().Folder(), dir);
  EXPECT_EQ(ModelNameOf(Main().Document().Model), "four_bar");
  EXPECT_EQ(Main().StatusText(0), LangText(State().LangEnglish, 2));
  EXPECT_EQ(Main().StatusText(1), dir.string());

  DialogScript::Reset();
  for (int i = 0; i < 3; ++i) DialogScript::Push(DialogAnswer::Ok());
  Main().Item("Save_file_VLT")->Click();
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0], LangText(State().LangEnglish, ProgramMessage::ReadOnlyNotSaved, {dir.string()}));
  EXPECT_TRUE(AllFiles(dir) == files);
}

// A settings line of 5 MB and a series file cut in the middle of a record: the model opens
// and one short box tells what was found.
TEST_F(OpenCommandTest, DamagedSettingsAndSeriesAreToldInOneShortBox) {
  struct Case {
    const char* what;
    void (*damage)(const fs::path&);
    const char* named;  // what the box names
  } cases[] = {
      {"settings line of 5 MB",
       [](const fs::path& dir) {
         std::string text = velt_test::ReadFileText(dir / "config.ini");
         std::size_t at = 0;
         for (int line = 1; line < 10; ++line) at = text.find("\r\n", at) + 2;
         text.replace(at, text.find("\r\n", at) - at, std::string(5 << 20, '1') + "ms");
         velt_test::WriteFileBytes(dir / "config.ini", text);
       },
       "config.ini"},
      {"series cut in a record", [](const fs::path& dir) { fs::resize_file(dir / "four_bar.a0", 439); }, "four_bar.a0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path dir = Copy(std::string("damaged/") + c.named + "/four_bar");
    c.damage(dir);
    const std::vector<std::string> boxes = OpenFromTheMenu(dir);
    ASSERT_EQ(boxes.size(), 1u);
    ExpectShort(boxes[0]);
    EXPECT_NE(boxes[0].find(c.named), std::string::npos) << boxes[0];
    EXPECT_EQ(Main().Document().Folder(), dir);
    EXPECT_EQ(Main().Document().Config.CfgModelTitle, "Four-bar (crank-rocker)");
    EXPECT_EQ(Main().Document().Config.CfgPlayDelayMs, 100);
    EXPECT_FALSE(Main().Document().FolderReadOnly());
    EXPECT_EQ(Main().StatusText(0), LangText(State().LangEnglish, 2));
  }
  EXPECT_EQ(fs::file_size(home_ / "models" / "damaged" / "four_bar.a0" / "four_bar" / "four_bar.a0"), 439u);
}

// A folder that holds no model (an empty folder, a folder of other files, a folder that is
// not there) becomes a model folder only when the user agrees, asked once. No leaves the
// folder, the open model, the status bar and the caption as they were; Yes writes the open
// model there under the folder's name, and the window shows the model now open.
TEST_F(OpenCommandTest, FolderWithoutAModelBecomesOneOnlyWhenTheUserSaysYes) {
  const fs::path good = Copy("four_bar");
  ASSERT_TRUE(OpenFromTheMenu(good).empty());
  struct Case {
    const char* what;
    std::function<fs::path()> make;
  } cases[] = {
      {"empty folder",
       [&] {
         fs::create_directories(home_ / "models" / "empty");
         return home_ / "models" / "empty";
       }},
      {"folder of other files",
       [&] {
         fs::create_directories(home_ / "papers" / "pictures");
         WriteFile(home_ / "papers" / "notes.txt", "kept as it is");
         WriteFile(home_ / "papers" / "pictures" / "p1.bmp", "BM");
         return home_ / "papers";
       }},
      {"folder that is not there", [&] { return home_ / "models" / "not_yet"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path dir = c.make();
    const bool existed = fs::exists(dir);
    const Listing files = existed ? AllFiles(dir) : Listing{};
    const Window before = Shown();
    const auto model = std::make_unique<MODEL>(Main().Document().Model);
    const std::vector<std::string> question = {
        LangText(State().LangEnglish, ProgramMessage::FolderHoldsNoModel, {dir.string(), dir.filename().string()})};

    EXPECT_TRUE(OpenFromTheMenu(dir, {DialogAnswer::No()}).empty());
    EXPECT_EQ(Questions(), question);
    const Window after = Shown();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(after.status[i], before.status[i]) << "status panel " << i;
    EXPECT_EQ(after.caption, before.caption);
    EXPECT_EQ(Main().Document().Folder(), good);
    EXPECT_EQ(std::memcmp(&Main().Document().Model, model.get(), sizeof(MODEL)), 0);
    EXPECT_EQ(fs::exists(dir), existed);
    if (existed) {
      EXPECT_TRUE(AllFiles(dir) == files) << "a file was written after No";
    }

    EXPECT_TRUE(OpenFromTheMenu(dir, {DialogAnswer::Yes()}).empty());
    EXPECT_EQ(Questions(), question);
    const ModelDocument& doc = Main().Document();
    EXPECT_EQ(doc.Folder(), dir);
    EXPECT_EQ(ModelNameOf(doc.Model), dir.filename().string());
    EXPECT_TRUE(fs::exists(dir / (dir.filename().string() + ".vlt")));
    EXPECT_EQ(Main().Caption(), Main().Program().TitlePrefix + doc.Config.CfgModelAuthor + " - " +
                                    doc.Config.CfgModelTitle + ". " + dir.string());
    EXPECT_EQ(Main().StatusText(0), LangText(State().LangEnglish, 2));
    EXPECT_EQ(Main().StatusText(1), dir.string());
    const Listing now = AllFiles(dir);
    for (const auto& [name, bytes] : files) EXPECT_TRUE(now.count(name) && now.at(name) == bytes) << name;

    // A folder that holds its model opens without a question.
    EXPECT_TRUE(OpenFromTheMenu(good).empty());
    EXPECT_TRUE(Questions().empty());
    EXPECT_EQ(Main().Document().Folder(), good);
  }
}

// Opening one model after another: the caption and the status bar show the model now open,
// its author, title and folder.
TEST_F(OpenCommandTest, OpeningAnotherModelShowsItInTheCaptionAndTheStatusBar) {
  const fs::path fourBar = Copy("four_bar");
  const fs::path crankSlider = home_ / "models" / "crank_slider";
  fs::copy(fs::path(VELT_SOURCE_DIR) / "examples" / "crank_slider", crankSlider, fs::copy_options::recursive);
  struct Step {
    fs::path folder;
    const char* title;
  } steps[] = {
      {fourBar, "Four-bar (crank-rocker)"}, {crankSlider, "Offset crank-slider"}, {fourBar, "Four-bar (crank-rocker)"}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.folder.string());
    ASSERT_TRUE(OpenFromTheMenu(s.folder).empty());
    EXPECT_EQ(Main().Caption(), Main().Program().TitlePrefix + "VELT examples - " + s.title + ". " + s.folder.string());
    EXPECT_EQ(Main().StatusText(0), LangText(State().LangEnglish, 2));
    EXPECT_EQ(Main().StatusText(1), s.folder.string());
    EXPECT_EQ(Main().StatusText(2),
              LangText(State().LangEnglish, Main().Document().Model.DerivMethod != 0 ? 202 : 203));
  }
}

// The language a model was saved in becomes the windows' language when it is opened, and the
// next model's language replaces it: the main window's state reads the one language setting
// that the open changed, so a window opened next speaks the model's language.
TEST_F(OpenCommandTest, OpeningAModelSwitchesTheWindowsToItsLanguage) {
  const auto withLanguage = [this](const std::string& name, int language) {
    const fs::path dir = Copy(name);
    std::vector<std::string> lines;
    {
      std::ifstream in(dir / "config.ini", std::ios::binary);
      for (std::string line; std::getline(in, line);) lines.push_back(line);
    }
    EXPECT_GE(lines.size(), 38u);
    if (lines.size() >= 38u) lines[37] = std::to_string(language) + "\r";
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\n";
    WriteFile(dir / "config.ini", bytes);
    return dir;
  };
  for (const int language : {1, 0}) {
    SCOPED_TRACE(language);
    ASSERT_TRUE(OpenFromTheMenu(withLanguage("language" + std::to_string(language) + "/four_bar", language)).empty());
    EXPECT_EQ(Main().Document().Config.LangEnglish, language);
    EXPECT_EQ(State().LangEnglish, language);
    Main().Item("HELP_All")->Click();
    ProcessPendingEvents();
    auto* help = dynamic_cast<ToolWindow*>(OpenWindow(ChildWindowId::FormHelp1));
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->Caption(), LangText(language, 82));
    help->close();
    ProcessPendingEvents();
    EXPECT_EQ(State().FormHelp1Open, 0);
  }
}

// Every command that puts another model in place of the open one asks the close's save
// question first when the open model has changes a save would keep, and Yes writes them into
// its folder before the other model comes: the open command from the menu and from its tool
// button, a favourite model, the two import commands and a new model made in the passport
// window (which starts from the open model, so the new folder has the change too).
TEST_F(OpenCommandTest, EveryCommandThatReplacesTheModelAsksToSaveItsChangesFirst) {
  // The import command of menu item `item` picks an old model file of layout `mode` and says
  // Yes to the save question; the imported model's folder is the file's.
  const auto importOld = [&](int mode, const char* item) {
    const fs::path file = OldModelFile(mode);
    DialogScript::Push(DialogAnswer::File(file.string()));
    DialogScript::Push(DialogAnswer::Yes());
    Main().Item(item)->Click();
    return file.parent_path();
  };
  struct Command {
    const char* what;
    std::function<fs::path()> run;  // gives the folder of the model that replaced the open one
  } commands[] = {
      {"open from the menu",
       [&] {
         const fs::path other = Copy("other/menu/four_bar");
         DialogScript::Push(DialogAnswer::File(other.string()));
         DialogScript::Push(DialogAnswer::Yes());
         Main().Item("Load_file_VLT")->Click();
         return other;
       }},
      {"open tool button",
       [&] {
         const fs::path other = Copy("other/button/four_bar");
         DialogScript::Push(DialogAnswer::File(other.string()));
         DialogScript::Push(DialogAnswer::Yes());
         Click(Main().Button("Open_Model1"));
         return other;
       }},
      {"favourite model",
       [&] {
         const fs::path other = Copy("other/favourite/four_bar");
         WriteFile(home_ / "base.ini", "Bars\r\nAuthor\r\nFour-bar\r\n" + other.string() + "\r\nsecond copy\r\n");
         Main().Item("OpenBaseMenu")->Click();
         Settle();
         auto* favourites = dynamic_cast<TOpenBase*>(OpenWindow(ChildWindowId::OpenBase));
         if (!favourites) return fs::path();
         ClickCell(favourites->DG_ARG_T, 3, 1);
         DialogScript::Push(DialogAnswer::File(other.string()));
         DialogScript::Push(DialogAnswer::Yes());
         Click(favourites->Button_OpenFile);
         return other;
       }},
      {"import of the 30.09.07 version", [&] { return importOld(1, "decoder_v6"); }},
      {"import of the versions before 12.12.08", [&] { return importOld(2, "old121208"); }},
      {"new model",
       [&] {
         Main().Item("Create_file_VLT")->Click();
         Settle();
         auto* passport = dynamic_cast<TDate_N_vvod0*>(OpenWindow(ChildWindowId::DateNVvod0));
         if (!passport) return fs::path();
         const fs::path made = home_ / "Models" / "press";
         DialogScript::Push(DialogAnswer::File(made.string()));
         DialogScript::Push(DialogAnswer::Yes());
         Click(passport->Button1);
         return made;
       }},
  };
  int n = 0;
  for (const Command& c : commands) {
    SCOPED_TRACE(c.what);
    main_.reset();
    ProcessPendingEvents();
    Main().show();
    const fs::path dir = Copy("changed" + std::to_string(n++) + "/four_bar");
    ASSERT_TRUE(OpenFromTheMenu(dir).empty());
    const double length = Length();
    ChangeLength(length + 0.125);

    DialogScript::Reset();
    const fs::path other = c.run();
    ASSERT_FALSE(other.empty()) << "the command's window did not open";
    EXPECT_TRUE(DialogScript::Empty()) << "the question was not asked";
    EXPECT_EQ(Questions(), std::vector<std::string>{LangText(State().LangEnglish, 3)});
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(LengthInFolder(dir), length + 0.125) << "the change was not saved";
    EXPECT_EQ(Main().Document().Folder(), other) << "the other model did not come";
  }
}

// The answers to the save question before an open. Yes keeps the changes in the model's
// folder and No leaves the folder as it was, and either way the other model opens; on a model
// opened read-only, Yes is refused with its message and the open stops there, the model
// staying with its changes for a save as. An untouched model is opened over without a question.
TEST_F(OpenCommandTest, SaveQuestionBeforeAnOpenByTheAnswer) {
  struct Case {
    const char* what;
    bool readOnly;
    bool changed;
    std::vector<DialogAnswer> answers;
    bool asked;
    bool opens;
    bool saved;
    bool refused;  // the box of the refused save
  } cases[] = {
      {"changed, Yes", false, true, {DialogAnswer::Yes()}, true, true, true, false},
      {"changed, No", false, true, {DialogAnswer::No()}, true, true, false, false},
      {"untouched", false, false, {}, false, true, false, false},
      {"read-only, changed, Yes", true, true, {DialogAnswer::Yes()}, true, false, false, true},
      {"read-only, changed, No", true, true, {DialogAnswer::No()}, true, true, false, false},
      {"read-only, untouched", true, false, {}, false, true, false, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    main_.reset();
    ProcessPendingEvents();
    const fs::path dir = Copy("answer" + std::to_string(n) + "/four_bar");
    const fs::path other = Copy("answer" + std::to_string(n++) + "/other/four_bar");
    if (c.readOnly) velt_test::MakeReadOnlyForOthers(dir, home_);
    Main().show();
    {
      std::optional<velt_test::AsUserWithoutWriteRights> user;
      if (c.readOnly) {
        user.emplace();
        if (!user->Active()) GTEST_SKIP() << user->why();
      }
      ASSERT_EQ(OpenFromTheMenu(dir).size(), c.readOnly ? 1u : 0u);  // the read-only note
      ASSERT_EQ(Main().Document().FolderReadOnly(), c.readOnly);
    }
    const double length = Length();
    if (c.changed) ChangeLength(length + 0.125);
    const double shown = Length();
    const Listing files = AllFiles(dir);

    const std::vector<std::string> boxes = OpenFromTheMenu(other, c.answers);
    std::vector<std::string> questions;
    if (c.asked) questions.push_back(LangText(State().LangEnglish, 3));
    EXPECT_EQ(Questions(), questions);
    EXPECT_EQ(Main().Document().Folder(), c.opens ? other : dir);
    EXPECT_EQ(LengthInFolder(dir), c.saved ? length + 0.125 : length);
    if (!c.saved) {
      EXPECT_TRUE(AllFiles(dir) == files) << "the folder was written";
    }
    if (c.refused) {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0], LangText(State().LangEnglish, ProgramMessage::ReadOnlyNotSaved, {dir.string()}));
      EXPECT_EQ(Length(), shown) << "the change was lost";
      EXPECT_TRUE(Main().Document().FolderReadOnly());
    } else {
      EXPECT_TRUE(boxes.empty());
    }
    if (c.opens && !c.readOnly) {
      // The first model opened again holds what its folder kept.
      ASSERT_TRUE(OpenFromTheMenu(dir).empty());
      EXPECT_TRUE(Questions().empty());
      EXPECT_EQ(Length(), c.saved ? length + 0.125 : length);
    }
  }
}

// The model the program starts with holds nothing of the user's until it is changed: the first
// question's Yes opens a model without the save question, even when the default model's folder
// holds a model saved there in an earlier run; once the start model is changed, it is asked.
TEST_F(OpenCommandTest, StartModelIsAskedAboutOnlyOnceItIsChanged) {
  {
    ModelDocument earlier;
    ASSERT_TRUE(CreateModelFolder(earlier, (home_ / "default").string(), "Earlier", "Saved before"));
  }
  const fs::path dir = Copy("four_bar");
  for (const bool changed : {false, true}) {
    SCOPED_TRACE(changed ? "changed" : "untouched");
    main_.reset();
    ProcessPendingEvents();
    Main().show();
    if (changed) ChangeLength(0.75);
    DialogScript::Reset();
    DialogScript::Push(DialogAnswer::Yes());
    DialogScript::Push(DialogAnswer::File(dir.string()));
    DialogScript::Push(DialogAnswer::No());
    Main().FormShow();
    std::vector<std::string> questions = {LangText(State().LangEnglish, 0)};
    if (changed) questions.push_back(LangText(State().LangEnglish, 3));
    EXPECT_EQ(Questions(), questions);
    EXPECT_EQ(DialogScript::Empty(), changed);
    EXPECT_EQ(Main().Document().Folder(), dir);
    EXPECT_EQ(ConfigLine(home_ / "default", 2), "Saved before");
  }
}

// A changed model opened read-only, and the exit command answered "save": the refusal is
// shown and the close stops there, without the quit question; the program stays open with the
// changes, which save as then writes into another folder, and the next exit, with nothing left
// to save, only asks to quit.
TEST_F(OpenCommandTest, RefusedSaveAtExitKeepsTheProgramOpenWithItsChanges) {
  const fs::path dir = Copy("four_bar");
  velt_test::MakeReadOnlyForOthers(dir, home_);
  const fs::path other = home_ / "saved";
  fs::create_directories(other);
  fs::permissions(other, fs::perms::all);
  const Listing files = AllFiles(dir);
  Main().show();
  {
    velt_test::AsUserWithoutWriteRights user;
    if (!user.Active()) GTEST_SKIP() << user.why();
    ASSERT_EQ(OpenFromTheMenu(dir).size(), 1u);  // the read-only note
    ASSERT_TRUE(Main().Document().FolderReadOnly());
  }
  ModelDocument& doc = Main().Document();
  doc.Config.CfgModelTitle = "Changed title";
  doc.Model.PositionCount -= 1;
  const auto model = std::make_unique<MODEL>(doc.Model);

  ExitFromTheMenu({DialogAnswer::Yes()});
  EXPECT_TRUE(Main().isVisible()) << "the program quit with its changes unsaved";
  EXPECT_EQ(Questions(), std::vector<std::string>{LangText(State().LangEnglish, 3)});
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0], LangText(State().LangEnglish, ProgramMessage::ReadOnlyNotSaved, {dir.string()}));
  EXPECT_EQ(doc.Folder(), dir);
  EXPECT_EQ(doc.Config.CfgModelTitle, "Changed title");
  EXPECT_EQ(std::memcmp(&doc.Model, model.get(), sizeof(MODEL)), 0);
  EXPECT_NE(Main().StatusText(0), LangText(State().LangEnglish, 4)) << "shown as recorded";
  EXPECT_TRUE(AllFiles(dir) == files);
  EXPECT_FALSE(fs::exists(home_ / "li.ini")) << "the quit went on";

  DialogScript::Reset();
  DialogScript::Push(DialogAnswer::File((other / "four_bar").string()));
  Main().Item("Save_file_VLT_as")->Click();
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(doc.Folder(), other / "four_bar");
  EXPECT_FALSE(doc.FolderReadOnly());
  EXPECT_EQ(ConfigLine(other / "four_bar", 2), "Changed title");

  ExitFromTheMenu({DialogAnswer::Yes()});
  EXPECT_FALSE(Main().isVisible());
  EXPECT_EQ(Questions(), std::vector<std::string>{LangText(State().LangEnglish, 5)});
  EXPECT_TRUE(Boxes().empty());
  EXPECT_TRUE(fs::exists(home_ / "li.ini"));
}

// The exit command on a changed model, by how its folder takes the save and what the user
// answers: a save that is refused or fails (a folder locked after the open, a full disk)
// stops the close after its message and keeps the program open with the changes and the
// folder as it was; a save that succeeds, or No to the save question, goes on to the quit
// question, whose Yes ends the program and No keeps it.
TEST_F(OpenCommandTest, ExitCommandQuitsOnlyOnceTheChangesAreSavedOrGivenUp) {
  enum class Folder { Writable, OpenedReadOnly, LockedAfterOpening, OnAFullDisk };
  struct Case {
    const char* what;
    Folder folder;
    std::vector<DialogAnswer> answers;
    int questions;  // 1: the save question only; 2: the quit question too
    bool quits;
    bool saved;
    std::optional<ProgramMessage> box;                    // the message of the one box shown
    std::optional<ProgramMessage> reason = std::nullopt;  // the reason the box gives
  } cases[] = {
      {"saved, then quit", Folder::Writable, {DialogAnswer::Yes(), DialogAnswer::Yes()}, 2, true, true, std::nullopt},
      {"saved, then stay", Folder::Writable, {DialogAnswer::Yes(), DialogAnswer::No()}, 2, false, true, std::nullopt},
      {"read-only, not saved, then quit",
       Folder::OpenedReadOnly,
       {DialogAnswer::No(), DialogAnswer::Yes()},
       2,
       true,
       false,
       std::nullopt},
      {"read-only, save refused",
       Folder::OpenedReadOnly,
       {DialogAnswer::Yes()},
       1,
       false,
       false,
       ProgramMessage::ReadOnlyNotSaved},
      {"save fails", Folder::LockedAfterOpening, {DialogAnswer::Yes()}, 1, false, false, ProgramMessage::ModelNotSaved},
      {"disk full",
       Folder::OnAFullDisk,
       {DialogAnswer::Yes()},
       1,
       false,
       false,
       ProgramMessage::ModelNotSaved,
       ProgramMessage::ReasonNoSpace},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    main_.reset();
    ProcessPendingEvents();
    fs::remove(home_ / "li.ini");
    // The full disk: the model on a small file system of its own, filled once it is open.
    std::optional<velt_test::SmallFileSystem> disk;
    if (c.folder == Folder::OnAFullDisk) {
      disk.emplace(home_ / "models" / ("exit" + std::to_string(n)), std::size_t{32} << 20);
      if (!disk->Mounted()) GTEST_SKIP() << disk->why();
    }
    const fs::path dir = Copy("exit" + std::to_string(n++) + "/four_bar");
    if (c.folder == Folder::OpenedReadOnly) velt_test::MakeReadOnlyForOthers(dir, home_);
    Main().show();
    std::optional<velt_test::AsUserWithoutWriteRights> user;
    if (c.folder == Folder::OpenedReadOnly || c.folder == Folder::LockedAfterOpening) {
      user.emplace();
      if (!user->Active()) GTEST_SKIP() << user->why();
    }
    if (c.folder == Folder::LockedAfterOpening) user.reset();
    ASSERT_EQ(OpenFromTheMenu(dir).size(), c.folder == Folder::OpenedReadOnly ? 1u : 0u);
    // The save is refused by the model opened read-only, and fails where the folder was
    // taken away from the user after the open.
    if (c.folder == Folder::OpenedReadOnly) user.reset();
    if (c.folder == Folder::LockedAfterOpening) {
      velt_test::MakeReadOnlyForOthers(dir, home_);
      user.emplace();
    }
    Main().Document().Config.CfgModelTitle = "Changed title";
    const Listing files = AllFiles(dir);
    if (disk) {
      ASSERT_TRUE(disk->LeaveFree(0));
    }

    ExitFromTheMenu(c.answers);
    user.reset();
    std::vector<std::string> questions = {LangText(State().LangEnglish, 3)};
    if (c.questions == 2) questions.push_back(LangText(State().LangEnglish, 5));
    EXPECT_EQ(Questions(), questions);
    EXPECT_EQ(Main().isVisible(), !c.quits);
    EXPECT_EQ(fs::exists(home_ / "li.ini"), c.quits);
    EXPECT_EQ(Main().Document().Config.CfgModelTitle, "Changed title");
    EXPECT_EQ(ConfigLine(dir, 2) == "Changed title", c.saved);
    if (!c.saved) {
      EXPECT_TRUE(AllFiles(dir) == files);
    }
    EXPECT_EQ(Main().StatusText(0) == LangText(State().LangEnglish, 4), c.saved);
    if (!c.box) {
      EXPECT_TRUE(Boxes().empty());
    } else {
      // The box of the failed save: its first line (the reason follows).
      ASSERT_EQ(Boxes().size(), 1u);
      ExpectShort(Boxes()[0]);
      const std::string message = LangText(State().LangEnglish, *c.box, {dir.string(), ""});
      EXPECT_EQ(Boxes()[0].substr(0, message.find('\n')), message.substr(0, message.find('\n')));
      if (c.reason) {
        EXPECT_NE(Boxes()[0].find(LangText(State().LangEnglish, *c.reason)), std::string::npos) << Boxes()[0];
      }
    }
  }
}

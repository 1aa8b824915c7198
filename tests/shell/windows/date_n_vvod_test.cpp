// The directories and files window: defaults without "print.cfg", a seventh line without its
// line end, a save that finds the data folder and the template missing, "print.cfg" written
// where it is read (and a write that fails), and the viewer search on PATH.
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>

#include "model/program_folder.h"
#include "platform/input_controls.h"
#include "platform/text_controls.h"
#include "settings_test_support.h"
#include "shell/calc/print_cfg.h"
#include "shell/windows/date_n_vvod.h"

namespace fs = std::filesystem;

namespace {

class DirectoriesWindowTest : public SettingsWindowTest {
 protected:
  void TearDown() override {
    if (!savedPath_.empty()) ::setenv("PATH", savedPath_.c_str(), 1);
    SettingsWindowTest::TearDown();
  }

  TDate_N_vvod* Open() { return OpenFromMenu<TDate_N_vvod>("Print_conf", ChildWindowId::DateNVvod); }

  std::vector<std::string> Edits(TDate_N_vvod* w) {
    return {w->Edit10->Text(), w->Edit6->Text(), w->Edit5->Text(),
            w->Edit7->Text(),  w->Edit8->Text(), w->Edit9->Text()};
  }

  // Folders and a template that pass the save's tests.
  void FillGoodPaths(TDate_N_vvod* w) {
    for (const char* sub : {"DATA", "REP", "TEMP", "PIC"}) fs::create_directories(home_ / sub);
    WriteFile(home_ / "PIC" / "P1.rtf", "{\\rtf1}");
    TypeInto(w->Edit5, (home_ / "DATA").string());
    TypeInto(w->Edit7, (home_ / "PIC" / "P1.rtf").string());
    TypeInto(w->Edit8, (home_ / "REP").string());
    TypeInto(w->Edit9, (home_ / "TEMP").string());
  }

  void UsePath(const std::string& path) {
    if (savedPath_.empty()) savedPath_ = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin";
    ::setenv("PATH", path.c_str(), 1);
  }

  // Waits (bounded) for the search to end, letting its result arrive.
  static bool WaitForSearch(TDate_N_vvod* w) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (w->Searching() && std::chrono::steady_clock::now() < until) Settle();
    return !w->Searching();
  }

  std::string savedPath_;
};

}  // namespace

TEST_F(DirectoriesWindowTest, WithoutPrintCfgTheDefaultsShow) {
  TDate_N_vvod* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Edits(w),
            (std::vector<std::string>{"lowriter", home_.string(), "", (home_ / "PIC" / "P1.rtf").string(), "", ""}));
  EXPECT_FALSE(w->CheckBox55->Checked());
  EXPECT_FALSE(w->Button10->isEnabled());
}

TEST_F(DirectoriesWindowTest, SeventhLineWithoutLineEndReadsSevenValues) {
  Main();
  WriteFile(home_ / "print.cfg", "1\r\n/usr/bin/lowriter\r\n/opt/velt/.\r\n/d\r\n/t/P1.rtf\r\n/r\r\n/tmp/velt");
  TDate_N_vvod* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Edits(w),
            (std::vector<std::string>{"/usr/bin/lowriter", "/opt/velt/", "/d", "/t/P1.rtf", "/r", "/tmp/velt"}));
  EXPECT_TRUE(w->CheckBox55->Checked());
}

TEST_F(DirectoriesWindowTest, SaveWithMissingDataFolderAndTemplateShowsTwoMessagesAndWritesNothing) {
  TDate_N_vvod* w = Open();
  ASSERT_NE(w, nullptr);
  FillGoodPaths(w);
  TypeInto(w->Edit5, (home_ / "no data").string());
  TypeInto(w->Edit7, (home_ / "no template.rtf").string());
  DialogScript::Push(DialogAnswer::Ok());
  DialogScript::Push(DialogAnswer::Ok());
  Click(w->Button6);
  ASSERT_EQ(DialogScript::Asked().size(), 2u);
  EXPECT_EQ(DialogScript::Asked()[0].kind, DialogKind::Error);
  EXPECT_EQ(DialogScript::Asked()[0].text, "Проверить наличие каталога данных для печати");
  EXPECT_EQ(DialogScript::Asked()[1].text, "Проверить наличие файла шаблона печати");
  EXPECT_EQ(Main().StatusText(0), "Проверить наличие файла шаблона печати");
  EXPECT_EQ(Main().StatusText(1), (home_ / "no template.rtf").string());
  EXPECT_FALSE(fs::exists(PrintCfgPath()));
  EXPECT_EQ(State().DateNVvodOpen, 1);
  EXPECT_EQ(Main().Program().PrintDataDir, (home_ / "no data").string()) << "the values stay in memory";
}

// "print.cfg" goes to the program folder, where the program reads it, whatever folder the
// program-folder field names; reopening the window shows what was saved.
TEST_F(DirectoriesWindowTest, SaveWritesWherePrintCfgIsRead) {
  const fs::path elsewhere = home_ / "elsewhere";
  fs::create_directories(elsewhere);
  TDate_N_vvod* w = Open();
  ASSERT_NE(w, nullptr);
  FillGoodPaths(w);
  TypeInto(w->Edit6, elsewhere.string());
  TypeInto(w->Edit10, "/usr/bin/my viewer");
  Click(w->CheckBox55);
  Click(w->Button6);
  EXPECT_EQ(DialogScript::Asked().size(), 0u);
  EXPECT_EQ(State().DateNVvodOpen, 0);
  EXPECT_FALSE(fs::exists(elsewhere / "print.cfg"));
  EXPECT_EQ(ReadFile(home_ / "print.cfg"), "1\r\n/usr/bin/my viewer\r\n" + elsewhere.string() + "\r\n" +
                                               (home_ / "DATA").string() + "\r\n" +
                                               (home_ / "PIC" / "P1.rtf").string() + "\r\n" + (home_ / "REP").string() +
                                               "\r\n" + (home_ / "TEMP").string() + "\r\n");
  TDate_N_vvod* again = Open();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->Edit6->Text(), elsewhere.string());
  EXPECT_EQ(again->Edit10->Text(), "/usr/bin/my viewer");
  EXPECT_TRUE(again->CheckBox55->Checked());
}

TEST_F(DirectoriesWindowTest, FailedWriteIsReportedAndTheWindowStays) {
  TDate_N_vvod* w = Open();
  ASSERT_NE(w, nullptr);
  FillGoodPaths(w);
  fs::create_directories(home_ / "print.cfg");  // a folder where the file should go
  DialogScript::Push(DialogAnswer::Ok());
  Click(w->Button6);
  ASSERT_EQ(Asked(DialogKind::Error), 1);
  EXPECT_NE(DialogScript::Asked()[0].text.find("print.cfg"), std::string::npos);
  EXPECT_EQ(Main().StatusText(1), PrintCfgPath().string());
  EXPECT_EQ(State().DateNVvodOpen, 1);
}

TEST_F(DirectoriesWindowTest, ByProgramLocationDerivesEveryPath) {
  TDate_N_vvod* w = Open();
  ASSERT_NE(w, nullptr);
  Click(w->Button7);
  EXPECT_EQ(Edits(w), (std::vector<std::string>{"lowriter", home_.string(), (home_ / "DATA").string(),
                                                (home_ / "PIC" / "P1.rtf").string(), (home_ / "REP").string(),
                                                (home_ / "TEMP").string()}));
}

// The program folder made at the first start comes with the print.cfg of an installed copy:
// the same file that "By program location" and "Save" write, naming the folder's own report
// folders, so the window shows them and its Save finds every one.
TEST_F(DirectoriesWindowTest, FirstStartWritesPrintCfgNamingTheProgramFoldersOwnFolders) {
  std::string error;
  ASSERT_TRUE(EnsureProgramDir(0, &error)) << error;
  ASSERT_TRUE(InstallPrintCfg(0, &error)) << error;
  const std::string installed = ReadFile(home_ / "print.cfg");
  EXPECT_EQ(installed, "0\r\nlowriter\r\n" + home_.string() + "\r\n" + (home_ / "DATA").string() + "\r\n" +
                           (home_ / "PIC" / "P1.rtf").string() + "\r\n" + (home_ / "REP").string() + "\r\n" +
                           (home_ / "TEMP").string() + "\r\n");
  TDate_N_vvod* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Edits(w), (std::vector<std::string>{"lowriter", home_.string(), (home_ / "DATA").string(),
                                                (home_ / "PIC" / "P1.rtf").string(), (home_ / "REP").string(),
                                                (home_ / "TEMP").string()}));
  Click(w->Button7);
  Click(w->Button6);
  EXPECT_EQ(DialogScript::Asked().size(), 0u);
  EXPECT_EQ(State().DateNVvodOpen, 0);
  EXPECT_EQ(ReadFile(home_ / "print.cfg"), installed);
}

// A print.cfg of the user's (here a short one without its last line end) is never replaced;
// one that cannot be written is reported with its path.
TEST_F(DirectoriesWindowTest, FirstStartKeepsTheUsersPrintCfgByteForByte) {
  const std::string own = "1\r\n/usr/bin/lowriter\r\n/opt/velt/.\n/d";
  WriteFile(home_ / "print.cfg", own);
  std::string error;
  ASSERT_TRUE(EnsureProgramDir(0, &error)) << error;
  ASSERT_TRUE(InstallPrintCfg(0, &error)) << error;
  EXPECT_EQ(ReadFile(home_ / "print.cfg"), own);

  WriteFile(home_ / "file", "x");
  ::setenv("VELT_HOME", (home_ / "file" / "home").c_str(), 1);
  EXPECT_FALSE(InstallPrintCfg(0, &error));
  EXPECT_NE(error.find((home_ / "file" / "home" / "print.cfg").string()), std::string::npos) << error;
}

// The search runs off the window's thread, once at a time; it finds a program placed on
// PATH, and "Select" takes the line under the caret.
TEST_F(DirectoriesWindowTest, ViewerSearchFindsAProgramPlacedOnPath) {
  const fs::path bin = home_ / "bin";
  fs::create_directories(bin);
  for (const char* name : {"lowriter", "LOWRITER", "okular.txt"}) {
    WriteFile(bin / name, "#!/bin/sh\n");
    ::chmod((bin / name).c_str(), 0755);
  }
  UsePath(bin.string());
  TDate_N_vvod* w = Open();
  ASSERT_NE(w, nullptr);
  QTest::mouseClick(w->Button9, Qt::LeftButton);
  // The click returns at once; the result comes back through the event loop.
  EXPECT_TRUE(w->Searching());
  EXPECT_FALSE(w->Button9->isEnabled());
  EXPECT_FALSE(w->Button6->isEnabled());
  EXPECT_EQ(State().DirectoriesCloseAllowed, 0);
  w->Button9Click();  // no second search while one runs
  ASSERT_TRUE(WaitForSearch(w));
  EXPECT_EQ(w->Button9->text().toStdString(), "Поиск окончен");
  EXPECT_TRUE(w->Label2->isVisible());
  EXPECT_TRUE(w->Button10->isEnabled());
  const std::string found = (bin / "lowriter").string();
  int line = -1;
  for (int i = 0; i < w->Memo1->LineCount(); ++i) {
    EXPECT_NE(w->Memo1->Line(i), (bin / "LOWRITER").string());
    if (w->Memo1->Line(i) == found) line = i;
  }
  ASSERT_GE(line, 0) << w->Memo1->Text();
  w->Memo1->SetCaretLine(line);
  Click(w->Button10);
  EXPECT_EQ(w->Edit10->Text(), found);
  EXPECT_TRUE(w->Button9->isEnabled());
}

// Closing the window while its search runs stops the search; nothing of it arrives later.
TEST_F(DirectoriesWindowTest, ClosingTheWindowStopsTheSearch) {
  TDate_N_vvod* w = Open();
  ASSERT_NE(w, nullptr);
  QTest::mouseClick(w->Button9, Qt::LeftButton);
  ASSERT_TRUE(w->Searching());
  EXPECT_TRUE(w->Close());
  Settle();
  EXPECT_EQ(OpenWindow(ChildWindowId::DateNVvod), nullptr);
  EXPECT_EQ(State().DateNVvodOpen, 0);
  EXPECT_EQ(State().DirectoriesCloseAllowed, 1);
}

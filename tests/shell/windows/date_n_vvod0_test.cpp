// The model passport window: creating a model in a new folder writes the model files and
// both comment files; cancelling leaves the open model's passport as it was; an edit-mode
// save sets the caption and the status panels; Esc in an edit field closes without writing.
#include "shell/windows/date_n_vvod0.h"
#include "model/config_ini.h"
#include "model/model_folder.h"
#include "model/passport_texts.h"
#include "platform/input_controls.h"
#include "platform/speed_button.h"
#include "platform/text_controls.h"
#include "settings_test_support.h"

namespace fs = std::filesystem;

namespace {

class PassportWindowTest : public SettingsWindowTest {
 protected:
  TDate_N_vvod0* Window() { return dynamic_cast<TDate_N_vvod0*>(OpenWindow(ChildWindowId::DateNVvod0)); }

  // The open model's passport, to compare before and after.
  struct Passport {
    std::string author, title, reportName;
    int32_t fileOpMode;
    fs::path folder;
    bool operator==(const Passport&) const = default;
  };
  Passport Current() {
    const ModelDocument& d = Main().Document();
    return {d.Config.CfgModelAuthor, d.Config.CfgModelTitle, d.Config.CfgTextReportName, d.Model.FileOpMode,
            d.Folder()};
  }

  static void TypeMemo(Memo* memo, const std::string& text) {
    memo->setFocus();
    Type(memo, text);
  }
};

}  // namespace

// The first question answered No opens the window in create mode; a new folder gets the model
// files and the two texts, and the new author and title become the open model's.
TEST_F(PassportWindowTest, CreateWithANewFolderMakesTheModelFilesAndBothCommentFiles) {
  Main().show();
  Main().Document().Model.FileOpMode = 2;
  DialogScript::Push(DialogAnswer::No());
  Main().FormShow();
  Settle();
  TDate_N_vvod0* w = Window();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Mode(), 1);
  EXPECT_TRUE(Main().Button("Create_Model")->Down());
  EXPECT_EQ(w->Edit1->Text(), "ФИО ?");
  EXPECT_EQ(w->Edit2->Text(), "Модель ?");
  TypeInto(w->Edit1, "Petrov P.P.");
  TypeInto(w->Edit2, "Crank press");
  TypeMemo(w->Memo1, "Stroke 120 mm\nDrive by motor");
  TypeMemo(w->Memo2, "Ёмкость расчёта");
  const fs::path folder = home_ / "Models" / "press";
  DialogScript::Push(DialogAnswer::File(folder.string()));
  DialogScript::Push(DialogAnswer::No());  // the open model was changed: not saved into its folder
  Click(w->Button1);
  ASSERT_EQ(Asked(DialogKind::SaveFile), 1);
  DialogQuestion saveDialog;
  for (const DialogQuestion& q : DialogScript::Asked())
    if (q.kind == DialogKind::SaveFile) saveDialog = q;
  EXPECT_EQ(saveDialog.start, (home_ / "Models" / "Vlt").string());
  EXPECT_EQ(saveDialog.title, "Создать папку с файлами векторной модели");
  EXPECT_EQ(State().DateNVvod0Open, 0);
  EXPECT_FALSE(Main().Button("Create_Model")->Down());
  for (const char* name : {"press.vlt", "press.vct", "press.dop", "config.ini", "ColorVC.ini"})
    EXPECT_TRUE(fs::exists(folder / name)) << name;
  EXPECT_EQ(ReadFile(folder / "Comment.txt"), "Stroke 120 mm\r\nDrive by motor\r\n");
  EXPECT_EQ(ReadFile(folder / "Com_final.txt"), "\xA8\xEC\xEA\xEE\xF1\xF2\xFC \xF0\xE0\xF1\xF7\xB8\xF2\xE0\r\n");
  ModelDocument& doc = Main().Document();
  EXPECT_EQ(doc.Folder(), folder);
  EXPECT_EQ(doc.Config.CfgModelAuthor, "Petrov P.P.");
  EXPECT_EQ(doc.Config.CfgModelTitle, "Crank press");
  EXPECT_EQ(doc.Config.CfgTextReportName, "Печать");
  EXPECT_EQ(doc.Model.FileOpMode, 1);
  EXPECT_EQ(Main().Caption(), Main().Program().TitlePrefix + "Petrov P.P. Crank press");
  ModelConfig read;
  ASSERT_TRUE(Config_ini_rt(read, folder, 0).opened);
  EXPECT_EQ(read.CfgModelAuthor, "Petrov P.P.");
}

// The new author and title stay in the window: cancelling the window or the folder dialog
// leaves the open model as it was, and so does a folder that cannot be made.
TEST_F(PassportWindowTest, CancelInCreateModeLeavesTheOpenModelUnchanged) {
  enum class End { CancelButton, CancelDialog, Escape, BadFolder };
  for (End end : {End::CancelButton, End::CancelDialog, End::Escape, End::BadFolder}) {
    SCOPED_TRACE(static_cast<int>(end));
    ModelDocument& doc = Main().Document();
    doc.Config.CfgModelAuthor = "Old author";
    doc.Config.CfgModelTitle = "Old title";
    doc.Config.CfgTextReportName = "report";
    doc.Model.FileOpMode = 2;
    const std::string caption = Main().Caption();
    const Passport before = Current();
    Main().show();
    Main().Item("Create_file_VLT")->Click();
    Settle();
    TDate_N_vvod0* w = Window();
    ASSERT_NE(w, nullptr);
    TypeInto(w->Edit1, "New author");
    TypeInto(w->Edit2, "New title");
    if (end == End::CancelButton) Click(w->Button2);
    if (end == End::Escape) QTest::keyClick(w->Edit2, Qt::Key_Escape);
    if (end == End::CancelDialog) {
      DialogScript::Push(DialogAnswer::Cancel());
      Click(w->Button1);
    }
    if (end == End::BadFolder) {
      WriteFile(home_ / "a file", "x");
      DialogScript::Push(DialogAnswer::File((home_ / "a file").string()));
      DialogScript::Push(DialogAnswer::No());  // the open model was changed: not saved into its folder
      DialogScript::Push(DialogAnswer::Ok());  // the message of the refused folder
      Click(w->Button1);
      EXPECT_EQ(Asked(DialogKind::Error), 1);
      EXPECT_EQ(State().DateNVvod0Open, 1) << "the window stays for another folder";
      Click(w->Button2);
    }
    Settle();
    EXPECT_EQ(State().DateNVvod0Open, 0);
    EXPECT_EQ(Current(), before);
    EXPECT_EQ(Main().Caption(), caption);
    DialogScript::Reset();
  }
}

TEST_F(PassportWindowTest, EditModeSaveWritesThePassportAndSetsTheCaptionAndStatusPanels) {
  ModelDocument& doc = Main().Document();
  WriteFile(doc.PathOf("Comment.txt"), "\xCF\xF0\xE5\xF1\xF1\r\nline 2\r\n");  // "Пресс" in Windows-1251
  WriteFile(doc.PathOf("Com_final.txt"), "old conclusions\r\n");
  Main().show();
  Main().Item("Avtor_name")->Click();
  Settle();
  TDate_N_vvod0* w = Window();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Mode(), 2);
  EXPECT_EQ(w->Caption(), "Автор, название модели, пояснения и выводы");
  EXPECT_EQ(w->Memo1->Text(), "Пресс\nline 2");
  EXPECT_EQ(w->Memo2->Text(), "old conclusions");
  TypeInto(w->Edit1, "Sidorov");
  QTest::keyClick(w->Edit1, Qt::Key_Return);  // on to the title
  EXPECT_TRUE(w->Edit2->hasFocus());
  w->Memo2->clear();
  TypeInto(w->Edit2, "Cam drive");
  QTest::keyClick(w->Edit2, Qt::Key_Return);  // saves
  Settle();
  EXPECT_EQ(State().DateNVvod0Open, 0);
  EXPECT_EQ(Main().Caption(), Main().Program().TitlePrefix + "Sidorov Cam drive");
  EXPECT_EQ(Main().StatusText(0), "Записана модель:");
  EXPECT_EQ(Main().StatusText(1), "default");
  EXPECT_EQ(Main().StatusText(2), "Cam drive");
  EXPECT_EQ(ReadFile(doc.PathOf("Comment.txt")), "\xCF\xF0\xE5\xF1\xF1\r\nline 2\r\n");
  EXPECT_TRUE(fs::exists(doc.PathOf("Com_final.txt")));
  EXPECT_EQ(ReadFile(doc.PathOf("Com_final.txt")), "");
  ModelConfig read;
  ASSERT_TRUE(Config_ini_rt(read, doc.Folder(), 0).opened);
  EXPECT_EQ(read.CfgModelAuthor, "Sidorov");
  EXPECT_EQ(read.CfgModelTitle, "Cam drive");
}

// Texts a text editor saved read as the program's own: UTF-8 with or without a byte-order
// mark, LF line ends. A model held in memory (opened read-only) shows the texts of its memory.
TEST_F(PassportWindowTest, EditModeShowsTextsSavedByATextEditor) {
  ModelDocument& doc = Main().Document();
  WriteFile(doc.PathOf("Comment.txt"), "Привет\nмир\n");
  WriteFile(doc.PathOf("Com_final.txt"), "\xEF\xBB\xBFИтог: α = 30°\r\n");
  Main().show();
  Main().Item("Avtor_name")->Click();
  Settle();
  TDate_N_vvod0* w = Window();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Memo1->Text(), "Привет\nмир");
  EXPECT_EQ(w->Memo2->Text(), "Итог: α = 30°");
  Click(w->Button2);
  Settle();

  doc.Series().HoldInMemory(doc.Folder());
  ASSERT_TRUE(doc.Series().PutMemoryFile("Comment.txt", "\xEF\xBB\xBFв памяти\r\n"));
  Main().Item("Avtor_name")->Click();
  Settle();
  w = Window();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Memo1->Text(), "в памяти");
  EXPECT_EQ(ReadFile(doc.PathOf("Comment.txt")), "Привет\nмир\n");
}

TEST_F(PassportWindowTest, CreateModeStartsEmptyWhateverTheOpenModelHolds) {
  WriteFile(Main().Document().PathOf("Comment.txt"), "kept\r\n");
  State().LangEnglish = 1;
  Main().show();
  Main().Item("Create_file_VLT")->Click();
  Settle();
  TDate_N_vvod0* w = Window();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Caption(), "Create vector model");
  EXPECT_EQ(w->Edit1->Text(), "Full name");
  EXPECT_EQ(w->Edit2->Text(), "Model ?");
  EXPECT_EQ(w->Memo1->Text(), "");
  // "Author and title" while it is open only brings it forward: it stays in create mode.
  Main().Item("Avtor_name")->Click();
  Settle();
  EXPECT_EQ(Window(), w);
  EXPECT_EQ(w->Mode(), 1);
}

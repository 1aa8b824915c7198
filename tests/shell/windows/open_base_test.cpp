// The favourite models window: the category list, the filter that disables editing and asks
// before unsaved edits are dropped, removing the only entry, a last line without its line
// end, a write that fails, adding the open model, opening an entry's folder and an entry whose
// folder is gone.
#include "shell/windows/open_base.h"
#include "model/model_folder.h"
#include "platform/input_controls.h"
#include "platform/speed_button.h"
#include "settings_test_support.h"
#include "shell/calc/favourites_file.h"

namespace fs = std::filesystem;

namespace {

class FavouritesWindowTest : public SettingsWindowTest {
 protected:
  TOpenBase* Open() { return OpenFromMenu<TOpenBase>("OpenBaseMenu", ChildWindowId::OpenBase); }
  fs::path File() const { return home_ / "base.ini"; }

  // Entries of five lines each, CR LF.
  static std::string Entries(const std::vector<std::array<std::string, 5>>& entries) {
    std::string text;
    for (const auto& e : entries)
      for (const std::string& line : e) text += line + "\r\n";
    return text;
  }

  static std::vector<std::string> Items(ComboBox* c) {
    std::vector<std::string> items;
    for (int i = 0; i < c->ItemCount(); ++i) items.push_back(c->Item(i));
    return items;
  }

  static std::vector<std::string> Column(TOpenBase* w, int col) {
    std::vector<std::string> cells;
    for (int r = 1; r < w->DG_ARG_T->RowCount(); ++r) cells.push_back(w->DG_ARG_T->Cell(col, r));
    return cells;
  }

  // The user picks a category with the keys (Home: the first item, End: the last).
  static void Choose(TOpenBase* w, Qt::Key key) {
    w->ComboBox1->setFocus();
    QTest::keyClick(w->ComboBox1, key);
    Settle();
  }
};

const std::vector<std::array<std::string, 5>> kThree = {
    {"B", "Ivanov", "Crank", "/models/crank", "first"},
    {"A", "Petrov", "Four-bar", "/models/four", "second"},
    {"B", "Sidorov", "Cam", "/models/cam", "third"},
};

}  // namespace

TEST_F(FavouritesWindowTest, CategoriesAreListedOnceSortedWithAllSelected) {
  WriteFile(File(), Entries(kThree));
  TOpenBase* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Items(w->ComboBox1), (std::vector<std::string>{"A", "B", "Все категории"}));
  EXPECT_EQ(w->ComboBox1->Text(), "Все категории");
  EXPECT_EQ(Column(w, 0), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(Column(w, 3), (std::vector<std::string>{"Crank", "Four-bar", "Cam"}));
  EXPECT_EQ(Main().StatusText(2), "000");
}

TEST_F(FavouritesWindowTest, FilterListsOneCategoryAndDisablesEditing) {
  WriteFile(File(), Entries(kThree));
  TOpenBase* w = Open();
  ASSERT_NE(w, nullptr);
  Choose(w, Qt::Key_Home);  // A
  EXPECT_EQ(w->ComboBox1->Text(), "A");
  EXPECT_EQ(Column(w, 0), (std::vector<std::string>{"1"}));
  EXPECT_EQ(Column(w, 2), (std::vector<std::string>{"Petrov"}));
  for (QWidget* b :
       std::initializer_list<QWidget*>{w->SpeedButton1, w->SpeedButton2, w->SpeedButton3, w->SpeedButton4, w->Save_arg})
    EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
  EXPECT_EQ(TypeIntoCell(w->DG_ARG_T, 2, 1, "x"), nullptr) << "cells of a filtered list cannot be edited";
  Choose(w, Qt::Key_End);  // all categories
  EXPECT_EQ(Column(w, 0), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_TRUE(w->Save_arg->isEnabled());
  EXPECT_TRUE(w->SpeedButton1->isEnabled());
  EXPECT_EQ(Asked(DialogKind::YesNo), 0) << "nothing was edited";
}

// Edits that were not saved are dropped by another filter only when the user agrees.
TEST_F(FavouritesWindowTest, ChangingTheFilterAsksBeforeDroppingEdits) {
  WriteFile(File(), Entries(kThree));
  TOpenBase* w = Open();
  ASSERT_NE(w, nullptr);
  TypeIntoCell(w->DG_ARG_T, 4, 2, "/models/four-bar");
  DialogScript::Push(DialogAnswer::No());
  Choose(w, Qt::Key_Home);
  EXPECT_EQ(Asked(DialogKind::YesNo), 1);
  EXPECT_EQ(w->ComboBox1->Text(), "Все категории");
  EXPECT_EQ(w->DG_ARG_T->Cell(4, 2), "/models/four-bar");
  DialogScript::Push(DialogAnswer::Yes());
  Choose(w, Qt::Key_Home);
  EXPECT_EQ(w->ComboBox1->Text(), "A");
  EXPECT_EQ(Column(w, 4), (std::vector<std::string>{"/models/four"}));
  EXPECT_EQ(ReadFile(File()), Entries(kThree));
}

// Removing the only entry leaves one empty numbered row; saving that writes an empty list,
// as does a save when there was no file.
TEST_F(FavouritesWindowTest, RemovingTheOnlyEntryLeavesAnEmptyRowAndAnEmptyList) {
  WriteFile(File(), Entries({kThree[1]}));
  TOpenBase* w = Open();
  ASSERT_NE(w, nullptr);
  ClickCell(w->DG_ARG_T, 2, 1);
  Click(w->SpeedButton2);
  EXPECT_EQ(w->DG_ARG_T->RowCount(), 2);
  EXPECT_EQ(w->DG_ARG_T->Cell(0, 1), "1");
  for (int c = 1; c <= 5; ++c) EXPECT_EQ(w->DG_ARG_T->Cell(c, 1), "");
  Click(w->Save_arg);
  EXPECT_TRUE(fs::exists(File()));
  EXPECT_EQ(ReadFile(File()), "");
  fs::remove(File());
  Click(w->Esc_arg);
  TOpenBase* again = Open();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->DG_ARG_T->RowCount(), 2);
  Click(again->Save_arg);
  EXPECT_EQ(ReadFile(File()), "");
}

// The last line of the last entry counts without its line end, and survives a save.
TEST_F(FavouritesWindowTest, LastLineWithoutLineEndStillCounts) {
  std::string text = Entries({kThree[0], kThree[1]});
  text.resize(text.size() - 2);
  WriteFile(File(), text);
  TOpenBase* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Column(w, 5), (std::vector<std::string>{"first", "second"}));
  Click(w->Save_arg);
  EXPECT_EQ(ReadFile(File()), Entries({kThree[0], kThree[1]}));
  // An entry cut short is not an entry.
  WriteFile(File(), Entries({kThree[0]}) + "C\r\nauthor\r\n");
  EXPECT_EQ(ReadFavourites(File()).entries.size(), 1u);
}

TEST_F(FavouritesWindowTest, FailedWriteIsReported) {
  TOpenBase* w = Open();
  ASSERT_NE(w, nullptr);
  fs::create_directories(File());  // a folder where the file should go
  Click(w->SpeedButton1);
  DialogScript::Push(DialogAnswer::Ok());
  Click(w->Save_arg);
  ASSERT_EQ(Asked(DialogKind::Error), 1);
  EXPECT_NE(DialogScript::Asked().back().text.find("base.ini"), std::string::npos);
  EXPECT_TRUE(w->Modified());
}

TEST_F(FavouritesWindowTest, AddingTakesTheOpenModelIntoTheEmptyRow) {
  ModelDocument& doc = Main().Document();
  TOpenBase* w = Open();
  ASSERT_NE(w, nullptr);
  Click(w->SpeedButton1);
  ASSERT_EQ(w->DG_ARG_T->RowCount(), 2);
  const std::vector<std::string> row = {
      "1", "kategory", doc.Config.CfgModelAuthor, doc.Config.CfgModelTitle, (home_ / "default").string(), "Comment"};
  for (int c = 0; c <= 5; ++c) EXPECT_EQ(w->DG_ARG_T->Cell(c, 1), row[c]);
  Click(w->SpeedButton1);
  EXPECT_EQ(w->DG_ARG_T->RowCount(), 3);
}

// Open goes through the main window's open command: the folder picker starts at the entry's
// folder and the confirmed folder becomes the open model.
TEST_F(FavouritesWindowTest, OpenGoesThroughTheModelFolderRoutine) {
  const fs::path folder = home_ / "models" / "four_bar";
  {
    ModelDocument other;
    ASSERT_TRUE(CreateModelFolder(other, folder.string(), "Author A", "Four-bar"));
  }
  WriteFile(File(), Entries({kThree[0], {"A", "Author A", "Four-bar", folder.string(), "c"}}));
  TOpenBase* w = Open();
  ASSERT_NE(w, nullptr);
  ClickCell(w->DG_ARG_T, 3, 2);
  DialogScript::Push(DialogAnswer::File(folder.string()));
  Click(w->Button_OpenFile);
  ASSERT_EQ(DialogScript::Asked().size(), 1u);
  EXPECT_EQ(DialogScript::Asked()[0].kind, DialogKind::Folder);
  EXPECT_EQ(DialogScript::Asked()[0].start, folder.string());
  EXPECT_EQ(Main().Document().Folder(), folder);
  EXPECT_EQ(Main().Document().Config.CfgModelTitle, "Four-bar");
  EXPECT_EQ(Main().StatusText(0), "Открыта модель:");
}

// An entry whose folder is gone (moved, deleted) starts the picker where every open starts,
// not in the folder the program was started from.
TEST_F(FavouritesWindowTest, OpenOfAnEntryWhoseFolderIsGoneStartsAmongTheModels) {
  WriteFile(File(), Entries({{"A", "Author A", "Four-bar", (home_ / "gone" / "four_bar").string(), "c"}}));
  TOpenBase* w = Open();
  ASSERT_NE(w, nullptr);
  ClickCell(w->DG_ARG_T, 3, 1);
  DialogScript::Push(DialogAnswer::Cancel());
  Click(w->Button_OpenFile);
  ASSERT_EQ(DialogScript::Asked().size(), 1u);
  EXPECT_EQ(DialogScript::Asked()[0].kind, DialogKind::Folder);
  EXPECT_EQ(DialogScript::Asked()[0].start, (home_ / "Models").string());
}

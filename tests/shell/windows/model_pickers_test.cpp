// Where the pickers of the model commands start, driven from the main menu with the picker
// cancelled: the create picker in the program folder's "Models" (made for it); the open,
// save-as and import pickers in the folder where the user last chose a model folder, in
// "Models" until then; never in the working folder the program was started from.
#include <filesystem>
#include <string>

#include "settings_test_support.h"
#include "shell/windows/date_n_vvod0.h"

namespace fs = std::filesystem;

namespace {

class ModelPickersTest : public SettingsWindowTest {
 protected:
  // The start of the picker of a menu command, which the user cancels.
  std::string StartOf(const char* item) {
    DialogScript::Reset();
    DialogScript::Push(DialogAnswer::Cancel());
    Main().Item(item)->Click();
    Settle();
    EXPECT_EQ(DialogScript::Asked().size(), 1u) << item;
    return DialogScript::Asked().empty() ? std::string() : DialogScript::Asked().back().start;
  }

  // The start of the create picker: the passport window in create mode, its "Save", and the
  // picker cancelled.
  std::string CreateStart() {
    Main().Item("Create_file_VLT")->Click();
    Settle();
    auto* passport = dynamic_cast<TDate_N_vvod0*>(OpenWindow(ChildWindowId::DateNVvod0));
    EXPECT_NE(passport, nullptr);
    if (!passport) return {};
    DialogScript::Reset();
    DialogScript::Push(DialogAnswer::Cancel());
    Click(passport->Button1);
    EXPECT_EQ(Asked(DialogKind::SaveFile), 1);
    return DialogScript::Asked().empty() ? std::string() : DialogScript::Asked().back().start;
  }

  // The user picks `path` in the picker of a menu command; boxes that follow are answered OK.
  void PickIn(const char* item, const fs::path& path) {
    DialogScript::Reset();
    DialogScript::Push(DialogAnswer::File(path.string()));
    for (int i = 0; i < 3; ++i) DialogScript::Push(DialogAnswer::Ok());
    Main().Item(item)->Click();
    Settle();
  }
};

}  // namespace

TEST_F(ModelPickersTest, PickersStartAmongTheModelFoldersNeverInTheWorkingFolder) {
  const fs::path startedIn = home_ / "source tree";
  fs::create_directories(startedIn);
  fs::current_path(startedIn);
  Main().show();
  const fs::path models = home_ / "Models";

  // Nothing chosen yet: every picker starts in "Models", made for it.
  EXPECT_EQ(CreateStart(), (models / "Vlt").string());
  EXPECT_TRUE(fs::is_directory(models));
  EXPECT_EQ(StartOf("Load_file_VLT"), models.string());
  EXPECT_EQ(StartOf("Save_file_VLT_as"), (models / "Vlt").string());
  EXPECT_EQ(StartOf("decoder_v6"), models.string());

  // A model opened from a folder of the user's: the open, save-as and import pickers start
  // there, beside it; the create picker stays in "Models".
  const fs::path mine = home_ / "my models";
  fs::create_directories(mine);
  fs::copy(fs::path(VELT_SOURCE_DIR) / "examples" / "four_bar", mine / "four_bar", fs::copy_options::recursive);
  PickIn("Load_file_VLT", mine / "four_bar");
  ASSERT_EQ(Main().Document().Folder(), mine / "four_bar");
  EXPECT_EQ(StartOf("Load_file_VLT"), mine.string());
  EXPECT_EQ(StartOf("Save_file_VLT_as"), (mine / "Vlt").string());
  EXPECT_EQ(StartOf("old121208"), mine.string());
  EXPECT_EQ(CreateStart(), (models / "Vlt").string());

  // Saved as into another folder: the pickers follow the model there.
  const fs::path archive = home_ / "archive";
  PickIn("Save_file_VLT_as", archive / "cam");
  ASSERT_EQ(Main().Document().Folder(), archive / "cam");
  EXPECT_EQ(StartOf("Load_file_VLT"), archive.string());

  // The folder last used is gone: back to "Models".
  fs::remove_all(archive);
  EXPECT_EQ(StartOf("Load_file_VLT"), models.string());
}

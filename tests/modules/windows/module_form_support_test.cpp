// The record files of the module windows on a model opened from a folder the user cannot
// write: made on "Yes", saved and opened again as on a writable copy, held in memory with the
// rest of the model, and the folder left as it was. A printout is a file for the user: there
// it is refused with a message that names it.
#include <QAbstractButton>

#include "module_window_support.h"
#include "platform/speed_button.h"
#include "tests/support/model_state.h"
#include "tests/support/other_user.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

struct ModuleFileWindow {
  const char* item;  // the menu item that opens the window
  ChildWindowId id;
  const char* file;      // its record file, chosen in the model folder
  std::size_t size;      // the record file's size
  const char* printout;  // the file its printout button writes
};

const ModuleFileWindow kModuleFileWindows[] = {
    {"Law_L14", ChildWindowId::Law14Form, "law.l14", 40, "l14_out.l14"},
    {"Law_DVS", ChildWindowId::DVSForm, "motor.dvs", 740, "dvsmotor.rep"},
    {"Law_DVS1", ChildWindowId::DVSForm1, "motor.dv1", 32772, "motor.re1"},
    {"Law_Compress", ChildWindowId::CompressorForm, "pump.cmp", 484, "pump.rep"},
    {"Analiz_din", ChildWindowId::ADINForm, "rotor.cmp", 484, "rotor.rep"},
};

class ReadOnlyModuleFiles : public ModuleWindowTest {
 protected:
  // Clicks `button` with `answers` in the script, and spare OKs for boxes that should not
  // come; returns the kinds of the dialogs asked, the last one's text in `text`.
  static std::vector<DialogKind> ClickAnswering(QAbstractButton* button, const std::vector<DialogAnswer>& answers,
                                                std::string* text = nullptr) {
    DialogScript::Reset();
    for (const DialogAnswer& a : answers) DialogScript::Push(a);
    for (int i = 0; i < 3; ++i) DialogScript::Push(DialogAnswer::Ok());
    Click(button);
    std::vector<DialogKind> asked;
    for (const DialogQuestion& q : DialogScript::Asked()) {
      asked.push_back(q.kind);
      if (text) *text = q.text;
    }
    DialogScript::Reset();
    return asked;
  }
};

TEST_F(ReadOnlyModuleFiles, StayInMemoryAndOpenAgainFromThere) {
  const fs::path folder = home_ / "models" / "crank_slider";
  fs::create_directories(folder.parent_path());
  fs::copy(fs::path(VELT_SOURCE_DIR) / "examples" / "crank_slider", folder, fs::copy_options::recursive);
  velt_test::MakeReadOnlyForOthers(folder, home_);
  const velt_test::FileListing before = velt_test::ReadFolderTree(folder);
  Main().show();  // the program folder made as the program's own user
  velt_test::AsUserWithoutWriteRights user;
  if (!user.Active()) GTEST_SKIP() << user.why();
  DialogScript::Push(DialogAnswer::Ok());  // the note that the model opened read-only
  std::string error;
  ASSERT_TRUE(velt_test::OpenModel(Doc(), folder.string(), &error)) << error;
  ASSERT_TRUE(Doc().FolderReadOnly());
  using K = DialogKind;
  for (const ModuleFileWindow& c : kModuleFileWindows) {
    SCOPED_TRACE(c.item);
    DialogScript::Reset();
    QWidget* w = OpenFromMenu<QWidget>(c.item, c.id);
    ASSERT_NE(w, nullptr);
    auto* open = w->findChild<QAbstractButton*>("Button1");
    auto* save = w->findChild<QAbstractButton*>("Save_arg");
    auto* print = w->findChild<QAbstractButton*>("btnPrinterSetup");
    ASSERT_TRUE(open && save && print);
    const std::string file = (folder / c.file).string();
    // Not found: made on "Yes"; saved; chosen again, it is read without a question.
    EXPECT_EQ(ClickAnswering(open, {DialogAnswer::File(file), DialogAnswer::Yes()}),
              (std::vector<K>{K::OpenFile, K::YesNo}));
    EXPECT_EQ(ClickAnswering(save, {}), std::vector<K>{});
    EXPECT_EQ(ClickAnswering(open, {DialogAnswer::File(file)}), std::vector<K>{K::OpenFile});
    std::string held;
    EXPECT_TRUE(Doc().Series().FileBytes(c.file, held));
    EXPECT_EQ(held.size(), c.size);

    std::string said;
    EXPECT_EQ(ClickAnswering(print, {}, &said), std::vector<K>{K::Error});
    EXPECT_NE(said.find(c.printout), std::string::npos) << said;
    EXPECT_FALSE(Doc().Series().FileExists(c.printout)) << "the printout was kept in memory";
    Click(w->findChild<QAbstractButton*>("Esc_arg"));
  }
  EXPECT_TRUE(velt_test::ReadFolderTree(folder) == before) << "the read-only folder was changed";
}

}  // namespace

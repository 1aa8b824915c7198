// The pictures the windows save for the report go into the folder of finished reports. With
// none set in the print settings (print.cfg names it empty), every window's "save picture"
// says the same one message, which names the picture and the window where the folder is
// set, and writes nothing anywhere; with the folder set, each window's picture lies there.
#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "analysis/windows/analyz_par_window.h"
#include "analysis/windows/register_analysis_windows.h"
#include "graphs/windows/graph_window.h"
#include "graphs/windows/register_graph_windows.h"
#include "input/windows/kinem_mod.h"
#include "input/windows/points_mod.h"
#include "input/windows/register_input_windows.h"
#include "input/windows/value_table_window.h"
#include "model/model_folder.h"
#include "plan/windows/plan_window.h"
#include "plan/windows/register_plan_windows.h"
#include "platform/dialogs.h"
#include "platform/main_menu.h"
#include "platform/speed_button.h"
#include "platform/text_controls.h"
#include "tests/input/windows/program_windows_test.h"
#include "tests/shell/windows/shell_test_support.h"
#include "tests/support/model_state.h"
#include "tests/support/temp_folder.h"
#include "texts/lang_text.h"
#include "texts/program_text.h"

namespace fs = std::filesystem;

namespace {

// A window that saves a picture for the report: the tool button that opens it, its save
// button, and the picture's file.
struct PictureWindow {
  const char* button;
  ChildWindowId id;
  std::function<QAbstractButton*(QWidget*)> save;
  std::string picture;
};

QAbstractButton* Child(QWidget* w, const char* name) { return w->findChild<QAbstractButton*>(name); }

const std::vector<PictureWindow>& PictureWindows() {
  static const std::vector<PictureWindow> windows = {
      {"Zav_par0", ChildWindowId::ModZavPar, [](QWidget* w) { return Child(w, "Button1"); }, "GrVELT_1.bmp"},
      {"Din_1", ChildWindowId::ModEng, [](QWidget* w) { return Child(w, "Button1"); }, "GrVELT_5.bmp"},
      {"Analyz_Par1", ChildWindowId::AnalyzParF, [](QWidget* w) { return Child(w, "Button3"); }, "An_par_01.bmp"},
      {"Arg_Model", ChildWindowId::ArgumentMod,
       [](QWidget* w) { return static_cast<QAbstractButton*>(dynamic_cast<ValueTableWindow*>(w)->PictureButton); },
       "Arg1.bmp"},
      {"Point_s", ChildWindowId::PointsMod, [](QWidget* w) { return Child(w, "Button2"); }, "Points1.bmp"},
      {"Plan_pol0", ChildWindowId::ModPLanPol, [](QWidget* w) { return Child(w, "Button5"); }, "PL_VELT.bmp"},
      {"StrVM1", ChildWindowId::StrVM, [](QWidget* w) { return Child(w, "Button5"); }, "VM_VELT.bmp"},
      {"Kin_Model", ChildWindowId::KinemMod, [](QWidget* w) { return Child(w, "Button6"); }, "Contur_1.bmp"},
  };
  return windows;
}

// The files named `name` anywhere under a folder.
std::vector<std::string> FilesNamed(const fs::path& folder, const std::string& name) {
  std::vector<std::string> found;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (e.path().filename() == name) found.push_back(e.path().string());
  return found;
}

}  // namespace

class ReportPictures : public ProgramWindowsTest {
 protected:
  void SetUp() override {
    ProgramWindowsTest::SetUp();
    RegisterAnalysisWindows();
    model_ = home_ / "Models" / "four_bar";
    fs::create_directories(model_.parent_path());
    fs::copy(fs::path(VELT_SOURCE_DIR) / "examples" / "four_bar", model_, fs::copy_options::recursive);
    Main().show();
    QApplication::setActiveWindow(&Main());
    std::string error;
    ASSERT_TRUE(velt_test::OpenModel(Main().Document(), model_.string(), &error)) << error;
    Main().RefreshCommands();
    // A picture saved by a name alone would land in the working folder.
    fs::create_directories(home_ / "work");
    fs::current_path(home_ / "work");
  }

  // The window opened as the user opens it.
  QWidget* Open(const PictureWindow& p) {
    QTest::mouseClick(Main().Button(p.button), Qt::LeftButton);
    ProcessPendingEvents();
    QWidget* w = OpenWindow(p.id);
    if (w) QApplication::setActiveWindow(&Main());
    ProcessPendingEvents();
    return w;
  }

  // Its save button clicked with an OK ready for a box; the boxes it showed.
  static std::vector<DialogQuestion> ClickSave(QAbstractButton* save) {
    DialogScript::Reset();
    DialogScript::Push(DialogAnswer::Ok());
    QTest::mouseClick(save, Qt::LeftButton);
    ProcessPendingEvents();
    const std::vector<DialogQuestion> asked = DialogScript::Asked();
    DialogScript::Reset();
    return asked;
  }

  // Closed again: the editor by its "Отменить", any other window by raising its button.
  void Close(const PictureWindow& p, QWidget* w) {
    QTest::mouseClick(p.id == ChildWindowId::KinemMod ? Child(w, "Esc_arg") : Main().Button(p.button), Qt::LeftButton);
    ProcessPendingEvents();
    ASSERT_EQ(OpenWindow(p.id), nullptr);
  }

  fs::path model_;
};

TEST_F(ReportPictures, WithoutAReportFolderEveryWindowSaysTheSameAndWritesNothing) {
  const fs::path reports = home_ / "reports";
  fs::create_directories(reports);
  for (const int language : {0, 1}) {
    SCOPED_TRACE(language);
    State().LangEnglish = language;
    std::string first;  // the first window's message, its picture's name taken out
    for (const PictureWindow& p : PictureWindows()) {
      SCOPED_TRACE(p.picture);
      QWidget* w = Open(p);
      ASSERT_NE(w, nullptr);
      QAbstractButton* save = p.save(w);
      ASSERT_NE(save, nullptr);

      Main().Program().ReportDir.clear();
      const std::vector<DialogQuestion> said = ClickSave(save);
      ASSERT_EQ(said.size(), 1u);
      const std::string& text = said[0].text;
      // One box for every window: the program's error box.
      EXPECT_EQ(said[0].kind, DialogKind::Error);
      EXPECT_EQ(said[0].title, kApplicationTitle);
      EXPECT_NE(text.find(p.picture), std::string::npos) << text;
      EXPECT_NE(text.find(LangText(language, 702)), std::string::npos) << text;
      EXPECT_NE(text.find(LangText(language, 60) + " → " + LangText(language, 65)), std::string::npos) << text;
      std::string same = text;
      same.replace(same.find(p.picture), p.picture.size(), "*");
      if (first.empty()) first = same;
      EXPECT_EQ(same, first);
      // Nowhere: not in the working folder, the model's folder or the program's.
      EXPECT_EQ(FilesNamed(home_, p.picture), std::vector<std::string>{});

      // With the folder set, the same click saves the picture there and says nothing.
      Main().Program().ReportDir = reports.string();
      EXPECT_TRUE(ClickSave(save).empty());
      EXPECT_TRUE(fs::exists(reports / p.picture));
      fs::remove(reports / p.picture);

      Close(p, w);
    }
  }
  State().LangEnglish = 0;
}

// A picture that cannot be written (a folder in its place) is said by every window in the
// same one message, in the same box: the picture's path once, and the system's reason.
TEST_F(ReportPictures, AFailedWriteIsSaidByEveryWindowInOneMessage) {
  const fs::path reports = home_ / "reports";
  fs::create_directories(reports);
  Main().Program().ReportDir = reports.string();
  for (const int language : {0, 1}) {
    SCOPED_TRACE(language);
    State().LangEnglish = language;
    for (const PictureWindow& p : PictureWindows()) {
      SCOPED_TRACE(p.picture);
      QWidget* w = Open(p);
      ASSERT_NE(w, nullptr);
      QAbstractButton* save = p.save(w);
      ASSERT_NE(save, nullptr);
      const fs::path picture = reports / p.picture;
      fs::create_directory(picture);
      const std::vector<DialogQuestion> said = ClickSave(save);
      ASSERT_EQ(said.size(), 1u);
      EXPECT_EQ(said[0].text, LangText(language, ProgramMessage::PictureNotSaved,
                                       {picture.string(), LangText(language, ProgramMessage::ReasonIsFolder)}));
      EXPECT_EQ(said[0].kind, DialogKind::Error);
      EXPECT_EQ(said[0].title, kApplicationTitle);
      EXPECT_TRUE(fs::is_directory(picture));
      fs::remove(picture);
      Close(p, w);
    }
  }
  State().LangEnglish = 0;
}

// The first minutes on a fresh program folder: the first question answered No, the passport
// cancelled, and the model the program started with worked on as any model: its values go to
// its folder and the windows say nothing.
#include <QApplication>
#include <QTest>
#include <filesystem>
#include <string>

#include "graphs/windows/register_graph_windows.h"
#include "input/windows/register_input_windows.h"
#include "model/model_folder.h"
#include "model/series.h"
#include "plan/windows/register_plan_windows.h"
#include "platform/dialogs.h"
#include "platform/main_menu.h"
#include "platform/speed_button.h"
#include "platform/text_controls.h"
#include "shell/windows/date_n_vvod0.h"
#include "tests/input/windows/program_windows_test.h"
#include "tests/shell/windows/shell_test_support.h"

namespace fs = std::filesystem;

class FirstStart : public ProgramWindowsTest {
 protected:
  // A first start in `language`: "Open an existing model?" No, and the passport of a new
  // model cancelled. The start model stays open in the program folder's "default".
  void StartAndCancelThePassport(int language) {
    main_.reset();
    ProcessPendingEvents();
    fs::remove_all(home_);
    State().LangEnglish = language;
    Main().show();
    QApplication::setActiveWindow(&Main());
    DialogScript::Reset();
    DialogScript::Push(DialogAnswer::No());
    Main().FormShow();
    ProcessPendingEvents();
    auto* passport = dynamic_cast<TDate_N_vvod0*>(OpenWindow(ChildWindowId::DateNVvod0));
    ASSERT_NE(passport, nullptr);
    QTest::mouseClick(passport->Button2, Qt::LeftButton);
    ProcessPendingEvents();
    ASSERT_EQ(OpenWindow(ChildWindowId::DateNVvod0), nullptr);
    ASSERT_EQ(Main().Document().Folder(), home_ / "default");
    DialogScript::Reset();
  }

  // The arguments and the increments ("Параметр") opened from their tool buttons, every box
  // answered OK: the texts of the boxes that appeared.
  std::vector<std::string> OpenArgumentsAndIncrements() {
    for (int i = 0; i < 6; ++i) DialogScript::Push(DialogAnswer::Ok());
    for (const auto& [button, id] :
         {std::pair{"Arg_Model", ChildWindowId::ArgumentMod}, {"Z_v0", ChildWindowId::ModZV}}) {
      QTest::mouseClick(Main().Button(button), Qt::LeftButton);
      ProcessPendingEvents();
      EXPECT_NE(OpenWindow(id), nullptr) << button;
    }
    std::vector<std::string> boxes;
    for (const DialogQuestion& q : DialogScript::Asked()) boxes.push_back(q.text);
    DialogScript::Reset();
    return boxes;
  }

  // Each series of the working model in use lies in `folder` with one record per position.
  void ExpectSeriesIn(const fs::path& folder) {
    const MODEL& model = Main().Document().Model;
    for (const Arg* series : {&model.Args[0], &model.TimeArg}) {
      const std::string name = SeriesPathFromField(series->FileName, sizeof series->FileName);
      std::error_code ec;
      EXPECT_EQ(fs::file_size(folder / name, ec), std::uintmax_t(model.PositionCount) * kSeriesRecordSize) << name;
    }
  }
};

TEST_F(FirstStart, TheStartModelKeepsItsValuesAndRunsWithoutABox) {
  for (int language : {0, 1}) {
    SCOPED_TRACE(language);
    ASSERT_NO_FATAL_FAILURE(StartAndCancelThePassport(language));
    EXPECT_EQ(OpenArgumentsAndIncrements(), std::vector<std::string>{});
    ExpectSeriesIn(home_ / "default");
  }
}

// Saved as a model of its own before any window opened on it (the first question Yes, the
// folder picker cancelled), the start model takes its series along.
TEST_F(FirstStart, TheStartModelSavedAsAnotherTakesItsSeriesAlong) {
  Main().show();
  QApplication::setActiveWindow(&Main());
  DialogScript::Push(DialogAnswer::Yes());
  DialogScript::Push(DialogAnswer::Cancel());
  Main().FormShow();
  ProcessPendingEvents();
  ASSERT_EQ(Main().Document().Folder(), home_ / "default");
  const fs::path folder = home_ / "Models" / "lever";
  DialogScript::Reset();
  DialogScript::Push(DialogAnswer::File(folder.string()));
  Main().Item("Save_file_VLT_as")->Click();
  ProcessPendingEvents();
  DialogScript::Reset();
  ASSERT_EQ(Main().Document().Folder(), folder);
  EXPECT_EQ(OpenArgumentsAndIncrements(), std::vector<std::string>{});
  ExpectSeriesIn(folder);
}

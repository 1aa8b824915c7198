// The main window: start values, the first question, opening a model, the close sequence,
// the language file, the reset command, the clock and the folding of the tool groups.
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/run_problems.h"
#include "engine/solve_context.h"
#include "engine/solve_position.h"
#include "model/config_ini.h"
#include "model/cp1251.h"
#include "model/model_document.h"
#include "model/model_folder.h"
#include "model/pi.h"
#include "platform/dialogs.h"
#include "platform/input_controls.h"
#include "platform/main_menu.h"
#include "platform/speed_button.h"
#include "platform/status_bar.h"
#include "platform/text_fit.h"
#include "platform/tool_group.h"
#include "platform/tool_panel.h"
#include "shell/calc/print_cfg.h"
#include "shell/windows/date_n_vvod0.h"
#include "shell/windows/program_state.h"
#include "shell_test_support.h"
#include "texts/program_text.h"

namespace fs = std::filesystem;

namespace {

// The program starts in Russian: a new program state, and a document without a window.
TEST(ProgramLanguage, StartsRussian) {
  const ProgramState state;
  EXPECT_EQ(state.LangEnglish, 0);
  const ModelDocument doc;
  EXPECT_EQ(doc.Host().Language(), 0);
}

// A four-bar model folder: the example when the source tree has one, else one made here.
// It is copied, since opening a folder completes it on disk.
fs::path FourBarFolder(const fs::path& where) {
  const fs::path target = where / "four_bar";
  const fs::path examples = fs::path(VELT_SOURCE_DIR) / "examples";
  std::error_code ec;
  for (const char* name : {"four_bar", "fourbar", "four-bar"}) {
    if (fs::is_directory(examples / name, ec)) {
      fs::copy(examples / name, target, fs::copy_options::recursive, ec);
      if (!ec) return target;
    }
  }
  fs::create_directories(target);
  const auto doc = std::make_unique<ModelDocument>();
  EXPECT_TRUE(CreateModelFolder(*doc, target.string(), "Author A", "Four-bar"));
  return target;
}

}  // namespace

TEST_F(ShellTest, StartsWithDesignedWindowAndStartValues) {
  TVELT_main& w = Main();
  EXPECT_EQ(w.Caption(), kDesignCaption);
  EXPECT_EQ(w.width(), 1067);
  EXPECT_EQ(Main().Program().DynParamsOff, 1);
  EXPECT_EQ(Main().Document().Config.CfgOutputPanelSide, 1);
  EXPECT_EQ(Main().Document().Config.CfgInputPanelSide, 0);
  EXPECT_EQ(Main().Program().TitlePrefix, " VELT v.23.03.14 ");
  EXPECT_EQ(Main().Program().RtfReportName, "P1_rep");
  EXPECT_EQ(Main().Document().Config.CfgModelAuthor, "ФИО ?");
  EXPECT_EQ(Main().Document().Config.CfgModelTitle, "Модель ?");
  EXPECT_EQ(Main().Document().Config.CfgTextReportName, "Печать");
  EXPECT_EQ(Main().Document().Config.CfgGravityAxis, -2);
  EXPECT_EQ(Main().Document().Config.CfgPlayDelayMs, 100);
  EXPECT_EQ(Main().Document().Config.CfgBackgroundPicture, " ");
  EXPECT_EQ(Main().Program().ProgramDir, home_.string());
  EXPECT_EQ(w.InputPanel->Side(), PanelSide::Left);
  EXPECT_EQ(w.OutputPanel->Side(), PanelSide::Right);
  EXPECT_TRUE(fs::exists(home_ / "ColorVC.ini"));
  // Status panels: 0 emptied by print.cfg reading, 1 the open model's folder.
  EXPECT_EQ(w.StatusText(0), "");
  EXPECT_EQ(w.StatusText(1), (home_ / "default").string());
}

TEST_F(ShellTest, DefaultModelFolderIsMadeInTheProgramFolderNotTheStartFolder) {
  const fs::path elsewhere = home_ / "started here";
  fs::create_directories(elsewhere);
  fs::current_path(elsewhere);
  Main();
  EXPECT_TRUE(fs::is_directory(home_ / "default"));
  EXPECT_FALSE(fs::exists(elsewhere / "default"));
  EXPECT_EQ(Main().Document().Folder(), home_ / "default");
  EXPECT_EQ(fs::current_path(), elsewhere) << "the working folder stays where the program started";
}

TEST_F(ShellTest, FirstQuestionYesOpensTheChosenFolder) {
  const fs::path folder = FourBarFolder(home_);
  TVELT_main& w = Main();
  Main().Document().Model = MODEL();
  DialogScript::Push(DialogAnswer::Yes());
  DialogScript::Push(DialogAnswer::File(folder.string()));
  w.FormShow();
  ASSERT_EQ(DialogScript::Asked().size(), 2u);
  EXPECT_EQ(DialogScript::Asked()[0].kind, DialogKind::YesNo);
  EXPECT_EQ(DialogScript::Asked()[0].text, "VELT: Открыть существующую модель?");
  EXPECT_EQ(DialogScript::Asked()[1].kind, DialogKind::Folder);
  EXPECT_EQ(DialogScript::Asked()[1].title, LangText(0, 1));
  // Caption: prefix, author, " - ", title, ". ", folder.
  EXPECT_EQ(w.Caption(), Main().Program().TitlePrefix + Main().Document().Config.CfgModelAuthor + " - " +
                             Main().Document().Config.CfgModelTitle + ". " + Main().Document().Folder().string());
  EXPECT_NE(Main().Document().Config.CfgModelAuthor, "ФИО ?");
  EXPECT_EQ(Main().Document().Folder(), folder);
  EXPECT_EQ(w.StatusText(0), "Открыта модель:");
  EXPECT_EQ(w.StatusText(1), folder.string());
  EXPECT_EQ(w.StatusText(2), LangText(0, Main().Document().Model.DerivMethod != 0 ? 202 : 203));
  EXPECT_EQ(w.LastPickedFolder(), folder.string());
}

TEST_F(ShellTest, FirstQuestionYesWithCancelledPickerOpensNothing) {
  TVELT_main& w = Main();
  DialogScript::Push(DialogAnswer::Yes());
  DialogScript::Push(DialogAnswer::Cancel());
  w.FormShow();
  EXPECT_EQ(w.Caption(), kDesignCaption);
  EXPECT_EQ(Main().Document().Folder(), home_ / "default");
}

// No opens the passport window to create a model: it shows the catalogue's author and title
// in the current language, and the open model keeps its own until the new folder is made.
TEST_F(ShellTest, FirstQuestionNoStartsANewModel) {
  TVELT_main& w = Main();
  State().LangEnglish = 1;  // the create command takes the texts in the current language
  const ModelConfig before = Main().Document().Config;
  const int32_t mode = Main().Document().Model.FileOpMode;
  DialogScript::Push(DialogAnswer::No());
  w.FormShow();
  ProcessPendingEvents();
  ASSERT_EQ(DialogScript::Asked().size(), 1u);
  EXPECT_EQ(DialogScript::Asked()[0].text, "VELT: Open an existing model?");
  auto* passport = dynamic_cast<TDate_N_vvod0*>(OpenWindow(ChildWindowId::DateNVvod0));
  ASSERT_NE(passport, nullptr);
  EXPECT_EQ(passport->Mode(), 1);
  EXPECT_EQ(passport->Edit1->Text(), LangText(1, 91));
  EXPECT_EQ(passport->Edit2->Text(), LangText(1, 92));
  EXPECT_TRUE(w.Button("Create_Model")->Down());
  EXPECT_EQ(Main().Document().Config.CfgModelAuthor, before.CfgModelAuthor);
  EXPECT_EQ(Main().Document().Config.CfgModelTitle, before.CfgModelTitle);
  EXPECT_EQ(Main().Document().Config.CfgTextReportName, before.CfgTextReportName);
  EXPECT_EQ(Main().Document().Model.FileOpMode, mode);
}

// A run of the open model reports to the main window: the solver's text of a planar contour
// solved without links reaches status panel 2.
TEST_F(ShellTest, SolverStatusTextReachesTheStatusBar) {
  const fs::path folder = FourBarFolder(home_);
  TVELT_main& w = Main();
  DialogScript::Push(DialogAnswer::File(folder.string()));
  w.Load_file_VLTClick();
  ModelDocument& doc = w.Document();
  ASSERT_EQ(doc.Model.Contours[1].TypeCode, 4);
  SolveContext run(doc);
  EXPECT_EQ(run.Host, static_cast<DocumentHost*>(&w));
  doc.Model.CurrentPosition = 0;
  ASSERT_TRUE(SolvePosition(run, doc.Model, doc.VectorTable()));
  EXPECT_EQ(w.StatusText(2), ContourStatusText(0, 1, 4, doc.Model.Contours[1].VariantNow));
  EXPECT_EQ(w.StatusText(2), "Модуль1 PL4 без связей, вар.1");
}

// The solver's text goes when it no longer holds (the model became spatial: no contour gives
// one), while a text another part of the program put into the panel since stays.
TEST_F(ShellTest, SolverStatusTextGoesWhenItNoLongerHolds) {
  const fs::path folder = FourBarFolder(home_);
  TVELT_main& w = Main();
  DialogScript::Push(DialogAnswer::File(folder.string()));
  w.Load_file_VLTClick();
  ModelDocument& doc = w.Document();
  auto solveAs = [&](int spatial) {
    doc.Model.Tip_Mod = spatial;
    SolveContext run(doc);
    doc.Model.CurrentPosition = 1;
    ASSERT_TRUE(SolvePosition(run, doc.Model, doc.VectorTable()));
  };
  const std::string solver = "Модуль1 PL4 без связей, вар.1";
  solveAs(0);
  ASSERT_EQ(w.StatusText(2), solver);
  solveAs(1);
  EXPECT_EQ(w.StatusText(2), "");
  solveAs(0);
  EXPECT_EQ(w.StatusText(2), solver);
  w.Status(2, LangText(0, 202));
  solveAs(1);
  EXPECT_EQ(w.StatusText(2), LangText(0, 202));
}

// A long walk to a position asks the main window as it goes: panel 0 says how far it got and
// that Esc stops it; Esc pressed meanwhile stops it, and the text goes when the walk stops or
// ends.
TEST_F(ShellTest, ALongWalkShowsHowFarItGotAndStopsOnEsc) {
  TVELT_main& w = Main();
  EXPECT_TRUE(w.WalkGoesOn(1024, 5999));
  EXPECT_EQ(w.StatusText(0), "Расчёт до положения: шаг 1024 из 5999. Esc - остановить");
  QApplication::postEvent(&w, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
  EXPECT_FALSE(w.WalkGoesOn(2048, 5999));
  EXPECT_EQ(w.StatusText(0), "");
  EXPECT_TRUE(w.WalkGoesOn(0, 5999));
  EXPECT_TRUE(w.WalkGoesOn(5999, 5999));
  EXPECT_EQ(w.StatusText(0), "");
}

// The questions the close asks, answering No to saving and Yes to quitting; whether it let
// the program close.
std::vector<std::string> QuestionsOnClose(TVELT_main& w, bool* closed) {
  DialogScript::Reset();
  DialogScript::Push(DialogAnswer::No());
  DialogScript::Push(DialogAnswer::Yes());
  std::vector<std::string> asked;
  *closed = w.FormClose();
  for (const auto& a : DialogScript::Asked()) asked.push_back(a.text);
  return asked;
}

// The close asks to save only what a save would change: nothing of the model the program
// started with while it is untouched, nor of a model opened and left as it was; a change of
// either is asked about before the quit question.
TEST_F(ShellTest, CloseOfTheUntouchedStartModelOnlyAsksToQuit) {
  bool closed = false;
  EXPECT_EQ(QuestionsOnClose(Main(), &closed), std::vector<std::string>{LangText(0, 5)});
  EXPECT_FALSE(closed);  // the No meant for the save question answered the quit question
}

TEST_F(ShellTest, CloseOfAnUntouchedOpenedModelOnlyAsksToQuit) {
  TVELT_main& w = Main();
  DialogScript::Push(DialogAnswer::File(FourBarFolder(home_).string()));
  w.Load_file_VLTClick();
  bool closed = false;
  EXPECT_EQ(QuestionsOnClose(w, &closed), std::vector<std::string>{LangText(0, 5)});
}

TEST_F(ShellTest, CloseOfAChangedModelAsksToSaveFirst) {
  for (const bool open : {false, true}) {
    SCOPED_TRACE(open ? "opened" : "start model");
    TVELT_main& w = Main();
    if (open) {
      DialogScript::Push(DialogAnswer::File(FourBarFolder(home_).string()));
      w.Load_file_VLTClick();
    }
    const int32_t positions = w.Document().Model.PositionCount;
    w.Document().Model.PositionCount = 7;
    bool closed = false;
    EXPECT_EQ(QuestionsOnClose(w, &closed), (std::vector<std::string>{LangText(0, 3), LangText(0, 5)}));
    EXPECT_TRUE(closed);
    w.Document().Model.PositionCount = positions;
  }
}

// The interface language is kept in the model's config.ini too: switched, it is a change a
// save would keep, and the close asks about it.
TEST_F(ShellTest, CloseNoThenYesSavesNothingAndWritesLangIni) {
  TVELT_main& w = Main();
  State().LangEnglish = 1;
  DialogScript::Push(DialogAnswer::No());
  DialogScript::Push(DialogAnswer::Yes());
  EXPECT_TRUE(w.FormClose());
  ASSERT_EQ(DialogScript::Asked().size(), 2u);
  EXPECT_EQ(DialogScript::Asked()[0].text, LangText(1, 3));
  EXPECT_EQ(DialogScript::Asked()[1].text, LangText(1, 5));
  EXPECT_EQ(ReadFile(home_ / "li.ini"), "1\r\n");
  EXPECT_TRUE(fs::is_empty(home_ / "default"));  // no model file was written
}

TEST_F(ShellTest, CloseYesThenNoSavesAndStaysOpen) {
  const fs::path folder = FourBarFolder(home_);
  TVELT_main& w = Main();
  DialogScript::Push(DialogAnswer::File(folder.string()));
  w.Load_file_VLTClick();
  ASSERT_EQ(w.StatusText(0), LangText(0, 2));
  const std::string vlt = (folder / (ModelNameOf(Main().Document().Model) + ".vlt")).string();
  fs::remove(vlt);
  DialogScript::Push(DialogAnswer::Yes());
  DialogScript::Push(DialogAnswer::No());
  EXPECT_FALSE(w.FormClose());
  EXPECT_TRUE(fs::exists(vlt));
  EXPECT_EQ(w.StatusText(0), LangText(0, 4));
  EXPECT_EQ(w.StatusText(1), folder.string());
  EXPECT_FALSE(fs::exists(home_ / "li.ini"));
}

TEST_F(ShellTest, ClosingTheFrameRunsTheCloseSequence) {
  TVELT_main& w = Main();
  w.show();
  DialogScript::Push(DialogAnswer::No());
  EXPECT_FALSE(w.close());
  EXPECT_TRUE(w.isVisible());
  DialogScript::Push(DialogAnswer::Yes());
  EXPECT_TRUE(w.close());
}

// A long message in the status bar beside the folder of a model deep in the disk: the window
// keeps its width and its tool panels their place under the user's mouse; the message shows
// whole, its panel widened into the folder's, and whole in the panel's tooltip too.
TEST_F(ShellTest, LongStatusTextsLeaveTheWindowItsWidth) {
  const fs::path deep = home_ / "Модели кафедры теории механизмов и машин" / "курсовые проекты 2024 года" / "группа 3";
  fs::create_directories(deep);
  const fs::path folder = FourBarFolder(deep);
  TVELT_main& w = Main();
  w.show();
  ProcessPendingEvents();
  const int width = w.width();
  ASSERT_EQ(width, 1067);
  const QPoint outputPanel = w.OutputPanel->mapTo(&w, QPoint(0, 0));
  DialogScript::Push(DialogAnswer::File(folder.string()));
  w.Item("Load_file_VLT")->Click();
  ASSERT_EQ(w.StatusText(1), folder.string());
  DialogScript::Reset();
  DialogScript::Push(DialogAnswer::Ok());
  w.Item("helphelpruspdf")->Click();
  ProcessPendingEvents();
  const std::string message = LangText(0, ProgramMessage::ManualMissing, {UserManualPath(w.Program(), 0)});
  ASSERT_EQ(DialogScript::Asked().size(), 1u);
  EXPECT_EQ(DialogScript::Asked()[0].text, message);

  EXPECT_EQ(w.width(), width);
  EXPECT_EQ(w.OutputPanel->mapTo(&w, QPoint(0, 0)), outputPanel);
  EXPECT_EQ(w.StatusText(0), message);
  const QList<QLabel*> panels = w.StatusBar1->findChildren<QLabel*>();
  ASSERT_EQ(panels.size(), 4);
  // The message shows whole: its panel widens into the folder's, and wraps if need be.
  EXPECT_EQ(panels[0]->toolTip().toStdString(), message);
  EXPECT_EQ(panels[0]->text().replace(QLatin1Char('\n'), QLatin1Char(' ')).toStdString(), message);
  EXPECT_TRUE(FindClippedTexts(w.StatusBar1).empty()) << DescribeClippedTexts(FindClippedTexts(w.StatusBar1));
  for (QLabel* panel : panels)
    EXPECT_LE(panel->mapTo(w.StatusBar1, QPoint(panel->width(), 0)).x(), w.StatusBar1->width())
        << panel->text().toStdString();
  // A short text again shows whole in its panel, without a tooltip.
  w.Status(0, LangText(0, 2));
  ProcessPendingEvents();
  EXPECT_EQ(panels[0]->text().toStdString(), LangText(0, 2));
  EXPECT_TRUE(panels[0]->toolTip().isEmpty());
  EXPECT_EQ(w.width(), width);
}

// A run with five problems, as the model editor reports it in the status bar: at the main
// window's usual size the summary shows whole, in both languages: its panel widens into the
// folder's and the text wraps onto a second line between words, each line within the panel
// and both within its height; the whole text stays in the tooltip, and the window keeps its
// width. A short text afterwards gives the bar its one line back.
class RunSummaryStatusTest : public ShellTest, public ::testing::WithParamInterface<int> {};

TEST_P(RunSummaryStatusTest, AProblemSummaryShowsWholeInTheStatusBar) {
  const int lang = GetParam();
  TVELT_main& w = Main();
  w.show();
  ProcessPendingEvents();
  const int width = w.width();
  ASSERT_EQ(width, 1067);
  const int barHeight = w.StatusBar1->height();
  RunProblems problems;
  for (int position : {0, 1, 2, 3}) problems.SeriesNotRead("four_bardop.twr", position);
  for (const char* file : {"four_bar.a0", "four_bar.a1"}) problems.SeriesNotRead(file, 5);
  problems.ContourNotClosed(2, 17);
  problems.SeriesNotWritten("four_bar.eie", 9);
  ASSERT_EQ(problems.Items().size(), 5u);
  const std::string summary = problems.Summary(lang);
  static_cast<DocumentHost&>(w).Status(0, summary);
  ProcessPendingEvents();
  EXPECT_EQ(w.width(), width);
  EXPECT_EQ(w.StatusText(0), summary);
  const QList<QLabel*> panels = w.StatusBar1->findChildren<QLabel*>();
  ASSERT_EQ(panels.size(), 4);
  QLabel* panel = panels[0];
  const QStringList lines = panel->text().split(QLatin1Char('\n'));
  EXPECT_EQ(lines.join(QLatin1Char(' ')).toStdString(), summary) << "the summary is cut";
  EXPECT_LE(lines.size(), PanelStatusBar::kGrownLines);
  const int room = panel->width() - WidthForText(panel, QString());
  for (const QString& line : lines) EXPECT_LE(panel->fontMetrics().horizontalAdvance(line), room) << line.toStdString();
  EXPECT_GE(panel->contentsRect().height(), panel->fontMetrics().lineSpacing() * static_cast<int>(lines.size()));
  EXPECT_EQ(panel->toolTip().toStdString(), summary);
  EXPECT_TRUE(FindClippedTexts(w.StatusBar1).empty()) << DescribeClippedTexts(FindClippedTexts(w.StatusBar1));
  // The folder's panel keeps some room beside it, and no panel leaves the bar.
  EXPECT_GE(panels[1]->width(), PanelStatusBar::kStretchKeeps);
  for (QLabel* p : panels) EXPECT_LE(p->mapTo(w.StatusBar1, QPoint(p->width(), 0)).x(), w.StatusBar1->width());
  w.Status(0, LangText(lang, 2));
  ProcessPendingEvents();
  EXPECT_EQ(panel->text().toStdString(), LangText(lang, 2));
  EXPECT_TRUE(panel->toolTip().isEmpty());
  EXPECT_EQ(w.StatusBar1->height(), barHeight);
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, RunSummaryStatusTest, ::testing::Values(0, 1));

// "Записать как" into a folder deep in the disk puts the new and the old folder into panel 1.
// In either language every panel keeps its place and width: panel 1 shows its text cut, whole
// in its tooltip; the others, the clock with its date among them, show theirs whole.
class SaveAsStatusTest : public ShellTest, public ::testing::WithParamInterface<int> {};

TEST_P(SaveAsStatusTest, SaveAsKeepsEveryStatusPanelInPlace) {
  const int lang = GetParam();
  WriteFile(home_ / "li.ini", std::to_string(lang) + "\r\n");
  TVELT_main& w = Main();
  ASSERT_EQ(State().LangEnglish, lang);
  w.show();
  w.Timer1Timer();
  ProcessPendingEvents();
  const QList<QLabel*> panels = w.StatusBar1->findChildren<QLabel*>();
  ASSERT_EQ(panels.size(), 4);
  std::vector<QRect> before;
  for (QLabel* panel : panels) before.push_back(panel->geometry());
  const std::string old = w.Document().Folder().string();
  const fs::path target = home_ / "Модели кафедры теории механизмов и машин" / "курсовые проекты 2024 года" /
                          "кривошипно-ползунный механизм со смещением";

  DialogScript::Push(DialogAnswer::File(target.string()));
  w.Item("Save_file_VLT_as")->Click();
  w.Timer1Timer();
  ProcessPendingEvents();
  ASSERT_EQ(w.Document().Folder(), target);
  const std::string both = target.string() + " " + old;
  ASSERT_EQ(w.StatusText(1), both);

  EXPECT_EQ(w.width(), 1067);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(panels[i]->geometry(), before[static_cast<std::size_t>(i)]) << "panel " << i;
  EXPECT_EQ(panels[1]->toolTip().toStdString(), both);
  EXPECT_NE(panels[1]->text().toStdString(), both);
  EXPECT_TRUE(panels[1]->text().startsWith(QString::fromStdString(target.string()).left(20)));
  const std::string whole[] = {LangText(lang, 4), "", w.StatusText(2), w.StatusText(3)};
  EXPECT_EQ(whole[0], w.StatusText(0));
  EXPECT_EQ(whole[2], LangText(lang, w.Document().Model.DerivMethod != 0 ? 202 : 203));
  for (int i : {0, 2, 3}) {
    EXPECT_EQ(panels[i]->text().toStdString(), whole[i]) << "panel " << i;
    EXPECT_TRUE(panels[i]->toolTip().isEmpty()) << "panel " << i;
  }
  EXPECT_TRUE(FindClippedTexts(w.StatusBar1).empty()) << DescribeClippedTexts(FindClippedTexts(w.StatusBar1));
}

INSTANTIATE_TEST_SUITE_P(Languages, SaveAsStatusTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) { return info.param ? "English" : "Russian"; });

struct LangCase {
  const char* file;  // li.ini bytes; nullptr: no file
  int lang;
  bool read;  // a value was read: every caption comes from the catalogue
};

class LangIniTest : public ShellTest, public ::testing::WithParamInterface<LangCase> {};

TEST_P(LangIniTest, LanguageFileCaptionsTheMainWindow) {
  const LangCase c = GetParam();
  if (c.file) WriteFile(home_ / "li.ini", c.file);
  TVELT_main& w = Main();
  EXPECT_EQ(State().LangEnglish, c.lang);
  const int lang = c.lang;
  if (c.lang != 0) {
    EXPECT_EQ(w.Item("File_IO")->Caption(), "Files");
  }
  EXPECT_EQ(w.Item("File_IO")->Caption(), c.read ? LangText(lang, 10) : "Файл");
  EXPECT_EQ(w.Item("Reak_kp")->Caption(), c.read ? LangText(lang, 3320) : "Реакции в кинематиечксих парах");
  EXPECT_EQ(w.Button("Arg_Model")->text().toStdString(), c.read ? LangText(lang, 121) : "Аргументы");
  EXPECT_EQ(w.Group("GroupBox4")->Caption(), c.read ? LangText(lang, 220) : "Кинематика");
  EXPECT_EQ(w.Button("Plan_pol0")->toolTip().toStdString(), c.read ? LangText(lang, 32) : "");
  EXPECT_EQ(w.Item("Create_file_VLT")->Hint(), c.read ? LangText(lang, 994) : "");
  // Author, title and report name keep the Russian texts until a model is opened or created.
  EXPECT_EQ(Main().Document().Config.CfgModelAuthor, "ФИО ?");
  // The hidden item has no catalogue text.
  EXPECT_EQ(w.Item("Energe")->Caption(), c.read ? "" : "Устар. Приведенные нагрузки и инер.характеристики");
}

INSTANTIATE_TEST_SUITE_P(Files, LangIniTest,
                         ::testing::Values(LangCase{"1\r\n", 1, true}, LangCase{"2\n", 2, true}, LangCase{"0", 0, true},
                                           LangCase{nullptr, 0, false}, LangCase{"", 0, false},
                                           // A damaged file no longer stops the program.
                                           LangCase{"English\r\n", 0, false}, LangCase{"1x\n", 0, false}));

TEST_F(ShellTest, ResetCommandWritesTheDefaultSettings) {
  TVELT_main& w = Main();
  Main().Document().Model.PlanOptions.PositionSelected[7] = 0;
  Main().Document().Model.PlanOptions.VectorSelected[50] = 0;
  Main().Document().Model.PlanOptions.Scale = 12.5;
  Main().Document().Model.PlanOptions.MouseMode = 3;
  Main().Document().Model.Loads.ForceCount = 4;
  Main().Document().Model.Loads.MomentCount = 0;
  Main().Document().Model.Loads.Forces[2].ApplVector = 9;
  Main().Document().Model.DependencySet.CurveCount = 6;
  Main().Document().Model.Contours[3].VectorCount = 4;
  Main().Document().Model.ArgCount = 2;
  Main().Document().Model.PositionCount = 73;
  SetFixedText(Main().Document().Model.PrintOptions.Title, "my report");
  const MODEL before = Main().Document().Model;
  w.Item("Eraser_conf")->Click();
  const MODEL& m = Main().Document().Model;
  for (int i = 0; i < 200; ++i) EXPECT_EQ(m.PlanOptions.PositionSelected[i], 1);
  for (int i = 0; i < 51; ++i) EXPECT_EQ(m.PlanOptions.VectorSelected[i], 1);
  EXPECT_EQ(m.PlanOptions.MouseMode, 0);
  EXPECT_EQ(double(m.PlanOptions.Scale), 0.0);
  EXPECT_EQ(double(m.PlanOptions.ViewBeta), kHalfPi);
  EXPECT_EQ(std::string(m.PrintOptions.Title), "kinem.rep" + std::string(32, ' '));
  EXPECT_EQ(m.PrintOptions.ToScreen, 1);
  EXPECT_EQ(m.PrintOptions.SecModel, 0);
  EXPECT_EQ(m.Loads.ForceCount, 2);
  EXPECT_EQ(m.Loads.MomentCount, 1);
  EXPECT_EQ(m.Loads.Forces[2].ApplVector, 0);
  EXPECT_EQ(std::string(m.Loads.Moments[1].PlaneLetters), "XYZYXZ");
  EXPECT_EQ(m.DependencySet.CurveCount, 1);
  EXPECT_EQ(m.DependencySet.Curves[5].Operation, 4);
  EXPECT_EQ(m.KinDiagramSet.CurveCount, 3);
  EXPECT_EQ(double(m.KinDiagramSet.TableScale), 1.0);
  EXPECT_EQ(m.KinDiagramSet.Curves[0].YVector, 1);
  EXPECT_EQ(m.SumSet.Curves[0].Operation, 0);
  EXPECT_EQ(std::string(m.SumSet.OpLetters), "+-*/      ");
  EXPECT_EQ(m.AngleSet.Curves[4].XCode, 3);
  EXPECT_EQ(std::string(m.Loads.ReducedLoads.Letters, 19), "N FnMnm j dmdjFyMy ");
  EXPECT_EQ(m.Loads.DynParams.Indicators.VectorNo, 1);
  // Header, contours, arguments and units stay as they were.
  EXPECT_EQ(std::memcmp(&m, &before, offsetof(MODEL, Contours)), 0);
  EXPECT_EQ(std::memcmp(&m.Contours, &before.Contours, sizeof m.Contours), 0);
  EXPECT_EQ(m.PositionCount, 73);
}

TEST_F(ShellTest, ClockShowsStartTextAndCurrentTime) {
  TVELT_main& w = Main();
  w.Timer1Timer();
  const std::string t = w.StatusText(3);
  ASSERT_GT(t.size(), Main().Program().RunStartText.size() + 7);
  EXPECT_EQ(t.substr(0, Main().Program().RunStartText.size() + 1), Main().Program().RunStartText + "-");
  EXPECT_EQ(t.substr(t.size() - 6), "     .");
  EXPECT_NE(Main().Program().RunStartText.find("  "), std::string::npos);
}

TEST_F(ShellTest, FoldingFollowsTheFixSettings) {
  TVELT_main& w = Main();
  Main().Document().Config.CfgFixInnerPanels = 1;
  w.GroupBox0Click();
  EXPECT_EQ(w.GroupBox0->Height(), 189);
  w.GroupBox7Click();  // the structure group folds whatever the setting
  EXPECT_EQ(w.GroupBox7->Height(), 16);
  EXPECT_EQ(w.GroupBox4->Top(), 16 + 16 + 4);
  Main().Document().Config.CfgFixInnerPanels = 0;
  w.GroupBox2Click();
  EXPECT_EQ(w.GroupBox2->Height(), 16);
  EXPECT_EQ(w.GB_Modes->Top(), w.GroupBox2->Bottom() + 12);
  w.GroupBox1Click();
  EXPECT_EQ(w.OutputArea->Width(), 9);
  Main().Document().Config.CfgFixOutputPanel = 1;
  w.GroupBox1Click();  // fixed: stays folded
  EXPECT_EQ(w.OutputArea->Width(), 9);
  Main().Document().Config.CfgFixOutputPanel = 0;
  w.GroupBox1Click();
  EXPECT_EQ(w.OutputArea->Width(), 95);
  EXPECT_EQ(w.GroupBox7->Height(), 16);  // the inner groups as their flags say
  w.pnToolBarClick();
  EXPECT_EQ(w.pnToolBar->Width(), 12);
  w.pnToolBarClick();
  EXPECT_EQ(w.pnToolBar->Width(), 84);
  Main().Document().Config.CfgFixInnerPanels = 0;
}

// Opening a model docks the panels by its config.ini lines 36 and 37.
TEST_F(ShellTest, OpeningAModelDocksThePanelsByItsSettings) {
  const fs::path folder = FourBarFolder(home_);
  const fs::path config = folder / "config.ini";
  std::ifstream in(config, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();
  std::vector<std::string> lines;
  for (std::size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
    lines.push_back(text.substr(at, end - at));
  ASSERT_GE(lines.size(), 55u);
  lines[35] = "1";  // input panel right
  lines[36] = "0";  // output panel left
  std::ofstream out(config, std::ios::binary | std::ios::trunc);
  for (const std::string& l : lines) out << l << "\r\n";
  out.close();

  TVELT_main& w = Main();
  DialogScript::Push(DialogAnswer::File(folder.string()));
  w.Load_file_VLTClick();
  EXPECT_EQ(w.InputPanel->Side(), PanelSide::Right);
  EXPECT_EQ(w.OutputPanel->Side(), PanelSide::Left);
}

TEST_F(ShellTest, PanelsDockBySideSettings) {
  TVELT_main& w = Main();
  Main().Document().Config.CfgInputPanelSide = 1;
  Main().Document().Config.CfgOutputPanelSide = 0;
  w.PlacePanels();
  EXPECT_EQ(w.InputPanel->Side(), PanelSide::Right);
  EXPECT_EQ(w.OutputPanel->Side(), PanelSide::Left);
}

// A child that keeps the program open stops the close before its questions, and the user is
// told why: by the child's own box, or else by the main window, which names the child.
TEST_F(ShellTest, ChildThatRefusesToCloseKeepsTheProgramAndTheUserIsTold) {
  TVELT_main& w = Main();
  w.show();
  auto* editor = new MdiChildForm(&w, "editor");
  editor->Show();
  struct Case {
    const char* name;
    std::function<bool()> consent;
    std::string box;  // the one box the close shows
  };
  const Case cases[] = {
      {"silent", [] { return false; }, LangText(0, ProgramMessage::WindowKeepsProgramOpen, {"editor"})},
      {"with its own box",
       [] {
         ShowError("editor", "not now");
         return false;
       },
       "not now"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    editor->OnCanClose = c.consent;
    // Answers enough for a box and both questions (no saving, yes quit), were they asked.
    DialogScript::Reset();
    DialogScript::Push(DialogAnswer::Ok());
    DialogScript::Push(DialogAnswer::No());
    DialogScript::Push(DialogAnswer::Yes());
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    ASSERT_EQ(DialogScript::Asked().size(), 1u);  // neither the save nor the quit question
    EXPECT_EQ(DialogScript::Asked()[0].text, c.box);
    EXPECT_FALSE(fs::exists(home_ / "li.ini"));
  }
  // Once the child agrees, the close sequence runs as usual: the untouched start model asks
  // only to quit.
  editor->OnCanClose = nullptr;
  DialogScript::Reset();
  DialogScript::Push(DialogAnswer::Yes());
  EXPECT_TRUE(w.close());
  EXPECT_EQ(DialogScript::Asked().size(), 1u);
  EXPECT_TRUE(fs::exists(home_ / "li.ini"));
}

// The parametric analysis and synthesis windows on the example four-bar, driven as a user
// drives them: variants typed into the table become the record's series, the result view
// runs every variant off the window's thread with its progress shown and leaves the model as
// it was, Esc stops a run with the model restored, the counts and cells the records cannot
// take are refused, the synthesis reads every field shown before it runs, and the texts fit
// in both languages. The main window opens the analysis from its command.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "analysis/analyz_par_window.h"
#include "analysis/par_sintez.h"
#include "analysis/register_analysis_windows.h"
#include "model/cp1251.h"
#include "model/model_folder.h"
#include "model/program_settings.h"
#include "model/series.h"
#include "platform/app_hooks.h"
#include "platform/dialogs.h"
#include "platform/image_box.h"
#include "platform/input_controls.h"
#include "platform/main_menu.h"
#include "platform/speed_button.h"
#include "platform/string_grid.h"
#include "platform/text_controls.h"
#include "platform/text_fit.h"
#include "tests/graphs/graph_fixture.h"
#include "tests/shell/shell_test_support.h"
#include "texts/lang_text.h"

namespace {

using graph_test::FourBar;
using graph_test::kCoupler;
using graph_test::kFourBarPositions;
using graph_test::kRocker;

// Replaces the whole text of a field by real key strokes and leaves it with Tab, so the window's
// handlers for leaving a field run, which a plain SetText does not bring about. The pending events
// are processed before the test goes on.
void TypeAndLeave(Edit* edit, const std::string& text) {
  edit->setFocus();
  edit->selectAll();
  QTest::keyClicks(edit, QString::fromStdString(text));
  QTest::keyClick(edit, Qt::Key_Tab);
  ProcessPendingEvents();
}

// Types a text into a cell of a grid and commits it with Enter.
void TypeCell(StringGrid* g, int col, int row, const std::string& text) {
  g->setFocus();
  g->SetCurrentCell(col, row);
  // The first character goes to the grid, which opens its cell editor; the rest goes to that
  // editor. For "10" the grid gets "1" and the editor "0". The text must not be empty, since
  // substr(1) would throw.
  QTest::keyClicks(g, QString::fromStdString(text.substr(0, 1)));
  QLineEdit* editor = g->findChild<QLineEdit*>();
  // A failed ASSERT leaves only this helper; the calling test carries on.
  ASSERT_NE(editor, nullptr);
  QTest::keyClicks(editor, QString::fromStdString(text.substr(1)));
  QTest::keyClick(editor, Qt::Key_Return);
  ProcessPendingEvents();
}

// Picks an item of a drop-down list with the keys, as a user does.
void PickItem(ComboBox* box, int index) {
  box->setFocus();
  // Home goes to the first item, so the index counts from 0 and equals the number of Down presses.
  QTest::keyClick(box, Qt::Key_Home);
  for (int i = 0; i < index; ++i) QTest::keyClick(box, Qt::Key_Down);
  ProcessPendingEvents();
}

void Click(QWidget* w) {
  QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(w->width() / 2, w->height() / 2));
  ProcessPendingEvents();
}

// Gives each test its own four-bar model, settings and main frame. The language, the dialog script
// and the window-open flags live outside the fixture and would carry over from test to test, so
// SetUp and TearDown put them back.
class AnalysisWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LangEnglish = 0;
    DialogScript::Reset();
    program.ReportDir = (fb.scope.path() / "REP").string();
    std::filesystem::create_directories(program.ReportDir);
    frame = std::make_unique<MdiFrame>("frame");
    frame->resize(1300, 800);
    frame->show();
  }
  // The frame goes first and the events that its end leaves behind are processed; only then are
  // the script and the flags reset, so nothing done while closing reaches the next test.
  void TearDown() override {
    frame.reset();
    ProcessPendingEvents();
    DialogScript::Reset();
    AnalyzParFOpen = 0;
    ParSintezOpen = 0;
    LangEnglish = 0;
  }

  // Makes the window directly, without a factory, so the binding that MakeWindow would do is done
  // here, before the window is shown. The request's `state` stays null.
  TAnalyz_ParF* Open() {
    auto* w = new TAnalyz_ParF(frame.get());
    w->BindModel(OpenRequest{frame.get(), nullptr, 0, fb.doc.get(), &fb.ui, &program});
    w->Show();
    ProcessPendingEvents();
    return w;
  }

  // Parameter 1 as the coupler's length over three variants at positions 0, 10 and 36, its
  // graph the rocker's angle against the position; all typed into the window.
  void EnterCouplerVariants(TAnalyz_ParF* w) {
    PickItem(w->ComboBox1, AnalyzValueR);
    TypeAndLeave(w->N_v_vf, std::to_string(kCoupler));
    // A fresh record has RadioButton6, the dynamics, checked; this picks the other choice, and the
    // picture file of the run is then named with "kinem".
    Click(w->RadioButton5);
    // The table takes display units: the model's value times ValueFactor.
    const double shown = fb.doc->VectorTable()[kCoupler].Value[0] * w->State().ValueFactor;
    // Row 0 is the heading, so rows 1 and 2 are the two records a new folder starts with, at
    // positions 0 and 36.
    TypeCell(w->DG_ARG, 1, 1, FormatNumber(shown));
    TypeCell(w->DG_ARG, 1, 2, FormatNumber(shown * 0.95));
    w->DG_ARG->SetCurrentCell(0, 1);
    Click(w->Add_arg);  // between rows (0, l) and (36, 0.95 l): (18, 0.975 l)
    ASSERT_EQ(w->DG_ARG->RowCount(), 4);
    EXPECT_EQ(w->DG_ARG->Cell(0, 2), "18");
    // The inserted row is retyped from (18, 0.975 l) to (10, 1.05 l), which leaves the variants
    // (0, l), (10, 1.05 l) and (36, 0.95 l).
    TypeCell(w->DG_ARG, 0, 2, "10");
    TypeCell(w->DG_ARG, 1, 2, FormatNumber(shown * 1.05));
    Click(w->Button_ReView);
    // The curve is set in the record itself, with its count, before GrafToGrid1 is called.
    Graf& g = w->Data().Current().Graph.Curves[0];
    graph_test::SetCurve(g, GrafCodePosition, 0, kRocker, GrafCodeParameter, 1, kRocker);
    w->Data().Current().Graph.CurveCount = 1;
    w->GrafToGrid1();
  }

  // Writes six decimals with a decimal comma, the form these fields are typed in: 0.95 becomes
  // "0,950000".
  static std::string FormatNumber(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6f", v);
    std::string s = buf;
    for (char& c : s)
      if (c == '.') c = ',';
    return s;
  }

  // Counts the positions whose series record is marked as defined, which is the number of
  // variants. The reads go through the current record's own Series, not a copy, so its Curve is
  // not kept for the caller.
  int KeyRecords(TAnalyz_ParF* w) {
    int keys = 0;
    Arg& s = w->Data().Current().Series;
    for (int k = 0; k < kFourBarPositions; ++k)
      if (ArgRecRead(fb.doc->Series(), s, k) && s.Curve.CurDefined == 1) ++keys;
    return keys;
  }

  // Declared before `frame` and so destroyed after it: the windows are bound to pointers to this
  // document, its ui and the settings below.
  FourBar fb;
  ProgramSettings program;
  std::unique_ptr<MdiFrame> frame;
};

TEST_F(AnalysisWindowTest, TypedVariantsRunOffTheThreadAndLeaveTheModelAsItWas) {
  TAnalyz_ParF* w = Open();
  EXPECT_EQ(w->objectName().toStdString(), "TAnalyz_ParF");
  EXPECT_EQ(AnalyzParFOpen, 1);
  EnterCouplerVariants(w);
  EXPECT_EQ(KeyRecords(w), 3);
  const double length = fb.doc->VectorTable()[kCoupler].Value[0];
  // A position other than the start, so that a run which failed to put it back would show.
  fb.Model().CurrentPosition = 7;
  // A deep copy, so that later drawing cannot change the picture compared with.
  const QImage before = w->Plot()->Picture().Image().copy();

  Click(w->Button2);  // the result view
  // A short run may be over by the time Click has processed the events; a status text then shows
  // that it took place.
  EXPECT_TRUE(w->Running() || !fb.ui.statuses.empty());
  // The results, the button's caption and the restored model are looked at only once the run has
  // ended.
  w->WaitRun();
  EXPECT_FALSE(w->Running());
  EXPECT_EQ(w->Button2->Caption(), LangText(0, 39113));
  EXPECT_TRUE(fb.ui.Showed(0, "Расчёт варианта 3 из 3 (2/2). Esc - остановить"));
  // The progress text is cleared at the end of a completed run, whereas a stopped run leaves its
  // own message.
  EXPECT_EQ(w->LastStatus(), "");
  EXPECT_NE(w->Plot()->Picture().Image(), before);
  EXPECT_DOUBLE_EQ(fb.doc->VectorTable()[kCoupler].Value[0], length);
  EXPECT_EQ(fb.Model().CurrentPosition, 7);
  EXPECT_EQ(w->Text_Gr_File(), "An_par_kinem01.bmp");
  EXPECT_TRUE(fb.ui.messages.empty());
  EXPECT_TRUE(w->Panel1->isEnabled());
}

TEST_F(AnalysisWindowTest, EscStopsTheRunAndTheModelIsAsItWas) {
  TAnalyz_ParF* w = Open();
  EnterCouplerVariants(w);
  // Every position a variant: long enough that Esc comes while it runs.
  const double shown = fb.doc->VectorTable()[kCoupler].Value[0] * w->State().ValueFactor;
  Arg& s = w->Data().Current().Series;
  for (int k = 0; k < kFourBarPositions; ++k) {
    s.Curve.CurDefined = 1;
    // Written to the series in the model's units, hence the division by ValueFactor. The lengths
    // grow by a thousandth per position: position 10 gets 1.01 times the coupler's length.
    s.Curve.CurY = (1 + 0.001 * k) * shown / w->State().ValueFactor;
    ASSERT_TRUE(ArgRecWrite(fb.doc->Series(), s, SeriesOpPut, k, kFourBarPositions));
  }
  // The records were written past the table, which still holds the three typed rows; this fills it
  // from the series again.
  w->ArgToGrid();
  const double length = fb.doc->VectorTable()[kCoupler].Value[0];
  fb.Model().CurrentPosition = 3;
  Click(w->Button2);
  ASSERT_TRUE(w->Running());
  EXPECT_FALSE(w->Panel1->isEnabled());
  QTest::keyClick(w, Qt::Key_Escape);
  // There is no WaitRun before this: the run must have stopped and the model be restored by the
  // time the key press returns.
  EXPECT_FALSE(w->Running());
  EXPECT_EQ(w->LastStatus(), LangText(0, ProgramMessage::AnalyzRunStopped));
  EXPECT_DOUBLE_EQ(fb.doc->VectorTable()[kCoupler].Value[0], length);
  EXPECT_EQ(fb.Model().CurrentPosition, 3);
  EXPECT_TRUE(w->Panel1->isEnabled());
  // The next drawing starts again from the ranges pass.
  EXPECT_EQ(w->State().DrawnPos, -1);
}

TEST_F(AnalysisWindowTest, TheTableAddsBetweenRowsAndDropsPositionsOutsideTheCycle) {
  TAnalyz_ParF* w = Open();
  // A new folder's record: (0, 0) and (36, 0).
  ASSERT_EQ(w->DG_ARG->RowCount(), 3);
  EXPECT_EQ(w->DG_ARG->Cell(0, 1), "0");
  EXPECT_EQ(w->DG_ARG->Cell(0, 2), "36");
  EXPECT_TRUE(w->RadioButton6->Checked());  // a fresh record computes the dynamics
  // The row added after the last one has no neighbour to be halved with, so it gets the next
  // position, 36 + 1 = 37, and is dropped.
  w->DG_ARG->SetCurrentCell(0, 2);
  Click(w->Add_arg);  // after the last row: (37, 0), outside 0-36
  EXPECT_EQ(w->DG_ARG->RowCount(), 3);
  EXPECT_EQ(KeyRecords(w), 2);
  w->DG_ARG->SetCurrentCell(0, 1);
  Click(w->Add_arg);
  ASSERT_EQ(w->DG_ARG->RowCount(), 4);
  // Halfway between positions 0 and 36.
  EXPECT_EQ(w->DG_ARG->Cell(0, 2), "18");
  EXPECT_EQ(KeyRecords(w), 3);
  // Selects the row just inserted, so the deletion brings back the two records of the start.
  w->DG_ARG->SetCurrentCell(0, 2);
  Click(w->Del_arg);
  EXPECT_EQ(w->DG_ARG->RowCount(), 3);
  EXPECT_EQ(KeyRecords(w), 2);
  // Down to one variant, and no further.
  Click(w->Del_arg);
  // Two rows are the heading and one variant.
  EXPECT_EQ(w->DG_ARG->RowCount(), 2);
  EXPECT_EQ(KeyRecords(w), 1);
  Click(w->Del_arg);
  EXPECT_EQ(w->DG_ARG->RowCount(), 2);
  EXPECT_EQ(KeyRecords(w), 1);
}

TEST_F(AnalysisWindowTest, ANonNumberInTheTableIsRefusedAndNothingIsWritten) {
  TAnalyz_ParF* w = Open();
  TypeCell(w->DG_ARG, 1, 2, "abc");
  Click(w->Button_ReView);
  // One message, and it quotes the text that was refused.
  ASSERT_EQ(fb.ui.messages.size(), 1u);
  EXPECT_NE(fb.ui.messages[0].find("abc"), std::string::npos) << fb.ui.messages[0];
  // Still the two records of a new folder.
  EXPECT_EQ(KeyRecords(w), 2);
}

TEST_F(AnalysisWindowTest, TheParameterCountIsHeldToTwentyAndTheArrowsStayWithinIt) {
  TAnalyz_ParF* w = Open();
  TypeAndLeave(w->N_Par, "25");
  EXPECT_EQ(w->N_Par->Text(), "20");
  EXPECT_EQ(w->Data().ParamCount(), 20);
  TypeAndLeave(w->N_Par, "2");
  Click(w->increase_tek);
  // The index counts from 0, while the caption and the picture's file name count from 1: index 1
  // shows as "2" and "02".
  EXPECT_EQ(w->Data().CurrentIndex(), 1);
  EXPECT_EQ(w->N_arg_txt->Caption(), LangText(0, 39103) + "2");
  Click(w->increase_tek);  // two in use: stays on the second
  EXPECT_EQ(w->Data().CurrentIndex(), 1);
  EXPECT_EQ(w->Text_Gr_File(), "An_par_02.bmp");
  TypeAndLeave(w->N_Par, "1");
  // With one parameter left in use, the second can no longer be the current one, so the index
  // falls back to the first.
  EXPECT_EQ(w->Data().CurrentIndex(), 0);
  TypeAndLeave(w->N_Par, "0");
  EXPECT_EQ(w->N_Par->Text(), "1");
}

TEST_F(AnalysisWindowTest, SaveWritesTheRecordsInUseAndCloses) {
  TAnalyz_ParF* w = Open();
  TypeAndLeave(w->N_Par, "3");
  Click(w->Save_arg);
  // Saving closes the window, so `w` must not be used from here on.
  EXPECT_EQ(AnalyzParFOpen, 0);
  EXPECT_EQ(frame->ChildCount(), 0);
  const auto file = fb.doc->PathOf(AnalyzFileName(GetFixedText(fb.Model().ModelName)));
  ASSERT_TRUE(std::filesystem::exists(file)) << file;
  // The file holds as many records as are in use, three here, not the twenty that a model may
  // have.
  EXPECT_EQ(std::filesystem::file_size(file), 3u * sizeof(Analyz_Par));
}

TEST_F(AnalysisWindowTest, TextsFitInBothLanguages) {
  for (int language : {0, 1}) {
    // Set before the windows are made, so that each pass builds them in its own language.
    LangEnglish = language;
    TAnalyz_ParF* w = Open();
    EXPECT_EQ(w->Caption(), LangText(language, 391));
    auto clipped = FindClippedTexts(w);
    EXPECT_TRUE(clipped.empty()) << "language " << language << ":\n" << DescribeClippedTexts(clipped);
    w->Close();
    ProcessPendingEvents();

    auto* s = new TPar_Sintez(frame.get());
    s->BindModel(OpenRequest{frame.get(), nullptr, 0, fb.doc.get(), &fb.ui, &program});
    s->Show();
    ProcessPendingEvents();
    EXPECT_EQ(s->objectName().toStdString(), "TPar_Sintez");
    EXPECT_EQ(s->Caption(), LangText(language, 392));
    for (int page : {0, 1}) {
      // The second page is made visible by hand, so that its texts are measured as well.
      s->PageControl1->setTabVisible(1, true);
      s->PageControl1->SetActivePageIndex(page);
      ProcessPendingEvents();
      clipped = FindClippedTexts(s);
      EXPECT_TRUE(clipped.empty()) << "language " << language << " page " << page << ":\n"
                                   << DescribeClippedTexts(clipped);
    }
    s->Close();
    ProcessPendingEvents();
  }
}

// ---- synthesis ----------------------------------------------------------------------------------

class SynthesisWindowTest : public AnalysisWindowTest {
 protected:
  // The synthesis task and the name and folder of its file are held outside the window and outlive
  // it. They are emptied here so that no test starts from the task of another.
  void SetUp() override {
    AnalysisWindowTest::SetUp();
    GlobalSynthesisTask() = SynthesisTask{};
    SynthesisFileStem().clear();
    SynthesisFileFolder().clear();
  }
  TPar_Sintez* OpenSynthesis() {
    auto* s = new TPar_Sintez(frame.get());
    s->BindModel(OpenRequest{frame.get(), nullptr, 0, fb.doc.get(), &fb.ui, &program});
    s->Show();
    ProcessPendingEvents();
    return s;
  }
  // Parameter 1: the coupler's length over five values, 0.9, 0.95, 1, 1.05 and 1.1 times its
  // own (four steps of the range 0.9-1.15 divided into five); criterion 1: the
  // coupler's length within [lo, hi] (display units).
  void EnterCouplerTask(TPar_Sintez* s, double lo, double hi) {
    const double shown = fb.doc->VectorTable()[kCoupler].Value[0] * LengthUnitFactor(fb.Model().Units);
    PickItem(s->ComboBox6, SynEnumeration);
    PickItem(s->ParamKind[0], 1);
    TypeAndLeave(s->ParamVector[0], std::to_string(kCoupler));
    TypeAndLeave(s->ParamFrom[0], FormatNumber(shown * 0.9));
    TypeAndLeave(s->ParamTo[0], FormatNumber(shown * 1.15));
    // This mode divides the range: a discreteness of 4 cuts it into 4 + 1 parts, (1.15 - 0.9) / 5
    // = 0.05 each, and the upper end itself is not tried. Item 1 takes the number typed as the
    // step.
    s->ParamStepMode[0]->Item(0)->click();
    TypeAndLeave(s->ParamDiscreteness[0], "4");
    PickItem(s->CriterionKind[0], 1);
    TypeAndLeave(s->CriterionVector[0], std::to_string(kCoupler));
    TypeAndLeave(s->CriterionFrom[0], FormatNumber(lo));
    TypeAndLeave(s->CriterionTo[0], FormatNumber(hi));
    // Checks that both picks are still in place after the fields were typed.
    ASSERT_EQ(s->ParamKind[0]->ItemIndex(), 1);
    ASSERT_EQ(s->CriterionKind[0]->ItemIndex(), 1);
  }
};

TEST_F(SynthesisWindowTest, ACriterionNoValueMeetsRestoresTheModelAndSaysSo) {
  TPar_Sintez* s = OpenSynthesis();
  // A length is never negative, so no value can fall within -2 to -1 and every combination is
  // tried.
  EnterCouplerTask(s, -2, -1);
  const double length = fb.doc->VectorTable()[kCoupler].Value[0];
  fb.Model().CurrentPosition = 4;
  Click(s->Save_arg);
  s->WaitRun();
  EXPECT_EQ(s->LastOutcome().End, SynthesisEnd::NotFound);
  // Each of the five values was solved at every position of the cycle.
  EXPECT_EQ(s->LastOutcome().Solves, 5 * kFourBarPositions);
  EXPECT_EQ(s->Label1->Caption(), LangText(0, 39214));
  EXPECT_DOUBLE_EQ(fb.doc->VectorTable()[kCoupler].Value[0], length);
  EXPECT_EQ(fb.Model().CurrentPosition, 4);
  EXPECT_TRUE(fb.ui.Showed(2, "Синтез: комбинация 5 из 5. Esc - остановить"));
  // The button that starts the run has its starting caption back.
  EXPECT_EQ(s->Save_arg->Caption(), LangText(0, 9911));
  EXPECT_EQ(s->ResultVector[0]->Text(), std::to_string(kCoupler));
}

TEST_F(SynthesisWindowTest, AnAcceptedValueIsKeptOnYesAndRestoredOnNo) {
  for (bool keep : {true, false}) {
    TPar_Sintez* s = OpenSynthesis();
    const double length = fb.doc->VectorTable()[kCoupler].Value[0];
    const double shown = length * LengthUnitFactor(fb.Model().Units);
    // The third value (the model's own length) is the first to pass.
    EnterCouplerTask(s, shown * 0.99, shown * 1.01);
    DialogScript::Reset();
    // The answer must be waiting before the click, since the run asks its question on its own.
    DialogScript::Push(keep ? DialogAnswer::Yes() : DialogAnswer::No());
    Click(s->Save_arg);
    s->WaitRun();
    EXPECT_EQ(s->LastOutcome().End, SynthesisEnd::Accepted);
    ASSERT_EQ(DialogScript::Asked().size(), 1u);
    EXPECT_EQ(DialogScript::Asked()[0].text, LangText(0, 39213));
    EXPECT_EQ(s->ResultPosition[0]->Text(), "2");
    // Holds for both answers, because the accepted value is the model's own length; Kept below is
    // what tells Yes from No.
    EXPECT_NEAR(fb.doc->VectorTable()[kCoupler].Value[0], length, length * 1e-9);
    EXPECT_EQ(s->LastOutcome().Kept, keep);
    s->Close();
    ProcessPendingEvents();
    // The comparison above allows a tiny difference; the exact length is put back for the second
    // pass.
    fb.doc->VectorTable()[kCoupler].Value[0] = length;
  }
}

TEST_F(SynthesisWindowTest, TheRunUsesEveryValueShownEvenFieldsNeverLeft) {
  TPar_Sintez* s = OpenSynthesis();
  // Shown at the start and never left: the accuracy 0.0001 and the sought minimum.
  EXPECT_EQ(s->Edit59->Text(), DisplayGeneralText(0.0001));
  EXPECT_EQ(s->RadioGroup6->ItemIndex(), 0);
  s->Edit59->SetText("0,25");  // typed by the program: no field is left
  // The call must read the fields itself, since no field was left after SetText.
  ASSERT_TRUE(s->PanelToSin());
  EXPECT_DOUBLE_EQ(GlobalSynthesisTask().GoldenTolerance, 0.25);
  EXPECT_EQ(GlobalSynthesisTask().SeekMaximum, 0);
  EXPECT_EQ(GlobalSynthesisTask().Params[0].Discreteness, 1);
  // Leaving the accuracy does not re-read criterion 2's upper bound.
  s->CriterionTo[1]->SetText("7");
  TypeAndLeave(s->Edit59, "0,5");
  EXPECT_DOUBLE_EQ(GlobalSynthesisTask().GoldenTolerance, 0.5);
  EXPECT_EQ(GlobalSynthesisTask().Criteria[1].To, 0);
}

TEST_F(SynthesisWindowTest, RefusedTasksRunNothing) {
  struct Case {
    const char* what;
    std::string vector;
    std::string step;
    std::string message;
  } cases[] = {
      {"vector outside 1-500", "501", "4", "501"},
      {"a step of 0", "2", "0", "0"},
  };
  for (const Case& c : cases) {
    TPar_Sintez* s = OpenSynthesis();
    EnterCouplerTask(s, 0, 1);
    TypeAndLeave(s->ParamVector[0], c.vector);
    // In this mode the field holds the step itself, and with a step of 0 the value would never
    // advance.
    s->ParamStepMode[0]->Item(1)->click();
    TypeAndLeave(s->ParamDiscreteness[0], c.step);
    // Leaving a field can bring a message of its own; only those of the start button are counted
    // below.
    fb.ui.messages.clear();
    DialogScript::Push(DialogAnswer::No());  // were a run to start, it would not wait on a box
    Click(s->Save_arg);
    EXPECT_FALSE(s->Running()) << c.what;
    ASSERT_EQ(fb.ui.messages.size(), 1u) << c.what;
    EXPECT_NE(fb.ui.messages[0].find(c.message), std::string::npos) << c.what << ": " << fb.ui.messages[0];
    s->Close();
    ProcessPendingEvents();
  }
}

TEST_F(SynthesisWindowTest, LettersInAVectorFieldKeepThePreviousNumber) {
  TPar_Sintez* s = OpenSynthesis();
  TypeAndLeave(s->ParamVector[0], "3");
  TypeAndLeave(s->ParamVector[0], "x3");
  // The refused text changes neither the task nor, once the field is left, what it shows.
  EXPECT_EQ(GlobalSynthesisTask().Params[0].VectorNo, 3);
  EXPECT_EQ(s->ParamVector[0]->Text(), "3");
  EXPECT_EQ(fb.ui.messages.size(), 1u);
}

TEST_F(SynthesisWindowTest, ATaskFileIsReadFromTheChosenFolderWhateverTheWorkingFolder) {
  TPar_Sintez* s = OpenSynthesis();
  const std::filesystem::path elsewhere = fb.scope.path() / "tasks";
  std::filesystem::create_directories(elsewhere);
  // Missing: created on Yes, in the chosen folder.
  DialogScript::Push(DialogAnswer::File((elsewhere / "Kran.txt").string()));
  // The answers are used in the order they were pushed: first the file's name, then Yes to
  // creating it.
  DialogScript::Push(DialogAnswer::Yes());
  Click(s->Button1);
  // The chosen "Kran.txt" becomes "Kran.sin": the extension is replaced and the folder kept.
  EXPECT_TRUE(std::filesystem::exists(elsewhere / "Kran.sin"));
  EXPECT_EQ(std::filesystem::file_size(elsewhere / "Kran.sin"), static_cast<std::uintmax_t>(SinFileSize));
  EXPECT_EQ(s->Label29->Caption(), "Открыт файл: Kran.sin");
  // Written again after the working folder moved: still there.
  const auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(fb.scope.path());
  s->Edit2->SetText("Кран");
  Click(s->Button2);
  // Put back before the checks, since a failed ASSERT ends the test at once and would leave later
  // tests in this folder.
  std::filesystem::current_path(cwd);
  SynthesisTask read;
  ASSERT_TRUE(ReadSinFile(elsewhere / "Kran.sin", read));
  EXPECT_EQ(read.Title, "Кран");
  // A file written by its bare name would have landed in the working folder of that moment.
  EXPECT_FALSE(std::filesystem::exists(fb.scope.path() / "Kran.sin"));
}

class AnalysisCommandTest : public ShellTest {};

TEST_F(AnalysisCommandTest, TheMenuCommandOpensTheAnalysisAndTheSynthesisStaysOff) {
  // Comes before RefreshCommands, because a command whose window has no factory stays disabled.
  RegisterAnalysisWindows();
  TVELT_main& main = Main();
  const std::filesystem::path copy = home_ / "four_bar";
  // Works on a copy in the test's home folder, so the example itself is not changed.
  std::filesystem::copy(std::filesystem::path(VELT_SOURCE_DIR) / "examples" / "four_bar", copy,
                        std::filesystem::copy_options::recursive);
  std::string error;
  ASSERT_TRUE(OpenModelFolder(main.Document(), copy.string(), &error)) << error;
  main.RefreshCommands();
  ASSERT_TRUE(main.Item("AnalyzPar")->Enabled());
  EXPECT_FALSE(main.Item("Par_sintez1")->Enabled());
  main.Item("AnalyzPar")->Click();
  ProcessPendingEvents();
  // Found through the record made when the command opened the window, not by searching the frame.
  QWidget* w = OpenWindow(ChildWindowId::AnalyzParF);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->objectName().toStdString(), "TAnalyz_ParF");
  EXPECT_EQ(AnalyzParFOpen, 1);
  EXPECT_TRUE(main.Button("Analyz_Par1")->Down());
  dynamic_cast<TAnalyz_ParF*>(w)->Close();
  ProcessPendingEvents();
  // Closing the window has to clear its flag and release the tool button.
  EXPECT_EQ(AnalyzParFOpen, 0);
  EXPECT_FALSE(main.Button("Analyz_Par1")->Down());
}

}  // namespace

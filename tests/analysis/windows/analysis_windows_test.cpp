// The parametric analysis and synthesis windows on the example four-bar, driven as a user
// drives them: variants typed into the table become the record's series, the result view
// runs every variant off the window's thread with its progress shown and leaves the model as
// it was, Esc stops a run with the model restored, the counts and cells the records cannot
// take are refused, the synthesis reads every field shown before it runs, and the texts fit
// in both languages. The main window opens the analysis from its command.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "analysis/windows/analyz_par_window.h"
#include "analysis/windows/par_sintez.h"
#include "analysis/windows/register_analysis_windows.h"
#include "engine/solve_context.h"
#include "engine/solve_position.h"
#include "graphs/calc/graph_kinds.h"
#include "graphs/windows/graph_settings_controls.h"
#include "graphs/windows/mod_pr_n_i.h"
#include "graphs/windows/register_graph_windows.h"
#include "model/cp1251.h"
#include "model/folder_copy.h"
#include "model/model_folder.h"
#include "model/param_codes.h"
#include "model/pi.h"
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
#include "tests/shell/windows/shell_test_support.h"
#include "tests/support/four_bar_closed_form.h"
#include "tests/support/model_state.h"
#include "tests/support/other_user.h"
#include "tests/support/temp_folder.h"
#include "texts/lang_text.h"

namespace {

using graph_test::FourBar;
using graph_test::kCoupler;
using graph_test::kCrank;
using graph_test::kFourBarPositions;
using graph_test::kRocker;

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
  QTest::keyClicks(g, QString::fromStdString(text.substr(0, 1)));
  QLineEdit* editor = g->findChild<QLineEdit*>();
  ASSERT_NE(editor, nullptr);
  QTest::keyClicks(editor, QString::fromStdString(text.substr(1)));
  QTest::keyClick(editor, Qt::Key_Return);
  ProcessPendingEvents();
}

// Picks an item of a drop-down list with the keys, as a user does.
void PickItem(ComboBox* box, int index) {
  box->setFocus();
  QTest::keyClick(box, Qt::Key_Home);
  for (int i = 0; i < index; ++i) QTest::keyClick(box, Qt::Key_Down);
  ProcessPendingEvents();
}

void Click(QWidget* w) {
  QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, QPoint(w->width() / 2, w->height() / 2));
  ProcessPendingEvents();
}

// Clicks a cell of the curve table.
void ClickCell(StringGrid* g, int col, int row) {
  const CanvasRect r = g->CellRect(col, row);
  QTest::mouseClick(g->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(r.left + 4, r.top + 4));
  ProcessPendingEvents();
}

// Clicks a quantity cell of the curve table until it shows `title` (at most a full round).
bool StepCellTo(StringGrid* g, int col, int row, const std::string& title) {
  for (int i = 0; i < 20 && g->Cell(col, row) != title; ++i) ClickCell(g, col, row);
  return g->Cell(col, row) == title;
}

class AnalysisWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    state.LangEnglish = 0;
    DialogScript::Reset();
    program.ReportDir = (fb.scope.path() / "REP").string();
    std::filesystem::create_directories(program.ReportDir);
    frame = std::make_unique<MdiFrame>("frame");
    frame->resize(1300, 800);
    frame->show();
  }
  void TearDown() override {
    frame.reset();
    ProcessPendingEvents();
    DialogScript::Reset();
    state.LangEnglish = 0;
  }

  TAnalyz_ParF* Open() {
    auto* w = new TAnalyz_ParF(frame.get(), state);
    w->BindModel(OpenRequest{frame.get(), nullptr, 0, fb.doc.get(), &fb.ui, &program, &state});
    w->Show();
    ProcessPendingEvents();
    return w;
  }

  // Parameter 1 as the coupler's length over three variants at positions 0, 10 and 36, its
  // graph the rocker's angle against the position; all typed into the window.
  void EnterCouplerVariants(TAnalyz_ParF* w) {
    PickItem(w->ComboBox1, AnalysisValueR);
    TypeAndLeave(w->N_v_vf, std::to_string(kCoupler));
    Click(w->RadioButton5);
    const double shown = fb.doc->VectorTable()[kCoupler].Value[0] * w->State().ValueFactor;
    TypeCell(w->DG_ARG, 1, 1, FormatNumber(shown));
    TypeCell(w->DG_ARG, 1, 2, FormatNumber(shown * 0.95));
    w->DG_ARG->SetCurrentCell(0, 1);
    Click(w->Add_arg);  // between rows (0, l) and (36, 0.95 l): (18, 0.975 l)
    ASSERT_EQ(w->DG_ARG->RowCount(), 4);
    EXPECT_EQ(w->DG_ARG->Cell(0, 2), "18");
    TypeCell(w->DG_ARG, 0, 2, "10");
    TypeCell(w->DG_ARG, 1, 2, FormatNumber(shown * 1.05));
    Click(w->Button_ReView);
    Graf& g = w->Data().Current().Graph.Curves[0];
    graph_test::SetCurve(g, CurveCodePosition, 0, kRocker, CurveCodeParameter, 1, kRocker);
    w->Data().Current().Graph.CurveCount = 1;
    w->GrafToGrid1();
  }

  // The dynamics of parameter 1 over two curves: the moment reduced to the rocker's angle and
  // the inertia reduced to the crank's.
  void EnterLoadCurves(TAnalyz_ParF* w) {
    Click(w->RadioButton6);
    TypeAndLeave(w->Edit1, "2");
    Click(w->Button_ReView);
    EXPECT_EQ(w->SG_vect->Cell(1, 1), PlotParamTitle(4, CurveCodePosition, 0));
    ASSERT_TRUE(StepCellTo(w->SG_vect, 3, 1, PlotParamTitle(4, ReducedLoad, 1)));
    ASSERT_TRUE(StepCellTo(w->SG_vect, 3, 2, PlotParamTitle(4, ReducedInertia, 1)));
    TypeCell(w->SG_vect, 4, 1, std::to_string(kRocker));
    TypeCell(w->SG_vect, 4, 2, std::to_string(kCrank));
  }

  static std::string FormatNumber(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6f", v);
    std::string s = buf;
    for (char& c : s)
      if (c == '.') c = ',';
    return s;
  }

  // Every position of the cycle a variant of the current record, the coupler's length times
  // `scale` and a little more at each position; shown in the table.
  void PutVariantAtEveryPosition(TAnalyz_ParF* w, double scale) {
    const double length = fb.doc->VectorTable()[kCoupler].Value[0];
    Arg& s = w->Data().Current().Series;
    for (int k = 0; k < kFourBarPositions; ++k) {
      s.Curve.CurDefined = 1;
      s.Curve.CurY = (1 + 0.001 * k) * scale * length;
      ASSERT_TRUE(ArgRecWrite(w->Data().Store(), s, SeriesOpPut, k, kFourBarPositions));
    }
    w->ArgToGrid();
  }

  int KeyRecords(TAnalyz_ParF* w) {
    int keys = 0;
    Arg& s = w->Data().Current().Series;
    for (int k = 0; k < kFourBarPositions; ++k)
      if (ArgRecRead(w->Data().Store(), s, k) && s.Curve.CurDefined == 1) ++keys;
    return keys;
  }

  FourBar fb;
  ProgramSettings program;
  // The program-wide state the windows are made with, as the main window hands them its own.
  ProgramState state;
  std::unique_ptr<MdiFrame> frame;
};

TEST_F(AnalysisWindowTest, TypedVariantsRunOffTheThreadAndLeaveTheModelAsItWas) {
  TAnalyz_ParF* w = Open();
  EXPECT_EQ(w->objectName().toStdString(), "TAnalyz_ParF");
  EXPECT_EQ(state.AnalyzParFOpen, 1);
  EnterCouplerVariants(w);
  EXPECT_EQ(KeyRecords(w), 3);
  const double length = fb.doc->VectorTable()[kCoupler].Value[0];
  fb.Model().CurrentPosition = 7;
  const QImage before = w->Plot()->Picture().Image().copy();

  Click(w->Button2);  // the result view
  EXPECT_TRUE(w->Running() || !fb.ui.statuses.empty());
  w->WaitRun();
  EXPECT_FALSE(w->Running());
  EXPECT_EQ(w->Button2->Caption(), LangText(0, 39113));
  EXPECT_TRUE(fb.ui.Showed(0, "Расчёт варианта 3 из 3 (2/2). Esc - остановить"));
  EXPECT_EQ(w->LastStatus(), "");
  EXPECT_NE(w->Plot()->Picture().Image(), before);
  EXPECT_DOUBLE_EQ(fb.doc->VectorTable()[kCoupler].Value[0], length);
  EXPECT_EQ(fb.Model().CurrentPosition, 7);
  EXPECT_EQ(w->Text_Gr_File(), "An_par_kinem01.bmp");
  EXPECT_TRUE(fb.ui.messages.empty());
  EXPECT_TRUE(w->Panel1->isEnabled());
}

// Esc stops a run and the window stays with the run stopped; the close box stops it with the
// window. Either way the model is as it was, and a status the run had queued finds no window.
TEST_F(AnalysisWindowTest, EscOrTheCloseBoxStopsTheRunAndTheModelIsAsItWas) {
  struct Case {
    const char* what;
    std::function<void(TAnalyz_ParF*)> stop;
    bool closes;
  } cases[] = {
      {"Esc", [](TAnalyz_ParF* w) { QTest::keyClick(w, Qt::Key_Escape); }, false},
      {"the close box", [](TAnalyz_ParF* w) { w->Close(); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TAnalyz_ParF* w = Open();
    EnterCouplerVariants(w);
    // Every position a variant: long enough that the stop comes while it runs.
    ASSERT_NO_FATAL_FAILURE(PutVariantAtEveryPosition(w, 1));
    const double length = fb.doc->VectorTable()[kCoupler].Value[0];
    fb.Model().CurrentPosition = 3;
    Click(w->Button2);
    ASSERT_TRUE(w->Running());
    EXPECT_FALSE(w->Panel1->isEnabled());
    c.stop(w);
    if (!c.closes) {
      EXPECT_FALSE(w->Running());
    }
    QThread::msleep(20);
    ProcessPendingEvents();
    EXPECT_DOUBLE_EQ(fb.doc->VectorTable()[kCoupler].Value[0], length);
    EXPECT_EQ(fb.Model().CurrentPosition, 3);
    if (c.closes) {
      EXPECT_EQ(frame->ChildCount(), 0);
      EXPECT_EQ(state.AnalyzParFOpen, 0);
      continue;
    }
    EXPECT_EQ(w->LastStatus(), LangText(0, ProgramMessage::AnalysisRunStopped));
    EXPECT_TRUE(w->Panel1->isEnabled());
    // The next drawing starts again from the ranges pass.
    EXPECT_EQ(w->State().DrawnPos, -1);
    w->Close();
    ProcessPendingEvents();
  }
}

// A run draws the record and the settings as they stood when it started. Here the window takes
// other values while the run goes on, as a window whose panels stayed in use would: another
// vector typed into the record, other variants in its series and another equal-areas choice.
// The run's variants, points and picture are those of an undisturbed run of the same start, and
// what the window took stays its own for the next drawing.
TEST_F(AnalysisWindowTest, ARunDrawsWhatTheWindowHeldAtItsStartWhateverItTakesMeanwhile) {
  TAnalyz_ParF* w = Open();
  EnterCouplerVariants(w);
  ASSERT_NO_FATAL_FAILURE(PutVariantAtEveryPosition(w, 1));
  const double length = fb.doc->VectorTable()[kCoupler].Value[0];
  Click(w->Button2);  // the result view, undisturbed
  w->WaitRun();
  const std::vector<VariantPoints> undisturbed = w->State().Drawn;
  const QImage picture = w->Plot()->Picture().Image().copy();
  ASSERT_EQ(undisturbed.size(), static_cast<std::size_t>(kFourBarPositions));
  Click(w->Button2);  // back to the input view

  Click(w->Button2);
  ASSERT_TRUE(w->Running());
  ASSERT_NO_FATAL_FAILURE(PutVariantAtEveryPosition(w, 1.1));
  w->State().EqualAreasCurve = 3;
  w->Panel1->setEnabled(true);
  TypeAndLeave(w->N_v_vf, std::to_string(kCrank));
  ASSERT_EQ(w->Data().Current().VarVector, kCrank);
  ASSERT_TRUE(w->Running()) << "the run ended before the window took the other values";
  w->WaitRun();

  const std::vector<VariantPoints>& drawn = w->State().Drawn;
  ASSERT_EQ(drawn.size(), undisturbed.size());
  for (std::size_t v = 0; v < drawn.size(); ++v) {
    EXPECT_EQ(drawn[v].Value, undisturbed[v].Value) << v;
    EXPECT_EQ(drawn[v].X, undisturbed[v].X) << v;
    EXPECT_EQ(drawn[v].Y, undisturbed[v].Y) << v;
  }
  EXPECT_TRUE(w->Plot()->Picture().Image() == picture);
  EXPECT_EQ(w->State().EqualAreasCurve, 0);
  EXPECT_EQ(w->LastStatus(), "");
  EXPECT_DOUBLE_EQ(fb.doc->VectorTable()[kCoupler].Value[0], length);
  // The window keeps what it took: its record's vector and the variants in its series.
  EXPECT_EQ(w->Data().Current().VarVector, kCrank);
  Arg& s = w->Data().Current().Series;
  ASSERT_TRUE(ArgRecRead(w->Data().Store(), s, 5));
  EXPECT_DOUBLE_EQ(s.Curve.CurY, 1.005 * 1.1 * length);
}

TEST_F(AnalysisWindowTest, TheTableAddsBetweenRowsAndDropsPositionsOutsideTheCycle) {
  TAnalyz_ParF* w = Open();
  // A new folder's record: (0, 0) and (36, 0).
  ASSERT_EQ(w->DG_ARG->RowCount(), 3);
  EXPECT_EQ(w->DG_ARG->Cell(0, 1), "0");
  EXPECT_EQ(w->DG_ARG->Cell(0, 2), "36");
  EXPECT_TRUE(w->RadioButton6->Checked());  // a fresh record computes the dynamics
  w->DG_ARG->SetCurrentCell(0, 2);
  Click(w->Add_arg);  // after the last row: (37, 0), outside 0-36
  EXPECT_EQ(w->DG_ARG->RowCount(), 3);
  EXPECT_EQ(KeyRecords(w), 2);
  w->DG_ARG->SetCurrentCell(0, 1);
  Click(w->Add_arg);
  ASSERT_EQ(w->DG_ARG->RowCount(), 4);
  EXPECT_EQ(w->DG_ARG->Cell(0, 2), "18");
  EXPECT_EQ(KeyRecords(w), 3);
  w->DG_ARG->SetCurrentCell(0, 2);
  Click(w->Del_arg);
  EXPECT_EQ(w->DG_ARG->RowCount(), 3);
  EXPECT_EQ(KeyRecords(w), 2);
  // Down to one variant, and no further.
  Click(w->Del_arg);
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
  ASSERT_EQ(fb.ui.messages.size(), 1u);
  EXPECT_NE(fb.ui.messages[0].find("abc"), std::string::npos) << fb.ui.messages[0];
  EXPECT_EQ(KeyRecords(w), 2);
}

TEST_F(AnalysisWindowTest, TheParameterCountIsHeldToTwentyAndTheArrowsStayWithinIt) {
  TAnalyz_ParF* w = Open();
  TypeAndLeave(w->N_Par, "25");
  EXPECT_EQ(w->N_Par->Text(), "20");
  EXPECT_EQ(w->Data().ParamCount(), 20);
  TypeAndLeave(w->N_Par, "2");
  Click(w->increase_tek);
  EXPECT_EQ(w->Data().CurrentIndex(), 1);
  EXPECT_EQ(w->N_arg_txt->Caption(), LangText(0, 39103) + "2");
  Click(w->increase_tek);  // two in use: stays on the second
  EXPECT_EQ(w->Data().CurrentIndex(), 1);
  EXPECT_EQ(w->Text_Gr_File(), "An_par_02.bmp");
  TypeAndLeave(w->N_Par, "1");
  EXPECT_EQ(w->Data().CurrentIndex(), 0);
  TypeAndLeave(w->N_Par, "0");
  EXPECT_EQ(w->N_Par->Text(), "1");
}

TEST_F(AnalysisWindowTest, SaveWritesTheRecordsInUseAndCloses) {
  TAnalyz_ParF* w = Open();
  TypeAndLeave(w->N_Par, "3");
  Click(w->Save_arg);
  EXPECT_EQ(state.AnalyzParFOpen, 0);
  EXPECT_EQ(frame->ChildCount(), 0);
  const auto file = fb.doc->PathOf(AnalysisFileName(GetFixedText(fb.Model().ModelName)));
  ASSERT_TRUE(std::filesystem::exists(file)) << file;
  EXPECT_EQ(std::filesystem::file_size(file), 3u * sizeof(Analyz_Par));
}

TEST_F(AnalysisWindowTest, TextsFitInBothLanguages) {
  for (int language : {0, 1}) {
    state.LangEnglish = language;
    TAnalyz_ParF* w = Open();
    EXPECT_EQ(w->Caption(), LangText(language, 391));
    auto clipped = FindClippedTexts(w);
    EXPECT_TRUE(clipped.empty()) << "language " << language << ":\n" << DescribeClippedTexts(clipped);
    w->Close();
    ProcessPendingEvents();

    auto* s = new TPar_Sintez(frame.get(), state);
    s->BindModel(OpenRequest{frame.get(), nullptr, 0, fb.doc.get(), &fb.ui, &program, &state});
    s->Show();
    ProcessPendingEvents();
    EXPECT_EQ(s->objectName().toStdString(), "TPar_Sintez");
    EXPECT_EQ(s->Caption(), LangText(language, 392));
    // The range fields stand clear of the step buttons, and the task's title shows whole.
    for (int i = 0; i < kSynParamCount; ++i)
      EXPECT_LT(s->ParamTo[i]->geometry().right(), s->ParamStepMode[i]->geometry().left()) << language << " row " << i;
    EXPECT_LE(WidthForText(s->Edit2, QString::fromStdString(s->Edit2->Text())), s->Edit2->width()) << language;
    for (int page : {0, 1}) {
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

// ---- the middle panel: the graph settings of the record ------------------------------------------

TEST_F(AnalysisWindowTest, UpdateKeepsTheGraphSettingsInTheRecordAndEachRecordShowsItsOwn) {
  TAnalyz_ParF* w = Open();
  EXPECT_TRUE(w->Settings().RadioButton1->Checked());
  EXPECT_FALSE(w->Settings().List_pol->isEnabled());
  Click(w->Settings().RadioButton4);            // a curve
  w->Settings().RadioGroup1->Item(1)->click();  // different scales
  Click(w->Settings().CheckBox1);               // X = Y
  if (w->Settings().CheckBox2->Checked()) Click(w->Settings().CheckBox2);
  if (!w->Settings().CheckBox5->Checked()) Click(w->Settings().CheckBox5);
  // Nothing reaches the record before "Update".
  EXPECT_EQ(w->Data().Current().Graph.ViewMode, 0);
  Click(w->Button_ReView);
  const ZAV& first = w->Data().Record(0).Graph;
  EXPECT_EQ(first.ViewMode, 1);
  EXPECT_EQ(first.ScaleMode, 1);
  EXPECT_EQ(first.EqualScale, 1);
  EXPECT_EQ(first.GridAxes, 4);  // axes without the grid

  TypeAndLeave(w->N_Par, "2");
  Click(w->increase_tek);
  ASSERT_EQ(w->Data().CurrentIndex(), 1);
  EXPECT_TRUE(w->Settings().RadioButton3->Checked());
  EXPECT_EQ(w->Settings().RadioGroup1->ItemIndex(), w->Data().Record(1).Graph.ScaleMode);
  EXPECT_FALSE(w->Settings().CheckBox1->Checked());
  Click(w->decrease_tek);
  EXPECT_TRUE(w->Settings().RadioButton4->Checked());
  EXPECT_EQ(w->Settings().RadioGroup1->ItemIndex(), 1);
  EXPECT_TRUE(w->Settings().CheckBox1->Checked());
  EXPECT_FALSE(w->Settings().CheckBox2->Checked());
  EXPECT_TRUE(w->Settings().CheckBox5->Checked());
}

TEST_F(AnalysisWindowTest, ThePositionsTypedAreTheOnlyOnesTheResultDraws) {
  TAnalyz_ParF* w = Open();
  EnterCouplerVariants(w);
  Click(w->Settings().RadioButton2);
  EXPECT_TRUE(w->Settings().List_pol->isEnabled());
  TypeAndLeave(w->Settings().List_pol, "0 5, 10");
  Click(w->Button_ReView);
  EXPECT_EQ(w->Data().Current().Graph.PositionsMode, 1);
  Click(w->Button2);
  w->WaitRun();
  ASSERT_EQ(w->State().Drawn.size(), 3u);
  for (const VariantPoints& v : w->State().Drawn) EXPECT_EQ(v.X, (std::vector<int>{0, 5, 10}));
  Click(w->Button2);  // back to the input view
  Click(w->Settings().RadioButton1);
  EXPECT_FALSE(w->Settings().List_pol->isEnabled());
}

// The dynamic result draws the positions typed too, as the reduced-loads window with the same
// choice does, and "Сохранить" keeps the choice for the next opening.
TEST_F(AnalysisWindowTest, ThePositionsTypedAreTheOnlyOnesTheDynamicResultDrawsAndTheyAreKept) {
  TAnalyz_ParF* w = Open();
  EnterCouplerVariants(w);
  EnterLoadCurves(w);
  Click(w->Settings().RadioButton2);
  TypeAndLeave(w->Settings().List_pol, "12");
  Click(w->Button_ReView);
  Click(w->Button2);
  w->WaitRun();
  ASSERT_EQ(w->State().Drawn.size(), 3u);
  for (const VariantPoints& v : w->State().Drawn) EXPECT_EQ(v.X, (std::vector<int>{12}));
  Click(w->Button2);  // back to the input view
  Click(w->Save_arg);
  ASSERT_EQ(frame->ChildCount(), 0);
  ProcessPendingEvents();
  w = Open();
  EXPECT_EQ(w->Data().Current().Graph.PositionsMode, 1);
  EXPECT_TRUE(w->Settings().RadioButton2->Checked());
  EXPECT_TRUE(w->Settings().List_pol->isEnabled());
  EXPECT_EQ(w->Settings().List_pol->Text(), "12");
}

TEST_F(AnalysisWindowTest, TheCurveTableStepsThroughTheQuantitiesOfTheCalculationMode) {
  TAnalyz_ParF* w = Open();
  TypeAndLeave(w->Edit1, "7");
  EXPECT_EQ(w->Edit1->Text(), "6");
  EXPECT_EQ(w->SG_vect->RowCount(), 7);
  TypeAndLeave(w->Edit1, "1");
  // Kinematics, a planar model: the X column from the position number round to it again.
  Click(w->RadioButton5);
  Click(w->Button_ReView);
  ASSERT_TRUE(StepCellTo(w->SG_vect, 1, 1, "№пол"));
  const char* kinematic[] = {" T ", " r", " α", " V", " ω", " W", " Ɛ", "№пол"};
  for (const char* title : kinematic) {
    ClickCell(w->SG_vect, 1, 1);
    EXPECT_EQ(w->SG_vect->Cell(1, 1), title);
  }
  // Dynamics: the X column is the position and stays so; the Y column steps the loads.
  Click(w->RadioButton6);
  Click(w->Button_ReView);
  ASSERT_TRUE(StepCellTo(w->SG_vect, 3, 1, " Fn"));
  const char* loads[] = {" Mn", " m ", " J ", " dm", " dJ", " Fy", " My", " Fn"};
  for (const char* title : loads) {
    ClickCell(w->SG_vect, 3, 1);
    EXPECT_EQ(w->SG_vect->Cell(3, 1), title);
  }
  ClickCell(w->SG_vect, 1, 1);
  EXPECT_EQ(w->SG_vect->Cell(1, 1), "№пол");
  EXPECT_EQ(w->Data().Current().Graph.Curves[0].YCode, ReducedLoad);
  // "Yes/No" hides the curve.
  ClickCell(w->SG_vect, 0, 1);
  EXPECT_EQ(w->SG_vect->Cell(0, 1), LangText(0, 3317));
  EXPECT_EQ(w->Data().Current().Graph.Curves[0].Hidden, 1);
}

TEST_F(AnalysisWindowTest, TheEqualAreasChoiceReachesTheDrawing) {
  TAnalyz_ParF* w = Open();
  EXPECT_FALSE(w->Edit2->isEnabled());
  Click(w->RadioButton8);
  EXPECT_TRUE(w->Edit2->isEnabled());
  struct Case {
    const char* typed;
    int curve;
  } cases[] = {{"2", 2}, {"0", -1}, {"x", -1}};
  for (const Case& c : cases) {
    TypeAndLeave(w->Edit2, c.typed);
    Click(w->Button2);
    w->WaitRun();
    EXPECT_EQ(w->State().EqualAreasCurve, c.curve) << c.typed;
    EXPECT_TRUE(w->State().ShowEqualAreas);
    Click(w->Button2);
  }
  Click(w->RadioButton7);
  EXPECT_FALSE(w->Edit2->isEnabled());
  Click(w->CheckBox3);
  Click(w->Button2);
  w->WaitRun();
  EXPECT_EQ(w->State().EqualAreasCurve, 0);
  EXPECT_FALSE(w->State().ShowEqualAreas);
}

// ---- results against closed forms and the reduced-loads window ---------------------------------

// The four-bar's closed form: crank 0.1, coupler 0.3, rocker 0.25, frame 0.3 (m), one crank
// turn a second over the 37 positions.
constexpr double kCrankLength = 0.1, kRockerLength = 0.25, kFrameLength = 0.3;

TEST_F(AnalysisWindowTest, TheRockerAngleOfEveryCouplerVariantIsTheFourBarsClosedForm) {
  TAnalyz_ParF* w = Open();
  const double length = fb.doc->VectorTable()[kCoupler].Value[0];
  ASSERT_NEAR(length, 0.3, 1e-12);
  // Parameter 1: the coupler's length, kinematics, at 0.29, 0.3 and 0.32 m; typed in the
  // table's units at positions 0, 18 and 36.
  PickItem(w->ComboBox1, AnalysisValueR);
  TypeAndLeave(w->N_v_vf, std::to_string(kCoupler));
  Click(w->RadioButton5);
  const double factor = LengthUnitFactor(fb.Model().Units);
  const double lengths[] = {0.29, 0.3, 0.32};
  TypeCell(w->DG_ARG, 1, 1, FormatNumber(lengths[0] * factor));
  TypeCell(w->DG_ARG, 1, 2, FormatNumber(lengths[2] * factor));
  w->DG_ARG->SetCurrentCell(0, 1);
  Click(w->Add_arg);
  TypeCell(w->DG_ARG, 1, 2, FormatNumber(lengths[1] * factor));
  Click(w->Button_ReView);
  // Its graph: the rocker's angle against the position number.
  const int32_t planar = 0;
  ASSERT_TRUE(StepCellTo(w->SG_vect, 1, 1, PlotParamTitle(planar, CurveCodePosition, 0)));
  ASSERT_TRUE(StepCellTo(w->SG_vect, 3, 1, PlotParamTitle(planar, CurveCodeParameter, 1)));
  TypeCell(w->SG_vect, 4, 1, std::to_string(kRocker));
  EXPECT_EQ(w->Data().Current().Graph.Curves[0].YVector, kRocker);

  Click(w->Button2);
  w->WaitRun();
  const std::vector<VariantPoints>& drawn = w->State().Drawn;
  ASSERT_EQ(drawn.size(), 3u);
  const double toRadians = 1 / AngleUnitFactor(fb.Model().Units);
  for (std::size_t v = 0; v < drawn.size(); ++v) {
    EXPECT_NEAR(drawn[v].Value, lengths[v], 1e-6) << v;
    ASSERT_EQ(drawn[v].Y.size(), static_cast<std::size_t>(kFourBarPositions)) << v;
    for (int k = 0; k < kFourBarPositions; ++k) {
      velt_test::Motion coupler{}, rocker{};
      velt_test::FourBarMotion(kCrankLength, drawn[v].Value, kRockerLength, kFrameLength, kTwoPi,
                               kTwoPi * k / (kFourBarPositions - 1), coupler, rocker);
      EXPECT_EQ(drawn[v].X[static_cast<std::size_t>(k)], k);
      const double got = drawn[v].Y[static_cast<std::size_t>(k)][0] * toRadians;
      EXPECT_LE(std::fabs(std::remainder(got - rocker.value, kTwoPi)), 1e-9 * kPi)
          << "variant " << v << " position " << k << ": " << got << " against " << rocker.value;
    }
  }
  // The variants differ: the coupler's length moves the rocker.
  EXPECT_GT(std::fabs(drawn[0].Y[9][0] - drawn[2].Y[9][0]), 1e-3);
  EXPECT_DOUBLE_EQ(fb.doc->VectorTable()[kCoupler].Value[0], length);
}

TEST_F(AnalysisWindowTest, TheDynamicResultOfAVariantIsWhatTheReducedLoadsWindowShowsForIt) {
  // A constant moment on the crank, masses on the crank and the coupler.
  graph_test::PutConstantMoment(fb, 40);
  Vector* v = fb.doc->VectorTable();
  v[1].MassProps.CentreCount = 1, v[1].MassProps.Masses[0] = 2, v[1].MassProps.Radius[0] = 0.06;
  v[2].MassProps.CentreCount = 1, v[2].MassProps.Masses[0] = 3, v[2].MassProps.Radius[0] = 0.1;
  v[2].MassProps.Inertia[2] = 0.05;
  TAnalyz_ParF* w = Open();
  EnterCouplerVariants(w);
  ASSERT_NO_FATAL_FAILURE(EnterLoadCurves(w));
  Click(w->Button2);
  w->WaitRun();
  EXPECT_EQ(w->Text_Gr_File(), "An_par_dinam01.bmp");
  const std::vector<VariantPoints>& drawn = w->State().Drawn;
  ASSERT_EQ(drawn.size(), 3u);
  const double length = v[kCoupler].Value[0];

  // The reduced-loads window, with the coupler at the second variant's length and the
  // analysis's curves.
  const VariantPoints& variant = drawn[1];
  ASSERT_EQ(variant.Y.size(), static_cast<std::size_t>(kFourBarPositions));
  v[kCoupler].Value[0] = variant.Value;
  fb.Model().Loads.ReducedLoads = w->State().ReducedLoads;
  auto* loads = new TMod_Pr_N_I(frame.get(), state);
  loads->BindModel(OpenRequest{frame.get(), nullptr, 0, fb.doc.get(), &fb.ui, &program, &state});
  loads->Show();
  ProcessPendingEvents();
  EXPECT_EQ(loads->SG_vect->Cell(1, 1), "Mn");
  EXPECT_EQ(loads->SG_vect->Cell(1, 2), "J ");
  for (int c = 0; c < 2; ++c) {
    double sum = 0, plus = 0, minus = 0, lo = 1e300, hi = -1e300;
    for (const auto& y : variant.Y) {
      const double value = y[static_cast<std::size_t>(c)];
      sum += value;
      (value > 0 ? plus : minus) += value;
      lo = std::min(lo, value), hi = std::max(hi, value);
    }
    const CurveSums& s = loads->Sums(c);
    const double scale = std::max(std::fabs(hi), std::fabs(lo));
    ASSERT_GT(scale, 0) << c;
    EXPECT_NEAR(sum, s.sum, 1e-9 * scale * kFourBarPositions) << c;
    EXPECT_NEAR(plus, s.plus, 1e-9 * scale * kFourBarPositions) << c;
    EXPECT_NEAR(minus, s.minus, 1e-9 * scale * kFourBarPositions) << c;
    EXPECT_NEAR(lo, s.min, 1e-9 * scale) << c;
    EXPECT_NEAR(hi, s.max, 1e-9 * scale) << c;
    EXPECT_GT(hi - lo, 1e-3 * scale) << c;  // the curve moves over the cycle
    // And the variants differ from each other.
    EXPECT_GT(std::fabs(drawn[0].Y[9][static_cast<std::size_t>(c)] - drawn[2].Y[9][static_cast<std::size_t>(c)]),
              1e-6 * scale)
        << c;
  }
  v[kCoupler].Value[0] = length;
}

// Two analysis windows of two main windows (two frames, program states and models) keep their
// own view: the panels hidden in one stay shown in the other.
TEST_F(AnalysisWindowTest, TwoWindowsKeepTheirOwnView) {
  TAnalyz_ParF* w = Open();
  FourBar otherModel;
  ProgramState otherState;
  MdiFrame otherFrame("other frame");
  otherFrame.resize(1300, 800);
  otherFrame.show();
  auto* other = new TAnalyz_ParF(&otherFrame, otherState);
  other->BindModel(OpenRequest{&otherFrame, nullptr, 0, otherModel.doc.get(), &otherModel.ui, &program, &otherState});
  other->Show();
  ProcessPendingEvents();
  Click(w->Button4);
  EXPECT_EQ(w->State().PanelsHidden, 1);
  EXPECT_FALSE(w->Panel1->isVisible());
  EXPECT_EQ(other->State().PanelsHidden, 0);
  // The other window laid out again (a resize by the user): its panels still shown.
  other->SubWindow()->resize(other->SubWindow()->width() - 20, other->SubWindow()->height());
  ProcessPendingEvents();
  EXPECT_TRUE(other->Panel1->isVisible());
  EXPECT_EQ(w->Button4->Caption(), "=>");
  EXPECT_EQ(other->Button4->Caption(), "<=");
}

// ---- what a run and the window write ----------------------------------------------------------

// The dynamic result computes over the analysis's own reduced-loads set: the model's set, which
// the reduced-loads windows show and a save writes, stays as it was, and the model has nothing
// new to save.
TEST_F(AnalysisWindowTest, ARunLeavesTheModelsReducedLoadsAndNothingToSave) {
  graph_test::PutConstantMoment(fb, 40);
  ASSERT_TRUE(SaveModelFolder(*fb.doc, 0));
  ASSERT_EQ(UnsavedModelFiles(*fb.doc), std::vector<std::string>{});
  const Pr_n_i before = fb.Model().Loads.ReducedLoads;
  TAnalyz_ParF* w = Open();
  EnterCouplerVariants(w);
  ASSERT_NO_FATAL_FAILURE(EnterLoadCurves(w));
  Click(w->Button2);
  w->WaitRun();
  ASSERT_EQ(w->State().Drawn.size(), 3u);
  EXPECT_EQ(w->State().ReducedLoads.CurveCount, 2);
  EXPECT_EQ(w->State().ReducedLoads.Curves[1].YVector, kCrank);
  EXPECT_EQ(std::memcmp(&fb.Model().Loads.ReducedLoads, &before, sizeof before), 0);
  EXPECT_EQ(UnsavedModelFiles(*fb.doc), std::vector<std::string>{});
}

// A record comes back whole, its values with its kind and vector: as saved after "Save", in the
// window opened again and in the model opened again; as it was before after "Undo" or the close
// box, which write nothing of it.
TEST_F(AnalysisWindowTest, ARecordComesBackWithItsValuesKindAndVectorOrAsItWas) {
  struct Case {
    const char* what;
    std::function<void(TAnalyz_ParF*)> close;
    bool saved;
  } cases[] = {
      {"Undo", [](TAnalyz_ParF* w) { Click(w->Esc_arg); }, false},
      {"the close box", [](TAnalyz_ParF* w) { w->Close(); }, false},
      {"Save", [](TAnalyz_ParF* w) { Click(w->Save_arg); }, true},
  };
  // What the window shows of parameter 1: kind, vector, mode and the rows of the table.
  auto shown = [](TAnalyz_ParF* w) {
    std::vector<std::string> texts = {std::to_string(w->ComboBox1->ItemIndex()), w->N_v_vf->Text(),
                                      w->RadioButton6->Checked() ? "dynamics" : "kinematics"};
    for (int row = 1; row < w->DG_ARG->RowCount(); ++row)
      texts.push_back(w->DG_ARG->Cell(0, row) + " " + w->DG_ARG->Cell(1, row));
    return texts;
  };
  TAnalyz_ParF* first = Open();
  const std::vector<std::string> fresh = shown(first);
  first->Close();
  ProcessPendingEvents();
  ASSERT_EQ(fresh[0], "0");  // the cycle time
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TAnalyz_ParF* w = Open();
    // The coupler's lengths 0.28, 0.3 and 0.32 m at positions 0, 18 and 36, kinematics.
    PickItem(w->ComboBox1, AnalysisValueR);
    TypeAndLeave(w->N_v_vf, std::to_string(kCoupler));
    Click(w->RadioButton5);
    const double factor = w->State().ValueFactor;
    TypeCell(w->DG_ARG, 1, 1, FormatNumber(0.28 * factor));
    TypeCell(w->DG_ARG, 1, 2, FormatNumber(0.32 * factor));
    w->DG_ARG->SetCurrentCell(0, 1);
    Click(w->Add_arg);
    TypeCell(w->DG_ARG, 1, 2, FormatNumber(0.3 * factor));
    Click(w->Button_ReView);
    const std::vector<std::string> entered = shown(w);
    ASSERT_EQ(entered.size(), 6u);
    ASSERT_NE(entered, fresh);
    c.close(w);
    ASSERT_EQ(frame->ChildCount(), 0);
    const std::vector<std::string> want = c.saved ? entered : fresh;
    TAnalyz_ParF* reopened = Open();
    EXPECT_EQ(shown(reopened), want) << "the window opened again";
    reopened->Close();
    ProcessPendingEvents();
    // The model opened again from its folder, in a document of its own.
    velt_test::RecordingUi ui;
    auto doc = velt_test::NewDocument(&ui);
    std::string error;
    ASSERT_TRUE(velt_test::OpenModel(*doc, fb.doc->Folder().string(), &error)) << error;
    auto* again = new TAnalyz_ParF(frame.get(), state);
    again->BindModel(OpenRequest{frame.get(), nullptr, 0, doc.get(), &ui, &program, &state});
    again->Show();
    ProcessPendingEvents();
    EXPECT_EQ(shown(again), want) << "the model opened again";
    again->Close();
    ProcessPendingEvents();
  }
}

// ---- synthesis ----------------------------------------------------------------------------------

class SynthesisWindowTest : public AnalysisWindowTest {
 protected:
  // The task the test's program state keeps for the synthesis window.
  SynthesisTask& Task() { return state.Attached<SynthesisContext>().Task; }
  TPar_Sintez* OpenSynthesis() {
    auto* s = new TPar_Sintez(frame.get(), state);
    s->BindModel(OpenRequest{frame.get(), nullptr, 0, fb.doc.get(), &fb.ui, &program, &state});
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
    s->ParamStepMode[0]->Item(0)->click();
    TypeAndLeave(s->ParamDiscreteness[0], "4");
    PickItem(s->CriterionKind[0], 1);
    TypeAndLeave(s->CriterionVector[0], std::to_string(kCoupler));
    TypeAndLeave(s->CriterionFrom[0], FormatNumber(lo));
    TypeAndLeave(s->CriterionTo[0], FormatNumber(hi));
    ASSERT_EQ(s->ParamKind[0]->ItemIndex(), 1);
    ASSERT_EQ(s->CriterionKind[0]->ItemIndex(), 1);
  }
};

TEST_F(SynthesisWindowTest, ACriterionNoValueMeetsRestoresTheModelAndSaysSo) {
  TPar_Sintez* s = OpenSynthesis();
  EnterCouplerTask(s, -2, -1);
  const double length = fb.doc->VectorTable()[kCoupler].Value[0];
  fb.Model().CurrentPosition = 4;
  Click(s->Save_arg);
  s->WaitRun();
  EXPECT_EQ(s->LastOutcome().End, SynthesisEnd::NotFound);
  EXPECT_EQ(s->LastOutcome().Solves, 5 * kFourBarPositions);
  EXPECT_EQ(s->Label1->Caption(), LangText(0, 39214));
  EXPECT_DOUBLE_EQ(fb.doc->VectorTable()[kCoupler].Value[0], length);
  EXPECT_EQ(fb.Model().CurrentPosition, 4);
  EXPECT_TRUE(fb.ui.Showed(2, "Синтез: комбинация 5 из 5. Esc - остановить"));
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
    DialogScript::Push(keep ? DialogAnswer::Yes() : DialogAnswer::No());
    Click(s->Save_arg);
    s->WaitRun();
    EXPECT_EQ(s->LastOutcome().End, SynthesisEnd::Accepted);
    ASSERT_EQ(DialogScript::Asked().size(), 1u);
    EXPECT_EQ(DialogScript::Asked()[0].text, LangText(0, 39213));
    EXPECT_EQ(s->ResultPosition[0]->Text(), "2");
    EXPECT_NEAR(fb.doc->VectorTable()[kCoupler].Value[0], length, length * 1e-9);
    EXPECT_EQ(s->LastOutcome().Kept, keep);
    s->Close();
    ProcessPendingEvents();
    fb.doc->VectorTable()[kCoupler].Value[0] = length;
  }
}

// The run computes on a copy of the model while the model is solved on the GUI thread, a
// position after each look, as the windows solve it meanwhile: at every look, before and
// after each solve, the model holds the coupler's own length, never a value the run tries.
// A value kept goes into the model when the run ends, at the position the model stands at
// then, and the save question sees it; a run stopped with Esc leaves the model as it was.
TEST_F(SynthesisWindowTest, TheModelSolvedDuringARunSeesNoTrialValueAndThenTheValueKept) {
  for (const bool stop : {false, true}) {
    TPar_Sintez* s = OpenSynthesis();
    Vector* table = fb.doc->VectorTable();
    const double length = table[kCoupler].Value[0];
    const double shown = length * LengthUnitFactor(fb.Model().Units);
    // 401 values from 0.9 to 1.1 times the length: only those near 1.1 pass.
    EnterCouplerTask(s, shown * 1.0985, shown * 1.1015);
    TypeAndLeave(s->ParamTo[0], FormatNumber(shown * 1.1));
    TypeAndLeave(s->ParamDiscreteness[0], "400");
    DialogScript::Reset();
    DialogScript::Push(DialogAnswer::Yes());
    fb.Model().CurrentPosition = 4;
    Click(s->Save_arg);
    ASSERT_TRUE(s->Running());
    // What the save question sees at the start (the print options the run sets), and whether
    // it names the vector table's file.
    const std::vector<std::string> started = UnsavedModelFiles(*fb.doc);
    auto tableUnsaved = [&] {
      const std::vector<std::string> unsaved = UnsavedModelFiles(*fb.doc);
      return std::find(unsaved.begin(), unsaved.end(), "four_bar.vct") != unsaved.end();
    };
    ASSERT_FALSE(tableUnsaved());
    int looks = 0, trials = 0, position = 4;
    SolveContext ctx(*fb.doc);
    auto look = [&] {
      ++looks;
      if (table[kCoupler].Value[0] != length) ++trials;
    };
    while (s->Running()) {
      for (int k = 0; k < kFourBarPositions; ++k) {  // a cycle of the model, a look around each step
        look();
        position = (position + 1) % kFourBarPositions;
        fb.Model().CurrentPosition = position;
        (void)SolvePosition(ctx, fb.Model(), table);
        look();
      }
      if (stop) QTest::keyClick(s, Qt::Key_Escape);
      ProcessPendingEvents();  // the run's progress, its question and its end
    }
    s->WaitRun();
    EXPECT_EQ(trials, 0) << "of " << looks << " looks at the model while the run went on";
    EXPECT_GE(looks, 2 * kFourBarPositions);
    EXPECT_EQ(fb.Model().CurrentPosition, position);
    if (stop) {
      EXPECT_EQ(s->LastOutcome().End, SynthesisEnd::Stopped);
      // The progress the run had sent before the stop does not follow the stop's status.
      EXPECT_EQ(s->LastStatus(), LangText(0, ProgramMessage::SynRunStopped));
      EXPECT_EQ(double(table[kCoupler].Value[0]), length);
      EXPECT_EQ(UnsavedModelFiles(*fb.doc), started);
    } else {
      ASSERT_EQ(s->LastOutcome().End, SynthesisEnd::Accepted);
      EXPECT_TRUE(s->LastOutcome().Kept);
      const double kept = state.Attached<SynthesisContext>().Run.Best[0];
      EXPECT_GT(kept, length * 1.098);
      EXPECT_EQ(double(table[kCoupler].Value[0]), kept);
      EXPECT_EQ(s->ResultValue[0]->Text(), DisplayGeneralText(kept * Task().Params[0].Factor));
      // The table holds the model's solution with the value kept where the model stands.
      const std::unique_ptr<ModelDocument> copy = CopyModelDocument(*fb.doc);
      {
        SolveContext other(*copy);
        copy->Model.CurrentPosition = position;
        (void)SolvePosition(other, copy->Model, copy->VectorTable());
      }
      EXPECT_EQ(double(table[kRocker].Value[1]), double(copy->VectorTable()[kRocker].Value[1]));
      EXPECT_TRUE(tableUnsaved());
    }
    s->Close();
    ProcessPendingEvents();
    table[kCoupler].Value[0] = length;
  }
}

TEST_F(SynthesisWindowTest, TheRunUsesEveryValueShownEvenFieldsNeverLeft) {
  TPar_Sintez* s = OpenSynthesis();
  // Shown at the start and never left: the accuracy 0.0001 and the sought minimum.
  EXPECT_EQ(s->Edit59->Text(), DisplayGeneralText(0.0001));
  EXPECT_EQ(s->RadioGroup6->ItemIndex(), 0);
  s->Edit59->SetText("0,25");  // typed by the program: no field is left
  ASSERT_TRUE(s->PanelToSin());
  EXPECT_DOUBLE_EQ(Task().GoldenTolerance, 0.25);
  EXPECT_EQ(Task().SeekMaximum, 0);
  EXPECT_EQ(Task().Params[0].Discreteness, 1);
  // Leaving the accuracy does not re-read criterion 2's upper bound.
  s->CriterionTo[1]->SetText("7");
  TypeAndLeave(s->Edit59, "0,5");
  EXPECT_DOUBLE_EQ(Task().GoldenTolerance, 0.5);
  EXPECT_EQ(Task().Criteria[1].To, 0);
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
    s->ParamStepMode[0]->Item(1)->click();
    TypeAndLeave(s->ParamDiscreteness[0], c.step);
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

// With the four-bar started at the end of its own crank, which a moment loads, nothing places
// the contour: a criterion of the reduced loads would compare values nothing computed. The run
// does not start and the user reads which criterion and why, in the window's language.
TEST_F(SynthesisWindowTest, ACriterionOfReducedLoadsNothingComputesRunsNothingAndSaysWhy) {
  graph_test::PutConstantMoment(fb, 40);
  MODEL& m = fb.Model();
  const int k = m.ContourOrder[0];
  m.Contours[k].StartMode = 1, m.Contours[k].StartVector = m.Contours[k].Vectors[0];
  for (int language : {0, 1}) {
    state.LangEnglish = language;
    TPar_Sintez* s = OpenSynthesis();
    EnterCouplerTask(s, 0, 1);
    PickItem(s->CriterionKind[1], 10);
    TypeAndLeave(s->CriterionElement[1], "1");
    TypeAndLeave(s->CriterionFrom[1], "-1");
    TypeAndLeave(s->CriterionTo[1], "1");
    fb.ui.messages.clear();
    DialogScript::Push(DialogAnswer::No());  // were a run to start, it would not wait on a box
    Click(s->Save_arg);
    EXPECT_FALSE(s->Running()) << language;
    ASSERT_EQ(fb.ui.messages.size(), 1u) << language;
    EXPECT_EQ(
        fb.ui.messages[0].rfind(language == 0 ? "Критерий 2 не рассчитывается: " : "Criterion 2 is not computed: ", 0),
        0u)
        << fb.ui.messages[0];
    EXPECT_NE(fb.ui.messages[0].find(LangText(language, 3813)), std::string::npos) << fb.ui.messages[0];
    s->Close();
    ProcessPendingEvents();
  }
}

TEST_F(SynthesisWindowTest, LettersInAVectorFieldKeepThePreviousNumber) {
  TPar_Sintez* s = OpenSynthesis();
  TypeAndLeave(s->ParamVector[0], "3");
  TypeAndLeave(s->ParamVector[0], "x3");
  EXPECT_EQ(Task().Params[0].VectorNo, 3);
  EXPECT_EQ(s->ParamVector[0]->Text(), "3");
  EXPECT_EQ(fb.ui.messages.size(), 1u);
}

// Two program states keep two synthesis tasks: a task entered in one main window's synthesis
// window is not another's, and the window opened again shows its own state's task.
TEST_F(SynthesisWindowTest, TwoProgramStatesKeepTwoTasks) {
  TPar_Sintez* s = OpenSynthesis();
  EnterCouplerTask(s, 0, 1);
  ASSERT_TRUE(s->PanelToSin());
  ProgramState otherState;
  auto* other = new TPar_Sintez(frame.get(), otherState);
  other->BindModel(OpenRequest{frame.get(), nullptr, 0, fb.doc.get(), &fb.ui, &program, &otherState});
  other->Show();
  ProcessPendingEvents();
  EXPECT_EQ(other->ParamKind[0]->ItemIndex(), 0);
  EXPECT_EQ(other->ParamVector[0]->Text(), "0");
  EXPECT_EQ(otherState.Attached<SynthesisContext>().Task.Params[0].Kind, 0);
  EXPECT_EQ(Task().Params[0].Kind, 1);
  other->Close();
  s->Close();
  ProcessPendingEvents();
  TPar_Sintez* again = OpenSynthesis();
  EXPECT_EQ(again->ParamKind[0]->ItemIndex(), 1);
  EXPECT_EQ(again->ParamVector[0]->Text(), std::to_string(kCoupler));
}

TEST_F(SynthesisWindowTest, ATaskFileIsReadFromTheChosenFolderWhateverTheWorkingFolder) {
  TPar_Sintez* s = OpenSynthesis();
  const std::filesystem::path elsewhere = fb.scope.path() / "tasks";
  std::filesystem::create_directories(elsewhere);
  // Missing: created on Yes, in the chosen folder.
  DialogScript::Push(DialogAnswer::File((elsewhere / "Kran.txt").string()));
  DialogScript::Push(DialogAnswer::Yes());
  Click(s->Button1);
  EXPECT_TRUE(std::filesystem::exists(elsewhere / "Kran.sin"));
  EXPECT_EQ(std::filesystem::file_size(elsewhere / "Kran.sin"), static_cast<std::uintmax_t>(kSynthesisFileSize));
  EXPECT_EQ(s->Label29->Caption(), "Открыт файл: Kran.sin");
  // Written again after the working folder moved: still there.
  const auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(fb.scope.path());
  s->Edit2->SetText("Кран");
  Click(s->Button2);
  std::filesystem::current_path(cwd);
  SynthesisTask read;
  ASSERT_TRUE(ReadSynthesisFile(SeriesStore(), (elsewhere / "Kran.sin").string(), read));
  EXPECT_EQ(read.Title, "Кран");
  EXPECT_FALSE(std::filesystem::exists(fb.scope.path() / "Kran.sin"));
}

// A model opened from a folder the user cannot write keeps the task file in memory with the
// rest of the model: made on "Yes" and saved there, it opens again with what was saved, and
// nothing is said but the note of the open; the folder is left as it was.
TEST_F(SynthesisWindowTest, ATaskFileOfAReadOnlyModelStaysInMemory) {
  namespace fs = std::filesystem;
  const fs::path folder = fb.scope.path() / "read_only" / "four_bar";
  fs::create_directories(folder.parent_path());
  fs::copy(fs::path(VELT_SOURCE_DIR) / "examples" / "four_bar", folder, fs::copy_options::recursive);
  velt_test::MakeReadOnlyForOthers(folder, fb.scope.path());
  const velt_test::FileListing before = velt_test::ReadFolderTree(folder);
  velt_test::AsUserWithoutWriteRights user;
  if (!user.Active()) GTEST_SKIP() << user.why();
  velt_test::RecordingUi ui;
  auto doc = velt_test::NewDocument(&ui);
  std::string error;
  ASSERT_TRUE(velt_test::OpenModel(*doc, folder.string(), &error)) << error;
  ASSERT_TRUE(doc->FolderReadOnly());
  ui.messages.clear();
  auto* s = new TPar_Sintez(frame.get(), state);
  s->BindModel(OpenRequest{frame.get(), nullptr, 0, doc.get(), &ui, &program, &state});
  s->Show();
  ProcessPendingEvents();
  const std::string file = (folder / "Kran.sin").string();
  DialogScript::Push(DialogAnswer::File(file));
  DialogScript::Push(DialogAnswer::Yes());
  Click(s->Button1);
  EXPECT_EQ(s->Label29->Caption(), "Открыт файл: Kran.sin");
  s->Edit2->SetText("Кран");
  Click(s->Button2);
  EXPECT_EQ(s->Label29->Caption(), "Записан файл: Kran.sin");
  s->Edit2->SetText("Другое");
  DialogScript::Push(DialogAnswer::File(file));
  DialogScript::Push(DialogAnswer::No());  // for a question that should not come
  Click(s->Button1);
  EXPECT_EQ(s->Edit2->Text(), "Кран");
  EXPECT_EQ(DialogScript::Asked().size(), 3u) << "a question besides the two picks and the one of the missing file";
  EXPECT_TRUE(ui.messages.empty()) << ui.messages.front();
  std::string held;
  EXPECT_TRUE(doc->Series().FileBytes("Kran.sin", held));
  EXPECT_EQ(held.size(), static_cast<std::size_t>(kSynthesisFileSize));
  s->Close();
  ProcessPendingEvents();
  EXPECT_TRUE(velt_test::ReadFolderTree(folder) == before) << "the read-only folder was changed";
}

class AnalysisCommandTest : public ShellTest {
 protected:
  // A copy of the example four-bar opened in the main window, its cycle moved to `positions`
  // positions as the arguments window moves it (every series of the model resampled).
  ModelDocument& OpenFourBar(int positions) {
    RegisterAnalysisWindows();
    RegisterGraphWindows();
    TVELT_main& main = Main();
    main.show();
    const std::filesystem::path copy = home_ / "four_bar";
    std::filesystem::copy(std::filesystem::path(VELT_SOURCE_DIR) / "examples" / "four_bar", copy,
                          std::filesystem::copy_options::recursive);
    std::string error;
    EXPECT_TRUE(velt_test::OpenModel(main.Document(), copy.string(), &error)) << error;
    SetPositions(positions);
    main.RefreshCommands();
    return main.Document();
  }
  void SetPositions(int positions) {
    MODEL& m = Main().Document().Model;
    const int old = m.PositionCount;
    m.PositionCount = positions;
    EXPECT_TRUE(ResampleModelSeries(Main().Document().Series(), m, old));
  }
  // The analysis window opened from the main menu.
  TAnalyz_ParF* OpenAnalysis() {
    Main().Item("AnalyzPar")->Click();
    ProcessPendingEvents();
    return dynamic_cast<TAnalyz_ParF*>(OpenWindow(ChildWindowId::AnalyzParF));
  }
};

TEST_F(AnalysisCommandTest, TheMenuCommandOpensTheAnalysisAndTheSynthesisStaysOff) {
  RegisterAnalysisWindows();
  TVELT_main& main = Main();
  const std::filesystem::path copy = home_ / "four_bar";
  std::filesystem::copy(std::filesystem::path(VELT_SOURCE_DIR) / "examples" / "four_bar", copy,
                        std::filesystem::copy_options::recursive);
  std::string error;
  ASSERT_TRUE(velt_test::OpenModel(main.Document(), copy.string(), &error)) << error;
  main.RefreshCommands();
  ASSERT_TRUE(main.Item("AnalyzPar")->Enabled());
  EXPECT_FALSE(main.Item("Par_sintez1")->Enabled());
  main.Item("AnalyzPar")->Click();
  ProcessPendingEvents();
  QWidget* w = OpenWindow(ChildWindowId::AnalyzParF);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->objectName().toStdString(), "TAnalyz_ParF");
  EXPECT_EQ(main.State().AnalyzParFOpen, 1);
  EXPECT_TRUE(main.Button("Analyz_Par1")->Down());
  dynamic_cast<TAnalyz_ParF*>(w)->Close();
  ProcessPendingEvents();
  EXPECT_EQ(main.State().AnalyzParFOpen, 0);
  EXPECT_FALSE(main.Button("Analyz_Par1")->Down());
}

// A long run of the dynamic result, thirty variants of the coupler's length over 721 positions,
// computes on a copy of the model: the reduced-loads window opened from its tool button while the
// run goes on solves the model beside it, the model keeps its own length all the while, and the
// run draws every variant over the whole cycle.
TEST_F(AnalysisCommandTest, AReducedLoadsWindowOpenedDuringALongRunSolvesTheModelBesideIt) {
  constexpr int kPositions = 721, kVariants = 30;
  ModelDocument& doc = OpenFourBar(kPositions);
  TAnalyz_ParF* w = OpenAnalysis();
  ASSERT_NE(w, nullptr);
  PickItem(w->ComboBox1, AnalysisValueR);
  TypeAndLeave(w->N_v_vf, std::to_string(kCoupler));
  Click(w->RadioButton6);  // dynamics
  // The variants, 0.28 to 0.32 m (none the model's own 0.3), every 24 positions from the first.
  Arg& s = w->Data().Current().Series;
  for (int k = 0; k < kPositions; ++k) {
    s.Curve.CurDefined = k % 24 == 0 && k / 24 < kVariants ? 1 : 0;
    s.Curve.CurY = 0.28 + 0.04 * (k / 24) / (kVariants - 1);
    ASSERT_TRUE(ArgRecWrite(w->Data().Store(), s, SeriesOpPut, k, kPositions));
  }
  w->ArgToGrid();
  ASSERT_EQ(w->DG_ARG->RowCount(), kVariants + 1);
  const double length = doc.VectorTable()[kCoupler].Value[0];

  Click(w->Button2);
  ASSERT_TRUE(w->Running());
  Click(Main().Button("Din_1"));
  ASSERT_NE(OpenWindow(ChildWindowId::ModEng), nullptr);
  int looks = 0, otherLengths = 0;
  while (w->Running()) {
    ++looks;
    if (doc.VectorTable()[kCoupler].Value[0] != length) ++otherLengths;
    ProcessPendingEvents();
    QThread::msleep(2);
  }
  // The window is drawn while the run goes on (a fast machine may end the run while it is
  // drawn); the model keeps its length whenever it is looked at, and after the run.
  EXPECT_EQ(otherLengths, 0) << "of " << looks << " looks at the model while the run went on";
  EXPECT_EQ(double(doc.VectorTable()[kCoupler].Value[0]), length);  // a packed record's real, as a value
  EXPECT_EQ(w->LastStatus(), "");
  const std::vector<VariantPoints>& drawn = w->State().Drawn;
  ASSERT_EQ(drawn.size(), static_cast<std::size_t>(kVariants));
  for (const VariantPoints& v : drawn) {
    ASSERT_EQ(v.X.size(), static_cast<std::size_t>(kPositions)) << v.SeriesPosition;
    EXPECT_EQ(v.X.back(), kPositions - 1) << v.SeriesPosition;
  }
}

// The main window's "close all" during a long run, as before another model comes in, closes the
// analysis window and stops its run: the model keeps its values and its files.
TEST_F(AnalysisCommandTest, CloseAllDuringARunStopsItAndTheModelIsAsItWas) {
  ModelDocument& doc = OpenFourBar(721);
  const std::vector<std::string> unsaved = UnsavedModelFiles(doc);
  TAnalyz_ParF* w = OpenAnalysis();
  ASSERT_NE(w, nullptr);
  PickItem(w->ComboBox1, AnalysisValueR);
  TypeAndLeave(w->N_v_vf, std::to_string(kCoupler));
  Click(w->RadioButton6);  // dynamics
  Arg& s = w->Data().Current().Series;
  for (int k = 0; k < 721; ++k) {
    s.Curve.CurDefined = k % 100 == 0 ? 1 : 0;
    s.Curve.CurY = 0.28 + 0.001 * k / 100;
    ASSERT_TRUE(ArgRecWrite(w->Data().Store(), s, SeriesOpPut, k, 721));
  }
  w->ArgToGrid();
  const double length = doc.VectorTable()[kCoupler].Value[0];
  Click(w->Button2);
  ASSERT_TRUE(w->Running());
  Main().Item("CloseAll")->Click();
  ProcessPendingEvents();
  EXPECT_EQ(OpenWindow(ChildWindowId::AnalyzParF), nullptr);
  EXPECT_EQ(Main().State().AnalyzParFOpen, 0);
  EXPECT_EQ(double(doc.VectorTable()[kCoupler].Value[0]), length);
  EXPECT_EQ(UnsavedModelFiles(doc), unsaved);
}

// Series the analysis made for an earlier count of positions follow the model's count: made for
// 720 positions and opened at 721, the values chart ends at the last position, the last variant
// stands there, and a save writes a record per position.
TEST_F(AnalysisCommandTest, SeriesMadeForAnotherCountOfPositionsFollowTheModel) {
  ModelDocument& doc = OpenFourBar(720);
  TAnalyz_ParF* w = OpenAnalysis();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->DG_ARG->Cell(0, 2), "719");
  Click(w->Save_arg);
  SetPositions(721);
  w = OpenAnalysis();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->DG_ARG->RowCount(), 3);
  EXPECT_EQ(w->DG_ARG->Cell(0, 1), "0");
  EXPECT_EQ(w->DG_ARG->Cell(0, 2), "720");
  EXPECT_EQ(+w->Data().Current().Series.Curve.XMax, 720.0);
  Click(w->Save_arg);
  EXPECT_EQ(std::filesystem::file_size(doc.PathOf(AnalysisSeriesName(0))), 721u * kSeriesRecordSize);
}

// Ctrl+A in the analysis window's tables is the table's own key (one cell is selected at a time:
// nothing to do); the main menu's Ctrl+A, which opens the sums window, does not reach through
// them. From a button of the window it still does.
TEST_F(AnalysisCommandTest, CtrlAInTheAnalysisTablesOpensNoOtherWindow) {
  OpenFourBar(37);
  TAnalyz_ParF* w = OpenAnalysis();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(Main().Item("Summa_par")->Enabled());
  for (StringGrid* grid : {w->SG_vect, w->DG_ARG}) {
    SCOPED_TRACE(grid->objectName().toStdString());
    grid->setFocus();
    grid->SetCurrentCell(1, 1);
    QTest::keyClick(grid, Qt::Key_A, Qt::ControlModifier);
    ProcessPendingEvents();
    EXPECT_EQ(OpenWindow(ChildWindowId::ModSum), nullptr);
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_FALSE(grid->IsEditing());
  }
  w->Add_arg->setFocus();
  QTest::keyClick(w->Add_arg, Qt::Key_A, Qt::ControlModifier);
  ProcessPendingEvents();
  EXPECT_NE(OpenWindow(ChildWindowId::ModSum), nullptr);
}

}  // namespace

// The parameter-dependencies window on the example four-bar, driven as a user drives it: the
// curves chosen by clicks and typing show the engine's values in the display units at every
// position of a played period, the picture is saved at its size, the curve count is held to
// 1..6, bad vector cells are refused with a message, typed positions become the set's
// selection, the texts fit in both languages, the figures stay within the picture, and the
// main window opens the window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <tuple>

#include "engine/solve_context.h"
#include "engine/solve_position.h"
#include "graphs/calc/plot_kit.h"
#include "graphs/windows/mod_zav_par.h"
#include "graphs/windows/register_graph_windows.h"
#include "model/model_folder.h"
#include "model/program_settings.h"
#include "platform/app_hooks.h"
#include "platform/image_box.h"
#include "platform/input_controls.h"
#include "platform/main_menu.h"
#include "platform/speed_button.h"
#include "platform/string_grid.h"
#include "platform/text_controls.h"
#include "platform/text_fit.h"
#include "tests/graphs/graph_fixture.h"
#include "tests/graphs/windows/graph_window_driver.h"
#include "tests/shell/windows/shell_test_support.h"
#include "tests/support/model_state.h"
#include "texts/lang_text.h"

namespace {

using graph_test::ClickCell;
using graph_test::FourBar;
using graph_test::kCrank;
using graph_test::kFourBarPositions;
using graph_test::kRocker;
using graph_test::TypeAndEnter;
using graph_test::TypeCell;

class DependencyWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    state.LangEnglish = 0;
    program.ReportDir = (fb.scope.path() / "REP").string();
    std::filesystem::create_directories(program.ReportDir);
    frame = std::make_unique<MdiFrame>("frame");
    frame->resize(1200, 800);
    frame->show();
  }
  void TearDown() override {
    frame.reset();
    ProcessPendingEvents();
    state.LangEnglish = 0;
  }

  TMod_Zav_Par* Open() {
    auto* w = new TMod_Zav_Par(frame.get(), state);
    w->BindModel(OpenRequest{frame.get(), nullptr, 0, fb.doc.get(), &fb.ui, &program, &state});
    w->Show();
    ProcessPendingEvents();
    return w;
  }

  ZAV& Set() { return fb.Model().DependencySet; }

  FourBar fb;
  ProgramSettings program;
  // The program-wide state the windows are made with, as the main window hands them its own.
  ProgramState state;
  std::unique_ptr<MdiFrame> frame;
};

// The value a curve shows for a raw value of a quantity: 0 below 10^-digits, then the factor.
double Shown(double raw, int digits, double factor) {
  return std::fabs(raw) < std::pow(0.1, digits) ? 0 : raw * factor;
}

TEST_F(DependencyWindowTest, RockerAngleAndVelocityOverAPlayedPeriodAreTheEnginesValues) {
  Set() = ZAV();  // a new model's set, r1 against r1, whatever the example opens on
  TMod_Zav_Par* w = Open();
  // Two curves: the rocker angle and the rocker's angular velocity, both against the crank
  // angle, chosen by clicks on the parameter cells and vectors typed into the table.
  TypeAndEnter(w->Edit1, "2");
  ASSERT_EQ(Set().CurveCount, 2);
  ASSERT_EQ(w->SG_vect->RowCount(), 3);
  for (int row = 1; row <= 2; ++row) {
    ClickCell(w, 1, row);  // r -> alpha
    ClickCell(w, 3, row);
  }
  ClickCell(w, 3, 2);  // alpha -> V (no beta in a planar model)
  ClickCell(w, 3, 2);  // V -> omega
  EXPECT_EQ(w->SG_vect->Cell(1, 1), " α");
  EXPECT_EQ(w->SG_vect->Cell(3, 2), " ω");
  TypeCell(w, 4, 1, "3");
  TypeCell(w, 4, 2, "3");
  w->Button_ReView->click();
  ProcessPendingEvents();
  const Graf& angle = Set().Curves[0];
  const Graf& rate = Set().Curves[1];
  ASSERT_EQ(angle.XCode, 0);
  ASSERT_EQ(angle.XComponent, 1);
  ASSERT_EQ(angle.XVector, kCrank);
  ASSERT_EQ(angle.YVector, kRocker);
  ASSERT_EQ(rate.YCode, 1);
  ASSERT_EQ(rate.YComponent, 1);
  ASSERT_EQ(rate.YVector, kRocker);
  EXPECT_TRUE(fb.ui.messages.empty());

  // The engine's values from a second copy of the model, solved in the same order.
  FourBar reference;
  SolveContext refRun(*reference.doc);
  MODEL& rm = reference.Model();
  for (int k = 0; k < kFourBarPositions; ++k) {
    rm.CurrentPosition = k;
    ASSERT_TRUE(SolvePosition(refRun, rm, reference.doc->VectorTable()));
  }
  const ED_IZM u = fb.Model().Units;
  // Playing the period: the run window solves each position and asks for its point.
  SolveContext run(*fb.doc);
  MODEL& m = fb.Model();
  for (int k = 0; k < kFourBarPositions; ++k) {
    m.CurrentPosition = k;
    ASSERT_TRUE(SolvePosition(run, m, fb.doc->VectorTable()));
    // As the run window asks, through its redraw interface.
    auto* drawer = dynamic_cast<RunPanelDrawer*>(w);
    ASSERT_NE(drawer, nullptr);
    drawer->RunPanelDraw(1);
    rm.CurrentPosition = k;
    ASSERT_TRUE(SolvePosition(refRun, rm, reference.doc->VectorTable()));
    const Vector& crank = reference.doc->VectorTable()[kCrank];
    const Vector& rocker = reference.doc->VectorTable()[kRocker];
    EXPECT_DOUBLE_EQ(+angle.CurX, Shown(crank.Value[1], u.AngleDigits, AngleUnitFactor(u))) << k;
    EXPECT_DOUBLE_EQ(+angle.CurY, Shown(rocker.Value[1], u.AngleDigits, AngleUnitFactor(u))) << k;
    EXPECT_DOUBLE_EQ(+rate.CurY, Shown(rocker.Rate[1], u.VelocityDigits, AngularVelocityUnitFactor(u))) << k;
    EXPECT_EQ(Set().ViewMode, 0) << k;  // the highlight style is the current point's only
  }
  // A rocker that swings: the angle spans tens of degrees.
  EXPECT_GT(+angle.YMax - +angle.YMin, 30.0);
  EXPECT_TRUE(fb.ui.messages.empty());
}

// The time axis of a played period on an uneven time table: every position's point lies at
// its own time, position 0 at t(0).
TEST_F(DependencyWindowTest, PointsAgainstTheTimeLieAtEachPositionsOwnTime) {
  const std::vector<double> t = graph_test::UnevenTimes(0.25);
  graph_test::PutTimeTable(fb, t);
  TMod_Zav_Par* w = Open();
  Graf& g = Set().Curves[0];
  graph_test::SetCurve(g, 4, 0, 1, 0, 1, kRocker);  // X: L, the entry before the time
  w->GrafToGrid();
  ClickCell(w, 1, 1);
  ASSERT_EQ(w->SG_vect->Cell(1, 1), " T  ");
  MODEL& m = fb.Model();
  const double unit = TimeUnitFactor(m.Units);
  SolveContext run(*fb.doc);
  auto* drawer = dynamic_cast<RunPanelDrawer*>(w);
  ASSERT_NE(drawer, nullptr);
  for (int k = 0; k < kFourBarPositions; ++k) {
    m.CurrentPosition = k;
    ASSERT_TRUE(SolvePosition(run, m, fb.doc->VectorTable()));
    drawer->RunPanelDraw(1);
    EXPECT_EQ(+g.CurX, unit * t[static_cast<std::size_t>(k)]) << "position " << k;
  }
  EXPECT_TRUE(fb.ui.messages.empty());
}

// Width and height of a BMP file, from its header.
std::pair<int32_t, int32_t> BmpSize(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  char h[26] = {};
  in.read(h, sizeof h);
  int32_t w = 0, hgt = 0;
  std::memcpy(&w, h + 18, 4);
  std::memcpy(&hgt, h + 22, 4);
  return {w, hgt};
}

TEST_F(DependencyWindowTest, PictureIsSavedWithoutThePanelAtItsSize) {
  TMod_Zav_Par* w = Open();
  const std::filesystem::path file = std::filesystem::path(program.ReportDir) / "GrVELT_1.bmp";
  w->Button1->click();
  ASSERT_TRUE(std::filesystem::exists(file));
  const int W = w->width(), H = w->Panel1->height(), panel = w->Panel1->width();
  EXPECT_EQ(W, 743);
  EXPECT_EQ(H, 502);
  EXPECT_EQ(BmpSize(file), std::make_pair(W - panel - 16, H - 2));
  // With the panel hidden the plot starts 5 pixels from the left edge and the picture with it.
  w->Button4->click();
  ProcessPendingEvents();
  EXPECT_EQ(w->PanelHidden(), 1);
  EXPECT_EQ(w->Button4->Caption(), "=>");
  EXPECT_EQ(Set().PlotRect[0], 5);
  w->Button1->click();
  EXPECT_EQ(BmpSize(file), std::make_pair(W - 16, H - 2));
  // A folder that cannot take the picture is reported.
  program.ReportDir = (fb.scope.path() / "missing" / "deeper").string();
  w->Button1->click();
  ASSERT_EQ(fb.ui.messages.size(), 1u);
  EXPECT_NE(fb.ui.messages[0].find("GrVELT_1.bmp"), std::string::npos);
}

TEST_F(DependencyWindowTest, CurveCountIsHeldToOneToSix) {
  TMod_Zav_Par* w = Open();
  TypeAndEnter(w->Edit1, "7");
  EXPECT_EQ(Set().CurveCount, 6);
  EXPECT_EQ(w->Edit1->Text(), "6");
  EXPECT_EQ(w->SG_vect->RowCount(), 7);
  TypeAndEnter(w->Edit1, "0");
  EXPECT_EQ(Set().CurveCount, 1);
  EXPECT_EQ(w->Edit1->Text(), "1");
  EXPECT_EQ(w->SG_vect->RowCount(), 2);
  EXPECT_TRUE(fb.ui.messages.empty());
  TypeAndEnter(w->Edit1, "3x");
  EXPECT_EQ(Set().CurveCount, 1);
  EXPECT_EQ(w->Edit1->Text(), "1");
  EXPECT_EQ(fb.ui.messages.size(), 1u);
}

TEST_F(DependencyWindowTest, ABadVectorCellShowsAMessageAndKeepsTheModelsValue) {
  TMod_Zav_Par* w = Open();
  struct Case {
    const char* typed;
    const char* inMessage;
  };
  for (const Case c : {Case{"x", "'x'"}, Case{"501", "501"}, Case{"0", "1..500"}}) {
    fb.ui.messages.clear();
    TypeCell(w, 2, 1, c.typed);
    EXPECT_EQ(Set().Curves[0].XVector, 1) << c.typed;
    EXPECT_EQ(w->SG_vect->Cell(2, 1), "1") << c.typed;
    ASSERT_EQ(fb.ui.messages.size(), 1u) << c.typed;
    EXPECT_NE(fb.ui.messages[0].find(c.inMessage), std::string::npos) << fb.ui.messages[0];
  }
  // Refresh applies all or nothing: a good cell next to a bad one is not taken, nor are the
  // panel's settings.
  fb.ui.messages.clear();
  TypeAndEnter(w->Edit1, "2");
  w->SG_vect->SetCell(2, 1, "4");
  w->SG_vect->SetCell(4, 2, "abc");
  w->CheckBox1->SetChecked(true);
  w->Button_ReView->click();
  ProcessPendingEvents();
  EXPECT_EQ(Set().Curves[0].XVector, 1);
  EXPECT_EQ(Set().EqualScale, 0);
  EXPECT_EQ(fb.ui.messages.size(), 1u);
  TypeCell(w, 2, 1, "4");
  EXPECT_EQ(Set().Curves[0].XVector, 4);
}

TEST_F(DependencyWindowTest, QuantityCellsStepThroughTheDependencyList) {
  TMod_Zav_Par* w = Open();
  Graf& g = Set().Curves[0];
  graph_test::SetCurve(g, 4, 0, 1, 0, 1, 1);  // X: L (the last entry)
  w->GrafToGrid();
  ClickCell(w, 1, 1);
  EXPECT_EQ(g.XCode, -2);  // time
  EXPECT_EQ(w->SG_vect->Cell(1, 1), " T  ");
  EXPECT_EQ(w->DrawnPos(), -1);
  ClickCell(w, 1, 1);
  EXPECT_EQ(w->SG_vect->Cell(1, 1), "№пол");
  ClickCell(w, 3, 1);  // alpha -> V: the planar model has no beta
  EXPECT_EQ(g.YCode, 1);
  EXPECT_EQ(g.YComponent, 0);
  // The shown flag toggles and redraws.
  ClickCell(w, 0, 1);
  EXPECT_EQ(g.Hidden, 1);
  EXPECT_EQ(w->SG_vect->Cell(0, 1), "нет");
  EXPECT_EQ(w->DrawnPos(), 0);
}

TEST_F(DependencyWindowTest, TypedPositionsBecomeTheSetsSelection) {
  TMod_Zav_Par* w = Open();
  w->RadioButton2->click();
  ProcessPendingEvents();
  EXPECT_TRUE(w->List_pol->isEnabled());
  EXPECT_EQ(Set().PositionsMode, 1);
  w->List_pol->setFocus();
  w->List_pol->selectAll();
  QTest::keyClicks(w->List_pol, "0, 5 10 250");
  w->Button_ReView->setFocus();  // leaving the field
  ProcessPendingEvents();
  EXPECT_EQ(w->PolCount(), 4);
  for (int p = 0; p < kGraphSetPositionFlagCount; ++p)
    EXPECT_EQ(Set().PositionSelected[p], p == 0 || p == 5 || p == 10 ? 1 : 0) << p;
  // Only the selected positions are drawn: the X range of the position number ends at 10.
  graph_test::SetCurve(Set().Curves[0], -1, 0, 1, 0, 1, kRocker);
  w->GrafToGrid();
  w->Button_ReView->click();
  ProcessPendingEvents();
  EXPECT_EQ(+Set().Curves[0].XMax, 10.0);
  // Bound again, the field shows the set's own selection.
  TMod_Zav_Par* again = Open();
  EXPECT_EQ(again->List_pol->Text(), "0 5 10");
}

TEST_F(DependencyWindowTest, BindingForTheReportPicturesDrawsNothing) {
  program.ReportImagesMode = 1;
  auto* w = new TMod_Zav_Par(frame.get(), state);
  w->BindModel(OpenRequest{frame.get(), nullptr, 0, fb.doc.get(), &fb.ui, &program, &state});
  EXPECT_EQ(w->DrawnPos(), -1);
  EXPECT_EQ(w->SG_vect->RowCount(), 2);
  EXPECT_EQ(w->Edit1->Text(), "1");
  program.ReportImagesMode = 0;
  w->PRN_RTF_Image();
  ProcessPendingEvents();
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(program.ReportDir) / "GrVELT_1.bmp"));
  EXPECT_EQ(frame->ChildCount(), 0);
}

TEST_F(DependencyWindowTest, TextsFitInBothLanguages) {
  for (int language : {0, 1}) {
    state.LangEnglish = language;
    TMod_Zav_Par* w = Open();
    TypeAndEnter(w->Edit1, "6");
    EXPECT_EQ(w->Caption(), language ? "Dependences of parameters" : "Зависимости параметров");
    EXPECT_EQ(w->objectName().toStdString(), "TMod_Zav_Par");
    const auto clipped = FindClippedTexts(w);
    EXPECT_TRUE(clipped.empty()) << "language " << language << ":\n" << DescribeClippedTexts(clipped);
    w->Close();
    ProcessPendingEvents();
  }
}

// The figures at the top of the plot wrap within the plot's right edge instead of running
// off the picture, and the plot itself starts below them: at the window's own size, with
// the panel shown and hidden, for one curve and for two.
TEST_F(DependencyWindowTest, TheFiguresStayWithinThePictureAndAboveThePlot) {
  TMod_Zav_Par* w = Open();
  for (const char* curves : {"1", "2"}) {
    TypeAndEnter(w->Edit1, curves);
    for (int hidden = 0; hidden < 2; ++hidden) {
      if (w->PanelHidden() != hidden) w->Button4->click();
      w->Button_ReView->click();
      ProcessPendingEvents();
      const QImage& picture = w->PlotCanvas().Image();
      const ZAV& set = Set();
      const int L = set.PlotRect[0], R = set.PlotRect[1], T = set.PlotRect[2];
      const int lines = GraphFigureLineCount(set, fb.Model().Units, w->PlotCanvas());
      const int figuresBottom = T - 3 + 13 * lines;
      const std::string where = std::string(curves) + " curve(s), panel " + (hidden ? "hidden" : "shown");
      // Written, and nothing right of the plot's edge: the figures are not cut at the picture's.
      EXPECT_FALSE(FindInk(picture, QRect(QPoint(L + 160, T), QPoint(R - 1, T + 10)), kColorWhite).bounds.isEmpty())
          << where;
      const QRect beyond(QPoint(R + 1, 0), QPoint(picture.width() - 1, figuresBottom));
      EXPECT_TRUE(FindInk(picture, beyond, kColorWhite).bounds.isEmpty()) << where;
      // The top of every curve's box, with the axis name written 14 pixels above it, lies
      // below the last line of figures.
      for (int i = 0; i < set.CurveCount; ++i) {
        const Graf& g = set.Curves[i];
        const double boxTop = g.OriginY - (g.YMax + g.OffsetY) * g.ScaleY;
        EXPECT_GE(boxTop - 14, figuresBottom) << where << ", curve " << i;
      }
    }
  }
}

class DependencyWindowCommandTest : public ShellTest {};

TEST_F(DependencyWindowCommandTest, TheToolButtonOpensTheWindowAndClosingRaisesIt) {
  RegisterGraphWindows();
  TVELT_main& main = Main();
  const std::filesystem::path copy = home_ / "four_bar";
  std::filesystem::copy(std::filesystem::path(VELT_SOURCE_DIR) / "examples" / "four_bar", copy,
                        std::filesystem::copy_options::recursive);
  std::string error;
  ASSERT_TRUE(velt_test::OpenModel(main.Document(), copy.string(), &error)) << error;
  main.RefreshCommands();
  SpeedButton* button = main.Button("Zav_par0");
  ASSERT_TRUE(button->isEnabled());
  EXPECT_TRUE(main.Item("Zav_par")->Enabled());
  main.PressButton(button);
  ProcessPendingEvents();
  QWidget* w = OpenWindow(ChildWindowId::ModZavPar);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->objectName().toStdString(), "TMod_Zav_Par");
  EXPECT_EQ(main.State().ModZavParOpen, 1);
  EXPECT_TRUE(button->Down());
  auto* window = dynamic_cast<TMod_Zav_Par*>(w);
  ASSERT_NE(window, nullptr);
  // Opened on the model, the window drew its cycle without a message.
  EXPECT_EQ(window->DrawnPos(), 0);
  EXPECT_TRUE(DialogScript::Asked().empty());
  window->Close();
  ProcessPendingEvents();
  EXPECT_EQ(main.State().ModZavParOpen, 0);
  EXPECT_FALSE(button->Down());
}

}  // namespace

// The shipped four-bar opens the window on what a user came for: the rocker angle against the
// crank angle, drawn over the whole turn (a curve, not one dot).
TEST_F(DependencyWindowTest, ShippedExampleOpensOnTheRockerAgainstTheCrank) {
  TMod_Zav_Par* w = Open();
  ASSERT_EQ(Set().CurveCount, 1);
  const Graf& angle = Set().Curves[0];
  EXPECT_EQ(std::make_tuple(angle.XVector, angle.XCode, angle.XComponent), std::make_tuple(kCrank, 0, 1));
  EXPECT_EQ(std::make_tuple(angle.YVector, angle.YCode, angle.YComponent), std::make_tuple(kRocker, 0, 1));
  EXPECT_EQ(w->SG_vect->Cell(1, 1), " α");
  EXPECT_EQ(w->SG_vect->Cell(3, 1), " α");
  // The window drew the whole cycle when it opened: the crank turns once, the rocker swings.
  EXPECT_GT(+angle.XMax - +angle.XMin, 300.0);
  EXPECT_GT(+angle.YMax - +angle.YMin, 30.0);
  EXPECT_TRUE(fb.ui.messages.empty());
}

// The graph windows of the sums, angle differences, increments, dynamic parameters, reduced
// loads and energy, earlier reduced loads and reactions, on the example four-bar, driven as a
// user drives them (clicks in the curve tables, typing into fields and cells, the buttons);
// each saves its picture, fits its texts in both languages and is opened by the main window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTest>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/reactions.h"
#include "engine/solve_context.h"
#include "engine/solve_position.h"
#include "graphs/calc/graph_kinds.h"
#include "graphs/calc/plot_kit.h"
#include "graphs/windows/mod_angle.h"
#include "graphs/windows/mod_din2.h"
#include "graphs/windows/mod_eng.h"
#include "graphs/windows/mod_pr_n_i.h"
#include "graphs/windows/mod_sum.h"
#include "graphs/windows/mod_z_v.h"
#include "graphs/windows/mod_zav_rv.h"
#include "graphs/windows/register_graph_windows.h"
#include "model/model_folder.h"
#include "model/pi.h"
#include "model/program_settings.h"
#include "model/text_utils.h"
#include "platform/image_box.h"
#include "platform/image_canvas.h"
#include "platform/input_controls.h"
#include "platform/main_menu.h"
#include "platform/speed_button.h"
#include "platform/string_grid.h"
#include "platform/text_controls.h"
#include "platform/text_fit.h"
#include "tests/graphs/graph_fixture.h"
#include "tests/graphs/windows/graph_window_driver.h"
#include "tests/shell/windows/shell_test_support.h"
#include "tests/support/cylinder_from_rod.h"
#include "tests/support/model_state.h"
#include "tests/support/spatial_rssr.h"
#include "tests/support/temp_folder.h"
#include "tests/support/watt_six_bar.h"
#include "texts/lang_text.h"
#include "texts/program_text.h"

namespace {

namespace fs = std::filesystem;
using graph_test::ClickCell;
using graph_test::FourBar;
using graph_test::kCrank;
using graph_test::kFourBarPositions;
using graph_test::kRocker;
using graph_test::TypeAndEnter;
using graph_test::TypeAndLeave;
using graph_test::TypeCell;

// 3 kg on the coupler, its centre 0.1 m from the coupler's start, 0.05 kg m² about it.
void PutCouplerMass(Vector* table) {
  Mass& mass = table[graph_test::kCoupler].MassProps;
  mass.CentreCount = 1;
  mass.Masses[0] = 3;
  mass.Inertia[2] = 0.05;
  mass.Radius[0] = 0.1;
}

class KindWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    state.LangEnglish = 0;
    program.ReportDir = (fb.scope.path() / "REP").string();
    fs::create_directories(program.ReportDir);
    frame = std::make_unique<MdiFrame>("frame");
    frame->resize(1200, 800);
    frame->show();
  }
  void TearDown() override {
    frame.reset();
    ProcessPendingEvents();
    state.LangEnglish = 0;
  }

  template <class W>
  W* Open() {
    auto* w = new W(frame.get(), state);
    w->BindModel(OpenRequest{frame.get(), nullptr, 0, fb.doc.get(), &fb.ui, &program, &state});
    w->Show();
    ProcessPendingEvents();
    return w;
  }

  fs::path Picture(const char* name) const { return fs::path(program.ReportDir) / name; }

  // The picture button writes the window's picture, from the canvas's top edge: the rows of
  // the legend and of the first line of figures, which begin above the plot rectangle, are
  // those of the canvas, cut nowhere. Nothing stands above the figures at the top right.
  void SavesPicture(GraphWindow* w, const char* name) {
    fs::remove(Picture(name));
    w->Button1->click();
    EXPECT_TRUE(fs::exists(Picture(name))) << name;
    EXPECT_GT(fs::file_size(Picture(name)), 1000u) << name;
    const QImage picture(QString::fromStdString(Picture(name).string()));
    ASSERT_FALSE(picture.isNull()) << name;
    const QImage& canvas = w->PlotCanvas().Image();
    const int left = (w->PanelHidden() ? 0 : w->Panel1->width()) + 5, right = w->width() - 16;
    const auto inked = [](const QImage& image, int y, int from, int to) {
      for (int x = from; x < to; ++x)
        if ((image.pixel(x, y) & 0xFFFFFFu) != 0xFFFFFFu) return true;
      return false;
    };
    for (int y = 0; y < 20; ++y)
      EXPECT_EQ(inked(picture, y, 0, picture.width()), inked(canvas, y, left, right)) << name << ", row " << y;
    const int plotRight = w->width() - w->Design().plotRightMargin, figuresTop = 5 - 3;
    for (int y = 0; y < figuresTop; ++y)
      EXPECT_FALSE(inked(canvas, y, plotRight - 60, plotRight)) << name << ", row " << y;
  }

  // The solved table of the example at position k (a copy of the model of its own).
  struct Reference {
    FourBar model;
    SolveContext run{*model.doc};
    const Vector* At(int k) {
      model.Model().CurrentPosition = k;
      EXPECT_TRUE(SolvePosition(run, model.Model(), model.doc->VectorTable()));
      return model.doc->VectorTable();
    }
  };

  FourBar fb;
  ProgramSettings program;
  // The program-wide state the windows are made with, as the main window hands them its own.
  ProgramState state;
  std::unique_ptr<MdiFrame> frame;
};

// ---- sums -----------------------------------------------------------------------------------

TEST_F(KindWindowTest, SumsWindowStepsItsCellsByClicksAndPlotsTheSumOfTheTypedVectors) {
  Sum_Par& set = fb.Model().SumSet;
  set = Sum_Par();  // a new model's set, r1 + r1, whatever the example opens on
  TMod_Sum* w = Open<TMod_Sum>();
  EXPECT_EQ(w->SG_vect->Cell(3, 0), "+-*/^");
  // The operation: + - * / ^ and back to +.
  for (const char* op : {"-", "*", "/", "^", "+"}) {
    ClickCell(w, 3, 1);
    EXPECT_EQ(w->SG_vect->Cell(3, 1), op);
  }
  // The first operand from Ɛ: the position number, the time, then r.
  graph_test::SetCurve(set.Curves[0], CurveCodeAcceleration, 1, 1, CurveCodeParameter, 0, 1);
  w->GrafToGrid();
  ClickCell(w, 1, 1);
  EXPECT_EQ(set.Curves[0].XCode, CurveCodePosition);
  ClickCell(w, 1, 1);
  EXPECT_EQ(set.Curves[0].XCode, CurveCodeTime);
  ClickCell(w, 1, 1);
  EXPECT_EQ(set.Curves[0].XCode, CurveCodeParameter);
  EXPECT_EQ(set.Curves[0].XComponent, 0);
  // r1 + r3, typed into the vector cells: the constant sum of the two lengths.
  TypeCell(w, 2, 1, "1");
  TypeCell(w, 5, 1, "3");
  w->Button_ReView->click();
  ProcessPendingEvents();
  const ED_IZM u = fb.Model().Units;
  const Vector* t = fb.doc->VectorTable();
  EXPECT_NEAR(+set.Curves[0].CurY, (t[kCrank].Value[0] + t[kRocker].Value[0]) * LengthUnitFactor(u), 1e-9);
  // The pass ends on the point of the position the model stands at.
  EXPECT_EQ(+set.Curves[0].CurX, 0.0);
  EXPECT_EQ(w->DrawnPos(), 0);
  EXPECT_TRUE(fb.ui.messages.empty());
  SavesPicture(w, "GrVELT_2.bmp");
}

// ---- angle differences ----------------------------------------------------------------------

TEST_F(KindWindowTest, AngleWindowRedrawsWithATypedPairAtAnyClick) {
  TMod_Angle* w = Open<TMod_Angle>();
  Angle& set = fb.Model().AngleSet;
  TypeCell(w, 1, 1, "1");
  TypeCell(w, 2, 1, "3");
  w->SetDrawnPos(-1);
  ClickCell(w, 2, 1);  // a click on any cell takes the pair and redraws the cycle
  EXPECT_EQ(set.Curves[0].XVector, kCrank);
  EXPECT_EQ(set.Curves[0].YVector, kRocker);
  EXPECT_EQ(w->DrawnPos(), 0);
  Reference ref;
  const Vector* t = ref.At(36);
  const double want = AngleBetweenVectors(t[kCrank].Value[0], t[kCrank].Value[1], t[kCrank].Value[2],
                                          t[kRocker].Value[0], t[kRocker].Value[1], t[kRocker].Value[2]) *
                      AngleUnitFactor(fb.Model().Units);
  EXPECT_NEAR(+set.Curves[0].CurY, want, 1e-9);
  EXPECT_GT(+set.Curves[0].YMax - +set.Curves[0].YMin, 10.0);  // the pair's angle changes over the turn
  // The heading over the table, one blank more on each side.
  EXPECT_EQ(w->GroupBox5->Caption(), " " + LangText(0, 3500) + " ");
  // Hidden and shown again in English, the hide button keeps its Russian text.
  state.LangEnglish = 1;
  w->Button4->click();
  w->Button4->click();
  ProcessPendingEvents();
  EXPECT_EQ(w->Button4->Caption(), "Скрыть настроечную панель");
  SavesPicture(w, "GrVELT_3.bmp");
}

// ---- increments and derivatives -------------------------------------------------------------

TEST_F(KindWindowTest, IncrementsWindowKeepsTheStoredTableScaleAcrossARefresh) {
  Z_v& set = fb.Model().KinDiagramSet;
  set.TableScale = 2.5;
  TMod_Z_V* w = Open<TMod_Z_V>();
  EXPECT_EQ(w->Edit1->Text(), "2.5");
  w->Button_ReView->click();
  ProcessPendingEvents();
  EXPECT_EQ(+set.TableScale, 2.5);
  // Typing a vector and leaving the field sets it on all three curves and redraws.
  w->SetDrawnPos(-1);
  TypeAndLeave(w->Edit2, w->Edit3, "3");
  EXPECT_EQ(set.ParamVector, kRocker);
  for (int b = 0; b < 3; ++b) EXPECT_EQ(set.Curves[b].YVector, kRocker) << b;
  EXPECT_EQ(w->DrawnPos(), 0);
  EXPECT_EQ(+set.TableScale, 2.5);
  // The table shows the three curves, the spatial letters even in a planar model.
  EXPECT_EQ(w->SG_vect->RowCount(), 4);
  EXPECT_EQ(w->SG_vect->Cell(1, 1), "Npos");
  // A vector outside the table is refused and the model keeps its own.
  fb.ui.messages.clear();
  TypeAndLeave(w->Edit2, w->Edit3, "600");
  EXPECT_EQ(set.ParamVector, kRocker);
  EXPECT_EQ(w->Edit2->Text(), "3");
  ASSERT_EQ(fb.ui.messages.size(), 1u);
  EXPECT_NE(fb.ui.messages[0].find("600"), std::string::npos);
  // Hiding a curve does not redraw by itself.
  ClickCell(w, 0, 2);
  EXPECT_EQ(set.Curves[1].Hidden, 1);
  EXPECT_EQ(w->SG_vect->Cell(0, 2), LangText(0, 3317));
  SavesPicture(w, "GrVELT_4.bmp");
}

// After an edit of the frame (the fixed link turned) the increments are counted from the start
// value of the model as it now stands, whatever the window drew before, also when the run
// window draws a position alone.
TEST_F(KindWindowTest, IncrementsCountFromTheStartValueOfTheModelAsItStands) {
  Z_v& set = fb.Model().KinDiagramSet;
  set.ParamVector = kRocker;
  set.ParamComponent = 1;
  set.StartPosition = 0;
  TMod_Z_V* w = Open<TMod_Z_V>();
  const double before = set.R0;
  // The frame (vector 4) turned by 0.2 rad: the rocker's angles all change.
  const int frameVector = 4;
  fb.doc->VectorTable()[frameVector].Value[1] += 0.2;
  Reference edited;
  edited.model.doc->VectorTable()[frameVector].Value[1] += 0.2;
  const double factor = AngleUnitFactor(fb.Model().Units);
  const double start = edited.At(0)[kRocker].Value[1] * factor;
  const double at5 = edited.At(5)[kRocker].Value[1] * factor;
  ASSERT_GT(std::fabs(start - before), 1.0);
  // The run window solves position 5 and has the window draw it alone.
  SolveContext run(*fb.doc);
  fb.Model().CurrentPosition = 5;
  ASSERT_TRUE(SolvePosition(run, fb.Model(), fb.doc->VectorTable()));
  w->RunPanelDraw(1);
  EXPECT_NEAR(+set.R0, start, 1e-9 * std::fabs(start));
  EXPECT_NEAR(+set.Curves[0].CurY, at5 - start, 1e-9 * std::fabs(at5));
}

// ---- dynamic parameters ---------------------------------------------------------------------

TEST_F(KindWindowTest, DynamicParametersWindowStopsItsSteadySpeedLoopWithinAHundredAndTwoSweeps) {
  graph_test::PutConstantMoment(fb, 40);
  Dinam_2& set = fb.Model().Loads.DynParams;
  set.GridAxes = 5;  // the grid over the whole plot, under the indicator panel too
  graph_test::SetCurve(set.Curves[0], CurveCodePosition, 0, 1, 0, 1, kCrank);
  state.LangEnglish = 1;  // its texts are Russian all the same
  TMod_Din2* w = Open<TMod_Din2>();
  EXPECT_EQ(w->Caption(), "Расчет динамических параметров");
  EXPECT_GE(w->SteadySweeps(), 1);
  EXPECT_LE(w->SteadySweeps(), 102);
  EXPECT_EQ(fb.Model().CurrentPosition, 0);
  // The indicators: the moment's work over one turn is its area below the abscissa.
  EXPECT_NEAR(+set.Indicators.AreaBelow, -40 * 2 * kPi, 1e-6 * 40 * 2 * kPi);
  EXPECT_FALSE(w->Panel2->isVisible());
  w->Button2->click();
  ProcessPendingEvents();
  EXPECT_TRUE(w->Panel2->isVisible());
  // It stands over the plot's lower right corner and hides it: on the screen the panel's
  // right part, which no text reaches, shows its own background, none of the plot's grid
  // lines or points beneath.
  {
    const QImage screen = w->grab().toImage();
    const QRect panel = w->Panel2->geometry();
    const QColor background = w->Panel2->palette().color(QPalette::Window);
    int other = 0;
    for (int y = panel.top() + 4; y <= panel.bottom() - 4; ++y)
      for (int x = panel.right() - 60; x <= panel.right() - 4; ++x) other += screen.pixelColor(x, y) != background;
    EXPECT_EQ(other, 0) << "pixels of the plot inside the indicator panel";
  }
  EXPECT_NE(w->Labels[4]->Caption().find("Площадь под осью абсцисс"), std::string::npos);
  EXPECT_EQ(w->Labels[4]->Caption().find("nan"), std::string::npos);
  w->Button2->click();
  EXPECT_FALSE(w->Panel2->isVisible());
  // A curve without a quantity is shown as the speed of a translational coordinate.
  graph_test::SetCurve(set.Curves[0], CurveCodePosition, 0, 1, CurveCodePosition, 1, kCrank);
  w->GrafToGrid();
  EXPECT_EQ(set.Curves[0].YCode, 0);
  EXPECT_EQ(set.Curves[0].YComponent, 0);
  EXPECT_EQ(w->SG_vect->Cell(1, 1), "V ");
  EXPECT_EQ(w->SG_vect->Cell(0, 1), "да ");
  SavesPicture(w, "GrVELT_6.bmp");
}

// The dynamic indicators reduced to the crank's length (the parameter V the window starts with)
// are not computed, the length never changing: the plot and the panel say so in place of a row
// of zeros. Reduced to its angle (ω) they are computed and shown.
TEST_F(KindWindowTest, DynamicParametersOfACoordinateThatDoesNotMoveAreSaidNotComputed) {
  graph_test::PutConstantMoment(fb, 40);
  Dinam_2& set = fb.Model().Loads.DynParams;
  struct Case {
    int component;
    bool computed;
  } cases[] = {{0, false}, {1, true}};
  for (const Case& c : cases) {
    graph_test::SetCurve(set.Curves[0], CurveCodePosition, 0, 1, 0, c.component, kCrank);
    TMod_Din2* w = Open<TMod_Din2>();
    w->Button2->click();
    ProcessPendingEvents();
    EXPECT_EQ(w->Note().empty(), c.computed) << c.component;
    if (!c.computed) {
      EXPECT_EQ(w->Note(), LangText(0, ProgramMessage::DynCoordinateStill, {"r", std::to_string(kCrank)}));
      EXPECT_EQ(w->Labels[1]->Caption(), w->Note());
      for (std::size_t i = 2; i < w->Labels.size(); ++i) EXPECT_FALSE(w->Labels[i]->isVisible()) << i;
    } else {
      EXPECT_NE(w->Labels[2]->Caption().find("Момент полезн.сопротивления"), std::string::npos);
      for (std::size_t i = 2; i < w->Labels.size(); ++i) EXPECT_TRUE(w->Labels[i]->isVisible()) << i;
    }
    EXPECT_TRUE(FindClippedTexts(w->Panel2).empty()) << DescribeClippedTexts(FindClippedTexts(w->Panel2));
    w->Close();
    ProcessPendingEvents();
  }
}

// A crank of Jz 0.8 turning once a second (2T = 31.6 J) against a moment that swings by
// 330 J: by position 3 (30 degrees) the moment has taken more than the kinetic energy there was,
// and the mechanism stalls. The panel says so in the user's language in the rows of the steady
// speed, the power and the flywheel, shows none of them, and keeps the resisting moment and
// the areas; the sentence is whole in its panel. A crank of Jz 100 runs through and has them
// all. Pictures of the stalling panel in both languages go to the suite's build folder.
TEST_F(KindWindowTest, DynamicParametersOfAMechanismThatStallsSayWhereInPlaceOfTheFigures) {
  graph_test::PutMoment(fb, [](int i) { return -(50.0 + 165.0 * std::sin(kTwoPi * i / 36)); });
  fb.doc->Config.CfgGravityAxis = 0;
  Dinam_2& set = fb.Model().Loads.DynParams;
  graph_test::SetCurve(set.Curves[0], CurveCodePosition, 0, 1, 0, 1, kCrank);
  Mass& crank = fb.doc->VectorTable()[kCrank].MassProps;
  const fs::path pictures = fs::path(VELT_TEST_OUTPUT_DIR) / "dyn_params_stall";
  fs::create_directories(pictures);
  for (int language : {0, 1})
    for (double jz : {0.8, 100.0}) {
      const bool stalls = jz < 1;
      crank.Inertia[2] = jz;
      state.LangEnglish = language;
      TMod_Din2* w = Open<TMod_Din2>();
      w->Button2->click();
      ProcessPendingEvents();
      const std::string when = "language " + std::to_string(language) + ", Jz " + std::to_string(jz);
      EXPECT_TRUE(w->Note().empty()) << when;
      EXPECT_EQ(w->Stall(), stalls ? LangText(language, ProgramMessage::DynMechanismStalls, {"3"}) : "") << when;
      EXPECT_EQ(w->Caption(), "Расчет динамических параметров") << when;
      EXPECT_NE(w->Labels[2]->Caption().find("Момент полезн.сопротивления"), std::string::npos) << when;
      for (std::size_t i = 2; i <= 6; ++i) EXPECT_TRUE(w->Labels[i]->isVisible()) << when << ", label " << i;
      if (stalls) {
        EXPECT_EQ(w->SteadySweeps(), 1) << when;
        EXPECT_EQ(w->Labels[6]->Caption(), "  " + w->Stall()) << when;
        for (std::size_t i : {7u, 8u}) {
          EXPECT_FALSE(w->Labels[i]->isVisible()) << when << ", label " << i;
          EXPECT_EQ(w->Labels[i]->Caption(), "") << when << ", label " << i;
        }
        w->grab().save(QString::fromStdString((pictures / (language ? "stall_en.png" : "stall_ru.png")).string()));
      } else {
        EXPECT_NE(w->Labels[6]->Caption().find("Скорость установ. движения"), std::string::npos) << when;
        EXPECT_NE(w->Labels[7]->Caption().find("Мощность двигателя"), std::string::npos) << when;
        EXPECT_NE(w->Labels[8]->Caption().find("Момент инерции маховика"), std::string::npos) << when;
        EXPECT_TRUE(w->Labels[8]->isVisible()) << when;
      }
      EXPECT_TRUE(FindClippedTexts(w->Panel2).empty()) << DescribeClippedTexts(FindClippedTexts(w->Panel2));
      w->Close();
      ProcessPendingEvents();
    }
}

// The speed of steady motion of a crank turning once a second (2 pi rad/s) against a
// resisting moment: with a mass on the crank alone the reduced load and inertia are constant
// and the speed stays the driving speed everywhere; with a mass and an inertia on the coupler
// the speed changes over the turn, and comes back to the driving speed at its end. Either way
// the window's sweeps settle at once, and the panel shows the speed and the power the drive
// gives the machine: the mean balancing moment times the speed, positive.
TEST_F(KindWindowTest, TheSteadySpeedOfAClosedCycleIsTheDrivingSpeedAndTheSweepsSettle) {
  struct Case {
    const char* name;
    int link;  // the link with the mass
    bool uneven;
  } cases[] = {{"mass on the crank", kCrank, false}, {"mass on the coupler", graph_test::kCoupler, true}};
  for (const Case& c : cases) {
    FourBar model;
    graph_test::PutConstantMoment(model, -40);
    model.doc->Config.CfgGravityAxis = 0;
    Vector& link = model.doc->VectorTable()[c.link];
    link.MassProps.CentreCount = 1;
    link.MassProps.Masses[0] = 20;
    link.MassProps.Radius[0] = 0.05;
    link.MassProps.Inertia[2] = 0.2;
    Dinam_2& set = model.Model().Loads.DynParams;
    graph_test::SetCurve(set.Curves[0], CurveCodePosition, 0, 1, 0, 1, kCrank);
    auto* w = new TMod_Din2(frame.get(), state);
    w->BindModel(OpenRequest{frame.get(), nullptr, 0, model.doc.get(), &model.ui, &program, &state});
    w->Show();
    ProcessPendingEvents();
    w->Button_ReView->click();
    w->Button2->click();
    ProcessPendingEvents();
    const Graf_Dinam_2& r = set.Indicators;
    EXPECT_EQ(w->SteadySweeps(), 1) << c.name;
    EXPECT_NEAR(+r.SteadySpeed, kTwoPi, 1e-9) << c.name;
    EXPECT_NEAR(+r.ResistLoad, 40.0, 1e-9) << c.name;  // the drive's mean moment
    if (c.uneven) {
      EXPECT_GT(+r.Unevenness, 1e-3) << c.name;
    } else {
      EXPECT_NEAR(+r.Unevenness, 0.0, 1e-12) << c.name;
      EXPECT_NEAR(+r.MeanSpeed, kTwoPi, 1e-9) << c.name;
    }
    const double speed = kTwoPi * AngularVelocityUnitFactor(model.Model().Units);
    EXPECT_NE(w->Labels[6]->Caption().find(FormatTickLabel(speed, 12, 6, true)), std::string::npos)
        << w->Labels[6]->Caption();
    EXPECT_NE(w->Labels[7]->Caption().find(FormatTickLabel(40.0 * kTwoPi, 12, 6, true)), std::string::npos)
        << w->Labels[7]->Caption();
    w->Close();
    ProcessPendingEvents();
  }
}

// ---- the quantity cells ---------------------------------------------------------------------

// Each window's quantity cell names what the curve plots, and a click steps it to the next
// quantity the window offers, back to the first after the last: the reduced loads by the loads'
// own letters, the dynamic parameters by the speed of the driving coordinate they compute (of
// a translational or a rotational one: the curve's type changes nothing of it), the reactions
// by the reactions' letters.
TEST_F(KindWindowTest, EachWindowsQuantityCellStepsThroughWhatItPlots) {
  struct Case {
    const char* name;
    std::function<GraphWindow*()> open;
    int column;
    std::vector<std::string> titles;  // the first shown, then one per click
  };
  const std::vector<std::string> loads = {"Fn", "Mn", "m ", "J ", "dm", "dJ", "Fy", "My", "Fn"};
  std::vector<std::string> blankLoads;
  for (const std::string& t : loads) blankLoads.push_back(" " + t);
  const Case cases[] = {
      {"reduced loads", [this] { return Open<TMod_Pr_N_I>(); }, 1, loads},
      {"energy", [this] { return Open<TMod_Eng>(); }, 1, blankLoads},
      {"dynamic parameters", [this] { return Open<TMod_Din2>(); }, 1, {"V ", "ω ", "V ", "ω "}},
      {"reactions", [this] { return Open<TMod_Zav_RV>(); }, 2, {" R", " α", " Rx", " Ry", " T  ", "№пол", " R"}},
  };
  for (const Case& c : cases) {
    MODEL& m = fb.Model();
    // Every set's first curve at its first quantity, on the crank.
    for (ZAV* set : {static_cast<ZAV*>(&m.Loads.ReducedLoads), static_cast<ZAV*>(&m.Loads.DynParams),
                     static_cast<ZAV*>(&fb.doc->ReactionsGraph)}) {
      set->CurveCount = 1;
      graph_test::SetCurve(set->Curves[0], CurveCodePosition, 0, 0, 0, 0, kCrank);
    }
    GraphWindow* w = c.open();
    for (std::size_t k = 0; k < c.titles.size(); ++k) {
      if (k > 0) ClickCell(w, c.column, 1);
      EXPECT_EQ(w->SG_vect->Cell(c.column, 1), c.titles[k]) << c.name << ", click " << k;
    }
    w->close();
    ProcessPendingEvents();
  }
}

// ---- reduced loads and energy ---------------------------------------------------------------

TEST_F(KindWindowTest, EnergyTableOfAConstantMomentGivesItsMeanAndItsPower) {
  const double moment = 40;
  graph_test::PutConstantMoment(fb, moment);
  Pr_n_i& set = fb.Model().Loads.ReducedLoads;
  graph_test::SetCurve(set.Curves[0], CurveCodePosition, 0, 1, ReducedLoad, 1, kCrank);
  TMod_Eng* w = Open<TMod_Eng>();
  EXPECT_EQ(w->SG_vect->Cell(1, 1), " Mn");
  // A constant moment on the uniformly turning crank: its mean is the moment itself, its
  // power the moment times the crank's speed (one turn a second), all of it positive.
  const CurveSums& s = w->Sums(0);
  const double shown = moment * MomentUnitFactor(fb.Model().Units);
  EXPECT_NEAR(s.plus, shown * 36, 1e-6 * shown);
  EXPECT_EQ(s.minus, 0.0);
  const ED_IZM_E& pu = fb.doc->PowerUnits;
  // A column per curve, headed by the unit its figures are in; a row per figure.
  EXPECT_EQ(w->EngGrid->Cell(2, 1), JoinWords({MomentUnitName(fb.Model().Units, 0)}));
  const double es = std::stod(w->EngGrid->Cell(2, 2));
  EXPECT_NEAR(es, moment * MomentUnitFactor(fb.Model().Units), 1e-3 * moment);
  const double power = std::stod(w->EngGrid->Cell(2, 7));
  EXPECT_NEAR(power, moment * 2 * kPi * MomentUnitFactor(fb.Model().Units) * PowerUnitFactor(pu), 1e-3 * power);
  // No row of losses or efficiency: the note under the table says that no friction is
  // computed.
  EXPECT_EQ(w->EngGrid->RowCount(), 9);
  EXPECT_EQ(w->FrictionNote->Caption(), LangText(0, 3712));
  // An inertia curve has no power columns.
  TypeAndEnter(w->Edit1, "9");
  EXPECT_EQ(fb.Model().Loads.ReducedLoads.CurveCount, 6);
  EXPECT_EQ(w->Edit1->Text(), "6");
  ClickCell(w, 1, 2);  // Fn -> Mn
  ClickCell(w, 1, 2);  // -> m
  ClickCell(w, 1, 2);  // -> J
  EXPECT_EQ(w->SG_vect->Cell(1, 2), " J ");
  w->Button_ReView->click();
  ProcessPendingEvents();
  for (int row = 7; row < 9; ++row) EXPECT_EQ(w->EngGrid->Cell(3, row), "-") << row;
  // A vector outside the table typed into the list is refused.
  fb.ui.messages.clear();
  TypeCell(w, 2, 1, "777");
  EXPECT_EQ(set.Curves[0].YVector, kCrank);
  EXPECT_EQ(fb.ui.messages.size(), 1u);
  // Shown by its button, the table lies under the plot, which gives it the room, and shows
  // the columns of two curves without scrolling.
  TypeAndEnter(w->Edit1, "2");
  w->Button_ReView->click();
  ProcessPendingEvents();
  const int plotBottom = set.PlotRect[3];
  const int marginBelow = w->Panel1->height() - plotBottom;  // under the plot without the table
  w->Button2->click();
  ProcessPendingEvents();
  EXPECT_TRUE(w->Panel2->isVisible());
  EXPECT_LT(set.PlotRect[3] + 2 * kGraphFigureLine, w->Panel2->y());
  EXPECT_LT(set.PlotRect[3], plotBottom);
  EXPECT_FALSE(w->EngGrid->horizontalScrollBar()->isVisible());
  EXPECT_FALSE(w->EngGrid->verticalScrollBar()->isVisible());
  // With six curves the window grows to show every column of the table, still whole.
  const int narrow = w->SubWindow()->width();
  TypeAndEnter(w->Edit1, "6");
  w->Button_ReView->click();
  ProcessPendingEvents();
  EXPECT_GT(w->SubWindow()->width(), narrow);
  EXPECT_LE(w->SubWindow()->geometry().right(), w->Frame()->Area()->viewport()->width());
  EXPECT_LE(w->SubWindow()->geometry().bottom(), w->Frame()->Area()->viewport()->height());
  EXPECT_FALSE(w->EngGrid->horizontalScrollBar()->isVisible());
  EXPECT_FALSE(w->EngGrid->verticalScrollBar()->isVisible());
  // ... and tall enough that the plot keeps its height above the table under the six
  // curves' figures: every curve drawn over 150 pixels at least, not squeezed to a line.
  for (int k = 0; k < 6; ++k) {
    const Graf& g = set.Curves[k];
    if (g.YMax - g.YMin > 1e-9) {
      EXPECT_GE((g.YMax - g.YMin) * g.ScaleY, 150.0) << "curve " << k + 1;
    }
  }
  EXPECT_LT(set.PlotRect[3] + 2 * kGraphFigureLine, w->Panel2->y());
  // Maximised in a frame too narrow for every column, the table scrolls sideways and still
  // shows its last row whole above the scroll bar.
  frame->resize(800, 800);
  w->SubWindow()->showMaximized();
  ProcessPendingEvents();
  EXPECT_TRUE(w->EngGrid->horizontalScrollBar()->isVisible());
  EXPECT_FALSE(w->EngGrid->verticalScrollBar()->isVisible());
  w->SubWindow()->showNormal();
  frame->resize(1200, 800);
  ProcessPendingEvents();
  // Hidden again, the plot takes back the table's room.
  w->Button2->click();
  ProcessPendingEvents();
  EXPECT_EQ(w->Panel1->height() - set.PlotRect[3], marginBelow);
  SavesPicture(w, "GrVELT_5.bmp");
}

// The balancing moment My chosen in the table as a user does (seven clicks on from Fn) is
// what the drive applies: -M for a constant moment M on the crank. Its mean and its power
// follow, positive for a machine that takes power (a moment against the crank's turn); the
// reduced moment Mn of the same moment is M and its power the power the moment gives. A
// mass under gravity does no work over the turn: the mean and the power of its balancing
// moment are 0, not the round-off of its areas.
TEST_F(KindWindowTest, TheBalancingMomentsMeanAndPowerAreThoseOfTheDrive) {
  struct Case {
    double moment, mass;
    int clicks;  // from Fn: 1 Mn, 7 My
    double mean;
  } cases[] = {{40, 0, 7, -40}, {-40, 0, 7, 40}, {-40, 0, 1, -40}, {0, 2.5, 7, 0}};
  for (const Case& c : cases) {
    FourBar model;
    if (c.moment != 0) {
      graph_test::PutConstantMoment(model, c.moment);
    } else {
      model.Model().Loads.MomentCount = 0;
      model.Model().Loads.ForceCount = 0;
    }
    Vector& crank = model.doc->VectorTable()[kCrank];
    crank.MassProps.CentreCount = c.mass > 0 ? 1 : 0;
    crank.MassProps.Masses[0] = c.mass;
    crank.MassProps.Radius[0] = 0.05;
    model.doc->Config.CfgGravityAxis = -2;
    Pr_n_i& set = model.Model().Loads.ReducedLoads;
    set.CurveCount = 1;
    graph_test::SetCurve(set.Curves[0], CurveCodePosition, 0, 1, ReducedLoad, 0, kCrank);
    auto* w = new TMod_Eng(frame.get(), state);
    w->BindModel(OpenRequest{frame.get(), nullptr, 0, model.doc.get(), &model.ui, &program, &state});
    w->Show();
    ProcessPendingEvents();
    for (int k = 0; k < c.clicks; ++k) ClickCell(w, 1, 1);
    EXPECT_EQ(w->SG_vect->Cell(1, 1), c.clicks == 7 ? " My" : " Mn");
    w->Button_ReView->click();
    w->Button2->click();
    ProcessPendingEvents();
    const ED_IZM& u = model.Model().Units;
    const double power = c.mean * kTwoPi * PowerUnitFactor(model.doc->PowerUnits);
    if (c.mean == 0) {
      EXPECT_EQ(w->EngGrid->Cell(2, 2), "0") << c.mass;
      EXPECT_EQ(w->EngGrid->Cell(2, 7), "0") << c.mass;
    } else {
      EXPECT_NEAR(std::stod(w->EngGrid->Cell(2, 2)), c.mean * MomentUnitFactor(u), 1e-4 * std::fabs(c.mean));
      EXPECT_NEAR(std::stod(w->EngGrid->Cell(2, 7)), power, 1e-4 * std::fabs(power));
    }
    // The specific power over the mechanism's mass: a ratio over a zero (no mass, or no
    // power) is undefined; a zero over a mass is 0.
    const int perMass = GetSpecificPowerUnit(model.doc->PowerUnits);
    const bool overZero = perMass == 0 ? c.mass == 0 : c.mean == 0;
    if (perMass == 0 || perMass == 1) {
      EXPECT_EQ(w->EngGrid->Cell(2, 8), overZero ? LangText(0, 3713) : "0") << c.moment << ", " << c.mass;
    }
    // A constant moment gives the same value at every position, the last one plotted too.
    if (c.mass == 0) {
      EXPECT_NEAR(+set.Curves[0].CurY, c.mean * MomentUnitFactor(u), 1e-6 * std::fabs(c.mean));
    }
    w->Close();
    ProcessPendingEvents();
  }
}

TEST_F(KindWindowTest, EnergySumsOfAPlayedPeriodCoverEveryPositionPlayed) {
  const double moment = 40;
  graph_test::PutConstantMoment(fb, moment);
  Pr_n_i& set = fb.Model().Loads.ReducedLoads;
  graph_test::SetCurve(set.Curves[0], CurveCodePosition, 0, 1, ReducedLoad, 1, kCrank);
  TMod_Eng* w = Open<TMod_Eng>();
  SolveContext run(*fb.doc);
  MODEL& m = fb.Model();
  for (int k = 0; k < kFourBarPositions; ++k) {
    m.CurrentPosition = k;
    ASSERT_TRUE(SolvePosition(run, m, fb.doc->VectorTable()));
    auto* drawer = dynamic_cast<RunPanelDrawer*>(w);
    ASSERT_NE(drawer, nullptr);
    drawer->RunPanelDraw(1);
  }
  const double shown = moment * MomentUnitFactor(m.Units);
  EXPECT_NEAR(w->Sums(0).plus, shown * 36, 1e-6 * shown);
  EXPECT_EQ(w->Sums(0).steps, 36);
  EXPECT_NEAR(std::stod(w->EngGrid->Cell(2, 2)), moment * MomentUnitFactor(m.Units), 1e-3 * moment);
}

// The run window plays the positions one by one and the reduced loads window draws each as it
// comes (mode 1). The derivative of the reduced inertia at a position is the same whether the
// positions are played forward, backward or by jumps, and position 0 shows the step that
// closes the turn, the same as position 36.
TEST_F(KindWindowTest, PlayedPositionsShowTheSameInertiaDerivativeInAnyOrder) {
  Vector* table = fb.doc->VectorTable();
  PutCouplerMass(table);
  Pr_n_i& set = fb.Model().Loads.ReducedLoads;
  set.CurveCount = 1;
  graph_test::SetCurve(set.Curves[0], CurveCodePosition, 0, 1, ReducedInertiaDerivative, 1, kCrank);
  TMod_Eng* w = Open<TMod_Eng>();
  auto* drawer = dynamic_cast<RunPanelDrawer*>(w);
  ASSERT_NE(drawer, nullptr);
  SolveContext run(*fb.doc);
  MODEL& m = fb.Model();
  auto play = [&](const std::vector<int>& order) {
    std::vector<double> shown(kFourBarPositions, std::nan(""));
    for (int k : order) {
      m.CurrentPosition = k;
      EXPECT_TRUE(SolvePosition(run, m, fb.doc->VectorTable()));
      drawer->RunPanelDraw(1);
      shown[static_cast<std::size_t>(k)] = set.Curves[0].CurY;
    }
    return shown;
  };
  std::vector<int> forward, backward;
  for (int k = 0; k < kFourBarPositions; ++k) forward.push_back(k), backward.insert(backward.begin(), k);
  const std::vector<int> jumps = {19, 12, 3,  30, 0,  36, 7,  35, 1,  18, 2,  29, 11, 4,  33, 25, 6,  13, 5,
                                  27, 8,  31, 9,  17, 10, 22, 14, 34, 15, 24, 16, 20, 21, 23, 26, 28, 32};
  const std::vector<double> ahead = play(forward);
  EXPECT_EQ(play(backward), ahead);
  EXPECT_EQ(play(jumps), ahead);
  EXPECT_NE(ahead[0], 0.0);
  EXPECT_NEAR(ahead[0], ahead[36], 1e-12 * std::fabs(ahead[36]));
}

// The figures of the reduced loads and energy window show the last position alone. In Russian
// at the window's own size (the wider panel leaves the figures so little room that they wrap),
// with masses on the crank and the coupler, the ranges of the reduced inertia and its
// derivative grow over the pass: the rows of the figures hold exactly what the figures of the
// last position write on a clean plot, nothing of the lines of earlier positions.
TEST_F(KindWindowTest, EnergyWindowShowsTheFiguresOfItsLastPositionAlone) {
  Vector* table = fb.doc->VectorTable();
  table[kCrank].MassProps.CentreCount = 1;
  table[kCrank].MassProps.Masses[0] = 2;
  table[kCrank].MassProps.Radius[0] = 0.06;
  PutCouplerMass(table);
  Pr_n_i& set = fb.Model().Loads.ReducedLoads;
  set.CurveCount = 2;
  graph_test::SetCurve(set.Curves[0], CurveCodePosition, 0, 1, ReducedInertia, 1, kCrank);
  graph_test::SetCurve(set.Curves[1], CurveCodePosition, 0, 1, ReducedInertiaDerivative, 1, kCrank);
  const ED_IZM& units = fb.Model().Units;

  TMod_Eng* energy = Open<TMod_Eng>();
  const QImage& shown = energy->PlotCanvas().Image();
  const GraphFigurePlace place = energy->FigurePlace();
  ImageCanvas clean(shown.width(), shown.height(), kColorWhite);
  DrawGraphInfoBox(set, units, clean, place);
  const int lines = GraphFigureLineCount(set, units, clean, place.indent);
  EXPECT_GT(lines, 2);  // wrapped
  const CanvasRect band = GraphFigureBand(set, place, lines);
  int differ = 0;
  for (int y = band.top; y < band.bottom; ++y)
    for (int x = band.left; x < band.right; ++x) differ += shown.pixel(x, y) != clean.Image().pixel(x, y);
  EXPECT_EQ(differ, 0) << "pixels of the figures' rows unlike a clean drawing of them";
}

TEST_F(KindWindowTest, EarlierReducedLoadsWindowSumsAConstantCurve) {
  const double moment = 40;
  graph_test::PutConstantMoment(fb, moment);
  Pr_n_i& set = fb.Model().Loads.ReducedLoads;
  set.CurveCount = 1;
  graph_test::SetCurve(set.Curves[0], CurveCodePosition, 0, 1, ReducedLoad, 1, kCrank);
  TMod_Pr_N_I* w = Open<TMod_Pr_N_I>();
  EXPECT_EQ(w->SG_vect->Cell(1, 1), "Mn");
  const CurveSums& s = w->Sums(0);
  const double c = moment * MomentUnitFactor(fb.Model().Units);
  EXPECT_NEAR(s.sum, kFourBarPositions * c, 1e-6 * c);
  EXPECT_NEAR(s.plus, kFourBarPositions * c, 1e-6 * c);
  EXPECT_EQ(s.minus, 0.0);
  EXPECT_NEAR(s.max, c, 1e-6 * c);
  EXPECT_NEAR(s.min, c, 1e-6 * c);
  EXPECT_EQ(w->CheckBox3->Caption(), "показывать линию равенства площадей");
  // The summary's line takes the rows of the figures, which wrap onto several at the window's
  // own size: its line (or two) from the first row, nothing of the figures below it, nothing
  // right of the plot's edge.
  const QImage& picture = w->PlotCanvas().Image();
  const GraphFigurePlace place = w->FigurePlace();
  EXPECT_GE(place.rows, 3);
  const CanvasRect band = GraphFigureBand(set, place, 0);
  const auto inked = [&](int top, int bottom, int from, int to) {
    for (int y = top; y < bottom; ++y)
      for (int x = from; x < to; ++x)
        if ((picture.pixel(x, y) & 0xFFFFFFu) != 0xFFFFFFu) return true;
    return false;
  };
  int rows = 0;
  while (rows < place.rows &&
         inked(band.top + kGraphFigureLine * rows, band.top + kGraphFigureLine * (rows + 1), band.left, band.right))
    ++rows;
  EXPECT_TRUE(rows == 1 || rows == 2) << rows;
  EXPECT_FALSE(inked(band.top + kGraphFigureLine * rows, band.bottom, band.left, band.right));
  EXPECT_FALSE(inked(band.top, band.bottom, band.right, picture.width()));
  SavesPicture(w, "GrVELT_5.bmp");
}

// ---- reactions ------------------------------------------------------------------------------

TEST_F(KindWindowTest, ReactionsWindowClosedAndReopenedShowsTheSameCurvesFromItsFile) {
  TMod_Zav_RV* w = Open<TMod_Zav_RV>();
  ZAV_RV& set = fb.doc->ReactionsGraph;
  TypeAndEnter(w->Edit1, "12");
  EXPECT_EQ(set.CurveCount, 6);
  EXPECT_EQ(w->SG_vect->RowCount(), 7);
  TypeAndEnter(w->Edit1, "2");
  // Curve 1: the Y component of the reaction of vector 3 at its second pair.
  ClickCell(w, 2, 1);  // R -> alpha
  ClickCell(w, 2, 1);  // -> second angle is skipped in a planar model: Rx
  TypeCell(w, 3, 1, "3");
  EXPECT_EQ(w->SG_vect->Cell(4, 1), "2");  // a new set plots the second pair
  ClickCell(w, 4, 1);
  EXPECT_EQ(w->SG_vect->Cell(4, 1), "1");
  EXPECT_EQ(set.Curves[0].XVector, 0);
  ClickCell(w, 4, 1);
  EXPECT_EQ(w->SG_vect->Cell(4, 1), "2");
  ClickCell(w, 4, 2);  // curve 2 to its first pair
  EXPECT_EQ(set.Curves[1].XVector, 0);
  TypeCell(w, 4, 2, "5");  // held to pair 2
  EXPECT_EQ(set.Curves[1].XVector, 1);
  w->Button_ReView->click();
  ProcessPendingEvents();
  EXPECT_TRUE(fb.ui.messages.empty());
  EXPECT_EQ(w->SG_vect->Cell(4, 2), "2");
  std::vector<std::string> cells;
  for (int row = 1; row <= 2; ++row)
    for (int col = 0; col < 5; ++col) cells.push_back(w->SG_vect->Cell(col, row));
  EXPECT_TRUE(fs::exists(fb.doc->PathOf("1.zrv")));
  SavesPicture(w, "GrVELT_7.bmp");
  w->Close();
  ProcessPendingEvents();
  // Another run of the program: the set starts from its defaults and comes back from the file.
  fb.doc->ReactionsGraph = ZAV_RV();
  TMod_Zav_RV* again = Open<TMod_Zav_RV>();
  std::vector<std::string> reopened;
  for (int row = 1; row <= 2; ++row)
    for (int col = 0; col < 5; ++col) reopened.push_back(again->SG_vect->Cell(col, row));
  EXPECT_EQ(reopened, cells);
  EXPECT_EQ(set.CurveCount, 2);
  EXPECT_EQ(set.Curves[0].YVector, kRocker);
  EXPECT_EQ(again->Edit1->Text(), "2");
}

TEST_F(KindWindowTest, ReactionsWindowRefusesAFileNamingAPairOutsideTheVectorRecord) {
  std::ofstream(fb.doc->PathOf("1.zrv"), std::ios::binary) << "0\r\n0\r\n5\r\n1\r\n1\r\n0\r\n0\r\n0\r\n4\r\n7\r\n1\r\n";
  TMod_Zav_RV* w = Open<TMod_Zav_RV>();
  ASSERT_EQ(fb.ui.messages.size(), 1u);
  EXPECT_NE(fb.ui.messages[0].find("1.zrv"), std::string::npos);
  EXPECT_EQ(fb.doc->ReactionsGraph.Curves[0].XVector, 1);  // the defaults stay
  EXPECT_EQ(w->SG_vect->Cell(4, 1), "2");
}

// The reactions of vectors 1, 3 and 7 (7 lies in no contour): on the four-bar the curves of
// 1 and 3 are drawn and the foot of the plot says vector 7's are not computed; turned into a
// spatial RSSR none is drawn (the crank and the output carry masses, yet no 0 line shows),
// and the foot says so for each vector, inside the plot's width, in both languages. The
// user's shown flags are left as they were, and a playback frame keeps the notes.
TEST_F(KindWindowTest, ReactionsWindowLeavesOutTheCurvesOfReactionsNotComputedAndSaysSo) {
  ZAV_RV& set = fb.doc->ReactionsGraph;
  // Pixels of curve 2's colour below the legend, and the ink of the notes' band.
  struct Look {
    int curve = 0, notes = 0, notesRight = 0, bandTop = 0;
  };
  int bareBottom = 0;  // the plot's foot without notes
  // The notes' band takes its lines and a line's gap (and 4 pixels) from the plot's foot.
  const auto noteLines = [&] { return (bareBottom - set.PlotRect[3] - 4) / kGraphFigureLine - 1; };
  const auto look = [&](TMod_Zav_RV* w) {
    Look l;
    const ImageCanvas& c = w->PlotCanvas();
    const int legendBottom = set.PlotRect[2] + 16 * set.CurveCount + 10;
    for (int y = legendBottom; y < set.PlotRect[3]; ++y)
      for (int x = set.PlotRect[0]; x < set.PlotRect[1]; ++x) l.curve += c.Pixel(x, y) == kCurvePalette[1];
    l.bandTop = set.PlotRect[3] + kGraphFigureLine + 4;
    for (int y = l.bandTop; y < l.bandTop + kGraphFigureLine * noteLines(); ++y)
      for (int x = 0; x < c.Width(); ++x)
        if (c.Pixel(x, y) != kColorWhite && x >= set.PlotRect[0]) {
          ++l.notes;
          l.notesRight = std::max(l.notesRight, x);
        }
    return l;
  };
  const auto chooseCurves = [&](TMod_Zav_RV* w) {
    TypeAndEnter(w->Edit1, "3");
    TypeCell(w, 3, 1, "1");
    TypeCell(w, 3, 2, "3");
    TypeCell(w, 3, 3, "7");
    w->Button_ReView->click();
    ProcessPendingEvents();
  };
  TMod_Zav_RV* w = Open<TMod_Zav_RV>();
  chooseCurves(w);
  // One line of notes: vector 7's.
  bareBottom = set.PlotRect[3] + 2 * kGraphFigureLine + 4;
  ASSERT_EQ(noteLines(), 1);
  const Look planar = look(w);
  const std::filesystem::path pictures = std::filesystem::path(VELT_TEST_OUTPUT_DIR) / "reactions_not_computed";
  fs::create_directories(pictures);
  w->PlotCanvas().Image().save(QString::fromStdString((pictures / "reactions_four_bar.png").string()));
  EXPECT_GT(planar.curve, 50);
  EXPECT_GT(planar.notes, 50);
  EXPECT_LT(planar.notesRight, set.PlotRect[1]);
  w->Close();
  ProcessPendingEvents();

  velt_test::MakeSpatialRssr(*fb.doc);
  for (int language : {0, 1}) {
    state.LangEnglish = language;
    fb.ui.SetLanguage(language);
    w = Open<TMod_Zav_RV>();
    // Vectors 1 and 3 (spatial) and vector 7 (no contour): two notes, on two lines at least.
    EXPECT_GE(noteLines(), 2) << "language " << language;
    const Look spatial = look(w);
    EXPECT_EQ(spatial.curve, 0) << "language " << language;
    EXPECT_GT(spatial.notes, 2 * 50) << "language " << language;
    EXPECT_GT(spatial.notes, planar.notes) << "language " << language;
    EXPECT_LT(spatial.notesRight, set.PlotRect[1]) << "language " << language;
    for (int b = 0; b < 3; ++b) EXPECT_EQ(set.Curves[b].Hidden, 0) << "curve " << b;
    w->PlotCanvas().Image().save(
        QString::fromStdString((pictures / (language ? "reactions_rssr_en.png" : "reactions_rssr_ru.png")).string()));
    // A playback frame plots the position's points and figures, and leaves the notes be.
    w->RunPanelDraw(1);
    EXPECT_EQ(look(w).notes, spatial.notes) << "language " << language;
    EXPECT_EQ(look(w).curve, 0) << "language " << language;
    w->Close();
    ProcessPendingEvents();
  }
}

// A four-bar with a mass on its coupler whose one contour starts at the end of its own crank:
// nothing places the contour, and reduced loads computed without the coupler's mass would be
// wrong. The window of the reduced loads, the energy window and the dynamic parameters draw
// none of their curves (no points, no axis, no line of equal areas), and the foot of the plot
// says which contour and why, in the user's language; the energy table and the indicators panel
// say so in place of their figures. The same model placed draws its curves and has no note.
TEST_F(KindWindowTest, WindowsOfReducedLoadsThatMissAContoursLoadsDrawNoneAndSaySo) {
  PutCouplerMass(fb.doc->VectorTable());
  MODEL& m = fb.Model();
  graph_test::SetCurve(m.Loads.DynParams.Curves[0], CurveCodePosition, 0, 1, 0, 1, kCrank);
  const int contour = m.ContourOrder[0];
  CONTUR& c = m.Contours[contour];
  const CONTUR placed = c;
  // What each window says of its figures: the note it shows, and whether its table or panel
  // holds figures (placed) or the note and "not computed" in their place.
  struct Case {
    const char* name;
    const ZAV& set;
    std::function<GraphWindow*()> open;
    std::function<std::string(GraphWindow*)> note;
    std::function<void(GraphWindow*, int language, bool declined)> figures;
  } cases[] = {
      {"reduced loads", m.Loads.ReducedLoads, [this] { return Open<TMod_Pr_N_I>(); },
       [](GraphWindow* w) { return static_cast<ReducedLoadsWindow*>(w)->CoverNote(); }, nullptr},
      {"energy", m.Loads.ReducedLoads, [this] { return Open<TMod_Eng>(); },
       [](GraphWindow* w) { return static_cast<ReducedLoadsWindow*>(w)->CoverNote(); },
       [](GraphWindow* w, int language, bool declined) {
         auto* e = static_cast<TMod_Eng*>(w);
         e->Button2->click();
         ProcessPendingEvents();
         for (int row = 2; row < e->EngGrid->RowCount(); ++row) {
           const std::string cell = e->EngGrid->Cell(2, row);
           if (declined) {
             EXPECT_EQ(cell, LangText(language, 3809)) << "row " << row;
           } else {
             EXPECT_NE(cell.find_first_of("0123456789"), std::string::npos) << "row " << row << ": " << cell;
           }
         }
       }},
      {"dynamic parameters", m.Loads.DynParams, [this] { return Open<TMod_Din2>(); },
       [](GraphWindow* w) { return static_cast<TMod_Din2*>(w)->Note(); },
       [](GraphWindow* w, int, bool declined) {
         auto* d = static_cast<TMod_Din2*>(w);
         d->Button2->click();
         ProcessPendingEvents();
         if (declined) {
           EXPECT_EQ(d->Labels[1]->Caption(), d->Note());
         }
         // The resisting moment and the areas at least (the rest where the mechanism runs).
         for (std::size_t i = 2; i < d->Labels.size(); ++i) {
           if (declined || i <= 5) {
             EXPECT_EQ(d->Labels[i]->isVisible(), !declined) << i;
           }
         }
         EXPECT_TRUE(FindClippedTexts(d->Panel2).empty()) << DescribeClippedTexts(FindClippedTexts(d->Panel2));
       }},
  };
  const fs::path pictures = fs::path(VELT_TEST_OUTPUT_DIR) / "reduced_loads_not_computed";
  fs::create_directories(pictures);
  for (const Case& k : cases) {
    int bareBottom = 0;  // the plot's foot of the placed model, without a note
    struct Run {
      bool declined;
      int language;
    } runs[] = {{false, 0}, {true, 0}, {true, 1}};
    for (const Run& r : runs) {
      const std::string what = std::string(k.name) + (r.declined ? ", declined, language " : ", placed, language ") +
                               std::to_string(r.language);
      c = placed;
      if (r.declined) c.StartMode = 1, c.StartVector = c.Vectors[0];
      fb.doc->NoteEdited();
      state.LangEnglish = r.language;
      fb.ui.SetLanguage(r.language);
      GraphWindow* w = k.open();
      const ZAV& set = k.set;
      const ImageCanvas& canvas = w->PlotCanvas();
      // The ink of the shown curves' colours under the legend: their points, axes and lines.
      int curveInk = 0;
      const int legendBottom = set.PlotRect[2] + 27 + 20 * set.CurveCount;
      for (int y = legendBottom; y < set.PlotRect[3]; ++y)
        for (int x = set.PlotRect[0]; x < set.PlotRect[1]; ++x)
          for (int b = 0; b < set.CurveCount; ++b) curveInk += canvas.Pixel(x, y) == kCurvePalette[std::size_t(b)];
      const std::string note = k.note(w);
      if (!r.declined) {
        bareBottom = set.PlotRect[3];
        EXPECT_GT(curveInk, 50) << what;
        EXPECT_EQ(note, "") << what;
      } else {
        EXPECT_EQ(curveInk, 0) << what;
        EXPECT_EQ(note, ReducedLoadsCoverNote(r.language, {contour})) << what;
        // The plot gives up a band at its foot, a line at least and a line's gap, and the band
        // begins with the note's first word, right of where its markers would stand.
        EXPECT_GE(bareBottom - set.PlotRect[3], 2 * kGraphFigureLine + 4) << what;
        const int top = set.PlotRect[3] + kGraphFigureLine + 4, left = set.PlotRect[0] + 25;
        const std::string word = LangText(r.language, 3804);
        ImageCanvas expected(canvas.Width(), canvas.Height(), kColorWhite);
        expected.SetFontName(canvas.FontName());
        expected.SetFontSize(canvas.FontSize());
        expected.SetFontStyle(canvas.FontStyle());
        expected.SetFontColor(kGraphTextColor);
        expected.SetBrushStyle(BrushStyle::Clear);
        expected.TextOut(left, top, word);
        int ink = 0, differ = 0;
        for (int y = top; y < top + kGraphFigureLine; ++y)
          for (int x = set.PlotRect[0]; x < left + expected.TextWidth(word); ++x) {
            ink += canvas.Pixel(x, y) != kColorWhite;
            differ += canvas.Pixel(x, y) != expected.Pixel(x, y);
          }
        EXPECT_GT(ink, 20) << what;
        EXPECT_EQ(differ, 0) << what;
        // The note keeps within the plot, and left of the indicator panel over its corner.
        auto* dyn = dynamic_cast<TMod_Din2*>(w);
        const int end = dyn ? dyn->Panel2->x() : set.PlotRect[1];
        int inkRight = 0;
        for (int y = top; y < bareBottom; ++y)
          for (int x = set.PlotRect[0]; x < canvas.Width(); ++x)
            if (canvas.Pixel(x, y) != kColorWhite) inkRight = std::max(inkRight, x);
        EXPECT_GT(inkRight, left) << what;
        EXPECT_LT(inkRight, end) << what;
      }
      if (k.figures) k.figures(w, r.language, r.declined);
      if (r.declined)
        w->grab().save(QString::fromStdString(
            (pictures / (w->objectName().toStdString() + (r.language ? "_en.png" : "_ru.png"))).string()));
      w->Close();
      ProcessPendingEvents();
    }
  }
  c = placed;
}

// The legend names each curve as the reaction tables do, R with the neighbour across the pair
// and the vector: vector 1 at its second pair (its end, where the coupler 2 joins it) is R2-1.
// The window's legend row is the ink of a frame whose legend says "2-1", not the vector's
// number followed by the pair's index.
TEST_F(KindWindowTest, ReactionsWindowNamesEachCurveAsTheReactionTablesDo) {
  PutCouplerMass(fb.doc->VectorTable());
  TMod_Zav_RV* w = Open<TMod_Zav_RV>();
  TypeAndEnter(w->Edit1, "1");
  TypeCell(w, 3, 1, "1");
  EXPECT_EQ(w->SG_vect->Cell(4, 1), "2");
  w->Button_ReView->click();
  ProcessPendingEvents();
  const ZAV_RV& set = fb.doc->ReactionsGraph;
  ASSERT_EQ(set.Curves[0].YVector, kCrank);
  ASSERT_EQ(set.Curves[0].XVector, 1);
  const ImageCanvas& shown = w->PlotCanvas();
  // The ink of the legend's row, left of the figures, on a frame of the window's set drawn
  // with the pair given.
  const int left = set.PlotRect[0], top = std::max(0, set.PlotRect[2] - 9), rowBottom = set.PlotRect[2] + 12;
  const auto legendInk = [&](const ImageCanvas& c) {
    std::vector<bool> ink;
    for (int y = top; y < rowBottom; ++y)
      for (int x = left; x < left + 150; ++x) ink.push_back(c.Pixel(x, y) != kColorWhite);
    return ink;
  };
  const auto framed = [&](const std::string& pair) {
    ImageCanvas c(shown.Width(), shown.Height(), kColorWhite);
    c.SetFontName(shown.FontName());
    c.SetFontSize(shown.FontSize());
    c.SetFontStyle(shown.FontStyle());
    ZAV_RV copy = set;
    DrawReactionsGraphFrame(copy, fb.Model().Tip_Mod, fb.Model().Units, {pair}, c, 0);
    return legendInk(c);
  };
  const std::vector<bool> window = legendInk(shown);
  EXPECT_EQ(window, framed("2-1"));
  EXPECT_NE(window, framed("11"));
}

// The lines of ink in the band below the plot's foot and the X axis's labels of set `set` drawn
// on `c`: the lines of the notes there.
int NoteLinesBelowThePlot(const ZAV& set, const ImageCanvas& c) {
  int lines = 0;
  for (int top = set.PlotRect[3] + kGraphFigureLine + 4; top + kGraphFigureLine <= c.Height();
       top += kGraphFigureLine) {
    bool ink = false;
    for (int y = top; y < top + kGraphFigureLine && !ink; ++y)
      for (int x = set.PlotRect[0]; x < set.PlotRect[1] && !ink; ++x) ink = c.Pixel(x, y) != kColorWhite;
    if (!ink) break;
    ++lines;
  }
  return lines;
}

// Two curves typed into the reactions window's table, each a vector and the neighbour of its
// pair, then its Refresh.
void PlotTwoReactionCurves(TMod_Zav_RV* w, const char* first, const char* firstPair, const char* second,
                           const char* secondPair) {
  TypeCell(w, 3, 1, first);
  TypeCell(w, 4, 1, firstPair);
  TypeCell(w, 3, 2, second);
  TypeCell(w, 4, 2, secondPair);
  w->Button_ReView->click();
  ProcessPendingEvents();
}

// On a Watt six-bar, whose rocker 3 and arm 5 are one body meeting at the rocker's pivot, the
// curves of the pivot's two shares (vector 3 at its second pair, vector 5 at its first) bring a
// note at the foot of the plot, in either language, that the two add up to the pin's force;
// curves of other pairs bring none.
TEST_F(KindWindowTest, ReactionsWindowSaysThatThePinsSharesAdd) {
  velt_test::TempFolder watt("velt_watt");
  std::string error;
  ASSERT_TRUE(velt_test::OpenWattSixBar(*fb.doc, watt.path(), &error)) << error;
  const ZAV_RV& set = fb.doc->ReactionsGraph;
  const auto noteLines = [&](TMod_Zav_RV* w) { return NoteLinesBelowThePlot(set, w->PlotCanvas()); };
  const std::filesystem::path pictures = std::filesystem::path(VELT_TEST_OUTPUT_DIR) / "reactions_pins";
  fs::create_directories(pictures);
  for (int language : {0, 1}) {
    state.LangEnglish = language;
    fb.ui.SetLanguage(language);
    TMod_Zav_RV* w = Open<TMod_Zav_RV>();
    TypeAndEnter(w->Edit1, "2");
    PlotTwoReactionCurves(w, "2", "1", "6", "2");
    EXPECT_EQ(noteLines(w), 0) << "language " << language;
    PlotTwoReactionCurves(w, "3", "2", "5", "1");
    EXPECT_EQ(set.Curves[0].XVector, 1);
    EXPECT_EQ(set.Curves[1].XVector, 0);
    const int lines = noteLines(w);
    EXPECT_TRUE(lines == 1 || lines == 2) << "language " << language << ": " << lines;
    w->PlotCanvas().Image().save(
        QString::fromStdString((pictures / (language ? "pin_note_en.png" : "pin_note_ru.png")).string()));
    w->Close();
    ProcessPendingEvents();
  }
}

// A cylinder written from its rod: the rod 2 and the barrel's vector 3 are one link and meet
// at G at no joint. A curve of vector 2 at its end (R3-2) plots a force inside the link: it is
// left out and a note names it, in both languages; the pin in the slot's curve (R4-3) is drawn.
// With the crank's curve in its place no note stands.
TEST_F(KindWindowTest, ReactionsWindowLeavesOutTheCurvesWhereVectorsOfOneLinkMeetAtNoJoint) {
  velt_test::TempFolder folder("velt_cylinder");
  std::string error;
  ASSERT_TRUE(velt_test::OpenExampleAs(
      *fb.doc, folder.path(), [](ModelDocument& d, std::string* e) { return velt_test::MakeCylinderFromTheRod(d, e); },
      &error))
      << error;
  const ZAV_RV& set = fb.doc->ReactionsGraph;
  // Pixels of curve b's colour below the legend.
  const auto ink = [&](TMod_Zav_RV* w, int b) {
    const ImageCanvas& c = w->PlotCanvas();
    int n = 0;
    for (int y = set.PlotRect[2] + 16 * set.CurveCount + 10; y < set.PlotRect[3]; ++y)
      for (int x = set.PlotRect[0]; x < set.PlotRect[1]; ++x) n += c.Pixel(x, y) == kCurvePalette[std::size_t(b)];
    return n;
  };
  const auto noteLines = [&](TMod_Zav_RV* w) { return NoteLinesBelowThePlot(set, w->PlotCanvas()); };
  const std::filesystem::path pictures = std::filesystem::path(VELT_TEST_OUTPUT_DIR) / "reactions_weld";
  fs::create_directories(pictures);
  for (int language : {0, 1}) {
    state.LangEnglish = language;
    fb.ui.SetLanguage(language);
    TMod_Zav_RV* w = Open<TMod_Zav_RV>();
    TypeAndEnter(w->Edit1, "2");
    // The first curve as given, the second R3-4.
    PlotTwoReactionCurves(w, "1", "2", "3", "4");
    EXPECT_EQ(noteLines(w), 0) << "language " << language;
    EXPECT_GT(ink(w, 0), 50) << "language " << language;
    PlotTwoReactionCurves(w, "2", "3", "3", "4");
    ASSERT_EQ(set.Curves[0].YVector, 2);
    ASSERT_EQ(set.Curves[0].XVector, 1);
    EXPECT_EQ(ink(w, 0), 0) << "language " << language;
    EXPECT_GT(ink(w, 1), 50) << "language " << language;
    EXPECT_EQ(noteLines(w), 1) << "language " << language;
    w->PlotCanvas().Image().save(
        QString::fromStdString((pictures / (language ? "weld_en.png" : "weld_ru.png")).string()));
    w->Close();
    ProcessPendingEvents();
  }
}

// ---- every window ---------------------------------------------------------------------------

// The dynamic parameters and the earlier reduced loads (windows the main window does not offer
// today) solve the cycle as the other graph windows do, and leave the model as they found it:
// stepped on to position 5 with numerical rates, the position and the vector table's bytes
// are the same after the window opened and after its Refresh.
TEST_F(KindWindowTest, WindowsOutsideTheMenuLeaveTheModelSolvedAtItsPosition) {
  graph_test::PutConstantMoment(fb, 40);
  graph_test::SetCurve(fb.Model().Loads.DynParams.Curves[0], CurveCodePosition, 0, 1, 0, 1, kCrank);
  MODEL& m = fb.Model();
  m.DerivMethod = 0;
  SolveContext run(*fb.doc);
  for (int k = 0; k <= 5; ++k) {
    m.CurrentPosition = k;
    ASSERT_TRUE(SolvePosition(run, m, fb.doc->VectorTable()));
  }
  const std::vector<Vector> solved(fb.doc->VectorTable(), fb.doc->VectorTable() + kVectorTableSize);
  auto same = [&] { return std::memcmp(solved.data(), fb.doc->VectorTable(), kVectorTableBytes) == 0; };
  for (GraphWindow* w : std::initializer_list<GraphWindow*>{Open<TMod_Din2>(), Open<TMod_Pr_N_I>()}) {
    const std::string name = w->objectName().toStdString();
    EXPECT_EQ(m.CurrentPosition, 5) << name;
    EXPECT_TRUE(same()) << name << " opened";
    QTest::mouseClick(w->Button_ReView, Qt::LeftButton);
    ProcessPendingEvents();
    EXPECT_EQ(m.CurrentPosition, 5) << name;
    EXPECT_TRUE(same()) << name << " refreshed";
    w->Close();
    ProcessPendingEvents();
  }
}

TEST_F(KindWindowTest, TextsFitInBothLanguages) {
  graph_test::PutConstantMoment(fb, 10);
  for (int language : {0, 1}) {
    state.LangEnglish = language;
    std::vector<GraphWindow*> windows = {Open<TMod_Sum>(), Open<TMod_Angle>(),  Open<TMod_Z_V>(),   Open<TMod_Din2>(),
                                         Open<TMod_Eng>(), Open<TMod_Pr_N_I>(), Open<TMod_Zav_RV>()};
    for (GraphWindow* w : windows) {
      if (auto* e = dynamic_cast<TMod_Eng*>(w)) e->Button2Click();
      if (auto* d = dynamic_cast<TMod_Din2*>(w)) d->Button2Click();
      ProcessPendingEvents();
      const auto clipped = FindClippedTexts(w);
      EXPECT_TRUE(clipped.empty()) << w->objectName().toStdString() << " language " << language << ":\n"
                                   << DescribeClippedTexts(clipped);
      w->Close();
      ProcessPendingEvents();
    }
  }
}

class KindWindowCommandTest : public ShellTest {};

TEST_F(KindWindowCommandTest, TheCommandsOpenTheirWindowsAndTheDynamicParametersStayOff) {
  RegisterGraphWindows();
  TVELT_main& main = Main();
  const fs::path copy = home_ / "four_bar";
  fs::copy(fs::path(VELT_SOURCE_DIR) / "examples" / "four_bar", copy, fs::copy_options::recursive);
  std::string error;
  ASSERT_TRUE(velt_test::OpenModel(main.Document(), copy.string(), &error)) << error;
  main.RefreshCommands();
  struct Case {
    const char* button;
    ChildWindowId id;
    const char* className;
  } cases[] = {{"Sum_par0", ChildWindowId::ModSum, "TMod_Sum"},
               {"Raz_angle0", ChildWindowId::ModAngle, "TMod_Angle"},
               {"Z_v0", ChildWindowId::ModZV, "TMod_Z_V"},
               {"Din_1", ChildWindowId::ModEng, "TMod_Eng"},
               {"Reak_kp0", ChildWindowId::ModZavRV, "TMod_Zav_RV"}};
  for (const Case& c : cases) {
    SpeedButton* button = main.Button(c.button);
    ASSERT_TRUE(button->isEnabled()) << c.button;
    main.PressButton(button);
    ProcessPendingEvents();
    QWidget* w = OpenWindow(c.id);
    ASSERT_NE(w, nullptr) << c.button;
    EXPECT_EQ(w->objectName().toStdString(), c.className);
    EXPECT_EQ(main.State().*WindowInfo(c.id).flag, 1) << c.button;
    static_cast<MdiChildForm*>(w)->Close();
    ProcessPendingEvents();
    EXPECT_EQ(main.State().*WindowInfo(c.id).flag, 0) << c.button;
  }
  // The dynamic parameters are opened by the report settings only; the earlier reduced loads
  // from a hidden menu item that the registration still makes usable.
  EXPECT_FALSE(main.Button("Din_2")->isEnabled());
  EXPECT_TRUE(IsWindowAvailable(ChildWindowId::ModDin2));
  EXPECT_TRUE(IsWindowAvailable(ChildWindowId::ModPrNI));
  EXPECT_TRUE(DialogScript::Asked().empty());
}

}  // namespace

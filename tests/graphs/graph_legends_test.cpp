// The legend every graph kind draws over its plot names what each curve plots: the letters of
// the quantity on each side, the vector's number below them for a quantity of a vector (the
// pair of a reaction), none for the position number or the time. Read from the frame as the kind's pass draws it on the
// example four-bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "engine/solve_context.h"
#include "graphs/calc/graph_kind.h"
#include "graphs/calc/graph_kinds.h"
#include "graphs/calc/plot_kit.h"
#include "platform/recording_canvas.h"
#include "tests/graphs/graph_fixture.h"
#include "tests/support/recording_calls.h"
#include "tests/support/watt_six_bar.h"
#include "texts/lang_text.h"
#include "texts/program_text.h"

namespace {

using graph_test::FourBar;
using graph_test::kCrank;
using graph_test::kRocker;
using graph_test::SetCurve;

// The texts the frame wrote in the legend's row of curve i (its designations, indices and the
// sign between them), left to right, blanks left out.
std::string LegendRow(const std::vector<std::string>& calls, const ZAV& set, int i, int indent) {
  const int left = set.PlotRect[0], row = set.PlotRect[2] + 16 * i - 5;
  std::vector<std::pair<int, std::string>> texts;
  for (const std::string& call : calls) {
    int x = 0, y = 0, n = 0;
    if (std::sscanf(call.c_str(), "TextOut(%d,%d,\"%n", &x, &y, &n) != 2 || n == 0) continue;
    if (x < left || x >= left + indent || y < row - 4 || y > row + 9) continue;
    std::string text = call.substr(static_cast<std::size_t>(n), call.size() - static_cast<std::size_t>(n) - 2);
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    texts.emplace_back(x, text);
  }
  std::stable_sort(texts.begin(), texts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::string out;
  for (const auto& t : texts) out += t.second;
  return out;
}

struct Case {
  int kind;
  // The curve: X code, component and vector, Y code, component and vector.
  int xCode, xComponent, xVector, yCode, yComponent, yVector;
  const char* legend;
};

TEST(GraphLegend, EveryKindNamesWhatItsCurvePlots) {
  const int position = CurveCodePosition, time = CurveCodeTime;
  const Case cases[] = {
      // Dependencies: the parameter's letters, with the time and the position number bare; the
      // sign between the sides is the computation's "-", whatever the curve held.
      {GraphKindDependencies, time, 0, kCrank, CurveCodeParameter, 1, kRocker, "T-α3"},
      {GraphKindDependencies, position, 0, kCrank, CurveCodeVelocity, 1, kRocker, "№пол-ω3"},
      {GraphKindDependencies, CurveCodeParameter, 1, kCrank, CurveCodeEndCoordinate, 1, kRocker, "α1-Y3"},
      // Sums: both operands and the operation between them.
      {GraphKindSums, CurveCodeParameter, 0, kCrank, CurveCodeParameter, 0, kRocker, "r1+r3"},
      {GraphKindSums, position, 0, kCrank, CurveCodeAcceleration, 1, kRocker, "№пол+Ɛ3"},
      // The angle between two vectors.
      {GraphKindAngleDifferences, 0, 1, kCrank, 0, 1, kRocker, "α1-α3"},
      // The reduced loads by the loads' own letters, reduced to the coordinate of the vector:
      // its length (force and mass) or its angle (moment and inertia).
      {GraphKindReducedLoads, position, 0, 1, ReducedLoad, 0, kCrank, "№пол-Fn1"},
      {GraphKindReducedLoads, position, 0, 1, ReducedLoad, 1, kCrank, "№пол-Mn1"},
      {GraphKindReducedLoads, position, 0, 1, ReducedInertia, 0, kCrank, "№пол-m1"},
      {GraphKindReducedLoads, position, 0, 1, ReducedInertia, 1, kCrank, "№пол-J1"},
      {GraphKindReducedLoads, position, 0, 1, ReducedInertiaDerivative, 0, kCrank, "№пол-dm1"},
      {GraphKindReducedLoads, position, 0, 1, ReducedInertiaDerivative, 1, kRocker, "№пол-dJ3"},
      {GraphKindReducedLoads, position, 0, 1, ReducedLoadSecond, 0, kCrank, "№пол-Fy1"},
      {GraphKindReducedLoads, position, 0, 1, ReducedLoadSecond, 1, kCrank, "№пол-My1"},
      // The dynamic parameters: the work below the abscissa, and the speed of the driving
      // coordinate it is reduced to (the parameter the window's table names).
      {GraphKindDynParams, position, 0, 1, 0, 1, kCrank, "№пол-A(-),ω1"},
      {GraphKindDynParams, position, 0, 1, 0, 0, kRocker, "№пол-A(-),V3"},
      // The reactions: the force of a vector at a hinge and its angle, named as the reaction
      // tables name them: on vector 3 from vector 2 at its start, from vector 4 at its end.
      {GraphKindReactions, position, 0, 0, 0, 0, kRocker, "№пол-R2-3"},
      {GraphKindReactions, 0, 0, 1, 0, 1, kRocker, "R-α4-3"},
      // The kinematic diagrams of the rocker's angle: no vector under the position number.
      {GraphKindKinDiagrams, position, 0, -1, 0, 1, kRocker, "№пол-α3"},
  };
  for (const int language : {0, 1})
    for (const Case& c : cases) {
      FourBar fb;
      ZAV& set = *FindGraphKindComputation(c.kind)->Set(*fb.doc);
      set.CurveCount = 1;
      Graf& g = set.Curves[0];
      SetCurve(g, c.xCode, c.xComponent, c.xVector, c.yCode, c.yComponent, c.yVector);
      if (c.kind == GraphKindSums) g.Operation = 0;
      if (c.kind == GraphKindDependencies) g.Operation = 4;
      if (c.kind == GraphKindKinDiagrams) {
        Z_v& diagrams = fb.Model().KinDiagramSet;
        diagrams.CurveCount = 1;
        diagrams.ParamVector = c.yVector;
        diagrams.ParamComponent = c.yComponent;
      }
      set.PlotRect[0] = 230, set.PlotRect[1] = 733, set.PlotRect[2] = 5, set.PlotRect[3] = 492;
      SolveContext ctx(*fb.doc);
      ctx.Settings.Language = language;
      RecordingCanvas canvas(743, 502);
      GraphPassState pass;
      ComputeGraphKind(*fb.doc, ctx, c.kind, 0, canvas, pass);
      // The position number is named in the interface language; the letters are the same.
      std::string legend = c.legend;
      if (language != 0 && legend.rfind("№пол", 0) == 0) legend = "Npos" + legend.substr(std::string("№пол").size());
      EXPECT_EQ(LegendRow(canvas.Calls(), set, 0, pass.figurePlace.indent), legend) << "kind " << c.kind;
    }
}

// A set drawn with the loads' table flag (4 planar, 5 spatial) names its curves as the reduced
// loads do, whoever draws it.
TEST(GraphLegend, TheLoadsTableFlagTakesTheLoadsLetters) {
  for (const int flag : {4, 5}) {
    Pr_n_i set;
    set.CurveCount = 2;
    SetCurve(set.Curves[0], CurveCodePosition, 0, 1, ReducedInertia, 1, 2);
    SetCurve(set.Curves[1], CurveCodePosition, 0, 1, ReducedLoadSecond, 2, 7);
    set.Curves[0].Operation = set.Curves[1].Operation = 1;
    for (Graf& g : set.Curves) g.XMax = 36, g.YMax = 1;
    set.PlotRect[0] = 230, set.PlotRect[1] = 733, set.PlotRect[2] = 5, set.PlotRect[3] = 492;
    RecordingCanvas canvas(743, 502);
    const GraphFigurePlace place = DrawGraphFrame(set, flag, canvas);
    EXPECT_EQ(LegendRow(canvas.Calls(), set, 0, place.indent), "№пол-J2") << flag;
    EXPECT_EQ(LegendRow(canvas.Calls(), set, 1, place.indent), "№пол-My7") << flag;
  }
}

// The reactions of a Watt six-bar, whose rocker (3) and arm (5) are one body meeting at the
// rocker's pivot: curves of the pin's shares are named R4-3 and R8-5 and the foot of the plot
// says, in the user's language, that the two add up to the pin's force; curves of other
// reactions alone bring no such note.
TEST(GraphLegend, CurvesOfAPinsSharesSayTheSharesAdd) {
  velt_test::TempFolder scope("velt_graphs");
  velt_test::RecordingUi ui;
  std::unique_ptr<ModelDocument> doc = velt_test::NewDocument(&ui);
  std::string error;
  ASSERT_TRUE(velt_test::OpenWattSixBar(*doc, scope.path(), &error)) << error;
  ZAV_RV& set = doc->ReactionsGraph;
  set.PlotRect[0] = 230, set.PlotRect[1] = 733, set.PlotRect[2] = 5, set.PlotRect[3] = 492;
  struct Case {
    std::vector<std::pair<int, int>> curves;  // vector and hinge of each curve
    std::vector<std::string> legends;         // after the position's name
    bool note;
  };
  const Case cases[] = {
      {{{3, 1}, {5, 0}}, {"-R4-3", "-R8-5"}, true},
      {{{2, 0}, {5, 0}}, {"-R1-2", "-R8-5"}, true},
      {{{2, 0}, {3, 0}, {6, 1}}, {"-R1-2", "-R2-3", "-R7-6"}, false},
  };
  for (int language : {0, 1}) {
    ui.SetLanguage(language);
    const std::string note = LangText(language, ProgramMessage::PinSharesAdd, {"R4-3, R8-5", "3, 5"});
    for (const Case& c : cases) {
      set.CurveCount = static_cast<int32_t>(c.curves.size());
      for (std::size_t b = 0; b < c.curves.size(); ++b)
        SetCurve(set.Curves[b], CurveCodePosition, 0, c.curves[b].second, 0, 0, c.curves[b].first);
      const int bottom = set.PlotRect[3];
      SolveContext ctx(*doc);
      RecordingCanvas canvas(743, 502);
      GraphPassState pass;
      ComputeGraphKind(*doc, ctx, GraphKindReactions, 0, canvas, pass);
      for (std::size_t b = 0; b < c.curves.size(); ++b)
        EXPECT_EQ(LegendRow(canvas.Calls(), set, static_cast<int>(b), pass.figurePlace.indent),
                  (language ? "Npos" : "№пол") + c.legends[b]);
      // The texts of the band the plot gave up at its foot, joined by blanks.
      std::string band;
      for (const std::string& call : canvas.Calls()) {
        int x = 0, y = 0, n = 0;
        if (std::sscanf(call.c_str(), "TextOut(%d,%d,\"%n", &x, &y, &n) != 2 || n == 0) continue;
        if (y < set.PlotRect[3] + kGraphFigureLine + 4 || y >= bottom) continue;
        const std::size_t from = static_cast<std::size_t>(n);
        band += (band.empty() ? "" : " ") + call.substr(from, call.size() - from - 2);
      }
      EXPECT_EQ(band, c.note ? note : "") << "language " << language;
      set.PlotRect[3] = bottom;
    }
  }
}

}  // namespace

namespace {

// The labels of the equal-areas lines of three curves whose means lie at one level, on the
// zero row of the plot: each label keeps clear of the axis numbers the frame wrote (long ones,
// or the zero beside the origin) and of the other lines' labels.
TEST(LevelLabels, KeepClearOfTheAxisNumbersAndOfEachOther) {
  struct Case {
    const char* what;
    double yMin, yMax;  // the curves' range
  };
  const Case cases[] = {{"values about zero", -0.00123456, 0.00123456}, {"values above zero", 0, 1250.5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Pr_n_i set;
    set.CurveCount = 3;
    set.GridAxes = 3;
    for (int k = 0; k < 3; ++k) {
      SetCurve(set.Curves[k], CurveCodePosition, 0, 1, ReducedLoad, 1, 1);
      set.Curves[k].XMax = 36, set.Curves[k].YMin = c.yMin, set.Curves[k].YMax = c.yMax;
    }
    set.PlotRect[0] = 230, set.PlotRect[1] = 733, set.PlotRect[2] = 5, set.PlotRect[3] = 492;
    RecordingCanvas canvas(743, 502);
    const GraphFigurePlace place = DrawGraphFrame(set, 4, canvas);
    ASSERT_FALSE(place.axisLabels.empty());
    const std::vector<velt_test::TextBox> frame = velt_test::TextBoxes(canvas);
    canvas.ClearCalls();
    std::vector<CanvasRect> taken = place.axisLabels;
    const Graf& g = set.Curves[0];
    const int zero = static_cast<int>(g.OriginY - g.OffsetY * g.ScaleY);
    for (int k = 0; k < 3; ++k) DrawLevelLabel(canvas, set.PlotRect[0], zero, "ES-" + std::to_string(k + 1), taken);
    const std::vector<velt_test::TextBox> labels = velt_test::TextBoxes(canvas);
    ASSERT_EQ(labels.size(), 3u);
    const auto apart = [](const CanvasRect& a, const CanvasRect& b) {
      return !(a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom);
    };
    for (std::size_t i = 0; i < labels.size(); ++i) {
      for (std::size_t j = 0; j < i; ++j)
        EXPECT_TRUE(apart(labels[i].box, labels[j].box)) << labels[i].text << " over " << labels[j].text;
      for (const velt_test::TextBox& text : frame) {
        // The axis numbers, without the blanks that pad them.
        const std::size_t first = text.text.find_first_not_of(' ');
        if (first == std::string::npos) continue;
        char* end = nullptr;
        std::strtod(text.text.c_str() + first, &end);
        if (*end != '\0') continue;
        CanvasRect number = text.box;
        number.left += RecordingCanvas::kCharWidth * static_cast<int>(first);
        EXPECT_TRUE(apart(labels[i].box, number)) << labels[i].text << " over " << text.text;
      }
    }
  }
}

}  // namespace

// The kinematic result of the parametric analysis on the example four-bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "analysis/calc/variant_result.h"
#include "engine/solve_context.h"
#include "graphs/calc/graph_kinds.h"
#include "model/folder_copy.h"
#include "model/model_document.h"
#include "model/series.h"
#include "model/text_utils.h"
#include "model/units.h"
#include "platform/recording_canvas.h"
#include "tests/graphs/graph_fixture.h"
#include "tests/support/recording_calls.h"
#include "tests/support/temp_folder.h"
#include "texts/lang_text.h"

namespace {

using graph_test::FourBar;
using graph_test::kCoupler;
using graph_test::kCrank;
using graph_test::kFourBarPositions;
using graph_test::kRocker;
using graph_test::PutConstantMoment;
using graph_test::PutTimeTable;
using graph_test::SetCurve;
using graph_test::UnevenTimes;

struct VariantFixture {
  FourBar fb;
  AnalysisData data;
  AnalysisDrawState state;
  RecordingCanvas canvas{900, 600};
  double length = 0;

  VariantFixture() {
    OpenAnalysisData(*fb.doc, data);
    Analyz_Par& rec = data.Current();
    rec.Kind = AnalysisValueR;
    rec.VarVector = kCoupler;
    rec.Series.DisplayOption = 0;  // kinematics
    SetCurve(rec.Graph.Curves[0], CurveCodePosition, 0, kRocker, CurveCodeParameter, 1, kRocker);
    length = fb.doc->VectorTable()[kCoupler].Value[0];
    // Three variants, at positions 0, 10 and 36.
    SeriesStore& store = data.Store();
    EXPECT_TRUE(ArgRecWrite(store, rec.Series, SeriesOpBlank, 0, kFourBarPositions));
    const std::pair<int, double> keys[] = {{0, length}, {10, 1.05 * length}, {36, 0.95 * length}};
    for (auto [pos, value] : keys) {
      rec.Series.Curve.CurDefined = 1;
      rec.Series.Curve.CurY = value;
      EXPECT_TRUE(ArgRecWrite(store, rec.Series, SeriesOpPut, pos, kFourBarPositions));
    }
    EXPECT_TRUE(ArgRecFill(store, rec.Series, kFourBarPositions));
  }
  ~VariantFixture() { CloseAnalysisData(data); }

  // The dynamic result under a constant moment on the crank: the record's first curve the
  // reduced moment on the rocker.
  Analyz_Par& Dynamic() {
    PutConstantMoment(fb, 40);
    Analyz_Par& rec = data.Current();
    rec.Series.DisplayOption = 1;
    SetCurve(rec.Graph.Curves[0], CurveCodePosition, 0, kRocker, ReducedLoad, 1, kRocker);
    return rec;
  }

  // A drawing on a copy of the model, as the window draws.
  bool Draw(int mode, const AnalysisRunHooks* hooks = nullptr) {
    const std::unique_ptr<ModelDocument> copy = CopyModelDocument(*fb.doc);
    SolveContext ctx(*copy);
    return DrawAnalysisResultView(
        {.doc = *copy, .ctx = ctx, .data = data, .state = state, .mode = mode, .hooks = hooks},
        AnalysisAreaOf(0, 900, 600, 600), canvas);
  }
  // The current record's variants: its key records at these positions, with these values.
  void PutVariants(const std::vector<std::pair<int, double>>& keys) {
    Analyz_Par& rec = data.Current();
    SeriesStore& store = data.Store();
    ASSERT_TRUE(ArgRecWrite(store, rec.Series, SeriesOpBlank, 0, kFourBarPositions));
    for (auto [pos, value] : keys) {
      rec.Series.Curve.CurDefined = 1;
      rec.Series.Curve.CurY = value;
      ASSERT_TRUE(ArgRecWrite(store, rec.Series, SeriesOpPut, pos, kFourBarPositions));
    }
    ASSERT_TRUE(ArgRecFill(store, rec.Series, kFourBarPositions));
  }
  std::string TimeSeriesBytes() {
    std::string bytes;
    EXPECT_TRUE(fb.doc->Series().FileBytes(GetFixedText(fb.Model().TimeArg.FileName), bytes));
    return bytes;
  }
  std::vector<std::string> Labels() const { return Texts(",\"="); }
  std::vector<std::string> Texts(const std::string& part) const {
    std::vector<std::string> out;
    for (const std::string& call : canvas.Calls())
      if (call.find(part) != std::string::npos) out.push_back(call);
    return out;
  }
};

TEST(VariantResult, ThreeVariantsDrawThreeLabelledFamiliesAndLeaveTheModelAsItWas) {
  VariantFixture f;
  f.fb.Model().CurrentPosition = 5;
  auto coupler = [&] { return double{f.fb.doc->VectorTable()[kCoupler].Value[0]}; };
  const double before = coupler();
  f.Draw(0);
  const std::vector<std::string> labels = f.Labels();
  ASSERT_EQ(labels.size(), 3u);
  EXPECT_EQ(coupler(), before);
  EXPECT_EQ(f.fb.Model().CurrentPosition, 5);
  EXPECT_EQ(f.state.DrawnPos, 0);
  // A second drawing, in the run window's mode, leaves the model as it found it too.
  f.canvas.ClearCalls();
  f.Draw(1);
  EXPECT_EQ(coupler(), before);
  EXPECT_EQ(f.fb.Model().CurrentPosition, 5);
}

// A recording canvas whose texts are as wide as their font is large (a character of a
// 10-point font 10 pixels) with 3 pixels of side bearings for each text written, as a real
// font's runs have, which keeps the boxes of its texts and its lines in order.
class SizedTextCanvas : public RecordingCanvas {
 public:
  using RecordingCanvas::RecordingCanvas;
  struct Mark {
    char kind;  // 'M' move, 'L' line, 'F' fill, 'T' text
    int x, y, right;
  };
  int TextWidth(const std::string& text) override {
    return text.empty() ? 0 : std::max(FontSize(), 1) * int(RecordingCanvas::TextWidth(text) / kCharWidth) + 3;
  }
  void MoveTo(int x, int y) override {
    marks.push_back({'M', x, y, x});
    RecordingCanvas::MoveTo(x, y);
  }
  void LineTo(int x, int y) override {
    marks.push_back({'L', x, y, x});
    RecordingCanvas::LineTo(x, y);
  }
  void FillRect(const CanvasRect& r) override {
    marks.push_back({'F', r.left, r.top, r.right});
    RecordingCanvas::FillRect(r);
  }
  void TextOut(int x, int y, const std::string& text) override {
    marks.push_back({'T', x, y, x + TextWidth(text)});
    RecordingCanvas::TextOut(x, y, text);
  }
  std::vector<Mark> marks;
};

// A variant labelled at the last positions has its label left of its point, the leader
// running from the shelf's right end up to the point: the label's texts, in their own sizes,
// end before the leader starts, so it runs through none of them.
TEST(VariantResult, ALabelLeftOfItsPointEndsBeforeItsLeader) {
  VariantFixture f;
  SizedTextCanvas canvas{900, 600};
  canvas.SetFontSize(8);
  {
    const std::unique_ptr<ModelDocument> copy = CopyModelDocument(*f.fb.doc);
    SolveContext ctx(*copy);
    ASSERT_TRUE(DrawAnalysisResultView({.doc = *copy, .ctx = ctx, .data = f.data, .state = f.state, .mode = 0},
                                       AnalysisAreaOf(0, 900, 600, 600), canvas));
  }
  // A label: the shelf's box filled, the leader from the point to the shelf's end and along
  // the shelf, then its texts.
  const auto& m = canvas.marks;
  int leftward = 0;
  for (std::size_t k = 0; k + 3 < m.size(); ++k) {
    if (m[k].kind != 'F' || m[k + 1].kind != 'M' || m[k + 2].kind != 'L' || m[k + 3].kind != 'L') continue;
    const int point = m[k + 1].x, shelfEnd = m[k + 2].x, shelfStart = m[k + 3].x;
    if (shelfStart >= shelfEnd || shelfEnd >= point) continue;  // a shelf to the right
    ++leftward;
    int texts = 0;
    for (std::size_t t = k + 4; t < m.size() && m[t].kind == 'T'; ++t, ++texts) {
      EXPECT_GE(m[t].x, shelfStart) << "text " << texts << " of the label at x " << point;
      EXPECT_LE(m[t].right, shelfEnd) << "text " << texts << " of the label at x " << point;
    }
    EXPECT_EQ(texts, 3) << "the symbol, the vector's number and the value";
  }
  EXPECT_GE(leftward, 1) << "the variant at the last position is labelled on the left";
}

// On an uneven time table every variant's points of a curve of the time are the table's
// times, from t(0) at position 0: no two points fall together.
TEST(VariantResult, PointsOfTheTimeAreThoseOfTheTimeTableFromTheFirstPosition) {
  VariantFixture f;
  const std::vector<double> t = UnevenTimes(0.25);
  PutTimeTable(f.fb, t);
  SetCurve(f.data.Current().Graph.Curves[0], CurveCodePosition, 0, kRocker, CurveCodeTime, 0, kRocker);
  f.Draw(0);
  ASSERT_EQ(f.state.Drawn.size(), 3u);
  const double unit = TimeUnitFactor(f.fb.Model().Units);
  for (const VariantPoints& v : f.state.Drawn) {
    ASSERT_EQ(v.Y.size(), t.size());
    for (std::size_t k = 0; k < t.size(); ++k)
      EXPECT_EQ(v.Y[k][0], unit * t[k]) << "variant " << v.SeriesPosition << ", position " << k;
  }
}

TEST(VariantResult, TheDynamicResultDrawsTheEqualAreasLinesOfTheCurvesChosen) {
  struct Case {
    const char* what;
    bool show;
    int curve;
    int lines;
  } cases[] = {
      {"every curve", true, 0, 3 * 2}, {"the second curve", true, 2, 3},
      {"graph number 0", true, -1, 0}, {"a number above the curve count", true, 7, 0},
      {"lines off", false, 0, 0},
  };
  for (const Case& c : cases) {
    VariantFixture f;
    Analyz_Par& rec = f.Dynamic();
    rec.Graph.CurveCount = 2;
    SetCurve(rec.Graph.Curves[1], CurveCodePosition, 0, kCrank, ReducedLoad, 1, kCrank);
    f.state.ShowEqualAreas = c.show;
    f.state.EqualAreasCurve = c.curve;
    f.fb.Model().CurrentPosition = 4;
    f.Draw(0);
    EXPECT_EQ(static_cast<int>(f.Texts(",\"ES-").size()), c.lines) << c.what;
    EXPECT_EQ(f.Labels().size(), 3u * 2) << c.what;  // every variant labelled on both curves
    ASSERT_EQ(f.state.Drawn.size(), 3u) << c.what;
    EXPECT_EQ(f.fb.Model().CurrentPosition, 4) << c.what;
    // The analysis's own reduced-loads set took the record's curves, against the position.
    const Pr_n_i& L = f.state.ReducedLoads;
    EXPECT_EQ(L.CurveCount, 2) << c.what;
    EXPECT_EQ(L.Curves[0].YVector, kRocker) << c.what;
    EXPECT_EQ(L.Curves[1].XCode, CurveCodePosition) << c.what;
  }
}

// The four-bar's contour started at the end of its own crank, which the moment loads: nothing
// places the contour, and every variant's reduced loads would miss the moment. The dynamic
// result draws none of their points, axes, labels or equal-areas lines, and the foot of its
// frame names the contour and why. Placed, it draws them all and says nothing of the kind.
TEST(VariantResult, TheDynamicResultOfReducedLoadsThatMissAContoursLoadsDrawsNoneAndSaysSo) {
  for (const bool declined : {false, true}) {
    SCOPED_TRACE(declined ? "declined" : "placed");
    VariantFixture f;
    f.Dynamic();
    MODEL& m = f.fb.Model();
    const int c = m.ContourOrder[0];
    if (declined) m.Contours[c].StartMode = 1, m.Contours[c].StartVector = m.Contours[c].Vectors[0];
    f.Draw(0);
    const std::string named = ",\"" + LangText(0, 3804) + " " + std::to_string(c) + ": ";
    // The frame is drawn again for each variant, over the one before.
    EXPECT_EQ(f.Texts(named).size(), declined ? 3u : 0u);
    EXPECT_EQ(f.Labels().size(), declined ? 0u : 3u);
    EXPECT_EQ(f.Texts(",\"ES-").size(), declined ? 0u : 3u);
    EXPECT_EQ(f.state.AxisLabels.empty(), declined);
    ASSERT_EQ(f.state.Drawn.size(), 3u);
    for (const VariantPoints& v : f.state.Drawn) EXPECT_EQ(v.X.empty(), declined);
  }
}

// Each variant writes its line of sums over the line the variant before wrote on the same row:
// the row is cleared first, from where the lines may start to the plot's right edge, so that
// no end of a longer line is left after a shorter one.
TEST(VariantResult, ALineOfSumsLeavesNothingOfTheLineBefore) {
  VariantFixture f;
  f.Dynamic().Graph.CurveCount = 1;
  f.state.ShowEqualAreas = true;
  f.Draw(0);
  const std::vector<std::string>& calls = f.canvas.Calls();
  int lines = 0, row = -1, before = -1;  // the row of the lines and where the last one ended
  for (std::size_t k = 0; k < calls.size(); ++k) {
    int x = 0, y = 0;
    char head[8] = {};
    if (std::sscanf(calls[k].c_str(), "TextOut(%d,%d,\"%4[^=]", &x, &y, head) != 3 || std::string(head) != "ES1")
      continue;
    ++lines;
    const std::string text = calls[k].substr(calls[k].find('"') + 1);
    const int end = x + RecordingCanvas::kCharWidth * int(text.size() - 2);
    if (row >= 0) {
      EXPECT_EQ(y, row);
    }
    row = y;
    int l = 0, t = 0, r = 0, b = 0;
    ASSERT_GT(k, 0u);
    ASSERT_EQ(std::sscanf(calls[k - 1].c_str(), "FillRect(%d,%d,%d,%d)", &l, &t, &r, &b), 4) << calls[k - 1];
    EXPECT_LE(l, x);
    EXPECT_GE(r, std::max(end, before)) << "line " << lines;
    EXPECT_LE(t, y);
    before = end;
  }
  EXPECT_EQ(lines, 3) << "a line for each variant";
}

// At the window's opening size the plot is narrow: the line of sums of each equal-areas line is
// wrapped at a field onto the rows below, whole within the plot, and neither a variant's label
// nor a line's label lies on an axis number.
TEST(VariantResult, TheLabelsOfANarrowResultLieWithinItAndOffTheAxisNumbers) {
  for (const int curves : {1, 2}) {
    SCOPED_TRACE(std::to_string(curves) + " curves");
    VariantFixture f;
    Analyz_Par& rec = f.Dynamic();
    rec.Graph.CurveCount = curves;
    SetCurve(rec.Graph.Curves[1], CurveCodePosition, 0, kCrank, ReducedLoad, 1, kCrank);
    f.state.ShowEqualAreas = true;
    const AnalysisArea area = AnalysisAreaOf(560, 900, 600, 600);
    {
      const std::unique_ptr<ModelDocument> copy = CopyModelDocument(*f.fb.doc);
      SolveContext ctx(*copy);
      ASSERT_TRUE(DrawAnalysisResultView(
          {.doc = *copy, .ctx = ctx, .data = f.data, .state = f.state, .mode = 0, .hooks = nullptr}, area, f.canvas));
    }
    ASSERT_FALSE(f.state.AxisLabels.empty());
    const CanvasRect& plot = area.Dynamic;
    int sums = 0, labels = 0;
    for (const velt_test::TextBox& t : velt_test::TextBoxes(f.canvas)) {
      const bool sumsLine = t.text.find("A(") != std::string::npos || t.text.find("Max=") != std::string::npos ||
                            t.text.rfind("ES1=", 0) == 0 || t.text.rfind("ES2=", 0) == 0;
      if (sumsLine) {
        ++sums;
        EXPECT_TRUE(t.box.left >= plot.left && t.box.right <= plot.right) << t.text << " at " << t.box.left;
      }
      if (t.text.rfind("ES-", 0) != 0 && t.text.rfind("=", 0) != 0) continue;
      ++labels;
      for (const CanvasRect& n : f.state.AxisLabels)
        EXPECT_FALSE(t.box.left < n.right && n.left < t.box.right && t.box.top < n.bottom && n.top < t.box.bottom)
            << "\"" << t.text << "\" at " << t.box.left << ", " << t.box.top << " on an axis number";
    }
    EXPECT_GT(sums, 3 * curves) << "the lines of sums wrap";
    EXPECT_GT(labels, 0);
  }
}

TEST(VariantResult, APlaybackPositionOfTheDynamicResultLeavesTheModelAsItWas) {
  VariantFixture f;
  f.Dynamic();
  const double length = f.fb.doc->VectorTable()[kCoupler].Value[0];
  for (int position : {0, 9}) {
    f.fb.Model().CurrentPosition = position;
    f.Draw(1);
    EXPECT_EQ(f.fb.Model().CurrentPosition, position);
    EXPECT_EQ(+f.fb.doc->VectorTable()[kCoupler].Value[0], length);
    // One point per variant, at the position played.
    ASSERT_EQ(f.state.Drawn.size(), 3u);
    for (const VariantPoints& v : f.state.Drawn) EXPECT_EQ(v.X, std::vector<int>{position});
  }
}

TEST(VariantResult, TheMomentOfAConstantDriveReducedToTheCrankHasItsOwnEqualAreasLevel) {
  // A constant moment reduced to its own link is the moment at every position: its equal-areas
  // level is the moment itself, whatever the coupler.
  VariantFixture f;
  const double moment = 40;
  PutConstantMoment(f.fb, moment);
  Analyz_Par& rec = f.data.Current();
  rec.Series.DisplayOption = 1;
  rec.Graph.CurveCount = 1;
  SetCurve(rec.Graph.Curves[0], CurveCodePosition, 0, kCrank, ReducedLoad, 1, kCrank);
  f.Draw(0);
  const std::vector<std::string> lines = f.Texts(",\"ES1=");
  ASSERT_EQ(lines.size(), 3u);
  const std::string want = "ES1=" + FormatG(moment * MomentUnitFactor(f.fb.Model().Units)) + ";";
  for (const std::string& line : lines) EXPECT_NE(line.find(want), std::string::npos) << line << " wants " << want;
}

// Each variant of the cycle time rewrites the time series: the run does so in a copy of the
// model folder held in memory, so at no moment of the run, whether it ends or is stopped in
// between, does the folder differ from what it held, and the variants still draw their own
// times.
TEST(VariantResult, TheVariantsOfTheCycleTimeNeverReachTheModelFolder) {
  // The folder is read at the stop request in the second variant's cycle, which stops the run
  // or not.
  constexpr int kSecondVariant = 37 + 10;
  struct Case {
    const char* what;
    int display;  // 0 kinematic result, 1 dynamic result
    bool stop;
  } cases[] = {
      {"kinematic result", 0, false},
      {"kinematic result stopped in the second variant", 0, true},
      {"dynamic result", 1, false},
      {"dynamic result stopped in the second variant", 1, true},
  };
  for (const Case& c : cases) {
    VariantFixture f;
    PutConstantMoment(f.fb, 40);
    Analyz_Par& rec = f.data.Current();
    rec.Kind = AnalysisCycleTime;
    rec.Series.DisplayOption = c.display;
    const double cycles[] = {2.0, 3.0, 4.0};
    f.PutVariants({{0, cycles[0]}, {10, cycles[1]}, {36, cycles[2]}});
    if (c.display == 0)
      SetCurve(rec.Graph.Curves[0], CurveCodePosition, 0, kRocker, CurveCodeTime, 0, kRocker);
    else
      SetCurve(rec.Graph.Curves[0], CurveCodePosition, 0, kCrank, ReducedLoad, 1, kCrank);
    const std::filesystem::path folder = f.fb.doc->Folder();
    const velt_test::FileListing before = velt_test::ReadFolderTree(folder);
    const Graf timePoint = f.fb.Model().TimeArg.Curve;
    const int forceCount = f.fb.Model().Loads.ForceCount;
    int asked = 0;
    bool sameMidway = false;
    AnalysisRunHooks hooks;
    hooks.Stop = [&] {
      if (++asked != kSecondVariant) return false;
      sameMidway = velt_test::ReadFolderTree(folder) == before;
      return c.stop;
    };
    EXPECT_EQ(f.Draw(0, &hooks), !c.stop) << c.what;
    EXPECT_GE(asked, kSecondVariant) << c.what;
    EXPECT_TRUE(sameMidway) << c.what;
    EXPECT_TRUE(velt_test::ReadFolderTree(folder) == before) << c.what;
    EXPECT_EQ(std::memcmp(&f.fb.Model().TimeArg.Curve, &timePoint, sizeof timePoint), 0) << c.what;
    EXPECT_EQ(f.fb.Model().Loads.ForceCount, forceCount) << c.what;
    if (c.display != 0 || c.stop) continue;
    // Each variant's points of the time are its own cycle's even times.
    ASSERT_EQ(f.state.Drawn.size(), 3u) << c.what;
    const double unit = TimeUnitFactor(f.fb.Model().Units);
    for (std::size_t v = 0; v < 3; ++v) {
      const VariantPoints& drawn = f.state.Drawn[v];
      EXPECT_EQ(drawn.Value, cycles[v]);
      ASSERT_EQ(drawn.Y.size(), std::size_t{kFourBarPositions});
      for (int k = 0; k < kFourBarPositions; ++k)
        EXPECT_NEAR(drawn.Y[static_cast<std::size_t>(k)][0], unit * cycles[v] * k / 36, 1e-9 * unit)
            << "variant " << v << ", position " << k;
    }
  }
}

// A model opened read-only keeps its files in the document's store: the run computes from what
// the store holds, not from the disk, and changes neither.
TEST(VariantResult, TheRunOfAModelHeldInMemoryReadsTheMemoryAndChangesNothing) {
  VariantFixture f;
  const std::filesystem::path folder = f.fb.doc->Folder();
  const velt_test::FileListing disk = velt_test::ReadFolderTree(folder);
  f.fb.doc->Series().HoldInMemory(folder);
  const std::vector<double> t = UnevenTimes(0.25);
  PutTimeTable(f.fb, t);  // in memory only
  const std::string held = f.TimeSeriesBytes();
  SetCurve(f.data.Current().Graph.Curves[0], CurveCodePosition, 0, kRocker, CurveCodeTime, 0, kRocker);
  EXPECT_TRUE(f.Draw(0));
  ASSERT_EQ(f.state.Drawn.size(), 3u);
  const double unit = TimeUnitFactor(f.fb.Model().Units);
  for (const VariantPoints& v : f.state.Drawn) {
    ASSERT_EQ(v.Y.size(), t.size());
    for (std::size_t k = 0; k < t.size(); ++k) EXPECT_EQ(v.Y[k][0], unit * t[k]) << "position " << k;
  }
  EXPECT_EQ(f.TimeSeriesBytes(), held);
  EXPECT_TRUE(velt_test::ReadFolderTree(folder) == disk);
}

TEST(VariantResult, ARecordWithAVectorOutsideTheTableDrawsNothingAndChangesNothing) {
  VariantFixture f;
  f.data.Current().VarVector = 777;
  const std::vector<Vector> before(f.fb.doc->VectorTable(), f.fb.doc->VectorTable() + kVectorTableSize);
  f.Draw(0);
  EXPECT_TRUE(f.canvas.Calls().empty());
  EXPECT_EQ(std::memcmp(before.data(), f.fb.doc->VectorTable(), sizeof(Vector) * kVectorTableSize), 0);
}

}  // namespace

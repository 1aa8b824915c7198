// The kinematic result of the parametric analysis on the example four-bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "analysis/variant_result.h"
#include "engine/solve_context.h"
#include "model/series.h"
#include "platform/recording_canvas.h"
#include "tests/graphs/graph_fixture.h"

namespace {

using namespace graph_test;

struct VariantFixture {
  FourBar fb;
  SolveContext ctx{*fb.doc};
  AnalysisData data;
  AnalysisDrawState state;
  RecordingCanvas canvas{900, 600};
  double length = 0;

  VariantFixture() {
    OpenAnalysisData(*fb.doc, data);
    Analyz_Par& rec = data.Current();
    rec.Kind = AnalyzValueR;
    rec.VarVector = kCoupler;
    rec.Series.DisplayOption = 0;  // kinematics
    SetCurve(rec.Graph.Curves[0], GrafCodePosition, 0, kRocker, GrafCodeParameter, 1, kRocker);
    length = fb.doc->VectorTable()[kCoupler].Value[0];
    // Three variants, at positions 0, 10 and 36.
    SeriesStore& store = fb.doc->Series();
    EXPECT_TRUE(ArgRecWrite(store, rec.Series, SeriesOpBlank, 0, kFourBarPositions));
    const std::pair<int, double> keys[] = {{0, length}, {10, 1.05 * length}, {36, 0.95 * length}};
    for (auto [pos, value] : keys) {
      rec.Series.Curve.CurDefined = 1;
      rec.Series.Curve.CurY = value;
      EXPECT_TRUE(ArgRecWrite(store, rec.Series, SeriesOpPut, pos, kFourBarPositions));
    }
    EXPECT_TRUE(ArgRecFill(store, rec.Series, kFourBarPositions));
  }
  ~VariantFixture() { CloseAnalysisData(fb.doc->Series(), data); }

  void Draw(int mode) {
    DrawAnalysisResultView(*fb.doc, ctx, data, state, mode, CanvasRect{0, 0, 900, 600}, CanvasRect{5, 5, 890, 590},
                           canvas);
  }
  std::vector<std::string> Labels() const {
    std::vector<std::string> out;
    for (const std::string& call : canvas.Calls())
      if (call.find(",\"=") != std::string::npos) out.push_back(call);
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

TEST(VariantResult, ARecordWithAVectorOutsideTheTableDrawsNothingAndChangesNothing) {
  VariantFixture f;
  f.data.Current().VarVector = 777;
  const std::vector<Vector> before(f.fb.doc->VectorTable(), f.fb.doc->VectorTable() + VectorTableSize);
  f.Draw(0);
  EXPECT_TRUE(f.canvas.Calls().empty());
  EXPECT_EQ(std::memcmp(before.data(), f.fb.doc->VectorTable(), sizeof(Vector) * VectorTableSize), 0);
}

}  // namespace

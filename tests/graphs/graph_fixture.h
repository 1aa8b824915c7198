#pragma once
// The example four-bar opened the way a user opens it, for the tests of the graph passes and
// the graph windows: crank 1 (driven through one turn in 36 steps), coupler 2, rocker 3,
// frame 4; 37 positions over one second.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/cp1251.h"
#include "model/model_document.h"
#include "model/model_folder.h"
#include "model/series.h"
#include "tests/support/model_state.h"
#include "tests/support/temp_folder.h"

namespace graph_test {

constexpr int kFourBarPositions = 37;
constexpr int kCrank = 1, kCoupler = 2, kRocker = 3;

// A copy of examples/four_bar in a temporary folder, opened into a document.
struct FourBar {
  velt_test::TempFolder scope{"velt_graphs"};
  velt_test::RecordingUi ui;
  std::unique_ptr<ModelDocument> doc = velt_test::NewDocument(&ui);

  FourBar() {
    const std::filesystem::path copy = scope.path() / "four_bar";
    std::error_code ec;
    std::filesystem::copy(std::filesystem::path(VELT_SOURCE_DIR) / "examples" / "four_bar", copy,
                          std::filesystem::copy_options::recursive, ec);
    EXPECT_FALSE(ec) << ec.message();
    std::string error;
    EXPECT_TRUE(velt_test::OpenModel(*doc, copy.string(), &error)) << error;
    EXPECT_EQ(doc->Model.PositionCount, kFourBarPositions);
  }
  MODEL& Model() { return doc->Model; }
};

// Points a curve's axes at (code, component, vector) each.
inline void SetCurve(Graf& g, int xCode, int xComponent, int xVector, int yCode, int yComponent, int yVector) {
  g.XCode = xCode, g.XComponent = xComponent, g.XVector = xVector;
  g.YCode = yCode, g.YComponent = yComponent, g.YVector = yVector;
  g.Hidden = 0;
}

// Rewrites the model's time series with `times` as the key record of every position.
inline void PutTimeTable(FourBar& fb, const std::vector<double>& times) {
  SeriesStore& store = fb.doc->Series();
  MODEL& m = fb.Model();
  ASSERT_TRUE(ArgRecOpen(store, m.TimeArg, SeriesReadWrite));
  for (std::size_t i = 0; i < times.size(); ++i) {
    m.TimeArg.Curve.CurDefined = 1;
    m.TimeArg.Curve.CurY = times[i];
    ASSERT_TRUE(ArgRecWrite(store, m.TimeArg, SeriesOpPut, static_cast<int>(i), m.PositionCount));
  }
  ASSERT_TRUE(ArgRecOpen(store, m.TimeArg, SeriesClose));
}

// An uneven time table of the four-bar's positions: t(k) = start + k^2 / 36^2 seconds.
inline std::vector<double> UnevenTimes(double start) {
  std::vector<double> t(kFourBarPositions);
  for (int k = 0; k < kFourBarPositions; ++k) t[static_cast<std::size_t>(k)] = start + k * k / 1296.0;
  return t;
}

// A moment on the crank, value(i) at position i, written as the series of moment 0 of the model.
inline void PutMoment(FourBar& fb, const std::function<double(int)>& value) {
  MODEL& m = fb.Model();
  Moment& mo = m.Loads.Moments[0];
  m.Loads.MomentCount = 1;
  m.Loads.ForceCount = 0;
  mo.ApplVector = kCrank;
  SeriesStore& store = fb.doc->Series();
  const std::string path = (fb.scope.path() / "four_bar" / "m0.ser").string();
  SetFixedText(mo.FileName, sizeof mo.FileName, path);
  ASSERT_TRUE(ArgRecOpen(store, mo, SeriesCreate));
  for (int i = 0; i < m.PositionCount; ++i) {
    mo.Curve.CurDefined = 1;
    mo.Curve.CurY = value(i);
    ASSERT_TRUE(ArgRecWrite(store, mo, SeriesOpPut, i, m.PositionCount));
  }
  ArgRecOpen(store, mo, SeriesClose);
}

// A constant moment on the crank, written as the series of moment 0 of the model.
inline void PutConstantMoment(FourBar& fb, double value) {
  PutMoment(fb, [value](int) { return value; });
}

}  // namespace graph_test

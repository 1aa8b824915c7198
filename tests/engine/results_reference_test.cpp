// The tracks' walk in double against the walk in extended precision, over whole cycles: the
// example folders, a model of 49 four-bar contours on one crank, and 25 contours started one
// from another. The tracks compose their points in double, the loads in extended precision.
// Every vector end, every contour start and a point offset from every vector of the double
// walk lie within 1e-15 (|value| + scale) of the extended walk's, the scale being the largest
// magnitude positions (velocities, accelerations) take over the cycle, where each contour is
// walked from a fixed start. The rounding of a sum grows with its number of terms: where 25
// contours start one from another, up to 91 vectors make one sum and the bound is three times
// that.
//
// The solver's results themselves are kept as the text report's tables in
// tests/reports/results (tests/reports/example_results_test.cpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/point_motion.h"
#include "engine/solve_context.h"
#include "engine/solve_position.h"
#include "model/model_document.h"
#include "model/model_folder.h"
#include "model/pi.h"
#include "model/series.h"
#include "tests/engine/engine_test_support.h"
#include "tests/support/model_state.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

using enginetest::Mechanism;
using enginetest::MemorySeriesScope;

// The values of one walk: `stride` values per stored position, position after position,
// and the kind of quantity of each value of a position: a value's scale is the largest
// magnitude its kind takes in the case.
struct Case {
  std::string name;
  int stride = 0;
  std::vector<double> values;
  std::vector<int> kinds;
};

// Kinds of the walk's values: positions 0, velocities 1, accelerations 2.
enum Kind { kPosition, kVelocity, kAcceleration };

// One stored position of a case.
struct Row {
  std::vector<double> values;
  std::vector<int> kinds;
  void Put(double x, int kind) {
    values.push_back(x);
    kinds.push_back(kind);
  }
  void Into(Case& c) const {
    c.stride = int(values.size());
    c.kinds = kinds;
    c.values.insert(c.values.end(), values.begin(), values.end());
  }
};

// An example folder opened from a copy, handed to `use` with a run of it.
void WithExample(const std::string& name, const std::function<void(SolveContext&, MODEL&, Vector*)>& use) {
  velt_test::TempFolder temp("velt_reference");
  const char* old = std::getenv("VELT_HOME");
  const std::string oldHome = old ? old : "";
  fs::create_directories(temp.path() / "home");
  setenv("VELT_HOME", (temp.path() / "home").c_str(), 1);
  {
    // The folder keeps the model's name.
    const fs::path copy = temp.path() / name;
    fs::copy(fs::path(VELT_SOURCE_DIR) / "examples" / name, copy, fs::copy_options::recursive);
    velt_test::RecordingUi ui;
    auto doc = velt_test::NewDocument(&ui);
    std::string error;
    EXPECT_TRUE(velt_test::OpenModel(*doc, copy.string(), &error)) << error;
    EXPECT_TRUE(FillModelSeries(doc->Series(), doc->Model));
    SolveContext ctx(*doc);
    use(ctx, doc->Model, doc->VectorTable());
  }
  if (old)
    setenv("VELT_HOME", oldHome.c_str(), 1);
  else
    unsetenv("VELT_HOME");
}

// Contours 1..n of four-bars on the driven crank (vector 1): contour i holds the crank, its
// coupler 3i-1, its rocker 3i and its ground 3i+1, in alternating assembly variants.
void BuildCrankContours(Mechanism& m, int n) {
  const double w = kTwoPi / 0.05;
  m.SetVector(1, 1.0, 0.3);
  m.AddArg(1, 1, [w](double t) { return 0.3 + w * t; });
  m.AddArg(1, 4, [w](double) { return w; });
  m.AddArg(1, 7, [](double) { return 0.0; });
  for (int i = 1; i <= n; ++i) {
    const double s = 1.0 + 0.01 * i;
    const int coupler = 3 * i - 1, rocker = 3 * i, ground = 3 * i + 1;
    m.SetVector(coupler, 3.5 * s, 1.0);
    m.SetVector(rocker, 3.0 * s, -1.5);
    m.SetVector(ground, 4.0 * s, kPi);
    m.AddContour(i, {1, coupler, rocker, ground}, coupler, 1, rocker, 1, 4, 1 + (i % 2));
  }
}

// The largest difference of a case from the reference: relative to the value itself (values
// at least a millionth of their kind's scale), and against the bound
// 1e-15 (|value| + its kind's scale).
struct Difference {
  double relative = 0, ofBound = 0;
  std::string where;
};

Difference Compare(const Case& got, const Case& want) {
  Difference d;
  const std::size_t rows = want.values.size() / want.stride;
  std::vector<double> scale;
  for (std::size_t r = 0; r < rows; ++r)
    for (int i = 0; i < want.stride; ++i) {
      const int kind = want.kinds[i];
      if (kind >= int(scale.size())) scale.resize(kind + 1, 0.0);
      scale[kind] = std::max(scale[kind], std::fabs(want.values[r * want.stride + i]));
    }
  for (std::size_t r = 0; r < rows; ++r)
    for (int i = 0; i < want.stride; ++i) {
      const double a = got.values[r * want.stride + i], b = want.values[r * want.stride + i];
      const int kind = want.kinds[i];
      const double diff = std::fabs(a - b);
      const std::string where =
          "value " + std::to_string(i) + " (kind " + std::to_string(kind) + ") at stored position " + std::to_string(r);
      if (!(diff == 0 || std::isfinite(diff))) {
        d.ofBound = INFINITY;
        d.where = where;
        continue;
      }
      if (b != 0 && std::fabs(b) >= 1e-6 * scale[kind]) d.relative = std::max(d.relative, diff / std::fabs(b));
      const double bound = 1e-15 * (std::fabs(b) + scale[kind]);
      const double ofBound = bound > 0 ? diff / bound : (diff > 0 ? INFINITY : 0.0);
      if (ofBound > d.ofBound) {
        d.ofBound = ofBound;
        d.where = where;
      }
    }
  return d;
}

template <class Motion>
void PutMotion(Row& row, const Motion& m) {
  for (int j = 0; j < 3; ++j) {
    row.Put(double(m.p[j]), kPosition);
    row.Put(double(m.v[j]), kVelocity);
    row.Put(double(m.a[j]), kAcceleration);
  }
}

template <class Walk>
void PutWalk(Row& row, const Walk& w) {
  const double offset[3] = {0.3, 0.7, 0.2};
  for (int e = 0; e < int(w.Entries().size()); ++e) {
    PutMotion(row, w.End(e));
    PutMotion(row, w.Origin(e));
    PutMotion(row, w.OffsetPoint(e, offset));
  }
}

// Both walks of every `every`-th position of a cycle: {double, extended}.
std::pair<Case, Case> WalkCycle(const std::string& name, SolveContext& ctx, MODEL& model, Vector* table, int every) {
  std::pair<Case, Case> c{{name, 0, {}, {}}, {name, 0, {}, {}}};
  TrackContourWalk dbl;
  ContourWalk ext;
  for (int k = 0; k < model.PositionCount; ++k) {
    model.CurrentPosition = k;
    EXPECT_TRUE(SolvePosition(ctx, model, table)) << name << " position " << k;
    if (k % every != 0) continue;
    dbl.Build(model.Tip_Mod, model.ContourCount, model.ContourOrder, model.Contours, table, true);
    ext.Build(model.Tip_Mod, model.ContourCount, model.ContourOrder, model.Contours, table, true);
    EXPECT_EQ(dbl.Entries().size(), ext.Entries().size()) << name;
    Row a, b;
    PutWalk(a, dbl);
    PutWalk(b, ext);
    a.Into(c.first);
    b.Into(c.second);
  }
  EXPECT_TRUE(ctx.Problems.Empty()) << name << ": " << ctx.Problems.Summary(1);
  return c;
}

// Contours of a crank, a coupler, a rocker and a ground of `pieces` fixed pieces, each
// contour started from the end of the rocker of the one before: the walk composes every
// vector of the model in one chain.
void BuildStartedChain(Mechanism& m, int contours, int pieces) {
  BuildCrankContours(m, 0);
  int next = 2;
  for (int i = 1; i <= contours; ++i) {
    const double s = 1.0 + 0.01 * i;
    const int coupler = next++, rocker = next++;
    m.SetVector(coupler, 3.5 * s, 1.0);
    m.SetVector(rocker, 3.0 * s, -1.5);
    std::vector<int> vectors{1, coupler, rocker};
    for (int g = 0; g < pieces; ++g) {
      m.SetVector(next, 4.0 * s / pieces, kPi);
      vectors.push_back(next++);
    }
    CONTUR& C = m.AddContour(i, vectors, coupler, 1, rocker, 1, 4, 1 + (i % 2));
    if (i > 1) {
      C.StartMode = 1;
      C.StartVector = rocker - 2;
    }
  }
}

TEST(TrackWalk, EveryPointOfTheDoubleWalkStaysWithinRoundingOfTheExtendedWalk) {
  struct Walked {
    std::pair<Case, Case> walks;  // double, extended
    double allowed;               // of the bound
  };
  std::vector<Walked> cases;
  for (const char* name : {"four_bar", "crank_slider"})
    WithExample(name, [&](SolveContext& ctx, MODEL& model, Vector* table) {
      cases.push_back({WalkCycle(name, ctx, model, table, 1), 1.0});
    });
  {
    MemorySeriesScope series;
    Mechanism m(721, 0.05);
    BuildCrankContours(m, 49);
    cases.push_back({WalkCycle("49 contours", *m.ctx, *m.model, m.table.data(), 5), 1.0});
  }
  {
    MemorySeriesScope series;
    Mechanism m(721, 0.05);
    BuildStartedChain(m, 25, 16);
    cases.push_back({WalkCycle("25 started contours of 19", *m.ctx, *m.model, m.table.data(), 5), 3.0});
  }
  for (const Walked& c : cases) {
    const auto& [dbl, ext] = c.walks;
    SCOPED_TRACE(ext.name);
    ASSERT_EQ(dbl.values.size(), ext.values.size());
    ASSERT_FALSE(ext.values.empty());
    const Difference d = Compare(dbl, ext);
    EXPECT_LE(d.ofBound, c.allowed) << "largest difference at " << d.where;
    std::printf("%-26s largest relative difference %.3g, of the bound %.3g\n", ext.name.c_str(), d.relative, d.ofBound);
  }
}

// The bound holds a difference of one unit in the last place and catches one of 1e-13.
TEST(TrackWalk, TheBoundHoldsRoundingAndCatchesMore) {
  const Case c{"small", 3, {1.0, -2.5, 0.0, 1.0, -2.5, 1e-300, 4.0, 5.0, 6.0}, {0, 1, 2}};
  EXPECT_LE(Compare(c, c).ofBound, 0.0);
  Case moved = c;
  moved.values[7] = std::nextafter(5.0, 6.0);
  EXPECT_LE(Compare(moved, c).ofBound, 1.0);
  moved.values[7] = 5.0 * (1 + 1e-13);
  EXPECT_GT(Compare(moved, c).ofBound, 1.0);
}

}  // namespace

// The solver's results over whole cycles against a stored reference: the example folders,
// a loaded four-bar with its centres of mass, reduced loads and reactions, and a model of
// 49 four-bar contours on one crank. Every length, angle, rate and acceleration of every
// vector (and every load result) must lie within 1e-15 (|value| + scale) of the reference,
// the scale being the largest magnitude its kind of quantity takes over the cycle: a value
// formed from larger terms (or zero in exact arithmetic) carries rounding of their size.
// Finite-difference rates and accelerations divide such changes of the values by the time
// step, and are held to what that makes of them.
//
// The reference was written with the extended-precision sines, cosines and arc tangents
// the solver used before it took them in double precision; the reactions of the second
// method in it come from the solver of double-precision sines. It is written again (only
// on purpose, when results are meant to change) by the disabled test at the end:
//   VELT_REFERENCE_OUT=<file> engine_tests --gtest_also_run_disabled_tests
//       --gtest_filter='*WriteReference*'
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/dynamics.h"
#include "engine/engine_state.h"
#include "engine/mass_centre.h"
#include "engine/reactions.h"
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

// The values of one case: `stride` values per stored position, position after position,
// and the kind of quantity of each value of a position (kept in the test, not in the file):
// a value's scale is the largest magnitude its kind takes in the case.
struct Case {
  std::string name;
  int stride = 0;
  std::vector<double> values;
  std::vector<int> kinds;
  double step = 0;  // the time step of finite-difference rates; 0 for exact rates
};

// Kinds of the vectors' values: parameter k (r, alpha, beta) as value k, rate 3 + k,
// acceleration 6 + k. The load results take kinds from kLoadKinds on.
constexpr int kAngleKind = 1;
constexpr int kLoadKinds = 9;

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

void PutVector(Row& row, const Vector& v) {
  // The packed record's doubles are copied, never bound to a reference.
  for (int k = 0; k < 3; ++k) row.Put(double{v.Value[k]}, k);
  for (int k = 0; k < 3; ++k) row.Put(double{v.Rate[k]}, 3 + k);
  for (int k = 0; k < 3; ++k) row.Put(double{v.Accel[k]}, 6 + k);
}

// Solves every position of the model in turn and keeps vectors 1..last at every
// `every`-th position.
Case SolveCycle(const std::string& name, SolveContext& ctx, MODEL& model, Vector* table, int last, int every,
                double step) {
  Case c{name, 0, {}, {}, model.DerivMethod == 0 ? step : 0.0};
  for (int k = 0; k < model.PositionCount; ++k) {
    model.CurrentPosition = k;
    EXPECT_TRUE(SolvePosition(ctx, model, table)) << name << " position " << k;
    if (k % every != 0) continue;
    Row row;
    for (int v = 1; v <= last; ++v) PutVector(row, table[v]);
    row.Into(c);
  }
  EXPECT_TRUE(ctx.Problems.Empty()) << name << ": " << ctx.Problems.Summary(1);
  return c;
}

// An example folder opened from a copy with the differentiation method `deriv`, handed to
// `use` with a run of it.
void WithExample(const std::string& name, int deriv, const std::function<void(SolveContext&, MODEL&, Vector*)>& use) {
  velt_test::TempFolder temp("velt_reference");
  const char* old = std::getenv("VELT_HOME");
  const std::string oldHome = old ? old : "";
  fs::create_directories(temp.path() / "home");
  setenv("VELT_HOME", (temp.path() / "home").c_str(), 1);
  {
    // The folder keeps the model's name.
    const fs::path copy = temp.path() / std::to_string(deriv) / name;
    fs::create_directories(copy.parent_path());
    fs::copy(fs::path(VELT_SOURCE_DIR) / "examples" / name, copy, fs::copy_options::recursive);
    velt_test::RecordingUi ui;
    auto doc = velt_test::NewDocument(&ui);
    std::string error;
    EXPECT_TRUE(velt_test::OpenModel(*doc, copy.string(), &error)) << error;
    EXPECT_TRUE(FillModelSeries(doc->Series(), doc->Model));
    doc->Model.DerivMethod = deriv;
    SolveContext ctx(*doc);
    use(ctx, doc->Model, doc->VectorTable());
  }
  if (old)
    setenv("VELT_HOME", oldHome.c_str(), 1);
  else
    unsetenv("VELT_HOME");
}

// An example folder solved over its cycle with its own rate method (exact) and with finite
// differences.
std::vector<Case> ExampleCases(const std::string& name) {
  std::vector<Case> cases;
  for (int deriv : {1, 0})
    WithExample(name, deriv, [&](SolveContext& ctx, MODEL& model, Vector* table) {
      // The examples turn their crank in 36 steps of one second.
      cases.push_back(SolveCycle(name + (deriv ? " exact" : " differences"), ctx, model, table, 4, 1, 1.0 / 36));
    });
  return cases;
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

Case ChainCase(int deriv, int every) {
  MemorySeriesScope series;
  Mechanism m(721, 0.05);
  m.model->DerivMethod = deriv;
  BuildCrankContours(m, 49);
  return SolveCycle(deriv ? "49 contours exact" : "49 contours differences", *m.ctx, *m.model, m.table.data(), 148,
                    every, 0.05 / 720);
}

// One four-bar, every vector massed, four forces and four moments (without series files:
// they keep their values): the kinematics, the centres of mass, the reduced loads and both
// reaction methods, kept at every tenth position.
Case LoadsCase() {
  MemorySeriesScope series;
  Mechanism m(721, 0.05);
  BuildCrankContours(m, 1);
  MODEL& model = *m.model;
  Vector* table = m.table.data();
  for (int v = 1; v <= 4; ++v) {
    Mass& p = table[v].MassProps;
    p.CentreCount = 1;
    p.Masses[0] = 2.0 + v;
    p.Radius[0] = 0.5 * table[v].Value[0];
    p.Angle1[0] = 0.05;
    p.Inertia[2] = p.Masses[0] * table[v].Value[0] * table[v].Value[0] / 12;
  }
  Dinam& d = model.Loads;
  d.ForceCount = d.MomentCount = kLoadRecordCount;
  const int forceOn[kLoadRecordCount] = {2, 3, 2, 3};
  const int momentOn[kLoadRecordCount] = {1, 3, 3, 2};
  for (int k = 0; k < kLoadRecordCount; ++k) {
    Force_1& f = d.Forces[k];
    f.FileName[0] = '\0';
    f.Curve.CurY = 100.0 + 10 * k;
    f.ApplVector = forceOn[k];
    f.DirVector = k % 2 ? forceOn[k] : 0;
    f.AngleA = 0.3 * k;
    f.PointR = 0.4;
    f.PointA = 0.1;
    Moment& mo = d.Moments[k];
    mo.FileName[0] = '\0';
    mo.Curve.CurY = -20.0 + 5 * k;
    mo.ApplVector = momentOn[k];
  }
  d.ReducedLoads.CurveCount = 1;
  d.ReducedLoads.Curves[0].YVector = 1;
  d.ReducedLoads.Curves[0].YComponent = 1;

  SolveContext& ctx = *m.ctx;
  const EngineState& st = ctx.State();
  Case c{"loads", 0, {}, {}, 0.0};
  for (int k = 0; k < model.PositionCount; ++k) {
    model.CurrentPosition = k;
    EXPECT_TRUE(SolvePosition(ctx, model, table)) << "position " << k;
    ComputeMassCentreKinematics(ctx, d, 1, 0, k, model.ContourCount, model.ContourOrder, model.ActiveVectorCount,
                                model.VectorList, model.Contours, model.Units, table);
    Row row;
    for (int v = 1; v <= 4; ++v)
      for (int i = 0; i < 3; ++i) {
        row.Put(st.VectorEndRates[v][i], kLoadKinds + i);
        row.Put(st.VectorEndAccelerations[v][i], kLoadKinds + 3 + i);
        row.Put(st.MassCentreVelocity[v][i], kLoadKinds + 6);
        row.Put(st.MassCentreAcceleration[v][i], kLoadKinds + 7);
      }
    for (int i = 0; i < 3; ++i) row.Put(double{d.MassCentre[i]}, kLoadKinds + 8);
    ComputeReducedLoads(ctx, d, 0, k, model.ContourCount, model.ContourOrder, model.Contours, model.Units, table);
    ComputeReactions(ctx, d, 0, k, model.ContourCount, model.ContourOrder, model.Contours, model.Units, table);
    ComputeReactionsAlt(ctx, d, 0, k, model.ContourCount, model.ContourOrder, model.Contours, model.Units, table);
    row.Put(double{d.ReducedSum1}, kLoadKinds + 9);
    row.Put(double{d.ReducedSum2}, kLoadKinds + 10);
    row.Put(double{d.ReducedSum3}, kLoadKinds + 11);
    for (int f = 0; f < kLoadRecordCount; ++f)
      for (int i = 0; i < 3; ++i) {
        row.Put(st.ForcePointVelocity[f][i], kLoadKinds + 12);
        row.Put(st.ForcePointAcceleration[f][i], kLoadKinds + 13);
      }
    for (int v = 1; v <= 4; ++v) {
      PutVector(row, table[v]);
      for (int e = 0; e < 2; ++e) {
        row.Put(double{table[v].LoadMag[e]}, kLoadKinds + 14);
        row.Put(double{table[v].LoadAlpha[e]}, kAngleKind);
        row.Put(st.ReactionComponents[v][e], kLoadKinds + 15);
        row.Put(st.AltReactions[v].Mag[e], kLoadKinds + 16);
        row.Put(st.AltReactions[v].Alpha[e], kAngleKind);
      }
    }
    if (k % 10 == 0) row.Into(c);
  }
  return c;
}

std::vector<Case> AllCases() {
  std::vector<Case> cases = ExampleCases("four_bar");
  for (Case& c : ExampleCases("crank_slider")) cases.push_back(std::move(c));
  cases.push_back(LoadsCase());
  cases.push_back(ChainCase(1, 20));
  cases.push_back(ChainCase(0, 40));
  return cases;
}

// ---- The reference file ---------------------------------------------------------------
// "VREF" and the number of cases; per case its name, its stride and its number of stored
// positions; per position a bit per value (set where the value's bits differ from those of
// the position before: always at the first) and the values whose bit is set. Little-endian.

fs::path ReferencePath() { return fs::path(VELT_SOURCE_DIR) / "tests" / "engine" / "data" / "solver_reference.bin"; }

void PutU32(std::string& out, uint32_t x) {
  for (int i = 0; i < 4; ++i) out.push_back(char((x >> (8 * i)) & 0xff));
}

std::string Encode(const std::vector<Case>& cases) {
  std::string out = "VREF";
  PutU32(out, uint32_t(cases.size()));
  for (const Case& c : cases) {
    PutU32(out, uint32_t(c.name.size()));
    out += c.name;
    const std::size_t rows = c.values.size() / c.stride;
    PutU32(out, uint32_t(c.stride));
    PutU32(out, uint32_t(rows));
    for (std::size_t r = 0; r < rows; ++r) {
      std::string mask((c.stride + 7) / 8, '\0');
      std::string changed;
      for (int i = 0; i < c.stride; ++i) {
        const double x = c.values[r * c.stride + i];
        if (r > 0 && std::memcmp(&x, &c.values[(r - 1) * c.stride + i], sizeof x) == 0) continue;
        mask[i / 8] = char(mask[i / 8] | (1 << (i % 8)));
        changed.append(reinterpret_cast<const char*>(&x), sizeof x);
      }
      out += mask + changed;
    }
  }
  return out;
}

bool Decode(const std::string& in, std::vector<Case>& cases) {
  std::size_t at = 0;
  auto u32 = [&](uint32_t& x) {
    if (at + 4 > in.size()) return false;
    x = 0;
    for (int i = 0; i < 4; ++i) x |= uint32_t(uint8_t(in[at + i])) << (8 * i);
    at += 4;
    return true;
  };
  uint32_t count;
  if (in.compare(0, 4, "VREF") != 0) return false;
  at = 4;
  if (!u32(count) || count > 100) return false;
  for (uint32_t n = 0; n < count; ++n) {
    Case c;
    uint32_t len, stride, rows;
    if (!u32(len) || at + len > in.size()) return false;
    c.name = in.substr(at, len);
    at += len;
    if (!u32(stride) || !u32(rows) || stride == 0 || uint64_t(stride) * rows > (1u << 24)) return false;
    c.stride = int(stride);
    c.values.resize(std::size_t(stride) * rows);
    for (uint32_t r = 0; r < rows; ++r) {
      const std::size_t maskAt = at;
      at += (stride + 7) / 8;
      if (at > in.size()) return false;
      for (uint32_t i = 0; i < stride; ++i) {
        double& x = c.values[std::size_t(r) * stride + i];
        if (uint8_t(in[maskAt + i / 8]) & (1 << (i % 8))) {
          if (at + 8 > in.size()) return false;
          std::memcpy(&x, in.data() + at, 8);
          at += 8;
        } else {
          if (r == 0) return false;
          x = c.values[std::size_t(r - 1) * stride + i];
        }
      }
    }
    cases.push_back(std::move(c));
  }
  return at == in.size();
}

// The largest difference of a case from its reference: relative to the value itself
// (values at least a millionth of their kind's scale), and against the bound
// 1e-15 (|value| + its kind's scale). Finite-difference rates divide the values' changes by
// the time step, so their bound also holds what a change of the values within theirs makes
// of them (twice the values' bound over the step, and so on for the accelerations).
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
      const int kind = got.kinds[i];
      if (kind >= int(scale.size())) scale.resize(kind + 1, 0.0);
      scale[kind] = std::max(scale[kind], std::fabs(want.values[r * want.stride + i]));
    }
  // The largest bound of a value of the kind, and the part of a value's bound that does
  // not grow with it.
  std::function<double(int)> largestBound, fixedBound;
  largestBound = [&](int kind) { return 2e-15 * scale[kind] + fixedBound(kind) - 1e-15 * scale[kind]; };
  fixedBound = [&](int kind) {
    double bound = 1e-15 * scale[kind];
    if (got.step > 0 && kind >= 3 && kind < kLoadKinds) bound += 2 * largestBound(kind - 3) / got.step;
    return bound;
  };
  for (std::size_t r = 0; r < rows; ++r)
    for (int i = 0; i < want.stride; ++i) {
      const double a = got.values[r * want.stride + i], b = want.values[r * want.stride + i];
      const int kind = got.kinds[i];
      const double diff = std::fabs(a - b);
      const std::string where =
          "value " + std::to_string(i) + " (kind " + std::to_string(kind) + ") at stored position " + std::to_string(r);
      if (!(diff == 0 || std::isfinite(diff))) {
        d.ofBound = INFINITY;
        d.where = where;
        continue;
      }
      if (b != 0 && std::fabs(b) >= 1e-6 * scale[kind]) d.relative = std::max(d.relative, diff / std::fabs(b));
      const double bound = 1e-15 * std::fabs(b) + fixedBound(kind);
      const double ofBound = bound > 0 ? diff / bound : (diff > 0 ? INFINITY : 0.0);
      if (ofBound > d.ofBound) {
        d.ofBound = ofBound;
        d.where = where;
      }
    }
  return d;
}

TEST(SolverReference, EveryResultOfTheCyclesStaysWithinRoundingOfTheReference) {
  std::ifstream file(ReferencePath(), std::ios::binary);
  ASSERT_TRUE(file) << ReferencePath();
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::vector<Case> want;
  ASSERT_TRUE(Decode(bytes, want)) << "the reference file is damaged";
  const std::vector<Case> got = AllCases();
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t n = 0; n < want.size(); ++n) {
    SCOPED_TRACE(want[n].name);
    ASSERT_EQ(got[n].name, want[n].name);
    ASSERT_EQ(got[n].stride, want[n].stride);
    ASSERT_EQ(got[n].values.size(), want[n].values.size());
    const Difference d = Compare(got[n], want[n]);
    EXPECT_LE(d.ofBound, 1.0) << "largest difference at " << d.where;
    std::printf("%-26s largest relative difference %.3g, of the bound %.3g\n", want[n].name.c_str(), d.relative,
                d.ofBound);
  }
}

// ---- The tracks' walk in double ---------------------------------------------------------
// The tracks compose their points in double, the loads in extended precision. Over whole
// cycles every vector end, every contour start and a point offset from every vector of the
// double walk lie within 1e-15 (|value| + scale) of the extended walk's, the scale being the
// largest magnitude positions (velocities, accelerations) take over the cycle, where each
// contour is walked from a fixed start. The rounding of a sum grows with its number of
// terms: where 25 contours start one from another, up to 91 vectors make one sum and the
// bound is three times that.

template <class Motion>
void PutMotion(Row& row, const Motion& m) {
  for (int j = 0; j < 3; ++j) {
    row.Put(double(m.p[j]), kLoadKinds);
    row.Put(double(m.v[j]), kLoadKinds + 1);
    row.Put(double(m.a[j]), kLoadKinds + 2);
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
  std::pair<Case, Case> c{{name, 0, {}, {}, 0.0}, {name, 0, {}, {}, 0.0}};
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
    WithExample(name, 1, [&](SolveContext& ctx, MODEL& model, Vector* table) {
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

TEST(SolverReference, AChangedValueIsCaughtAndTheFileRoundTrips) {
  Case c{"small", 3, {1.0, -2.5, 0.0, 1.0, -2.5, 1e-300, 4.0, 5.0, 6.0}, {0, 1, 3}, 0.0};
  std::vector<Case> back;
  ASSERT_TRUE(Decode(Encode({c}), back));
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(back[0].values, c.values);
  back[0].kinds = c.kinds;
  EXPECT_LE(Compare(back[0], c).ofBound, 0.0);
  Case moved = c;
  moved.values[7] = std::nextafter(5.0, 6.0);  // one unit in the last place: within the bound
  EXPECT_LE(Compare(moved, c).ofBound, 1.0);
  moved.values[7] = 5.0 * (1 + 1e-13);
  EXPECT_GT(Compare(moved, c).ofBound, 1.0);
  const std::string bytes = Encode({c});
  EXPECT_FALSE(Decode(bytes.substr(0, bytes.size() - 1), back));
}

TEST(SolverReference, DISABLED_WriteReference) {
  const char* out = std::getenv("VELT_REFERENCE_OUT");
  if (out == nullptr || *out == '\0') GTEST_SKIP() << "VELT_REFERENCE_OUT names the file to write";
  const std::string bytes = Encode(AllCases());
  std::ofstream file(out, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), std::streamsize(bytes.size()));
  ASSERT_TRUE(file.good());
}

}  // namespace

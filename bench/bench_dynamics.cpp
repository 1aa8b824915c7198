// Whole cycles of 721 positions with loads: planar models of N four-bar contours sharing one
// driven crank, every vector massed, four forces and four moments read from their series
// files at each position (or, for comparison, kept in memory without files). Times are
// wall-clock, file work included. Each position
// is solved, then its centre-of-mass kinematics, reduced loads and reactions are computed.
// The second reaction computation (one linear system of the whole mechanism, as the text
// report runs it after the first) is timed on its own, each position solved before it.
// Prints the time per position and per contour (seconds, with SI prefixes), and the growth
// of the time per contour from 1 to 49 contours.
// Target on one core: at most 10 us per position for one contour.
// The force analysis reads the mechanism once and keeps its working storage from position to
// position. Side by side on one core of a loaded 8-core machine, medians of 3 a cycle, before
// the reading (7a9fbbc), with the reading as first built (2a7e9a6) and now: one contour
// 4.67-4.82, 5.20-5.24 and 4.83-4.88 ms; 49 contours 163-169, 157 and 141-161 ms. Wall times
// here vary by tens of per cent: count instructions (callgrind, each computation's inclusive
// count over one cycle, its first reading included, per position). The reactions of one contour
// 13,362, 20,726 (storage allocated at every position, the reading's inputs compared one call
// at a time) and 15,634, a whole position 32,133, 39,506 and 34,413; with loads kept in memory
// 16,016, 23,195 and 18,102. What stays: the groups' systems of balances, built and solved
// (some 3,700), where closed forms stood. 49 contours: the reactions 350,833, 437,372 and
// 344,725 (the reading's inputs compared: 61,000 and 23,000 of those). The second method,
// one contour 51,711, 41,684 and 37,066; 49 contours 5.61, 3.78 and 3.71 million.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "bench/bench_support.h"
#include "engine/dynamics.h"
#include "engine/engine_state.h"
#include "engine/mass_centre.h"
#include "engine/reactions.h"
#include "model/cp1251.h"
#include "model/pi.h"
#include "model/series.h"

namespace {

using namespace bench_support;

// A model whose loads may read series files kept in its own folder, and its run.
struct Workload : Model {
  std::filesystem::path dir;
  std::unique_ptr<SolveContext> run = MemoryRun();

  ~Workload() {
    run.reset();  // closes the series files
    std::filesystem::remove_all(dir);
  }
};

// A vector of length r at angle a with one mass centre halfway along it.
void SetMassedVector(Vector& v, double r, double a, double mass) {
  SetVector(v, r, a);
  v.MassProps.CentreCount = 1;
  v.MassProps.Masses[0] = mass;
  v.MassProps.Radius[0] = 0.5 * r;
  v.MassProps.Angle1[0] = 0.05;
  v.MassProps.Inertia[2] = mass * r * r / 12;
}

// A series file of kPositions values in the workload's folder.
void WriteSeries(SeriesStore& store, Arg& series, const std::filesystem::path& path, double base, double swing) {
  std::filesystem::remove(path);
  SetFixedText(series.FileName, sizeof series.FileName, path.string());
  ArgRecOpen(store, series, SeriesCreate);
  for (int k = 0; k < kPositions; ++k) {
    series.Curve.CurDefined = 1;
    series.Curve.CurY = base + swing * std::sin(kTwoPi * k / (kPositions - 1));
    ArgRecWrite(store, series, SeriesOpPut, k, kPositions);
  }
  ArgRecOpen(store, series, SeriesClose);
}

// Crank vector 1 drives contours 1..n; contour i holds the crank, its coupler 3i-1, its
// rocker 3i and its ground 3i+1. Forces act on the couplers and rockers of the first and
// last contours, moments on the crank and the rockers.
void Build(Workload& w, int n, bool files) {
  MODEL& m = *w.model;
  StartDrivenCycle(m, 0.05, 0, 1);
  SetMassedVector(w.table[1], 1.0, 0.3, 2.0);
  for (int i = 1; i <= n; ++i) {
    const double s = 1.0 + 0.01 * i;
    const int coupler = 3 * i - 1, rocker = 3 * i, ground = 3 * i + 1;
    SetMassedVector(w.table[coupler], 3.5 * s, 1.0, 3.0);
    SetMassedVector(w.table[rocker], 3.0 * s, -1.5, 2.5);
    SetMassedVector(w.table[ground], 4.0 * s, kPi, 10.0);
    AddFourBar(m, i, coupler, rocker, ground, 1 + (i % 2));
  }

  w.dir = FreshScratchFolder("velt_bench_dynamics", "_" + std::to_string(n));
  Dinam& d = m.Loads;
  d.ForceCount = kLoadRecordCount;
  d.MomentCount = kLoadRecordCount;
  const int forceOn[kLoadRecordCount] = {2, 3, 3 * n - 1, 3 * n};
  const int momentOn[kLoadRecordCount] = {1, 3, 3 * n, 2};
  for (int k = 0; k < kLoadRecordCount; ++k) {
    Force_1& f = d.Forces[k];
    if (files) {
      WriteSeries(w.run->Series(), f, w.dir / ("f" + std::to_string(k)), 100.0 + 10 * k, 40.0);
    } else {
      f.FileName[0] = '\0';  // no file: the current value stays
      f.Curve.CurY = 100.0 + 10 * k;
    }
    f.ApplVector = forceOn[k];
    f.DirVector = k % 2 ? forceOn[k] : 0;
    f.AngleA = 0.3 * k;
    f.PointR = 0.4;
    f.PointA = 0.1;
    Moment& mo = d.Moments[k];
    if (files) {
      WriteSeries(w.run->Series(), mo, w.dir / ("m" + std::to_string(k)), -20.0 + 5 * k, 8.0);
    } else {
      mo.FileName[0] = '\0';
      mo.Curve.CurY = -20.0 + 5 * k;
    }
    mo.ApplVector = momentOn[k];
  }
  d.ReducedLoads.CurveCount = 1;
  d.ReducedLoads.Curves[0].YVector = 1;
  d.ReducedLoads.Curves[0].YComponent = 1;
}

// The times per position and per contour of a cycle of n contours.
void CountPositions(benchmark::State& state, int n) {
  using C = benchmark::Counter;
  state.counters["per_position"] = C(kPositions, C::kIsIterationInvariantRate | C::kInvert);
  state.counters["per_contour"] = C(double(kPositions) * n, C::kIsIterationInvariantRate | C::kInvert);
}

// Every iteration runs the whole cycle: each position solved, then `step(k)` of it.
template <class Step>
void RunCycles(benchmark::State& state, Workload& w, Step step) {
  MODEL& m = *w.model;
  for (auto _ : state) {
    for (int k = 0; k < kPositions; ++k) {
      m.CurrentPosition = k;
      benchmark::DoNotOptimize(SolvePosition(*w.run, m, w.table.data()));
      step(k);
    }
    benchmark::DoNotOptimize(w.table.data());
  }
}

void BM_DynamicsCycle(benchmark::State& state) {
  const int n = int(state.range(0));
  const bool files = state.range(1) != 0;
  Workload w;
  Build(w, n, files);
  MODEL& m = *w.model;
  SolveContext& run = *w.run;
  RunCycles(state, w, [&](int k) {
    ComputeMassCentreKinematics(run, m.Loads, 1, m.Tip_Mod, k, m.ContourCount, m.ContourOrder, m.ActiveVectorCount,
                                m.VectorList, m.Contours, m.Units, w.table.data());
    ComputeReducedLoads(run, m.Loads, m.Tip_Mod, k, m.ContourCount, m.ContourOrder, m.Contours, m.Units,
                        w.table.data());
    ComputeReactions(run, m.Loads, m.Tip_Mod, k, m.ContourCount, m.ContourOrder, m.Contours, m.Units, w.table.data());
  });
  int broken = 0;
  for (int i = 1; i <= n; ++i) broken += m.Contours[i].Failure.Broken;
  if (broken) state.SkipWithError("a contour of the benchmark model did not close");
  if (!std::isfinite(double{m.Loads.ReducedSum3}) || !std::isfinite(double{w.table[2].LoadMag[0]}))
    state.SkipWithError("the loads of the benchmark model are not finite");
  state.SetLabel(files ? "loads from series files" : "loads without series files");
  CountPositions(state, n);
}

BENCHMARK(BM_DynamicsCycle)
    ->ArgNames({"contours", "files"})
    ->ArgsProduct({{1, 5, 10, 25, 49}, {1, 0}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_SecondReactionsCycle(benchmark::State& state) {
  const int n = int(state.range(0));
  Workload w;
  Build(w, n, false);
  MODEL& m = *w.model;
  SolveContext& run = *w.run;
  RunCycles(state, w, [&](int k) {
    ComputeReactionsAlt(run, m.Loads, m.Tip_Mod, k, m.ContourCount, m.ContourOrder, m.Contours, m.Units,
                        w.table.data());
  });
  if (run.State().AltReactionsSingular) state.SkipWithError("the system of the benchmark model is singular");
  if (!std::isfinite(run.State().AltReactions[2].Mag[0]))
    state.SkipWithError("the reactions of the benchmark model are not finite");
  CountPositions(state, n);
}

BENCHMARK(BM_SecondReactionsCycle)
    ->ArgNames({"contours"})
    ->Arg(1)
    ->Arg(5)
    ->Arg(10)
    ->Arg(25)
    ->Arg(49)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench_support::RunWithGrowth(argc, argv); }

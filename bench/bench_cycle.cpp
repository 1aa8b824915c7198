// Whole cycles of 721 positions of planar models built from N four-bar contours that share
// one driven crank, solved with exact rates and with finite differences, with the series
// served from memory; and the same with exact rates reading the series from their files
// through the run's series store (wall-clock time); and the cycle walked backwards. Prints the
// time per position and per contour solve (seconds, with SI prefixes), and the growth of the
// time per contour from 1 to 49 contours.
// Targets on one core: exact rates at most 0.5 us per four-vector contour and 25 us per
// position with 49 contours; finite differences at most 0.3 us per contour.
// A solve goes on from the table only while the table still holds the step before as the walk
// left it (the table's mark). Step by step, each solve makes sure of it by comparing the
// solved part of every record and the model's inputs in place, and keeps the table as it
// left it: one four-bar's compare (920 bytes of the table, some 600 of inputs) takes about
// 47 ns hot in the cache and its copy (920 bytes) 20 ns. A pass over the cycle walks
// uninterrupted and does neither. Measured side by side on one core of an 8-core machine,
// medians of 5, per cycle of 721 positions, before the mark existed (c58fcab) and as a pass
// now: exact rates, one four-bar 0.354 and 0.367 ms, 49 contours 12.8 and 12.9 ms; finite
// differences 0.278 and 0.283 ms, 8.99 and 8.92 ms. Step by step (BM_CycleStepByStep) the
// same cycles take 0.416, 14.0, 0.329 and 10.0 ms: the check's cost, kept in sight.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/bench_support.h"
#include "engine/position_walk.h"
#include "model/pi.h"
#include "model/series.h"

namespace {

using namespace bench_support;

// Crank vector 1 drives contours 1..n; contour i holds the crank, its coupler 3i-1, its
// rocker 3i and its ground 3i+1 (slightly different proportions per contour).
void Build(Model& w, int n, int derivMethod) {
  MODEL& m = *w.model;
  StartDrivenCycle(m, 0.05, 0, derivMethod);
  SetVector(w.table[1], 1.0, 0.3);
  for (int i = 1; i <= n; ++i) {
    const double s = 1.0 + 0.01 * i;
    const int coupler = 3 * i - 1, rocker = 3 * i, ground = 3 * i + 1;
    SetVector(w.table[coupler], 3.5 * s, 1.0);
    SetVector(w.table[rocker], 3.0 * s, -1.5);
    SetVector(w.table[ground], 4.0 * s, kPi);
    AddFourBar(m, i, coupler, rocker, ground, 1 + (i % 2));
  }
}

// The forward walk as a pass over the cycle makes it (a graph, a report, the tracks).
void BM_Cycle(benchmark::State& state) {
  const int n = int(state.range(0));
  const int deriv = int(state.range(1));
  const auto run = MemoryRun();
  Model w;
  Build(w, n, deriv);
  int broken = 0;
  for (auto _ : state) {
    WalkPositions(*w.model, nullptr,
                  [&](int, int) { benchmark::DoNotOptimize(SolvePosition(*run, *w.model, w.table.data())); });
    benchmark::DoNotOptimize(w.table.data());
  }
  for (int i = 1; i <= n; ++i) broken += w.model->Contours[i].Failure.Broken;
  if (broken) state.SkipWithError("a contour of the benchmark model did not close");
  ReportCycle(state, n, deriv != 0);
}

BENCHMARK(BM_Cycle)
    ->ArgNames({"contours", "exact"})
    ->ArgsProduct({{1, 5, 10, 25, 49}, {1, 0}})
    ->Unit(benchmark::kMillisecond);

// The cycle's positions solved one by one outside a pass, in ascending or descending order.
void SolveStepByStep(benchmark::State& state, bool backwards) {
  const int n = int(state.range(0));
  const int deriv = int(state.range(1));
  const auto run = MemoryRun();
  Model w;
  Build(w, n, deriv);
  for (auto _ : state) {
    for (int i = 0; i < kPositions; ++i) {
      w.model->CurrentPosition = backwards ? kPositions - 1 - i : i;
      benchmark::DoNotOptimize(SolvePosition(*run, *w.model, w.table.data()));
    }
    benchmark::DoNotOptimize(w.table.data());
  }
  ReportCycle(state, n, deriv != 0);
  const char* const order = backwards ? ", backwards" : ", step by step";
  state.SetLabel(std::string(deriv != 0 ? "exact rates" : "finite differences") + order);
}

// The same steps solved one by one outside a pass, as the run window's frames are: each solve
// first compares the table and the inputs with what the solve before left.
void BM_CycleStepByStep(benchmark::State& state) { SolveStepByStep(state, false); }

BENCHMARK(BM_CycleStepByStep)
    ->ArgNames({"contours", "exact"})
    ->ArgsProduct({{1, 49}, {1, 0}})
    ->Unit(benchmark::kMillisecond);

// The same cycle walked backwards, as the run window plays it back: each position follows
// the one after it, so every solve first takes the state the walk kept after the nearest
// step before it and solves on from there. The forward walk above never does; this shows
// what a step back costs.
void BM_CycleBackward(benchmark::State& state) { SolveStepByStep(state, true); }

BENCHMARK(BM_CycleBackward)
    ->ArgNames({"contours", "exact"})
    ->ArgsProduct({{1, 25}, {1, 0}})
    ->Unit(benchmark::kMillisecond);

// Jumps about a cycle already walked once, as a window that draws another position does: each
// solve takes the state the walk kept after the nearest step before it and solves on from
// there (at most 7 steps).
void BM_CycleJumps(benchmark::State& state) {
  const int n = int(state.range(0));
  const auto run = MemoryRun();
  Model w;
  Build(w, n, 1);
  for (int k = 0; k < kPositions; ++k) {
    w.model->CurrentPosition = k;
    (void)SolvePosition(*run, *w.model, w.table.data());
  }
  int k = 0;
  for (auto _ : state) {
    k = (k + 331) % kPositions;  // a stride prime to the cycle visits every position
    w.model->CurrentPosition = k;
    benchmark::DoNotOptimize(SolvePosition(*run, *w.model, w.table.data()));
  }
  state.SetLabel("one jump");
}

BENCHMARK(BM_CycleJumps)->ArgName("contours")->Arg(1)->Arg(25)->Unit(benchmark::kMicrosecond);

// The first solve of a model at the middle of its cycle (a window opened there): the walk
// from position 0 to it, quietly.
void BM_FirstSolveInTheMiddle(benchmark::State& state) {
  const int n = int(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    const auto run = MemoryRun();
    Model w;
    Build(w, n, 1);
    w.model->CurrentPosition = kPositions / 2;
    state.ResumeTiming();
    benchmark::DoNotOptimize(SolvePosition(*run, *w.model, w.table.data()));
  }
  state.SetLabel("the walk to position 360");
}

BENCHMARK(BM_FirstSolveInTheMiddle)->ArgName("contours")->Arg(1)->Arg(25)->Unit(benchmark::kMillisecond);

// Writes the model's series (time and arguments) from memory into files of `dir`.
void WriteSeriesFiles(SeriesStore& store, MODEL& m, const std::filesystem::path& dir) {
  auto write = [&](Arg& series) {
    const std::vector<double>& values = Values()[series.FileName];
    const std::string path = (dir / series.FileName).string();
    std::strcpy(series.FileName, path.c_str());
    ArgRecOpen(store, series, SeriesCreate);
    for (int k = 0; k < int(values.size()); ++k) {
      series.Curve.CurDefined = 1;
      series.Curve.CurY = values[k];
      ArgRecWrite(store, series, SeriesOpPut, k, kPositions);
    }
    ArgRecOpen(store, series, SeriesClose);
  };
  write(m.TimeArg);
  for (int i = 0; i < m.ArgCount; ++i) write(m.Args[i]);
}

void BM_CycleFromFiles(benchmark::State& state) {
  const int n = int(state.range(0));
  const std::filesystem::path dir = FreshScratchFolder("velt_bench_cycle", "_" + std::to_string(n));
  {
    SolveContext run;  // reads the series files through its own store
    Model w;
    Build(w, n, 1);
    WriteSeriesFiles(run.Series(), *w.model, dir);
    for (auto _ : state) {
      for (int k = 0; k < kPositions; ++k) {
        w.model->CurrentPosition = k;
        benchmark::DoNotOptimize(SolvePosition(run, *w.model, w.table.data()));
      }
      benchmark::DoNotOptimize(w.table.data());
    }
    if (!run.Problems.Empty()) state.SkipWithError(run.Problems.Summary(1).c_str());
    ReportCycle(state, n, true);
    state.SetLabel("exact rates, series files");
  }
  std::filesystem::remove_all(dir);
}

BENCHMARK(BM_CycleFromFiles)
    ->ArgName("contours")
    ->Arg(1)
    ->Arg(5)
    ->Arg(10)
    ->Arg(25)
    ->Arg(49)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench_support::RunWithGrowth(argc, argv); }

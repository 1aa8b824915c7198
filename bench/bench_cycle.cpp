// Whole cycles of 721 positions of planar models built from N four-bar contours that share
// one driven crank, solved with exact rates and with finite differences, with the series
// served from memory; and the same with exact rates reading the series from their files
// through the run's series store (wall-clock time); and the cycle walked backwards. Prints the
// time per position and per contour solve (seconds, with SI prefixes), and the growth of the
// time per contour from 1 to 49 contours; and the first solve at the end of a cycle of 100,000
// steps, which walks all of them.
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
// On a loaded machine count instructions rather than time (callgrind: SolvePosition's
// inclusive count over its calls). One four-bar with exact rates, a position: 4,837 before
// the mark, 5,013 with the uninterrupted walk, 5,230 once the solve also asked at every step
// which contours no earlier contour places and took every argument's parameter before the
// step; 5,074 since those two are asked only where a start or an argument needs them, and the
// walk's step checks the mark, records it and asks the history in place, with no division.
// Counted over some twenty cycles, so that the first solve weighs nothing: 5,104 at 7a9fbbc
// and 5,083 since the force analysis reads the mechanism (a pass computes no force).
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "engine/element_forces.h"
#include "engine/position_walk.h"
#include "engine/spring_forces.h"
#include "model/document_host.h"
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

// The first solve at the last step of a cycle of 500 positions with 200 intermediate positions
// each, 100,000 steps (a model opened or the run window sent there): the walk to it from
// position 0, quietly, asking the run's host every 1024 steps whether to go on (the program
// shows how far it got and stops on Esc). Target: the questions and what a stop would put back
// cost under 1% of the walk; the walk itself costs what a pass over as many steps costs.
void BM_FirstSolveAtTheEndOfALongCycle(benchmark::State& state) {
  constexpr int kMain = 500, kSteps = 200;
  const int n = int(state.range(0));
  const bool asks = state.range(1) != 0;
  struct GoesOn : DocumentHost {
    int asked = 0;
    bool WalkGoesOn(int, int) override {
      ++asked;
      return true;
    }
  } host;
  std::vector<double> t(kSteps + 1);
  for (int s = 0; s <= kSteps; ++s) t[std::size_t(s)] = 0.002 * s;
  Values()["doptime"] = t;
  for (auto _ : state) {
    state.PauseTiming();
    const auto run = MemoryRun();
    Model w;
    Build(w, n, 1);
    auto intermediate = std::make_unique<MODEL>();
    intermediate->PositionCount = kSteps;
    intermediate->ArgCount = 0;
    std::strcpy(intermediate->TimeArg.FileName, "doptime");
    run->Settings.UseIntermediateArgs = 1;
    run->Settings.IntermediateOverMain = 0;
    run->IntermediateModel = intermediate.get();
    run->Host = asks ? &host : nullptr;
    w.model->PositionCount = kMain;
    w.model->CurrentPosition = kMain - 1;
    intermediate->CurrentPosition = kSteps - 1;
    state.ResumeTiming();
    benchmark::DoNotOptimize(SolvePosition(*run, *w.model, w.table.data()));
  }
  using C = benchmark::Counter;
  state.counters["per_step"] = C(kMain * kSteps, C::kIsIterationInvariantRate | C::kInvert);
  state.counters["asked"] = double(host.asked) / double(state.iterations());
  state.SetLabel(asks ? "the walk to step 99999, the host asked" : "the walk to step 99999, no host");
}

BENCHMARK(BM_FirstSolveAtTheEndOfALongCycle)
    ->ArgNames({"contours", "asks"})
    ->ArgsProduct({{1, 25}, {1, 0}})
    ->Unit(benchmark::kMillisecond);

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

// A pass that writes a force after each solve: "Расчёт сил" of the elasticity and damping
// windows (one element, on the coupler of the first four-bar) and the forces window's spring
// on the same vector, over the cycle of BM_Cycle with exact rates, the series read from
// memory and the force files in a scratch folder. Counts the series reads of a pass: a pass
// solves every position once, however many records it writes. Measured on one core of an
// 8-core machine, per pass of 721 positions, when each write came between two solves and each
// solve walked again from position 0 (1,042,567 series reads): 1 four-bar 149 ms (elastic),
// 146 ms (damping), 143 ms (spring); 49 contours 5.42 s, 5.23 s, 5.03 s. Solved first and
// written after, the file held (2,893 reads; the spring 2,886): 0.51, 0.51, 0.44 ms and 14.3,
// 14.7, 14.8 ms.
struct ForcePassDocument {
  Model w;
  std::unique_ptr<ScratchDocument> sd;
  std::unique_ptr<SolveContext> run;
  long reads = 0;
  static constexpr int kVector = 2;  // the first coupler

  explicit ForcePassDocument(int contours) {
    Build(w, contours, 1);
    sd = std::make_unique<ScratchDocument>("velt_bench_force_pass", w);
    ModelDocument& doc = *sd->doc;
    SeriesStore& store = doc.Series();
    doc.Model.ActiveVectorCount = 1;
    doc.ActiveVectors[0] = kVector;
    doc.Model.Loads.ForceCount = 1;
    Force_1& force = doc.Model.Loads.Forces[0];
    std::strcpy(force.FileName, "f1");
    ArgRecOpen(store, force, SeriesCreate);
    ArgRecWrite(store, force, SeriesOpBlank, 0, kPositions);
    ArgRecOpen(store, force, SeriesClose);
    // Stiffness 100 from the free length 3.0 up to 4.0; the damping coefficient 0.5 at every
    // position.
    Arg2& elastic = doc.ElasticityTables[kVector];
    std::strcpy(elastic.FileName, "2.el");
    elastic.ForceOn = 1;
    elastic.ForceNo = 1;
    ArgRec3Open(store, elastic, SeriesCreate);
    for (int i = 0; i < 2; ++i) {
      elastic.Curves[0].CurDefined = 1;
      elastic.Curves[0].CurX = 3.0 + i;
      elastic.Curves[0].CurY = 100.0;
      ArgRec3Write(store, elastic, SeriesOpPut, i, 0);
    }
    Arg2& damping = doc.DampingTables[kVector];
    std::strcpy(damping.FileName, "2.dm");
    damping.InCalc = 1;
    damping.ForceNo = 1;
    ArgRec3Open(store, damping, SeriesCreate);
    for (int i = 0; i < kPositions; ++i) {
      damping.Curves[0].CurDefined = 1;
      damping.Curves[0].CurX = i;
      damping.Curves[0].CurY = 0.5;
      ArgRec3Write(store, damping, SeriesOpPut, i, 0);
    }
    Spring& spring = doc.Springs[0];
    spring.On = 1;
    spring.SpringVector = kVector;
    spring.Stiffness = 2.0;
    spring.FreeLength = 3.0;
    run = std::make_unique<SolveContext>(doc);
    run->ReadSeries = [this](Arg& series, int pos) {
      ++reads;
      return ReadMemoryDefined(series, pos);
    };
    run->FillSeries = [](MODEL&, std::vector<std::string>&) { return true; };
    run->Host = nullptr;
  }
};

void ReportForcePass(benchmark::State& state, ForcePassDocument& fp, const char* label) {
  if (!fp.run->Problems.Empty()) state.SkipWithError(fp.run->Problems.Summary(1).c_str());
  state.counters["series_reads"] = double(fp.reads) / double(state.iterations());
  using C = benchmark::Counter;
  state.counters["per_position"] = C(kPositions, C::kIsIterationInvariantRate | C::kInvert);
  state.SetLabel(label);
}

void BM_ElementForces(benchmark::State& state) {
  ForcePassDocument fp(int(state.range(0)));
  const ElementKind kind = state.range(1) != 0 ? ElementKind::Damping : ElementKind::Elastic;
  for (auto _ : state) {
    const ElementForceOutcome out = ComputeElementForces(*fp.sd->doc, *fp.run, kind);
    if (!out.messages.empty()) state.SkipWithError(out.messages.front().c_str());
  }
  ReportForcePass(state, fp, kind == ElementKind::Damping ? "damping element" : "elastic element");
}

BENCHMARK(BM_ElementForces)
    ->ArgNames({"contours", "damping"})
    ->ArgsProduct({{1, 49}, {0, 1}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_SpringForces(benchmark::State& state) {
  ForcePassDocument fp(int(state.range(0)));
  ModelDocument& doc = *fp.sd->doc;
  WriteLog log;
  for (auto _ : state)
    WriteSpringForces(*fp.run, doc.Series(), doc.Model, doc.VectorTable(), doc.Springs[0], doc.Model.Loads.Forces[0],
                      log);
  if (!log.Ok()) state.SkipWithError("the spring's force was not written");
  ReportForcePass(state, fp, "spring");
}

BENCHMARK(BM_SpringForces)->ArgName("contours")->Arg(1)->Arg(49)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return bench_support::RunWithGrowth(argc, argv); }

// The calculation modules over a cycle of 721 positions: the gas force of an engine
// chamber (a four-stroke crank-slider, two crank turns), the compressor's gas force (one
// turn), and the refined engine cycle of 100 positions a revolution. Prints the time per
// call and per position.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/bench_support.h"
#include "engine/contour_classify.h"
#include "model/model_document.h"
#include "model/pi.h"
#include "model/series.h"
#include "modules/calc/chamber_force.h"
#include "modules/calc/compressor.h"
#include "modules/calc/engine_cycle.h"

namespace {

using namespace bench_support;

// A centred crank-slider: crank 1 (0.05 m) turning `turns` times over the cycle, rod 2
// (0.2 m), slider 4 along X, its arguments in memory; a document whose folder, a scratch
// folder removed at the end, holds the force series and the vector tracks.
struct CrankSliderDocument {
  std::filesystem::path dir;
  std::unique_ptr<ModelDocument> doc = std::make_unique<ModelDocument>();
  std::unique_ptr<SolveContext> run;

  CrankSliderDocument(double turns, const char* name) : dir(FreshScratchFolder(name)) {
    doc->SetFolder(dir);
    MODEL& m = doc->Model;
    m.PositionCount = kPositions;
    m.CurrentPosition = 0;
    m.DerivMethod = 1;
    m.Tip_Mod = 0;
    m.ArgCount = 0;
    m.ContourCount = 0;
    std::strcpy(m.TimeArg.FileName, "time");
    const double omega = kTwoPi * turns;
    std::vector<double> t(kPositions), angle(kPositions), rate(kPositions, omega), accel(kPositions, 0.0);
    for (int k = 0; k < kPositions; ++k) {
      t[k] = double(k) / (kPositions - 1);
      angle[k] = omega * t[k];
    }
    Values()["time"] = t;
    AddArg(m, 1, 1, "angle", angle);
    AddArg(m, 1, 4, "rate", rate);
    AddArg(m, 1, 7, "accel", accel);
    CONTUR& c = AddContour(m, 1, {1, 2, 4});
    c.UnknownVector[0] = 4, c.UnknownKind[0] = 0;
    c.UnknownVector[1] = 2, c.UnknownKind[1] = 1;
    c.VariantCode = 1;
    ClassifyContour(c, 0);
    Vector* table = doc->VectorTable();
    SetVector(table[1], 0.05, 0.0);
    SetVector(table[2], 0.2, 0.0);
    SetVector(table[4], 0.25, kPi);
    SeriesStore& store = doc->Series();
    m.Loads.ForceCount = 0;
    m.Loads.MomentCount = 0;
    for (int k = 0; k < kLoadRecordCount; ++k) {
      Force_1& f = m.Loads.Forces[k];
      std::snprintf(f.FileName, sizeof f.FileName, "f%d", k);
      ArgRecOpen(store, f, SeriesCreate);
      ArgRecWrite(store, f, SeriesOpBlank, 0, kPositions);
      ArgRecOpen(store, f, SeriesClose);
    }
    for (int v : {1, 2, 4}) {
      Point_K& track = doc->VectorTracks[v];
      std::snprintf(track.FileName, sizeof track.FileName, "%d.vc", v);
      PointRecOpen(store, track, SeriesCreate);
      PointRecWrite(store, track, SeriesOpBlank, 0, kPositions);
      PointRecOpen(store, track, SeriesClose);
    }
    run = std::make_unique<SolveContext>(*doc);
    run->ReadSeries = &ReadMemoryDefined;
    run->FillSeries = [](MODEL&, std::vector<std::string>&) { return true; };
    run->Host = nullptr;
  }
  ~CrankSliderDocument() {
    run.reset();
    doc.reset();  // closes the files
    std::filesystem::remove_all(dir);
  }
};

// Stops the benchmark with the run's problems, if there were any.
void CheckRun(benchmark::State& state, const SolveContext& run) {
  if (!run.Problems.Empty()) state.SkipWithError(run.Problems.Summary(1).c_str());
}

void ReportPositions(benchmark::State& state) {
  using C = benchmark::Counter;
  state.counters["per_position"] = C(kPositions, C::kIsIterationInvariantRate | C::kInvert);
}

void BM_ChamberGasForce(benchmark::State& state) {
  CrankSliderDocument cs(2, "velt_bench_chamber");
  DVS d;
  d.EngineType = 1;
  d.ForceNo = 2;
  d.CrankVector = 1;
  d.PistonVector = 4;
  d.PistonDiameter = 0.08;
  d.CompressionRatio = 10;
  d.PressureGrowth = 3.5;
  for (auto _ : state) {
    const ModuleOutcome r = ChamberGasForce(*cs.doc, *cs.run, d);
    if (!r.ok()) state.SkipWithError(r.message.c_str());
  }
  CheckRun(state, *cs.run);
  ReportPositions(state);
}
BENCHMARK(BM_ChamberGasForce)->Unit(benchmark::kMillisecond);

void BM_CompressorGasForce(benchmark::State& state) {
  CrankSliderDocument cs(1, "velt_bench_compressor");
  COMPR c;
  c.CrankVector = 1;
  c.PistonVector = 4;
  c.PistonDiameter = 0.1;
  c.CompressionRatio = 8;
  c.CompressionPhase = 66;
  c.RarefactionPhase = 25;
  for (auto _ : state) {
    const ModuleOutcome r = CompressorGasForce(*cs.doc, *cs.run, c);
    if (!r.ok()) state.SkipWithError(r.message.c_str());
  }
  CheckRun(state, *cs.run);
  ReportPositions(state);
}
BENCHMARK(BM_CompressorGasForce)->Unit(benchmark::kMillisecond);

void BM_EngineCycle(benchmark::State& state) {
  DVS1 d;
  d.PositionCount = kEngineCyclePositionMax;
  for (auto _ : state) {
    EngineCycle(d);
    benchmark::DoNotOptimize(d.SteadySpeed);
  }
}
BENCHMARK(BM_EngineCycle)->Unit(benchmark::kMicrosecond);

}  // namespace

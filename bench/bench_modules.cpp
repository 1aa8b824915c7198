// The calculation modules over a cycle of 721 positions: the gas force of an engine
// chamber (a four-stroke crank-slider, two crank turns), the compressor's gas force (one
// turn), and the refined engine cycle of 100 positions a revolution. Prints the time per
// call and per position.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench/bench_support.h"
#include "engine/contour_classify.h"
#include "model/series.h"
#include "modules/calc/chamber_force.h"
#include "modules/calc/compressor.h"
#include "modules/calc/engine_cycle.h"

namespace {

using namespace bench_support;

// A centred crank-slider: crank 1 (0.05 m) turning `turns` times over the cycle, rod 2
// (0.2 m), slider 4 along X; force series files in a scratch folder.
void Build(Model& w, double turns, const std::filesystem::path& dir) {
    MODEL& m = *w.model;
    m.PositionCount = kPositions;
    m.CurrentPosition = 0;
    m.DerivMethod = 1;
    m.Tip_Mod = 0;
    m.ArgCount = 0;
    m.ContourCount = 0;
    std::strcpy(m.TimeArg.FileName, "time");
    const double omega = 2 * M_PI * turns;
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
    SetVector(w.table[1], 0.05, 0.0);
    SetVector(w.table[2], 0.2, 0.0);
    SetVector(w.table[4], 0.25, M_PI);
    m.Loads.ForceCount = 0;
    for (int k = 0; k < LoadRecordCount; ++k) {
        Force_1& f = m.Loads.Forces[k];
        std::snprintf(f.FileName, sizeof f.FileName, "%s/f%d", dir.c_str(), k);
        ArgRecOpen(f, SeriesCreate);
        ArgRecWrite(f, SeriesOpBlank, 0, kPositions);
        ArgRecOpen(f, SeriesClose);
    }
}

void ReportPositions(benchmark::State& state) {
    using C = benchmark::Counter;
    state.counters["per_position"] = C(kPositions, C::kIsIterationInvariantRate | C::kInvert);
}

void BM_ChamberGasForce(benchmark::State& state) {
    MemorySolverScope solver;
    const auto dir = FreshScratchFolder("velt_bench_chamber");
    Model w;
    Build(w, 2, dir);
    DVS d;
    d.EngineType = 1;
    d.ForceNo = 2;
    d.CrankVector = 1;
    d.PistonVector = 4;
    d.PistonDiameter = 0.08;
    d.CompressionRatio = 10;
    d.PressureGrowth = 3.5;
    for (auto _ : state) {
        const ModuleOutcome r = ChamberGasForce(d, *w.model, w.table.data());
        if (!r.ok()) state.SkipWithError(r.message.c_str());
    }
    ReportPositions(state);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ChamberGasForce)->Unit(benchmark::kMillisecond);

void BM_CompressorGasForce(benchmark::State& state) {
    MemorySolverScope solver;
    const auto dir = FreshScratchFolder("velt_bench_compressor");
    std::filesystem::current_path(dir);  // the tracks are written beside the model
    Model w;
    Build(w, 1, dir);
    COMPR c;
    c.CrankVector = 1;
    c.PistonVector = 4;
    c.PistonDiameter = 0.1;
    c.CompressionRatio = 8;
    c.CompressionPhase = 66;
    c.RarefactionPhase = 25;
    for (auto _ : state) {
        const ModuleOutcome r = CompressorGasForce(c, *w.model, w.table.data());
        if (!r.ok()) state.SkipWithError(r.message.c_str());
    }
    ReportPositions(state);
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_CompressorGasForce)->Unit(benchmark::kMillisecond);

void BM_EngineCycle(benchmark::State& state) {
    DVS1 d;
    d.PositionCount = EngineCyclePositionMax;
    for (auto _ : state) {
        EngineCycle(d);
        benchmark::DoNotOptimize(d.SteadySpeed);
    }
}
BENCHMARK(BM_EngineCycle)->Unit(benchmark::kMicrosecond);

}  // namespace

// Tracks over a cycle of 721 positions for models of 20 to 500 vectors: a chain of
// four-bars that share one driven crank, each closed by a ground of several fixed pieces.
//   BM_ComputeTracks   the whole cycle: solving, composing and writing every track file
//                      (prints the time per vector and position, and its growth from 20
//                      to 500 vectors; target on one core: at most 0.3 us per vector and
//                      position);
//   BM_ComputeTracksWithPoints  the cycle of 100 vectors with 0, 10 and 20 user points (the
//                      time per track of a vector or a point and position);
//   BM_WalkAllVectors  composing every vector end at every position, one walk per position;
//   BM_WalkPerVector   the same with a walk of all contours for each vector (the quadratic
//                      way, for comparison; up to 100 vectors, as 500 take about a minute).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "engine/point_kinematics.h"
#include "engine/solve_context.h"
#include "engine/tracks.h"
#include "model/model_document.h"
#include "model/pi.h"
#include "model/series.h"

namespace {

using namespace bench_support;

constexpr double kPeriod = 1.0;

// A model of n vectors: four-bar contours sharing the driven crank, each closed by a ground of
// several fixed pieces.
struct Chain : Model {
  int vectors = 0;

  explicit Chain(int n) {
    MODEL& m = *model;
    StartDrivenCycle(m, kPeriod, 0, 1);
    const double a = 1.0, b = 3.5, c = 3.0, d = 4.0;
    SetVector(table[1], a, 0.3);
    int next = 2, remaining = n - 1, contour = 1;
    while (remaining > 0) {
      int take = remaining > 19 ? 19 : remaining;
      if (remaining - take > 0 && remaining - take < 3) take -= 3;
      const int pieces = take - 2;
      CONTUR& C = m.Contours[contour];
      C.VectorCount = take + 1;
      C.Vectors[0] = 1;
      const int coupler = next++, rocker = next++;
      SetVector(table[coupler], b, 1.0);
      SetVector(table[rocker], c, -1.5);
      C.Vectors[1] = coupler;
      C.Vectors[2] = rocker;
      for (int g = 0; g < pieces; ++g) {
        SetVector(table[next], d / pieces, kPi);
        C.Vectors[3 + g] = next++;
      }
      C.UnknownVector[0] = coupler;
      C.UnknownKind[0] = 1;
      C.UnknownVector[1] = rocker;
      C.UnknownKind[1] = 1;
      C.UnknownVector[2] = 0;
      C.UnknownKind[2] = 3;
      C.TypeCode = 4;
      C.VariantCode = 1;
      C.StartMode = 0;
      m.ContourOrder[m.ContourCount++] = contour++;
      remaining -= take;
    }
    vectors = next - 1;
  }
};

void BM_ComputeTracks(benchmark::State& state) {
  Chain chain(int(state.range(0)));
  ScratchDocument cd("velt_bench_tracks", chain);
  ModelDocument& doc = *cd.doc;
  CreateVectorTrackFiles(doc.Series(), doc.VectorTracks, chain.vectors);
  SolveContext run(doc);
  ReadTracksFromMemory(run);
  for (auto _ : state) benchmark::DoNotOptimize(ComputeTracks(doc, run, 1));
  if (!run.Problems.Empty()) state.SkipWithError(run.Problems.Summary(1).c_str());
  state.counters["vectors"] = chain.vectors;
  state.counters["per_vector_position"] = benchmark::Counter(
      double(chain.vectors) * kPositions, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The same cycle of 100 vectors with user points: point i on vector 1 + i % vectors, offset
// from its end. Prints the time per track (of a vector or a point) and position.
void BM_ComputeTracksWithPoints(benchmark::State& state) {
  // A model holds kUserPointCount points at most.
  const int points = std::min(int(state.range(0)), kUserPointCount);
  Chain chain(100);
  ScratchDocument cd("velt_bench_points", chain);
  ModelDocument& doc = *cd.doc;
  CreateVectorTrackFiles(doc.Series(), doc.VectorTracks, chain.vectors);
  for (int i = 0; i < points; ++i) {
    Point_K& p = doc.Points[i];
    p.Vector = 1 + i % chain.vectors;
    p.Offset[0] = 0.2;
    p.Offset[1] = 0.5;
    WritePointDef(p, doc.Series(), i, "ptt");
    const std::string name = std::to_string(i) + ".pt";
    std::memcpy(p.FileName, name.c_str(), name.size() + 1);
    PointRecOpen(doc.Series(), p, SeriesCreate);
    PointRecWrite(doc.Series(), p, SeriesOpBlank, 0, kPositions);
    PointRecOpen(doc.Series(), p, SeriesClose);
  }
  SolveContext run(doc);
  ReadTracksFromMemory(run);
  run.Settings.PointCount = points;
  for (auto _ : state) benchmark::DoNotOptimize(ComputeTracks(doc, run, 1));
  if (!run.Problems.Empty()) state.SkipWithError(run.Problems.Summary(1).c_str());
  state.counters["points"] = points;
  state.counters["per_track_position"] =
      benchmark::Counter(double(chain.vectors + points) * kPositions,
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Solved positions of the chain, kept so that the walks alone are timed.
std::vector<std::vector<Vector>> SolvedCycle(Chain& chain) {
  const auto run = MemoryRun(&ReadMemoryDefined);
  std::vector<std::vector<Vector>> cycle;
  for (int k = 0; k < kPositions; k += 60) {
    chain.model->CurrentPosition = k;
    benchmark::DoNotOptimize(SolvePosition(*run, *chain.model, chain.table.data()));
    cycle.push_back(chain.table);
  }
  return cycle;
}

void BM_WalkAllVectors(benchmark::State& state) {
  Chain chain(int(state.range(0)));
  const auto cycle = SolvedCycle(chain);
  const MODEL& m = *chain.model;
  TrackContourWalk walk;
  for (auto _ : state) {
    double sum = 0;
    for (int k = 0; k < kPositions; ++k) {
      const Vector* table = cycle[k % cycle.size()].data();
      walk.Build(m.Tip_Mod, m.ContourCount, m.ContourOrder, m.Contours, table, true);
      for (int v = 1; v <= chain.vectors; ++v) sum += walk.End(walk.TrackEntry(v)).v[0];
    }
    benchmark::DoNotOptimize(sum);
  }
  state.counters["vectors"] = chain.vectors;
}

void BM_WalkPerVector(benchmark::State& state) {
  Chain chain(int(state.range(0)));
  const auto cycle = SolvedCycle(chain);
  const MODEL& m = *chain.model;
  TrackContourWalk walk;
  for (auto _ : state) {
    double sum = 0;
    for (int k = 0; k < kPositions; ++k) {
      const Vector* table = cycle[k % cycle.size()].data();
      for (int v = 1; v <= chain.vectors; ++v) {
        walk.Build(m.Tip_Mod, m.ContourCount, m.ContourOrder, m.Contours, table, true);
        sum += walk.End(walk.TrackEntry(v)).v[0];
      }
    }
    benchmark::DoNotOptimize(sum);
  }
  state.counters["vectors"] = chain.vectors;
}

}  // namespace

BENCHMARK(BM_ComputeTracks)
    ->Arg(20)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Arg(500)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComputeTracksWithPoints)
    ->Arg(0)
    ->Arg(10)
    ->Arg(kUserPointCount)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkAllVectors)->Arg(20)->Arg(50)->Arg(100)->Arg(200)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkPerVector)->Arg(20)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return bench_support::RunWithGrowth(argc, argv); }

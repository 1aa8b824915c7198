// Whole cycles of 721 positions of spatial models built from N RSSR contours that share one
// driven crank (code 20: coupler direction and output azimuth unknown), with exact rates and
// with finite differences; and planar models whose contours close through a rigid body
// described by a link chain (the link pass collapses it). Prints the time per position and
// per contour solve.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "bench/bench_support.h"
#include "engine/spatial_solvers3.h"
#include "engine/vector_links.h"
#include "model/pi.h"

namespace {

using namespace bench_support;

// The crank (vector 1) turns in the vertical XY plane, driven in angle, rate and
// acceleration over one period.
void BuildCycle(Model& w, int spatial, int derivMethod) {
  StartDrivenCycle(*w.model, 0.05, spatial, derivMethod);
  SetVector(w.table[1], 1.0, 0.3, 0.0);
}

// Contour i: the crank, its coupler 3i-1 (direction unknown), its output crank 3i turning
// about a vertical axis (azimuth unknown) and its frame 3i+1.
void BuildRssr(Model& w, int n, int derivMethod) {
  BuildCycle(w, 1, derivMethod);
  MODEL& m = *w.model;
  for (int i = 1; i <= n; ++i) {
    const double s = 1.0 + 0.01 * i;
    const int coupler = 3 * i - 1, output = 3 * i, frame = 3 * i + 1;
    const double ox = 2.5 * s, oy = 0.5 * s, oz = 1.5 * s;
    SetVector(w.table[coupler], 3.0 * s, 0.1, 0.2);
    SetVector(w.table[output], 1.5 * s, 0.0, 1.0);
    SetVector(w.table[frame], std::sqrt(ox * ox + oy * oy + oz * oz), std::atan2(-oy, std::hypot(ox, oz)),
              std::atan2(-oz, -ox));
    CONTUR& c = AddContour(m, i, {1, coupler, output, frame});
    c.UnknownVector[0] = coupler, c.UnknownKind[0] = 1;
    c.UnknownVector[1] = coupler, c.UnknownKind[1] = 2;
    c.UnknownVector[2] = output, c.UnknownKind[2] = 2;
    c.TypeCode = 20;
    c.VariantCode = 1 + (i % 2);
  }
}

// Contour i: the crank, a body of two vectors (3i-1 with unknown length and angle, 3i turning
// with it through a link) and the frame 3i+1 (planar).
void BuildLinkedBody(Model& w, int n, int derivMethod) {
  BuildCycle(w, 0, derivMethod);
  MODEL& m = *w.model;
  for (int i = 1; i <= n; ++i) {
    const double s = 1.0 + 0.01 * i;
    const int head = 3 * i - 1, member = 3 * i, frame = 3 * i + 1;
    SetVector(w.table[head], 1.0, 0.1, 0.0);
    SetVector(w.table[member], 1.2 * s, 0.0, 0.0);
    w.table[member].LinkSource[1] = head;
    w.table[member].LinkSourceParam[1] = 1;
    w.table[member].LinkType[1] = LinkPlus;
    w.table[member].LinkCoef[1] = 0.7;
    SetVector(w.table[frame], 3.0 * s, kPi, 0.0);
    CONTUR& c = AddContour(m, i, {1, head, member, frame});
    c.UnknownVector[0] = head, c.UnknownKind[0] = 0;
    c.UnknownVector[1] = head, c.UnknownKind[1] = 1;
    c.TypeCode = 1;
  }
}

void RunCycle(benchmark::State& state, void (*build)(Model&, int, int)) {
  const int n = int(state.range(0));
  const int deriv = int(state.range(1));
  const auto run = MemoryRun();
  Model w;
  build(w, n, deriv);
  int broken = 0;
  for (auto _ : state) {
    for (int k = 0; k < kPositions; ++k) {
      w.model->CurrentPosition = k;
      benchmark::DoNotOptimize(SolvePosition(*run, *w.model, w.table.data()));
      for (int i = 1; i <= n; ++i) broken += w.model->Contours[i].Failure.Broken;
    }
    benchmark::DoNotOptimize(w.table.data());
  }
  if (broken) state.SkipWithError("a contour of the benchmark model did not close");
  ReportCycle(state, n, deriv != 0);
}

void BM_SpatialRssrCycle(benchmark::State& state) { RunCycle(state, &BuildRssr); }
void BM_LinkedBodyCycle(benchmark::State& state) { RunCycle(state, &BuildLinkedBody); }

BENCHMARK(BM_SpatialRssrCycle)
    ->ArgNames({"contours", "exact"})
    ->ArgsProduct({{1, 5, 10, 25, 49}, {1, 0}})
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_LinkedBodyCycle)
    ->ArgNames({"contours", "exact"})
    ->ArgsProduct({{1, 10, 49}, {1, 0}})
    ->Unit(benchmark::kMillisecond);

// One spatial solve of each solvable kind on its own, without the position solver.
void BM_SpatialSolve(benchmark::State& state) {
  const int code = int(state.range(0));
  std::vector<Vector> t(kVectorTableSize);
  SetVector(t[1], 1.0, 0.4, 0.0);
  SetVector(t[2], 3.0, 0.1, 0.2);
  SetVector(t[3], 1.5, 0.0, 1.0);
  SetVector(t[4], std::sqrt(2.5 * 2.5 + 0.25 + 2.25), std::atan2(-0.5, std::hypot(2.5, 1.5)), std::atan2(-1.5, -2.5));
  const int32_t vectors[4] = {1, 2, 3, 4};
  for (auto _ : state) {
    Close_Contur f;
    if (code == 20)
      SolveSpatialContour(20, 4, vectors, 1, 2, 2, 2, 2, 3, 1, t.data(), f);
    else
      SolveSpatialContour(21, 4, vectors, 0, 2, 0, 3, 0, 4, 1, t.data(), f);
    benchmark::DoNotOptimize(f);
  }
}

BENCHMARK(BM_SpatialSolve)->ArgName("code")->Arg(20)->Arg(21)->Unit(benchmark::kNanosecond);

}  // namespace

int main(int argc, char** argv) { return bench_support::RunWithGrowth(argc, argv); }

// A full redraw of a graph window for a 49-contour model (148 vectors: nested four-bars that
// share one driven crank) over its cycle of 721 positions, with six curves of the dependency
// set on a 1200 x 800 picture: the graph-kind pass (every position solved, the curves' ranges
// gathered, the frame drawn), then the drawing pass (every position solved again, its points
// computed, the figures written and the points drawn).
//   BM_ComputeGraphKind      the computing pass and the frame alone;
//   BM_GraphRedraw           the whole redraw of six curves of vector quantities (angles,
//                            rates, accelerations), target below 100 ms;
//   BM_GraphRedrawEnds       the same with two of the six curves on a vector's end (its Y
//                            and its distance), which has every position write the 148
//                            vector-end track records and the drawing pass read them back;
//   BM_GraphPlayFrame        one frame of playback (the point of one solved position);
//   BM_ReducedInertiaSteps   the derivative of the reduced inertia at every position of the
//                            cycle as the reduced-loads window's pass walks it (the solve, the
//                            reduced loads and the step to the position, with its solves
//                            apart).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "bench/bench_pictures.h"
#include "bench/bench_support.h"
#include "engine/dynamics.h"
#include "engine/position_walk.h"
#include "engine/reduced_inertia_step.h"
#include "engine/solve_context.h"
#include "engine/solve_position.h"
#include "graphs/calc/graph_kind.h"
#include "graphs/calc/graph_kinds.h"
#include "graphs/calc/plot_kit.h"
#include "model/model_document.h"
#include "platform/image_canvas.h"

namespace {

using namespace bench_support;

constexpr int kContours = 49;
constexpr int kWidth = 1200, kHeight = 800;

struct Scene {
  bench_support::Model m;
  std::unique_ptr<ScratchDocument> scratchDoc;
  ImageCanvas picture{kWidth, kHeight, kColorWhite};
  GraphPassState pass;

  Scene() {
    MODEL& model = *m.model;
    const int lastVector = BuildNestedFourBars(model, m.table.data(), kContours);
    ZAV& set = model.DependencySet;
    set.CurveCount = 6;
    set.ViewMode = 1;
    set.PlotRect[0] = 5, set.PlotRect[1] = kWidth - 10, set.PlotRect[2] = 5, set.PlotRect[3] = kHeight - 10;
    scratchDoc = std::make_unique<ScratchDocument>("velt_bench_graphs", m);
    CreateVectorTrackFiles(Doc().Series(), Doc().VectorTracks, lastVector);
  }

  ModelDocument& Doc() { return *scratchDoc->doc; }

  // Six curves against the crank angle: the rocker angles, rates and accelerations of the
  // first and the last contour; with `ends` the last two are the Y of a coupler's end and its
  // distance from the origin instead.
  void ChooseCurves(bool ends) {
    const int last = 3 * kContours;
    const int vectors[6][3] = {{0, 1, 3}, {1, 1, 3}, {2, 1, 3}, {0, 1, last}, {1, 1, last}, {2, 1, last}};
    const int endCurves[2][3] = {{3, 1, 2}, {4, 0, 2}};
    for (int b = 0; b < 6; ++b) {
      Graf& g = Doc().Model.DependencySet.Curves[b];
      const int* c = ends && b >= 4 ? endCurves[b - 4] : vectors[b];
      g.XCode = 0, g.XComponent = 1, g.XVector = 1;
      g.YCode = c[0], g.YComponent = c[1], g.YVector = c[2];
    }
  }

  std::unique_ptr<SolveContext> Run() {
    auto run = std::make_unique<SolveContext>(Doc());
    ReadTracksFromMemory(*run);
    return run;
  }

  void Compute(SolveContext& run) {
    picture.SetBrushColor(kColorWhite);
    picture.FillRect({0, 0, kWidth, kHeight});
    ComputeGraphKind(Doc(), run, GraphKindDependencies, 0, picture, pass);
  }

  // The drawing pass of the window: each position solved and plotted, the current one marked.
  void Draw(SolveContext& run) {
    MODEL& model = Doc().Model;
    ZAV& set = model.DependencySet;
    const CurveSources sources = DocumentCurveSources(Doc(), run);
    const int current = model.CurrentPosition, style = set.ViewMode;
    pass.figures = false;  // written once, at the end, as the window does
    for (int k = 0; k < model.PositionCount; ++k) {
      model.CurrentPosition = k;
      if (!SolvePosition(run, model, Doc().VectorTable())) continue;
      set.ViewMode = k == current ? 2 : style;
      PlotGraphSetPosition(set, {k, model.TimeArg.Curve.CurY, true}, model.Units, sources, pass, picture);
      set.ViewMode = style;
    }
    pass.figures = true;
    DrawGraphInfoBox(set, model.Units, picture);
    model.CurrentPosition = current;
  }
};

std::unique_ptr<Scene> g_scene;

Scene& TheScene() {
  if (!g_scene) g_scene = std::make_unique<Scene>();
  return *g_scene;
}

void BM_ComputeGraphKind(benchmark::State& state) {
  Scene& s = TheScene();
  s.ChooseCurves(false);
  auto run = s.Run();
  for (auto _ : state) s.Compute(*run);
  if (!run->Problems.Empty()) state.SkipWithError(run->Problems.Summary(1).c_str());
  state.counters["positions"] = kPositions;
}

void Redraw(benchmark::State& state, bool ends) {
  Scene& s = TheScene();
  s.ChooseCurves(ends);
  auto run = s.Run();
  for (auto _ : state) {
    s.Compute(*run);
    s.Draw(*run);
  }
  if (!run->Problems.Empty()) state.SkipWithError(run->Problems.Summary(1).c_str());
  state.counters["curves"] = 6;
}

void BM_GraphRedraw(benchmark::State& state) { Redraw(state, false); }
void BM_GraphRedrawEnds(benchmark::State& state) { Redraw(state, true); }

void BM_GraphPlayFrame(benchmark::State& state) {
  Scene& s = TheScene();
  s.ChooseCurves(false);
  auto run = s.Run();
  s.Compute(*run);
  MODEL& model = s.Doc().Model;
  ZAV& set = model.DependencySet;
  const CurveSources sources = DocumentCurveSources(s.Doc(), *run);
  int k = 0;
  for (auto _ : state) {
    model.CurrentPosition = k;
    (void)SolvePosition(*run, model, s.Doc().VectorTable());
    set.ViewMode = 2;
    PlotGraphSetPosition(set, {k, model.TimeArg.Curve.CurY, true}, model.Units, sources, s.pass, s.picture);
    set.ViewMode = 1;
    k = (k + 1) % kPositions;
  }
  model.CurrentPosition = 0;
}

// The derivative of the reduced inertia over a cycle, as the reduced-loads window draws it: its
// pass walks the cycle uninterrupted (WalkDrawnPositions), each position solved, its reduced
// loads computed and the step to it formed. The position before is the one the pass just left;
// position 0, whose step is the cycle's last, solves positions 719 and 720 apart, and the pass
// goes on after those solves from its own table as after any step. The figure is the time per
// position; reads_per_position the series records read per position, solves apart included.
void BM_ReducedInertiaSteps(benchmark::State& state) {
  Scene& s = TheScene();
  MODEL& model = s.Doc().Model;
  Pr_n_i& set = model.Loads.ReducedLoads;
  set.CurveCount = 1;
  set.Curves[0].YCode = ReducedInertiaDerivative;
  set.Curves[0].YVector = 1;
  set.Curves[0].YComponent = 1;
  auto run = s.Run();
  int64_t reads = 0;
  run->ReadSeries = [&reads](Arg& series, int pos) {
    ++reads;
    return ReadMemoryDefined(series, pos);
  };
  int known = 0;
  for (auto _ : state) {
    WalkDrawnPositions(model, s.Doc().Model_dop, false, [&](int k, int) {
      if (!SolvePosition(*run, model, s.Doc().VectorTable())) return false;
      ComputeReducedLoads(*run, model.Loads, model.Tip_Mod, k, model.ContourCount, model.ContourOrder, model.Contours,
                          model.Units, s.Doc().VectorTable());
      known += ReducedInertiaStepAt(*run, model, s.Doc().VectorTable(), set).known;
      return true;
    });
  }
  model.CurrentPosition = 0;
  set.CurveCount = 0;
  if (known == 0) state.SkipWithError("no step was formed");
  using C = benchmark::Counter;
  state.counters["per_position"] = C(kPositions, C::kIsIterationInvariantRate | C::kInvert);
  state.counters["reads_per_position"] = double(reads) / double(state.iterations()) / kPositions;
}

}  // namespace

BENCHMARK(BM_ReducedInertiaSteps)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComputeGraphKind)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GraphRedraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GraphRedrawEnds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GraphPlayFrame)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  return RunPictureBenchmarks(argc, argv, [] { g_scene.reset(); });
}

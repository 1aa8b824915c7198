// Drawing the plan of a 49-contour model (148 vectors: nested four-bars that share one driven
// crank) on a 1600 x 1000 picture, as the position plans window plays its cycle of 721
// positions in movie mode: for each position the background is laid, the mask and the
// figure layer are drawn and both are composed onto the picture.
//   BM_PlanPosition         one position (both layers and the composition);
//   BM_PlanCycle            the whole cycle of 721 positions, target below 1 s;
//   BM_PlanCycleNumbered    the same with every vector numbered (two texts per vector);
//   BM_LoadsPlanRefresh     the loads and reactions plan's Refresh of a four-bar with its masses
//                           (1 contour) or of the nested four-bars (49): the cycle of 721
//                           positions solved with its loads and reactions for the fit of the
//                           view, then the position drawn, target below 1 s.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/bench_pictures.h"
#include "bench/bench_support.h"
#include "engine/solve_context.h"
#include "engine/tracks.h"
#include "model/model_document.h"
#include "plan/calc/draw_plan.h"
#include "plan/calc/fit_plan_view.h"
#include "plan/calc/plan_pass.h"
#include "plan/calc/shared_plan_state.h"
#include "plan/calc/sprite.h"
#include "platform/image_canvas.h"

namespace {

using namespace bench_support;

constexpr int kContours = 49;
constexpr int kWidth = 1600, kHeight = 1000;
constexpr Color kBackground = 0x00F0E0D0;

// The model's document, its tracks over the cycle written to files in a scratch folder, and
// the pictures of the plan window.
struct Scene {
  bench_support::Model m;
  std::unique_ptr<ScratchDocument> scratchDoc;
  PlanDrawState state;
  ImageCanvas picture{kWidth, kHeight, kBackground};
  ImageCanvas mask{kWidth, kHeight, kColorBlack};
  ImageCanvas figure{kWidth, kHeight, kColorWhite};
  ImageCanvas scratch{kWidth, kHeight, kColorWhite};
  std::string error;  // why the scene cannot be drawn; empty when it can

  Scene() {
    MODEL& model = *m.model;
    const int lastVector = BuildNestedFourBars(model, m.table.data(), kContours);
    PLAN_POL& plan = model.PlanOptions;
    const int rect[4] = {0, kWidth, 0, kHeight - 40};
    for (int i = 0; i < 4; ++i) plan.DrawRect[i] = rect[i];
    plan.OverlayMode = 1;  // movie: one position at a time
    plan.GridAxes = 4;

    scratchDoc = std::make_unique<ScratchDocument>("velt_bench_plan", m);
    ModelDocument& doc = Doc();
    CreateVectorTrackFiles(doc.Series(), doc.VectorTracks, lastVector);
    SolveContext run(doc);
    ReadTracksFromMemory(run);
    if (!ComputeTracks(doc, run, 1) || !run.Problems.Empty())
      error = "the tracks were not computed: " + run.Problems.Summary(1);
    FitPlanView(doc.Model.PlanOptions, doc.Model.Tip_Mod);
    // The mechanism alone: no argument, function, link or gear symbols.
    doc.Config.CfgShowArguments = doc.Config.CfgShowContourFunctions = 0;
    doc.Config.CfgShowVectorLinks = doc.Config.CfgShowGears = 0;
  }

  ModelDocument& Doc() { return *scratchDoc->doc; }

  // One frame of the window: background, both layers drawn from the document, composition.
  void Frame(int position) {
    ModelDocument& doc = Doc();
    doc.Model.CurrentPosition = position;
    const PlanSettings settings = PlanSettingsFrom(doc.Config, doc.Host().Language());
    const PlanSources sources = PlanSourcesFrom(doc);
    picture.SetPenColor(kBackground);
    picture.SetBrushColor(kBackground);
    picture.SetPenWidth(1);
    picture.Rectangle(0, 0, kWidth, kHeight);
    state.StartLayers();
    DrawPlanIfSelected(doc.Model, {kPlanKinematic, 0, 0}, mask, scratch, settings, sources, state);
    DrawPlanIfSelected(doc.Model, {kPlanKinematic, 0, 1}, figure, scratch, settings, sources, state);
    state.EndLayers();
    SpriteRec sprite;
    InitSprite(sprite, figure, mask, kWidth, kHeight);
    DrawSprite(sprite, picture, 0, 0, kWidth, kHeight);
  }
};

// Made on first use and dropped before the picture library goes.
std::unique_ptr<Scene> g_scene;

Scene& TheScene() {
  if (!g_scene) g_scene = std::make_unique<Scene>();
  return *g_scene;
}

// The scene, or null after the benchmark was marked as failed.
Scene* SceneFor(benchmark::State& state) {
  Scene& s = TheScene();
  if (s.error.empty()) return &s;
  state.SkipWithError(s.error.c_str());
  return nullptr;
}

void BM_PlanPosition(benchmark::State& state) {
  Scene* scene = SceneFor(state);
  if (!scene) return;
  Scene& s = *scene;
  s.Doc().Model.PlanOptions.NumberVectors = 0;
  int position = 0;
  for (auto _ : state) {
    s.Frame(position);
    position = (position + 1) % kPositions;
  }
  state.counters["contours"] = kContours;
}

void Cycle(benchmark::State& state, int numbered) {
  Scene* scene = SceneFor(state);
  if (!scene) return;
  Scene& s = *scene;
  s.Doc().Model.PlanOptions.NumberVectors = numbered;
  for (auto _ : state)
    for (int p = 0; p < kPositions; ++p) s.Frame(p);
  state.counters["per_position"] =
      benchmark::Counter(kPositions, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  s.Doc().Model.PlanOptions.NumberVectors = 0;
}

void BM_PlanCycle(benchmark::State& state) { Cycle(state, 0); }
void BM_PlanCycleNumbered(benchmark::State& state) { Cycle(state, 1); }

// The loads plan of a model of `contours` nested four-bars, every moving vector with a mass.
struct LoadsScene {
  bench_support::Model m;
  std::unique_ptr<ScratchDocument> scratchDoc;
  ImageCanvas picture{1280, 900, kColorWhite};
  PlanWindowState window;

  explicit LoadsScene(int contours) {
    MODEL& model = *m.model;
    const int lastVector = BuildNestedFourBars(model, m.table.data(), contours);
    for (int v = 1; v <= lastVector; ++v) {
      Mass& mp = m.table[v].MassProps;
      mp.CentreCount = 1;
      mp.Masses[0] = 1.0;
      mp.Radius[0] = 0.1;
      mp.Inertia[2] = 0.01;
    }
    scratchDoc = std::make_unique<ScratchDocument>("velt_bench_loads_plan", m);
    ModelDocument& doc = *scratchDoc->doc;
    CreateVectorTrackFiles(doc.Series(), doc.VectorTracks, lastVector);
    doc.Config.CfgShowReactions = 1;
    doc.Config.CfgShowGravity = 1;
    PLAN_POL& p = doc.Model.PlanOptions;
    p.NumberVectors = 1;
    p.OverlayMode = p.PositionsMode = p.VectorsMode = 0;
    p.ScaleMode = p.MouseMode = 0;
  }

  // The Refresh of the window standing at position 0: the fit is due again.
  void Refresh() {
    ModelDocument& doc = *scratchDoc->doc;
    window.DrawnPosition = -1;
    PlanPassInput input;
    input.doc = &doc;
    input.state = &SharedPlanState(doc);
    input.sources = PlanSourcesFrom(doc);
    input.kind = PlanWindowKind::Loads;
    LoadsPanelDraw(window, picture, picture.Width(), picture.Height(), input, 0);
  }
};

void BM_LoadsPlanRefresh(benchmark::State& state) {
  LoadsScene scene(int(state.range(0)));
  for (auto _ : state) scene.Refresh();
  state.counters["contours"] = double(state.range(0));
}

}  // namespace

BENCHMARK(BM_LoadsPlanRefresh)->Arg(1)->Arg(49)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlanPosition)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlanCycle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlanCycleNumbered)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  return RunPictureBenchmarks(argc, argv, [] { g_scene.reset(); });
}

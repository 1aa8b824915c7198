// Continuous play of a 49-contour model (148 vectors: nested four-bars that share one driven
// crank) over its 721 positions, as a user runs it: the run window playing continuously with
// no pause, one position per timer event, everything drawn offscreen. The model's series and
// tracks are real files in a scratch folder.
//   BM_ContinuousPlay            the position plans and the structure of the vector model
//                                open; one whole period, per_position the time of one
//                                position.
//   BM_ContinuousPlayAllWindows  every window a user keeps open while playing, with a mass on
//                                every vector and four forces and four moments from series:
//                                the plans with six trajectories, the structure, the arguments,
//                                time, kinematic model, forces, moments and points tables, the
//                                dependencies, sums, angle differences, reduced loads,
//                                reactions, increments and parametric analysis graphs and the
//                                loads plan. Its target: at most 1/60 s a position.
//   BM_WindowDrawing             the same windows drawn one after another at every position of
//                                the period, the model solved before them: each window's own
//                                drawing time a position (counter "<window>_ms"), whose target
//                                is at most 2 ms.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <chrono>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "analysis/windows/register_analysis_windows.h"
#include "bench/bench_pictures.h"
#include "bench/bench_support.h"
#include "engine/solve_context.h"
#include "engine/solve_position.h"
#include "engine/tracks.h"
#include "graphs/windows/register_graph_windows.h"
#include "input/windows/register_input_windows.h"
#include "model/cp1251.h"
#include "model/model_document.h"
#include "model/series.h"
#include "plan/windows/register_plan_windows.h"
#include "platform/app_hooks.h"
#include "platform/dialogs.h"
#include "platform/speed_button.h"
#include "shell/windows/all_run_form.h"
#include "shell/windows/program_state.h"
#include "shell/windows/run_order.h"
#include "shell/windows/velt_main.h"
#include "shell/windows/window_registry.h"

namespace {

using namespace bench_support;

constexpr int kContours = 49;
constexpr int kScriptedAnswers = 16;

// The windows of each scene, in the order they are opened.
const std::vector<ChildWindowId>& PlanWindows() {
  static const std::vector<ChildWindowId> ids = {ChildWindowId::ModPLanPol, ChildWindowId::StrVM};
  return ids;
}

const std::vector<ChildWindowId>& AllWindows() {
  using Id = ChildWindowId;
  static const std::vector<ChildWindowId> ids = {Id::ModPLanPol,  Id::StrVM,    Id::ArgumentMod, Id::TimeMod,
                                                 Id::KinemMod,    Id::ForceMod, Id::MomentsMod,  Id::ModZavPar,
                                                 Id::ModSum,      Id::ModAngle, Id::ModEng,      Id::ModZavRV,
                                                 Id::ModPlanReak, Id::ModZV,    Id::AnalyzParF,  Id::PointsMod};
  return ids;
}

struct Scene {
  std::unique_ptr<TVELT_main> main;
  std::filesystem::path dir;
  TALL_RUN_form* run = nullptr;
  std::string error;

  explicit Scene(bool everyWindow) {
    RegisterPlanWindows();
    RegisterInputWindows();
    RegisterGraphWindows();
    RegisterAnalysisWindows();
    main = std::make_unique<TVELT_main>();
    main->resize(1600, 1000);
    main->show();
    ModelDocument& doc = main->Document();

    bench_support::Model m;
    MODEL& model = *m.model;
    const int vectors = BuildNestedFourBars(model, m.table.data(), kContours);
    if (everyWindow) {
      AddLoads(model, m.table.data(), vectors);
      model.Loads.ReducedLoads.CurveCount = 1;
      model.Loads.ReducedLoads.Curves[0].YVector = 1;
      model.Loads.ReducedLoads.Curves[0].YComponent = 1;
    }
    model.PlanOptions.OverlayMode = 1;  // movie: one position at a time
    model.PlanOptions.GridAxes = 4;
    dir = FreshScratchFolder("velt_bench_play");
    doc.SetFolder(dir);
    doc.Model = model;
    doc.SetVectorTable(m.table);
    // Every series the run fills, as a model folder has them: the loads' too.
    if (!WriteModelSeriesFiles(doc)) error = "series not written";
    CreateVectorTrackFiles(doc.Series(), doc.VectorTracks, vectors);
    doc.Config.CfgPlayDelayMs = 0;
    doc.Config.CfgUseIntermediateArgs = 0;
    doc.Config.CfgShowArguments = doc.Config.CfgShowContourFunctions = 0;
    doc.Config.CfgShowGears = 0;

    // A problem the windows report is answered from the script and fails the benchmark: it
    // never waits on a message box.
    for (int i = 0; i < kScriptedAnswers; ++i) DialogScript::Push(DialogAnswer::Ok());
    if (everyWindow) {
      // Six trajectories on the plans.
      ProgramSettings& program = main->Program();
      program.TrackVectorList = {2, 3, 5, 6, 3 * kContours - 1, 3 * kContours};
      program.TrackVectorCount = 6;
    }
    main->RefreshCommands();
    for (const ChildWindowId id : everyWindow ? AllWindows() : PlanWindows()) {
      main->OpenClick(id);
      ProcessPendingEvents();
      if (!OpenWindow(main->State(), id) && error.empty())
        error = "window " + std::to_string(static_cast<int>(id)) + " did not open";
    }
    main->Button("Continuously")->click();
    ProcessPendingEvents();
    run = dynamic_cast<TALL_RUN_form*>(OpenWindow(main->State(), ChildWindowId::ALLRUNForm));
    if (!run) error = "the run window did not open";
  }

  ~Scene() {
    if (main->State().ALLRUNFormOpen) main->StopRunWindow();
    ProcessPendingEvents();
    main.reset();
    DialogScript::Reset();
    std::filesystem::remove_all(dir);
  }

  // The first message the windows showed, or nothing.
  std::string Problem() const {
    const std::vector<DialogQuestion>& asked = DialogScript::Asked();
    return asked.empty() ? std::string() : asked.front().text;
  }

  // Plays until `positions` positions have been drawn.
  void Play(int positions) {
    MODEL& model = main->Document().Model;
    int last = model.CurrentPosition, seen = 0;
    while (seen < positions) {
      QCoreApplication::processEvents(QEventLoop::AllEvents);
      if (model.CurrentPosition != last) {
        last = model.CurrentPosition;
        ++seen;
      }
    }
  }
};

std::unique_ptr<Scene> g_scene;

// The scene of the benchmark, made anew when the benchmark before had the other one.
Scene* SceneFor(benchmark::State& state, bool everyWindow) {
  static bool made = false, every = false;
  if (!g_scene || !made || every != everyWindow) {
    g_scene.reset();
    g_scene = std::make_unique<Scene>(everyWindow);
    made = true;
    every = everyWindow;
  }
  Scene& s = *g_scene;
  if (s.error.empty()) s.error = s.Problem();
  if (!s.error.empty()) {
    state.SkipWithError(s.error.c_str());
    return nullptr;
  }
  return &s;
}

void CountPositions(benchmark::State& state) {
  state.counters["per_position"] =
      benchmark::Counter(kPositions, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["positions_per_s"] = benchmark::Counter(kPositions, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["contours"] = kContours;
}

void Play(benchmark::State& state, bool everyWindow) {
  Scene* s = SceneFor(state, everyWindow);
  if (!s) return;
  s->run->RUN_VELT_btnClick();
  s->Play(5);  // the first period's position 0 set the play going
  for (auto _ : state) s->Play(kPositions);
  if (!s->Problem().empty()) {
    state.SkipWithError(("the play showed a problem: " + s->Problem()).c_str());
    return;
  }
  CountPositions(state);
}

void BM_ContinuousPlay(benchmark::State& state) { Play(state, false); }

void BM_ContinuousPlayAllWindows(benchmark::State& state) { Play(state, true); }

// Every window of the run window's order that is open draws the position the model was just
// solved at, as the run window has them draw it, each timed on its own.
void BM_WindowDrawing(benchmark::State& state) {
  Scene* s = SceneFor(state, true);
  if (!s) return;
  if (s->main->State().ALLRUNFormOpen) s->main->StopRunWindow();
  ProcessPendingEvents();
  ModelDocument& doc = s->main->Document();
  MODEL& model = doc.Model;
  using Clock = std::chrono::steady_clock;
  std::map<std::string, Clock::duration> spent;
  // As while the run window plays: no window works out the tracks of the cycle anew.
  ContinuousPlayActive(doc) = 1;
  for (auto _ : state) {
    SolveContext run(doc);
    for (int p = 0; p < kPositions; ++p) {
      model.CurrentPosition = p;
      benchmark::DoNotOptimize(SolvePosition(run, model, doc.VectorTable()));
      for (const RunOrderEntry& e : RunOrder()) {
        QWidget* w = OpenWindow(s->main->State(), e.id);
        auto* drawer = dynamic_cast<RunPanelDrawer*>(w);
        if (!drawer) continue;
        const Clock::time_point start = Clock::now();
        drawer->RunPanelDraw(e.mode);
        spent[w->objectName().toStdString()] += Clock::now() - start;
        model.CurrentPosition = p;
      }
    }
    model.CurrentPosition = 0;
  }
  ContinuousPlayActive(doc) = 0;
  if (!s->Problem().empty()) {
    state.SkipWithError(("the drawing showed a problem: " + s->Problem()).c_str());
    return;
  }
  const double draws = static_cast<double>(state.iterations()) * kPositions;
  for (const auto& [name, time] : spent)
    state.counters[name + "_ms"] = std::chrono::duration<double, std::milli>(time).count() / draws;
  CountPositions(state);
}

}  // namespace

BENCHMARK(BM_ContinuousPlay)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ContinuousPlayAllWindows)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_WindowDrawing)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
  return RunPictureBenchmarks<QApplication>(argc, argv, [] { g_scene.reset(); });
}

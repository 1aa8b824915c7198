// Continuous play of a 49-contour model (148 vectors: nested four-bars that share one driven
// crank) over its 721 positions, as a user runs it: the main window with the position plans
// and the structure of the vector model open, the run window playing continuously with no
// pause, one position per timer event, everything drawn offscreen. The model's series and
// tracks are real files in a scratch folder.
//   BM_ContinuousPlay   one whole period; per_position is the time of one position, whose
//                       target is at most 1/60 s (60 positions per second or more).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "bench/bench_pictures.h"
#include "bench/bench_support.h"
#include "engine/tracks.h"
#include "model/model_document.h"
#include "model/series.h"
#include "plan/windows/register_plan_windows.h"
#include "platform/app_hooks.h"
#include "platform/dialogs.h"
#include "platform/speed_button.h"
#include "shell/windows/all_run_form.h"
#include "shell/windows/program_state.h"
#include "shell/windows/velt_main.h"
#include "shell/windows/window_registry.h"

namespace {

using namespace bench_support;

constexpr int kContours = 49;
constexpr int kScriptedAnswers = 16;

struct Scene {
  std::unique_ptr<TVELT_main> main;
  std::filesystem::path dir;
  TALL_RUN_form* run = nullptr;
  std::string error;

  Scene() {
    RegisterPlanWindows();
    main = std::make_unique<TVELT_main>();
    main->resize(1600, 1000);
    main->show();
    ModelDocument& doc = main->Document();

    bench_support::Model m;
    MODEL& model = *m.model;
    const int vectors = BuildNestedFourBars(model, m.table.data(), kContours);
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
    main->RefreshCommands();
    main->OpenClick(ChildWindowId::ModPLanPol);
    main->OpenClick(ChildWindowId::StrVM);
    ProcessPendingEvents();
    if (!main->State().ModPLanPolOpen || !main->State().StrVMOpen) error = "the plan windows did not open";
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

void BM_ContinuousPlay(benchmark::State& state) {
  if (!g_scene) g_scene = std::make_unique<Scene>();
  Scene& s = *g_scene;
  if (s.error.empty()) s.error = s.Problem();
  if (!s.error.empty()) {
    state.SkipWithError(s.error.c_str());
    return;
  }
  s.run->RUN_VELT_btnClick();
  s.Play(5);  // the first period's position 0 set the play going
  for (auto _ : state) s.Play(kPositions);
  if (!s.Problem().empty()) {
    state.SkipWithError(("the play showed a problem: " + s.Problem()).c_str());
    return;
  }
  state.counters["per_position"] =
      benchmark::Counter(kPositions, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["positions_per_s"] = benchmark::Counter(kPositions, benchmark::Counter::kIsIterationInvariantRate);
  state.counters["contours"] = kContours;
}

}  // namespace

BENCHMARK(BM_ContinuousPlay)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
  return RunPictureBenchmarks<QApplication>(argc, argv, [] { g_scene.reset(); });
}

// Reads arbitrary bytes as the graph settings file of the reactions set ("1.zrv" of a model
// folder) and, for the other branch of the checks, as the settings of a plain set. A file that
// is refused leaves the set as it was; a file that is read gives 1-6 curves whose fields index
// no table past its end, writes back and reads again as the same set. The set read is then
// drawn as the reactions window draws it: its curve titles, the whole cycle of a short model
// computed for it, and each position plotted.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/dynamics.h"
#include "engine/reactions.h"
#include "engine/solve_context.h"
#include "engine/solve_position.h"
#include "fuzz/fuzz_document.h"
#include "fuzz/fuzz_support.h"
#include "graphs/calc/graph_kind.h"
#include "graphs/calc/graph_kinds.h"
#include "graphs/calc/graph_settings_file.h"
#include "model/clamp_count.h"
#include "model/model_document.h"
#include "model/param_codes.h"
#include "model/series.h"
#include "platform/recording_canvas.h"

namespace {

struct Fixture {
  ModelDocument doc;

  Fixture() { fuzz_support::UseShortCycle(doc, fuzz_support::Folder("velt_fuzz_graph_settings"), 4); }
};

bool SameSet(const ZAV& a, const ZAV& b) { return std::memcmp(&a, &b, sizeof(ZAV)) == 0; }

// Reads the file `name` of the model folder into `set` through the model's store, as the
// reactions window does; checks what the reader promises and gives the result.
GraphSettingsRead ReadChecked(SeriesStore& store, const std::string& name, ZAV& set, bool reactions) {
  const ZAV before = set;
  std::string error;
  const GraphSettingsRead read = ReadGraphSettings(set, store, name, reactions, 0, error);
  if (read == GraphSettingsRead::Missing) std::abort();
  if (read == GraphSettingsRead::Refused) {
    if (!SameSet(set, before) || error.empty() || error.size() > 600) std::abort();
    return read;
  }
  if (set.CurveCount < 1 || set.CurveCount > kGraphSetCurveMax) std::abort();
  for (const Graf& g : set.Curves) {
    if (reactions ? g.XVector < 0 || g.XVector > kCurveHingeMax : !CurveFieldsFit(g)) std::abort();
    if (g.YVector < kCurveVectorMin || g.YVector > kCurveVectorMax) std::abort();
    if (g.XComponent < 0 || g.XComponent > kCurveComponentMax) std::abort();
    if (g.YComponent < 0 || g.YComponent > kCurveComponentMax) std::abort();
  }
  // Written back and read again: the same set.
  std::string error2;
  if (!WriteGraphSettings(set, store, name, 0, error2)) return read;
  ZAV again = set;
  if (ReadGraphSettings(again, store, name, reactions, 0, error2) != GraphSettingsRead::Read || !SameSet(again, set))
    std::abort();
  return read;
}

// The reactions window's drawing of the set.
void Draw(Fixture& f) {
  ZAV_RV& set = f.doc.ReactionsGraph;
  for (int b = 0; b < ClampCount(set.CurveCount, kGraphSetCurveMax); ++b) {
    const Graf& g = set.Curves[b];
    (void)DepParamTitle(g.XCode < 0 ? 0 : -2, g.XCode, g.XComponent);
    (void)DepParamTitle(g.YCode < 0 ? 0 : -2, g.YCode, g.YComponent);
  }
  SolveContext ctx(f.doc);
  RecordingCanvas canvas;
  GraphPassState pass;
  ComputeGraphKind(f.doc, ctx, GraphKindReactions, 0, canvas, pass);
  MODEL& m = f.doc.Model;
  const CurveSources sources = DocumentCurveSources(f.doc, ctx);
  for (int i = 0; i < m.PositionCount; ++i) {
    m.CurrentPosition = i;
    if (!SolvePosition(ctx, m, f.doc.VectorTable())) continue;
    ComputeReducedLoads(ctx, m.Loads, m.Tip_Mod, m.CurrentPosition, m.ContourCount, m.ContourOrder, m.Contours, m.Units,
                        f.doc.VectorTable());
    ComputeReactions(ctx, m.Loads, m.Tip_Mod, m.CurrentPosition, m.ContourCount, m.ContourOrder, m.Contours, m.Units,
                     f.doc.VectorTable());
    PlotReactionsPosition(set, {i, 0.0, i == 0}, m.Units, sources, pass, canvas);
  }
  m.CurrentPosition = 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Fixture f;
  const std::string name = GraphSettingsFileName(1, "zrv");
  const auto file = f.doc.PathOf(name);
  if (!fuzz_support::WriteInput(file, data, size)) return 0;
  ZAV plain;
  ReadChecked(f.doc.Series(), name, plain, false);

  if (!fuzz_support::WriteInput(file, data, size)) return 0;
  f.doc.ReactionsGraph = ZAV_RV();
  if (ReadChecked(f.doc.Series(), name, f.doc.ReactionsGraph, true) == GraphSettingsRead::Read) Draw(f);
  return 0;
}

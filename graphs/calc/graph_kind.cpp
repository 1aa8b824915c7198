#include "graphs/calc/graph_kind.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/dynamics.h"
#include "engine/position_walk.h"
#include "engine/solve_context.h"
#include "engine/solve_position.h"
#include "engine/tracks.h"
#include "graphs/calc/graph_kinds.h"
#include "graphs/calc/plot_kit.h"
#include "model/clamp_count.h"
#include "model/model_document.h"

namespace {

constexpr int kKindSlots = GraphKindKinDiagrams + 1;

ZAV* DependencySetOf(ModelDocument& doc) { return &doc.Model.DependencySet; }

void ComputeDependencies(GraphKindRun& run, int index, double time) {
  ComputeGraphSetCurves(run.model.DependencySet, index, time, run.model.Units, run.sources, run.pass);
}

// Whether a curve of the dependency set reads the coordinates of a vector's end.
bool DependenciesReadEnds(ModelDocument& doc) { return SetReadsVectorEnds(doc.Model.DependencySet); }

const std::array<GraphKindComputation, kKindSlots>& Kinds() {
  static const std::array<GraphKindComputation, kKindSlots> kinds = [] {
    std::array<GraphKindComputation, kKindSlots> k{};
    k[GraphKindDependencies] = {&DependencySetOf, &ComputeDependencies, nullptr, nullptr, &DependenciesReadEnds};
    for (int kind : {GraphKindSums, GraphKindAngleDifferences, GraphKindReducedLoads, GraphKindDynParams,
                     GraphKindReactions, GraphKindKinDiagrams})
      k[static_cast<std::size_t>(kind)] = BuiltInGraphKind(kind);
    return k;
  }();
  return kinds;
}

bool UsesReducedLoads(int kind) {
  return kind == GraphKindReducedLoads || kind == GraphKindDynParams || kind == GraphKindReactions;
}

void ReducedLoadsAt(GraphKindRun& run, int index) {
  MODEL& m = run.model;
  ComputeReducedLoads(run.ctx, m.Loads, m.Tip_Mod, index, m.ContourCount, m.ContourOrder, m.Contours, m.Units,
                      run.doc.VectorTable());
}

// Solves the model's current position and, when it was computed and the kind reads them, the
// tracks of the vector ends (written to their files for the drawing pass, and left in memory
// for this one).
bool SolveWithTracks(GraphKindRun& run, bool tracks) {
  if (!SolvePosition(run.ctx, run.model, run.doc.VectorTable())) return false;
  if (tracks) (void)ComputeVectorTracks(run.doc, run.ctx, 0);  // a record not written is a problem of the run
  return true;
}

}  // namespace

const GraphKindComputation* FindGraphKindComputation(int kind) {
  if (kind < 0 || kind >= kKindSlots) return nullptr;
  const GraphKindComputation& c = Kinds()[static_cast<std::size_t>(kind)];
  return c.Set ? &c : nullptr;
}

int GraphFrameFlag(int kind, int modelType) {
  if (kind == GraphKindReducedLoads || kind == GraphKindDynParams) return modelType + 4;
  if (kind == GraphKindKinDiagrams) return 1;
  return modelType;
}

LegendStyle GraphLegendStyle(int kind) {
  switch (kind) {
    case GraphKindReducedLoads:
      return LegendStyle::ReducedLoads;
    case GraphKindDynParams:
      return LegendStyle::DynParams;
    case GraphKindReactions:
      return LegendStyle::Reactions;
    default:
      return LegendStyle::Plain;
  }
}

CurveSources DocumentCurveSources(ModelDocument& doc, SolveContext& ctx) {
  return CurveSources{doc.VectorTable(), &ctx.Series(), doc.VectorTracks};
}

void ComputeGraphKind(ModelDocument& doc, SolveContext& ctx, int kind, int continueFlag, Canvas& canvas,
                      GraphPassState& pass) {
  ComputeGraphKind(doc, ctx, kind, FindGraphKindComputation(kind), continueFlag, canvas, pass);
}

void ComputeGraphKind(ModelDocument& doc, SolveContext& ctx, int kind, const GraphKindComputation* computation,
                      int continueFlag, Canvas& canvas, GraphPassState& pass) {
  MODEL& model = doc.Model;
  MODEL& intermediateModel = ctx.IntermediateModel ? *ctx.IntermediateModel : doc.Model_dop;
  const GraphKindComputation* kc = computation && computation->Set ? computation : nullptr;
  // The points of this pass take the vector-end tracks as the solve of their position left
  // them in memory; nothing is read back from the files.
  CurveSources sources = DocumentCurveSources(doc, ctx);
  sources.store = nullptr;
  GraphKindRun run{doc, ctx, model, sources, pass};
  const bool tracks = !kc || !kc->ReadsTracks || kc->ReadsTracks(doc);
  const int n = ClampCount(model.PositionCount, kMaxPositionCount);
  const int entry = model.CurrentPosition;
  const bool loads = UsesReducedLoads(kind);

  std::vector<std::string> unfilled;
  if (ctx.FillSeries && !ctx.FillSeries(model, unfilled))
    for (const std::string& name : unfilled) ctx.Problems.SeriesNotWritten(name, -1);
  // The time series is read at the last position first: with the intermediate positions on,
  // the positions solved leave the model's own time where this read puts it. A record that
  // cannot be read is reported by the solves that read it again.
  if (n > 0 && ctx.ReadSeries) (void)ctx.ReadSeries(model.TimeArg, n - 1);

  // The vector-end records of every position go to their files together once the passes end.
  if (tracks) ctx.Series().HoldWrites();

  auto compute = [&](int index, double time) {
    if (kc && kc->Compute) kc->Compute(run, index, time);
  };

  // Computing pass: every position, every intermediate position within it.
  const bool walkIntermediate = ctx.Settings.UseIntermediateArgs == 1;
  const int m = ClampCount(intermediateModel.PositionCount, kMaxIntermediatePositionCount);
  WalkPositions(model, walkIntermediate ? &intermediateModel : nullptr, [&](int k, int j) {
    if (!walkIntermediate) {
      if (kind == GraphKindKinDiagrams && k == 0 && kc) {
        // The displacement is counted from the start position: its value is taken first.
        const int s = doc.Model.KinDiagramSet.StartPosition;
        if (s > 0 && s < n) {
          model.CurrentPosition = s;
          if (SolveWithTracks(run, tracks)) compute(s, model.TimeArg.Curve.CurY);
          model.CurrentPosition = 0;
        }
      }
      if (!SolveWithTracks(run, tracks)) return;
      const int i = continueFlag != 0 && k == 0 ? 1 : k;
      const double t = model.TimeArg.Curve.CurY;
      if (loads) ReducedLoadsAt(run, i);
      compute(i, t);
      return;
    }
    if (!SolveWithTracks(run, tracks)) return;
    if (loads) ReducedLoadsAt(run, k);
    int i = j;
    double t = intermediateModel.TimeArg.Curve.CurY;
    if (doc.Config.CfgIntermediateLayout == 1) {
      i = k * m + j;
      t = model.TimeArg.Curve.CurY * intermediateModel.TimeArg.Curve.CurY;
    }
    compute(i, t);
  });

  // The dynamic indicators need the whole first pass: a second one over the main positions.
  if (kind == GraphKindDynParams && kc && kc->SecondPass) {
    const UninterruptedWalk walk;
    for (int k = 0; k < n; ++k) {
      model.CurrentPosition = k;
      if (!SolvePosition(ctx, model, doc.VectorTable())) continue;
      const int i = continueFlag != 0 && k == 0 ? 1 : k;
      ReducedLoadsAt(run, i);
      kc->SecondPass(run, i, model.TimeArg.Curve.CurY);
    }
  }

  std::vector<std::string> unwritten;
  if (tracks && !ctx.Series().ReleaseWrites(&unwritten))
    for (const std::string& name : unwritten) ctx.Problems.SeriesNotWritten(name, -1);

  if (kc) {
    const int flag = GraphFrameFlag(kind, model.Tip_Mod);
    if (kc->Frame)
      kc->Frame(run, flag, canvas);
    else
      pass.figurePlace =
          DrawGraphFrame(*kc->Set(doc), flag, GraphLegendStyle(kind), canvas, &model.Units, {}, ctx.Settings.Language);
  }

  model.CurrentPosition = entry;
  // With intermediate positions the model is solved again at the last of them (the
  // intermediate model is then left one past it, as every pass leaves it).
  const bool intermediate = ctx.Settings.UseIntermediateArgs == 1 && intermediateModel.PositionCount > 0;
  if (intermediate) intermediateModel.CurrentPosition = intermediateModel.PositionCount - 1;
  if (SolvePosition(ctx, model, doc.VectorTable()) && loads) ReducedLoadsAt(run, entry);
  if (intermediate) intermediateModel.CurrentPosition = intermediateModel.PositionCount;
}

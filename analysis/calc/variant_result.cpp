#include "analysis/calc/variant_result.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/dynamics.h"
#include "engine/position_walk.h"
#include "engine/solve_context.h"
#include "engine/solve_position.h"
#include "graphs/calc/curve_points.h"
#include "graphs/calc/graph_kind.h"
#include "graphs/calc/graph_kinds.h"
#include "graphs/calc/plot_kit.h"
#include "graphs/calc/series_charts.h"
#include "model/clamp_count.h"
#include "model/model_document.h"
#include "model/series.h"
#include "model/text_utils.h"
#include "model/units.h"
#include "model/vector_record.h"
#include "modules/calc/chamber_force.h"
#include "plan/calc/symbols.h"

namespace {

void Clear(Canvas& canvas, const CanvasRect& r) {
  canvas.SetPenColor(0xFFFFFF);
  canvas.SetPenWidth(1);
  canvas.SetBrushColor(0xFFFFFF);
  canvas.SetBrushStyle(BrushStyle::Solid);
  canvas.Rectangle(r.left, r.top, r.right, r.bottom);
}

// Writes variant i's value into the model and refills the model's series for it, through the
// run's store.
bool ApplyVariant(ModelDocument& doc, SolveContext& ctx, AnalysisData& data) {
  if (!Change_Par(doc, ctx.Series(), data)) return false;
  std::vector<std::string> failed;
  if (!FillModelSeries(ctx.Series(), doc.Model, &failed))
    for (const std::string& name : failed) ctx.Problems.SeriesNotWritten(name, -1);
  return true;
}

// Counts the key records of the current record's series (its variants).
int CountVariants(SeriesStore& store, Analyz_Par& rec, int n) {
  int variants = 0;
  for (int i = 0; i < n; ++i)
    if (ArgRecRead(store, rec.Series, i) && rec.Series.Curve.CurDefined == 1) ++variants;
  return variants;
}

// The stop request and the progress of a drawing.
struct RunWatch {
  const AnalysisRunHooks* hooks;
  int variants;
  bool stopped = false;
  bool Stop() {
    if (!stopped && hooks && hooks->Stop && hooks->Stop()) stopped = true;
    return stopped;
  }
  void Progress(int pass, int variant) const {
    if (hooks && hooks->Progress) hooks->Progress(pass, variant, variants);
  }
};

// Keeps the points of the set just plotted for the variant being drawn (none where the set
// draws selected positions only and x is not one of them).
void KeepPoints(VariantPoints& kept, const ZAV& set, int x) {
  if (!GraphPositionSelected(set, x)) return;
  std::array<double, kGraphSetCurveMax> y{};
  for (int c = 0; c < kGraphSetCurveMax; ++c) y[static_cast<std::size_t>(c)] = set.Curves[c].CurY;
  kept.X.push_back(x);
  kept.Y.push_back(y);
}

}  // namespace

AnalysisArea AnalysisAreaOf(int w, int W, int H, int P) {
  return AnalysisArea{{w, 0, W, H}, {w + 5, 5, W - 15, P - 5}, {w + 5, 5, W - 10, P - 10}, {w + 5, 5, W - 10, P - 5}};
}

void DrawValuesChart(ModelDocument& doc, AnalysisData& data, AnalysisDrawState& state, int mode,
                     const CanvasRect& cleared, const CanvasRect& chart, Canvas& canvas) {
  MODEL& m = doc.Model;
  SeriesStore& store = data.Store();
  Arg& s = data.Current().Series;
  const int n = std::clamp<int>(m.PositionCount, 1, kMaxPositionCount);
  state.ValueFactor = AnalysisKindFactor(m.Units, data.Current().Kind);
  s.ChartRect[0] = chart.left, s.ChartRect[1] = chart.right, s.ChartRect[2] = chart.top, s.ChartRect[3] = chart.bottom;
  (void)ArgRecFill(store, s, n);
  for (int k = 0; k < n; ++k) (void)ArgRecReadScaled(store, s, k, state.ValueFactor);
  // The frame and the curve are laid down from the pictures kept of them, but for the stretch
  // of the point marked. A drawing made again starts from the series as the first found it.
  const Arg framed = s;
  canvas.DrawCached(state.ValuesFrame, [&](Canvas& on) {
    s = framed;
    Clear(on, cleared);
    ArgRecDrawFrame(s, on);
  });
  const int32_t style = s.PointStyle;
  const int marked = mode == 1 ? m.CurrentPosition : -1;
  DrawPointStretches(canvas, state.ValuesPoints, n, marked, s, [&](Canvas& on, int first, int last) {
    for (int k = first; k < last; ++k) {
      s.PointStyle = k == marked ? 2 : 1;
      ArgRecPlotPoint(store, s, k, state.ValueFactor, on);
    }
  });
  s.PointStyle = style;
}

void Text_Par(const Analyz_Par& rec, const ZAV& set, double value, double factor, int i, int j, Canvas& canvas,
              const std::vector<CanvasRect>& axisLabels) {
  if (i != j) return;
  const int count = std::clamp<int>(set.CurveCount, 1, kGraphSetCurveMax);
  const std::string symbol = AnalysisKindSymbol(rec.Kind), vector = std::to_string(rec.VarVector);
  const std::string text = "=" + DisplayGeneralText(value * factor);
  // The label from its top-left corner: the kind's symbol in its own sizes with the vector's
  // number under it, then the value in the canvas's font.
  const auto label = [&](Canvas& on, int left, int top) {
    int endX = 0, endY = 0;
    SymbolDrawing s;
    s.x = left;
    s.y = top;
    s.mainSize = 10;
    s.subSize = 6;
    s.mainItalic = true;
    s.main = symbol;
    s.sub = vector;
    s.endX = &endX;
    s.endY = &endY;
    s.canvas = &on;
    DrawSymbol(s);
    on.TextOut(endX, endY, text);
  };
  const std::optional<CanvasRect> extent = DrawingExtent(canvas, [&](Canvas& on) { label(on, 0, 0); });
  const int labelWidth = extent ? extent->right : 0;
  for (int c = 0; c < count; ++c) {
    const Graf& g = set.Curves[c];
    if (g.Hidden != 0) continue;
    const int x = static_cast<int>(g.OriginX + (g.OffsetX + g.CurX) * g.ScaleX);
    const int y = static_cast<int>(g.OriginY - (g.OffsetY + g.CurY) * g.ScaleY);
    // The shelf stands right of and above the point; where the label would leave the plot
    // on the right (the variants at the last positions) it stands left of the point, as wide
    // as the label is written, so that the leader from its end to the point passes clear of
    // the text, and below it where there is room, clear of the label of the variant before.
    const int width = std::max(40, labelWidth + 6);
    const bool leftward = x + 20 + width > set.PlotRect[1] && x - 20 - width >= set.PlotRect[0];
    const int shelfFrom = leftward ? x - 17 - width : x + 17, shelfTo = leftward ? x - 17 : x + 57;
    // Below the point the shelf would cover the axis numbers of a point near the X axis.
    const CanvasRect below{shelfFrom, y + 12, shelfTo, y + 35};
    const bool clearBelow = std::none_of(axisLabels.begin(), axisLabels.end(), [&](const CanvasRect& t) {
      return below.left < t.right && t.left < below.right && below.top < t.bottom && t.top < below.bottom;
    });
    const int down = leftward && y + 36 <= set.PlotRect[3] && clearBelow ? 47 : 0;  // the shelf's rows move down
    canvas.SetBrushColor(0xFFFFFF);
    canvas.SetBrushStyle(BrushStyle::Solid);
    canvas.FillRect(CanvasRect{shelfFrom, y - 35 + down, shelfTo, y - 13 + down});
    int counter = c;
    const Color color = NextPaletteColor(counter);
    canvas.SetPenColor(color);
    canvas.MoveTo(x, y);
    canvas.LineTo(leftward ? shelfTo : shelfFrom, y - 12 + down);
    canvas.LineTo(leftward ? shelfFrom : shelfTo, y - 12 + down);
    canvas.SetFontColor(color);
    label(canvas, shelfFrom + 3, y - 34 + down);
  }
}

bool DrawKinematicResult(const AnalysisDrawing& run, const CanvasRect& cleared, const CanvasRect& plot,
                         Canvas& canvas) {
  const auto& [doc, ctx, data, state, mode, hooks] = run;
  MODEL& m = doc.Model;
  SeriesStore& values = data.Store();
  Analyz_Par& rec = data.Current();
  ZAV& set = rec.Graph;
  const int n = std::clamp<int>(m.PositionCount, 1, kMaxPositionCount);
  const int p0 = m.CurrentPosition;
  const int32_t view = set.ViewMode;
  CurveSources sources = DocumentCurveSources(doc, ctx);
  RunWatch watch{hooks, CountVariants(values, rec, n)};
  bool& stopped = watch.stopped;
  auto stop = [&] { return watch.Stop(); };
  auto progress = [&](int pass, int variant) { watch.Progress(pass, variant); };
  state.Drawn.clear();
  if (mode != 1) m.CurrentPosition = 0;

  if (m.CurrentPosition == 0 && state.DrawnPos != 0) {
    Clear(canvas, cleared);
    set.PlotRect[0] = plot.left, set.PlotRect[1] = plot.right, set.PlotRect[2] = plot.top,
    set.PlotRect[3] = plot.bottom;
    // Ranges pass: every variant's whole cycle, the ranges of all accumulating.
    bool computedBefore = false;
    GraphPassState pass;
    int variant = 0;
    for (int i = 0; i < n && !stopped; ++i) {
      if (!ArgRecShiftRead(values, rec.Series, i) || rec.Series.Curve.CurDefined != 1) continue;
      progress(0, ++variant);
      if (!ApplyVariant(doc, ctx, data)) continue;
      const UninterruptedWalk walk;
      for (int k = 0; k < n; ++k) {
        if (stop()) break;
        m.CurrentPosition = k;
        if (!SolvePosition(ctx, m, doc.VectorTable())) continue;
        (void)ComputeGraphSetCurves(set, k == 0 && computedBefore ? 1 : k, m.TimeArg.Curve.CurY, m.Units, sources,
                                    pass);
      }
      computedBefore = true;
    }
    state.AxisLabels = DrawGraphFrame(set, m.Tip_Mod, canvas, ctx.Settings.Language).axisLabels;
    m.CurrentPosition = mode == 1 ? p0 : 0;
    state.DrawnPos = m.CurrentPosition;
  }

  // Drawing pass: each variant's points over the frame.
  const int positions = mode == 1 ? 1 : n;
  m.CurrentPosition = p0;
  int variant = 0;
  for (int i = 0; i < n && !stopped; ++i) {
    if (!ArgRecShiftRead(values, rec.Series, i) || rec.Series.Curve.CurDefined != 1) continue;
    const double value = rec.Series.Curve.CurY;
    progress(1, ++variant);
    if (!ApplyVariant(doc, ctx, data)) continue;
    (void)ArgRecFill(ctx.Series(), m.TimeArg, n);
    VariantPoints& kept = state.Drawn.emplace_back();
    kept.SeriesPosition = i;
    kept.Value = value;
    // The figures of one point of one variant say nothing of the others, and their line is
    // wider than the analysis plot: the result shows the curves and their labels only.
    GraphPassState pass;
    pass.figures = false;
    const UninterruptedWalk walk;
    for (int j = 0; j < positions; ++j) {
      if (stop()) break;
      if (mode != 1) {
        m.CurrentPosition = j;
        if (!SolvePosition(ctx, m, doc.VectorTable())) continue;
      }
      set.ViewMode = m.CurrentPosition == p0 ? 2 : view;
      PlotGraphSetPosition(set, {m.CurrentPosition, m.TimeArg.Curve.CurY, true}, m.Units, sources, pass, canvas);
      KeepPoints(kept, set, m.CurrentPosition);
      Text_Par(rec, set, value, state.ValueFactor, i, m.CurrentPosition, canvas, state.AxisLabels);
      set.ViewMode = view;
    }
  }
  if (mode != 1) m.CurrentPosition = p0;
  if (stopped) state.DrawnPos = -1;  // a partial plot is rebuilt next time
  return !stopped;
}

namespace {

// The equal-areas line of every curve chosen, at the end of a variant's cycle: the level at
// which the curve's areas above and below it along its coordinate are equal, and its sums.
void DrawEqualAreas(const Pr_n_i& set, const VariantRun& run, const AnalysisResultState& state, int orientation,
                    Canvas& canvas) {
  canvas.SetPenStyle(PenStyle::Solid);
  canvas.SetPenWidth(2);
  canvas.SetBrushColor(0xFFFFFF);
  canvas.SetBrushStyle(BrushStyle::Solid);
  const int left = set.PlotRect[0], right = set.PlotRect[1];
  int line = set.PlotRect[2] - 5;
  int counter = 0;
  // The lines' labels keep clear of the axis numbers and of each other (lines at one level).
  std::vector<CanvasRect> taken = state.AxisLabels;
  const int count = std::clamp<int>(set.CurveCount, 1, kGraphSetCurveMax);
  for (int c = 0; c < count; ++c) {
    line += 13;
    const Color color = NextPaletteColor(counter);
    canvas.SetPenColor(color);
    if (state.EqualAreasCurve != 0 && state.EqualAreasCurve != c + 1) continue;
    const EqualAreas& a = run.Areas[static_cast<std::size_t>(c)];
    const double es = a.Level(orientation);
    const Graf& g = set.Curves[c];
    const double row = g.OriginY - (g.OffsetY + es) * g.ScaleY;
    const int e = std::isfinite(row) ? static_cast<int>(std::clamp(row, -1e6, 1e6)) : 0;
    canvas.MoveTo(left + 18, e);
    canvas.LineTo(right - 18, e);
    canvas.SetFontColor(color);
    const std::string k = std::to_string(c + 1);
    DrawLevelLabel(canvas, left, e, "ES-" + k, taken);
    const std::vector<std::string> fields = {"ES" + k + "=" + FormatG(es), "A(+)=" + FormatG(a.AreaPlus),
                                             "A(-)=" + FormatG(a.AreaMinus), "Min=" + FormatG(a.Min),
                                             "Max=" + FormatG(a.Max)};
    // Clear of the curves' legend, 400 pixels in or as far in as the plot leaves room for the
    // whole line; a line wider than the room is wrapped at a field onto the rows below.
    const int from = left + 160;
    const std::vector<std::size_t> starts = GraphFieldLineStarts(fields, "; ", right - from, canvas);
    for (std::size_t r = 0; r < starts.size(); ++r) {
      const std::string sums =
          GraphFieldLine(fields, "; ", starts[r], r + 1 < starts.size() ? starts[r + 1] : fields.size());
      if (r > 0) line += 13;
      const int at = starts.size() == 1 ? std::max(from, std::min(left + 400, right - canvas.TextWidth(sums))) : from;
      // Each variant writes its line over the one before: the row is cleared first, so that a
      // shorter line leaves no end of a longer one ("Max=62.9599" read "Max=62.95995").
      canvas.FillRect(CanvasRect{from, line - 11, right, line + 2});
      canvas.TextOut(at, line - 11, sums);
    }
  }
  canvas.SetPenWidth(1);
}

// What the passes of the dynamic result share: the run, the model and the set drawn (the
// analysis's own reduced-loads set, in the model of the run's document), what the intermediate
// positions make of the walk, and where it draws.
struct DynamicDrawing {
  const AnalysisDrawing& run;
  MODEL& m;
  MODEL& intermediateModel;
  Pr_n_i& L;
  CurveSources sources;
  int n = 0;         // the model's positions
  int p0 = 0;        // the model's current position on entry, drawn highlighted
  int32_t view = 0;  // the set's own view style
  int orientation = 1;
  bool uncomputed = false;    // contours leave the variant's reduced loads uncomputed
  bool intermediate = false;  // the intermediate positions are on
  bool overMain = false;      // ... and placed over the main positions
  int intermediateCount = 0;
  Canvas& canvas;

  // Whether each intermediate position is drawn at an index of its own.
  bool Stepping() const { return intermediate && !overMain; }
};

// The set plots the record's curves against the position; the shown flags follow the record's
// table, so that its "yes/no" column works in both views.
void TakeRecordCurves(Pr_n_i& L, const ZAV& G) {
  // The positions drawn are the record's, as in the kinematic result.
  L.PositionsMode = G.PositionsMode;
  std::copy(std::begin(G.PositionSelected), std::end(G.PositionSelected), std::begin(L.PositionSelected));
  L.CurveCount = std::clamp<int>(G.CurveCount, 1, kGraphSetCurveMax);
  for (int c = 0; c < L.CurveCount; ++c) {
    Graf& l = L.Curves[c];
    const Graf& g = G.Curves[c];
    l.XVector = g.XVector, l.YVector = g.YVector;
    l.YCode = g.YCode, l.YComponent = g.YComponent;
    l.XCode = CurveCodePosition, l.XComponent = 0;
    l.Hidden = g.Hidden;
  }
}

// Ranges pass: every variant's cycle, the ranges going on from the variant before. Only the
// last variant's frame stays: it covers them all.
void DynamicRangesPass(DynamicDrawing& d, RunWatch& watch, const CanvasRect& cleared, const CanvasRect& plot) {
  const auto& [doc, ctx, data, state, mode, hooks] = d.run;
  Analyz_Par& rec = data.Current();
  d.L.PlotRect[0] = plot.left, d.L.PlotRect[1] = plot.right, d.L.PlotRect[2] = plot.top, d.L.PlotRect[3] = plot.bottom;
  state.DrawnPos = d.m.CurrentPosition;
  TakeRecordCurves(d.L, rec.Graph);
  GraphPassState pass;
  int computed = 0;
  Clear(d.canvas, cleared);
  for (int i = 0; i < d.n && !watch.Stop(); ++i) {
    if (!ArgRecShiftRead(data.Store(), rec.Series, i) || rec.Series.Curve.CurDefined != 1) continue;
    watch.Progress(0, computed + 1);
    if (!Change_Par(doc, ctx.Series(), data)) continue;
    if (computed > 0) Clear(d.canvas, cleared);
    ComputeGraphKind(doc, ctx, GraphKindReducedLoads, computed, d.canvas, pass);
    state.AxisLabels = pass.figurePlace.axisLabels;
    ++computed;
  }
}

// The index and time a drawn position stands at: the position and its time, or with the
// intermediate positions drawn at their own indices the intermediate position s (after the
// positions before it, one after another, or over each other).
GraphPosition DrawnIndex(const DynamicDrawing& d, int s) {
  const int at = d.m.CurrentPosition;
  GraphPosition index{at, d.m.TimeArg.Curve.CurY, !(d.Stepping() && d.intermediateModel.CurrentPosition != 0)};
  if (d.Stepping() && d.run.mode != 1) {
    if (d.run.doc.Config.CfgIntermediateLayout == 1) {
      index.index = s + at * d.intermediateCount;
      index.time *= d.intermediateModel.TimeArg.Curve.CurY;
    } else {
      index.index = s;
      index.time = d.intermediateModel.TimeArg.Curve.CurY;
    }
  }
  return index;
}

// The equal areas of every curve along its own coordinate, with the point just plotted at
// index x (intermediate step s); at the last index of the cycle their lines, when shown.
void AddEqualAreas(const DynamicDrawing& d, VariantRun& variant, int x, int s) {
  const AnalysisResultState& state = d.run.state;
  const Vector* table = d.run.doc.VectorTable();
  const int at = d.m.CurrentPosition;
  const bool resetExtremes = (d.Stepping() && s == 0) || ((!d.intermediate || !d.overMain) && at == 0);
  for (int c = 0; c < std::clamp<int>(d.L.CurveCount, 1, kGraphSetCurveMax); ++c) {
    const Graf& g = d.L.Curves[c];
    double phi = 0;
    if (IsModelVector(g.YVector) && IsVectorParam(g.YComponent)) phi = table[g.YVector].Value[g.YComponent];
    variant.Areas[static_cast<std::size_t>(c)].Add(phi, g.CurY, x < 1, resetExtremes);
  }
  const bool last = x == d.n - 1 || (d.Stepping() && x == d.intermediateCount - 1);
  if (last && state.ShowEqualAreas && !(d.intermediate && d.overMain))
    DrawEqualAreas(d.L, variant, state, d.orientation, d.canvas);
}

// One position of a variant (intermediate step s), solved: its reduced loads plotted, kept and
// labelled, and its equal areas added.
void DrawVariantPosition(DynamicDrawing& d, VariantRun& variant, VariantPoints& kept, int s) {
  const auto& [doc, ctx, data, state, mode, hooks] = d.run;
  // Reduced loads that miss a contour's loads are drawn nowhere: the frame's foot says why.
  if (d.uncomputed) return;
  MODEL& m = d.m;
  const int at = m.CurrentPosition;
  const GraphPosition index = DrawnIndex(d, s);
  ComputeReducedLoads(ctx, m.Loads, m.Tip_Mod, at, m.ContourCount, m.ContourOrder, m.Contours, m.Units,
                      doc.VectorTable());
  d.L.ViewMode = at == d.p0 ? 2 : d.view;
  const ReducedInertiaStep step = ReducedInertiaStepAt(ctx, m, doc.VectorTable(), d.L);
  PlotReducedLoadsPosition(d.L, index, m.Units, d.sources, step, variant.Pass, d.orientation, d.canvas);
  d.L.ViewMode = d.view;
  KeepPoints(kept, d.L, index.index);
  Text_Par(data.Current(), d.L, kept.Value, state.ValueFactor, kept.SeriesPosition, at, d.canvas, state.AxisLabels);
  AddEqualAreas(d, variant, index.index, s);
}

}  // namespace

bool DrawDynamicResult(const AnalysisDrawing& run, const CanvasRect& cleared, const CanvasRect& plot, Canvas& canvas) {
  // Named references, not a structured binding: the walk's visitor below captures them, and a
  // lambda may not capture a structured binding before C++20 compilers caught up (clang 14).
  ModelDocument& doc = run.doc;
  SolveContext& ctx = run.ctx;
  AnalysisData& data = run.data;
  AnalysisResultState& state = run.state;
  const int mode = run.mode;
  MODEL& m = doc.Model;
  Analyz_Par& rec = data.Current();
  Pr_n_i& L = m.Loads.ReducedLoads;
  // A playback position goes on with the set of the drawing before, on its scales.
  if (mode == 1 && state.ReducedLoadsKept) L = state.ReducedLoads;
  MODEL& intermediateModel = ctx.IntermediateModel ? *ctx.IntermediateModel : doc.Model_dop;
  DynamicDrawing d{.run = run,
                   .m = m,
                   .intermediateModel = intermediateModel,
                   .L = L,
                   .sources = DocumentCurveSources(doc, ctx),
                   .n = std::clamp<int>(m.PositionCount, 1, kMaxPositionCount),
                   .p0 = m.CurrentPosition,
                   .view = L.ViewMode,
                   .orientation = ctx.Settings.LoadOrientation,
                   .intermediate = ctx.Settings.UseIntermediateArgs == 1,
                   .overMain = ctx.Settings.IntermediateOverMain == 1,
                   .intermediateCount = ClampCount(intermediateModel.PositionCount, kMaxIntermediatePositionCount),
                   .canvas = canvas};
  RunWatch watch{run.hooks, CountVariants(data.Store(), rec, d.n)};
  state.Drawn.clear();
  if (mode != 1) m.CurrentPosition = 0;
  if (mode != 2 && m.CurrentPosition == 0 && state.DrawnPos != 0) DynamicRangesPass(d, watch, cleared, plot);

  // Drawing pass.
  m.CurrentPosition = d.p0;
  const int variants = watch.variants;
  if (static_cast<int>(state.Runs.size()) != variants) state.Runs.assign(static_cast<std::size_t>(variants), {});
  int variant = 0;
  for (int i = 0; i < d.n && !watch.stopped; ++i) {
    if (!ArgRecShiftRead(data.Store(), rec.Series, i) || rec.Series.Curve.CurDefined != 1) continue;
    const double value = rec.Series.Curve.CurY;
    VariantRun& carried = state.Runs[static_cast<std::size_t>(std::min(variant, variants - 1))];
    watch.Progress(1, ++variant);
    if (!ApplyVariant(doc, ctx, data)) continue;
    if (doc.Config.CfgEngineForIntermediate == 1) (void)ApplyChamberForces(doc, ctx);
    d.uncomputed = !ReducedLoadsUncomputedIn(m, doc.VectorTable()).empty();
    VariantPoints& kept = state.Drawn.emplace_back();
    kept.SeriesPosition = i;
    kept.Value = value;
    // A whole cycle starts the variant's sums; a playback starts them at position 0.
    if (mode != 1 || m.CurrentPosition == 0) carried = VariantRun{};
    carried.Pass.figures = false;
    if (mode == 1) {
      if (!watch.Stop()) DrawVariantPosition(d, carried, kept, 0);
    } else {
      // A stopped pass draws no more steps.
      WalkDrawnPositions(m, d.intermediateModel, d.Stepping(), [&](int, int s) {
        if (watch.stopped || watch.Stop()) return false;
        if (SolvePosition(ctx, m, doc.VectorTable())) DrawVariantPosition(d, carried, kept, s);
        return true;
      });
    }
  }
  if (mode != 1) m.CurrentPosition = d.p0;
  state.ReducedLoads = L;
  state.ReducedLoadsKept = true;
  if (watch.stopped) state.DrawnPos = -1;  // a partial plot is rebuilt next time
  return !watch.stopped;
}

bool DrawAnalysisResultView(const AnalysisDrawing& run, const AnalysisArea& area, Canvas& canvas) {
  const auto& [doc, ctx, data, state, mode, hooks] = run;
  if (!CheckAnalysisParam(data.Current(), false).empty()) return true;
  state.ValueFactor = AnalysisKindFactor(doc.Model.Units, data.Current().Kind);
  Save_Par(doc, ctx.Series(), data);
  state.DrawnPos = -1;
  bool finished = true;
  if (data.Current().Series.DisplayOption == 0)
    finished = DrawKinematicResult(run, area.Cleared, area.Kinematic, canvas);
  else
    finished = DrawDynamicResult(run, area.Cleared, area.Dynamic, canvas);
  (void)ReChange_Par(doc, ctx.Series(), data);
  return finished;
}

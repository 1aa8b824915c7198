#pragma once
// The results of the parametric analysis: every variant of the current record is written
// into a copy of the model, the whole cycle solved and plotted, the variants over one another
// on one frame, each labelled with the parameter's symbol and value at its own position. The
// kinematic result plots the record's own graph set; the dynamic result the reduced loads and
// inertia of the model with a line of equal areas per curve. The model itself is never
// touched. No Qt: it draws on a canvas.
#include "analysis/calc/analyz_par.h"
#include "analysis/calc/equal_areas.h"
#include "graphs/calc/curve_points.h"
#include "platform/canvas.h"

#include <array>
#include <functional>
#include <vector>

class ModelDocument;
class SolveContext;

// What one variant of the last result drawing plotted: its key record, the value tried (in
// stored units) and, per point drawn, the X index and every curve's Y in display units.
struct VariantPoints {
  int SeriesPosition = 0;
  double Value = 0;
  std::vector<int> X;
  std::vector<std::array<double, kGraphSetCurveMax>> Y;
};

// What a variant of the dynamic result carries from one position to the next: the pass state
// of its reduced loads (the derivative memory) and its equal-areas sums.
struct VariantRun {
  GraphPassState Pass;
  std::array<EqualAreas, kGraphSetCurveMax> Areas{};
};

// What a result drawing reads of the window's choices and leaves for the drawings after it. A
// run on a thread of its own draws with a copy of it made when the run starts, and the window
// takes the copy back when the run has ended: the two never share one.
struct AnalysisResultState {
  int DrawnPos = -1;       // position the result was last rebuilt at; -1 forces a rebuild
  double ValueFactor = 1;  // display factor of the current record's kind
  // The equal-areas lines of the dynamic result: shown at all, and for which curve (0 every
  // curve, k the curve numbered k, any other number none).
  bool ShowEqualAreas = true;
  int EqualAreasCurve = 0;
  std::vector<VariantRun> Runs;      // per variant, in series order
  std::vector<VariantPoints> Drawn;  // the last drawing pass, per variant
  // The analysis's own reduced-loads set, as the last drawing of the dynamic result left it:
  // the model's set as that drawing found it, with the record's curves and the ranges of every
  // variant. A playback position goes on with it, on its scales; the model's own set is never
  // changed.
  Pr_n_i ReducedLoads;
  bool ReducedLoadsKept = false;
  // The boxes of the axis numbers of the result's frame, which the labels of the variants and
  // of the equal-areas lines keep clear of.
  std::vector<CanvasRect> AxisLabels;
};

// What the analysis keeps between drawings (one per analysis window, which owns it): the result
// drawings' state, the view shown and the pictures of the values chart.
struct AnalysisDrawState : AnalysisResultState {
  int ResultView = 0;  // 0 the values chart, 1 the result
  int PanelsHidden = 0;
  // The values chart's frame and the stretches of its curve, kept between the playback
  // positions, which change only the point marked.
  DrawingCache ValuesFrame;
  std::vector<DrawingCache> ValuesPoints;
};

// What a window gives a drawing that runs long: a stop request, asked before every position
// solved, and the variant being computed (1-based) of how many, with the pass (0 the ranges,
// 1 the points). Either may be empty.
struct AnalysisRunHooks {
  std::function<bool()> Stop;
  std::function<void(int pass, int variant, int variants)> Progress;
};

// What a drawing of the result works on: a document of the drawing's own, a copy of the
// model's (CopyModelDocument, model/folder_copy.h) made where the model's document is used, and
// the run's context over it; the analysis data and the result state; the mode (0 the whole
// cycle, 1 the model's current position only, as a playback solved it) and the window's hooks
// (none: nothing stops it). The passes write the variants into the copy and its series, and
// read the record's series through the data's store: the model's document and files are never
// touched. A drawing on a thread of its own is given copies of the data (CopyAnalysisData) and
// of the state as well, so the windows go on with the model and the window with its own.
struct AnalysisDrawing {
  ModelDocument& doc;
  SolveContext& ctx;
  AnalysisData& data;
  AnalysisResultState& state;
  int mode = 0;
  const AnalysisRunHooks* hooks = nullptr;
};

// Where the window's views draw: the area cleared, the values chart, the kinematic plot and
// the dynamic plot, from the visible panels' width w, the window's width W and height H and
// the left panel's height P.
struct AnalysisArea {
  CanvasRect Cleared, Values, Kinematic, Dynamic;
};
AnalysisArea AnalysisAreaOf(int w, int W, int H, int P);

// The input view: the values chart of the current record's series in `chart` (its key
// records are the variants), the point of the model's current position highlighted in mode 1.
void DrawValuesChart(ModelDocument& doc, AnalysisData& data, AnalysisDrawState& state, int mode,
                     const CanvasRect& cleared, const CanvasRect& chart, Canvas& canvas);

// The kinematic result of the current record in `plot` (mode 0: the whole cycle; mode 1:
// the model's current position only, as a playback solved it). Leaves, in mode 0, the
// model's current position as it found it. False when the hooks asked it to stop (the plot
// is then partial).
bool DrawKinematicResult(const AnalysisDrawing& run, const CanvasRect& cleared, const CanvasRect& plot, Canvas& canvas);

// The dynamic result of the current record in `plot`: the analysis's own reduced-loads set
// (AnalysisResultState::ReducedLoads, in the model of the drawing's document) takes the record's
// curves (their vectors, Y quantities and shown flags, against the position); its ranges cover
// every variant's cycle; then every variant's reduced loads are plotted over one frame with, at
// the last position, the equal-areas line of each curve chosen by the state. Modes and the
// return value as for the kinematic result.
bool DrawDynamicResult(const AnalysisDrawing& run, const CanvasRect& cleared, const CanvasRect& plot, Canvas& canvas);

// The labels of the variant at series position i, drawn when j == i: per visible curve of
// `set` a boxed shelf beside the curve's current point with the kind's symbol, the record's
// vector as subscript and "=" with the value in display units. A shelf goes below its point
// only where it keeps clear of the boxes of `axisLabels`.
void Text_Par(const Analyz_Par& rec, const ZAV& set, double value, double factor, int i, int j, Canvas& canvas,
              const std::vector<CanvasRect>& axisLabels = {});

// The result view of the current record: the value of the copy's model kept, the result drawn
// by the record's calculation mode (kinematic in area.Kinematic, dynamic in area.Dynamic) and
// the value put back. False when the hooks stopped it.
bool DrawAnalysisResultView(const AnalysisDrawing& run, const AnalysisArea& area, Canvas& canvas);

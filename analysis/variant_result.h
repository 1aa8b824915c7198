#pragma once
// The kinematic result of the parametric analysis: every variant of the current record is
// written into the model, the whole cycle solved and the record's graph set plotted, the
// variants over one another on one frame, each labelled with the parameter's symbol and
// value at its own position. The model gets its own value back afterwards. No Qt: it draws
// on a canvas.
#include "analysis/analyz_par.h"
#include "analysis/equal_areas.h"
#include "platform/canvas.h"

#include <functional>

class ModelDocument;
class SolveContext;

// What the analysis keeps between drawings (one for the program).
struct AnalysisDrawState {
    int ResultView = 0;     // 0 the values chart, 1 the result
    int PanelsHidden = 0;
    int DrawnPos = -1;      // position the result was last rebuilt at; -1 forces a rebuild
    double ValueFactor = 1; // display factor of the current record's kind
    EqualAreas Areas[ZavCurveMax];
};
AnalysisDrawState& GlobalAnalysisDrawState();

// What a window gives a drawing that runs long: a stop request, asked before every position
// solved, and the variant being computed (1-based) of how many, with the pass (0 the ranges,
// 1 the points). Either may be empty.
struct AnalysisRunHooks {
    std::function<bool()> Stop;
    std::function<void(int pass, int variant, int variants)> Progress;
};

// The input view: the values chart of the current record's series in `chart` (its key
// records are the variants), the point of the model's current position highlighted in mode 1.
void DrawValuesChart(ModelDocument& doc, AnalysisData& data, AnalysisDrawState& state, int mode,
                     const CanvasRect& cleared, const CanvasRect& chart, Canvas& canvas);

// The kinematic result of the current record in `plot` (mode 0: the whole cycle; mode 1:
// the model's current position only, as a playback solved it). Leaves, in mode 0, the
// model's current position as it found it. False when the hooks asked it to stop (the plot
// is then partial).
bool DrawKinematicResult(ModelDocument& doc, SolveContext& ctx, AnalysisData& data, AnalysisDrawState& state,
                         int mode, const CanvasRect& cleared, const CanvasRect& plot, Canvas& canvas,
                         const AnalysisRunHooks* hooks = nullptr);

// The labels of the variant at series position i, drawn when j == i: per visible curve a
// boxed shelf beside the curve's current point with the kind's symbol, the record's vector
// as subscript and "=" with the value in display units.
void Text_Par(const Analyz_Par& rec, ZAV& set, double value, double factor, int i, int j, Canvas& canvas);

// The result view of the current record: its model value kept, the result drawn by the
// record's calculation mode, the value put back. The dynamic result needs the reduced-loads
// graph kind; until the program has it the dynamic view shows its cleared area only. The
// varied quantity and the model's current position are as before also after a stop (false).
bool DrawAnalysisResultView(ModelDocument& doc, SolveContext& ctx, AnalysisData& data, AnalysisDrawState& state,
                            int mode, const CanvasRect& cleared, const CanvasRect& plot, Canvas& canvas,
                            const AnalysisRunHooks* hooks = nullptr);

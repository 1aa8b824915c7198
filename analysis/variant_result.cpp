/*
 * Draws the input chart of a record's series and, for each defined key of that series, the curves
 * obtained with that key's value written into the model. A view call saves the model's value, lets
 * the kinematic drawing run a ranges pass and then a plotting pass, and puts the value back. Both
 * passes work in place on the document handed in, moving its current position and refilling its
 * series, so the order of saving, drawing and restoring matters. The draw state carries the
 * display factor and the last rebuilt position between calls.
 */
#include "analysis/variant_result.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "engine/solve_context.h"
#include "engine/solve_position.h"
#include "graphs/curve_points.h"
#include "graphs/graph_kind.h"
#include "graphs/plot_kit.h"
#include "graphs/series_charts.h"
#include "model/model_document.h"
#include "model/series.h"
#include "model/series_print.h"
#include "model/units.h"
#include "plan/symbols.h"

// Built on the first call and then shared by every caller, so changes made through one reference
// show in all the others.
AnalysisDrawState& GlobalAnalysisDrawState() {
    static AnalysisDrawState state;
    return state;
}

namespace {

void Clear(Canvas& canvas, const CanvasRect& r) {
    canvas.SetPenColor(0xFFFFFF);
    canvas.SetPenWidth(1);
    canvas.SetBrushColor(0xFFFFFF);
    canvas.SetBrushStyle(BrushStyle::Solid);
    canvas.Rectangle(r.left, r.top, r.right, r.bottom);
}

// Writes variant i's value into the model and refills the model's series for it.
bool ApplyVariant(ModelDocument& doc, SolveContext& ctx, AnalysisData& data) {
    // No index is passed: the caller must first have read key i into the current record's series.
    if (!Change_Par(doc, data)) return false;
    std::vector<std::string> failed;
    // A series that can't be refilled is reported by name, yet the variant still counts as applied
    // and is solved.
    if (!FillModelSeries(doc.Series(), doc.Model, &failed))
        for (const std::string& name : failed) ctx.Problems.SeriesNotWritten(name, -1);
    return true;
}

}  // namespace

void DrawValuesChart(ModelDocument& doc, AnalysisData& data, AnalysisDrawState& state, int mode,
                     const CanvasRect& cleared, const CanvasRect& chart, Canvas& canvas) {
    MODEL& m = doc.Model;
    SeriesStore& store = doc.Series();
    Arg& s = data.Current().Series;
    const int n = std::clamp<int>(m.PositionCount, 1, MaxPositionCount);
    state.ValueFactor = AnalyzKindFactor(m.Units, data.Current().Kind);
    Clear(canvas, cleared);
    // The order here is left, right, top, bottom, unlike the left, top, right, bottom used for
    // drawing rectangles.
    s.ChartRect[0] = chart.left, s.ChartRect[1] = chart.right, s.ChartRect[2] = chart.top,
    s.ChartRect[3] = chart.bottom;
    (void)ArgRecFill(store, s, n);
    for (int k = 0; k < n; ++k) (void)ArgRecReadScaled(store, s, k, state.ValueFactor);
    ArgRecDrawFrame(s, canvas);
    const int32_t style = s.PointStyle;
    for (int k = 0; k < n; ++k) {
        // The style belongs to the record and is overwritten for each point, hence the copy taken
        // before the loop and put back after it.
        s.PointStyle = mode == 1 && k == m.CurrentPosition ? 2 : 1;
        ArgRecPlotPoint(store, s, k, state.ValueFactor, canvas);
    }
    s.PointStyle = style;
}

void Text_Par(const Analyz_Par& rec, ZAV& set, double value, double factor, int i, int j, Canvas& canvas) {
    // Variant 3 is labelled only at position 3, which spreads the labels along the curves instead
    // of stacking them at one point.
    if (i != j) return;
    const int count = std::clamp<int>(set.CurveCount, 1, ZavCurveMax);
    for (int c = 0; c < count; ++c) {
        const Graf& g = set.Curves[c];
        if (g.Hidden != 0) continue;
        // Canvas y grows downwards, so the Y term is subtracted. With origin 300, offset 1, value
        // 4 and scale 20, y is 300 - 5 * 20 = 200.
        const int x = static_cast<int>(g.OriginX + (g.OffsetX + g.CurX) * g.ScaleX);
        const int y = static_cast<int>(g.OriginY - (g.OffsetY + g.CurY) * g.ScaleY);
        canvas.SetBrushColor(0xFFFFFF);
        canvas.SetBrushStyle(BrushStyle::Solid);
        canvas.FillRect(CanvasRect{x + 17, y - 35, x + 57, y - 13});
        // The palette call gets a copy, so it can't disturb the loop index.
        int counter = c;
        const Color colour = NextPaletteColor(counter);
        canvas.SetPenColor(colour);
        canvas.MoveTo(x, y);
        canvas.LineTo(x + 17, y - 12);
        canvas.LineTo(x + 57, y - 12);
        canvas.SetFontColor(colour);
        int endX = 0, endY = 0;
        SymbolDrawing s;
        s.x = x + 20;
        s.y = y - 34;
        s.mainSize = 10;
        s.subSize = 6;
        s.mainItalic = true;
        s.main = AnalyzKindSymbol(rec.Kind);
        s.sub = std::to_string(rec.VarVector);
        s.endX = &endX;
        s.endY = &endY;
        s.canvas = &canvas;
        DrawSymbol(s);
        canvas.TextOut(endX, endY, "=" + DisplayGeneralText(value * factor));
    }
}

// The ranges pass solves every variant's cycle before the frame is drawn, so that one scale fits
// them all; the drawing pass then solves each variant again to plot it. Mode 1 plots the current
// position without solving it.
bool DrawKinematicResult(ModelDocument& doc, SolveContext& ctx, AnalysisData& data, AnalysisDrawState& state,
                         int mode, const CanvasRect& cleared, const CanvasRect& plot, Canvas& canvas,
                         const AnalysisRunHooks* hooks) {
    MODEL& m = doc.Model;
    SeriesStore& store = doc.Series();
    Analyz_Par& rec = data.Current();
    ZAV& set = rec.Graph;
    const int n = std::clamp<int>(m.PositionCount, 1, MaxPositionCount);
    const int p0 = m.CurrentPosition;
    const int32_t view = set.ViewMode;
    CurveSources sources = DocumentCurveSources(doc, ctx);
    bool stopped = false;
    auto stop = [&] {
        // Once a stop has been requested the answer is kept and the hook isn't asked again, so
        // both passes end on the same request.
        if (!stopped && hooks && hooks->Stop && hooks->Stop()) stopped = true;
        return stopped;
    };
    int variants = 0;
    for (int i = 0; i < n; ++i)
        if (ArgRecRead(store, rec.Series, i) && rec.Series.Curve.CurDefined == 1) ++variants;
    auto progress = [&](int pass, int variant) {
        if (hooks && hooks->Progress) hooks->Progress(pass, variant, variants);
    };
    if (mode != 1) m.CurrentPosition = 0;

    // In mode 1 at a position other than 0 this block is skipped, and the points go over the frame
    // and ranges already there.
    if (m.CurrentPosition == 0 && state.DrawnPos != 0) {
        Clear(canvas, cleared);
        set.PlotRect[0] = plot.left, set.PlotRect[1] = plot.right, set.PlotRect[2] = plot.top,
        set.PlotRect[3] = plot.bottom;
        // Ranges pass: every variant's whole cycle, the ranges of all accumulating.
        bool computedBefore = false;
        GraphPassState pass;
        int variant = 0;
        for (int i = 0; i < n && !stopped; ++i) {
            if (!ArgRecShiftRead(store, rec.Series, i) || rec.Series.Curve.CurDefined != 1) continue;
            progress(0, ++variant);
            if (!ApplyVariant(doc, ctx, data)) continue;
            // Position 0 is passed on for the first variant only; later ones pass 1, 1, 2, 3 and
            // so on, which keeps the ranges accumulating instead of starting afresh with each
            // variant.
            for (int k = 0; k < n; ++k) {
                if (stop()) break;
                m.CurrentPosition = k;
                if (!SolvePosition(ctx, m, doc.VectorTable())) continue;
                (void)ComputeGraphSetCurves(set, k == 0 && computedBefore ? 1 : k, m.TimeArg.Curve.CurY, m.Units,
                                            sources, pass);
            }
            computedBefore = true;
        }
        DrawGraphFrame(set, m.Tip_Mod, canvas);
        m.CurrentPosition = mode == 1 ? p0 : 0;
        state.DrawnPos = m.CurrentPosition;
    }

    // Drawing pass: each variant's points over the frame.
    const int positions = mode == 1 ? 1 : n;
    // The ranges pass has moved the position. Mode 1 plots at this one throughout, while mode 0
    // replaces it with j.
    m.CurrentPosition = p0;
    int variant = 0;
    for (int i = 0; i < n && !stopped; ++i) {
        if (!ArgRecShiftRead(store, rec.Series, i) || rec.Series.Curve.CurDefined != 1) continue;
        const double value = rec.Series.Curve.CurY;
        progress(1, ++variant);
        if (!ApplyVariant(doc, ctx, data)) continue;
        (void)ArgRecFill(store, m.TimeArg, n);
        // A fresh state for each variant keeps what one curve carries between positions out of the
        // next.
        GraphPassState pass;
        for (int j = 0; j < positions; ++j) {
            if (stop()) break;
            if (mode != 1) {
                m.CurrentPosition = j;
                if (!SolvePosition(ctx, m, doc.VectorTable())) continue;
            }
            set.ViewMode = m.CurrentPosition == p0 ? 2 : view;
            PlotGraphSetPosition(set, m.CurrentPosition, m.TimeArg.Curve.CurY, m.Units, sources, pass, true, canvas);
            // Must follow the plotting call, because the label is placed from the curves' current
            // point.
            Text_Par(rec, set, value, state.ValueFactor, i, j, canvas);
            set.ViewMode = view;
        }
    }
    if (mode != 1) m.CurrentPosition = p0;
    if (stopped) state.DrawnPos = -1;  // a partial plot is rebuilt next time
    return !stopped;
}

bool DrawAnalysisResultView(ModelDocument& doc, SolveContext& ctx, AnalysisData& data, AnalysisDrawState& state,
                            int mode, const CanvasRect& cleared, const CanvasRect& plot, Canvas& canvas,
                            const AnalysisRunHooks* hooks) {
    // True here means only that nothing was stopped: a record that fails the check leaves the
    // canvas as it was.
    if (!CheckAnalyzPar(data.Current(), false).empty()) return true;
    state.ValueFactor = AnalyzKindFactor(doc.Model.Units, data.Current().Kind);
    // Has to come before the drawing, which overwrites the value; the restoring call below is
    // reached after a stopped run too.
    Save_Par(doc, data);
    state.DrawnPos = -1;
    bool finished = true;
    if (data.Current().Series.DisplayOption == 0)
        finished = DrawKinematicResult(doc, ctx, data, state, mode, cleared, plot, canvas, hooks);
    else
        Clear(canvas, cleared);
    (void)ReChange_Par(doc, data);
    return finished;
}

#include "graphs/calc/graph_kinds.h"

#include <algorithm>
#include <cmath>

#include "engine/apart_solve.h"
#include "engine/pin_forces.h"
#include "engine/reactions.h"
#include "engine/solve_context.h"
#include "graphs/calc/graph_kind.h"
#include "graphs/calc/plot_kit.h"
#include "model/clamp_count.h"
#include "model/labels.h"
#include "model/model_document.h"
#include "model/param_codes.h"
#include "model/pi.h"
#include "plan/calc/symbols.h"
#include "texts/lang_text.h"
#include "texts/program_text.h"

// ---- reactions ------------------------------------------------------------------------------

void ComputeReactionCurvePoint(ZAV& set, int b, double position, double time, const ED_IZM& units,
                               const CurveSources& sources, GraphPassState& pass) {
  if (b < 0 || b >= kGraphSetCurveMax) return;
  Graf& curve = set.Curves[b];
  const int32_t xCode = curve.XCode, yCode = curve.YCode;
  // The reaction quantities are codes 5-7 of the curve point; the set stores them as 0-2.
  if (xCode >= 0) curve.XCode = xCode + CurveCodeReaction;
  if (yCode >= 0) curve.YCode = yCode + CurveCodeReaction;
  ComputeCurvePoint(curve, position, time, units, sources);
  curve.XCode = xCode;
  curve.YCode = yCode;
  DependentScaleCorrection(set, b, position, time, pass);
}

bool ComputeReactionCurves(ZAV_RV& set, int i, double time, const ED_IZM& units, const CurveSources& sources,
                           GraphPassState& pass) {
  return ComputeGraphSetCurvesWith(set, i, time, units, sources, pass, &ComputeReactionCurvePoint);
}

void PlotReactionsPosition(ZAV_RV& set, const GraphPosition& at, const ED_IZM& units, const CurveSources& sources,
                           GraphPassState& pass, Canvas& canvas) {
  const int i = at.index;
  if (i == 0 && at.passStart) pass.drawnPoints = 0;
  if (!GraphPositionSelected(set, i)) return;
  if (ComputeReactionCurves(set, i, at.time, units, sources, pass)) {
    if (pass.figures) DrawGraphInfoBox(set, units, canvas, pass.figurePlace);
    DrawCurvePoints(set, pass.drawnPoints, canvas);
  }
  ++pass.drawnPoints;
}

GraphFigurePlace DrawReactionsGraphFrame(ZAV_RV& set, int tableFlag, const ED_IZM& units,
                                         const std::vector<std::string>& pairs, Canvas& canvas, int language) {
  return DrawGraphFrame(set, tableFlag, LegendStyle::Reactions, canvas, &units, pairs, language);
}

namespace {

// The curves of the set at a hinge where vectors of one link meet at no joint.
unsigned WeldCurves(const ZAV& set, const MechanismReading* reading) {
  unsigned mask = 0;
  const int n = ClampCount(set.CurveCount, kGraphSetCurveMax);
  for (int b = 0; b < n && reading; ++b)
    if (WeldEnd(*reading, set.Curves[b].YVector, set.Curves[b].XVector)) mask |= 1u << b;
  return mask;
}

}  // namespace

unsigned ReactionCurvesNotComputed(const ZAV& set, const MODEL& model, const Vector* table,
                                   const MechanismReading* reading) {
  unsigned mask = WeldCurves(set, reading);
  const int n = ClampCount(set.CurveCount, kGraphSetCurveMax);
  for (int b = 0; b < n; ++b)
    if (VectorReactionCover(model.ContourCount, model.ContourOrder, model.Contours, table, set.Curves[b].YVector) !=
        ReactionCover::Computed)
      mask |= 1u << b;
  return mask;
}

HiddenCurves::HiddenCurves(ZAV& set, unsigned mask) : set_(set) {
  for (int b = 0; b < kGraphSetCurveMax; ++b) {
    hidden_[b] = set.Curves[b].Hidden;
    if (mask & (1u << b)) set.Curves[b].Hidden = 1;
  }
}

HiddenCurves::~HiddenCurves() {
  for (int b = 0; b < kGraphSetCurveMax; ++b) set_.Curves[b].Hidden = hidden_[b];
}

namespace {

// The lines of the notes at the foot of a plot: each note broken at blanks to the room left
// after the markers, the colours of its curves as markers on its first line.
struct FootNoteLine {
  std::vector<Color> markers;  // on the first line of a note
  int indent = 0;              // where its text starts, right of the markers
  std::string text;
};
constexpr int kNoteMarker = 8, kNoteMarkerStep = 10, kNoteMarkerGap = 5;

// A note per reason naming the vectors of the curves not computed, and a note per pin whose
// shares curves show.
std::vector<GraphFootNote> CoverNotes(const ZAV& set, unsigned mask, const MODEL& model, const Vector* table,
                                      int language) {
  struct Group {
    ReactionCover cover;
    std::vector<int> vectors;
    std::vector<Color> colors;
  };
  std::vector<Group> groups;
  const int n = ClampCount(set.CurveCount, kGraphSetCurveMax);
  for (int b = 0; b < n; ++b) {
    const int v = set.Curves[b].YVector;
    if (!(mask & (1u << b)) || set.Curves[b].Hidden != 0) continue;
    const ReactionCover cover = VectorReactionCover(model.ContourCount, model.ContourOrder, model.Contours, table, v);
    auto g = std::find_if(groups.begin(), groups.end(), [&](const Group& x) { return x.cover == cover; });
    if (g == groups.end()) g = groups.insert(groups.end(), Group{cover, {}, {}});
    if (std::find(g->vectors.begin(), g->vectors.end(), v) != g->vectors.end()) continue;
    g->vectors.push_back(v);
    g->colors.push_back(kCurvePalette[static_cast<std::size_t>(b)]);
  }
  std::vector<GraphFootNote> notes;
  for (const Group& g : groups) notes.push_back({VectorReactionCoverNote(language, g.vectors, g.cover), g.colors});
  return notes;
}

// A pin is named where a curve shows one of its shares: the shares add up to the pin's force.
std::vector<GraphFootNote> PinNotes(const ZAV& set, unsigned mask, const MODEL& model, const Vector* table,
                                    int language) {
  std::vector<GraphFootNote> notes;
  const int n = ClampCount(set.CurveCount, kGraphSetCurveMax);
  for (const SharedPin& pin :
       FindSharedPins(model.Tip_Mod, model.ContourCount, model.ContourOrder, model.Contours, table)) {
    std::vector<Color> colors;
    for (int b = 0; b < n; ++b) {
      const Graf& g = set.Curves[b];
      if (!(mask & (1u << b)) && g.Hidden == 0 && pin.Holds(g.YVector, g.XVector))
        colors.push_back(kCurvePalette[static_cast<std::size_t>(b)]);
    }
    if (colors.empty()) continue;
    std::string names, vectors;
    int last = 0;  // the shares are ordered by vector: each vector is named once
    for (const PinShare& s : pin.shares) {
      names += (names.empty() ? "" : ", ") + ReactionName(s.vector, s.neighbour);
      if (s.vector != last) vectors += (vectors.empty() ? "" : ", ") + std::to_string(s.vector);
      last = s.vector;
    }
    notes.push_back({LangText(language, ProgramMessage::PinSharesAdd, {names, vectors}), colors});
  }
  return notes;
}

std::vector<FootNoteLine> FootNoteLines(const std::vector<GraphFootNote>& notes, int room, Canvas& canvas) {
  // Every note's text starts right of the most markers any has.
  std::size_t markers = 0;
  for (const GraphFootNote& note : notes) markers = std::max(markers, note.colors.size());
  const int indent = kNoteMarkerStep * static_cast<int>(markers) + kNoteMarkerGap;
  std::vector<FootNoteLine> lines;
  for (const GraphFootNote& note : notes) {
    std::vector<std::string> words{""};
    for (char c : note.text)
      if (c == ' ')
        words.emplace_back();
      else
        words.back().push_back(c);
    const std::vector<std::size_t> starts = GraphFieldLineStarts(words, " ", room - indent, canvas);
    for (std::size_t k = 0; k < starts.size(); ++k) {
      std::string line = GraphFieldLine(words, " ", starts[k], k + 1 < starts.size() ? starts[k + 1] : words.size());
      if (k + 1 < starts.size()) line.pop_back();  // the separator's mark that ends a continued line
      lines.push_back({k == 0 ? note.colors : std::vector<Color>{}, indent, line});
    }
  }
  return lines;
}

}  // namespace

std::vector<std::string> ReactionCurvePairs(const ZAV& set, const MODEL& model) {
  std::vector<std::string> pairs;
  for (const Graf& g : set.Curves)
    pairs.push_back(ReactionSubscript(
        g.YVector, ReactionNeighbour(model.ContourCount, model.ContourOrder, model.Contours, g.YVector, g.XVector)));
  return pairs;
}

GraphFigurePlace DrawGraphFrameWithFootNotes(ZAV& set, const std::vector<GraphFootNote>& notes, unsigned hidden,
                                             Canvas& canvas, const std::function<GraphFigurePlace()>& frame,
                                             int notesRight) {
  const int left = set.PlotRect[0] + 20;
  const int right = notesRight > left + 100 ? std::min<int>(notesRight, set.PlotRect[1]) : set.PlotRect[1];
  canvas.SetFontColor(kGraphTextColor);
  const std::vector<FootNoteLine> lines = FootNoteLines(notes, right - left, canvas);
  // The band of the notes lies below the plot, which gives it up with a line's gap for the
  // labels under its X axis.
  const int band = kGraphFigureLine * static_cast<int>(lines.size());
  if (band > 0) set.PlotRect[3] -= band + kGraphFigureLine + 4;
  GraphFigurePlace place;
  {
    HiddenCurves hiddenCurves(set, hidden);
    place = frame();
  }
  if (band == 0) return place;
  const int top = set.PlotRect[3] + kGraphFigureLine + 4;
  canvas.SetBrushStyle(BrushStyle::Solid);
  canvas.SetBrushColor(kColorWhite);
  canvas.FillRect({set.PlotRect[0], top, set.PlotRect[1], top + band});
  canvas.SetFontColor(kGraphTextColor);
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const int y = top + kGraphFigureLine * static_cast<int>(k);
    for (std::size_t m = 0; m < lines[k].markers.size(); ++m)
      DrawMarkerBox(
          {lines[k].markers[m], left + kNoteMarkerStep * static_cast<int>(m), y + 3, kNoteMarker, kNoteMarker}, canvas);
    canvas.SetBrushStyle(BrushStyle::Clear);
    canvas.TextOut(left + lines[k].indent, y, lines[k].text);
  }
  return place;
}

GraphFigurePlace DrawReactionsGraphFrame(ZAV_RV& set, const MODEL& model, const Vector* table, int language,
                                         Canvas& canvas, const MechanismReading* reading) {
  const unsigned welds = WeldCurves(set, reading);
  const unsigned mask = ReactionCurvesNotComputed(set, model, table, reading);
  std::vector<GraphFootNote> notes = CoverNotes(set, mask & ~welds, model, table, language);
  // The curves at a weld: "R3-2, R2-3: no pair: one link", in their colours.
  GraphFootNote weld;
  const std::vector<std::string> pairs = ReactionCurvePairs(set, model);
  for (int b = 0; b < ClampCount(set.CurveCount, kGraphSetCurveMax); ++b) {
    if (!(welds & (1u << b)) || set.Curves[b].Hidden != 0) continue;
    weld.text += (weld.text.empty() ? "R" : ", R") + pairs[std::size_t(b)];
    weld.colors.push_back(kCurvePalette[static_cast<std::size_t>(b)]);
  }
  if (!weld.text.empty()) notes.push_back({weld.text + ": " + LangText(language, 3814), weld.colors});
  for (GraphFootNote& note : PinNotes(set, mask, model, table, language)) notes.push_back(std::move(note));
  return DrawGraphFrameWithFootNotes(set, notes, mask, canvas, [&] {
    return DrawReactionsGraphFrame(set, model.Tip_Mod, model.Units, ReactionCurvePairs(set, model), canvas, language);
  });
}

// ---- what the reduced loads cover -------------------------------------------------------------

std::vector<int> ReducedLoadsUncomputedIn(const MODEL& model, const Vector* table) {
  return ReducedLoadsUncomputedBy(model.ContourCount, model.ContourOrder, model.Contours, table, model.Loads);
}

unsigned ReducedCurvesNotComputed(const ZAV& set, const std::vector<int>& uncomputed) {
  return uncomputed.empty() ? 0u : (1u << ClampCount(set.CurveCount, kGraphSetCurveMax)) - 1u;
}

GraphFigurePlace DrawReducedLoadsGraphFrame(ZAV& set, int tableFlag, LegendStyle style, const MODEL& model,
                                            const Vector* table, int language, Canvas& canvas, int notesRight) {
  const std::vector<int> uncomputed = ReducedLoadsUncomputedIn(model, table);
  std::vector<GraphFootNote> notes;
  if (!uncomputed.empty()) notes.push_back({ReducedLoadsCoverNote(language, uncomputed), {}});
  return DrawGraphFrameWithFootNotes(
      set, notes, ReducedCurvesNotComputed(set, uncomputed), canvas,
      [&] { return DrawGraphFrame(set, tableFlag, style, canvas, &model.Units, {}, language); }, notesRight);
}

// ---- reduced loads --------------------------------------------------------------------------

void PlotReducedLoadsPosition(Pr_n_i& set, const GraphPosition& at, const ED_IZM& units, const CurveSources& sources,
                              const ReducedInertiaStep& step, GraphPassState& pass, int orientation, Canvas& canvas) {
  if (ComputeReducedLoadCurves(set, at.index, at.passStart, units, sources.table, step, pass.reducedCount,
                               orientation)) {
    if (pass.figures) DrawGraphInfoBox(set, units, canvas, pass.figurePlace);
    DrawCurvePoints(set, at.index, canvas);
  }
}

// ---- dynamic parameters ---------------------------------------------------------------------

bool ComputeDynParamCurves(Dinam_2& set, int i, double /*time*/, const ED_IZM& units) {
  if (!GraphPositionSelected(set, i)) return false;
  const int n = ClampCount(set.CurveCount, kGraphSetCurveMax);
  for (int b = 0; b < n; ++b) {
    Graf& curve = set.Curves[b];
    curve.CurX = i;
    curve.Operation = 1;  // plotted against the position, as every kind but the sums
    double value = 0;
    if (b == 0) {
      const double area = set.Indicators.AreaBelow;
      const double factor = curve.YComponent == 0 ? VelocityUnitFactor(units) : AngularVelocityUnitFactor(units);
      value = std::isfinite(area * factor) ? area * factor : 0.0;
    }
    curve.CurY = value;
    ExtendCurveRange(curve, i);
    if (b > 0 && set.ScaleMode != 1) ShareCurveBounds(set.Curves[0], curve);
  }
  return true;
}

void PlotDynParamsPosition(Dinam_2& set, const GraphPosition& at, const ED_IZM& units, GraphPassState& pass,
                           Canvas& canvas) {
  const int i = at.index;
  if (i == 0 && at.passStart) pass.drawnPoints = 0;
  if (ComputeDynParamCurves(set, i, at.time, units)) DrawCurvePoints(set, i, canvas);
}

// ---- kinematic diagrams ---------------------------------------------------------------------

bool ComputeKinDiagramCurves(Z_v& set, int exact, int i, double time, const ED_IZM& units, const CurveSources& sources,
                             GraphPassState& pass) {
  if (!GraphPositionSelected(set, i)) return false;
  if (i == 0) std::fill(std::begin(pass.curvePoints), std::end(pass.curvePoints), 0);
  const int v = set.ParamVector, c = set.ParamComponent;
  const int n = ClampCount(set.CurveCount, kGraphSetCurveMax);
  for (int b = 0; b < n; ++b) {
    Graf& curve = set.Curves[b];
    curve.XCode = CurveCodePosition;
    curve.YVector = v;
    curve.YCode = b;
    curve.YComponent = c;
    curve.Operation = 1;
    // With finite differences the velocity lies half a step back and the acceleration a
    // whole step: they have no point at the first positions of the cycle.
    double position = i;
    bool has = true;
    if (exact == 0 && b == 1) {
      has = i > 0;
      position = i - 0.5;
    } else if (exact == 0 && b == 2) {
      has = i > 1;
      position = i - 1;
    }
    if (!has) continue;
    ComputeSetCurvePoint(set, b, position, time, units, sources, pass);
    if (b == 0) {
      if (i == set.StartPosition) set.R0 = curve.CurY;
      curve.CurY = curve.CurY - set.R0;
    }
    ExtendCurveRange(curve, pass.curvePoints[b] == 0 ? 0 : 1);
    ++pass.curvePoints[b];
    if (b > 0 && set.ScaleMode != 1) ShareCurveBounds(set.Curves[0], curve);
    curve.XMin = 0;
  }
  return true;
}

bool KinDiagramStartValue(SolveContext& ctx, const MODEL& model, const Vector* table, double& r0) {
  Z_v set = model.KinDiagramSet;
  const int s = set.StartPosition;
  ApartSolve apart(ctx, model, table);
  if (apart.SteppingIntermediate() || s < 0 || s >= apart.StepCount() || !apart.Solve(s)) return false;
  // The start position's point, as a pass over the cycle takes it there.
  set.PositionsMode = 0;
  GraphPassState pass;
  if (!ComputeKinDiagramCurves(set, model.DerivMethod, s, 0.0, model.Units,
                               CurveSources{apart.Table(), nullptr, nullptr}, pass))
    return false;
  r0 = set.R0;
  return true;
}

unsigned KinDiagramCurvesWithoutValue(int exact, int i) {
  if (exact != 0) return 0;
  return i == 0 ? 0b110u : i == 1 ? 0b100u : 0u;
}

void PlotKinDiagramPosition(Z_v& set, int exact, const GraphPosition& at, const ED_IZM& units, int language,
                            const CurveSources& sources, GraphPassState& pass, Canvas& canvas) {
  const int i = at.index;
  if (i == 0 && at.passStart) pass.drawnPoints = 0;
  // The label of the start value goes down with the plot below the figures' wrapped lines,
  // which would otherwise cover it. Measured before position 0 starts the ranges again: on
  // the ranges of the pass the frame was fitted to.
  const int below = i == 0 ? GraphFigureShift(set, units, canvas, pass.figurePlace.indent) : 0;
  if (!ComputeKinDiagramCurves(set, exact, i, at.time, units, sources, pass)) return;
  if (i == 0) {
    // "Di - D0 (D0 = r0 unit)" under the legend.
    const int c = set.ParamComponent;
    const std::string d = DepParamTitle(0, CurveCodeParameter, c);
    const int x0 = set.PlotRect[0] + pass.figurePlace.indent, y = set.PlotRect[2] + 40 + below;
    canvas.SetFontColor(kGraphTextColor);
    // Written on the picture as it is: a solid brush another drawing left (a curve's colour,
    // with intermediate positions) would fill a block behind every piece of the text.
    canvas.SetBrushStyle(BrushStyle::Clear);
    CanvasPoint end = DrawDesignation(canvas, {x0, y}, {d, true, {}, "i", 10, 6});
    end = DrawDesignation(canvas, {end.x, y}, {"-" + d, true, {}, "0", 10, 6});
    end = DrawDesignation(canvas, {end.x, y}, {" (", true, {}, {}, 10, 6});
    end = DrawDesignation(canvas, {end.x - 4, y}, {d, true, {}, "0", 10, 6});
    const double r0 = set.R0;
    const std::string unit = c == 0 ? LengthUnitLabel(units, language) : AngleUnitLabel(units, language);
    end = DrawDesignation(canvas, {end.x, y},
                          {"=" + FormatByQuantity(units, c == 0 ? 0 : 1, r0) + " " + unit, true, {}, {}, 10, 6});
    DrawDesignation(canvas, {end.x - 4, y}, {")", true, {}, {}, 10, 6});
  }
  if (pass.figures) {
    // With finite differences the velocity has no value at the first position, the
    // acceleration none at the first two: their figures say so rather than show another's.
    DrawGraphInfoBox(set, units, canvas, pass.figurePlace, KinDiagramCurvesWithoutValue(exact, i));
  }
  // Each curve is drawn from its own first point, so that a curve that begins later is not
  // joined to a point of another pass.
  int counter = 0;
  const int n = ClampCount(set.CurveCount, kGraphSetCurveMax);
  for (int b = 0; b < n; ++b) {
    canvas.SetPenColor(NextPaletteColor(counter));
    Graf& g = set.Curves[b];
    const int drawn = pass.curvePoints[b];
    const bool hasPoint = !(exact == 0 && ((b == 1 && i == 0) || (b == 2 && i <= 1)));
    if (g.Hidden == 0 && hasPoint && drawn > 0)
      DrawCurvePoint(g, drawn - 1, set.GridAxes, set.ViewMode, set.PlotRect[1], set.PlotRect[3], canvas);
  }
  ++pass.drawnPoints;
}

// ---- sums -----------------------------------------------------------------------------------

bool ComputeSumCurves(Sum_Par& set, int i, double time, const ED_IZM& units, const CurveSources& sources,
                      GraphPassState& pass) {
  if (!GraphPositionSelected(set, i)) return false;
  const int n = ClampCount(set.CurveCount, kGraphSetCurveMax);
  for (int b = 0; b < n; ++b) {
    Graf& curve = set.Curves[b];
    const double before = curve.CurY;
    ComputeSetCurvePoint(set, b, static_cast<double>(i), time, units, sources, pass);
    const double x = curve.CurX;
    double y = curve.CurY;
    switch (curve.Operation) {
      case 0:
        y = x + y;
        break;
      case 1:
        y = x - y;
        break;
      case 2:
        y = x * y;
        break;
      case 3:
        if (std::fabs(y) > 1e-5) y = x / y;
        break;
      case 4:
        if (std::fabs(y) > 1e-5) y = std::pow(x, std::fabs(y));
        break;
      default:
        break;
    }
    // A power of a negative base to a broken exponent, or an overflow, has no value to show.
    curve.CurY = std::isfinite(y) ? y : before;
    curve.CurX = i;
    ExtendCurveRange(curve, i);
    if (b > 0 && set.ScaleMode == 0) ShareCurveBounds(set.Curves[0], curve);
  }
  return true;
}

void PlotSumsPosition(Sum_Par& set, const GraphPosition& at, const ED_IZM& units, const CurveSources& sources,
                      GraphPassState& pass, Canvas& canvas) {
  const int i = at.index;
  if (i == 0 && at.passStart) pass.drawnPoints = 0;
  if (ComputeSumCurves(set, i, at.time, units, sources, pass)) {
    if (pass.figures) DrawGraphInfoBox(set, units, canvas, pass.figurePlace);
    DrawCurvePoints(set, i, canvas);
    ++pass.drawnPoints;  // the pass writes the figures at its end when it drew a point
  }
}

// ---- angle differences ----------------------------------------------------------------------

double AngleBetweenVectors(double l1, double a1, double b1, double l2, double a2, double b2) {
  if (std::fabs(a1 - a2) < 1e-7 && std::fabs(b1 - b2) < 1e-7) return 0;
  const double x = l1 * std::cos(a1) * std::cos(b1) + l2 * std::cos(a2) * std::cos(b2);
  const double y = l1 * std::sin(a1) + l2 * std::sin(a2);
  const double z = l1 * std::cos(a1) * std::sin(b1) + l2 * std::cos(a2) * std::sin(b2);
  const double c = std::sqrt(x * x + y * y + z * z);
  const double s = (l1 + l2 + c) / 2;
  if (std::fabs(s - c) < 1e-8) return 0;
  if (std::fabs(s) < 1e-8) return kPi;
  // Half-angle formula of the triangle of sides l1, l2, c; rounding may leave the radicand a
  // hair below zero.
  const double radicand = ((s - l1) * (s - l2) / s) / (s - c);
  const double angle = kPi - 2 * std::atan(std::sqrt(std::max(radicand, 0.0)));
  return std::isfinite(angle) ? angle : 0.0;
}

double CurvePairAngle(const Graf& curve, const Vector* table) {
  const int v1 = curve.XVector, v2 = curve.YVector;
  if (!table || !IsModelVector(v1) || !IsModelVector(v2)) return 0;
  const Vector& p = table[v1];
  const Vector& q = table[v2];
  return AngleBetweenVectors(p.Value[0], p.Value[1], p.Value[2], q.Value[0], q.Value[1], q.Value[2]);
}

bool ComputeAngleDiffCurves(Angle& set, int i, double /*time*/, const ED_IZM& units, const Vector* table) {
  if (!GraphPositionSelected(set, i)) return false;
  const int n = ClampCount(set.CurveCount, kGraphSetCurveMax);
  for (int b = 0; b < n; ++b) {
    Graf& curve = set.Curves[b];
    curve.XCode = 0;
    curve.YCode = 0;
    curve.XComponent = 1;
    curve.YComponent = 1;
    curve.Operation = 1;
    if (i == 0) curve.CurY = 0;
    curve.CurY = CurvePairAngle(curve, table) * AngleUnitFactor(units);
    if (b > 0 && set.ScaleMode == 0) ShareCurveBounds(set.Curves[0], curve);
    curve.CurX = i;
    ExtendCurveRange(curve, i);
  }
  return true;
}

void PlotAngleDiffPosition(Angle& set, const GraphPosition& at, const ED_IZM& units, const Vector* table,
                           GraphPassState& pass, Canvas& canvas) {
  const int i = at.index;
  if (i == 0 && at.passStart) pass.drawnPoints = 0;
  if (ComputeAngleDiffCurves(set, i, at.time, units, table)) {
    if (pass.figures) DrawGraphInfoBox(set, units, canvas, pass.figurePlace);
    DrawCurvePoints(set, i, canvas);
    ++pass.drawnPoints;  // the pass writes the figures at its end when it drew a point
  }
}

// ---- the dispatcher's table -----------------------------------------------------------------

namespace {

ZAV* SumSetOf(ModelDocument& doc) { return &doc.Model.SumSet; }
ZAV* AngleSetOf(ModelDocument& doc) { return &doc.Model.AngleSet; }
ZAV* ReducedSetOf(ModelDocument& doc) { return &doc.Model.Loads.ReducedLoads; }
ZAV* DynSetOf(ModelDocument& doc) { return &doc.Model.Loads.DynParams; }
ZAV* ReactionsSetOf(ModelDocument& doc) { return &doc.ReactionsGraph; }
ZAV* KinSetOf(ModelDocument& doc) { return &doc.Model.KinDiagramSet; }

bool NoTracks(ModelDocument&) { return false; }

bool SumsReadEnds(ModelDocument& doc) { return SetReadsVectorEnds(doc.Model.SumSet); }

void Sums(GraphKindRun& run, int i, double t) {
  ComputeSumCurves(run.model.SumSet, i, t, run.model.Units, run.sources, run.pass);
}

void Angles(GraphKindRun& run, int i, double t) {
  ComputeAngleDiffCurves(run.model.AngleSet, i, t, run.model.Units, run.sources.table);
}

// Whether index 0 starts the reduced loads again: not for an intermediate position after the
// first one of a main position, when the intermediate positions stand apart from the main ones.
bool ReducedRestart(GraphKindRun& run) {
  const MODEL* intermediateModel = run.ctx.IntermediateModel ? run.ctx.IntermediateModel : &run.doc.Model_dop;
  return !(run.ctx.Settings.UseIntermediateArgs == 1 && run.ctx.Settings.IntermediateOverMain == 0 &&
           intermediateModel->CurrentPosition != 0);
}

void Reduced(GraphKindRun& run, int i, double /*time*/) {
  Pr_n_i& set = run.model.Loads.ReducedLoads;
  const ReducedInertiaStep step = ReducedInertiaStepAt(run.ctx, run.model, run.sources.table, set);
  ComputeReducedLoadCurves(set, i, ReducedRestart(run), run.model.Units, run.sources.table, step, run.pass.reducedCount,
                           run.ctx.Settings.LoadOrientation);
}

// The frames of the reduced loads and of the dynamic parameters say when contours leave the
// reduced loads uncomputed, and frame no curve then.
void ReducedFrame(GraphKindRun& run, int flag, Canvas& canvas) {
  run.pass.figurePlace =
      DrawReducedLoadsGraphFrame(run.model.Loads.ReducedLoads, flag, LegendStyle::ReducedLoads, run.model,
                                 run.doc.VectorTable(), run.ctx.Settings.Language, canvas, run.pass.notesRight);
}
void DynFrame(GraphKindRun& run, int flag, Canvas& canvas) {
  run.pass.figurePlace =
      DrawReducedLoadsGraphFrame(run.model.Loads.DynParams, flag, LegendStyle::DynParams, run.model,
                                 run.doc.VectorTable(), run.ctx.Settings.Language, canvas, run.pass.notesRight);
}

void DynStep(GraphKindRun& run, int pass, int i, double t) {
  MODEL& m = run.model;
  AccumulateDynIndicators(run.ctx, m.Loads.DynParams, pass, i, ClampCount(m.PositionCount, kMaxPositionCount), m.Units,
                          run.doc.VectorTable());
  ComputeDynParamCurves(m.Loads.DynParams, i, t, m.Units);
}
void DynFirst(GraphKindRun& run, int i, double t) { DynStep(run, 0, i, t); }
void DynSecond(GraphKindRun& run, int i, double t) { DynStep(run, 1, i, t); }

void Reactions(GraphKindRun& run, int i, double t) {
  MODEL& m = run.model;
  ComputeReactions(run.ctx, m.Loads, m.Tip_Mod, m.CurrentPosition, m.ContourCount, m.ContourOrder, m.Contours, m.Units,
                   run.doc.VectorTable());
  ComputeReactionCurves(run.doc.ReactionsGraph, i, t, m.Units, run.sources, run.pass);
}
void ReactionsFrame(GraphKindRun& run, int, Canvas& canvas) {
  run.pass.figurePlace =
      DrawReactionsGraphFrame(run.doc.ReactionsGraph, run.model, run.doc.VectorTable(), run.ctx.Settings.Language,
                              canvas, ReadingAt(run.ctx, run.model, run.doc.VectorTable()));
}

void KinDiagrams(GraphKindRun& run, int i, double t) {
  ComputeKinDiagramCurves(run.model.KinDiagramSet, run.model.DerivMethod, i, t, run.model.Units, run.sources, run.pass);
}

}  // namespace

GraphKindComputation BuiltInGraphKind(int kind) {
  switch (kind) {
    case GraphKindSums:
      return {&SumSetOf, &Sums, nullptr, nullptr, &SumsReadEnds};
    case GraphKindAngleDifferences:
      return {&AngleSetOf, &Angles, nullptr, nullptr, &NoTracks};
    case GraphKindReducedLoads:
      return {&ReducedSetOf, &Reduced, nullptr, &ReducedFrame, &NoTracks};
    case GraphKindDynParams:
      return {&DynSetOf, &DynFirst, &DynSecond, &DynFrame, &NoTracks};
    case GraphKindReactions:
      return {&ReactionsSetOf, &Reactions, nullptr, &ReactionsFrame, &NoTracks};
    case GraphKindKinDiagrams:
      return {&KinSetOf, &KinDiagrams, nullptr, nullptr, &NoTracks};
    default:
      return {};
  }
}

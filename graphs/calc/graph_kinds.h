#pragma once
// The computations of the graph kinds other than the dependencies, one position at a time:
// the reactions in the kinematic pairs (kind 5), the reduced loads and inertia (kind 3), the
// dynamic parameters with their indicators (kind 4), the kinematic diagrams (kind 10), the
// sums of parameters (kind 1) and the angles between vector pairs (kind 2), and the drawing
// of one position of each. The dispatcher (graphs/calc/graph_kind.h) runs them over the cycle;
// the windows run them again in their drawing pass. No Qt: drawing takes a canvas.
#include <functional>
#include <string>
#include <vector>

#include "engine/reduced_inertia_step.h"
#include "engine/reduced_loads.h"
#include "graphs/calc/curve_points.h"
#include "graphs/calc/plot_kit.h"
#include "model/graph_records.h"
#include "model/model_record.h"
#include "platform/canvas.h"

struct MechanismReading;

class SolveContext;

// ---- reactions (kind 5) -------------------------------------------------------------------

// The point of curve b of the reactions set: its codes 0-2 are the reaction quantities 5-7
// (negative codes keep their meaning) for the vector of its Y field at the hinge of its X
// field; the stored codes are what they were before. Then the dependent-scale correction.
void ComputeReactionCurvePoint(ZAV& set, int b, double position, double time, const ED_IZM& units,
                               const CurveSources& sources, GraphPassState& pass);
// Every curve of the set at position index i, with ranges; false when i is not selected.
bool ComputeReactionCurves(ZAV_RV& set, int i, double time, const ED_IZM& units, const CurveSources& sources,
                           GraphPassState& pass);
void PlotReactionsPosition(ZAV_RV& set, const GraphPosition& at, const ED_IZM& units, const CurveSources& sources,
                           GraphPassState& pass, Canvas& canvas);
// The frame of the reactions set (DrawGraphFrame with the reactions legend, keeping the rows
// of the figures, the position number named in `language`), `pairs` naming each curve's
// reaction; returns where the figures go.
GraphFigurePlace DrawReactionsGraphFrame(ZAV_RV& set, int tableFlag, const ED_IZM& units,
                                         const std::vector<std::string>& pairs, Canvas& canvas, int language);
// The pair of each curve's reaction ("4-3": on its vector from the vector across its hinge, as
// the reaction tables name it, engine/pin_forces.h), one per curve of the set.
std::vector<std::string> ReactionCurvePairs(const ZAV& set, const MODEL& model);

// The curves of the reactions set that plot a vector whose reactions the force analysis does
// not compute (engine/reactions.h), one bit per curve (bit b: curve b). Such a curve is not
// drawn: its values would be forces of 0 that were never computed. With the mechanism's
// `reading`, so are the curves of the hinges where vectors of one link meet at no joint
// (engine/pin_forces.h WeldEnd): their values are forces inside the link, no pair's.
unsigned ReactionCurvesNotComputed(const ZAV& set, const MODEL& model, const Vector* table,
                                   const MechanismReading* reading = nullptr);
// Hides the curves of a mask while it lives (the frame, the points and the figures leave them
// out as they leave out a curve the user hid); their own flags come back after.
class HiddenCurves {
 public:
  HiddenCurves(ZAV& set, unsigned mask);
  ~HiddenCurves();
  HiddenCurves(const HiddenCurves&) = delete;
  HiddenCurves& operator=(const HiddenCurves&) = delete;

 private:
  ZAV& set_;
  int32_t hidden_[kGraphSetCurveMax];
};
// A note at the foot of a plot: its text and the colours of the curves it speaks of, shown as
// markers before its first line.
struct GraphFootNote {
  std::string text;
  std::vector<Color> colors;
};
// The frame `frame` draws over the set's plot, with the notes in a band at the foot of the
// plot, which the plot gives up (with a line's gap for the labels under its X axis): each note
// wrapped at blanks within the plot's width (up to notesRight where that is within it), its
// text right of the most markers any note has. The frame is drawn with the mask's curves
// hidden. Returns what the frame returns.
GraphFigurePlace DrawGraphFrameWithFootNotes(ZAV& set, const std::vector<GraphFootNote>& notes, unsigned hidden,
                                             Canvas& canvas, const std::function<GraphFigurePlace()>& frame,
                                             int notesRight = 0);
// The frame of the reactions set of a model: the curves not computed are left out, and a
// band at the foot of the plot (which the plot gives up) says, for each of their vectors in
// the colour of its first curve, that its reactions are not computed, and for each pin that
// vectors of one body share (engine/pin_forces.h) and a curve shows a share of, in the colours
// of those curves, that the shares add up to the pin's force (in `language`). With the
// mechanism's `reading`, the curves at a hinge where vectors of one link meet at no joint are
// left out too, and a note names them.
GraphFigurePlace DrawReactionsGraphFrame(ZAV_RV& set, const MODEL& model, const Vector* table, int language,
                                         Canvas& canvas, const MechanismReading* reading = nullptr);

// ---- what the reduced loads cover ---------------------------------------------------------

// The contours of the model that leave its reduced loads and inertia uncomputed
// (ReducedLoadsUncomputedBy, engine/reactions.h): a contour nothing places that holds loads
// of its own. Every quantity of the reduced loads and what is derived from them (their work,
// the dynamic indicators, the flywheel) would miss those loads.
std::vector<int> ReducedLoadsUncomputedIn(const MODEL& model, const Vector* table);
// Every curve of a set of the reduced loads or of the dynamic parameters (bit b: curve b) when
// `uncomputed` names contours, else none: each of them plots a reduced load or its work.
unsigned ReducedCurvesNotComputed(const ZAV& set, const std::vector<int>& uncomputed);
// The frame of a set of the reduced loads (kind 3) or of the dynamic parameters (kind 4) of a
// model, as DrawGraphFrame draws it with the kind's legend and the figures' rows; while
// contours leave the reduced loads uncomputed no curve is framed (no axis, no scale), and the
// foot of the plot says which contours and why (ReducedLoadsCoverNote, in `language`), within
// notesRight as DrawGraphFrameWithFootNotes has it.
GraphFigurePlace DrawReducedLoadsGraphFrame(ZAV& set, int tableFlag, LegendStyle style, const MODEL& model,
                                            const Vector* table, int language, Canvas& canvas, int notesRight = 0);

// ---- reduced loads (kind 3) ---------------------------------------------------------------

// The curves' values come from ComputeReducedLoadCurves (engine/reduced_loads.h); this draws
// one position of them.
void PlotReducedLoadsPosition(Pr_n_i& set, const GraphPosition& at, const ED_IZM& units, const CurveSources& sources,
                              const ReducedInertiaStep& step, GraphPassState& pass, int orientation, Canvas& canvas);

// ---- dynamic parameters (kind 4) ----------------------------------------------------------

// The first curve plots the negative work so far (the area below the abscissa) in speed
// units; the set holds one indicator record, so the other curves stay at 0.
bool ComputeDynParamCurves(Dinam_2& set, int i, double time, const ED_IZM& units);
void PlotDynParamsPosition(Dinam_2& set, const GraphPosition& at, const ED_IZM& units, GraphPassState& pass,
                           Canvas& canvas);

// ---- kinematic diagrams (kind 10) ---------------------------------------------------------

// The displacement since the start position, the velocity and the acceleration of the set's
// parameter (vector and component) at index i, curve b plotting quantity b against the
// position. exact: the model's differentiation method (1 exact; 0 numerical, where the
// velocity belongs half a step back and the acceleration a whole step, and they start at
// 0.5 and 1; where they have none their current point is left as it was, no point of this
// position). The position axis always starts at 0.
bool ComputeKinDiagramCurves(Z_v& set, int exact, int i, double time, const ED_IZM& units, const CurveSources& sources,
                             GraphPassState& pass);
// The start value r0 of the model's kinematic diagrams as the model stands: its parameter at
// the start position, solved apart from the caller's table (nothing of the model, the table or
// the run changes). False, r0 left alone, where the start is no position of the cycle the solver
// steps through (with the intermediate positions it is an index of the plot) or is not computed.
bool KinDiagramStartValue(SolveContext& ctx, const MODEL& model, const Vector* table, double& r0);
// The curves without a value at index i (bit b: curve b): with numerical differentiation
// (exact 0) the velocity at index 0 and the acceleration at 0 and 1.
unsigned KinDiagramCurvesWithoutValue(int exact, int i);
// One position drawn: at index 0 also the label of the start value, at the figures' indent
// below their rows; the figures of a curve without a value at the position show none.
void PlotKinDiagramPosition(Z_v& set, int exact, const GraphPosition& at, const ED_IZM& units, int language,
                            const CurveSources& sources, GraphPassState& pass, Canvas& canvas);

// ---- sums (kind 1) ------------------------------------------------------------------------

// x op y of every curve's two operands in display units, against the position index: 0 "+",
// 1 "-", 2 "*", 3 "/" (the operand y itself when |y| <= 1e-5), 4 "^" (x to the power |y|;
// y itself when |y| <= 1e-5). A result that is not finite is held at the value before.
bool ComputeSumCurves(Sum_Par& set, int i, double time, const ED_IZM& units, const CurveSources& sources,
                      GraphPassState& pass);
void PlotSumsPosition(Sum_Par& set, const GraphPosition& at, const ED_IZM& units, const CurveSources& sources,
                      GraphPassState& pass, Canvas& canvas);

// ---- angle differences (kind 2) -----------------------------------------------------------

// The angle between two vectors given by length and two angles each, 0 .. pi.
double AngleBetweenVectors(double l1, double a1, double b1, double l2, double a2, double b2);
// The angle between the X vector and the Y vector of every curve, in the angle unit, against
// the position index. A vector outside the table gives 0.
bool ComputeAngleDiffCurves(Angle& set, int i, double time, const ED_IZM& units, const Vector* table);
void PlotAngleDiffPosition(Angle& set, const GraphPosition& at, const ED_IZM& units, const Vector* table,
                           GraphPassState& pass, Canvas& canvas);
// The angle of curve b's pair in radians from the table (0 for a vector outside it).
double CurvePairAngle(const Graf& curve, const Vector* table);

// The dispatcher's computation of each kind above (graphs/calc/graph_kind.h); an empty one for
// any other number.
struct GraphKindComputation;
GraphKindComputation BuiltInGraphKind(int kind);

#pragma once
// The loads on a plan of positions: an active force as a block arrow ending at its point of
// application, the weights at the centres of mass of a vector, the reactions at its hinges
// (with the hodograph of their tips) and the common centre of mass with the total weight.
// They only draw: the values come from the force series and from what the engine left in the
// vector records and the loads block. Force values are shown in the force unit of the model.
#include <functional>
#include <string>
#include <vector>

#include "model/loads.h"
#include "model/settings_blocks.h"
#include "model/units.h"
#include "model/vector_record.h"
#include "plan/calc/plan_geometry.h"
#include "plan/calc/symbols.h"
#include "platform/canvas.h"

class SeriesStore;

// Where and how long the arrows are: the fixed-scale flag (CfgForceScaleOn) and the
// reference length ForceScaleRef (px per newton with the fixed scale, else px).
struct LoadArrowScale {
  int fixed = 0;
  double reference = 0;
};

// How the loads are drawn: the plan view and the units of the values, the arrows' scale, the
// model type, the label and subscript sizes, the gravity axis of the weights and the colour.
// Every label stays whole within the plan's rectangle and, with a layout, keeps clear of the
// labels placed before it on the drawing (DrawLabelWithin), and joins them.
struct LoadStyle {
  const PLAN_POL& plan;
  const ED_IZM& units;
  LoadArrowScale scale;
  int spatial = 0;
  int labelSize = 18;
  int subSize = 9;
  int gravityAxis = 0;
  Color color = 0;
  LabelLayout* labels = nullptr;
};

// Force `index` (0-3) offered to the vector being drawn, whose start lies at `start` on the
// screen, at `position`; `table` is the vector table.
struct ForceMark {
  int index = 0;
  int vector = 0;
  int position = 0;
  ScreenPoint start;
  const Vector* table = nullptr;
};

// Draws the force when the mark's vector is its application vector: the point of application
// lies PointR along the application vector's direction turned by PointA/PointB from the
// vector's screen start; the tail lies against the force's direction, the direction vector's
// turned by AngleA/AngleB, or those angles alone when DirVector names no vector of the model
// (ForceScaleRef px, or F x ForceScaleRef with the fixed scale, so a negative force puts it on
// the other side).
// The value at the position is read from the force's series without closing its file; the
// value in the record when it cannot be read. Vector numbers outside the table draw nothing.
void DrawForceRec(SeriesStore* store, const Force_1& force, const ForceMark& mark, const LoadStyle& style,
                  Canvas& canvas);

// The weights at the centres of mass of vector `number` (record `v`) whose screen start is
// `start`: a cross and a block arrow along the gravity axis for every centre of at least
// 1e-6 kg, labelled G with the centre number and the vector number.
void DrawGravityForces(const Vector& v, int number, CanvasPoint start, const LoadStyle& style, Canvas& canvas);

// The reaction arrows at the hinges of vector `number` (from `start` and `end` on the screen)
// in load mode 2, 21 (from the plan origin, the hodograph pole) or 22. `hodograph` is the tip
// drawn last; it carries the hodograph polyline from one call to the next.
struct ReactionView {
  int loadMode = 2;
  int position = 0;
  int hodographVector = 0;  // 0: every vector
  int hodographHinge = 0;   // 0 the start, 1 the end, 2 both
  int number = 0;           // the vector being drawn
  int previous = 0;
  int next = 0;
  CanvasPoint start;
  CanvasPoint end;
  // Called for a hinge's arrow with the hinge and the arrow's start; when it returns true the
  // arrow's label is left to the drawing of a pin that vectors of one body share (DrawPinForce).
  std::function<bool(int hinge, CanvasPoint from)> leaveLabelToPin;
  // By hinge: the vector meets only vectors of its own link there, at no joint; its entry is a
  // force inside the link, and no arrow stands for it.
  bool weld[2] = {false, false};
};
// Each arrow's label stands beside its hinge (DrawLabelBeside), where the arrow starts, when the
// hinge lies within the plan's rectangle; a hodograph's (mode 21, or the hodograph's own vector)
// beside the arrow's tip, the hodograph's point it names, when the arrow was not cut.
void DrawReactionArrows(const Vector& v, const ReactionView& view, const LoadStyle& style, CanvasPoint& hodograph,
                        Canvas& canvas);

// The common centre of mass Dinam.MassCentre, projected like every other model point (a
// spatial view turns it), with a cross, the arrow of the total weight and their labels.
void DrawMassCentre(const Dinam& loads, int position, const LoadStyle& style, Canvas& canvas);

// End of a gravity arrow of length `length` from (x, y) on the screen: along X, along Y
// (screen y grows downwards) or, for the Z axis and any other code, the point itself.
void GravityArrowEnd(int gravityAxis, double x, double y, double length, double& gx, double& gy);

// A pin that vectors of one body share (engine/pin_forces.h) as a plan draws it: where it lies
// on the screen, its force (N and the direction angle), the pairs of all its shares ("4-3") and
// the labels' prefix ("=", or "(5)=" on a hodograph), and the reaction arrows the plan drew at
// it with their labels left to it (ReactionView::leaveLabelToPin): each one's pair and force and
// whether it is a share of the pin.
struct PinArrow {
  std::string pair;
  double mag = 0;
  bool share = true;
};
struct PinMark {
  CanvasPoint at;
  double mag = 0;
  double alpha = 0;
  std::vector<std::string> pairs;
  std::string prefix = "=";
  std::vector<PinArrow> arrows;
};

// Draws, when a share of the pin was drawn, the arrow of the pin's force from the pin, as the
// reaction arrows are drawn but wider, labelled with the names of its shares joined by "+" and
// its value; and the labels of the arrows drawn at the pin. Every label stands beside the pin
// (DrawLabelBeside), clear of the others and of the lines of the drawing (where the drawing lays
// them out), within the drawing. No labels when the plan numbers no vectors or the pin lies
// outside the drawing.
void DrawPinForce(const PinMark& pin, const LoadStyle& style, Canvas& canvas);

#pragma once
// A vector drawn as a machine element on the plan's structural scheme: a link of constant
// length becomes a thick bar with a hinge circle at each end, a ground support where one of
// its ends never moves over the cycle and arc marks where its angle is tied to another
// vector's angle; a vector whose length varies becomes a linear actuator (a cylinder, an
// engine cylinder or a spring) scaled to its stroke. What kind of element a vector is, and
// which end is fixed, comes from its end-point track (the track run classifies it). The
// scheme is drawn in screen space, the model's angles used as screen angles.
#include <string>

#include "plan/calc/plan_geometry.h"
#include "plan/calc/plan_inputs.h"

// Drawing sizes of the scheme.
constexpr int kSchemeHingeRadius = 10;    // hinge circles, px
constexpr int kSchemeSupportSize = 28;    // side of the support triangle, px
constexpr int kSchemeSupportHatch = 8;    // length of its hatch strokes, px
constexpr int kSchemeLinkArcRadius = 18;  // angle-link marks, px

// The drawing of `DrawPlan` for a vector of a solvable contour while the structural scheme
// is on (PlanElementDrawers::drawVector): the element by its kind (nothing for a vector not
// yet classified), then the draft anchor and the end-point trajectories. The label position
// receives the end of the vector number when numbers are shown and is left alone otherwise.
// Pen and brush colours are those of entry afterwards.
void DrawPlanVector(PlanElementContext& ctx, double& startX, double& startY, int& labelX, int& labelY);

// The number of the vector being drawn, italic in the label size less 4 with an optional
// superscript, beside the segment from -> to at fraction t (VectorLabelPosition, side -1);
// the label position receives the end of the text.
void DrawVectorNumber(PlanElementContext& ctx, CanvasPoint from, CanvasPoint to, double t, const std::string& super,
                      int& labelX, int& labelY);

// The side of a ground support's triangle and the length of its hatch strokes, px.
struct SupportShape {
  int size = 0;
  int hatch = 0;
};

// Ground support of vector v: at A when the start of v never moves, at B when its end never
// moves, nothing otherwise. Restores the brush colour.
void DrawSupport(const PlanSources& sources, int vector, const SupportShape& shape, ScreenPoint a, ScreenPoint b,
                 Canvas& canvas);

// The start point of vector v in model coordinates at the model's current position: 0 when v
// is the first vector of the first contour (in solving order) that holds it, the vector before
// it otherwise, -1 (and x, y, z untouched) when no contour holds it.
int FindVectorStart(const MODEL& model, const PlanSources& sources, PlanDrawState& state, int vector, double& x,
                    double& y, double& z);

// Length, direction and components of vector v at position p in the plan (x, y), with its
// start taken from the end of the previous vector w (where w's contour needs it when it did
// not close), and the sense of the length change towards p: +1 growing, -1 otherwise.
struct VectorSpan {
  double length = 0;              // L, m
  double angle = 0;               // a0, rad: the direction from start to end in (-pi, pi]
  double dx = 0, dy = 0, dz = 0;  // start minus end, m
  int sign = -1;
};
VectorSpan ComputeVectorSpan(const MODEL& model, const PlanSources& sources, PlanDrawState& state, int position,
                             int vector, int previous);

// The linear actuator of a variable-length vector (element kind 2): a thin line from S to E,
// then, when the stroke over the cycle is above 1e-10 m, the barrel, piston and rod by the
// cylinder style of the settings, with its tint and stand when they are on.
void DrawCylinder(PlanElementContext& ctx, double startX, double startY, int& labelX, int& labelY);

#pragma once
// Plan-view geometry that needs no window: the view rotation of a spatial plan and its
// inverse, the scale of a zoom frame, fitting the plan view of a model to the extent its
// tracks measured over the cycle, and fitting it to what a drawing at that view covered. The
// tracks measure the extent (engine/plan_extent.h); the plans fit their view to it.
#include "engine/plan_extent.h"
#include "model/settings_blocks.h"

// View rotation for the view angles alpha and beta: row 0 the screen x direction, row 1 the
// screen y direction (up), row 2 the depth. alpha 0, beta pi/2 give the identity.
void ViewRotationMatrix(double alpha, double beta, double R[3][3]);

// Model coordinates from view coordinates (u, v, w). Planar: x = u, y = v, z untouched.
// Spatial: solves R (x, y, z) = (u, v, w); a rotation with |det| <= 1e-8 gives (0, 0, 0).
void UnprojectPoint(int spatial, double u, double v, double w, double& x, double& y, double& z, const double R[3][3]);

// Scale of the view zoomed into `frame` (x0, y0, x1, y1 in pixels) inside the clip
// rectangle (left, right, top, bottom). `first` and `second` come in as the screen point of
// the model origin and go out as the frame centre's offset from it in model units (x to the
// right, y up), at the old scale. A frame of zero width or height returns the scale and
// leaves the two values. The zoom factor is at least 1, so the scale never becomes 0.
double ComputeFitScale(const int frame[4], double& first, double& second, double fitCentreX, double fitCentreY,
                       double scale, const int clip[4]);

// Writes the screen offsets of the view centre into ViewOrigin[0] and [1] (and, spatial, its
// depth into ViewOrigin[2]). Callers turn them into the origin: ViewOrigin[0] =
// FitCentreX - offset x, ViewOrigin[1] = FitCentreY + offset y.
void ProjectViewCentre(PLAN_POL& plan, int spatial);

// Fits the plan view to plan.Extent: the view centre to the middle of the extent, the
// scale (unless ScaleMode is 1) to the largest at which the extent fits DrawRect, the
// origin of the model on the screen (ViewOrigin[0], [1]); with MouseMode 1 it then zooms
// into ZoomFrame. `spatial` is MODEL::Tip_Mod.
void FitPlanView(PLAN_POL& plan, int spatial);

// Pixels kept clear inside DrawRect's edges when a view is fitted to a drawing.
constexpr int kPlanDrawingMargin = 2;

// After a drawing at the current view covered `drawn` (left, right, top, bottom in pixels,
// right and bottom excluded), which reaches past DrawRect less kPlanDrawingMargin: scales the
// view down (never up) and moves it, as if the whole drawing scaled with the model, so that
// the drawing's middle comes to the middle of that room and it fits there. The labels and
// symbols keep their size in pixels, so a caller measures again and repeats while the
// drawing still reaches past. The view centre, scale and origin change as FitPlanView sets
// them; a drawing within the room, a fixed scale (ScaleMode 1) and a zoomed fragment
// (MouseMode 1) leave the view as it is. True when the view changed.
bool FitViewToDrawing(PLAN_POL& plan, int spatial, const int drawn[4]);

#include "plan/calc/document_drawers.h"

#include "engine/mass_centre.h"
#include "engine/reactions.h"
#include "engine/solve_context.h"
#include "model/model_document.h"
#include "plan/calc/load_drawing.h"
#include "plan/calc/plan_geometry.h"
#include "plan/calc/point_drawing.h"

namespace {

// The loads' style on the plan being drawn, in `color` with the given label sizes.
LoadStyle StyleOf(const PlanElementContext& c, Color color, int labelSize, int subSize) {
  return {.plan = c.model.PlanOptions,
          .units = c.model.Units,
          .scale = {c.settings.ForceScaleOn, c.state.ForceScaleRef},
          .spatial = c.model.Tip_Mod,
          .labelSize = labelSize,
          .subSize = subSize,
          .gravityAxis = c.settings.GravityAxis,
          .color = color,
          .labels = &c.state.Labels};
}

}  // namespace

void InstallDocumentDrawers(PlanSources& sources, ModelDocument& doc) {
  ModelDocument* d = &doc;
  sources.drawers.drawForce = [](PlanElementContext& c, int index) {
    if (index < 0 || index >= kLoadRecordCount || !c.sources.vectors) return;
    const Force_1& force = c.model.Loads.Forces[index];
    const ForceMark mark{index, c.vector, c.model.CurrentPosition, {c.startX, c.startY}, c.sources.vectors};
    DrawForceRec(c.sources.series, force, mark,
                 StyleOf(c, c.settings.ColorForces, c.state.PlanFontSize, c.state.PlanSubFontSize), c.canvas);
  };
  sources.drawers.drawGravity = [](PlanElementContext& c) {
    if (!c.sources.vectors || !InVectorTable(c.vector)) return;
    DrawGravityForces(c.sources.vectors[c.vector], c.vector, {ToPixel(c.startX), ToPixel(c.startY)},
                      StyleOf(c, c.settings.ColorGravity, 16, 7), c.canvas);
  };
  sources.drawers.drawReactions = [](PlanElementContext& c) {
    if (!c.sources.vectors || !InVectorTable(c.vector)) return;
    // A contour whose reactions are not computed has no arrows of 0: the plan names it below.
    if (c.contour >= 1 && c.contour <= kMaxContourNumber &&
        ContourReactionCover(c.model.Contours[c.contour], c.sources.vectors) != ReactionCover::Computed)
      return;
    ReactionView view;
    view.loadMode = c.planMode;
    view.position = c.model.CurrentPosition;
    view.hodographVector = c.settings.HodographVector;
    view.hodographHinge = c.settings.HodographHinge;
    view.number = c.vector;
    view.previous = c.previousVector;
    view.next = c.nextVector;
    view.start = {ToPixel(c.startX), ToPixel(c.startY)};
    view.end = {ToPixel(c.endX), ToPixel(c.endY)};
    DrawReactionArrows(c.sources.vectors[c.vector], view,
                       StyleOf(c, c.settings.ColorReactions, c.state.PlanFontSize, c.state.PlanSubFontSize),
                       c.state.HodographPoint, c.canvas);
  };
  // The common centre is computed afresh from the vectors as drawn; the loads block of the
  // model is left as it is (a copy takes the result).
  sources.drawers.drawMassCentre = [d](PlanElementContext& c) {
    Dinam loads = c.model.Loads;
    {
      SolveContext run(*d);
      ComputeMassCentreKinematics(run, loads, 1, c.model.Tip_Mod, 0, c.model.ContourCount, c.model.ContourOrder,
                                  c.model.ActiveVectorCount, nullptr, c.model.Contours, c.model.Units,
                                  d->VectorTable());
    }
    DrawMassCentre(loads, c.model.CurrentPosition,
                   StyleOf(c, c.settings.ColorGravity, c.state.PlanFontSize, c.state.PlanSubFontSize), c.canvas);
  };
  sources.drawers.drawPoint = [](PlanElementContext& c, int index) {
    if (!c.sources.points || index < 0 || index >= kPlanPointSelectionSize) return;
    PointView view;
    view.index = index;
    view.spatial = c.model.Tip_Mod;
    view.position = c.model.CurrentPosition;
    view.positionCount = c.model.PositionCount;
    view.labelSize = c.state.PlanFontSize;
    view.subSize = c.state.PlanSubFontSize;
    view.labels = c.planMode > 1 ? &c.state.Labels : nullptr;
    DrawPoint(c.sources.series, c.sources.points[index], view, c.model.PlanOptions, c.settings, c.model.Units,
              c.canvas);
  };
}

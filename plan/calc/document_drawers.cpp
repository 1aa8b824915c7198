#include "plan/calc/document_drawers.h"

#include "engine/mass_centre.h"
#include "engine/solve_context.h"
#include "model/model_document.h"
#include "plan/calc/load_drawing.h"
#include "plan/calc/plan_geometry.h"
#include "plan/calc/point_drawing.h"

namespace {

LoadArrowScale ScaleOf(const PlanElementContext& c) { return {c.settings.ForceScaleOn, c.state.ForceScaleRef}; }

}  // namespace

void InstallDocumentDrawers(PlanSources& sources, ModelDocument& doc) {
  ModelDocument* d = &doc;
  sources.drawers.drawForce = [](PlanElementContext& c, int index) {
    if (index < 0 || index >= LoadRecordCount || !c.sources.vectors) return;
    const Force_1& force = c.model.Loads.Forces[index];
    DrawForceRec(c.sources.series, force, c.model.Tip_Mod, index, c.vector, c.model.CurrentPosition, ScaleOf(c),
                 c.startX, c.startY, c.state.PlanFontSize, c.state.PlanSubFontSize, c.model.PlanOptions,
                 c.model.Units, c.sources.vectors, c.settings.ColorForces, c.canvas);
  };
  sources.drawers.drawGravity = [](PlanElementContext& c) {
    if (!c.sources.vectors || c.vector < 0 || c.vector > MaxVectorNumber) return;
    DrawGravityForces(c.sources.vectors[c.vector], c.model.Tip_Mod, c.vector, ScaleOf(c), ToPixel(c.startX),
                      ToPixel(c.startY), 16, 7, c.settings.GravityAxis, c.model.PlanOptions, c.model.Units,
                      c.settings.ColorGravity, c.canvas);
  };
  sources.drawers.drawReactions = [](PlanElementContext& c) {
    if (!c.sources.vectors || c.vector < 0 || c.vector > MaxVectorNumber) return;
    ReactionView view;
    view.loadMode = c.planMode;
    view.position = c.model.CurrentPosition;
    view.hodographVector = c.settings.HodographVector;
    view.hodographHinge = c.settings.HodographHinge;
    view.previous = c.previousVector;
    view.next = c.nextVector;
    DrawReactionArrows(c.sources.vectors[c.vector], c.vector, view, ScaleOf(c), ToPixel(c.startX), ToPixel(c.startY),
                       ToPixel(c.endX), ToPixel(c.endY), c.state.PlanFontSize, c.state.PlanSubFontSize,
                       c.model.PlanOptions, c.model.Units, c.settings.ColorReactions, c.state.HodographPoint,
                       c.canvas);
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
    DrawMassCentre(loads, c.model.Tip_Mod, c.model.CurrentPosition, ScaleOf(c), c.state.PlanFontSize,
                   c.state.PlanSubFontSize, c.settings.GravityAxis, c.model.PlanOptions, c.model.Units,
                   c.settings.ColorGravity, c.canvas);
  };
  sources.drawers.drawPoint = [](PlanElementContext& c, int index) {
    if (!c.sources.points || index < 0 || index >= PlanPointSelectionSize) return;
    PointView view;
    view.index = index;
    view.spatial = c.model.Tip_Mod;
    view.position = c.model.CurrentPosition;
    view.positionCount = c.model.PositionCount;
    view.labelSize = c.state.PlanFontSize;
    view.subSize = c.state.PlanSubFontSize;
    DrawPoint(c.sources.series, c.sources.points[index], view, c.model.PlanOptions, c.settings, c.model.Units,
              c.canvas);
  };
}

#include "plan/calc/document_drawers.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/mass_centre.h"
#include "engine/pin_forces.h"
#include "engine/reactions.h"
#include "engine/solve_context.h"
#include "model/labels.h"
#include "model/model_document.h"
#include "plan/calc/draw_plan.h"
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

// The pins that vectors of one body share at the position being drawn (found, with their
// points on the screen, when the first reaction arrows are drawn) and the reaction arrows drawn
// from each pin, handed from the reactions of the vectors to the pins' drawing after the
// contours, which starts the next drawing afresh.
struct PinsOnPlan {
  bool found = false;
  std::vector<SharedPin> pins;
  std::vector<PinMark> marks;  // one per pin

  void Find(const PlanElementContext& c) {
    if (found) return;
    const MODEL& m = c.model;
    pins = FindSharedPins(m.Tip_Mod, m.ContourCount, m.ContourOrder, m.Contours, c.sources.vectors);
    marks.assign(pins.size(), {});
    const PlanProjection view = ProjectionOf(m.PlanOptions, m.Tip_Mod);
    for (std::size_t k = 0; k < pins.size(); ++k) {
      const double* p = pins[k].point;
      const ScreenPoint at = ProjectModelPoint(view, {}, p[0], p[1], p[2], c.canvas);
      marks[k].at = {ToPixel(at.x), ToPixel(at.y)};
    }
    found = true;
  }
  // Takes the arrow of hinge h of vector v (whose neighbour there is `neighbour`) when it is a
  // share of a pin or starts at a pin's point: its label goes with the pin's, named as the
  // reaction tables name it (a vector of two contours has its arrow drawn twice; it counts once).
  bool Take(const Vector* table, int v, int h, int neighbour, CanvasPoint from) {
    for (std::size_t k = 0; k < pins.size(); ++k) {
      const auto share = std::find_if(pins[k].shares.begin(), pins[k].shares.end(),
                                      [&](const PinShare& s) { return s.vector == v && s.hinge == h; });
      PinMark& mark = marks[k];
      const bool there = std::abs(from.x - mark.at.x) <= 1 && std::abs(from.y - mark.at.y) <= 1;
      if (share == pins[k].shares.end() && !there) continue;
      const bool isShare = share != pins[k].shares.end();
      const std::string pair = ReactionSubscript(v, isShare ? share->neighbour : neighbour);
      if (std::none_of(mark.arrows.begin(), mark.arrows.end(), [&](const PinArrow& d) { return d.pair == pair; }))
        mark.arrows.push_back({pair, table[v].LoadMag[h], isShare});
      return true;
    }
    return false;
  }
};

}  // namespace

void InstallDocumentDrawers(PlanSources& sources, ModelDocument& doc) {
  ModelDocument* d = &doc;
  auto pins = std::make_shared<PinsOnPlan>();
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
  sources.drawers.drawReactions = [pins](PlanElementContext& c) {
    if (!c.sources.vectors || !InVectorTable(c.vector)) return;
    // A contour whose reactions are not computed has no arrows of 0: the plan names it below.
    if (c.contour >= 1 && c.contour <= kMaxContourNumber &&
        ModelContourReactionCover(c.model.ContourCount, c.model.ContourOrder, c.model.Contours, c.sources.vectors,
                                  c.contour) != ReactionCover::Computed)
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
    for (int h = 0; h < 2 && c.sources.reading; ++h) view.weld[h] = WeldEnd(*c.sources.reading, c.vector, h);
    // The arrows at a pin leave their labels to the pin where the arrows start at the hinges and
    // no hodograph of one vector is drawn.
    if (c.planMode == kPlanWithLoads || (c.planMode == kPlanLoadsInMotion && view.hodographVector == 0)) {
      pins->Find(c);
      view.leaveLabelToPin = [&c, p = pins.get()](int h, CanvasPoint from) {
        return p->Take(c.sources.vectors, c.vector, h, h == 0 ? c.previousVector : c.nextVector, from);
      };
    }
    DrawReactionArrows(c.sources.vectors[c.vector], view,
                       StyleOf(c, c.settings.ColorReactions, c.state.PlanFontSize, c.state.PlanSubFontSize),
                       c.state.HodographPoint, c.canvas);
  };
  sources.drawers.drawPins = [pins](PlanElementContext& c) {
    PinsOnPlan& p = *pins;
    for (std::size_t k = 0; k < p.marks.size() && c.sources.vectors; ++k) {
      PinMark& mark = p.marks[k];
      if (mark.arrows.empty()) continue;
      const PinForce force = PinForceOf(p.pins[k], c.sources.vectors);
      mark.mag = force.mag;
      mark.alpha = force.alpha;
      for (const PinShare& s : p.pins[k].shares) mark.pairs.push_back(ReactionSubscript(s.vector, s.neighbour));
      if (c.planMode != kPlanWithLoads) mark.prefix = "(" + std::to_string(c.model.CurrentPosition) + ")=";
      DrawPinForce(mark, StyleOf(c, c.settings.ColorReactions, c.state.PlanFontSize, c.state.PlanSubFontSize),
                   c.canvas);
    }
    p = PinsOnPlan{};
  };
  // The common centre is computed afresh from the vectors as drawn; the loads block of the
  // model is left as it is (a copy takes the result). The computation keeps nothing from one
  // call to the next and solves nothing, so the positions of a pass share one working state,
  // made at the first of them: a state of its own for each position cost more than the
  // drawing.
  auto centreRun = std::make_shared<std::unique_ptr<SolveContext>>();
  sources.drawers.drawMassCentre = [d, centreRun](PlanElementContext& c) {
    Dinam loads = c.model.Loads;
    if (!*centreRun) *centreRun = std::make_unique<SolveContext>();
    ComputeMassCentreKinematics(**centreRun, loads, 1, c.model.Tip_Mod, 0, c.model.ContourCount, c.model.ContourOrder,
                                c.model.ActiveVectorCount, nullptr, c.model.Contours, c.model.Units, d->VectorTable());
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

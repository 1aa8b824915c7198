#pragma once
// A user point on a plan: its trajectory over the cycle read from its track file, the star
// marker, its label, and at the current position its velocity and acceleration as block
// arrows with their magnitudes. Nothing here computes kinematics; the track file is filled by
// the position pass. The track file keeps absolute Cartesian values (metres, SI rates) for
// every reader, whatever form the points window shows.
#include "model/settings_blocks.h"
#include "model/tracks.h"
#include "model/units.h"
#include "plan/calc/plan_inputs.h"
#include "platform/canvas.h"

class SeriesStore;

// An eight-armed star 4 px across at (x, y) in the current pen colour, clipped to the plan's
// drawing rectangle.
void DrawPointMarker(double x, double y, const PLAN_POL& plan, Canvas& canvas);

// What DrawPoint reads besides the point.
struct PointView {
  int index = 0;  // 0-19; the label number is index + 1
  int spatial = 0;
  int position = 0;  // the current position
  int positionCount = 0;
  int labelSize = 18;
  int subSize = 9;
  double origin[3] = {0, 0, 0};  // model-space offset added to every coordinate
  // The labels of a drawing that lays them out: the point's labels stay whole within the plan's
  // drawing rectangle, keep clear of them and join them. None: each at its own place.
  LabelLayout* labels = nullptr;
};

// Draws point `point` (its records read through `store`, keyed by the record itself; a
// record that cannot be read leaves the values the record holds) with the display settings
// of `settings` (lines 40-50 of config.ini).
void DrawPoint(SeriesStore* store, const Point_K& point, const PointView& view, const PLAN_POL& plan,
               const PlanSettings& settings, const ED_IZM& units, Canvas& canvas);

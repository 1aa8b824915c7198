#pragma once
// The current point of a curve from the solved model: each axis takes its quantity (time,
// position number, a vector's parameter, rate or acceleration, the coordinates of a vector's
// end, a reaction) in the model's display units, small values zeroed by the digits of the
// quantity. Then the points of a whole graph set at one position, with the shared ranges and
// the dependent scales of the set's scale mode. No drawing, no Qt.
#include <vector>

#include "model/graph_records.h"
#include "model/series.h"
#include "model/units.h"
#include "model/vector_record.h"
#include "platform/canvas.h"

// The vector fields of a curve name vectors of the model: the curves read them through
// IsModelVector.
static_assert(kCurveVectorMin == 1 && kCurveVectorMax == kMaxVectorNumber);

class SeriesStore;
struct Point_K;

// Where the values of the curves come from: the solved vector table (501 records) and the
// vector-end tracks with their files, whose record of the position the end-coordinate codes
// read. Without a store the tracks are taken as they stand.
struct CurveSources {
  const Vector* table = nullptr;
  SeriesStore* store = nullptr;
  Point_K* tracks = nullptr;  // 501 tracks, vector v at index v
};

// Where the lines of figures of a set go: this far right of the plot's left edge (past the
// legend's widest entry), and the rows its frame kept for them at the top of the plot (0: the
// set was framed without them).
struct GraphFigurePlace {
  int indent = 160;
  int rows = 0;
  // The boxes of the axis numbers the frame wrote, which the labels written over the plot
  // afterwards keep clear of.
  std::vector<CanvasRect> axisLabels;
};

// What one pass over the cycle keeps from one position to the next: the ratios of the
// dependent scale mode (filled at position 0) and the count of points drawn in the pass.
// figures: whether a plotted position writes the line of figures of every curve; a window
// that draws the whole cycle into a picture before it is shown clears it for the pass and
// writes the figures once at its end (each line would only cover the one before).
// The kinds with memories of their own keep them here too: the reduced loads their count of
// computed points; the kinematic diagrams the points each curve has had in the pass (its
// velocity and acceleration begin later than its displacement). figurePlace is where
// the frame of the drawing put the figures; notesRight where the notes at the foot of its plot
// end (0: the plot's right edge), left of what a window lays over the plot.
struct GraphPassState {
  double ratio[kGraphSetCurveMax] = {1, 1, 1, 1, 1, 1};
  int drawnPoints = 0;
  bool figures = true;
  int reducedCount = 0;
  int curvePoints[kGraphSetCurveMax] = {};
  GraphFigurePlace figurePlace;
  int notesRight = 0;
};

// The position a pass of a graph reaches: its index in the cycle, its time, and whether index 0
// starts the pass again (passStart: the intermediate positions are off, or this is the first
// of them).
struct GraphPosition {
  int index = 0;
  double time = 0;
  bool passStart = true;
};

// The raw value of one axis in base units, its display factor and its zeroing digits. Codes
// outside -3..7 keep the axis value as code -3 does; a vector, component or hinge outside its
// table gives 0 (nothing is read).
struct CurveAxisValue {
  double raw = 0;
  double factor = 1;
  int digits = 1;
};
// The quantity one axis of a curve plots: its code, vector, component and hinge, and the value
// the point holds already (kept by code -3).
struct CurveAxis {
  int code = 0;
  int vector = 0;
  int component = 0;
  int hinge = 0;
  double kept = 0;
};
CurveAxisValue CurveAxisQuantity(const CurveAxis& axis, double position, double time, const ED_IZM& units,
                                 const CurveSources& sources);

// Widens the curve's x and y ranges with its current point; at position 0 the ranges start at
// the point.
inline void ExtendCurveRange(Graf& curve, int position) { SeriesWidenCurveRange(curve, position); }

// Sets the curve's current X and Y from its two quantity codes: the value of each axis, 0
// when its magnitude is below 10^-digits, times the unit factor.
void ComputeCurvePoint(Graf& curve, double position, double time, const ED_IZM& units, const CurveSources& sources);

// ComputeCurvePoint for curve b of the set, then, in scale mode 2, the dependent-scale
// correction: a curve that plots another quantity of curve 0's vector and component is
// divided by its ratio to curve 0's range.
void ComputeSetCurvePoint(ZAV& set, int b, double position, double time, const ED_IZM& units,
                          const CurveSources& sources, GraphPassState& pass);

// The dependent-scale correction of curve b alone (scale mode 2): the ratios are taken at
// position 0, and a curve that plots another quantity of curve 0's vector and component is
// divided by its ratio.
void DependentScaleCorrection(ZAV& set, int b, double position, double time, GraphPassState& pass);

// The current point of every curve of a plain set at position index i, with ranges (curve 0
// collects the union of all ranges in scale mode 0). False, computing nothing, when the
// position is not a selected one.
bool ComputeGraphSetCurves(ZAV& set, int i, double time, const ED_IZM& units, const CurveSources& sources,
                           GraphPassState& pass);

// The same with another routine for the point of curve b (a kind whose codes mean other
// quantities).
using CurvePointRoutine = void (*)(ZAV& set, int b, double position, double time, const ED_IZM& units,
                                   const CurveSources& sources, GraphPassState& pass);
bool ComputeGraphSetCurvesWith(ZAV& set, int i, double time, const ED_IZM& units, const CurveSources& sources,
                               GraphPassState& pass, CurvePointRoutine point);

// Whether a curve of the set plots the coordinates of a vector's end (or its distance), which
// the vector-end tracks give.
bool SetReadsVectorEnds(const ZAV& set);

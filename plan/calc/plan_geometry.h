#pragma once
// The geometry and drawing kit every plan of the mechanism is built on: the projection of a
// model point onto the screen through the plan-view settings, lines clipped to the drawing
// rectangle, arrowheads, block arrows, circles, angle arcs, curved arc arrows for moments and
// angular quantities, circled parameter markers, the coordinate axes and the scale bar.
// All are free functions over plain values and a canvas; none keeps state between calls.
// Coordinates are doubles until a canvas is called, then truncated toward zero.
//
// A clip rectangle is four ints in the order left, right, top, bottom.
// The view routines that need no canvas (ViewRotationMatrix, UnprojectPoint, ComputeFitScale,
// ProjectViewCentre, FitPlanView) live in plan/calc/fit_plan_view.h; the extent the tracks
// measure (UpdateMinMax, AddPolar) in engine/plan_extent.h.
#include <string>

#include "plan/calc/fit_plan_view.h"
#include "platform/canvas.h"

class LabelLayout;

// A pixel coordinate from a double: truncated toward zero, NaN as 0 and values far outside
// any canvas held at +-1e9, so that no conversion overflows.
int ToPixel(double value);

// Direction angle and length of the segment (x1, y1) -> (x2, y2) in the coordinates given:
// atan2 when |dx| > 1e-7 |dy|, else a vertical segment: pi/2 when dy > 0, -pi/2 otherwise
// (a zero-length segment gets -pi/2 and length 0).
struct SegmentDirection {
  double angle = 0;
  double length = 0;
};
SegmentDirection DirectionOf(double x1, double y1, double x2, double y2);

// A point on the screen before it is truncated to pixels.
struct ScreenPoint {
  double x = 0;
  double y = 0;
};

// How model points reach the screen: planar X = originX + scale x, Y = originY - scale y,
// spatial through the view rotation R; coordinate legs are clipped to `clip`.
struct PlanProjection {
  int spatial = 0;
  double originX = 0;
  double originY = 0;
  double scale = 0;
  double R[3][3] = {};
  int clip[4] = {};
};

// The projection of a plan view: its ViewOrigin, Scale, ViewRotation and DrawRect, copied
// out of the record.
PlanProjection ProjectionOf(const PLAN_POL& plan, int spatial);

// The coordinate legs of a projected point: drawn for grid codes 3 and 5 in this pen.
struct CoordinateLegs {
  int gridCode = 0;
  PenStyle penStyle = PenStyle::Dash;
  int penWidth = 1;
};

// Screen position of the model point (x, y, z) (metres, y up, z towards the viewer). With
// grid code 3 or 5 it sets the legs' pen style and width and draws the point's coordinate
// legs clipped to the view's rectangle; any other code draws nothing.
ScreenPoint ProjectModelPoint(const PlanProjection& view, const CoordinateLegs& legs, double x, double y, double z,
                              Canvas& canvas);

// Draws the part of the segment inside the clip rectangle (a two-stage clip against the x and
// then the y bounds), a 3-pixel cross at the end when the clipped segment is shorter than a
// pixel, and an arrowhead of the barb length (0 none) when the end point was kept.
// Returns 0 when nothing was cut, 2 when only the start was cut, 1 when the end was cut or
// the segment lies wholly outside (then nothing is drawn). On a canvas that only measures (a
// drawing measured for the fit of its view) the whole segment is drawn, with its head, so that
// the fit makes room for what the rectangle would cut off; the result is the same.
int DrawClippedLine(int barbLength, double x1, double y1, double x2, double y2, const int clip[4], Canvas& canvas);

// Two barbs of length a at the end point, at +-167.4 degrees from the shaft; nothing when the
// segment is not longer than 2a.
void DrawArrowHead(int barbLength, double x1, double y1, double x2, double y2, Canvas& canvas);

// Head length and shaft width of a block arrow, px.
struct BlockArrowShape {
  int head = 0;
  int width = 0;
};

// Outline of a block arrow from point 1 to point 2: a shaft of width w and a head of width 2w
// and length h, nine points joined by eight lines. The clip rectangle is not used. Returns 0.
int DrawBlockArrow(const BlockArrowShape& shape, double x1, double y1, double x2, double y2, const int clip[4],
                   Canvas& canvas);

// A circle about (cx, cy): nothing when drawFlag is 0; hollow (clear brush) or filled.
void DrawCircle(int drawFlag, int hollow, int cx, int cy, double radius, Canvas& canvas);

// An angle mark: an arc of `radius` about (cx, cy) from `start` over `sweep` (radians), mode 0
// counter-clockwise, mode 1 clockwise, in the given pen width.
struct AngleArc {
  int mode = 0;
  int penWidth = 1;
  double radius = 0;
  double start = 0;
  double sweep = 0;
  double cx = 0;
  double cy = 0;
};

// Draws the arc with white notches 3 px wide at both ends. Modes other than 0 and 1 draw
// nothing. The pen is left white with width 3.
void DrawAngleArc(const AngleArc& arc, Canvas& canvas);

// Shape of a curved arc arrow: the arc spans 2 pi sweep about the direction of point 2, its
// radius is radius x the distance of the points, the head takes the fraction head of the arc,
// the band is the fraction width of the arc wide, and the barbs are shifted by barbShift.
struct ArcArrowShape {
  double sweep;
  double radius;
  double head;
  double width;
  double barbShift;
};

// A curved arrow about point 1 (`centre`) towards point 2 (`toward`), its head at the
// counter-clockwise end when value > 0 and at the other end otherwise, with the label (italic,
// with its subscript) and the value text at its tail.
struct ArcArrow {
  double value = 0;
  ArcArrowShape shape{};
  std::string label;
  std::string subscript;
  std::string valueText;
  int labelSize = 0;
  int subscriptSize = 0;
  ScreenPoint centre;
  ScreenPoint toward;
  const int* clip = nullptr;  // left, right, top, bottom
  // The labels of the drawing, which the label keeps clear of (none: it goes to its place).
  LabelLayout* labels = nullptr;
};

// Draws the arrow; returns the result of its clipped tail line.
int DrawArcArrow(const ArcArrow& arrow, Canvas& canvas);

// The circled parameter letter (kind 0 r, 1 alpha, 2 beta, 3 a blank) with the vector number
// as subscript beside the segment from -> to; shift k moves it along the segment. With a clip
// rectangle it stays whole within it, and with a layout it keeps clear of the labels placed
// before it (DrawLabelWithin).
struct ParamMarker {
  int vector = 0;
  int shift = 0;
  int kind = 0;
  ScreenPoint from;
  ScreenPoint to;
  int fontSize = 0;
  int subscriptSize = 0;
  const int* clip = nullptr;  // left, right, top, bottom
  LabelLayout* labels = nullptr;
};
void DrawParamMarker(const ParamMarker& marker, Canvas& canvas, int language);

// How the plan's coordinate axes are drawn: the grid code (only 4 and 5 draw them), the barb
// length of their arrowheads, the pen and the extent of the model (x min, x max, y min,
// y max, z min, z max, m) they span.
struct PlanAxes {
  int gridCode = 0;
  int barbLength = 0;
  int penWidth = 1;
  Color color = 0;
  double extent[6] = {};
};

// The X, Y and (spatial) Z axes over the extent with arrowheads and letters, for grid codes 4
// and 5 only, projected through the view. A letter is written only when its axis was not
// clipped.
void DrawPlanAxes(const PlanProjection& view, const PlanAxes& axes, Canvas& canvas);

// A horizontal scale bar of the given length at (x, y) with end ticks and its text above.
void DrawScaleBar(int x, int y, int length, const std::string& text, Color color, Color brushColor, Canvas& canvas);
// The box a scale bar drawn at (x, y) covers, its text over it included.
CanvasRect ScaleBarBox(int x, int y, int length);

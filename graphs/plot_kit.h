#pragma once
// The plotting kit: the palette of the curves, the tick step of an axis, the grid and tick
// labels of a curve's axes and the drawing of a curve's current point. Every graph window and
// the series charts use it; it draws through the canvas interface only.
#include <array>

#include "model/graph_records.h"
#include "model/series.h"
#include "platform/canvas.h"

// The 17 colours of the curves, in order; curve i of a set always gets colour i.
constexpr int PaletteSize = 17;
extern const std::array<Color, PaletteSize> CurvePalette;

// The palette colour of the counter, then the counter advanced (back to 0 after 16).
Color NextPaletteColor(int& counter);

// Widens the curve's x and y ranges with its current point; at position 0 the ranges start at
// the point.
inline void ExtendCurveRange(Graf& curve, int position) { SeriesWidenCurveRange(curve, position); }

// A tick step for an axis of the given span: a power of ten scaled to give a handful of
// ticks; -1 for a span not above 1e-7.
double NiceTickStep(double span);

// Grid lines and tick labels of one curve's axes, for grid codes 3 and 5 ("%-10.5g" under the
// X axis, "%10.5g" left of the Y axis); code 0 draws nothing, any other code only sets the
// dashed pen. (ox, oy) is the origin on the screen, (zx, zy) the pixel of the value 0,
// xL..xR and yB..yT the screen ends of the axes.
void DrawAxis(int gridCode, int ox, int oy, double xMin, double xMax, double yMin, double yMax, int zx,
              int zy, int xL, int xR, int yB, int yT, double xSpan, double ySpan, double xScale,
              double yScale, Canvas& canvas);

// Draws the curve's current point in its scales: with grid code 0 dashed projections onto the
// axes; view style 0 a cross, 1 a line from the previous point, 2 a thick line with a moving
// square marker (kept at the right edge's scratch area); then the current point becomes the
// previous one. At point index 0 the previous point is first set to the current one.
void DrawCurvePoint(Graf& curve, int index, int gridCode, int viewStyle, int rightEdge, int bottomEdge,
                    Canvas& canvas);

// A w x h square of the colour at (x, y), laid on with the sprite copy through a scratch area
// at the top right of the canvas (right edge - 10 - 2w, 0), which stays painted in the colour.
void DrawMarkerBox(Graf& curve, Canvas& canvas, Color colour, int x, int y, int w, int h, int rightEdge,
                   int bottomEdge);

// "%g"-style text of a value with the given precision, padded to `width` characters (on the
// right when leftAlign, else on the left), always with "." as the point.
std::string FormatTickLabel(double value, int width, int precision, bool leftAlign);

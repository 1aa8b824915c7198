#pragma once
// The plotting kit: the palette of the curves, the tick step and rounded range of an axis,
// the frame, axes, grid, tick labels and legend of a graph set, the line of figures per curve
// and the drawing of the curves' current points. A set is drawn in two stages: once its
// ranges cover the whole cycle the frame is drawn (DrawGraphFrame), then each position's
// points as the pass reaches it (PlotGraphSetPosition). Every graph window and the series
// charts use it; it draws through the canvas interface only.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "graphs/calc/curve_points.h"
#include "model/graph_records.h"
#include "model/series.h"
#include "platform/canvas.h"

// The 17 colours of the curves, in order; curve i of a set always gets colour i.
constexpr int kPaletteSize = 17;
extern const std::array<Color, kPaletteSize> kCurvePalette;

// The palette colour of the counter, then the counter advanced (back to 0 after 16).
Color NextPaletteColor(int& counter);

// A tick step for an axis of the given span: a power of ten scaled to give a handful of
// ticks; -1 for a span not above 1e-7.
double NiceTickStep(double span);

// Rounds both ends of a range outward to the tick step of its span (a constant range, whose
// step is -1, comes out reversed by half a unit) and returns the new span.
double RoundAxisRange(double& min, double& max);

// One axis of a curve: its range, the span its ticks are laid over and its scale (px per unit).
struct AxisRange {
  double min = 0;
  double max = 0;
  double span = 0;
  double scale = 0;
};

// Where one curve's axes lie on the screen: the origin, the pixel of the value 0, the screen
// ends of the X axis (left, right) and of the Y axis (bottom, top), and what each axis spans;
// labelRight is the right edge of the plot, which the labels end before (0: the canvas's).
struct AxisLayout {
  CanvasPoint origin;
  CanvasPoint zero;
  int left = 0;
  int right = 0;
  int bottom = 0;
  int top = 0;
  AxisRange x;
  AxisRange y;
  int labelRight = 0;
  std::vector<CanvasRect>* written = nullptr;  // takes the boxes of the labels written
};

// Grid lines and tick labels of one curve's axes, for grid codes 3 and 5 ("%-10.5g" under the
// X axis, "%10.5g" left of the Y axis); code 0 draws nothing, any other code only sets the
// dashed pen. The labels of the range's ends are always written; a tick label that would lie
// over another label of either axis, or come within a digit's width of one beside it, is left
// out, and an X end label that would lie over a Y end label moves right past it.
void DrawAxis(int gridCode, const AxisLayout& axes, Canvas& canvas);

// Writes the label of a level line across the plot (an equal-areas line, "ES-1") at its left
// end, from (left, row - 8), or as near to it up or down, a text line at a time, as keeps it
// clear of the boxes taken (the axis numbers, the labels of the lines before it); the box it
// covers is then taken too.
void DrawLevelLabel(Canvas& canvas, int left, int row, const std::string& text, std::vector<CanvasRect>& taken);

// Draws the curve's current point in its scales: with grid code 0 dashed projections onto the
// axes; view style 0 a cross, 1 a line from the previous point, 2 a thick line with a moving
// square marker; then the current point becomes the previous one. At point index 0 the
// previous point is first set to the current one. The plot's edges are not used.
void DrawCurvePoint(Graf& curve, int index, int gridCode, int viewStyle, int rightEdge, int bottomEdge, Canvas& canvas);

// Points of a curve in stretches of this many, each laid down from a picture kept of it.
constexpr int kPointStretch = 64;

// Draws `count` points in order, as drawPoints(canvas, first, last) draws points first to
// last - 1. Every stretch of kPointStretch points but the one that holds `live` (the point
// drawn otherwise at this frame; -1 none) is laid down from the picture `stretches` keeps of
// it, which is made again when the stretch draws otherwise (Canvas::DrawCached). drawPoints
// may be asked to draw a stretch more than once: it draws it each time from the state its
// first call for the stretch found (the previous point of the curve, the canvas's pen).
void DrawPointStretches(Canvas& canvas, std::vector<DrawingCache>& stretches, int count, int live,
                        const std::function<void(Canvas&, int, int)>& drawPoints);

// As above, for points whose drawing carries `state` from one point to the next (the series
// record with its previous point): a stretch drawn again starts from the state its first
// drawing found.
template <class State>
void DrawPointStretches(Canvas& canvas, std::vector<DrawingCache>& stretches, int count, int live, State& state,
                        const std::function<void(Canvas&, int, int)>& drawPoints) {
  State atFirst = state;
  int stretch = -1;
  DrawPointStretches(canvas, stretches, count, live, [&](Canvas& on, int first, int last) {
    if (first == stretch) {
      state = atFirst;
    } else {
      atFirst = state;
      stretch = first;
    }
    drawPoints(on, first, last);
  });
}

// A w x h square of the colour at (x, y).
struct MarkerBox {
  Color color = 0;
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
};

// Fills the square in the colour (pen and brush left in it, solid); nothing else of the canvas
// changes.
void DrawMarkerBox(const MarkerBox& box, Canvas& canvas);

// "%g"-style text of a value with the given precision, padded to `width` characters (on the
// right when leftAlign, else on the left), always with "." as the point.
std::string FormatTickLabel(double value, int width, int precision, bool leftAlign);

// Font colour of every text of the graphs.
constexpr Color kGraphTextColor = 0x00000F;

// A line of figures is this high.
constexpr int kGraphFigureLine = 13;

// Clears the set's plot rectangle, then for every visible curve rounds its ranges, fits its
// scales and origin into the rectangle, draws its frame and zero axes (grid codes 4 and 5)
// and its grid and tick labels (codes 3 and 5); every curve, hidden or not, gets its legend
// entry. tableFlag picks the designation letters: the model's planar/spatial flag for the
// dependency, sums and angle sets, that flag plus 4 for the reduced loads and dynamic
// parameters, 1 for the kinematic diagrams. Returns where the figures of the set go (past
// the widest legend entry; no rows kept).
GraphFigurePlace DrawGraphFrame(ZAV& set, int tableFlag, Canvas& canvas, int language = 0);

// The same frame with the legend of a kind: Plain names both sides of a curve from the letters
// of the table flag (a loads flag, 4-9, names them as ReducedLoads does); Reactions from the
// reactions letters, the Y side's subscript the pair of its reaction as the tables name it,
// `reactionPairs` holding it for each curve ("4-3", engine/pin_forces.h; a curve past its end
// takes its vector's number);
// ReducedLoads the Y side by the loads' letters of its type ("Fn", "Mn", "m", "J", "dm", "dJ",
// "Fy", "My"); DynParams the Y side as the work below the abscissa and the speed of the
// coordinate it is reduced to, "A(-), V" or "A(-), ω". A quantity of a
// vector carries the vector's number as its subscript, the position number and the time none.
// With figureUnits (a window that writes the figures, DrawGraphInfoBox, in those units) the
// frame keeps their rows at the top of the plot, moving the plot down by the lines they wrap
// onto beyond one per curve, so that they never cover it. The legend names the position
// number in `language`.
enum class LegendStyle { Plain, Reactions, ReducedLoads, DynParams };
GraphFigurePlace DrawGraphFrame(ZAV& set, int tableFlag, LegendStyle style, Canvas& canvas,
                                const ED_IZM* figureUnits = nullptr, const std::vector<std::string>& reactionPairs = {},
                                int language = 0);

// The figures of every visible curve at the top of the plot rectangle, from the place's indent
// right of its left edge: the current point, the ranges and their spans, on one line per
// curve, or wrapped at a field onto as many lines as the room up to the plot's right edge asks
// for. Their rows (and every row the frame kept) are wiped across the plot first.
// A curve of the mask withoutValue (bit b: curve b) has no point at this position: its
// current point shows "-".
void DrawGraphInfoBox(const ZAV& set, const ED_IZM& units, Canvas& canvas, const GraphFigurePlace& place = {},
                      unsigned withoutValue = 0);

// Fields joined by a separator into lines no wider than `room`: where the lines start (the
// first field of each; a field wider than the room has a line of its own), and the text of
// the line of fields first..end, ending in the separator's first character (";") when another
// line continues it.
std::vector<std::size_t> GraphFieldLineStarts(const std::vector<std::string>& fields, const std::string& separator,
                                              int room, Canvas& canvas);
std::string GraphFieldLine(const std::vector<std::string>& fields, const std::string& separator, std::size_t first,
                           std::size_t end);

// The rows of the figures: from the place's indent to the plot's right edge, from the first
// line's top down over `rows` lines, or over the rows the frame kept when they are more.
CanvasRect GraphFigureBand(const ZAV& set, const GraphFigurePlace& place, int rows);

// The lines DrawGraphInfoBox writes with the given indent, with the current canvas font: a
// hidden curve's empty row counts one.
int GraphFigureLineCount(const ZAV& set, const ED_IZM& units, Canvas& canvas, int indent = GraphFigurePlace{}.indent);

// How far down DrawGraphFrame (given the figure units) moves the plot for the figures'
// wrapped lines: those beyond one per curve, in pixels. Measured on the set's current ranges.
int GraphFigureShift(const ZAV& set, const ED_IZM& units, Canvas& canvas, int indent = GraphFigurePlace{}.indent);

// Every visible curve's current point in its palette colour, with the set's grid code and
// view style; index is the point's place in the pass (0 starts a new line).
void DrawCurvePoints(ZAV& set, int index, Canvas& canvas);

// One position of a plain set in a pass: at index 0 the pass starts again when `at` starts
// it; a position that is not selected is skipped; otherwise the points are computed, the
// figures written (unless the pass leaves them to its end) and the points drawn, and the count
// of drawn points advances.
void PlotGraphSetPosition(ZAV& set, const GraphPosition& at, const ED_IZM& units, const CurveSources& sources,
                          GraphPassState& pass, Canvas& canvas);

#pragma once
// Designations of the vector model on a canvas: a main text with superscript, subscript,
// overbar and low line (DrawSymbol), and the place of a label beside a segment
// (VectorLabelPosition). The plan, the point drawing and the series charts use them.
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/canvas.h"
#include "platform/lines_canvas.h"

// One designation. Sizes are font points; texts are UTF-8. DrawSymbol writes the end of what
// it drew into endX and endY so that callers can chain texts.
struct SymbolDrawing {
  int x = 0;
  int y = 0;
  int mainSize = 0;
  int superSize = 0;
  int subSize = 0;
  bool mainBold = false;
  bool superBold = false;
  bool subBold = false;
  bool mainItalic = false;
  bool superItalic = false;
  bool subItalic = false;
  bool overbar = false;
  bool lowLine = false;
  std::string main;
  std::string super;
  std::string sub;
  int* endX = nullptr;
  int* endY = nullptr;
  Canvas* canvas = nullptr;
};

// Writes the main text at (x, y), the superscript raised and the subscript lowered to its
// right in their own sizes and styles, and the overbar and low line when asked. The end x is
// just right of what was written (the larger of the superscript's and the subscript's end,
// plus 2), the end y that of the main text. The canvas font size and style are restored.
void DrawSymbol(SymbolDrawing symbol);

// A designation without bold, overbar or low line: the main text, italic when asked, with its
// superscript and subscript in indexSize.
struct Designation {
  std::string main;
  bool italic = false;
  std::string super;
  std::string sub;
  int mainSize = 0;
  int indexSize = 0;
};

// Writes the designation at `at`; returns the end point DrawSymbol reports.
CanvasPoint DrawDesignation(Canvas& canvas, CanvasPoint at, const Designation& text);

// The labels written on one drawing of a position, so that each label placed there keeps
// clear of those placed before it (DrawLabelWithin). A drawing starts it afresh.
class LabelLayout {
 public:
  void Clear() {
    taken_.clear(), boxCells_.clear(), wideBoxes_.clear();
    lines_.clear(), cells_.clear(), longLines_.clear(), points_.clear();
  }
  // Notes the box a label covers.
  void Take(const CanvasRect& box);
  // Notes the lines of the drawing, which the labels keep clear of too.
  void TakeLines(const std::vector<CanvasSegment>& lines);
  // Whether `box` keeps clear of every box taken and, unless told otherwise, of every line, by
  // `gap` pixels at least.
  bool Free(const CanvasRect& box, int gap, bool lines = true) const;
  // Notes points that labels name (DrawLabelBeside): a label beside one keeps nearer its own.
  void TakePoints(const std::vector<CanvasPoint>& points) {
    points_.insert(points_.end(), points.begin(), points.end());
  }
  // Whether `box` lies nearer `own` than every other point noted (as the larger of the gaps
  // across and down; points within 2 pixels of `own` are the same).
  bool NearerThanOthers(const CanvasRect& box, CanvasPoint own) const;
  const std::vector<CanvasRect>& Taken() const { return taken_; }
  const std::vector<CanvasSegment>& Lines() const { return lines_; }

 private:
  std::vector<CanvasRect> taken_;
  // The boxes by the cells they cover, as the lines (a box is tested against those of the cells
  // it covers), and those that cover too many cells for that.
  std::unordered_map<long long, std::vector<int>> boxCells_;
  std::vector<int> wideBoxes_;
  std::vector<CanvasSegment> lines_;
  // The lines by the square cells of the picture their extents cover (a label is tested against
  // the lines of the cells it covers), and those that cover too many cells for that.
  std::unordered_map<long long, std::vector<int>> cells_;
  std::vector<int> longLines_;
  std::vector<CanvasPoint> points_;
};

// The rectangle that `draw` covers when it draws on `canvas`, measured on a canvas that draws
// nothing, in the canvas's font: every text and line counts, whatever colour it is drawn in.
// None when it draws nothing.
std::optional<CanvasRect> DrawingExtent(Canvas& canvas, const std::function<void(Canvas&)>& draw);

// Writes a label with `draw`, which writes it from the point it is handed, at `at` moved as
// little as needed for the whole label to lie within `within`: left where it would run past the
// right edge, right where it would start before the left one, and likewise up and down; a
// label wider (taller) than the rectangle starts at its left (top) edge. The label is measured
// first, in the canvas's font, on a canvas that draws nothing. On a canvas that only measures
// (a drawing measured for the fit of its view) every label is written at its own place. With a layout, a label that
// would cover one placed before or a line the layout holds goes to the nearest place round `at` clear of both (steps
// of half its height up or down, of a quarter of its width aside, up to four heights and a width), still within
// `within`; where none is, to the nearest clear of the labels; where none is there, to the nearest clear of the
// labels farther off (in steps of half its height); where none is free it stays at its own place. The layout then
// holds it too.
void DrawLabelWithin(Canvas& canvas, CanvasPoint at, const CanvasRect& within,
                     const std::function<void(Canvas&, CanvasPoint)>& draw, LabelLayout* layout = nullptr);

// How far a label written beside a point may stand from it, in heights of the label.
constexpr int kLabelFarthestHeights = 5;

// Writes a label with `draw` (which writes it from the point it is handed) beside the point
// `anchor` it names, a joint, a pin or a centre: its box whole within `within`, at the nearest
// place round the anchor clear of the labels and lines the layout holds and nearer the anchor than
// any other point the layout notes, as the larger of the gaps across and down (from 2 pixels on,
// in steps of 3, up to kLabelFarthestHeights; at one gap those whose centre lies nearer the anchor
// first). Where none is, the nearest clear of the labels and lines; where none is, the nearest
// clear of the labels, farther off where none is that near (in steps of half its height, clear of
// the lines too where one as near is); where none is, the nearest within `within`. Without a layout, the nearest
// within `within`. On a canvas that only measures it is written below right of the anchor, and a
// canvas that keeps lines notes the anchor (LinesCanvas::Points). The layout then holds the label
// and its anchor.
void DrawLabelBeside(Canvas& canvas, CanvasPoint anchor, const CanvasRect& within,
                     const std::function<void(Canvas&, CanvasPoint)>& draw, LabelLayout* layout);
// A label that may be written in several forms, the first the one to read (on one line), the
// others ever more compact (wrapped): the first form that has a place clear of the labels and
// lines and nearer the anchor than other points goes there; where none has, the form placed best
// as above (the earlier where two are placed alike).
void DrawLabelBeside(Canvas& canvas, CanvasPoint anchor, const CanvasRect& within,
                     const std::vector<std::function<void(Canvas&, CanvasPoint)>>& forms, LabelLayout* layout);

// A label of a plan that may lay out its labels: with a layout as DrawLabelWithin writes it,
// without one at its own place.
void PlaceLabel(Canvas& canvas, CanvasPoint at, const CanvasRect& within,
                const std::function<void(Canvas&, CanvasPoint)>& draw, LabelLayout* layout);

// The lines of a text broken at its blanks so that each is at most `room` pixels wide in the
// canvas's font; a word wider than the room is broken between its characters, so that no line
// is wider than the room unless one character is. A message is wrapped so, never cut.
std::vector<std::string> WrappedLines(const std::string& text, int room, Canvas& canvas);

// A rectangle given as the plans keep it, left, right, top, bottom.
CanvasRect RectOfClip(const int clip[4]);

// Top-left corner of a label beside the segment from - to (pixels, y down): the point at
// fraction t along the segment, turned to the given side (+1 or -1) by atan(h / D) with
// h = (size1 + 2 size2) / 2 and D = t x the segment length (pi/20 when D is below 1e-9),
// less h, plus (6, 3) pixels; truncated.
CanvasPoint VectorLabelPosition(int side, CanvasPoint from, CanvasPoint to, int size1, int size2, double t);

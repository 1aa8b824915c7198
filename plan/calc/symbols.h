#pragma once
// Designations of the vector model on a canvas: a main text with superscript, subscript,
// overbar and low line (DrawSymbol), and the place of a label beside a segment
// (VectorLabelPosition). The plan, the point drawing and the series charts use them.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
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

// Indices of what a label keeps clear of (boxes, lines), by the square cells of 32 pixels that
// their extents cover, over a square of 64 cells from the origin; what lies beyond it is kept in
// its border cells, which hold it as well as any.
class LabelCells {
 public:
  void Clear();
  // Notes item k over the pixels (x0, y0) - (x1, y1), either corner first.
  void Add(int k, int x0, int y0, int x1, int y1);
  // Whether `hit` is true for an item noted in a cell of the pixels (x0, y0) - (x1, y1), the
  // corners in order (an item may be offered more than once).
  template <class Hit>
  bool Any(int x0, int y0, int x1, int y1, Hit&& hit) const {
    if (cells_.empty()) return false;
    const int cx0 = Cell(x0), cx1 = Cell(x1), cy0 = Cell(y0), cy1 = Cell(y1);
    for (int cy = cy0; cy <= cy1; ++cy)
      for (int cx = cx0; cx <= cx1; ++cx)
        for (const int k : cells_[static_cast<std::size_t>(cy * kCells + cx)])
          if (hit(k)) return true;
    return false;
  }

 private:
  static constexpr int kCellPixels = 32;
  static constexpr int kCells = 64;
  static int Cell(int pixel) {
    const int c = pixel >= 0 ? pixel / kCellPixels : -1;
    return c < 0 ? 0 : (c >= kCells ? kCells - 1 : c);
  }
  std::vector<std::vector<int>> cells_;
  std::vector<int> touched_;  // the cells holding items, emptied by Clear
};

// The one placer of the pictures' labels: what a drawing holds (its lines, its notes, the labels
// placed so far) so that each label placed there keeps clear of all of it, near its own place
// (DrawLabelWithin) or beside the point it names (DrawLabelBeside), whole within the picture. A
// drawing starts it afresh. The tests read where the labels went (PlacedLabels).
class LabelLayout {
 public:
  void Clear() {
    taken_.clear(), boxCells_.Clear(), wideBoxes_.clear();
    lines_.clear(), lineCells_.Clear(), longLines_.clear(), points_.clear();
    placed_.clear(), replay_.clear(), replayAt_ = 0;
  }
  // As Clear, for a drawing that writes the same labels over the same lines as the drawing since
  // the last Clear (another layer of the same picture): each label goes where it went there
  // (DrawLabelWithin), unfound; from a label that differs on, they are found again.
  void ClearToReplay() {
    std::vector<std::pair<CanvasRect, CanvasRect>> placed = std::move(placed_);
    Clear();
    replay_ = std::move(placed);
  }
  // Notes where a label of the extent `own` at its own place went (`box`), for ClearToReplay.
  void Placed(const CanvasRect& own, const CanvasRect& box) { placed_.emplace_back(own, box); }
  // The place of the next label replayed when its extent is `own`; none when it is not replayed.
  std::optional<CanvasRect> Replayed(const CanvasRect& own) {
    if (replayAt_ >= replay_.size() || !(replay_[replayAt_].first == own)) {
      replay_.clear();
      return std::nullopt;
    }
    return replay_[replayAt_++].second;
  }
  // Notes the box a label covers.
  void Take(const CanvasRect& box);
  // Notes the lines of the drawing, which the labels keep clear of too.
  void TakeLines(const std::vector<CanvasSegment>& lines);
  // Whether `box` keeps clear of every box taken and, unless told otherwise, of every line, by
  // `gap` pixels at least.
  bool Free(const CanvasRect& box, int gap, bool lines = true) const;
  // Whether `box` keeps clear of every line by `gap` pixels at least.
  bool ClearOfLines(const CanvasRect& box, int gap) const;
  // Lines that stand under every drawing of a picture until set again (the trajectories of the
  // cycle, drawn on their own layer): Clear keeps them, and every label keeps clear of them.
  void SetStandingLines(const std::vector<CanvasSegment>& lines);
  // Notes points that labels name (DrawLabelBeside): a label beside one keeps nearer its own.
  void TakePoints(const std::vector<CanvasPoint>& points) {
    points_.insert(points_.end(), points.begin(), points.end());
  }
  // Whether `box` lies nearer `own` than every other point noted (as the larger of the gaps
  // across and down; points within 2 pixels of `own` are the same).
  bool NearerThanOthers(const CanvasRect& box, CanvasPoint own) const;
  const std::vector<CanvasRect>& Taken() const { return taken_; }
  // The boxes of the labels placed since the last Clear, in order (what they keep clear of that
  // is no label is not among them).
  std::vector<CanvasRect> PlacedLabels() const {
    std::vector<CanvasRect> boxes;
    for (const auto& p : placed_) boxes.push_back(p.second);
    return boxes;
  }
  const std::vector<CanvasSegment>& Lines() const { return lines_; }

 private:
  std::vector<CanvasRect> taken_;
  // The boxes by the cells they cover, as the lines (a box is tested against those of the cells
  // it covers), and those that cover too many cells for that.
  LabelCells boxCells_;
  std::vector<int> wideBoxes_;
  std::vector<CanvasSegment> lines_;
  // The lines by the square cells of the picture their extents cover (a label is tested against
  // the lines of the cells it covers), and those that cover too many cells for that.
  LabelCells lineCells_;
  std::vector<int> longLines_;
  std::vector<CanvasPoint> points_;
  // The standing lines, held as a layout of their own (shared by copies of this one).
  std::shared_ptr<const LabelLayout> standing_;
  // The labels placed since the last Clear (their extents at their own places and where they
  // went), and those of the drawing before being replayed.
  std::vector<std::pair<CanvasRect, CanvasRect>> placed_;
  std::vector<std::pair<CanvasRect, CanvasRect>> replay_;
  std::size_t replayAt_ = 0;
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
// as above (of two placed alike the nearer the anchor, the earlier where as near).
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

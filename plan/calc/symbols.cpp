#include "plan/calc/symbols.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <utility>

#include "plan/calc/plan_geometry.h"
#include "platform/bounds_canvas.h"

namespace {

int StyleBits(bool bold, bool italic) { return (bold ? kFontBold : 0) | (italic ? kFontItalic : 0); }

// Writes text at (x, y) and returns the pen's x after it. An empty text writes nothing and
// leaves the pen where the text would have started.
int WriteText(Canvas& canvas, int x, int y, const std::string& text) {
  if (text.empty()) return x;
  canvas.TextOut(x, y, text);
  return canvas.PenPos().x;
}

}  // namespace

void DrawSymbol(SymbolDrawing s) {
  Canvas& c = *s.canvas;
  const int keptSize = c.FontSize();
  const int keptStyle = c.FontStyle();

  c.SetFontSize(s.mainSize);
  c.SetFontStyle(StyleBits(s.mainBold, s.mainItalic));
  const int barX = s.mainItalic ? s.x + s.mainSize / 3 : s.x;
  auto overbar = [&] {
    c.MoveTo(barX, s.y);
    c.LineTo(barX + s.mainSize, s.y);
  };
  if (s.overbar) overbar();
  int endX = WriteText(c, s.x, s.y, s.main) + 2;
  const int endY = s.y;
  if (s.overbar) overbar();

  if (s.lowLine) {
    c.MoveTo(s.x, endY + s.mainSize + 8);
    c.LineTo(s.x + s.mainSize - 4, endY + s.mainSize + 8);
  }

  const int indexX = s.mainItalic ? endX + 2 : endX;
  c.SetFontSize(s.superSize);
  c.SetFontStyle(StyleBits(s.superBold, s.superItalic));
  endX = WriteText(c, indexX, s.y - s.superSize / 3, s.super);

  c.SetFontSize(s.subSize);
  c.SetFontStyle(StyleBits(s.subBold, s.subItalic));
  const int subEnd = WriteText(c, indexX, s.y + s.mainSize - s.subSize / 3, s.sub) + 2;
  if (subEnd > endX) endX = subEnd;

  c.SetFontStyle(keptStyle);
  c.SetFontSize(keptSize);
  if (s.endX) *s.endX = endX;
  if (s.endY) *s.endY = endY;
}

CanvasPoint DrawDesignation(Canvas& canvas, CanvasPoint at, const Designation& text) {
  CanvasPoint end = at;
  SymbolDrawing s;
  s.x = at.x;
  s.y = at.y;
  s.mainSize = text.mainSize;
  s.superSize = text.indexSize;
  s.subSize = text.indexSize;
  s.mainItalic = text.italic;
  s.main = text.main;
  s.super = text.super;
  s.sub = text.sub;
  s.endX = &end.x;
  s.endY = &end.y;
  s.canvas = &canvas;
  DrawSymbol(s);
  return end;
}

namespace {

// How far `box` must move to lie within `within`, in one direction: back from the high edge
// when it runs past it (but never before the low edge), or forward past the low edge.
int ShiftInto(int low, int high, int lowest, int highest) {
  if (high > highest) return std::max(highest - high, lowest - low);
  return low < lowest ? lowest - low : 0;
}

CanvasRect Moved(const CanvasRect& r, int dx, int dy) { return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

// Offsets from a label's own place, nearest first: steps of half its height up and down (four
// heights at most) and of a quarter of its width aside (a width at most), lower places before
// upper ones and right before left at the same distance.
// Kept for each size met (labels come in few sizes).
const std::vector<CanvasPoint>& PlacesRound(int width, int height) {
  thread_local std::map<std::pair<int, int>, std::vector<CanvasPoint>> kept;
  if (kept.size() > 256) kept.clear();
  std::vector<CanvasPoint>& places = kept[{width, height}];
  if (!places.empty()) return places;
  const int stepX = (width + 3) / 4 + 1, stepY = (height + 1) / 2 + 1;
  for (int j = -8; j <= 8; ++j)
    for (int i = -4; i <= 4; ++i) places.push_back({i * stepX, j * stepY});
  std::stable_sort(places.begin(), places.end(), [](CanvasPoint a, CanvasPoint b) {
    const long long da = 1LL * a.x * a.x + 1LL * a.y * a.y, db = 1LL * b.x * b.x + 1LL * b.y * b.y;
    if (da != db) return da < db;
    if (a.y != b.y) return a.y > b.y;
    return a.x > b.x;
  });
  return places;
}

}  // namespace

std::optional<CanvasRect> DrawingExtent(Canvas& canvas, const std::function<void(Canvas&)>& draw) {
  BoundsCanvas measure(canvas, kColorWhite, canvas.Width(), canvas.Height());
  measure.SetFontName(canvas.FontName());
  measure.SetFontSize(canvas.FontSize());
  measure.SetFontStyle(canvas.FontStyle());
  measure.SetFontColor(kColorBlack);  // every text counts, whatever colour it is written in
  measure.SetPenColor(kColorBlack);
  draw(measure);
  if (measure.Empty()) return std::nullopt;
  return measure.Bounds();
}

namespace {

// A line or label whose extent covers more than 64 cells of 32 pixels is noted otherwise: a line
// along its path, a label as one tested against every label.
constexpr int kLineCell = 32;
constexpr long long kMaxLineCells = 64;
int CellOf(int pixel) { return pixel >= 0 ? pixel / kLineCell : -((-pixel + kLineCell - 1) / kLineCell); }

}  // namespace

void LabelCells::Clear() {
  for (const int c : touched_) cells_[static_cast<std::size_t>(c)].clear();
  touched_.clear();
}

void LabelCells::Add(int k, int x0, int y0, int x1, int y1) {
  if (cells_.empty()) cells_.resize(static_cast<std::size_t>(kCells) * kCells);
  const int cx0 = Cell(std::min(x0, x1)), cx1 = Cell(std::max(x0, x1));
  const int cy0 = Cell(std::min(y0, y1)), cy1 = Cell(std::max(y0, y1));
  for (int cy = cy0; cy <= cy1; ++cy)
    for (int cx = cx0; cx <= cx1; ++cx) {
      std::vector<int>& cell = cells_[static_cast<std::size_t>(cy * kCells + cx)];
      if (!cell.empty() && cell.back() == k) continue;
      if (cell.empty()) touched_.push_back(cy * kCells + cx);
      cell.push_back(k);
    }
}

void LabelLayout::Take(const CanvasRect& box) {
  const int k = static_cast<int>(taken_.size());
  taken_.push_back(box);
  const int x0 = CellOf(box.left), x1 = CellOf(box.right), y0 = CellOf(box.top), y1 = CellOf(box.bottom);
  if (1LL * (x1 - x0 + 1) * (y1 - y0 + 1) > kMaxLineCells) {
    wideBoxes_.push_back(k);
    return;
  }
  boxCells_.Add(k, box.left, box.top, box.right, box.bottom);
}

bool LabelLayout::Free(const CanvasRect& box, int gap, bool lines) const {
  const auto covers = [&](int k) {
    const CanvasRect& t = taken_[static_cast<std::size_t>(k)];
    return box.left < t.right + gap && t.left < box.right + gap && box.top < t.bottom + gap && t.top < box.bottom + gap;
  };
  for (const int k : wideBoxes_)
    if (covers(k)) return false;
  const int x0 = box.left - gap, x1 = box.right + gap, y0 = box.top - gap, y1 = box.bottom + gap;
  if (boxCells_.Any(x0, y0, x1, y1, covers)) return false;
  return !lines || ClearOfLines(box, gap);
}

void LabelLayout::SetStandingLines(const std::vector<CanvasSegment>& lines) {
  if (lines.empty()) {
    standing_.reset();
    return;
  }
  auto standing = std::make_shared<LabelLayout>();
  standing->TakeLines(lines);
  standing_ = std::move(standing);
}

bool LabelLayout::ClearOfLines(const CanvasRect& box, int gap) const {
  if (standing_ && !standing_->ClearOfLines(box, gap)) return false;
  const auto crosses = [&](int k) { return SegmentCrosses(lines_[static_cast<std::size_t>(k)], box, gap); };
  for (const int k : longLines_)
    if (crosses(k)) return false;
  return !lineCells_.Any(box.left - gap, box.top - gap, box.right + gap, box.bottom + gap, crosses);
}

namespace {

// The gap between a point and a box, as the larger of the gaps across and down (0 within it).
int GapTo(CanvasPoint p, const CanvasRect& r) {
  return std::max({r.left - p.x, p.x - r.right, r.top - p.y, p.y - r.bottom, 0});
}

}  // namespace

bool LabelLayout::NearerThanOthers(const CanvasRect& box, CanvasPoint own) const {
  const int gap = GapTo(own, box);
  for (const CanvasPoint p : points_)
    if (std::max(std::abs(p.x - own.x), std::abs(p.y - own.y)) > 2 && GapTo(p, box) <= gap) return false;
  return true;
}

void LabelLayout::TakeLines(const std::vector<CanvasSegment>& lines) {
  for (const CanvasSegment& s : lines) {
    const int k = static_cast<int>(lines_.size());
    lines_.push_back(s);
    const long long dx = s.to.x - s.from.x, dy = s.to.y - s.from.y;
    const int x0 = CellOf(std::min(s.from.x, s.to.x)), x1 = CellOf(std::max(s.from.x, s.to.x));
    const int y0 = CellOf(std::min(s.from.y, s.to.y)), y1 = CellOf(std::max(s.from.y, s.to.y));
    if (1LL * (x1 - x0 + 1) * (y1 - y0 + 1) <= kMaxLineCells) {
      lineCells_.Add(k, s.from.x, s.from.y, s.to.x, s.to.y);
      continue;
    }
    // A long line is noted in the cells along its path: the extents of its pieces of at most half
    // a cell, grown by a pixel for the rounding, which hold every point of it.
    const long long longest = std::max(std::llabs(dx), std::llabs(dy));
    if (longest > 1LL << 24) {
      longLines_.push_back(k);
      continue;
    }
    const long long pieces = longest / (kLineCell / 2) + 1;
    CanvasPoint last = s.from;
    for (long long i = 1; i <= pieces; ++i) {
      const CanvasPoint next{static_cast<int>(s.from.x + dx * i / pieces),
                             static_cast<int>(s.from.y + dy * i / pieces)};
      lineCells_.Add(k, std::min(last.x, next.x) - 1, std::min(last.y, next.y) - 1, std::max(last.x, next.x) + 1,
                     std::max(last.y, next.y) + 1);
      last = next;
    }
  }
}

namespace {

// On a canvas that only measures (a drawing measured for the fit of its view, or for the lines
// the labels keep clear of) the label is written at its own place, so that the view makes room
// for it there (moved aside, a label would ask for room that a smaller view only makes it ask
// for more). False on a canvas that draws.
bool WriteMeasuredLabel(Canvas& canvas, CanvasPoint at, const std::function<void(Canvas&, CanvasPoint)>& draw) {
  if (!canvas.MeasuresOnly()) return false;
  // The lines a label draws are no lines of the drawing for the labels to keep clear of.
  auto* lines = dynamic_cast<LinesCanvas*>(&canvas);
  if (lines) lines->SetWritingLabel(true);
  draw(canvas, at);
  if (lines) lines->SetWritingLabel(false);
  return true;
}

bool Inside(const CanvasRect& box, const CanvasRect& within) {
  return box.left >= within.left && box.right <= within.right && box.top >= within.top && box.bottom <= within.bottom;
}

// A place of a box beside a point, and the centre's squared distance from the point, doubled.
struct Place {
  long long far = -1;  // none
  CanvasPoint at;
};

// Whether place `a` comes before `b`: its centre nearer the point, or as near and lower, or as
// near and as low and more to the right; any place before none.
bool Before(const Place& a, const Place& b) {
  if (b.far < 0) return true;
  if (a.far != b.far) return a.far < b.far;
  if (a.at.y != b.at.y) return a.at.y > b.at.y;
  return a.at.x > b.at.x;
}

// Visits the places of a box of width w and height h whose distance from `anchor` is d, as the
// larger of the gaps across and down between the anchor and the box: the top-left corners round
// the anchor in steps of `step` pixels, in no order, each with its centre's distance (Place).
template <class Visit>
void VisitPlacesAtDistance(CanvasPoint anchor, int w, int h, int d, int step, Visit&& visit) {
  const auto at = [&](int x, int y) {
    const long long cx = 2LL * x + w - 2LL * anchor.x, cy = 2LL * y + h - 2LL * anchor.y;
    visit(Place{cx * cx + cy * cy, {x, y}});
  };
  const int x0 = anchor.x - w - d, x1 = anchor.x + d;  // left edges of the boxes beside the anchor
  const int y0 = anchor.y - h - d, y1 = anchor.y + d;  // top edges
  for (int y = y0; y <= y1; y += step) at(x1, y), at(x0, y);
  if ((y1 - y0) % step != 0) at(x1, y1), at(x0, y1);
  for (int x = x0 + step; x < x1; x += step) at(x, y1), at(x, y0);
}

// The first place (Before) at distance d from `anchor` that `accept` takes; none when it takes
// none. Places after the best found so far are not offered.
template <class Accept>
Place FirstPlaceAtDistance(CanvasPoint anchor, int w, int h, int d, int step, Accept&& accept) {
  Place best;
  VisitPlacesAtDistance(anchor, w, h, d, step, [&](const Place& p) {
    if (Before(p, best) && accept(p.at)) best = p;
  });
  return best;
}

}  // namespace

void DrawLabelWithin(Canvas& canvas, CanvasPoint at, const CanvasRect& within,
                     const std::function<void(Canvas&, CanvasPoint)>& draw, LabelLayout* layout) {
  if (WriteMeasuredLabel(canvas, at, draw)) return;
  const std::optional<CanvasRect> extent = DrawingExtent(canvas, [&](Canvas& on) { draw(on, at); });
  if (!extent) {
    draw(canvas, at);
    return;
  }
  const CanvasRect own = *extent;
  if (layout) {
    if (const std::optional<CanvasRect> box = layout->Replayed(own)) {
      draw(canvas, {at.x + box->left - own.left, at.y + box->top - own.top});
      layout->Take(*box);
      layout->Placed(own, *box);
      return;
    }
  }
  // The label at offset d from its place, moved within the rectangle.
  auto placed = [&](CanvasPoint d) {
    const CanvasRect r = Moved(own, d.x, d.y);
    return CanvasPoint{d.x + ShiftInto(r.left, r.right, within.left, within.right),
                       d.y + ShiftInto(r.top, r.bottom, within.top, within.bottom)};
  };
  CanvasPoint shift = placed({0, 0});
  if (layout && !layout->Free(Moved(own, shift.x, shift.y), 1)) {
    // The nearest place clear of the labels and the lines; where none is, of the labels (its own
    // place comes first). One sweep finds both.
    const std::vector<CanvasPoint>& round = PlacesRound(own.Width(), own.Height());
    bool found = false;
    std::optional<CanvasPoint> clearOfLabels;
    for (const CanvasPoint d : round) {
      const CanvasPoint s = placed(d);
      const CanvasRect box = Moved(own, s.x, s.y);
      if (!layout->Free(box, 1, false)) continue;
      if (!clearOfLabels) clearOfLabels = s;
      if (!layout->ClearOfLines(box, 1)) continue;
      shift = s;
      found = true;
      break;
    }
    if (!found && clearOfLabels) {
      shift = *clearOfLabels;
      found = true;
    }
    // Labels all round its place (as at the picture's edge, where the labels of what lies beyond
    // it gather): the nearest place clear of them farther off rather than over one of them.
    if (!found) {
      const int h = own.Height(), w = own.Width(), far = std::max(3, h / 2);
      const CanvasPoint centre{own.left + shift.x + w / 2, own.top + shift.y + h / 2};
      const int widest = std::max(within.Width(), within.Height());
      for (int d = 4 * h; d <= widest && !found; d += far) {
        const Place p = FirstPlaceAtDistance(centre, w, h, d, far, [&](CanvasPoint q) {
          const CanvasRect box{q.x, q.y, q.x + w, q.y + h};
          return Inside(box, within) && layout->Free(box, 1, false);
        });
        if (p.far < 0) continue;
        shift = {p.at.x - own.left, p.at.y - own.top};
        found = true;
      }
    }
  }
  draw(canvas, {at.x + shift.x, at.y + shift.y});
  if (layout) {
    layout->Take(Moved(own, shift.x, shift.y));
    layout->Placed(own, Moved(own, shift.x, shift.y));
  }
}

namespace {

// Where a label of the extent `box` goes beside `anchor` (DrawLabelBeside), and how well: 0 clear
// of the labels and lines and nearer the anchor than other points, 1 clear, 2 clear of the
// labels, 3 within the picture, 4 moved within it from its own place.
struct BesidePlace {
  CanvasRect box;
  int rank = 4;
};

BesidePlace PlaceBeside(CanvasPoint anchor, const CanvasRect& extent, const CanvasRect& within,
                        const LabelLayout* layout) {
  constexpr int kGap = 2, kStep = 3;
  const int w = extent.Width(), h = extent.Height();
  const int farthest = kLabelFarthestHeights * h;
  // The nearest place within the picture clear of the labels and lines and nearer the anchor
  // than any other point a label names; where none is that near, the nearest clear of the labels
  // and lines; where none is, the nearest clear of the labels (a label over a line is read, one
  // over another is not), however far; where none is, the nearest within the picture.
  std::optional<CanvasRect> beside, clear, clearOfLabels, inside;
  const auto boxAt = [&](CanvasPoint p) { return CanvasRect{p.x, p.y, p.x + w, p.y + h}; };
  for (int d = kGap; d <= farthest && !beside; d += kStep) {
    // The first place of this round of each kind not found in a nearer round.
    Place ringBeside, ringClear, ringLabels, ringInside;
    VisitPlacesAtDistance(anchor, w, h, d, kStep, [&](const Place& p) {
      const CanvasRect box = boxAt(p.at);
      if (!Inside(box, within)) return;
      if (!inside && Before(p, ringInside)) ringInside = p;
      const bool wantClear = !clear && Before(p, ringClear), wantBeside = Before(p, ringBeside);
      const bool wantLabels = !clearOfLabels && Before(p, ringLabels);
      if (!wantClear && !wantBeside && !wantLabels) return;
      if (!layout || layout->Free(box, 1)) {
        if (wantClear) ringClear = p;
        if (wantBeside && (!layout || layout->NearerThanOthers(box, anchor))) ringBeside = p;
      } else if (wantLabels && layout->Free(box, 1, false)) {
        ringLabels = p;
      }
    });
    if (ringBeside.far >= 0) beside = boxAt(ringBeside.at);
    if (!clear && ringClear.far >= 0) clear = boxAt(ringClear.at);
    if (!clearOfLabels && ringLabels.far >= 0) clearOfLabels = boxAt(ringLabels.at);
    if (!inside && ringInside.far >= 0) inside = boxAt(ringInside.at);
  }
  // A neighbourhood full of labels (as at the picture's edge, where the labels of what lies
  // beyond it gather): the nearest place clear of them farther off, in steps of half a height,
  // clear of the lines too where one in the same round is.
  const int widest = std::max(within.Width(), within.Height()), far = std::max(kStep, h / 2);
  for (int d = farthest + far; layout && !clear && !clearOfLabels && d <= widest; d += far) {
    const auto free = [&](CanvasPoint q, bool lines) {
      return Inside(boxAt(q), within) && layout->Free(boxAt(q), 1, lines);
    };
    const Place labels = FirstPlaceAtDistance(anchor, w, h, d, far, [&](CanvasPoint q) { return free(q, false); });
    if (labels.far < 0) continue;
    clearOfLabels = boxAt(labels.at);
    const Place both = FirstPlaceAtDistance(anchor, w, h, d, far, [&](CanvasPoint q) { return free(q, true); });
    if (both.far >= 0) clear = boxAt(both.at);
  }
  if (beside) return {*beside, 0};
  if (clear) return {*clear, 1};
  if (clearOfLabels) return {*clearOfLabels, 2};
  if (inside) return {*inside, 3};
  return {Moved(extent, ShiftInto(extent.left, extent.right, within.left, within.right),
                ShiftInto(extent.top, extent.bottom, within.top, within.bottom)),
          4};
}

}  // namespace

void DrawLabelBeside(Canvas& canvas, CanvasPoint anchor, const CanvasRect& within,
                     const std::vector<std::function<void(Canvas&, CanvasPoint)>>& forms, LabelLayout* layout) {
  if (forms.empty()) return;
  const CanvasPoint own{anchor.x + 2, anchor.y + 2};
  if (auto* lines = dynamic_cast<LinesCanvas*>(&canvas)) lines->AddPoint(anchor);
  if (WriteMeasuredLabel(canvas, own, forms.front())) return;
  // The first form with a place beside the anchor; where none has one, the best placed, and of
  // two placed alike the one nearer the anchor (a compact form keeps beside a crowded pin where
  // the one-line form finds its clear place farther off).
  std::size_t best = 0;
  BesidePlace place;
  std::optional<CanvasRect> extent;
  for (std::size_t k = 0; k < forms.size() && place.rank > 0; ++k) {
    const std::optional<CanvasRect> e = DrawingExtent(canvas, [&](Canvas& on) { forms[k](on, own); });
    if (!e) continue;
    const BesidePlace p = PlaceBeside(anchor, *e, within, layout);
    if (extent && (p.rank > place.rank || (p.rank == place.rank && GapTo(anchor, p.box) >= GapTo(anchor, place.box))))
      continue;
    best = k, place = p, extent = e;
  }
  if (!extent) {
    forms.front()(canvas, own);
    return;
  }
  forms[best](canvas, {own.x + place.box.left - extent->left, own.y + place.box.top - extent->top});
  if (layout) {
    layout->Take(place.box);
    layout->Placed(*extent, place.box);
    layout->TakePoints({anchor});
  }
}

void DrawLabelBeside(Canvas& canvas, CanvasPoint anchor, const CanvasRect& within,
                     const std::function<void(Canvas&, CanvasPoint)>& draw, LabelLayout* layout) {
  DrawLabelBeside(canvas, anchor, within, std::vector<std::function<void(Canvas&, CanvasPoint)>>{draw}, layout);
}

void PlaceLabel(Canvas& canvas, CanvasPoint at, const CanvasRect& within,
                const std::function<void(Canvas&, CanvasPoint)>& draw, LabelLayout* layout) {
  if (layout)
    DrawLabelWithin(canvas, at, within, draw, layout);
  else
    draw(canvas, at);
}

namespace {

// The bytes of the UTF-8 character that starts at `at`.
std::size_t CharacterLength(const std::string& text, std::size_t at) {
  std::size_t n = 1;
  while (at + n < text.size() && (static_cast<unsigned char>(text[at + n]) & 0xC0u) == 0x80u) ++n;
  return n;
}

// Breaks a word wider than `room` between its characters: every piece but the last is kept in
// `lines`, the last returned.
std::string BreakWord(const std::string& word, int room, Canvas& canvas, std::vector<std::string>& lines) {
  std::string piece;
  for (std::size_t at = 0; at < word.size();) {
    const std::size_t n = CharacterLength(word, at);
    const std::string longer = piece + word.substr(at, n);
    if (!piece.empty() && canvas.TextWidth(longer) > room) {
      lines.push_back(piece);
      piece = word.substr(at, n);
    } else {
      piece = longer;
    }
    at += n;
  }
  return piece;
}

}  // namespace

std::vector<std::string> WrappedLines(const std::string& text, int room, Canvas& canvas) {
  std::vector<std::string> lines;
  if (canvas.TextWidth(text) <= room) {
    if (!text.empty()) lines.push_back(text);
    return lines;
  }
  std::string line;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(at, end - at);
    const std::string longer = line.empty() ? word : line + " " + word;
    if (canvas.TextWidth(longer) <= room) {
      line = longer;
    } else {
      if (!line.empty()) lines.push_back(line);
      line = canvas.TextWidth(word) > room ? BreakWord(word, room, canvas, lines) : word;
    }
    at = end + 1;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

CanvasRect RectOfClip(const int clip[4]) { return {clip[0], clip[2], clip[1], clip[3]}; }

CanvasPoint VectorLabelPosition(int side, CanvasPoint from, CanvasPoint to, int size1, int size2, double t) {
  const int x1 = from.x, y1 = from.y, x2 = to.x, y2 = to.y;
  const double dx = t * (x2 - x1), dy = t * (y2 - y1);
  const double d = std::sqrt(dx * dx + dy * dy);
  const int h = (size1 + 2 * size2) / 2;
  const double turn = d > 1e-9 ? std::atan(h / d) : 0.15707963267948966;
  // Direction with y up, as the closing vector of (x1 - x2, 0) and (0, y2 - y1) gives it.
  const double phi = DirectionOf(x1, -y1, x2, -y2).angle;
  return {ToPixel(x1 + d * std::cos(phi + side * turn) - h + 6), ToPixel(y1 - d * std::sin(phi + side * turn) - h + 3)};
}

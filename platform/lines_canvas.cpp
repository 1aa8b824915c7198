/*
 * Records what is drawn as segments and text boxes, then passes each call on to BoundsCanvas.
 * Curves are reduced to chords by AddArc, so every outline ends up in the same segment list.
 * SegmentCrosses is the matching test, telling whether one kept segment comes within a given gap
 * of a rectangle.
 */
#include "platform/lines_canvas.h"

#include <algorithm>
#include <cmath>

#include "model/pi.h"

void LinesCanvas::LineTo(int x, int y) {
  // Recorded before the base call, while penPos_ is still the start of the line.
  if (Keeps()) Add(penPos_, {x, y});
  BoundsCanvas::LineTo(x, y);
}

void LinesCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  if (Keeps()) {
    // The right and bottom edges are exclusive: (0, 0, 10, 5) gives corners from (0, 0) to (9, 4).
    const CanvasPoint a{x1, y1}, b{x2 - 1, y1}, c{x2 - 1, y2 - 1}, d{x1, y2 - 1};
    Add(a, b), Add(b, c), Add(c, d), Add(d, a);
  }
  BoundsCanvas::Rectangle(x1, y1, x2, y2);
}

void LinesCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  if (Keeps()) AddArc(x1, y1, x2, y2, 0, kTwoPi);
  BoundsCanvas::Ellipse(x1, y1, x2, y2);
}

void LinesCanvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  if (Keeps()) {
    // Counter-clockwise (y up) from the start ray to the end ray, as the arc is drawn.
    const double cx = (x1 + x2) / 2.0, cy = (y1 + y2) / 2.0;
    const double from = std::atan2(cy - y3, x3 - cx), to = std::atan2(cy - y4, x4 - cx);
    // The difference of two atan2 angles can be negative or zero. Adding a full turn makes 90 to 0
    // degrees a sweep of 270, and two equal rays a whole ellipse.
    double sweep = to - from;
    while (sweep <= 0) sweep += kTwoPi;
    AddArc(x1, y1, x2, y2, from, sweep);
  }
  BoundsCanvas::Arc(x1, y1, x2, y2, x3, y3, x4, y4);
}

void LinesCanvas::Polygon(const std::vector<CanvasPoint>& points) {
  if (Keeps())
    for (std::size_t k = 0; k < points.size(); ++k) Add(points[k], points[(k + 1) % points.size()]);
  BoundsCanvas::Polygon(points);
}

void LinesCanvas::TextOut(int x, int y, const std::string& text) {
  if (!writingLabel_ && !text.empty() && (fontColor_ & 0xFFFFFFu) != background_)
    texts_.push_back({x, y, x + TextWidth(text), y + TextHeight(text)});
  BoundsCanvas::TextOut(x, y, text);
}

void LinesCanvas::AddArc(int x1, int y1, int x2, int y2, double from, double sweep) {
  const double cx = (x1 + x2) / 2.0, cy = (y1 + y2) / 2.0;
  const double rx = std::abs(x2 - x1) / 2.0, ry = std::abs(y2 - y1) / 2.0;
  // For a full circle each chord spans 22.5 degrees and strays from the curve by about 2% of the
  // radius, some 2 pixels at radius 100.
  constexpr int kSteps = 16;
  CanvasPoint last{};
  for (int i = 0; i <= kSteps; ++i) {
    const double a = from + sweep * i / kSteps;
    const CanvasPoint p{static_cast<int>(std::lround(cx + rx * std::cos(a))),
                        static_cast<int>(std::lround(cy - ry * std::sin(a)))};
    if (i > 0) Add(last, p);
    last = p;
  }
}

bool SegmentCrosses(const CanvasSegment& s, const CanvasRect& r, int gap) {
  // Right and bottom are exclusive in the rectangle, hence the -1: from 10 to 20 with a gap of 2,
  // the tested range is 8 to 21.
  const double left = r.left - gap, right = r.right - 1 + gap, top = r.top - gap, bottom = r.bottom - 1 + gap;
  // Most segments pass far from the rectangle: their extents do not meet it.
  if (std::max(s.from.x, s.to.x) < left || std::min(s.from.x, s.to.x) > right || std::max(s.from.y, s.to.y) < top ||
      std::min(s.from.y, s.to.y) > bottom)
    return false;
  // Liang-Barsky: the part of the segment within the rectangle, t from 0 to 1.
  const double x0 = s.from.x, y0 = s.from.y, dx = s.to.x - x0, dy = s.to.y - y0;
  double t0 = 0, t1 = 1;
  // One entry per edge: left, right, top, bottom. A negative p means the segment enters across
  // that edge and raises t0, a positive one that it leaves and lowers t1. From x = 0 to 20 with
  // left at 8, t0 becomes -8 / -20 = 0.4.
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x0 - left, right - x0, y0 - top, bottom - y0};
  for (int k = 0; k < 4; ++k) {
    // Parallel to this edge, so there is nothing to divide by: it is either outside for its whole
    // length or not limited here. A segment of zero length takes this branch four times and is
    // tested as a point.
    if (p[k] == 0) {
      if (q[k] < 0) return false;
      continue;
    }
    const double t = q[k] / p[k];
    if (p[k] < 0)
      t0 = std::max(t0, t);
    else
      t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  return true;
}

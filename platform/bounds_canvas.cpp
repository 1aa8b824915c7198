/*
 * Turns drawing calls into the pixels they would touch and merges these into one growing rectangle
 * through Add. Shapes and texts count only when a colour they use differs from the background,
 * while a copied picture counts whatever its pixels are. The pen position moves even when nothing
 * counts, so the next line starts where a real canvas would start it.
 */
#include "platform/bounds_canvas.h"

#include <algorithm>
#include <cmath>

#include "model/pi.h"

// Both corners are drawn pixels, so one is added to make right and bottom excluded. A line from
// (10, 5) to (2, 5) with a pen of width 3 has grow 1 and gives left 1, top 4, right 12, bottom 7.
void BoundsCanvas::Add(int x1, int y1, int x2, int y2, int grow) {
  const CanvasRect r{std::min(x1, x2) - grow, std::min(y1, y2) - grow, std::max(x1, x2) + 1 + grow,
                     std::max(y1, y2) + 1 + grow};
  if (empty_) {
    bounds_ = r;
    empty_ = false;
    return;
  }
  bounds_ = {std::min(bounds_.left, r.left), std::min(bounds_.top, r.top), std::max(bounds_.right, r.right),
             std::max(bounds_.bottom, r.bottom)};
}

void BoundsCanvas::LineTo(int x, int y) {
  if (OutlineShows()) Add(penPos_.x, penPos_.y, x, y, penWidth_ / 2);
  penPos_ = {x, y};
}

void BoundsCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  if (OutlineShows())
    Add(x1, y1, x2 - 1, y2 - 1, penWidth_ / 2);
  else if (FillShows())
    Add(x1, y1, x2 - 1, y2 - 1);
}

void BoundsCanvas::FillRect(const CanvasRect& r) {
  if (Ink(brushColor_) && r.Width() > 0 && r.Height() > 0) Add(r.left, r.top, r.right - 1, r.bottom - 1);
}

void BoundsCanvas::Ellipse(int x1, int y1, int x2, int y2) { Rectangle(x1, y1, x2, y2); }

void BoundsCanvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  if (!OutlineShows()) return;
  // The points of the arc, counter-clockwise (y up) from the start ray to the end ray.
  const double cx = (x1 + x2) / 2.0, cy = (y1 + y2) / 2.0;
  const double rx = std::abs(x2 - x1) / 2.0, ry = std::abs(y2 - y1) / 2.0;
  const double from = std::atan2(cy - y3, x3 - cx), to = std::atan2(cy - y4, x4 - cx);
  // An end angle at or below the start needs a full turn more: from 90 to 0 degrees sweeps 270,
  // and equal rays sweep the whole ellipse.
  double sweep = to - from;
  while (sweep <= 0) sweep += kTwoPi;
  constexpr int kSteps = 64;
  for (int i = 0; i <= kSteps; ++i) {
    const double a = from + sweep * i / kSteps;
    const int x = static_cast<int>(std::lround(cx + rx * std::cos(a)));
    const int y = static_cast<int>(std::lround(cy - ry * std::sin(a)));
    Add(x, y, x, y, penWidth_ / 2);
  }
}

void BoundsCanvas::Polygon(const std::vector<CanvasPoint>& points) {
  if (!OutlineShows() && !FillShows()) return;
  for (const CanvasPoint& p : points) Add(p.x, p.y, p.x, p.y, OutlineShows() ? penWidth_ / 2 : 0);
}

template <class F>
int BoundsCanvas::Measure(F f) {
  // The name is copied because FontName returns a reference to the string that SetFontName
  // overwrites.
  const std::string name = metrics_.FontName();
  const int size = metrics_.FontSize(), style = metrics_.FontStyle();
  metrics_.SetFontName(fontName_);
  metrics_.SetFontSize(fontSize_);
  metrics_.SetFontStyle(fontStyle_);
  const int result = f(metrics_);
  metrics_.SetFontName(name);
  metrics_.SetFontSize(size);
  metrics_.SetFontStyle(style);
  return result;
}

int BoundsCanvas::TextWidth(const std::string& text) {
  return Measure([&](Canvas& c) { return c.TextWidth(text); });
}

int BoundsCanvas::TextHeight(const std::string& text) {
  return Measure([&](Canvas& c) { return c.TextHeight(text); });
}

void BoundsCanvas::TextOut(int x, int y, const std::string& text) {
  const int w = TextWidth(text), h = TextHeight(text);
  // A solid brush fills the box behind the letters, so text in the background colour can still
  // count.
  if (!text.empty() && (Ink(fontColor_) || FillShows())) Add(x, y, x + w - 1, y + h - 1);
  penPos_ = {x + w, y};
}

void BoundsCanvas::CopyRect(const CanvasRect& dest, Canvas&, const CanvasRect&, CopyMode) {
  if (dest.Width() != 0 && dest.Height() != 0) Add(dest.left, dest.top, dest.right - 1, dest.bottom - 1);
}

void BoundsCanvas::SetPixel(int x, int y, Color c) {
  if (Ink(c)) Add(x, y, x, y);
}

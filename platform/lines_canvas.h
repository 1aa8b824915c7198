#pragma once
// A canvas that draws nothing and keeps the lines drawn on it as segments: lines, the outlines
// of rectangles, ellipses and polygons, arcs as short chords along their sweep. Texts and lines
// drawn in the background colour count for nothing as lines, and so does what is drawn while it
// is told that a label is being written; the texts written otherwise (a note) are kept as the
// boxes they cover. A plan draws a position on it first so that its labels can keep clear of
// every line and note of the drawing, those drawn after them too, and a label beside a point
// nearer its own point than any other that a label names.
#include <vector>

#include "platform/bounds_canvas.h"

struct CanvasSegment {
  CanvasPoint from, to;
};

class LinesCanvas : public BoundsCanvas {
 public:
  LinesCanvas(Canvas& metrics, Color background, int width, int height)
      : BoundsCanvas(metrics, background, width, height), background_(background & 0xFFFFFFu) {}

  const std::vector<CanvasSegment>& Segments() const { return segments_; }
  // The boxes of the texts written that are no labels.
  const std::vector<CanvasRect>& Texts() const { return texts_; }
  // While a label is written its lines are no lines of the drawing.
  void SetWritingLabel(bool on) { writingLabel_ = on; }
  // The points that labels written beside them name (a pin, a centre), noted as they are written.
  void AddPoint(CanvasPoint p) { points_.push_back(p); }
  const std::vector<CanvasPoint>& Points() const { return points_; }

  void LineTo(int x, int y) override;
  void Rectangle(int x1, int y1, int x2, int y2) override;
  void Ellipse(int x1, int y1, int x2, int y2) override;
  void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) override;
  void Polygon(const std::vector<CanvasPoint>& points) override;
  void TextOut(int x, int y, const std::string& text) override;

 private:
  bool Keeps() const { return !writingLabel_ && (penColor_ & 0xFFFFFFu) != background_; }
  void Add(CanvasPoint a, CanvasPoint b) { segments_.push_back({a, b}); }
  // The chords of the arc of the ellipse in (x1, y1) - (x2, y2) from angle `from` over `sweep`.
  void AddArc(int x1, int y1, int x2, int y2, double from, double sweep);

  Color background_;
  bool writingLabel_ = false;
  std::vector<CanvasSegment> segments_;
  std::vector<CanvasRect> texts_;
  std::vector<CanvasPoint> points_;
};

// Whether the segment passes through the rectangle grown by `gap` pixels on every side.
bool SegmentCrosses(const CanvasSegment& s, const CanvasRect& r, int gap);

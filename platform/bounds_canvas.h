#pragma once
// A canvas that draws nothing and keeps the rectangle that what is drawn on it covers: lines
// with their pen's width, outlines and fills, arcs along their sweep, texts by the extent a
// real canvas gives them. Drawing in the background colour (the clearing of a layer, white
// notches) counts for nothing. The plan windows measure a drawing with it before they show it,
// so that what they draw fits the picture.
#include <string>
#include <vector>

#include "platform/canvas.h"

class BoundsCanvas : public Canvas {
 public:
  // `metrics` measures the texts (in this canvas's font; its own font is left as it was);
  // `background` is the colour that is no drawing.
  BoundsCanvas(Canvas& metrics, Color background, int width, int height)
      : metrics_(metrics), background_(background & 0xFFFFFFu), width_(width), height_(height) {}

  // Whether anything was drawn, and the rectangle it covers (right and bottom excluded).
  bool Empty() const { return empty_; }
  CanvasRect Bounds() const { return bounds_; }
  void Reset() { empty_ = true, bounds_ = {}; }

  void LineTo(int x, int y) override;
  void Rectangle(int x1, int y1, int x2, int y2) override;
  void FillRect(const CanvasRect& r) override;
  void Ellipse(int x1, int y1, int x2, int y2) override;
  void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) override;
  void Polygon(const std::vector<CanvasPoint>& points) override;
  void TextOut(int x, int y, const std::string& text) override;
  int TextWidth(const std::string& text) override;
  int TextHeight(const std::string& text) override;
  void CopyRect(const CanvasRect& dest, Canvas& source, const CanvasRect& sourceRect,
                CopyMode mode = CopyMode::Copy) override;
  Color Pixel(int, int) const override { return background_; }
  void SetPixel(int x, int y, Color c) override;
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  bool MeasuresOnly() const override { return true; }

 private:
  bool Ink(Color c) const { return (c & 0xFFFFFFu) != background_; }
  bool OutlineShows() const { return Ink(penColor_); }
  bool FillShows() const { return brushStyle_ == BrushStyle::Solid && Ink(brushColor_); }
  // Adds the rectangle (x1, y1) - (x2, y2), either corner first, grown by `grow` on each side.
  void Add(int x1, int y1, int x2, int y2, int grow = 0);
  // Runs f with the metrics canvas in this canvas's font.
  template <class F>
  int Measure(F f);

  Canvas& metrics_;
  Color background_;
  int width_;
  int height_;
  bool empty_ = true;
  CanvasRect bounds_;
};

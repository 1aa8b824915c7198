#pragma once
// The key of a cached drawing (DrawingCache): a canvas that draws nothing and writes down
// every call made on it with its arguments, after the size and state of the canvas the
// drawing is meant for. Two drawings with the same key put the same pixels on that canvas and
// leave it in the same state. Texts are measured on that canvas, in the font the drawing set,
// so a drawing that places its texts by their widths makes the calls it would make there.
#include <cstdint>
#include <string>

#include "platform/canvas.h"

class DrawingKeyCanvas : public Canvas {
 public:
  // Starts from the state and size of `target`, which measures the texts.
  explicit DrawingKeyCanvas(Canvas& target);

  void SetPenColor(Color c) override;
  void SetPenWidth(int w) override;
  void SetPenStyle(PenStyle s) override;
  void SetBrushColor(Color c) override;
  void SetBrushStyle(BrushStyle s) override;
  void SetFontName(const std::string& name) override;
  void SetFontSize(int points) override;
  void SetFontStyle(int styleBits) override;
  void SetFontColor(Color c) override;
  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void Rectangle(int x1, int y1, int x2, int y2) override;
  void FillRect(const CanvasRect& r) override;
  void Ellipse(int x1, int y1, int x2, int y2) override;
  void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) override;
  void Polygon(const std::vector<CanvasPoint>& points) override;
  void TextOut(int x, int y, const std::string& text) override;
  int TextWidth(const std::string& text) override;
  int TextHeight(const std::string& text) override;
  // What another canvas holds, and what this one held before, are not in the key: a drawing
  // that copies pictures or reads pixels cannot be kept (Keepable() false from then on).
  void CopyRect(const CanvasRect& dest, Canvas& source, const CanvasRect& sourceRect,
                CopyMode mode = CopyMode::Copy) override;
  Color Pixel(int x, int y) const override;
  void SetPixel(int x, int y, Color c) override;
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  bool MeasuresOnly() const override { return target_.MeasuresOnly(); }
  // A drawing cached within the drawing is written down as drawn.
  void DrawCached(DrawingCache& cache, const std::function<void(Canvas&)>& draw) override;

  const std::string& Key() const { return key_; }
  bool Keepable() const { return keepable_; }

 private:
  void Op(char code);
  void Int(std::int64_t value);
  void Text(const std::string& text);
  // The target in the font this canvas has, to measure a text.
  Canvas& Measuring();

  Canvas& target_;
  int width_;
  int height_;
  std::string key_;
  bool keepable_ = true;
};

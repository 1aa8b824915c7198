#pragma once
// A canvas that draws nothing and lists the calls made on it, one text line per call, so
// drawing code can be checked without a window. Text extents are fixed: every character is
// kCharWidth pixels wide and a line is kLineHeight pixels high.
#include <string>
#include <vector>

#include "platform/canvas.h"

class RecordingCanvas : public Canvas {
 public:
  static constexpr int kCharWidth = 6;
  static constexpr int kLineHeight = 13;

  RecordingCanvas(int width = 640, int height = 480) : width_(width), height_(height) {}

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
  void CopyRect(const CanvasRect& dest, Canvas& source, const CanvasRect& sourceRect,
                CopyMode mode = CopyMode::Copy) override;
  Color Pixel(int x, int y) const override;
  void SetPixel(int x, int y, Color c) override;
  int Width() const override { return width_; }
  int Height() const override { return height_; }

  const std::vector<std::string>& Calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }

 private:
  void Add(std::string line) { calls_.push_back(std::move(line)); }
  // A fixed text is made in place in the list: moving in a string just made of a known
  // length makes GCC 12 warn falsely of reading past the short-string buffer.
  void Add(const char* line) { calls_.emplace_back(line); }
  int width_;
  int height_;
  std::vector<std::string> calls_;
};

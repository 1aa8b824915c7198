#pragma once
// The drawing surface every window and picture of the program draws on. Plan and graph
// drawing is written against this interface only, so it can be tested on a recording canvas
// without a window. Coordinates are pixels, y downwards; rectangles exclude their right and
// bottom edges, as the drawing code expects.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/color.h"

struct CanvasPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const CanvasPoint&, const CanvasPoint&) = default;
};

struct CanvasRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  friend bool operator==(const CanvasRect&, const CanvasRect&) = default;
};

enum class PenStyle { Solid, Dash, Dot };
enum class BrushStyle { Solid, Clear };

// Font style bits.
enum FontStyleBits : int { kFontBold = 1, kFontItalic = 2, kFontUnderline = 4 };

// How CopyRect combines the source pixels with the pixels already there:
// Copy replaces them, Or is the bitwise OR of the RGB values (SRCPAINT), And the bitwise AND (SRCAND).
enum class CopyMode { Copy, Or, And };

class Canvas;

// What a canvas keeps between frames of a drawing that does not change from one frame to the
// next (a table, a chart's frame and curve), so that it is laid down again from a picture
// instead of being drawn anew. Its key is the drawing itself: every call the drawing makes on
// the canvas with its arguments, and the canvas's size and state when it starts
// (DrawingKeyCanvas). Whatever changes what the drawing shows changes its calls, and the
// picture is made again. Owned by whoever draws; a copy shares the kept picture.
class DrawingCache {
 public:
  // The picture a canvas keeps, of its own kind.
  struct Kept {
    virtual ~Kept() = default;
  };
  const std::string& Key() const { return key_; }
  Kept* Picture() const { return kept_.get(); }
  void Keep(std::string key, std::shared_ptr<Kept> kept) {
    key_ = std::move(key);
    kept_ = std::move(kept);
    ++made_;
  }
  void Forget() {
    key_.clear();
    kept_.reset();
  }
  // How many times the picture was made (drawn in full).
  int Made() const { return made_; }

 private:
  std::string key_;
  std::shared_ptr<Kept> kept_;
  int made_ = 0;
};

class Canvas {
 public:
  virtual ~Canvas() = default;

  // Pen: outlines and lines.
  virtual void SetPenColor(Color c) { penColor_ = c; }
  virtual void SetPenWidth(int w) { penWidth_ = w < 1 ? 1 : w; }
  virtual void SetPenStyle(PenStyle s) { penStyle_ = s; }
  Color PenColor() const { return penColor_; }
  int PenWidth() const { return penWidth_; }
  PenStyle GetPenStyle() const { return penStyle_; }

  // Brush: fills of rectangles, ellipses, polygons and the background of text.
  virtual void SetBrushColor(Color c) { brushColor_ = c; }
  virtual void SetBrushStyle(BrushStyle s) { brushStyle_ = s; }
  Color BrushColor() const { return brushColor_; }
  BrushStyle GetBrushStyle() const { return brushStyle_; }

  // Font: the name as the program stores it ("MS Sans Serif", "Times New Roman", ...), the size
  // in points (drawn at 96 pixels per inch), the style bits and the text colour.
  virtual void SetFontName(const std::string& name) { fontName_ = name; }
  virtual void SetFontSize(int points) { fontSize_ = points; }
  virtual void SetFontStyle(int styleBits) { fontStyle_ = styleBits; }
  virtual void SetFontColor(Color c) { fontColor_ = c; }
  const std::string& FontName() const { return fontName_; }
  int FontSize() const { return fontSize_; }
  int FontStyle() const { return fontStyle_; }
  Color FontColor() const { return fontColor_; }

  // The pen position used by LineTo and moved by TextOut.
  virtual void MoveTo(int x, int y) { penPos_ = {x, y}; }
  CanvasPoint PenPos() const { return penPos_; }

  // Draws a line from the pen position to (x, y) and moves the pen there.
  virtual void LineTo(int x, int y) = 0;
  // Outlined with the pen and filled with the brush, within (x1, y1) - (x2, y2).
  virtual void Rectangle(int x1, int y1, int x2, int y2) = 0;
  // Fills the rectangle with the brush colour; no outline.
  virtual void FillRect(const CanvasRect& r) = 0;
  virtual void Ellipse(int x1, int y1, int x2, int y2) = 0;
  // An arc of the ellipse bounded by (x1, y1) - (x2, y2), drawn counter-clockwise from where the
  // ray from the centre through (x3, y3) meets the ellipse to where the ray through (x4, y4)
  // meets it. Equal rays draw the whole ellipse.
  virtual void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) = 0;
  virtual void Polygon(const std::vector<CanvasPoint>& points) = 0;
  // Writes text (UTF-8) with its top-left corner at (x, y); with a solid brush the text
  // background is filled with the brush colour. The pen is left at the end of the text.
  virtual void TextOut(int x, int y, const std::string& text) = 0;
  virtual int TextWidth(const std::string& text) = 0;
  virtual int TextHeight(const std::string& text) = 0;

  // Copies the source rectangle of another canvas onto dest, stretched when the sizes differ.
  virtual void CopyRect(const CanvasRect& dest, Canvas& source, const CanvasRect& sourceRect,
                        CopyMode mode = CopyMode::Copy) = 0;
  // Draws the whole of a picture stretched over the rectangle.
  void StretchDraw(const CanvasRect& dest, Canvas& picture) {
    CopyRect(dest, picture, {0, 0, picture.Width(), picture.Height()}, CopyMode::Copy);
  }

  virtual Color Pixel(int x, int y) const = 0;
  virtual void SetPixel(int x, int y, Color c) = 0;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // Whether the canvas only measures what is drawn on it and shows nothing (BoundsCanvas).
  virtual bool MeasuresOnly() const { return false; }

  // Draws what `draw` draws on this canvas. A canvas that keeps pictures (ImageCanvas) lays the
  // drawing down from the picture `cache` kept while its key is the same; the pixels, the
  // canvas's state afterwards (pen, brush, font, pen position) and the drawing's measures are
  // those of drawing it. The others draw it.
  virtual void DrawCached(DrawingCache& cache, const std::function<void(Canvas&)>& draw) {
    (void)cache;
    draw(*this);
  }
  // Gives `to` the pen, brush, font and pen position of this canvas.
  void CopyStateTo(Canvas& to) const;

 protected:
  Color penColor_ = kColorBlack;
  int penWidth_ = 1;
  PenStyle penStyle_ = PenStyle::Solid;
  Color brushColor_ = kColorWhite;
  BrushStyle brushStyle_ = BrushStyle::Solid;
  std::string fontName_ = "MS Sans Serif";
  int fontSize_ = 8;
  int fontStyle_ = 0;
  Color fontColor_ = kColorBlack;
  CanvasPoint penPos_;
};

#pragma once
// Canvases over Qt: ImageCanvas draws into an off-screen picture (the program's layers, sprites
// and saved window pictures); PainterCanvas draws through a painter someone else opened (an
// owner-drawn grid cell). Both draw without antialiasing, so pixels are exact.
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QRect>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "platform/canvas.h"

class QPainter;
class QFont;

// Shared drawing over a QPainter; the derived classes say where the painter comes from.
class QtCanvas : public Canvas {
 public:
  QtCanvas() = default;
  QtCanvas(const QtCanvas& other) : Canvas(other), fonts_(other.fonts_) {}
  QtCanvas& operator=(const QtCanvas& other) {
    Canvas::operator=(other);
    fonts_ = other.fonts_;
    current_ = nullptr;
    return *this;
  }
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

  // The Qt font that the canvas font settings stand for.
  QFont CurrentFont() const;

 protected:
  virtual QPainter* BeginPainting() = 0;
  virtual void EndPainting(QPainter* painter) = 0;
  // Puts src (already of the destination size) at (x, y) in the given mode.
  virtual void Compose(const QImage& src, int x, int y, CopyMode mode) = 0;
  // Told the area a drawing operation may have changed (pen width included).
  virtual void Touched(const QRect& /*area*/) {}
  void ApplyPen(QPainter& p) const;
  void ApplyBrush(QPainter& p) const;
  // A box around the points widened by the pen.
  QRect PenBox(int x1, int y1, int x2, int y2) const;

 private:
  // A font and its metrics, with the widths of the texts measured or drawn in it.
  struct FontCache {
    std::optional<QFont> font;
    std::optional<QFontMetrics> metrics;
    std::map<std::string, int, std::less<>> widths;
  };
  // The font of the current settings. Every font the canvas used is kept, with its texts'
  // widths, so that drawings that change between a few fonts make none anew.
  FontCache& Fonts() const;
  // The width of a text in a font, measured once.
  static int WidthIn(FontCache& font, const std::string& text);
  using FontKey = std::tuple<std::string, int, int>;
  mutable std::map<FontKey, FontCache> fonts_;
  mutable FontCache* current_ = nullptr;
  mutable FontKey currentKey_;
};

// Reads a rectangle of any canvas as a picture (fast for ImageCanvas, pixel by pixel otherwise).
QImage CanvasRectImage(Canvas& source, const CanvasRect& r);

// Drawing goes through one painter kept open between operations; it is closed before the
// pixels are read or changed directly. The canvas also keeps the area drawn on since it was
// last filled with one colour, so that clearing a layer and laying it over a picture touch
// only what was drawn.
class ImageCanvas : public QtCanvas {
 public:
  ImageCanvas(int width = 0, int height = 0, Color fill = kColorWhite);
  ImageCanvas(const ImageCanvas& other);
  ImageCanvas& operator=(const ImageCanvas& other);
  ~ImageCanvas() override;

  // Thin solid lines and rectangles filled with the brush and outlined in the same colour by
  // a thin pen are written straight into the picture.
  void LineTo(int x, int y) override;
  void Rectangle(int x1, int y1, int x2, int y2) override;
  void FillRect(const CanvasRect& r) override;
  void CopyRect(const CanvasRect& dest, Canvas& source, const CanvasRect& sourceRect,
                CopyMode mode = CopyMode::Copy) override;
  // Keeps what the drawing does to the picture: the pixels it sets, whatever lay under them.
  // Laid down again, the picture keeps every other pixel.
  void DrawCached(DrawingCache& cache, const std::function<void(Canvas&)>& draw) override;
  // Whether the pictures of cached drawings are kept and laid down (as the program runs) or
  // every drawing is drawn in full, the pictures kept left as they are (the tests compare the
  // two). For the whole process.
  static void SetKeepingDrawings(bool keep);

  // Changes the size; what fits of the old picture stays, new area is filled with fill.
  void SetSize(int width, int height, Color fill = kColorWhite);
  // Fills the whole picture with one colour.
  void Clear(Color fill = kColorWhite);

  Color Pixel(int x, int y) const override;
  void SetPixel(int x, int y, Color c) override;
  int Width() const override { return image_.width(); }
  int Height() const override { return image_.height(); }

  // Saves the picture as a 24-bit Windows bitmap, replacing an existing file.
  bool SaveBmp(const std::string& path, int language, std::string* error = nullptr) const;

  // Replaces the picture by a copy of another one.
  void Assign(const QImage& picture);

  // The picture as it stands. The writable form is for code that changes pixels itself.
  const QImage& Image() const;
  QImage& Image();

 protected:
  QPainter* BeginPainting() override;
  void EndPainting(QPainter* painter) override;
  void Compose(const QImage& src, int x, int y, CopyMode mode) override;
  void Touched(const QRect& area) override;

 private:
  // Closes the painter so that the pixels can be read or written directly.
  void Flush() const;
  // Fills r (within the picture) with one colour, directly.
  void FillPixels(const QRect& r, unsigned int rgb);
  // Makes the picture width x height, filled with `fill`, in the memory of `memory` when that
  // is a picture of this size.
  void Reuse(QImage&& memory, int width, int height, Color fill);
  // Gives the picture away, for Reuse; the canvas is left without one.
  QImage Release();
  // The pixels of the line from (x0, y0) to (x1, y1), both ends included, within the picture.
  void PlotLine(int x0, int y0, int x1, int y1, unsigned int rgb);
  // Combines the rectangle `from` of src into this picture at `to` in the given mode.
  void ComposeFrom(const QImage& src, const QRect& from, QPoint to, CopyMode mode);
  // Forgets which area was drawn on: from now on every pixel counts as drawn.
  void ForgetUniform();

  QImage image_;
  mutable std::unique_ptr<QPainter> painter_;
  // When uniformKnown_, every pixel outside drawn_ has the colour uniform_ (0xAARRGGBB).
  bool uniformKnown_ = false;
  unsigned int uniform_ = 0;
  QRect drawn_;
};

// A canvas over a painter that is already open on some device, e.g. in a paint handler.
// Pixel reads are not available there and return kNoPixel.
class PainterCanvas : public QtCanvas {
 public:
  static constexpr Color kNoPixel = 0xFFFFFFFFu;
  PainterCanvas(QPainter& painter, int width, int height);
  Color Pixel(int x, int y) const override;
  void SetPixel(int x, int y, Color c) override;
  int Width() const override { return width_; }
  int Height() const override { return height_; }

 protected:
  QPainter* BeginPainting() override;
  void EndPainting(QPainter* painter) override;
  void Compose(const QImage& src, int x, int y, CopyMode mode) override;

 private:
  QPainter& painter_;
  int width_;
  int height_;
};

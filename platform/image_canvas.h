#pragma once
// Canvases over Qt: ImageCanvas draws into an off-screen picture (the program's layers, sprites
// and saved window pictures); PainterCanvas draws through a painter someone else opened (an
// owner-drawn grid cell). Both draw without antialiasing, so pixels are exact.
#include <QImage>
#include <string>

#include "platform/canvas.h"

class QPainter;
class QFont;

// Shared drawing over a QPainter; the derived classes say where the painter comes from.
class QtCanvas : public Canvas {
 public:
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
  void ApplyPen(QPainter& p) const;
  void ApplyBrush(QPainter& p) const;
};

// Reads a rectangle of any canvas as a picture (fast for ImageCanvas, pixel by pixel otherwise).
QImage CanvasRectImage(Canvas& source, const CanvasRect& r);

class ImageCanvas : public QtCanvas {
 public:
  ImageCanvas(int width = 0, int height = 0, Color fill = kColorWhite);

  // Changes the size; what fits of the old picture stays, new area is filled with fill.
  void SetSize(int width, int height, Color fill = kColorWhite);
  // Fills the whole picture with one colour.
  void Clear(Color fill = kColorWhite);

  Color Pixel(int x, int y) const override;
  void SetPixel(int x, int y, Color c) override;
  int Width() const override { return image_.width(); }
  int Height() const override { return image_.height(); }

  // Saves the picture as a 24-bit Windows bitmap, replacing an existing file.
  bool SaveBmp(const std::string& path, std::string* error = nullptr) const;
  // Replaces the picture by one read from a .bmp or JPEG file; on failure the picture is
  // left as it was and false is returned.
  bool LoadPicture(const std::string& path, std::string* error = nullptr);

  const QImage& Image() const { return image_; }
  QImage& Image() { return image_; }

 protected:
  QPainter* BeginPainting() override;
  void EndPainting(QPainter* painter) override;
  void Compose(const QImage& src, int x, int y, CopyMode mode) override;

 private:
  QImage image_;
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

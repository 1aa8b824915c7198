#include "platform/image_canvas.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <numbers>

#include "platform/bmp.h"
#include "platform/qt_convert.h"

namespace {

// The program's fonts name Windows faces; they become the desktop's faces of the same kind.
QString MapFontFamily(const std::string& name, QFont::StyleHint& hint) {
  const QString n = ToQString(name).trimmed().toLower();
  if (n == "times new roman" || n == "times" || n == "serif") {
    hint = QFont::Serif;
    return QStringLiteral("Serif");
  }
  if (n == "courier new" || n == "courier" || n == "monospace") {
    hint = QFont::Monospace;
    return QStringLiteral("Monospace");
  }
  if (n.isEmpty() || n == "ms sans serif" || n == "microsoft sans serif" || n == "arial" ||
      n == "tahoma" || n == "sans serif") {
    hint = QFont::SansSerif;
    return QStringLiteral("Sans Serif");
  }
  hint = QFont::AnyStyle;
  return ToQString(name);
}

}  // namespace

// ---- QtCanvas ----

QFont QtCanvas::CurrentFont() const {
  QFont::StyleHint hint = QFont::AnyStyle;
  QFont font(MapFontFamily(fontName_, hint));
  font.setStyleHint(hint, QFont::NoAntialias);
  // Sizes are points at 96 pixels per inch, as on the desktop the program was laid out for.
  const int pixels = std::max(1, static_cast<int>(std::lround(std::abs(fontSize_) * 96.0 / 72.0)));
  font.setPixelSize(pixels);
  font.setBold((fontStyle_ & kFontBold) != 0);
  font.setItalic((fontStyle_ & kFontItalic) != 0);
  font.setUnderline((fontStyle_ & kFontUnderline) != 0);
  return font;
}

void QtCanvas::ApplyPen(QPainter& p) const {
  Qt::PenStyle style = Qt::SolidLine;
  if (penStyle_ == PenStyle::Dash) style = Qt::DashLine;
  if (penStyle_ == PenStyle::Dot) style = Qt::DotLine;
  QPen pen(ToQColor(penColor_), penWidth_ <= 1 ? 0 : penWidth_, style);
  if (penWidth_ > 1) {
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
  }
  p.setPen(pen);
}

void QtCanvas::ApplyBrush(QPainter& p) const {
  if (brushStyle_ == BrushStyle::Clear)
    p.setBrush(Qt::NoBrush);
  else
    p.setBrush(QBrush(ToQColor(brushColor_)));
}

void QtCanvas::LineTo(int x, int y) {
  if (QPainter* p = BeginPainting()) {
    ApplyPen(*p);
    p->drawLine(penPos_.x, penPos_.y, x, y);
    EndPainting(p);
  }
  penPos_ = {x, y};
}

void QtCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  QRect r = QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2) - 1, std::max(y1, y2) - 1));
  if (r.width() <= 0 || r.height() <= 0) return;
  QPainter* p = BeginPainting();
  if (!p) return;
  if (brushStyle_ == BrushStyle::Solid) p->fillRect(r, ToQColor(brushColor_));
  ApplyPen(*p);
  p->setBrush(Qt::NoBrush);
  if (penWidth_ <= 1) {
    // One-pixel outline on the rectangle's own edge pixels.
    p->drawLine(r.left(), r.top(), r.right(), r.top());
    p->drawLine(r.right(), r.top(), r.right(), r.bottom());
    p->drawLine(r.right(), r.bottom(), r.left(), r.bottom());
    p->drawLine(r.left(), r.bottom(), r.left(), r.top());
  } else {
    p->drawRect(r.adjusted(0, 0, -1, -1));
  }
  EndPainting(p);
}

void QtCanvas::FillRect(const CanvasRect& rc) {
  QRect r(QPoint(std::min(rc.left, rc.right), std::min(rc.top, rc.bottom)),
          QPoint(std::max(rc.left, rc.right) - 1, std::max(rc.top, rc.bottom) - 1));
  if (r.width() <= 0 || r.height() <= 0) return;
  if (QPainter* p = BeginPainting()) {
    p->fillRect(r, ToQColor(brushColor_));
    EndPainting(p);
  }
}

void QtCanvas::Ellipse(int x1, int y1, int x2, int y2) {
  QRect r(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2) - 1, std::max(y1, y2) - 1));
  if (r.width() <= 0 || r.height() <= 0) return;
  if (QPainter* p = BeginPainting()) {
    ApplyPen(*p);
    ApplyBrush(*p);
    p->drawEllipse(r.adjusted(0, 0, -1, -1));
    EndPainting(p);
  }
}

void QtCanvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  const double left = std::min(x1, x2), right = std::max(x1, x2) - 1;
  const double top = std::min(y1, y2), bottom = std::max(y1, y2) - 1;
  const double a = (right - left) / 2.0, b = (bottom - top) / 2.0;
  if (a <= 0 || b <= 0) return;
  const double cx = (left + right) / 2.0, cy = (top + bottom) / 2.0;
  // Angles counter-clockwise as seen on screen (y upwards), from the rays through the points.
  const double start = std::atan2(-(y3 - cy), x3 - cx);
  const double end = std::atan2(-(y4 - cy), x4 - cx);
  double sweep = end - start;
  const double twoPi = 2.0 * std::numbers::pi;
  while (sweep <= 0) sweep += twoPi;
  if (sweep > twoPi) sweep = twoPi;
  // A ray at polar angle t meets the ellipse at parameter atan2(a sin t, b cos t).
  auto pointAt = [&](double polar) {
    const double t = std::atan2(a * std::sin(polar), b * std::cos(polar));
    return QPointF(cx + a * std::cos(t), cy - b * std::sin(t));
  };
  const int steps = std::max(8, static_cast<int>(std::ceil(sweep * std::max(a, b) / 2.0)));
  QPolygonF line;
  line.reserve(steps + 1);
  for (int i = 0; i <= steps; ++i) {
    const double polar = start + sweep * i / steps;
    line << pointAt(polar);
  }
  // Round to whole pixels so the outline is drawn on pixel centres like the other figures.
  QPolygon pixels;
  for (const QPointF& q : line) {
    const QPoint pt(static_cast<int>(std::lround(q.x())), static_cast<int>(std::lround(q.y())));
    if (pixels.isEmpty() || pixels.back() != pt) pixels << pt;
  }
  if (QPainter* p = BeginPainting()) {
    ApplyPen(*p);
    p->setBrush(Qt::NoBrush);
    if (pixels.size() == 1)
      p->drawPoint(pixels.front());
    else
      p->drawPolyline(pixels);
    EndPainting(p);
  }
}

void QtCanvas::Polygon(const std::vector<CanvasPoint>& points) {
  if (points.empty()) return;
  QPolygon poly;
  poly.reserve(static_cast<qsizetype>(points.size()));
  for (const CanvasPoint& pt : points) poly << QPoint(pt.x, pt.y);
  if (QPainter* p = BeginPainting()) {
    ApplyPen(*p);
    ApplyBrush(*p);
    p->drawPolygon(poly);
    EndPainting(p);
  }
}

void QtCanvas::TextOut(int x, int y, const std::string& text) {
  const QFont font = CurrentFont();
  const QFontMetrics fm(font);
  const QString s = ToQString(text);
  const int w = fm.horizontalAdvance(s);
  if (QPainter* p = BeginPainting()) {
    if (brushStyle_ == BrushStyle::Solid && w > 0) p->fillRect(QRect(x, y, w, fm.height()), ToQColor(brushColor_));
    p->setFont(font);
    p->setPen(QPen(ToQColor(fontColor_)));
    p->drawText(x, y + fm.ascent(), s);
    EndPainting(p);
  }
  penPos_ = {x + w, y};
}

int QtCanvas::TextWidth(const std::string& text) {
  return QFontMetrics(CurrentFont()).horizontalAdvance(ToQString(text));
}

int QtCanvas::TextHeight(const std::string&) { return QFontMetrics(CurrentFont()).height(); }

QImage CanvasRectImage(Canvas& source, const CanvasRect& r) {
  if (auto* img = dynamic_cast<ImageCanvas*>(&source))
    return img->Image().copy(QRect(r.left, r.top, r.Width(), r.Height())).convertToFormat(QImage::Format_RGB32);
  QImage out(std::max(0, r.Width()), std::max(0, r.Height()), QImage::Format_RGB32);
  for (int y = 0; y < out.height(); ++y)
    for (int x = 0; x < out.width(); ++x) out.setPixel(x, y, ToQRgb(source.Pixel(r.left + x, r.top + y)));
  return out;
}

void QtCanvas::CopyRect(const CanvasRect& dest, Canvas& source, const CanvasRect& sourceRect, CopyMode mode) {
  if (dest.Width() <= 0 || dest.Height() <= 0 || sourceRect.Width() <= 0 || sourceRect.Height() <= 0) return;
  QImage src = CanvasRectImage(source, sourceRect);
  if (src.size() != QSize(dest.Width(), dest.Height()))
    src = src.scaled(dest.Width(), dest.Height(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
  Compose(src, dest.left, dest.top, mode);
}

// ---- ImageCanvas ----

ImageCanvas::ImageCanvas(int width, int height, Color fill)
    : image_(std::max(0, width), std::max(0, height), QImage::Format_RGB32) {
  image_.fill(ToQRgb(fill));
}

void ImageCanvas::SetSize(int width, int height, Color fill) {
  width = std::max(0, width);
  height = std::max(0, height);
  if (width == image_.width() && height == image_.height()) return;
  QImage next(width, height, QImage::Format_RGB32);
  next.fill(ToQRgb(fill));
  if (!image_.isNull() && width > 0 && height > 0) {
    QPainter p(&next);
    p.drawImage(0, 0, image_);
  }
  image_ = next;
}

void ImageCanvas::Clear(Color fill) { image_.fill(ToQRgb(fill)); }

Color ImageCanvas::Pixel(int x, int y) const {
  if (!image_.valid(x, y)) return PainterCanvas::kNoPixel;
  return FromQRgb(image_.pixel(x, y));
}

void ImageCanvas::SetPixel(int x, int y, Color c) {
  if (image_.valid(x, y)) image_.setPixel(x, y, ToQRgb(c));
}

bool ImageCanvas::SaveBmp(const std::string& path, std::string* error) const {
  return WriteBmp24(image_, path, error);
}

bool ImageCanvas::LoadPicture(const std::string& path, std::string* error) {
  QImageReader reader(ToQString(path));
  reader.setDecideFormatFromContent(true);
  QImage loaded = reader.read();
  if (loaded.isNull()) {
    if (error) *error = "Cannot read picture " + path + ": " + FromQString(reader.errorString());
    return false;
  }
  image_ = loaded.convertToFormat(QImage::Format_RGB32);
  return true;
}

QPainter* ImageCanvas::BeginPainting() {
  if (image_.isNull()) return nullptr;
  auto* p = new QPainter(&image_);
  p->setRenderHint(QPainter::Antialiasing, false);
  p->setRenderHint(QPainter::TextAntialiasing, false);
  return p;
}

void ImageCanvas::EndPainting(QPainter* painter) { delete painter; }

void ImageCanvas::Compose(const QImage& src, int x0, int y0, CopyMode mode) {
  // Pixel by pixel on the RGB values, so OR and AND give exactly the bitwise results.
  for (int sy = 0; sy < src.height(); ++sy) {
    const int y = y0 + sy;
    if (y < 0 || y >= image_.height()) continue;
    const QRgb* in = reinterpret_cast<const QRgb*>(src.constScanLine(sy));
    QRgb* out = reinterpret_cast<QRgb*>(image_.scanLine(y));
    for (int sx = 0; sx < src.width(); ++sx) {
      const int x = x0 + sx;
      if (x < 0 || x >= image_.width()) continue;
      const QRgb s = in[sx] & 0x00FFFFFFu;
      const QRgb d = out[x] & 0x00FFFFFFu;
      QRgb r = s;
      if (mode == CopyMode::Or) r = s | d;
      if (mode == CopyMode::And) r = s & d;
      out[x] = 0xFF000000u | r;
    }
  }
}

// ---- PainterCanvas ----

PainterCanvas::PainterCanvas(QPainter& painter, int width, int height)
    : painter_(painter), width_(width), height_(height) {}

Color PainterCanvas::Pixel(int, int) const { return kNoPixel; }

void PainterCanvas::SetPixel(int x, int y, Color c) {
  painter_.save();
  painter_.setPen(QPen(ToQColor(c), 0));
  painter_.drawPoint(x, y);
  painter_.restore();
}

QPainter* PainterCanvas::BeginPainting() {
  painter_.save();
  painter_.setRenderHint(QPainter::Antialiasing, false);
  painter_.setRenderHint(QPainter::TextAntialiasing, false);
  return &painter_;
}

void PainterCanvas::EndPainting(QPainter* painter) { painter->restore(); }

void PainterCanvas::Compose(const QImage& src, int x, int y, CopyMode mode) {
  painter_.save();
  if (mode == CopyMode::Or) painter_.setCompositionMode(QPainter::RasterOp_SourceOrDestination);
  if (mode == CopyMode::And) painter_.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
  painter_.drawImage(x, y, src);
  painter_.restore();
}

#include "platform/image_canvas.h"

#include <QFileInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "model/pi.h"
#include "platform/bmp.h"
#include "platform/drawing_key.h"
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
  if (n.isEmpty() || n == "ms sans serif" || n == "microsoft sans serif" || n == "arial" || n == "tahoma" ||
      n == "sans serif") {
    hint = QFont::SansSerif;
    return QStringLiteral("Sans Serif");
  }
  hint = QFont::AnyStyle;
  return ToQString(name);
}

}  // namespace

// ---- QtCanvas ----

QFont QtCanvas::CurrentFont() const { return *Fonts().font; }

QtCanvas::FontCache& QtCanvas::Fonts() const {
  if (current_ && std::get<1>(currentKey_) == fontSize_ && std::get<2>(currentKey_) == fontStyle_ &&
      std::get<0>(currentKey_) == fontName_)
    return *current_;
  currentKey_ = FontKey(fontName_, fontSize_, fontStyle_);
  FontCache& fc = fonts_[currentKey_];
  current_ = &fc;
  if (fc.font) return fc;
  QFont::StyleHint hint = QFont::AnyStyle;
  QFont font(MapFontFamily(fontName_, hint));
  font.setStyleHint(hint, QFont::NoAntialias);
  // Sizes are points at 96 pixels per inch, as on the desktop the program was laid out for.
  const int pixels = std::max(1, static_cast<int>(std::lround(std::abs(fontSize_) * 96.0 / 72.0)));
  font.setPixelSize(pixels);
  font.setBold((fontStyle_ & kFontBold) != 0);
  font.setItalic((fontStyle_ & kFontItalic) != 0);
  font.setUnderline((fontStyle_ & kFontUnderline) != 0);
  fc.font = font;
  fc.metrics.emplace(font);
  return fc;
}

int QtCanvas::WidthIn(FontCache& font, const std::string& text) {
  const auto found = font.widths.find(text);
  if (found != font.widths.end()) return found->second;
  // A canvas that draws ever new texts (numbers of every position) keeps a bounded list.
  if (font.widths.size() >= 4096) font.widths.clear();
  const int w = font.metrics->horizontalAdvance(ToQString(text));
  font.widths.emplace(text, w);
  return w;
}

QRect QtCanvas::PenBox(int x1, int y1, int x2, int y2) const {
  const int m = penWidth_ / 2 + 2;
  return QRect(QPoint(std::min(x1, x2) - m, std::min(y1, y2) - m), QPoint(std::max(x1, x2) + m, std::max(y1, y2) + m));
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
    Touched(PenBox(penPos_.x, penPos_.y, x, y));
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
  Touched(PenBox(r.left(), r.top(), r.right(), r.bottom()));
}

void QtCanvas::FillRect(const CanvasRect& rc) {
  QRect r(QPoint(std::min(rc.left, rc.right), std::min(rc.top, rc.bottom)),
          QPoint(std::max(rc.left, rc.right) - 1, std::max(rc.top, rc.bottom) - 1));
  if (r.width() <= 0 || r.height() <= 0) return;
  if (QPainter* p = BeginPainting()) {
    p->fillRect(r, ToQColor(brushColor_));
    EndPainting(p);
    Touched(r);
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
    Touched(PenBox(r.left(), r.top(), r.right(), r.bottom()));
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
  while (sweep <= 0) sweep += kTwoPi;
  if (sweep > kTwoPi) sweep = kTwoPi;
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
    const QRect box = pixels.boundingRect();
    Touched(PenBox(box.left(), box.top(), box.right(), box.bottom()));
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
    const QRect box = poly.boundingRect();
    Touched(PenBox(box.left(), box.top(), box.right(), box.bottom()));
  }
}

void QtCanvas::TextOut(int x, int y, const std::string& text) {
  FontCache& fc = Fonts();
  const QFontMetrics& fm = *fc.metrics;
  const QString s = ToQString(text);
  const int w = WidthIn(fc, text);
  if (QPainter* p = BeginPainting()) {
    if (brushStyle_ == BrushStyle::Solid && w > 0) p->fillRect(QRect(x, y, w, fm.height()), ToQColor(brushColor_));
    p->setFont(*fc.font);
    p->setPen(QPen(ToQColor(fontColor_)));
    p->drawText(x, y + fm.ascent(), s);
    EndPainting(p);
    // Italic glyphs lean past their advance; a line's height of margin covers them.
    const int h = fm.height();
    Touched(QRect(x - h, y - 2, w + 2 * h, h + 4));
  }
  penPos_ = {x + w, y};
}

int QtCanvas::TextWidth(const std::string& text) { return WidthIn(Fonts(), text); }

int QtCanvas::TextHeight(const std::string&) { return Fonts().metrics->height(); }

QImage CanvasRectImage(Canvas& source, const CanvasRect& r) {
  if (auto* img = dynamic_cast<const ImageCanvas*>(&source))
    return img->Image().copy(QRect(r.left, r.top, r.Width(), r.Height())).convertToFormat(QImage::Format_RGB32);
  QImage out(std::max(0, r.Width()), std::max(0, r.Height()), QImage::Format_RGB32);
  for (int y = 0; y < out.height(); ++y)
    for (int x = 0; x < out.width(); ++x) out.setPixel(x, y, ToQRgb(source.Pixel(r.left + x, r.top + y)));
  return out;
}

void QtCanvas::CopyRect(const CanvasRect& dest, Canvas& source, const CanvasRect& sourceRect, CopyMode mode) {
  if (dest.Width() <= 0 || dest.Height() <= 0 || sourceRect.Width() <= 0 || sourceRect.Height() <= 0) return;
  QImage src = CanvasRectImage(source, sourceRect);
  // A picture of no pixels (one not sized yet) has nothing to copy, as it has nothing to draw
  // on: the copy does nothing, like every other drawing on it.
  if (src.isNull()) return;
  if (src.size() != QSize(dest.Width(), dest.Height()))
    src = src.scaled(dest.Width(), dest.Height(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
  Compose(src, dest.left, dest.top, mode);
  Touched(QRect(dest.left, dest.top, dest.Width(), dest.Height()));
}

// ---- ImageCanvas ----

ImageCanvas::ImageCanvas(int width, int height, Color fill)
    : image_(std::max(0, width), std::max(0, height), QImage::Format_RGB32) {
  image_.fill(ToQRgb(fill));
  uniformKnown_ = true;
  uniform_ = ToQRgb(fill);
}

ImageCanvas::ImageCanvas(const ImageCanvas& other) : QtCanvas(other) {
  other.Flush();
  image_ = other.image_;
  uniformKnown_ = other.uniformKnown_;
  uniform_ = other.uniform_;
  drawn_ = other.drawn_;
}

ImageCanvas& ImageCanvas::operator=(const ImageCanvas& other) {
  if (this == &other) return *this;
  Flush();
  other.Flush();
  QtCanvas::operator=(other);
  image_ = other.image_;
  uniformKnown_ = other.uniformKnown_;
  uniform_ = other.uniform_;
  drawn_ = other.drawn_;
  return *this;
}

ImageCanvas::~ImageCanvas() { Flush(); }

void ImageCanvas::Flush() const { painter_.reset(); }

void ImageCanvas::ForgetUniform() {
  uniformKnown_ = false;
  drawn_ = QRect();
}

void ImageCanvas::Touched(const QRect& area) {
  if (uniformKnown_) drawn_ |= area.intersected(image_.rect());
}

void ImageCanvas::SetSize(int width, int height, Color fill) {
  width = std::max(0, width);
  height = std::max(0, height);
  if (width == image_.width() && height == image_.height()) return;
  Flush();
  QImage next(width, height, QImage::Format_RGB32);
  next.fill(ToQRgb(fill));
  if (!image_.isNull() && width > 0 && height > 0) {
    QPainter p(&next);
    p.drawImage(0, 0, image_);
  }
  const bool wasEmpty = image_.isNull() || image_.width() == 0 || image_.height() == 0;
  image_ = next;
  if (wasEmpty) {
    uniformKnown_ = true;
    uniform_ = ToQRgb(fill);
    drawn_ = QRect();
  } else {
    ForgetUniform();
  }
}

void ImageCanvas::Clear(Color fill) {
  Flush();
  const unsigned int rgb = ToQRgb(fill);
  if (uniformKnown_ && uniform_ == rgb) {
    // Only what was drawn differs from the colour already.
    FillPixels(drawn_, rgb);
    drawn_ = QRect();
    return;
  }
  image_.fill(ToQRgb(fill));
  uniformKnown_ = true;
  uniform_ = ToQRgb(fill);
  drawn_ = QRect();
}

void ImageCanvas::Assign(const QImage& picture) {
  Flush();
  image_ = picture.convertToFormat(QImage::Format_RGB32);
  ForgetUniform();
}

const QImage& ImageCanvas::Image() const {
  Flush();
  return image_;
}

QImage& ImageCanvas::Image() {
  Flush();
  ForgetUniform();
  return image_;
}

Color ImageCanvas::Pixel(int x, int y) const {
  Flush();
  if (!image_.valid(x, y)) return PainterCanvas::kNoPixel;
  return FromQRgb(image_.pixel(x, y));
}

void ImageCanvas::SetPixel(int x, int y, Color c) {
  if (!image_.valid(x, y)) return;
  Flush();
  image_.setPixel(x, y, ToQRgb(c));
  Touched(QRect(x, y, 1, 1));
}

void ImageCanvas::FillPixels(const QRect& area, unsigned int rgb) {
  const QRect r = area.intersected(image_.rect());
  if (r.isEmpty()) return;
  Flush();
  uchar* const bits = image_.bits();
  const qsizetype stride = image_.bytesPerLine();
  // The first row pixel by pixel, the others copied from it: a copy of a row runs at the
  // speed of memory in any build, where a fill of every pixel runs at the speed of the
  // build's code, which for this layer is unoptimised in the test build.
  const std::size_t rowBytes = std::size_t(r.width()) * sizeof(QRgb);
  uchar* const first = bits + r.top() * stride + std::size_t(r.left()) * sizeof(QRgb);
  QRgb* const firstRow = reinterpret_cast<QRgb*>(first);
  for (int x = 0; x < r.width(); ++x) firstRow[x] = rgb;
  for (int y = 1; y < r.height(); ++y) std::memcpy(first + y * stride, first, rowBytes);
}

void ImageCanvas::LineTo(int x, int y) {
  if (penWidth_ > 1 || penStyle_ != PenStyle::Solid || image_.isNull()) {
    QtCanvas::LineTo(x, y);
    return;
  }
  const CanvasPoint from = penPos_;
  penPos_ = {x, y};
  Flush();
  PlotLine(from.x, from.y, x, y, ToQRgb(penColor_));
  Touched(PenBox(from.x, from.y, x, y));
}

void ImageCanvas::PlotLine(int x0, int y0, int x1, int y1, unsigned int rgb) {
  const int w = image_.width(), h = image_.height();
  std::int64_t dx = std::int64_t{x1} - x0, dy = std::int64_t{y1} - y0;
  // Along the longer axis one pixel per step, the other coordinate the exact line's rounded
  // (b0 + floor((2 (a - a0) db + da) / 2 da)), kept by its remainder; only the steps inside
  // the picture are visited.
  const bool alongX = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
  std::int64_t a0 = alongX ? x0 : y0, b0 = alongX ? y0 : x0;
  std::int64_t da = alongX ? dx : dy, db = alongX ? dy : dx;
  if (da < 0) {
    a0 += da;
    b0 += db;
    da = -da;
    db = -db;
  }
  const std::int64_t aLimit = alongX ? w : h, bLimit = alongX ? h : w;
  const std::int64_t first = std::max<std::int64_t>(a0, 0), last = std::min<std::int64_t>(a0 + da, aLimit - 1);
  if (first > last) return;
  const std::int64_t den = 2 * std::max<std::int64_t>(da, 1);
  const std::int64_t num = 2 * (first - a0) * db + den / 2;
  std::int64_t q = num / den, r = num % den;
  if (r < 0) {
    r += den;
    --q;
  }
  // Steps in memory: one pixel along a, one along b (in the direction of db).
  uchar* const bits = image_.bits();
  const std::ptrdiff_t stride = image_.bytesPerLine();
  const std::ptrdiff_t stepA = alongX ? 4 : stride;
  const std::ptrdiff_t stepB = (alongX ? stride : 4) * (db < 0 ? -1 : 1);
  const std::int64_t twoDb = 2 * (db < 0 ? -db : db);
  if (db < 0) r = den - 1 - r;  // count the remainder the way b moves
  std::int64_t b = b0 + q;
  uchar* p = bits + (alongX ? b * stride + first * 4 : first * stride + b * 4);
  const std::int64_t bSign = db < 0 ? -1 : 1;
  for (std::int64_t a = first;; ++a) {
    if (b >= 0 && b < bLimit) *reinterpret_cast<QRgb*>(p) = rgb;
    if (a == last) break;
    p += stepA;
    r += twoDb;
    if (r >= den) {
      r -= den;
      b += bSign;
      p += stepB;
    }
  }
}

void ImageCanvas::Rectangle(int x1, int y1, int x2, int y2) {
  const bool oneColor = brushStyle_ == BrushStyle::Solid && penWidth_ <= 1 && penColor_ == brushColor_;
  if (!oneColor) {
    QtCanvas::Rectangle(x1, y1, x2, y2);
    return;
  }
  FillRect({std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)});
}

void ImageCanvas::FillRect(const CanvasRect& rc) {
  const QRect r = QRect(QPoint(std::min(rc.left, rc.right), std::min(rc.top, rc.bottom)),
                        QPoint(std::max(rc.left, rc.right) - 1, std::max(rc.top, rc.bottom) - 1))
                      .intersected(image_.rect());
  if (r.isEmpty()) return;
  const unsigned int rgb = ToQRgb(brushColor_);
  if (uniformKnown_ && rgb == uniform_) {
    // Only what was drawn inside r differs from the colour already.
    FillPixels(drawn_.intersected(r), rgb);
    if (r.contains(drawn_)) drawn_ = QRect();
    return;
  }
  FillPixels(r, rgb);
  if (r == image_.rect()) {
    uniformKnown_ = true;
    uniform_ = rgb;
    drawn_ = QRect();
  } else {
    Touched(r);
  }
}

void ImageCanvas::CopyRect(const CanvasRect& dest, Canvas& source, const CanvasRect& sourceRect, CopyMode mode) {
  auto* src = dynamic_cast<ImageCanvas*>(&source);
  const bool sameSize = dest.Width() == sourceRect.Width() && dest.Height() == sourceRect.Height();
  const QRect wanted(sourceRect.left, sourceRect.top, sourceRect.Width(), sourceRect.Height());
  if (!src || src == this || !sameSize || dest.Width() <= 0 || dest.Height() <= 0 ||
      !src->image_.rect().contains(wanted)) {
    QtCanvas::CopyRect(dest, source, sourceRect, mode);
    return;
  }
  src->Flush();
  QRect from = wanted;
  // Where the source holds its one colour and that colour changes nothing in this mode
  // (black under OR, white under AND), only its drawn area needs combining.
  const unsigned int identity = mode == CopyMode::Or ? 0xFF000000u : 0xFFFFFFFFu;
  if (mode != CopyMode::Copy && src->uniformKnown_ && src->uniform_ == identity) from &= src->drawn_;
  const QPoint to(dest.left + (from.left() - sourceRect.left), dest.top + (from.top() - sourceRect.top));
  if (!from.isEmpty()) ComposeFrom(src->image_, from, to, mode);
}

namespace {

// d[i] = op(d[i], s[i]) over a row of pixels, two pixels to a word.
template <class Op>
void CombineRow(QRgb* d, const QRgb* s, int w, Op op) {
  int i = 0;
  for (; i + 2 <= w; i += 2) {
    std::uint64_t a, b;
    std::memcpy(&a, d + i, sizeof a);
    std::memcpy(&b, s + i, sizeof b);
    a = op(a, b);
    std::memcpy(d + i, &a, sizeof a);
  }
  if (i < w) d[i] = static_cast<QRgb>(op(d[i], s[i]));
}

}  // namespace

void ImageCanvas::ComposeFrom(const QImage& src, const QRect& from, QPoint to, CopyMode mode) {
  // Clip the target area to this picture, moving the source area with it.
  QRect target(to, from.size());
  const QRect clipped = target.intersected(image_.rect());
  if (clipped.isEmpty()) return;
  const QPoint shift = clipped.topLeft() - target.topLeft();
  const QRect in(from.topLeft() + shift, clipped.size());
  Flush();
  const int w = clipped.width();
  uchar* const bits = image_.bits();
  const qsizetype stride = image_.bytesPerLine();
  const uchar* const srcBits = src.constBits();
  const qsizetype srcStride = src.bytesPerLine();
  for (int dy = 0; dy < clipped.height(); ++dy) {
    const QRgb* s = reinterpret_cast<const QRgb*>(srcBits + (in.top() + dy) * srcStride) + in.left();
    QRgb* d = reinterpret_cast<QRgb*>(bits + (clipped.top() + dy) * stride) + clipped.left();
    switch (mode) {
      case CopyMode::Or:
        CombineRow(d, s, w, [](std::uint64_t a, std::uint64_t b) { return a | b; });
        break;
      case CopyMode::And:
        CombineRow(d, s, w, [](std::uint64_t a, std::uint64_t b) { return a & b; });
        break;
      default:
        std::memcpy(d, s, static_cast<std::size_t>(w) * sizeof(QRgb));
        break;
    }
  }
  Touched(clipped);
}

namespace {

// What a drawing does to a picture: the pixels it sets, as runs along the rows, and their
// colours. Laid over a picture, it gives what the drawing gives there.
bool g_keepingDrawings = true;

struct KeptDrawing : DrawingCache::Kept {
  struct Run {
    int y = 0, x = 0, length = 0;
    std::size_t colours = 0;  // where its colours start in `colours`
  };
  QRect box;  // where the drawing set pixels
  std::vector<Run> runs;
  std::vector<QRgb> colours;
};

// From the drawing made on a black and on a white picture: a pixel it set has one colour on
// both, a pixel it left shows the two grounds.
std::shared_ptr<KeptDrawing> KeepDrawing(const QImage& dark, const QImage& light) {
  auto kept = std::make_shared<KeptDrawing>();
  for (int y = 0; y < dark.height(); ++y) {
    const QRgb* a = reinterpret_cast<const QRgb*>(dark.constScanLine(y));
    const QRgb* b = reinterpret_cast<const QRgb*>(light.constScanLine(y));
    for (int x = 0; x < dark.width();) {
      if (a[x] != b[x]) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < dark.width() && a[x] == b[x]) ++x;
      kept->runs.push_back({y, start, x - start, kept->colours.size()});
      kept->colours.insert(kept->colours.end(), a + start, a + x);
      kept->box |= QRect(start, y, x - start, 1);
    }
  }
  return kept;
}

// The two pictures a drawing to be kept is made on, on black and on white, kept for the next
// such drawing of the thread. Made afresh at the size of the window for every drawing that
// changed, they cost more than the drawing: megabytes mapped, filled and given back each time.
struct KeepingPictures {
  QImage dark, light;
  bool inUse = false;  // a drawing kept within a drawing being kept makes its own
};
thread_local KeepingPictures t_keepingPictures;

}  // namespace

void ImageCanvas::SetKeepingDrawings(bool keep) { g_keepingDrawings = keep; }

void ImageCanvas::Reuse(QImage&& memory, int width, int height, Color fill) {
  Flush();
  width = std::max(0, width);
  height = std::max(0, height);
  if (memory.width() == width && memory.height() == height && memory.format() == QImage::Format_RGB32)
    image_ = std::move(memory);
  else
    image_ = QImage(width, height, QImage::Format_RGB32);
  image_.fill(ToQRgb(fill));
  uniformKnown_ = true;
  uniform_ = ToQRgb(fill);
  drawn_ = QRect();
}

QImage ImageCanvas::Release() {
  Flush();
  QImage picture(std::move(image_));
  image_ = QImage();
  ForgetUniform();
  return picture;
}

void ImageCanvas::DrawCached(DrawingCache& cache, const std::function<void(Canvas&)>& draw) {
  if (!g_keepingDrawings) {
    draw(*this);
    return;
  }
  // The key measures its texts here, in the fonts the drawing sets: the font it started from
  // is put back before anything is drawn.
  const std::string startName = fontName_;
  const int startSize = fontSize_, startStyle = fontStyle_;
  DrawingKeyCanvas key(*this);
  draw(key);
  SetFontName(startName);
  SetFontSize(startSize);
  SetFontStyle(startStyle);
  if (!key.Keepable() || image_.isNull()) {
    cache.Forget();
    draw(*this);
    return;
  }
  auto* kept = dynamic_cast<KeptDrawing*>(cache.Picture());
  if (!kept || cache.Key() != key.Key()) {
    KeepingPictures& spare = t_keepingPictures;
    const bool reuse = !spare.inUse;
    spare.inUse = true;
    ImageCanvas dark(0, 0), light(0, 0);
    dark.Reuse(reuse ? std::move(spare.dark) : QImage(), Width(), Height(), kColorBlack);
    light.Reuse(reuse ? std::move(spare.light) : QImage(), Width(), Height(), kColorWhite);
    CopyStateTo(dark);
    CopyStateTo(light);
    draw(dark);
    draw(light);
    std::shared_ptr<KeptDrawing> made = KeepDrawing(dark.Image(), light.Image());
    kept = made.get();
    cache.Keep(key.Key(), std::move(made));
    if (reuse) {
      spare.dark = dark.Release();
      spare.light = light.Release();
      spare.inUse = false;
    }
  }
  if (!kept->box.isEmpty()) {
    Flush();
    for (const KeptDrawing::Run& run : kept->runs)
      std::memcpy(reinterpret_cast<QRgb*>(image_.scanLine(run.y)) + run.x, kept->colours.data() + run.colours,
                  static_cast<std::size_t>(run.length) * sizeof(QRgb));
    Touched(kept->box);
  }
  key.CopyStateTo(*this);
}

bool ImageCanvas::SaveBmp(const std::string& path, int language, std::string* error) const {
  return WriteBmp24(Image(), path, language, error);
}

QPainter* ImageCanvas::BeginPainting() {
  if (image_.isNull()) return nullptr;
  if (!painter_) {
    painter_ = std::make_unique<QPainter>(&image_);
    painter_->setRenderHint(QPainter::Antialiasing, false);
    painter_->setRenderHint(QPainter::TextAntialiasing, false);
  }
  return painter_.get();
}

void ImageCanvas::EndPainting(QPainter*) {}

void ImageCanvas::Compose(const QImage& src, int x0, int y0, CopyMode mode) {
  // Pixel by pixel on the RGB values, so OR and AND give exactly the bitwise results.
  ComposeFrom(src.format() == QImage::Format_RGB32 ? src : src.convertToFormat(QImage::Format_RGB32), src.rect(),
              QPoint(x0, y0), mode);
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

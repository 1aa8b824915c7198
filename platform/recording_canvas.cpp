/*
 * Writes drawing calls as text in a fixed form, so code that compares the list depends on the
 * exact commas and names used here. State setters hand the value to the Canvas base and then log
 * it; shapes are only logged. Measuring text and reading a pixel add no line.
 */
#include "platform/recording_canvas.h"

#include <cstdio>

namespace {

// Six digits in the order blue, green, red: pure red, 0x0000FF, gives 0000FF. The mask drops the
// top byte, which could add more digits.
std::string Hex(Color c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%06X", static_cast<unsigned>(c & 0xFFFFFFu));
  return buf;
}

std::string Ints(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) {
    if (!s.empty()) s += ',';
    s += std::to_string(v);
  }
  return s;
}

// A style without a case of its own is logged as Solid, so a new one needs a case to show up.
const char* PenStyleName(PenStyle s) {
  switch (s) {
    case PenStyle::Dash:
      return "Dash";
    case PenStyle::Dot:
      return "Dot";
    default:
      return "Solid";
  }
}

const char* ModeName(CopyMode m) {
  switch (m) {
    case CopyMode::Or:
      return "Or";
    case CopyMode::And:
      return "And";
    default:
      return "Copy";
  }
}

// Characters, not bytes, of a UTF-8 text.
int CharCount(const std::string& text) {
  // Bytes of the form 10xxxxxx continue a character and are skipped: "é" is C3 A9 and counts as
  // one.
  int n = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

void RecordingCanvas::SetPenColor(Color c) {
  Canvas::SetPenColor(c);
  Add("Pen.Color=" + Hex(c));
}
void RecordingCanvas::SetPenWidth(int w) {
  Canvas::SetPenWidth(w);
  Add("Pen.Width=" + std::to_string(penWidth_));
}
void RecordingCanvas::SetPenStyle(PenStyle s) {
  Canvas::SetPenStyle(s);
  Add(std::string("Pen.Style=") + PenStyleName(s));
}
void RecordingCanvas::SetBrushColor(Color c) {
  Canvas::SetBrushColor(c);
  Add("Brush.Color=" + Hex(c));
}
void RecordingCanvas::SetBrushStyle(BrushStyle s) {
  Canvas::SetBrushStyle(s);
  Add(s == BrushStyle::Clear ? "Brush.Style=Clear" : "Brush.Style=Solid");
}
void RecordingCanvas::SetFontName(const std::string& name) {
  Canvas::SetFontName(name);
  Add("Font.Name=" + name);
}
void RecordingCanvas::SetFontSize(int points) {
  Canvas::SetFontSize(points);
  Add("Font.Size=" + std::to_string(points));
}
void RecordingCanvas::SetFontStyle(int bits) {
  Canvas::SetFontStyle(bits);
  Add("Font.Style=" + std::to_string(bits));
}
void RecordingCanvas::SetFontColor(Color c) {
  Canvas::SetFontColor(c);
  Add("Font.Color=" + Hex(c));
}

void RecordingCanvas::MoveTo(int x, int y) {
  Canvas::MoveTo(x, y);
  Add("MoveTo(" + Ints({x, y}) + ")");
}
void RecordingCanvas::LineTo(int x, int y) {
  penPos_ = {x, y};
  Add("LineTo(" + Ints({x, y}) + ")");
}
void RecordingCanvas::Rectangle(int x1, int y1, int x2, int y2) { Add("Rectangle(" + Ints({x1, y1, x2, y2}) + ")"); }
void RecordingCanvas::FillRect(const CanvasRect& r) {
  Add("FillRect(" + Ints({r.left, r.top, r.right, r.bottom}) + ")");
}
void RecordingCanvas::Ellipse(int x1, int y1, int x2, int y2) { Add("Ellipse(" + Ints({x1, y1, x2, y2}) + ")"); }
void RecordingCanvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
  Add("Arc(" + Ints({x1, y1, x2, y2, x3, y3, x4, y4}) + ")");
}
// Commas join a point's coordinates and blanks part the points, as in Polygon(0,0 5,0 5,5); no
// points give Polygon().
void RecordingCanvas::Polygon(const std::vector<CanvasPoint>& points) {
  std::string s = "Polygon(";
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (i) s += ' ';
    s += Ints({points[i].x, points[i].y});
  }
  Add(s + ")");
}
void RecordingCanvas::TextOut(int x, int y, const std::string& text) {
  Add("TextOut(" + Ints({x, y}) + ",\"" + text + "\")");
  // The pen ends right of the text: "abc" at x 10 leaves it at 10 + 3 * 6 = 28, with y as given.
  penPos_ = {x + TextWidth(text), y};
}
int RecordingCanvas::TextWidth(const std::string& text) { return kCharWidth * CharCount(text); }
int RecordingCanvas::TextHeight(const std::string&) { return kLineHeight; }
// The source canvas is neither read nor named, so copies from two canvases with equal rectangles
// and mode log the same line.
void RecordingCanvas::CopyRect(const CanvasRect& d, Canvas&, const CanvasRect& s, CopyMode mode) {
  Add("CopyRect(" + Ints({d.left, d.top, d.right, d.bottom}) + "," + Ints({s.left, s.top, s.right, s.bottom}) + "," +
      ModeName(mode) + ")");
}
// No pixels are stored, so a pixel reads white even after SetPixel.
Color RecordingCanvas::Pixel(int, int) const { return kColorWhite; }
void RecordingCanvas::SetPixel(int x, int y, Color c) { Add("SetPixel(" + Ints({x, y}) + "," + Hex(c) + ")"); }

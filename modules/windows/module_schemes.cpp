#include "modules/windows/module_schemes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "model/pi.h"

namespace {

constexpr Color kMetal = MakeColor(200, 200, 200);
constexpr Color kPiston = MakeColor(170, 190, 215);
constexpr const char* kFont = "Times New Roman";

// Maps the drawing's own design units onto the rectangle: one scale for both axes, the
// drawing centred in the room left over.
class Frame {
 public:
  Frame(Canvas& canvas, const CanvasRect& rect, double width, double height) : c(canvas) {
    scale_ = std::max(0.01, std::min(rect.Width() / width, rect.Height() / height));
    x0_ = rect.left + (rect.Width() - width * scale_) / 2;
    y0_ = rect.top + (rect.Height() - height * scale_) / 2;
  }
  int X(double x) const { return static_cast<int>(std::lround(x0_ + x * scale_)); }
  int Y(double y) const { return static_cast<int>(std::lround(y0_ + y * scale_)); }
  int Len(double d) const { return std::max(1, static_cast<int>(std::lround(d * scale_))); }

  void Line(double x1, double y1, double x2, double y2) {
    c.MoveTo(X(x1), Y(y1));
    c.LineTo(X(x2), Y(y2));
  }
  void Box(double x1, double y1, double x2, double y2, Color fill) {
    c.SetBrushStyle(BrushStyle::Solid);
    c.SetBrushColor(fill);
    c.Rectangle(X(x1), Y(y1), X(x2) + 1, Y(y2) + 1);
  }
  // A joint or bearing: a small circle, hollow (white) inside.
  void Joint(double x, double y, double r) {
    c.SetBrushStyle(BrushStyle::Solid);
    c.SetBrushColor(kColorWhite);
    const int cx = X(x), cy = Y(y), pr = Len(r);
    c.Ellipse(cx - pr, cy - pr, cx + pr + 1, cy + pr + 1);
  }
  // A filled arrow head at (x, y) pointing along (dx, dy).
  void Head(double x, double y, double dx, double dy, double size = 6) {
    const double n = std::hypot(dx, dy);
    if (n == 0) return;
    dx /= n;
    dy /= n;
    const double bx = x - dx * size, by = y - dy * size;
    c.SetBrushStyle(BrushStyle::Solid);
    c.SetBrushColor(c.PenColor());
    c.Polygon(
        {{X(x), Y(y)}, {X(bx - dy * size / 3), Y(by + dx * size / 3)}, {X(bx + dy * size / 3), Y(by - dx * size / 3)}});
  }
  // A dimension line with arrow heads at both ends.
  void Dimension(double x1, double y1, double x2, double y2) {
    Line(x1, y1, x2, y2);
    Head(x1, y1, x1 - x2, y1 - y2);
    Head(x2, y2, x2 - x1, y2 - y1);
  }
  // A zigzag spring from (x, y1) down to (x, y2), straight leads at both ends.
  void Spring(double x, double y1, double y2, double halfWidth = 6) {
    const double lead = (y2 - y1) * 0.15;
    const int turns = 6;
    const double step = (y2 - y1 - 2 * lead) / turns;
    c.MoveTo(X(x), Y(y1));
    c.LineTo(X(x), Y(y1 + lead));
    for (int i = 0; i < turns; ++i) {
      c.LineTo(X(x + (i % 2 == 0 ? halfWidth : -halfWidth)), Y(y1 + lead + step * (i + 0.5)));
    }
    c.LineTo(X(x), Y(y2 - lead));
    c.LineTo(X(x), Y(y2));
  }
  // A dashpot from (x, y1) down to (x, y2): a cup open upwards and a plunger coming into it.
  void Dashpot(double x, double y1, double y2, double halfWidth = 7) {
    const double mid = (y1 + y2) / 2;
    Line(x, y1, x, mid - 2);
    Line(x - halfWidth + 2, mid - 2, x + halfWidth - 2, mid - 2);
    Line(x - halfWidth, mid - 8, x - halfWidth, mid + 6);
    Line(x + halfWidth, mid - 8, x + halfWidth, mid + 6);
    Line(x - halfWidth, mid + 6, x + halfWidth, mid + 6);
    Line(x, mid + 6, x, y2);
  }
  // The ground: a line with short slanted hatches below it.
  void Ground(double x1, double x2, double y) {
    Line(x1, y, x2, y);
    for (double x = x1 + 4; x <= x2; x += 6) Line(x, y, x - 5, y + 6);
  }
  // Text centred on (x, y), in pixels of the given point size.
  void Text(double x, double y, const std::string& text, int points = 9, int style = 0) {
    c.SetBrushStyle(BrushStyle::Clear);
    c.SetFontName(kFont);
    c.SetFontSize(points);
    c.SetFontStyle(style);
    c.TextOut(X(x) - c.TextWidth(text) / 2, Y(y) - c.TextHeight(text) / 2, text);
  }
  // An italic symbol with its subscript, the pair centred on (x, y).
  void Symbol(double x, double y, const std::string& symbol, const std::string& subscript) {
    DrawSchemeSymbol(c, {X(x) - 20, Y(y) - 10, X(x) + 20, Y(y) + 10}, symbol, subscript);
  }

  Canvas& c;

 private:
  double scale_ = 1;
  double x0_ = 0;
  double y0_ = 0;
};

void ResetPen(Canvas& c, int width = 1) {
  c.SetPenColor(kColorBlack);
  c.SetPenStyle(PenStyle::Solid);
  c.SetPenWidth(width);
}

// One column of the rotor-damper model centred on x; withDamperMass draws the damper's moving
// mass and its clearance δ (the three-mass model).
void DrawRotorColumn(Frame& f, double x, bool withDamperMass, const std::string& caption) {
  Canvas& c = f.c;
  ResetPen(c);
  f.Text(x, 10, caption, 10);
  // The rotor: a disc on its shaft centre.
  f.Joint(x, 46, 16);
  f.Line(x - 5, 46, x + 5, 46);
  f.Line(x, 41, x, 51);
  f.Symbol(x + 32, 46, "m", "р");
  // The radial bearing's spring.
  f.Spring(x, 62, 104);
  f.Symbol(x - 22, 84, "c", "п");
  double top = 104;
  if (withDamperMass) {
    f.Box(x - 22, 104, x + 22, 124, kMetal);
    f.Symbol(x, 114, "m", "д");
    // The clearance between the damper's moving sleeve and the stator, to a stop on the housing.
    f.Box(x + 52, 96, x + 56, 170, kMetal);
    f.Line(x + 22, 103, x + 22, 90);
    f.Dimension(x + 22, 94, x + 52, 94);
    f.Text(x + 37, 84, "δ", 10, kFontItalic);
    top = 124;
  } else {
    f.Line(x - 16, top, x + 16, top);
  }
  // The damper: its elastic element and its dashpot side by side.
  f.Line(x, top, x, top + 8);
  f.Line(x - 14, top + 8, x + 14, top + 8);
  f.Spring(x - 14, top + 8, 162, 5);
  f.Dashpot(x + 14, top + 8, 162, 6);
  f.Line(x - 14, 162, x + 14, 162);
  f.Line(x, 162, x, 170);
  f.Symbol(x - 34, (top + 170) / 2, "c", "д");
  f.Symbol(x + 34, (top + 170) / 2, "b", "д");
  // The housing on its elastic suspension to the ground.
  f.Box(x - 60, 170, x + 60, 198, kMetal);
  f.Symbol(x, 184, "m", "к");
  f.Spring(x, 198, 246);
  f.Symbol(x + 22, 222, "c", "к");
  f.Ground(x - 30, x + 30, 246);
}

}  // namespace

void DrawSchemeSymbol(Canvas& canvas, const CanvasRect& rect, const std::string& symbol, const std::string& subscript) {
  canvas.SetBrushStyle(BrushStyle::Clear);
  canvas.SetFontColor(kColorBlack);
  canvas.SetFontName(kFont);
  canvas.SetFontStyle(kFontItalic);
  canvas.SetFontSize(11);
  const int w1 = canvas.TextWidth(symbol), h1 = canvas.TextHeight(symbol);
  canvas.SetFontStyle(0);
  canvas.SetFontSize(8);
  const int w2 = subscript.empty() ? 0 : canvas.TextWidth(subscript) + 1;
  const int h2 = subscript.empty() ? 0 : canvas.TextHeight(subscript);
  const int x = rect.left + (rect.Width() - w1 - w2) / 2;
  const int y = rect.top + (rect.Height() - h1) / 2;
  if (!subscript.empty()) canvas.TextOut(x + w1 + 1, std::min(y + h1 - h2 / 2 - 1, rect.bottom - h2), subscript);
  canvas.SetFontStyle(kFontItalic);
  canvas.SetFontSize(11);
  canvas.TextOut(x, y, symbol);
}

void DrawCompressorScheme(Canvas& canvas, const CanvasRect& rect) {
  Frame f(canvas, rect, 300, 200);
  Canvas& c = canvas;
  ResetPen(c);
  c.SetFontColor(kColorBlack);

  // Crank-slider geometry: bearing O, crank radius r, rod length l, cylinder axis through O.
  constexpr double ox = 42, oy = 112, r = 30, l = 100, phi = 120 * kDegree;
  const double ax = ox + r * std::cos(phi), ay = oy - r * std::sin(phi);
  const double bx = ax + std::sqrt(l * l - (oy - ay) * (oy - ay));
  constexpr double pinToFace = 28, bore = 60, top = oy - bore / 2, bottom = oy + bore / 2;
  constexpr double tdc = ox + r + l + pinToFace, bdc = ox - r + l + pinToFace, head = tdc + 16;

  // Cylinder axis.
  c.SetPenStyle(PenStyle::Dash);
  f.Line(ox - 22, oy, head + 50, oy);
  ResetPen(c);
  // Cylinder walls and head, the suction and delivery passages through the head.
  f.Box(bdc - 58, top - 8, head, top, kMetal);
  f.Box(bdc - 58, bottom, head, bottom + 8, kMetal);
  f.Box(head, top - 8, head + 12, bottom + 8, kMetal);
  const double suction = top + 14, delivery = bottom - 14;
  for (double py : {suction, delivery}) {
    c.SetPenColor(kColorWhite);
    f.Box(head, py - 5, head + 12, py + 5, kColorWhite);
    ResetPen(c);
    f.Line(head, py - 5, head + 40, py - 5);
    f.Line(head, py + 5, head + 40, py + 5);
  }
  // Valve plates: the suction valve opens into the cylinder, the delivery valve out of it.
  ResetPen(c, 3);
  f.Line(head - 2, suction - 7, head - 2, suction + 7);
  f.Line(head + 14, delivery - 7, head + 14, delivery + 7);
  ResetPen(c);
  f.Line(head + 46, suction, head + 28, suction);
  f.Head(head + 22, suction, -1, 0);
  f.Line(head + 22, delivery, head + 40, delivery);
  f.Head(head + 46, delivery, 1, 0);
  f.Text(head + 34, suction - 16, "вс.", 8);
  f.Text(head + 34, delivery + 16, "нагн.", 8);

  // The piston, drawn at mid stroke, with its pin.
  f.Box(bx - 12, top + 1, bx + pinToFace, bottom - 1, kPiston);
  // Connecting rod and crank, the crank bearing on its support.
  ResetPen(c, 3);
  f.Line(ax, ay, bx, oy);
  f.Line(ox, oy, ax, ay);
  ResetPen(c);
  f.Joint(bx, oy, 4);
  f.Joint(ax, ay, 4);
  c.SetBrushColor(kColorWhite);
  c.Polygon({{f.X(ox), f.Y(oy)}, {f.X(ox - 10), f.Y(oy + 18)}, {f.X(ox + 10), f.Y(oy + 18)}});
  f.Ground(ox - 16, ox + 16, oy + 18);
  f.Joint(ox, oy, 5);
  // The crank's turning: an arc with an arrow around the bearing.
  const int rr = f.Len(r + 10);
  c.Arc(f.X(ox) - rr, f.Y(oy) - rr, f.X(ox) + rr, f.Y(oy) + rr, f.X(ox + 1), f.Y(oy - 1), f.X(ox - 1), f.Y(oy - 1));
  f.Head(ox - (r + 10) * std::cos(kPi / 4), oy - (r + 10) * std::sin(kPi / 4) + 0.5, -1, 1);

  // The dead centres: where the piston face stands at the ends of its stroke.
  c.SetPenStyle(PenStyle::Dash);
  f.Line(tdc, top - 20, tdc, bottom + 26);
  f.Line(bdc, top - 20, bdc, bottom + 26);
  ResetPen(c);
  f.Text(tdc, top - 28, "ВМТ", 9);
  f.Text(bdc, top - 28, "НМТ", 9);
  f.Dimension(bdc, bottom + 20, tdc, bottom + 20);
  f.Text((bdc + tdc) / 2, bottom + 32, "S", 10, kFontItalic);
  // The bore, across the gas space between the piston and the head.
  const double dx = (bx + pinToFace + tdc) / 2 + 4;
  f.Dimension(dx, top, dx, bottom);
  f.Text(dx + 9, oy - 12, "D", 10, kFontItalic);
}

void DrawRotorDamperScheme(Canvas& canvas, const CanvasRect& rect) {
  Frame f(canvas, rect, 300, 256);
  canvas.SetFontColor(kColorBlack);
  DrawRotorColumn(f, 78, false, "(а)");
  DrawRotorColumn(f, 210, true, "(б)");
}

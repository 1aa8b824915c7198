/*
 * Draws tool-button pictures from a table that maps a command name to a function painting with a
 * few stroke helpers. The name is looked up first, then the canvas is filled with the transparent
 * key colour, and the picture's function draws over it through a Pen. Coordinates are literal
 * pixels for the 24 x 16 size and are not scaled to the canvas. The helpers set the pen and brush
 * values they need and do not restore them, so a picture that calls the canvas directly has to set
 * its own.
 */
#include "shell/calc/button_pictures.h"

#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include "model/pi.h"

namespace {

constexpr Color kInk = MakeColor(0, 0, 0);
constexpr Color kBlue = MakeColor(0, 64, 192);
constexpr Color kRed = MakeColor(200, 0, 0);
constexpr Color kGreen = MakeColor(0, 128, 0);
constexpr Color kYellow = MakeColor(240, 200, 40);
constexpr Color kGrey = MakeColor(128, 128, 128);
constexpr Color kWhite = MakeColor(255, 255, 255);

// A few strokes on the picture.
struct Pen {
  // Borrowed, not owned: the canvas must outlive the Pen.
  Canvas& c;
  void Line(int x1, int y1, int x2, int y2, Color color, int width = 1) {
    c.SetPenStyle(PenStyle::Solid);
    c.SetPenColor(color);
    c.SetPenWidth(width);
    c.MoveTo(x1, y1);
    c.LineTo(x2, y2);
  }
  void Box(int x1, int y1, int x2, int y2, Color outline, Color fill) {
    c.SetPenStyle(PenStyle::Solid);
    c.SetPenWidth(1);
    c.SetPenColor(outline);
    c.SetBrushStyle(BrushStyle::Solid);
    c.SetBrushColor(fill);
    c.Rectangle(x1, y1, x2, y2);
  }
  // The extra 1 makes the box 2r + 1 wide, an odd size with pixel cx in its middle: centre 12, 8
  // and radius 7 give 5, 1 to 20, 16.
  void Ring(int cx, int cy, int r, Color outline, Color fill) {
    c.SetPenStyle(PenStyle::Solid);
    c.SetPenWidth(1);
    c.SetPenColor(outline);
    c.SetBrushStyle(BrushStyle::Solid);
    c.SetBrushColor(fill);
    c.Ellipse(cx - r, cy - r, cx + r + 1, cy + r + 1);
  }
  void Shape(std::vector<CanvasPoint> points, Color outline, Color fill) {
    c.SetPenStyle(PenStyle::Solid);
    c.SetPenWidth(1);
    c.SetPenColor(outline);
    c.SetBrushStyle(BrushStyle::Solid);
    c.SetBrushColor(fill);
    c.Polygon(points);
  }
  // The head is two strokes of 5 pixels running back from the tip, turned 0.5 radian (about 29
  // degrees) to either side of the shaft. For 8, 8 to 15, 8 the angle is 0, so the strokes end at
  // 11, 10 and 11, 6. atan2 keeps the quadrant and copes with a vertical shaft.
  void Arrow(int x1, int y1, int x2, int y2, Color color) {
    Line(x1, y1, x2, y2, color, 2);
    const double a = std::atan2(y2 - y1, x2 - x1);
    for (double side : {-0.5, 0.5}) {
      const int hx = x2 - static_cast<int>(std::lround(5 * std::cos(a + side)));
      const int hy = y2 - static_cast<int>(std::lround(5 * std::sin(a + side)));
      Line(x2, y2, hx, hy, color, 2);
    }
  }
  // A curve through the points, as joined segments.
  void Curve(std::vector<CanvasPoint> points, Color color, int width = 2) {
    // Starting at 1 means that an empty list or a single point draws nothing.
    for (std::size_t i = 1; i < points.size(); ++i)
      Line(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y, color, width);
  }
  // The axes meet at 3, 14; the curves drawn over them start at x = 4, just right of the vertical
  // one.
  void Axes() {
    Line(3, 1, 3, 14, kInk);
    Line(3, 14, 22, 14, kInk);
  }
};

void Folder(Pen& p, bool open) {
  p.Shape({{2, 4}, {8, 4}, {10, 6}, {20, 6}, {20, 14}, {2, 14}}, kInk, kYellow);
  // The flap is painted after the body so that it covers the body's lower part.
  if (open) p.Shape({{5, 8}, {23, 8}, {20, 14}, {2, 14}}, kInk, MakeColor(250, 225, 110));
}

// Ten corners, 36 degrees apart, alternate between the full radius and 0.45 of it. The start at
// -90 degrees puts a tip on top, because y grows downwards: centre 12, 8 with radius 7 gives 12, 1
// first and then the inner corner 14, 5.
void Star(Pen& p, int cx, int cy, int r, Color fill) {
  std::vector<CanvasPoint> pts;
  for (int i = 0; i < 10; ++i) {
    const double a = -kPi / 2 + i * kPi / 5;
    const double rr = i % 2 == 0 ? r : r * 0.45;
    pts.push_back(
        {cx + static_cast<int>(std::lround(rr * std::cos(a))), cy + static_cast<int>(std::lround(rr * std::sin(a)))});
  }
  p.Shape(pts, kInk, fill);
}

// The four-bar: frame pivots, crank, coupler and rocker.
void Linkage(Pen& p) {
  p.Line(4, 13, 9, 5, kBlue, 2);
  p.Line(9, 5, 19, 3, kBlue, 2);
  p.Line(19, 3, 19, 13, kBlue, 2);
  p.Line(1, 15, 23, 15, kInk);
  // The pivots come last so that their white discs lie over the bar ends at 4, 13 and 19, 13.
  for (int x : {4, 19}) p.Ring(x, 13, 1, kInk, kWhite);
}

// The table is built on the first call and kept, so later calls only pay for the lookup. Keys are
// compared exactly, case included.
const std::map<std::string, std::function<void(Pen&)>>& Pictures() {
  static const std::map<std::string, std::function<void(Pen&)>> pictures = {
      {"Create_Model",
       [](Pen& p) {
         p.Box(5, 1, 17, 15, kInk, kWhite);
         Star(p, 17, 4, 4, kYellow);
       }},
      {"Open_Model1", [](Pen& p) { Folder(p, true); }},
      {"Favorite_Models", [](Pen& p) { Star(p, 12, 8, 7, kYellow); }},
      {"Save_Model",
       [](Pen& p) {
         p.Box(5, 1, 19, 15, kInk, kBlue);
         p.Box(8, 1, 16, 6, kInk, kWhite);
         p.Box(8, 10, 16, 15, kInk, kGrey);
       }},
      {"Arg_Model",
       [](Pen& p) {
         p.Axes();
         p.Curve({{4, 13}, {8, 9}, {13, 8}, {17, 4}, {22, 2}}, kRed);
       }},
      {"Time_Model",
       [](Pen& p) {
         p.Ring(12, 8, 7, kInk, kWhite);
         p.Line(12, 8, 12, 3, kInk, 2);
         p.Line(12, 8, 16, 10, kInk, 2);
       }},
      {"Kin_Model", [](Pen& p) { Linkage(p); }},
      {"Point_s",
       [](Pen& p) {
         for (CanvasPoint q : {CanvasPoint{5, 11}, CanvasPoint{11, 4}, CanvasPoint{18, 9}})
           p.Ring(q.x, q.y, 2, kInk, kRed);
       }},
      {"Mass_Mod",
       [](Pen& p) {
         p.Shape({{7, 5}, {17, 5}, {20, 15}, {4, 15}}, kInk, kGrey);
         p.Ring(12, 3, 2, kInk, kWhite);
       }},
      {"Force_Mod1", [](Pen& p) { p.Arrow(3, 13, 20, 3, kRed); }},
      {"Moment_Model",
       [](Pen& p) {
         // Arc goes straight to the canvas, so the colour and width that Line would set are set
         // here first. The box is centred on 12, 9, which puts one end of the arc due right and
         // the other straight above at 12, 2, where the two head strokes start.
         p.c.SetPenColor(kRed);
         p.c.SetPenWidth(2);
         p.c.Arc(4, 2, 20, 16, 20, 9, 12, 2);
         p.Line(12, 2, 16, 0, kRed, 2);
         p.Line(12, 2, 15, 6, kRed, 2);
         p.Ring(12, 9, 1, kInk, kInk);
       }},
      {"Discreetly",
       [](Pen& p) {
         p.Curve({{2, 14}, {8, 14}, {8, 9}, {14, 9}, {14, 4}, {20, 4}}, kBlue);
       }},
      {"Period",
       [](Pen& p) {
         p.Ring(12, 8, 6, kBlue, kWhite);
         p.Arrow(17, 4, 18, 8, kBlue);
       }},
      {"Continuously",
       [](Pen& p) {
         p.Ring(7, 8, 5, kBlue, kWhite);
         p.Ring(17, 8, 5, kBlue, kWhite);
         p.Arrow(20, 4, 21, 8, kBlue);
       }},
      {"SB_Exit",
       [](Pen& p) {
         p.Box(6, 1, 16, 15, kInk, MakeColor(150, 90, 40));
         p.Ring(14, 8, 1, kInk, kYellow);
         p.Arrow(14, 8, 23, 8, kRed);
       }},
      {"StrVM1",
       [](Pen& p) {
         p.Box(1, 5, 8, 12, kInk, kWhite);
         p.Box(16, 5, 23, 12, kInk, kWhite);
         p.Arrow(8, 8, 15, 8, kBlue);
       }},
      {"Plan_pol0",
       [](Pen& p) {
         Linkage(p);
         p.Line(4, 13, 7, 3, kGrey);
       }},
      {"Zav_par0",
       [](Pen& p) {
         p.Axes();
         p.Curve({{4, 10}, {7, 4}, {10, 3}, {13, 7}, {16, 12}, {19, 12}, {22, 7}}, kBlue);
       }},
      {"Sum_par0",
       [](Pen& p) {
         p.Axes();
         p.Curve({{4, 12}, {10, 9}, {16, 10}, {22, 6}}, kBlue);
         p.Curve({{4, 8}, {10, 5}, {16, 6}, {22, 2}}, kRed);
       }},
      {"Raz_angle0",
       [](Pen& p) {
         p.Line(3, 14, 22, 14, kInk, 2);
         p.Line(3, 14, 18, 2, kInk, 2);
         p.c.SetPenColor(kRed);
         p.c.SetPenWidth(1);
         // The box passes the left edge because an arc is given by its whole ellipse, here centred
         // on 4, 14 beside the corner of the angle. The point 13, 14 lies on the level side and
         // 10, 8 close to the slanted one.
         p.c.Arc(-5, 6, 13, 22, 13, 14, 10, 8);
       }},
      {"Z_v0",
       [](Pen& p) {
         p.Axes();
         p.Curve({{4, 12}, {9, 11}, {14, 8}, {18, 4}, {22, 1}}, kBlue);
         p.Line(9, 13, 21, 3, kRed);
       }},
      {"Din_1",
       [](Pen& p) {
         p.Ring(8, 10, 4, kInk, kGrey);
         p.Arrow(12, 10, 22, 2, kRed);
       }},
      {"KinSt",
       [](Pen& p) {
         p.Ring(12, 8, 6, kGreen, kWhite);
         p.Arrow(12, 8, 17, 4, kRed);
         p.Arrow(12, 8, 7, 12, kBlue);
       }},
      {"Din_2",
       [](Pen& p) {
         p.Axes();
         p.Curve({{4, 8}, {7, 3}, {10, 12}, {13, 4}, {16, 10}, {19, 6}, {22, 8}}, kRed);
       }},
      {"Reak_kp0",
       [](Pen& p) {
         p.Line(2, 12, 12, 8, kBlue, 2);
         p.Line(12, 8, 22, 12, kBlue, 2);
         p.Ring(12, 8, 2, kInk, kWhite);
         p.Arrow(12, 8, 12, 0, kRed);
       }},
      {"Analyz_Par1",
       [](Pen& p) {
         p.Axes();
         p.Box(6, 8, 10, 14, kInk, kBlue);
         p.Box(11, 4, 15, 14, kInk, kRed);
         p.Box(16, 10, 20, 14, kInk, kGreen);
       }},
      {"Synthesis_Par1",
       [](Pen& p) {
         p.Ring(12, 8, 6, kInk, kGrey);
         p.Ring(12, 8, 2, kInk, kWhite);
         // Eight teeth 45 degrees apart, each a stroke from the rim at radius 6 out to radius 8.
         // At k = 1 it runs from 16, 12 to 18, 14, since 4.24 rounds to 4 and 5.66 to 6.
         for (int k = 0; k < 8; ++k) {
           const double a = k * kPi / 4;
           p.Line(12 + static_cast<int>(std::lround(6 * std::cos(a))),
                  8 + static_cast<int>(std::lround(6 * std::sin(a))),
                  12 + static_cast<int>(std::lround(8 * std::cos(a))),
                  8 + static_cast<int>(std::lround(8 * std::sin(a))), kInk, 2);
         }
       }},
      {"Prn_date0",
       [](Pen& p) {
         p.Box(7, 1, 17, 6, kInk, kWhite);
         p.Box(3, 6, 21, 12, kInk, kGrey);
         // Drawn after the grey body so that this sheet, which starts at y = 10, covers the body's
         // lowest rows.
         p.Box(7, 10, 17, 15, kInk, kWhite);
       }},
  };
  return pictures;
}

}  // namespace

bool DrawButtonPicture(const std::string& name, Canvas& canvas) {
  const auto& pictures = Pictures();
  const auto it = pictures.find(name);
  if (it == pictures.end()) return false;
  // Pen and brush both take the key colour, so the rectangle's outline becomes transparent as well
  // as its inside. The fill has to precede the picture, which it would otherwise erase.
  canvas.SetPenColor(kButtonPictureKey);
  canvas.SetBrushColor(kButtonPictureKey);
  canvas.SetBrushStyle(BrushStyle::Solid);
  canvas.Rectangle(0, 0, canvas.Width(), canvas.Height());
  Pen pen{canvas};
  it->second(pen);
  return true;
}

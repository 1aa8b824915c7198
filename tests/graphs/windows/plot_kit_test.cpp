// The plotting kit: the palette, the tick step, the grid and tick labels of an axis pair, the
// drawing of a curve's point in its view styles, the lines of figures, and the marker box on
// real pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "graphs/calc/plot_kit.h"
#include "model/units.h"
#include "platform/image_canvas.h"
#include "platform/recording_canvas.h"
#include "tests/support/recording_calls.h"

namespace {

using velt_test::Calls;
using velt_test::CallsStarting;
using velt_test::Strokes;

TEST(NextPaletteColor, SeventeenColorsInOrderThenBlackAgain) {
  const Color expected[17] = {0x000000, 0x008000, 0xFF0000, 0x000080, 0xFFFF00, 0x0000FF, 0x808080, 0x00FFFF, 0x800080,
                              0xC0C0C0, 0x00FF00, 0x808000, 0x800000, 0xFF00FF, 0xC0C0C0, 0x008080, 0x808080};
  int counter = 0;
  for (int i = 0; i < 17; ++i) EXPECT_EQ(NextPaletteColor(counter), expected[i]) << i;
  EXPECT_EQ(counter, 0);
  EXPECT_EQ(NextPaletteColor(counter), 0x000000u);
  EXPECT_EQ(counter, 1);
}

TEST(NiceTickStep, AHandfulOfTicksOverTheSpan) {
  struct Case {
    double span, step;
  };
  for (const Case c : {Case{5, 1}, Case{37, 4}, Case{91, 10}, Case{0.5, 0.02}, Case{0.15, 0.016}, Case{1e-8, -1},
                       Case{0, -1}, Case{-3, -1}})
    EXPECT_NEAR(NiceTickStep(c.span), c.step, 1e-12) << c.span;
}

TEST(RoundAxisRange, EndsMoveOutwardToWholeTickSteps) {
  struct Case {
    double min, max, wantMin, wantMax;
  };
  for (const Case c :
       {Case{3.3, 7.7, 3, 8}, Case{-3.3, 7.7, -4, 8}, Case{0, 10, 0, 10}, Case{-0.37, -0.22, -0.376, -0.208},
        // A constant range has the step -1 and comes out reversed by half a unit.
        Case{3.3, 3.3, 3.5, 3}}) {
    double lo = c.min, hi = c.max;
    const double span = RoundAxisRange(lo, hi);
    EXPECT_NEAR(lo, c.wantMin, 1e-12) << c.min << ".." << c.max;
    EXPECT_NEAR(hi, c.wantMax, 1e-12) << c.min << ".." << c.max;
    EXPECT_DOUBLE_EQ(span, hi - lo);
  }
}

// X 0..10 at 10 px per unit from x 100 to 200, Y 0..5 at 20 px per unit from y 300 up to 200,
// the origin at (100, 300).
AxisLayout TenByFive(double xMin = 0) {
  return {.origin = {100, 300},
          .zero = {100, 300},
          .left = 100,
          .right = 200,
          .bottom = 300,
          .top = 200,
          .x = {xMin, 10, 10, 10},
          .y = {0, 5, 5, 20}};
}

void Axes(int code, RecordingCanvas& c) { DrawAxis(code, TenByFive(), c); }

// The axes of a curve fitted as the frame fits them: X from xMin to xMax and Y from yMin to
// yMax at `scale` px per unit on both, the X range starting at xL and the Y range at yB.
AxisLayout FittedAxes(double xMin, double xMax, double yMin, double yMax, double scale, int xL, int yB) {
  const int xR = xL + static_cast<int>((xMax - xMin) * scale), yT = yB - static_cast<int>((yMax - yMin) * scale);
  const double ox = xMax <= 0 ? xR : xMin >= 0 ? xL : xR - xMax * scale;
  const double oy = yMax <= 0 ? yT : yMin >= 0 ? yB : yT + yMax * scale;
  const double offX = xMax <= 0 ? -xMax : xMin >= 0 ? -xMin : 0, offY = yMax <= 0 ? -yMax : yMin >= 0 ? -yMin : 0;
  return {.origin = {static_cast<int>(ox), static_cast<int>(oy)},
          .zero = {static_cast<int>(offX * scale + ox), static_cast<int>(oy - offY * scale)},
          .left = xL,
          .right = xR,
          .bottom = yB,
          .top = yT,
          .x = {xMin, xMax, xMax - xMin, scale},
          .y = {yMin, yMax, yMax - yMin, scale}};
}

// A text the recording canvas was given, as the box its characters cover (the blanks that
// pad it left out).
struct TextBox {
  int left = 0, top = 0, right = 0, bottom = 0;
  std::string text;
};
std::vector<TextBox> TextBoxes(const RecordingCanvas& c) {
  std::vector<TextBox> out;
  for (const std::string& call : CallsStarting(c, "TextOut(")) {
    int x = 0, y = 0;
    EXPECT_EQ(std::sscanf(call.c_str(), "TextOut(%d,%d,", &x, &y), 2) << call;
    const std::size_t quote = call.find('"');
    const std::string text = call.substr(quote + 1, call.size() - quote - 3);
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) continue;
    const std::string trimmed = text.substr(first, text.find_last_not_of(' ') - first + 1);
    RecordingCanvas metrics;
    const int left = x + metrics.TextWidth(text.substr(0, first));
    out.push_back({left, y, left + metrics.TextWidth(trimmed), y + RecordingCanvas::kLineHeight, trimmed});
  }
  return out;
}
bool Overlap(const TextBox& a, const TextBox& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

TEST(DrawAxis, GridAndTickLabelsOnlyForTheGridCodes) {
  RecordingCanvas none;
  Axes(0, none);
  EXPECT_TRUE(none.Calls().empty());
  RecordingCanvas axesOnly;
  Axes(4, axesOnly);
  EXPECT_EQ(axesOnly.Calls(), (Calls{"Pen.Style=Dash", "Pen.Width=1"}));

  RecordingCanvas grid;
  Axes(5, grid);
  const Calls& calls = grid.Calls();
  // Vertical lines at x 110 .. 190, horizontal ones at y 280 .. 220; the ends carry the range.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "LineTo(110,200)"), 1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "LineTo(190,200)"), 1);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "LineTo(200,200)"), 0);
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "LineTo(200,220)"), 1);
  const Calls texts = CallsStarting(grid, "TextOut");
  // No label for an X minimum of 0; the X tick 1's label would touch the Y minimum's "0" at
  // the corner (the recording canvas's blanks are as wide as its digits) and gives way to it.
  // The X ticks lie 10 px apart and their one-digit labels are 6 px wide: every other label
  // gives way, to keep a digit's width between two labels (2, 4, 6, 8).
  ASSERT_EQ(texts.size(), 4u + 4u + 3u);
  EXPECT_EQ(texts[0], "TextOut(116,306,\"2         \")");
  EXPECT_EQ(texts[1], "TextOut(136,306,\"4         \")");
  EXPECT_EQ(texts[3], "TextOut(176,306,\"8         \")");
  EXPECT_EQ(texts[4], "TextOut(46,282,\"         1\")");
  EXPECT_EQ(texts[8], "TextOut(196,306,\"10        \")");
  EXPECT_EQ(texts[9], "TextOut(46,302,\"         0\")");
  EXPECT_EQ(texts[10], "TextOut(46,202,\"         5\")");
  // Negative values get their own ticks when the range crosses zero.
  RecordingCanvas both;
  DrawAxis(3,
           {.origin = {150, 250},
            .zero = {150, 250},
            .left = 100,
            .right = 200,
            .bottom = 300,
            .top = 200,
            .x = {-5, 5, 10, 10},
            .y = {-2, 2, 4, 25}},
           both);
  bool minus = false;
  for (const std::string& s : both.Calls()) minus |= s == "TextOut(136,256,\"-1        \")";
  EXPECT_TRUE(minus);
}

// Every label of an axis pair lies clear of every other, of its own axis and of the other,
// wherever the axes cross: the tick labels give way to the range's end labels and to each
// other, and an X end label at the corner moves past the Y one. The range's ends are always
// written (the X minimum away from zero), and every label lies inside the canvas.
TEST(DrawAxis, NoLabelLiesOverAnotherOfEitherAxis) {
  struct Case {
    const char* name;
    AxisLayout axes;
  };
  const Case cases[] = {
      {"a point's trajectory: X axis along the bottom, Y axis inside",
       FittedAxes(-0.073992, 0.1127, 0.056126, 0.24931, 2000, 100, 450)},
      {"both ranges away from zero: the axes cross at the corner",
       FittedAxes(0.1613, 0.391, 0.24377, 0.33116, 1900, 100, 300)},
      {"X axis along the top", FittedAxes(0, 10, -5, -1, 40, 100, 450)},
      {"Y axis at the right", FittedAxes(-10, -2, 1, 5, 40, 100, 450)},
      {"both ranges across zero", FittedAxes(-5, 5, -2, 2, 40, 100, 450)},
      {"a range of small values", FittedAxes(-0.00012346, 0.00045, 0.0001, 0.0005, 1e6, 100, 450)},
  };
  for (const Case& c : cases) {
    RecordingCanvas canvas(800, 600);
    DrawAxis(3, c.axes, canvas);
    const std::vector<TextBox> boxes = TextBoxes(canvas);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      EXPECT_TRUE(boxes[i].left >= 0 && boxes[i].right <= canvas.Width() && boxes[i].top >= 0 &&
                  boxes[i].bottom <= canvas.Height())
          << c.name << ": " << boxes[i].text << " outside the canvas";
      for (std::size_t j = i + 1; j < boxes.size(); ++j)
        EXPECT_FALSE(Overlap(boxes[i], boxes[j]))
            << c.name << ": " << boxes[i].text << " at " << boxes[i].left << "," << boxes[i].top << " and "
            << boxes[j].text << " at " << boxes[j].left << "," << boxes[j].top;
    }
    const auto written = [&](double value) {
      const std::string text = FormatTickLabel(value, 0, 5, true);
      return std::any_of(boxes.begin(), boxes.end(), [&](const TextBox& b) { return b.text == text; });
    };
    if (std::fabs(c.axes.x.min) > 0.001) {
      EXPECT_TRUE(written(c.axes.x.min)) << c.name;
    }
    EXPECT_TRUE(written(c.axes.x.max)) << c.name;
    EXPECT_TRUE(written(c.axes.y.min)) << c.name;
    EXPECT_TRUE(written(c.axes.y.max)) << c.name;
    EXPECT_GT(boxes.size(), 6u) << c.name;  // and tick labels besides them
  }
}

// Labels side by side keep at least a digit's width between them, so that two numbers never
// read as one: the X range of a crank-slider point (from 0.074714 m) against its ticks every
// 0.02 m, at every scale the chart may fit it to. The range's ends are always written.
TEST(DrawAxis, LabelsSideBySideKeepADigitApart) {
  int drawings = 0;
  for (double scale = 1000; scale <= 3000; scale += 7) {
    RecordingCanvas canvas(1000, 600);
    DrawAxis(3, FittedAxes(0.074714, 0.27471, -0.04, 0.06, scale, 100, 450), canvas);
    const std::vector<TextBox> boxes = TextBoxes(canvas);
    ASSERT_TRUE(std::any_of(boxes.begin(), boxes.end(), [](const TextBox& b) { return b.text == "0.074714"; }))
        << scale;
    for (std::size_t i = 0; i < boxes.size(); ++i)
      for (std::size_t j = i + 1; j < boxes.size(); ++j) {
        const TextBox &a = boxes[i], &b = boxes[j];
        if (a.top >= b.bottom || b.top >= a.bottom) continue;  // not side by side
        const int room = std::max(a.left, b.left) - std::min(a.right, b.right);
        EXPECT_GE(room, RecordingCanvas::kCharWidth)
            << "scale " << scale << ": \"" << a.text << "\" at " << a.left << " and \"" << b.text << "\" at " << b.left;
      }
    ++drawings;
  }
  EXPECT_GT(drawings, 200);
}

TEST(DrawCurvePoint, ViewStylesAndProjections) {
  auto curve = [] {
    Graf g;
    g.OriginX = 100;
    g.OriginY = 200;
    g.ScaleX = 10;
    g.ScaleY = 10;
    g.PrevX = 1, g.PrevY = 1;  // (110, 190)
    g.CurX = 3, g.CurY = 2;    // (130, 180)
    return g;
  };
  struct Case {
    const char* name;
    int index, gridCode, style;
    Calls strokes;
  };
  const Case cases[] = {
      {"line from the previous point", 1, 3, 1, {"MoveTo(110,190)", "LineTo(130,180)"}},
      {"the first point is a small cross",
       0,
       3,
       1,
       {"MoveTo(129,180)", "LineTo(131,180)", "MoveTo(130,179)", "LineTo(130,181)"}},
      {"crosses", 1, 3, 0, {"MoveTo(128,180)", "LineTo(132,180)", "MoveTo(130,178)", "LineTo(130,182)"}},
      {"projections onto both axes first",
       1,
       0,
       1,
       {"MoveTo(130,200)", "LineTo(130,180)", "MoveTo(100,180)", "LineTo(130,180)", "MoveTo(110,190)",
        "LineTo(130,180)"}},
      {"unknown styles draw nothing", 1, 3, 7, {}},
  };
  for (const Case& c : cases) {
    Graf g = curve();
    RecordingCanvas canvas;
    DrawCurvePoint(g, c.index, c.gridCode, c.style, 400, 300, canvas);
    EXPECT_EQ(Strokes(canvas), c.strokes) << c.name;
    EXPECT_EQ(g.PrevX, 3.0) << c.name;  // the point drawn becomes the previous one
    EXPECT_EQ(g.PrevY, 2.0) << c.name;
  }
  // The moving marker: the old square erased in white, the new one in the pen colour; the
  // squares are all that is filled, nothing is copied.
  Graf g = curve();
  RecordingCanvas canvas;
  canvas.SetPenColor(kColorRed);
  DrawCurvePoint(g, 1, 3, 2, 400, 300, canvas);
  EXPECT_TRUE(CallsStarting(canvas, "CopyRect(").empty());
  // Each fill with the brush colour set last before it.
  Calls fills;
  std::string brush;
  for (const std::string& call : canvas.Calls()) {
    if (call.rfind("Brush.Color=", 0) == 0) brush = call;
    if (call.rfind("FillRect(", 0) == 0) fills.push_back(call + " " + brush);
  }
  RecordingCanvas colors;
  colors.SetBrushColor(kColorWhite);
  colors.SetBrushColor(kColorRed);
  EXPECT_EQ(fills, (Calls{"FillRect(107,187,113,193) " + colors.Calls()[0],
                          "FillRect(127,177,133,183) " + colors.Calls()[1]}));
}

// A set of two curves 0..10 against 0..5 in the rectangle (100, 400) x (20, 337).
ZAV FramedSet(int gridCode, int scaleMode) {
  ZAV set;
  set.CurveCount = 2;
  set.GridAxes = gridCode;
  set.ScaleMode = scaleMode;
  set.PlotRect[0] = 100, set.PlotRect[1] = 400, set.PlotRect[2] = 20, set.PlotRect[3] = 337;
  for (Graf& g : set.Curves) {
    g.XCode = -1;
    g.YCode = 0, g.YComponent = 1, g.YVector = 3;
    g.XMin = 0, g.XMax = 10, g.YMin = 0, g.YMax = 5;
  }
  return set;
}

bool Has(const Calls& calls, const std::string& call) {
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}

TEST(DrawGraphFrame, FrameAxesAndLabelsByGridCode) {
  // Code 5: frame and axes and tick labels; the scale fits the room: (300 - 80) / 10 across,
  // (317 - 27 - 40) / 5 up.
  ZAV set = FramedSet(5, 0);
  RecordingCanvas grid;
  DrawGraphFrame(set, 0, grid);
  EXPECT_DOUBLE_EQ(+set.Curves[0].ScaleX, 22.0);
  EXPECT_DOUBLE_EQ(+set.Curves[0].ScaleY, 50.0);
  // xL = 100 + 56, xR = xL + 220; yB = 337 - ((317 - 27 - 30 - 250) / 2 + 15), yT = yB - 250.
  EXPECT_EQ(+set.Curves[0].OriginX, 156.0);
  EXPECT_EQ(+set.Curves[0].OriginY, 317.0);
  const Calls strokes = Strokes(grid);
  EXPECT_TRUE(Has(strokes, "LineTo(376,317)"));  // the X axis
  EXPECT_TRUE(Has(strokes, "LineTo(156,317)"));  // the Y axis from yT
  EXPECT_TRUE(Has(strokes, "MoveTo(156,67)"));
  const Calls texts = CallsStarting(grid, "TextOut");
  EXPECT_TRUE(Has(texts, "TextOut(380,301,\"X\")"));
  EXPECT_TRUE(Has(texts, "TextOut(160,53,\"Y\")"));
  // The X minimum 0 gets no label; the Y minimum does.
  EXPECT_FALSE(Has(texts, "TextOut(152,323,\"0         \")"));
  EXPECT_TRUE(Has(texts, "TextOut(102,319,\"         0\")"));

  // Code 4: frame and axes, no tick label; scale mode 1 numbers the axis names.
  ZAV axes = FramedSet(4, 1);
  RecordingCanvas axesOnly;
  DrawGraphFrame(axes, 0, axesOnly);
  const Calls names = CallsStarting(axesOnly, "TextOut");
  EXPECT_TRUE(Has(names, "TextOut(380,301,\"X1\")"));
  EXPECT_TRUE(Has(names, "TextOut(160,53,\"Y2\")"));
  for (const std::string& t : names) EXPECT_EQ(t.find("\"         0\""), std::string::npos) << t;

  // Code 0: no frame, no grid, but every point is projected onto both axes.
  ZAV bare = FramedSet(0, 0);
  bare.CurveCount = 1;
  RecordingCanvas none;
  DrawGraphFrame(bare, 0, none);
  EXPECT_FALSE(Has(Strokes(none), "LineTo(376,317)"));
  none.ClearCalls();
  bare.Curves[0].CurX = 5, bare.Curves[0].CurY = 2.5;
  DrawCurvePoints(bare, 0, none);
  const Calls projections = Strokes(none);
  ASSERT_GE(projections.size(), 4u);
  // One curve: (317 - 27 - 20) / 5 = 54 px per unit up, yB = 337 - ((317 - 27 - 15 - 270) / 2
  // + 15) = 320, so the point 2.5 is at y 185.
  EXPECT_EQ(projections[0], "MoveTo(266,320)");
  EXPECT_EQ(projections[1], "LineTo(266,185)");
  EXPECT_EQ(projections[2], "MoveTo(156,185)");
  EXPECT_EQ(projections[3], "LineTo(266,185)");
}

// A trajectory chart with equal scales: Y from 0.24377 to 0.33116 m ticks every 0.002 m, under
// 4 px apart, and X from 0.1613 to 0.391 m every 0.02 m, 38 px apart. Every grid line is drawn,
// but no label lies over another: the tick labels give way to each other and to the range's
// end labels, which are always written.
TEST(DrawAxis, CloseTickLabelsGiveWayAndNoneOverlaps) {
  const double scale = 1900;  // px per metre on both axes
  const int xL = 100, xR = xL + static_cast<int>(0.2297 * scale), yB = 300, yT = yB - static_cast<int>(0.08739 * scale);
  const int zx = xL - static_cast<int>(0.1613 * scale), zy = yB + static_cast<int>(0.24377 * scale);
  const AxisLayout axes{.origin = {xL, yB},
                        .zero = {zx, zy},
                        .left = xL,
                        .right = xR,
                        .bottom = yB,
                        .top = yT,
                        .x = {0.1613, 0.391, 0.2297, scale},
                        .y = {0.24377, 0.33116, 0.08739, scale}};
  RecordingCanvas c;
  DrawAxis(3, axes, c);

  struct Label {
    int x, y;
    std::string text;
  };
  std::vector<Label> xLabels, yLabels;
  for (const std::string& call : CallsStarting(c, "TextOut")) {
    Label l{};
    char text[64] = {};
    ASSERT_EQ(std::sscanf(call.c_str(), "TextOut(%d,%d,\"%63[^\"]", &l.x, &l.y, text), 3) << call;
    l.text = text;
    l.text.erase(l.text.find_last_not_of(' ') + 1);
    l.text.erase(0, l.text.find_first_not_of(' '));
    (l.y == yB + 6 ? xLabels : yLabels).push_back(l);
  }
  // The range's ends are written.
  auto has = [](const std::vector<Label>& labels, const std::string& text) {
    return std::any_of(labels.begin(), labels.end(), [&](const Label& l) { return l.text == text; });
  };
  EXPECT_TRUE(has(xLabels, "0.1613"));
  EXPECT_TRUE(has(xLabels, "0.391"));
  EXPECT_TRUE(has(yLabels, "0.24377"));
  EXPECT_TRUE(has(yLabels, "0.33116"));
  EXPECT_TRUE(has(xLabels, "0.3"));
  EXPECT_GT(yLabels.size(), 4u);  // some ticks keep their labels
  const std::vector<TextBox> boxes = TextBoxes(c);
  for (std::size_t i = 0; i < boxes.size(); ++i)
    for (std::size_t j = i + 1; j < boxes.size(); ++j)
      EXPECT_FALSE(Overlap(boxes[i], boxes[j])) << boxes[i].text << " and " << boxes[j].text;
  // One horizontal grid line per 0.002 m tick inside the range: 0.246 ... 0.330.
  int horizontal = 0;
  const Calls& calls = c.Calls();
  for (std::size_t i = 1; i < calls.size(); ++i)
    horizontal += calls[i - 1].rfind("MoveTo(" + std::to_string(xL) + ",", 0) == 0 &&
                  calls[i].rfind("LineTo(" + std::to_string(xR) + ",", 0) == 0;
  EXPECT_EQ(horizontal, 43);

  // A chart that ends 15 px before the canvas's right edge: the X maximum's label moves left
  // to end inside the canvas.
  RecordingCanvas narrow(xR + 15, 480);
  DrawAxis(3, axes, narrow);
  const Calls end = CallsStarting(narrow, "TextOut");
  ASSERT_FALSE(end.empty());
  int x = 0;
  ASSERT_EQ(std::sscanf(end[end.size() - 3].c_str(), "TextOut(%d,", &x), 1);
  EXPECT_NE(end[end.size() - 3].find("\"0.391"), std::string::npos) << end[end.size() - 3];
  EXPECT_LE(x + narrow.TextWidth("0.391"), narrow.Width() - 2);
  EXPECT_EQ(CallsStarting(c, "TextOut").back(), end.back());  // the other labels as they were
}

TEST(DrawAxis, XMinimumLabelOnlyAwayFromZeroYMinimumAlways) {
  for (const double xMin : {0.0, 0.0005, -0.001, 0.0011, -2.0}) {
    RecordingCanvas c;
    DrawAxis(5, TenByFive(xMin), c);
    bool xLabel = false, yLabel = false;
    for (const std::string& t : CallsStarting(c, "TextOut")) {
      int x = 0, y = 0;
      std::sscanf(t.c_str(), "TextOut(%d,%d,", &x, &y);
      // Under the axis, from its left end on (past the Y minimum's label beside it).
      xLabel |= y == 306 && x >= 96 && t.find("\"" + FormatTickLabel(xMin, 10, 5, true) + "\"") != std::string::npos;
      yLabel |= t == "TextOut(46,302,\"         0\")";
    }
    EXPECT_EQ(xLabel, std::fabs(xMin) > 0.001) << xMin;
    EXPECT_TRUE(yLabel) << xMin;
  }
}

// A range end or a cell of zero reached through a sign change (a curve that stays at zero)
// reads 0, never "-0"; a true negative keeps its sign.
TEST(FormatTickLabel, NegativeZeroReadsZero) {
  EXPECT_EQ(FormatTickLabel(-0.0, 10, 5, true), "0         ");
  EXPECT_EQ(FormatTickLabel(-0.0, 10, 5, false), "         0");
  EXPECT_EQ(FormatTickLabel(-1e-300, 10, 5, true), "-1e-300   ");
  AxisLayout axes = TenByFive();
  axes.y.min = -0.0;
  RecordingCanvas c;
  DrawAxis(5, axes, c);
  for (const std::string& t : CallsStarting(c, "TextOut")) EXPECT_EQ(t.find("-0"), std::string::npos) << t;
}

TEST(DrawGraphInfoBox, AHiddenCurveLeavesItsRowEmptyButKeepsItsLegend) {
  ZAV set = FramedSet(5, 0);
  set.CurveCount = 3;
  set.Curves[1].Hidden = 1;
  ED_IZM units;
  // Wide enough for every curve's figures on one line.
  set.PlotRect[1] = 1600;
  RecordingCanvas box(1700, 400);
  DrawGraphInfoBox(set, units, box);
  const Calls rows = CallsStarting(box, "TextOut");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].rfind("TextOut(260,17,\"X= ", 0), 0u) << rows[0];
  EXPECT_EQ(rows[1].rfind("TextOut(260,43,\"X= ", 0), 0u) << rows[1];  // the third row
  RecordingCanvas frame;
  DrawGraphFrame(set, 0, frame);
  // Three legend entries of two designations each (with the operation letter between them).
  int legendRows[3] = {0, 0, 0};
  for (const std::string& t : CallsStarting(frame, "TextOut(120,"))
    for (int i = 0; i < 3; ++i) legendRows[i] += t.rfind("TextOut(120," + std::to_string(15 + 16 * i) + ",", 0) == 0;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(legendRows[i], 1) << i;
}

// A TextOut call's position and text.
struct Written {
  int x = 0, y = 0;
  std::string text;
};
std::vector<Written> WrittenTexts(const RecordingCanvas& c) {
  std::vector<Written> out;
  for (const std::string& call : CallsStarting(c, "TextOut(")) {
    Written w;
    const std::size_t quote = call.find('"');
    std::sscanf(call.c_str(), "TextOut(%d,%d,", &w.x, &w.y);
    w.text = call.substr(quote + 1, call.size() - quote - 3);
    out.push_back(w);
  }
  return out;
}

// In a plot too narrow for a curve's figures on one line they wrap at a field: each line
// ends before the plot's right edge, every figure is written once and in order, the lines of
// a curve follow one another, and the frame moves the plot below them. A plot wide enough
// keeps the one line per curve.
TEST(DrawGraphInfoBox, FiguresWrapWithinThePlotAndTheFrameMakesRoomForThem) {
  ED_IZM units;
  const std::vector<std::string> fields = {"X= 2.500000",
                                           "Y= 1.250000",
                                           "Xmin= 0.000000",
                                           "Xmax= 10.000000",
                                           "dx= " + FormatByQuantity(units, 14, 10.0),
                                           "Ymin= 0.000000",
                                           "Ymax= 5.000000",
                                           "dy= 5.000000"};
  std::string oneLine;
  for (const std::string& f : fields) oneLine += (oneLine.empty() ? "" : ";  ") + f;
  for (const int right : {400, 600, 1600}) {
    ZAV set = FramedSet(5, 0);
    set.PlotRect[1] = right;
    for (Graf& g : set.Curves) g.CurX = 2.5, g.CurY = 1.25;
    RecordingCanvas box(right + 10, 400);
    DrawGraphInfoBox(set, units, box);
    const std::vector<Written> lines = WrittenTexts(box);
    ASSERT_FALSE(lines.empty()) << right;
    const int perCurve = static_cast<int>(lines.size()) / 2;
    EXPECT_EQ(GraphFigureLineCount(set, units, box), 2 * perCurve) << right;
    std::string joined;
    for (std::size_t k = 0; k < lines.size(); ++k) {
      const Written& w = lines[k];
      EXPECT_EQ(w.x, 260) << right;
      EXPECT_EQ(w.y, 17 + 13 * static_cast<int>(k)) << right;
      EXPECT_LE(w.x + box.TextWidth(w.text), right) << right << ": " << w.text;
      const bool last = (k + 1) % static_cast<std::size_t>(perCurve) == 0;
      joined += w.text + (last ? "\n" : "  ");
    }
    EXPECT_EQ(joined, oneLine + "\n" + oneLine + "\n") << right;
    if (right == 1600) {
      EXPECT_EQ(perCurve, 1);
    } else if (right < 1600) {
      EXPECT_GT(perCurve, 1);
    }

    // The frame keeps the lines beyond one per curve clear above the plot: every box's top,
    // with its axis name 14 pixels above it, lies below them.
    RecordingCanvas frame(right + 10, 400);
    DrawGraphFrame(set, 0, LegendStyle::Plain, frame, &units);
    const int figuresBottom = set.PlotRect[2] - 3 + 13 * 2 * perCurve;
    for (int i = 0; i < 2; ++i) {
      const Graf& g = set.Curves[i];
      EXPECT_GE(g.OriginY - (g.YMax + g.OffsetY) * g.ScaleY - 14, figuresBottom) << right << ", curve " << i;
    }
  }
}

// The rows of the figures are wiped across the plot before they are written: a drawing with
// shorter lines, or with fewer of them than the frame kept, shows exactly what it shows on a
// clean plot, nothing of the lines written there before (wrapped, and one line per curve).
TEST(DrawGraphInfoBox, NothingOfAnEarlierLineStays) {
  ED_IZM units;
  for (const int right : {500, 1600}) {
    ZAV before = FramedSet(5, 0);
    before.PlotRect[1] = right;
    for (Graf& g : before.Curves) g.XMax = 123456.5, g.YMin = -98765.25, g.CurX = 65432.5, g.CurY = -4321.75;
    ZAV after = before;
    for (Graf& g : after.Curves) g.XMax = 10, g.YMin = 0, g.CurX = 2, g.CurY = 1;
    ImageCanvas over(right + 20, 200, kColorWhite), clean(right + 20, 200, kColorWhite);
    const GraphFigurePlace place{.indent = 160, .rows = GraphFigureLineCount(before, units, over), .axisLabels = {}};
    if (right < 1000) {
      EXPECT_LT(GraphFigureLineCount(after, units, over), place.rows);
    }
    DrawGraphInfoBox(before, units, over, place);
    DrawGraphInfoBox(after, units, over, place);
    DrawGraphInfoBox(after, units, clean, place);
    EXPECT_TRUE(over.Image() == clean.Image()) << right;
  }
}

// However long the legend's designations (the kinematic diagrams plot their quantities
// against the position number), the figures start past its widest entry, the sample of the
// pen included: the frame leaves the rows of the figures white. A legend that leaves them room
// keeps them 160 pixels into the plot.
TEST(DrawGraphFrame, TheFiguresStartPastTheWidestLegendEntry) {
  struct Case {
    const char* name;
    int flag, xCode, xComponent;
    bool longer;
  };
  const Case cases[] = {{"the angle of vector 1 against that of vector 3", 0, CurveCodeParameter, 1, false},
                        {"the kinematic diagrams against the position number", 1, CurveCodePosition, 0, true}};
  ED_IZM units;
  for (const Case& c : cases) {
    ZAV set = FramedSet(5, 0);
    set.CurveCount = 3;
    set.ViewMode = 1;
    set.PlotRect[1] = 700, set.PlotRect[3] = 480;
    for (int i = 0; i < 3; ++i) {
      Graf& g = set.Curves[i];
      g.XCode = c.xCode, g.XComponent = c.xComponent, g.XVector = 1;
      g.YCode = i, g.YComponent = 1, g.YVector = 3;
    }
    ImageCanvas framed(720, 500, kColorWhite);
    const GraphFigurePlace place = DrawGraphFrame(set, c.flag, LegendStyle::Plain, framed, &units);
    EXPECT_EQ(place.indent > 160, c.longer) << c.name << ": " << place.indent;
    EXPECT_GE(place.indent, 160) << c.name;
    const CanvasRect band = GraphFigureBand(set, place, 0);
    ASSERT_GT(band.bottom, band.top) << c.name;
    for (int y = band.top; y < band.bottom; ++y)
      for (int x = band.left; x < band.right; ++x)
        ASSERT_EQ(framed.Pixel(x, y), kColorWhite) << c.name << ": the frame drew at " << x << "," << y;
  }
}

// The square is filled in its colour where it goes, and nothing else of the picture changes:
// no scratch area is left painted at the top of the plot.
TEST(DrawMarkerBox, ASquareOfTheColorAndNothingElse) {
  ImageCanvas img(100, 60, kColorWhite);
  img.SetPixel(20, 20, kColorBlack);
  img.SetPixel(80, 2, kColorBlack);
  const QImage before = img.Image().copy();
  DrawMarkerBox({kColorRed, 18, 18, 6, 6}, img);
  for (int y = 0; y < img.Height(); ++y)
    for (int x = 0; x < img.Width(); ++x) {
      const bool square = x >= 18 && x < 24 && y >= 18 && y < 24;
      if (square)
        EXPECT_EQ(img.Pixel(x, y), kColorRed) << x << "," << y;
      else
        EXPECT_EQ(img.Image().pixel(x, y), before.pixel(x, y)) << x << "," << y;
    }
}

}  // namespace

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
  ASSERT_EQ(texts.size(), 9u + 4u + 3u);  // no label for an X minimum of 0
  EXPECT_EQ(texts[0], "TextOut(106,306,\"1         \")");
  EXPECT_EQ(texts[9], "TextOut(46,282,\"         1\")");
  EXPECT_EQ(texts[13], "TextOut(196,306,\"10        \")");
  EXPECT_EQ(texts[14], "TextOut(46,302,\"         0\")");
  EXPECT_EQ(texts[15], "TextOut(46,202,\"         5\")");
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
  // The moving marker: the old square erased in white, the new one in the pen colour, each
  // laid on with an OR and an AND copy.
  Graf g = curve();
  RecordingCanvas canvas;
  canvas.SetPenColor(kColorRed);
  DrawCurvePoint(g, 1, 3, 2, 400, 300, canvas);
  EXPECT_EQ(CallsStarting(canvas, "CopyRect(").size(), 4u);
  const Calls& calls = canvas.Calls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "CopyRect(107,187,113,193,384,0,390,6,Or)"), calls.end());
  EXPECT_NE(std::find(calls.begin(), calls.end(), "CopyRect(127,177,133,183,378,0,384,6,And)"), calls.end());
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
  for (std::size_t i = 0; i < xLabels.size(); ++i)
    for (std::size_t j = i + 1; j < xLabels.size(); ++j) {
      const Label &a = xLabels[i], &b = xLabels[j];
      const bool apart = a.x + c.TextWidth(a.text) <= b.x || b.x + c.TextWidth(b.text) <= a.x;
      EXPECT_TRUE(apart) << a.text << " at " << a.x << " and " << b.text << " at " << b.x;
    }
  for (std::size_t i = 0; i < yLabels.size(); ++i)
    for (std::size_t j = i + 1; j < yLabels.size(); ++j)
      EXPECT_GE(std::abs(yLabels[i].y - yLabels[j].y), RecordingCanvas::kLineHeight)
          << yLabels[i].text << " and " << yLabels[j].text;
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
      xLabel |= t.rfind("TextOut(96,306,", 0) == 0;
      yLabel |= t == "TextOut(46,302,\"         0\")";
    }
    EXPECT_EQ(xLabel, std::fabs(xMin) > 0.001) << xMin;
    EXPECT_TRUE(yLabel) << xMin;
  }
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

TEST(DrawMarkerBox, ASquareOfTheColorAndTheScratchAreaPaintedToo) {
  ImageCanvas img(100, 60, kColorWhite);
  img.SetPixel(20, 20, kColorBlack);
  DrawMarkerBox({kColorRed, 18, 18, 6, 6, 100}, img);
  for (int y = 18; y < 24; ++y)
    for (int x = 18; x < 24; ++x) EXPECT_EQ(img.Pixel(x, y), kColorRed) << x << "," << y;
  EXPECT_EQ(img.Pixel(17, 18), kColorWhite);
  EXPECT_EQ(img.Pixel(24, 23), kColorWhite);
  EXPECT_EQ(img.Pixel(80, 2), kColorRed);  // the scratch area at the right edge, x 78 .. 89
}

}  // namespace

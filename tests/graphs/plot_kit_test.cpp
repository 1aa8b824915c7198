// The plotting kit: the palette, the tick step, the grid and tick labels of an axis pair, the
// drawing of a curve's point in its view styles, and the marker box on real pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "graphs/plot_kit.h"
#include "platform/image_canvas.h"
#include "platform/recording_canvas.h"
#include "tests/support/recording_calls.h"

namespace {

using velt_test::Calls;
using velt_test::CallsStarting;
using velt_test::Strokes;


TEST(NextPaletteColor, SeventeenColoursInOrderThenBlackAgain) {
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

// X 0..10 at 10 px per unit from x 100 to 200, Y 0..5 at 20 px per unit from y 300 up to 200,
// the origin at (100, 300).
void Axes(int code, RecordingCanvas& c) {
  DrawAxis(code, 100, 300, 0, 10, 0, 5, 100, 300, 100, 200, 300, 200, 10, 5, 10, 20, c);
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
  ASSERT_EQ(texts.size(), 9u + 4u + 3u);  // no label for an X minimum of 0
  EXPECT_EQ(texts[0], "TextOut(106,306,\"1         \")");
  EXPECT_EQ(texts[9], "TextOut(46,282,\"         1\")");
  EXPECT_EQ(texts[13], "TextOut(196,306,\"10        \")");
  EXPECT_EQ(texts[14], "TextOut(46,302,\"         0\")");
  EXPECT_EQ(texts[15], "TextOut(46,202,\"         5\")");
  // Negative values get their own ticks when the range crosses zero.
  RecordingCanvas both;
  DrawAxis(3, 150, 250, -5, 5, -2, 2, 150, 250, 100, 200, 300, 200, 10, 4, 10, 25, both);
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
      {"the first point is a small cross", 0, 3, 1, {"MoveTo(129,180)", "LineTo(131,180)", "MoveTo(130,179)", "LineTo(130,181)"}},
      {"crosses", 1, 3, 0, {"MoveTo(128,180)", "LineTo(132,180)", "MoveTo(130,178)", "LineTo(130,182)"}},
      {"projections onto both axes first", 1, 0, 1,
       {"MoveTo(130,200)", "LineTo(130,180)", "MoveTo(100,180)", "LineTo(130,180)", "MoveTo(110,190)", "LineTo(130,180)"}},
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

TEST(DrawMarkerBox, ASquareOfTheColourAndTheScratchAreaPaintedToo) {
  ImageCanvas img(100, 60, kColorWhite);
  img.SetPixel(20, 20, kColorBlack);
  Graf g;
  DrawMarkerBox(g, img, kColorRed, 18, 18, 6, 6, 100, 60);
  for (int y = 18; y < 24; ++y)
    for (int x = 18; x < 24; ++x) EXPECT_EQ(img.Pixel(x, y), kColorRed) << x << "," << y;
  EXPECT_EQ(img.Pixel(17, 18), kColorWhite);
  EXPECT_EQ(img.Pixel(24, 23), kColorWhite);
  EXPECT_EQ(img.Pixel(80, 2), kColorRed);  // the scratch area at the right edge, x 78 .. 89
}

}  // namespace

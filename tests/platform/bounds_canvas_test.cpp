// The bounds canvas against real pixels: each drawing done on it and on an image canvas, the
// rectangle it keeps holds every pixel the image got and hugs them; drawing in the background
// colour counts for nothing; the measuring canvas keeps its font.
#include <gtest/gtest.h>

#include <QRect>
#include <functional>
#include <string>

#include "platform/bounds_canvas.h"
#include "platform/image_canvas.h"
#include "platform/text_fit.h"

namespace {

struct Drawing {
  const char* name;
  int slack;  // pixels the kept rectangle may stand off the ink on a side
  std::function<void(Canvas&)> draw;
};

const Drawing kDrawings[] = {
    {"thin line", 1,
     [](Canvas& c) {
       c.MoveTo(20, 30);
       c.LineTo(120, 90);
     }},
    {"wide line", 2,
     [](Canvas& c) {
       c.SetPenWidth(5);
       c.MoveTo(40, 100);
       c.LineTo(40, 20);
     }},
    {"hollow rectangle", 1,
     [](Canvas& c) {
       c.SetBrushStyle(BrushStyle::Clear);
       c.Rectangle(30, 40, 90, 70);
     }},
    {"filled ellipse", 1,
     [](Canvas& c) {
       c.SetBrushColor(kColorRed);
       c.Ellipse(50, 50, 110, 80);
     }},
    {"quarter arc", 2,
     [](Canvas& c) {
       c.SetPenWidth(2);
       c.Arc(40, 40, 140, 140, 140, 90, 90, 40);  // right to top, counter-clockwise
     }},
    {"polygon", 1,
     [](Canvas& c) {
       c.Polygon({{70, 10}, {130, 60}, {60, 95}});
     }},
    {"text", 8,
     [](Canvas& c) {
       c.SetFontSize(14);
       c.SetFontStyle(kFontItalic);
       c.SetBrushStyle(BrushStyle::Clear);
       c.TextOut(25, 35, "α2 Breaking");
     }},
    {"pixels", 0,
     [](Canvas& c) {
       c.SetPixel(12, 17, kColorBlue);
       c.SetPixel(140, 101, kColorBlack);
     }},
};

}  // namespace

TEST(BoundsCanvas, KeepsTheRectangleOfWhatARealCanvasDraws) {
  for (const Drawing& d : kDrawings) {
    ImageCanvas image(200, 150, kColorWhite);
    ImageCanvas metrics(10, 10, kColorWhite);
    BoundsCanvas bounds(metrics, kColorWhite, 200, 150);
    d.draw(image);
    d.draw(bounds);
    const QRect ink = FindInk(image.Image(), QRect(0, 0, 200, 150), kColorWhite).bounds;
    ASSERT_FALSE(ink.isEmpty()) << d.name;
    ASSERT_FALSE(bounds.Empty()) << d.name;
    const CanvasRect b = bounds.Bounds();
    // Holds every pixel of ink...
    EXPECT_LE(b.left, ink.left()) << d.name;
    EXPECT_LE(b.top, ink.top()) << d.name;
    EXPECT_GE(b.right, ink.right() + 1) << d.name;
    EXPECT_GE(b.bottom, ink.bottom() + 1) << d.name;
    // ... and stands off it by little.
    EXPECT_LE(ink.left() - b.left, d.slack) << d.name;
    EXPECT_LE(ink.top() - b.top, d.slack) << d.name;
    EXPECT_LE(b.right - (ink.right() + 1), d.slack) << d.name;
    EXPECT_LE(b.bottom - (ink.bottom() + 1), d.slack) << d.name;
  }
}

TEST(BoundsCanvas, DrawingInTheBackgroundColorCountsForNothing) {
  ImageCanvas metrics(10, 10, kColorWhite);
  BoundsCanvas bounds(metrics, kColorWhite, 200, 150);
  // A layer cleared in white, a white notch, a white text on a clear brush.
  bounds.SetPenColor(kColorWhite);
  bounds.SetBrushColor(kColorWhite);
  bounds.Rectangle(0, 0, 200, 150);
  bounds.FillRect({0, 0, 200, 150});
  bounds.MoveTo(10, 10);
  bounds.LineTo(190, 140);
  bounds.SetFontColor(kColorWhite);
  bounds.SetBrushStyle(BrushStyle::Clear);
  bounds.TextOut(5, 5, "notch");
  bounds.SetPixel(3, 3, kColorWhite);
  EXPECT_TRUE(bounds.Empty());
  // The measuring canvas keeps its own font.
  metrics.SetFontSize(8);
  bounds.SetFontSize(20);
  bounds.SetFontColor(kColorBlack);
  bounds.TextOut(50, 60, "x");
  EXPECT_FALSE(bounds.Empty());
  EXPECT_EQ(metrics.FontSize(), 8);
  bounds.Reset();
  EXPECT_TRUE(bounds.Empty());
}

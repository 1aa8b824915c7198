// Layers on real pixels: the mask and figure pair laid over a picture, the zoom frame, and the
// four-bar drawn into both layers and composed over a coloured background.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plan/calc/draw_plan.h"
#include "plan/calc/sprite.h"
#include "platform/image_canvas.h"
#include "platform/recording_canvas.h"
#include "tests/plan/plan_fixture.h"

namespace {

constexpr int kWidth = 40, kHeight = 30;
constexpr Color kBlueBack = 0x00FF0000;  // blue, 0x00BBGGRR
constexpr Color kSilver = 0x00C0C0C0;

// A background with a different colour in every pixel, so that any change shows.
ImageCanvas Background() {
  ImageCanvas img(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) img.SetPixel(x, y, MakeColor(x * 6, y * 8, (x * y) & 0xFF));
  return img;
}

void HorizontalLine(Canvas& c, Color color, int y) {
  c.SetPenColor(color);
  c.MoveTo(5, y);
  c.LineTo(35, y);
}

void Compose(Canvas& destination, Canvas& figure, Canvas& mask) {
  SpriteRec sprite;
  InitSprite(sprite, figure, mask, kWidth, kHeight);
  DrawSprite(sprite, destination, 0, 0, kWidth, kHeight);
}

TEST(Layers, AnEmptyPairLeavesThePictureUnchanged) {
  ImageCanvas picture = Background();
  const ImageCanvas before = picture;
  ImageCanvas mask(kWidth, kHeight, kColorBlack), figure(kWidth, kHeight, kColorWhite);
  Compose(picture, figure, mask);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) ASSERT_EQ(picture.Pixel(x, y), before.Pixel(x, y)) << x << "," << y;
}

TEST(Layers, ALineInBothLayersShowsInItsOwnColorAndALineInTheFigureOnlyDoesNot) {
  ImageCanvas picture(kWidth, kHeight, kBlueBack);
  ImageCanvas mask(kWidth, kHeight, kColorBlack), figure(kWidth, kHeight, kColorWhite);
  HorizontalLine(figure, kColorRed, 10);
  HorizontalLine(mask, kColorWhite, 10);
  Compose(picture, figure, mask);
  EXPECT_EQ(picture.Pixel(20, 10), kColorRed);  // pure red over blue
  EXPECT_EQ(picture.Pixel(20, 11), kBlueBack);

  // Drawn in the figure only (as the gear circles are): the picture ANDed with the colour.
  ImageCanvas silver(kWidth, kHeight, kSilver);
  ImageCanvas emptyMask(kWidth, kHeight, kColorBlack), figureOnly(kWidth, kHeight, kColorWhite);
  HorizontalLine(figureOnly, kColorRed, 20);
  Compose(silver, figureOnly, emptyMask);
  EXPECT_EQ(silver.Pixel(20, 20), kSilver & kColorRed);
  EXPECT_NE(silver.Pixel(20, 20), kColorRed);
  EXPECT_EQ(silver.Pixel(20, 21), kSilver);
}

TEST(Layers, LayersClearedAndRedrawnComposeOnlyWhatIsDrawnNow) {
  // Movie mode: a layer is cleared and drawn again for every position; what an earlier
  // position left must not show.
  ImageCanvas picture(kWidth, kHeight, kBlueBack);
  ImageCanvas mask(kWidth, kHeight, kColorBlack), figure(kWidth, kHeight, kColorWhite);
  HorizontalLine(figure, kColorRed, 5);
  HorizontalLine(mask, kColorWhite, 5);
  for (Canvas* c : {static_cast<Canvas*>(&mask), static_cast<Canvas*>(&figure)}) {
    const Color empty = c == &mask ? kColorBlack : kColorWhite;
    c->SetPenColor(empty);
    c->SetBrushColor(empty);
    c->Rectangle(0, 0, kWidth, kHeight);
  }
  HorizontalLine(figure, kColorRed, 15);
  HorizontalLine(mask, kColorWhite, 15);
  Compose(picture, figure, mask);
  EXPECT_EQ(picture.Pixel(20, 5), kBlueBack);
  EXPECT_EQ(picture.Pixel(20, 15), kColorRed);
}

TEST(DrawZoomFrame, CrossAtTheFirstCornerOrTheFourSides) {
  const int frame[4] = {100, 100, 200, 150};
  RecordingCanvas cross;
  DrawZoomFrame(0, frame, cross);
  EXPECT_EQ(cross.Calls(),
            (std::vector<std::string>{"MoveTo(97,100)", "LineTo(103,100)", "MoveTo(100,97)", "LineTo(100,103)"}));
  RecordingCanvas sides;
  DrawZoomFrame(1, frame, sides);
  EXPECT_EQ(sides.Calls(),
            (std::vector<std::string>{"MoveTo(100,100)", "LineTo(200,100)", "MoveTo(200,100)", "LineTo(200,150)",
                                      "MoveTo(200,150)", "LineTo(100,150)", "MoveTo(100,150)", "LineTo(100,100)"}));
}

// The four-bar drawn into a mask and a figure layer and laid over a blue background: the
// links show black, everything else stays blue.
TEST(Layers, FourBarComposedOverABackground) {
  plan_test::FourBar bar;
  bar.model->PlanOptions.NumberVectors = 0;
  ImageCanvas picture(600, 500, kBlueBack);
  ImageCanvas mask(600, 500, kColorBlack), figure(600, 500, kColorWhite), scratch(600, 500, kColorWhite);
  bar.Draw(0, mask, scratch);
  bar.Draw(1, figure, scratch);
  SpriteRec sprite;
  InitSprite(sprite, figure, mask, 600, 500);
  DrawSprite(sprite, picture, 0, 0, 600, 500);

  struct Probe {
    int x, y;
    Color expected;
  };
  const Probe probes[] = {
      {50, 400, kColorBlack},   // on the crank
      {250, 200, kColorBlack},  // on the coupler, half way from B to C
      {450, 250, kColorBlack},  // on the rocker
      {250, 450, kColorBlack},  // on the ground
      {250, 300, kBlueBack},    // inside the four-bar
      {550, 100, kBlueBack},    // outside
  };
  for (const Probe& p : probes) EXPECT_EQ(picture.Pixel(p.x, p.y), p.expected) << p.x << "," << p.y;
  // A barb of the crank's head runs from B (50, 350) to (46, 365), through about (48, 357).
  int barb = 0;
  for (int y = 356; y <= 358; ++y)
    for (int x = 47; x <= 49; ++x) barb += picture.Pixel(x, y) == kColorBlack;
  EXPECT_GT(barb, 0);
}

}  // namespace

// Canvas: exact pixels of the image canvas, sprite composition with OR and AND, 24-bit
// bitmaps, picture loading and the recording canvas.
#include <gtest/gtest.h>

#include <QFile>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/image_canvas.h"
#include "platform/picture.h"
#include "platform/recording_canvas.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/temp_folder.h"
#include "texts/lang_text.h"
#include "texts/program_text.h"

namespace {

struct Px {
  int x, y;
  Color c;
};

ImageCanvas MakeImage(int w, int h, Color fill, const std::vector<Px>& pixels) {
  ImageCanvas img(w, h, fill);
  for (const Px& p : pixels) img.SetPixel(p.x, p.y, p.c);
  return img;
}

std::vector<unsigned char> ReadFileBytes(const std::string& path) { return velt_test::ReadFileBytes(path); }

std::uint32_t U32(const std::vector<unsigned char>& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

}  // namespace

TEST(ImageCanvas, ColorsAreBgrIntegersOutsideQt) {
  ImageCanvas img(2, 1);
  img.SetPixel(0, 0, 0x00030201);  // red 1, green 2, blue 3
  EXPECT_EQ(img.Image().pixel(0, 0), qRgb(1, 2, 3));
  EXPECT_EQ(img.Pixel(0, 0), 0x00030201u);
  EXPECT_EQ(MakeColor(1, 2, 3), 0x00030201u);
}

// The sprite step of the drawing code: the picture ORed with the mask, then ANDed with the
// figure, each on the RGB values of every pixel.
TEST(ImageCanvas, PictureOrMaskAndFigureComposesPixelForPixel) {
  // Picture: white background with three set pixels.
  ImageCanvas picture = MakeImage(4, 4, 0x00FFFFFF, {{0, 0, 0x00123456}, {1, 0, 0x00000000}, {2, 1, 0x00808080}});
  // Mask: black where the figure goes (keeps the picture under OR), white elsewhere.
  ImageCanvas mask = MakeImage(4, 4, 0x00000000, {{3, 3, 0x00FFFFFF}, {2, 1, 0x000F0F0F}});
  // Figure: white where the picture shows through AND, coloured elsewhere.
  ImageCanvas figure =
      MakeImage(4, 4, 0x00FFFFFF, {{0, 0, 0x000F0F0F}, {1, 0, 0x00ABCDEF}, {3, 3, 0x000000FF}, {2, 1, 0x00F0F0F0}});
  picture.CopyRect({0, 0, 4, 4}, mask, {0, 0, 4, 4}, CopyMode::Or);
  picture.CopyRect({0, 0, 4, 4}, figure, {0, 0, 4, 4}, CopyMode::And);

  struct Case {
    int x, y;
    Color expected;
  };
  const Case cases[] = {
      {0, 0, 0x00020406},  // (123456 | 000000) & 0F0F0F
      {1, 0, 0x00000000},  // (000000 | 000000) & ABCDEF
      {2, 1, 0x00808080},  // (808080 | 0F0F0F) = 8F8F8F, & F0F0F0
      {3, 3, 0x000000FF},  // (FFFFFF | FFFFFF) & 0000FF
      {1, 2, 0x00FFFFFF},  // background: (FFFFFF | 000000) & FFFFFF
  };
  for (const Case& c : cases) EXPECT_EQ(picture.Pixel(c.x, c.y), c.expected) << c.x << "," << c.y;
}

// Layers remember where they were drawn on since they were last filled with one colour, so a
// composition or a clearing touches only that area. Whatever is drawn, the result must be
// that of combining every pixel.
TEST(ImageCanvas, LayersDrawnAnyWayComposeAsEveryPixelWould) {
  auto draw = [](ImageCanvas& c, Color ink) {
    c.SetPenColor(ink);
    c.SetFontColor(ink);
    c.SetPenWidth(5);
    c.MoveTo(3, 3);
    c.LineTo(20, 40);
    c.SetPenWidth(1);
    c.Arc(30, 5, 60, 35, 60, 20, 30, 20);
    c.SetBrushStyle(BrushStyle::Clear);
    c.Ellipse(50, 40, 70, 58);
    c.Polygon({{5, 50}, {25, 45}, {15, 58}});
    c.SetFontSize(12);
    c.SetFontStyle(kFontItalic);
    c.TextOut(62, 2, "Wf");
    c.SetPixel(79, 59, ink);
  };
  ImageCanvas mask(80, 60, kColorBlack), figure(80, 60, kColorWhite);
  draw(mask, kColorWhite);
  draw(figure, kColorRed);
  ImageCanvas picture = MakeImage(80, 60, 0x00336699, {{10, 10, 0x00FFFFFF}, {79, 59, 0x00010203}});
  const ImageCanvas before = picture;
  picture.CopyRect({0, 0, 80, 60}, mask, {0, 0, 80, 60}, CopyMode::Or);
  picture.CopyRect({0, 0, 80, 60}, figure, {0, 0, 80, 60}, CopyMode::And);
  int drawn = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 80; ++x) {
      const Color expected = (before.Pixel(x, y) | mask.Pixel(x, y)) & figure.Pixel(x, y);
      ASSERT_EQ(picture.Pixel(x, y), expected) << x << "," << y;
      drawn += mask.Pixel(x, y) != kColorBlack;
    }
  EXPECT_GT(drawn, 100);

  // Cleared with one colour, a layer is that colour everywhere again.
  mask.SetPenColor(kColorBlack);
  mask.SetBrushColor(kColorBlack);
  mask.SetBrushStyle(BrushStyle::Solid);
  mask.Rectangle(0, 0, 80, 60);
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 80; ++x) ASSERT_EQ(mask.Pixel(x, y), kColorBlack) << x << "," << y;
}

// Thin solid lines: one pixel per step along the longer axis, both ends included, the other
// coordinate that of the exact line rounded; the part outside the picture is skipped.
TEST(ImageCanvas, ThinSolidLinesOnePixelPerStepBothEndsIncluded) {
  struct Case {
    int x0, y0, x1, y1;
    int pixels;
    std::vector<Px> on;
  };
  const Case cases[] = {
      {0, 0, 10, 3, 11, {{0, 0, 0}, {10, 3, 0}, {5, 2, 0}, {3, 1, 0}}},
      {10, 3, 0, 0, 11, {{0, 0, 0}, {10, 3, 0}, {5, 2, 0}}},
      {2, 0, 5, 9, 10, {{2, 0, 0}, {5, 9, 0}, {3, 3, 0}}},
      {5, 9, 2, 0, 10, {{2, 0, 0}, {5, 9, 0}}},
      {4, 4, 4, 4, 1, {{4, 4, 0}}},
      {-1000000000, 5, 1000000000, 5, 20, {{0, 5, 0}, {19, 5, 0}}},  // across, far beyond both edges
      {-5, -5, 25, 25, 12, {{0, 0, 0}, {11, 11, 0}}},                // the diagonal, cut by the picture
  };
  for (const Case& c : cases) {
    ImageCanvas img(20, 12, kColorWhite);
    img.MoveTo(c.x0, c.y0);
    img.LineTo(c.x1, c.y1);
    EXPECT_EQ(img.PenPos(), (CanvasPoint{c.x1, c.y1}));
    int black = 0;
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 20; ++x) black += img.Pixel(x, y) == kColorBlack;
    EXPECT_EQ(black, c.pixels) << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1;
    for (const Px& p : c.on) EXPECT_EQ(img.Pixel(p.x, p.y), kColorBlack) << p.x << "," << p.y;
  }
}

TEST(ImageCanvas, CopyRectPlacesAndClipsTheSourceRectangle) {
  ImageCanvas src =
      MakeImage(2, 2, 0, {{0, 0, 0x000000FF}, {1, 0, 0x0000FF00}, {0, 1, 0x00FF0000}, {1, 1, 0x00FFFFFF}});
  ImageCanvas dst(3, 3, 0x00777777);
  // The lower-right half of the copy falls outside and is dropped.
  dst.CopyRect({2, 2, 4, 4}, src, {0, 0, 2, 2});
  EXPECT_EQ(dst.Pixel(2, 2), 0x000000FFu);
  EXPECT_EQ(dst.Pixel(1, 1), 0x00777777u);
  // A part of the source.
  dst.CopyRect({0, 0, 1, 1}, src, {1, 1, 2, 2});
  EXPECT_EQ(dst.Pixel(0, 0), 0x00FFFFFFu);
}

TEST(ImageCanvas, CopyRectStretchesWithoutBlending) {
  ImageCanvas src =
      MakeImage(2, 2, 0, {{0, 0, 0x000000FF}, {1, 0, 0x0000FF00}, {0, 1, 0x00FF0000}, {1, 1, 0x00FFFFFF}});
  ImageCanvas dst(4, 4, 0);
  dst.StretchDraw({0, 0, 4, 4}, src);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(dst.Pixel(x, y), src.Pixel(x / 2, y / 2)) << x << "," << y;
}

// A window's picture has no pixels until the window is laid out, and the charts are drawn on
// it before that. Drawing on it does nothing, copies too: the marker squares' sprite copies
// within the picture, copies from it onto another picture and onto it, stretched or not. Qt
// prints nothing on the way (the suite fails on any Qt warning).
TEST(ImageCanvas, CopyRectWithAPictureOfNoPixelsDoesNothing) {
  ImageCanvas empty(112, 0);
  ImageCanvas full(6, 6, kColorRed);
  empty.CopyRect({0, 0, 6, 6}, empty, {6, 0, 12, 6}, CopyMode::Or);
  empty.CopyRect({0, 0, 6, 6}, empty, {6, 0, 12, 6}, CopyMode::And);
  full.CopyRect({0, 0, 6, 6}, empty, {0, 0, 6, 6});
  full.CopyRect({0, 0, 6, 6}, empty, {0, 0, 3, 3}, CopyMode::And);
  empty.CopyRect({0, 0, 3, 3}, full, {0, 0, 6, 6});
  empty.StretchDraw({0, 0, 6, 6}, full);
  EXPECT_EQ(empty.Height(), 0);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(full.Pixel(x, y), kColorRed) << x << "," << y;
}

// Owner-drawn cells compose through a painter that someone else opened; the raster
// operations must give the same bits as the image canvas.
TEST(PainterCanvas, OrAndAndMatchTheImageCanvas) {
  ImageCanvas mask = MakeImage(2, 1, 0, {{0, 0, 0x000F0F0F}, {1, 0, 0x00F00000}});
  QImage target(2, 1, QImage::Format_RGB32);
  target.setPixel(0, 0, qRgb(0x80, 0x80, 0x80));
  target.setPixel(1, 0, qRgb(0x01, 0x02, 0x03));
  {
    QPainter painter(&target);
    PainterCanvas canvas(painter, 2, 1);
    canvas.CopyRect({0, 0, 2, 1}, mask, {0, 0, 2, 1}, CopyMode::Or);
    canvas.CopyRect({0, 0, 2, 1}, mask, {0, 0, 2, 1}, CopyMode::And);
  }
  // (x | m) & m == m for every x.
  EXPECT_EQ(target.pixel(0, 0) & 0xFFFFFFu, 0x0F0F0Fu);
  EXPECT_EQ(target.pixel(1, 0) & 0xFFFFFFu, 0x0000F0u);  // blue F0, in Qt's 0xRRGGBB
}

TEST(ImageCanvas, RectangleOutlinesWithThePenAndFillsInsideExcludingRightAndBottom) {
  ImageCanvas img(8, 8, kColorWhite);
  img.SetPenColor(kColorRed);
  img.SetBrushColor(kColorBlue);
  img.Rectangle(1, 1, 5, 4);
  for (int x = 1; x <= 4; ++x) {
    EXPECT_EQ(img.Pixel(x, 1), kColorRed) << x;
    EXPECT_EQ(img.Pixel(x, 3), kColorRed) << x;
    EXPECT_EQ(img.Pixel(x, 4), kColorWhite) << x;
  }
  EXPECT_EQ(img.Pixel(1, 2), kColorRed);
  EXPECT_EQ(img.Pixel(4, 2), kColorRed);
  EXPECT_EQ(img.Pixel(2, 2), kColorBlue);
  EXPECT_EQ(img.Pixel(3, 2), kColorBlue);
  EXPECT_EQ(img.Pixel(5, 2), kColorWhite);
  EXPECT_EQ(img.Pixel(0, 0), kColorWhite);

  img.SetBrushStyle(BrushStyle::Clear);
  img.SetPenColor(kColorBlack);
  img.Rectangle(0, 5, 4, 8);
  EXPECT_EQ(img.Pixel(1, 6), kColorWhite);  // a clear brush leaves the inside alone
  EXPECT_EQ(img.Pixel(0, 6), kColorBlack);
}

TEST(ImageCanvas, FillRectCoversLeftTopUpToRightBottom) {
  ImageCanvas img(6, 6, kColorWhite);
  img.SetBrushColor(kColorGreen);
  img.FillRect({1, 2, 4, 5});
  int filled = 0;
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) {
      const bool inside = x >= 1 && x < 4 && y >= 2 && y < 5;
      EXPECT_EQ(img.Pixel(x, y), inside ? kColorGreen : kColorWhite) << x << "," << y;
      filled += inside;
    }
  EXPECT_EQ(filled, 9);
}

// Arc goes counter-clockwise from the start ray to the end ray: from 3 o'clock to 12 o'clock
// is the upper right quarter only.
TEST(ImageCanvas, ArcRunsCounterClockwiseFromStartToEnd) {
  // Pen pixels in one quadrant around the centre (12.5, 8); the centre row and column are left out.
  auto countInQuadrant = [](const ImageCanvas& img, bool right, bool upper) {
    int n = 0;
    for (int y = 0; y < img.Height(); ++y)
      for (int x = 0; x < img.Width(); ++x) {
        if (x == 12 || y == 8 || (x > 12) != right || (y < 8) != upper) continue;
        n += img.Pixel(x, y) == kColorBlack;
      }
    return n;
  };
  ImageCanvas img(26, 17, kColorWhite);
  img.Arc(0, 0, 26, 17, 25, 8, 12, 0);  // an ellipse 26 x 17, centre (12.5, 8)
  EXPECT_GT(countInQuadrant(img, true, true), 10);
  EXPECT_EQ(countInQuadrant(img, false, true), 0);
  EXPECT_EQ(countInQuadrant(img, false, false), 0);
  EXPECT_EQ(countInQuadrant(img, true, false), 0);

  ImageCanvas other(26, 17, kColorWhite);
  other.Arc(0, 0, 26, 17, 12, 0, 25, 8);  // the other way round: three quarters
  EXPECT_EQ(countInQuadrant(other, true, true), 0);
  EXPECT_GT(countInQuadrant(other, false, true), 10);
  EXPECT_GT(countInQuadrant(other, false, false), 10);
  EXPECT_GT(countInQuadrant(other, true, false), 10);
}

TEST(ImageCanvas, DashedAndDottedLinesHaveGapsSolidLinesDoNot) {
  const PenStyle styles[] = {PenStyle::Solid, PenStyle::Dash, PenStyle::Dot};
  for (PenStyle s : styles) {
    ImageCanvas img(60, 3, kColorWhite);
    img.SetPenStyle(s);
    img.MoveTo(0, 1);
    img.LineTo(59, 1);
    int gaps = 0;
    for (int x = 0; x < 59; ++x) gaps += img.Pixel(x, 1) == kColorWhite;
    if (s == PenStyle::Solid)
      EXPECT_EQ(gaps, 0);
    else
      EXPECT_GT(gaps, 5) << static_cast<int>(s);
  }
}

TEST(ImageCanvas, PolygonAndEllipseFillWithTheBrush) {
  ImageCanvas img(20, 20, kColorWhite);
  img.SetPenColor(kColorBlack);
  img.SetBrushColor(kColorRed);
  img.Polygon({{2, 2}, {17, 2}, {17, 17}, {2, 17}});
  EXPECT_EQ(img.Pixel(10, 10), kColorRed);
  EXPECT_EQ(img.Pixel(2, 10), kColorBlack);
  EXPECT_EQ(img.Pixel(19, 19), kColorWhite);
  img.SetBrushColor(kColorBlue);
  img.Ellipse(4, 4, 16, 16);
  EXPECT_EQ(img.Pixel(10, 10), kColorBlue);
  EXPECT_EQ(img.Pixel(4, 4), kColorRed);  // the corner of the box is outside the ellipse
}

TEST(ImageCanvas, TextOutLeavesThePenAtTheEndOfTheText) {
  ImageCanvas img(200, 40, kColorWhite);
  img.SetFontName("MS Sans Serif");
  img.SetFontSize(10);
  const int w = img.TextWidth("Hello");
  ASSERT_GT(w, 10);
  img.TextOut(10, 5, "Hello");
  EXPECT_EQ(img.PenPos(), (CanvasPoint{10 + w, 5}));
  // The text itself was drawn in the font colour somewhere inside its box.
  int dark = 0;
  for (int y = 5; y < 5 + img.TextHeight("Hello"); ++y)
    for (int x = 10; x < 10 + w; ++x) dark += img.Pixel(x, y) == kColorBlack;
  EXPECT_GT(dark, 10);
  // A following TextOut at the pen position continues the line.
  img.TextOut(img.PenPos().x, img.PenPos().y, "!");
  EXPECT_EQ(img.PenPos().x, 10 + w + img.TextWidth("!"));
}

TEST(ImageCanvas, TextBackgroundFollowsTheBrushStyle) {
  ImageCanvas img(100, 30, kColorWhite);
  img.SetBrushColor(kColorGreen);
  img.TextOut(0, 0, "  ");
  EXPECT_EQ(img.Pixel(1, 1), kColorGreen);
  img.Clear(kColorWhite);
  img.SetBrushStyle(BrushStyle::Clear);
  img.TextOut(0, 0, "  ");
  EXPECT_EQ(img.Pixel(1, 1), kColorWhite);
}

TEST(ImageCanvas, WindowsFontNamesBecomeTheDesktopSansAndSerifAtTheSamePixelSize) {
  ImageCanvas img(1, 1);
  img.SetFontSize(9);  // 9 pt at 96 dpi is 12 pixels
  img.SetFontName("MS Sans Serif");
  const QFontInfo sans(img.CurrentFont());
  img.SetFontName("Times New Roman");
  const QFontInfo serif(img.CurrentFont());
  EXPECT_EQ(sans.pixelSize(), 12);
  EXPECT_EQ(serif.pixelSize(), 12);
  EXPECT_NE(sans.family(), serif.family());
  EXPECT_EQ(sans.styleHint() == QFont::Serif, false);
  img.SetFontStyle(kFontBold | kFontItalic | kFontUnderline);
  const QFont f = img.CurrentFont();
  EXPECT_TRUE(f.bold());
  EXPECT_TRUE(f.italic());
  EXPECT_TRUE(f.underline());
}

// Width 5 makes rows of 15 bytes padded to 16, which a careless writer gets wrong.
TEST(Bitmap, SavedAs24BitBmpAndReadBackEqual) {
  const velt_test::TempFolder dir("velt_bitmap");
  ImageCanvas img(5, 3, kColorWhite);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) img.SetPixel(x, y, MakeColor(40 * x + 1, 70 * y + 2, 13 * (x + y) + 3));
  const std::string path = (dir.path() / "pic.bmp").string();
  std::string error;
  ASSERT_TRUE(img.SaveBmp(path, 0, &error)) << error;

  const std::vector<unsigned char> bytes = ReadFileBytes(path);
  ASSERT_EQ(bytes.size(), 54u + 16u * 3u);
  EXPECT_EQ(bytes[0], 'B');
  EXPECT_EQ(bytes[1], 'M');
  EXPECT_EQ(U32(bytes, 2), bytes.size());
  EXPECT_EQ(U32(bytes, 10), 54u);
  EXPECT_EQ(U32(bytes, 18), 5u);
  EXPECT_EQ(U32(bytes, 22), 3u);
  EXPECT_EQ(U32(bytes, 14), 40u);               // the Windows info header
  EXPECT_EQ(bytes[26] | (bytes[27] << 8), 1);   // planes
  EXPECT_EQ(bytes[28] | (bytes[29] << 8), 24);  // bits per pixel
  EXPECT_EQ(U32(bytes, 30), 0u);                // uncompressed
  EXPECT_EQ(U32(bytes, 34), 16u * 3u);          // pixel bytes
  EXPECT_EQ(U32(bytes, 38), 3780u);             // 96 dpi in dots per metre
  EXPECT_EQ(U32(bytes, 42), 3780u);
  // The first stored row is the bottom one, in blue, green, red order.
  EXPECT_EQ(bytes[54], 13 * (0 + 2) + 3);
  EXPECT_EQ(bytes[55], 70 * 2 + 2);
  EXPECT_EQ(bytes[56], 1);

  ImageCanvas back;
  ASSERT_EQ(LoadPicture(path, back, 0, &error), 1) << error;
  ASSERT_EQ(back.Width(), 5);
  ASSERT_EQ(back.Height(), 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(back.Pixel(x, y), img.Pixel(x, y)) << x << "," << y;
}

TEST(Bitmap, FailedSaveIsReportedNotShownAsSuccess) {
  const velt_test::TempFolder dir("velt_bitmap");
  ImageCanvas img(2, 2);
  std::string error;
  EXPECT_FALSE(img.SaveBmp((dir.path() / "no/such/folder/pic.bmp").string(), 0, &error));
  EXPECT_FALSE(error.empty());
}

// The picture is replaced only when the new one is whole: a write that fails keeps the old
// file and leaves no temporary file beside it.
TEST(Bitmap, AFailedWriteKeepsTheOldPicture) {
  const velt_test::TempFolder dir("velt_bitmap");
  const std::string path = (dir.path() / "pic.bmp").string();
  std::string error;
  ASSERT_TRUE(ImageCanvas(4, 4, kColorRed).SaveBmp(path, 0, &error)) << error;
  const std::vector<unsigned char> old = ReadFileBytes(path);
  bool limited = false;
  {
    velt_test::FileSizeLimit full(1000);  // less than the new picture's 30,054 bytes
    limited = full.Set();
    EXPECT_FALSE(ImageCanvas(100, 100, kColorBlue).SaveBmp(path, 1, &error));
  }
  ASSERT_TRUE(limited) << "the file size limit could not be set";
  EXPECT_NE(error.find(path), std::string::npos) << error;
  EXPECT_NE(error.find(std::strerror(EFBIG)), std::string::npos) << error;  // the system's reason
  // The one message of a picture not saved: its path once, then the reason.
  EXPECT_EQ(error, LangText(1, ProgramMessage::PictureNotSaved, {path, std::strerror(EFBIG)}));
  EXPECT_EQ(ReadFileBytes(path), old);
  EXPECT_EQ(velt_test::ReadFolderFiles(dir.path()).size(), 1u) << "a temporary file is left";
}

TEST(Bitmap, JpegPictureLoads) {
  const velt_test::TempFolder dir("velt_bitmap");
  QImage jpeg(8, 6, QImage::Format_RGB32);
  jpeg.fill(qRgb(200, 30, 30));
  const QString path = QString::fromStdString((dir.path() / "back.jpg").string());
  ASSERT_TRUE(jpeg.save(path, "JPEG", 95));
  ImageCanvas img(1, 1);
  std::string error;
  ASSERT_EQ(LoadPicture(path.toStdString(), img, 0, &error), 1) << error;
  EXPECT_EQ(img.Width(), 8);
  EXPECT_EQ(img.Height(), 6);
  EXPECT_NEAR(ColorRed(img.Pixel(3, 3)), 200, 8);
  EXPECT_NEAR(ColorBlue(img.Pixel(3, 3)), 30, 8);
}

TEST(Bitmap, UnreadablePictureKeepsTheOldOne) {
  const velt_test::TempFolder dir("velt_bitmap");
  const QString path = QString::fromStdString((dir.path() / "broken.bmp").string());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("BM not really a bitmap");
  f.close();
  ImageCanvas img(3, 2, kColorRed);
  std::string error;
  EXPECT_EQ(LoadPicture(path.toStdString(), img, 0, &error), 0);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(LoadPicture((dir.path() / "missing.jpg").string(), img, 0, &error), 0);
  EXPECT_EQ(img.Width(), 3);
  EXPECT_EQ(img.Pixel(0, 0), kColorRed);
}

TEST(RecordingCanvas, ListsTheCallsOfADrawing) {
  RecordingCanvas c;
  ImageCanvas sprite(4, 4);
  c.SetPenColor(MakeColor(255, 0, 0));
  c.SetPenStyle(PenStyle::Dash);
  c.SetBrushStyle(BrushStyle::Clear);
  c.MoveTo(1, 2);
  c.LineTo(30, 40);
  c.Rectangle(0, 0, 10, 5);
  c.Arc(0, 0, 20, 20, 20, 10, 10, 0);
  c.Polygon({{0, 0}, {5, 0}, {5, 5}});
  c.SetFontColor(MakeColor(0, 0, 255));
  c.TextOut(3, 4, "ab");
  c.CopyRect({0, 0, 4, 4}, sprite, {0, 0, 4, 4}, CopyMode::And);
  const std::vector<std::string> expected = {
      "Pen.Color=0000FF",
      "Pen.Style=Dash",
      "Brush.Style=Clear",
      "MoveTo(1,2)",
      "LineTo(30,40)",
      "Rectangle(0,0,10,5)",
      "Arc(0,0,20,20,20,10,10,0)",
      "Polygon(0,0 5,0 5,5)",
      "Font.Color=FF0000",
      "TextOut(3,4,\"ab\")",
      "CopyRect(0,0,4,4,0,0,4,4,And)",
  };
  EXPECT_EQ(c.Calls(), expected);
}

TEST(RecordingCanvas, TextOutAndLineToMoveThePen) {
  RecordingCanvas c;
  c.TextOut(10, 20, "Привет");  // six characters, twelve bytes
  EXPECT_EQ(c.PenPos(), (CanvasPoint{10 + 6 * RecordingCanvas::kCharWidth, 20}));
  c.LineTo(5, 6);
  EXPECT_EQ(c.PenPos(), (CanvasPoint{5, 6}));
}

namespace kept_drawing {

// A picture with something under every kind of figure: stripes of two colours.
ImageCanvas StripedPicture() {
  ImageCanvas c(160, 120, kColorWhite);
  for (int y = 0; y < c.Height(); y += 7) {
    c.SetBrushColor(y % 2 ? 0x00336699u : 0x00CCAA00u);
    c.FillRect({0, y, c.Width(), y + 3});
  }
  return c;
}

// The state a drawing starts from: a new picture's, with the pen colour given.
void Start(Canvas& c, Color pen) {
  ImageCanvas().CopyStateTo(c);
  c.SetPenColor(pen);
  c.SetFontSize(9);
  c.MoveTo(3, 4);
}

// A drawing of every kind of figure, in the pen and font colours it finds and some of its own,
// its texts placed by their widths and one after another from the pen position; `label`
// changes what it shows.
void FiguresAndTexts(Canvas& c, const std::string& label) {
  c.SetBrushStyle(BrushStyle::Clear);
  c.SetPenWidth(3);
  c.LineTo(150, 90);
  c.SetPenWidth(1);
  c.SetPenStyle(PenStyle::Dash);
  c.MoveTo(5, 110);
  c.LineTo(155, 20);
  c.SetPenStyle(PenStyle::Solid);
  c.Ellipse(20, 20, 70, 60);
  c.Arc(80, 10, 140, 70, 140, 40, 80, 40);
  c.SetBrushStyle(BrushStyle::Solid);
  c.SetBrushColor(0x0000FF00u);
  c.Polygon({{100, 80}, {130, 115}, {90, 110}});
  c.SetFontStyle(kFontItalic);
  c.TextOut(10, 70, label);
  c.TextOut(c.PenPos().x + c.TextWidth(" "), 70, "=" + std::to_string(c.TextWidth(label)));
  c.SetBrushStyle(BrushStyle::Clear);
  c.SetFontColor(0x00FF00FFu);
  c.SetFontSize(12);
  c.TextOut(c.Width() - c.TextWidth(label) - 2, 2, label);
}

bool SamePicture(const ImageCanvas& a, const ImageCanvas& b) { return a.Image() == b.Image(); }

bool SameState(const Canvas& a, const Canvas& b) {
  return a.PenColor() == b.PenColor() && a.PenWidth() == b.PenWidth() && a.GetPenStyle() == b.GetPenStyle() &&
         a.BrushColor() == b.BrushColor() && a.GetBrushStyle() == b.GetBrushStyle() && a.FontName() == b.FontName() &&
         a.FontSize() == b.FontSize() && a.FontStyle() == b.FontStyle() && a.FontColor() == b.FontColor() &&
         a.PenPos() == b.PenPos();
}

}  // namespace kept_drawing

// A drawing laid down from the picture kept of it gives the pixels and leaves the state that
// drawing it gives, over whatever lay under it, at its first drawing and at every one after;
// a drawing that shows something else (another text, another pen colour at its start) is made
// again, and one that reads the picture is always drawn.
TEST(ImageCanvas, KeptDrawingIsTheDrawingPixelForPixel) {
  using namespace kept_drawing;
  DrawingCache cache;
  struct Case {
    const char* what;
    std::string label;
    Color pen;
    int made;  // the times the picture was made by then
  };
  const Case cases[] = {{"first", "AB1", 0x000000FFu, 1},
                        {"again", "AB1", 0x000000FFu, 1},
                        {"another text", "AB12", 0x000000FFu, 2},
                        {"another pen at its start", "AB12", 0x00008000u, 3},
                        {"as it was", "AB1", 0x000000FFu, 4}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    ImageCanvas drawn = StripedPicture(), kept = StripedPicture();
    Start(drawn, k.pen);
    Start(kept, k.pen);
    FiguresAndTexts(drawn, k.label);
    kept.DrawCached(cache, [&](Canvas& on) { FiguresAndTexts(on, k.label); });
    EXPECT_TRUE(SamePicture(drawn, kept));
    EXPECT_TRUE(SameState(drawn, kept));
    EXPECT_EQ(cache.Made(), k.made);
    // The same drawing again, over what it drew, from the same state.
    Start(drawn, k.pen);
    Start(kept, k.pen);
    FiguresAndTexts(drawn, k.label);
    kept.DrawCached(cache, [&](Canvas& on) { FiguresAndTexts(on, k.label); });
    EXPECT_TRUE(SamePicture(drawn, kept));
    EXPECT_EQ(cache.Made(), k.made);
  }
  // A drawing that reads what lies under it is drawn every time.
  ImageCanvas drawn = StripedPicture(), kept = StripedPicture();
  Start(drawn, kColorBlack);
  Start(kept, kColorBlack);
  auto reading = [](Canvas& on) {
    on.SetPenColor(on.Pixel(1, 1));
    on.MoveTo(0, 50);
    on.LineTo(100, 50);
  };
  reading(drawn);
  DrawingCache readCache;
  kept.DrawCached(readCache, reading);
  EXPECT_TRUE(SamePicture(drawn, kept));
  EXPECT_EQ(readCache.Made(), 0);
  // With the pictures not kept every drawing is drawn.
  ImageCanvas::SetKeepingDrawings(false);
  Start(drawn, kColorBlack);
  Start(kept, kColorBlack);
  DrawingCache unkept;
  kept.DrawCached(unkept, [&](Canvas& on) { FiguresAndTexts(on, "AB1"); });
  ImageCanvas::SetKeepingDrawings(true);
  FiguresAndTexts(drawn, "AB1");
  EXPECT_TRUE(SamePicture(drawn, kept));
  EXPECT_EQ(unkept.Made(), 0);
}

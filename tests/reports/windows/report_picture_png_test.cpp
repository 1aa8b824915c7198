// The pictures of the RTF report against independent readers and writers: the PNG that the
// report embeds decoded by Qt's PNG reader, pixel for pixel and with its resolution, and the
// bitmaps that the windows save (platform/bmp.h) read by the report's bitmap reader.
#include <gtest/gtest.h>
#include <QImage>

#include <functional>
#include <random>

#include "platform/bmp.h"
#include "reports/RTF/report_pictures.h"
#include "tests/support/temp_folder.h"

namespace {

QImage ToQImage(const BitmapPicture& p) {
  QImage image(p.width, p.height, QImage::Format_RGB32);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const std::uint8_t* c = p.rgb.data() + (static_cast<std::size_t>(y) * p.width + x) * 3;
      image.setPixel(x, y, qRgb(c[0], c[1], c[2]));
    }
  return image;
}

}  // namespace

// Pictures of one pixel, of odd widths, of noise (nothing repeats), of long runs of one colour
// (repeats further back than the compressor's window) and of gradients.
TEST(ReportPicturePng, QtsReaderGivesBackEveryPixelAndTheResolution) {
  std::mt19937 random(7);
  const struct {
    const char* what;
    int width, height;
    double dpi;
    std::function<std::uint8_t(int x, int y, int channel)> value;
  } cases[] = {
      {"one pixel", 1, 1, 96, [](int, int, int c) { return static_cast<std::uint8_t>(40 * c + 1); }},
      {"odd width", 3, 2, 96, [](int x, int y, int c) { return static_cast<std::uint8_t>(x * 90 + y * 7 + c); }},
      {"noise", 257, 131, 96, [&](int, int, int) { return static_cast<std::uint8_t>(random()); }},
      {"one colour", 1000, 40, 300, [](int, int, int c) { return static_cast<std::uint8_t>(c == 1 ? 255 : 0); }},
      {"grid", 640, 480, 96,
       [](int x, int y, int) { return static_cast<std::uint8_t>(x % 50 == 0 || y % 40 == 0 ? 0 : 255); }},
      {"gradient", 300, 200, 72, [](int x, int y, int c) { return static_cast<std::uint8_t>((x * y) >> c); }},
  };
  for (const auto& c : cases) {
    BitmapPicture p;
    p.width = c.width;
    p.height = c.height;
    p.dpiX = p.dpiY = c.dpi;
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x)
        for (int k = 0; k < 3; ++k) p.rgb.push_back(c.value(x, y, k));
    const std::string png = EncodePng(p);
    QImage read;
    ASSERT_TRUE(read.loadFromData(reinterpret_cast<const uchar*>(png.data()), static_cast<int>(png.size()), "PNG"))
        << c.what;
    EXPECT_EQ(read.convertToFormat(QImage::Format_RGB32), ToQImage(p)) << c.what;
    EXPECT_NEAR(read.dotsPerMeterX() * 0.0254, c.dpi, 0.02) << c.what;
    EXPECT_NEAR(read.dotsPerMeterY() * 0.0254, c.dpi, 0.02) << c.what;
  }
}

// A picture saved as the windows save theirs reads back whole, at 96 dpi.
TEST(ReportPicturePng, BitmapsTheWindowsSaveReadBackWhole) {
  velt_test::TempFolder temp("velt_bmp");
  QImage image(77, 33, QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(x * 3, y * 7, (x * y) & 255));
  const std::string path = (temp.path() / "GrVELT_1.bmp").string();
  ASSERT_TRUE(WriteBmp24(image, path, 0));
  const std::optional<std::string> bytes = ReadReportPicture(temp.path(), "GrVELT_1.bmp");
  ASSERT_TRUE(bytes);
  const std::optional<BitmapPicture> read = ReadBmp(*bytes);
  ASSERT_TRUE(read);
  EXPECT_EQ(ToQImage(*read), image);
  EXPECT_NEAR(read->dpiX, 96, 0.05);
  EXPECT_NEAR(read->dpiY, 96, 0.05);
}

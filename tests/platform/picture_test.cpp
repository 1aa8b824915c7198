// Background pictures loaded by name: bitmaps and JPEG pictures load, everything else (a
// picture that declares too many rows among them) is refused with a reason and leaves the
// canvas as it was.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <cstring>
#include <string>

#include "platform/image_canvas.h"
#include "platform/picture.h"
#include "platform/recording_canvas.h"
#include "tests/support/temp_folder.h"
#include "texts/lang_text.h"

namespace {

class PictureFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    QImage picture(8, 6, QImage::Format_RGB32);
    picture.fill(qRgb(200, 30, 30));
    ASSERT_TRUE(picture.save(Path("back.bmp"), "BMP"));
    ASSERT_TRUE(picture.save(Path("back.jpg"), "JPEG", 95));
    ASSERT_TRUE(picture.save(Path("back.jpeg"), "JPEG", 95));
    ASSERT_TRUE(picture.save(Path("BACK.JPEG"), "JPEG", 95));
    ASSERT_TRUE(picture.save(Path("back.png"), "PNG"));
    ASSERT_TRUE(picture.save(Path("bitmap.jpg"), "BMP"));  // a bitmap under a JPEG name
    QFile broken(Path("broken.bmp"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("BM not really a bitmap");
    // The bitmap's header made to declare three million rows (offset 22, a 32-bit height):
    // a few bytes that would take seconds to decode.
    QFile small(Path("back.bmp"));
    ASSERT_TRUE(small.open(QIODevice::ReadOnly));
    QByteArray bytes = small.readAll();
    const qint32 rows = 3000000;
    std::memcpy(bytes.data() + 22, &rows, sizeof rows);
    QFile tall(Path("tall.bmp"));
    ASSERT_TRUE(tall.open(QIODevice::WriteOnly));
    tall.write(bytes);
  }
  QString Path(const char* name) const { return QString::fromStdString(File(name)); }
  std::string File(const char* name) const { return (dir.path() / name).string(); }

  velt_test::TempFolder dir{"velt_picture"};
};

TEST_F(PictureFiles, BitmapsAndJpegPicturesLoadIntoTheImage) {
  for (const char* name : {"back.bmp", "back.jpg", "back.jpeg"}) {
    ImageCanvas img(1, 1, kColorWhite);
    std::string error;
    ASSERT_EQ(LoadPicture(File(name), img, 0, &error), 1) << name << ": " << error;
    EXPECT_EQ(img.Width(), 8) << name;
    EXPECT_EQ(img.Height(), 6) << name;
    EXPECT_NEAR(ColorRed(img.Pixel(3, 3)), 200, 8) << name;
    EXPECT_NEAR(ColorBlue(img.Pixel(3, 3)), 30, 8) << name;
  }
  // Any other canvas gets the picture stretched over it.
  RecordingCanvas other(40, 30);
  ASSERT_EQ(LoadPicture(File("back.bmp"), other, 0), 1);
  EXPECT_EQ(other.Calls(), (std::vector<std::string>{"CopyRect(0,0,40,30,0,0,8,6,Copy)"}));
}

TEST_F(PictureFiles, MissingBrokenAndOtherFilesAreRefusedAndReported) {
  struct Case {
    const char* name;
    const char* why;      // in English
    const char* russian;  // the same in Russian
  };
  const Case cases[] = {
      {"missing.bmp", "Cannot open", "Не удаётся открыть"},
      {"broken.bmp", "cannot be read", "Не удаётся прочитать"},
      {"bitmap.jpg", "cannot be read", "Не удаётся прочитать"},  // the name says JPEG: it is read as one
      {"BACK.JPEG", "neither", "не файл .bmp"},                  // upper-case JPEG is not among the names
      {"back.png", "neither", "не файл .bmp"},
      {"tall.bmp", "too large: 8 x 3000000 pixels", "слишком велик: 8 x 3000000 точек"},
  };
  for (int language : {1, 0}) {
    for (const Case& c : cases) {
      ImageCanvas img(3, 2, kColorRed);
      std::string error;
      EXPECT_EQ(LoadPicture(File(c.name), img, language, &error), 0) << c.name;
      EXPECT_NE(error.find(language ? c.why : c.russian), std::string::npos) << c.name << ": " << error;
      EXPECT_NE(error.find(c.name), std::string::npos) << c.name << ": " << error;
      EXPECT_EQ(img.Width(), 3) << c.name;
      EXPECT_EQ(img.Pixel(0, 0), kColorRed) << c.name;
    }
  }
  ImageCanvas img(3, 2, kColorRed);
  EXPECT_EQ(LoadPicture("", img, 0), 0);
}

}  // namespace

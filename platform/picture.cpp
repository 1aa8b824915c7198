#include "platform/picture.h"

#include <QFile>
#include <QImageReader>

#include "platform/image_canvas.h"
#include "platform/qt_convert.h"

namespace {

int Refuse(std::string* error, const std::string& text) {
  if (error) *error = text;
  return 0;
}

}  // namespace

int LoadPicture(const std::string& fileName, Canvas& image, std::string* error) {
  if (fileName.empty()) return Refuse(error, "No picture file is named.");
  const bool jpeg = fileName.find(".jpg") != std::string::npos || fileName.find(".JPG") != std::string::npos ||
                    fileName.find(".jpeg") != std::string::npos;
  const bool bmp = !jpeg && fileName.find(".bmp") != std::string::npos;
  QFile file(ToQString(fileName));
  if (!file.open(QIODevice::ReadOnly)) return Refuse(error, "Cannot open the picture " + fileName + ".");
  if (!jpeg && !bmp) return Refuse(error, "The picture " + fileName + " is neither a .bmp nor a .jpg file.");

  // The format follows the name, as the file is taken to be: a bitmap named .jpg does not load.
  QImageReader reader(&file, jpeg ? "jpeg" : "bmp");
  reader.setDecideFormatFromContent(false);
  const QImage loaded = reader.read();
  if (loaded.isNull())
    return Refuse(error, "The picture " + fileName + " cannot be read: " + FromQString(reader.errorString()));

  if (auto* canvas = dynamic_cast<ImageCanvas*>(&image)) {
    canvas->Assign(loaded);
  } else {
    ImageCanvas picture;
    picture.Assign(loaded);
    image.StretchDraw({0, 0, image.Width(), image.Height()}, picture);
  }
  return 1;
}

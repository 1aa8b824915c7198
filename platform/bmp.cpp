#include "platform/bmp.h"

#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>
#include <cerrno>

#include "texts/lang_text.h"
#include "texts/program_text.h"

namespace {

// 96 dots per inch, the resolution the program's pictures have, in dots per metre.
constexpr int kDotsPerMetre96 = 3780;

// The one message of a picture not written, with the reason the system left in errno (`err`,
// in `language` for the common ones), else the text Qt gives.
bool Failed(std::string* error, int language, const std::string& path, int err, const QString& qtReason) {
  const std::string reason = err != 0 ? SystemReason(language, err) : qtReason.toStdString();
  if (error) *error = LangText(language, ProgramMessage::PictureNotSaved, {path, reason});
  return false;
}

}  // namespace

bool WriteBmp24(const QImage& image, const std::string& path, int language, std::string* error) {
  // Qt's BMP writer stores a 32-bit image without alpha as uncompressed 24-bit rows, bottom-up,
  // with the image's resolution.
  QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  rgb.setDotsPerMeterX(kDotsPerMetre96);
  rgb.setDotsPerMeterY(kDotsPerMetre96);
  // The bytes go under a temporary name beside the file and replace it only when whole.
  // Qt refuses a folder in the file's place with a text of its own; the system's reason is
  // the one the user reads for every other file.
  const QString name = QString::fromStdString(path);
  if (QFileInfo(name).isDir()) return Failed(error, language, path, EISDIR, {});
  QSaveFile file(name);
  errno = 0;
  if (!file.open(QIODevice::WriteOnly)) {
    const int err = errno;
    return Failed(error, language, path, err, file.errorString());
  }
  QImageWriter writer(&file, "BMP");
  errno = 0;
  if (!writer.write(rgb)) {
    const int err = errno;
    const QString reason = file.error() != QFileDevice::NoError ? file.errorString() : writer.errorString();
    file.cancelWriting();
    return Failed(error, language, path, err, reason);
  }
  errno = 0;
  if (!file.commit()) {
    const int err = errno;
    return Failed(error, language, path, err, file.errorString());
  }
  return true;
}

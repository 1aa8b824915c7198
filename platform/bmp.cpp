#include "platform/bmp.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <string_view>

#include "model/file_set.h"
#include "texts/lang_text.h"
#include "texts/program_text.h"

namespace {

// 96 dots per inch, the resolution the program's pictures have, in dots per metre.
constexpr int kDotsPerMetre96 = 3780;

// The one message of a picture not written, with the system's reason (`err`, in `language`
// for the common ones), else the text Qt gives.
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
  // The picture is made in memory and written as every whole file of the program is: under a
  // temporary name beside the file, put in its place only when whole.
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "BMP");
  if (!writer.write(rgb)) return Failed(error, language, path, 0, writer.errorString());
  WholeFileWriter out(path);
  out.Write(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  if (!out.Commit()) return Failed(error, language, path, out.FailureError(), {});
  return true;
}

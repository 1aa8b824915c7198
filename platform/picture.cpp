#include "platform/picture.h"

#include <QFile>
#include <QImageReader>
#include <string>

#include "platform/image_canvas.h"
#include "platform/qt_convert.h"
#include "texts/lang_text.h"
#include "texts/program_text.h"

namespace {

// A background picture is stretched over the plan drawing, a window's size, so no side of it
// needs more pixels than this. A file of a few bytes can declare millions of rows, and
// decoding them row by row would stop the program for seconds at every redraw.
constexpr int kMaxPictureSide = 16384;

// Gives 0 with message `id` in `language`.
int Refuse(std::string* error, int language, ProgramMessage id, std::initializer_list<std::string_view> args = {}) {
  if (error) *error = LangText(language, id, args);
  return 0;
}

}  // namespace

int LoadPicture(const std::string& fileName, Canvas& image, int language, std::string* error) {
  if (fileName.empty()) return Refuse(error, language, ProgramMessage::PictureNotNamed);
  const bool jpeg = fileName.find(".jpg") != std::string::npos || fileName.find(".JPG") != std::string::npos ||
                    fileName.find(".jpeg") != std::string::npos;
  const bool bmp = !jpeg && fileName.find(".bmp") != std::string::npos;
  QFile file(ToQString(fileName));
  if (!file.open(QIODevice::ReadOnly)) return Refuse(error, language, ProgramMessage::PictureNotOpened, {fileName});
  if (!jpeg && !bmp) return Refuse(error, language, ProgramMessage::PictureWrongKind, {fileName});

  // The format follows the name, as the file is taken to be: a bitmap named .jpg does not load.
  // A file that does not start as its kind does is refused before the decoder, which would
  // print its complaint on the console.
  const QByteArray start = file.peek(2);
  if (start != (jpeg ? QByteArray("\xFF\xD8", 2) : QByteArray("BM")))
    return Refuse(error, language, ProgramMessage::PictureNotRead,
                  {fileName, jpeg ? "Not a JPEG file" : "Not a BMP file"});
  QImageReader reader(&file, jpeg ? "jpeg" : "bmp");
  reader.setDecideFormatFromContent(false);
  // The size the file declares, from its header; a picture of more pixels than the reader's
  // allocation limit (128 MB) takes is not decoded either.
  const QSize declared = reader.size();
  if (declared.width() > kMaxPictureSide || declared.height() > kMaxPictureSide)
    return Refuse(error, language, ProgramMessage::PictureTooLarge,
                  {fileName, std::to_string(declared.width()), std::to_string(declared.height()),
                   std::to_string(kMaxPictureSide)});
  reader.setAllocationLimit(128);
  const QImage loaded = reader.read();
  if (loaded.isNull())
    return Refuse(error, language, ProgramMessage::PictureNotRead, {fileName, FromQString(reader.errorString())});

  if (auto* canvas = dynamic_cast<ImageCanvas*>(&image)) {
    canvas->Assign(loaded);
  } else {
    ImageCanvas picture;
    picture.Assign(loaded);
    image.StretchDraw({0, 0, image.Width(), image.Height()}, picture);
  }
  return 1;
}

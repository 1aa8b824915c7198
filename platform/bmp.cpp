#include "platform/bmp.h"

#include <QImage>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "texts/lang_text.h"
#include "texts/program_text.h"

namespace {

void PutU16(std::vector<unsigned char>& b, std::size_t at, std::uint16_t v) {
  b[at] = static_cast<unsigned char>(v & 0xFF);
  b[at + 1] = static_cast<unsigned char>(v >> 8);
}

void PutU32(std::vector<unsigned char>& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>((v >> (8 * i)) & 0xFF);
}

// The message of a failed create or write of `path`, with the system's reason `err`.
void SetError(std::string* error, int language, ProgramMessage what, const std::string& path, int err) {
  if (error) *error = LangText(language, what, {path, ": " + SystemReason(language, err)});
}

}  // namespace

bool WriteBmp24(const QImage& image, const std::string& path, int language, std::string* error) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  const std::uint32_t width = static_cast<std::uint32_t>(rgb.width());
  const std::uint32_t height = static_cast<std::uint32_t>(rgb.height());
  const std::uint32_t rowBytes = (width * 3 + 3) & ~3u;  // rows are padded to 4 bytes
  const std::uint32_t pixelBytes = rowBytes * height;
  const std::uint32_t headerBytes = 14 + 40;

  std::vector<unsigned char> head(headerBytes, 0);
  head[0] = 'B';
  head[1] = 'M';
  PutU32(head, 2, headerBytes + pixelBytes);
  PutU32(head, 10, headerBytes);
  PutU32(head, 14, 40);  // info header size
  PutU32(head, 18, width);
  PutU32(head, 22, height);  // positive: rows stored bottom-up
  PutU16(head, 26, 1);       // planes
  PutU16(head, 28, 24);      // bits per pixel
  PutU32(head, 30, 0);       // no compression
  PutU32(head, 34, pixelBytes);
  PutU32(head, 38, 3780);  // 96 dpi in pixels per metre
  PutU32(head, 42, 3780);

  std::vector<unsigned char> pixels(pixelBytes, 0);
  for (std::uint32_t y = 0; y < height; ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(static_cast<int>(height - 1 - y)));
    unsigned char* out = pixels.data() + static_cast<std::size_t>(y) * rowBytes;
    for (std::uint32_t x = 0; x < width; ++x) {
      out[3 * x] = static_cast<unsigned char>(qBlue(line[x]));
      out[3 * x + 1] = static_cast<unsigned char>(qGreen(line[x]));
      out[3 * x + 2] = static_cast<unsigned char>(qRed(line[x]));
    }
  }

  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    SetError(error, language, ProgramMessage::TextFileNotCreated, path, errno);
    return false;
  }
  bool ok = std::fwrite(head.data(), 1, head.size(), f) == head.size();
  if (ok && !pixels.empty()) ok = std::fwrite(pixels.data(), 1, pixels.size(), f) == pixels.size();
  const int err = ok ? 0 : errno;
  if (std::fclose(f) != 0 && ok) {
    SetError(error, language, ProgramMessage::TextFileNotWritten, path, errno);
    return false;
  }
  if (!ok) {
    SetError(error, language, ProgramMessage::TextFileNotWritten, path, err);
    return false;
  }
  return true;
}

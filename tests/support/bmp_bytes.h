#pragma once
// Windows bitmaps built byte by byte for the tests of the readers of pictures: 24 or 32 bits a
// pixel, rows bottom-up or top-down, padded to four bytes, with the resolution given.
#include <cstdint>
#include <functional>
#include <string>

namespace velt_test {

struct BmpColor {
  std::uint8_t red = 0, green = 0, blue = 0;
};

struct BmpForm {
  int bitsPerPixel = 24;
  bool topDown = false;
  int pixelsPerMetre = 3780;  // 96 dpi, as the program saves
};

// The pixel at (x, y), y counted from the top row.
using BmpPixel = std::function<BmpColor(int x, int y)>;

inline void PutLittleEndian(std::string& b, std::size_t at, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

inline std::string BmpBytes(int width, int height, const BmpPixel& pixel, const BmpForm& form = {}) {
  const int step = form.bitsPerPixel / 8;
  const std::size_t rowBytes = (static_cast<std::size_t>(width) * step + 3) / 4 * 4;
  std::string b(54 + rowBytes * height, '\0');
  b[0] = 'B';
  b[1] = 'M';
  PutLittleEndian(b, 2, static_cast<std::uint32_t>(b.size()), 4);
  PutLittleEndian(b, 10, 54, 4);
  PutLittleEndian(b, 14, 40, 4);
  PutLittleEndian(b, 18, static_cast<std::uint32_t>(width), 4);
  PutLittleEndian(b, 22, static_cast<std::uint32_t>(form.topDown ? -height : height), 4);
  PutLittleEndian(b, 26, 1, 2);
  PutLittleEndian(b, 28, static_cast<std::uint32_t>(form.bitsPerPixel), 2);
  PutLittleEndian(b, 34, static_cast<std::uint32_t>(rowBytes * height), 4);
  PutLittleEndian(b, 38, static_cast<std::uint32_t>(form.pixelsPerMetre), 4);
  PutLittleEndian(b, 42, static_cast<std::uint32_t>(form.pixelsPerMetre), 4);
  for (int y = 0; y < height; ++y) {
    const int stored = form.topDown ? y : height - 1 - y;
    for (int x = 0; x < width; ++x) {
      const BmpColor c = pixel(x, y);
      const std::size_t at = 54 + rowBytes * stored + static_cast<std::size_t>(x) * step;
      b[at] = static_cast<char>(c.blue);
      b[at + 1] = static_cast<char>(c.green);
      b[at + 2] = static_cast<char>(c.red);
    }
  }
  return b;
}

// A picture of `width` x `height` whose pixels all differ from their neighbours.
inline std::string PatternBmp(int width, int height, const BmpForm& form = {}) {
  return BmpBytes(
      width, height,
      [](int x, int y) {
        return BmpColor{static_cast<std::uint8_t>(x * 7 + y), static_cast<std::uint8_t>(y * 13),
                        static_cast<std::uint8_t>(x ^ y)};
      },
      form);
}

}  // namespace velt_test

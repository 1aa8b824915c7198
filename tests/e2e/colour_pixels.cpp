// Counts the pixels of one colour in a rectangle of the screen of an Xvfb started with -fbdir,
// for the end-to-end scripts that wait for what a window shows (tests/support/x11_session.sh).
// The server keeps its screen in a file, an XWD image it draws into; this reads it there.
// Reading a window through ImageMagick took a fifth of a second of processor time a try.
// Usage: colour_pixels SCREEN_FILE X Y WIDTH HEIGHT RRGGBB
// Prints the count of pixels of the rectangle, clipped to the screen, whose colour is RRGGBB.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Field `index` of the XWD header: 25 unsigned 32-bit numbers, most significant byte first.
uint32_t HeaderField(const std::vector<unsigned char>& file, int index) {
  const unsigned char* p = file.data() + 4 * index;
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 7) {
    std::fprintf(stderr, "usage: colour_pixels SCREEN_FILE X Y WIDTH HEIGHT RRGGBB\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary | std::ios::ate);
  std::vector<unsigned char> file(in ? static_cast<std::size_t>(in.tellg()) : 0);
  in.seekg(0);
  in.read(reinterpret_cast<char*>(file.data()), static_cast<std::streamsize>(file.size()));
  if (file.size() < 100) {
    std::fprintf(stderr, "colour_pixels: %s is no XWD image\n", argv[1]);
    return 2;
  }
  const uint32_t headerSize = HeaderField(file, 0), byteOrder = HeaderField(file, 7);
  const uint32_t screenWidth = HeaderField(file, 4), screenHeight = HeaderField(file, 5);
  const uint32_t bitsPerPixel = HeaderField(file, 11), bytesPerLine = HeaderField(file, 12);
  const uint32_t redMask = HeaderField(file, 14), greenMask = HeaderField(file, 15), blueMask = HeaderField(file, 16);
  const uint32_t colours = HeaderField(file, 19);
  if (bitsPerPixel != 32 || byteOrder != 0 || redMask != 0xFF0000 || greenMask != 0xFF00 || blueMask != 0xFF) {
    std::fprintf(stderr,
                 "colour_pixels: a screen of 32-bit pixels, least significant byte first, masks FF0000 FF00 FF "
                 "expected\n");
    return 2;
  }
  const long x = std::atol(argv[2]), y = std::atol(argv[3]);
  const long left = std::max(x, 0L), right = std::min(x + std::atol(argv[4]), long{screenWidth});
  const long top = std::max(y, 0L), bottom = std::min(y + std::atol(argv[5]), long{screenHeight});
  std::string colour = argv[6];
  if (!colour.empty() && colour[0] == '#') colour.erase(0, 1);
  const uint32_t wanted = static_cast<uint32_t>(std::strtoul(colour.c_str(), nullptr, 16)) & 0xFFFFFF;
  const std::size_t start = headerSize + 12u * colours;
  if (file.size() < start + std::size_t{bytesPerLine} * screenHeight) {
    std::fprintf(stderr, "colour_pixels: %s is cut short\n", argv[1]);
    return 2;
  }
  long count = 0;
  for (long row = top; row < bottom; ++row) {
    const unsigned char* p = file.data() + start + row * std::size_t{bytesPerLine} + 4 * left;
    // A pixel's bytes: blue, green, red, and one that is not part of its colour.
    for (long column = left; column < right; ++column, p += 4)
      if ((uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | uint32_t{p[0]}) == wanted) ++count;
  }
  std::printf("%ld\n", count);
  return 0;
}

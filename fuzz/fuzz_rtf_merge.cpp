// Merges arbitrary templates and data with the RTF template merge, and embeds the report's
// pictures. The input is the template, then a line "===" and the data, then another line
// "===" and the bytes of the picture that every link names (no such line: all template, no
// data, no picture); a name that begins with "x" finds no picture. The merge must end, fail
// only with its own structure error, never let its internal marks (bytes 2 and 3) into the
// report, count the lines one by one, and offer only fonts that lie in the template's
// folder; a picture is embedded only from bytes that read as a bitmap. The PNG made of a bitmap
// is decoded again (zlib's inflate and PNG's row filters) and must give the bitmap's pixels and
// resolution. An RTF report must be the merged text with its pictures embedded afterwards.
#include <zlib.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "reports/RTF/report_pictures.h"
#include "reports/RTF/template_merge.h"

namespace {

std::size_t Count(std::string_view text, std::string_view what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

std::uint32_t BigEndian32(std::string_view b, std::size_t at) {
  std::uint32_t v = 0;
  for (std::size_t k = 0; k < 4; ++k) v = v << 8 | static_cast<std::uint8_t>(b[at + k]);
  return v;
}

// A PNG's pixels, top row first, three bytes (red, green, blue) a pixel, and its resolution.
struct DecodedPng {
  std::uint32_t width = 0, height = 0;
  std::uint32_t pixelsPerMetreX = 0, pixelsPerMetreY = 0;
  std::vector<std::uint8_t> rgb;
};

// What PNG's row filter `filter` adds to a byte, from the bytes to its left, above it and
// above to the left (none, left, above, average, Paeth).
int Predictor(int filter, int left, int up, int upLeft) {
  if (filter == 0) return 0;
  if (filter == 1) return left;
  if (filter == 2) return up;
  if (filter == 3) return (left + up) / 2;
  const int p = left + up - upLeft, toLeft = std::abs(p - left), toUp = std::abs(p - up),
            toUpLeft = std::abs(p - upLeft);
  return toLeft <= toUp && toLeft <= toUpLeft ? left : toUp <= toUpLeft ? up : upLeft;
}

// Decodes an 8-bit RGB PNG without interlace, the form the report embeds; nothing when the
// file breaks the format: a chunk that does not fit or whose CRC-32 is wrong, no IHDR first or
// IEND last, pixel data that does not inflate to exactly the rows of the picture, or a row
// filter outside the five of PNG.
std::optional<DecodedPng> DecodePng(std::string_view png) {
  if (png.substr(0, 8) != std::string_view("\x89PNG\r\n\x1a\n", 8)) return std::nullopt;
  DecodedPng d;
  std::string compressed;
  bool header = false, end = false;
  for (std::size_t at = 8; at < png.size();) {
    if (end || png.size() - at < 12) return std::nullopt;
    const std::uint32_t length = BigEndian32(png, at);
    if (length > png.size() - at - 12) return std::nullopt;
    const std::string_view type = png.substr(at + 4, 4), data = png.substr(at + 8, length);
    const std::string_view checked = png.substr(at + 4, 4 + length);
    if (crc32_z(0, reinterpret_cast<const Bytef*>(checked.data()), checked.size()) != BigEndian32(png, at + 8 + length))
      return std::nullopt;
    if (!header && type != "IHDR") return std::nullopt;
    if (type == "IHDR") {
      if (header || length != 13 || data.substr(8) != std::string_view("\x08\x02\x00\x00\x00", 5)) return std::nullopt;
      d.width = BigEndian32(data, 0);
      d.height = BigEndian32(data, 4);
      header = true;
    } else if (type == "pHYs") {
      if (length != 9 || data[8] != 1) return std::nullopt;
      d.pixelsPerMetreX = BigEndian32(data, 0);
      d.pixelsPerMetreY = BigEndian32(data, 4);
    } else if (type == "IDAT") {
      compressed.append(data);
    } else if (type == "IEND") {
      end = true;
    }
    at += 12 + length;
  }
  if (!end || d.width == 0 || d.height == 0 || d.width > kMaxPictureSide || d.height > kMaxPictureSide)
    return std::nullopt;

  const std::size_t rowBytes = std::size_t{d.width} * 3;
  std::string rows((rowBytes + 1) * d.height, '\0');
  uLongf inflated = rows.size();
  uLong used = compressed.size();
  if (uncompress2(reinterpret_cast<Bytef*>(rows.data()), &inflated, reinterpret_cast<const Bytef*>(compressed.data()),
                  &used) != Z_OK ||
      inflated != rows.size() || used != compressed.size())
    return std::nullopt;

  d.rgb.resize(rowBytes * d.height);
  for (std::size_t y = 0; y < d.height; ++y) {
    const auto filter = static_cast<std::uint8_t>(rows[y * (rowBytes + 1)]);
    if (filter > 4) return std::nullopt;
    const char* in = rows.data() + y * (rowBytes + 1) + 1;
    std::uint8_t* out = d.rgb.data() + y * rowBytes;
    const std::uint8_t* above = y > 0 ? out - rowBytes : nullptr;
    for (std::size_t x = 0; x < rowBytes; ++x) {
      const int left = x >= 3 ? out[x - 3] : 0, up = above ? above[x] : 0, upLeft = above && x >= 3 ? above[x - 3] : 0;
      out[x] = static_cast<std::uint8_t>(static_cast<std::uint8_t>(in[x]) + Predictor(filter, left, up, upLeft));
    }
  }
  return d;
}

// The PNG that the report embeds for the picture gives back its pixels and its resolution.
void CheckPng(const BitmapPicture& picture) {
  const std::optional<DecodedPng> png = DecodePng(EncodePng(picture));
  if (!png || png->width != static_cast<std::uint32_t>(picture.width) ||
      png->height != static_cast<std::uint32_t>(picture.height) || png->rgb != picture.rgb ||
      std::lround(picture.dpiX / 0.0254) != static_cast<long>(png->pixelsPerMetreX) ||
      std::lround(picture.dpiY / 0.0254) != static_cast<long>(png->pixelsPerMetreY))
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  constexpr std::string_view kSeparator = "\n===\n";
  const std::size_t split = input.find(kSeparator);
  const std::string_view templ = input.substr(0, split);
  std::string_view lines =
      split == std::string_view::npos ? std::string_view() : input.substr(split + kSeparator.size());
  const std::size_t pictureSplit = lines.find(kSeparator);
  const std::string_view picture =
      pictureSplit == std::string_view::npos ? std::string_view() : lines.substr(pictureSplit + kSeparator.size());
  lines = lines.substr(0, pictureSplit);

  MergeEnvironment env;
  env.clock = [] { return MergeDateTime{2024, 3, 5, 9, 7}; };
  int32_t expectedLine = 0;
  env.progress = [&](int32_t line) {
    if (line != ++expectedLine) std::abort();
    return 0;
  };
  env.fontFolder = fuzz_support::Folder("velt_fuzz_rtf");
  env.fontToUse = [&](const std::filesystem::path& font) {
    if (font.parent_path() != env.fontFolder) std::abort();
  };

  env.pictureFile = [&](const std::string& name) -> std::optional<std::string> {
    if (name.empty() || name[0] == 'x') return std::nullopt;
    return std::string(picture);
  };

  const std::optional<BitmapPicture> bitmap = ReadBmp(picture);
  if (bitmap) CheckPng(*bitmap);

  int32_t counter = -1;
  try {
    const std::string report = MergeTemplateBytes(templ, lines, counter, env);
    if (report.find_first_of(std::string_view("\x02\x03", 2)) != std::string::npos) std::abort();
    MergeEnvironment withoutPictures = env;
    withoutPictures.pictureFile = nullptr;
    withoutPictures.progress = nullptr;
    int32_t counted = 0;
    const std::string merged = MergeTemplateBytes(templ, lines, counted, withoutPictures);
    // Bytes that are no bitmap add no picture to what the merge alone gives.
    constexpr std::string_view kPicture = "{\\pict\\pngblip";
    if (!bitmap && Count(report, kPicture) > Count(merged, kPicture)) std::abort();
    // An RTF report is its merged text with the pictures embedded afterwards, however the merge
    // read it for them as it wrote it (the rows it passed over included).
    if (templ.starts_with("{\\rtf") && report != EmbedReportPictures(merged, env.pictureFile)) std::abort();
  } catch (const RepoRTF_interface::RepoRTF_Error& e) {
    if (e.failure() != RepoRTF_interface::MergeFailure::BadStructure) std::abort();
  }
  if (counter != expectedLine) std::abort();
  return 0;
}

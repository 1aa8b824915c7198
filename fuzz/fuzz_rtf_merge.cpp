// Merges arbitrary templates and data with the RTF template merge, and embeds the report's
// pictures. The input is the template, then a line "===" and the data, then another line
// "===" and the bytes of the picture that every link names (no such line: all template, no
// data, no picture); a name that begins with "x" finds no picture. The merge must end, fail
// only with its own structure error, never let its internal marks (bytes 2 and 3) into the
// report, count the lines one by one, and offer only fonts that lie in the template's
// folder; a picture is embedded only from bytes that read as a bitmap.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "reports/RTF/report_pictures.h"
#include "reports/RTF/template_merge.h"

namespace {

std::size_t Count(std::string_view text, std::string_view what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1)) ++n;
  return n;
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

  int32_t counter = -1;
  try {
    const std::string report = MergeTemplateBytes(templ, lines, counter, env);
    if (report.find_first_of(std::string_view("\x02\x03", 2)) != std::string::npos) std::abort();
    // Bytes that are no bitmap add no picture to what the merge alone gives.
    if (!ReadBmp(picture)) {
      MergeEnvironment withoutPictures = env;
      withoutPictures.pictureFile = nullptr;
      withoutPictures.progress = nullptr;
      int32_t counted = 0;
      constexpr std::string_view kPicture = "{\\pict\\pngblip";
      if (Count(report, kPicture) > Count(MergeTemplateBytes(templ, lines, counted, withoutPictures), kPicture))
        std::abort();
    }
  } catch (const RepoRTF_interface::RepoRTF_Error& e) {
    if (e.failure() != RepoRTF_interface::MergeFailure::BadStructure) std::abort();
  }
  if (counter != expectedLine) std::abort();
  return 0;
}

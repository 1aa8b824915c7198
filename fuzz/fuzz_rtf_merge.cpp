// Merges arbitrary templates and data with the RTF template merge. The input is the
// template, then a line "===" and the data (no such line: all template, no data). The
// merge must end, fail only with its own structure error, never let its internal marks
// (bytes 2 and 3) into the report, count the lines one by one, and offer only fonts
// that lie in the template's folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "reports/RTF/template_merge.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  constexpr std::string_view kSeparator = "\n===\n";
  const std::size_t split = input.find(kSeparator);
  const std::string_view templ = input.substr(0, split);
  const std::string_view lines =
      split == std::string_view::npos ? std::string_view() : input.substr(split + kSeparator.size());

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

  int32_t counter = -1;
  try {
    const std::string report = MergeTemplateBytes(templ, lines, counter, env);
    if (report.find_first_of(std::string_view("\x02\x03", 2)) != std::string::npos) std::abort();
  } catch (const RepoRTF_interface::RepoRTF_Error& e) {
    if (e.failure() != RepoRTF_interface::MergeFailure::BadStructure) std::abort();
  }
  if (counter != expectedLine) std::abort();
  return 0;
}

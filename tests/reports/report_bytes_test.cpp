// The whole reports of small models keep their bytes: the data file "P1.txt" and the RTF
// report merged into the program's own template with the pictures the windows saved (some of
// them missing, so that figures go), and the text report, each compared with the digest of the
// bytes the program wrote when these tests were made. A change to how the reports are written
// must leave every byte as it was; a change meant to alter a report updates its digest here.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <regex>
#include <set>
#include <string>

#include "model/file_set.h"
#include "model/program_settings.h"
#include "reports/RTF/report_data.h"
#include "tests/reports/report_fixture.h"
#include "tests/support/bmp_bytes.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using report_test::FourBarWithEveryTableFilled;
using report_test::OpenExample;
using report_test::WattSixBarWithEveryTable;

// The size and FNV-1a 64 hash of the bytes, as "size:hash".
std::string Digest(const std::string& bytes) {
  std::uint64_t h = 14695981039346656037ull;
  for (const char c : bytes) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  char text[40];
  std::snprintf(text, sizeof text, "%zu:%016llx", bytes.size(), static_cast<unsigned long long>(h));
  return text;
}

// The RTF report run over the document with the program's template: the pictures that the
// data file and the template name are saved beside the report, every other one of them left
// out (the first one, in the order of their names, is there).
struct RtfReportFiles {
  std::string data, rtf;
};

RtfReportFiles RunRtfReport(ModelDocument& doc, const fs::path& folder) {
  ProgramSettings program;
  for (const char* sub : {"DATA", "REP"}) fs::create_directories(folder / sub);
  program.PrintDataDir = (folder / "DATA").string();
  program.ReportDir = (folder / "REP").string();
  program.PrintTemplate = (fs::path(VELT_SOURCE_DIR) / "resources" / "P1.rtf").string();
  program.RtfReportName = "report";
  ReportRunHooks hooks;
  hooks.clock = [] { return MergeDateTime{2026, 12, 18, 9, 5}; };
  hooks.startViewer = [](const std::string&, const std::vector<std::string>&) { return ViewerStarted{true, {}}; };
  hooks.errorDialog = [](const std::string& text) { ADD_FAILURE() << text; };

  // The names the pictures go by: a first run writes the data file that names them.
  EXPECT_EQ(WriteReportData(doc, program, {}, hooks), ReportRunEnd::ReportWritten);
  const std::string templateBytes = velt_test::ReadFileText(program.PrintTemplate);
  const std::string firstData = velt_test::ReadFileText(ReportDataPath(program));
  std::set<std::string> names;
  const std::regex name("[A-Za-z_0-9]+\\.bmp");
  for (const std::string* text : {&firstData, &templateBytes})
    for (auto it = std::sregex_iterator(text->begin(), text->end(), name); it != std::sregex_iterator{}; ++it)
      names.insert(it->str());
  EXPECT_GE(names.size(), 10u);
  int k = 0;
  for (const std::string& n : names) {
    if (k++ % 2 != 0) continue;
    const fs::path file = fs::path(program.ReportDir) / n;
    velt_test::WriteFileBytes(
        file, velt_test::BmpBytes(23 + k, 11 + k, [k](int x, int y) {
          return velt_test::BmpColor{std::uint8_t(x * 9 + k), std::uint8_t(y * 13), std::uint8_t((x ^ y) * 5)};
        }));
    // Saved after the model was put in place, whatever the clock of the file system.
    fs::last_write_time(file, fs::file_time_type::clock::now() + std::chrono::hours(1));
  }
  EXPECT_EQ(WriteReportData(doc, program, {}, hooks), ReportRunEnd::ReportWritten);
  return {velt_test::ReadFileText(ReportDataPath(program)), velt_test::ReadFileText(ReportFilePath(program))};
}

struct BytesCase {
  const char* name;
  std::function<std::unique_ptr<OpenExample>()> make;
  const char* data;  // digests of "P1.txt", the RTF report and the text report
  const char* rtf;
  const char* text;
};

}  // namespace

TEST(ReportBytes, WholeReportsKeepTheirBytes) {
  const BytesCase cases[] = {
      {"four-bar, every table filled", [] { return std::make_unique<FourBarWithEveryTableFilled>(false); },
       "14471:d5c0b5d3960f3a93", "194130:c45d9a276918d78c", "22151:eb441b3723b435b1"},
      {"four-bar read as spatial", [] { return std::make_unique<FourBarWithEveryTableFilled>(true); },
       "17309:dbcdf3a3054ef290", "218593:97ffb7340fddcd00", "27150:adb39b750c1f8cd8"},
      {"Watt six-bar", [] { return std::make_unique<WattSixBarWithEveryTable>(); }, "18672:3d4dceb2132adb8e",
       "272752:1b2c033ca7112716", "27186:7e4bd861ab216ffa"},
  };
  velt_test::TempFolder temp("velt_report_bytes");
  int n = 0;
  for (const BytesCase& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = temp.path() / std::to_string(n++);
    std::unique_ptr<OpenExample> example = c.make();
    const RtfReportFiles files = RunRtfReport(example->Doc(), folder);
    // Pictures went in, and the figures of the missing ones went.
    EXPECT_NE(files.rtf.find("\\pngblip"), std::string::npos);
    EXPECT_EQ(files.rtf.find("INCLUDEPICTURE"), std::string::npos);
    EXPECT_EQ(Digest(files.data), c.data);
    EXPECT_EQ(Digest(files.rtf), c.rtf);
    EXPECT_EQ(Digest(example->FileReport("|")), c.text);
  }
}

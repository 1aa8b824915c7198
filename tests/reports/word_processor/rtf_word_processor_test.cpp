// The RTF report of examples/four_bar, read by a real word processor: LibreOffice converts
// the merged report to plain text, and the text holds what the report data says, in the
// letters the user typed and the Greek letters in the Symbol font.
#include <gtest/gtest.h>

#include <cstdio>

#include "model/program_settings.h"
#include "model/units.h"
#include "reports/RTF/report_data.h"
#include "tests/reports/report_fixture.h"
#include "tests/support/temp_folder.h"
#include "tests/support/word_processor.h"

using namespace report_test;

namespace {

// The program's own template when it ships one, else the small one beside this test.
fs::path TemplateFile() {
  const fs::path shipped = fs::path(VELT_SOURCE_DIR) / "resources" / "P1.rtf";
  if (fs::exists(shipped)) return shipped;
  return fs::path(VELT_SOURCE_DIR) / "tests" / "reports" / "word_processor" / "template.rtf";
}

}  // namespace

TEST(RtfReportInAWordProcessor, FourBarReportConvertsToTheTextOfItsData) {
  ASSERT_FALSE(velt_test::WordProcessor().empty())
      << "LibreOffice is missing: scripts/deps.sh installs libreoffice-writer";
  velt_test::TempFolder temp("velt_rtf_lo");
  for (const char* sub : {"DATA", "REP"}) fs::create_directories(temp.path() / sub);

  OpenExample ex;
  MODEL& m = ex.Doc().Model;
  SetFixedText(m.PrintOptions.Title, "Отчёт C:\\Users\\x");
  m.PrintOptions.SecModel = 1;
  m.PrintOptions.SecArguments = 1;
  ex.Doc().Config.CfgModelAuthor = "Иванов И. И.";
  ex.Doc().Config.CfgModelTitle = "Шарнирный четырёхзвенник";
  ProgramSettings program;
  program.PrintDataDir = (temp.path() / "DATA").string();
  program.PrintTemplate = TemplateFile().string();
  program.ReportDir = (temp.path() / "REP").string();
  program.RtfReportName = "four_bar";
  program.ReportWithGraphs = 0;
  program.ReportWithTables = 1;
  ReportDataInputs inputs;
  inputs.comments = true;
  inputs.commentLines = {"Расчёт выполнен для одного оборота кривошипа.", "a |EOL: b {c} \\par d"};
  inputs.conclusions = true;
  inputs.conclusionLines = {"Механизм проворачивается."};
  ReportRunHooks hooks;
  hooks.startViewer = [](const std::string&, const std::vector<std::string>&) { return ViewerStarted{true, {}}; };
  ASSERT_EQ(WriteReportData(ex.Doc(), program, inputs, hooks), ReportRunEnd::ReportWritten);

  // The Greek letters are written in font 3, and font 3 of the report is the Symbol font.
  const fs::path report = temp.path() / "REP" / "four_bar.rtf";
  const std::string rtf = velt_test::ReadFileText(report);
  EXPECT_NE(rtf.find("\\f3 a"), std::string::npos);
  const std::size_t fonts = rtf.find("{\\fonttbl");
  ASSERT_NE(fonts, std::string::npos);
  const std::size_t f3 = rtf.find("{\\f3", fonts);
  ASSERT_NE(f3, std::string::npos);
  EXPECT_NE(rtf.substr(f3, rtf.find('}', f3) - f3).find("Symbol"), std::string::npos);

  const velt_test::Conversion converted =
      velt_test::ConvertDocument(report, "txt:Text (encoded):UTF8", ".txt", temp.path());
  ASSERT_FALSE(converted.output.empty()) << converted.log;
  const std::string text = velt_test::ReadFileText(converted.output);
  ASSERT_FALSE(text.empty()) << converted.log;

  // The title whole, backslashes included; the Cyrillic texts as typed.
  EXPECT_NE(text.find("Отчёт C:\\Users\\x"), std::string::npos) << text;
  EXPECT_NE(text.find("Иванов И. И."), std::string::npos);
  EXPECT_NE(text.find("Шарнирный четырёхзвенник"), std::string::npos);
  // The memo lines as written: the marks inside them stay text.
  EXPECT_NE(text.find("Расчёт выполнен для одного оборота кривошипа."), std::string::npos);
  EXPECT_NE(text.find("a |EOL: b {c} \\par d"), std::string::npos) << text;
  EXPECT_NE(text.find("Механизм проворачивается."), std::string::npos);
  // The crank angle at the first position and at the position half a turn later, in the
  // model's angle unit, by the closed form.
  const int n = m.PositionCount, rows = (n + 1) / 2;
  for (int p : {0, rows}) {
    char value[32];
    std::snprintf(value, sizeof value, "%.5f", FourBarClosedForm(p, n).crank * AngleUnitFactor(m.Units));
    EXPECT_NE(text.find(value), std::string::npos) << value;
  }
  // The model's parameters stand without the caption of the plans, which were not saved.
  EXPECT_NE(text.find("ПАРАМЕТРЫ МОДЕЛИ"), std::string::npos);
  EXPECT_NE(text.find("Число расчётных положений"), std::string::npos);
  EXPECT_EQ(text.find("План положений механизма"), std::string::npos);
  // The Symbol font's "a" (alpha) arrives as its Symbol code point, U+F061.
  EXPECT_NE(text.find("\xEF\x81\xA1"), std::string::npos);
}

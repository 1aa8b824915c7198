// print.cfg reading: lines in order, a last line without its line end, a short file, a
// program folder ending in a point, and a first line that is not a number.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "model/model_data.h"
#include "shell/print_cfg.h"
#include "shell/shell_globals.h"

namespace fs = std::filesystem;

namespace {

fs::path WriteCfg(const std::string& bytes) {
  const fs::path p = fs::temp_directory_path() / ("velt_print_cfg_" + std::to_string(::getpid()));
  std::ofstream(p, std::ios::binary) << bytes;
  return p;
}

}  // namespace

TEST(PrintCfg, ReadsSevenLinesWithoutFinalLineEnd) {
  SetPrintCfgDefaults();
  const auto r = ReadPrintCfgFile(WriteCfg("1\r\n/usr/bin/viewer\r\n/opt/prog/.\r\n/d\r\n/t.rtf\r\n/r\r\n/tmp"));
  EXPECT_EQ(r.linesRead, 7);
  EXPECT_EQ(ReportsInBackground, 1);
  EXPECT_EQ(ViewerProgram, "/usr/bin/viewer");
  EXPECT_EQ(ProgramDir, "/opt/prog/");
  EXPECT_EQ(PrintDataDir, "/d");
  EXPECT_EQ(PrintTemplate, "/t.rtf");
  EXPECT_EQ(ReportDir, "/r");
  EXPECT_EQ(TempDir, "/tmp");
}

TEST(PrintCfg, ShortFileKeepsTheLaterValues) {
  SetPrintCfgDefaults();
  const std::string templ = PrintTemplate;
  ReadPrintCfgFile(WriteCfg("0\nxdg-open\n"));
  EXPECT_EQ(ViewerProgram, "xdg-open");
  EXPECT_EQ(PrintTemplate, templ);
  const auto empty = ReadPrintCfgFile(WriteCfg(""));
  EXPECT_TRUE(empty.opened);
  EXPECT_EQ(empty.linesRead, 0);
}

TEST(PrintCfg, FirstLineThatIsNotANumberKeepsTheDefaultAndReadsOn) {
  SetPrintCfgDefaults();
  const auto r = ReadPrintCfgFile(WriteCfg("yes\nmy viewer\n"));
  EXPECT_FALSE(r.error.empty());
  EXPECT_EQ(ReportsInBackground, 0);
  EXPECT_EQ(ViewerProgram, "my viewer");
}

TEST(PrintCfg, MissingFileChangesNothing) {
  SetPrintCfgDefaults();
  ViewerProgram = "kept";
  EXPECT_FALSE(ReadPrintCfgFile("/nonexistent/print.cfg").opened);
  EXPECT_EQ(ViewerProgram, "kept");
}

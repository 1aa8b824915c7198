// print.cfg reading: lines in order, a last line without its line end, a short file, a
// program folder ending in a point, and a first line that is not a number.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "model/program_settings.h"
#include "shell/calc/print_cfg.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

// Each case writes its print.cfg into a temporary folder of its own, removed after it.
class PrintCfg : public ::testing::Test {
 protected:
  fs::path WriteCfg(const std::string& bytes) {
    const fs::path p = folder_.path() / "print.cfg";
    velt_test::WriteFileBytes(p, bytes);
    return p;
  }

 private:
  velt_test::TempFolder folder_{"velt_print_cfg"};
};

TEST_F(PrintCfg, ReadsSevenLinesWithoutFinalLineEnd) {
  ProgramSettings p;
  SetPrintCfgDefaults(p);
  const auto r = ReadPrintCfgFile(p, WriteCfg("1\r\n/usr/bin/viewer\r\n/opt/prog/.\r\n/d\r\n/t.rtf\r\n/r\r\n/tmp"), 0);
  EXPECT_EQ(r.linesRead, 7);
  EXPECT_EQ(p.ReportsInBackground, 1);
  EXPECT_EQ(p.ViewerProgram, "/usr/bin/viewer");
  EXPECT_EQ(p.ProgramDir, "/opt/prog/");
  EXPECT_EQ(p.PrintDataDir, "/d");
  EXPECT_EQ(p.PrintTemplate, "/t.rtf");
  EXPECT_EQ(p.ReportDir, "/r");
  EXPECT_EQ(p.TempDir, "/tmp");
}

TEST_F(PrintCfg, ShortFileKeepsTheLaterValues) {
  ProgramSettings p;
  SetPrintCfgDefaults(p);
  const std::string templ = p.PrintTemplate;
  ReadPrintCfgFile(p, WriteCfg("0\nxdg-open\n"), 0);
  EXPECT_EQ(p.ViewerProgram, "xdg-open");
  EXPECT_EQ(p.PrintTemplate, templ);
  const auto empty = ReadPrintCfgFile(p, WriteCfg(""), 0);
  EXPECT_TRUE(empty.opened);
  EXPECT_EQ(empty.linesRead, 0);
}

TEST_F(PrintCfg, FirstLineThatIsNotANumberKeepsTheDefaultAndReadsOn) {
  ProgramSettings p;
  SetPrintCfgDefaults(p);
  const auto r = ReadPrintCfgFile(p, WriteCfg("yes\nmy viewer\n"), 0);
  EXPECT_FALSE(r.error.empty());
  EXPECT_EQ(p.ReportsInBackground, 0);
  EXPECT_EQ(p.ViewerProgram, "my viewer");
}

TEST_F(PrintCfg, MissingFileChangesNothing) {
  ProgramSettings p;
  SetPrintCfgDefaults(p);
  p.ViewerProgram = "kept";
  EXPECT_FALSE(ReadPrintCfgFile(p, "/nonexistent/print.cfg", 0).opened);
  EXPECT_EQ(p.ViewerProgram, "kept");
}

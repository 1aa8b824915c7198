// The files of a report run: the checked text report file, the comment files and the title.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "model/passport_texts.h"
#include "reports/text/report_files.h"
#include "tests/reports/report_fixture.h"
#include "tests/support/file_size_limit.h"

namespace fs = std::filesystem;

using report_test::OpenExample;

TEST(ReportTitle, LongTitleIsCutToTheFieldAndLeavesTheNextFieldsAlone) {
  Prn_op po;
  po.Reserved44 = 0x11223344;
  po.ToScreen = 1;
  const std::string title = "Отчёт о кинематике кривошипно-коромыслового механизма, вариант 7";
  SetReportTitle(po, title);
  EXPECT_EQ(std::strlen(po.Title), 43u);
  // 43 characters, whole Cyrillic letters (one byte each in Windows-1251).
  EXPECT_EQ(Cp1251ToUtf8(po.Title), "Отчёт о кинематике кривошипно-коромыслового");
  EXPECT_EQ(po.Reserved44, 0x11223344);
  EXPECT_EQ(po.ToScreen, 1);
  SetReportTitle(po, "kinem.rep");
  EXPECT_STREQ(po.Title, "kinem.rep");
}

TEST(ReportFiles, AFolderThatCannotHoldTheFileIsReported) {
  OpenExample ex;
  ex.Doc().Model.PrintOptions.SecModel = 1;
  // A plain file where the report folder should be: nothing can be created inside it.
  const fs::path notFolder = ex.Folder() / "REP";
  std::ofstream(notFolder) << "x";
  SolveContext ctx(ex.Doc());
  std::string error;
  EXPECT_FALSE(WriteTextReportFile(ex.Doc(), ctx, (notFolder / "r.txt").string(), false, "|", &error));
  EXPECT_NE(error.find("r.txt"), std::string::npos);
  error.clear();
  SeriesStore inNotFolder(notFolder);
  EXPECT_FALSE(WritePassportText(inNotFolder, kExplanationsFile, "x", 0, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(fs::is_regular_file(notFolder));
}

TEST(ReportFiles, AppendPutsTheSecondReportAfterTheFirst) {
  OpenExample ex;
  SolveContext ctx(ex.Doc());
  const std::string path = (ex.Folder() / "VLT.txt").string();
  std::string error;
  ASSERT_TRUE(WriteTextReportFile(ex.Doc(), ctx, path, false, "|", &error)) << error;
  ASSERT_TRUE(WriteTextReportFile(ex.Doc(), ctx, path, true, "|", &error)) << error;
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(bytes, "\r\n           kinem.rep \r\n\r\n           kinem.rep \r\n");
  ASSERT_TRUE(WriteTextReportFile(ex.Doc(), ctx, path, false, "|", &error)) << error;
  std::ifstream again(path, std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), {}), "\r\n           kinem.rep \r\n");
}

// A report that runs out of room half way (a full disk) is written into neither a new file nor
// one it was to be appended to: the file keeps its old text and nothing is left beside it.
TEST(ReportFiles, AReportCutShortLeavesTheOldFile) {
  OpenExample ex;
  ex.Doc().Model.PrintOptions.SecModel = 1;
  ex.Doc().Model.PrintOptions.SecArguments = 1;  // some kilobytes of tables
  const fs::path folder = ex.Folder() / "REP";
  fs::create_directory(folder);
  const fs::path path = folder / "VLT.txt";
  for (bool append : {false, true}) {
    SCOPED_TRACE(append ? "appended" : "anew");
    velt_test::WriteFileBytes(path, std::string("an earlier report\r\n"));
    SolveContext ctx(ex.Doc());
    std::string error;
    bool written = true;
    {
      velt_test::FileSizeLimit full(1000);
      ASSERT_TRUE(full.Set());
      written = WriteTextReportFile(ex.Doc(), ctx, path.string(), append, "|", &error);
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(error, path.string() + ": " + std::strerror(EFBIG));
    EXPECT_EQ(velt_test::ReadFileText(path), "an earlier report\r\n");
    EXPECT_EQ(velt_test::ReadFolderFiles(folder).size(), 1u) << "a temporary file is left";
  }
}

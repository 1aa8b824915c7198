// The vector colour table ColorVC.ini: defaults, row counting at the end of the file,
// damaged lines and the program folder's default copy.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "model/color_table.h"
#include "model/model_document.h"
#include "tests/support/temp_folder.h"
#include "texts/lang_text.h"
#include "texts/program_text.h"

namespace fs = std::filesystem;

namespace {

// Points the program folder at a temporary folder for the test's lifetime.
class ScopedProgramDir {
 public:
  explicit ScopedProgramDir(const fs::path& dir) {
    if (const char* old = std::getenv("VELT_HOME")) old_ = old, had_ = true;
    setenv("VELT_HOME", dir.c_str(), 1);
  }
  ~ScopedProgramDir() {
    if (had_)
      setenv("VELT_HOME", old_.c_str(), 1);
    else
      unsetenv("VELT_HOME");
  }

 private:
  std::string old_;
  bool had_ = false;
};

std::string NumberLines(const std::vector<int>& values, const char* end = "\r\n") {
  std::string s;
  for (int v : values) s += std::to_string(v) + end;
  return s;
}

const std::vector<int> kDefaults = {0,        32768, 16711680, 128,     16776960, 255,      8421504, 65535,  8388736,
                                    12632256, 65280, 8421376,  8388608, 16711935, 12632256, 32896,   8421504};

ColorTableData Filled(int32_t value) {
  ColorTableData t;
  for (auto& row : t) row = {value, value};
  return t;
}

TEST(ColorTable, DefaultsFillSeventeenRowsWhateverTheRowCount) {
  for (int32_t rows : {0, 5, 16, 17, 501}) {
    ColorTableData t = Filled(-1);
    EXPECT_EQ(DefaultColorTable(rows, t), rows > 16 ? 17 : rows);
    for (int r = 0; r < 17; ++r) EXPECT_EQ(t[r], (std::array<int32_t, 2>{kDefaults[r], kDefaults[r]}));
    EXPECT_EQ(t[17][0], -1);
  }
}

TEST(ColorTable, ANewModelHoldsTheDefaults) {
  const auto doc = std::make_unique<ModelDocument>();
  EXPECT_EQ(doc->ColorTableRows, 17);
  EXPECT_EQ(doc->ColorTable[2][0], 16711680);
  EXPECT_EQ(doc->ColorTable[16][1], 8421504);
  EXPECT_EQ(doc->ColorTable[17][0], 0);
}

TEST(ColorTable, NewModelFolderGetsTheDefaultFile) {
  velt_test::TempFolder dir;
  ColorTableData t = Filled(-1);
  EXPECT_EQ(ReadColorTable(dir.path(), 1, 501, t, 0), 17);
  std::vector<int> expected;
  for (int v : kDefaults) expected.insert(expected.end(), {v, v});
  EXPECT_EQ(velt_test::ReadFileText(dir.path() / "ColorVC.ini"), NumberLines(expected)) << "34 lines";
  EXPECT_EQ(t[1][1], 32768);
}

TEST(ColorTable, ThirtyFiveLinesGiveSeventeenRowsAndAHalfRow) {
  velt_test::TempFolder dir;
  std::vector<int> values;
  for (int i = 0; i < 35; ++i) values.push_back(1000 + i);
  velt_test::WriteFileBytes(dir.path() / "ColorVC.ini", NumberLines(values));
  ColorTableData t = Filled(-1);
  EXPECT_EQ(ReadColorTable(dir.path(), 1, 501, t, 0), 17);
  EXPECT_EQ(t[16][1], 1033);
  EXPECT_EQ(t[17][0], 1034) << "the first colour of the unfinished row is stored";
  EXPECT_EQ(t[17][1], -1) << "its second colour keeps the old value";
}

TEST(ColorTable, TwentyRowsWriteFortyLinesAndReadBackTwenty) {
  velt_test::TempFolder dir;
  ColorTableData t = Filled(0);
  for (int r = 0; r < 20; ++r) t[r] = {r, static_cast<int32_t>(0x80000000u) + r};
  ASSERT_TRUE(WriteColorTable(dir.path(), 1, 20, t, 0));
  const std::string bytes = velt_test::ReadFileText(dir.path() / "ColorVC.ini");
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 40);
  ColorTableData back = Filled(-1);
  EXPECT_EQ(ReadColorTable(dir.path(), 1, 501, back, 0), 20);
  for (int r = 0; r < 20; ++r) EXPECT_EQ(back[r], t[r]);
}

TEST(ColorTable, LfFileAndMissingLastLineEndReadAlike) {
  velt_test::TempFolder dir;
  velt_test::WriteFileBytes(dir.path() / "ColorVC.ini", "1\n2\n3\n4");
  ColorTableData t = Filled(-1);
  EXPECT_EQ(ReadColorTable(dir.path(), 1, 501, t, 0), 2);
  EXPECT_EQ(t[1][1], 4);
}

TEST(ColorTable, AtMostTheAskedRowsAreStored) {
  velt_test::TempFolder dir;
  velt_test::WriteFileBytes(dir.path() / "ColorVC.ini", NumberLines({1, 2, 3, 4, 5, 6, 7, 8}));
  ColorTableData t = Filled(-1);
  EXPECT_EQ(ReadColorTable(dir.path(), 1, 2, t, 0), 2);
  EXPECT_EQ(t[2][0], -1);
  EXPECT_EQ(ReadColorTable(dir.path(), 1, 100000, t, 0), 4) << "the row count is kept within the table";
}

TEST(ColorTable, BadLineEndsReadingKeepsEarlierRowsAndClosesTheFile) {
  velt_test::TempFolder dir;
  velt_test::WriteFileBytes(dir.path() / "ColorVC.ini", "1\r\n2\r\n3\r\n4\r\n5\r\nblue\r\n7\r\n8\r\n");
  ColorTableData t = Filled(-1);
  std::string error;
  const int before = velt_test::OpenDescriptorCount();
  EXPECT_EQ(ReadColorTable(dir.path(), 1, 501, t, 0, &error), 2);
  EXPECT_EQ(velt_test::OpenDescriptorCount(), before);
  EXPECT_EQ(error.rfind(LangText(0, ProgramMessage::FileLineError, {"ColorVC.ini", "6", ""}), 0), 0u) << error;
  EXPECT_EQ(t[1][1], 4);
  EXPECT_EQ(t[2][0], 5);
  EXPECT_EQ(t[2][1], -1);
  EXPECT_EQ(t[3][0], -1);
}

TEST(ColorTable, EmptyFileReadsNoRows) {
  velt_test::TempFolder dir;
  velt_test::WriteFileBytes(dir.path() / "ColorVC.ini", "");
  ColorTableData t = Filled(-1);
  EXPECT_EQ(ReadColorTable(dir.path(), 1, 501, t, 0), 0);
  EXPECT_EQ(t[0][0], -1);
}

TEST(ColorTable, MissingProgramCopyPutsTheDefaultsIntoTheModelFolder) {
  velt_test::TempFolder home, model;
  ScopedProgramDir env(home.path());
  ColorTableData t = Filled(-1);
  EXPECT_EQ(ReadColorTable(model.path(), 0, 501, t, 0), 17);
  EXPECT_TRUE(fs::exists(model.path() / "ColorVC.ini"));
  EXPECT_FALSE(fs::exists(home.path() / "ColorVC.ini"));
}

TEST(ColorTable, FlagZeroReadsTheProgramCopy) {
  velt_test::TempFolder home, model;
  ScopedProgramDir env(home.path());
  velt_test::WriteFileBytes(home.path() / "ColorVC.ini", NumberLines({11, 12}));
  ColorTableData t = Filled(-1);
  EXPECT_EQ(ReadColorTable(model.path(), 0, 501, t, 0), 1);
  EXPECT_EQ(t[0][1], 12);
}

TEST(ColorTable, DefaultsThatCannotBeWrittenAreStillInPlace) {
  velt_test::TempFolder home;
  ScopedProgramDir env(home.path());
  ColorTableData t = Filled(-1);
  std::string error;
  EXPECT_EQ(ReadColorTable(home.path() / "no" / "such", 1, 501, t, 0, &error), 17);
  EXPECT_EQ(t[5][0], 255);
  std::string writeError;
  EXPECT_FALSE(WriteColorTable(home.path() / "no" / "such", 1, 17, t, 0, &writeError));
  EXPECT_FALSE(writeError.empty());
}

TEST(ColorTable, StartUpWritesTheDefaultCopyIntoTheProgramFolder) {
  velt_test::TempFolder home;
  ScopedProgramDir env(home.path());
  ColorTableData table = Filled(-1);
  int32_t rows = 3;
  EXPECT_TRUE(InitColorTableDefaults(table, rows, 0));
  EXPECT_EQ(rows, 17);
  EXPECT_EQ(table[3][0], 128);
  ColorTableData t = Filled(-1);
  EXPECT_EQ(ReadColorTable({}, 0, 501, t, 0), 17);
  EXPECT_EQ(t, table);
}

}  // namespace

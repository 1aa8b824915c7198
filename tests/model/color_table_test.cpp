// The vector colour table ColorVC.ini, as the open of a model folder reads it: defaults,
// row counting at the end of the file, damaged lines and the program folder's default copy.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "model/color_table.h"
#include "model/model_document.h"
#include "model/model_folder.h"
#include "model/series.h"
#include "tests/support/temp_folder.h"
#include "texts/lang_text.h"
#include "texts/program_text.h"

namespace fs = std::filesystem;

namespace {

// Points the program folder at a temporary folder for the test's lifetime.
class ScopedProgramDir {
 public:
  explicit ScopedProgramDir(const fs::path& dir) {
    // The old value is copied into a string before setenv runs, because the pointer getenv returns
    // may go stale once the environment changes. had_ tells a variable that was not set apart from
    // one set to empty text.
    if (const char* old = std::getenv("VELT_HOME")) old_ = old, had_ = true;
    setenv("VELT_HOME", dir.c_str(), 1);
  }
  // Restores what the constructor found; a variable that was not set is removed again, not left
  // behind empty. Locals die in reverse order, so a test that declares its TempFolder first gets
  // the variable back before that folder object goes.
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

// Each value is followed by the line end, the last one too: {11, 12} gives "11\r\n12\r\n".
std::string NumberLines(const std::vector<int>& values, const char* end = "\r\n") {
  std::string s;
  for (int v : values) s += std::to_string(v) + end;
  return s;
}

// One value per row. The tests expect it in both columns, so these 17 values stand for 34 lines of
// the file.
const std::vector<int> kDefaults = {0,        32768, 16711680, 128,     16776960, 255,      8421504, 65535,  8388736,
                                    12632256, 65280, 8421376,  8388608, 16711935, 12632256, 32896,   8421504};

// The tests fill with -1, which is not among the defaults, so a cell that still holds -1 was not
// written.
ColorTableData Filled(int32_t value) {
  ColorTableData t;
  for (auto& row : t) row = {value, value};
  return t;
}

// What the open of a model folder takes from the folder's ColorVC.ini (StageSettings), for a
// document whose colour table was `start`: the table, its rows, whether the file was missing
// (the open then writes the defaults there) and what the user is told, in Russian.
struct OpenedColors {
  ColorTableData table;
  // Counts complete rows only; the table may hold one more colour, from a row the file left
  // unfinished.
  int32_t rows = 0;
  bool missing = false;
  std::vector<std::string> notes;
};

// The start table goes into the document before staging, so a cell the file does not supply can be
// seen keeping its old value. Language 0 matches the LangText(0, ...) calls that build the
// expected notes.
OpenedColors StageColors(const fs::path& folder, const ColorTableData& start) {
  const auto doc = std::make_unique<ModelDocument>();
  doc->ColorTable = start;
  doc->Config.LangEnglish = 0;
  model_folder_detail::StagedModel staged;
  staged.folder = folder;
  staged.model = std::make_unique<MODEL>();
  std::string why;
  // EXPECT and not ASSERT: the ASSERT macros return without a value, which a function that returns
  // OpenedColors cannot do.
  EXPECT_TRUE(model_folder_detail::StageSettings(*doc, staged, 0, &why)) << why;
  // The table is copied out because staged ends with this function. staged.colors is dereferenced
  // without a check, so staging has to set it for a missing or damaged file as well.
  return {*staged.colors, staged.colorRows, staged.colorsMissing, staged.notes};
}

TEST(ColorTable, DefaultsFillSeventeenRowsWhateverTheRowCount) {
  // The argument limits only the count returned, not the filling: 5 returns 5 and 501 returns 17,
  // yet rows 0 to 16 are filled each time, even for 0.
  for (int32_t rows : {0, 5, 16, 17, 501}) {
    ColorTableData t = Filled(-1);
    EXPECT_EQ(DefaultColorTable(rows, t), rows > 16 ? 17 : rows);
    for (int r = 0; r < 17; ++r) EXPECT_EQ(t[r], (std::array<int32_t, 2>{kDefaults[r], kDefaults[r]}));
    // Index 17 is the first row past the defaults and has to stay untouched.
    EXPECT_EQ(t[17][0], -1);
  }
}

TEST(ColorTable, ANewModelHoldsTheDefaults) {
  const auto doc = std::make_unique<ModelDocument>();
  EXPECT_EQ(doc->ColorTableRows, 17);
  EXPECT_EQ(doc->ColorTable[2][0], 16711680);
  EXPECT_EQ(doc->ColorTable[16][1], 8421504);
  // Past the defaults a new document holds zeros, not leftovers.
  EXPECT_EQ(doc->ColorTable[17][0], 0);
}

TEST(ColorTable, NewModelFolderGetsTheDefaultFile) {
  velt_test::TempFolder dir;
  const OpenedColors opened = StageColors(dir.path(), Filled(-1));
  EXPECT_EQ(opened.rows, 17);
  EXPECT_TRUE(opened.missing) << "the open writes the file";
  std::vector<int> expected;
  // Each default goes in twice, first and second colour of its row, in the order the file lists
  // them.
  for (int v : kDefaults) expected.insert(expected.end(), {v, v});
  EXPECT_EQ(ColorTableText(opened.rows, opened.table), NumberLines(expected)) << "34 lines";
  EXPECT_EQ(opened.table[1][1], 32768);
  EXPECT_TRUE(opened.notes.empty());
}

TEST(ColorTable, ThirtyFiveLinesGiveSeventeenRowsAndAHalfRow) {
  velt_test::TempFolder dir;
  std::vector<int> values;
  for (int i = 0; i < 35; ++i) values.push_back(1000 + i);
  velt_test::WriteFileBytes(dir.path() / "ColorVC.ini", NumberLines(values));
  const OpenedColors opened = StageColors(dir.path(), Filled(-1));
  const ColorTableData& t = opened.table;
  EXPECT_EQ(opened.rows, 17);
  EXPECT_EQ(t[16][1], 1033);
  EXPECT_EQ(t[17][0], 1034) << "the first colour of the unfinished row is stored";
  EXPECT_EQ(t[17][1], -1) << "its second colour keeps the old value";
}

TEST(ColorTable, TwentyRowsWriteFortyLinesAndReadBackTwenty) {
  velt_test::TempFolder dir;
  ColorTableData t = Filled(0);
  // The second column starts at the lowest 32-bit integer, so row 3 is {3, -2147483645}. Colours
  // with the top bit set have to come back from their decimal text with the sign kept.
  for (int r = 0; r < 20; ++r) t[r] = {r, static_cast<int32_t>(0x80000000u) + r};
  velt_test::WriteFileBytes(dir.path() / "ColorVC.ini", ColorTableText(20, t));  // as a save writes it
  const std::string bytes = velt_test::ReadFileText(dir.path() / "ColorVC.ini");
  EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 40);
  const OpenedColors back = StageColors(dir.path(), Filled(-1));
  EXPECT_EQ(back.rows, 20);
  for (int r = 0; r < 20; ++r) EXPECT_EQ(back.table[r], t[r]);
}

TEST(ColorTable, LfFileAndMissingLastLineEndReadAlike) {
  velt_test::TempFolder dir;
  // Four lines with bare LF, the last without any line end, still make two full rows.
  velt_test::WriteFileBytes(dir.path() / "ColorVC.ini", "1\n2\n3\n4");
  const OpenedColors opened = StageColors(dir.path(), Filled(-1));
  EXPECT_EQ(opened.rows, 2);
  EXPECT_EQ(opened.table[1][1], 4);
}

TEST(ColorTable, AtMostTheAskedRowsAreStored) {
  velt_test::TempFolder dir;
  velt_test::WriteFileBytes(dir.path() / "ColorVC.ini", NumberLines({1, 2, 3, 4, 5, 6, 7, 8}));
  const fs::path file = dir.path() / "ColorVC.ini";
  ColorTableData t = Filled(-1);
  EXPECT_EQ(ReadColorTableFile(file, 2, t, 0).rows, 2);
  EXPECT_EQ(t[2][0], -1);
  // Here the end of the file decides: eight lines give 4 rows, and the oversized limit must not
  // lead the reader past the table.
  EXPECT_EQ(ReadColorTableFile(file, 100000, t, 0).rows, 4) << "the row count is kept within the table";
}

TEST(ColorTable, BadLineEndsReadingKeepsEarlierRowsAndClosesTheFile) {
  velt_test::TempFolder dir;
  velt_test::WriteFileBytes(dir.path() / "ColorVC.ini", "1\r\n2\r\n3\r\n4\r\n5\r\nblue\r\n7\r\n8\r\n");
  // Taken before the open and compared after it, so a handle left open on the error path shows as
  // a higher count.
  const int before = velt_test::OpenDescriptorCount();
  const OpenedColors opened = StageColors(dir.path(), Filled(-1));
  const ColorTableData& t = opened.table;
  EXPECT_EQ(opened.rows, 2);
  EXPECT_EQ(velt_test::OpenDescriptorCount(), before);
  ColorTableData scratch{};
  // The file is read a second time, directly, only to get the reader's own reason. The expected
  // note is then built from that reason, the line number 6 and the 2 rows kept.
  const ColorTableRead read = ReadColorTableFile(dir.path() / "ColorVC.ini", 501, scratch, 0);
  EXPECT_FALSE(read.reason.empty());
  EXPECT_EQ(opened.notes,
            std::vector<std::string>{LangText(0, ProgramMessage::ColorTableKept,
                                              {LangText(0, ProgramMessage::LineReason, {"6", read.reason}), "2"})});
  EXPECT_EQ(t[1][1], 4);
  EXPECT_EQ(t[2][0], 5);
  EXPECT_EQ(t[2][1], -1);
  EXPECT_EQ(t[3][0], -1);
}

// The file holds no row: the reader takes none, and the open gives the model the default
// colours and says so.
TEST(ColorTable, EmptyFileReadsNoRowsAndTheOpenTakesTheDefaults) {
  velt_test::TempFolder dir;
  velt_test::WriteFileBytes(dir.path() / "ColorVC.ini", "");
  ColorTableData t = Filled(-1);
  // The reader itself puts no defaults in: it reports 0 rows and leaves the table alone. The step
  // to the defaults belongs to the open, checked below.
  EXPECT_EQ(ReadColorTableFile(dir.path() / "ColorVC.ini", 501, t, 0).rows, 0);
  EXPECT_EQ(t[0][0], -1);
  const OpenedColors opened = StageColors(dir.path(), Filled(-1));
  EXPECT_EQ(opened.rows, 17);
  EXPECT_EQ(opened.table, DefaultColorTableData());
  EXPECT_FALSE(opened.missing) << "the open rewrites nothing the folder holds";
  EXPECT_EQ(opened.notes, std::vector<std::string>{LangText(0, ProgramMessage::ColorTableDefaults,
                                                            {LangText(0, ProgramMessage::FileEmpty)})});
}

// A model folder without the file takes the default colours, whatever the program folder's
// copy holds, and the program folder is left as it is.
TEST(ColorTable, MissingFileTakesTheDefaultsNotTheProgramCopy) {
  velt_test::TempFolder home, model;
  ScopedProgramDir env(home.path());
  const OpenedColors opened = StageColors(model.path(), Filled(-1));
  EXPECT_EQ(opened.rows, 17);
  EXPECT_TRUE(opened.missing) << "the open writes the defaults into the model folder";
  // Looking for the colours must not create a copy in the program folder as a side effect.
  EXPECT_FALSE(fs::exists(home.path() / "ColorVC.ini"));

  // Now the program folder does hold a copy. Had the open used it, the result would be 1 row with
  // 12 in its second colour; 17 rows and the default 0 show that it did not.
  velt_test::WriteFileBytes(home.path() / "ColorVC.ini", NumberLines({11, 12}));
  const OpenedColors again = StageColors(model.path(), Filled(-1));
  EXPECT_EQ(again.rows, 17);
  EXPECT_EQ(again.table[0][1], 0);
}

TEST(ColorTable, DefaultsThatCannotBeWrittenAreStillInPlace) {
  velt_test::TempFolder home;
  ScopedProgramDir env(home.path());
  // The parent folder does not exist either, so nothing can be written there; staging still has to
  // hand over a full default table.
  const OpenedColors opened = StageColors(home.path() / "no" / "such", Filled(-1));
  const ColorTableData& t = opened.table;
  EXPECT_EQ(opened.rows, 17);
  EXPECT_EQ(t[5][0], 255);
  std::string writeError;
  // The same folder given to a store: writing the defaults fails with a message, while the table
  // staged above stays usable.
  SeriesStore store(home.path() / "no" / "such");
  EXPECT_FALSE(WriteStoreFile(store, "ColorVC.ini", ColorTableText(17, t), 0, &writeError));
  EXPECT_FALSE(writeError.empty());
}

TEST(ColorTable, StartUpWritesTheDefaultCopyIntoTheProgramFolder) {
  velt_test::TempFolder home;
  ScopedProgramDir env(home.path());
  // Table and row count start at values other than the defaults, so what is checked below has to
  // come from the call.
  ColorTableData table = Filled(-1);
  int32_t rows = 3;
  EXPECT_TRUE(InitColorTableDefaults(table, rows, 0));
  EXPECT_EQ(rows, 17);
  EXPECT_EQ(table[3][0], 128);
  ColorTableData t = Filled(-1);
  EXPECT_EQ(ReadColorTableFile(DefaultColorTablePath(), 501, t, 0).rows, 17);
  // The comparison covers the whole table, also the rows past 17. It holds because both tables
  // began as -1 and neither the defaults nor the reader touch those rows.
  EXPECT_EQ(t, table);
}

}  // namespace

// The one reader of the passport texts "Comment.txt" and "Com_final.txt" (the passport window
// and the report window both read through it): the program's own Windows-1251 with CR LF, and
// what a text editor saves, UTF-8 with or without a byte-order mark, with LF line ends. The
// same bytes read alike from the disk and from the memory of a folder held there (a model
// opened read-only).
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "model/cp1251.h"
#include "model/file_set.h"
#include "model/passport_texts.h"
#include "model/series.h"
#include "tests/support/small_file_system.h"
#include "tests/support/temp_folder.h"

namespace {

struct TextCase {
  const char* what;
  std::string bytes;
  std::string text;
};

const TextCase kEditorFiles[] = {
    {"Windows-1251, CR LF", Utf8ToCp1251("Привет\r\nмир №2\r\n"), "Привет\nмир №2"},
    {"Windows-1251, LF, no end on the last line", Utf8ToCp1251("Привет\nмир"), "Привет\nмир"},
    {"UTF-8, CR LF", "Привет\r\nмир\r\n", "Привет\nмир"},
    {"UTF-8, LF", "Привет\nмир\n", "Привет\nмир"},
    {"UTF-8 with a byte-order mark, CR LF", "\xEF\xBB\xBFПривет\r\nмир\r\n", "Привет\nмир"},
    {"UTF-8 with a byte-order mark, LF", "\xEF\xBB\xBFПривет\nмир", "Привет\nмир"},
    {"UTF-8 with characters Windows-1251 lacks", "α = 30°\n", "α = 30°"},
    {"empty lines kept inside", "a\r\n\r\nb\r\n", "a\n\nb"},
    {"an empty file", "", ""},
};

}  // namespace

TEST(PassportTexts, EditorFilesReadFromDiskAndFromMemory) {
  velt_test::TempFolder disk("velt_passport"), held("velt_passport_held");
  SeriesStore onDisk(disk.path());
  SeriesStore store(held.path());
  store.HoldInMemory(held.path());
  for (const TextCase& c : kEditorFiles) {
    std::ofstream(disk.path() / kExplanationsFile, std::ios::binary | std::ios::trunc) << c.bytes;
    EXPECT_EQ(ReadPassportText(onDisk, kExplanationsFile), c.text) << c.what;
    ASSERT_TRUE(store.PutMemoryFile(kConclusionsFile, c.bytes));
    EXPECT_EQ(ReadPassportText(store, kConclusionsFile), c.text) << c.what;
  }
  EXPECT_EQ(ReadPassportText(onDisk, "missing.txt"), "");
  EXPECT_EQ(ReadPassportText(store, kExplanationsFile), "");
}

// What the program writes (the passport window and the report window's comment boxes alike):
// Windows-1251 with CR LF, empty lines inside kept, read back as the text written; an empty
// text leaves an empty file.
TEST(PassportTexts, WrittenTextReadsBack) {
  velt_test::TempFolder dir("velt_passport");
  const auto file = dir.path() / kConclusionsFile;
  SeriesStore store(dir.path());
  const struct {
    std::string text, bytes;
  } cases[] = {
      {"Ёмкость расчёта\n«кривошип» — 120 мм", Utf8ToCp1251("Ёмкость расчёта\r\n«кривошип» — 120 мм\r\n")},
      {"Stroke 120 mm", "Stroke 120 mm\r\n"},
      {"Пояснения к отчёту\n\n2-я строка", Utf8ToCp1251("Пояснения к отчёту\r\n\r\n2-я строка\r\n")},
      {"", ""},
  };
  for (const auto& c : cases) {
    std::string error;
    ASSERT_TRUE(WritePassportText(store, kConclusionsFile, c.text, 0, &error)) << error;
    EXPECT_EQ(velt_test::ReadFileText(file), c.bytes) << c.text;
    EXPECT_EQ(ReadPassportText(store, kConclusionsFile), c.text);
  }
}

// The old text fills one page and the new one needs two, on a disk with no page free: the
// write fails and says which file, the file keeps its old text whole and no temporary file is
// left. With room again the same write goes through.
TEST(PassportTexts, FullDiskKeepsTheOldTextAndNamesTheFile) {
  velt_test::TempFolder temp("velt_passport_disk");
  velt_test::SmallFileSystem disk(temp.path() / "disk", 1u << 20);
  if (!disk.Mounted()) GTEST_SKIP() << disk.why();
  const auto file = disk.path() / kConclusionsFile;
  std::string old, text;
  for (std::size_t line = 0; line < velt_test::SmallFileSystem::PageSize() / 16; ++line) {
    old += "Stroke: 120 mm\r\n";
    text += "Stroke: 240 mm\nStroke: 240 mm\n";
  }
  text.pop_back();
  velt_test::WriteFileBytes(file, old);
  SeriesStore store(disk.path());

  ASSERT_TRUE(disk.LeaveFree(0));
  std::string error;
  EXPECT_FALSE(WritePassportText(store, kConclusionsFile, text, 1, &error));
  EXPECT_TRUE(velt_test::ReadFileText(file) == old);
  EXPECT_NE(error.find(kConclusionsFile), std::string::npos) << error;
  EXPECT_FALSE(std::filesystem::exists(TemporaryName(file)));

  disk.RemoveFiller();
  ASSERT_TRUE(WritePassportText(store, kConclusionsFile, text, 1, &error)) << error;
  EXPECT_TRUE(ReadPassportText(store, kConclusionsFile) == text);
}

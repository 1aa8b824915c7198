// The one reader of the passport texts "Comment.txt" and "Com_final.txt" (the passport window
// and the report window both read through it): the program's own Windows-1251 with CR LF, and
// what a text editor saves, UTF-8 with or without a byte-order mark, with LF line ends. The
// same bytes read alike from the disk and from the memory of a folder held there (a model
// opened read-only).
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "model/cp1251.h"
#include "model/passport_texts.h"
#include "model/series.h"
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
  SeriesStore store(held.path());
  store.HoldInMemory(held.path());
  for (const TextCase& c : kEditorFiles) {
    std::ofstream(disk.path() / kExplanationsFile, std::ios::binary | std::ios::trunc) << c.bytes;
    EXPECT_EQ(ReadPassportText(disk.path() / kExplanationsFile), c.text) << c.what;
    ASSERT_TRUE(store.PutMemoryFile(kConclusionsFile, c.bytes));
    EXPECT_EQ(ReadPassportText(store, kConclusionsFile), c.text) << c.what;
  }
  EXPECT_EQ(ReadPassportText(disk.path() / "missing.txt"), "");
  EXPECT_EQ(ReadPassportText(store, kExplanationsFile), "");
}

// What the program writes, Windows-1251 with CR LF, reads back as the text written.
TEST(PassportTexts, WrittenTextReadsBack) {
  velt_test::TempFolder dir("velt_passport");
  const auto file = dir.path() / kConclusionsFile;
  for (const std::string text : {"Ёмкость расчёта\n«кривошип» — 120 мм", "Stroke 120 mm", ""}) {
    ASSERT_TRUE(WritePassportText(file, text, 0));
    EXPECT_EQ(ReadPassportText(file), text);
  }
}

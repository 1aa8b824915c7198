// The element file "<model>.f_w": 200 raw records of 512 bytes, read and written through the
// model's store as the elements window does; the reader checks the size before it takes a
// byte and rebuilds what has no meaning on disk.
#include "model/field_world.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "model/cp1251.h"
#include "model/series.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

using velt_test::ReadFileText;
using velt_test::WriteFileBytes;

}  // namespace

TEST(ElementFile, NewTableIsWrittenAs200RecordsOf512Bytes) {
  velt_test::TempFolder folder;
  SeriesStore store(folder.path());
  const std::string name = ElementFileName("fourbar");
  EXPECT_EQ(name, "fourbar.f_w");
  const fs::path file = folder.path() / name;
  // Nothing is filled in, so the record contents checked below are what a new table and the writer
  // supply by themselves.
  ElementTable table;
  std::string error;
  ASSERT_TRUE(WriteElementFile(store, name, table, 0, error)) << error;
  const std::string bytes = ReadFileText(file);
  ASSERT_EQ(bytes.size(), 102400u);
  // Record 7 names its own series file and carries no handle.
  int32_t handle = -1;
  // Record 7 begins at byte 3584; the handle is its first four bytes and the file name starts 56
  // bytes in. The bytes are copied out because the text buffer need not be aligned for an integer.
  // handle starts at -1, so the 0 has to come from the file.
  std::memcpy(&handle, bytes.data() + 7 * 512, 4);
  EXPECT_EQ(handle, 0);
  EXPECT_STREQ(bytes.data() + 7 * 512 + 56, "7.fw");
}

TEST(ElementFile, DefinitionsRoundTripAndWhatHasNoMeaningIsRebuilt) {
  velt_test::TempFolder folder;
  SeriesStore store(folder.path());
  const fs::path file = folder.path() / "m.f_w";
  auto table = std::make_unique<ElementTable>();
  for (int i = 0; i < kElementCountMax; ++i) {
    // Nearly every element gets values of its own, so records read into the wrong place would
    // show. One third and -1e300 test that a real comes back bit for bit.
    Field_World& e = table->Elements[i];
    e.ApplVector = i + 1;
    e.DirVector = 200 - i;
    e.AngleA = 0.1 * i;
    e.AngleB = -0.2 * i;
    e.PointR = 1e-3 * i + 1.0 / 3.0;
    e.PointA = 0.7;
    e.PointB = -1e300;
  }
  std::string error;
  ASSERT_TRUE(WriteElementFile(store, "m.f_w", *table, 0, error)) << error;
  std::string bytes = ReadFileText(file);
  // A handle and a foreign name in the file are not trusted.
  const int32_t stale = 77;
  // Spoils record 3 in the bytes before its definition: a handle of 77 at its start, and at offset
  // 56 a path leading out of the folder, ten bytes with the closing zero. The reader has to
  // replace both, with 0 and "3.fw".
  std::memcpy(bytes.data() + 3 * 512, &stale, 4);
  std::memcpy(bytes.data() + 3 * 512 + 56, "../../etc", 10);
  WriteFileBytes(file, bytes);

  auto back = std::make_unique<ElementTable>();
  ASSERT_EQ(ReadElementFile(store, "m.f_w", *back, error), ElementFileRead::Read) << error;
  for (int i = 0; i < kElementCountMax; ++i) {
    const char* a = reinterpret_cast<const char*>(&table->Elements[i]);
    const char* b = reinterpret_cast<const char*>(&back->Elements[i]);
    // Compares only the last 48 of the 512 bytes, as raw bytes. The handle and the name lie before
    // them, so record 3 passes here too, although it was changed in the file.
    EXPECT_EQ(std::memcmp(a + 464, b + 464, 48), 0) << "element " << i;
  }
  EXPECT_EQ(back->Elements[3].FileHandle, 0);
  EXPECT_EQ(GetFixedText(back->Elements[3].FileName), "3.fw");
}

TEST(ElementFile, ShortFileFillsItsWholeRecordsOnly) {
  velt_test::TempFolder folder;
  SeriesStore store(folder.path());
  const fs::path file = folder.path() / "m.f_w";
  auto table = std::make_unique<ElementTable>();
  table->Elements[0].ApplVector = 9;
  table->Elements[1].ApplVector = 8;
  std::string error;
  ASSERT_TRUE(WriteElementFile(store, "m.f_w", *table, 0, error));
  // Leaves exactly one whole record, a valid if short file.
  WriteFileBytes(file, ReadFileText(file).substr(0, 512));
  auto back = std::make_unique<ElementTable>();
  // The 5 differs from the 8 that was written for this element, so finding 5 afterwards shows that
  // the record was not touched.
  back->Elements[1].ApplVector = 5;
  ASSERT_EQ(ReadElementFile(store, "m.f_w", *back, error), ElementFileRead::Read);
  EXPECT_EQ(back->Elements[0].ApplVector, 9);
  EXPECT_EQ(back->Elements[1].ApplVector, 5);
}

TEST(ElementFile, FilesThatAreNotWholeRecordsAreRefusedUntouched) {
  velt_test::TempFolder folder;
  SeriesStore store(folder.path());
  const fs::path file = folder.path() / "m.f_w";
  struct Case {
    std::size_t size;
    const char* why;
  };
  // 102912 bytes are 201 whole records, so that file is refused for its count; 511 and 1000 (512 +
  // 488) leave a part of a record over.
  for (const Case& c : {Case{511, "part of a record"}, Case{102400 + 512, "more than 200 records"},
                        Case{1000, "a record and a part"}}) {
    // No byte is zero, so taking even one of the four bytes of ApplVector would change the 4 set
    // below.
    WriteFileBytes(file, std::string(c.size, '\x7f'));
    auto table = std::make_unique<ElementTable>();
    table->Elements[0].ApplVector = 4;
    std::string error;
    EXPECT_EQ(ReadElementFile(store, "m.f_w", *table, error), ElementFileRead::Refused) << c.why;
    // The message has to name the file, so the user can tell which one was refused.
    EXPECT_NE(error.find("m.f_w"), std::string::npos) << error;
    EXPECT_EQ(table->Elements[0].ApplVector, 4) << c.why;
  }
}

TEST(ElementFile, MissingFileIsToldApartFromARefusedOne) {
  velt_test::TempFolder folder;
  SeriesStore store(folder.path());
  auto table = std::make_unique<ElementTable>();
  std::string error;
  EXPECT_EQ(ReadElementFile(store, "none.f_w", *table, error), ElementFileRead::Missing);
  // A folder under the file's name exists but cannot be read as records, so it counts as refused
  // and not as missing.
  fs::create_directory(folder.path() / "dir.f_w");
  EXPECT_EQ(ReadElementFile(store, "dir.f_w", *table, error), ElementFileRead::Refused);
}

TEST(ElementFile, WriteThatFailsIsReportedAndLeavesNoFile) {
  velt_test::TempFolder folder;
  // The store's folder is never created, so the write cannot succeed. It has to return false with
  // a message and leave nothing under the final name.
  SeriesStore store(folder.path() / "gone");
  auto table = std::make_unique<ElementTable>();
  std::string error;
  const fs::path file = folder.path() / "gone" / "m.f_w";
  EXPECT_FALSE(WriteElementFile(store, "m.f_w", *table, 0, error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(fs::exists(file));
}

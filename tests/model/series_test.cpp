// Per-position series files: open modes, record operations, fill and resample, and the
// series of a whole model.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "model/config_ini.h"
#include "model/cp1251.h"
#include "model/field_world.h"
#include "model/model_record.h"
#include "model/passport_texts.h"
#include "model/series.h"
#include "model/tracks.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// Each test works in its own empty folder, the folder of its series store (and the working
// folder, where the test reads the files back by name).
class SeriesTest : public ::testing::Test {
 protected:
  struct Rec {
    int32_t flag;
    double value;
  };

  static void WriteRecords(const std::string& name, const std::vector<Rec>& recs) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    for (const Rec& r : recs) {
      out.write(reinterpret_cast<const char*>(&r.flag), 4);
      out.write(reinterpret_cast<const char*>(&r.value), 8);
    }
  }

  static std::vector<Rec> ReadRecords(const std::string& name) {
    const auto b = velt_test::ReadFileBytes(name);
    std::vector<Rec> recs(b.size() / 12);
    for (std::size_t i = 0; i < recs.size(); ++i) {
      std::memcpy(&recs[i].flag, b.data() + 12 * i, 4);
      std::memcpy(&recs[i].value, b.data() + 12 * i + 4, 8);
    }
    return recs;
  }

  static Arg Series(const std::string& name) {
    Arg a;
    SetFixedText(a.FileName, name);
    return a;
  }

  velt_test::WorkingTempFolder folder_{"velt_series"};  // also the working folder, for the files read back
  SeriesStore store_{folder_.path()};
};

TEST_F(SeriesTest, BlankFileOf37PositionsHas444BytesWithKeysAtBothEnds) {
  Arg a = Series("m.a0");
  ASSERT_TRUE(ArgRecOpen(store_, a, SeriesCreate));
  ASSERT_TRUE(ArgRecWrite(store_, a, SeriesOpBlank, 0, 37));
  ASSERT_TRUE(ArgRecOpen(store_, a, SeriesClose));
  ASSERT_EQ(fs::file_size("m.a0"), 444u);
  const auto recs = ReadRecords("m.a0");
  for (int i = 0; i < 37; ++i) {
    EXPECT_EQ(recs[i].flag, (i == 0 || i == 36) ? 1 : 0) << i;
    EXPECT_EQ(recs[i].value, 0.0) << i;
  }
}

TEST_F(SeriesTest, OpenModesFollowTheirStates) {
  Arg a = Series("s.a0");
  EXPECT_EQ(ArgRecState(store_, a), SeriesState::Closed);
  // Modes 3 and 4 on a missing file fail.
  EXPECT_FALSE(ArgRecOpen(store_, a, SeriesReadWrite));
  EXPECT_EQ(ArgRecState(store_, a), SeriesState::Failed);
  EXPECT_TRUE(ArgRecOpen(store_, a, SeriesClose));
  EXPECT_EQ(ArgRecState(store_, a), SeriesState::Closed);

  EXPECT_TRUE(ArgRecOpen(store_, a, SeriesCreate));
  EXPECT_EQ(ArgRecState(store_, a), SeriesState::ReadWrite);
  ArgRecOpen(store_, a, SeriesClose);

  EXPECT_TRUE(ArgRecOpen(store_, a, SeriesReadOnly));
  EXPECT_EQ(ArgRecState(store_, a), SeriesState::ReadOnly);
  EXPECT_TRUE(ArgRecOpen(store_, a, SeriesReadWrite));  // an open file is left as it is
  EXPECT_EQ(ArgRecState(store_, a), SeriesState::ReadOnly);
  EXPECT_TRUE(ArgRecOpen(store_, a, SeriesReopen));
  EXPECT_EQ(ArgRecState(store_, a), SeriesState::ReadWrite);
  EXPECT_TRUE(ArgRecOpen(store_, a, SeriesReadOnly));
  EXPECT_EQ(ArgRecState(store_, a), SeriesState::ReadWrite);
  EXPECT_FALSE(ArgRecOpen(store_, a, 7));
  ArgRecOpen(store_, a, SeriesClose);
}

TEST_F(SeriesTest, CreatingOverAnExistingFileLeavesItUntouched) {
  WriteRecords("e.a0", {{1, 5.0}, {0, 6.0}, {1, 7.0}});
  Arg a = Series("e.a0");
  EXPECT_FALSE(ArgRecOpen(store_, a, SeriesCreate));
  EXPECT_EQ(ArgRecState(store_, a), SeriesState::Failed);
  EXPECT_FALSE(ArgRecWrite(store_, a, SeriesOpBlank, 0, 37));  // reported, nothing written
  a.Curve.CurY = 99;
  EXPECT_FALSE(ArgRecWrite(store_, a, SeriesOpPut, 1, 3));
  EXPECT_FALSE(ArgRecRead(store_, a, 0));
  EXPECT_EQ(double(a.Curve.CurY), 99.0);
  EXPECT_TRUE(ArgRecOpen(store_, a, SeriesClose));
  EXPECT_EQ(ArgRecState(store_, a), SeriesState::Closed);
  const auto recs = ReadRecords("e.a0");
  ASSERT_EQ(recs.size(), 3u);
  EXPECT_EQ(recs[1].value, 6.0);
}

TEST_F(SeriesTest, ReadOpensReadOnlyAndLeavesThePointOnAMissingRecord) {
  WriteRecords("r.a0", {{1, 2.5}, {0, -4.0}});
  Arg a = Series("r.a0");
  ASSERT_TRUE(ArgRecRead(store_, a, 1));
  EXPECT_EQ(ArgRecState(store_, a), SeriesState::ReadOnly);
  EXPECT_EQ(a.Curve.CurDefined, 0);
  EXPECT_EQ(double(a.Curve.CurY), -4.0);
  EXPECT_FALSE(ArgRecRead(store_, a, 2));   // past the end
  EXPECT_FALSE(ArgRecRead(store_, a, -1));  // never record -1
  EXPECT_EQ(double(a.Curve.CurY), -4.0);
  EXPECT_EQ(a.Curve.CurDefined, 0);

  ASSERT_TRUE(ArgRecShiftRead(store_, a, 0));
  EXPECT_EQ(double(a.Curve.PrevY), -4.0);
  EXPECT_EQ(a.Curve.PrevDefined, 0);
  EXPECT_EQ(double(a.Curve.CurY), 2.5);
  EXPECT_EQ(a.Curve.CurDefined, 1);
  ArgRecOpen(store_, a, SeriesClose);

  // Shift-read-close closes only a file it opened itself: one a window holds open for
  // writing stays open read-write.
  ASSERT_TRUE(ArgRecShiftReadClose(store_, a, 1));
  EXPECT_EQ(double(a.Curve.PrevY), 2.5);
  EXPECT_EQ(double(a.Curve.CurY), -4.0);
  EXPECT_EQ(ArgRecState(store_, a), SeriesState::Closed);
  ASSERT_TRUE(ArgRecOpen(store_, a, SeriesReadWrite));
  ASSERT_TRUE(ArgRecShiftReadClose(store_, a, 0));
  EXPECT_EQ(double(a.Curve.CurY), 2.5);
  EXPECT_EQ(ArgRecState(store_, a), SeriesState::ReadWrite);
  ArgRecOpen(store_, a, SeriesClose);
}

TEST_F(SeriesTest, RecordHoldsNoHandleAndACopyIsClosed) {
  Arg a = Series("h.a0");
  ASSERT_TRUE(ArgRecOpen(store_, a, SeriesCreate));
  EXPECT_EQ(a.FileHandle, 0);
  Arg copy = a;
  EXPECT_EQ(ArgRecState(store_, copy), SeriesState::Closed);
  ArgRecOpen(store_, a, SeriesClose);
}

TEST_F(SeriesTest, WriteOperationsChangeOnlyWhatTheySay) {
  WriteRecords("w.a0", {{1, 1.0}, {0, 2.0}, {0, 3.0}, {1, 4.0}});
  Arg a = Series("w.a0");
  ASSERT_TRUE(ArgRecOpen(store_, a, SeriesReadWrite));

  a.Curve.CurDefined = 1;
  a.Curve.CurY = 20.0;
  ASSERT_TRUE(ArgRecWrite(store_, a, SeriesOpPut, 1, 4));
  a.Curve.CurDefined = 7;
  a.Curve.CurY = -1.0;
  ASSERT_TRUE(ArgRecWrite(store_, a, SeriesOpPutFlag, 2, 4));  // flag 7, value 3 kept
  a.Curve.CurDefined = 0;
  a.Curve.CurY = 44.0;
  ASSERT_TRUE(ArgRecWrite(store_, a, SeriesOpPutValue, 3, 4));  // value 44, flag 1 kept
  EXPECT_FALSE(ArgRecWrite(store_, a, 5, 0, 4));                // unknown op writes nothing
  ArgRecOpen(store_, a, SeriesClose);

  auto recs = ReadRecords("w.a0");
  ASSERT_EQ(recs.size(), 4u);
  EXPECT_EQ(recs[1].flag, 1);
  EXPECT_EQ(recs[1].value, 20.0);
  EXPECT_EQ(recs[2].flag, 7);
  EXPECT_EQ(recs[2].value, 3.0);
  EXPECT_EQ(recs[3].flag, 1);
  EXPECT_EQ(recs[3].value, 44.0);

  ASSERT_TRUE(ArgRecOpen(store_, a, SeriesReadWrite));
  a.Curve.CurDefined = 0;
  ASSERT_TRUE(ArgRecWrite(store_, a, SeriesOpPutFlags, 1, 4));  // records 1..3
  a.Curve.CurDefined = 1;
  a.Curve.CurY = 5.5;
  ASSERT_TRUE(ArgRecWrite(store_, a, SeriesOpAppend, 0, 0));
  EXPECT_EQ(ArgRecState(store_, a), SeriesState::Closed);  // append closes
  recs = ReadRecords("w.a0");
  ASSERT_EQ(recs.size(), 5u);
  EXPECT_EQ(recs[0].flag, 1);
  for (int i = 1; i < 4; ++i) EXPECT_EQ(recs[i].flag, 0) << i;
  EXPECT_EQ(recs[2].value, 3.0);
  EXPECT_EQ(recs[4].flag, 1);
  EXPECT_EQ(recs[4].value, 5.5);
}

// An edit on a series open read-only, or closed, is written after opening the file
// read-write; it is never dropped without a word.
TEST_F(SeriesTest, WriteOnReadOnlyOrClosedSeriesIsNotLost) {
  WriteRecords("ro.a0", {{1, 1.0}, {0, 0.0}, {1, 3.0}});
  Arg a = Series("ro.a0");
  ASSERT_TRUE(ArgRecRead(store_, a, 0));
  ASSERT_EQ(ArgRecState(store_, a), SeriesState::ReadOnly);
  a.Curve.CurDefined = 1;
  a.Curve.CurY = 8.0;
  EXPECT_TRUE(ArgRecWrite(store_, a, SeriesOpPut, 1, 3));
  EXPECT_EQ(ArgRecState(store_, a), SeriesState::ReadWrite);
  ArgRecOpen(store_, a, SeriesClose);
  EXPECT_EQ(ReadRecords("ro.a0")[1].value, 8.0);

  a.Curve.CurY = 9.0;
  EXPECT_TRUE(ArgRecWrite(store_, a, SeriesOpPutValue, 2, 3));  // closed: opened read-write
  ArgRecOpen(store_, a, SeriesClose);
  EXPECT_EQ(ReadRecords("ro.a0")[2].value, 9.0);

  // A series whose file cannot be opened reports the write as failed.
  Arg missing = Series("none.a0");
  EXPECT_FALSE(ArgRecWrite(store_, missing, SeriesOpPut, 0, 1));
  EXPECT_EQ(ArgRecState(store_, missing), SeriesState::Closed);
  EXPECT_FALSE(fs::exists("none.a0"));
  Arg unnamed;
  EXPECT_FALSE(ArgRecWrite(store_, unnamed, SeriesOpBlank, 0, 3));
}

TEST_F(SeriesTest, WriteIntoAReadOnlyFileIsReported) {
  WriteRecords("lock.a0", {{1, 1.0}, {1, 2.0}, {0, 7.0}});
  fs::permissions("lock.a0", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  if (access("lock.a0", W_OK) == 0) GTEST_SKIP() << "running with rights that ignore file modes";
  Arg a = Series("lock.a0");
  ASSERT_TRUE(ArgRecOpen(store_, a, SeriesReadOnly));
  a.Curve.CurY = 5.0;
  EXPECT_FALSE(ArgRecWrite(store_, a, SeriesOpPut, 0, 2));
  EXPECT_TRUE(ArgRecFill(store_, a, 2)) << "two keys: nothing to fill, nothing to write";
  EXPECT_FALSE(ArgRecFill(store_, a, 3)) << "a fill that would write";
  EXPECT_TRUE(ArgRecRead(store_, a, 1));  // still open read-only
  ArgRecOpen(store_, a, SeriesClose);
  EXPECT_EQ(ReadRecords("lock.a0")[0].value, 1.0);
}

TEST_F(SeriesTest, AFailedWriteIsReported) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  Arg a = Series("/dev/full");  // every write fails with "no space left"
  ASSERT_TRUE(ArgRecOpen(store_, a, SeriesReadWrite));
  a.Curve.CurY = 1.0;
  EXPECT_FALSE(ArgRecWrite(store_, a, SeriesOpPut, 0, 1));
  EXPECT_FALSE(ArgRecWrite(store_, a, SeriesOpBlank, 0, 3));
  // A value the file never took is not read back from memory.
  a.Curve.CurY = 0.0;
  EXPECT_FALSE(ArgRecRead(store_, a, 0) && double(a.Curve.CurY) == 1.0);
  ArgRecOpen(store_, a, SeriesClose);
}

// An open series reads from memory, and every write reaches the file on disk at once: the
// file holds each change while the series stays open.
TEST_F(SeriesTest, EveryWriteIsInTheFileWhileTheSeriesStaysOpen) {
  WriteRecords("live.a0", {{1, 1.0}, {0, 2.0}, {1, 3.0}});
  Arg a = Series("live.a0");
  ASSERT_TRUE(ArgRecRead(store_, a, 1));  // opened read-only, the file now in memory
  EXPECT_EQ(double(a.Curve.CurY), 2.0);
  a.Curve.CurDefined = 1;
  a.Curve.CurY = 20.0;
  ASSERT_TRUE(ArgRecWrite(store_, a, SeriesOpPut, 1, 3));
  EXPECT_EQ(ReadRecords("live.a0")[1].value, 20.0);
  a.Curve.CurDefined = 0;
  ASSERT_TRUE(ArgRecWrite(store_, a, SeriesOpPutFlags, 0, 3));  // a run of writes, one flush
  a.Curve.CurY = 6.0;
  ASSERT_TRUE(ArgRecWrite(store_, a, SeriesOpPut, 4, 5));  // past the end: record 3 reads as zeros
  const auto recs = ReadRecords("live.a0");
  ASSERT_EQ(recs.size(), 5u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(recs[i].flag, 0) << i;
  EXPECT_EQ(recs[3].value, 0.0);
  EXPECT_EQ(recs[4].value, 6.0);
  // What is read back is what the file holds.
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(ArgRecRead(store_, a, i)) << i;
    EXPECT_EQ(double(a.Curve.CurY), recs[i].value) << i;
    EXPECT_EQ(int32_t(a.Curve.CurDefined), recs[i].flag) << i;
  }
  EXPECT_FALSE(ArgRecRead(store_, a, 5));
  ArgRecOpen(store_, a, SeriesClose);
  EXPECT_EQ(ReadRecords("live.a0").size(), 5u);
}

// Two series of one store open on the same file see each other's writes; a file changed on
// disk while no series of the store has it open is read afresh.
TEST_F(SeriesTest, SeriesOnOneFileShareItAndAReopenedFileIsReadAgain) {
  WriteRecords("shared.a0", {{1, 1.0}, {1, 2.0}});
  Arg reader = Series("shared.a0"), writer = Series("shared.a0");
  ASSERT_TRUE(ArgRecRead(store_, reader, 1));
  writer.Curve.CurDefined = 1;
  writer.Curve.CurY = 12.0;
  ASSERT_TRUE(ArgRecWrite(store_, writer, SeriesOpPut, 1, 2));
  ASSERT_TRUE(ArgRecRead(store_, reader, 1));
  EXPECT_EQ(double(reader.Curve.CurY), 12.0);
  // A series opened on the file while the other keeps it open sees the same bytes.
  Arg third = Series("shared.a0");
  ASSERT_TRUE(ArgRecRead(store_, third, 1));
  EXPECT_EQ(double(third.Curve.CurY), 12.0);
  ArgRecOpen(store_, writer, SeriesClose);
  ArgRecOpen(store_, third, SeriesClose);
  ArgRecOpen(store_, reader, SeriesClose);

  WriteRecords("shared.a0", {{1, 7.0}, {1, 8.0}, {1, 9.0}});
  ASSERT_TRUE(ArgRecRead(store_, reader, 2));
  EXPECT_EQ(double(reader.Curve.CurY), 9.0);
  ArgRecOpen(store_, reader, SeriesClose);
}

// Writes made while the store holds them are read back at once and reach the file when
// the hold ends; a file that does not take them is named.
TEST_F(SeriesTest, HeldWritesReachTheFileWhenTheHoldEnds) {
  WriteRecords("held.a0", {{1, 1.0}, {1, 2.0}});
  Arg a = Series("held.a0");
  store_.HoldWrites();
  a.Curve.CurDefined = 1;
  a.Curve.CurY = 5.0;
  ASSERT_TRUE(ArgRecWrite(store_, a, SeriesOpPut, 1, 2));
  a.Curve.CurY = 0.0;
  ASSERT_TRUE(ArgRecRead(store_, a, 1));
  EXPECT_EQ(double(a.Curve.CurY), 5.0);
  std::vector<std::string> failed;
  EXPECT_TRUE(store_.ReleaseWrites(&failed));
  EXPECT_TRUE(failed.empty());
  EXPECT_EQ(ReadRecords("held.a0")[1].value, 5.0);  // the series is still open

  if (!fs::exists("/dev/full")) return;
  Arg full = Series("/dev/full");
  ASSERT_TRUE(ArgRecOpen(store_, full, SeriesReadWrite));
  store_.HoldWrites();
  EXPECT_TRUE(ArgRecWrite(store_, full, SeriesOpPut, 0, 1));
  EXPECT_FALSE(store_.ReleaseWrites(&failed));
  ASSERT_EQ(failed.size(), 1u);
  EXPECT_EQ(failed[0], "/dev/full");
  ArgRecOpen(store_, full, SeriesClose);
  ArgRecOpen(store_, a, SeriesClose);
}

// A store that holds its folder in memory (a model opened from a folder it cannot write):
// writes, a whole rewrite by the fill and a file created anew work on memory and are read
// back, also after the series closed and opened again, while the files on disk stay as they
// were; a file of another folder still goes to the disk. Ending the hold forgets the memory.
TEST_F(SeriesTest, AFolderHeldInMemoryTakesEveryWriteInMemoryOnly) {
  WriteRecords("kept.a0", {{1, 1.0}, {0, 0.0}, {1, 3.0}});
  const auto disk = velt_test::ReadFolderFiles(folder_.path());
  store_.HoldInMemory(folder_.path());
  Arg a = Series("kept.a0");
  ASSERT_TRUE(ArgRecRead(store_, a, 1));
  EXPECT_EQ(ArgRecState(store_, a), SeriesState::ReadOnly);
  a.Curve.CurDefined = 1;
  a.Curve.CurY = 5.0;
  ASSERT_TRUE(ArgRecWrite(store_, a, SeriesOpPut, 1, 3));
  // Closed and opened again read-write, as a window does.
  ASSERT_TRUE(ArgRecOpen(store_, a, SeriesClose));
  ASSERT_TRUE(ArgRecOpen(store_, a, SeriesReopen));
  ASSERT_TRUE(ArgRecRead(store_, a, 1));
  EXPECT_EQ(double(a.Curve.CurY), 5.0);
  // The fill rewrites the file whole.
  a.Curve.CurDefined = 0;
  ASSERT_TRUE(ArgRecWrite(store_, a, SeriesOpPutFlag, 1, 3));
  ASSERT_TRUE(ArgRecFill(store_, a, 3));
  ASSERT_TRUE(ArgRecRead(store_, a, 1));
  EXPECT_EQ(double(a.Curve.CurY), 2.0);

  // A file the folder lacks is made in memory; made again, it fails as on a disk.
  Arg b = Series("made.a0");
  ASSERT_TRUE(ArgRecOpen(store_, b, SeriesCreate));
  ASSERT_TRUE(ArgRecWrite(store_, b, SeriesOpBlank, 0, 4));
  ASSERT_TRUE(ArgRecOpen(store_, b, SeriesClose));
  EXPECT_FALSE(ArgRecOpen(store_, b, SeriesCreate));
  ArgRecOpen(store_, b, SeriesClose);
  ASSERT_TRUE(store_.CloseAll());
  ASSERT_TRUE(ArgRecRead(store_, b, 3));
  EXPECT_EQ(int32_t(b.Curve.CurDefined), 1);
  EXPECT_FALSE(ArgRecRead(store_, b, 4));
  std::string bytes;
  ASSERT_TRUE(store_.FileBytes("made.a0", bytes));
  EXPECT_EQ(bytes.size(), 48u);
  EXPECT_EQ(store_.MemoryFileNames(), (std::vector<std::string>{"kept.a0", "made.a0"}));

  // A file of another folder goes to the disk.
  velt_test::TempFolder other("velt_series_other");
  Arg c = Series((other.path() / "c.a0").string());
  ASSERT_TRUE(ArgRecOpen(store_, c, SeriesCreate));
  ASSERT_TRUE(ArgRecWrite(store_, c, SeriesOpBlank, 0, 2));
  ASSERT_TRUE(ArgRecOpen(store_, c, SeriesClose));
  EXPECT_EQ(fs::file_size(other.path() / "c.a0"), 24u);
  store_.CloseAll();
  EXPECT_TRUE(velt_test::ReadFolderFiles(folder_.path()) == disk) << "a write reached the disk";

  // The hold over, the disk is read again.
  store_.HoldInMemory({});
  ASSERT_TRUE(ArgRecRead(store_, a, 1));
  EXPECT_EQ(double(a.Curve.CurY), 0.0);
  EXPECT_FALSE(ArgRecRead(store_, b, 0));
  store_.CloseAll();
}

// The model's other files of a folder held in memory (settings, passport texts, elements)
// are written into memory and read back from it; the folder gets none of them.
TEST_F(SeriesTest, OtherModelFilesOfAFolderHeldInMemoryStayInMemory) {
  store_.HoldInMemory(folder_.path());
  ModelConfig config;
  SetConfigDefaults(config);
  config.CfgModelTitle = "held";
  ASSERT_TRUE(Config_ini_wt(config, store_, 0));
  std::string bytes;
  ASSERT_TRUE(store_.FileBytes("config.ini", bytes));
  EXPECT_EQ(bytes, ConfigIniText(config));

  ASSERT_TRUE(WritePassportText(store_, kExplanationsFile, "первая\nsecond", 0));
  EXPECT_EQ(ReadPassportText(store_, kExplanationsFile), "первая\nsecond");

  auto table = std::make_unique<ElementTable>();
  table->Elements[3].ApplVector = 7;
  std::string error;
  ASSERT_TRUE(WriteElementFile(store_, "m.f_w", *table, 0, error)) << error;
  auto back = std::make_unique<ElementTable>();
  ASSERT_EQ(ReadElementFile(store_, "m.f_w", *back, error), ElementFileRead::Read) << error;
  EXPECT_EQ(back->Elements[3].ApplVector, 7);

  EXPECT_TRUE(fs::is_empty(folder_.path())) << "a file reached the disk";
}

struct FillCase {
  const char* name;
  std::vector<std::pair<int32_t, double>> in;  // key flag, value
  std::vector<double> out;
};

TEST_F(SeriesTest, FillInterpolatesBetweenKeys) {
  const FillCase cases[] = {
      {"two keys", {{1, 10}, {0, 0}, {0, 0}, {1, 40}}, {10, 20, 30, 40}},
      {"single key inside", {{0, 1}, {0, 2}, {1, 5}, {0, 3}, {0, 4}}, {5, 5, 5, 5, 5}},
      {"no key", {{0, 7}, {0, 1}, {0, 2}}, {7, 7, 7}},
      {"keys at both ends and inside", {{1, 0}, {0, 9}, {1, 4}, {0, 9}, {0, 9}, {1, -2}}, {0, 2, 4, 2, 0, -2}},
      {"constant after last key", {{1, 1}, {0, 0}, {1, 3}, {0, 0}, {0, 0}}, {1, 2, 3, 3, 3}},
      {"adjacent keys", {{1, 1}, {1, 2}, {1, 3}}, {1, 2, 3}},
      {"one position", {{0, 6}}, {6}},
  };
  for (const auto& c : cases) {
    std::vector<Rec> recs;
    for (auto [f, v] : c.in) recs.push_back({f, v});
    WriteRecords("f.a0", recs);
    Arg a = Series("f.a0");
    ASSERT_TRUE(ArgRecOpen(store_, a, SeriesReadWrite)) << c.name;
    ASSERT_TRUE(ArgRecFill(store_, a, static_cast<int>(c.in.size()))) << c.name;
    ArgRecOpen(store_, a, SeriesClose);
    const auto got = ReadRecords("f.a0");
    ASSERT_EQ(got.size(), c.out.size()) << c.name;
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_DOUBLE_EQ(got[i].value, c.out[i]) << c.name << " at " << i;
      EXPECT_EQ(got[i].flag, c.in[i].first) << c.name << " at " << i;  // keys kept, others 0
    }
  }
}

TEST_F(SeriesTest, FillAccumulatesTheStep) {
  // Record a + k holds the k-fold sum of the step, not va + k*d computed afresh.
  std::vector<Rec> recs(11, Rec{0, 0.0});
  recs[0] = {1, 0.0};
  recs[10] = {1, 1.0};
  WriteRecords("acc.a0", recs);
  Arg a = Series("acc.a0");
  ASSERT_TRUE(ArgRecFill(store_, a, 11));
  ArgRecOpen(store_, a, SeriesClose);
  const auto got = ReadRecords("acc.a0");
  double v = 0.0;
  for (int k = 1; k < 10; ++k) {
    v += 0.1;
    EXPECT_EQ(got[k].value, v) << k;
  }
  EXPECT_NE(got[8].value, 8 * 0.1);  // the accumulated sum differs from 0.8 here
}

// A file that lacks positions (cut, or emptied) is filled over the whole records it holds;
// the positions it lacks stay missing, so a run reports them instead of showing the value
// of the position before. A cut record at the end is left as it is.
TEST_F(SeriesTest, FillLeavesPositionsTheFileLacksMissing) {
  WriteRecords("short.a0", {{1, 2.0}, {0, 0.0}, {1, 4.0}});
  std::string bytes = velt_test::ReadFileText("short.a0");
  bytes += std::string("\x01\x00\x00", 3);  // a record cut after 3 bytes
  velt_test::WriteFileBytes("short.a0", bytes);
  Arg a = Series("short.a0");
  ASSERT_TRUE(ArgRecFill(store_, a, 5));
  ArgRecOpen(store_, a, SeriesClose);
  const std::string after = velt_test::ReadFileText("short.a0");
  ASSERT_EQ(after.size(), 39u) << "no record was added";
  EXPECT_EQ(after.substr(36), bytes.substr(36));
  const auto got = ReadRecords("short.a0");
  EXPECT_EQ(got[1].value, 3.0);
  EXPECT_FALSE(ArgRecRead(store_, a, 3));
  ArgRecOpen(store_, a, SeriesClose);

  velt_test::WriteFileBytes("empty.a0", std::string());
  Arg e = Series("empty.a0");
  EXPECT_TRUE(ArgRecFill(store_, e, 5));
  ArgRecOpen(store_, e, SeriesClose);
  EXPECT_EQ(fs::file_size("empty.a0"), 0u);
}

// A fill or a resample rewrites the file as a whole: a fill that changes nothing writes
// nothing, and one that does leaves no temporary file.
TEST_F(SeriesTest, FillWritesOnlyWhenARecordChanges) {
  WriteRecords("w.a0", {{1, 1.0}, {0, 2.0}, {1, 3.0}});
  Arg a = Series("w.a0");
  const auto inode = [] {
    struct stat st {};
    ::stat("w.a0", &st);
    return st.st_ino;
  };
  const auto before = inode();
  ASSERT_TRUE(ArgRecFill(store_, a, 3));
  EXPECT_EQ(inode(), before) << "the file was written though nothing changed";
  WriteRecords("w.a0", {{1, 1.0}, {0, 9.0}, {1, 3.0}});
  ASSERT_TRUE(ArgRecFill(store_, a, 3));
  EXPECT_EQ(ReadRecords("w.a0")[1].value, 2.0);
  EXPECT_EQ(ArgRecState(store_, a), SeriesState::ReadWrite);
  ArgRecOpen(store_, a, SeriesClose);
  EXPECT_FALSE(fs::exists("w.a0.~tmp"));
}

TEST_F(SeriesTest, CountBelowOneIsRefused) {
  const std::vector<Rec> recs = {{1, 1.0}, {0, 5.0}, {1, 3.0}};
  WriteRecords("z.a0", recs);
  const auto before = velt_test::ReadFileBytes("z.a0");
  Arg a = Series("z.a0");
  EXPECT_FALSE(ArgRecFill(store_, a, 0));
  EXPECT_FALSE(ArgRecFill(store_, a, -3));
  EXPECT_FALSE(ArgRecResample(store_, a, 0, 3));
  EXPECT_FALSE(ArgRecResample(store_, a, 3, 0));
  EXPECT_FALSE(ArgRecWrite(store_, a, SeriesOpBlank, 0, 0));
  ArgRecOpen(store_, a, SeriesClose);
  EXPECT_EQ(velt_test::ReadFileBytes("z.a0"), before);
}

struct ResampleCase {
  const char* name;
  int oldN, newN;
  std::vector<std::pair<int, double>> keys;        // old key positions and values
  std::vector<std::pair<int, double>> expectKeys;  // key positions in the new series
};

TEST_F(SeriesTest, ResampleMovesKeysToTheProportionalPosition) {
  const ResampleCase cases[] = {
      {"grow 37 to 73", 37, 73, {{0, 0}, {18, 90}, {36, 10}}, {{0, 0}, {36, 90}, {72, 10}}},
      {"shrink 73 to 37", 73, 37, {{0, 1}, {36, 5}, {72, 2}}, {{0, 1}, {18, 5}, {36, 2}}},
      {"grow 4 to 10", 4, 10, {{0, 0}, {1, 3}, {3, 9}}, {{0, 0}, {3, 3}, {9, 9}}},
      // Steps whose sum rounds below a whole number: the last key only at the end.
      {"grow 720 to 721", 720, 721, {{0, 0}, {719, 360}}, {{0, 0}, {720, 360}}},
      {"grow 37 to 720", 37, 720, {{0, 0}, {18, 180}, {36, 360}}, {{0, 0}, {359, 180}, {719, 360}}},
  };
  for (const auto& c : cases) {
    std::vector<Rec> recs(c.oldN, Rec{0, 0.0});
    for (auto [i, v] : c.keys) recs[i] = {1, v};
    WriteRecords("rs.a0", recs);
    Arg a = Series("rs.a0");
    ASSERT_TRUE(ArgRecResample(store_, a, c.newN, c.oldN)) << c.name;
    EXPECT_EQ(ArgRecState(store_, a), SeriesState::Closed) << c.name;
    const auto got = ReadRecords("rs.a0");
    ASSERT_EQ(got.size(), static_cast<std::size_t>(c.newN)) << c.name << ": the file holds the new count";
    std::vector<int> keyPos;
    for (int j = 0; j < c.newN; ++j)
      if (got[j].flag) keyPos.push_back(j);
    ASSERT_EQ(keyPos.size(), c.expectKeys.size()) << c.name;
    for (std::size_t k = 0; k < keyPos.size(); ++k) {
      EXPECT_EQ(keyPos[k], c.expectKeys[k].first) << c.name;
      EXPECT_EQ(got[keyPos[k]].value, c.expectKeys[k].second) << c.name;
    }
    // Between consecutive keys the values are linear in the position.
    for (std::size_t k = 0; k + 1 < c.expectKeys.size(); ++k) {
      const auto [a0, v0] = c.expectKeys[k];
      const auto [b0, v1] = c.expectKeys[k + 1];
      for (int j = a0 + 1; j < b0; ++j)
        EXPECT_NEAR(got[j].value, v0 + (v1 - v0) * (j - a0) / (b0 - a0), 1e-9) << c.name << " " << j;
    }
  }
}

TEST_F(SeriesTest, ResampleFromOnePositionPlacesItAtBothEnds) {
  WriteRecords("one.a0", {{1, 4.5}});
  Arg a = Series("one.a0");
  ASSERT_TRUE(ArgRecResample(store_, a, 10, 1));
  const auto got = ReadRecords("one.a0");
  ASSERT_EQ(got.size(), 10u);
  EXPECT_EQ(got[0].flag, 1);
  EXPECT_EQ(got[9].flag, 1);
  for (const Rec& r : got) EXPECT_EQ(r.value, 4.5);
}

TEST_F(SeriesTest, ResampleToTheSameCountChangesNothing) {
  WriteRecords("same.a0", {{1, 1.0}, {0, 0.0}, {1, 3.0}});
  const auto before = velt_test::ReadFileBytes("same.a0");
  Arg a = Series("same.a0");
  EXPECT_TRUE(ArgRecResample(store_, a, 3, 3));
  EXPECT_EQ(velt_test::ReadFileBytes("same.a0"), before);
}

TEST_F(SeriesTest, CloseAllInClosesTheSeriesOfABlock) {
  WriteRecords("b0.a0", {{1, 1.0}});
  WriteRecords("b1.a0", {{1, 1.0}});
  Arg block[2] = {Series("b0.a0"), Series("b1.a0")};
  Arg outside = Series("b0.a0");
  ASSERT_TRUE(ArgRecOpen(store_, block[0], SeriesReadOnly));
  ASSERT_TRUE(ArgRecOpen(store_, block[1], SeriesReadWrite));
  ASSERT_TRUE(ArgRecOpen(store_, outside, SeriesReadOnly));
  EXPECT_TRUE(SeriesCloseAllIn(store_, block, sizeof block));
  EXPECT_EQ(ArgRecState(store_, block[0]), SeriesState::Closed);
  EXPECT_EQ(ArgRecState(store_, block[1]), SeriesState::Closed);
  EXPECT_EQ(ArgRecState(store_, outside), SeriesState::ReadOnly);
  ArgRecOpen(store_, outside, SeriesClose);
}

// Readers that keep track records (the plans) keep them while only files that hold no write
// still to be made are closed (a solve apart closes the series of its copy of the model at
// every position of a play); a track written and closed has moved it.
TEST_F(SeriesTest, CloseAllInOfFilesWithoutWritesKeepsTheTrackGeneration) {
  WriteRecords("c0.a0", {{1, 1.0}, {1, 2.0}});
  Arg clean[1] = {Series("c0.a0")};
  ASSERT_TRUE(ArgRecOpen(store_, clean[0], SeriesReadWrite));
  ASSERT_TRUE(ArgRecRead(store_, clean[0], 1));
  const uint64_t before = store_.TrackFilesGeneration();
  EXPECT_TRUE(SeriesCloseAllIn(store_, clean, sizeof clean));
  EXPECT_EQ(ArgRecState(store_, clean[0]), SeriesState::Closed);
  EXPECT_EQ(store_.TrackFilesGeneration(), before);

  Point_K track[1];
  std::memcpy(track[0].FileName, "t.pt", 5);
  const uint64_t unwritten = store_.TrackFilesGeneration();
  ASSERT_TRUE(PointRecOpen(store_, track[0], SeriesCreate));
  ASSERT_TRUE(PointRecWrite(store_, track[0], SeriesOpBlank, 0, 3));
  EXPECT_TRUE(SeriesCloseAllIn(store_, track, sizeof track));
  EXPECT_EQ(PointRecState(store_, track[0]), SeriesState::Closed);
  EXPECT_GT(store_.TrackFilesGeneration(), unwritten);
}

// The series of a new model: argument 0, the time series, forces 0 and 1, moment 0.
TEST_F(SeriesTest, ModelSeriesAreFilledAndResampledInUse) {
  auto model = std::make_unique<MODEL>();
  model->PositionCount = 5;
  std::vector<Arg*> inUse = {&model->Args[0], &model->TimeArg, &model->Loads.Forces[0], &model->Loads.Forces[1],
                             &model->Loads.Moments[0]};
  for (std::size_t s = 0; s < inUse.size(); ++s) {
    const std::string name = GetFixedText(inUse[s]->FileName);
    ASSERT_FALSE(name.empty());
    WriteRecords(name, {{1, 0.0}, {0, 0.0}, {0, 0.0}, {0, 0.0}, {1, 4.0 * (s + 1)}});
  }
  ASSERT_TRUE(FillModelSeries(store_, *model));
  for (std::size_t s = 0; s < inUse.size(); ++s) {
    const auto got = ReadRecords(GetFixedText(inUse[s]->FileName));
    for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(got[i].value, 1.0 * (s + 1) * i) << s;
  }
  // A series not in use is not touched: argument 1 has no file and is not created.
  EXPECT_EQ(ArgRecState(store_, model->Args[1]), SeriesState::Closed);

  model->PositionCount = 9;
  ASSERT_TRUE(ResampleModelSeries(store_, *model, 5));
  for (std::size_t s = 0; s < inUse.size(); ++s) {
    EXPECT_EQ(ArgRecState(store_, *inUse[s]), SeriesState::Closed);
    const auto got = ReadRecords(GetFixedText(inUse[s]->FileName));
    ASSERT_EQ(got.size(), 9u);
    EXPECT_EQ(got[8].flag, 1);
    for (int i = 0; i < 9; ++i) EXPECT_DOUBLE_EQ(got[i].value, 0.5 * (s + 1) * i) << s;
  }
  SeriesCloseAllIn(store_, model.get(), sizeof(MODEL));
}

TEST_F(SeriesTest, ModelCountsOutsideTheirArraysAreClamped) {
  auto model = std::make_unique<MODEL>();
  model->ArgCount = 1000;
  model->Loads.ForceCount = 99;
  model->Loads.MomentCount = -5;
  model->PositionCount = 3;
  // No file exists: every fill is reported as failed, none reaches past the arrays.
  EXPECT_FALSE(FillModelSeries(store_, *model));
  model->PositionCount = 0;
  EXPECT_FALSE(FillModelSeries(store_, *model));
  SeriesCloseAllIn(store_, model.get(), sizeof(MODEL));
}

}  // namespace

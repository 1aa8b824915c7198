// Three-column series: the 36-byte records, their fill and the shared chart ranges.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "model/cp1251.h"
#include "model/series3.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// Checks three-column series from both sides: raw files go in, the ArgRec3 calls run against one
// store, and the bytes left on disk are read back. A record is a 4-byte flag followed by four
// doubles, the x shared by the curves and then one y for each of the three. The streams use bare
// file names while the store is given the folder's path, so the test folder must also be the
// working folder.
class Series3Test : public ::testing::Test {
 protected:
  // The flag and the values are copied separately because the doubles' alignment can pad this
  // struct beyond the 36 bytes of a file record.
  struct Rec {
    int32_t flag;
    double v[4];
  };

  static void WriteRecords(const std::string& name, const std::vector<Rec>& recs) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    for (const Rec& r : recs) {
      out.write(reinterpret_cast<const char*>(&r.flag), 4);
      out.write(reinterpret_cast<const char*>(r.v), 32);
    }
  }

  static std::vector<Rec> ReadRecords(const std::string& name) {
    const auto b = velt_test::ReadFileBytes(name);
    // Integer division drops an incomplete record at the end, so tests that care about the exact
    // length check the file size or the record count as well.
    std::vector<Rec> recs(b.size() / 36);
    for (std::size_t i = 0; i < recs.size(); ++i) {
      std::memcpy(&recs[i].flag, b.data() + 36 * i, 4);
      std::memcpy(recs[i].v, b.data() + 36 * i + 4, 32);
    }
    return recs;
  }

  // Sets the name alone; the file is opened later by the ArgRec3 call under test.
  static Arg2 Series(const std::string& name) {
    Arg2 a;
    SetFixedText(a.FileName, name);
    return a;
  }

  // Must stay above store_: members are initialised in declaration order, and the store takes its
  // path from this folder.
  velt_test::WorkingTempFolder folder_{"velt_series3"};  // the working folder of each test
  SeriesStore store_{folder_.path()};
};

TEST_F(Series3Test, NewRecordHasTheArgDefaults) {
  // Declared without braces, so the values checked below come from the type's own defaults.
  Arg2 a;
  EXPECT_EQ(a.FileHandle, 0);
  EXPECT_EQ(a.VectorNo, 1);
  EXPECT_EQ(a.ParamKind, 1);
  EXPECT_EQ(a.PointStyle, 1);
  EXPECT_EQ(a.SeparateRanges, 0);
  EXPECT_EQ(a.FileName[0], '\0');
  for (const Graf& c : a.Curves) {
    EXPECT_EQ(c.Operation, 4);
    EXPECT_EQ(c.PrevDefined, 1);
    EXPECT_EQ(c.CurDefined, 1);
    EXPECT_EQ(c.CurY, 0.0);
  }
}

TEST_F(Series3Test, BlankFileOf10PositionsHas360Bytes) {
  Arg2 a = Series("1.el");
  ASSERT_TRUE(ArgRec3Open(store_, a, SeriesCreate));
  // Ten records of 36 bytes give the 360 bytes expected below, with key flags on positions 0 and 9
  // only.
  ASSERT_TRUE(ArgRec3Write(store_, a, SeriesOpBlank, 0, 10));
  ASSERT_TRUE(ArgRec3Open(store_, a, SeriesClose));
  EXPECT_EQ(fs::file_size("1.el"), 360u);
  const auto recs = ReadRecords("1.el");
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(recs[i].flag, (i == 0 || i == 9) ? 1 : 0);
    for (double v : recs[i].v) EXPECT_EQ(v, 0.0);
  }
  // Creating over the existing file fails and writes nothing.
  Arg2 again = Series("1.el");
  EXPECT_FALSE(ArgRec3Open(store_, again, SeriesCreate));
  EXPECT_FALSE(ArgRec3Write(store_, again, SeriesOpBlank, 0, 20));
  ArgRec3Open(store_, again, SeriesClose);
  EXPECT_EQ(fs::file_size("1.el"), 360u);
}

TEST_F(Series3Test, ReadSpreadsTheRecordOverTheThreeCurves) {
  WriteRecords("2.dm", {{0, {1.5, 10, 20, 30}}});
  Arg2 a = Series("2.dm");
  // 7 is a marker: the record's flag is 0, so a read that touched this field would show.
  a.Curves[2].CurDefined = 7;
  ASSERT_TRUE(ArgRec3Read(store_, a, 0));
  EXPECT_EQ(a.Curves[0].CurDefined, 0);
  EXPECT_EQ(a.Curves[1].CurDefined, 0);
  EXPECT_EQ(a.Curves[2].CurDefined, 7);  // curve 2's flag is not changed
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(a.Curves[k].CurX, 1.5);
    EXPECT_EQ(a.Curves[k].CurY, 10.0 * (k + 1));
  }
  EXPECT_FALSE(ArgRec3Read(store_, a, 1));
  EXPECT_FALSE(ArgRec3Read(store_, a, -1));
  ArgRec3Open(store_, a, SeriesClose);
}

TEST_F(Series3Test, WriteOperationsUseCurveZeroFlagAndX) {
  WriteRecords("3.el", {{1, {0, 0, 0, 0}}, {0, {9, 9, 9, 9}}});
  Arg2 a = Series("3.el");
  a.Curves[0].CurDefined = 1;
  a.Curves[0].CurX = 2;
  a.Curves[0].CurY = 3;
  a.Curves[1].CurY = 4;
  a.Curves[2].CurY = 5;
  a.Curves[1].CurX = 100;  // only curve 0 carries x
  ASSERT_TRUE(ArgRec3Write(store_, a, SeriesOpPut, 0, 2));
  a.Curves[0].CurDefined = 0;
  ASSERT_TRUE(ArgRec3Write(store_, a, SeriesOpPutValue, 1, 2));  // values only, flag 0 kept
  a.Curves[0].CurDefined = 1;
  ASSERT_TRUE(ArgRec3Write(store_, a, SeriesOpPutFlag, 1, 2));  // now flag 1
  // Append adds the third record and also closes the series, so the file can be read back without
  // a separate close.
  ASSERT_TRUE(ArgRec3Write(store_, a, SeriesOpAppend, 0, 0));
  EXPECT_EQ(ArgRec3State(store_, a), SeriesState::Closed);
  const auto recs = ReadRecords("3.el");
  ASSERT_EQ(recs.size(), 3u);
  for (const Rec& r : recs) {
    EXPECT_EQ(r.flag, 1);
    EXPECT_EQ(r.v[0], 2.0);
    EXPECT_EQ(r.v[1], 3.0);
    EXPECT_EQ(r.v[2], 4.0);
    EXPECT_EQ(r.v[3], 5.0);
  }
}

TEST_F(Series3Test, FillInterpolatesAllFourValues) {
  // The keys are records 1 and 3. Record 2 lies halfway, so x becomes (0 + 2) / 2 = 1 and the
  // curves 5, 10 and 15; records 0 and 4 copy the nearest key, replacing their 7s and 9s.
  WriteRecords("4.el",
               {{0, {7, 7, 7, 7}}, {1, {0, 0, 0, 0}}, {0, {9, 9, 9, 9}}, {1, {2, 10, 20, 30}}, {0, {9, 9, 9, 9}}});
  Arg2 a = Series("4.el");
  ASSERT_TRUE(ArgRec3Fill(store_, a, 5));
  ArgRec3Open(store_, a, SeriesClose);
  const auto r = ReadRecords("4.el");
  const double expect[5][4] = {{0, 0, 0, 0}, {0, 0, 0, 0}, {1, 5, 10, 15}, {2, 10, 20, 30}, {2, 10, 20, 30}};
  const int flags[5] = {0, 1, 0, 1, 0};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(r[i].flag, flags[i]) << i;
    for (int c = 0; c < 4; ++c) EXPECT_DOUBLE_EQ(r[i].v[c], expect[i][c]) << i << "," << c;
  }
  EXPECT_FALSE(ArgRec3Fill(store_, a, 0));
  ArgRec3Open(store_, a, SeriesClose);
}

TEST_F(Series3Test, SharedRangesFollowTheWidestCurve) {
  WriteRecords("5.el", {{1, {0, 0, 0, 0}}, {1, {1, 1, 50, 100}}});
  for (int separate : {0, 1}) {
    // A fresh record for each mode, so ranges gathered in the first pass cannot widen those of the
    // second.
    Arg2 a = Series("5.el");
    a.SeparateRanges = separate;
    ASSERT_TRUE(ArgRec3ReadScaled(store_, a, 0, 1.0));
    ASSERT_TRUE(ArgRec3ReadScaled(store_, a, 1, 1.0));
    ArgRec3Open(store_, a, SeriesClose);
    if (separate == 0) {
      EXPECT_EQ(a.Curves[0].YMin, 0.0);
      EXPECT_EQ(a.Curves[0].YMax, 100.0);
      EXPECT_EQ(a.Curves[2].YMax, 100.0);
      EXPECT_EQ(a.Curves[1].YMax, 50.0);  // curve 1 shares only with curve 0 before curve 2
    } else {
      EXPECT_EQ(a.Curves[0].YMax, 1.0);
      EXPECT_EQ(a.Curves[1].YMax, 50.0);
      EXPECT_EQ(a.Curves[2].YMax, 100.0);
    }
    // The x range ends at 1 in both modes, since the curves share one x.
    EXPECT_EQ(a.Curves[0].XMax, 1.0);
  }
}

TEST_F(Series3Test, ReadScaledMultipliesOnlyOnARead) {
  WriteRecords("6.el", {{1, {3, 2, 4, 6}}});
  Arg2 a = Series("6.el");
  // The factor applies to y alone: 2 becomes 20 and 6 becomes 60, while x stays 3.
  ASSERT_TRUE(ArgRec3ReadScaled(store_, a, 0, 10.0));
  EXPECT_EQ(a.Curves[0].CurY, 20.0);
  EXPECT_EQ(a.Curves[2].CurY, 60.0);
  EXPECT_EQ(a.Curves[1].CurX, 3.0);
  // Record 5 does not exist. Scaling after the failed read would turn the 20 left in the curve
  // into 200.
  EXPECT_FALSE(ArgRec3ReadScaled(store_, a, 5, 10.0));
  EXPECT_EQ(a.Curves[0].CurY, 20.0);  // not scaled a second time
  ArgRec3Open(store_, a, SeriesClose);
}

}  // namespace

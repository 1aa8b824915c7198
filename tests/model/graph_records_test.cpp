// Layouts and new-record defaults of the graph records and of the series record Arg.
// These records are parts of the model file, so their bytes must sit exactly where the file
// format puts them, and a new record must carry the defaults of a new model.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "model/arg.h"
#include "model/graph_records.h"
#include "tests/support/record_bytes.h"
#include "tests/support/temp_folder.h"

namespace {

// ---------------------------------------------------------------------------------------
// Layout table: (record, field, offset, size) as the file format gives them, beside the
// struct's own offsetof/sizeof. The kinds derive from ZAV; their leading ZAV appears as one
// entry so that each record's entries must tile it without gaps or overlaps.

struct GraphFieldRow {
  const char* record;
  const char* field;
  std::size_t fileOffset;
  std::size_t fileSize;
  std::size_t structOffset;
  std::size_t structSize;
  std::size_t recordSize;
};

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
#define ROW(R, F, OFF, SIZE) \
  GraphFieldRow { #R, #F, OFF, SIZE, offsetof(R, F), sizeof(R::F), sizeof(R) }
// The leading ZAV of a graph kind.
#define BASE(R) \
  GraphFieldRow { #R, "ZAV", 0, 1796, 0, sizeof(ZAV), sizeof(R) }

const GraphFieldRow kGraphRecordLayout[] = {
    ROW(Graf, Operation, 0, 4),
    ROW(Graf, XVector, 4, 4),
    ROW(Graf, YVector, 8, 4),
    ROW(Graf, XCode, 12, 4),
    ROW(Graf, YCode, 16, 4),
    ROW(Graf, XComponent, 20, 4),
    ROW(Graf, YComponent, 24, 4),
    ROW(Graf, PrevDefined, 28, 4),
    ROW(Graf, CurDefined, 32, 4),
    ROW(Graf, Hidden, 36, 4),
    ROW(Graf, OriginX, 40, 8),
    ROW(Graf, OriginY, 48, 8),
    ROW(Graf, OffsetX, 56, 8),
    ROW(Graf, OffsetY, 64, 8),
    ROW(Graf, PrevX, 72, 8),
    ROW(Graf, CurX, 80, 8),
    ROW(Graf, PrevY, 88, 8),
    ROW(Graf, CurY, 96, 8),
    ROW(Graf, YMin, 104, 8),
    ROW(Graf, YMax, 112, 8),
    ROW(Graf, XMin, 120, 8),
    ROW(Graf, XMax, 128, 8),
    ROW(Graf, ScaleX, 136, 8),
    ROW(Graf, ScaleY, 144, 8),

    ROW(ZAV, Letters, 0, 40),
    ROW(ZAV, PositionsMode, 40, 4),
    ROW(ZAV, ViewMode, 44, 4),
    ROW(ZAV, CurveCount, 48, 4),
    ROW(ZAV, InitFlag, 52, 4),
    ROW(ZAV, GridAxes, 56, 4),
    ROW(ZAV, ScaleMode, 60, 4),
    ROW(ZAV, EqualScale, 64, 4),
    ROW(ZAV, PositionSelected, 68, 800),
    ROW(ZAV, PlotRect, 868, 16),
    ROW(ZAV, Curves, 884, 912),

    BASE(ZAV_RV),

    BASE(Pr_n_i),
    ROW(Pr_n_i, Sum1, 1796, 8),
    ROW(Pr_n_i, Sum2, 1804, 8),
    ROW(Pr_n_i, Sum3, 1812, 8),

    GraphFieldRow{"Dinam_2", "Pr_n_i", 0, 1820, 0, sizeof(Pr_n_i), sizeof(Dinam_2)},
    ROW(Dinam_2, Indicators, 1820, 120),

    ROW(Graf_Dinam_2, VectorNo, 0, 4),
    ROW(Graf_Dinam_2, Component, 4, 4),
    ROW(Graf_Dinam_2, PrevLoad, 8, 8),
    ROW(Graf_Dinam_2, Load, 16, 8),
    ROW(Graf_Dinam_2, PrevInertia, 24, 8),
    ROW(Graf_Dinam_2, Inertia, 32, 8),
    ROW(Graf_Dinam_2, ResistLoad, 40, 8),
    ROW(Graf_Dinam_2, DriveSpeed, 48, 8),
    ROW(Graf_Dinam_2, CycleTime, 56, 8),
    ROW(Graf_Dinam_2, PrevCoordinate, 64, 8),
    ROW(Graf_Dinam_2, AreaAbove, 72, 8),
    ROW(Graf_Dinam_2, AreaBelow, 80, 8),
    ROW(Graf_Dinam_2, FlywheelInertia, 88, 8),
    ROW(Graf_Dinam_2, MeanSpeed, 96, 8),
    ROW(Graf_Dinam_2, Unevenness, 104, 8),
    ROW(Graf_Dinam_2, SteadySpeed, 112, 8),

    BASE(Z_v),
    ROW(Z_v, ParamVector, 1796, 4),
    ROW(Z_v, ParamComponent, 1800, 4),
    ROW(Z_v, StartPosition, 1804, 4),
    ROW(Z_v, R0, 1808, 8),
    ROW(Z_v, TableScale, 1816, 8),

    BASE(Sum_Par),
    ROW(Sum_Par, OpLetters, 1796, 12),

    BASE(Angle),

    ROW(Arg, FileHandle, 0, 4),
    ROW(Arg, VectorNo, 4, 4),
    ROW(Arg, ParamKind, 8, 4),
    ROW(Arg, SpareWord, 12, 4),
    ROW(Arg, PointStyle, 16, 4),
    ROW(Arg, TextLines, 20, 4),
    ROW(Arg, DisplayOption, 24, 4),
    ROW(Arg, GridAxes, 28, 4),
    ROW(Arg, SeparateRanges, 32, 4),
    ROW(Arg, EqualScale, 36, 4),
    ROW(Arg, ChartRect, 40, 16),
    ROW(Arg, FileName, 56, 256),
    ROW(Arg, Curve, 312, 152),
};
#undef ROW
#undef BASE
#pragma GCC diagnostic pop

struct SizeRow {
  const char* record;
  std::size_t structSize;
  std::size_t fileSize;
};

const SizeRow kSizes[] = {
    {"Graf", sizeof(Graf), 152},      {"ZAV", sizeof(ZAV), 1796},         {"ZAV_RV", sizeof(ZAV_RV), 1796},
    {"Pr_n_i", sizeof(Pr_n_i), 1820}, {"Dinam_2", sizeof(Dinam_2), 1940}, {"Graf_Dinam_2", sizeof(Graf_Dinam_2), 120},
    {"Z_v", sizeof(Z_v), 1824},       {"Sum_Par", sizeof(Sum_Par), 1808}, {"Angle", sizeof(Angle), 1796},
    {"Arg", sizeof(Arg), 464},
};

TEST(GraphRecordLayout, RecordSizesMatchTheFileFormat) {
  for (const SizeRow& r : kSizes) EXPECT_EQ(r.structSize, r.fileSize) << r.record;
}

TEST(GraphRecordLayout, EveryFieldSitsAtItsFileOffsetWithItsFileWidth) {
  for (const GraphFieldRow& r : kGraphRecordLayout) {
    EXPECT_EQ(r.structOffset, r.fileOffset) << r.record << "." << r.field;
    EXPECT_EQ(r.structSize, r.fileSize) << r.record << "." << r.field;
  }
}

// The file format has no padding beyond its tables: the fields of each record, in order,
// must cover every byte of it exactly once.
TEST(GraphRecordLayout, FieldsTileEachRecordWithoutGapsOrOverlaps) {
  for (const SizeRow& s : kSizes) {
    std::vector<const GraphFieldRow*> rows;
    for (const GraphFieldRow& r : kGraphRecordLayout)
      if (std::string(r.record) == s.record) rows.push_back(&r);
    ASSERT_FALSE(rows.empty()) << s.record;
    std::sort(rows.begin(), rows.end(),
              [](const GraphFieldRow* a, const GraphFieldRow* b) { return a->fileOffset < b->fileOffset; });
    std::size_t next = 0;
    for (const GraphFieldRow* r : rows) {
      EXPECT_EQ(r->fileOffset, next) << s.record << "." << r->field;
      next = r->fileOffset + r->fileSize;
    }
    EXPECT_EQ(next, s.fileSize) << s.record;
  }
}

// ---------------------------------------------------------------------------------------
// Golden images of new records, built byte by byte from the tables of defaults (never from
// our own constructors) and compared with the bytes the constructors leave.

class Image {
 public:
  explicit Image(std::size_t size) : bytes_(size, 0) {}
  void I32(std::size_t off, int32_t v) { Put(off, &v, 4); }
  void F64(std::size_t off, double v) { Put(off, &v, 8); }
  void Bytes(std::size_t off, const std::string& s) { Put(off, s.data(), s.size()); }
  void Fill(std::size_t off, std::size_t n, char c) {
    ASSERT_LE(off + n, bytes_.size());
    std::memset(bytes_.data() + off, c, n);
  }
  const std::vector<unsigned char>& bytes() const { return bytes_; }

 private:
  void Put(std::size_t off, const void* p, std::size_t n) {
    ASSERT_LE(off + n, bytes_.size());
    std::memcpy(bytes_.data() + off, p, n);  // the target is little-endian, as the file
  }
  std::vector<unsigned char> bytes_;
};

// A new curve at byte `off`: operation 4, both vectors 1, everything else 0.
void PutNewCurve(Image& img, std::size_t off) {
  img.I32(off + 0, 4);
  img.I32(off + 4, 1);
  img.I32(off + 8, 1);
}

// "nT№r??V??W??XYZL" and 24 blanks ("№" is byte 0xB9 in Windows-1251), curve count 1,
// flag 1, grid and axes 5, every position flag 1, six new curves.
void PutNewGraphSet(Image& img) {
  img.Fill(0, 40, ' ');
  img.Bytes(0, "nT\xB9r??V??W??XYZL");
  img.I32(48, 1);
  img.I32(52, 1);
  img.I32(56, 5);
  for (int i = 0; i < 200; ++i) img.I32(68 + 4 * i, 1);
  for (int b = 0; b < 6; ++b) PutNewCurve(img, 884 + 152 * b);
}

constexpr std::size_t CurveAt(int b) { return 884 + 152 * static_cast<std::size_t>(b); }

using velt_test::BytesOf;

// Compares byte images and names the first differing offset, which locates the field.
::testing::AssertionResult SameBytes(const std::vector<unsigned char>& got, const std::vector<unsigned char>& want) {
  if (got.size() != want.size()) return ::testing::AssertionFailure() << "size " << got.size() << " != " << want.size();
  for (std::size_t i = 0; i < got.size(); ++i)
    if (got[i] != want[i])
      return ::testing::AssertionFailure()
             << "first difference at byte " << i << ": got " << int(got[i]) << ", want " << int(want[i]);
  return ::testing::AssertionSuccess();
}

TEST(GraphRecordDefaults, NewCurve) {
  Image img(152);
  PutNewCurve(img, 0);
  EXPECT_TRUE(SameBytes(BytesOf(Graf{}), img.bytes()));
}

TEST(GraphRecordDefaults, NewDependencySet) {
  Image img(1796);
  PutNewGraphSet(img);
  EXPECT_TRUE(SameBytes(BytesOf(ZAV{}), img.bytes()));
}

TEST(GraphRecordDefaults, NewReactionsSet) {
  Image img(1796);
  PutNewGraphSet(img);
  img.Fill(0, 40, ' ');
  img.Bytes(0, " T\xB9R??xyzs");
  for (int b = 0; b < 6; ++b) {
    img.I32(CurveAt(b) + 12, -1);  // X code: position number
    img.I32(CurveAt(b) + 28, 1);   // both point flags
    img.I32(CurveAt(b) + 32, 1);
  }
  EXPECT_TRUE(SameBytes(BytesOf(ZAV_RV{}), img.bytes()));
}

void PutNewReducedLoadsSet(Image& img) {
  PutNewGraphSet(img);
  img.Fill(0, 40, ' ');
  img.Bytes(0, std::string("N FnMnm J dmdJFyMy \0", 20));
  for (int b = 0; b < 6; ++b) img.I32(CurveAt(b) + 12, -1);
  // The three sums start at 0.
}

TEST(GraphRecordDefaults, NewReducedLoadsSet) {
  Image img(1820);
  PutNewReducedLoadsSet(img);
  EXPECT_TRUE(SameBytes(BytesOf(Pr_n_i{}), img.bytes()));
}

TEST(GraphRecordDefaults, ReducedLoadsLettersKeepBlanksAfterTheirZero) {
  const Pr_n_i set;
  EXPECT_EQ(std::string(set.Letters, 19), "N FnMnm J dmdJFyMy ");
  EXPECT_EQ(set.Letters[19], '\0');
  EXPECT_EQ(std::string(set.Letters + 20, 20), std::string(20, ' '));
}

void NewIndicators(Image& img, std::size_t off) {
  img.I32(off + 0, 1);
  img.I32(off + 4, 1);
}

TEST(GraphRecordDefaults, NewIndicatorRecord) {
  Image img(120);
  NewIndicators(img, 0);
  EXPECT_TRUE(SameBytes(BytesOf(Graf_Dinam_2{}), img.bytes()));
}

TEST(GraphRecordDefaults, NewDynParamsSet) {
  Image img(1940);
  PutNewReducedLoadsSet(img);
  img.Fill(0, 40, ' ');
  img.Bytes(0, std::string("N V ? m j dmdjFyMy? ? V ????W ???? \0", 36));
  img.I32(48, 1);
  NewIndicators(img, 1820);
  EXPECT_TRUE(SameBytes(BytesOf(Dinam_2{}), img.bytes()));
}

TEST(GraphRecordDefaults, NewKinDiagramSet) {
  Image img(1824);
  PutNewGraphSet(img);
  img.I32(48, 3);  // curve count
  img.I32(56, 0);  // grid and axes: guide lines
  img.I32(60, 1);  // separate ranges
  for (int b = 0; b < 6; ++b) {
    img.I32(CurveAt(b) + 0, 2);
    img.I32(CurveAt(b) + 4, -1);
    img.I32(CurveAt(b) + 8, 1);
    img.I32(CurveAt(b) + 12, -1);
  }
  img.I32(1796, 1);  // vector of the diagrammed parameter; the rest is 0
  EXPECT_TRUE(SameBytes(BytesOf(Z_v{}), img.bytes()));
}

TEST(GraphRecordDefaults, NewSumSet) {
  Image img(1808);
  PutNewGraphSet(img);
  img.I32(CurveAt(0), 0);  // only the curve in use gets operation "+"
  img.Bytes(1796, std::string("+-*/^      \0", 12));
  EXPECT_TRUE(SameBytes(BytesOf(Sum_Par{}), img.bytes()));
}

TEST(GraphRecordDefaults, NewAngleSet) {
  Image img(1796);
  PutNewGraphSet(img);
  for (int b = 0; b < 6; ++b) {
    img.I32(CurveAt(b) + 0, 1);
    img.I32(CurveAt(b) + 24, 1);  // Y component: angle alpha
  }
  EXPECT_TRUE(SameBytes(BytesOf(Angle{}), img.bytes()));
}

TEST(GraphRecordDefaults, NewSeries) {
  Image img(464);
  img.I32(4, 1);   // vector
  img.I32(8, 1);   // kind: angle alpha
  img.I32(16, 1);  // point style
  img.I32(20, 1);  // text lines
  img.I32(24, 1);  // display option
  img.I32(28, 1);  // axis code
  PutNewCurve(img, 312);
  img.I32(312 + 28, 1);  // both point flags set
  img.I32(312 + 32, 1);
  EXPECT_TRUE(SameBytes(BytesOf(Arg{}), img.bytes()));
}

// ---------------------------------------------------------------------------------------
// A record whose every field holds a distinct value goes to a file and comes back byte for
// byte, and the file holds each value at the field's file offset.

class GraphRecordFile : public ::testing::Test {
 protected:
  template <class T>
  std::vector<unsigned char> WriteAndReadBack(const T& rec, T& back) {
    const auto path = dir_ / "record.bin";
    {
      std::ofstream out(path, std::ios::binary);
      out.write(reinterpret_cast<const char*>(&rec), sizeof(T));
      EXPECT_TRUE(out.good());
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(file.size(), sizeof(T));
    if (file.size() == sizeof(T)) std::memcpy(static_cast<void*>(&back), file.data(), sizeof(T));
    return file;
  }

  velt_test::TempFolder folder_{"velt_graph_records"};
  std::filesystem::path dir_ = folder_.path();
};

int32_t I32At(const std::vector<unsigned char>& b, std::size_t off) {
  int32_t v;
  std::memcpy(&v, b.data() + off, 4);
  return v;
}
double F64At(const std::vector<unsigned char>& b, std::size_t off) {
  double v;
  std::memcpy(&v, b.data() + off, 8);
  return v;
}

// Gives every field of a curve a value of its own, derived from `seed`. Fields are set by
// name: a pointer to a packed double member would be misaligned.
void Distinct(Graf& g, int seed) {
  const int32_t i0 = seed * 100 + 1;
  g.Operation = i0 + 0;
  g.XVector = i0 + 1;
  g.YVector = i0 + 2;
  g.XCode = i0 + 3;
  g.YCode = i0 + 4;
  g.XComponent = i0 + 5;
  g.YComponent = i0 + 6;
  g.PrevDefined = i0 + 7;
  g.CurDefined = i0 + 8;
  g.Hidden = i0 + 9;
  const double r0 = seed * 100 + 10.25;
  g.OriginX = r0 + 0;
  g.OriginY = r0 + 1;
  g.OffsetX = r0 + 2;
  g.OffsetY = r0 + 3;
  g.PrevX = r0 + 4;
  g.CurX = r0 + 5;
  g.PrevY = r0 + 6;
  g.CurY = r0 + 7;
  g.YMin = r0 + 8;
  g.YMax = r0 + 9;
  g.XMin = r0 + 10;
  g.XMax = r0 + 11;
  g.ScaleX = r0 + 12;
  g.ScaleY = r0 + 13;
}

void ExpectCurveAt(const std::vector<unsigned char>& file, std::size_t off, int seed) {
  for (int i = 0; i < 10; ++i) EXPECT_EQ(I32At(file, off + 4 * i), seed * 100 + i + 1) << off;
  for (int i = 0; i < 14; ++i) EXPECT_EQ(F64At(file, off + 40 + 8 * i), seed * 100 + 10.25 + i) << off;
}

TEST_F(GraphRecordFile, DynParamsSetWithDistinctFieldsRoundTrips) {
  Dinam_2 rec;
  std::memset(rec.Letters, 'a', sizeof rec.Letters);
  rec.Letters[39] = '\xB9';
  rec.PositionsMode = 11;
  rec.ViewMode = 12;
  rec.CurveCount = 13;
  rec.InitFlag = 14;
  rec.GridAxes = 15;
  rec.ScaleMode = 16;
  rec.EqualScale = 17;
  for (int i = 0; i < 200; ++i) rec.PositionSelected[i] = 1000 + i;
  for (int i = 0; i < 4; ++i) rec.PlotRect[i] = 2000 + i;
  for (int b = 0; b < 6; ++b) Distinct(rec.Curves[b], b + 1);
  rec.Sum1 = 1.5;
  rec.Sum2 = -2.5;
  rec.Sum3 = 3.25;
  Graf_Dinam_2& g = rec.Indicators;
  g.VectorNo = 77;
  g.Component = 78;
  g.PrevLoad = 500.5;
  g.Load = 501.5;
  g.PrevInertia = 502.5;
  g.Inertia = 503.5;
  g.ResistLoad = 504.5;
  g.DriveSpeed = 505.5;
  g.CycleTime = 506.5;
  g.PrevCoordinate = 507.5;
  g.AreaAbove = 508.5;
  g.AreaBelow = 509.5;
  g.FlywheelInertia = 510.5;
  g.MeanSpeed = 511.5;
  g.Unevenness = 512.5;
  g.SteadySpeed = 513.5;

  Dinam_2 back;
  const auto file = WriteAndReadBack(rec, back);
  ASSERT_EQ(file.size(), 1940u);
  EXPECT_TRUE(SameBytes(BytesOf(back), BytesOf(rec)));

  EXPECT_EQ(file[0], 'a');
  EXPECT_EQ(file[39], 0xB9);
  for (int i = 0; i < 7; ++i) EXPECT_EQ(I32At(file, 40 + 4 * i), 11 + i);
  EXPECT_EQ(I32At(file, 68), 1000);
  EXPECT_EQ(I32At(file, 864), 1199);
  EXPECT_EQ(I32At(file, 868), 2000);
  EXPECT_EQ(I32At(file, 880), 2003);
  for (int b = 0; b < 6; ++b) ExpectCurveAt(file, CurveAt(b), b + 1);
  EXPECT_EQ(F64At(file, 1796), 1.5);
  EXPECT_EQ(F64At(file, 1804), -2.5);
  EXPECT_EQ(F64At(file, 1812), 3.25);
  EXPECT_EQ(I32At(file, 1820), 77);
  EXPECT_EQ(I32At(file, 1824), 78);
  for (int i = 0; i < 14; ++i) EXPECT_EQ(F64At(file, 1828 + 8 * i), 500.5 + i);
}

TEST_F(GraphRecordFile, KinDiagramAndSumSetsWithDistinctFieldsRoundTrip) {
  Z_v z;
  z.ParamVector = 41;
  z.ParamComponent = 42;
  z.StartPosition = 43;
  z.R0 = 4.5;
  z.TableScale = 0.125;
  Distinct(z.Curves[5], 9);
  Z_v zBack;
  const auto zFile = WriteAndReadBack(z, zBack);
  ASSERT_EQ(zFile.size(), 1824u);
  EXPECT_TRUE(SameBytes(BytesOf(zBack), BytesOf(z)));
  EXPECT_EQ(I32At(zFile, 1796), 41);
  EXPECT_EQ(I32At(zFile, 1800), 42);
  EXPECT_EQ(I32At(zFile, 1804), 43);
  EXPECT_EQ(F64At(zFile, 1808), 4.5);
  EXPECT_EQ(F64At(zFile, 1816), 0.125);
  ExpectCurveAt(zFile, CurveAt(5), 9);

  Sum_Par s;
  for (int i = 0; i < 12; ++i) s.OpLetters[i] = static_cast<char>('A' + i);
  Sum_Par sBack;
  const auto sFile = WriteAndReadBack(s, sBack);
  ASSERT_EQ(sFile.size(), 1808u);
  EXPECT_TRUE(SameBytes(BytesOf(sBack), BytesOf(s)));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(sFile.data()) + 1796, 12), "ABCDEFGHIJKL");
}

TEST_F(GraphRecordFile, SeriesWithDistinctFieldsRoundTrips) {
  Arg rec;
  int32_t* ints[] = {&rec.FileHandle, &rec.VectorNo,      &rec.ParamKind, &rec.SpareWord,      &rec.PointStyle,
                     &rec.TextLines,  &rec.DisplayOption, &rec.GridAxes,  &rec.SeparateRanges, &rec.EqualScale};
  for (int i = 0; i < 10; ++i) *ints[i] = 30 + i;
  for (int i = 0; i < 4; ++i) rec.ChartRect[i] = 40 + i;
  for (int i = 0; i < 256; ++i) rec.FileName[i] = static_cast<char>(i);
  Distinct(rec.Curve, 3);

  Arg back;
  const auto file = WriteAndReadBack(rec, back);
  ASSERT_EQ(file.size(), 464u);
  EXPECT_TRUE(SameBytes(BytesOf(back), BytesOf(rec)));
  for (int i = 0; i < 10; ++i) EXPECT_EQ(I32At(file, 4 * i), 30 + i);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(I32At(file, 40 + 4 * i), 40 + i);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(file[56 + i], static_cast<unsigned char>(i));
  ExpectCurveAt(file, 312, 3);
}

}  // namespace

// Varied-parameter records, their files and the three model operations.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>

#include "analysis/calc/analyz_par.h"
#include "model/cp1251.h"
#include "model/series.h"
#include "model/units.h"
#include "tests/graphs/graph_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

using graph_test::FourBar;
namespace fs = std::filesystem;

std::vector<char> ReadAll(const fs::path& p) {
  const std::string bytes = velt_test::ReadFileText(p);
  return {bytes.begin(), bytes.end()};
}

// Copies the four bytes out because an offset need not be aligned for an int32_t. Nothing checks
// the range here: callers assert the file's size first.
int32_t Int32At(const std::vector<char>& b, std::size_t at) {
  int32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

fs::path Folder(FourBar& fb) { return fb.doc->Folder(); }

// The time series of the model, position by position.
std::vector<double> TimeTable(ModelDocument& doc) {
  std::vector<double> t;
  Arg probe = doc.Model.TimeArg;
  SeriesStore store(doc.Folder());
  for (int i = 0; i < doc.Model.PositionCount; ++i) {
    // EXPECT, not ASSERT, because the function returns a value; after a failed read the loop goes
    // on, so the result still has PositionCount entries.
    EXPECT_TRUE(ArgRecRead(store, probe, i));
    t.push_back(probe.Curve.CurY);
  }
  (void)ArgRecOpen(store, probe, SeriesClose);
  return t;
}

TEST(AnalysisParamFiles, NewFolderGetsTwentyDefaultRecordsAndBlankSeries) {
  FourBar fb;
  AnalysisData data;
  OpenAnalysisData(*fb.doc, data);
  const std::string name = GetFixedText(fb.Model().ModelName);
  const auto bytes = ReadAll(Folder(fb) / (name + ".a_p"));
  // 20 records of 2308 bytes make 46160. The size has to be asserted before the reads by offset,
  // which would otherwise run past a shorter file.
  ASSERT_EQ(bytes.size(), 46160u);
  EXPECT_EQ(Int32At(bytes, 24), 1);          // dynamics
  EXPECT_EQ(Int32At(bytes, 464), 0);         // kind
  EXPECT_EQ(Int32At(bytes, 560), 1);         // curve count
  EXPECT_EQ(Int32At(bytes, 2308 + 340), 1);  // key flags of the current point
  EXPECT_EQ(Int32At(bytes, 2308 + 344), 1);
  EXPECT_TRUE(CloseAnalysisData(data));
  for (int i = 0; i < kAnalysisParamMax; ++i) {
    const auto series = ReadAll(Folder(fb) / (std::to_string(i) + ".ap"));
    // 37 positions of 12 bytes make 444, and each entry begins with a four-byte flag. Only
    // positions 0 and 36 carry 1; entry 36, for example, is read at byte 432.
    ASSERT_EQ(series.size(), 444u) << i;
    for (int p = 0; p < 37; ++p) EXPECT_EQ(Int32At(series, 12u * p), p == 0 || p == 36 ? 1 : 0) << i << " " << p;
  }
}

TEST(AnalysisParamFiles, SavingThreeRecordsKeepsThemAndTheRestComeBackConstructed) {
  FourBar fb;
  AnalysisData data;
  OpenAnalysisData(*fb.doc, data);
  // Four records are edited but the count is then set to 3, so the edit of record 3 (Kind 5) is
  // the one that must not reach the file.
  for (int i = 0; i < 4; ++i) {
    data.Record(i).Kind = 2 + i;
    data.Record(i).VarVector = 2;
    data.Record(i).Graph.CurveCount = 3;
  }
  data.SetParamCount(3);
  ASSERT_TRUE(SaveAnalysisData(*fb.doc, data));
  const std::string name = GetFixedText(fb.Model().ModelName);
  // 3 records of 2308 bytes: saving writes as many as the count, and shortens the 20-record file
  // that opening had made.
  EXPECT_EQ(fs::file_size(Folder(fb) / (name + ".a_p")), 6924u);
  CloseAnalysisData(data);

  AnalysisData again;
  OpenAnalysisData(*fb.doc, again);
  // The count used for saving is not remembered: opening gives 20 again, with records 0 to 2 taken
  // from the file and the rest as constructed.
  EXPECT_EQ(again.ParamCount(), 20);
  EXPECT_EQ(again.Record(2).Kind, 4);
  EXPECT_EQ(again.Record(2).Graph.CurveCount, 3);
  EXPECT_EQ(again.Record(3).Kind, 0);
  EXPECT_EQ(again.Record(3).Graph.CurveCount, 1);
  EXPECT_STREQ(again.Record(7).Series.FileName, "7.ap");
  EXPECT_TRUE(ArgRecRead(again.Store(), again.Record(3).Series, 36));
  CloseAnalysisData(again);
}

TEST(AnalysisParamFiles, DamagedRecordsAreMadeSafeWhenRead) {
  FourBar fb;
  Analyz_Par bad;
  bad.Graph.CurveCount = 99;
  bad.Series.FileHandle = 12345;
  // 17 bytes are the 16 characters and the terminating zero. The name in the file is not used:
  // reading puts back the name built from the record's index, here 0.ap.
  std::memcpy(bad.Series.FileName, "../../etc/passwd", 17);
  const std::string name = GetFixedText(fb.Model().ModelName);
  {
    std::ofstream out(Folder(fb) / (name + ".a_p"), std::ios::binary);
    out.write(reinterpret_cast<const char*>(&bad), sizeof bad);
    out.write(reinterpret_cast<const char*>(&bad), 100);  // a torn second record
  }
  AnalysisData data;
  OpenAnalysisData(*fb.doc, data);
  // 99 comes back as 6, and the stored handle 12345 as 0, since a handle number means nothing
  // outside the process that opened it.
  EXPECT_EQ(data.Record(0).Graph.CurveCount, 6);
  EXPECT_EQ(data.Record(0).Series.FileHandle, 0);
  EXPECT_STREQ(data.Record(0).Series.FileName, "0.ap");
  EXPECT_EQ(data.Record(1).Graph.CurveCount, 1);  // the torn record keeps its constructed values
  CloseAnalysisData(data);
}

// A run's copy holds the records and the current record's variants as they stood, and the two
// share nothing: what either writes into its series after the copy the other never reads, and
// the folder keeps its files.
TEST(AnalysisParamFiles, ARunsCopyHoldsTheCurrentVariantsAndSharesNothing) {
  FourBar fb;
  AnalysisData data;
  OpenAnalysisData(*fb.doc, data);
  data.SetParamCount(3);
  data.SetCurrent(1);
  data.Current().Kind = AnalysisValueR;
  data.Current().VarVector = 3;
  data.Saved(1).Value = 0.25;
  const int n = fb.Model().PositionCount;
  Arg& series = data.Current().Series;
  ASSERT_TRUE(ArgRecOpen(data.Store(), series, SeriesReopen));
  // Sets the argument's current point and writes it as position i of n. The store is a parameter
  // because the source and the copy each write through their own.
  auto put = [n](SeriesStore& store, Arg& s, int i, double v) {
    s.Curve.CurDefined = 1;
    s.Curve.CurY = v;
    return ArgRecWrite(store, s, SeriesOpPut, i, n);
  };
  ASSERT_TRUE(put(data.Store(), series, 5, 0.31));
  const std::string file = (Folder(fb) / AnalysisSeriesName(1)).string();
  // Taken after the first put and before the copy, so the comparison at the end covers the puts
  // made on both sides since.
  const std::string onDisk = velt_test::ReadFileText(file);

  const std::unique_ptr<AnalysisData> copy = CopyAnalysisData(data);
  EXPECT_EQ(copy->ParamCount(), 3);
  EXPECT_EQ(copy->CurrentIndex(), 1);
  EXPECT_EQ(copy->Current().Kind, AnalysisValueR);
  EXPECT_EQ(copy->Current().VarVector, 3);
  EXPECT_EQ(copy->Saved(1).Value, 0.25);
  Arg& copied = copy->Current().Series;
  ASSERT_TRUE(ArgRecRead(copy->Store(), copied, 5));
  EXPECT_EQ(copied.Curve.CurDefined, 1);
  EXPECT_EQ(double(copied.Curve.CurY), 0.31);

  // The source writes position 5 and the copy position 6, then each reads the position the other
  // wrote: the copy must still find 0.31 and the source must not find 0.5.
  ASSERT_TRUE(put(data.Store(), series, 5, 0.4));
  ASSERT_TRUE(put(copy->Store(), copied, 6, 0.5));
  ASSERT_TRUE(ArgRecRead(copy->Store(), copied, 5));
  EXPECT_EQ(double(copied.Curve.CurY), 0.31);
  ASSERT_TRUE(ArgRecRead(data.Store(), series, 6));
  EXPECT_NE(double(series.Curve.CurY), 0.5);
  EXPECT_EQ(velt_test::ReadFileText(file), onDisk);
  CloseAnalysisData(*copy);
  CloseAnalysisData(data);
}

TEST(AnalyzParCount, IsKeptWithinOneToTwenty) {
  AnalysisData data;
  const std::pair<int, int> cases[] = {{0, 1}, {-5, 1}, {3, 3}, {20, 20}, {21, 20}, {1000, 20}};
  for (auto [in, out] : cases) {
    data.SetParamCount(in);
    EXPECT_EQ(data.ParamCount(), out) << in;
  }
  data.SetParamCount(5);
  data.SetCurrent(17);
  EXPECT_EQ(data.CurrentIndex(), 4);
}

TEST(AnalysisParamModel, VectorKindsWriteTheirFieldAndComeBack) {
  FourBar fb;
  AnalysisData data;
  Vector* table = fb.doc->VectorTable();
  for (int kind = 2; kind <= 13; ++kind) {
    Analyz_Par& rec = data.Current();
    rec.Kind = kind;
    rec.VarVector = 2;
    const Vector before = table[2];
    // Save_Par has to come before Change_Par: it stores the value that ReChange_Par puts back.
    Save_Par(*fb.doc, fb.doc->Series(), data);
    rec.Series.Curve.CurY = 0.123 + kind;
    ASSERT_TRUE(Change_Par(*fb.doc, fb.doc->Series(), data));
    EXPECT_NE(std::memcmp(&before, &table[2], sizeof(Vector)), 0) << kind;
    // Lists the fields in the order of the kinds, so kind - 2 is the index: kind 2 is Value[0],
    // kind 5 is Rate[0] and kind 13 is LinkCoef[2].
    const double written[12] = {table[2].Value[0], table[2].Value[1],    table[2].Value[2],    table[2].Rate[0],
                                table[2].Rate[1],  table[2].Rate[2],     table[2].Accel[0],    table[2].Accel[1],
                                table[2].Accel[2], table[2].LinkCoef[0], table[2].LinkCoef[1], table[2].LinkCoef[2]};
    EXPECT_DOUBLE_EQ(written[kind - 2], 0.123 + kind);
    ASSERT_TRUE(ReChange_Par(*fb.doc, fb.doc->Series(), data));
    EXPECT_EQ(std::memcmp(&before, &table[2], sizeof(Vector)), 0) << kind;
  }
}

TEST(AnalysisParamModel, RefusesKindsAndVectorsOutsideTheirRanges) {
  FourBar fb;
  AnalysisData data;
  struct Case {
    int kind, vector;
    bool ok;
  };
  // Kinds 2 to 13 need a vector from 1 to 500, so 0, -1 and 501 are refused and 500 is accepted.
  // Kinds 0 and 1 do not depend on the vector, so even 9999 passes. Kinds -1 and 14 are refused
  // although their vector is in range.
  const Case cases[] = {{2, 0, false},  {2, 501, false}, {13, -1, false}, {14, 2, false},
                        {-1, 2, false}, {2, 500, true},  {0, 0, true},    {1, 9999, true}};
  for (const Case& c : cases) {
    data.Current().Kind = c.kind;
    data.Current().VarVector = c.vector;
    EXPECT_EQ(CheckAnalysisParam(data.Current(), true).empty(), c.ok) << c.kind << " " << c.vector;
    if (!c.ok) {
      EXPECT_FALSE(Change_Par(*fb.doc, fb.doc->Series(), data));
      EXPECT_FALSE(ReChange_Par(*fb.doc, fb.doc->Series(), data));
    }
  }
}

TEST(AnalysisParamModel, SpeedSetsAnEvenTimeTableAndAnUnevenTableComesBackWhole) {
  FourBar fb;
  ModelDocument& doc = *fb.doc;
  // An uneven time table: positions at i^2 / 36^2 seconds.
  graph_test::PutTimeTable(fb, graph_test::UnevenTimes(0.0));
  const std::vector<double> uneven = TimeTable(doc);
  ASSERT_EQ(uneven, graph_test::UnevenTimes(0.0));
  AnalysisData data;
  data.Current().Kind = AnalysisSpeed;
  Save_Par(doc, doc.Series(), data);
  EXPECT_DOUBLE_EQ(data.Saved(0).Value, 1.0);
  data.Current().Series.Curve.CurY = 120;
  ASSERT_TRUE(Change_Par(doc, doc.Series(), data));
  const std::vector<double> even = TimeTable(doc);
  // At a speed of 120 one turn takes 60 / 120 = 0.5 s, spread evenly over 36 steps: position 18
  // falls at 0.25 s.
  for (int i = 0; i < 37; ++i) EXPECT_NEAR(even[i], 0.5 * i / 36, 1e-12) << i;
  // A speed of 0 would make the period 60 / 0; the change still succeeds and the table ends at 0
  // seconds.
  data.Current().Series.Curve.CurY = 0;
  ASSERT_TRUE(Change_Par(doc, doc.Series(), data));
  EXPECT_DOUBLE_EQ(TimeTable(doc).back(), 0.0);
  ASSERT_TRUE(ReChange_Par(doc, doc.Series(), data));
  // Exact equality after two changes and a single Save_Par: the second change must not replace
  // what was saved.
  EXPECT_EQ(TimeTable(doc), uneven);
}

TEST(AnalysisNumberText, FixedTextOfAnyMagnitudeIsTheNumber) {
  EXPECT_EQ(DisplayFixedText(1.5, 6), "1.500000");
  EXPECT_EQ(DisplayFixedText(-2.25, 2), "-2.25");
  EXPECT_EQ(DisplayFixedText(1e22, 1), "1" + std::string(22, '0') + ".0");
  // A long fixed text stays fixed: all 101 digits of the whole part.
  const std::string longFixed = DisplayFixedText(1e100, 1);
  EXPECT_EQ(longFixed.size(), 103u) << longFixed;
  EXPECT_EQ(longFixed.find('E'), std::string::npos) << longFixed;
  // Beyond the longest fixed text the number is written in scientific notation, never as a
  // cut or unwritten text.
  for (double v : {5.5e197, -1e300, -std::numeric_limits<double>::max()}) {
    SCOPED_TRACE(v);
    const std::string t = DisplayFixedText(v, 6);
    ASSERT_NE(t.find('E'), std::string::npos) << t;
    EXPECT_EQ(t.find_first_not_of("-0123456789.E"), std::string::npos) << t;
    // The ratio is compared because, for numbers near 1e300, even the last-digit difference would
    // dwarf any fixed tolerance.
    EXPECT_NEAR(std::strtod(t.c_str(), nullptr) / v, 1.0, 1e-15) << t;
  }
}

}  // namespace

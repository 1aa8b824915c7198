// The modules' record files and printouts: exact sizes, round trips, counts kept to the four
// records, files of other sizes refused, and printouts in Windows-1251 with CR LF and "."
// as the decimal point whatever the process locale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "model/cp1251.h"
#include "model/pi.h"
#include "model/series.h"
#include "modules/calc/chamber_file.h"
#include "modules/calc/compressor.h"
#include "modules/calc/engine_cycle.h"
#include "modules/calc/law14.h"
#include "modules/calc/module_io.h"
#include "tests/support/decimal_comma_locale.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/model_state.h"
#include "tests/support/other_user.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using velt_test::ReadFileBytes;
using velt_test::ReadFileText;

using velt_test::DecimalCommaLocale;

// Only the last extension goes, so "law.tar.gz" gives "law.tar", and a dot in a folder name
// ("/a.b/law") does not count as one. A path that ends in a slash has no name and gives an empty
// string, which callers have to expect.
TEST(ChosenFileBaseName, TakesTheNameWithoutFolderAndExtension) {
  const struct {
    const char* path;
    // The limit counts letters, not UTF-8 bytes: with 4 the Cyrillic name keeps four letters,
    // which take eight bytes.
    std::size_t max;
    const char* want;
  } cases[] = {{"/home/u/law.l14", 255, "law"},
               {"/home/u/law", 255, "law"},
               {"law.tar.gz", 255, "law.tar"},
               {"/a.b/law", 255, "law"},
               {"/home/u/", 255, ""},
               {"диаграммы.dvs", 4, "диаг"},
               {"../../etc/passwd.dvs", 255, "passwd"}};
  for (const auto& c : cases) EXPECT_EQ(ChosenFileBaseName(c.path, c.max), c.want) << c.path;
}

// ---- record files -------------------------------------------------------------------

// One kind of record file: its size, a sample written to a file of a store, and a read of a
// file that reports the count it kept (-1 for a file without a count) and writes what it read
// back to a second file. A path alone goes through a store without a folder of its own.
struct RecordFileKind {
  const char* name;
  // Exact file size in bytes, written as a literal so that a change in a record's layout shows up
  // as a failure instead of moving the expectation along with it.
  std::size_t size;
  std::function<ModuleOutcome(SeriesStore&, const std::string&)> writeSampleTo;
  std::function<RecordFileRead(SeriesStore&, const std::string& from, const std::string& to, int& count)>
      readAndWriteIn;

  // A fresh store for each call means that nothing can be carried over in a store from the write
  // to the read: the bytes have to come through the file.
  ModuleOutcome writeSample(const fs::path& p) const {
    SeriesStore store;
    return writeSampleTo(store, p.string());
  }
  RecordFileRead readAndWrite(const fs::path& from, const fs::path& to, int& count) const {
    SeriesStore store;
    return readAndWriteIn(store, from.string(), to.string(), count);
  }
};

// The order of the cases matters: 0 to 2 begin with a count and 3 does not, and the ranges of the
// two suites below depend on that split. A new counted kind has to go before the law file, with
// both ranges widened.
RecordFileKind Kinds(int k) {
  switch (k) {
    case 0:
      // 740 = a 4-byte count + 4 records of 184 bytes. The sample is written with count 3 and
      // still has this size, so the file holds all four records whatever the count.
      return {"dvs", 740,
              [](SeriesStore& store, const std::string& p) {
                DVS d[kChamberCapacity];
                // All four records get values of their own, though only three are in use, so a
                // read that dropped the fourth would change the file written back.
                for (int i = 0; i < kChamberCapacity; ++i) {
                  d[i].ForceNo = i + 1;
                  d[i].PistonDiameter = 0.01 * (i + 1);
                  d[i].IgnitionAdvance = 0.25 * i;
                }
                return WriteChamberFile(store, p, 3, d);
              },
              [](SeriesStore& store, const std::string& from, const std::string& to, int& count) {
                // Into the document's diagrams and their count in use, as the window reads.
                auto doc = velt_test::NewDocument();
                // -9 lies outside 1 to 4, so a read that reports Ok without setting the count
                // cannot pass for one that did.
                doc->ChamberCount = -9;
                std::string error;
                const RecordFileRead r = ReadChamberFile(store, from, doc->ChamberCount, doc->Chambers, error);
                count = doc->ChamberCount;
                // The second file is written only after an Ok read; the tests of refused files
                // rely on this when they check that no output exists. The outcome of this write is
                // not returned, so a failure shows only when the test compares the two files.
                if (r == RecordFileRead::Ok) WriteChamberFile(store, to, doc->ChamberCount, doc->Chambers);
                return r;
              }};
    case 1:
      // 32772 = a 4-byte count + 4 records of 8192 bytes.
      return {"dv1", 32772,
              [](SeriesStore& store, const std::string& p) {
                // The array outlives the call, so a second sample starts from records that already
                // hold results, and the loop resets only PositionCount. The failed-write test
                // compares two samples byte for byte and so needs EngineCycle to give the same
                // bytes again.
                static DVS1 d[kChamberCapacity];
                for (int i = 0; i < kChamberCapacity; ++i) {
                  d[i].PositionCount = 12 + i;
                  EngineCycle(d[i]);  // results and arrays as a saved record holds them
                }
                return WriteEngineCycleFile(store, p, 2, d);
              },
              [](SeriesStore& store, const std::string& from, const std::string& to, int& count) {
                int32_t n = -9;
                // Records of an earlier read stay here between calls; only an Ok read lets them be
                // written out.
                static DVS1 d[kChamberCapacity];
                std::string error;
                const RecordFileRead r = ReadEngineCycleFile(store, from, n, d, error);
                count = n;
                if (r == RecordFileRead::Ok) WriteEngineCycleFile(store, to, n, d);
                return r;
              }};
    case 2:
      // 484 = a 4-byte count + 4 records of 120 bytes.
      return {"cmp", 484,
              [](SeriesStore& store, const std::string& p) {
                CompressorSet s;
                s.Count = 4;
                SetCompressorBindDefaults(s);
                // Index 3 is the last record, in use because the count is 4.
                s.Diagrams[3].PistonDiameter = 0.1;
                s.Diagrams[3].ResultForce = 6346;
                return WriteCompressorFile(store, p, s);
              },
              [](SeriesStore& store, const std::string& from, const std::string& to, int& count) {
                CompressorSet s;
                s.Count = -9;
                std::string error;
                const RecordFileRead r = ReadCompressorFile(store, from, s, error);
                count = s.Count;
                if (r == RecordFileRead::Ok) WriteCompressorFile(store, to, s);
                return r;
              }};
    default:
      // 40 = two 4-byte integers + four 8-byte doubles, with no count in front.
      return {"l14", 40,
              [](SeriesStore& store, const std::string& p) {
                return WriteLaw14File(store, p, Law_14{11, 3, 0.1, 0.2, 2.0, 0.5});
              },
              [](SeriesStore& store, const std::string& from, const std::string& to, int& count) {
                Law_14 law{};
                std::string error;
                const RecordFileRead r = ReadLaw14File(store, from, law, error);
                count = -1;
                if (r == RecordFileRead::Ok) WriteLaw14File(store, to, law);
                return r;
              }};
  }
}

// The parameter is the case number passed to Kinds.
class RecordFiles : public ::testing::TestWithParam<int> {};

TEST_P(RecordFiles, HaveTheirExactSizeAndReadBackTheSameBytes) {
  const RecordFileKind kind = Kinds(GetParam());
  velt_test::TempFolder dir;
  const fs::path a = dir.path() / (std::string("a.") + kind.name), b = dir.path() / "b";
  ASSERT_TRUE(kind.writeSample(a).ok());
  const velt_test::FileBytes written = ReadFileBytes(a);
  EXPECT_EQ(written.size(), kind.size);
  int count = 0;
  ASSERT_EQ(kind.readAndWrite(a, b, count), RecordFileRead::Ok);
  EXPECT_EQ(ReadFileBytes(b), written);
  // Exactly the two files a and b may remain, so a leftover from either write raises the number.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2)
      << "a temporary file was left behind";
}

TEST_P(RecordFiles, OfAnotherSizeOrMissingAreRefused) {
  const RecordFileKind kind = Kinds(GetParam());
  velt_test::TempFolder dir;
  const fs::path good = dir.path() / "good", out = dir.path() / "out";
  ASSERT_TRUE(kind.writeSample(good).ok());
  const std::string bytes = ReadFileText(good);
  // One byte short, one byte long and empty. Adding '\0' as a character appends a real zero byte,
  // so the second is size + 1.
  for (const std::string& other : {bytes.substr(0, bytes.size() - 1), bytes + '\0', std::string()}) {
    velt_test::WriteFileBytes(dir.path() / "other", other);
    int count = 0;
    EXPECT_EQ(kind.readAndWrite(dir.path() / "other", out, count), RecordFileRead::WrongSize) << other.size();
    EXPECT_FALSE(fs::exists(out));
  }
  int count = 0;
  // A file that is absent is told apart from an empty one, which is WrongSize above.
  EXPECT_EQ(kind.readAndWrite(dir.path() / "missing", out, count), RecordFileRead::Missing);
}

// A fixture of its own, so that the count test can be instantiated without the law file.
class CountedRecordFiles : public ::testing::TestWithParam<int> {};

TEST_P(CountedRecordFiles, CountIsKeptWithinOneToFour) {
  const RecordFileKind kind = Kinds(GetParam());
  velt_test::TempFolder dir;
  const fs::path file = dir.path() / "f";
  ASSERT_TRUE(kind.writeSample(file).ok());
  std::string bytes = ReadFileText(file);
  const std::pair<int, int> counts[] = {{7, 4}, {4, 4}, {2, 2}, {0, 1}, {-3, 1}};
  for (const auto& [stored, kept] : counts) {
    const int32_t c = stored;
    // The count is the first four bytes of the file. Overwriting them in place keeps the size, so
    // the read gets past its size check and the count alone decides: 7 becomes 4, 0 and -3 become
    // 1.
    std::memcpy(bytes.data(), &c, 4);
    velt_test::WriteFileBytes(file, bytes);
    int count = 0;
    ASSERT_EQ(kind.readAndWrite(file, dir.path() / "out", count), RecordFileRead::Ok);
    EXPECT_EQ(count, kept) << "count " << stored;
  }
}

// A record written over an old file when no byte can be written: the write fails and says
// which file, and the old file keeps its bytes, with no temporary file left beside it. With
// room again the same write replaces it.
TEST_P(RecordFiles, AFailedWriteIsReportedAndKeepsTheOldFile) {
  const RecordFileKind kind = Kinds(GetParam());
  velt_test::TempFolder dir;
  const fs::path file = dir.path() / (std::string("old.") + kind.name);
  ASSERT_TRUE(kind.writeSample(file).ok());
  const velt_test::FileBytes sample = ReadFileBytes(file);
  velt_test::FileBytes old = sample;
  // XOR with a nonzero mask always changes the byte, and the length stays the same, so the
  // comparison below can tell the old file from a new sample.
  old.back() ^= 0x5A;  // an old file that differs from what is written over it
  velt_test::WriteFileBytes(file, old);

  ModuleOutcome r;
  bool limited = false;
  {
    // The limit object lives only in this block. Both outcomes are kept in variables outside it
    // and checked once it is gone, and the last write of the test needs the room back.
    velt_test::FileSizeLimit full(0);
    limited = full.Set();
    r = kind.writeSample(file);
  }
  // Without the limit the write would succeed, and the checks below would blame the record file
  // for it.
  ASSERT_TRUE(limited) << "the file size limit could not be set";
  EXPECT_EQ(r.kind, ModuleOutcome::Failed);
  EXPECT_NE(r.message.find(file.filename().string()), std::string::npos) << r.message;
  EXPECT_EQ(ReadFileBytes(file), old);
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{file.filename().string()}) << "a temporary file is left";

  // The failed attempt must leave nothing behind that blocks a later write to the same name.
  ASSERT_TRUE(kind.writeSample(file).ok());
  EXPECT_EQ(ReadFileBytes(file), sample);
}

// A model opened from a folder the user cannot write holds its files in memory: a record
// file written there is kept in memory and read back from it, whole, and the folder is left
// as it was.
TEST_P(RecordFiles, OfAReadOnlyModelStayInMemory) {
  const RecordFileKind kind = Kinds(GetParam());
  velt_test::TempFolder dir;
  const fs::path folder = dir.path() / "model";
  fs::create_directories(folder);
  velt_test::MakeReadOnlyForOthers(folder, dir.path());
  // The folder is created and its rights are set before the user changes, while that is still
  // possible. Being declared after dir, this object is destroyed before it, so dir's cleanup comes
  // after the end of the user change.
  velt_test::AsUserWithoutWriteRights user;
  if (!user.Active()) GTEST_SKIP() << user.why();
  SeriesStore store(folder);
  store.HoldInMemory(folder);
  // Relative names, which the store resolves against its own folder; the other tests pass full
  // paths through a store without one.
  const std::string a = std::string("a.") + kind.name, b = std::string("b.") + kind.name;
  const ModuleOutcome written = kind.writeSampleTo(store, a);
  ASSERT_TRUE(written.ok()) << written.message;
  std::string held;
  // The bytes are asked of the store, since there is no file on disk to read.
  ASSERT_TRUE(store.FileBytes(a, held));
  EXPECT_EQ(held.size(), kind.size);
  int count = 0;
  ASSERT_EQ(kind.readAndWriteIn(store, a, b, count), RecordFileRead::Ok);
  std::string copied;
  ASSERT_TRUE(store.FileBytes(b, copied));
  EXPECT_EQ(copied, held);
  EXPECT_EQ(kind.readAndWriteIn(store, "missing", b, count), RecordFileRead::Missing);
  EXPECT_TRUE(fs::is_empty(folder)) << "the read-only folder was written";
}

// GoogleTest adds this name to each test's, giving an ending such as "/dvs" instead of an index;
// the names must be unique and hold only letters, digits and underscores.
auto KindName = [](const auto& info) { return std::string(Kinds(info.param).name); };
INSTANTIATE_TEST_SUITE_P(Modules, RecordFiles, ::testing::Range(0, 4), KindName);
// Range leaves out its end: 0, 1 and 2 here, without the law file, and 0 to 3 in the line above.
INSTANTIATE_TEST_SUITE_P(Modules, CountedRecordFiles, ::testing::Range(0, 3), KindName);

// A plain test that only shares the suite's name: the parameterized ones are registered as
// "Modules/RecordFiles", so the two do not mix.
TEST(RecordFiles, AWriteIntoAMissingFolderIsReportedWithTheFileName) {
  velt_test::TempFolder dir;
  SeriesStore store(dir.path());
  const ModuleOutcome r = WriteLaw14File(store, "no such folder/law.l14", Law_14{});
  EXPECT_EQ(r.kind, ModuleOutcome::Failed);
  EXPECT_NE(r.message.find("law.l14"), std::string::npos) << r.message;
}

// ---- printouts --------------------------------------------------------------------------

// The printout as UTF-8 lines; fails the test when a line end is not CR LF.
std::vector<std::string> Lines(const fs::path& file) {
  const std::string bytes = ReadFileText(file);
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] != '\n') continue;
    EXPECT_TRUE(i > 0 && bytes[i - 1] == '\r') << "a line end without CR at byte " << i;
    lines.push_back(Cp1251ToUtf8(bytes.substr(start, i - 1 - start)));
    start = i + 1;
  }
  // start moves past each '\n', so it equals the size only when the last byte is a line end. An
  // empty file passes too and gives no lines.
  EXPECT_EQ(start, bytes.size()) << "the last line has no line end";
  return lines;
}

TEST(Printouts, ChamberDiagramsInDisplayUnitsWindows1251AndDecimalPoint) {
  // Set before anything is written, so the "82.5" expected below also proves that the locale's
  // comma does not reach the file.
  DecimalCommaLocale comma;
  velt_test::TempFolder dir;
  DVS d[kChamberCapacity];
  d[1].EngineType = 1;
  d[1].DiagramBasis = 1;
  d[1].OpposedVector = 5;
  d[1].PistonDiameter = 0.0825;
  // pi / 12 radians is 15 degrees, the angle expected in the intake line.
  d[1].IntakeBefore = kPi / 12;
  ED_IZM units;  // millimetres and degrees
  units.LengthUnit = 0;
  units.AngleUnit = 0;
  const fs::path file = dir.path() / ChamberPrintoutName("motor");
  ASSERT_TRUE(WriteChamberPrintout(file, 2, d, units).ok());
  EXPECT_EQ(file.filename(), "dvsmotor.rep");
  const std::string raw = ReadFileText(file);
  // The raw bytes are searched because Lines converts to UTF-8, after which the file's own
  // encoding can no longer be seen directly.
  EXPECT_NE(raw.find("\xE4\xE8\xE0\xE3\xF0\xE0\xEC\xEC\xE0"), std::string::npos) << "not Windows-1251";
  const std::vector<std::string> lines = Lines(file);
  ASSERT_EQ(lines.size(), 1u + 24 + 25);
  EXPECT_EQ(lines[0], " Число диаграмм                     2    ");
  EXPECT_EQ(lines[1], std::string(16, ' ') + "1-я диаграмма" + std::string(13, ' '));
  EXPECT_EQ(lines[2], " Тип:  2-х тактный ");
  EXPECT_EQ(lines[25], std::string(16, ' ') + "2-я диаграмма" + std::string(13, ' '));
  EXPECT_EQ(lines[26], " Тип:  4-х тактный ");
  EXPECT_EQ(lines[27], "  Формирование диаграммы по высоте рабочей камеры ");
  EXPECT_EQ(lines[34], " Номер вектора - высоты рабочей камеры 5    ");
  EXPECT_EQ(lines[35], " Диаметр  поршня, мм            82.5       ");
  EXPECT_EQ(lines[37], " Фаза впуска," + AngleUnitText(units) + "   угол до ВМТ 15         ");
  EXPECT_EQ(lines[38], "                 угол после НМТ 0          ");
}

TEST(Printouts, LawFileHasItsTenLines) {
  velt_test::TempFolder dir;
  ED_IZM units;
  units.LengthUnit = 1;  // centimetres
  units.TimeUnit = 0;    // milliseconds
  const fs::path file = dir.path() / kLaw14PrintoutName;
  ASSERT_TRUE(WriteLaw14Printout(file, Law_14{11, 3, 0.1, 0.2, 2.0, 0.5}, units).ok());
  const std::vector<std::string> lines = Lines(file);
  ASSERT_EQ(lines.size(), 10u);
  // The commas here belong to the fixed text of the formula; no decimal-comma locale is set in
  // this test.
  EXPECT_EQ(lines[2], "     S=0,5•So•(1-cos(3,14•------)     ");
  EXPECT_EQ(lines[4], " Число расчетных положений:   11  ");
  EXPECT_EQ(lines[6], " Ход поршня (So), см       10         ");
  // The stroke of 0.1 m is 10 cm, and the working time of 2.0 s below is 2000 ms.
  EXPECT_EQ(lines[8], " Время работы (to), " + TimeUnitText(units) + "    2000       ");
}

TEST(Printouts, EngineCycleTableHasOneRowAPosition) {
  velt_test::TempFolder dir;
  DVS1 d[kChamberCapacity];
  const fs::path file = dir.path() / EngineCyclePrintoutName("e");
  ASSERT_TRUE(WriteEngineCyclePrintout(file, 1, d).ok());
  const std::vector<std::string> lines = Lines(file);
  // The rows stand between the blank line under the column heading and the next blank line.
  const auto heading =
      std::find(lines.begin(), lines.end(), "  i       S        V          a           F           Mn         My  ");
  ASSERT_NE(heading, lines.end());
  ASSERT_EQ(*(heading + 1), "  ");
  // The search starts at heading + 2 to step over the blank line under the heading, which would
  // otherwise be found first and give no rows. The 12 rows are the default position count.
  const auto end = std::find(heading + 2, lines.end(), "  ");
  EXPECT_EQ(end - (heading + 2), 12);
  // Nothing in this test calls EngineCycle on d, so a positive speed can only come from the
  // printout, which writes its results into the caller's record.
  EXPECT_GT(d[0].SteadySpeed, 0) << "the printout computes the diagram";

  // With no positions the cycle cannot be computed; the refusal is passed on and no file is
  // created.
  d[0].PositionCount = 0;
  const ModuleOutcome r = WriteEngineCyclePrintout(dir.path() / "bad.re1", 1, d);
  EXPECT_EQ(r.kind, ModuleOutcome::Refused);
  EXPECT_FALSE(fs::exists(dir.path() / "bad.re1"));
}

}  // namespace

// Point and vector-end tracks: track files, point definition files and the CSV export.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "model/cp1251.h"
#include "model/document_host.h"
#include "model/pi.h"
#include "model/tracks.h"
#include "tests/support/temp_folder.h"
#include "texts/lang_text.h"
#include "texts/program_text.h"

namespace fs = std::filesystem;

namespace {

// What the definition files show in status panels 0 and 1, as "message|file".
struct StatusPairs : DocumentHost {
  std::vector<std::string> messages;
  std::string pending;
  // Panel 0 brings the message and panel 1 the file name, in that order: the text of panel 0 waits
  // in pending until panel 1 completes the pair. Pending is not cleared, so a second file name
  // without a new message would repeat the last one. Other panels are ignored.
  void Status(int panel, const std::string& text) override {
    if (panel == 0) pending = text;
    if (panel == 1) messages.push_back(pending + "|" + text);
  }
};

class TracksTest : public ::testing::Test {
 protected:
  // The name is relative and resolves in the temporary folder, because folder_ makes that the
  // working folder.
  static std::string Text(const std::string& name) { return velt_test::ReadFileText(name); }
  // Binary mode keeps line ends as given, which the CR LF and LF cases depend on. The temporary
  // stream closes at the end of the statement, so the bytes can be read back as soon as Put
  // returns.
  static void Put(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary | std::ios::trunc) << bytes;
  }
  // Splits at CR LF alone, so a bare LF stays inside its line and shows up as a wrong text or
  // count. A final CR LF adds no empty line, but an empty line in the middle is kept: "a", CR LF,
  // CR LF, "b" gives three lines.
  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
      const std::size_t end = text.find("\r\n", start);
      if (end == std::string::npos) {
        lines.push_back(text.substr(start));
        break;
      }
      lines.push_back(text.substr(start, end - start));
      start = end + 2;
    }
    return lines;
  }

  // Gives a record with default values and a file name. Nothing is opened: the first read or write
  // with a store does that.
  static Point_K Track(const std::string& name) {
    Point_K t;
    SetFixedText(t.FileName, name);
    return t;
  }

  velt_test::WorkingTempFolder folder_{"velt_tracks"};  // also the working folder, for the files read back
  // The order of these members matters. The store needs the path of folder_ when it is built, and
  // it is destroyed before the folder is removed. In the same way messages_ refers into host_, so
  // host_ must come first.
  SeriesStore store_{folder_.path()};
  StatusPairs host_;
  std::vector<std::string>& messages_ = host_.messages;
  int hodographStep_ = 0;  // config.ini line 55
};

TEST_F(TracksTest, NewTrackHasItsDefaults) {
  Point_K t;
  EXPECT_EQ(t.FileHandle, 0);
  EXPECT_EQ(t.Vector, 0);
  EXPECT_EQ(t.CoordSystem, 0);
  EXPECT_EQ(t.FixedEnd, 0);
  EXPECT_EQ(t.Offset[2], 0.0);
  for (const Graf& c : t.Channels) {
    EXPECT_EQ(c.Operation, 0);
    EXPECT_EQ(c.XVector, 1);
    EXPECT_EQ(c.YVector, 1);
    EXPECT_EQ(c.XCode, -3);
    EXPECT_EQ(c.YCode, -3);
    EXPECT_EQ(c.PrevDefined, 1);
    EXPECT_EQ(c.CurDefined, 1);
  }
  // Channel 4 is changed in two fields, so the reset has to restore a default that is not zero
  // (-3) as well as a zero.
  t.Channels[4].YCode = 2;
  t.Channels[4].CurY = 5;
  ResetPointChannels(t);
  EXPECT_EQ(t.Channels[4].YCode, -3);
  EXPECT_EQ(t.Channels[4].CurY, 0.0);
}

TEST_F(TracksTest, BlankTrackOf37PositionsHas5476Bytes) {
  Point_K t = Track("3.vc");
  ASSERT_TRUE(PointRecWrite(store_, t, SeriesOpBlank, 0, 37));  // a closed track creates its file
  ASSERT_TRUE(PointRecOpen(store_, t, SeriesClose));
  // 37 records of 148 bytes make 5476. A blank record is a four-byte flag of 1 followed by 144
  // zero bytes, which the loop checks at offset 148 * k.
  ASSERT_EQ(fs::file_size("3.vc"), 5476u);
  const std::string b = Text("3.vc");
  for (int k = 0; k < 37; ++k) {
    int32_t flag;
    std::memcpy(&flag, b.data() + 148 * k, 4);
    EXPECT_EQ(flag, 1) << k;
    for (int j = 4; j < 148; ++j) ASSERT_EQ(b[148 * k + j], 0) << k;
  }
  // An existing file is left as it is: create fails, op 0 writes nothing.
  Point_K again = Track("3.vc");
  // The create fails because the file exists. The write asks for 50 records, so a file grown or
  // rewritten by mistake would show in the size, which must still be that of 37.
  EXPECT_FALSE(PointRecOpen(store_, again, SeriesCreate));
  EXPECT_FALSE(PointRecWrite(store_, again, SeriesOpBlank, 0, 50));
  PointRecOpen(store_, again, SeriesClose);
  EXPECT_EQ(fs::file_size("3.vc"), 5476u);
}

TEST_F(TracksTest, PutOnAClosedTrackWritesAtTheRecordPosition) {
  Point_K t = Track("0.pt");
  ASSERT_TRUE(PointRecWrite(store_, t, SeriesOpBlank, 0, 5));
  ASSERT_TRUE(PointRecOpen(store_, t, SeriesClose));
  for (int i = 0; i < 9; ++i) {
    t.Channels[i].CurX = 3;
    t.Channels[i].CurY = 10 + i;
  }
  // The track is closed at this point, so the put opens the existing file and overwrites record 3
  // in place, at byte 3 * 148 = 444. The size stays at five records.
  ASSERT_TRUE(PointRecWrite(store_, t, SeriesOpPut, 3, 5));
  PointRecOpen(store_, t, SeriesClose);
  EXPECT_EQ(fs::file_size("0.pt"), 5u * 148);

  Point_K r = Track("0.pt");
  ASSERT_TRUE(PointRecRead(store_, r, 3));
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(r.Channels[i].CurX, 3.0);
    EXPECT_EQ(r.Channels[i].CurY, 10.0 + i);
  }
  // The neighbouring record is still blank, and reading it replaces the values that record 3 left
  // in memory.
  ASSERT_TRUE(PointRecRead(store_, r, 2));
  EXPECT_EQ(r.Channels[8].CurY, 0.0);
  // Positions count from 0, so five records end at position 4.
  EXPECT_FALSE(PointRecRead(store_, r, 5));
  EXPECT_EQ(r.Channels[8].CurY, 0.0);
  PointRecOpen(store_, r, SeriesClose);
}

TEST_F(TracksTest, AppendClosesAndTheRecordReadsBack) {
  Point_K t = Track("1.pt");
  ASSERT_TRUE(PointRecWrite(store_, t, SeriesOpBlank, 0, 2));
  for (int i = 0; i < 9; ++i) t.Channels[i].CurY = i + 1;
  // The position and count given are both 0, yet the record lands behind the two blank ones, at
  // position 2. Append also closes the file by itself, unlike the blank and put operations, after
  // which the tests close it.
  ASSERT_TRUE(PointRecWrite(store_, t, SeriesOpAppend, 0, 0));
  EXPECT_EQ(PointRecState(store_, t), SeriesState::Closed);
  EXPECT_EQ(fs::file_size("1.pt"), 3u * 148);

  Point_K c = Track("1.pt");
  ASSERT_TRUE(PointRecRead(store_, c, 2));  // the appended record
  for (int i = 0; i < 9; ++i) EXPECT_EQ(c.Channels[i].CurY, i + 1) << i;
  EXPECT_FALSE(PointRecRead(store_, c, 3));
  PointRecOpen(store_, c, SeriesClose);
}

TEST_F(TracksTest, FlagOperationsSetChannelZeroFlag) {
  Point_K t = Track("2.pt");
  ASSERT_TRUE(PointRecWrite(store_, t, SeriesOpBlank, 0, 3));
  PointRecOpen(store_, t, SeriesClose);
  t.Channels[0].CurDefined = 0;
  ASSERT_TRUE(PointRecWrite(store_, t, SeriesOpPutFlags, 1, 3));
  // The operation changes the record in memory too: the flag was set to 0 just above and is 1
  // after the call.
  EXPECT_EQ(t.Channels[0].CurDefined, 1);
  // An operation number the routine does not know returns false.
  EXPECT_FALSE(PointRecWrite(store_, t, 9, 0, 3));
  PointRecOpen(store_, t, SeriesClose);
}

// With the hodograph step 3 and 7 positions: 0 (3 lines), 1, 2, 3 (3 lines), 4, 5, 6 (3).
TEST_F(TracksTest, CsvExportAddsSpokesAtEveryStep) {
  hodographStep_ = 3;
  Point_K t;
  const int n = 7;
  for (int k = 0; k < n; ++k) {
    for (int i = 0; i < 9; ++i) t.Channels[i].CurY = k + 0.5 * i;
    // Positions must be passed in rising order from 0 to n - 1. The file appears under its own
    // name with the last one, so it can be read only after the loop. Track index 1 gives
    // "pt2.csv".
    ASSERT_TRUE(PointRecExportCsv(store_, t, 1, k, n, hodographStep_)) << k;
  }
  const std::string text = Text("pt2.csv");
  ASSERT_EQ(text.substr(text.size() - 2), "\r\n");
  const auto lines = Lines(text);
  // One heading, seven positions, and two more lines at positions 0, 3 and 6: 1 + 7 + 6 = 14.
  ASSERT_EQ(lines.size(), 1u + n + 3 * 2);
  EXPECT_EQ(lines[0], " N ; X ; Y ; Z; Vx ; Vy ; Vz; Wx ; Wy ; Wz");
  // At a multiple of the step the position's line is followed by a line of zeros with the same
  // number and then by itself again, so a plotted curve runs to the origin and back. The last
  // position gets this too when it is a multiple, as 6 is here.
  const std::vector<std::string> expected = {
      "0;0;0.5;1;1.5;2;2.5;3;3.5;4", "0;0;0;0;0;0;0;0;0;0",          "0;0;0.5;1;1.5;2;2.5;3;3.5;4",
      "1;1;1.5;2;2.5;3;3.5;4;4.5;5", "2;2;2.5;3;3.5;4;4.5;5;5.5;6",  "3;3;3.5;4;4.5;5;5.5;6;6.5;7",
      "3;0;0;0;0;0;0;0;0;0",         "3;3;3.5;4;4.5;5;5.5;6;6.5;7",  "4;4;4.5;5;5.5;6;6.5;7;7.5;8",
      "5;5;5.5;6;6.5;7;7.5;8;8.5;9", "6;6;6.5;7;7.5;8;8.5;9;9.5;10", "6;0;0;0;0;0;0;0;0;0",
      "6;6;6.5;7;7.5;8;8.5;9;9.5;10"};
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[1 + i], expected[i]) << i;
}

TEST_F(TracksTest, CsvExportLineCountWithoutStepAndNumberFormat) {
  hodographStep_ = 0;
  Point_K t;
  t.Channels[0].CurY = 1e-7;
  t.Channels[1].CurY = -123456789.0;
  t.Channels[2].CurY = 0.1 + 0.2;
  const int n = 37;
  for (int k = 0; k < n; ++k) ASSERT_TRUE(PointRecExportCsv(store_, t, 0, k, n, hodographStep_));
  const auto lines = Lines(Text("pt1.csv"));
  ASSERT_EQ(lines.size(), 38u);
  EXPECT_EQ(lines[37], "36;1e-07;-1.23457e+08;0.3;0;0;0;0;0;0");
  // A position after the end of an export is refused.
  EXPECT_FALSE(PointRecExportCsv(store_, t, 0, 5, n, hodographStep_));
}

TEST_F(TracksTest, CsvExportThatCannotBeCreatedIsReported) {
  fs::create_directory("pt3.csv");  // a folder where the file should go
  hodographStep_ = 0;
  Point_K t;
  // The export is written aside and takes its name at its last position: that one fails,
  // and says which file and the system's reason, in the language asked.
  (void)PointRecExportCsv(store_, t, 2, 0, 2, hodographStep_);
  std::string error;
  EXPECT_FALSE(PointRecExportCsv(store_, t, 2, 1, 2, hodographStep_, 1, &error));
  // The expected text comes from the same catalogue, filled with the full path and the reason, so
  // the check follows the wording if that changes.
  EXPECT_EQ(error, LangText(1, ProgramMessage::TextFileNotWritten,
                            {store_.PathOf("pt3.csv").string(), ": " + LangText(1, ProgramMessage::ReasonIsFolder)}));
  EXPECT_FALSE(fs::exists("pt3.csv.~tmp"));
  // The next export starts afresh.
  fs::remove("pt3.csv");
  // With a count of 1, position 0 is both first and last, so one call writes the whole file: the
  // heading and one line.
  EXPECT_TRUE(PointRecExportCsv(store_, t, 2, 0, 1, hodographStep_));
  EXPECT_EQ(Lines(Text("pt3.csv")).size(), 2u);
}

// An export is written whole or not at all: one stopped before its last position (a track
// record it could not read) leaves the file as it was, when the next export starts, when
// the store closes everything and when it is dropped; only a finished export replaces it.
TEST_F(TracksTest, CsvExportStoppedHalfWayLeavesTheOldFile) {
  hodographStep_ = 0;
  const std::string old = "an earlier export\r\n";
  Put("pt2.csv", old);
  Point_K t;
  const int n = 5;
  // Three ways to end an export early. The lambdas work on the same track and store by reference.
  // A failed ASSERT inside one returns from the lambda only, not from the test.
  const struct {
    const char* what;
    std::function<void()> stop;
  } cases[] = {
      {"the next export starts", [&] { ASSERT_TRUE(PointRecExportCsv(store_, t, 1, 0, n, hodographStep_)); }},
      {"the store closes every file", [&] { store_.CloseAll(); }},
      {"the export is dropped", [&] { store_.AbandonExport(&t); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Two of five positions, so the export is under way but not finished when stop runs.
    for (int k = 0; k < 2; ++k) ASSERT_TRUE(PointRecExportCsv(store_, t, 1, k, n, hodographStep_));
    c.stop();
    EXPECT_EQ(Text("pt2.csv"), old);
    // The first case has just begun a new export at position 0, which must be dropped before the
    // next case. After the other two cases there is nothing left to drop, and the call must leave
    // the file alone.
    store_.AbandonExport(&t);
    EXPECT_EQ(Text("pt2.csv"), old);
    EXPECT_FALSE(fs::exists("pt2.csv.~tmp"));
  }
  for (int k = 0; k < n; ++k) ASSERT_TRUE(PointRecExportCsv(store_, t, 1, k, n, hodographStep_));
  EXPECT_EQ(Lines(Text("pt2.csv")).size(), 1u + n);
}

TEST_F(TracksTest, DefinitionRoundTripsWithCrLfLines) {
  Point_K t;
  t.Vector = 12;
  t.Offset[0] = 0.025;
  t.Offset[1] = -kHalfPi;
  t.Offset[2] = 0;
  t.CoordSystem = 1;
  t.CoordType = 1;
  t.RelatedNo = 4;
  t.ShownQuantity = 3;
  ASSERT_TRUE(WritePointDef(t, store_, 0, "ptt", &host_));
  // The order of lines is the file format: vector, three offsets, coordinate system, coordinate
  // type, related number, shown quantity. Reals are written with six significant digits, so
  // -kHalfPi is stored as -1.5708 and reads back as that rounded value.
  EXPECT_EQ(Text("0.ptt"), "12\r\n0.025\r\n-1.5708\r\n0\r\n1\r\n1\r\n4\r\n3\r\n");
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], LangText(host_.Language(), 201) + "|0.ptt");

  Point_K r;
  // The fixed end has no line in the file. A value set before reading must be reset to 0, not
  // kept.
  r.FixedEnd = 2;
  EXPECT_EQ(ReadPointDef(r, store_, 0, "ptt", &host_), PointDefResult::Read);
  EXPECT_EQ(r.FixedEnd, 0);
  EXPECT_EQ(r.Vector, 12);
  EXPECT_EQ(r.Offset[0], 0.025);
  EXPECT_EQ(r.Offset[1], -1.5708);
  EXPECT_EQ(r.CoordSystem, 1);
  EXPECT_EQ(r.CoordType, 1);
  EXPECT_EQ(r.RelatedNo, 4);
  EXPECT_EQ(r.ShownQuantity, 3);
  EXPECT_EQ(messages_.back(), LangText(host_.Language(), 9) + "|0.ptt");
}

TEST_F(TracksTest, NewVectorTrackDefinitionIsTheNumberAndSevenZeros) {
  Point_K t;
  t.Vector = 7;
  ASSERT_TRUE(WritePointDef(t, store_, 7, "vcr", &host_));
  EXPECT_EQ(Text("7.vcr"), "7\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n");
}

// One file content with the result and three of the fields expected after reading. A field the
// reading does not reach keeps the -1 it is given beforehand.
struct DefCase {
  const char* name;
  std::string bytes;
  PointDefResult result;
  int32_t vector, shown;
  double offset0;
};

TEST_F(TracksTest, DefinitionFilesOfEveryShapeRead) {
  // Reading goes line by line and stops at the first bad or absent one, so earlier fields stay
  // stored. With "5" and "1+2+3" the vector is 5 and the offset keeps -1. With "x5" even the good
  // second line is not taken.
  const DefCase cases[] = {
      {"LF", "5\n1.5\n0\n0\n0\n0\n0\n6\n", PointDefResult::Read, 5, 6, 1.5},
      {"CR LF", "5\r\n1.5\r\n0\r\n0\r\n0\r\n0\r\n0\r\n6\r\n", PointDefResult::Read, 5, 6, 1.5},
      {"last line without a line end", "5\n1,5\n0\n0\n0\n0\n0\n6", PointDefResult::Read, 5, 6, 1.5},
      {"short file keeps the rest", "5\n1.5\n", PointDefResult::Partial, 5, -1, 1.5},
      {"integer line that is not a number", "x5\n1.5\n", PointDefResult::Partial, -1, -1, -1},
      {"real line that is not a number", "5\n1+2+3\n", PointDefResult::Partial, 5, -1, -1},
      {"empty file", "", PointDefResult::Partial, -1, -1, -1},
  };
  for (const auto& c : cases) {
    Put("9.ptt", c.bytes);
    Point_K t;
    t.Vector = -1;
    t.ShownQuantity = -1;
    t.Offset[0] = -1;
    messages_.clear();
    EXPECT_EQ(ReadPointDef(t, store_, 9, "ptt", &host_), c.result) << c.name;
    EXPECT_EQ(t.Vector, c.vector) << c.name;
    EXPECT_EQ(t.ShownQuantity, c.shown) << c.name;
    EXPECT_EQ(t.Offset[0], c.offset0) << c.name;
    // Only a complete definition is reported as read.
    EXPECT_EQ(messages_.size(), c.result == PointDefResult::Read ? 1u : 0u) << c.name;

    // The same bytes kept in memory (a model opened read-only) read alike.
    SeriesStore held(folder_.path() / "held");
    held.HoldInMemory(held.Folder());
    ASSERT_TRUE(held.PutMemoryFile("9.ptt", c.bytes));
    Point_K m;
    m.Vector = -1;
    m.ShownQuantity = -1;
    m.Offset[0] = -1;
    EXPECT_EQ(ReadPointDef(m, held, 9, "ptt"), c.result) << c.name;
    EXPECT_EQ(m.Vector, c.vector) << c.name;
    EXPECT_EQ(m.ShownQuantity, c.shown) << c.name;
    EXPECT_EQ(m.Offset[0], c.offset0) << c.name;
  }
}

// A definition written into a folder held in memory is read back from memory; the folder
// gets no file.
TEST_F(TracksTest, DefinitionOfAFolderHeldInMemoryStaysInMemory) {
  SeriesStore store(folder_.path());
  store.HoldInMemory(folder_.path());
  Point_K t;
  t.Vector = 8;
  t.Offset[0] = 0.5;
  ASSERT_TRUE(WritePointDef(t, store, 2, "ptt", &host_));
  EXPECT_FALSE(std::filesystem::exists(folder_.path() / "2.ptt"));
  Point_K r;
  EXPECT_EQ(ReadPointDef(r, store, 2, "ptt", &host_), PointDefResult::Read);
  EXPECT_EQ(r.Vector, 8);
  EXPECT_EQ(r.Offset[0], 0.5);
  // The fixture's store looks at the same folder on disk and finds nothing, which confirms that
  // the definition lives in the other store alone.
  EXPECT_EQ(ReadPointDef(r, store_, 2, "ptt"), PointDefResult::Missing);
}

// An integer line outside its range ends the reading like a line that is not a number:
// the fields before it are kept, it and the rest are not stored.
TEST_F(TracksTest, DefinitionValueOutOfRangeStopsTheReading) {
  struct Case {
    const char* what;
    const char* extension;
    int line;  // 0-based line that holds the bad value
    const char* value;
  };
  const Case cases[] = {
      {"vector -1", "ptt", 0, "-1"},
      {"vector 501", "ptt", 0, "501"},
      {"coordinate system 2", "ptt", 4, "2"},
      {"coordinate system -1", "ptt", 4, "-1"},
      {"coordinate type 2", "ptt", 5, "2"},
      {"related vector 501", "ptt", 6, "501"},
      {"related vector -4", "ptt", 6, "-4"},
      {"motion kind 3 of a vector track", "vcr", 6, "3"},
      {"shown channel 7", "ptt", 7, "7"},
      {"shown channel -3", "vcr", 7, "-3"},
      {"vector 2147483647", "vcr", 0, "2147483647"},
  };
  // Eight acceptable lines in file order. Each case replaces one of them, so a stop can come from
  // that line alone.
  const char* good[8] = {"500", "0.5", "0.25", "0.125", "1", "1", "2", "6"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text;
    for (int i = 0; i < 8; ++i) text += std::string(i == c.line ? c.value : good[i]) + "\r\n";
    Put(std::string("3.") + c.extension, text);
    Point_K t;
    // The filler -9 occurs nowhere among the good values, so a field still holding it was not
    // stored.
    t.Vector = t.CoordSystem = t.CoordType = t.RelatedNo = t.ShownQuantity = -9;
    t.Offset[0] = t.Offset[1] = t.Offset[2] = -9;
    messages_.clear();
    EXPECT_EQ(ReadPointDef(t, store_, 3, c.extension, &host_), PointDefResult::Partial);
    EXPECT_TRUE(messages_.empty());
    const int32_t ints[8] = {t.Vector, 0, 0, 0, t.CoordSystem, t.CoordType, t.RelatedNo, t.ShownQuantity};
    const double reals[3] = {t.Offset[0], t.Offset[1], t.Offset[2]};
    for (int i = 0; i < 8; ++i) {
      const bool stored = i < c.line;
      if (i >= 1 && i <= 3)
        EXPECT_EQ(reals[i - 1], stored ? std::stod(good[i]) : -9.0) << "line " << i;
      else
        EXPECT_EQ(ints[i], stored ? std::stoi(good[i]) : -9) << "line " << i;
    }
  }
  // The upper ends of the ranges are read.
  Put("4.ptt", "500\n0\n0\n0\n1\n1\n500\n6\n");
  Point_K t;
  EXPECT_EQ(ReadPointDef(t, store_, 4, "ptt", &host_), PointDefResult::Read);
  EXPECT_EQ(t.RelatedNo, 500);
  EXPECT_EQ(t.ShownQuantity, 6);
}

// A point never defined has no definition file: that is not a missing file to report.
TEST_F(TracksTest, MissingDefinitionIsAPointNotDefinedAndKeepsTheRecord) {
  Point_K t;
  t.Vector = 3;
  t.FixedEnd = 1;
  EXPECT_EQ(ReadPointDef(t, store_, 4, "ptt", &host_), PointDefResult::Missing);
  EXPECT_EQ(t.Vector, 3);
  // The fixed end is reset even though no file was found, while the vector number is kept.
  EXPECT_EQ(t.FixedEnd, 0);
  EXPECT_TRUE(messages_.empty()) << messages_.front();
}

TEST_F(TracksTest, DefinitionThatCannotBeWrittenIsReported) {
  fs::create_directory("5.ptt");  // a folder where the file should go
  Point_K t;
  EXPECT_FALSE(WritePointDef(t, store_, 5, "ptt", &host_));
  ASSERT_EQ(messages_.size(), 1u);
  // Message 7 replaces the usual 201 when writing fails, and the file name follows it in panel 1
  // as usual.
  EXPECT_EQ(messages_[0], LangText(host_.Language(), 7) + "|5.ptt");
}

}  // namespace

// Runs of the engine on documents: two open models solved at the same time on two threads,
// a series that disappears in the middle of a whole-cycle run, and how the problems of a
// run are told.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/dynamics.h"
#include "engine/engine_state.h"
#include "engine/mass_centre.h"
#include "engine/reactions.h"
#include "engine/run_problems.h"
#include "engine/solve_context.h"
#include "engine/solve_position.h"
#include "engine/tracks.h"
#include "engine_test_support.h"
#include "model/cp1251.h"
#include "model/model_document.h"
#include "model/model_folder.h"
#include "model/series.h"
#include "tests/support/model_state.h"
#include "tests/support/other_user.h"
#include "tests/support/temp_folder.h"
#include "texts/lang_text.h"
#include "texts/program_text.h"

namespace fs = std::filesystem;
using enginetest::ExampleFolder;

namespace {

// A copy of examples/<name> in `where`, opened into a new document.
std::unique_ptr<ModelDocument> OpenCopy(const fs::path& where, const std::string& name) {
  const fs::path copy = where / name;
  fs::copy(ExampleFolder(name), copy, fs::copy_options::recursive);
  auto doc = velt_test::NewDocument();
  std::string error;
  EXPECT_TRUE(velt_test::OpenModel(*doc, copy.string(), &error)) << error;
  return doc;
}

// Everything a whole cycle leaves: the vector table and the loads after every position,
// the state of the run, the vector tracks, the user points' tracks and the argument series
// (each as the document's series store reads it: from the disk, or from memory where the
// model holds its files there).
struct CycleOutput {
  std::vector<unsigned char> bytes;
  std::map<std::string, velt_test::FileBytes> tracks;
  std::map<std::string, velt_test::FileBytes> points;
  std::map<std::string, velt_test::FileBytes> series;
  bool problems = false;
};

// The file `name` of the document's folder as its series store reads it.
void TakeFile(const ModelDocument& doc, const std::string& name, std::map<std::string, velt_test::FileBytes>& into) {
  std::string bytes;
  if (doc.Series().FileBytes(name, bytes)) into[name] = velt_test::FileBytes(bytes.begin(), bytes.end());
}

template <class T>
void Append(std::vector<unsigned char>& out, const T& value) {
  const auto* p = reinterpret_cast<const unsigned char*>(&value);
  out.insert(out.end(), p, p + sizeof value);
}

// Solves every position of the document's cycle with the kinematics, loads and reactions,
// then the tracks of the whole cycle, in a context of its own.
CycleOutput SolveDocumentCycle(ModelDocument& doc) {
  CycleOutput result;
  SolveContext ctx(doc);
  MODEL& m = doc.Model;
  if (!FillModelSeries(doc.Series(), m)) result.problems = true;
  for (int k = 0; k < m.PositionCount; ++k) {
    m.CurrentPosition = k;
    if (!SolvePosition(ctx, m, doc.VectorTable())) result.problems = true;
    ComputeMassCentreKinematics(ctx, m.Loads, 1, m.Tip_Mod, k, m.ContourCount, m.ContourOrder, m.ActiveVectorCount,
                                m.VectorList, m.Contours, m.Units, doc.VectorTable());
    ComputeReducedLoads(ctx, m.Loads, m.Tip_Mod, k, m.ContourCount, m.ContourOrder, m.Contours, m.Units,
                        doc.VectorTable());
    ComputeReactions(ctx, m.Loads, m.Tip_Mod, k, m.ContourCount, m.ContourOrder, m.Contours, m.Units,
                     doc.VectorTable());
    for (int v = 0; v < kVectorTableSize; ++v) Append(result.bytes, doc.VectorTable()[v]);
    Append(result.bytes, m.Loads);
    Append(result.bytes, ctx.State().VectorEndRates);
    Append(result.bytes, ctx.State().ReactionComponents);
  }
  if (!ComputeTracks(doc, ctx, 1)) result.problems = true;
  Append(result.bytes, m.PlanOptions);
  result.problems = result.problems || !ctx.Problems.Empty();
  doc.CloseAllSeries();
  for (int i = 0; i < kVectorTrackCount; ++i) TakeFile(doc, std::to_string(i) + ".vc", result.tracks);
  for (int i = 0; i < kUserPointCount; ++i) TakeFile(doc, std::to_string(i) + ".pt", result.points);
  for (int a = 0; a < m.ArgCount; ++a) TakeFile(doc, GetFixedText(m.Args[a].FileName), result.series);
  TakeFile(doc, GetFixedText(m.TimeArg.FileName), result.series);
  return result;
}

TEST(Runs, TwoModelsSolvedAtOnceOnTwoThreadsGiveWhatEachGivesAlone) {
  velt_test::TempFolder alone("velt_alone"), together("velt_together");
  const char* names[2] = {"four_bar", "crank_slider"};
  CycleOutput single[2], parallel[2];
  for (int i = 0; i < 2; ++i) {
    auto doc = OpenCopy(alone.path(), names[i]);
    single[i] = SolveDocumentCycle(*doc);
    ASSERT_FALSE(single[i].problems) << names[i];
  }
  // Both open at once, each solved on its own thread.
  std::unique_ptr<ModelDocument> docs[2] = {OpenCopy(together.path(), names[0]), OpenCopy(together.path(), names[1])};
  std::thread threads[2];
  for (int i = 0; i < 2; ++i) threads[i] = std::thread([&, i] { parallel[i] = SolveDocumentCycle(*docs[i]); });
  for (std::thread& t : threads) t.join();
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_FALSE(parallel[i].problems);
    ASSERT_EQ(parallel[i].bytes.size(), single[i].bytes.size());
    EXPECT_EQ(std::memcmp(parallel[i].bytes.data(), single[i].bytes.data(), single[i].bytes.size()), 0)
        << "a value differs bit for bit";
    EXPECT_EQ(parallel[i].tracks.size(), 501u);
    EXPECT_TRUE(parallel[i].tracks == single[i].tracks) << "a track file differs";
  }
}

// A copy of each example in a folder the user cannot write, opened and run through its
// whole cycle as that user, computes bit for bit what a writable copy computes: every value
// of every position, the vector and point tracks, the argument series. Nothing of the folder
// changes, the run meets no problem, and the user is told nothing but that the model opened
// read-only.
TEST(Runs, ReadOnlyCopyComputesWhatAWritableCopyComputes) {
  for (const char* name : {"four_bar", "crank_slider"}) {
    SCOPED_TRACE(name);
    velt_test::TempFolder where("velt_read_only_run");
    velt_test::RecordingUi writableUi;
    const fs::path writable = where.path() / "writable" / name;
    fs::create_directories(writable.parent_path());
    fs::copy(ExampleFolder(name), writable, fs::copy_options::recursive);
    auto doc = velt_test::NewDocument(&writableUi);
    std::string error;
    ASSERT_TRUE(velt_test::OpenModel(*doc, writable.string(), &error)) << error;
    const CycleOutput expected = SolveDocumentCycle(*doc);
    ASSERT_FALSE(expected.problems);
    ASSERT_TRUE(writableUi.messages.empty()) << writableUi.messages[0];
    ASSERT_EQ(expected.tracks.size(), 501u);
    ASSERT_FALSE(expected.points.empty());

    const fs::path readOnly = where.path() / "read_only" / name;
    fs::create_directories(readOnly.parent_path());
    fs::copy(ExampleFolder(name), readOnly, fs::copy_options::recursive);
    velt_test::MakeReadOnlyForOthers(readOnly, where.path());
    const auto before = velt_test::ReadFolderTree(readOnly);
    velt_test::RecordingUi ui;
    const int spoken = ui.Language();  // the language the opening note is told in
    CycleOutput got;
    {
      velt_test::AsUserWithoutWriteRights user;
      if (!user.Active()) GTEST_SKIP() << user.why();
      auto ro = velt_test::NewDocument(&ui);
      ASSERT_TRUE(velt_test::OpenModel(*ro, readOnly.string(), &error)) << error;
      ASSERT_TRUE(ro->FolderReadOnly());
      got = SolveDocumentCycle(*ro);
    }
    EXPECT_FALSE(got.problems);
    ASSERT_EQ(got.bytes.size(), expected.bytes.size());
    EXPECT_EQ(std::memcmp(got.bytes.data(), expected.bytes.data(), expected.bytes.size()), 0)
        << "a value differs bit for bit";
    EXPECT_TRUE(got.tracks == expected.tracks) << "a vector track differs";
    EXPECT_TRUE(got.points == expected.points) << "a point track differs";
    EXPECT_TRUE(got.series == expected.series) << "an argument series differs";
    ASSERT_EQ(ui.messages.size(), 1u) << ui.messages.back();
    const std::string opened = LangText(spoken, ProgramMessage::OpenedReadOnly, {readOnly.string(), "\x01"});
    EXPECT_EQ(ui.messages[0].compare(0, opened.find('\x01'), opened, 0, opened.find('\x01')), 0) << ui.messages[0];
    EXPECT_TRUE(velt_test::ReadFolderTree(readOnly) == before) << "the read-only folder was changed";
  }
}

// Record k of a track file: its flag, abscissas and values.
struct TrackRec {
  int32_t flag = 0;
  double x[9] = {}, y[9] = {};
};

TrackRec ReadTrack(const fs::path& file, int k) {
  const velt_test::FileBytes b = velt_test::ReadFileBytes(file);
  TrackRec r;
  if (b.size() < std::size_t(k + 1) * kTrackRecordSize) return r;
  const unsigned char* p = b.data() + std::size_t(k) * kTrackRecordSize;
  std::memcpy(&r.flag, p, 4);
  std::memcpy(r.x, p + 4, sizeof r.x);
  std::memcpy(r.y, p + 76, sizeof r.y);
  return r;
}

// The crank's angle series goes away at position 13 of the cycle (removed from the folder
// and its file closed, as another program might): one problem names it with every position
// it was missing at, those positions are not computed, and their track records are not
// written with the values of the last position computed.
TEST(Runs, SeriesRemovedInTheMiddleOfARunIsOneProblemAndItsPositionsAreNotComputed) {
  velt_test::TempFolder where("velt_removed");
  auto doc = OpenCopy(where.path(), "four_bar");
  const int n = doc->Model.PositionCount;
  const int gone = 13;
  const std::string series = "four_bar.a0";
  ASSERT_EQ(GetFixedText(doc->Model.Args[0].FileName), series);
  SolveContext ctx(*doc);
  bool removed = false;
  ctx.ReadSeries = [&, read = ctx.ReadSeries](Arg& s, int pos) {
    if (!removed && &s == &doc->Model.Args[0] && pos == gone) {
      fs::remove(doc->PathOf(series));
      ArgRecOpen(doc->Series(), s, SeriesClose);
      removed = true;
    }
    return read(s, pos);
  };

  EXPECT_FALSE(ComputeTracks(*doc, ctx, 0));
  ASSERT_TRUE(removed);
  ASSERT_EQ(ctx.Problems.Items().size(), 1u) << ctx.Problems.Summary(1);
  const RunProblem& p = ctx.Problems.Items()[0];
  EXPECT_EQ(p.kind, ProblemKind::SeriesNotRead);
  EXPECT_EQ(p.subject, series);
  std::vector<int> missing;
  for (int k = gone; k < n; ++k) missing.push_back(k);
  EXPECT_EQ(p.positions, missing);
  EXPECT_EQ(ctx.Problems.NotComputed(), missing);
  EXPECT_FALSE(std::ranges::binary_search(ctx.Problems.NotComputed(), gone - 1));
  EXPECT_TRUE(std::ranges::binary_search(ctx.Problems.NotComputed(), gone));
  // The summary tells it once: the counts, the series and its positions.
  const std::string summary = ctx.Problems.Summary(1);
  EXPECT_NE(summary.find(series), std::string::npos) << summary;
  EXPECT_NE(summary.find(std::to_string(gone) + "-" + std::to_string(n - 1)), std::string::npos) << summary;

  // Position 12 was computed and written; from 13 on the records hold nothing of it.
  doc->CloseAllSeries();
  const fs::path coupler = doc->PathOf("2.vc");
  const TrackRec last = ReadTrack(coupler, gone - 1);
  EXPECT_EQ(last.x[4], double(gone - 1));
  for (int k = gone; k < n; ++k) {
    const TrackRec r = ReadTrack(coupler, k);
    EXPECT_NE(r.y[0], last.y[0]) << "position " << k << " shows the last computed position";
    EXPECT_NE(r.x[4], double(gone - 1)) << "position " << k;
  }
}

// The crank's angle series cut on disk in the middle of its last record, or emptied: the
// open names it, and a run over the cycle reports the positions the file lacks as not
// computed instead of giving them the value of the position before; the file is not filled
// up by the run.
TEST(Runs, SeriesCutOnDiskLeavesItsMissingPositionsNotComputed) {
  struct Case {
    const char* what;
    std::size_t size;
    int firstMissing;
  } cases[] = {{"cut to 439 bytes", 439, 36}, {"empty", 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    velt_test::TempFolder where("velt_cut");
    const fs::path copy = where.path() / "four_bar";
    fs::copy(ExampleFolder("four_bar"), copy, fs::copy_options::recursive);
    fs::resize_file(copy / "four_bar.a0", c.size);
    velt_test::RecordingUi ui;
    auto doc = velt_test::NewDocument(&ui);
    std::string error;
    ASSERT_TRUE(velt_test::OpenModel(*doc, copy.string(), &error)) << error;
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].find("four_bar.a0"), std::string::npos) << ui.messages[0];

    SolveContext ctx(*doc);
    EXPECT_FALSE(ComputeTracks(*doc, ctx, 0));
    const int n = doc->Model.PositionCount;
    std::vector<int> missing;
    for (int k = c.firstMissing; k < n; ++k) missing.push_back(k);
    EXPECT_EQ(ctx.Problems.NotComputed(), missing);
    ASSERT_FALSE(ctx.Problems.Items().empty());
    EXPECT_EQ(ctx.Problems.Items()[0].subject, "four_bar.a0");
    doc->CloseAllSeries();
    EXPECT_EQ(fs::file_size(copy / "four_bar.a0"), c.size) << "the run filled the file up";
    // The coupler's track holds nothing of the last position computed where one is missing.
    if (c.firstMissing > 0) {
      const TrackRec last = ReadTrack(copy / "2.vc", c.firstMissing - 1);
      const TrackRec gap = ReadTrack(copy / "2.vc", c.firstMissing);
      EXPECT_NE(gap.y[0], last.y[0]);
    }
  }
}

TEST(RunProblems, CollectedByTheirSubjectAndToldOnceWithTheFirstNamed) {
  RunProblems problems;
  velt_test::RecordingUi host;
  ShowRunProblems(problems, host, 1);
  EXPECT_TRUE(host.messages.empty()) << "a run without problems shows nothing";

  for (int k : {5, 3, 4, 9, 4}) problems.SeriesNotRead("gear.a0", k);
  problems.ContourNotClosed(2, 7);
  problems.SeriesNotWritten("3.vc", 8);
  problems.SeriesNotRead("gear.twr", 9);
  ASSERT_EQ(problems.Items().size(), 4u);
  EXPECT_EQ(problems.Items()[0].positions, (std::vector<int>{3, 4, 5, 9}));
  EXPECT_EQ(problems.NotComputed(), (std::vector<int>{3, 4, 5, 9}));
  EXPECT_FALSE(std::ranges::binary_search(problems.NotComputed(), 7))
      << "a contour that did not close still has its values";
  EXPECT_FALSE(std::ranges::binary_search(problems.NotComputed(), 8)) << "a record not written was still computed";

  ShowRunProblems(problems, host, 1);
  ASSERT_EQ(host.messages.size(), 1u);
  const std::string where = LangText(1, ProgramMessage::RunPositions, {"3-5, 9"});
  // Positions 3-5 and 9 not read, 7 not closed, 8 not written: six positions with a problem.
  EXPECT_EQ(host.messages[0], LangText(1, ProgramMessage::RunSummary,
                                       {"4", "6", LangText(1, ProgramMessage::RunSeriesNotRead, {"gear.a0", where})}) +
                                  LangText(1, ProgramMessage::RunMore, {"3"}));
  EXPECT_NE(problems.Summary(0), problems.Summary(1));

  struct Case {
    std::vector<int> positions;
    const char* text;
  };
  for (const Case& c :
       {Case{{}, ""}, Case{{4}, "4"}, Case{{1, 2}, "1-2"}, Case{{0, 2, 3, 4, 8, 10, 11}, "0, 2-4, 8, 10-11"}})
    EXPECT_EQ(PositionRanges(c.positions), c.text);
}

// A problem tied to no position (a series that could not be written at all) is said without
// a list of positions and without a count of them: the message never ends in an empty list.
// The positions counted are every position a problem touched, those where a contour did not
// close too. The problem is a sentence of its own after the counts, with its capital.
TEST(RunProblems, AProblemOfNoPositionIsSaidWithoutAList) {
  struct Case {
    const char* what;
    std::function<void(RunProblems&)> add;
    const char* russian;
    const char* english;
  };
  const Case cases[] = {
      {"a series not written", [](RunProblems& p) { p.SeriesNotWritten("default.a0", -1); },
       "Ошибок расчёта: 1. Ряд значений default.a0 не записан",
       "Problems in the run: 1. Series default.a0 could not be written"},
      {"a series not read", [](RunProblems& p) { p.SeriesNotRead("gear.twr", -1); },
       "Ошибок расчёта: 1. Ряд значений gear.twr не прочитан",
       "Problems in the run: 1. Series gear.twr could not be read"},
      {"a contour", [](RunProblems& p) { p.ContourNotClosed(3, -1); }, "Ошибок расчёта: 1. Контур 3 не замкнулся",
       "Problems in the run: 1. Contour 3 did not close"},
      {"the first of several, the others at positions",
       [](RunProblems& p) {
         p.SeriesNotWritten("default.a0", -1);
         p.SeriesNotRead("default.twr", 2);
       },
       "Ошибок расчёта: 2, положений с ошибками: 1. Ряд значений default.a0 не записан (и ещё 1)",
       "Problems in the run: 2, positions with problems: 1. Series default.a0 could not be written (and 1 more)"},
      {"a contour at every position of a cycle",
       [](RunProblems& p) {
         for (int k = 0; k <= 720; ++k) p.ContourNotClosed(1, k);
       },
       "Ошибок расчёта: 1, положений с ошибками: 721. Контур 1 не замкнулся: положения 0-720",
       "Problems in the run: 1, positions with problems: 721. Contour 1 did not close: positions 0-720"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunProblems problems;
    c.add(problems);
    EXPECT_EQ(problems.Summary(0), c.russian);
    EXPECT_EQ(problems.Summary(1), c.english);
  }
}

}  // namespace

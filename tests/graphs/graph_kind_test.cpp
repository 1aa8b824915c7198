// The graph-kind dispatcher on the example four-bar: the model comes back to its position and
// solution, the continue flag and the intermediate positions give the indices the curves are
// stored under, the kinds' own passes run in their order, and a kind outside the table still
// runs the cycle.
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/run_problems.h"
#include "engine/solve_context.h"
#include "engine/solve_position.h"
#include "graphs/calc/graph_kind.h"
#include "graphs/calc/plot_kit.h"
#include "model/tracks.h"
#include "platform/recording_canvas.h"
#include "tests/graphs/graph_fixture.h"

namespace {

using graph_test::FourBar;
using graph_test::kFourBarPositions;
using graph_test::SetCurve;

// What a stand-in kind saw: the pass, the index and the time of each call, and its frame flag.
struct Seen {
  std::vector<std::pair<std::string, int>> calls;
  std::vector<double> times;
  int frameFlag = -1;
};
Seen g_seen;

ZAV* Dependencies(ModelDocument& doc) { return &doc.Model.DependencySet; }
void RecordCompute(GraphKindRun&, int index, double time) {
  g_seen.calls.emplace_back("compute", index);
  g_seen.times.push_back(time);
}
void RecordSecond(GraphKindRun&, int index, double) { g_seen.calls.emplace_back("second", index); }
void RecordFrame(GraphKindRun&, int flag, Canvas&) { g_seen.frameFlag = flag; }

// A stand-in computation that records what the pass hands it, in place of a kind's own; what
// it saw starts afresh.
const GraphKindComputation* StandIn() {
  static const GraphKindComputation standIn{&Dependencies, &RecordCompute, &RecordSecond, &RecordFrame};
  g_seen = Seen();
  return &standIn;
}

std::vector<int> Indices(const std::string& pass) {
  std::vector<int> out;
  for (const auto& [p, i] : g_seen.calls)
    if (p == pass) out.push_back(i);
  return out;
}

std::vector<int> Range(int from, int to) {
  std::vector<int> out;
  for (int i = from; i <= to; ++i) out.push_back(i);
  return out;
}

TEST(ComputeGraphKind, TheModelComesBackToItsPositionAndItsSolution) {
  FourBar fb;
  MODEL& m = fb.Model();
  ZAV& set = m.DependencySet;
  set.CurveCount = 1;
  set.PlotRect[0] = 0, set.PlotRect[1] = 600, set.PlotRect[2] = 0, set.PlotRect[3] = 400;
  SetCurve(set.Curves[0], -1, 0, 1, 0, 1, graph_test::kRocker);
  SolveContext ctx(*fb.doc);
  m.CurrentPosition = 5;
  ASSERT_TRUE(SolvePosition(ctx, m, fb.doc->VectorTable()));
  std::vector<Vector> before(fb.doc->VectorTable(), fb.doc->VectorTable() + 5);
  RecordingCanvas canvas;
  GraphPassState pass;
  ComputeGraphKind(*fb.doc, ctx, GraphKindDependencies, 0, canvas, pass);
  EXPECT_EQ(m.CurrentPosition, 5);
  for (int v = 1; v <= 4; ++v)
    for (int c = 0; c < 3; ++c) {
      const Vector& a = before[static_cast<std::size_t>(v)];
      const Vector& b = fb.doc->VectorTable()[v];
      EXPECT_EQ(+a.Value[c], +b.Value[c]) << v << "," << c;
      EXPECT_EQ(+a.Rate[c], +b.Rate[c]) << v << "," << c;
      EXPECT_EQ(+a.Accel[c], +b.Accel[c]) << v << "," << c;
    }
  // The ranges cover the whole cycle and the frame was drawn.
  EXPECT_EQ(+set.Curves[0].XMin, 0.0);
  EXPECT_EQ(+set.Curves[0].XMax, 36.0);
  EXPECT_GT(+set.Curves[0].ScaleX, 1.0);
  EXPECT_FALSE(canvas.Calls().empty());
  EXPECT_TRUE(ctx.Problems.Empty()) << ctx.Problems.Summary(1);
}

// The dependency pass of one curve: the crank's end, its X against its Y, over one turn.
static void PlotCrankEnd(FourBar& fb, SolveContext& ctx) {
  ZAV& set = fb.Model().DependencySet;
  set.CurveCount = 1;
  set.PlotRect[0] = 0, set.PlotRect[1] = 600, set.PlotRect[2] = 0, set.PlotRect[3] = 400;
  SetCurve(set.Curves[0], CurveCodeEndCoordinate, 0, graph_test::kCrank, CurveCodeEndCoordinate, 1, graph_test::kCrank);
  RecordingCanvas canvas;
  GraphPassState pass;
  ComputeGraphKind(*fb.doc, ctx, GraphKindDependencies, 0, canvas, pass);
}

TEST(ComputeGraphKind, EndCoordinatesAreThoseOfEachPositionSolved) {
  FourBar fb;
  MODEL& m = fb.Model();
  SolveContext ctx(*fb.doc);
  PlotCrankEnd(fb, ctx);
  EXPECT_TRUE(ctx.Problems.Empty()) << ctx.Problems.Summary(1);
  const double r = fb.doc->VectorTable()[graph_test::kCrank].Value[0] * LengthUnitFactor(m.Units);
  ASSERT_GT(r, 0.0);
  // The ranges (rounded outward by the frame) hold the whole turn of the end.
  const Graf& g = m.DependencySet.Curves[0];
  EXPECT_GE(+g.XMax - +g.XMin, 1.99 * r);
  EXPECT_GE(+g.YMax - +g.YMin, 1.99 * r);
}

// The end records of a track with a file are in that file once the pass ends, one for every
// position; a track file that does not take its records is a problem of the run.
TEST(ComputeGraphKind, TrackFilesHoldEveryPositionWhenThePassEndsAndAFileThatFailsIsReported) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  FourBar fb;
  MODEL& m = fb.Model();
  // The crank's track keeps the file the opened model gave it; the coupler's refuses writes.
  SeriesStore& store = fb.doc->Series();
  const std::string crankFile = fb.doc->PathOf(fb.doc->VectorTracks[graph_test::kCrank].FileName).string();
  PointRecOpen(store, fb.doc->VectorTracks[graph_test::kCoupler], SeriesClose);
  std::snprintf(fb.doc->VectorTracks[graph_test::kCoupler].FileName, sizeof(Point_K::FileName), "/dev/full");
  SolveContext ctx(*fb.doc);
  PlotCrankEnd(fb, ctx);
  bool reported = false;
  for (const RunProblem& p : ctx.Problems.Items())
    reported =
        reported || (p.kind == ProblemKind::SeriesNotWritten && p.subject.find("/dev/full") != std::string::npos);
  EXPECT_TRUE(reported) << ctx.Problems.Summary(1);

  // Read from the disk while the track is still open: the crank's end at every position.
  std::FILE* f = std::fopen(crankFile.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  for (int k = 0; k < kFourBarPositions; ++k) {
    unsigned char raw[kTrackRecordSize] = {};
    ASSERT_EQ(std::fread(raw, 1, sizeof raw, f), sizeof raw) << k;
    int32_t flag = 0;
    double y[9] = {};
    std::memcpy(&flag, raw, 4);
    std::memcpy(y, raw + 76, sizeof y);
    m.CurrentPosition = k;
    ASSERT_TRUE(SolvePosition(ctx, m, fb.doc->VectorTable()));
    const Vector& crank = fb.doc->VectorTable()[graph_test::kCrank];
    const double r = crank.Value[0], a = crank.Value[1];
    EXPECT_EQ(flag, 1) << k;
    EXPECT_NEAR(y[ChannelX], r * std::cos(a), 1e-9) << k;
    EXPECT_NEAR(y[ChannelY], r * std::sin(a), 1e-9) << k;
  }
  std::fclose(f);
}

TEST(ComputeGraphKind, TheContinueFlagStoresPositionZeroAtIndexOneWithoutRestartingTheRanges) {
  FourBar fb;
  const GraphKindComputation* standIn = StandIn();
  SolveContext ctx(*fb.doc);
  RecordingCanvas canvas;
  GraphPassState pass;
  ComputeGraphKind(*fb.doc, ctx, GraphKindSums, standIn, 0, canvas, pass);
  EXPECT_EQ(Indices("compute"), Range(0, 36));
  g_seen = Seen();
  ComputeGraphKind(*fb.doc, ctx, GraphKindSums, standIn, 2, canvas, pass);
  std::vector<int> continued = Range(1, 36);
  continued.insert(continued.begin(), 1);
  EXPECT_EQ(Indices("compute"), continued);

  // With the dependencies: a range from a previous variant survives the continued pass.
  MODEL& m = fb.Model();
  ZAV& set = m.DependencySet;
  set.CurveCount = 1;
  set.PlotRect[0] = 0, set.PlotRect[1] = 600, set.PlotRect[2] = 0, set.PlotRect[3] = 400;
  SetCurve(set.Curves[0], -1, 0, 1, -1, 0, 1);
  set.Curves[0].XMin = -50;
  ComputeGraphKind(*fb.doc, ctx, GraphKindDependencies, 1, canvas, pass);
  EXPECT_LE(+set.Curves[0].XMin, -50.0);
  ComputeGraphKind(*fb.doc, ctx, GraphKindDependencies, 0, canvas, pass);
  EXPECT_EQ(+set.Curves[0].XMin, 0.0);
}

// A kind's computation gets each position's own time of an uneven time table, position 0
// its t(0).
TEST(ComputeGraphKind, EachPositionTakesItsOwnTimeOfAnUnevenTimeTable) {
  FourBar fb;
  const std::vector<double> t = graph_test::UnevenTimes(0.25);
  graph_test::PutTimeTable(fb, t);
  const GraphKindComputation* standIn = StandIn();
  SolveContext ctx(*fb.doc);
  RecordingCanvas canvas;
  GraphPassState pass;
  ComputeGraphKind(*fb.doc, ctx, GraphKindSums, standIn, 0, canvas, pass);
  ASSERT_EQ(g_seen.times.size(), t.size());
  for (std::size_t k = 0; k < t.size(); ++k) EXPECT_EQ(g_seen.times[k], t[k]) << "position " << k;
  EXPECT_TRUE(ctx.Problems.Empty()) << ctx.Problems.Summary(1);
}

TEST(ComputeGraphKind, IntermediatePositionsOneAfterAnotherAreStoredAtKTimesMPlusJ) {
  FourBar fb;
  const GraphKindComputation* standIn = StandIn();
  MODEL& intermediateModel = fb.doc->Model_dop;
  intermediateModel.PositionCount = 3;
  intermediateModel.ArgCount = 0;
  fb.doc->Config.CfgIntermediateLayout = 1;
  SolveContext ctx(*fb.doc);
  ctx.Settings.UseIntermediateArgs = 1;
  ctx.Settings.IntermediateOverMain = 0;
  // The intermediate time runs 0, 0.1, 0.2 within every position.
  const SeriesReader files = ctx.ReadSeries;
  ctx.ReadSeries = [&intermediateModel, files](Arg& series, int pos) {
    if (&series != &intermediateModel.TimeArg) return files(series, pos);
    series.Curve.PrevY = series.Curve.CurY;
    series.Curve.CurY = 0.1 * pos;
    return true;
  };
  RecordingCanvas canvas;
  GraphPassState pass;
  fb.Model().CurrentPosition = 4;
  ComputeGraphKind(*fb.doc, ctx, GraphKindSums, standIn, 0, canvas, pass);
  EXPECT_EQ(Indices("compute"), Range(0, 3 * kFourBarPositions - 1));
  ASSERT_EQ(g_seen.times.size(), 3u * kFourBarPositions);
  // The time is the product of the two current times: the intermediate one is j / 10, the
  // model's own stays where the pass read it first, at the last position (one second).
  for (int k = 0; k < kFourBarPositions; ++k)
    for (int j = 0; j < 3; ++j)
      EXPECT_NEAR(g_seen.times[static_cast<std::size_t>(3 * k + j)], 1.0 * 0.1 * j, 1e-12) << k << "," << j;
  EXPECT_EQ(fb.Model().CurrentPosition, 4);
  EXPECT_EQ(intermediateModel.CurrentPosition, 3);
  EXPECT_TRUE(ctx.Problems.Empty()) << ctx.Problems.Summary(1);

  // Placed together, the intermediate position itself is the index.
  g_seen = Seen();
  fb.doc->Config.CfgIntermediateLayout = 0;
  ComputeGraphKind(*fb.doc, ctx, GraphKindSums, standIn, 0, canvas, pass);
  const std::vector<int> together = Indices("compute");
  ASSERT_EQ(together.size(), 3u * kFourBarPositions);
  for (std::size_t k = 0; k < together.size(); ++k) EXPECT_EQ(together[k], static_cast<int>(k % 3)) << k;
}

TEST(ComputeGraphKind, DynamicParametersRunASecondPassAndFrameWithTheLoadLetters) {
  FourBar fb;
  const GraphKindComputation* standIn = StandIn();
  SolveContext ctx(*fb.doc);
  RecordingCanvas canvas;
  GraphPassState pass;
  ComputeGraphKind(*fb.doc, ctx, GraphKindDynParams, standIn, 0, canvas, pass);
  ASSERT_EQ(g_seen.calls.size(), 2u * kFourBarPositions);
  EXPECT_EQ(Indices("compute"), Range(0, 36));
  EXPECT_EQ(Indices("second"), Range(0, 36));
  EXPECT_EQ(g_seen.calls[kFourBarPositions].first, "second");  // after the whole first pass
  EXPECT_EQ(g_seen.frameFlag, 4);                              // planar + 4
}

TEST(ComputeGraphKind, KinematicDiagramsTakeTheStartPositionFirst) {
  FourBar fb;
  const GraphKindComputation* standIn = StandIn();
  fb.Model().KinDiagramSet.StartPosition = 5;
  SolveContext ctx(*fb.doc);
  RecordingCanvas canvas;
  GraphPassState pass;
  ComputeGraphKind(*fb.doc, ctx, GraphKindKinDiagrams, standIn, 0, canvas, pass);
  std::vector<int> want = Range(0, 36);
  want.insert(want.begin(), 5);
  EXPECT_EQ(Indices("compute"), want);
  EXPECT_EQ(g_seen.frameFlag, 1);
}

TEST(ComputeGraphKind, AKindOutsideTheTableSolvesEveryPositionAndDrawsNothing) {
  FourBar fb;
  SolveContext ctx(*fb.doc);
  std::set<int> timesRead;
  const SeriesReader files = ctx.ReadSeries;
  MODEL& m = fb.Model();
  ctx.ReadSeries = [&](Arg& series, int pos) {
    if (&series == &m.TimeArg) timesRead.insert(pos);
    return files(series, pos);
  };
  const ZAV before = m.DependencySet;
  m.CurrentPosition = 7;
  RecordingCanvas canvas;
  GraphPassState pass;
  ComputeGraphKind(*fb.doc, ctx, 7, 0, canvas, pass);
  for (int k = 0; k < kFourBarPositions; ++k) EXPECT_EQ(timesRead.count(k), 1u) << k;
  EXPECT_TRUE(canvas.Calls().empty());
  EXPECT_EQ(m.CurrentPosition, 7);
  EXPECT_EQ(std::memcmp(&before, &m.DependencySet, sizeof before), 0);
}

// The frame of every kind keeps its texts and lines (the legend with the samples of the pens,
// the axis names, the tick labels) clear of the rows it kept for the figures, which lie inside
// the canvas, at least 160 pixels into the plot, and hold the figures.
TEST(ComputeGraphKind, EveryKindsFrameKeepsItsTextsAndLinesClearOfTheFigures) {
  struct Case {
    int kind;
    int curves;
  };
  const Case cases[] = {{GraphKindDependencies, 3}, {GraphKindSums, 2},      {GraphKindAngleDifferences, 2},
                        {GraphKindReducedLoads, 2}, {GraphKindReactions, 2}, {GraphKindKinDiagrams, 3}};
  for (const Case& c : cases) {
    FourBar fb;
    ZAV& set = *FindGraphKindComputation(c.kind)->Set(*fb.doc);
    set.CurveCount = c.curves;
    set.GridAxes = 5;
    set.ViewMode = 1;
    for (int i = 0; i < c.curves; ++i) {
      Graf& g = set.Curves[i];
      if (c.kind == GraphKindDependencies) SetCurve(g, CurveCodeTime, 0, 0, CurveCodeParameter, 1, i + 1);
      if (c.kind == GraphKindReactions) SetCurve(g, CurveCodePosition, 0, i, 2, 0, graph_test::kRocker);
      g.Hidden = 0;
    }
    // The dependency window at its opening size: the panel at the left.
    set.PlotRect[0] = 230, set.PlotRect[1] = 733, set.PlotRect[2] = 5, set.PlotRect[3] = 492;
    SolveContext ctx(*fb.doc);
    RecordingCanvas canvas(743, 502);
    GraphPassState pass;
    ComputeGraphKind(*fb.doc, ctx, c.kind, 0, canvas, pass);
    const std::vector<std::string> frame = canvas.Calls();
    canvas.ClearCalls();
    DrawGraphInfoBox(set, fb.Model().Units, canvas, pass.figurePlace);

    const std::string name = "kind " + std::to_string(c.kind);
    const GraphFigurePlace& place = pass.figurePlace;
    EXPECT_GE(place.indent, 160) << name;
    const CanvasRect band = GraphFigureBand(set, place, 0);
    EXPECT_GE(place.rows, c.curves) << name;
    EXPECT_TRUE(band.top >= 0 && band.right <= canvas.Width()) << name;
    int figureLines = 0;
    for (const std::string& call : canvas.Calls()) {
      int x = 0, y = 0;
      if (std::sscanf(call.c_str(), "TextOut(%d,%d,", &x, &y) != 2) continue;
      ++figureLines;
      EXPECT_EQ(x, band.left) << name << ": " << call;
      EXPECT_TRUE(y >= band.top && y + RecordingCanvas::kLineHeight <= band.bottom) << name << ": " << call;
    }
    EXPECT_GE(figureLines, c.curves) << name;
    // Nothing of the frame within the band: no text, and no line (with half its pen's width).
    int penWidth = 1;
    CanvasPoint at;
    for (const std::string& call : frame) {
      int x = 0, y = 0, w = 0;
      if (std::sscanf(call.c_str(), "Pen.Width=%d", &w) == 1) penWidth = w;
      CanvasRect box{};
      if (std::sscanf(call.c_str(), "MoveTo(%d,%d)", &x, &y) == 2) {
        at = {x, y};
        continue;
      }
      if (std::sscanf(call.c_str(), "LineTo(%d,%d)", &x, &y) == 2) {
        const int g = penWidth / 2;
        box = {std::min(at.x, x) - g, std::min(at.y, y) - g, std::max(at.x, x) + g + 1, std::max(at.y, y) + g + 1};
        at = {x, y};
      } else if (std::sscanf(call.c_str(), "TextOut(%d,%d,", &x, &y) == 2) {
        const std::size_t quote = call.find('"');
        box = {x, y, x + canvas.TextWidth(call.substr(quote + 1, call.size() - quote - 3)),
               y + RecordingCanvas::kLineHeight};
      } else {
        continue;
      }
      const bool inside =
          box.left < band.right && band.left < box.right && box.top < band.bottom && band.top < box.bottom;
      EXPECT_FALSE(inside) << name << ": " << call;
    }
  }
}

}  // namespace

// Charts of the model's series: the frame fitted to a curve's ranges, the three-column tables
// with shared or separate ranges, and the charts and hodographs of point tracks.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "graphs/calc/series_charts.h"
#include "model/cp1251.h"
#include "platform/recording_canvas.h"
#include "tests/support/recording_calls.h"
#include "tests/support/temp_folder.h"

namespace {

using velt_test::Calls;

using velt_test::StartsWith;
// Picks recorded calls by the start of their text, so "TextOut" matches whatever the arguments are
// and the expectations can compare the full text.
Calls Matching(const RecordingCanvas& c, const char* prefix) { return velt_test::CallsStarting(c, prefix); }

// A template because the tests pass Arg, Arg2 and Point_K, which have these fields in common. The
// rectangle is stored as left, right, top, bottom, so a corner-by-corner order would swap the
// middle two values.
template <class Series>
void SetChart(Series& s, int left, int right, int top, int bottom) {
  s.ChartRect[0] = left;
  s.ChartRect[1] = right;
  s.ChartRect[2] = top;
  s.ChartRect[3] = bottom;
  s.TextLines = 0;
  s.GridAxes = 4;
}

void SetRanges(Graf& g, double x0, double x1, double y0, double y1) {
  g.XMin = x0;
  g.XMax = x1;
  g.YMin = y0;
  g.YMax = y1;
}

TEST(ArgRecDrawFrame, FitsTheScalesToTheRangesAndDrawsTheAxes) {
  auto arg = std::make_unique<Arg>();
  SetChart(*arg, 0, 400, 0, 300);
  SetRanges(arg->Curve, 0, 10, 0, 5);
  RecordingCanvas c;
  ArgRecDrawFrame(*arg, c);
  const Graf& g = arg->Curve;
  // The fit leaves 80 px of the width and 27 px of the height outside the plotted ranges. With the
  // origin at (56,285), x = 10 lands at 56 + 10 * 32 = 376 and y = 5 at 285 - 273 = 12.
  EXPECT_DOUBLE_EQ(g.ScaleX, 32.0);         // (400 - 80) / 10
  EXPECT_DOUBLE_EQ(g.ScaleY, 273.0 / 5.0);  // (300 - 27) / 5
  EXPECT_DOUBLE_EQ(g.OriginX, 56.0);
  EXPECT_DOUBLE_EQ(g.OriginY, 285.0);
  // The pen style has to be set before anything is drawn, so that a style left on the canvas does
  // not carry over into the frame.
  EXPECT_EQ(c.Calls().front(), "Pen.Style=Solid");
  const Calls strokes = Matching(c, "LineTo");
  ASSERT_GE(strokes.size(), 2u);
  // 376, where the range ends, plus 20 gives 396.
  EXPECT_EQ(strokes[0], "LineTo(396,285)");  // the x axis runs 20 px past its range
  EXPECT_EQ(Matching(c, "TextOut"), (Calls{"TextOut(368,269,\"№pos\")", "TextOut(65,-2,\"Arg\")"}));
  EXPECT_EQ(Matching(c, "Rectangle"), (Calls{"Rectangle(0,0,400,300)"}));

  // A constant series keeps a vertical scale of 1, a chart of one position a horizontal one.
  SetRanges(arg->Curve, 0, 10, 3, 3);
  // YMax - YMin is 0 here, so 273 / 0 would give no finite scale. The x scale must still come out
  // as 320 / 10.
  ArgRecDrawFrame(*arg, c);
  EXPECT_DOUBLE_EQ(arg->Curve.ScaleY, 1.0);
  EXPECT_DOUBLE_EQ(arg->Curve.ScaleX, 32.0);
  SetRanges(arg->Curve, 0, 0, 0, 5);
  ArgRecDrawFrame(*arg, c);
  EXPECT_DOUBLE_EQ(arg->Curve.ScaleX, 1.0);
  // Equal scales take the smaller of the two.
  SetRanges(arg->Curve, 0, 10, 0, 5);
  // The separate scales would be 32 and 54.6; taking the larger for both would stretch x to 546
  // px, past the 400 px chart.
  arg->EqualScale = 1;
  ArgRecDrawFrame(*arg, c);
  EXPECT_DOUBLE_EQ(arg->Curve.ScaleX, 32.0);
  EXPECT_DOUBLE_EQ(arg->Curve.ScaleY, 32.0);
}

// y1 in 0..1, y2 in 0..10, y3 in 0..100 over three positions, from a real table file.
class ThreeColumns : public ::testing::Test {
 protected:
  void SetUp() override {
    SetFixedText(table->FileName, sizeof table->FileName, "1.el");
    ArgRec3Open(store, *table, SeriesCreate);
    for (int i = 0; i < 3; ++i) {
      // The defined flag and the position are set on curve 0 alone; the other two curves get just
      // their values. The last row, i = 2, holds 1, 10 and 100, the tops of the three ranges.
      table->Curves[0].CurDefined = 1;
      table->Curves[0].CurX = i;
      table->Curves[0].CurY = 0.5 * i;
      table->Curves[1].CurY = 5.0 * i;
      table->Curves[2].CurY = 50.0 * i;
      ArgRec3Write(store, *table, SeriesOpPut, i, 3);
    }
    SetChart(*table, 0, 400, 0, 300);
  }
  void TearDown() override { ArgRec3Open(store, *table, SeriesClose); }

  // Reads every position before drawing the frame. No test here sets the ranges by hand, so the
  // scales checked below rest on the values that went through the table.
  void Plot(RecordingCanvas& c) {
    for (int i = 0; i < 3; ++i) ArgRec3ReadScaled(store, *table, i, 1.0);
    ArgRec3DrawFrame(*table, c);
  }

  // The order of these members matters: the store is built from the folder's path, and being
  // destroyed in reverse order it goes before the folder does.
  velt_test::TempFolder folder{"velt_chart3"};
  SeriesStore store{folder.path()};
  std::unique_ptr<Arg2> table = std::make_unique<Arg2>();
};

TEST_F(ThreeColumns, SharedRangesDrawEveryCurveAgainstTheWidestRange) {
  RecordingCanvas c;
  Plot(c);
  EXPECT_DOUBLE_EQ(table->Curves[0].ScaleY, table->Curves[2].ScaleY);
  // At 2.73 px a unit the first curve, which reaches 1, rises under 3 px, while the third fills
  // the 273 px.
  EXPECT_DOUBLE_EQ(table->Curves[0].ScaleY, 273.0 / 100.0);
  // Cleared once, three sets of axes.
  EXPECT_EQ(Matching(c, "Rectangle").size(), 1u);
  // Two axis titles for each of the three curves.
  EXPECT_EQ(Matching(c, "TextOut").size(), 6u);
}

TEST_F(ThreeColumns, SeparateRangesGiveEachCurveItsOwnScale) {
  table->SeparateRanges = 1;
  RecordingCanvas c;
  Plot(c);
  EXPECT_DOUBLE_EQ(table->Curves[0].ScaleY, 273.0 / 1.0);
  EXPECT_DOUBLE_EQ(table->Curves[2].ScaleY, 273.0 / 100.0);
}

TEST_F(ThreeColumns, PointsInBlackGreenAndBlue) {
  // The frame goes to a canvas of its own, so its pen colours stay out of the list compared below.
  RecordingCanvas frame;
  Plot(frame);
  table->PointStyle = 1;
  RecordingCanvas c;
  ArgRec3PlotPoint(store, *table, 1, 1.0, c);
  // Colours are recorded with blue in the high byte: FF0000 is blue, not red.
  EXPECT_EQ(Matching(c, "Pen.Color"), (Calls{"Pen.Color=000000", "Pen.Color=008000", "Pen.Color=FF0000"}));
}

TEST(PointRecDrawPosition, HodographArrowsAtEveryStepWithThePositionNumber) {
  auto track = std::make_unique<Point_K>();
  track->GridAxes = 3;
  track->PointStyle = 1;
  Graf& v = track->Channels[ChannelVx];
  v.OriginX = 100;
  v.OriginY = 100;
  v.ScaleX = 10;
  v.ScaleY = 10;
  v.CurX = 5;
  // x = 100 + 5 * 10 and y = 100 - (-3) * 10, as screen y grows downwards.
  v.CurY = -3;  // (150, 130)
  struct Case {
    int k, channel, grid, step;
    bool arrow;
  };
  // An arrow needs a position that is a multiple of the step, 0 included, and the hodograph grid.
  // A step of 0 means no arrows and must not reach a division.
  const Case cases[] = {
      {0, ChannelVx, 3, 2, true},  {1, ChannelVx, 3, 2, false},
      {2, ChannelVx, 3, 2, true},  {2, ChannelVx, 6, 2, false},  // plotted against the position: no hodograph
      {2, ChannelVx, 3, 0, false},                               // no step set
  };
  for (const Case& c : cases) {
    track->GridAxes = c.grid;
    RecordingCanvas canvas;
    PointRecDrawPosition(*track, c.k, c.channel, c.step, canvas);
    const Calls moves = Matching(canvas, "MoveTo");
    // The arrow's shaft starts at the curve's origin, so a move to (100,100) tells whether one was
    // drawn.
    const bool fromOrigin = std::find(moves.begin(), moves.end(), "MoveTo(100,100)") != moves.end();
    EXPECT_EQ(fromOrigin, c.arrow) << c.k << " " << c.grid << " " << c.step;
    if (c.arrow) {
      // The number stands 6 px right of the point and 6 px above it.
      EXPECT_EQ(Matching(canvas, "TextOut"), (Calls{"TextOut(156,124,\"" + std::to_string(c.k) + "\")"}));
      EXPECT_EQ(std::count(moves.begin(), moves.end(), "MoveTo(150,130)"), 2);  // the head's barbs
    }
  }
}

TEST(PointRecDrawChartAxes, EqualScalesAndTitlesByWhatIsPlotted) {
  auto track = std::make_unique<Point_K>();
  SetChart(*track, 0, 400, 0, 300);
  SetRanges(track->Channels[0], 0, 10, 0, 5);
  RecordingCanvas hodograph;
  PointRecDrawChartAxes(*track, false, 0, hodograph);
  // The call sets this flag itself from its second argument. The same track is used again below to
  // show that a 1 left by the hodograph goes back to 0.
  EXPECT_EQ(track->EqualScale, 1);
  EXPECT_DOUBLE_EQ(track->Channels[0].ScaleX, track->Channels[0].ScaleY);
  const Calls t = Matching(hodograph, "TextOut");
  ASSERT_EQ(t.size(), 2u);
  EXPECT_TRUE(StartsWith(t[0], "TextOut(") && t[0].find("\"X\"") != std::string::npos);
  EXPECT_TRUE(t[1].find("\"Y\"") != std::string::npos);

  RecordingCanvas against;
  PointRecDrawChartAxes(*track, true, 0, against);
  EXPECT_EQ(track->EqualScale, 0);
  const Calls a = Matching(against, "TextOut");
  ASSERT_EQ(a.size(), 2u);
  EXPECT_NE(a[0].find("\"№pos\""), std::string::npos);
  EXPECT_NE(a[1].find("\"Value\""), std::string::npos);
}

}  // namespace

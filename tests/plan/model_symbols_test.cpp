// The symbols of the model's records on the plan: a moment's curved arrow and an argument's
// arrow, with their values read from real series files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "model/cp1251.h"
#include "model/series.h"
#include "plan/calc/model_symbols.h"
#include "platform/recording_canvas.h"
#include "tests/support/recording_calls.h"
#include "tests/support/temp_folder.h"

namespace {

using velt_test::Calls;

Calls Matching(const RecordingCanvas& c, const char* prefix) { return velt_test::CallsStarting(c, prefix); }

// The first straight stroke drawn: its MoveTo and LineTo.
Calls FirstStroke(const RecordingCanvas& c) {
  const Calls strokes = velt_test::Strokes(c);
  return strokes.size() < 2 ? strokes : Calls{strokes[0], strokes[1]};
}

// A series file of one value per position bound to the record, closed at the end.
struct SeriesFile {
  SeriesFile(SeriesStore& store, Arg& series, const std::string& name, const std::vector<double>& values)
      : store_(store), series_(series) {
    SetFixedText(series.FileName, sizeof series.FileName, name);
    ArgRecOpen(store, series, SeriesCreate);
    for (std::size_t i = 0; i < values.size(); ++i) {
      series.Curve.CurDefined = 1;
      series.Curve.CurY = values[i];
      ArgRecWrite(store, series, SeriesOpPut, static_cast<int>(i), static_cast<int>(values.size()));
    }
    series.Curve.CurY = -1000;  // the drawing must read the file
  }
  ~SeriesFile() { ArgRecOpen(store_, series_, SeriesClose); }
  SeriesStore& store_;
  Arg& series_;
};

const int kClip[4] = {0, 600, 0, 500};

// Moment k on `vector` at `position`, its vector's segment (100, 100) - (110, 100), text 12 and
// 9 px, 1000 px/m, red.
MomentMark Mark(int k, int vector, int position, int enlarge, const Vector* vectors, const ED_IZM& units) {
  return {.index = k,
          .vector = vector,
          .position = position,
          .enlarge = enlarge,
          .start = {100, 100},
          .end = {110, 100},
          .textHeight = 12,
          .subSize = 9,
          .scale = 1000,
          .vectors = vectors,
          .units = &units,
          .clip = kClip,
          .color = kColorRed};
}

// The symbol of argument 4 at `position` of 3 in the box (0, 100) - (200, 300), text 18 and 9 px.
ArgSymbol Symbol(int position) {
  return {.number = 4,
          .position = position,
          .count = 3,
          .box = {0, 100, 200, 300},
          .textSize = 18,
          .indexSize = 9,
          .clip = kClip};
}

TEST(DrawMomentRec, ArcArrowAtTheMiddleOfItsVectorWithTheValueInTheMomentUnit) {
  velt_test::TempFolder folder("velt_moment");
  SeriesStore store(folder.path());
  std::vector<Vector> vectors(kVectorTableSize);
  vectors[3].Value[0] = 0.01;  // 10 px at 1000 px/m: the radius is raised to the text height + 6
  vectors[3].Value[1] = 0;
  auto moment = std::make_unique<Moment>();
  moment->ApplVector = 3;
  SeriesFile file(store, *moment, "m0", {2.5, -1.0});
  ED_IZM units;
  units.MomentUnit = 1;  // kgf cm: 2.5 N m shows as 25.49
  units.MomentPrecision = 6;
  units.MomentDigits = 2;

  RecordingCanvas other;
  DrawMomentRec(&store, *moment, Mark(0, 2, 0, 0, vectors.data(), units), other);
  EXPECT_TRUE(other.Calls().empty());  // another vector: nothing

  RecordingCanvas canvas;
  DrawMomentRec(&store, *moment, Mark(0, 3, 0, 0, vectors.data(), units), canvas);
  // R = 18 about the middle C = (105, 100), toward P = C + 2R (cos 0, -sin 0) = (141, 100): the
  // arrow's radius is 0.2 * 36 = 7.2 px and it spans 0.3 * 180 = 54 degrees either side of the
  // vector's direction 0; its band is 1 px wide (the smallest), so its edges have radii 6.7 and
  // 7.7. The value 2.5 (position 0) turns counter-clockwise: the head is at +54 degrees and the
  // edges run from -54 to 54 - 0.3 * 108 = 21.6 degrees, the inner one from
  // (105 + 6.7 cos 54, 100 + 6.7 sin 54) = (108.9, 105.4) to (105 + 6.7 cos 21.6,
  // 100 - 6.7 sin 21.6) = (111.2, 97.5), the outer one from (109.5, 106.2) to (112.2, 97.2).
  const Calls arcs = Matching(canvas, "Arc(");
  ASSERT_EQ(arcs.size(), 4u);
  EXPECT_EQ(arcs[0], "Arc(98,106,111,93,108,105,111,97)");
  EXPECT_EQ(arcs[1], "Arc(97,107,112,92,109,106,112,97)");
  const Calls texts = Matching(canvas, "TextOut");
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_NE(texts[0].find("\"M\""), std::string::npos);
  EXPECT_NE(texts[1].find("\"1\""), std::string::npos);
  EXPECT_NE(texts[2].find("\"=25.49\""), std::string::npos) << texts[2];
  EXPECT_EQ(canvas.PenColor(), kColorRed);
  EXPECT_EQ(canvas.FontColor(), kColorRed);

  // A second moment on the same vector grows when it is to be enlarged (not for k = 0).
  vectors[3].Value[0] = 0.2;  // 80 px
  RecordingCanvas plain, larger, first;
  DrawMomentRec(&store, *moment, Mark(1, 3, 1, 0, vectors.data(), units), plain);
  DrawMomentRec(&store, *moment, Mark(1, 3, 1, 1, vectors.data(), units), larger);
  DrawMomentRec(&store, *moment, Mark(0, 3, 1, 1, vectors.data(), units), first);
  // R = int(0.2 * 0.4 * 1000) = 80, and 80 + int(0.2 * 0.07 * 1000 * 0.7) = 89 when enlarged:
  // arrow radii 32 and 35.6, bands 0.04 * 2 pi R * 0.3 = 2.41 and 2.68 px, inner edges 30.8 and
  // 34.3. The value -1 (position 1) turns clockwise: the head is at -54 degrees and the edges run
  // from -21.6 to 54 degrees, the inner one of radius 30.8 from (105 + 30.8 cos 21.6,
  // 100 + 30.8 sin 21.6) = (133.6, 111.3) to (105 + 30.8 cos 54, 100 - 30.8 sin 54) =
  // (123.1, 75.1), that of radius 34.3 from (136.9, 112.6) to (125.1, 72.3).
  EXPECT_EQ(Matching(plain, "Arc(")[0], "Arc(74,130,135,69,133,111,123,75)");
  EXPECT_EQ(Matching(larger, "Arc(")[0], "Arc(70,134,139,65,136,112,125,72)");
  EXPECT_EQ(Matching(first, "Arc(")[0], Matching(plain, "Arc(")[0]);
}

// A moment's label with its value, at a vector by the right edge of the plan's rectangle, is
// moved left just enough to end at the edge, whole ("M2=-10." was cut there).
TEST(DrawMomentRec, TheLabelStaysWholeAtTheRightEdge) {
  velt_test::TempFolder folder("velt_moment_edge");
  SeriesStore store(folder.path());
  std::vector<Vector> vectors(kVectorTableSize);
  vectors[3].Value[0] = 0.01;
  vectors[3].Value[1] = 0;
  auto moment = std::make_unique<Moment>();
  moment->ApplVector = 3;
  SeriesFile file(store, *moment, "m1", {-10.0});
  ED_IZM units;
  units.MomentUnit = 1;  // kgf cm: -10 N m shows as -101.97
  units.MomentPrecision = 6;
  units.MomentDigits = 2;
  MomentMark mark = Mark(1, 3, 0, 0, vectors.data(), units);
  mark.start = {570, 100}, mark.end = {580, 100};
  RecordingCanvas canvas;
  DrawMomentRec(&store, *moment, mark, canvas);
  const Calls texts = Matching(canvas, "TextOut");
  ASSERT_EQ(texts.size(), 3u);
  int right = 0;
  for (const std::string& t : texts) {
    int x = 0, y = 0, n = 0;
    ASSERT_EQ(std::sscanf(t.c_str(), "TextOut(%d,%d,\"%n", &x, &y, &n), 2) << t;
    const std::string text = t.substr(static_cast<std::size_t>(n), t.size() - static_cast<std::size_t>(n) - 2);
    right = std::max(right, x + canvas.TextWidth(text));
  }
  EXPECT_NE(texts[2].find("\"=-101.97\""), std::string::npos) << texts[2];
  EXPECT_EQ(right, kClip[1]);
}

TEST(DrawArgSymbol, LengthArgumentPointsTheWayItMoves) {
  velt_test::TempFolder folder("velt_argsym");
  SeriesStore store(folder.path());
  auto grows = std::make_unique<Arg>();
  grows->ParamKind = 0;
  SeriesFile file(store, *grows, "a0", {0.0, 1.0, 2.0});
  // Box (0, 100) - (200, 300): the arrow runs over a fifth of it, 35 px below its corner.
  struct Case {
    int position;
    Calls strokes;
  };
  const Case cases[] = {
      {0, {"MoveTo(40,130)", "LineTo(80,170)"}},  // growing: down and to the right
      {2, {"MoveTo(40,130)", "LineTo(80,170)"}},  // the last positions look backward
  };
  for (const Case& c : cases) {
    RecordingCanvas canvas;
    DrawArgSymbol(&store, *grows, Symbol(c.position), canvas, 0);
    EXPECT_EQ(FirstStroke(canvas), c.strokes) << c.position;
    const Calls texts = Matching(canvas, "TextOut");
    EXPECT_EQ(texts, (Calls{"TextOut(60,115,\"r\")", "TextOut(70,129,\"4\")"}));
  }
  auto shrinks = std::make_unique<Arg>();
  shrinks->ParamKind = 9;
  SeriesFile back(store, *shrinks, "a1", {2.0, 1.0, 0.0});
  RecordingCanvas canvas;
  DrawArgSymbol(&store, *shrinks, Symbol(0), canvas, 0);
  EXPECT_EQ(FirstStroke(canvas), (Calls{"MoveTo(80,170)", "LineTo(40,130)"}));  // shrinking: up and to the left

  // Angles draw a curved arrow labelled alpha or beta; other kinds nothing.
  for (int kind : {1, 2, 10, 3, 11}) {
    grows->ParamKind = kind;
    RecordingCanvas c;
    DrawArgSymbol(&store, *grows, Symbol(0), c, 0);
    const Calls texts = Matching(c, "TextOut");
    if (kind == 3 || kind == 11) {
      EXPECT_EQ(Matching(c, "Arc(").size(), 0u) << kind;
      continue;
    }
    EXPECT_EQ(Matching(c, "Arc(").size(), 4u) << kind;
    ASSERT_FALSE(texts.empty());
    EXPECT_NE(texts[0].find(kind == 2 ? "\"β\"" : "\"α\""), std::string::npos) << kind;
  }

  // An angle's curved arrow lies about the box's corner (0, 100), toward (200, 300): direction
  // -45 degrees, radius 0.3 * 282.8 = 84.9 px, spanning 54 degrees either side (-99 to 9),
  // band 0.1 * 2 pi * 84.9 * 0.3 = 16 px, inner edge of radius 76.9. Growing, the head is at 9
  // degrees and the inner edge runs from -99 to 9 - 0.2 * 108 = -12.6 degrees:
  // (76.9 cos 99, 100 + 76.9 sin 99) = (-12.0, 175.9) to (76.9 cos 12.6, 100 + 76.9 sin 12.6) =
  // (75.0, 116.8). Shrinking, the head is at -99 degrees and the edge runs from -77.4 to 9:
  // (16.8, 175.0) to (75.9, 88.0).
  grows->ParamKind = 1;
  shrinks->ParamKind = 1;
  RecordingCanvas up, down;
  DrawArgSymbol(&store, *grows, Symbol(0), up, 0);
  DrawArgSymbol(&store, *shrinks, Symbol(0), down, 0);
  EXPECT_EQ(Matching(up, "Arc(")[0], "Arc(-76,176,76,23,-12,175,75,116)");
  EXPECT_EQ(Matching(down, "Arc(")[0], "Arc(-76,176,76,23,16,175,75,87)");
}

}  // namespace

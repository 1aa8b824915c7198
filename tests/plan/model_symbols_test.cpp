// The symbols of the model's records on the plan: a moment's curved arrow and an argument's
// arrow, with their values read from real series files.
#include <gtest/gtest.h>

#include <cmath>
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

using velt_test::StartsWith;
Calls Matching(const RecordingCanvas& c, const char* prefix) { return velt_test::CallsStarting(c, prefix); }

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
  // R = 18 about the middle (105, 100): the arrow's radius is a fifth of 2 R = 7.2 px, its band
  // 1 px wide (the smallest), so its edges have radii 6.7 and 7.7.
  const Calls arcs = Matching(canvas, "Arc(");
  ASSERT_EQ(arcs.size(), 4u);
  EXPECT_TRUE(StartsWith(arcs[0], "Arc(98,106,111,93,")) << arcs[0];
  EXPECT_TRUE(StartsWith(arcs[1], "Arc(97,107,112,92,")) << arcs[1];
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
  // R 80, and 80 + int(0.2 * 0.07 * 1000 * 0.7) = 89 when enlarged: arrow radii 32 and 35.6,
  // inner edges 30.8 and 34.3.
  EXPECT_TRUE(StartsWith(Matching(plain, "Arc(")[0], "Arc(74,130,135,69,")) << Matching(plain, "Arc(")[0];
  EXPECT_TRUE(StartsWith(Matching(larger, "Arc(")[0], "Arc(70,134,139,65,")) << Matching(larger, "Arc(")[0];
  EXPECT_EQ(Matching(first, "Arc(")[0], Matching(plain, "Arc(")[0]);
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
    const Calls strokes = Matching(canvas, "MoveTo");
    ASSERT_FALSE(strokes.empty());
    EXPECT_EQ(strokes[0], c.strokes[0]) << c.position;
    const Calls texts = Matching(canvas, "TextOut");
    EXPECT_EQ(texts, (Calls{"TextOut(60,115,\"r\")", "TextOut(70,129,\"4\")"}));
  }
  auto shrinks = std::make_unique<Arg>();
  shrinks->ParamKind = 9;
  SeriesFile back(store, *shrinks, "a1", {2.0, 1.0, 0.0});
  RecordingCanvas canvas;
  DrawArgSymbol(&store, *shrinks, Symbol(0), canvas, 0);
  EXPECT_EQ(Matching(canvas, "MoveTo")[0], "MoveTo(80,170)");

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
}

}  // namespace

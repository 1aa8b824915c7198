// The plan's drawing kit on a recording canvas: clipped lines and their result codes,
// arrowheads, block arrows, projections with coordinate legs, angle arcs, arc arrows,
// circles, axes, label positions and designations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "model/pi.h"
#include "plan/calc/plan_geometry.h"
#include "plan/calc/symbols.h"
#include "platform/lines_canvas.h"
#include "platform/recording_canvas.h"
#include "tests/support/recording_calls.h"

namespace {

using velt_test::Calls;
using velt_test::Strokes;

const double kIdentity[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

// A view with the origin at (ox, oy) px, `scale` px per metre, the rotation R and the clip
// rectangle.
PlanProjection View(int spatial, double ox, double oy, double scale, const double R[3][3], const int clip[4]) {
  PlanProjection view;
  view.spatial = spatial;
  view.originX = ox;
  view.originY = oy;
  view.scale = scale;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) view.R[i][j] = R[i][j];
  for (int i = 0; i < 4; ++i) view.clip[i] = clip[i];
  return view;
}

TEST(DrawClippedLine, ResultCodesAndWhatIsDrawn) {
  const int clip[4] = {0, 100, 0, 100};
  struct Case {
    const char* name;
    double x1, y1, x2, y2;
    int barbs;
    int result;
    Calls strokes;
  };
  const Case cases[] = {
      {"both ends left of the rectangle", -20, 10, -5, 50, 10, 1, {}},
      {"both ends right of it", 120, 10, 150, 50, 10, 1, {}},
      {"inside, with its arrowhead",
       10,
       10,
       60,
       10,
       10,
       0,
       {"MoveTo(10,10)", "LineTo(60,10)", "MoveTo(60,10)", "LineTo(50,7)", "MoveTo(60,10)", "LineTo(50,12)"}},
      {"only the start outside: cut, still the arrowhead",
       -50,
       10,
       60,
       10,
       10,
       2,
       {"MoveTo(0,10)", "LineTo(60,10)", "MoveTo(60,10)", "LineTo(50,7)", "MoveTo(60,10)", "LineTo(50,12)"}},
      {"the end outside: cut, no arrowhead", 10, 10, 150, 10, 10, 1, {"MoveTo(10,10)", "LineTo(100,10)"}},
      {"the end above the top: cut along the slope", 50, 50, 80, -10, 0, 1, {"MoveTo(50,50)", "LineTo(75,0)"}},
      {"shorter than a pixel: a cross at the end and the point",
       50.2,
       50.2,
       50.6,
       50.7,
       10,
       0,
       {"MoveTo(49,50)", "LineTo(51,50)", "MoveTo(50,49)", "LineTo(50,51)", "MoveTo(50,50)", "LineTo(50,50)"}},
  };
  for (const Case& c : cases) {
    RecordingCanvas canvas;
    EXPECT_EQ(DrawClippedLine(c.barbs, c.x1, c.y1, c.x2, c.y2, clip, canvas), c.result) << c.name;
    EXPECT_EQ(Strokes(canvas), c.strokes) << c.name;
  }
}

TEST(DrawArrowHead, BarbsOnlyWhenTwiceTheirLengthIsShorterThanTheSegment) {
  RecordingCanvas none;
  DrawArrowHead(16, 0, 0, 30, 0, none);
  EXPECT_TRUE(none.Calls().empty());
  RecordingCanvas two;
  DrawArrowHead(14, 0, 0, 30, 0, two);
  EXPECT_EQ(Strokes(two), (Calls{"MoveTo(30,0)", "LineTo(16,-3)", "MoveTo(30,0)", "LineTo(16,3)"}));
}

TEST(DrawBlockArrow, NinePointsJoinedByEightLines) {
  const int clip[4] = {0, 0, 0, 0};
  RecordingCanvas right;
  EXPECT_EQ(DrawBlockArrow({25, 8}, 0, 0, 100, 0, clip, right), 0);
  EXPECT_EQ(Strokes(right), (Calls{"MoveTo(0,0)", "LineTo(0,4)", "LineTo(75,4)", "LineTo(75,8)", "LineTo(100,0)",
                                   "LineTo(75,-8)", "LineTo(75,-4)", "LineTo(0,-4)", "LineTo(0,0)"}));
  // Pointing up the screen: cos(-pi/2) is not quite 0, so two corners come out a hair
  // right of -10 and -5 and are truncated toward zero.
  RecordingCanvas up;
  DrawBlockArrow({20, 10}, 0, 100, 0, 0, clip, up);
  EXPECT_EQ(Strokes(up), (Calls{"MoveTo(0,100)", "LineTo(5,100)", "LineTo(5,20)", "LineTo(10,20)", "LineTo(0,0)",
                                "LineTo(-9,20)", "LineTo(-4,20)", "LineTo(-5,100)", "LineTo(0,100)"}));
}

TEST(ProjectModelPoint, PlanarAndDefaultSpatialAgreeAndGridCodesDrawLegs) {
  const int clip[4] = {0, 600, 0, 500};
  double R[3][3];
  ViewRotationMatrix(0, kHalfPi, R);
  for (int code : {2, 3, 4, 5}) {
    RecordingCanvas planar, spatial;
    const CoordinateLegs legs{code, PenStyle::Dash, 1};
    const ScreenPoint p = ProjectModelPoint(View(0, 50, 450, 1000, R, clip), legs, 0.2, 0.1, 0, planar);
    const ScreenPoint s = ProjectModelPoint(View(1, 50, 450, 1000, R, clip), legs, 0.2, 0.1, 0, spatial);
    EXPECT_DOUBLE_EQ(p.x, 250);
    EXPECT_DOUBLE_EQ(p.y, 350);
    EXPECT_NEAR(s.x, p.x, 1e-9) << code;
    EXPECT_NEAR(s.y, p.y, 1e-9) << code;
    if (code == 3 || code == 5) {
      // From the origin along x, then up to the point, dashed.
      EXPECT_EQ(Strokes(planar), (Calls{"MoveTo(50,450)", "LineTo(250,450)", "MoveTo(250,450)", "LineTo(250,350)"}));
      EXPECT_EQ(planar.Calls().front(), "Pen.Style=Dash");
    } else {
      EXPECT_TRUE(planar.Calls().empty()) << code;
    }
  }
}

TEST(DrawAngleArc, ModesAndWhiteNotchesAtBothEnds) {
  RecordingCanvas none;
  DrawAngleArc({.mode = 2, .penWidth = 2, .radius = 50, .start = 0, .sweep = 1, .cx = 100, .cy = 100}, none);
  EXPECT_TRUE(none.Calls().empty());

  // Mode 1 runs back from the start: pi/2 less pi/2 gives the arc from 0 to pi/2.
  RecordingCanvas c;
  DrawAngleArc({.mode = 1, .penWidth = 2, .radius = 50, .start = kHalfPi, .sweep = kHalfPi, .cx = 100, .cy = 100}, c);
  const Calls expected = {"Pen.Width=2",     "Arc(50,150,150,50,150,100,100,50)",
                          "Pen.Width=3",     "Pen.Color=FFFFFF",
                          "MoveTo(145,100)", "LineTo(148,100)",
                          "MoveTo(100,55)",  "LineTo(100,52)"};
  EXPECT_EQ(c.Calls(), expected);
}

// The tail of the arrow (the line between its two band edges) lies at the end opposite the
// head: the head is at the counter-clockwise end only for a positive value.
TEST(DrawArcArrow, HeadAtTheCounterClockwiseEndOnlyForAPositiveValue) {
  const int clip[4] = {0, 400, 0, 400};
  const ArcArrowShape moment{0.3, 0.2, 0.3, 0.04, -0.1};
  struct Case {
    double value;
    Calls tail;
  };
  const Case cases[] = {
      {1.0, {"MoveTo(111,115)", "LineTo(112,116)"}},  // tail clockwise (below), head above
      {0.0, {"MoveTo(111,84)", "LineTo(112,83)"}},    // zero turns the same way as negative values
      {-3.0, {"MoveTo(111,84)", "LineTo(112,83)"}},
  };
  for (const Case& c : cases) {
    RecordingCanvas canvas;
    DrawArcArrow({.value = c.value,
                  .shape = moment,
                  .label = "M",
                  .subscript = "1",
                  .valueText = "=5",
                  .labelSize = 16,
                  .subscriptSize = 9,
                  .centre = {100, 100},
                  .toward = {200, 100},
                  .clip = clip},
                 canvas);
    const Calls s = Strokes(canvas);
    ASSERT_GE(s.size(), 2u);
    EXPECT_EQ((Calls{s[0], s[1]}), c.tail) << c.value;
    // Two band edges, two curved head sides.
    int arcs = 0;
    for (const std::string& call : canvas.Calls()) arcs += call.rfind("Arc(", 0) == 0;
    EXPECT_EQ(arcs, 4) << c.value;
  }
}

TEST(DrawCircle, NothingWithoutTheDrawFlagElseAnEllipseInItsBox) {
  RecordingCanvas none;
  DrawCircle(0, 1, 50, 50, 1000, none);
  EXPECT_TRUE(none.Calls().empty());
  RecordingCanvas c;
  DrawCircle(1, 1, 50, 60, 10.7, c);
  EXPECT_EQ(c.Calls(), (Calls{"Brush.Style=Clear", "Ellipse(39,70,60,49)"}));
}

TEST(DrawPlanAxes, OnlyForAxisCodesAndZOnlyWhenSpatial) {
  const int clip[4] = {0, 600, 0, 500};
  auto letters = [&](int code, int spatial) {
    RecordingCanvas c;
    DrawPlanAxes(View(spatial, 100, 400, 1000, kIdentity, clip), {code, 17, 1, kColorBlack, {0, 0.2, 0, 0.1, 0, 0.1}},
                 c);
    std::string out;
    for (const std::string& s : c.Calls())
      if (s.rfind("TextOut", 0) == 0) out += s + " ";
    return std::make_pair(c.Calls().size(), out);
  };
  EXPECT_EQ(letters(3, 0).first, 0u);
  EXPECT_EQ(letters(2, 1).first, 0u);
  // X axis from the origin to 15 px past 0.2 m, its letter 15 px back and 4 down.
  EXPECT_EQ(letters(5, 0).second, "TextOut(300,404,\"X\") TextOut(78,277,\"Y\") ");
  // Spatial: the Z axis too, here seen end-on (no length), its letter 10 px left of it.
  EXPECT_EQ(letters(4, 1).second, "TextOut(300,404,\"X\") TextOut(78,277,\"Y\") TextOut(90,400,\"Z\") ");
  // A clipped axis gets no letter.
  const int narrow[4] = {0, 250, 0, 500};
  RecordingCanvas c;
  DrawPlanAxes(View(0, 100, 400, 1000, kIdentity, narrow), {5, 17, 1, kColorBlack, {0, 0.2, 0, 0.1, 0, 0}}, c);
  for (const std::string& s : c.Calls()) EXPECT_NE(s, "TextOut(300,404,\"X\")");
}

TEST(VectorLabelPosition, BesideTheSegmentOnEitherSide) {
  struct Case {
    int side, x1, y1, x2, y2;
    double t;
    int x, y;
  };
  const Case cases[] = {
      {-1, 50, 450, 50, 350, 0.5, 54, 387},  // right of a segment going up the screen
      {1, 50, 450, 50, 350, 0.5, 21, 387},   // left of it
      {-1, 10, 20, 10, 20, 0.5, -2, 5},      // zero length: turned by pi/20 about nothing
  };
  for (const Case& c : cases) {
    const CanvasPoint at = VectorLabelPosition(c.side, {c.x1, c.y1}, {c.x2, c.y2}, 18, 9, c.t);
    EXPECT_EQ(at.x, c.x) << c.side << " " << c.x1;
    EXPECT_EQ(at.y, c.y) << c.side << " " << c.x1;
  }
}

TEST(DrawSymbol, IndexesBesideTheMainTextAndTheEndForChaining) {
  struct Case {
    bool italic;
    std::string super, sub;
    int endX;
    Calls texts;
  };
  // The recording canvas writes 6 px per character; the main text "r" starts at (100, 50).
  const Case cases[] = {
      {false, "", "", 110, {"TextOut(100,50,\"r\")"}},
      {true, "", "", 112, {"TextOut(100,50,\"r\")"}},
      {true, "", "12", 124, {"TextOut(100,50,\"r\")", "TextOut(110,65,\"12\")"}},
      {false, "2", "", 114, {"TextOut(100,50,\"r\")", "TextOut(108,47,\"2\")"}},
  };
  for (const Case& c : cases) {
    RecordingCanvas canvas;
    canvas.SetFontSize(8);
    canvas.SetFontStyle(kFontBold);
    int endX = 0, endY = 0;
    SymbolDrawing s;
    s.x = 100;
    s.y = 50;
    s.mainSize = 18;
    s.superSize = s.subSize = 9;
    s.mainItalic = c.italic;
    s.main = "r";
    s.super = c.super;
    s.sub = c.sub;
    s.endX = &endX;
    s.endY = &endY;
    s.canvas = &canvas;
    DrawSymbol(s);
    EXPECT_EQ(endX, c.endX) << c.italic << c.sub;
    EXPECT_EQ(endY, 50);
    Calls texts;
    for (const std::string& call : canvas.Calls())
      if (call.rfind("TextOut", 0) == 0) texts.push_back(call);
    EXPECT_EQ(texts, c.texts);
    EXPECT_EQ(canvas.FontSize(), 8);  // the font comes back as it was
    EXPECT_EQ(canvas.FontStyle(), kFontBold);
  }
}

// Labels placed with a layout keep clear of those placed before: a label over one of them goes
// to the nearest free place round its own, lower before upper at the same distance, and always
// whole within the rectangle; where the rectangle leaves no room it stays at its own place.
// Without a layout every label goes to its place.
TEST(DrawLabelWithin, KeepsClearOfTheLabelsPlacedBefore) {
  struct Case {
    const char* name;
    CanvasRect within;
    bool layout;
    std::vector<int> tops;  // of three labels asked at (100, 100)
  };
  // A label "R=1.00" covers 36 x 13 px on the recording canvas.
  const Case cases[] = {
      {"room all round: below the first, then above it", {0, 0, 400, 300}, true, {100, 116, 84}},
      {"the rectangle's bottom under the first: above it", {0, 0, 400, 114}, true, {100, 84, 68}},
      {"no room for a second: over the first", {90, 95, 150, 115}, true, {100, 100, 100}},
      {"no layout", {0, 0, 400, 300}, false, {100, 100, 100}},
  };
  for (const Case& c : cases) {
    RecordingCanvas canvas;
    LabelLayout layout;
    for (int k = 0; k < 3; ++k)
      DrawLabelWithin(
          canvas, {100, 100}, c.within, [](Canvas& to, CanvasPoint at) { to.TextOut(at.x, at.y, "R=1.00"); },
          c.layout ? &layout : nullptr);
    Calls expected;
    for (int top : c.tops) expected.push_back("TextOut(100," + std::to_string(top) + ",\"R=1.00\")");
    EXPECT_EQ(velt_test::CallsStarting(canvas, "TextOut"), expected) << c.name;
    EXPECT_EQ(layout.Taken().size(), c.layout ? 3u : 0u) << c.name;
  }
}

// Labels written beside a point (a pin) stand at it: each box in the point's neighbourhood, whole
// within the rectangle, clear of the lines the layout holds and of one another, and nearer its
// point than another point labelled beside it, however the lines and points leave room round
// the point (none, one side only, a corner of the picture, another pin close by); alone and
// free, a label touches the point's closest neighbourhood. Where every place near it lies
// on a line, the label still stands at the point, clear of the other labels.
TEST(DrawLabelBeside, StandsAtItsPointClearOfLinesAndLabels) {
  struct Case {
    const char* name;
    CanvasPoint anchor;
    std::vector<CanvasSegment> lines;
    int labels;
    bool clearOfLines;
    std::vector<CanvasPoint> others = {};  // points labelled already
  };
  const CanvasPoint a{200, 150};
  std::vector<CanvasSegment> grid;  // lines 6 px apart over the whole neighbourhood
  for (int x = 100; x <= 300; x += 6) grid.push_back({{x, 50}, {x, 250}});
  const Case cases[] = {
      {"nothing near", a, {}, 1, true},
      {"a cross through the point", a, {{{100, 150}, {300, 150}}, {{200, 50}, {200, 250}}}, 6, true},
      {"lines on every side but the upper left",
       a,
       {{{200, 150}, {320, 150}}, {{200, 150}, {200, 260}}, {{200, 150}, {80, 150}}, {{200, 150}, {260, 30}}},
       3,
       true},
      {"an arrow along a vector, both leaving to the right",
       a,
       {{{200, 150}, {320, 160}}, {{200, 150}, {320, 140}}},
       4,
       true},
      {"the picture's top left corner", {3, 4}, {{{3, 4}, {100, 100}}}, 2, true},
      {"the picture's bottom right corner", {398, 297}, {{{398, 297}, {300, 297}}}, 3, true},
      {"lines everywhere", a, grid, 3, false},
      {"another pin a label's width to the right, and one below",
       a,
       {{{200, 150}, {260, 150}}},
       3,
       true,
       {{260, 150}, {200, 190}}},
  };
  const CanvasRect within{0, 0, 400, 300};
  for (const Case& c : cases) {
    RecordingCanvas canvas(400, 300);
    LabelLayout layout;
    layout.TakeLines(c.lines);
    layout.TakePoints(c.others);
    for (int k = 0; k < c.labels; ++k)
      DrawLabelBeside(
          canvas, c.anchor, within, [](Canvas& to, CanvasPoint at) { to.TextOut(at.x, at.y, "R4-1=50.61"); }, &layout);
    const std::vector<velt_test::TextBox> boxes = velt_test::TextBoxes(canvas);
    ASSERT_EQ(boxes.size(), static_cast<std::size_t>(c.labels)) << c.name;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      const CanvasRect& b = boxes[i].box;
      EXPECT_LE(velt_test::GapTo(c.anchor, b), velt_test::kNeighbourhoodHeights * b.Height())
          << c.name << ", label " << i;
      EXPECT_GT(velt_test::GapTo(c.anchor, b), 0) << c.name << ", label " << i << " covers its point";
      EXPECT_TRUE(b.left >= within.left && b.right <= within.right && b.top >= within.top && b.bottom <= within.bottom)
          << c.name << ", label " << i;
      for (const CanvasPoint other : c.others)
        EXPECT_LT(velt_test::GapTo(c.anchor, b), velt_test::GapTo(other, b)) << c.name << ", label " << i;
      for (std::size_t j = 0; j < i; ++j)
        EXPECT_FALSE(velt_test::Overlap(b, boxes[j].box)) << c.name << ", labels " << j << ", " << i;
      for (const CanvasSegment& line : c.lines)
        EXPECT_TRUE(!c.clearOfLines || !SegmentCrosses(line, b, 0))
            << c.name << ", label " << i << " at " << b.left << ", " << b.top;
    }
    // Alone and free, it stands 2 pixels off its point.
    if (c.lines.empty()) {
      EXPECT_EQ(velt_test::GapTo(c.anchor, boxes[0].box), 2) << c.name;
    }
    EXPECT_EQ(layout.Taken().size(), static_cast<std::size_t>(c.labels)) << c.name;
  }
}

// A point whose neighbourhood labels fill (as at the picture's edge, where the labels of what
// lies beyond it gather): its label goes to the nearest place clear of them farther off, never
// over one of them.
TEST(DrawLabelBeside, GoesFartherThanOverAnotherLabel) {
  RecordingCanvas canvas(800, 600);
  LabelLayout layout;
  layout.Take({300, 200, 700, 500});  // the point's whole neighbourhood and more
  DrawLabelBeside(
      canvas, {500, 350}, {0, 0, 800, 600}, [](Canvas& to, CanvasPoint at) { to.TextOut(at.x, at.y, "R4-1=50.61"); },
      &layout);
  const std::vector<velt_test::TextBox> boxes = velt_test::TextBoxes(canvas);
  ASSERT_EQ(boxes.size(), 1u);
  const CanvasRect& b = boxes[0].box;
  EXPECT_FALSE(velt_test::Overlap(b, {300, 200, 700, 500})) << b.left << ", " << b.top;
  EXPECT_TRUE(b.left >= 0 && b.right <= 800 && b.top >= 0 && b.bottom <= 600);
  EXPECT_LE(velt_test::GapTo({500, 350}, b), 150 + 2 * b.Height()) << "not the nearest such place";
}

// A reaction's label on one line and wrapped under its name.
std::vector<std::function<void(Canvas&, CanvasPoint)>> LineAndWrappedLabelForms() {
  return {[](Canvas& to, CanvasPoint at) { to.TextOut(at.x, at.y, "R1-2=26.46"); },
          [](Canvas& to, CanvasPoint at) {
            to.TextOut(at.x, at.y, "R1-2");
            to.TextOut(at.x, at.y + 13, "=26.46");
          }};
}

// A label with a wrapped form: where the one line finds no clear place beside its point (a fan
// of lines on one side, the picture's edge near on the other), the wrapped form stands there;
// where the line has room, the line.
TEST(DrawLabelBeside, WrapsWhereTheLineHasNoRoom) {
  const std::vector<std::function<void(Canvas&, CanvasPoint)>> forms = LineAndWrappedLabelForms();
  const CanvasPoint pin{50, 150};
  std::vector<CanvasSegment> fan{{{50, 0}, {50, 300}}};  // and a line every 6 degrees to the right
  for (int k = -14; k <= 14; ++k)
    fan.push_back({pin, {ToPixel(50 + 400 * std::cos(k * kPi / 30)), ToPixel(150 - 400 * std::sin(k * kPi / 30))}});
  for (const bool crowded : {true, false}) {
    RecordingCanvas canvas(400, 300);
    LabelLayout layout;
    if (crowded) layout.TakeLines(fan);
    DrawLabelBeside(canvas, pin, {0, 0, 400, 300}, forms, &layout);
    const std::vector<velt_test::TextBox> texts = velt_test::TextBoxes(canvas);
    ASSERT_EQ(texts.size(), crowded ? 2u : 1u) << crowded;
    CanvasRect box = texts[0].box;
    for (const velt_test::TextBox& t : texts)
      box = {std::min(box.left, t.box.left), std::min(box.top, t.box.top), std::max(box.right, t.box.right),
             std::max(box.bottom, t.box.bottom)};
    EXPECT_LE(velt_test::GapTo(pin, box), velt_test::kNeighbourhoodHeights * box.Height()) << crowded;
    for (const CanvasSegment& line : layout.Lines()) EXPECT_FALSE(SegmentCrosses(line, box, 0)) << crowded;
  }
}

// A pin whose neighbourhood other labels fill but for a slot below it, too narrow for the one
// line, with another named point in the slot: neither form has a place nearer its pin than the
// other point, the line has a clear one only far off, the wrapped form in the slot. The wrapped
// form stands there, beside its pin.
TEST(DrawLabelBeside, ACompactFormClearBesideItsPinGoesBeforeALineFarOff) {
  const std::vector<std::function<void(Canvas&, CanvasPoint)>> forms = LineAndWrappedLabelForms();
  const CanvasPoint pin{200, 150};
  RecordingCanvas canvas(800, 600);
  LabelLayout layout;
  for (const CanvasRect& r : {CanvasRect{0, 0, 400, 151}, CanvasRect{0, 183, 400, 300}, CanvasRect{0, 151, 201, 183},
                              CanvasRect{241, 151, 400, 183}})
    layout.Take(r);
  layout.TakePoints({{221, 167}});
  DrawLabelBeside(canvas, pin, {0, 0, 800, 600}, forms, &layout);
  const std::vector<velt_test::TextBox> texts = velt_test::TextBoxes(canvas);
  ASSERT_EQ(texts.size(), 2u) << "the wrapped form";
  for (const velt_test::TextBox& t : texts) {
    EXPECT_TRUE(t.box.left >= 201 && t.box.right <= 241 && t.box.top >= 151 && t.box.bottom <= 183)
        << t.text << " at " << t.box.left << ", " << t.box.top;
  }
}

// On a canvas that only measures (the fit of the view) the label is written below right of its
// point, where it asks for room; without a layout it stands at its point all the same.
TEST(DrawLabelBeside, MeasuredBelowRightAndPlacedWithoutALayout) {
  RecordingCanvas metrics(400, 300);
  LinesCanvas measured(metrics, kColorWhite, 400, 300);
  DrawLabelBeside(
      measured, {100, 100}, {0, 0, 400, 300}, [](Canvas& to, CanvasPoint at) { to.TextOut(at.x, at.y, "R=1"); },
      nullptr);
  EXPECT_EQ(measured.Bounds().left, 102);
  EXPECT_EQ(measured.Bounds().top, 102);
  RecordingCanvas canvas(400, 300);
  DrawLabelBeside(
      canvas, {100, 100}, {0, 0, 400, 300}, [](Canvas& to, CanvasPoint at) { to.TextOut(at.x, at.y, "R=1"); }, nullptr);
  const std::vector<velt_test::TextBox> boxes = velt_test::TextBoxes(canvas);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(velt_test::GapTo({100, 100}, boxes[0].box), 2);
}

}  // namespace

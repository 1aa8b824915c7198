// The loads and user points on a plan: force arrows, weights, reactions, the common centre of
// mass and the points' trajectories and rate arrows, checked on a recording canvas.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/model_document.h"
#include "model/pi.h"
#include "model/series.h"
#include "model/units.h"
#include "plan/calc/document_drawers.h"
#include "plan/calc/load_drawing.h"
#include "plan/calc/point_drawing.h"
#include "plan_fixture.h"
#include "platform/recording_canvas.h"
#include "tests/support/recording_calls.h"

namespace {

using velt_test::CallsStarting;
using velt_test::StartsWith;
using velt_test::Strokes;

struct Pt {
  int x, y;
};

std::vector<Pt> Points(const RecordingCanvas& c) {
  std::vector<Pt> out;
  for (const std::string& s : Strokes(c)) {
    Pt p{};
    if (std::sscanf(s.c_str() + s.find('(') + 1, "%d,%d", &p.x, &p.y) == 2) out.push_back(p);
  }
  return out;
}

PLAN_POL Plan() {
  PLAN_POL p;
  const int rect[4] = {0, 640, 0, 480};
  for (int i = 0; i < 4; ++i) p.DrawRect[i] = rect[i];
  p.ViewOrigin[0] = 100;
  p.ViewOrigin[1] = 400;
  p.Scale = 1000;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) p.ViewRotation[i][j] = i == j ? 1.0 : 0.0;
  p.GridAxes = 2;
  p.VectorsMode = 0;
  p.NumberVectors = 1;
  return p;
}

ED_IZM Newtons() {
  ED_IZM u;
  u.ForceUnit = 2;
  u.MassUnit = 1;
  return u;
}

// The loads drawn in colour 0xFF on `plan` in `units`.
LoadStyle Style(const PLAN_POL& plan, const ED_IZM& units, LoadArrowScale scale, int spatial = 0, int labelSize = 18,
                int subSize = 9, int gravityAxis = 0) {
  return {.plan = plan,
          .units = units,
          .scale = scale,
          .spatial = spatial,
          .labelSize = labelSize,
          .subSize = subSize,
          .gravityAxis = gravityAxis,
          .color = 0xFF};
}

bool HasText(const RecordingCanvas& c, const std::string& part) {
  for (const std::string& s : CallsStarting(c, "TextOut"))
    if (s.find(part) != std::string::npos) return true;
  return false;
}

// Vector 3 points up from (100, 300); the force acts 0.1 m along it, so at (100, 200).
struct ForceCase {
  const char* name;
  int fixed;
  double value;
  double reference;
  int tailX;  // where the arrow's tail lies
};

TEST(ForceArrow, EndsAtThePointOfApplicationWithTheTailAgainstTheForce) {
  const ForceCase cases[] = {
      {"fixed scale off: ForceScaleRef px to the left", 0, 35.0, 80.0, 20},
      {"fixed scale off, a negative force: the same", 0, -35.0, 80.0, 20},
      {"fixed scale on: F px per newton", 1, 3.0, 10.0, 70},
      {"fixed scale on, a negative force: the tail flips side", 1, -5.0, 10.0, 150},
  };
  std::vector<Vector> table(kVectorTableSize);
  table[3].Value[0] = 0.2;
  table[3].Value[1] = kHalfPi;
  for (const ForceCase& c : cases) {
    Force_1 force;
    force.ApplVector = 3;
    force.DirVector = 0;
    force.PointR = 0.1;
    force.Curve.CurY = c.value;
    RecordingCanvas canvas;
    DrawForceRec(nullptr, force, {1, 3, 0, {100, 300}, table.data()}, Style(Plan(), Newtons(), {c.fixed, c.reference}),
                 canvas);
    const std::vector<Pt> pts = Points(canvas);
    ASSERT_FALSE(pts.empty()) << c.name;
    // The head lies at the point of application, on the far side from the tail.
    const bool right = c.tailX < 100;
    const Pt head = right ? *std::max_element(pts.begin(), pts.end(), [](Pt a, Pt b) { return a.x < b.x; })
                          : *std::min_element(pts.begin(), pts.end(), [](Pt a, Pt b) { return a.x < b.x; });
    const Pt tail = right ? *std::min_element(pts.begin(), pts.end(), [](Pt a, Pt b) { return a.x < b.x; })
                          : *std::max_element(pts.begin(), pts.end(), [](Pt a, Pt b) { return a.x < b.x; });
    EXPECT_EQ(head.x, 100) << c.name;
    EXPECT_EQ(head.y, 200) << c.name;
    EXPECT_EQ(tail.x, c.tailX) << c.name;
    // Label "F" with the force number as subscript, 3 px right and 5 px below the tail.
    const std::string label = "TextOut(" + std::to_string(c.tailX + 3) + ",205,\"F\")";
    EXPECT_NE(std::find(canvas.Calls().begin(), canvas.Calls().end(), label), canvas.Calls().end()) << c.name;
    EXPECT_TRUE(HasText(canvas, "\"2\"")) << c.name;
  }
}

// The arrow points along the force's direction: the direction vector's angle turned by the
// force's own (half a turn more for a vector of negative length), or the force's own angle
// alone when the force names no direction vector: entry 0 of the table, which the solvers use
// as scratch, gives it no direction whatever it holds.
TEST(ForceArrow, PointsAlongTheForcesOwnAngleWithoutADirectionVector) {
  struct Case {
    const char* name;
    int dirVector;
    double length;   // of the direction vector
    double degrees;  // the arrow's direction, y up
  };
  const Case cases[] = {
      {"no direction vector: the force's 200 degrees", 0, 0.2, 200},
      {"vector 5 at 30 degrees, turned by 200", 5, 0.2, 230},
      {"vector 5 of negative length: half a turn more", 5, -0.2, 50},
  };
  for (const Case& c : cases) {
    std::vector<Vector> table(kVectorTableSize);
    table[3].Value[0] = 0.2;
    table[3].Value[1] = kHalfPi;
    table[0].Value[0] = 0.37;  // what a solve left in the scratch entry
    table[0].Value[1] = 114.608 * kDegree;
    table[5].Value[0] = c.length;
    table[5].Value[1] = 30 * kDegree;
    Force_1 force;
    force.ApplVector = 3;
    force.DirVector = c.dirVector;
    force.AngleA = 200 * kDegree;
    force.PointR = 0.1;
    force.Curve.CurY = 10;
    RecordingCanvas canvas;
    DrawForceRec(nullptr, force, {0, 3, 0, {100, 300}, table.data()}, Style(Plan(), Newtons(), {0, 100}), canvas);
    // The block arrow's outline starts at its tail; its fifth point is the tip, at the point
    // of application (100, 200).
    const std::vector<Pt> pts = Points(canvas);
    ASSERT_GE(pts.size(), 5u) << c.name;
    EXPECT_NEAR(pts[4].x, 100, 1) << c.name;
    EXPECT_NEAR(pts[4].y, 200, 1) << c.name;
    const double degrees = std::atan2(pts[0].y - pts[4].y, pts[4].x - pts[0].x) / kDegree;
    EXPECT_NEAR(std::remainder(degrees - c.degrees, 360.0), 0, 1.0) << c.name << ": " << degrees;
  }
}

TEST(ForceArrow, OnlyOnItsApplicationVectorAndWithoutALabelWhenNumbersAreOff) {
  std::vector<Vector> table(kVectorTableSize);
  Force_1 force;
  force.ApplVector = 3;
  RecordingCanvas other;
  DrawForceRec(nullptr, force, {0, 4, 0, {100, 300}, table.data()}, Style(Plan(), Newtons(), {0, 50}), other);
  EXPECT_TRUE(other.Calls().empty());
  force.DirVector = 900;  // a number outside the vector table draws nothing
  RecordingCanvas outside;
  DrawForceRec(nullptr, force, {0, 3, 0, {100, 300}, table.data()}, Style(Plan(), Newtons(), {0, 50}), outside);
  EXPECT_TRUE(outside.Calls().empty());
  force.DirVector = 0;
  PLAN_POL plan = Plan();
  plan.NumberVectors = 0;
  RecordingCanvas bare;
  DrawForceRec(nullptr, force, {0, 3, 0, {100, 300}, table.data()}, Style(plan, Newtons(), {0, 50}), bare);
  EXPECT_FALSE(Strokes(bare).empty());
  EXPECT_TRUE(CallsStarting(bare, "TextOut").empty());
}

// Drawing a force reads its value from the series file without closing it: the forces
// window writes through the same open file afterwards.
TEST(ForceArrow, ReadingTheValueLeavesTheSeriesFileOpen) {
  velt_test::TempFolder folder{"velt_force_arrow"};
  SeriesStore store{folder.path()};
  Force_1 force;
  std::snprintf(force.FileName, sizeof force.FileName, "%s", "force1.arg");
  ASSERT_TRUE(ArgRecOpen(store, force, SeriesCreate));
  ASSERT_TRUE(ArgRecWrite(store, force, SeriesOpBlank, 0, 3));
  force.ApplVector = 3;
  std::vector<Vector> table(kVectorTableSize);
  RecordingCanvas canvas;
  DrawForceRec(&store, force, {0, 3, 1, {100, 300}, table.data()}, Style(Plan(), Newtons(), {0, 50}), canvas);
  EXPECT_EQ(ArgRecState(store, force), SeriesState::ReadWrite);
  force.Curve.CurDefined = 1;
  force.Curve.CurY = 42.0;
  ASSERT_TRUE(ArgRecWrite(store, force, SeriesOpPut, 1, 3));
  ArgRecOpen(store, force, SeriesClose);
  ASSERT_TRUE(ArgRecRead(store, force, 1));
  EXPECT_EQ(double(force.Curve.CurY), 42.0);
  ArgRecOpen(store, force, SeriesClose);
}

struct GravityCase {
  int axis;
  double mass;
  int fixed;
  double reference;
  bool drawn;
  int tipDx, tipDy;  // the arrow's end from the centre
};

TEST(GravityArrows, FollowTheGravityAxisAndSkipTinyMasses) {
  const GravityCase cases[] = {
      {-2, 2.0, 0, 100, true, 0, 50},   // default axis: down the screen, half the reference
      {2, 2.0, 0, 100, true, 0, -50},   // +Y: up
      {-1, 2.0, 0, 100, true, -50, 0},  // -X: left
      {-2, 2.0, 1, 1, true, 0, 19},     // fixed scale: m g px (19.62)
      {3, 2.0, 0, 100, true, 0, 0},     // Z: a zero-length arrow
      {-2, 1e-7, 0, 100, false, 0, 0},  // below 1e-6 kg: nothing
  };
  for (const GravityCase& c : cases) {
    Vector v;
    v.Value[1] = 0;
    Mass m = v.MassProps;
    m.CentreCount = 1;
    m.Masses[0] = c.mass;
    m.Radius[0] = 0.05;
    m.Angle1[0] = 0;
    v.MassProps = m;
    RecordingCanvas canvas;
    DrawGravityForces(v, 2, {100, 300}, Style(Plan(), Newtons(), {c.fixed, c.reference}, 0, 16, 7, c.axis), canvas);
    if (!c.drawn) {
      EXPECT_TRUE(canvas.Calls().empty()) << c.axis;
      continue;
    }
    // The cross at the centre (150, 300), then the arrow towards the tip.
    const std::vector<Pt> pts = Points(canvas);
    ASSERT_GE(pts.size(), 4u);
    EXPECT_EQ(pts[0].x, 148);
    EXPECT_EQ(pts[0].y, 300);
    bool tipFound = false;
    for (const Pt& p : pts) tipFound = tipFound || (p.x == 150 + c.tipDx && p.y == 300 + c.tipDy);
    EXPECT_TRUE(tipFound) << c.axis << " fixed " << c.fixed;
    EXPECT_TRUE(HasText(canvas, "\"G\"")) << c.axis;
  }
}

TEST(ReactionArrows, AtTheHingesWithTheirPairLabels) {
  Vector v;
  v.LoadMag[0] = 12.5;
  v.LoadAlpha[0] = 0;
  v.LoadMag[1] = -4.0;
  v.LoadAlpha[1] = kHalfPi;
  ReactionView view;
  view.previous = 2;
  view.next = 4;
  view.hodographHinge = 2;
  view.number = 3;
  view.start = {100, 300};
  view.end = {200, 300};
  RecordingCanvas canvas;
  CanvasPoint hodograph;
  DrawReactionArrows(v, view, Style(Plan(), Newtons(), {0, 60}), hodograph, canvas);
  const std::vector<std::string> lines = Strokes(canvas);
  // Fixed scale off: each arrow is ForceScaleRef long, whatever the magnitude.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "LineTo(160,300)"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "LineTo(200,240)"), lines.end());
  // Named as the text report names them: the neighbour first, the vector's own number last.
  EXPECT_TRUE(HasText(canvas, "\"2-3\""));
  EXPECT_TRUE(HasText(canvas, "\"4-3\""));
  EXPECT_TRUE(HasText(canvas, "\"=12"));
  EXPECT_TRUE(HasText(canvas, "\"=-4"));
  // Each label beside its own hinge, not at the arrow's tip: R2-3 at the start, R4-3 at the end.
  const std::vector<velt_test::ReactionLabel> labels = velt_test::ReactionLabels(canvas);
  ASSERT_EQ(labels.size(), 2u);
  for (const velt_test::ReactionLabel& label : labels) {
    const CanvasPoint hinge = label.pairs == "2-3" ? view.start : view.end;
    EXPECT_LE(velt_test::GapTo(hinge, label.box), velt_test::kNeighbourhoodHeights * label.box.Height()) << label.pairs;
  }
  EXPECT_LT(velt_test::GapTo(view.start, labels[0].box), velt_test::GapTo({160, 300}, labels[0].box));
  // A hinge outside the plan has no label, though its arrow reaches into it.
  ReactionView outside = view;
  outside.hodographHinge = 0;
  outside.start = {-30, 300};
  RecordingCanvas cut;
  DrawReactionArrows(v, outside, Style(Plan(), Newtons(), {0, 60}), hodograph, cut);
  EXPECT_FALSE(Strokes(cut).empty());
  EXPECT_TRUE(velt_test::ReactionLabels(cut).empty());

  // Another vector than the hodograph's: nothing.
  view.hodographVector = 5;
  RecordingCanvas none;
  DrawReactionArrows(v, view, Style(Plan(), Newtons(), {0, 60}), hodograph, none);
  EXPECT_TRUE(none.Calls().empty());

  // Mode 21: from the plan origin (100, 400); fixed scale and a negative value point backwards.
  view.hodographVector = 0;
  view.hodographHinge = 0;
  view.loadMode = 21;
  RecordingCanvas pole;
  DrawReactionArrows(v, view, Style(Plan(), Newtons(), {1, 2}), hodograph, pole);
  const std::vector<std::string> poleLines = Strokes(pole);
  ASSERT_FALSE(poleLines.empty());
  EXPECT_EQ(poleLines[0], "MoveTo(100,400)");
  EXPECT_NE(std::find(poleLines.begin(), poleLines.end(), "LineTo(125,400)"), poleLines.end());
  EXPECT_EQ(hodograph, (CanvasPoint{125, 400}));
}

// Every label of the loads drawn beside an arrow's end where it would run past the right edge of
// the plan's rectangle (0..640 x 0..480) is moved left just enough to end at the edge, whole: the
// force's, the weight's, a hodograph's reaction, the common centre's with their values.
TEST(LoadLabels, StayWholeAtTheRightEdgeOfThePlan) {
  std::vector<Vector> table(kVectorTableSize);
  table[3].Value[0] = 0.2;
  table[3].Value[1] = kHalfPi;
  Vector weighted;
  weighted.MassProps.CentreCount = 1;
  weighted.MassProps.Masses[0] = 2.0;
  weighted.MassProps.Radius[0] = 0.05;
  Vector reacting;
  reacting.LoadMag[0] = 1234.5;
  reacting.LoadAlpha[0] = 0;
  Dinam loads;
  loads.TotalMass = 12.5;
  loads.MassCentre[0] = 0.52;  // 620 px across
  struct Case {
    const char* name;
    std::function<void(Canvas&)> draw;
    int texts;  // the texts of the label at least
  };
  const Case cases[] = {
      {"force",
       [&](Canvas& c) {
         Force_1 force;
         force.ApplVector = 3;
         force.PointR = 0.1;
         force.Curve.CurY = -5;  // at 10 px a newton the tail lies 50 px right of the point of application
         DrawForceRec(nullptr, force, {0, 3, 0, {580, 300}, table.data()}, Style(Plan(), Newtons(), {1, 10}), c);
       },
       3},
      {"weight",
       [&](Canvas& c) {
         DrawGravityForces(weighted, 2, {560, 300}, Style(Plan(), Newtons(), {0, 60}), c);
       },
       4},
      {"reaction on a hodograph, at its tip",
       [&](Canvas& c) {
         ReactionView view;
         view.loadMode = 21;
         view.previous = 7;
         view.number = 8;
         CanvasPoint hodograph;
         PLAN_POL plan = Plan();
         plan.ViewOrigin[0] = 560;
         plan.ViewOrigin[1] = 300;
         DrawReactionArrows(reacting, view, Style(plan, Newtons(), {0, 60}), hodograph, c);
       },
       3},
      {"common centre",
       [&](Canvas& c) {
         DrawMassCentre(loads, 12, Style(Plan(), Newtons(), {0, 50}, 0, 18, 9, 2), c);
       },
       4},
  };
  for (const Case& c : cases) {
    RecordingCanvas canvas;
    c.draw(canvas);
    const std::vector<velt_test::TextBox> texts = velt_test::TextBoxes(canvas);
    ASSERT_GE(texts.size(), static_cast<std::size_t>(c.texts)) << c.name;
    int right = 0;
    for (const velt_test::TextBox& t : texts) {
      const CanvasRect& b = t.box;
      EXPECT_GE(b.left, 0) << c.name;
      EXPECT_LE(b.right, 640) << c.name;
      right = std::max(right, b.right);
    }
    EXPECT_EQ(right, 640) << c.name << ": moved further than needed";
  }
}

// The pin that vectors of one body share: the arrow of its force from the pin, and its label
// with those of the shares drawn, all beside the pin. However the arrows lie (all along one line,
// the pin's force along a share, at the plan's edge, with the fixed scale), no label covers
// another, every one stays within the plan, whole, and each stands within two of its heights of
// the pin.
TEST(PinForce, LabelsOfThePinAndItsSharesNeverCoverOneAnother) {
  struct Share {
    double mag, alpha;
  };
  struct Case {
    const char* name;
    CanvasPoint at;
    std::vector<Share> shares;
    LoadArrowScale scale;
  };
  const Case cases[] = {
      {"all along one line", {300, 240}, {{100, 0}, {50, 0}}, {0, 60}},
      {"the pin's force along a share", {300, 240}, {{100, 0}, {40, kPi}}, {0, 60}},
      {"three shares close together", {300, 240}, {{100, 0.1}, {90, 0.15}, {80, 0.05}}, {0, 60}},
      {"at the foot of the plan", {300, 470}, {{100, 0}, {50, 0.05}}, {0, 60}},
      {"at the top right corner", {600, 5}, {{10, 0}, {12, 0.02}}, {0, 30}},
      {"fixed scale, near magnitudes", {300, 240}, {{20, 1.0}, {21, 1.02}}, {1, 2}},
  };
  for (const Case& c : cases) {
    PinMark pin;
    pin.at = c.at;
    double x = 0, y = 0;
    for (std::size_t k = 0; k < c.shares.size(); ++k) {
      const Share& s = c.shares[k];
      const std::string pair = std::to_string(4 + k) + "-3";
      pin.pairs.push_back(pair);
      pin.arrows.push_back({pair, s.mag});
      x += s.mag * std::cos(s.alpha);
      y += s.mag * std::sin(s.alpha);
    }
    pin.mag = std::hypot(x, y);
    pin.alpha = std::atan2(y, x);
    RecordingCanvas canvas;
    DrawPinForce(pin, Style(Plan(), Newtons(), c.scale), canvas);
    std::vector<CanvasRect> boxes;
    for (const velt_test::TextBox& t : velt_test::TextBoxes(canvas)) boxes.push_back(t.box);
    // Each share's label ("R", its pair, its value) and the pin's (its pairs, the "+" between
    // them, its value).
    EXPECT_EQ(boxes.size(), 3 * c.shares.size() + 3 * c.shares.size()) << c.name;
    const std::vector<velt_test::ReactionLabel> labels = velt_test::ReactionLabels(canvas);
    EXPECT_EQ(labels.size(), c.shares.size() + 1) << c.name;
    for (const velt_test::ReactionLabel& label : labels)
      EXPECT_LE(velt_test::GapTo(c.at, label.box), velt_test::kNeighbourhoodHeights * label.box.Height())
          << c.name << ": R" << label.pairs << " at " << label.box.left << ", " << label.box.top;
    for (std::size_t a = 0; a < boxes.size(); ++a) {
      EXPECT_GE(boxes[a].left, 0) << c.name;
      EXPECT_GE(boxes[a].top, 0) << c.name;
      EXPECT_LE(boxes[a].right, 640) << c.name;
      EXPECT_LE(boxes[a].bottom, 480) << c.name;
      for (std::size_t b = a + 1; b < boxes.size(); ++b) {
        const CanvasRect& p = boxes[a];
        const CanvasRect& q = boxes[b];
        EXPECT_FALSE(p.left < q.right && q.left < p.right && p.top < q.bottom && q.top < p.bottom)
            << c.name << ": texts " << a << " and " << b;
      }
    }
    EXPECT_TRUE(HasText(canvas, "\"+\"")) << c.name;
    const std::string value = "=" + FormatByQuantity(Newtons(), 6, pin.mag);
    EXPECT_TRUE(HasText(canvas, "\"" + value + "\"")) << c.name << " " << value;
  }
}

// A spatial plan turned about the vertical axis: the common centre of mass turns with the view
// as every other point does.
TEST(MassCentre, IsTurnedWithTheViewOfASpatialPlan) {
  Dinam loads;
  loads.TotalMass = 1.0;
  loads.MassCentre[0] = 0.1;
  loads.MassCentre[1] = 0.0;
  loads.MassCentre[2] = 0.0;
  PLAN_POL plan = Plan();
  // Looking along X: x goes into the screen, z to the right.
  const double R[3][3] = {{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) plan.ViewRotation[i][j] = R[i][j];
  RecordingCanvas spatial;
  DrawMassCentre(loads, 0, Style(plan, Newtons(), {0, 50}, 1, 18, 9, -2), spatial);
  const std::vector<Pt> s = Points(spatial);
  ASSERT_FALSE(s.empty());
  EXPECT_EQ(s[0].x, 96);  // the cross about the origin (100, 400)
  EXPECT_EQ(s[0].y, 400);

  RecordingCanvas planar;
  DrawMassCentre(loads, 3, Style(plan, Newtons(), {0, 50}, 0, 18, 9, -2), planar);
  const std::vector<Pt> p = Points(planar);
  ASSERT_FALSE(p.empty());
  EXPECT_EQ(p[0].x, 196);  // 0.1 m to the right
  EXPECT_TRUE(HasText(planar, "\"цм\""));
  EXPECT_TRUE(HasText(planar, "\"SUM\""));
  EXPECT_TRUE(HasText(planar, "\"(3)=9"));  // the total weight 9.81
}

// ---- user points ----

class PointOnPlan : public ::testing::Test {
 protected:
  void SetUp() override {
    std::snprintf(point.FileName, sizeof point.FileName, "%s", "1.pt");
    ASSERT_TRUE(PointRecOpen(store, point, SeriesCreate));
    ASSERT_TRUE(PointRecWrite(store, point, 0, 0, kPositions));
    settings.ShowPointLabels = 1;
    settings.ShowPointTracks = 1;
    settings.PointTrackMode = 0;
    settings.ShowPointVelocities = 1;
    settings.ShowPointAccelerations = 1;
    settings.ColorPointTracks = 0x00FF00;
    settings.PointVelocityScale = 0.1;
    settings.PointAccelerationScale = 0.01;
  }
  void TearDown() override { PointRecOpen(store, point, SeriesClose); }

  // Position k at (x, y) m with velocity (vx, vy).
  void Put(int k, double x, double y, double vx, double vy) {
    for (Graf& g : point.Channels) g.CurY = 0, g.CurX = k;
    point.Channels[ChannelX].CurY = x;
    point.Channels[ChannelY].CurY = y;
    point.Channels[ChannelVx].CurY = vx;
    point.Channels[ChannelVy].CurY = vy;
    ASSERT_TRUE(PointRecWrite(store, point, SeriesOpPut, k, kPositions));
    for (Graf& g : point.Channels) g.CurY = -1;  // the drawing must read the file
  }

  // The markers drawn: each is four short strokes, the first from (x - 2, y).
  int Markers(const RecordingCanvas& c) {
    int n = 0;
    const Calls s = Strokes(c);
    for (std::size_t i = 0; i + 7 < s.size(); ++i) {
      int x1, y1, x2, y2;
      if (std::sscanf(s[i].c_str(), "MoveTo(%d,%d)", &x1, &y1) == 2 &&
          std::sscanf(s[i + 1].c_str(), "LineTo(%d,%d)", &x2, &y2) == 2 && y1 == y2 && x2 - x1 == 4) {
        int x3, y3;
        if (std::sscanf(s[i + 2].c_str(), "MoveTo(%d,%d)", &x3, &y3) == 2 && x3 == x1 + 2 && y3 == y1 + 2) ++n;
      }
    }
    return n;
  }
  using Calls = std::vector<std::string>;

  static constexpr int kPositions = 4;
  velt_test::TempFolder folder{"velt_points_plan"};
  SeriesStore store{folder.path()};
  Point_K point;
  PlanSettings settings;
  ED_IZM units = Newtons();
};

TEST_F(PointOnPlan, TraceModeDrawsUpToTheCurrentPositionWithRateArrows) {
  Put(0, 0.0, 0.0, 1.0, 0.0);
  Put(1, 0.1, 0.0, 0.0, 1.0);
  Put(2, 0.2, 0.0, 0.0, 0.0);
  Put(3, 0.3, 0.0, 0.0, 0.0);
  PointView view;
  view.position = 1;
  view.positionCount = kPositions;
  RecordingCanvas canvas;
  DrawPoint(&store, point, view, Plan(), settings, units, canvas);
  const Calls lines = Strokes(canvas);
  // The trajectory reaches (200, 400) and stops there.
  EXPECT_NE(std::find(lines.begin(), lines.end(), "LineTo(200,400)"), lines.end());
  for (const std::string& l : lines) EXPECT_EQ(l.find("(300,400)"), std::string::npos) << l;
  EXPECT_EQ(Markers(canvas), 2);  // positions 0 and 1, 100 px apart
  // The velocity at position 1 is 1 m/s up: 0.1 m at 1000 px/m, 100 px.
  bool velocityTip = false;
  for (const std::string& l : lines) velocityTip = velocityTip || l == "LineTo(200,300)";
  EXPECT_TRUE(velocityTip);
  EXPECT_TRUE(HasText(canvas, "\"p\""));
  EXPECT_TRUE(HasText(canvas, "\"V\""));
  EXPECT_TRUE(HasText(canvas, "\"W\""));
  EXPECT_TRUE(HasText(canvas, "\"p1\""));  // the subscript: p and the point number
}

TEST_F(PointOnPlan, FullModeWalksEveryPositionAndAStillPointHasOneMarker) {
  for (int k = 0; k < kPositions; ++k) Put(k, 0.05, 0.05, 0, 0);
  settings.PointTrackMode = 1;
  PointView view;
  view.position = 2;
  view.positionCount = kPositions;
  RecordingCanvas canvas;
  DrawPoint(&store, point, view, Plan(), settings, units, canvas);
  EXPECT_EQ(Markers(canvas), 1);

  // Tracks off, labels on: exactly one marker, drawn by the label step, and no legs.
  settings.ShowPointTracks = 0;
  PLAN_POL grid = Plan();
  grid.GridAxes = 5;
  RecordingCanvas bare;
  DrawPoint(&store, point, view, grid, settings, units, bare);
  EXPECT_EQ(Markers(bare), 1);
  EXPECT_TRUE(CallsStarting(bare, "Pen.Style=Dash").empty());
}

// ---- the drawers of a document on the plan ----

// The four-bar's plan with the document's drawers, its reactions shown: 10 N times the vector's
// number at each vector's start, pointing along the X axis.
void ShowReactionsAtTheStarts(plan_test::FourBar& bar, ModelDocument& doc) {
  InstallDocumentDrawers(bar.sources, doc);
  bar.settings.ShowReactions = 1;
  bar.settings.HodographHinge = 0;
  for (int v = 1; v <= 4; ++v) {
    bar.vectors[v].LoadMag[0] = 10.0 * v;
    bar.vectors[v].LoadAlpha[0] = 0;
  }
}

TEST(LoadsPlan, FourBarReactionsAreLabelledAtTheirHinges) {
  plan_test::FourBar bar;
  ModelDocument doc;
  ShowReactionsAtTheStarts(bar, doc);
  bar.settings.ColorReactions = 0x0000FF;
  RecordingCanvas canvas, second;
  bar.Draw(1, canvas, second, kPlanWithLoads);
  // Each vector's reaction at its start, with the previous vector of the contour.
  for (const char* pair : {"\"4-1\"", "\"1-2\"", "\"2-3\"", "\"3-4\""}) EXPECT_TRUE(HasText(canvas, pair)) << pair;
  EXPECT_TRUE(HasText(canvas, "\"=30"));
}

// What the plan reserves (the loads plan's scale bar, which reaches over the drawing rectangle)
// keeps the labels off it: a label whose place is reserved moves clear of it, whole.
TEST(LoadsPlan, LabelsKeepClearOfWhatThePlanReserves) {
  plan_test::FourBar bar;
  ModelDocument doc;
  ShowReactionsAtTheStarts(bar, doc);
  RecordingCanvas free(600, 500), second(600, 500);
  bar.Draw(1, free, second, kPlanWithLoads);
  const auto valueBox = [](RecordingCanvas& canvas) {
    for (const velt_test::TextBox& t : velt_test::TextBoxes(canvas))
      if (t.text.starts_with("=30")) return std::optional<CanvasRect>(t.box);
    return std::optional<CanvasRect>();
  };
  const std::optional<CanvasRect> own = valueBox(free);
  ASSERT_TRUE(own);
  bar.state.LabelsKeepClear = {*own};
  RecordingCanvas kept(600, 500);
  bar.Draw(1, kept, second, kPlanWithLoads);
  const std::optional<CanvasRect> moved = valueBox(kept);
  ASSERT_TRUE(moved);
  const CanvasRect& a = *moved;
  EXPECT_FALSE(a.left < own->right && own->left < a.right && a.top < own->bottom && own->top < a.bottom)
      << a.left << ", " << a.top;
  EXPECT_TRUE(a.left >= 0 && a.right <= 600 && a.top >= 0 && a.bottom <= 500);
}

}  // namespace

// ---- the example four-bar with loads, solved ----

#include <filesystem>

#include "engine/dynamics.h"
#include "engine/pin_forces.h"
#include "engine/reactions.h"
#include "engine/solve_context.h"
#include "engine/solve_position.h"
#include "engine/tracks.h"
#include "model/model_folder.h"
#include "tests/support/model_state.h"
#include "tests/support/stephenson_six_bar.h"
#include "tests/support/watt_six_bar.h"

namespace {

// Solves positions 0 to `last` of the document with their reduced loads and reactions, as the
// loads plan does (the reactions start from position 0).
void SolveLoadsTo(ModelDocument& doc, SolveContext& run, int last) {
  MODEL& m = doc.Model;
  for (int k = 0; k <= last; ++k) {
    m.CurrentPosition = k;
    ASSERT_TRUE(SolvePosition(run, m, doc.VectorTable()));
    ComputeReducedLoads(run, m.Loads, m.Tip_Mod, k, m.ContourCount, m.ContourOrder, m.Contours, m.Units,
                        doc.VectorTable());
    ComputeReactions(run, m.Loads, m.Tip_Mod, k, m.ContourCount, m.ContourOrder, m.Contours, m.Units,
                     doc.VectorTable());
  }
}

// The loads plan of the document at its position, the reactions at both hinges of every vector
// (and, when asked, the forces and weights), on an 800 x 600 picture with the origin at
// (200, 400) and 1000 px a metre.
void DrawLoadsPlan(ModelDocument& doc, bool forcesAndWeights, RecordingCanvas& canvas) {
  MODEL& m = doc.Model;
  PlanSources sources = PlanSourcesFrom(doc);
  PlanSettings settings = PlanSettingsFrom(doc.Config, doc.Host().Language());
  settings.ShowReactions = 1;
  if (forcesAndWeights) settings.ShowForces = settings.ShowGravity = 1;
  settings.HodographVector = 0;
  settings.HodographHinge = 2;
  PLAN_POL& plan = m.PlanOptions;
  const int rect[4] = {0, 800, 0, 600};
  for (int i = 0; i < 4; ++i) plan.DrawRect[i] = rect[i];
  plan.ViewOrigin[0] = 200;
  plan.ViewOrigin[1] = 400;
  plan.Scale = 1000;
  plan.NumberVectors = 1;
  plan.PositionsMode = 0;
  PlanDrawState state;
  RecordingCanvas second(800, 600);
  DrawPlan(m, {kPlanWithLoads, 0, 1}, canvas, second, settings, sources, state);
}

// A copy of the example four-bar with 2 kg at the middle of the coupler (vector 2) and a
// force of 50 N on the rocker, solved at position 9 with its loads and reactions.
TEST(LoadsPlan, ReactionValuesAreThoseOfTheEngine) {
  velt_test::TempFolder temp{"velt_loads_plan"};
  ::setenv("VELT_HOME", (temp.path() / "home").c_str(), 1);
  velt_test::RecordingUi ui;
  auto doc = velt_test::NewDocument(&ui);
  const std::filesystem::path copy = temp.path() / "four_bar";
  std::filesystem::copy(std::filesystem::path(VELT_SOURCE_DIR) / "examples" / "four_bar", copy,
                        std::filesystem::copy_options::recursive);
  std::string error;
  ASSERT_TRUE(velt_test::OpenModel(*doc, copy.string(), &error)) << error;
  MODEL& m = doc->Model;
  Vector& coupler = doc->VectorTable()[2];
  Mass mass = coupler.MassProps;
  mass.CentreCount = 1;
  mass.Masses[0] = 2.0;
  mass.Radius[0] = 0.15;
  mass.Inertia[2] = 0.015;
  coupler.MassProps = mass;
  m.Loads.ForceCount = 1;
  Force_1& force = m.Loads.Forces[0];
  force.ApplVector = 3;
  force.DirVector = 0;
  force.AngleA = kHalfPi;
  force.PointR = 0.1;
  ASSERT_NE(force.FileName[0], 0);
  if (!ArgRecOpen(doc->Series(), force, SeriesReadWrite)) {
    ASSERT_TRUE(ArgRecOpen(doc->Series(), force, SeriesCreate));
    ASSERT_TRUE(ArgRecWrite(doc->Series(), force, SeriesOpBlank, 0, m.PositionCount));
  }
  force.Curve.CurDefined = 1;
  force.Curve.CurY = 50.0;
  for (int i = 0; i < m.PositionCount; ++i)
    ASSERT_TRUE(ArgRecWrite(doc->Series(), force, SeriesOpPut, i, m.PositionCount));
  SolveContext run(*doc);
  SolveLoadsTo(*doc, run, 9);
  RecordingCanvas canvas(800, 600);
  DrawLoadsPlan(*doc, true, canvas);

  // Every hinge of the contour has its arrow and its value, as the engine left it.
  const Vector* table = doc->VectorTable();
  const int pairs[4][2] = {{1, 4}, {2, 1}, {3, 2}, {4, 3}};
  for (const auto& p : pairs) {
    const int v = p[0];
    EXPECT_TRUE(HasText(canvas, "\"" + std::to_string(p[1]) + "-" + std::to_string(v) + "\"")) << v;
    const std::string value = "=" + FormatByQuantity(m.Units, 6, table[v].LoadMag[0] * ForceUnitFactor(m.Units));
    EXPECT_TRUE(HasText(canvas, "\"" + value + "\"")) << v << " " << value;
  }
  EXPECT_GT(std::fabs(table[2].LoadMag[0]), 1.0);  // the loads do reach the hinges
  // The force on the rocker and the weight of the coupler.
  EXPECT_TRUE(HasText(canvas, "\"F\""));
  EXPECT_TRUE(HasText(canvas, "\"G\""));
  EXPECT_TRUE(HasText(canvas, "\"SUM\""));
}

// The Watt six-bar, whose rocker 3 and arm 5 are one body meeting at the rocker's pivot O4:
// the plan draws the pin's force from O4 beside the arrows of its two shares, labelled with the
// shares' names joined by "+" and the value of their sum; the labels of the arrows at O4 (the
// shares, R4-3 and R8-5, and the frame's, R3-4 and R5-8) are named as the reaction tables name
// them and stand with the pin's.
TEST(LoadsPlan, APinOfOneBodyShowsItsForceBesideItsShares) {
  velt_test::TempFolder temp{"velt_loads_plan"};
  velt_test::RecordingUi ui;
  auto doc = velt_test::NewDocument(&ui);
  std::string error;
  ASSERT_TRUE(velt_test::OpenWattSixBar(*doc, temp.path(), &error)) << error;
  MODEL& m = doc->Model;
  SolveContext run(*doc);
  ASSERT_TRUE(ComputeTracks(*doc, run, 0));  // the plan draws the vectors from their tracks
  SolveLoadsTo(*doc, run, 10);
  const std::vector<SharedPin> pins =
      FindSharedPins(m.Tip_Mod, m.ContourCount, m.ContourOrder, m.Contours, doc->VectorTable());
  ASSERT_EQ(pins.size(), 1u);
  const PinForce force = PinForceOf(pins[0], doc->VectorTable());
  EXPECT_GT(force.mag, 1.0);
  RecordingCanvas canvas(800, 600);
  DrawLoadsPlan(*doc, false, canvas);
  const std::vector<std::string> calls = canvas.Calls();
  const std::string value = "=" + FormatByQuantity(m.Units, 6, force.mag * ForceUnitFactor(m.Units));
  EXPECT_TRUE(HasText(canvas, "\"" + value + "\"")) << value;
  EXPECT_TRUE(HasText(canvas, "\"+\""));
  // The labels of the arrows at O4, each once: the shares (named again in the pin's label) and
  // the frame's two vectors there.
  const std::pair<const char*, long> labels[] = {{"\"4-3\"", 2}, {"\"8-5\"", 2}, {"\"3-4\"", 1}, {"\"5-8\"", 1}};
  for (const auto& label : labels)
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [&](const std::string& call) { return call.find(label.first) != std::string::npos; }),
              label.second)
        << label.first;
  // The pin's arrow, wider than the reactions', starts at O4 (0.3 m right of the origin).
  const auto wide = std::find(calls.begin(), calls.end(), "Pen.Width=5");
  ASSERT_NE(wide, calls.end());
  EXPECT_NE(std::find(wide, calls.end(), "MoveTo(500,400)"), calls.end());
}

// The Stephenson six-bar listed as an engineer lists it, its second loop from the crank's
// pivot (1 5 6 7 8): the crank is a vector of both loops, and the plan draws its loads once, as
// the first loop names them. Its pivot's reaction is R4-1 (not R8-1 again on the same arrow),
// and each link's weight has one label, with the sum's.
TEST(LoadsPlan, ACrankOfTwoLoopsCarriesItsLoadsOnce) {
  velt_test::TempFolder temp{"velt_loads_plan"};
  velt_test::RecordingUi ui;
  auto doc = velt_test::NewDocument(&ui);
  std::string error;
  ASSERT_TRUE(velt_test::OpenStephensonSixBar(*doc, temp.path(), velt_test::StephensonListing::FromThePivot, &error))
      << error;
  SolveContext run(*doc);
  ASSERT_TRUE(ComputeTracks(*doc, run, 0));
  SolveLoadsTo(*doc, run, 5);
  RecordingCanvas canvas(800, 600);
  DrawLoadsPlan(*doc, true, canvas);
  const std::vector<std::string> texts = CallsStarting(canvas, "TextOut");
  const auto count = [&](const std::string& part) {
    return std::count_if(texts.begin(), texts.end(),
                         [&](const std::string& call) { return call.find(part) != std::string::npos; });
  };
  EXPECT_EQ(count("\"4-1\""), 1);
  EXPECT_EQ(count("\"8-1\""), 0);
  // The weights of links 1, 2, 3, 5, 6 and 7, and the whole mechanism's.
  EXPECT_EQ(count("\"G\""), 7);
  EXPECT_EQ(count("\"SUM\""), 1);
}

}  // namespace

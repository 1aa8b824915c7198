// The structural scheme on a recording canvas: supports, bars and hinges of the four-bar's
// links by the ends that stay in place, angle-link marks, and a variable-length vector drawn
// as a cylinder with its worked layout; then the structure table of the structure window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "model/pi.h"
#include "plan/calc/draw_plan.h"
#include "plan/calc/structural_scheme.h"
#include "plan/calc/structure_table.h"
#include "platform/recording_canvas.h"
#include "tests/plan/plan_fixture.h"
#include "tests/support/recording_calls.h"
#include "texts/lang_text.h"

namespace {

using plan_test::FourBar;
using velt_test::Calls;
using velt_test::CallsStarting;
using velt_test::Strokes;

bool Has(const Calls& calls, const std::string& call) {
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}

// A line from a to b, in either direction.
bool HasLine(const RecordingCanvas& c, int x0, int y0, int x1, int y1) {
  const Calls s = Strokes(c);
  const std::string a = "MoveTo(" + std::to_string(x0) + "," + std::to_string(y0) + ")";
  const std::string b = "LineTo(" + std::to_string(x1) + "," + std::to_string(y1) + ")";
  const std::string ra = "MoveTo(" + std::to_string(x1) + "," + std::to_string(y1) + ")";
  const std::string rb = "LineTo(" + std::to_string(x0) + "," + std::to_string(y0) + ")";
  for (std::size_t i = 0; i + 1 < s.size(); ++i)
    if ((s[i] == a && s[i + 1] == b) || (s[i] == ra && s[i + 1] == rb)) return true;
  return false;
}

// The four-bar drawn as a structural scheme: every link classified with constant length, the
// crank's start (A) and the rocker's end (D) in place, the frame not drawn as a link.
struct SchemeBar : FourBar {
  SchemeBar() {
    settings.StructuralScheme = 1;
    model->PlanOptions.NumberVectors = 0;
    sources.drawers.drawVector = &DrawPlanVector;
    for (int v = 1; v <= 4; ++v) tracks[v].RelatedNo = 1;
    tracks[1].FixedEnd = 1;  // the crank turns about A
    tracks[3].FixedEnd = 2;  // the rocker about D
    tracks[4].FixedEnd = 0;
  }
};

}  // namespace

TEST(StructuralScheme, SupportsAtTheEndsThatStayAndHingesAtEveryJoint) {
  SchemeBar bar;
  RecordingCanvas canvas, second;
  bar.Draw(1, canvas, second);
  // Supports: A (crank start) and D (rocker end); corner 2 lies 14.03 px left of and
  // 24.23 px below the hinge, corner 3 one side length to its right.
  const Calls polygons = CallsStarting(canvas, "Polygon(");
  EXPECT_EQ(polygons, (Calls{"Polygon(50,450 35,474 63,474)", "Polygon(450,450 435,474 463,474)"}));
  // Hatch strokes under each support.
  EXPECT_TRUE(HasLine(canvas, 35 + 8, 474, 35 + 2, 474 + 8));
  EXPECT_TRUE(HasLine(canvas, 435 + 20, 474, 435 + 14, 474 + 8));
  // Bars of all four links and hinge circles of radius 10 at both ends of each.
  EXPECT_TRUE(HasLine(canvas, 50, 450, 50, 350));
  EXPECT_TRUE(HasLine(canvas, 50, 350, 450, 50));
  EXPECT_TRUE(HasLine(canvas, 450, 50, 450, 450));
  const Calls circles = CallsStarting(canvas, "Ellipse(");
  for (const char* c :
       {"Ellipse(40,460,60,440)", "Ellipse(40,360,60,340)", "Ellipse(440,60,460,40)", "Ellipse(440,460,460,440)"})
    EXPECT_TRUE(Has(circles, c)) << c;
  EXPECT_TRUE(CallsStarting(canvas, "TextOut").empty());  // numbering off
}

TEST(StructuralScheme, LinkWhoseEndsBothMoveHasNoSupportAndAnUnclassifiedOneIsNotDrawn) {
  SchemeBar bar;
  bar.tracks[1].FixedEnd = 0;
  bar.tracks[3].FixedEnd = 0;
  bar.tracks[2].RelatedNo = 0;  // the coupler not yet classified
  RecordingCanvas canvas, second;
  bar.Draw(1, canvas, second);
  EXPECT_TRUE(CallsStarting(canvas, "Polygon(").empty());
  EXPECT_FALSE(HasLine(canvas, 50, 350, 450, 50));
  EXPECT_TRUE(HasLine(canvas, 50, 450, 50, 350));
}

struct LinkMarkCase {
  const char* name;
  int linkType;
  double delta;
  const char* arc;  // the start of the one arc drawn, or null for none
};

class SchemeLinkMark : public ::testing::TestWithParam<LinkMarkCase> {};

// The coupler's angle tied to the crank's (they meet at B: the crank's end is the coupler's
// start): an 18 px arc at B for link types " + " and " - ", nothing for the others; with
// the angles a half turn apart, the half circle of parallel vectors at the crank's start A.
TEST_P(SchemeLinkMark, ArcAtTheCommonPointOnlyForPlusAndMinus) {
  const LinkMarkCase& c = GetParam();
  SchemeBar bar;
  Vector& coupler = bar.vectors[2];
  coupler.LinkSource[1] = 1;
  coupler.LinkSourceParam[1] = 1;
  coupler.LinkType[1] = c.linkType;
  coupler.LinkCoef[1] = c.delta;
  RecordingCanvas canvas, second;
  bar.Draw(1, canvas, second);
  const Calls arcs = CallsStarting(canvas, "Arc(");
  if (!c.arc) {
    EXPECT_TRUE(arcs.empty()) << c.name;
    return;
  }
  ASSERT_EQ(arcs.size(), 1u) << c.name;
  EXPECT_EQ(arcs[0].rfind(c.arc, 0), 0u) << arcs[0];
}

INSTANTIATE_TEST_SUITE_P(Types, SchemeLinkMark,
                         ::testing::Values(LinkMarkCase{"plus", 0, 2.0, "Arc(32,368,68,332,"},  // about B
                                           LinkMarkCase{"minus", 1, 2.0, "Arc(32,368,68,332,"},
                                           LinkMarkCase{"times", 2, 2.0, nullptr},
                                           LinkMarkCase{"half turn", 0, kPi, "Arc(32,468,68,432,"}),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           std::replace(n.begin(), n.end(), ' ', '_');
                           return n;
                         });

TEST(FindVectorStart, FirstVectorOfTheContourStartsAtTheContourStart) {
  FourBar bar;
  bar.model->Contours[1].Start[0] = 0.25;
  double x = -1, y = -1, z = -1;
  EXPECT_EQ(FindVectorStart(*bar.model, bar.sources, bar.state, 1, x, y, z), 0);
  EXPECT_DOUBLE_EQ(x, 0.25);
  EXPECT_EQ(FindVectorStart(*bar.model, bar.sources, bar.state, 3, x, y, z), 2);
  EXPECT_DOUBLE_EQ(x, 0.4);
  EXPECT_DOUBLE_EQ(y, 0.4);
  x = 7;
  EXPECT_EQ(FindVectorStart(*bar.model, bar.sources, bar.state, 9, x, y, z), -1);
  EXPECT_EQ(x, 7);
}

// A linear actuator: vector 2 starts at the crank's end, which stays at the origin, and runs
// along +x; over the cycle its length goes from 0.30 to 0.40 m, at 500 px per metre.
struct Actuator : FourBar {
  Actuator() : FourBar(2) {
    settings.StructuralScheme = 1;
    sources.drawers.drawVector = &DrawPlanVector;
    MODEL& m = *model;
    m.PlanOptions.Scale = 500;
    m.PlanOptions.NumberVectors = 0;
    m.ContourCount = 0;  // only vector 2 is drawn, through the drawer itself
    for (int k = 0; k < 2; ++k) SetTrack(1, k, {{0, 0, 0}, {}, 0});
    SetTrack(2, 0, {{0.35, 0, 0}, {}, 0});
    SetTrack(2, 1, {{0.36, 0, 0}, {}, 0});
    tracks[2].RelatedNo = 2;
    tracks[2].FixedEnd = 1;
    tracks[2].LengthRange[0] = 0.30;
    tracks[2].LengthRange[1] = 0.40;
  }
  RecordingCanvas Draw(int position) {
    model->CurrentPosition = position;
    RecordingCanvas canvas;
    PlanElementContext ctx{*model, sources, settings, state, canvas, second};
    ctx.vector = 2;
    ctx.previousVector = 1;
    const double S[2] = {50, 450};
    const double end = ends[position];
    ctx.startX = S[0], ctx.startY = S[1];
    ctx.endX = S[0] + 500 * end, ctx.endY = S[1];
    double sx = S[0], sy = S[1];
    int lx = -1, ly = -1;
    DrawPlanVector(ctx, sx, sy, lx, ly);
    return canvas;
  }
  // Puts the end of vector 2 at `length` from the origin at `position`.
  void SetEnd(int position, double length) {
    ends[position] = length;
    SetTrack(2, position, {{length, 0, 0}, {}, 0});
    state = PlanDrawState{};
  }
  RecordingCanvas second;
  double ends[2] = {0.35, 0.36};
};

TEST(Cylinder, FixedStartLaysTheBarrelAlongTheStroke) {
  Actuator a;
  const RecordingCanvas c = a.Draw(0);  // E = (225, 450)
  // Q 60 px from S towards E (109.99.. truncated), a barrel of 70 px with 8 px lips, 28 px wide.
  EXPECT_TRUE(HasLine(c, 109, 450, 109, 464));
  EXPECT_TRUE(HasLine(c, 109, 464, 180, 464));
  EXPECT_TRUE(HasLine(c, 180, 464, 180, 456));
  EXPECT_TRUE(HasLine(c, 109, 436, 180, 436));
  EXPECT_TRUE(HasLine(c, 180, 436, 180, 444));
  // The piston 80 px before E, the rod to 8 px short of E, the hinge at E.
  EXPECT_TRUE(HasLine(c, 217, 450, 145, 450));
  EXPECT_TRUE(HasLine(c, 145, 450, 145, 458));
  EXPECT_TRUE(HasLine(c, 145, 450, 145, 442));
  EXPECT_TRUE(Has(CallsStarting(c, "Ellipse("), "Ellipse(215,460,235,440)"));
  EXPECT_TRUE(CallsStarting(c, "Polygon(").empty());  // no tint, no frame
}

TEST(Cylinder, TintFollowsTheSenseOfTheStroke) {
  Actuator a;
  a.settings.CylinderHighlight = 1;
  // Position 0 compares with position 1: the length grows, so the barrel is light blue and
  // the chamber red; at position 1 (from 0.36 back to 0.35 the other way) the same holds,
  // and with the stroke reversed the colours swap.
  auto fills = [](const RecordingCanvas& c) {
    Calls out;
    const Calls& all = c.Calls();
    for (std::size_t i = 0; i < all.size(); ++i)
      if (velt_test::StartsWith(all[i], "Polygon(")) {
        for (std::size_t j = i; j-- > 0;)
          if (velt_test::StartsWith(all[j], "Brush.Color=")) {
            out.push_back(all[j]);
            break;
          }
      }
    return out;
  };
  EXPECT_EQ(fills(a.Draw(1)), (Calls{"Brush.Color=F0CAA6", "Brush.Color=3337E8"}));
  a.SetEnd(1, 0.34);
  EXPECT_EQ(fills(a.Draw(1)), (Calls{"Brush.Color=2130ED", "Brush.Color=EFCF94"}));
}

TEST(Cylinder, StrokeOfNothingLeavesOnlyTheThinLine) {
  Actuator a;
  a.tracks[2].LengthRange[1] = a.tracks[2].LengthRange[0];
  const RecordingCanvas c = a.Draw(0);
  EXPECT_EQ(Strokes(c), (Calls{"MoveTo(50,450)", "LineTo(225,450)"}));
}

TEST(Cylinder, ShortVectorPutsTheBarrelBehindItsStart) {
  Actuator a;
  a.tracks[2].LengthRange[0] = 0.10;
  a.tracks[2].LengthRange[1] = 0.20;
  a.SetEnd(0, 0.15);
  a.SetEnd(1, 0.16);
  // d = 0.1, c = 0.09: the anchor lies 2d + Lmax - c/2 = 0.355 m (177.5 px) back from
  // E = (125, 450), the base 13.5 px on at x = -39, the barrel 59 px long to x = 20: behind
  // S = (50, 450) and cut at the drawing's left edge; the rod runs from 8 px short of S back
  // to the piston 59 px behind S.
  const RecordingCanvas c = a.Draw(0);
  EXPECT_TRUE(HasLine(c, 0, 436, 19, 436));  // 19.99.. truncated
  EXPECT_TRUE(HasLine(c, 0, 464, 19, 464));
  EXPECT_TRUE(HasLine(c, 42, 450, 0, 450));
}

TEST(StructureTable, NoContoursDrawsNoBoxAndKeepsOneRow) {
  FourBar bar;
  bar.model->ContourCount = 0;
  EXPECT_EQ(StructTableTop(*bar.model, bar.vectors.data(), 0), 48);
  EXPECT_EQ(StructTableHeight(*bar.model, bar.vectors.data(), 0), 48 + 90);
  RecordingCanvas canvas;
  DrawStructureTable(*bar.model, bar.vectors.data(), 0, 138, canvas, 0);
  EXPECT_TRUE(CallsStarting(canvas, "TextOut").empty());
}

TEST(StructureTable, FourBarBoxListsItsVectorsSolverAndVariant) {
  FourBar bar;
  bar.model->Contours[1].VariantCode = 1;
  RecordingCanvas canvas(800, 600);
  const int height = StructTableHeight(*bar.model, bar.vectors.data(), 0);
  DrawStructureTable(*bar.model, bar.vectors.data(), 0, height, canvas, 0);
  std::string texts;
  for (const std::string& t : CallsStarting(canvas, "TextOut")) {
    const auto q = t.find('"');
    texts += t.substr(q + 1, t.size() - q - 3) + "|";
  }
  EXPECT_NE(texts.find("m=4|"), std::string::npos) << texts;
  EXPECT_NE(texts.find("(1,2,3,4)|"), std::string::npos) << texts;
  EXPECT_NE(texts.find("PL4(|"), std::string::npos) << texts;
  EXPECT_NE(texts.find("v=1|"), std::string::npos) << texts;
  // The box: 150 x 90 after the 60 px incoming arrow, at the top of the table.
  const int top = 600 - height + 3;
  EXPECT_TRUE(HasLine(canvas, 65, top, 215, top)) << ::testing::PrintToString(Strokes(canvas));
}

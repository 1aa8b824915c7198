// The loads and reactions plan's pass on the example four-bar with a weight on its coupler,
// drawn on a recording canvas: the plan mode that the hodograph settings choose, and a
// playback frame, which draws the position as the run solved it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/dynamics.h"
#include "engine/reactions.h"
#include "engine/solve_context.h"
#include "engine/solve_position.h"
#include "model/model_document.h"
#include "model/model_folder.h"
#include "model/series.h"
#include "model/units.h"
#include "plan/calc/plan_pass.h"
#include "plan/calc/shared_plan_state.h"
#include "plan/calc/symbols.h"
#include "platform/lines_canvas.h"
#include "platform/recording_canvas.h"
#include "tests/plan/plan_fixture.h"
#include "tests/support/cylinder_from_rod.h"
#include "tests/support/model_state.h"
#include "tests/support/recording_calls.h"
#include "tests/support/stephenson_six_bar.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// The reactions' colour, which no other drawing of the plan uses (recorded as
// "Pen.Color=123456").
constexpr Color kReactionColor = 0x123456;
constexpr int kWidth = 800, kHeight = 600;

// The example four-bar opened from a copy, with the program folder in the same temporary
// folder while the object lives.
struct LoadsPlan {
  velt_test::TempFolder temp{"velt_loads_pass"};
  std::optional<std::string> home;  // VELT_HOME before
  velt_test::RecordingUi ui;
  std::unique_ptr<ModelDocument> doc;
  PlanWindowState window;

  // The example, made another model by `make` when given (which may save it and open it again).
  explicit LoadsPlan(const std::function<bool(ModelDocument&, std::string*)>& make = nullptr) {
    if (const char* before = std::getenv("VELT_HOME")) home = before;
    ::setenv("VELT_HOME", (temp.path() / "home").c_str(), 1);
    doc = velt_test::NewDocument(&ui);
    const fs::path copy = temp.path() / "four_bar";
    fs::copy(fs::path(VELT_SOURCE_DIR) / "examples" / "four_bar", copy, fs::copy_options::recursive);
    std::string error;
    EXPECT_TRUE(velt_test::OpenModel(*doc, copy.string(), &error)) << error;
    Mass mass = doc->VectorTable()[2].MassProps;
    mass.CentreCount = 1;
    mass.Masses[0] = 2.0;
    mass.Radius[0] = 0.1;
    doc->VectorTable()[2].MassProps = mass;
    if (make) {
      EXPECT_TRUE(make(*doc, &error)) << error;
    }
    ModelConfig& c = doc->Config;
    c.CfgShowReactions = 1;
    c.CfgShowGravity = c.CfgShowForces = c.CfgShowMoments = 0;
    c.CfgColorReactions = static_cast<int32_t>(kReactionColor);
    c.CfgHodographVector = 0;  // every vector
    c.CfgHodographHinge = 0;   // at its start
    PLAN_POL& p = doc->Model.PlanOptions;
    p.NumberVectors = 1;
    p.OverlayMode = p.PositionsMode = p.VectorsMode = 0;
    p.ScaleMode = p.MouseMode = 0;
    window.DrawnPosition = -1;
  }
  ~LoadsPlan() {
    doc.reset();
    if (home)
      ::setenv("VELT_HOME", home->c_str(), 1);
    else
      ::unsetenv("VELT_HOME");
  }
  LoadsPlan(const LoadsPlan&) = delete;
  LoadsPlan& operator=(const LoadsPlan&) = delete;

  void Draw(RecordingCanvas& canvas, int mode) {
    PlanPassInput input;
    input.doc = doc.get();
    input.state = &SharedPlanState(*doc);
    input.sources = PlanSourcesFrom(*doc);
    input.kind = PlanWindowKind::Loads;
    LoadsPanelDraw(window, canvas, canvas.Width(), canvas.Height(), input, mode);
  }
};

// A reaction arrow as drawn: where it starts and the value label after its pair.
struct Arrow {
  bool started = false;
  CanvasPoint start;
  std::string pair, value;
};

// The reaction arrows of a drawing, by their colour: the first stroke after the pen takes
// the reactions' colour starts the arrow; its labels are "R", the pair and the value.
std::vector<Arrow> Arrows(const RecordingCanvas& canvas) {
  std::vector<Arrow> arrows;
  bool reaction = false;
  int texts = 0;
  for (const std::string& call : canvas.Calls()) {
    if (velt_test::StartsWith(call, "Pen.Color=")) {
      reaction = call == "Pen.Color=123456";
      if (reaction) arrows.push_back({}), texts = 0;
      continue;
    }
    if (!reaction) continue;
    Arrow& a = arrows.back();
    int x = 0, y = 0;
    if (!a.started && std::sscanf(call.c_str(), "MoveTo(%d,%d)", &x, &y) == 2) a.started = true, a.start = {x, y};
    char text[64] = {};
    if (std::sscanf(call.c_str(), "TextOut(%d,%d,\"%63[^\"]", &x, &y, text) == 3) {
      if (texts == 1) a.pair = text;
      if (texts == 2) a.value = text;
      ++texts;
    }
  }
  return arrows;
}

// The vector designations of the mechanism ("r" with the vector's number) drawn.
int VectorDesignations(const RecordingCanvas& canvas) {
  int n = 0;
  for (const std::string& call : canvas.Calls()) n += call.size() > 6 && call.ends_with(",\"r\")");
  return n;
}

// The screen points of the four-bar's joints A, B, C, D at the solved position: each vector
// starts where the one before it ends, from the contour's start, in the fitted view.
std::vector<std::pair<int, int>> Joints(const ModelDocument& doc) {
  const MODEL& m = doc.Model;
  const PLAN_POL& p = m.PlanOptions;
  const CONTUR& c = m.Contours[m.ContourOrder[0]];
  double x = c.Start[0], y = c.Start[1];
  std::vector<std::pair<int, int>> joints;
  for (int k = 0; k < c.VectorCount; ++k) {
    joints.emplace_back(static_cast<int>(std::lround(p.ViewOrigin[0] + p.Scale * x)),
                        static_cast<int>(std::lround(p.ViewOrigin[1] - p.Scale * y)));
    const Vector& v = doc.VectorTable()[c.Vectors[k]];
    x += v.Value[0] * std::cos(v.Value[1]);
    y += v.Value[0] * std::sin(v.Value[1]);
  }
  return joints;
}

}  // namespace

// The hodograph settings choose what the plan shows: with the hodograph off the mechanism
// with its reactions at their hinges, labelled with their pair and "=" value (mode 2); with it
// on and in motion the mechanism with the reactions at their hinges labelled with the
// position, "(0)=" (22); on and not in motion the reactions alone, every arrow from the
// hodograph's pole, the view's origin (21).
TEST(LoadsPlanPass, TheHodographSettingsChooseThePlanMode) {
  struct Case {
    int hodograph, inMotion;
    bool mechanism;      // the mechanism drawn, the arrows at the hinges
    const char* prefix;  // of the value labels
  } cases[] = {{0, 0, true, "="}, {0, 1, true, "="}, {1, 1, true, "(0)="}, {1, 0, false, "(0)="}};
  LoadsPlan plan;
  for (const Case& c : cases) {
    SCOPED_TRACE("hodograph " + std::to_string(c.hodograph) + ", in motion " + std::to_string(c.inMotion));
    plan.doc->Config.CfgShowHodograph = c.hodograph;
    plan.doc->Config.CfgHodographInMotion = c.inMotion;
    RecordingCanvas canvas(kWidth, kHeight);
    plan.Draw(canvas, 0);
    const PLAN_POL& p = plan.doc->Model.PlanOptions;
    const CanvasPoint pole{static_cast<int>(std::lround(p.ViewOrigin[0])),
                           static_cast<int>(std::lround(p.ViewOrigin[1]))};
    EXPECT_EQ(VectorDesignations(canvas), c.mechanism ? 4 : 0);
    const std::vector<Arrow> arrows = Arrows(canvas);
    ASSERT_EQ(arrows.size(), 4u);
    const std::vector<std::pair<int, int>> joints = Joints(*plan.doc);
    // The text report's names: the neighbour first, the vector's own number last.
    const char* pairs[4] = {"4-1", "1-2", "2-3", "3-4"};
    for (int k = 0; k < 4; ++k) {
      const Arrow& a = arrows[static_cast<std::size_t>(k)];
      EXPECT_EQ(a.pair, pairs[k]);
      EXPECT_TRUE(a.value.starts_with(c.prefix) && a.value.size() > std::string(c.prefix).size() &&
                  std::isdigit(static_cast<unsigned char>(a.value[std::string(c.prefix).size()])))
          << a.value;
      const std::pair<int, int> from =
          c.mechanism ? joints[static_cast<std::size_t>(k)] : std::pair<int, int>{pole.x, pole.y};
      EXPECT_NEAR(a.start.x, from.first, 1) << pairs[k];
      EXPECT_NEAR(a.start.y, from.second, 1) << pairs[k];
    }
  }
}

// A cylinder written from its rod: the rod 2 and the barrel's vector 3 are one link and meet
// at G at no joint. The loads plan draws no reaction arrow there (a force inside the link), and
// draws those of the pins and of the pin in the slot at the barrel's pivot, at both hinges.
TEST(LoadsPlanPass, TwoVectorsOfOneLinkMeetingAtNoJointHaveNoArrowThere) {
  LoadsPlan plan([](ModelDocument& d, std::string* e) { return velt_test::MakeCylinderFromTheRod(d, e); });
  plan.doc->Config.CfgHodographHinge = 2;
  RecordingCanvas canvas(kWidth, kHeight);
  plan.Draw(canvas, 0);
  std::vector<std::string> pairs;
  for (const Arrow& a : Arrows(canvas)) pairs.push_back(a.pair);
  std::sort(pairs.begin(), pairs.end());
  EXPECT_EQ(pairs, (std::vector<std::string>{"1-2", "1-4", "2-1", "3-4", "4-1", "4-3"}));
}

// A playback frame draws the position the run window has just solved as it was solved: the
// series of the crank's argument changed after the run solved position 9 leaves the frame's
// mechanism where the run put it (a solve would move it); its loads and reactions are
// computed afresh for that state, in place of the values the table held.
TEST(LoadsPlanPass, APlaybackFrameIsNotSolvedAgainButItsReactionsAreComputed) {
  LoadsPlan plan;
  ModelDocument& doc = *plan.doc;
  MODEL& m = doc.Model;
  RecordingCanvas prepared(kWidth, kHeight);
  plan.Draw(prepared, 0);  // the picture prepared, the cycle's tracks written

  // The run window's step: position 9 made current and solved.
  const int position = 9;
  m.CurrentPosition = position;
  {
    SolveContext run(doc);
    ASSERT_TRUE(SolvePosition(run, m, doc.VectorTable()));
  }
  const std::vector<Vector> solved(doc.VectorTable(), doc.VectorTable() + kVectorTableSize);
  // The reduced loads and the reactions of that state; then the table as the run left it, its
  // reactions set to a value no computation gives.
  {
    SolveContext loads(doc);
    ComputeReducedLoads(loads, m.Loads, m.Tip_Mod, position, m.ContourCount, m.ContourOrder, m.Contours, m.Units,
                        doc.VectorTable());
    ComputeReactions(loads, m.Loads, m.Tip_Mod, position, m.ContourCount, m.ContourOrder, m.Contours, m.Units,
                     doc.VectorTable());
  }
  double want[5] = {};
  for (int v = 1; v <= 4; ++v) want[v] = doc.VectorTable()[v].LoadMag[0];
  const double reduced[3] = {m.Loads.ReducedSum1, m.Loads.ReducedSum2, m.Loads.ReducedSum3};
  std::copy(solved.begin(), solved.end(), doc.VectorTable());
  for (int v = 1; v <= 4; ++v) doc.VectorTable()[v].LoadMag[0] = doc.VectorTable()[v].LoadMag[1] = 777;
  m.Loads.ReducedSum1 = m.Loads.ReducedSum2 = m.Loads.ReducedSum3 = 777;
  ASSERT_GT(std::fabs(want[2]), 1.0);  // the weight reaches the coupler's hinges

  // The crank's argument at position 9 moved by half a radian in its series.
  ASSERT_GE(m.ArgCount, 1);
  Arg& crank = m.Args[0];
  ASSERT_TRUE(ArgRecOpen(doc.Series(), crank, SeriesReadWrite));
  ASSERT_TRUE(ArgRecRead(doc.Series(), crank, position));
  crank.Curve.CurY += 0.5;
  ASSERT_TRUE(ArgRecWrite(doc.Series(), crank, SeriesOpPut, position, m.PositionCount));

  RecordingCanvas frame(kWidth, kHeight);
  plan.Draw(frame, 1);
  EXPECT_EQ(m.CurrentPosition, position);
  for (int v = 1; v <= 4; ++v) {
    for (int k = 0; k < 3; ++k)
      EXPECT_EQ(+doc.VectorTable()[v].Value[k], +solved[static_cast<std::size_t>(v)].Value[k]) << v << " " << k;
    EXPECT_NEAR(+doc.VectorTable()[v].LoadMag[0], want[v], 1e-9 * std::fabs(want[v])) << v;
  }
  EXPECT_NEAR(+m.Loads.ReducedSum1, reduced[0], 1e-9 * std::fabs(reduced[0]));
  EXPECT_NEAR(+m.Loads.ReducedSum2, reduced[1], 1e-9 * std::fabs(reduced[1]));
  EXPECT_NEAR(+m.Loads.ReducedSum3, reduced[2], 1e-9 * std::fabs(reduced[2]));
  // The labels show those reactions, in the model's force unit.
  const std::vector<Arrow> arrows = Arrows(frame);
  ASSERT_EQ(arrows.size(), 4u);
  for (int v = 1; v <= 4; ++v)
    EXPECT_EQ(arrows[static_cast<std::size_t>(v - 1)].value,
              "=" + FormatByQuantity(m.Units, 6, want[v] * ForceUnitFactor(m.Units)))
        << v;

  // A solve of the position now would have moved the mechanism.
  SolveContext again(doc);
  ASSERT_TRUE(SolvePosition(again, m, doc.VectorTable()));
  bool moved = false;
  for (int v = 1; v <= 4; ++v)
    moved = moved || std::fabs(doc.VectorTable()[v].Value[1] - solved[static_cast<std::size_t>(v)].Value[1]) > 0.1;
  EXPECT_TRUE(moved);
}

// The loads of a model of two contours, with every link weighted and the labels on: at every
// position the run window steps to, at the size the window opens with and at a large one,
// every reaction and every weight has its label, and every label lies whole within the drawing
// rectangle, clear of every other and of the scale bar's text (which reaches over the
// rectangle's lower edge).
TEST(LoadsPlanPass, EveryLabelStaysWholeAndApartAtEveryPosition) {
  const CanvasPoint sizes[] = {{640, 740}, {1700, 950}};
  for (const CanvasPoint size : sizes) {
    SCOPED_TRACE(std::to_string(size.x) + " x " + std::to_string(size.y));
    LoadsPlan plan;
    ModelDocument& doc = *plan.doc;
    MODEL& m = doc.Model;
    plan_test::HangDyadOnTheCrank(doc);
    doc.Config.CfgShowGravity = 1;
    RecordingCanvas prepared(size.x, size.y);
    plan.Draw(prepared, 0);
    const int* rect = m.PlanOptions.DrawRect;
    SolveContext run(doc);
    for (int p = 0; p < m.PositionCount; ++p) {
      m.CurrentPosition = p;
      ASSERT_TRUE(SolvePosition(run, m, doc.VectorTable())) << p;
      RecordingCanvas frame(size.x, size.y);
      plan.Draw(frame, 1);
      const std::vector<velt_test::TextBox> labels = velt_test::TextBoxes(frame);
      int reactions = 0, weights = 0;
      for (std::size_t i = 0; i < labels.size(); ++i) {
        const CanvasRect& a = labels[i].box;
        reactions += labels[i].text == "R";
        weights += labels[i].text == "G";
        if (labels[i].text != plan.window.ScaleBarText) {
          EXPECT_TRUE(a.left >= rect[0] && a.right <= rect[1] && a.top >= rect[2] && a.bottom <= rect[3])
              << "position " << p << ": \"" << labels[i].text << "\" at " << a.left << ", " << a.top;
        }
        for (std::size_t j = 0; j < i; ++j) {
          const CanvasRect& b = labels[j].box;
          EXPECT_FALSE(a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom)
              << "position " << p << ": \"" << labels[i].text << "\" over \"" << labels[j].text << "\"";
        }
      }
      // Each vector's at its start, and the pin at the crank's pivot, where the arm fixed to the
      // crank meets it, named by its two shares.
      EXPECT_EQ(reactions, 8 + 2) << "position " << p;
      EXPECT_EQ(weights, 7) << "position " << p;  // six links and the whole
    }
  }
}

// The lines a recording canvas was drawn with, in any colour but white (the lines, outlines and
// arcs of the drawing, as a canvas that keeps lines takes them).
std::vector<CanvasSegment> DrawnLines(const RecordingCanvas& recorded, int width, int height) {
  RecordingCanvas metrics(width, height);
  LinesCanvas lines(metrics, kColorWhite, width, height);
  for (const std::string& call : recorded.Calls()) {
    int v[8] = {};
    unsigned color = 0;
    if (std::sscanf(call.c_str(), "Pen.Color=%x", &color) == 1)
      lines.SetPenColor(static_cast<Color>(color));
    else if (std::sscanf(call.c_str(), "MoveTo(%d,%d)", &v[0], &v[1]) == 2)
      lines.MoveTo(v[0], v[1]);
    else if (std::sscanf(call.c_str(), "LineTo(%d,%d)", &v[0], &v[1]) == 2)
      lines.LineTo(v[0], v[1]);
    else if (std::sscanf(call.c_str(), "Rectangle(%d,%d,%d,%d)", &v[0], &v[1], &v[2], &v[3]) == 4)
      lines.Rectangle(v[0], v[1], v[2], v[3]);
    else if (std::sscanf(call.c_str(), "Ellipse(%d,%d,%d,%d)", &v[0], &v[1], &v[2], &v[3]) == 4)
      lines.Ellipse(v[0], v[1], v[2], v[3]);
    else if (std::sscanf(call.c_str(), "Arc(%d,%d,%d,%d,%d,%d,%d,%d)", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6],
                         &v[7]) == 8)
      lines.Arc(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
    else if (velt_test::StartsWith(call, "Polygon(")) {
      std::vector<CanvasPoint> points;
      const char* at = call.c_str() + 8;
      int x = 0, y = 0, n = 0;
      while (std::sscanf(at, "%d,%d%n", &x, &y, &n) == 2) {
        points.push_back({x, y});
        at += n;
        while (*at == ',' || *at == ' ' || *at == ';') ++at;
      }
      lines.Polygon(points);
    }
  }
  return lines.Segments();
}

// The loads plan's labels keep clear of the lines of the drawing, of those drawn after them
// too: at every position of the two-contour model, no reaction's or weight's label lies on an
// arrow, a vector, an arc or a marker.
TEST(LoadsPlanPass, LabelsKeepClearOfEveryLine) {
  LoadsPlan plan;
  ModelDocument& doc = *plan.doc;
  MODEL& m = doc.Model;
  plan_test::HangDyadOnTheCrank(doc);
  doc.Config.CfgShowGravity = 1;
  const CanvasPoint size{1000, 800};
  RecordingCanvas prepared(size.x, size.y);
  plan.Draw(prepared, 0);
  SolveContext run(doc);
  int crossings = 0, labels = 0;
  for (int p = 0; p < m.PositionCount; ++p) {
    m.CurrentPosition = p;
    ASSERT_TRUE(SolvePosition(run, m, doc.VectorTable())) << p;
    RecordingCanvas frame(size.x, size.y);
    plan.Draw(frame, 1);
    const std::vector<CanvasSegment> lines = DrawnLines(frame, size.x, size.y);
    // The loads' labels: the texts written in the reactions' and the weights' colours.
    std::vector<velt_test::TextBox> loadLabels;
    unsigned font = 0;
    const std::vector<velt_test::TextBox> texts = velt_test::TextBoxes(frame);
    std::size_t next = 0;
    for (const std::string& call : frame.Calls()) {
      if (std::sscanf(call.c_str(), "Font.Color=%x", &font) == 1) continue;
      if (!velt_test::StartsWith(call, "TextOut(")) continue;
      if (next < texts.size() && (font == kReactionColor || font == (unsigned(doc.Config.CfgColorGravity) & 0xFFFFFFu)))
        loadLabels.push_back(texts[next]);
      ++next;
    }
    for (const velt_test::TextBox& label : loadLabels) {
      ++labels;
      for (const CanvasSegment& line : lines)
        if (SegmentCrosses(line, label.box, 0)) {
          ++crossings;
          ADD_FAILURE() << "position " << p << ": \"" << label.text << "\" at " << label.box.left << ", "
                        << label.box.top << " on the line " << line.from.x << "," << line.from.y << " - " << line.to.x
                        << "," << line.to.y;
          break;
        }
    }
  }
  EXPECT_GT(labels, 100);
  EXPECT_EQ(crossings, 0);
}

// The ends of every vector on the screen at the solved position, in the drawn view: each
// contour from its start (fixed, or the end of its start vector), each vector from where the one
// before it ends. Planar models.
std::vector<std::pair<CanvasPoint, CanvasPoint>> VectorEnds(const ModelDocument& doc) {
  const MODEL& m = doc.Model;
  const PLAN_POL& p = m.PlanOptions;
  std::vector<std::pair<double, double>> start(kVectorTableSize), end(kVectorTableSize);
  std::vector<std::pair<CanvasPoint, CanvasPoint>> ends(kVectorTableSize);
  const auto screen = [&](std::pair<double, double> q) {
    return CanvasPoint{static_cast<int>(std::lround(p.ViewOrigin[0] + p.Scale * q.first)),
                       static_cast<int>(std::lround(p.ViewOrigin[1] - p.Scale * q.second))};
  };
  for (int j = 0; j < m.ContourCount; ++j) {
    const CONTUR& c = m.Contours[m.ContourOrder[j]];
    std::pair<double, double> at{+c.Start[0], +c.Start[1]};
    if (c.StartMode != 0) at = {at.first + end[c.StartVector].first, at.second + end[c.StartVector].second};
    for (int k = 0; k < c.VectorCount; ++k) {
      const int v = c.Vectors[k];
      const Vector& vec = doc.VectorTable()[v];
      start[v] = at;
      at = {at.first + vec.Value[0] * std::cos(vec.Value[1]), at.second + vec.Value[0] * std::sin(vec.Value[1])};
      end[v] = at;
      ends[v] = {screen(start[v]), screen(end[v])};
    }
  }
  return ends;
}

// The joint of a reaction named "a-b" (the first pair of a pin's label): the end of vector a
// that is an end of vector b too.
CanvasPoint JointOf(const std::string& pairs, const std::vector<std::pair<CanvasPoint, CanvasPoint>>& ends) {
  int a = 0, b = 0;
  EXPECT_EQ(std::sscanf(pairs.c_str(), "%d-%d", &a, &b), 2) << pairs;
  CanvasPoint best{};
  long long nearest = -1;
  for (const CanvasPoint p : {ends[a].first, ends[a].second})
    for (const CanvasPoint q : {ends[b].first, ends[b].second}) {
      const long long d = 1LL * (p.x - q.x) * (p.x - q.x) + 1LL * (p.y - q.y) * (p.y - q.y);
      if (nearest < 0 || d < nearest) nearest = d, best = p;
    }
  return best;
}

// The loads plan's reaction labels stand at their pins, not at their arrows' tips: at every
// fourth position of the example four-bar with a weight on its coupler and of the Stephenson
// six-bar, at the size the window opens with and with the view moved aside by a third of a
// metre (the mechanism against the picture's right edge), each reaction's label lies whole
// within the drawing rectangle, on no line of the drawing (vectors, arrows, curves) and over no
// other text, in its own joint's neighbourhood and nearer it than any other joint. Where the
// six-bar's coupler pin, with the crank's pivot close by, has three labels and three arrows at
// the picture's edge, or five labels and four arrows with the reactions at both ends, a label
// finds its clear place farther off, still within kLabelFarthestHeights.
TEST(LoadsPlanPass, ReactionLabelsStandAtTheirPins) {
  struct Case {
    const char* name;
    std::function<bool(ModelDocument&, std::string*)> make;
    int hinges;    // 0 the vectors' starts, 2 both ends
    double moved;  // the view's centre moved by, m
    int reach;     // in heights of the label
    bool nearer;   // nearer its joint than any other
  };
  const auto stephenson = [](ModelDocument& d, std::string* e) {
    return velt_test::MakeStephensonSixBar(d, velt_test::StephensonListing::FromThePivot, e);
  };
  // The second loop written O2 -> O6 -> D -> C -> A -> O2: the crank and the coupler each of two
  // vectors, whose shares and pins crowd A.
  const auto backwards = [](ModelDocument& d, std::string* e) {
    return velt_test::MakeStephensonSixBar(d, velt_test::StephensonListing::Backwards, e);
  };
  const int near = velt_test::kNeighbourhoodHeights, farthest = kLabelFarthestHeights;
  const Case cases[] = {{"four-bar, starts", nullptr, 0, 0, near, true},
                        {"four-bar, starts, the view moved", nullptr, 0, -0.33, near, true},
                        {"four-bar, both ends", nullptr, 2, 0, near, true},
                        {"four-bar, both ends, the view moved", nullptr, 2, -0.33, near, true},
                        {"Stephenson six-bar, starts", stephenson, 0, 0, near, true},
                        {"Stephenson six-bar, starts, the view moved", stephenson, 0, -0.33, farthest, false},
                        {"Stephenson six-bar, both ends", stephenson, 2, 0, farthest, false},
                        {"Stephenson six-bar, both ends, the view moved", stephenson, 2, -0.33, farthest, false},
                        {"Stephenson six-bar written backwards, both ends", backwards, 2, 0, farthest, false}};
  const CanvasPoint size{640, 740};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoadsPlan plan(c.make);
    ModelDocument& doc = *plan.doc;
    MODEL& m = doc.Model;
    doc.Config.CfgHodographHinge = c.hinges;
    RecordingCanvas prepared(size.x, size.y);
    plan.Draw(prepared, 0);
    PLAN_POL& view = m.PlanOptions;
    view.ViewOrigin[0] -= c.moved * view.Scale;
    const int* rect = view.DrawRect;
    SolveContext run(doc);
    int labels = 0;
    for (int p = 0; p < m.PositionCount; p += 4) {
      m.CurrentPosition = p;
      ASSERT_TRUE(SolvePosition(run, m, doc.VectorTable())) << p;
      RecordingCanvas frame(size.x, size.y);
      plan.Draw(frame, 1);
      const std::vector<CanvasSegment> lines = DrawnLines(frame, size.x, size.y);
      const std::vector<velt_test::TextBox> texts = velt_test::TextBoxes(frame);
      const std::vector<std::pair<CanvasPoint, CanvasPoint>> ends = VectorEnds(doc);
      const std::vector<velt_test::ReactionLabel> reactions = velt_test::ReactionLabels(frame);
      for (const velt_test::ReactionLabel& r : reactions) {
        ++labels;
        const CanvasRect& b = r.box;
        const std::string name = "position " + std::to_string(p) + ": R" + r.pairs + " at " + std::to_string(b.left) +
                                 ", " + std::to_string(b.top);
        const CanvasPoint joint = JointOf(r.pairs, ends);
        EXPECT_LE(velt_test::GapTo(joint, b), c.reach * b.Height())
            << name << ", its joint at " << joint.x << ", " << joint.y;
        // Nearer its own joint than any other, as the eye pairs them.
        for (const auto& [from, to] : ends)
          for (const CanvasPoint other : {from, to})
            EXPECT_TRUE(!c.nearer || std::max(std::abs(other.x - joint.x), std::abs(other.y - joint.y)) <= 2 ||
                        velt_test::GapTo(joint, b) < velt_test::GapTo(other, b))
                << name << ", nearer the joint at " << other.x << ", " << other.y;
        EXPECT_TRUE(b.left >= rect[0] && b.right <= rect[1] && b.top >= rect[2] && b.bottom <= rect[3]) << name;
        for (const CanvasSegment& line : lines)
          EXPECT_FALSE(SegmentCrosses(line, b, 0))
              << name << " on the line " << line.from.x << "," << line.from.y << " - " << line.to.x << "," << line.to.y;
        // Over no text but its own.
        for (const velt_test::TextBox& t : texts) {
          const bool own =
              t.box.left >= b.left && t.box.right <= b.right && t.box.top >= b.top && t.box.bottom <= b.bottom;
          EXPECT_TRUE(own || !velt_test::Overlap(t.box, b)) << name << " over \"" << t.text << "\"";
        }
      }
    }
    EXPECT_GT(labels, 10) << "labels checked";
  }
}

// The positions a drawing shows with "selective" positions chosen: those selected (photo lays
// them over one another), whatever position the model stands at; a selection that holds no
// position of the cycle draws no mechanism and says so below the drawing, in the interface's
// language. The model's position stays.
TEST(LoadsPlanPass, SelectedPositionsAreDrawnWhereverTheModelStands) {
  struct Case {
    const char* name;
    int overlay;
    std::vector<int> selected;
    std::vector<int> labelled;  // positions written in the total weight's label
    bool note;
  };
  const Case cases[] = {
      {"photo, one position", 0, {15}, {15}, false},
      {"movie, one position", 1, {15}, {15}, false},
      {"photo, two positions", 0, {12, 20}, {12, 20}, false},
      {"photo, the model's own and another", 0, {3, 20}, {3, 20}, false},
      {"a position past the cycle's", 0, {60}, {}, true},
  };
  LoadsPlan plan;
  MODEL& m = plan.doc->Model;
  PLAN_POL& p = m.PlanOptions;
  plan.doc->Config.CfgShowGravity = 1;
  for (const Case& c : cases) {
    for (int language : {0, 1}) {
      SCOPED_TRACE(std::string(c.name) + (language ? ", English" : ", Russian"));
      plan.ui.SetLanguage(language);
      p.OverlayMode = c.overlay;
      p.PositionsMode = 1;
      std::fill(std::begin(p.PositionSelected), std::end(p.PositionSelected), 0);
      for (int k : c.selected) p.PositionSelected[k] = 1;
      m.CurrentPosition = 3;
      plan.window.DrawnPosition = -1;
      RecordingCanvas canvas(kWidth, kHeight);
      plan.Draw(canvas, 0);
      std::vector<int> labelled;
      bool note = false;
      for (const velt_test::TextBox& t : velt_test::TextBoxes(canvas)) {
        int k = -1;
        if (std::sscanf(t.text.c_str(), "(%d)=", &k) == 1) labelled.push_back(k);
        note =
            note || t.text.starts_with(language ? "None of the selected positions is among the cycle's positions 0-36"
                                                : "Ни одно из выбранных положений не входит в положения 0-36");
      }
      EXPECT_EQ(labelled, c.labelled);
      EXPECT_EQ(note, c.note);
      EXPECT_EQ(m.CurrentPosition, 3);
    }
  }
}

namespace {

// The pictures that place labels, each drawn as its window draws it.
enum class Picture { Editor, Plans, Structure, Loads };

// A picture of a size, its view as fitted or moved across by a share of its width (as typing
// another centre moves it), with the mechanism partly beyond the edge.
struct PlacementCase {
  const char* name;
  Picture picture;
  int width, height;
  double moved;
};

const PlacementCase kPlacementCases[] = {
    {"editor", Picture::Editor, 560, 440, 0},
    {"editor moved left", Picture::Editor, 560, 440, -0.4},
    {"editor moved right", Picture::Editor, 560, 440, 0.35},
    {"plans", Picture::Plans, 640, 740, 0},
    {"plans moved left", Picture::Plans, 640, 740, -0.4},
    {"plans small", Picture::Plans, 360, 300, 0},
    {"structure", Picture::Structure, 640, 740, 0},
    {"structure moved left", Picture::Structure, 640, 740, -0.4},
    {"loads", Picture::Loads, 640, 740, 0},
    {"loads moved left", Picture::Loads, 640, 740, -0.4},
};

// What a picture drew: the texts and lines on its figure, the boxes of its labels as they were
// placed, and its drawing rectangle.
struct DrawnPicture {
  std::vector<velt_test::TextBox> texts;
  std::vector<CanvasSegment> lines;
  std::vector<CanvasRect> labels;
  CanvasRect rect;
};

// The pictures of a plan window on recording canvases; the figure is the one to read.
struct RecordedPictures {
  explicit RecordedPictures(int w, int h)
      : visible(w, h), mask(w, h), figure(w, h), trackMask(w, h), trackFigure(w, h), scratch(w, h), background(w, h) {
    pictures = {&visible,    &mask, &figure, &trackMask,     &trackFigure, &scratch,
                &background, w,     h,       [](Canvas&) {}, nullptr,      nullptr};
  }
  RecordingCanvas visible, mask, figure, trackMask, trackFigure, scratch, background;
  PlanPictures pictures;
};

DrawnPicture DrawPicture(LoadsPlan& plan, const PlacementCase& c) {
  ModelDocument& doc = *plan.doc;
  MODEL& m = doc.Model;
  PLAN_POL& p = m.PlanOptions;
  PlanDrawState& state = SharedPlanState(doc);
  const int W = c.width, H = c.height;
  PlanPassInput input;
  input.doc = &doc;
  input.state = &state;
  input.sources = PlanSourcesFrom(doc);
  // The trajectories of the ends of both contours' vectors, on their own layer.
  static const int32_t kTracked[] = {1, 2, 3, 5, 6, 7};
  input.sources.trackVectors = kTracked;
  input.sources.trackVectorCount = static_cast<int>(std::size(kTracked));
  input.kind = c.picture == Picture::Structure ? PlanWindowKind::Structure : PlanWindowKind::Positions;
  // The view fitted as the window fits it when it opens; then moved where the case asks.
  const auto moveView = [&] { p.ViewOrigin[0] += c.moved * W; };
  RecordingCanvas canvas(W, H);
  if (c.picture == Picture::Loads) {
    input.kind = PlanWindowKind::Loads;
    RecordingCanvas fitted(W, H);
    plan.Draw(fitted, 0);
    moveView();
    plan.window.DrawnPosition = 0;  // no refit
    plan.Draw(canvas, 0);
    return {velt_test::TextBoxes(canvas), DrawnLines(canvas, W, H), state.Labels.PlacedLabels(),
            RectOfClip(p.DrawRect)};
  }
  PlanWindowState window;
  window.DrawnPosition = -1;
  {
    RecordedPictures fit(W, H);
    PlanPanelDraw(window, fit.pictures, input, c.picture == Picture::Structure ? 4 : 0);
  }
  moveView();
  if (c.picture == Picture::Editor) {
    // As the model editor draws its picture: every vector numbered, on one canvas.
    p.DrawRect[0] = 15, p.DrawRect[1] = W - 15, p.DrawRect[2] = 15, p.DrawRect[3] = H - 15;
    p.PositionsMode = 0, p.OverlayMode = 1, p.NumberVectors = 1, p.ScaleMode = 0, p.ColourByPosition = 1;
    SolveContext run(doc);
    EXPECT_TRUE(SolvePosition(run, m, doc.VectorTable()));
    const PlanSettings settings = PlanSettingsFrom(doc.Config, 0);
    DrawPlanIfSelected(m, {kPlanKinematic, 1, 2}, canvas, canvas, settings, PlanSourcesFrom(doc), state);
    return {velt_test::TextBoxes(canvas), DrawnLines(canvas, W, H), state.Labels.PlacedLabels(),
            RectOfClip(p.DrawRect)};
  }
  window.DrawnPosition = -1;
  window.KeepOrigin = true;
  // The whole cycle drawn as the window draws it when it opens, which makes the trajectories'
  // layer; then the position, as a frame draws it over that layer.
  RecordedPictures opened(W, H);
  PlanPanelDraw(window, opened.pictures, input, 4);
  window.DrawnPosition = -1;
  RecordedPictures drawn(W, H);
  PlanPanelDraw(window, drawn.pictures, input, 0);
  // The lines of the figure and those of the trajectories' layer under it.
  std::vector<CanvasSegment> lines = DrawnLines(drawn.figure, W, H);
  const std::vector<CanvasSegment> tracks = DrawnLines(opened.trackFigure, W, H);
  EXPECT_GE(tracks.size(), 36u) << "no trajectories drawn";
  lines.insert(lines.end(), tracks.begin(), tracks.end());
  return {velt_test::TextBoxes(drawn.figure), lines, state.Labels.PlacedLabels(), RectOfClip(p.DrawRect)};
}

bool Within(const CanvasRect& inner, const CanvasRect& outer) {
  return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
         inner.bottom <= outer.bottom;
}

bool Meet(const CanvasRect& a, const CanvasRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

std::string BoxText(const CanvasRect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " - " + std::to_string(r.right) + "," +
         std::to_string(r.bottom);
}

}  // namespace

// Every picture that writes labels, at its size and with its view moved so that the mechanism
// reaches past the edge: the two-contour four-bar with its vectors numbered, its argument, its
// unknowns, a link formula and the loads, the plans and the structure window with the
// trajectories of its vectors' ends. Each label lies whole within the drawing rectangle, on no
// other label and on no line of the drawing, the trajectories' among them (the lines a label
// draws itself, as the bar over "r", lie within its box); every text written within the
// rectangle belongs to a label.
TEST(LabelPlacement, EveryPictureKeepsItsLabelsApartClearOfItsLinesAndWithin) {
  for (const PlacementCase& c : kPlacementCases) {
    SCOPED_TRACE(c.name);
    LoadsPlan plan([](ModelDocument& doc, std::string*) {
      plan_test::HangDyadOnTheCrank(doc);
      return true;
    });
    ModelConfig& config = plan.doc->Config;
    config.CfgShowArguments = config.CfgShowContourFunctions = config.CfgShowVectorLinks = 1;
    config.CfgShowGravity = 1;
    const DrawnPicture drawn = DrawPicture(plan, c);
    ASSERT_GE(drawn.labels.size(), 6u);
    for (std::size_t i = 0; i < drawn.labels.size(); ++i) {
      const CanvasRect& a = drawn.labels[i];
      EXPECT_TRUE(Within(a, drawn.rect)) << "label at " << BoxText(a) << " beyond " << BoxText(drawn.rect);
      for (std::size_t j = 0; j < i; ++j)
        EXPECT_FALSE(Meet(a, drawn.labels[j])) << "labels at " << BoxText(a) << " and " << BoxText(drawn.labels[j]);
    }
    // The texts within the rectangle are the labels'; the others (the strip's, the scale bar's
    // over the rectangle's edge) lie under none.
    for (const velt_test::TextBox& t : drawn.texts) {
      const bool inLabel =
          std::any_of(drawn.labels.begin(), drawn.labels.end(), [&](const CanvasRect& l) { return Within(t.box, l); });
      if (inLabel) continue;
      EXPECT_FALSE(Within(t.box, drawn.rect)) << "\"" << t.text << "\" at " << BoxText(t.box) << " in no label";
      for (const CanvasRect& l : drawn.labels)
        EXPECT_FALSE(Meet(t.box, l)) << "label at " << BoxText(l) << " on \"" << t.text << "\" at " << BoxText(t.box);
    }
    for (const CanvasSegment& s : drawn.lines) {
      const CanvasRect extent{std::min(s.from.x, s.to.x), std::min(s.from.y, s.to.y), std::max(s.from.x, s.to.x) + 1,
                              std::max(s.from.y, s.to.y) + 1};
      // A label's own lines: its arcs reach the edge of its box, a pixel on.
      for (const CanvasRect& l : drawn.labels)
        if (!Within(extent, {l.left - 1, l.top - 1, l.right + 1, l.bottom + 1})) {
          EXPECT_FALSE(SegmentCrosses(s, l, 0)) << "label at " << BoxText(l) << " on the line " << s.from.x << ","
                                                << s.from.y << " - " << s.to.x << "," << s.to.y;
        }
    }
  }
}

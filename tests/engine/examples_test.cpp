// The example model folders of examples/: a four-bar (crank-rocker) and an offset
// crank-slider. The tests open a copy of each folder the way a user does, solve the whole
// cycle and check every unknown against the closed form of the mechanism.
//
// The folders themselves are written by the disabled test at the end of this file, with the
// program's own routines, and then stripped of every file an open makes again:
//   VELT_EXAMPLES_OUT=<parent folder> engine_tests --gtest_also_run_disabled_tests
//       --gtest_filter='*WriteExampleFolders*'
// They were then opened in the program, looked at through its windows (the kinematic editor
// cancelled; the graphs, the points, the energy and the reactions; the plans last) and saved
// by its save command, so that they hold what the program saves after such a look (the
// current position solved, the plans' view, the graphs' ranges): only "%s.vlt" and "%s.vct"
// changed. tests/input/windows/example_viewing_test.cpp checks that a look asks nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/contour_classify.h"
#include "engine/dynamics.h"
#include "engine/engine_state.h"
#include "engine/reactions.h"
#include "engine/solve_context.h"
#include "engine/solve_position.h"
#include "engine_test_support.h"
#include "model/color_table.h"
#include "model/config_ini.h"
#include "model/cp1251.h"
#include "model/model_document.h"
#include "model/model_folder.h"
#include "model/pi.h"
#include "model/series.h"
#include "model/tracks.h"
#include "tests/support/four_bar_closed_form.h"
#include "tests/support/model_state.h"
#include "tests/support/temp_folder.h"
#include "texts/lang_text.h"

namespace fs = std::filesystem;
using enginetest::ExampleFolder;
using enginetest::SeenFromTheEnd;

namespace {

constexpr int kExamplePositions = 37;                      // one crank turn in 36 steps of 10 degrees
constexpr double kExamplePeriod = 1.0;                     // s per crank turn
constexpr double kExampleOmega = kTwoPi / kExamplePeriod;  // rad/s, constant

double TimeAt(int k) { return kExamplePeriod * k / (kExamplePositions - 1); }

// Four-bar: crank O2->A (vector 1), coupler A->B (2), rocker B->O4 (3), frame O4->O2 (4).
// O2 is the origin, O4 lies on the X axis.
constexpr double kFbCrank = 0.1, kFbCoupler = 0.3, kFbRocker = 0.25, kFbFrame = 0.3;

// Crank-slider: crank O->A (1), rod A->B (2), offset B->C down to the X axis (3), slider
// C->O back along the X axis (4): the slider B runs on the line y = offset and its
// position is the length of vector 4.
constexpr double kCsCrank = 0.1, kCsRod = 0.35, kCsOffset = 0.02;

using velt_test::Motion;

// The example four-bar at crank angle th (crank turning at kExampleOmega).
void FourBarMotion(double th, Motion& coupler, Motion& rocker) {
  velt_test::FourBarMotion(kFbCrank, kFbCoupler, kFbRocker, kFbFrame, kExampleOmega, th, coupler, rocker);
}

// Offset crank-slider at crank angle th: a sin th + b sin phi = e, slider position
// x = a cos th + b cos phi with cos phi > 0 (the slider on the +X side of the crank).
void CrankSliderMotion(double th, Motion& rod, Motion& slider) {
  const double a = kCsCrank, b = kCsRod, e = kCsOffset, w = kExampleOmega;
  const double sphi = (e - a * std::sin(th)) / b;
  const double phi = std::asin(sphi), cphi = std::cos(phi);
  const double wphi = -a * w * std::cos(th) / (b * cphi);
  const double ephi = (a * w * w * std::sin(th) + b * wphi * wphi * sphi) / (b * cphi);
  const double x = a * std::cos(th) + b * cphi;
  const double vx = -a * w * std::sin(th) - b * wphi * sphi;
  const double accx = -a * w * w * std::cos(th) - b * ephi * sphi - b * wphi * wphi * cphi;
  rod = {phi, wphi, ephi};
  slider = {x, vx, accx};
}

// The crank-slider with its slider held at x, so that B = (x, offset) is a fixed point the rod
// slides through: the rod is v = B - A, of length |v| and angle atan2(v), with v' = -A' and
// v'' = -A'' (the crank at constant speed).
void HeldSliderMotion(double th, double x, Motion& length, Motion& angle) {
  const double a = kCsCrank, w = kExampleOmega;
  const double vx = x - a * std::cos(th), vy = kCsOffset - a * std::sin(th);
  const double dx = a * w * std::sin(th), dy = -a * w * std::cos(th);
  const double ddx = a * w * w * std::cos(th), ddy = a * w * w * std::sin(th);
  const double r2 = vx * vx + vy * vy, r = std::sqrt(r2);
  const double rd = (vx * dx + vy * dy) / r;
  const double rdd = (dx * dx + dy * dy + vx * ddx + vy * ddy - rd * rd) / r;
  const double ad = (vx * dy - vy * dx) / r2;
  const double add = (vx * ddy - vy * ddx) / r2 - 2 * ad * rd / r;
  length = {r, rd, rdd};
  angle = {std::atan2(vy, vx), ad, add};
}

// |got - want| <= 1e-9 max(|want|, scale); angles compared modulo a whole turn.
void ExpectNear(double got, double want, double scale, const std::string& what, int k) {
  EXPECT_LE(std::fabs(got - want), 1e-9 * std::max(std::fabs(want), scale))
      << what << " at position " << k << ": got " << got << ", want " << want;
}
void ExpectAngle(double got, double want, const std::string& what, int k) {
  EXPECT_LE(std::fabs(std::remainder(got - want, kTwoPi)), 1e-9 * kPi)
      << what << " at position " << k << ": got " << got << ", want " << want;
}

TEST(ExampleClosedForms, RatesAndAccelerationsAgreeWithCentralDifferences) {
  // Guards the hand-derived formulas the example tests rely on.
  const double h = 1e-5;
  for (double t : {0.0, 0.07, 0.31, 0.5, 0.77, 0.93}) {
    Motion m[2], p[2], q[2];
    FourBarMotion(kExampleOmega * t, m[0], m[1]);
    FourBarMotion(kExampleOmega * (t + h), p[0], p[1]);
    FourBarMotion(kExampleOmega * (t - h), q[0], q[1]);
    for (int u = 0; u < 2; ++u) {
      EXPECT_NEAR(std::remainder(p[u].value - q[u].value, kTwoPi) / (2 * h), m[u].rate, 1e-5 * kExampleOmega) << t;
      EXPECT_NEAR((p[u].rate - q[u].rate) / (2 * h), m[u].accel, 1e-5 * kExampleOmega * kExampleOmega) << t;
    }
    using MotionAt = void (*)(double th, Motion& first, Motion& second);
    const MotionAt crankSliders[] = {
        CrankSliderMotion, [](double th, Motion& length, Motion& angle) { HeldSliderMotion(th, 0.45, length, angle); }};
    for (MotionAt motion : crankSliders) {
      motion(kExampleOmega * t, m[0], m[1]);
      motion(kExampleOmega * (t + h), p[0], p[1]);
      motion(kExampleOmega * (t - h), q[0], q[1]);
      for (int u = 0; u < 2; ++u) {
        EXPECT_NEAR((p[u].value - q[u].value) / (2 * h), m[u].rate, 1e-5 * kExampleOmega) << t;
        EXPECT_NEAR((p[u].rate - q[u].rate) / (2 * h), m[u].accel, 1e-5 * kExampleOmega * kExampleOmega) << t;
      }
    }
  }
}

// ---- Scope of a test -------------------------------------------------------------------

using Listing = std::map<std::string, velt_test::FileBytes>;
using velt_test::ReadFolderFiles;

// The files an example keeps: what an open reads and cannot make again (the records, the
// vector table, the power units, the springs, the settings) and the series that hold the
// drive and the time. Everything else an open writes afresh.
std::set<std::string> StoredFiles(const std::string& name) {
  std::set<std::string> files = {name + ".vlt", name + ".dop", name + ".vct", name + ".eie", name + ".a0",
                                 name + ".a1",  name + ".a2",  name + ".twr", "config.ini",  "0.ptt"};
  for (int d = 0; d < kSpringCount; ++d) files.insert("force" + std::to_string(d) + ".spr");
  return files;
}

using velt_test::RecordingUi;

// A temporary folder as VELT_HOME and work area, and a document reporting to a recording
// host; the environment is put back afterwards.
class ProgramScope {
 public:
  ProgramScope() {
    fs::create_directories(Root() / "home");
    if (const char* old = std::getenv("VELT_HOME")) had_home_ = true, old_home_ = old;
    setenv("VELT_HOME", (Root() / "home").c_str(), 1);
  }
  ~ProgramScope() {
    doc_.reset();
    if (had_home_)
      setenv("VELT_HOME", old_home_.c_str(), 1);
    else
      unsetenv("VELT_HOME");
  }
  ProgramScope(const ProgramScope&) = delete;
  ProgramScope& operator=(const ProgramScope&) = delete;

  const fs::path& Root() const { return temp_.path(); }
  RecordingUi& Ui() { return ui_; }
  ModelDocument& Doc() { return *doc_; }
  // A fresh document in place of the one the scope holds.
  void NewDoc() { doc_ = velt_test::NewDocument(&ui_); }

 private:
  velt_test::TempFolder temp_{"velt_examples"};
  bool had_home_ = false;
  std::string old_home_;
  RecordingUi ui_;
  std::unique_ptr<ModelDocument> doc_ = velt_test::NewDocument(&ui_);
};

// Opens a copy of examples/<name> inside `where` into `doc`, as the open command does.
// Returns the copy's path; the test fails when the open or the host reports a failure.
fs::path OpenExampleCopy(ModelDocument& doc, RecordingUi& ui, const fs::path& where, const std::string& name) {
  const fs::path copy = where / name;
  std::error_code ec;
  fs::copy(ExampleFolder(name), copy, fs::copy_options::recursive, ec);
  EXPECT_FALSE(ec) << "copying " << ExampleFolder(name) << ": " << ec.message();
  std::string error;
  EXPECT_TRUE(velt_test::OpenModel(doc, copy.string(), &error)) << error;
  EXPECT_TRUE(ui.messages.empty()) << ui.messages.front();
  EXPECT_EQ(ModelNameOf(doc.Model), name);
  return copy;
}

fs::path OpenExampleCopy(ProgramScope& scope, const std::string& name) {
  return OpenExampleCopy(scope.Doc(), scope.Ui(), scope.Root(), name);
}

// Solves the open model at position k on its own vector table.
void SolveAt(SolveContext& ctx, ModelDocument& doc, int k) {
  doc.Model.CurrentPosition = k;
  ASSERT_TRUE(SolvePosition(ctx, doc.Model, doc.VectorTable())) << "position " << k;
}

// The crank (vector 1) follows the drive: angle omega t, rate omega, no acceleration.
void ExpectCrankDriven(const Vector* table, int k) {
  const Vector& crank = table[1];
  ExpectAngle(crank.Value[1], kExampleOmega * TimeAt(k), "crank angle", k);
  ExpectNear(crank.Rate[1], kExampleOmega, kExampleOmega, "crank rate", k);
  ExpectNear(crank.Accel[1], 0.0, kExampleOmega * kExampleOmega, "crank acceleration", k);
}

// ---- The examples, opened --------------------------------------------------------------

// Opens a copy of the example (one contour over kExamplePositions positions), fills its series as
// playback does before a cycle, and solves each position in turn; `check(k, table)` checks
// the position once its contour is closed and the crank follows its drive.
template <class Check>
void SolveEachPosition(const std::string& name, Check check) {
  ProgramScope scope;
  OpenExampleCopy(scope, name);
  ModelDocument& doc = scope.Doc();
  ASSERT_EQ(doc.Model.PositionCount, kExamplePositions);
  ASSERT_EQ(doc.Model.ContourCount, 1);
  ASSERT_TRUE(FillModelSeries(doc.Series(), doc.Model));
  SolveContext ctx(doc);
  const Vector* table = doc.VectorTable();
  for (int k = 0; k < kExamplePositions; ++k) {
    ASSERT_NO_FATAL_FAILURE(SolveAt(ctx, doc, k));
    ASSERT_EQ(doc.Model.Contours[1].Failure.Broken, 0) << "contour open at position " << k;
    ExpectCrankDriven(table, k);
    check(k, table);
  }
  EXPECT_TRUE(ctx.Problems.Empty()) << ctx.Problems.Summary(1);
}

TEST(ExampleFolders, FourBarCycleMatchesTheCircleIntersection) {
  SolveEachPosition("four_bar", [](int k, const Vector* table) {
    Motion coupler, rocker;
    FourBarMotion(kExampleOmega * TimeAt(k), coupler, rocker);
    ExpectAngle(table[2].Value[1], coupler.value, "coupler angle", k);
    ExpectAngle(table[3].Value[1], rocker.value, "rocker angle", k);
    ExpectNear(table[2].Rate[1], coupler.rate, kExampleOmega, "coupler rate", k);
    ExpectNear(table[3].Rate[1], rocker.rate, kExampleOmega, "rocker rate", k);
    ExpectNear(table[2].Accel[1], coupler.accel, kExampleOmega * kExampleOmega, "coupler acceleration", k);
    ExpectNear(table[3].Accel[1], rocker.accel, kExampleOmega * kExampleOmega, "rocker acceleration", k);
    // The links keep their lengths.
    ExpectNear(table[2].Value[0], kFbCoupler, kFbCoupler, "coupler length", k);
    ExpectNear(table[3].Value[0], kFbRocker, kFbRocker, "rocker length", k);
  });
}

TEST(ExampleFolders, CrankSliderCycleMatchesTheClosedForm) {
  SolveEachPosition("crank_slider", [](int k, const Vector* table) {
    Motion rod, slider;
    CrankSliderMotion(kExampleOmega * TimeAt(k), rod, slider);
    ExpectAngle(table[2].Value[1], rod.value, "rod angle", k);
    ExpectNear(table[4].Value[0], slider.value, kCsCrank, "slider position", k);
    ExpectNear(table[2].Rate[1], rod.rate, kExampleOmega, "rod rate", k);
    ExpectNear(table[4].Rate[0], slider.rate, kCsCrank * kExampleOmega, "slider velocity", k);
    ExpectNear(table[2].Accel[1], rod.accel, kExampleOmega * kExampleOmega, "rod acceleration", k);
    ExpectNear(table[4].Accel[0], slider.accel, kCsCrank * kExampleOmega * kExampleOmega, "slider acceleration", k);
    ExpectNear(table[2].Value[0], kCsRod, kCsRod, "rod length", k);
    ExpectAngle(table[4].Value[1], kPi, "slider direction", k);
  });
}

// The example crank-slider edited so that its slider is held: the contour's unknowns moved
// from the slider's position and the rod's angle (r4, alpha2) to the rod's length and angle
// (r2, alpha2), so vector 4 is a frame vector of the length it was saved with and the rod
// slides through the fixed point B. The vector table the example was saved with holds the
// slider's velocity and acceleration in vector 4's record; they are no longer of anything that
// moves: 0 from the first position on, and the rod's rates those of the closed form.
TEST(ExampleFolders, CrankSliderWithItsSliderHeldKeepsNoRateOfTheSlider) {
  ProgramScope scope;
  OpenExampleCopy(scope, "crank_slider");
  ModelDocument& doc = scope.Doc();
  Vector* table = doc.VectorTable();
  ASSERT_GT(std::fabs(table[4].Rate[0]), 0.01) << "the example's table holds the slider's velocity";
  ASSERT_GT(std::fabs(table[4].Accel[0]), 1.0) << "the example's table holds the slider's acceleration";
  CONTUR& c = doc.Model.Contours[1];
  c.UnknownVector[0] = 2;
  c.UnknownKind[0] = 0;
  c.UnknownVector[1] = 2;
  c.UnknownKind[1] = 1;
  ClassifyContour(c, 0);
  ASSERT_EQ(c.TypeCode, 1);
  const double held = table[4].Value[0];
  ASSERT_TRUE(FillModelSeries(doc.Series(), doc.Model));
  SolveContext ctx(doc);
  for (int k = 0; k < kExamplePositions; ++k) {
    ASSERT_NO_FATAL_FAILURE(SolveAt(ctx, doc, k));
    ASSERT_EQ(c.Failure.Broken, 0) << "contour open at position " << k;
    ExpectCrankDriven(table, k);
    Motion length, angle;
    HeldSliderMotion(kExampleOmega * TimeAt(k), held, length, angle);
    ExpectNear(table[2].Value[0], length.value, kCsRod, "rod length", k);
    ExpectAngle(table[2].Value[1], angle.value, "rod angle", k);
    ExpectNear(table[2].Rate[0], length.rate, kCsCrank * kExampleOmega, "rod length rate", k);
    ExpectNear(table[2].Rate[1], angle.rate, kExampleOmega, "rod rate", k);
    ExpectNear(table[2].Accel[0], length.accel, kCsCrank * kExampleOmega * kExampleOmega, "rod length acceleration", k);
    ExpectNear(table[2].Accel[1], angle.accel, kExampleOmega * kExampleOmega, "rod acceleration", k);
    EXPECT_EQ(double(table[4].Value[0]), held) << k;
    for (int p = 0; p < 3; ++p) {
      EXPECT_EQ(double(table[4].Rate[p]), 0.0) << "parameter " << p << " at position " << k;
      EXPECT_EQ(double(table[4].Accel[p]), 0.0) << "parameter " << p << " at position " << k;
    }
  }
  EXPECT_TRUE(ctx.Problems.Empty()) << ctx.Problems.Summary(1);
}

namespace {

// The joint forces of the example crank-slider, loaded with masses (the crank's, the rod's with
// the slider's at its end, and a slider's vector with a mass of its own), at every position
// in both methods: [position][vector 1-4][end], from the group method and the second one.
struct JointForces {
  std::vector<std::array<std::array<std::pair<double, double>, 2>, 5>> groups, whole;
};

// Opens the example, loads it and, `backwards`, writes its loop the other way round: 4 3 2 1,
// each vector turned round (its angle and the crank's driven angle half a turn on, its
// centres seen from its other end); then solves and computes the forces at every position.
JointForces CrankSliderForces(bool backwards) {
  ProgramScope scope;
  OpenExampleCopy(scope, "crank_slider");
  ModelDocument& doc = scope.Doc();
  Vector* table = doc.VectorTable();
  const auto load = [&](int v, std::initializer_list<std::array<double, 2>> centres, double jz) {
    Mass& m = table[v].MassProps;
    m.CentreCount = int(centres.size());
    int k = 0;
    for (const auto& [mass, radius] : centres) m.Masses[k] = mass, m.Radius[k] = radius, m.Angle1[k] = 0, ++k;
    m.Inertia[2] = jz;
  };
  load(1, {{2.0, 0.04}}, 0.01);
  load(2, {{3.0, 0.12}, {5.0, kCsRod}}, 0.03);
  load(3, {{1.5, 0.01}}, 0.0);
  JointForces out;
  if (backwards) {
    for (int v = 1; v <= 4; ++v) {
      Vector& x = table[v];
      x.Value[1] = double(x.Value[1]) + kPi;
      Mass& m = x.MassProps;
      for (int c = 0; c < m.CentreCount; ++c) {
        const auto [radius, angle] = SeenFromTheEnd(x.Value[0], m.Radius[c], m.Angle1[c]);
        m.Radius[c] = radius, m.Angle1[c] = angle;
      }
    }
    SeriesStore& store = doc.Series();
    const int n = doc.Model.PositionCount;
    for (int a = 0; a < doc.Model.ArgCount; ++a) {
      Arg& arg = doc.Model.Args[a];
      if (arg.VectorNo != 1 || arg.ParamKind != 1) continue;
      std::vector<double> values;
      for (int i = 0; i < n; ++i) {
        EXPECT_TRUE(ArgRecRead(store, arg, i)) << i;
        values.push_back(arg.Curve.CurY + kPi);
      }
      ArgRecOpen(store, arg, SeriesClose);
      EXPECT_TRUE(ArgRecOpen(store, arg, SeriesReadWrite));
      for (int i = 0; i < n; ++i) {
        arg.Curve.CurDefined = 1, arg.Curve.CurY = values[i];
        EXPECT_TRUE(ArgRecWrite(store, arg, SeriesOpPut, i, n)) << i;
      }
      ArgRecOpen(store, arg, SeriesClose);
    }
    const int32_t list[] = {4, 3, 2, 1};
    std::copy(std::begin(list), std::end(list), doc.Model.Contours[1].Vectors);
  }
  EXPECT_TRUE(FillModelSeries(doc.Series(), doc.Model));
  SolveContext ctx(doc);
  MODEL& m = doc.Model;
  for (int k = 0; k < kExamplePositions; ++k) {
    SolveAt(ctx, doc, k);
    EXPECT_EQ(m.Contours[1].Failure.Broken, 0) << "contour open at position " << k;
    ComputeReducedLoads(ctx, m.Loads, m.Tip_Mod, k, m.ContourCount, m.ContourOrder, m.Contours, m.Units, table);
    ComputeReactions(ctx, m.Loads, m.Tip_Mod, k, m.ContourCount, m.ContourOrder, m.Contours, m.Units, table);
    ComputeReactionsAlt(ctx, m.Loads, m.Tip_Mod, k, m.ContourCount, m.ContourOrder, m.Contours, m.Units, table);
    auto& g = out.groups.emplace_back();
    auto& w = out.whole.emplace_back();
    for (int v = 1; v <= 4; ++v)
      for (int e = 0; e < 2; ++e) {
        g[v][e] = {table[v].LoadMag[e] * std::cos(table[v].LoadAlpha[e]),
                   table[v].LoadMag[e] * std::sin(table[v].LoadAlpha[e])};
        const AltReaction& a = ctx.State().AltReactions[v];
        w[v][e] = {a.Mag[e] * std::cos(a.Alpha[e]), a.Mag[e] * std::sin(a.Alpha[e])};
      }
  }
  EXPECT_TRUE(ctx.Problems.Empty()) << ctx.Problems.Summary(1);
  return out;
}

}  // namespace

// The example crank-slider written the other way round is the same mechanism: its guide from
// O to the foot of the slider's vector, that vector up to the slider's pin, the rod from there
// to the crank's pin and the crank back to O. Four vectors read as a rod, a guide two places
// on and one vector on each side between: the one of the two that an argument drives is the
// crank, the other the slider's. Every joint force at every position is the one of the loop
// written forward, at the other end of each vector, in both methods.
TEST(ExampleFolders, CrankSliderWrittenBackwardsHasTheJointForcesOfTheLoopWrittenForward) {
  const JointForces forward = CrankSliderForces(false), backwards = CrankSliderForces(true);
  ASSERT_EQ(forward.groups.size(), std::size_t(kExamplePositions));
  ASSERT_EQ(backwards.groups.size(), std::size_t(kExamplePositions));
  double largest = 0;
  for (int k = 0; k < kExamplePositions; ++k)
    for (int v = 1; v <= 4; ++v)
      for (int e = 0; e < 2; ++e) {
        const auto [fx, fy] = forward.groups[k][v][e];
        largest = std::max(largest, std::hypot(fx, fy));
        for (const auto* b : {&backwards.groups, &backwards.whole, &forward.whole}) {
          const bool turned = b != &forward.whole;
          const auto [bx, by] = (*b)[k][v][turned ? 1 - e : e];
          EXPECT_NEAR(bx, fx, 1e-6) << "vector " << v << " end " << e << " position " << k;
          EXPECT_NEAR(by, fy, 1e-6) << "vector " << v << " end " << e << " position " << k;
        }
      }
  EXPECT_GT(largest, 10.0) << "the loads make forces";
}

class ExampleFolderFiles : public ::testing::TestWithParam<const char*> {};

TEST_P(ExampleFolderFiles, OpenCompletesTheFolderAndLeavesItsStoredFilesAsTheyAre) {
  const std::string name = GetParam();
  ProgramScope scope;
  // The repository keeps only what an open cannot make again.
  std::set<std::string> stored;
  for (const auto& e : fs::directory_iterator(ExampleFolder(name))) stored.insert(e.path().filename().string());
  EXPECT_EQ(stored, StoredFiles(name));

  const Listing before = ReadFolderFiles(ExampleFolder(name));
  const fs::path copy = OpenExampleCopy(scope, name);
  const Listing after = ReadFolderFiles(copy);
  for (const auto& [file, bytes] : before) {
    auto it = after.find(file);
    ASSERT_NE(it, after.end()) << file;
    EXPECT_TRUE(it->second == bytes) << file << " was changed by the open";
  }
  // The open made the rest: blank series of one record per position, the tracks and
  // their definitions, the colour table.
  const std::map<std::string, std::size_t> made = {
      {name + ".a19", 12u * kExamplePositions},    {name + ".f3", 12u * kExamplePositions},
      {name + ".m3", 12u * kExamplePositions},     {name + "dop.a0", 12u * kExamplePositions},
      {name + "dop.twr", 12u * kExamplePositions}, {"49.el", 36u * kExamplePositions},
      {"49.dm", 36u * kExamplePositions},          {"19.pt", 148u * kExamplePositions},
      {"500.vc", 148u * kExamplePositions}};
  for (const auto& [file, size] : made) {
    auto it = after.find(file);
    ASSERT_NE(it, after.end()) << file << " was not made by the open";
    EXPECT_EQ(it->second.size(), size) << file;
  }
  EXPECT_TRUE(after.count("500.vcr") && after.count("ColorVC.ini"));
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleFolderFiles, ::testing::Values("four_bar", "crank_slider"));

// ---- Writing the examples ------------------------------------------------------------

void SetVector(ModelDocument& doc, int v, double r, double alpha) {
  Vector& vec = doc.VectorTable()[v];
  vec.Value[0] = r;
  vec.Value[1] = alpha;
  vec.Value[2] = 0.0;
}

// What both examples share: a planar model of one crank turn in kExamplePositions positions with
// exact rates, one contour of vectors 1-4, the crank (vector 1) driven by its angle, rate
// and acceleration, and no loads.
void BuildCommon(ModelDocument& doc, const char* title, int u0, int k0, int u1, int k1) {
  doc.Host().SetLanguage(0);
  MODEL& m = doc.Model;
  SetFixedText(m.AuthorText, "VELT examples");
  SetFixedText(m.TitleText, title);
  m.Tip_Mod = 0;
  m.DerivMethod = 1;
  m.PositionCount = kExamplePositions;
  m.CurrentPosition = 0;
  m.ArgCount = 3;
  const int kinds[3] = {1, 4, 7};  // alpha, its rate, its acceleration
  for (int i = 0; i < 3; ++i) {
    m.Args[i].VectorNo = 1;
    m.Args[i].ParamKind = kinds[i];
  }
  m.Loads.ForceCount = 0;
  m.Loads.MomentCount = 0;
  m.ContourCount = 1;
  m.ContourOrder[0] = 1;
  CONTUR& c = m.Contours[1];
  c.VectorCount = 4;
  for (int i = 0; i < 4; ++i) c.Vectors[i] = i + 1;
  c.UnknownVector[0] = u0;
  c.UnknownKind[0] = k0;
  c.UnknownVector[1] = u1;
  c.UnknownKind[1] = k1;
  c.UnknownVector[2] = 0;
  c.UnknownKind[2] = kUnknownKindNone;
  c.VariantCode = 1;
  c.StartMode = 0;
  ClassifyContour(c, 0);
}

// Writes a series as key records at the first and last position and fills the rest, as
// the arguments window does. The series ends closed.
bool WriteKeyedSeries(SeriesStore& store, Arg& series, double first, double last) {
  bool ok = true;
  series.Curve.CurDefined = 1;
  series.Curve.CurY = first;
  ok = ArgRecWrite(store, series, SeriesOpPut, 0, 0) && ok;
  series.Curve.CurY = last;
  ok = ArgRecWrite(store, series, SeriesOpPut, kExamplePositions - 1, 0) && ok;
  ok = ArgRecFill(store, series, kExamplePositions) && ok;
  return ArgRecOpen(store, series, SeriesClose) && ok;
}

// One curve of a graph set: quantity (yCode, yComponent) of vector yVector against quantity
// (xCode, xComponent) of vector xVector.
void SetCurve(Graf& c, int xVector, int xCode, int xComponent, int yVector, int yCode, int yComponent) {
  c.XVector = xVector;
  c.XCode = xCode;
  c.XComponent = xComponent;
  c.YVector = yVector;
  c.YCode = yCode;
  c.YComponent = yComponent;
  c.Hidden = 0;
}

// What the output windows of an example open on, so that each shows the mechanism at work:
// the plans and the structure one position at a time with the whole path of the user point,
// a point on a moving link (its definition file "0.ptt"), and in the graph windows the
// quantities a user of the mechanism looks at, drawn as curves.
struct ExampleViews {
  Point_K point;        // user point 1: vector, offset from the vector's end
  int dependency[3];    // the curve against the crank angle: vector, code, component
  int sumNumerator[3];  // the sums curve: numerator / denominator
  int sumDenominator[3];
  int angleVectors[2];                  // the angle between two vectors
  int diagramVector, diagramComponent;  // increments and derivatives of one parameter
};

void SetViews(ModelDocument& doc, const ExampleViews& v) {
  MODEL& m = doc.Model;
  // The plans show one position at a time, so that a run shows the mechanism moving.
  m.PlanOptions.OverlayMode = 1;

  // The point's whole path with its label; no velocity or acceleration arrows.
  ModelConfig& c = doc.Config;
  c.CfgPointCount = 1;
  c.CfgPointTrackMode = 1;
  c.CfgShowPointVelocities = 0;
  c.CfgShowPointAccelerations = 0;
  doc.Points[0].Vector = v.point.Vector;
  for (int i = 0; i < 3; ++i) doc.Points[0].Offset[i] = v.point.Offset[i];

  ZAV& dep = m.DependencySet;
  dep.ViewMode = 1;
  dep.CurveCount = 1;
  SetCurve(dep.Curves[0], 1, CurveCodeParameter, 1, v.dependency[0], v.dependency[1], v.dependency[2]);

  Sum_Par& sum = m.SumSet;
  sum.ViewMode = 1;
  sum.CurveCount = 1;
  SetCurve(sum.Curves[0], v.sumNumerator[0], v.sumNumerator[1], v.sumNumerator[2], v.sumDenominator[0],
           v.sumDenominator[1], v.sumDenominator[2]);
  sum.Curves[0].Operation = 3;  // "/"

  Angle& angle = m.AngleSet;
  angle.ViewMode = 1;
  angle.CurveCount = 1;
  angle.Curves[0].XVector = v.angleVectors[0];
  angle.Curves[0].YVector = v.angleVectors[1];

  Z_v& diagrams = m.KinDiagramSet;
  diagrams.ViewMode = 1;
  diagrams.GridAxes = 4;  // frame and axes: guide lines to every point would hide the curves
  diagrams.ParamVector = v.diagramVector;
  diagrams.ParamComponent = v.diagramComponent;
  for (int b = 0; b < diagrams.CurveCount; ++b) {
    diagrams.Curves[b].YVector = v.diagramVector;
    diagrams.Curves[b].YComponent = v.diagramComponent;
    diagrams.Curves[b].YCode = b;
  }
}

// Saves the model in memory as a new model folder `dir` and writes its drive and time, the
// settings of its windows and its user point.
void SaveExample(ModelDocument& doc, const fs::path& dir, const std::string& title, const ExampleViews& views) {
  std::string error;
  ASSERT_TRUE(CreateModelFolder(doc, dir.string(), "VELT examples", title, &error)) << error;
  SeriesStore& store = doc.Series();
  ASSERT_TRUE(WriteKeyedSeries(store, doc.Model.Args[0], 0.0, kTwoPi));
  ASSERT_TRUE(WriteKeyedSeries(store, doc.Model.Args[1], kExampleOmega, kExampleOmega));
  ASSERT_TRUE(WriteKeyedSeries(store, doc.Model.Args[2], 0.0, 0.0));
  ASSERT_TRUE(WriteKeyedSeries(store, doc.Model.TimeArg, 0.0, kExamplePeriod));
  SetViews(doc, views);
  ASSERT_TRUE(WritePointDef(doc.Points[0], store, 0, "ptt"));
  // Saved once more so the record carries the vector list the save builds.
  ASSERT_TRUE(SaveModelFolder(doc, 0, &error)) << error;
  ASSERT_TRUE(doc.CloseAllSeries());
}

// Removes every file an open makes again, after checking that an open of the stripped
// folder gives back exactly the folder as it was saved.
void StripExample(ProgramScope& scope, const fs::path& dir) {
  const std::string name = dir.filename().string();
  const Listing saved = ReadFolderFiles(dir);
  const std::set<std::string> keep = StoredFiles(name);
  for (const std::string& file : keep) ASSERT_TRUE(saved.count(file)) << file << " was not saved";
  for (const auto& [file, bytes] : saved)
    if (!keep.count(file)) fs::remove(dir / file);

  const fs::path check = scope.Root() / "check" / name;
  fs::create_directories(check.parent_path());
  fs::copy(dir, check);
  scope.NewDoc();
  std::string error;
  ASSERT_TRUE(velt_test::OpenModel(scope.Doc(), check.string(), &error)) << error;
  ASSERT_TRUE(scope.Doc().CloseAllSeries());
  const Listing reopened = ReadFolderFiles(check);
  EXPECT_EQ(reopened.size(), saved.size());
  for (const auto& [file, bytes] : saved) {
    auto it = reopened.find(file);
    EXPECT_TRUE(it != reopened.end() && it->second == bytes) << file << " differs after an open";
  }
}

TEST(ExampleFolders, DISABLED_WriteExampleFolders) {
  const char* out = std::getenv("VELT_EXAMPLES_OUT");
  if (out == nullptr || *out == '\0') GTEST_SKIP() << "VELT_EXAMPLES_OUT names the folder to write into";
  const fs::path parent = fs::absolute(out);
  for (const char* name : {"four_bar", "crank_slider"})
    ASSERT_FALSE(fs::exists(parent / name)) << parent / name << " exists already";
  ProgramScope scope;

  // Four-bar, assembled at crank angle 0 with B above the frame.
  {
    scope.NewDoc();
    ModelDocument& doc = scope.Doc();
    BuildCommon(doc, "Four-bar (crank-rocker)", 2, 1, 3, 1);
    ASSERT_EQ(doc.Model.Contours[1].TypeCode, 4);
    Motion coupler, rocker;
    FourBarMotion(0.0, coupler, rocker);
    SetVector(doc, 1, kFbCrank, 0.0);
    SetVector(doc, 2, kFbCoupler, coupler.value);
    SetVector(doc, 3, kFbRocker, rocker.value);
    SetVector(doc, 4, kFbFrame, kPi);
    // A point of the coupler 0.2 m from B, turned 150 degrees from the coupler's direction
    // (back towards A, off the line AB): its coupler curve; the rocker's angle against the
    // crank's, the ratio of the rocker's angular
    // velocity to the crank's, the transmission angle between coupler and rocker, and the
    // rocker's swing with its angular velocity and acceleration.
    ExampleViews views{};
    views.point.Vector = 2;
    views.point.Offset[0] = 0.2;
    views.point.Offset[1] = 5 * kPi / 6;
    views.dependency[0] = 3, views.dependency[1] = CurveCodeParameter, views.dependency[2] = 1;
    views.sumNumerator[0] = 3, views.sumNumerator[1] = CurveCodeVelocity, views.sumNumerator[2] = 1;
    views.sumDenominator[0] = 1, views.sumDenominator[1] = CurveCodeVelocity, views.sumDenominator[2] = 1;
    views.angleVectors[0] = 2, views.angleVectors[1] = 3;
    views.diagramVector = 3, views.diagramComponent = 1;
    ASSERT_NO_FATAL_FAILURE(SaveExample(doc, parent / "four_bar", "Four-bar (crank-rocker)", views));
    ASSERT_NO_FATAL_FAILURE(StripExample(scope, parent / "four_bar"));
  }
  // Offset crank-slider, assembled at crank angle 0 with the slider on the +X side.
  {
    scope.NewDoc();
    ModelDocument& doc = scope.Doc();
    BuildCommon(doc, "Offset crank-slider", 4, 0, 2, 1);
    ASSERT_EQ(doc.Model.Contours[1].TypeCode, 3);
    Motion rod, slider;
    CrankSliderMotion(0.0, rod, slider);
    SetVector(doc, 1, kCsCrank, 0.0);
    SetVector(doc, 2, kCsRod, rod.value);
    SetVector(doc, 3, kCsOffset, -kHalfPi);
    SetVector(doc, 4, slider.value, kPi);
    // The middle of the rod (its path); the slider's position against the crank angle, the
    // ratio of the rod's angular velocity to the crank's, the angle between crank and rod
    // (the dead centres at 0 and 180 degrees), and the slider's stroke with its velocity and
    // acceleration.
    ExampleViews views{};
    views.point.Vector = 2;
    views.point.Offset[0] = kCsRod / 2;
    views.point.Offset[1] = kPi;
    views.dependency[0] = 4, views.dependency[1] = CurveCodeParameter, views.dependency[2] = 0;
    views.sumNumerator[0] = 2, views.sumNumerator[1] = CurveCodeVelocity, views.sumNumerator[2] = 1;
    views.sumDenominator[0] = 1, views.sumDenominator[1] = CurveCodeVelocity, views.sumDenominator[2] = 1;
    views.angleVectors[0] = 1, views.angleVectors[1] = 2;
    views.diagramVector = 4, views.diagramComponent = 0;
    ASSERT_NO_FATAL_FAILURE(SaveExample(doc, parent / "crank_slider", "Offset crank-slider", views));
    ASSERT_NO_FATAL_FAILURE(StripExample(scope, parent / "crank_slider"));
  }
}

}  // namespace

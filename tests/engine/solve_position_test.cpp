// The position solver's own rules: angle continuity, assembly branches, arguments at the
// first position, contours it cannot close, the status text and intermediate mode.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine_state.h"
#include "engine/planar_solvers.h"
#include "engine/vector_links.h"
#include "engine_test_support.h"
#include "model/document_host.h"
#include "model/pi.h"
#include "tests/support/four_bar_closed_form.h"
#include "texts/lang_text.h"

using enginetest::AngleDiff;
using enginetest::FourBarSample;
using enginetest::Link;
using enginetest::Mechanism;
using enginetest::MemorySeriesScope;
using enginetest::ReadMemorySeries;
using enginetest::SeriesValues;

namespace {

struct NearestCase {
  double before, after, expected;
};

class AngleNearestTable : public ::testing::TestWithParam<NearestCase> {};

TEST_P(AngleNearestTable, WholeTurnsTowardThePreviousAngle) {
  const NearestCase c = GetParam();
  const double r = AngleNearest(c.before, c.after);
  EXPECT_NEAR(r, c.expected, 1e-12);
  // Always the solver's angle moved by whole turns, never mirrored, and within half a turn
  // of the previous angle.
  EXPECT_NEAR(std::remainder(r - c.after, kTwoPi), 0.0, 1e-12);
  EXPECT_LE(std::fabs(r - c.before), kPi + 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Table, AngleNearestTable,
                         ::testing::Values(NearestCase{3.1, -3.1, -3.1 + kTwoPi}, NearestCase{-3.1, 3.1, 3.1 - kTwoPi},
                                           NearestCase{1.0, -1.0, -1.0},   // was moved a whole turn away
                                           NearestCase{-2.0, -3.7, -3.7},  // was mirrored to 2*pi + 3.7
                                           NearestCase{-0.5, 0.4, 0.4}, NearestCase{0.5, 13.0, 13.0 - 4 * kPi},
                                           NearestCase{20.0, 0.3, 0.3 + 6 * kPi},  // keeps counting turns
                                           NearestCase{-7.0, -0.6, -0.6 - kTwoPi}, NearestCase{0.0, 0.0, 0.0}));

struct BranchCase {
  int variant, s1, s2, positions, pos, branch;
};

class Branches : public ::testing::TestWithParam<BranchCase> {};

TEST_P(Branches, EffectiveBranch) {
  const BranchCase c = GetParam();
  CONTUR contour;
  contour.VariantCode = c.variant;
  contour.SwitchPos1 = c.s1;
  contour.SwitchPos2 = c.s2;
  EXPECT_EQ(EffectiveBranch(contour, c.pos, c.positions), c.branch) << "variant " << c.variant << " position " << c.pos;
}

INSTANTIATE_TEST_SUITE_P(
    Table, Branches,
    ::testing::Values(BranchCase{1, 5, 20, 37, 10, 1}, BranchCase{2, 5, 20, 37, 10, 2}, BranchCase{3, 5, 20, 37, 5, 1},
                      BranchCase{3, 5, 20, 37, 6, 2}, BranchCase{3, 5, 20, 37, 20, 2}, BranchCase{3, 5, 20, 37, 21, 1},
                      BranchCase{3, 5, 5, 37, 6, 2}, BranchCase{3, 5, 5, 37, 36, 2}, BranchCase{3, 5, 0, 37, 0, 1},
                      BranchCase{3, 5, 0, 37, 1, 1}, BranchCase{3, 5, 0, 37, 30, 1}, BranchCase{4, 5, 20, 37, 3, 2},
                      BranchCase{4, 5, 20, 37, 6, 1}, BranchCase{4, 5, 20, 37, 25, 2},
                      // Codes 5 and 6 count again from the middle (17 for 37 positions).
                      BranchCase{5, 5, 5, 37, 5, 1}, BranchCase{5, 5, 5, 37, 6, 2}, BranchCase{5, 5, 5, 37, 17, 2},
                      BranchCase{5, 5, 5, 37, 18, 1}, BranchCase{5, 5, 5, 37, 22, 1}, BranchCase{5, 5, 5, 37, 23, 2},
                      BranchCase{6, 5, 5, 37, 0, 2}, BranchCase{6, 5, 5, 37, 10, 1}, BranchCase{6, 5, 5, 37, 20, 2},
                      BranchCase{7, 5, 5, 37, 20, 7}));

TEST(Branches, ContourOnlyPassSwitchesOnlyCodesThreeAndFour) {
  CONTUR contour;
  contour.SwitchPos1 = contour.SwitchPos2 = 5;
  contour.VariantCode = 3;
  EXPECT_EQ(EffectiveBranch(contour, 10, 37, false), 2);
  contour.VariantCode = 5;
  EXPECT_EQ(EffectiveBranch(contour, 10, 37, false), 5);
}

// A four-bar whose crank angle is driven; contour 1 solves coupler and rocker angles.
Mechanism DrivenFourBar(int positions = 9) {
  Mechanism m(positions, 1.0);
  m.SetVector(1, 1.0, 0.3);
  m.SetVector(2, 3.5, 1.0);
  m.SetVector(3, 3.0, -1.5);
  m.SetVector(4, 4.0, kPi);
  m.AddArg(1, 1, [](double t) { return 0.3 + kTwoPi * t; });
  m.AddContour(1, {1, 2, 3, 4}, 2, 1, 3, 1, 4);
  return m;
}

TEST(Arguments, ValueArgumentAtTheFirstPositionTakesTheForwardDifference) {
  MemorySeriesScope scope;
  Mechanism m = DrivenFourBar();
  m.Solve(0);
  EXPECT_NEAR(m[1].Value[1], 0.3, 1e-15);
  EXPECT_NEAR(m[1].Rate[1], kTwoPi, 1e-12);  // (angle(1) - angle(0)) / (t(1) - t(0))
  EXPECT_DOUBLE_EQ(m[1].Accel[1], 0.0);
}

TEST(Arguments, RateAndAccelerationKindsSetTheirParameter) {
  MemorySeriesScope scope;
  Mechanism m = DrivenFourBar();
  m.AddArg(4, 3, [](double) { return 0.25; });
  m.AddArg(4, 7, [](double) { return -3.0; });
  m.Solve(0);
  EXPECT_DOUBLE_EQ(m[4].Rate[0], 0.25);
  EXPECT_DOUBLE_EQ(m[4].Accel[1], -3.0);
}

// A parameter nothing of the solve sets (no unknown of a contour, no argument, no link) keeps
// its value: its rate and acceleration are 0 at every position, whatever its record held before
// (from a file, from a role the vector had before the model was edited, or written in between),
// and they do not enter the rates solved. The four-bar's lengths and frame hold such rates, and
// so does vector 6, outside the contour, whose angle the frame's angle follows through a link.
TEST(Contours, ConstantParametersHaveNoRatesWhateverTheTableHeld) {
  MemorySeriesScope scope;
  const FourBarSample fb(9, 1.0);
  Mechanism m = fb.Build(1, 1);
  m.SetVector(6, 1.0, 0.0);
  Link(m, 4, 1, 6, 1, LinkPlus, kPi);
  const std::vector<std::pair<int, int>> constant = {{1, 0}, {1, 2}, {2, 0}, {2, 2}, {3, 0}, {3, 2},
                                                     {4, 0}, {4, 1}, {4, 2}, {6, 0}, {6, 1}, {6, 2}};
  auto writeRates = [&] {
    for (auto [v, p] : constant) {
      m.table[v].Rate[p] = 0.7 + v;
      m.table[v].Accel[p] = -5.0 - p;
    }
  };
  auto expectNoRates = [&](const std::string& where) {
    for (auto [v, p] : constant) {
      EXPECT_EQ(double(m[v].Rate[p]), 0.0) << "vector " << v << " parameter " << p << where;
      EXPECT_EQ(double(m[v].Accel[p]), 0.0) << "vector " << v << " parameter " << p << where;
    }
  };
  // The rates held before the cycle, then written again before every position.
  writeRates();
  for (bool everyPosition : {false, true}) {
    for (int k = 0; k < fb.positions; ++k) {
      if (everyPosition) writeRates();
      ASSERT_TRUE(m.Solve(k));
      ASSERT_EQ(m.model->Contours[1].Failure.Broken, 0) << k;
      expectNoRates(" at position " + std::to_string(k));
      velt_test::Motion coupler, rocker;
      velt_test::FourBarMotion(fb.a, fb.b, fb.c, fb.d, fb.omega, fb.Theta(m.Time(k)), coupler, rocker);
      EXPECT_NEAR(m[2].Rate[1], coupler.rate, 1e-9 * fb.omega) << k;
      EXPECT_NEAR(m[3].Rate[1], rocker.rate, 1e-9 * fb.omega) << k;
      EXPECT_NEAR(m[2].Accel[1], coupler.accel, 1e-9 * fb.omega * fb.omega) << k;
      EXPECT_NEAR(m[3].Accel[1], rocker.accel, 1e-9 * fb.omega * fb.omega) << k;
    }
  }
  // The contours closed alone, after a caller turned the crank itself, go by the same rule.
  writeRates();
  m.table[1].Value[1] += 0.1;
  SolveContoursOnly(*m.ctx, *m.model, m.table.data());
  expectNoRates(" solved alone");
}

TEST(Contours, TypeFiveNumberedFortyNineIsRefused) {
  MemorySeriesScope scope;
  Mechanism m = DrivenFourBar();
  CONTUR& c = m.model->Contours[49];
  c = CONTUR();
  c.VectorCount = 4;
  for (int i = 0; i < 4; ++i) c.Vectors[i] = i + 1;
  c.UnknownVector[0] = 1, c.UnknownVector[1] = 2, c.UnknownVector[2] = 3;
  c.UnknownKind[0] = c.UnknownKind[1] = c.UnknownKind[2] = 1;
  c.TypeCode = 5;
  m.model->ContourOrder[m.model->ContourCount++] = 49;
  m.Solve(0);
  EXPECT_EQ(c.Failure.Broken, 1);
  EXPECT_TRUE(std::isfinite(m[3].Value[1]));
}

TEST(Contours, CodesWithoutASolverReportThatTheyCannotBeClosed) {
  for (int code : {6, 7, 10, 16, 30}) {
    MemorySeriesScope scope;
    Mechanism m = DrivenFourBar();
    CONTUR& c = m.model->Contours[1];
    c.TypeCode = code;
    const double a2 = m[2].Value[1], a3 = m[3].Value[1];
    m.Solve(0);
    EXPECT_EQ(c.Failure.Broken, 1) << code;
    EXPECT_DOUBLE_EQ(m[2].Value[1], a2) << code;
    EXPECT_DOUBLE_EQ(m[3].Value[1], a3) << code;
  }
}

TEST(Contours, UnclassifiedContourIsNeitherClearedNorSolved) {
  MemorySeriesScope scope;
  Mechanism m = DrivenFourBar();
  CONTUR& c = m.model->Contours[1];
  c.TypeCode = 0;
  c.Failure.Broken = 1;
  c.Failure.Vector = 9;
  const double a2 = m[2].Value[1];
  m.Solve(0);
  EXPECT_EQ(c.Failure.Broken, 1);
  EXPECT_EQ(c.Failure.Vector, 9);
  EXPECT_DOUBLE_EQ(m[2].Value[1], a2);
  // The contour-only pass clears it.
  SolveContoursOnly(*m.ctx, *m.model, m.table.data());
  EXPECT_EQ(c.Failure.Broken, 0);
}

TEST(Contours, ImpossibleNumbersAreReportedNotSolved) {
  MemorySeriesScope scope;
  Mechanism m = DrivenFourBar();
  m.model->Contours[1].UnknownVector[1] = 777;
  m.Solve(0);
  EXPECT_EQ(m.model->Contours[1].Failure.Broken, 1);
  m.model->Contours[1].UnknownVector[1] = 3;
  m.model->Contours[1].VectorCount = 21;
  m.Solve(1);
  EXPECT_EQ(m.model->Contours[1].Failure.Broken, 1);
  // A two-angle code with one unknown left: the empty slot's number is never used.
  m.model->Contours[1].VectorCount = 4;
  m.model->Contours[1].UnknownKind[1] = 3;
  m.model->Contours[1].UnknownVector[1] = 100000;
  m.model->Contours[1].UnknownVector[2] = -100000;
  m.Solve(2);
  EXPECT_EQ(m.model->Contours[1].Failure.Broken, 1);
}

TEST(Contours, ArithmeticFailureKeepsTheOldValuesAndReports) {
  MemorySeriesScope scope;
  Mechanism m = DrivenFourBar();
  m.table[4].Value[0] = INFINITY;
  const double a2 = m[2].Value[1], a3 = m[3].Value[1];
  m.Solve(0);
  EXPECT_EQ(m.model->Contours[1].Failure.Broken, 1);
  EXPECT_DOUBLE_EQ(m[2].Value[1], a2);
  EXPECT_DOUBLE_EQ(m[3].Value[1], a3);
  for (int v : {2, 3})
    for (int p = 0; p < 3; ++p) {
      EXPECT_TRUE(std::isfinite(m[v].Rate[p]));
      EXPECT_TRUE(std::isfinite(m[v].Accel[p]));
    }
}

TEST(Contours, SolvedContourClearsAnEarlierFailure) {
  MemorySeriesScope scope;
  Mechanism m = DrivenFourBar();
  m.model->Contours[1].Failure.Broken = 1;
  m.Solve(0);
  EXPECT_EQ(m.model->Contours[1].Failure.Broken, 0);
}

// Keeps what the solver shows in the status bar.
struct StatusCatcher : DocumentHost {
  std::string panel2;
  void Status(int panel, const std::string& text) override {
    if (panel == 2) panel2 = text;
  }
};

TEST(Status, PlanarContourWithoutLinksIsNamedInTheStatusBarInTheRunsLanguage) {
  MemorySeriesScope scope;
  for (int language : {0, 1}) {
    StatusCatcher host;
    Mechanism m = DrivenFourBar();
    m.ctx->Host = &host;
    m.ctx->Settings.Language = language;
    m.model->Contours[3] = m.model->Contours[1];
    m.model->ContourOrder[m.model->ContourCount++] = 3;
    m.Solve(0);
    EXPECT_EQ(host.panel2, language == 0 ? "Модуль3 PL4 без связей, вар.1"
                                         : LangText(1, 230604) + "3 PL4" + LangText(1, 230606) + "1");
  }
}

// With the intermediate positions stepping the solve, the main arguments are read at the
// intermediate position and make no rates of their own (their step is 0): the crank's angle
// follows the intermediate steps while its rate stays what the first step left. A step
// reached directly holds what the steps in order give.
TEST(Intermediate, MainArgumentsAreReadAtTheIntermediatePositionWithoutNewRates) {
  MemorySeriesScope scope;
  Mechanism m = DrivenFourBar();
  std::unique_ptr<MODEL> intermediateModel = std::make_unique<MODEL>();
  intermediateModel->PositionCount = 5;
  intermediateModel->ArgCount = 0;
  std::strcpy(intermediateModel->TimeArg.FileName, "doptime");
  SeriesValues()["doptime"] = {0.0, 0.1, 0.2, 0.3, 0.4, 0.5};
  m.ctx->Settings.UseIntermediateArgs = 1;
  m.ctx->Settings.IntermediateOverMain = 0;
  m.ctx->IntermediateModel = intermediateModel.get();
  m.table[1].Rate[1] = 123.0;
  m.model->CurrentPosition = 0;
  std::vector<Vector> inOrder;
  for (int s = 0; s < 5; ++s) {
    intermediateModel->CurrentPosition = s;
    ASSERT_TRUE(SolvePosition(*m.ctx, *m.model, m.table.data())) << s;
    EXPECT_NEAR(m[1].Value[1], 0.3 + kTwoPi * m.Time(s), 1e-12) << s;
    EXPECT_EQ(m[1].Rate[1], 0.0) << s;  // the first step's, never a difference of the angles
    inOrder = m.table;
  }
  Mechanism again = DrivenFourBar();
  again.ctx->Settings = m.ctx->Settings;
  again.ctx->IntermediateModel = intermediateModel.get();
  again.model->CurrentPosition = 0;
  intermediateModel->CurrentPosition = 4;
  ASSERT_TRUE(SolvePosition(*again.ctx, *again.model, again.table.data()));
  for (int v = 1; v <= 4; ++v)
    for (int k = 0; k < 3; ++k) {
      // The records are packed: their reals are compared as values, not bound to references.
      EXPECT_EQ(double(again[v].Value[k]), double(inOrder[v].Value[k])) << v << " " << k;
      EXPECT_EQ(double(again[v].Rate[k]), double(inOrder[v].Rate[k])) << v << " " << k;
    }
}

// The first solve at the end of a long cycle of intermediate positions walks every step before
// it: it says through the run's host how far it got, every 1024 steps, and the host may stop it.
// A stopped solve leaves the table and the models as they were (the series' points and the
// positions too), says so among the run's problems, and stops the run's later long walks at
// once. The states the walk kept stay: a solve after it goes on from the last of them, and its
// numbers are those of the walk that was never stopped.
TEST(LongWalk, AStoppedFirstSolveLeavesTheModelAsItWasAndSaysSo) {
  struct Answers : DocumentHost {
    std::vector<std::pair<int, int>> asked;
    int stopAt = -1;  // the question answered No
    bool WalkGoesOn(int done, int total) override {
      asked.emplace_back(done, total);
      return int(asked.size()) - 1 != stopAt;
    }
  };
  MemorySeriesScope scope;
  constexpr int kMain = 30, kSteps = 200;
  auto make = [](Mechanism& m, MODEL& intermediate) {
    intermediate.PositionCount = kSteps;
    intermediate.ArgCount = 0;
    std::strcpy(intermediate.TimeArg.FileName, "doptime");
    m.ctx->Settings.UseIntermediateArgs = 1;
    m.ctx->Settings.IntermediateOverMain = 0;
    m.ctx->IntermediateModel = &intermediate;
    // The main arguments are read at the intermediate position: their series are as long.
    m.model->PositionCount = kMain;
    m.model->CurrentPosition = kMain - 1;
    intermediate.CurrentPosition = kSteps - 1;
  };
  std::vector<double> t(kSteps + 1);
  for (int s = 0; s <= kSteps; ++s) t[std::size_t(s)] = 0.002 * s;
  SeriesValues()["doptime"] = t;
  const int total = kMain * kSteps - 1;  // the steps before the last one

  // The walk nobody stops.
  Mechanism walked = DrivenFourBar(kSteps + 1);
  auto walkedIntermediate = std::make_unique<MODEL>();
  make(walked, *walkedIntermediate);
  ASSERT_TRUE(SolvePosition(*walked.ctx, *walked.model, walked.table.data()));

  Mechanism m = DrivenFourBar(kSteps + 1);
  auto intermediate = std::make_unique<MODEL>();
  make(m, *intermediate);
  Answers host;
  m.ctx->Host = &host;
  const std::vector<Vector> table = m.table;
  const auto model = std::make_unique<MODEL>(*m.model);
  const auto intermediateBefore = std::make_unique<MODEL>(*intermediate);
  auto asWas = [&] {
    return std::memcmp(m.table.data(), table.data(), sizeof(Vector) * table.size()) == 0 &&
           std::memcmp(m.model.get(), model.get(), sizeof(MODEL)) == 0 &&
           std::memcmp(intermediate.get(), intermediateBefore.get(), sizeof(MODEL)) == 0;
  };
  // Stopped at the first question.
  host.stopAt = 0;
  EXPECT_FALSE(SolvePosition(*m.ctx, *m.model, m.table.data()));
  std::vector<std::pair<int, int>> asked = {{0, total}};
  EXPECT_EQ(host.asked, asked);
  EXPECT_TRUE(asWas());
  EXPECT_EQ(m.ctx->Problems.NotComputed(), std::vector<int>{kMain - 1});
  EXPECT_NE(m.ctx->Problems.Summary(1).find("stopped"), std::string::npos) << m.ctx->Problems.Summary(1);
  EXPECT_NE(m.ctx->Problems.Summary(0).find("Esc"), std::string::npos) << m.ctx->Problems.Summary(0);

  // The run's next long walk stops at once, asking nothing.
  EXPECT_FALSE(SolvePosition(*m.ctx, *m.model, m.table.data()));
  EXPECT_EQ(host.asked, asked);
  EXPECT_TRUE(asWas());

  // Another run stopped at its third question has walked 2048 steps, and gives them back too.
  m.ctx->State().WalkStopped = false;
  host.stopAt = 3;
  EXPECT_FALSE(SolvePosition(*m.ctx, *m.model, m.table.data()));
  asked.insert(asked.end(), {{0, total}, {1024, total}, {2048, total}});
  EXPECT_EQ(host.asked, asked);
  EXPECT_TRUE(asWas());

  // A run that goes on takes up the walk from the state kept after step 2047: fewer than 4096
  // steps are left, and it asks nothing.
  m.ctx->State().WalkStopped = false;
  ASSERT_TRUE(SolvePosition(*m.ctx, *m.model, m.table.data()));
  EXPECT_EQ(host.asked.size(), asked.size());
  for (int v = 1; v <= 4; ++v)
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(double(m[v].Value[k]), double(walked[v].Value[k])) << v << " " << k;
      EXPECT_EQ(double(m[v].Rate[k]), double(walked[v].Rate[k])) << v << " " << k;
      EXPECT_EQ(double(m[v].Accel[k]), double(walked[v].Accel[k])) << v << " " << k;
    }
}

// The time step of a position is t(k) - t(k - 1) of the time series (t(1) - t(0) at the
// first), and the time the solved position leaves as the series' current value is its own
// t(k), t(0) at the first, whatever was solved or read before: positions in order, a jump,
// a step back, the same position again, a current point another reader moved, a record that
// went missing. Solved in order, a cycle reads one record of the time series per position.
TEST(TimeStep, EachPositionTakesItsOwnRecordsWhateverCameBefore) {
  MemorySeriesScope scope;
  Mechanism m = DrivenFourBar(12);
  SeriesValues()["time"] = {0.0, 0.01, 0.03, 0.06, 0.1, 0.15, 0.21, 0.28, 0.36, 0.45, 0.55, 0.66};
  const std::vector<double> t = SeriesValues()["time"];
  // The crank turns at 2 pi rad/s over these times.
  for (std::size_t k = 0; k < t.size(); ++k) SeriesValues()["arg0"][k] = 0.3 + kTwoPi * t[k];
  int timeReads = 0;
  m.ctx->ReadSeries = [&timeReads](Arg& series, int pos) {
    if (std::strcmp(series.FileName, "time") == 0) ++timeReads;
    return ReadMemorySeries(series, pos);
  };
  Arg& time = m.model->TimeArg;
  auto expectStep = [&](int k, const std::string& what) {
    const int before = k == 0 ? 0 : k - 1, after = k == 0 ? 1 : k;
    const double curY = time.Curve.CurY;  // packed: copied
    EXPECT_EQ(curY, t[k]) << what;
    EXPECT_EQ(m.ctx->State().SolvedTimeStep, t[after] - t[before]) << what;
  };
  for (int k = 0; k < 6; ++k) {
    ASSERT_TRUE(m.Solve(k));
    expectStep(k, "in order, position " + std::to_string(k));
    // The crank turns at 2 pi rad/s: its differences over the uneven steps say so.
    EXPECT_NEAR(m[1].Rate[1], kTwoPi, 1e-9) << "position " << k;
  }
  EXPECT_EQ(timeReads, 6) << "positions 0-5 in order";
  const int jumps[] = {9, 2, 3, 3, 0, 1, 11};
  for (int k : jumps) {
    ASSERT_TRUE(m.Solve(k));
    expectStep(k, "out of order, position " + std::to_string(k));
  }
  // Another reader moves the series to record 7 between positions 4 and 5.
  ASSERT_TRUE(m.Solve(4));
  ASSERT_TRUE(m.ctx->ReadSeries(time, 7));
  ASSERT_TRUE(m.Solve(5));
  expectStep(5, "after another read");
  // Record 7 goes missing: position 7 is not computed, position 8 is whole again.
  SeriesValues()["time"].resize(7);
  ASSERT_TRUE(m.Solve(6));
  EXPECT_FALSE(m.Solve(7));
  SeriesValues()["time"] = t;
  ASSERT_TRUE(m.Solve(8));
  expectStep(8, "after a missing record");
}

}  // namespace

namespace {

// Contour 1 holds three unknown angles (A1 = 1 swept, A2 = 2, A3 = 3, ground 4); contour 2
// holds B2 = 5, whose angle follows A3 by a " + " link of 0.5 rad, the closing vector K = 6
// and its ground 7. The given length of K is the one reached 69 sweep steps from A1 = 0.
TEST(Contours, AngleSweepClosesTheCoupledNextContourThroughItsLink) {
  MemorySeriesScope scope;
  Mechanism m(3, 1.0);
  m.model->DerivMethod = 0;
  m.SetVector(1, 1.0, 0.0);
  m.SetVector(2, 2.5, 1.0);
  m.SetVector(3, 2.0, -1.0);
  m.SetVector(4, 3.0, kPi);
  m.SetVector(5, 1.0, 0.0);
  m.SetVector(6, 0.0, 0.0);
  m.SetVector(7, 2.0, kHalfPi);
  m.table[5].LinkSource[1] = 3;
  m.table[5].LinkSourceParam[1] = 1;
  m.table[5].LinkType[1] = 0;
  m.table[5].LinkCoef[1] = 0.5;
  // The length K reaches at the 69th step, from the closed forms of both contours.
  {
    const double a1 = 69 * kDegree;
    std::vector<Vector> ref = m.table;
    ref[1].Value[1] = a1;
    const int32_t c1[] = {1, 2, 3, 4};
    Close_Contur f;
    SolveContourTwoAngles(4, c1, 2, 3, 1, ref.data(), f);
    ref[5].Value[1] = ref[3].Value[1] + 0.5;
    const int32_t c2[] = {5, 6, 7};
    SolveContourOneVector(3, c2, 6, ref.data());
    m.table[6].Value[0] = ref[6].Value[0];
  }
  const double given = m[6].Value[0];
  CONTUR& c1 = m.AddAngleSweep(1, {1, 2, 3, 4}, 1, 2, 3, {5, 6, 7}, 5, 6);
  CONTUR& c2 = m.model->Contours[2];
  m.Solve(0);
  EXPECT_EQ(c1.Failure.Broken, 0);
  EXPECT_EQ(c2.Failure.Broken, 0);
  EXPECT_NEAR(m[1].Value[1], 69 * kDegree, 1e-12);
  EXPECT_NEAR(m[6].Value[0], given, 1e-9);
  EXPECT_NEAR(AngleDiff(m[5].Value[1], m[3].Value[1] + 0.5), 0.0, 1e-12);
}

}  // namespace

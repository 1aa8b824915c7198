// The synthesis task, its file, and the search methods on the example four-bar.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <vector>

#include "analysis/calc/synthesis.h"
#include "engine/pin_forces.h"
#include "engine/solve_context.h"
#include "engine/solve_position.h"
#include "model/cp1251.h"
#include "model/folder_copy.h"
#include "model/series.h"
#include "model/units.h"
#include "tests/graphs/graph_fixture.h"
#include "tests/support/cylinder_from_rod.h"
#include "texts/lang_text.h"

namespace {

using graph_test::FourBar;
namespace fs = std::filesystem;

// A vector no contour of the four-bar uses: the solver never touches its values, so its
// length read back as a criterion is the value the search set.
constexpr int kFree = 10;

// From, To and Discreteness are given as a user would type them, in the user's units; Start, Step
// and Count keep their defaults until PrepareSynthesisTask works them out.
SynParam Param(int kind, int vectorNo, double from, double to, int mode, double discreteness, int element = 0) {
  SynParam p;
  p.Kind = kind;
  p.VectorNo = vectorNo;
  p.ElementNo = element;
  p.From = from;
  p.To = to;
  p.StepMode = mode;
  p.Discreteness = discreteness;
  return p;
}

SynCriterion Criterion(int kind, int vectorNo, double from, double to, int element = 0) {
  SynCriterion c;
  c.Kind = kind;
  c.VectorNo = vectorNo;
  c.ElementNo = element;
  c.From = from;
  c.To = to;
  return c;
}

std::vector<double> Values(const SynParam& p) {
  std::vector<double> v;
  for (int i = 0; i < p.Count; ++i) v.push_back(p.Start + i * p.Step);
  return v;
}

TEST(SynthesisTask, ValueCountsFollowTheStepMode) {
  ED_IZM units{};
  struct Case {
    double from, to;
    int mode;
    double d;
    std::vector<double> values;
  };
  // In mode 0 the last number is how many values to add after the first: 4 over 0 to 10 gives a
  // step of 10 / (4 + 1) = 2 and the five values 0 to 8, with the far end left out; 4.9 counts as
  // 4. In mode 1 it is the step itself, and one value past the far end is included, hence 12 and
  // -2. The direction comes from the ends, not from the sign of the step.
  const Case cases[] = {
      {0, 10, 0, 4, {0, 2, 4, 6, 8}},         {0, 10, 0, 4.9, {0, 2, 4, 6, 8}},       {0, 10, 0, 0, {0}},
      {0, 10, 1, 2, {0, 2, 4, 6, 8, 10, 12}}, {10, 0, 1, 2, {10, 8, 6, 4, 2, 0, -2}}, {10, 0, 0, 4, {10, 8, 6, 4, 2}},
  };
  for (const Case& c : cases) {
    SynthesisTask task;
    task.Params[0] = Param(1, 2, c.from, c.to, c.mode, c.d);
    std::string error;
    ASSERT_TRUE(PrepareSynthesisTask(task, units, 1, &error)) << error;
    const std::vector<double> got = Values(task.Params[0]);
    ASSERT_EQ(got.size(), c.values.size()) << c.from << ".." << c.to << " mode " << c.mode;
    // Start and Step are in base units, so the factor turns them back to the units the cases are
    // written in.
    const double f = LengthUnitFactor(units);
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i] * f, c.values[i], 1e-9);
    EXPECT_EQ(task.Params[1].Count, 1);  // rows not in use run once
  }
}

TEST(SynthesisTask, RefusesStepsAndCountsThatCannotEnd) {
  ED_IZM units{};
  struct Case {
    int mode;
    double d;
    const char* says;
  };
  // Mode 7 is refused with the same wording as mode 1, so its number is taken as a step too. A
  // step of 1e-12 over a range of 10 would need about 1e13 values.
  const Case cases[] = {
      {1, 0, "step"}, {1, -2, "step"}, {7, 0, "step"}, {0, -1, "number of values"}, {1, 1e-12, "too many"}};
  for (const Case& c : cases) {
    SynthesisTask task;
    task.Params[2] = Param(1, 2, 0, 10, c.mode, c.d);
    std::string error;
    EXPECT_FALSE(PrepareSynthesisTask(task, units, 1, &error)) << c.mode << " " << c.d;
    EXPECT_NE(error.find("Parameter 3"), std::string::npos) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

TEST(SynthesisTask, CombinationsAreTheProductOfTheCountsUpToTheLargestNumber) {
  ED_IZM units{};
  SynthesisTask task;
  task.Params[0] = Param(1, 2, 0, 10, 0, 2);  // 3 values
  task.Params[3] = Param(1, 5, 0, 10, 1, 5);  // 0, 5, 10 and 15: 4 values
  std::string error;
  ASSERT_TRUE(PrepareSynthesisTask(task, units, 1, &error)) << error;
  EXPECT_EQ(SynthesisCombinationCount(task), 12);
  // Five parameters of a million values each: more combinations than 64 bits hold.
  for (int i = 0; i < kSynParamCount; ++i) task.Params[i] = Param(1, i + 1, 0, 1, 0, 999999);
  ASSERT_TRUE(PrepareSynthesisTask(task, units, 1, &error)) << error;
  // A setting of 999999 gives 1e6 values, and 1e6 to the fifth is 1e30 against a limit near
  // 9.2e18. The product stops at that limit instead of wrapping.
  EXPECT_EQ(SynthesisCombinationCount(task), std::numeric_limits<int64_t>::max());
}

TEST(SynthesisTask, WorkingValuesAreInBaseUnitsAndEveryCriterionInUseCounts) {
  FourBar fb;
  const ED_IZM& units = fb.Model().Units;
  SynthesisTask task;
  task.Params[0] = Param(2, 1, 90, 180, 0, 1);
  task.Criteria[0] = Criterion(4, 2, -1, 1);
  task.Criteria[1] = Criterion(11, 2, 0, 5);
  std::string error;
  ASSERT_TRUE(PrepareSynthesisTask(task, units, 0, &error));
  const double f = AngleUnitFactor(units);
  EXPECT_DOUBLE_EQ(task.Params[0].Start, 90 / f);
  // One value added between 90 and 180 gives the step 90 / (1 + 1) = 45, held in base units like
  // the start.
  EXPECT_DOUBLE_EQ(task.Params[0].Step, 45 / f);
  EXPECT_EQ(task.CountedCriteria, 2);
  EXPECT_EQ(task.DynamicCriteria, 1);
  EXPECT_DOUBLE_EQ(task.Criteria[1].High, 5 / ForceUnitFactor(units));
}

TEST(SynthesisTask, RefusesNumbersTheRunWouldIndexWith) {
  struct Case {
    SynthesisTask task;
    const char* says;
  };
  std::vector<Case> cases;
  // Each case begins with a default task, so the numbers set for one cannot reach the next.
  auto add = [&](auto edit, const char* says) {
    Case c{SynthesisTask{}, says};
    edit(c.task);
    cases.push_back(c);
  };
  add([](SynthesisTask& t) { t.Params[0] = Param(1, 0, 0, 1, 0, 1); }, "parameter 1, vector number");
  // Element limits depend on the kind: 2 is too large for a parameter of kind 4 and 4 for one of
  // kind 8, while 0 is too small for a criterion of kind 10. The accepted task below uses 3 for
  // kind 8 and 6 for kind 10.
  add([](SynthesisTask& t) { t.Params[1] = Param(4, 2, 0, 1, 0, 1, 2); }, "parameter 2, element i");
  add([](SynthesisTask& t) { t.Params[4] = Param(8, 0, 0, 1, 0, 1, 4); }, "parameter 5, element i");
  add([](SynthesisTask& t) { t.Criteria[0] = Criterion(1, 501, 0, 1); }, "criterion 1, vector number");
  add([](SynthesisTask& t) { t.Criteria[2] = Criterion(11, 3, 0, 1, 2); }, "criterion 3, element i");
  add([](SynthesisTask& t) { t.Criteria[1] = Criterion(10, 0, 0, 1, 0); }, "criterion 2, element i");
  add(
      [](SynthesisTask& t) {
        t.Method = SynGolden;
        t.GoldenTolerance = 0;
      },
      "accuracy");
  add(
      [](SynthesisTask& t) {
        t.Method = SynGolden;
        t.GoldenTolerance = -1e-3;
      },
      "accuracy");
  for (const Case& c : cases) EXPECT_NE(CheckSynthesisTask(c.task, 1).find(c.says), std::string::npos) << c.says;
  SynthesisTask fine;
  // Vector number 0 is accepted for this parameter kind, and for criterion kinds 10 and 12 below,
  // unlike kind 1 above.
  fine.Params[0] = Param(8, 0, 0, 1, 0, 1, 3);
  fine.Criteria[0] = Criterion(12, 0, 0, 1);
  fine.Criteria[1] = Criterion(10, 0, 0, 1, 6);
  EXPECT_EQ(CheckSynthesisTask(fine, 1), "");
}

// A criterion that reads what the force analysis does not compute is refused before a run, with
// the reason, in the user's language: the reduced loads or a reaction of the four-bar started at
// the end of its own crank (nothing places it, and a moment loads its crank), and the end of the
// cylinder's vector 3 where it meets the rod, a vector of its own link, at no joint. The same
// criteria on the placed four-bar, and the other end of vector 3 (its slide at O4), are run.
TEST(SynthesisTask, CriteriaOfForcesNothingComputesAreRefusedWithTheReason) {
  enum Model { kPlaced, kDeclined, kCylinder };
  struct Case {
    const char* what;
    Model model;
    int kind, vector, element, language;
    std::string said;  // held by the refusal; none when empty
  } cases[] = {
      {"reduced load, placed", kPlaced, 10, 0, 1, 0, ""},
      {"reaction, placed", kPlaced, 11, graph_test::kCoupler, 1, 0, ""},
      {"reduced load, declined", kDeclined, 10, 0, 1, 0, "Критерий 2 не рассчитывается: " + LangText(0, 3804)},
      {"reduced load, declined, English", kDeclined, 10, 0, 1, 1, "Criterion 2 is not computed: " + LangText(1, 3804)},
      {"reaction, declined", kDeclined, 11, graph_test::kCoupler, 0, 1, "Criterion 2 is not computed: "},
      {"reaction at the weld", kCylinder, 11, 3, -1, 0, "Критерий 2 не рассчитывается: R3-2: " + LangText(0, 3814)},
      {"reaction at the slide", kCylinder, 11, 3, -2, 1, ""},
  };
  // Each model is built and solved once and the cases meant for the others are skipped; a new
  // FourBar each time keeps one model's changes out of the next.
  for (Model model : {kPlaced, kDeclined, kCylinder}) {
    graph_test::FourBar fb;
    MODEL& m = fb.Model();
    graph_test::PutConstantMoment(fb, 40);
    if (model == kCylinder) {
      std::string error;
      ASSERT_TRUE(velt_test::MakeCylinderFromTheRod(*fb.doc, &error)) << error;
    }
    const int k = m.ContourOrder[0];
    if (model == kDeclined) m.Contours[k].StartMode = 1, m.Contours[k].StartVector = m.Contours[k].Vectors[0];
    SolveContext ctx(*fb.doc);
    m.CurrentPosition = 0;
    (void)SolvePosition(ctx, m, fb.doc->VectorTable());
    for (const Case& c : cases) {
      if (c.model != model) continue;
      SCOPED_TRACE(c.what);
      // The cylinder's ends by what stands across them: -1 the rod (2), -2 the frame at O4 (4).
      int element = c.element;
      // A negative element stands for an end known only by its neighbour. Both ends of vector 3
      // are tried, and if neither meets the neighbour wanted, element stays negative and the
      // assertion below ends the test.
      if (element < 0)
        for (int end = 0; end < 2; ++end)
          if (ReactionNeighbour(m.ContourCount, m.ContourOrder, m.Contours, 3, end) == (c.element == -1 ? 2 : 4))
            element = end;
      ASSERT_GE(element, 0);
      SynthesisTask task;
      // An ordinary first criterion makes the one in question the second, so a refusal must name
      // number 2.
      task.Criteria[0] = Criterion(1, graph_test::kCoupler, 0, 1);
      task.Criteria[1] = Criterion(c.kind, c.vector, 0, 1, element);
      // The numbers themselves are in range, so a refusal can come only from the question of what
      // is computed.
      ASSERT_EQ(CheckSynthesisTask(task, c.language), "");
      const std::string said = SynthesisCriteriaNotComputed(ctx, m, fb.doc->VectorTable(), task, c.language);
      // An empty text means the criterion can be run. Otherwise only the beginning is compared, so
      // a case may give just the opening words, as the declined reaction does.
      if (c.said.empty())
        EXPECT_EQ(said, "");
      else
        EXPECT_EQ(said.rfind(c.said, 0), 0u) << said;
    }
  }
}

TEST(SynthesisFile, RoundTripKeepsEveryFieldAtItsOffset) {
  velt_test::TempFolder folder("velt_sin");
  SynthesisTask task;
  task.Title = "Кривошип и шатун";
  task.Method = SynGolden;
  task.Params[1] = Param(5, 7, -1.5, 2.25, 1, 0.125, 1);
  task.Criteria[2] = Criterion(13, 9, 0.5, 0.75, 1);
  task.SeekMaximum = 1;
  task.ByModulus = 1;
  task.Absolute = 0;
  task.ExtremeOfMaximum = -1;
  const fs::path file = folder.path() / "Kran.sin";
  SeriesStore store(folder.path());
  ASSERT_TRUE(WriteSynthesisFile(store, "Kran.sin", task, 0));
  std::ifstream in(file, std::ios::binary);
  std::vector<char> b{std::istreambuf_iterator<char>(in), {}};
  // The title takes 256 bytes, the method 4, five parameters 40 each, three criteria 28 each and
  // four closing integers 16: 560 in all.
  ASSERT_EQ(b.size(), 560u);
  auto i32 = [&](std::size_t at) {
    int32_t v;
    std::memcpy(&v, &b[at], 4);
    return v;
  };
  // Fields are packed without padding, so a double may start off an 8-byte boundary, as at 292 +
  // 40 = 332; it is copied out for that reason.
  auto f64 = [&](std::size_t at) {
    double v;
    std::memcpy(&v, &b[at], 8);
    return v;
  };
  // The text is UTF-8 in memory and Windows-1251 in the file, ended by a zero inside its 256
  // bytes, which is what lets it be read as a C string.
  EXPECT_EQ(std::string(b.data()), Utf8ToCp1251("Кривошип и шатун"));
  EXPECT_EQ(i32(256), 4);
  // Rows are counted from zero: 40 steps over one parameter here, and 56 below steps over two
  // criteria.
  EXPECT_EQ(i32(260 + 40), 5);
  EXPECT_EQ(i32(264 + 40), 7);
  EXPECT_EQ(i32(268 + 40), 1);
  EXPECT_EQ(f64(272 + 40), -1.5);
  EXPECT_EQ(f64(280 + 40), 2.25);
  EXPECT_EQ(i32(288 + 40), 1);
  EXPECT_EQ(f64(292 + 40), 0.125);
  EXPECT_EQ(i32(460 + 56), 13);
  EXPECT_EQ(i32(464 + 56), 9);
  EXPECT_EQ(i32(468 + 56), 1);
  EXPECT_EQ(f64(472 + 56), 0.5);
  EXPECT_EQ(f64(480 + 56), 0.75);
  EXPECT_EQ(i32(544), 1);
  EXPECT_EQ(i32(548), 1);
  EXPECT_EQ(i32(552), 0);
  EXPECT_EQ(i32(556), -1);

  SynthesisTask back;
  ASSERT_EQ(ReadSynthesisFile(store, "Kran.sin", back).value_or(0), 560u);
  EXPECT_EQ(back.Title, task.Title);
  EXPECT_EQ(back.Method, SynGolden);
  EXPECT_EQ(back.Params[1].Discreteness, 0.125);
  EXPECT_EQ(back.Criteria[2].To, 0.75);
  EXPECT_EQ(back.ExtremeOfMaximum, -1);
}

TEST(SynthesisFile, ShortFileFillsOnlyAsFarAsItGoesAndAMissingOneIsSaid) {
  velt_test::TempFolder folder("velt_sin");
  SynthesisTask task;
  task.Method = 1;
  task.SeekMaximum = 1;
  const fs::path file = folder.path() / "short.sin";
  SeriesStore store(folder.path());
  ASSERT_TRUE(WriteSynthesisFile(store, "short.sin", task, 0));
  // 300 bytes end just after the first parameter, 260 + 40, so the method is still there but the
  // criteria and SeekMaximum are not.
  fs::resize_file(file, 300);
  SynthesisTask back;
  // The file was written with 1 here; a 0 afterwards shows that fields past the cut keep what the
  // caller had.
  back.SeekMaximum = 0;
  back.Criteria[0].Kind = 3;
  ASSERT_EQ(ReadSynthesisFile(store, "short.sin", back).value_or(0), 300u);
  EXPECT_EQ(back.Method, 1);
  EXPECT_EQ(back.SeekMaximum, 0);
  EXPECT_EQ(back.Criteria[0].Kind, 3);
  EXPECT_FALSE(ReadSynthesisFile(store, "none.sin", back).has_value());
}

TEST(SynthesisFile, StemIsTheNameBetweenTheFolderAndTheLastDot) {
  // Both kinds of slash end the folder part, only the last dot starts the extension, and a name
  // that is all extension gives an empty stem.
  const std::pair<const char*, const char*> cases[] = {{"/home/u/models/Kran.sin", "Kran"},
                                                       {"/home/u/Kran.txt", "Kran"},
                                                       {"Kran", "Kran"},
                                                       {"C:\\m\\a.b.sin", "a.b"},
                                                       {"/x/.sin", ""}};
  for (auto [in, out] : cases) EXPECT_EQ(SynthesisStemOf(in), out) << in;
}

TEST(GoldenSection, NarrowsToTheMinimumOfAParabolaWithinTheTolerance) {
  struct Case {
    double a, b, tol, at;
  };
  // Each case gives the two ends, the tolerance and the place of the minimum; 5 to 0 shows that
  // the ends may come in either order.
  const Case cases[] = {{0, 5, 1e-6, 2}, {5, 0, 1e-6, 2}, {0, 5, 1e-3, 2}, {-3, 1, 1e-8, -1}};
  for (const Case& c : cases) {
    int evaluations = 0;
    const double x = GoldenNarrow(
        [&](double v) {
          ++evaluations;
          return (v - c.at) * (v - c.at);
        },
        c.a, c.b, c.tol);
    EXPECT_NEAR(x, c.at, c.tol) << c.a << ".." << c.b;
    // Each step keeps about 0.618 of the interval, so 5 down to 1e-6 takes some 32 steps and 4
    // down to 1e-8 some 41, well under 60.
    EXPECT_LT(evaluations, 60);
  }
}

TEST(GoldenSection, EndsAfterItsCapWhenTheToleranceCannotBeReached) {
  int evaluations = 0;
  (void)GoldenNarrow(
      [&](double v) {
        ++evaluations;
        return v;
      },
      0, 1, 1e-300);
  // Two points to begin with and one new point for each step up to the cap, which ends the loop
  // because 1e-300 is not reached by then.
  EXPECT_EQ(evaluations, kGoldenIterationCap + 2);
  evaluations = 0;
  (void)GoldenNarrow(
      [&](double v) {
        ++evaluations;
        // Ordered comparisons with a NaN are false, so neither point ever looks better, and the
        // interval must still shrink to its end.
        return std::nan("") * v;
      },
      0, 1, 1e-6);
  EXPECT_LT(evaluations, 60);
}

// A four-bar with everything RunSynthesis needs. The order of members matters: fb must exist
// before ctx, which is built from its document. The AskKeep hook holds the object's address, so a
// fixture must not be copied or moved.
struct RunFixture {
  FourBar fb;
  SolveContext ctx{*fb.doc};
  SynthesisTask task;
  SynthesisRunState state;
  SynthesisHooks hooks;
  int asked = 0;
  bool answer = true;
  RunFixture() {
    hooks.Language = 0;
    hooks.AskKeep = [this] {
      ++asked;
      return answer;
    };
  }
  double LengthFactor() { return LengthUnitFactor(fb.Model().Units); }
  double FreeLength() { return fb.doc->VectorTable()[kFree].Value[0]; }
  void SetFreeLength(double v) { fb.doc->VectorTable()[kFree].Value[0] = v; }
  // Preparing comes first because it turns the typed numbers into the working Start, Step and
  // Count that the run goes through.
  SynthesisOutcome Run() {
    std::string error;
    EXPECT_TRUE(PrepareSynthesisTask(task, fb.Model().Units, 0, &error)) << error;
    EXPECT_EQ(CheckSynthesisTask(task, 0), "");
    return RunSynthesis(*fb.doc, ctx, task, state, hooks);
  }
};

TEST(SynthesisRun, EnumerationWithNoAcceptableValueRestoresTheModel) {
  RunFixture r;
  r.SetFreeLength(0.321);
  r.fb.Model().CurrentPosition = 7;
  // Tries 0, 2, 4, 6 and 8, none of them within 100 to 200.
  r.task.Params[0] = Param(1, kFree, 0, 10, 0, 4);
  r.task.Criteria[0] = Criterion(1, kFree, 100, 200);
  const SynthesisOutcome out = r.Run();
  EXPECT_EQ(out.End, SynthesisEnd::NotFound);
  EXPECT_EQ(out.Label, "Решение не найдено");
  // Each of the five values is solved at all 37 positions.
  EXPECT_EQ(out.Solves, 5 * 37);
  EXPECT_EQ(r.state.IterationCount, 5);
  EXPECT_EQ(r.asked, 0);
  EXPECT_DOUBLE_EQ(r.FreeLength(), 0.321);
  EXPECT_EQ(r.fb.Model().CurrentPosition, 7);
}

TEST(SynthesisRun, EnumerationAcceptsTheThirdValueAndKeepsItOnYes) {
  RunFixture r;
  r.SetFreeLength(0.321);
  const double f = r.LengthFactor();
  r.task.Params[0] = Param(1, kFree, 0, 10, 0, 4);
  // Of 0, 2, 4, 6 and 8 only 4 lies in this range. Its index is 2, and the count shown is 2 as
  // well: the accepted combination itself is not included.
  r.task.Criteria[0] = Criterion(1, kFree, 3.5, 4.5);
  const SynthesisOutcome out = r.Run();
  EXPECT_EQ(out.End, SynthesisEnd::Accepted);
  EXPECT_EQ(out.ShownIterations, 2);
  EXPECT_EQ(out.Label, "Общее число итераций - 2");
  EXPECT_EQ(r.state.LoopIndex[0], 2);
  EXPECT_EQ(r.asked, 1);
  EXPECT_NEAR(r.FreeLength(), 4 / f, 1e-12);
  EXPECT_NEAR(r.state.Best[0], 4 / f, 1e-12);
}

TEST(SynthesisRun, NoToKeepingTheValuesRestoresEveryVariedQuantity) {
  RunFixture r;
  r.answer = false;
  Vector* table = r.fb.doc->VectorTable();
  r.SetFreeLength(0.321);
  table[kFree].LinkCoef[1] = 0.5;
  r.fb.Model().Loads.Moments[2].Curve.CurY = 7.5;
  // Copied after the values above are set, so 0.321 and 0.5 are part of what must return. The
  // whole table is compared, which also covers anything solving wrote into other vectors.
  const std::vector<Vector> before(table, table + kVectorTableSize);
  r.task.Params[0] = Param(1, kFree, 0, 10, 0, 4);
  r.task.Params[1] = Param(11, kFree, 1, 2, 0, 1);
  r.task.Params[2] = Param(9, 0, 1, 2, 0, 1, 2);
  const SynthesisOutcome out = r.Run();  // no criterion: the first combination is accepted
  EXPECT_EQ(out.End, SynthesisEnd::Accepted);
  EXPECT_EQ(r.asked, 1);
  EXPECT_FALSE(out.Kept);
  EXPECT_EQ(std::memcmp(before.data(), table, sizeof(Vector) * kVectorTableSize), 0);
  const double moment = r.fb.Model().Loads.Moments[2].Curve.CurY;
  EXPECT_EQ(moment, 7.5);
}

TEST(SynthesisRun, ACriterionOfAnInputQuantityIsCountedSoTheEnumerationCanAccept) {
  RunFixture r;
  r.task.Params[0] = Param(1, kFree, 0, 10, 0, 4);
  r.task.Criteria[0] = Criterion(4, kFree, -1, 1e9);  // the mass of a centre: always within
  // Only 6, the fourth value, meets this one, so the accepted loop index is 3.
  r.task.Criteria[1] = Criterion(1, kFree, 5.5, 6.5);
  const SynthesisOutcome out = r.Run();
  EXPECT_EQ(out.End, SynthesisEnd::Accepted);
  EXPECT_EQ(r.state.LoopIndex[0], 3);
}

TEST(SynthesisRun, AStopRestoresTheModel) {
  RunFixture r;
  Vector* table = r.fb.doc->VectorTable();
  r.fb.Model().CurrentPosition = 12;
  const std::vector<Vector> before(table, table + kVectorTableSize);
  int asks = 0;
  // True from the 101st question on. Ten values by ten over 37 positions would be 3700 solves, and
  // no value meets the criterion, so only the stop can end the run this early.
  r.hooks.StopRequested = [&] { return ++asks > 100; };
  r.task.Params[0] = Param(1, kFree, 0, 10, 0, 9);
  r.task.Params[1] = Param(2, kFree, 0, 10, 0, 9);
  r.task.Criteria[0] = Criterion(1, kFree, 100, 200);
  const SynthesisOutcome out = r.Run();
  EXPECT_EQ(out.End, SynthesisEnd::Stopped);
  EXPECT_LE(out.Solves, 101);
  EXPECT_EQ(r.asked, 0);
  EXPECT_EQ(std::memcmp(before.data(), table, sizeof(Vector) * kVectorTableSize), 0);
  EXPECT_EQ(r.fb.Model().CurrentPosition, 12);
}

TEST(SynthesisRun, GoldenSectionFindsTheEndsOfALinearCriterion) {
  for (int seekMax = 0; seekMax <= 1; ++seekMax) {
    RunFixture r;
    const double f = r.LengthFactor();
    r.task.Method = SynGolden;
    r.task.SeekMaximum = seekMax;
    r.task.GoldenTolerance = 1e-4;
    r.task.Params[0] = Param(1, kFree, 0, f, 0, 0);  // 0 .. 1 m
    // The criterion reads the varied length itself, so it grows steadily and its extremes are the
    // ends of the range, 0 and 1 m.
    r.task.Criteria[0] = Criterion(1, kFree, 0, 0);
    const SynthesisOutcome out = r.Run();
    EXPECT_EQ(out.End, SynthesisEnd::Found);
    EXPECT_NEAR(r.FreeLength(), seekMax ? 1.0 : 0.0, 1e-4) << seekMax;
    EXPECT_NEAR(r.state.Best[0], seekMax ? 1.0 : 0.0, 1e-4);
    EXPECT_EQ(r.task.Criteria[0].Low, 0);  // the method records no criterion value
  }
}

// The window runs the synthesis on a copy of the model and puts the values kept into the model
// afterwards (KeepSynthesisValues): the model ends as a run on the model itself leaves it, bit
// for bit, for each method, the coupler's length varied and read through the rocker's angle.
TEST(SynthesisRun, ARunOnACopyKeepsWhatARunOnTheModelKeeps) {
  struct Case {
    const char* what;
    int method;
    SynthesisEnd end;
  };
  const Case cases[] = {
      {"enumeration", SynEnumeration, SynthesisEnd::Accepted},
      {"scanning", SynScanning, SynthesisEnd::Found},
      {"golden section", SynGolden, SynthesisEnd::Found},
  };
  for (const Case& c : cases) {
    // The coupler's length over 0.9-1.1 of its own in six steps; the rocker's angle as the
    // criterion, within the enumeration's range at every position (its first value passes).
    auto run = [&](RunFixture& r, ModelDocument& doc) {
      const double f = r.LengthFactor();
      const double length = r.fb.doc->VectorTable()[graph_test::kCoupler].Value[0];
      r.task.Method = c.method;
      r.task.GoldenTolerance = 1e-3;
      r.task.Params[0] = Param(1, graph_test::kCoupler, length * 0.9 * f, length * 1.1 * f, 0, 6);
      r.task.Criteria[0] = Criterion(2, graph_test::kRocker, -1e9, 1e9);
      std::string error;
      EXPECT_TRUE(PrepareSynthesisTask(r.task, r.fb.Model().Units, 0, &error)) << error;
      SolveContext ctx(doc);  // going, it leaves the model it solved solved where it stands
      return RunSynthesis(doc, ctx, r.task, r.state, r.hooks);
    };
    RunFixture direct;
    direct.fb.Model().CurrentPosition = 9;
    const double length = direct.fb.doc->VectorTable()[graph_test::kCoupler].Value[0];
    const SynthesisOutcome directOut = run(direct, *direct.fb.doc);
    ASSERT_EQ(directOut.End, c.end) << c.what;
    ASSERT_TRUE(directOut.Kept) << c.what;

    RunFixture r;
    r.fb.Model().CurrentPosition = 9;
    const std::unique_ptr<ModelDocument> copy = CopyModelDocument(*r.fb.doc);
    const SynthesisOutcome out = run(r, *copy);
    EXPECT_EQ(out.End, directOut.End) << c.what;
    EXPECT_EQ(out.Solves, directOut.Solves) << c.what;
    // Compared bit by bit: the copy has to go through the same arithmetic, with no tolerance to
    // hide a difference.
    EXPECT_EQ(std::memcmp(r.state.Best, direct.state.Best, sizeof r.state.Best), 0) << c.what;
    // The model is untouched until the values are kept.
    EXPECT_EQ(double(r.fb.doc->VectorTable()[graph_test::kCoupler].Value[0]), length) << c.what;
    // An empty text means the values were taken over. The call has to follow the check that the
    // model is still untouched.
    EXPECT_EQ(KeepSynthesisValues(*r.fb.doc, r.ctx, *copy, r.task), "") << c.what;
    const Vector* table = r.fb.doc->VectorTable();
    EXPECT_NE(double(table[graph_test::kCoupler].Value[0]), length) << c.what;
    EXPECT_EQ(std::memcmp(table, direct.fb.doc->VectorTable(), sizeof(Vector) * kVectorTableSize), 0) << c.what;
    EXPECT_EQ(r.fb.Model().CurrentPosition, 9) << c.what;
  }
}

// ScanStep straight: two combinations of three positions, the second reaching its
// smallest value at position 0.
TEST(Scanning, AnExtremeAtPositionZeroOfALaterCombinationIsFound) {
  RunFixture r;
  r.task.Method = SynScanning;
  r.task.Absolute = 1;
  r.task.Params[0] = Param(1, kFree + 1, 0, 1, 0, 1);
  r.task.Criteria[0] = Criterion(1, kFree, 0, 0);
  // Built directly, without preparing or running the task, so the loop below plays the part of the
  // search and hands ScanStep its values.
  SynthesisSearch s(*r.fb.doc, r.ctx, r.task, r.state, r.hooks);
  Vector* table = r.fb.doc->VectorTable();
  const double combos[2][3] = {{5, 5, 5}, {1, 3, 3}};
  int count = 0;
  for (int k = 0; k < 2; ++k) {
    table[kFree + 1].Value[0] = k + 1;  // the parameter's value in this combination
    for (int pos = 0; pos < 3; ++pos) {
      table[kFree].Value[0] = combos[k][pos];
      // The count returned goes back in with the next call, so the calls must follow one another
      // in this order.
      count = s.ScanStep(k == 0 ? 0 : 1, pos, 3, count, 0);
    }
  }
  // The first combination stands at 5. The second gives 1 at position 0 and then 3 twice, so the 1
  // has to survive the later positions: Low is 1 and Best is the parameter of that combination, 2.
  EXPECT_EQ(r.task.Criteria[0].Low, 1);
  EXPECT_EQ(r.state.Best[0], 2);
  EXPECT_EQ(count, 2);
}

}  // namespace

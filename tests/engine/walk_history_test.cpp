// A position's numbers are those of the ascending walk of the cycle from position 0, whatever
// was solved before: a jump forward or back, a step back across position 0, a second cycle,
// another run solving other positions on the same table, a put-back of another solution. What
// a solve carries from the step before is more than the rates: the whole turns of a solved
// angle that turns all the way round become other lengths and angles through links (a length
// from an angle, a product, a quotient, a power, a gear), and an accumulating link ("add",
// "rem") adds at every evaluation. Every vector is held to the walk's, bit for bit, in both
// derivative methods.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/position_walk.h"
#include "engine/solve_position.h"
#include "engine/vector_links.h"
#include "engine_test_support.h"
#include "model/folder_copy.h"
#include "model/model_document.h"
#include "model/model_folder.h"
#include "model/pi.h"
#include "model/series.h"
#include "tests/support/model_state.h"
#include "tests/support/temp_folder.h"

namespace walk_numbers {

using enginetest::Mechanism;
using enginetest::MemorySeriesScope;
using enginetest::UseMemorySeries;

constexpr int kPositions = 37;

// The links of the model, each from the angle of vector 2, which turns once over the cycle.
struct TurningLink {
  const char* name;
  int param;  // the linked vector's parameter: 0 its length, 1 its angle
  int type;
  double coef;
};
constexpr TurningLink kLinks[] = {
    {"a length from the angle, r = r2 * alpha2 + 0.1", 0, LinkPlus, 0.1},
    {"an angle times 0.5", 1, LinkTimes, 0.5},
    {"the half angle, alpha2 / 2", 1, LinkDivide, 2.0},
    {"a length as the angle squared", 0, LinkPower, 2.0},
    {"a gear of ratio 2", 1, LinkGear, 2.0},
    {"an angle adding alpha2 at every evaluation", 1, LinkAdd, 0.01},
    {"an angle removing alpha2 at every evaluation", 1, LinkRemove, 0.01},
};
constexpr int kLinkCount = int(sizeof kLinks / sizeof kLinks[0]);

// Crank 1 driven through one turn; contour 1 closes it with vector 2 (its length and angle
// unknown), whose angle turns all the way round with the crank's. Contour 2 + i holds vector
// 3 + 2i, whose parameter link i computes from vector 2's angle, closed by vector 4 + 2i.
Mechanism LinkedToATurningAngle(int deriv) {
  Mechanism m(kPositions, 1.0);
  m.model->DerivMethod = deriv;
  m.SetVector(1, 1.0, 0.3);
  m.SetVector(2, 1.0, 0.3 + kPi);
  m.AddArg(1, 1, [](double t) { return 0.3 + kTwoPi * t; });
  m.AddContour(1, {1, 2}, 2, 0, 2, 1, 1);
  for (int i = 0; i < kLinkCount; ++i) {
    const int v = 3 + 2 * i, closing = v + 1;
    m.SetVector(v, 0.5, 0.7);
    m.SetVector(closing, 0.5, 0.7 + kPi);
    enginetest::Link(m, v, kLinks[i].param, 2, 1, kLinks[i].type, kLinks[i].coef);
    m.AddContour(2 + i, {v, closing}, closing, 0, closing, 1, 1);
  }
  return m;
}

using WalkMotions = std::vector<double>;

// Value, rate and acceleration of every vector of the model.
WalkMotions MotionsOf(const Vector* table) {
  WalkMotions out;
  for (int v = 1; v <= 2 + 2 * kLinkCount; ++v)
    for (int k = 0; k < 3; ++k) out.insert(out.end(), {table[v].Value[k], table[v].Rate[k], table[v].Accel[k]});
  return out;
}
WalkMotions MotionsOf(const Mechanism& m) { return MotionsOf(m.table.data()); }

// The first value that differs from the walk's, named; empty when every one is the same.
std::string FirstDifference(const WalkMotions& got, const WalkMotions& walk) {
  static const char* const kWhat[3] = {"value", "rate", "acceleration"};
  for (std::size_t i = 0; i < got.size(); ++i)
    if (std::memcmp(&got[i], &walk[i], sizeof(double)) != 0)
      return "vector " + std::to_string(i / 9 + 1) + ", parameter " + std::to_string(i % 9 / 3) + ", " + kWhat[i % 3] +
             ": " + std::to_string(got[i]) + " where the walk has " + std::to_string(walk[i]);
  return {};
}

std::vector<WalkMotions> AscendingWalk(int deriv) {
  Mechanism m = LinkedToATurningAngle(deriv);
  std::vector<WalkMotions> out;
  for (int p = 0; p < kPositions; ++p) {
    EXPECT_TRUE(m.Solve(p)) << p;
    out.push_back(MotionsOf(m));
  }
  return out;
}

// What comes before the steps checked: positions solved on the model's table, and what else
// is done to it.
struct Scenario {
  const char* name;
  void (*before)(Mechanism&);
  std::vector<int> steps;  // then solved one after another, each checked against the walk
};

void Walk(Mechanism& m, int from, int to) {
  for (int p = from; from <= to ? p <= to : p >= to; p += from <= to ? 1 : -1) ASSERT_TRUE(m.Solve(p)) << p;
}

const Scenario kScenarios[] = {
    {"a jump forward from position 0", [](Mechanism& m) { Walk(m, 0, 0); }, {20, 21, 22}},
    {"a jump back after a walk to the end", [](Mechanism& m) { Walk(m, 0, kPositions - 1); }, {5, 6}},
    {"steps back from the end", [](Mechanism& m) { Walk(m, 0, kPositions - 1); }, {35, 34, 33}},
    {"a step back across position 0", [](Mechanism& m) { Walk(m, 0, 1); }, {0, kPositions - 1, kPositions - 2}},
    {"a second cycle", [](Mechanism& m) { Walk(m, 0, kPositions - 1); }, {0, 1, 2, 17}},
    {"a first solve in the middle of the cycle", [](Mechanism&) {}, {17, 18}},
    {"another run solving other positions on the table between two steps",
     [](Mechanism& m) {
       Walk(m, 0, 10);
       SolveContext other;
       other.ReadSeries = m.ctx->ReadSeries;
       for (int p = 25; p < 30; ++p) {
         m.model->CurrentPosition = p;
         ASSERT_TRUE(SolvePosition(other, *m.model, m.table.data()));
       }
     },
     {11, 12, 10}},
    {"another solution put back into the table between two steps",
     [](Mechanism& m) {
       Walk(m, 0, 30);
       const std::vector<Vector> at30 = m.table;
       Walk(m, 0, 10);
       m.table = at30;
     },
     {11, 12}},
};

class WalkNumbers : public ::testing::TestWithParam<int> {};

TEST_P(WalkNumbers, EveryStepHoldsTheAscendingWalksNumbersWhateverCameBefore) {
  MemorySeriesScope scope;
  const int deriv = GetParam();
  const std::vector<WalkMotions> walk = AscendingWalk(deriv);
  // The links do carry numbers from step to step: the solved angle turns past a whole turn,
  // and the accumulating angle grows.
  ASSERT_GT(walk[kPositions - 1][9 * 1 + 3], walk[0][9 * 1 + 3] + 5.0) << "vector 2's angle turns";
  for (const Scenario& s : kScenarios) {
    SCOPED_TRACE(s.name);
    Mechanism m = LinkedToATurningAngle(deriv);
    s.before(m);
    if (::testing::Test::HasFatalFailure()) return;
    for (int p : s.steps) {
      ASSERT_TRUE(m.Solve(p)) << p;
      EXPECT_EQ(FirstDifference(MotionsOf(m), walk[p]), "") << "position " << p;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Methods, WalkNumbers, ::testing::Values(0, 1), [](const ::testing::TestParamInfo<int>& info) {
  return std::string(info.param ? "ExactRates" : "FiniteDifferences");
});

// An edit of a given value between two steps: the next steps show the walk of the model as
// edited, from the table as it was before its first step (not from where the edit found it).
TEST(WalkNumbersEdits, AGivenValueEditedShowsTheWalkOfTheEditedModel) {
  MemorySeriesScope scope;
  for (int deriv : {0, 1}) {
    Mechanism edited = LinkedToATurningAngle(deriv);
    edited.table[3].Value[1] = 0.9;
    std::vector<WalkMotions> walk;
    for (int p = 0; p < kPositions; ++p) {
      ASSERT_TRUE(edited.Solve(p));
      walk.push_back(MotionsOf(edited));
    }
    Mechanism m = LinkedToATurningAngle(deriv);
    Walk(m, 0, 30);
    m.table[3].Value[1] = 0.9;
    for (int p : {31, 32, 3}) {
      ASSERT_TRUE(m.Solve(p)) << p;
      EXPECT_EQ(FirstDifference(MotionsOf(m), walk[p]), "") << "position " << p << ", derivative method " << deriv;
    }
  }
}

// A pass over the cycle walks uninterrupted: each step goes on from the table the step before
// left without comparing it. Whatever a pass does between its steps through the solver (a
// pass of its own inside it, another run on the same table, a position solved out of order),
// every step of it, and every step solved after it, holds the walk's numbers.
struct PassCase {
  const char* name;
  int from, to;  // the pass's steps
  // Done inside the pass after it solved position `at` (never: -1), before its next step.
  int at;
  void (*between)(Mechanism&);
  std::vector<int> after;  // solved one by one once the pass is over
};

const PassCase kPasses[] = {
    {"a pass over the whole cycle, then jumps and steps back", 0, kPositions - 1, -1, nullptr, {5, 6, 0, 36, 35}},
    {"a pass over part of the cycle, then the steps after it", 0, 10, -1, nullptr, {11, 12}},
    {"a pass with a pass of its own inside it",
     0,
     12,
     5,
     [](Mechanism& m) {
       const UninterruptedWalk inner;
       Walk(m, 20, 22);
     },
     {13}},
    {"a pass with another run solving other positions on its table",
     0,
     12,
     7,
     [](Mechanism& m) {
       SolveContext other;
       other.ReadSeries = m.ctx->ReadSeries;
       for (int p = 25; p < 30; ++p) {
         m.model->CurrentPosition = p;
         ASSERT_TRUE(SolvePosition(other, *m.model, m.table.data()));
       }
     },
     {13}},
    {"a pass solving a position out of order", 0, 12, 3, [](Mechanism& m) { Walk(m, 30, 30); }, {13}},
};

TEST_P(WalkNumbers, EveryStepOfAPassAndAfterItHoldsTheAscendingWalksNumbers) {
  MemorySeriesScope scope;
  const int deriv = GetParam();
  const std::vector<WalkMotions> walk = AscendingWalk(deriv);
  for (const PassCase& c : kPasses) {
    SCOPED_TRACE(c.name);
    Mechanism m = LinkedToATurningAngle(deriv);
    {
      const UninterruptedWalk pass;
      for (int p = c.from; p <= c.to; ++p) {
        ASSERT_TRUE(m.Solve(p)) << p;
        EXPECT_EQ(FirstDifference(MotionsOf(m), walk[p]), "") << "position " << p << " of the pass";
        if (p == c.at) c.between(m);
        if (::testing::Test::HasFatalFailure()) return;
      }
    }
    for (int p : c.after) {
      ASSERT_TRUE(m.Solve(p)) << p;
      EXPECT_EQ(FirstDifference(MotionsOf(m), walk[p]), "") << "position " << p << " after the pass";
    }
  }
}

// A copy of the document made for a run of its own (CopyModelDocument: the parametric
// analysis's variants) walks the model's cycle from where the model's walk started, wherever
// the model stood when the copy was made: its first solve, at the position the model stood
// at, and then every position of the cycle in turn hold the model's walk.
TEST_P(WalkNumbers, ACopyOfTheDocumentWalksTheModelsCycleWhereverTheModelStood) {
  MemorySeriesScope scope;
  const int deriv = GetParam();
  const std::vector<WalkMotions> walk = AscendingWalk(deriv);
  for (int stood : {0, kPositions / 2 + 1, kPositions - 1}) {
    SCOPED_TRACE("the model at position " + std::to_string(stood));
    Mechanism m = LinkedToATurningAngle(deriv);
    ModelDocument doc;
    doc.Model = *m.model;
    doc.SetVectorTable(m.table);
    {
      SolveContext run(doc);
      UseMemorySeries(run);
      for (int p = 0; p <= stood; ++p) {
        doc.Model.CurrentPosition = p;
        ASSERT_TRUE(SolvePosition(run, doc.Model, doc.VectorTable())) << p;
      }
      ASSERT_EQ(FirstDifference(MotionsOf(doc.VectorTable()), walk[std::size_t(stood)]), "");
    }
    const std::unique_ptr<ModelDocument> copy = CopyModelDocument(doc);
    SolveContext run(*copy);
    UseMemorySeries(run);
    std::vector<int> steps{stood};
    for (int p = 0; p < kPositions; ++p) steps.push_back(p);
    for (int p : steps) {
      copy->Model.CurrentPosition = p;
      ASSERT_TRUE(SolvePosition(run, copy->Model, copy->VectorTable())) << p;
      EXPECT_EQ(FirstDifference(MotionsOf(copy->VectorTable()), walk[std::size_t(p)]), "") << "position " << p;
    }
  }
}

// The walks of the edited model, position by position.
std::vector<WalkMotions> WalkWithVector3At(int deriv, double alpha) {
  Mechanism edited = LinkedToATurningAngle(deriv);
  edited.table[3].Value[1] = alpha;
  std::vector<WalkMotions> walk;
  for (int p = 0; p < kPositions; ++p) {
    EXPECT_TRUE(edited.Solve(p));
    walk.push_back(MotionsOf(edited));
  }
  return walk;
}

// A pass that writes a value into the table and closes the contours by themselves (a module
// turning the crank through a revolution) leaves its next step to compare in full: that step
// shows the walk of the model as it now stands, as a step after any edit does. And an edit
// made once a pass is over shows the same way at the next step.
TEST_P(WalkNumbers, AValueWrittenWithinOrAfterAPassShowsTheWalkOfTheEditedModel) {
  MemorySeriesScope scope;
  const int deriv = GetParam();
  const std::vector<WalkMotions> walk = WalkWithVector3At(deriv, 0.9);
  for (bool within : {true, false}) {
    SCOPED_TRACE(within ? "within the pass" : "after the pass");
    Mechanism m = LinkedToATurningAngle(deriv);
    {
      const UninterruptedWalk pass;
      Walk(m, 0, 10);
      if (within) {
        m.table[3].Value[1] = 0.9;
        SolveContoursOnly(*m.ctx, *m.model, m.table.data());
        ASSERT_TRUE(m.Solve(11));
        EXPECT_EQ(FirstDifference(MotionsOf(m), walk[11]), "");
      }
    }
    if (!within) {
      m.table[3].Value[1] = 0.9;
      ASSERT_TRUE(m.Solve(11));
      EXPECT_EQ(FirstDifference(MotionsOf(m), walk[11]), "");
    }
  }
}

// The build that checks every step of a pass in full stops a pass whose steps find the table
// changed by something other than the solver: a pass that writes into the table between its
// steps fails its tests there rather than showing the numbers of another model.
TEST(WalkNumbersChecked, APassWritingIntoTheTableBetweenItsStepsIsStopped) {
#ifdef VELT_CHECK_WALKS
  EXPECT_DEATH(
      {
        MemorySeriesScope scope;
        Mechanism m = LinkedToATurningAngle(0);
        const UninterruptedWalk pass;
        Walk(m, 0, 4);
        m.table[3].Value[1] = 0.9;
        (void)m.Solve(5);
      },
      "the table or the model's inputs changed within an uninterrupted walk after its step 4");
#else
  GTEST_SKIP() << "only the build with the sanitizers checks every step of a pass";
#endif
}

}  // namespace walk_numbers

namespace walk_numbers {

// With the intermediate positions applied over the main ones, a pass visits each position once
// for each intermediate position: the table keeps the position's solution, and every visit
// reads the series as one solve of the position does at most (not the steps before it again).
TEST(WalkNumbersOverMain, EachVisitReadsWhatOneSolveReadsAndShowsThePositionsNumbers) {
  MemorySeriesScope scope;
  for (int deriv : {0, 1}) {
    const std::vector<WalkMotions> walk = AscendingWalk(deriv);
    Mechanism m = LinkedToATurningAngle(deriv);
    int reads = 0;
    const SeriesReader read = m.ctx->ReadSeries;
    m.ctx->ReadSeries = [&](Arg& series, int record) {
      ++reads;
      return read(series, record);
    };
    // The reads of one solve at each position, walking in order.
    std::vector<int> perPosition;
    for (int p = 0; p < kPositions; ++p) {
      const int before = reads;
      ASSERT_TRUE(m.Solve(p));
      perPosition.push_back(reads - before);
    }
    std::unique_ptr<MODEL> intermediate = std::make_unique<MODEL>();
    intermediate->PositionCount = 3;
    m.ctx->Settings.UseIntermediateArgs = 1;
    m.ctx->Settings.IntermediateOverMain = 1;
    m.ctx->IntermediateModel = intermediate.get();
    bool ok = true;
    WalkPositions(*m.model, intermediate.get(), [&](int p, int s) {
      const int before = reads;
      ok = SolvePosition(*m.ctx, *m.model, m.table.data()) && ok;
      // No more than the solve of the position in the walk read (the time's records it
      // already holds are not read again).
      EXPECT_LE(reads - before, perPosition[std::size_t(p)]) << "position " << p << ", step " << s;
      EXPECT_EQ(FirstDifference(MotionsOf(m), walk[std::size_t(p)]), "") << "position " << p << ", step " << s;
    });
    EXPECT_TRUE(ok);
  }
}

}  // namespace walk_numbers

namespace walk_numbers {

namespace fs = std::filesystem;

// The program's home in a temporary folder for the life of the object.
class HomeScope {
 public:
  explicit HomeScope(const fs::path& home) {
    fs::create_directories(home);
    if (const char* old = std::getenv("VELT_HOME")) had_ = true, old_ = old;
    setenv("VELT_HOME", home.c_str(), 1);
  }
  ~HomeScope() {
    if (had_)
      setenv("VELT_HOME", old_.c_str(), 1);
    else
      unsetenv("VELT_HOME");
  }
  HomeScope(const HomeScope&) = delete;
  HomeScope& operator=(const HomeScope&) = delete;

 private:
  bool had_ = false;
  std::string old_;
};

// The contours and vectors of LinkedToATurningAngle in a copy of the example four-bar at
// `folder`, driven by the example's crank (vector 1, its angle, rate and acceleration series),
// saved there and opened again, as a user builds a model.
void BuildTurningModel(ModelDocument& doc, const fs::path& folder, int deriv) {
  std::error_code ec;
  fs::copy(enginetest::ExampleFolder("four_bar"), folder, fs::copy_options::recursive, ec);
  ASSERT_FALSE(ec) << ec.message();
  std::string error;
  ASSERT_TRUE(velt_test::OpenModel(doc, folder.string(), &error)) << error;
  const Mechanism m = LinkedToATurningAngle(deriv);
  MODEL& model = doc.Model;
  model.DerivMethod = deriv;
  model.ContourCount = m.model->ContourCount;
  std::copy(std::begin(m.model->ContourOrder), std::end(m.model->ContourOrder), std::begin(model.ContourOrder));
  for (int c = 1; c < 2 + kLinkCount; ++c) model.Contours[c] = m.model->Contours[c];
  for (int v = 2; v <= 2 + 2 * kLinkCount; ++v) doc.VectorTable()[v] = m.table[v];
  ASSERT_TRUE(SaveModelFolder(doc, 0, &error)) << error;
  ASSERT_TRUE(velt_test::OpenModel(doc, folder.string(), &error)) << error;
}

// Opens `folder` into the document, as the user's open does, with its series filled.
void Open(ModelDocument& doc, const fs::path& folder) {
  std::string error;
  ASSERT_TRUE(velt_test::OpenModel(doc, folder.string(), &error)) << error;
  ASSERT_TRUE(FillModelSeries(doc.Series(), doc.Model));
}

// Solves `positions` of the open model in turn on its own table, each one's numbers kept.
std::vector<WalkMotions> SolveDocument(ModelDocument& doc, const std::vector<int>& positions) {
  std::vector<WalkMotions> out;
  SolveContext run(doc);
  for (int p : positions) {
    doc.Model.CurrentPosition = p;
    EXPECT_TRUE(SolvePosition(run, doc.Model, doc.VectorTable())) << "position " << p;
    out.push_back(MotionsOf(doc.VectorTable()));
  }
  return out;
}

std::vector<int> FirstPositions(int to) {
  std::vector<int> positions;
  for (int p = 0; p <= to; ++p) positions.push_back(p);
  return positions;
}

// A save writes the table the walk started from, not where the last solve left it: a model
// walked to any position, saved and opened again walks as it did before the save, bit for
// bit, however often that is done, and the question of unsaved changes sees none right after
// the save while it still sees an edit.
TEST_P(WalkNumbers, AModelSavedAtAnyPositionAndOpenedWalksAsBefore) {
  MemorySeriesScope scope;
  const int deriv = GetParam();
  const velt_test::TempFolder root("velt_walk_save");
  const HomeScope home(root.path() / "home");
  ModelDocument doc;
  const fs::path built = root.path() / "built" / "four_bar";
  fs::create_directories(built.parent_path());
  BuildTurningModel(doc, built, deriv);
  if (::testing::Test::HasFatalFailure()) return;
  ASSERT_NO_FATAL_FAILURE(Open(doc, built));
  const std::vector<WalkMotions> walk = SolveDocument(doc, FirstPositions(kPositions - 1));
  ASSERT_GT(walk[kPositions - 1][9 * 1 + 3], walk[0][9 * 1 + 3] + 5.0) << "vector 2's angle turns";
  const std::vector<int> checked{3, 4, 20, kPositions - 1, 0};
  for (int saved : {0, 5, kPositions - 1}) {
    SCOPED_TRACE("saved at position " + std::to_string(saved));
    const fs::path folder = root.path() / ("at" + std::to_string(saved)) / "four_bar";
    std::error_code ec;
    fs::create_directories(folder.parent_path());
    fs::copy(built, folder, fs::copy_options::recursive, ec);
    ASSERT_FALSE(ec) << ec.message();
    ASSERT_NO_FATAL_FAILURE(Open(doc, folder));
    // Saved twice, each time walked to the position and opened again.
    for (int round = 1; round <= 2; ++round) {
      SCOPED_TRACE("save " + std::to_string(round));
      (void)SolveDocument(doc, FirstPositions(saved));
      std::string error;
      ASSERT_TRUE(SaveModelFolder(doc, 0, &error)) << error;
      EXPECT_EQ(UnsavedModelFiles(doc), std::vector<std::string>{});
      ASSERT_NO_FATAL_FAILURE(Open(doc, folder));
      const std::vector<WalkMotions> got = SolveDocument(doc, checked);
      for (std::size_t i = 0; i < checked.size(); ++i)
        EXPECT_EQ(FirstDifference(got[i], walk[std::size_t(checked[i])]), "") << "position " << checked[i];
    }
    // A given value edited after the walk is a change to save.
    doc.VectorTable()[1].Value[0] = 0.2;
    EXPECT_EQ(UnsavedModelFiles(doc), std::vector<std::string>{"four_bar.vct"});
  }
}

}  // namespace walk_numbers

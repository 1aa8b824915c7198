// The passes that write a force law over the cycle: "Расчёт сил" of the elasticity and damping
// tables and the forces window's spring. Each solves every position once, however many force
// records it writes, and writes the values of the model's own walk.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/element_forces.h"
#include "engine/solve_context.h"
#include "engine/solve_position.h"
#include "engine/spring_forces.h"
#include "model/clamp_count.h"
#include "model/model_document.h"
#include "model/series.h"
#include "model/series3.h"
#include "tests/support/model_state.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRod = 2, kSlider = 4;

// The crank-slider of the examples (crank 0.1 driven by argument 0, rod 0.35 as vector 2,
// offset 0.02, the slider's distance from the crank pivot as the length of vector 4), opened
// from a copy, with force 1 in use.
class ForcePass : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path copy = temp_.path() / "crank_slider";
    fs::copy(fs::path(VELT_SOURCE_DIR) / "examples" / "crank_slider", copy, fs::copy_options::recursive);
    std::string error;
    ASSERT_TRUE(velt_test::OpenModel(*doc_, copy.string(), &error)) << error;
    M().Loads.ForceCount = 1;
    n_ = ClampCount(M().PositionCount, kMaxPositionCount);
    ASSERT_GT(n_, 10);
  }
  MODEL& M() { return doc_->Model; }
  Force_1& Force() { return M().Loads.Forces[0]; }

  // A run over the document that counts its series reads into `reads`.
  std::unique_ptr<SolveContext> CountingRun(long& reads) {
    auto run = std::make_unique<SolveContext>(*doc_);
    const SeriesReader read = run->ReadSeries;
    run->ReadSeries = [&reads, read](Arg& series, int record) {
      ++reads;
      return read(series, record);
    };
    return run;
  }

  // The series reads of one plain pass over the cycle, and what `take` finds at each position.
  long PlainPass(const std::function<void(int, const Vector*)>& take) {
    long reads = 0;
    auto run = CountingRun(reads);
    const int saved = M().CurrentPosition;
    for (int p = 0; p < n_; ++p) {
      M().CurrentPosition = p;
      EXPECT_TRUE(SolvePosition(*run, M(), doc_->VectorTable())) << p;
      take(p, doc_->VectorTable());
    }
    M().CurrentPosition = saved;
    return reads;
  }

  // Records of force 1's series as written: (key flag, value) of each position.
  std::vector<std::pair<int32_t, double>> ForceRecords() {
    std::vector<std::pair<int32_t, double>> out;
    for (int p = 0; p < n_; ++p) {
      EXPECT_TRUE(ArgRecRead(doc_->Series(), Force(), p)) << p;
      const int32_t flag = Force().Curve.CurDefined;
      const double value = Force().Curve.CurY;
      out.emplace_back(flag, value);
    }
    return out;
  }

  velt_test::TempFolder temp_;
  std::unique_ptr<ModelDocument> doc_ = velt_test::NewDocument();
  int n_ = 0;
};

// A pass reads the series of one walk of the cycle and a few solves besides: writing each
// position's force moved the store's generation, and every solve after it walked the cycle
// again from position 0.
void ExpectLinearReads(long passReads, long cycleReads, int positions) {
  const long perSolve = cycleReads / positions;
  EXPECT_LE(passReads, cycleReads + 4 * perSolve) << "a cycle reads " << cycleReads;
}

TEST_F(ForcePass, ElasticElementSolvesEachPositionOnceAndWritesTheClosedFormForce) {
  // Stiffness 3 from the free length 0.2 on; the slider stays between 0.25 and 0.45.
  Arg2& table = doc_->ElasticityTables[kSlider];
  table.ForceOn = 1;
  table.ForceNo = 1;
  for (int i = 0; i < 2; ++i) {
    table.Curves[0].CurDefined = 1;
    table.Curves[0].CurX = i == 0 ? 0.2 : 1.0;
    table.Curves[0].CurY = 3.0;
    ASSERT_TRUE(ArgRec3Write(doc_->Series(), table, SeriesOpPut, i, 0));
  }
  M().ActiveVectorCount = 1;
  doc_->ActiveVectors[0] = kSlider;
  std::vector<double> length(std::size_t(n_), 0.0);
  const long cycle = PlainPass([&](int p, const Vector* t) { length[std::size_t(p)] = t[kSlider].Value[0]; });

  long reads = 0;
  const ElementForceOutcome out = ComputeElementForces(*doc_, *CountingRun(reads), ElementKind::Elastic);
  EXPECT_TRUE(out.messages.empty()) << out.messages.front();
  ASSERT_EQ(out.forcesWritten, std::vector<int>{1});
  ExpectLinearReads(reads, cycle, n_);

  const auto records = ForceRecords();
  for (int p = 0; p < n_; ++p) {
    const double r = length[std::size_t(p)];
    ASSERT_GT(r, 0.2);
    ASSERT_LT(r, 1.0);
    EXPECT_EQ(records[std::size_t(p)].first, 1) << p;
    EXPECT_EQ(records[std::size_t(p)].second, -3.0 * (r - 0.2)) << p;
  }
}

TEST_F(ForcePass, DampingElementSolvesEachPositionOnceAndWritesTheWalksRates) {
  // Coefficient 0.5 + p / 100 at position p; the key flags of the table go with the force.
  Arg2& table = doc_->DampingTables[kRod];
  table.InCalc = 1;
  table.ForceNo = 1;
  for (int p = 0; p < n_; ++p) {
    table.Curves[0].CurDefined = p % 3 == 0 ? 1 : 0;
    table.Curves[0].CurX = p;
    table.Curves[0].CurY = 0.5 + p / 100.0;
    ASSERT_TRUE(ArgRec3Write(doc_->Series(), table, SeriesOpPut, p, 0));
  }
  M().ActiveVectorCount = 1;
  doc_->ActiveVectors[0] = kRod;
  std::vector<double> rate(std::size_t(n_), 0.0);
  const long cycle = PlainPass([&](int p, const Vector* t) { rate[std::size_t(p)] = t[kRod].Rate[1]; });

  long reads = 0;
  const ElementForceOutcome out = ComputeElementForces(*doc_, *CountingRun(reads), ElementKind::Damping);
  EXPECT_TRUE(out.messages.empty()) << out.messages.front();
  ExpectLinearReads(reads, cycle, n_);

  const auto records = ForceRecords();
  int turning = 0;
  for (int p = 0; p < n_; ++p) {
    const double w = rate[std::size_t(p)];
    turning += w != 0;
    EXPECT_EQ(records[std::size_t(p)].first, p % 3 == 0 ? 1 : 0) << p;
    EXPECT_EQ(records[std::size_t(p)].second, -w * (0.5 + p / 100.0)) << p;
  }
  EXPECT_GT(turning, n_ / 2);
}

TEST_F(ForcePass, SpringSolvesEachPositionOnceAndWritesTheClosedFormForce) {
  Spring spring;
  spring.On = 1;
  spring.SpringVector = kSlider;
  spring.Stiffness = 2.0;
  spring.FreeLength = 0.35;
  std::vector<double> length(std::size_t(n_), 0.0);
  const long cycle = PlainPass([&](int p, const Vector* t) { length[std::size_t(p)] = t[kSlider].Value[0]; });

  // The window puts back the solution it found before its run goes (which would solve the
  // position the pass left the model at): the pass's reads are counted before that.
  long reads = 0;
  const auto run = CountingRun(reads);
  WriteLog log;
  WriteSpringForces(*run, doc_->Series(), M(), doc_->VectorTable(), spring, Force(), log);
  EXPECT_TRUE(log.Ok());
  ExpectLinearReads(reads, cycle, n_);

  const auto records = ForceRecords();
  int stretched = 0;
  for (int p = 0; p < n_; ++p) {
    const double r = length[std::size_t(p)];
    stretched += r > 0.35;
    EXPECT_EQ(records[std::size_t(p)].first, 1) << p;
    EXPECT_EQ(records[std::size_t(p)].second, (r - 0.35) * 2.0 * 1000.0) << p;
  }
  EXPECT_GT(stretched, 0);
  EXPECT_LT(stretched, n_);
}

}  // namespace

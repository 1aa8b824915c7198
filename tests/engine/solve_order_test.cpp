// A position's values never depend on the position solved before it: the example models, an
// in-memory four-bar, a spatial RSSR linkage and a four-bar stepped through intermediate
// positions are solved in ascending, descending, zig-zag and random order (with repeats),
// with exact rates and with finite differences, each by runs made from the document that holds
// it, as the windows make them, and every vector's value, rate and acceleration at every
// position must be those of the ascending walk, bit for bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "engine/solve_context.h"
#include "engine/solve_position.h"
#include "engine_test_support.h"
#include "model/model_document.h"
#include "model/model_folder.h"
#include "model/pi.h"
#include "tests/support/model_state.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

using enginetest::ExampleFolder;
using enginetest::FourBarSample;
using enginetest::Mechanism;
using enginetest::MemorySeriesScope;
using enginetest::SeriesValues;

// What a solve left in the vector table: value, rate and acceleration of vectors 1-500.
using Motions = std::vector<double>;

Motions MotionsOf(const Vector* table) {
  Motions out;
  out.reserve(kMaxVectorNumber * 9);
  for (int v = 1; v <= kMaxVectorNumber; ++v)
    for (int k = 0; k < 3; ++k) {
      out.push_back(double(table[v].Value[k]));
      out.push_back(double(table[v].Rate[k]));
      out.push_back(double(table[v].Accel[k]));
    }
  return out;
}

// The first difference between two solutions, for the failure message.
std::string FirstDifference(const Motions& got, const Motions& want) {
  static const char* const kWhat[3] = {"value", "rate", "acceleration"};
  for (std::size_t i = 0; i < got.size(); ++i)
    if (std::memcmp(&got[i], &want[i], sizeof(double)) != 0) {
      const std::size_t v = i / 9 + 1, k = i % 9 / 3;
      return "vector " + std::to_string(v) + ", parameter " + std::to_string(k) + ", " + kWhat[i % 3] + ": got " +
             std::to_string(got[i]) + ", the ascending walk " + std::to_string(want[i]);
    }
  return {};
}

// The orders positions 0..n-1 are visited in: each position at least once.
struct Order {
  const char* name;
  std::vector<int> positions;
};

std::vector<Order> Orders(int n) {
  std::vector<Order> out;
  std::vector<int> descending(n);
  std::iota(descending.rbegin(), descending.rend(), 0);
  out.push_back({"descending", descending});
  // Two forward, one back: every position is reached once from below and once from above.
  std::vector<int> zigzag;
  for (int p = 0; p + 1 < n; ++p) {
    zigzag.push_back(p + 1);
    zigzag.push_back(p);
  }
  zigzag.push_back(n - 1);
  out.push_back({"zig-zag", zigzag});
  // Random jumps, each position twice, some twice in a row.
  std::vector<int> random;
  for (int p = 0; p < n; ++p) random.insert(random.end(), {p, p});
  std::mt19937 generator(20261216);
  std::shuffle(random.begin(), random.end(), generator);
  random.insert(random.begin() + n / 2, random[n / 2]);
  out.push_back({"random", random});
  return out;
}

// A model to solve again and again from the same start: its record and vector table are
// put back before each order, and each order is solved by a run of its own.
struct Subject {
  std::string name;
  MODEL* model;
  Vector* table;
  int positions;
  // A fresh run of the model.
  std::function<std::unique_ptr<SolveContext>()> makeRun;
  // Sets the position to solve (the position of the cycle or the intermediate position).
  std::function<void(int)> goTo;
  // The document that holds the model, when the subject made one.
  std::shared_ptr<ModelDocument> doc;
};

// Solves the subject at every position of each order and compares each solution with the
// ascending walk's from the same start.
void ExpectOrderIndependent(Subject& s) {
  const std::unique_ptr<MODEL> startModel = std::make_unique<MODEL>(*s.model);
  const std::vector<Vector> startTable(s.table, s.table + kVectorTableSize);
  auto restart = [&] {
    *s.model = *startModel;
    std::copy(startTable.begin(), startTable.end(), s.table);
  };
  restart();
  std::vector<Motions> ascending(s.positions);
  {
    const std::unique_ptr<SolveContext> run = s.makeRun();
    for (int p = 0; p < s.positions; ++p) {
      s.goTo(p);
      ASSERT_TRUE(SolvePosition(*run, *s.model, s.table)) << s.name << ", position " << p;
      ascending[p] = MotionsOf(s.table);
    }
    ASSERT_TRUE(run->Problems.Empty()) << s.name << ": " << run->Problems.Summary(1);
  }
  // The rates really change from position to position, so an order that took them from the
  // wrong position would show.
  ASSERT_NE(FirstDifference(ascending[2], ascending[3]), "") << s.name;
  for (const Order& order : Orders(s.positions)) {
    restart();
    const std::unique_ptr<SolveContext> run = s.makeRun();
    for (std::size_t i = 0; i < order.positions.size(); ++i) {
      const int p = order.positions[i];
      s.goTo(p);
      ASSERT_TRUE(SolvePosition(*run, *s.model, s.table)) << s.name << ", " << order.name << ", position " << p;
      const std::string difference = FirstDifference(MotionsOf(s.table), ascending[p]);
      ASSERT_EQ(difference, "") << s.name << ", " << order.name << " order, step " << i << ", position " << p;
    }
    EXPECT_TRUE(run->Problems.Empty()) << s.name << ", " << order.name << ": " << run->Problems.Summary(1);
  }
}

// A run of the document reading the in-memory series.
std::unique_ptr<SolveContext> MemoryRun(ModelDocument& doc) {
  auto run = std::make_unique<SolveContext>(doc);
  enginetest::UseMemorySeries(*run);
  return run;
}

// An in-memory mechanism put into a document, as the program holds a model, and stepped
// through the positions of its cycle by runs made from the document, as the windows make them.
Subject CycleOf(const std::string& name, Mechanism& m) {
  auto doc = std::make_shared<ModelDocument>();
  doc->Model = *m.model;
  doc->SetVectorTable(m.table);
  ModelDocument* d = doc.get();
  return {name,
          &d->Model,
          d->VectorTable(),
          m.positions,
          [d] { return MemoryRun(*d); },
          [d](int p) { d->Model.CurrentPosition = p; },
          doc};
}

class SolveOrder : public ::testing::TestWithParam<int> {
 protected:
  int DerivMethod() const { return GetParam(); }
};

// The two example folders, opened as the open command opens them.
TEST_P(SolveOrder, ExampleModelsShowTheAscendingWalksValuesWhateverTheOrder) {
  for (const char* example : {"four_bar", "crank_slider"}) {
    velt_test::TempFolder temp("velt_solve_order");
    const fs::path copy = temp.path() / example;
    fs::copy(ExampleFolder(example), copy, fs::copy_options::recursive);
    velt_test::RecordingUi ui;
    std::unique_ptr<ModelDocument> doc = velt_test::NewDocument(&ui);
    std::string error;
    ASSERT_TRUE(velt_test::OpenModel(*doc, copy.string(), &error)) << error;
    doc->Model.DerivMethod = DerivMethod();
    Subject s{std::string(example) + (DerivMethod() ? ", exact rates" : ", finite differences"),
              &doc->Model,
              doc->VectorTable(),
              doc->Model.PositionCount,
              [&] { return std::make_unique<SolveContext>(*doc); },
              [&](int p) { doc->Model.CurrentPosition = p; },
              nullptr};
    ExpectOrderIndependent(s);
  }
}

// The in-memory four-bar of the mechanism tests, in both assemblies.
TEST_P(SolveOrder, FourBarInBothAssemblies) {
  for (int variant : {1, 2}) {
    MemorySeriesScope scope;
    Mechanism m = FourBarSample(25, 0.5).Build(variant, DerivMethod());
    Subject s = CycleOf("four-bar, variant " + std::to_string(variant), m);
    ExpectOrderIndependent(s);
  }
}

// An RSSR linkage: the input crank (1) turns in the XY plane about the origin, the coupler
// (2) of known length joins it to the output crank (3) turning about a vertical axis through
// O2 = (2.5, 0.5, 1.5); vector 4 is the frame from O2 back to the origin.
TEST_P(SolveOrder, SpatialRssrLinkage) {
  MemorySeriesScope scope;
  Mechanism m(25, 1.0);
  m.model->Tip_Mod = 1;
  m.model->DerivMethod = DerivMethod();
  m.AddArg(1, 1, [](double t) { return 0.3 + kTwoPi * t; });
  m.AddArg(1, 4, [](double) { return kTwoPi; });
  m.AddArg(1, 7, [](double) { return 0.0; });
  enginetest::Set(m.table[1], 1.0, 0.3, 0.0);
  enginetest::Set(m.table[2], 3.0, 0.1, 0.2);
  enginetest::Set(m.table[3], 1.5, 0.0, 1.0);
  const double fx = -2.5, fy = -0.5, fz = -1.5, frame = std::sqrt(fx * fx + fy * fy + fz * fz);
  enginetest::Set(m.table[4], frame, std::asin(fy / frame), std::atan2(fz, fx));
  CONTUR& c = m.AddContour(1, {1, 2, 3, 4}, 2, 1, 2, 2, 20, 2);
  c.UnknownVector[2] = 3;
  c.UnknownKind[2] = 2;
  Subject s = CycleOf("spatial RSSR", m);
  ExpectOrderIndependent(s);
}

// The four-bar stepped through the intermediate positions of one position of the cycle: the
// intermediate argument drives the crank, and the intermediate position is the solver's step.
TEST_P(SolveOrder, IntermediatePositionsOfOnePosition) {
  MemorySeriesScope scope;
  Mechanism m = FourBarSample(5, 0.5).Build(1, DerivMethod());
  // The main arguments are not the drive here: the intermediate argument is.
  m.model->ArgCount = 0;
  auto intermediateModel = std::make_unique<MODEL>();
  MODEL& im = *intermediateModel;
  im.PositionCount = 21;
  im.ArgCount = 1;
  im.CurrentPosition = 0;
  std::strcpy(im.TimeArg.FileName, "doptime");
  std::vector<double> t(im.PositionCount), crank(im.PositionCount);
  for (int k = 0; k < im.PositionCount; ++k) {
    t[k] = 0.5 * k / (im.PositionCount - 1);
    crank[k] = 0.3 + 4 * kPi * t[k];
  }
  SeriesValues()["doptime"] = t;
  SeriesValues()["dopcrank"] = crank;
  im.Args[0].VectorNo = 1;
  im.Args[0].ParamKind = 1;
  std::strcpy(im.Args[0].FileName, "dopcrank");
  m.model->CurrentPosition = 2;
  Subject s = CycleOf("four-bar, intermediate positions", m);
  ModelDocument* d = s.doc.get();
  d->Model_dop = im;
  s.positions = im.PositionCount;
  s.makeRun = [d] {
    auto run = MemoryRun(*d);
    run->Settings.UseIntermediateArgs = 1;
    run->Settings.IntermediateOverMain = 0;
    return run;
  };
  s.goTo = [d](int p) { d->Model_dop.CurrentPosition = p; };
  ExpectOrderIndependent(s);
}

INSTANTIATE_TEST_SUITE_P(DerivativeMethods, SolveOrder, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return info.param ? std::string("ExactRates") : std::string("FiniteDifferences");
                         });

// A walk in ascending order solves each position once: the series are read as often as
// without the order's safeguard (one record of the time series per position).
TEST(SolveOrderCost, AnAscendingWalkSolvesEachPositionOnce) {
  MemorySeriesScope scope;
  Mechanism m = FourBarSample(25, 0.5).Build(1, 0);
  int timeReads = 0;
  m.ctx->ReadSeries = [&timeReads](Arg& series, int pos) {
    if (std::strcmp(series.FileName, "time") == 0) ++timeReads;
    return enginetest::ReadMemorySeries(series, pos);
  };
  for (int k = 0; k < 25; ++k) ASSERT_TRUE(m.Solve(k));
  EXPECT_EQ(timeReads, 25);
  // A step back solves the two positions before the one asked for first.
  timeReads = 0;
  ASSERT_TRUE(m.Solve(10));
  EXPECT_GT(timeReads, 1);
}

}  // namespace

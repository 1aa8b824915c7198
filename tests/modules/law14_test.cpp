// Piston motion law 14 written into a model: the time table and the three arguments, their
// agreement with each other, and the laws it leaves alone or refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "model/pi.h"
#include "modules/calc/law14.h"
#include "tests/modules/module_fixtures.h"

namespace {

using modfix::ReadSeriesFile;

// A model of 37 positions with one argument in use, its series files "law.a0" and
// "law.twr" on disk; the files of arguments 1 and 2 do not exist yet.
struct LawModel : modfix::FolderDocument {
  LawModel() : FolderDocument("velt_law14") {
    MODEL& m = model;
    SetFixedText(m.ModelName, "law");
    m.PositionCount = 37;
    m.ArgCount = 1;
    m.Loads.ForceCount = 0;
    m.Loads.MomentCount = 0;
    m.Args[0].VectorNo = 1;
    m.Args[0].ParamKind = 1;
    std::vector<double> values(37), time(37);
    for (int i = 0; i < 37; ++i) values[i] = 0.1 * i, time[i] = i / 36.0;
    modfix::WriteKeySeries(Series(), m.Args[0], "law.a0", values);
    modfix::WriteKeySeries(Series(), m.TimeArg, "law.twr", time);
    SetFixedText(m.Args[1].FileName, "law.a1");
    SetFixedText(m.Args[2].FileName, "law.a2");
  }

  std::vector<modfix::Record> SeriesFile(const std::string& name) const { return ReadSeriesFile(File(name)); }
  ModuleOutcome Apply(const Law_14& law) { return ApplyLaw14(*doc, law); }
};

TEST(ApplyLaw14, WritesTheCosineLawAsTimeAndThreeArguments) {
  LawModel lm;
  MODEL& m = lm.model;
  m.WithoutZeroPosition = 0;
  m.CurrentPosition = 4;
  const Law_14 law{11, 3, 0.1, 0.2, 2.0, 0.0};  // So, L0, to = 2 s; 11 positions 0.2 s apart
  ASSERT_TRUE(lm.Apply(law).ok());

  EXPECT_EQ(m.PositionCount, 11);
  EXPECT_EQ(m.CurrentPosition, 4);
  EXPECT_EQ(m.ArgCount, 3);
  const int kinds[3] = {0, 3, 6};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(m.Args[k].VectorNo, 3);
    EXPECT_EQ(m.Args[k].ParamKind, kinds[k]);
  }
  const auto s = lm.SeriesFile("law.a0"), v = lm.SeriesFile("law.a1"), w = lm.SeriesFile("law.a2"),
             t = lm.SeriesFile("law.twr");
  ASSERT_GE(s.size(), 11u);
  ASSERT_EQ(v.size(), 11u) << "the missing argument file was created";
  ASSERT_EQ(w.size(), 11u);
  EXPECT_NEAR(s[0].Value, 0.2, 1e-15);       // S(0)
  EXPECT_NEAR(s[5].Value, 0.25, 1e-15);      // S(1 s)
  EXPECT_NEAR(s[10].Value, 0.3, 1e-15);      // S(2 s)
  EXPECT_NEAR(v[5].Value, 0.0785398, 5e-8);  // V(1 s) = 0.5 So pi / to
  EXPECT_NEAR(v[0].Value, 0.0, 1e-15);
  EXPECT_NEAR(w[0].Value, 0.1233701, 5e-8);    // W(0) = 0.5 So (pi / to)^2
  EXPECT_NEAR(w[10].Value, -0.1233701, 5e-8);  // W(2 s)
  for (int i = 0; i < 11; ++i) EXPECT_EQ(s[i].KeyFlag, 1);
  // Time: keys 0 and to at the ends, the records between left to the fill.
  ASSERT_GE(t.size(), 11u);
  EXPECT_EQ(t[0].KeyFlag, 1);
  EXPECT_EQ(t[0].Value, 0.0);
  EXPECT_EQ(t[10].KeyFlag, 1);
  EXPECT_EQ(t[10].Value, 2.0);
  for (int i = 1; i < 10; ++i) EXPECT_EQ(t[i].KeyFlag, 0) << i;
}

TEST(ApplyLaw14, VelocityAndAccelerationAreTheCentralDifferencesOfTheLength) {
  LawModel lm;
  lm.model.WithoutZeroPosition = 1;  // N = 200 gives 201 positions, dt = to / 200
  const Law_14 law{200, 7, 0.06, 0.35, 0.8, 0.15};
  ASSERT_TRUE(lm.Apply(law).ok());
  ASSERT_EQ(lm.model.PositionCount, 201);
  const auto s = lm.SeriesFile("law.a0"), v = lm.SeriesFile("law.a1"), w = lm.SeriesFile("law.a2");
  const double dt = 0.8 / 200;
  const double vMax = 0.5 * 0.06 * kPi / 0.8, wMax = vMax * kPi / 0.8;
  for (int i = 1; i < 200; ++i) {
    EXPECT_NEAR((s[i + 1].Value - s[i - 1].Value) / (2 * dt), v[i].Value, 1e-4 * vMax) << i;
    EXPECT_NEAR((v[i + 1].Value - v[i - 1].Value) / (2 * dt), w[i].Value, 1e-4 * wMax) << i;
  }
  // With the offset a the law starts at S(-a) and reaches its top at t = a + to.
  EXPECT_NEAR(s[0].Value, 0.35 + 0.03 * (1 - std::cos(kPi * -0.15 / 0.8)), 1e-15);
}

TEST(ApplyLaw14, NoWorkingTimeLeavesTheModelUnchangedAndSaysSo) {
  LawModel lm;
  const MODEL before = lm.model;
  const auto files = velt_test::ReadFolderFiles(lm.folder.path());
  const ModuleOutcome r = lm.Apply(Law_14{11, 3, 0.1, 0.2, 0.0, 0.0});
  EXPECT_EQ(r.kind, ModuleOutcome::Unchanged);
  EXPECT_FALSE(r.message.empty());
  EXPECT_EQ(std::memcmp(&lm.model, &before, sizeof before), 0);
  EXPECT_EQ(velt_test::ReadFolderFiles(lm.folder.path()), files);
}

TEST(ApplyLaw14, RefusesCountsAndVectorsTheModelCannotHold) {
  const struct {
    const char* what;
    int n, vector, withoutZero;
  } cases[] = {{"N 0", 0, 3, 0},       {"N -5", -5, 3, 0},
               {"N 722", 722, 3, 0},   {"N 721 and the zero position added", 721, 3, 1},
               {"vector 0", 11, 0, 0}, {"vector 501", 11, 501, 0}};
  for (const auto& c : cases) {
    LawModel lm;
    lm.model.WithoutZeroPosition = c.withoutZero;
    const MODEL before = lm.model;
    const ModuleOutcome r = lm.Apply(Law_14{c.n, c.vector, 0.1, 0.2, 2.0, 0.0});
    EXPECT_EQ(r.kind, ModuleOutcome::Refused) << c.what;
    EXPECT_EQ(std::memcmp(&lm.model, &before, sizeof before), 0) << c.what;
  }
  LawModel lm;
  lm.model.WithoutZeroPosition = 1;
  EXPECT_TRUE(lm.Apply(Law_14{720, 3, 0.1, 0.2, 2.0, 0.0}).ok()) << "721 positions fit";
}

TEST(ApplyLaw14, ASeriesThatCannotBeWrittenIsReported) {
  LawModel lm;
  std::memset(lm.model.Args[2].FileName, 0, sizeof lm.model.Args[2].FileName);  // no file to write
  const ModuleOutcome r = lm.Apply(Law_14{11, 3, 0.1, 0.2, 2.0, 0.0});
  EXPECT_EQ(r.kind, ModuleOutcome::Failed);
  EXPECT_FALSE(r.message.empty());
}

}  // namespace

// The motion-law generator: the laws of the four profiles against the kinematics of uniform
// acceleration, and what it refuses.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "input/calc/motion_law.h"
#include "model/cp1251.h"
#include "model/model_document.h"
#include "model/model_folder.h"
#include "series_fixture.h"

using velt_test::Key;

namespace {

// A model of n positions in a temporary folder, every argument and the time with a series
// file; the time runs from t0 to t1 and argument `c` from `from` to `to`.
class GeneratorModel {
 public:
  // The order matters: the folder and the file names must be set before Blank creates the series,
  // and PositionCount before Blank and Set, which both use it as the length.
  GeneratorModel(int n, double t0, double t1) {
    doc_->SetFolder(dir_.path());
    MODEL& m = doc_->Model;
    SetFixedText(m.ModelName, "gen");
    SetSeriesFileNames(0, m, m);
    m.PositionCount = n;
    m.ArgCount = 1;
    for (Arg& a : m.Args) Blank(a);
    Blank(m.TimeArg);
    // Only the two ends are key positions; the time records between them hold 0 with flag 0.
    Set(m.TimeArg, {{0, t0}, {n - 1, t1}});
  }
  MODEL& Model() { return doc_->Model; }
  SeriesStore& Store() { return doc_->Series(); }
  // Makes the given records the key positions of a series (the others filled 0).
  void Set(Arg& a, const std::vector<Key>& keys) {
    ArgKeySeries s(Store(), a);
    // Clearing every record first removes the keys of an earlier call. Done after the loop below,
    // it would wipe the new keys instead.
    for (int i = 0; i < Model().PositionCount; ++i) s.Write(i, 0, 0);
    for (const Key& k : keys) s.Write(k.position, 1, k.value);
  }
  std::vector<Key> Keys(Arg& a) {
    ArgKeySeries s(Store(), a);
    std::vector<Key> keys;
    for (int i = 0; i < Model().PositionCount; ++i) {
      int32_t flag = 0;
      double v = 0;
      // A record that cannot be read is left out like one that is not a key, so it shows up as a
      // missing key in ExpectKeys.
      if (s.Read(i, flag, v) && flag) keys.push_back({i, v});
    }
    return keys;
  }
  // Ignores the flag, so a test can also look at values filled in between the keys.
  double Value(Arg& a, int i) {
    ArgKeySeries s(Store(), a);
    int32_t flag = 0;
    double v = 0;
    s.Read(i, flag, v);
    return v;
  }

 private:
  void Blank(Arg& a) {
    ArgRecOpen(Store(), a, SeriesCreate);
    ArgRecWrite(Store(), a, SeriesOpBlank, 0, Model().PositionCount);
  }
  velt_test::TempFolder dir_{"velt_generator"};
  // Declared after dir_, so it is destroyed first, and the document is gone before the folder that
  // holds its series files.
  std::unique_ptr<ModelDocument> doc_ = std::make_unique<ModelDocument>();
};

void ExpectKeys(const std::vector<Key>& got, const std::vector<Key>& want) {
  // Stops here on different sizes, since the loop indexes both lists by the size of got.
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].position, want[i].position) << i;
    EXPECT_NEAR(got[i].value, want[i].value, 1e-12) << "at position " << got[i].position;
  }
}

}  // namespace

TEST(MotionLaw, ConstantSpeedWritesTheSpeedAndZeroAcceleration) {
  GeneratorModel g(37, 0, 2);
  MODEL& m = g.Model();
  m.Args[0].ParamKind = 0;
  m.Args[0].VectorNo = 7;
  // 0.2 over 2 s gives the speed 0.1 expected below, the same at both ends, with zero
  // acceleration.
  g.Set(m.Args[0], {{0, 0}, {36, 0.2}});
  ASSERT_EQ(CheckMotionLaw(g.Store(), m, 0, 0), MotionLawRefusal::None);
  WriteLog log;
  BuildMotionLaw(g.Store(), m, 0, 0, log);
  EXPECT_TRUE(log.Ok());
  EXPECT_GE(m.ArgCount, 3);
  // The speed goes into the next argument with the kind raised by 3, the acceleration into the one
  // after it with the kind raised by 6. Both take over the vector number.
  EXPECT_EQ(m.Args[1].ParamKind, 3);
  EXPECT_EQ(m.Args[2].ParamKind, 6);
  EXPECT_EQ(m.Args[1].VectorNo, 7);
  EXPECT_EQ(m.Args[2].VectorNo, 7);
  ExpectKeys(g.Keys(m.Args[0]), {{0, 0}, {36, 0.2}});
  ExpectKeys(g.Keys(m.Args[1]), {{0, 0.1}, {36, 0.1}});
  ExpectKeys(g.Keys(m.Args[2]), {{0, 0}, {36, 0}});
  EXPECT_NEAR(g.Value(m.Args[1], 17), 0.1, 1e-15);  // filled between the keys
}

TEST(MotionLaw, AccelerateThenDecelerateOneStroke) {
  // n = 5 over 4 s from 0 to 8: a = 2, vmax = 4.
  GeneratorModel g(5, 0, 4);
  MODEL& m = g.Model();
  m.Args[0].ParamKind = 1;
  g.Set(m.Args[0], {{0, 0}, {4, 8}});
  WriteLog log;
  BuildMotionLaw(g.Store(), m, 0, 1, log);
  // Half the time, 2 s, is spent speeding up: a = 4 x 8 / 4^2 = 2, so x is 1 at 1 s and 4 at 2 s,
  // and the second half mirrors it: 8 - 1 = 7 at 3 s.
  ExpectKeys(g.Keys(m.Args[0]), {{0, 0}, {1, 1}, {2, 4}, {3, 7}, {4, 8}});
  EXPECT_EQ(m.Args[1].ParamKind, 4);
  EXPECT_EQ(m.Args[2].ParamKind, 7);
  ExpectKeys(g.Keys(m.Args[1]), {{0, 0}, {2, 4}, {4, 0}});
  // A record holds one value, so the jump from 2 to -2 lies between neighbouring positions: the
  // middle, 2, still accelerates and 3 already brakes.
  ExpectKeys(g.Keys(m.Args[2]), {{0, 2}, {2, 2}, {3, -2}, {4, -2}});
}

TEST(MotionLaw, OutAndBackWhenTheEndsAreEqual) {
  // n = 9 over 8 s, 0 at both ends and 4 at the middle: a = 1, vmax = 2.
  GeneratorModel g(9, 0, 8);
  MODEL& m = g.Model();
  m.Args[0].ParamKind = 0;
  // With equal ends the stroke comes from the middle key: 4 in 4 s, so a = 4 x 4 / 4^2 = 1.
  g.Set(m.Args[0], {{0, 0}, {4, 4}, {8, 0}});
  WriteLog log;
  BuildMotionLaw(g.Store(), m, 0, 1, log);
  ExpectKeys(g.Keys(m.Args[0]), {{0, 0}, {1, 0.5}, {2, 2}, {3, 3.5}, {4, 4}, {5, 3.5}, {6, 2}, {7, 0.5}, {8, 0}});
  ExpectKeys(g.Keys(m.Args[1]), {{0, 0}, {2, 2}, {4, 0}, {6, -2}, {8, 0}});
  // The sign changes twice, between positions 2 and 3 on the way out and between 5 and 6 on the
  // way back. Position 6, where the speed is -2, already carries the new sign.
  ExpectKeys(g.Keys(m.Args[2]), {{0, 1}, {2, 1}, {3, -1}, {4, -1}, {5, -1}, {6, 1}, {8, 1}});
}

TEST(MotionLaw, FromRestAndToRestFollowUniformAcceleration) {
  // 0 to 9 m over 3 s: a = 2 G / T^2 = 2 m/s^2, peak speed 6 m/s.
  struct Case {
    int profile;
    double x1;  // at t = 1 s
    std::vector<Key> speed, accel;
  };
  // After 1 s the start from rest has covered 2 x 1^2 / 2 = 1 m, while the stop from 6 m/s has
  // covered 6 - 1 = 5 m.
  const Case cases[] = {
      {2, 1.0, {{0, 0}, {3, 6}}, {{0, 2}, {3, 2}}},
      {3, 5.0, {{0, 6}, {3, 0}}, {{0, -2}, {3, -2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.profile);
    // A new model for each profile, because building overwrites the series of the arguments.
    GeneratorModel g(4, 0, 3);
    MODEL& m = g.Model();
    m.Args[0].ParamKind = 0;
    g.Set(m.Args[0], {{0, 0}, {3, 9}});
    ASSERT_EQ(CheckMotionLaw(g.Store(), m, 0, c.profile), MotionLawRefusal::None);
    WriteLog log;
    BuildMotionLaw(g.Store(), m, 0, c.profile, log);
    EXPECT_NEAR(g.Value(m.Args[0], 1), c.x1, 1e-12);
    EXPECT_NEAR(g.Value(m.Args[0], 3), 9, 1e-12);
    ExpectKeys(g.Keys(m.Args[1]), c.speed);
    ExpectKeys(g.Keys(m.Args[2]), c.accel);
  }
}

TEST(MotionLaw, RefusesWhatItCannotBuild) {
  struct Case {
    const char* name;
    // Time starts at 0 in each case, so 0 here makes the two ends equal.
    double t1;
    // Counted from 0, so 18 is argument 19, with only argument 20 left after it for two laws.
    int c;
    int kind;
    int profile;
    MotionLawRefusal want;
  };
  const Case cases[] = {
      {"equal times at the ends", 0, 0, 1, 0, MotionLawRefusal::NoCycleTime},
      {"argument 19 has no two arguments after it", 1, 18, 1, 0, MotionLawRefusal::NoRoomForLaws},
      {"a velocity kind has no velocity kind of its own", 1, 0, 4, 1, MotionLawRefusal::KindNotExtendable},
      {"a link kind", 1, 0, 9, 0, MotionLawRefusal::KindNotExtendable},
      {"the decelerating profile on an angle", 1, 0, 1, 3, MotionLawRefusal::AnglesTakeConstant},
      {"no profile chosen", 1, 0, 1, -1, MotionLawRefusal::UnknownProfile},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GeneratorModel g(5, 0, c.t1);
    g.Model().Args[c.c].ParamKind = c.kind;
    EXPECT_EQ(CheckMotionLaw(g.Store(), g.Model(), c.c, c.profile), c.want);
    // The check alone must not bring further arguments into use, so the count stays at the 1 set
    // by GeneratorModel.
    EXPECT_EQ(g.Model().ArgCount, 1);
  }
}

TEST(MotionLaw, ArgumentsInUseAreNamedBeforeTheyAreOverwritten) {
  GeneratorModel g(5, 0, 1);
  MODEL& m = g.Model();
  m.ArgCount = 1;
  EXPECT_TRUE(ArgumentsToOverwrite(m, 0).empty());
  m.ArgCount = 2;
  // Indices count from 0. The laws of argument 0 would go into 1 and 2, but with two arguments in
  // use only 1 has something to lose.
  EXPECT_EQ(ArgumentsToOverwrite(m, 0), std::vector<int>{1});
  m.ArgCount = 5;
  // Argument 4 is in use as well, yet the laws of argument 1 reach no further than 2 and 3, so it
  // is not named.
  EXPECT_EQ(ArgumentsToOverwrite(m, 1), (std::vector<int>{2, 3}));
}

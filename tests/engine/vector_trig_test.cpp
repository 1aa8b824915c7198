// The run's cache of the vectors' sines and cosines: it must give exactly what SinCosOf gives
// for the angle asked, never the values of an angle the vector had before, and must not hide
// the invalid operation of an angle that is not finite. Every routine that takes a sine or
// cosine of a vector's angle gets the same bits, whether the cache was filled or not.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

#include "engine/point_motion.h"
#include "engine/trig_math.h"
#include "engine/vector_trig.h"
#include "model/pi.h"

namespace {

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A vector turning through these angles, one after the other (the cache keeps the last).
const double kAngles[] = {0.3, 0.3, 1.0471975511965976, -0.0, 0.0, -2.5, 1e17, 0.3};

TEST(VectorTrig, GivesTheRoutinesValuesOfTheAngleAskedAsTheVectorTurns) {
  auto trig = std::make_unique<VectorTrig>();
  double s, c;
  EXPECT_FALSE(trig->Kept(7, 1, 0.3, s, c));
  for (double angle : kAngles) {
    double es, ec;
    SinCosOf(angle, es, ec);
    trig->SinCos(7, 1, angle, s, c);
    EXPECT_TRUE(SameBits(s, es) && SameBits(c, ec)) << angle;
    ASSERT_TRUE(trig->Kept(7, 1, angle, s, c)) << angle;
    EXPECT_TRUE(SameBits(s, es) && SameBits(c, ec)) << angle;
    // The next double, the other angle kind and another vector are not kept.
    EXPECT_FALSE(trig->Kept(7, 1, std::nextafter(angle, 10.0), s, c)) << angle;
    EXPECT_FALSE(trig->Kept(7, 2, angle, s, c)) << angle;
    EXPECT_FALSE(trig->Kept(8, 1, angle, s, c)) << angle;
  }
  // -0 and +0 are told apart: the sine keeps the sign of the angle.
  trig->SinCos(3, 2, -0.0, s, c);
  EXPECT_TRUE(std::signbit(s));
  trig->SinCos(3, 2, 0.0, s, c);
  EXPECT_FALSE(std::signbit(s));
}

TEST(VectorTrig, AnAngleThatIsNotFiniteRaisesTheInvalidOperationEveryTime) {
  auto trig = std::make_unique<VectorTrig>();
  for (double angle : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    for (int k = 0; k < 2; ++k) {
      std::feclearexcept(FE_INVALID);
      double s, c;
      trig->SinCos(5, 1, angle, s, c);
      EXPECT_TRUE(std::fetestexcept(FE_INVALID)) << angle << " call " << k;
      EXPECT_TRUE(std::isnan(s) && std::isnan(c)) << angle;
      EXPECT_FALSE(trig->Kept(5, 1, angle, s, c)) << angle;
    }
  }
  std::feclearexcept(FE_INVALID);
}

TEST(VectorTrig, EveryRoutineGetsTheSameBitsWhetherTheCacheWasFilledOrNot) {
  auto trig = std::make_unique<VectorTrig>();
  for (double angle : {0.3, -2.5, 1.0471975511965976, kPi, 1e17}) {
    double s, c;
    SinCosOf(angle, s, c);
    // A point composed without the cache, then with it (filling it), then from it.
    const AngleSines fresh = AngleSines::Of(angle);
    const AngleSines filling = AngleSines::Of(4, 1, angle, trig.get());
    const AngleSines kept = AngleSines::Of(4, 1, angle, trig.get());
    for (const AngleSines& a : {fresh, filling, kept})
      EXPECT_TRUE(SameBits(double(a.s), s) && SameBits(double(a.c), c)) << angle;
    // The closure check reads the kept values; without the cache it computes them.
    double ks, kc;
    ASSERT_TRUE(trig->Kept(4, 1, angle, ks, kc));
    EXPECT_TRUE(SameBits(ks, s) && SameBits(kc, c)) << angle;
  }
}

}  // namespace

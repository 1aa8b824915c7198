// The run's cache of the vectors' sines and cosines: it must give exactly what the FPU's
// instruction gives for the angle asked, never the values of an angle the vector had before,
// and must not hide the invalid operation of an angle that is not finite.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

#include "engine/extended_math.h"
#include "engine/vector_trig.h"

namespace {

bool SameBits(long double a, long double b) { return std::memcmp(&a, &b, 10) == 0; }

// A vector turning through these angles, one after the other (the cache keeps the last).
const double kAngles[] = {0.3, 0.3, 1.0471975511965976, -0.0, 0.0, -2.5, 1e17, 0.3};

TEST(VectorTrig, GivesTheInstructionsValuesOfTheAngleAskedAsTheVectorTurns) {
    auto trig = std::make_unique<VectorTrig>();
    long double s, c;
    EXPECT_FALSE(trig->Kept(7, 1, 0.3, s, c));
    for (double angle : kAngles) {
        long double es, ec;
        SinCosExt(angle, es, ec);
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
            long double s, c;
            trig->SinCos(5, 1, angle, s, c);
            EXPECT_TRUE(std::fetestexcept(FE_INVALID)) << angle << " call " << k;
            EXPECT_TRUE(std::isnan(s) && std::isnan(c)) << angle;
            EXPECT_FALSE(trig->Kept(5, 1, angle, s, c)) << angle;
        }
    }
    std::feclearexcept(FE_INVALID);
}

}  // namespace

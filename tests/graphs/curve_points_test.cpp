// The current point of a curve from the solved model: each quantity code in its display unit
// with the zeroing of small values, the reaction codes' hinge, fields outside their tables;
// the ranges of a set at one position in its scale modes, and the selection of positions.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "graphs/calc/curve_points.h"
#include "model/pi.h"
#include "model/tracks.h"

namespace {

// A vector table with vector 3 solved: r 0.25 m, alpha 0.5 rad, its rates and accelerations,
// and reactions at both hinges.
struct SolvedVectorTable {
  std::vector<Vector> v = std::vector<Vector>(kVectorTableSize);
  SolvedVectorTable() {
    Vector& a = v[3];
    a.Value[0] = 0.25, a.Value[1] = 0.5, a.Value[2] = 0.0;
    a.Rate[0] = 0.02, a.Rate[1] = -3.0, a.Rate[2] = 0.0;
    a.Accel[0] = 0.0004, a.Accel[1] = 40.0, a.Accel[2] = 0.0;
    a.LoadMag[0] = 100, a.LoadAlpha[0] = 0.3, a.LoadBeta[0] = 0.1;
    a.LoadMag[1] = 50, a.LoadAlpha[1] = -1.2, a.LoadBeta[1] = 0.0;
  }
  CurveSources Sources() { return CurveSources{v.data(), nullptr, nullptr}; }
};

// Units: mm, degrees, mm/s, kgf (3 length digits, 2 angle, 4 velocity and acceleration, 2 force).
ED_IZM Units() {
  ED_IZM u;
  u.LengthUnit = 0;
  u.AngleUnit = 0;
  u.VelocityUnit = 0;
  u.AngularVelocityUnit = 0;
  u.AccelerationUnit = 0;
  u.AngularAccelerationUnit = 0;
  u.ForceUnit = 1;
  return u;
}

constexpr double kDeg = 180.0 / kPi;

TEST(ComputeCurvePoint, EachCodeInItsDisplayUnitSmallValuesZeroedFirst) {
  struct Case {
    const char* what;
    int code, component, vector, hinge;
    double kept, expected;
  };
  const double f0 = 100 * std::cos(0.3) * std::cos(0.1), f1 = 100 * std::sin(0.3),
               f2 = 100 * std::cos(0.3) * std::sin(0.1);
  const Case cases[] = {
      {"length in mm", 0, 0, 3, 0, 0, 250},
      {"angle in degrees", 0, 1, 3, 0, 0, 0.5 * kDeg},
      {"length rate in mm/s", 1, 0, 3, 0, 0, 20},
      {"angular rate in deg/s", 1, 1, 3, 0, 0, -3 * kDeg},
      {"0.0004 m/s2 with 4 digits stays", 2, 0, 3, 0, 0, 0.4},
      {"angular acceleration", 2, 1, 3, 0, 0, 40 * kDeg},
      {"time", -2, 0, 3, 0, 0, 0.75},
      {"position number", -1, 0, 3, 0, 0, 7},
      {"kept value", -3, 0, 3, 0, 12.5, 12.5},
      {"kept value below 0.1 becomes 0", -3, 0, 3, 0, 0.07, 0},
      {"a code nothing defines keeps the value", 11, 0, 3, 0, 4.5, 4.5},
      {"reaction force at hinge 0, in kgf", 5, 0, 3, 0, 0, 100 / 9.80665},
      {"reaction angle at hinge 1", 5, 1, 3, 1, 0, -1.2 * kDeg},
      {"reaction component x", 6, 0, 3, 0, 0, f0 / 9.80665},
      {"reaction magnitude", 7, 0, 3, 0, 0, std::sqrt(f0 * f0 + f1 * f1 + f2 * f2) / 9.80665},
      {"vector 0 reads nothing", 0, 0, 0, 0, 0, 0},
      {"vector 501 reads nothing", 1, 1, 501, 0, 0, 0},
      {"component 3 reads nothing", 0, 3, 3, 0, 0, 0},
      {"hinge 2 reads nothing", 5, 0, 3, 2, 0, 0},
  };
  SolvedVectorTable t;
  const ED_IZM u = Units();
  for (const Case& c : cases) {
    Graf g;
    g.XCode = -1;
    g.YCode = c.code;
    g.YComponent = c.component;
    // Codes 5-7 take the vector from the Y field and the hinge from the X field.
    g.YVector = c.vector;
    g.XVector = c.code >= 5 && c.code <= 7 ? c.hinge : 3;
    g.CurY = c.kept;
    ComputeCurvePoint(g, 7, 0.75, u, t.Sources());
    EXPECT_NEAR(+g.CurY, c.expected, 1e-9 * std::max(1.0, std::fabs(c.expected))) << c.what;
    EXPECT_EQ(+g.CurX, 7) << c.what;
  }
}

TEST(ComputeCurvePoint, ALengthBelowItsDigitsIsPlottedAsZero) {
  SolvedVectorTable t;
  t.v[3].Value[0] = 0.0004;  // m, below 10^-3 with 3 length digits
  Graf g;
  g.XCode = 0, g.XComponent = 0, g.XVector = 3;
  g.YCode = -1;
  ComputeCurvePoint(g, 0, 0, Units(), t.Sources());
  EXPECT_EQ(+g.CurX, 0.0);
  EXPECT_EQ(+g.CurY, 0.0);  // position number 0 stays 0
  t.v[3].Value[0] = 0.0011;
  ComputeCurvePoint(g, 1, 0, Units(), t.Sources());
  EXPECT_NEAR(+g.CurX, 1.1, 1e-12);
  EXPECT_EQ(+g.CurY, 1.0);
}

TEST(ComputeCurvePoint, EndCoordinatesReadTheTrackOfThePosition) {
  SolvedVectorTable t;
  std::vector<Point_K> tracks(kVectorTableSize);
  tracks[3].Channels[ChannelX].CurY = 0.3;
  tracks[3].Channels[ChannelY].CurY = 0.4;
  CurveSources s{t.v.data(), nullptr, tracks.data()};
  Graf g;
  g.XCode = 3, g.XComponent = 1, g.XVector = 3;
  g.YCode = 4, g.YVector = 3;
  ComputeCurvePoint(g, 2, 0, Units(), s);
  EXPECT_NEAR(+g.CurX, 400, 1e-9);
  EXPECT_NEAR(+g.CurY, 500, 1e-9);
}

// Three curves of lengths 1, 2, 3 m (vectors 1-3) against the position number, in metres.
struct ThreeCurves {
  SolvedVectorTable t;
  ZAV set;
  ED_IZM u;
  GraphPassState pass;
  ThreeCurves(int scaleMode) {
    u.LengthUnit = 2;
    set.CurveCount = 3;
    set.ScaleMode = scaleMode;
    for (int b = 0; b < 3; ++b) {
      Graf& g = set.Curves[b];
      g.XCode = -1;
      g.YCode = 0, g.YComponent = 0, g.YVector = b + 1;
      t.v[b + 1].Value[0] = b + 1.0;
    }
  }
  bool At(int i) { return ComputeGraphSetCurves(set, i, 0, u, t.Sources(), pass); }
};

TEST(ComputeGraphSetCurves, CommonScaleGivesCurveZeroTheUnionAndTheOthersTheUnionBeforeThem) {
  ThreeCurves c(0);
  ASSERT_TRUE(c.At(0));
  EXPECT_EQ(+c.set.Curves[0].YMin, 1.0);
  EXPECT_EQ(+c.set.Curves[0].YMax, 3.0);
  EXPECT_EQ(+c.set.Curves[1].YMin, 1.0);
  EXPECT_EQ(+c.set.Curves[1].YMax, 2.0);
  EXPECT_EQ(+c.set.Curves[2].YMin, 1.0);
  EXPECT_EQ(+c.set.Curves[2].YMax, 3.0);
  for (int b = 0; b < 3; ++b) EXPECT_EQ(c.set.Curves[b].Operation, 1) << b;
  // Separate scales keep each curve's own range; a hidden curve is still computed.
  ThreeCurves s(1);
  s.set.Curves[2].Hidden = 1;
  ASSERT_TRUE(s.At(0));
  s.t.v[3].Value[0] = 5;
  ASSERT_TRUE(s.At(1));
  EXPECT_EQ(+s.set.Curves[0].YMax, 1.0);
  EXPECT_EQ(+s.set.Curves[2].YMin, 3.0);
  EXPECT_EQ(+s.set.Curves[2].YMax, 5.0);
  EXPECT_EQ(+s.set.Curves[2].XMax, 1.0);
}

TEST(ComputeSetCurvePoint, DependentScaleBringsTheRateOfCurveZerosParameterToItsSize) {
  SolvedVectorTable t;
  ZAV set;
  set.ScaleMode = 2;
  set.CurveCount = 3;
  ED_IZM u;
  u.AngleUnit = 2, u.AngularVelocityUnit = 2;
  // Curve 0: angle of vector 3; curve 1: its rate (same vector and component); curve 2: the
  // rate of another vector.
  Graf* g = set.Curves;
  g[0].XCode = -1, g[0].YCode = 0, g[0].YComponent = 1, g[0].YVector = 3;
  g[1].XCode = -1, g[1].YCode = 1, g[1].YComponent = 1, g[1].YVector = 3;
  g[2].XCode = -1, g[2].YCode = 1, g[2].YComponent = 1, g[2].YVector = 4;
  t.v[4].Rate[1] = -3.0;
  // The maxima stored from the previous pass.
  g[0].YMax = 2.0, g[1].YMax = 8.0, g[2].YMax = 8.0;
  GraphPassState pass;
  const CurveSources s = t.Sources();
  for (int b = 0; b < 3; ++b) ComputeSetCurvePoint(set, b, 0, 1.0, u, s, pass);
  EXPECT_DOUBLE_EQ(pass.ratio[1], 4.0);  // 1 x time 1 x 8 / 2
  EXPECT_DOUBLE_EQ(+g[0].CurY, 0.5);
  EXPECT_DOUBLE_EQ(+g[1].CurY, -3.0 / 4.0);
  EXPECT_DOUBLE_EQ(+g[2].CurY, -3.0);  // another vector: not divided
}

TEST(GraphPositionSelected, FlagsCoverTheFirst200PositionsOnly) {
  ZAV set;
  EXPECT_TRUE(GraphPositionSelected(set, 700));  // every position while all are drawn
  set.PositionsMode = 1;
  const int32_t listed[] = {0, 5, 199, 200, 720};
  SetGraphPositionFlags(set, listed, 5);
  for (int i : {0, 5, 199}) EXPECT_TRUE(GraphPositionSelected(set, i)) << i;
  for (int i : {1, 198, 200, 720, 100000, -1}) EXPECT_FALSE(GraphPositionSelected(set, i)) << i;
  // A set that does not select computes nothing at an unselected position.
  SolvedVectorTable t;
  ED_IZM u;
  GraphPassState pass;
  set.Curves[0].CurX = 42;
  EXPECT_FALSE(ComputeGraphSetCurves(set, 300, 0, u, t.Sources(), pass));
  EXPECT_EQ(+set.Curves[0].CurX, 42.0);
}

TEST(FitCurveFields, VectorsHingesAndComponentsComeIntoTheirTables) {
  struct Case {
    const char* what;
    int xCode, yCode, xVector, yVector, xComp, yComp;
    int wantX, wantY, wantXComp, wantYComp;
    bool changed;
  };
  const Case cases[] = {
      {"in range", 0, 1, 3, 500, 0, 2, 3, 500, 0, 2, false},
      {"vector 0 and 501", 0, 0, 0, 501, 0, 0, 1, 500, 0, 0, true},
      {"negative vector of an unused side", -1, 0, -7, 2, 0, 0, 1, 2, 0, 0, true},
      {"hinge of a reaction axis", 5, 5, 4, 3, 0, 0, 1, 3, 0, 0, true},
      {"hinge 0 is kept", 6, 7, 0, 3, 1, 2, 0, 3, 1, 2, false},
      {"X vector and Y hinge at once", 0, 5, 9, 3, 0, 0, 1, 3, 0, 0, true},
      {"components", 0, 0, 1, 1, -1, 3, 1, 1, 0, 2, true},
  };
  for (const Case& c : cases) {
    Graf g;
    g.XCode = c.xCode, g.YCode = c.yCode, g.XVector = c.xVector, g.YVector = c.yVector;
    g.XComponent = c.xComp, g.YComponent = c.yComp;
    EXPECT_EQ(FitCurveFields(g), c.changed) << c.what;
    EXPECT_EQ(g.XVector, c.wantX) << c.what;
    EXPECT_EQ(g.YVector, c.wantY) << c.what;
    EXPECT_EQ(g.XComponent, c.wantXComp) << c.what;
    EXPECT_EQ(g.YComponent, c.wantYComp) << c.what;
    EXPECT_TRUE(CurveFieldsFit(g)) << c.what;
  }
}

}  // namespace

// The curves of the reduced-loads set: the quantity of each Y code, what a dead position
// keeps, the derivative memory and the position selection.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

#include "engine/reduced_load_curves.h"

namespace {

struct Bench {
  Bench() {
    table.resize(5);
    set.CurveCount = 1;
    units.ForceUnit = units.MomentUnit = 2;  // N, N*m
    units.MassUnit = units.InertiaUnit = 2;  // kg, kg*m^2
  }
  Graf& Curve(int b, int code, int vector, int component) {
    Graf& g = set.Curves[b];
    g.YCode = code;
    g.YVector = vector;
    g.YComponent = component;
    set.CurveCount = std::max(set.CurveCount, b + 1);
    return g;
  }
  bool At(int index, int orientation = 1) {
    return ComputeReducedLoadCurves(set, index, orientation, units, table.data(), static_cast<int>(table.size()),
                                    memory);
  }
  Pr_n_i set;
  ED_IZM units;
  std::vector<Vector> table;
  ReducedLoadMemory memory;
};

}  // namespace

TEST(ReducedLoadCurves, QuantityOfEachCode) {
  struct Case {
    int code, component, orientation;
    double rate, expected;
  } cases[] = {
      {0, 1, 1, 2.0, 6.0 / 2.0},            // moment: K * Sum1 / w
      {0, 1, -1, 2.0, -3.0},                // clockwise orientation turns the sign
      {0, 0, 1, 4.0, 6.0 / 4.0},            // force on a length coordinate
      {1, 1, -1, 2.0, 10.0 / 4.0},          // inertia: Sum2 / w^2, no sign change
      {3, 1, 1, 2.0, (6.0 + 1.0) / 2.0},    // second load: K * (Sum1 + Sum3) / w
      {3, 1, -1, 2.0, -(6.0 + 1.0) / 2.0},
  };
  for (const Case& c : cases) {
    Bench b;
    b.set.Sum1 = 6;
    b.set.Sum2 = 10;
    b.set.Sum3 = 1;
    b.table[2].Rate[c.component] = c.rate;
    Graf& g = b.Curve(0, c.code, 2, c.component);
    ASSERT_TRUE(b.At(3, c.orientation));
    EXPECT_DOUBLE_EQ(double{g.CurY}, c.expected) << "code " << c.code << " orientation " << c.orientation;
    EXPECT_EQ(double{g.CurX}, 3.0);
    EXPECT_EQ(g.Operation, 1);
  }
}

TEST(ReducedLoadCurves, DisplayUnitFactor) {
  Bench b;
  b.units.MomentUnit = 1;  // kgf*cm
  b.set.Sum1 = 9.80665;
  b.table[1].Rate[1] = 1;
  Graf& g = b.Curve(0, 0, 1, 1);
  b.At(1);
  EXPECT_NEAR(double{g.CurY}, 100.0, 1e-9);  // 1 kgf*m = 100 kgf*cm
}

TEST(ReducedLoadCurves, DeadPositionKeepsTheLastValueOrDropsToZero) {
  Bench b;
  b.set.Sum1 = 5;
  Graf& g = b.Curve(0, 0, 1, 1);
  b.table[1].Rate[1] = 1;
  b.At(1);
  ASSERT_DOUBLE_EQ(double{g.CurY}, 5.0);
  b.table[1].Rate[1] = 0;  // dead position
  b.At(2);
  EXPECT_DOUBLE_EQ(double{g.CurY}, 5.0 * 1.001);
  g.CurY = 1e-9;  // below what two digits after the point show
  b.At(3);
  EXPECT_EQ(double{g.CurY}, 0.0);
}

TEST(ReducedLoadCurves, DerivativeOfInertia) {
  Bench b;
  Graf& d1 = b.Curve(0, 2, 1, 1);
  Graf& d2 = b.Curve(1, 2, 1, 1);
  b.table[1].Rate[1] = 2;
  b.table[1].Value[1] = 0.5;
  b.set.Sum2 = 4;
  b.At(0);
  EXPECT_EQ(double{d1.CurY}, 0.0);  // position 0 gives 0
  b.table[1].Value[1] = 0.75;
  b.set.Sum2 = 5;
  b.At(1);
  // (5 - 4) / (2^2 * (0.75 - 0.5)) = 1
  EXPECT_DOUBLE_EQ(double{d1.CurY}, 1.0);
  // The second derivative curve takes its difference against the sum the first one stored.
  EXPECT_EQ(double{d2.CurY}, 0.0);
}

TEST(ReducedLoadCurves, SelectedPositionsOnly) {
  Bench b;
  b.set.Sum1 = 5;
  b.table[1].Rate[1] = 1;
  Graf& g = b.Curve(0, 0, 1, 1);
  b.set.PositionsMode = 1;
  std::fill(std::begin(b.set.PositionSelected), std::end(b.set.PositionSelected), 0);
  b.set.PositionSelected[4] = 1;
  g.CurY = 7;
  EXPECT_FALSE(b.At(3));
  EXPECT_EQ(double{g.CurY}, 7.0);
  EXPECT_TRUE(b.At(4));
  EXPECT_EQ(double{g.CurY}, 5.0);
  EXPECT_FALSE(b.At(250));  // no flag past position 199
}

TEST(ReducedLoadCurves, CurvesOutsideTheTableAreLeftAlone) {
  Bench b;
  Graf& neg = b.Curve(0, 0, 1, -1);
  Graf& far = b.Curve(1, 0, 900, 1);
  neg.CurY = far.CurY = 3;
  b.At(2);
  EXPECT_EQ(double{neg.CurY}, 3.0);
  EXPECT_EQ(double{far.CurY}, 3.0);
}

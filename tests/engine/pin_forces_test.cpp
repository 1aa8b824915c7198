// The pins that vectors of one body share: which points are pins, how their shares are named,
// and the pin's force, the sum of the shares, against a Newton-Euler solution of a Watt six-bar
// worked out here dyad by dyad.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/engine_state.h"
#include "engine/pin_forces.h"
#include "linkage_fixtures.h"
#include "model/labels.h"

namespace pin_forces_test {

using fixture::Cross;
using fixture::E;
using fixture::kGravity;
using fixture::Rig;
using fixture::SixBar;
using fixture::V2;

// The loads on a link: their resultant and their moment about the origin.
struct Loads {
  V2 f;
  double m = 0;
  Loads operator+(const Loads& o) const { return {f + o.f, m + o.m}; }
  double About(V2 p) const { return m - Cross(p, f); }
};

// The inertia force with the weight of a link's centre, and its inertia moment.
Loads InertiaOf(const fixture::Motion& centre, double mass, double j, double eps) {
  const V2 f = -mass * centre.a + V2{0, -mass * kGravity};
  return {f, Cross(centre.p, f) - j * eps};
}

// A dyad of links P and Q pinned together at b, P joined to the outside at a and Q at c:
// each link balances its forces and its moments. The forces on P at a, on Q from P at b and
// on Q at c.
struct DyadForces {
  V2 a, b, c;
};
DyadForces SolveDyad(const Loads& p, const Loads& q, V2 a, V2 b, V2 c) {
  // Moments of P about a: (b - a) x (-Fb) + Mp(a) = 0; of Q about c: (b - c) x Fb + Mq(c) = 0.
  const V2 u = b - a, w = b - c;
  const double r1 = p.About(a), r2 = -q.About(c);
  const double det = -u.y * w.x + u.x * w.y;
  const V2 fb{(r1 * w.x - u.x * r2) / det, (-u.y * r2 + w.y * r1) / det};
  return {fb - p.f, fb, -fb - q.f};
}

// The Watt six-bar of the fixtures: the four-bar 1-4 and a second loop 5-8 from the rocker's
// pivot O_B, whose arm 5 turns with the rocker 3. Masses on every moving link, a moment on
// the output 7; the crank is the coordinate of the reduced loads.
struct WattSixBar {
  static constexpr double kOutputMoment = -6.0;
  Rig rig;
  SixBar six{3};

  WattSixBar() {
    six.AddContours(rig);
    Dinam& d = *rig.modelLoads;
    d.ReducedLoads.CurveCount = 1;
    d.ReducedLoads.Curves[0].YVector = 1;
    d.ReducedLoads.Curves[0].YComponent = 1;
    d.MomentCount = 1;
    d.Moments[0].FileName[0] = '\0';
    d.Moments[0].ApplVector = 7;
    d.Moments[0].Curve.CurY = kOutputMoment;
  }
  // The position at time t with its reactions by both methods.
  void At(double t) {
    six.At(t);
    six.Write(rig);
    fixture::Reduce(rig, 0);
    ComputeReactions(*rig.ctx, *rig.modelLoads, 0, 0, rig.contourCount, rig.order.data(), rig.contours.data(),
                     rig.units, rig.table.data());
    ComputeReactionsAlt(*rig.ctx, *rig.modelLoads, 0, 0, rig.contourCount, rig.order.data(), rig.contours.data(),
                        rig.units, rig.table.data());
  }
  std::vector<SharedPin> Pins() const {
    return FindSharedPins(0, rig.contourCount, rig.order.data(), rig.contours.data(), rig.table.data());
  }
  // The force of the frame on the rocker's body (the rocker and the arm) at O_B: the second
  // dyad (coupler 6, output 7) first, whose force at C loads the arm, then the first dyad
  // (coupler 2 and that body).
  V2 NewtonEuler() const {
    const fixture::FourBar& fb = six.fb;
    auto inertia = [](const fixture::Motion& centre, const fixture::LinkMass& lm, double eps) {
      return InertiaOf(centre, lm.m, lm.j, eps);
    };
    const Loads coupler6 = inertia(six.Centre(0), six.mass[0], six.dyad.e[0]);
    Loads output = inertia(six.Centre(1), six.mass[1], six.dyad.e[1]);
    output.m += kOutputMoment;
    const DyadForces second = SolveDyad(coupler6, output, six.C().p, six.D().p, six.O7());
    Loads body = inertia(fb.Centre(2), fb.mass[2], fb.e[2]) + inertia(six.Centre5(), six.mass5, six.e5);
    body = body + Loads{-second.a, Cross(six.C().p, -second.a)};
    const Loads coupler2 = inertia(fb.Centre(1), fb.mass[1], fb.e[1]);
    return SolveDyad(coupler2, body, fb.A, fb.B, fb.OB).c;
  }
};

V2 ForceOf(const PinForce& f) { return f.mag * E(f.alpha); }

}  // namespace pin_forces_test

using fixture::Rig;
using fixture::SixBar;
using fixture::V2;
using pin_forces_test::ForceOf;
using pin_forces_test::WattSixBar;

// At every position tried the one pin of the Watt six-bar is the rocker's pivot, shared by the
// rocker's end and the arm's start, and its force, the sum of the two shares, is the frame's
// force on the rocker's body by the Newton-Euler equations, by either method's shares.
TEST(SharedPins, WattSixBarPivotCarriesTheNewtonEulerForce) {
  WattSixBar watt;
  double largest = 0;
  for (double t : {0.0, 0.4, 0.9, 1.3, 2.1, 2.8}) {
    watt.At(t);
    const std::vector<SharedPin> pins = watt.Pins();
    ASSERT_EQ(pins.size(), 1u) << t;
    const SharedPin& pin = pins[0];
    EXPECT_EQ(PinName(pin), "R4-3+R8-5");
    EXPECT_NEAR(pin.point[0], watt.six.fb.OB.x, 1e-12);
    EXPECT_NEAR(pin.point[1], watt.six.fb.OB.y, 1e-12);
    const V2 expected = watt.NewtonEuler();
    const double tol = 1e-8 * (std::hypot(expected.x, expected.y) + 1);
    const V2 groups = ForceOf(PinForceOf(pin, watt.rig.table.data()));
    const V2 whole = ForceOf(PinForceOf(pin, watt.rig.ctx->State().AltReactions));
    for (const V2& got : {groups, whole}) {
      EXPECT_NEAR(got.x, expected.x, tol) << t;
      EXPECT_NEAR(got.y, expected.y, tol) << t;
    }
    // Neither share alone is the pin's force.
    const Vector& rocker = watt.rig.table[3];
    EXPECT_GT(std::hypot(rocker.LoadMag[1] * std::cos(rocker.LoadAlpha[1]) - expected.x,
                         rocker.LoadMag[1] * std::sin(rocker.LoadAlpha[1]) - expected.y),
              1e-3 * std::hypot(expected.x, expected.y))
        << t;
    largest = std::max(largest, std::hypot(expected.x, expected.y));
  }
  EXPECT_GT(largest, 1.0);  // the check is not one of zeros
}

// The force of a pin is given as the records give theirs: a magnitude and a direction
// between 0 and 2 pi.
TEST(SharedPins, ForceIsTheVectorSumOfTheShares) {
  std::vector<Vector> table(kVectorTableSize);
  table[3].LoadMag[1] = 2, table[3].LoadAlpha[1] = 0;
  table[5].LoadMag[0] = 2, table[5].LoadAlpha[0] = kHalfPi;
  SharedPin pin;
  pin.shares = {{3, 1, 4}, {5, 0, 8}};
  const PinForce f = PinForceOf(pin, table.data());
  EXPECT_NEAR(f.mag, 2 * std::sqrt(2.0), 1e-15);
  EXPECT_NEAR(f.alpha, kPi / 4, 1e-15);
  table[5].LoadAlpha[0] = -kHalfPi;
  EXPECT_NEAR(PinForceOf(pin, table.data()).alpha, 2 * kPi - kPi / 4, 1e-15);
  table[5].LoadAlpha[0] = kPi;
  EXPECT_NEAR(PinForceOf(pin, table.data()).mag, 0, 1e-15);
}

// Which points are pins: two vectors of one body whose ends meet where the contours go on to
// other links, wherever the walk puts them, and nothing else.
TEST(SharedPins, OnlyEndsOfOneBodyMeetingAtAJointArePins) {
  struct Case {
    const char* what;
    int host;                                   // the link the arm 5 is fixed to
    std::function<void(Rig&, SixBar&)> change;  // after the position is written
    std::vector<std::string> pins;
  };
  const Case cases[] = {
      {"the arm on the rocker's pivot", 3, {}, {"R4-3+R8-5"}},
      {"the arm on the crank's pivot", 1, {}, {"R4-1+R8-5"}},
      {"the arm's start within rounding of the pivot",
       3,
       [](Rig& rig, SixBar&) { rig.contours[2].Start[0] += 1e-10; },
       {"R4-3+R8-5"}},
      {"the arm's start a millimetre off the pivot",
       3,
       [](Rig& rig, SixBar&) { rig.contours[2].Start[0] += 1e-3; },
       {}},
      {"the arm's angle not rigid (a product)", 3, [](Rig& rig, SixBar&) { rig.table[5].LinkType[1] = LinkTimes; }, {}},
      {"the arm's angle following a length", 3, [](Rig& rig, SixBar&) { rig.table[5].LinkSourceParam[1] = 0; }, {}},
      {"the second loop without reactions", 3, [](Rig& rig, SixBar&) { rig.contours[2].TypeCode = 5; }, {}},
      {"the arm through a rigid chain",
       3,
       [](Rig& rig, SixBar&) {
         // Arm 5 follows vector 9 (not in a contour), which follows the rocker.
         rig.table[9] = rig.table[5];
         rig.table[5].LinkSource[1] = 9;
         rig.table[5].LinkCoef[1] = 0;
       },
       {"R4-3+R8-5"}},
      {"a coupler drawn as two vectors with a bend between them",
       3,
       [](Rig& rig, SixBar& six) {
         // Coupler 2 halved, the second half 9 fixed to it; the arm no longer rigid.
         rig.table[5].LinkType[1] = LinkTimes;
         rig.table[2].Value[0] = six.fb.b / 2;
         rig.table[9] = rig.table[2];
         rig.table[9].LinkSource[1] = 2;
         rig.table[9].LinkSourceParam[1] = 1;
         rig.table[9].LinkType[1] = LinkPlus;
         CONTUR& c = rig.contours[1];
         c.VectorCount = 5;
         const int vectors[] = {1, 2, 9, 3, 4};
         std::copy(vectors, vectors + 5, c.Vectors);
       },
       {}},
  };
  for (const Case& c : cases) {
    Rig rig;
    SixBar six(c.host);
    six.AddContours(rig);
    six.At(0.7);
    six.Write(rig);
    if (c.change) c.change(rig, six);
    std::vector<std::string> names;
    for (const SharedPin& pin :
         FindSharedPins(0, rig.contourCount, rig.order.data(), rig.contours.data(), rig.table.data()))
      names.push_back(PinName(pin));
    EXPECT_EQ(names, c.pins) << c.what;
  }
}

// A reaction is named after the vector across its hinge in the first contour that holds the
// vector, the first and the last of a contour being neighbours.
TEST(ReactionNames, NeighbourOfTheFirstContourHoldingTheVector) {
  Rig rig;
  SixBar six(3);
  six.AddContours(rig);
  const auto name = [&](int v, int h) {
    return ReactionName(v, ReactionNeighbour(rig.contourCount, rig.order.data(), rig.contours.data(), v, h));
  };
  EXPECT_EQ(name(1, 0), "R4-1");
  EXPECT_EQ(name(1, 1), "R2-1");
  EXPECT_EQ(name(4, 1), "R1-4");
  EXPECT_EQ(name(5, 0), "R8-5");
  EXPECT_EQ(name(8, 1), "R5-8");
  EXPECT_EQ(name(9, 0), "R0-9");  // in no contour
  EXPECT_EQ(name(3, 2), "R0-3");  // no such hinge
  // A vector in two contours takes its neighbours in the first of the solving order.
  rig.contours[2].Vectors[0] = 3;
  EXPECT_EQ(name(3, 0), "R2-3");
  std::swap(rig.order[0], rig.order[1]);
  EXPECT_EQ(name(3, 0), "R8-3");
}

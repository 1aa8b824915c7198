// The computations of the graph kinds: reactions, reduced loads, dynamic parameters,
// kinematic diagrams, sums and angle differences, each on small hand-made vector tables with
// known values, and the reduced loads and the energy characteristics against the engine's
// own kinematics of the example four-bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/dynamics.h"
#include "engine/position_walk.h"
#include "engine/solve_context.h"
#include "engine/solve_position.h"
#include "graphs/calc/graph_kind.h"
#include "graphs/calc/graph_kinds.h"
#include "graphs/calc/plot_kit.h"
#include "model/cp1251.h"
#include "model/pi.h"
#include "model/series.h"
#include "platform/recording_canvas.h"
#include "tests/graphs/graph_fixture.h"
#include "tests/support/four_bar_closed_form.h"

namespace {

using graph_test::FourBar;
using graph_test::kFourBarPositions;
using graph_test::SetCurve;

struct Table {
  std::vector<Vector> v = std::vector<Vector>(kVectorTableSize);
  CurveSources Sources() { return CurveSources{v.data(), nullptr, nullptr}; }
  void Set(int n, double r, double a, double b = 0) {
    v[static_cast<std::size_t>(n)].Value[0] = r;
    v[static_cast<std::size_t>(n)].Value[1] = a;
    v[static_cast<std::size_t>(n)].Value[2] = b;
  }
};

// ---- reactions ------------------------------------------------------------------------------

TEST(ReactionCurves, EachCodeAndComponentPlotsItsReactionQuantity) {
  Table t;
  Vector& v = t.v[12];
  const double f = 250, a1 = 0.4, a2 = -0.7;
  v.LoadMag[1] = f, v.LoadAlpha[1] = a1, v.LoadBeta[1] = a2;
  v.LoadMag[0] = 999;  // the other hinge
  ED_IZM units;
  const double fu = ForceUnitFactor(units), au = AngleUnitFactor(units);
  const double parts[3] = {f * std::cos(a1) * std::cos(a2), f * std::sin(a1), f * std::cos(a1) * std::sin(a2)};
  struct Case {
    int code, component;
    double want;
  } cases[] = {
      {0, 0, f * fu},
      {0, 1, a1 * au},
      {0, 2, a2 * au},
      {1, 0, parts[0] * fu},
      {1, 1, parts[1] * fu},
      {1, 2, parts[2] * fu},
      {2, 0, std::sqrt(parts[0] * parts[0] + parts[1] * parts[1] + parts[2] * parts[2]) * fu},
  };
  for (const Case& c : cases) {
    ZAV_RV set;
    set.CurveCount = 1;
    Graf& g = set.Curves[0];
    g.XVector = 1;  // hinge 1
    g.YVector = 12;
    g.XCode = CurveCodeTime;
    g.YCode = c.code;
    g.YComponent = c.component;
    GraphPassState pass;
    ASSERT_TRUE(ComputeReactionCurves(set, 3, 0.25, units, t.Sources(), pass));
    EXPECT_NEAR(+g.CurY, c.want, 1e-9 * std::fabs(c.want) + 1e-12) << c.code << "," << c.component;
    EXPECT_NEAR(+g.CurX, 0.25 * TimeUnitFactor(units), 1e-12);
    // The stored codes are those of the set, not the shifted ones of the computation.
    EXPECT_EQ(g.YCode, c.code);
    EXPECT_EQ(g.XCode, CurveCodeTime);
    EXPECT_EQ(g.Operation, 1);
  }
}

TEST(ReactionCurves, AHingeOutsideTheVectorRecordReadsNothing) {
  Table t;
  t.v[3].LoadMag[0] = t.v[3].LoadMag[1] = 50;
  ZAV_RV set;
  set.CurveCount = 1;
  SetCurve(set.Curves[0], CurveCodePosition, 0, 2, 0, 0, 3);  // hinge 2 does not exist
  GraphPassState pass;
  ComputeReactionCurves(set, 0, 0, ED_IZM{}, t.Sources(), pass);
  EXPECT_EQ(+set.Curves[0].CurY, 0.0);
}

// ---- reduced loads --------------------------------------------------------------------------

struct ReducedRig {
  Table t;
  Pr_n_i set;
  ED_IZM units;
  GraphPassState pass;
  ReducedInertiaStep step;
  ReducedRig() {
    set.CurveCount = 1;
    SetCurve(set.Curves[0], CurveCodePosition, 0, 1, ReducedLoad, 1, 1);
  }
  Graf& Curve(int b = 0) { return set.Curves[b]; }
  void Step(int i, double q, double w, double s1, double s2, double s3, int orientation = 1) {
    t.v[1].Value[1] = q;
    t.v[1].Rate[1] = w;
    t.v[1].Value[0] = q;
    t.v[1].Rate[0] = w;
    set.Sum1 = s1, set.Sum2 = s2, set.Sum3 = s3;
    ASSERT_TRUE(ComputeReducedLoadCurves(set, i, true, units, t.Sources().table, step, pass.reducedCount, orientation));
  }
};

TEST(ReducedLoadCurves, EachTypeIsItsSumOverTheCoordinateRate) {
  ED_IZM units;
  struct Case {
    int type, component;
    double want;  // for q' = 2, S1 = 6, S2 = 8, S3 = 4
  } cases[] = {
      {ReducedLoad, 1, 6.0 / 2 * MomentUnitFactor(units)},         {ReducedLoad, 0, 6.0 / 2 * ForceUnitFactor(units)},
      {ReducedInertia, 1, 8.0 / 4 * InertiaUnitFactor(units)},     {ReducedInertia, 0, 8.0 / 4 * MassUnitFactor(units)},
      {ReducedLoadSecond, 1, -10.0 / 2 * MomentUnitFactor(units)},  // the balancing moment
      {ReducedLoadSecond, 0, -10.0 / 2 * ForceUnitFactor(units)},
  };
  for (const Case& c : cases) {
    ReducedRig rig;
    rig.Curve().YCode = c.type;
    rig.Curve().YComponent = c.component;
    rig.Step(0, 0.0, 2.0, 6, 8, 4);
    rig.Step(1, 0.1, 2.0, 6, 8, 4);
    EXPECT_NEAR(+rig.Curve().CurY, c.want, 1e-12) << c.type << "," << c.component;
    EXPECT_EQ(+rig.Curve().CurX, 1.0);
  }
}

TEST(ReducedLoadCurves, ADeadPositionHoldsTheValueBeforeGrownByAThousandth) {
  ReducedRig rig;
  rig.Step(0, 0.0, 2.0, 6, 8, 0);
  rig.Step(1, 0.1, 2.0, 6, 8, 0);
  const double before = rig.Curve().CurY;
  rig.Step(2, 0.2, 0.0, 6, 8, 0);  // the coordinate stands still
  EXPECT_DOUBLE_EQ(+rig.Curve().CurY, before * 1.001);
  EXPECT_TRUE(std::isfinite(+rig.Curve().CurY));
  // A value below the display threshold becomes 0 instead.
  rig.Step(3, 0.3, 1e6, 1e-20, 8, 0);
  ASSERT_LT(std::fabs(+rig.Curve().CurY), 1e-6 * std::pow(10.0, -rig.units.MomentDigits));
  rig.Step(4, 0.4, 0.0, 6, 8, 0);
  EXPECT_EQ(+rig.Curve().CurY, 0.0);
}

TEST(ReducedLoadCurves, TheOrientationFlipsForcesAndMomentsNotMassesAndInertias) {
  for (int type : {ReducedLoad, ReducedLoadSecond, ReducedInertia}) {
    ReducedRig plus, minus;
    plus.Curve().YCode = minus.Curve().YCode = type;
    plus.Step(0, 0, 2, 6, 8, 4, 1);
    minus.Step(0, 0, 2, 6, 8, 4, -1);
    plus.Step(1, 0.1, 2, 6, 8, 4, 1);
    minus.Step(1, 0.1, 2, 6, 8, 4, -1);
    const double sign = type == ReducedInertia ? 1 : -1;
    EXPECT_DOUBLE_EQ(+minus.Curve().CurY, sign * plus.Curve().CurY) << type;
    EXPECT_NE(+plus.Curve().CurY, 0.0);
  }
}

// The derivative is the difference of the reduced inertia S2 / w^2 over the step of the
// coordinate, the same for every curve that plots it; where the step has no length or a rate
// is zero it cannot be formed and the value before is held.
TEST(ReducedLoadCurves, TheDerivativeIsTheStepOfTheReducedInertiaOverTheStepOfTheCoordinate) {
  ReducedRig rig;
  rig.set.CurveCount = 2;
  SetCurve(rig.set.Curves[0], CurveCodePosition, 0, 1, ReducedInertiaDerivative, 1, 1);
  SetCurve(rig.set.Curves[1], CurveCodePosition, 0, 1, ReducedInertiaDerivative, 0, 1);
  ReducedInertiaStep& step = rig.step;
  step.known = true;
  step.from.s2 = 8, step.to.s2 = 18;
  for (int b = 0; b < 2; ++b) {
    step.from.q[b] = 0.5, step.to.q[b] = 1.0;
    step.from.w[b] = 2, step.to.w[b] = 3;
  }
  rig.Step(5, 1.0, 3.0, 0, 18, 0);
  // (18 / 9 - 8 / 4) / 0.5 = 0: the inertia is the same at both ends though S2 is not.
  EXPECT_EQ(+rig.Curve(0).CurY, 0.0);
  step.to.s2 = 27;
  rig.Step(5, 1.0, 3.0, 0, 27, 0);
  EXPECT_NEAR(+rig.Curve(0).CurY, (3.0 - 2.0) / 0.5 * InertiaUnitFactor(rig.units), 1e-12);
  EXPECT_NEAR(+rig.Curve(1).CurY, (3.0 - 2.0) / 0.5 * MassUnitFactor(rig.units), 1e-12);
  const double before = rig.Curve(0).CurY;
  for (auto spoil :
       {+[](ReducedInertiaStep& s) { s.known = false; }, +[](ReducedInertiaStep& s) { s.to.q[0] = s.from.q[0]; },
        +[](ReducedInertiaStep& s) { s.from.w[0] = 0; }}) {
    ReducedInertiaStep kept = step;
    spoil(step);
    rig.Curve(0).CurY = before;
    rig.Step(5, 1.0, 3.0, 0, 27, 0);
    EXPECT_DOUBLE_EQ(+rig.Curve(0).CurY, before * 1.001);
    step = kept;
  }
}

TEST(ReducedLoadCurves, ShownInTheModelsMomentUnit) {
  ReducedRig rig;
  rig.units.MomentUnit = 1;  // kgf*cm
  rig.Step(0, 0.0, 1.0, 9.80665, 0, 0);
  EXPECT_NEAR(+rig.Curve().CurY, 100.0, 1e-9);  // 1 kgf*m = 100 kgf*cm
}

TEST(ReducedLoadCurves, OnlySelectedPositionsAreComputed) {
  ReducedRig rig;
  rig.set.PositionsMode = 1;
  std::fill(std::begin(rig.set.PositionSelected), std::end(rig.set.PositionSelected), 0);
  rig.set.PositionSelected[4] = 1;
  rig.t.v[1].Rate[1] = 1;
  rig.set.Sum1 = 5;
  rig.Curve().CurY = 7;
  auto at = [&](int i) {
    return ComputeReducedLoadCurves(rig.set, i, true, rig.units, rig.t.Sources().table, rig.step, rig.pass.reducedCount,
                                    1);
  };
  EXPECT_FALSE(at(3));
  EXPECT_EQ(+rig.Curve().CurY, 7.0);
  EXPECT_TRUE(at(4));
  EXPECT_NEAR(+rig.Curve().CurY, 5.0 * MomentUnitFactor(rig.units), 1e-12);
  EXPECT_FALSE(at(250));  // no flag past position 199
}

// ---- kinematic diagrams ---------------------------------------------------------------------

// A parameter moving as q = i^2 / 10 over the positions i, rate 2i, acceleration 2.
struct KinRig {
  Table t;
  Z_v set;
  ED_IZM units;
  GraphPassState pass;
  std::vector<std::vector<double>> xs = std::vector<std::vector<double>>(3);
  KinRig() {
    set.ParamVector = 4;
    set.ParamComponent = 0;
  }
  void Run(int exact, int n) {
    for (int i = 0; i < n; ++i) {
      t.v[4].Value[0] = i * i / 10.0;
      t.v[4].Rate[0] = 2.0 * i;
      t.v[4].Accel[0] = 2.0;
      const double before[3] = {set.Curves[0].CurX, set.Curves[1].CurX, set.Curves[2].CurX};
      ASSERT_TRUE(ComputeKinDiagramCurves(set, exact, i, 0, units, t.Sources(), pass) || set.PositionsMode == 1);
      for (int b = 0; b < 3; ++b)
        if (const double x = set.Curves[b].CurX; i == 0 || x != before[b]) xs[static_cast<std::size_t>(b)].push_back(x);
    }
  }
};

TEST(KinDiagramCurves, NumericalRatesStartHalfAStepAndAStepLater) {
  KinRig rig;
  rig.set.Curves[1].CurX = -7;  // what a curve holds before the pass is not a point of it
  rig.set.Curves[2].CurX = -7;
  rig.Run(0, 5);
  EXPECT_EQ(rig.xs[0], (std::vector<double>{0, 1, 2, 3, 4}));
  EXPECT_EQ(rig.xs[1], (std::vector<double>{-7, 0.5, 1.5, 2.5, 3.5}));
  EXPECT_EQ(rig.xs[2], (std::vector<double>{-7, 1, 2, 3}));  // i - 1 from i = 2
  // The ranges hold only the points of the pass.
  EXPECT_EQ(+rig.set.Curves[1].XMax, 3.5);
  EXPECT_EQ(+rig.set.Curves[2].XMin, 0.0);  // the position axis always starts at 0
}

TEST(KinDiagramCurves, ExactRatesHaveAPointAtEveryPositionAndTheDisplacementCountsFromTheStart) {
  KinRig rig;
  rig.set.StartPosition = 2;
  rig.Run(1, 5);
  EXPECT_EQ(rig.xs[1], (std::vector<double>{0, 1, 2, 3, 4}));
  EXPECT_EQ(rig.xs[2], (std::vector<double>{0, 1, 2, 3, 4}));
  const double lf = LengthUnitFactor(rig.units);
  EXPECT_NEAR(+rig.set.R0, 0.4 * lf, 1e-12);
  EXPECT_NEAR(+rig.set.Curves[0].CurY, (1.6 - 0.4) * lf, 1e-12);
  EXPECT_NEAR(+rig.set.Curves[1].CurY, 8.0 * VelocityUnitFactor(rig.units), 1e-12);
  EXPECT_EQ(rig.set.Curves[1].YCode, 1);
  EXPECT_EQ(rig.set.Curves[2].YVector, 4);

  KinRig zero;
  zero.Run(1, 1);
  EXPECT_EQ(+zero.set.Curves[0].CurY, 0.0);  // start position 0: no displacement at 0
}

TEST(KinDiagramCurves, ThePositionAxisStartsAtZeroWhenOnlyLaterPositionsAreSelected) {
  KinRig rig;
  rig.set.PositionsMode = 1;
  for (int p = 0; p < 10; ++p) rig.set.PositionSelected[p] = 0;
  rig.Run(1, 15);
  EXPECT_EQ(+rig.set.Curves[0].XMin, 0.0);
  EXPECT_EQ(+rig.set.Curves[0].XMax, 14.0);
}

// The start value's label "ri - r0 (r0 = ...)" stays below the figures at the top of the
// plot when a narrow window wraps them onto more lines than one per curve, as a plot drawn
// by the window does: a pass to fit the frame, the positions drawn, the figures last.
TEST(KinDiagramCurves, TheStartValueLabelStaysBelowTheWrappedFigures) {
  for (const int right : {1200, 420}) {  // figures on one line per curve; wrapped
    KinRig rig;
    rig.set.PlotRect[0] = 0;
    rig.set.PlotRect[1] = right;
    rig.set.PlotRect[2] = 5;
    rig.set.PlotRect[3] = 500;
    RecordingCanvas canvas(right + 100, 600);
    rig.Run(1, 5);
    DrawGraphFrame(rig.set, 1, LegendStyle::Plain, canvas, &rig.units);
    canvas.ClearCalls();
    rig.pass.figures = false;
    for (int i = 0; i < 5; ++i) {
      rig.t.v[4].Value[0] = i * i / 10.0;
      rig.t.v[4].Rate[0] = 2.0 * i;
      rig.t.v[4].Accel[0] = 2.0;
      PlotKinDiagramPosition(rig.set, 1, {.index = i, .time = 0, .passStart = true}, rig.units, 0, rig.t.Sources(),
                             rig.pass, canvas);
    }
    int labelTop = -1;
    for (const std::string& call : canvas.Calls()) {
      int x = 0, y = 0;
      if (std::sscanf(call.c_str(), "TextOut(%d,%d,\"=", &x, &y) == 2) labelTop = y;
    }
    ASSERT_GE(labelTop, 0) << "no label of the start value";
    canvas.ClearCalls();
    DrawGraphInfoBox(rig.set, rig.units, canvas);
    int figuresBottom = 0, lines = 0;
    for (const std::string& call : canvas.Calls()) {
      int l = 0, t = 0, r = 0, b = 0;
      if (std::sscanf(call.c_str(), "FillRect(%d,%d,%d,%d)", &l, &t, &r, &b) == 4)
        figuresBottom = std::max(figuresBottom, b);
      lines += call.rfind("TextOut(", 0) == 0;
    }
    EXPECT_EQ(lines > 3, right < 1000) << "figure lines: " << lines;
    EXPECT_GE(labelTop, figuresBottom) << "window " << right << ": the figures cover the label";
  }
}

// The start value's label is written without a background of its own, whatever brush the
// canvas was left with (a curve's colour, solid, after a pass over intermediate positions):
// no block of colour behind its pieces.
TEST(KinDiagramCurves, TheStartValueLabelHasNoBackgroundOfItsOwn) {
  KinRig rig;
  rig.set.PlotRect[0] = 0;
  rig.set.PlotRect[1] = 1200;
  rig.set.PlotRect[2] = 5;
  rig.set.PlotRect[3] = 500;
  RecordingCanvas canvas(1300, 600);
  DrawGraphFrame(rig.set, 1, LegendStyle::Plain, canvas, &rig.units);
  canvas.SetBrushColor(0xFF0000);
  canvas.SetBrushStyle(BrushStyle::Solid);
  canvas.ClearCalls();
  rig.pass.figures = false;
  PlotKinDiagramPosition(rig.set, 1, {.index = 0, .time = 0, .passStart = true}, rig.units, 0, rig.t.Sources(),
                         rig.pass, canvas);
  bool solid = true;
  int texts = 0;
  for (const std::string& call : canvas.Calls()) {
    if (call == "Brush.Style=Clear") solid = false;
    if (call == "Brush.Style=Solid") solid = true;
    if (call.rfind("TextOut(", 0) == 0) {
      ++texts;
      EXPECT_FALSE(solid) << call;
    }
  }
  EXPECT_GE(texts, 5) << "the label's pieces";
}

// The figures of a position tell the point of each curve there: with finite differences the
// velocity has none at position 0 and the acceleration none at positions 0 and 1, and their
// figures say so with "-" rather than show the point an earlier pass left in the curve. With
// exact rates every curve has its point from position 0 on.
TEST(KinDiagramCurves, AFigureOfACurveWithoutAPointAtThePositionShowsNone) {
  struct Case {
    int exact, position;
    std::vector<bool> none;  // curves 0, 1, 2
  } cases[] = {{0, 0, {false, true, true}},
               {0, 1, {false, false, true}},
               {0, 2, {false, false, false}},
               {1, 0, {false, false, false}}};
  for (const Case& c : cases) {
    KinRig rig;
    rig.set.PlotRect[0] = 0, rig.set.PlotRect[1] = 1200, rig.set.PlotRect[2] = 5, rig.set.PlotRect[3] = 500;
    // What an earlier pass left in the curves.
    for (Graf& g : rig.set.Curves) g.CurX = 35.5, g.CurY = 123.0;
    RecordingCanvas canvas(1300, 600);
    rig.pass.figures = true;
    for (int i = 0; i <= c.position; ++i) {
      rig.t.v[4].Value[0] = i * i / 10.0;
      rig.t.v[4].Rate[0] = 2.0 * i;
      canvas.ClearCalls();
      PlotKinDiagramPosition(rig.set, c.exact, {.index = i, .time = 0, .passStart = true}, rig.units, 0,
                             rig.t.Sources(), rig.pass, canvas);
    }
    std::vector<std::string> rows;
    for (const std::string& call : canvas.Calls())
      if (call.find("\"X= ") != std::string::npos) rows.push_back(call);
    ASSERT_EQ(rows.size(), 3u) << c.exact << ", " << c.position;
    for (std::size_t b = 0; b < 3; ++b) {
      EXPECT_EQ(rows[b].find("X= -;  Y= -") != std::string::npos, c.none[b]) << rows[b];
      EXPECT_EQ(rows[b].find("123"), std::string::npos) << rows[b];
    }
  }
}

// ---- sums -----------------------------------------------------------------------------------

// The first operand is vector 1's angle in degrees, the second vector 2's length in
// millimetres: each operation takes the two numbers as they are displayed (2 degrees + 3 mm
// = 5), never the radians and metres the vectors hold.
TEST(SumCurves, EachOperationOfTheTwoOperandsInDisplayUnits) {
  struct Case {
    int op;
    double degrees, millimetres, want;
  } cases[] = {
      {0, 2, 3, 5},  {1, 2, 3, -1}, {2, 2, 3, 6}, {3, 6, 3, 2}, {3, 6, 0, 0},  // division by 0 gives the operand itself
      {4, 2, -3, 8},                                                           // the sign of the exponent is dropped
      {4, 5, 0, 0},                                                            // so is an exponent of 0: the operand
  };
  for (const Case& c : cases) {
    Table t;
    t.v[1].Value[1] = c.degrees * kPi / 180;
    t.v[2].Value[0] = c.millimetres / 1000;
    Sum_Par set;
    set.CurveCount = 1;
    SetCurve(set.Curves[0], CurveCodeParameter, 1, 1, CurveCodeParameter, 0, 2);
    set.Curves[0].Operation = c.op;
    ED_IZM units;
    units.AngleUnit = 0;   // degrees
    units.LengthUnit = 0;  // millimetres
    GraphPassState pass;
    ASSERT_TRUE(ComputeSumCurves(set, 4, 0, units, t.Sources(), pass));
    Graf& g = set.Curves[0];
    EXPECT_NEAR(+g.CurY, c.want, 1e-9 * std::max(1.0, std::fabs(c.want)))
        << c.op << " " << c.degrees << " " << c.millimetres;
    EXPECT_EQ(+g.CurX, 4.0);  // against the position index, whatever the X code
    EXPECT_EQ(g.Operation, c.op);
  }
}

// Three curves of the lengths 1, 2 and 3 m in metres: 1 + 2 = 3, 3 - 1 = 2 and 2 * 3 = 6. On
// a common scale each curve takes the union of its range and curve 0's as it stands, and curve
// 0 the union of them all; on separate scales each keeps its own.
TEST(SumCurves, ACommonScaleSharesTheRangesOfTheCurves) {
  struct Case {
    int scaleMode;
    double ranges[3][2];  // min, max of curves 0, 1, 2
  } cases[] = {{0, {{2, 6}, {2, 3}, {2, 6}}}, {1, {{3, 3}, {2, 2}, {6, 6}}}};
  for (const Case& c : cases) {
    Table t;
    for (int v = 1; v <= 3; ++v) t.v[static_cast<std::size_t>(v)].Value[0] = v;
    Sum_Par set;
    set.CurveCount = 3;
    set.ScaleMode = c.scaleMode;
    SetCurve(set.Curves[0], CurveCodeParameter, 0, 1, CurveCodeParameter, 0, 2);
    SetCurve(set.Curves[1], CurveCodeParameter, 0, 3, CurveCodeParameter, 0, 1);
    SetCurve(set.Curves[2], CurveCodeParameter, 0, 2, CurveCodeParameter, 0, 3);
    set.Curves[0].Operation = 0;
    set.Curves[1].Operation = 1;
    set.Curves[2].Operation = 2;
    ED_IZM units;
    units.LengthUnit = 2;  // metres
    GraphPassState pass;
    ASSERT_TRUE(ComputeSumCurves(set, 0, 0, units, t.Sources(), pass));
    for (int b = 0; b < 3; ++b) {
      EXPECT_EQ(+set.Curves[b].YMin, c.ranges[b][0]) << "scale mode " << c.scaleMode << ", curve " << b;
      EXPECT_EQ(+set.Curves[b].YMax, c.ranges[b][1]) << "scale mode " << c.scaleMode << ", curve " << b;
    }
  }
}

// The power of two lengths in metres: (-2)^2 = 4 at position 0. At position 1 a power with no
// value (a negative base to a broken exponent) or too large for a number leaves the curve at
// the point of position 0, 4, against the new position.
TEST(SumCurves, AResultWithoutAValueKeepsThePointBefore) {
  struct Case {
    const char* name;
    double base, exponent;
  } cases[] = {{"(-2)^0.5", -2, 0.5}, {"10^400", 10, 400}};
  for (const Case& c : cases) {
    Table t;
    Sum_Par set;
    set.CurveCount = 1;
    SetCurve(set.Curves[0], CurveCodeParameter, 0, 1, CurveCodeParameter, 0, 2);
    set.Curves[0].Operation = 4;
    ED_IZM units;
    units.LengthUnit = 2;  // metres: the operands are the lengths themselves
    GraphPassState pass;
    t.v[1].Value[0] = -2;
    t.v[2].Value[0] = 2;
    ASSERT_TRUE(ComputeSumCurves(set, 0, 0, units, t.Sources(), pass));
    ASSERT_EQ(+set.Curves[0].CurY, 4.0);
    t.v[1].Value[0] = c.base;
    t.v[2].Value[0] = c.exponent;
    ASSERT_TRUE(ComputeSumCurves(set, 1, 0, units, t.Sources(), pass));
    EXPECT_EQ(+set.Curves[0].CurY, 4.0) << c.name;
    EXPECT_EQ(+set.Curves[0].CurX, 1.0) << c.name;
  }
}

// ---- angle differences ----------------------------------------------------------------------

TEST(AngleBetweenVectors, CasesByHand) {
  struct Case {
    const char* name;
    double l1, a1, b1, l2, a2, b2, want;
  } cases[] = {
      {"equal angles, other lengths", 1, 0.3, 0.1, 5, 0.3, 0.1, 0},
      {"opposite, equal lengths", 2, 0.2, 0, 2, 0.2 + kPi, 0, kPi},
      {"right angle in the plane", 1, 0, 0, 3, kHalfPi, 0, kHalfPi},
      {"right angle out of the plane", 2, 0, 0, 1, 0, kHalfPi, kHalfPi},
      {"60 degrees", 1, 0.5, 0, 1, 0.5 + kPi / 3, 0, kPi / 3},
      {"150 degrees", 4, 0, 0, 1, 5 * kPi / 6, 0, 5 * kPi / 6},
  };
  for (const Case& c : cases) {
    const double ab = AngleBetweenVectors(c.l1, c.a1, c.b1, c.l2, c.a2, c.b2);
    const double ba = AngleBetweenVectors(c.l2, c.a2, c.b2, c.l1, c.a1, c.b1);
    EXPECT_NEAR(ab, c.want, 1e-7) << c.name;
    EXPECT_NEAR(ab, ba, 1e-12) << c.name;
    EXPECT_LE(ab, kPi + 1e-12) << c.name;
  }
}

TEST(AngleDiffCurves, ThePairsAngleInTheAngleUnitAgainstThePosition) {
  Table t;
  t.Set(1, 1, 0);
  t.Set(2, 2, kHalfPi);
  Angle set;
  set.CurveCount = 2;
  set.Curves[0].XVector = 1, set.Curves[0].YVector = 2;
  set.Curves[1].XVector = 1, set.Curves[1].YVector = 600;  // outside the table: 0
  ED_IZM units;
  ASSERT_TRUE(ComputeAngleDiffCurves(set, 6, 0, units, t.v.data()));
  EXPECT_NEAR(+set.Curves[0].CurY, kHalfPi * AngleUnitFactor(units), 1e-9);
  EXPECT_EQ(+set.Curves[0].CurX, 6.0);
  EXPECT_EQ(+set.Curves[1].CurY, 0.0);
  EXPECT_EQ(set.Curves[0].XComponent, 1);
  EXPECT_EQ(set.Curves[0].Operation, 1);
}

// ---- against the engine: the four-bar with masses -------------------------------------------

// A mass on the crank at radius rho1, a mass on the coupler at rho2 along it, and the
// coupler's moment of inertia.
struct LoadedFourBar : FourBar {
  static constexpr double m1 = 2, rho1 = 0.06, m2 = 3, rho2 = 0.1, j2 = 0.05;
  LoadedFourBar() {
    Vector* v = doc->VectorTable();
    v[1].MassProps.CentreCount = 1;
    v[1].MassProps.Masses[0] = m1;
    v[1].MassProps.Radius[0] = rho1;
    v[2].MassProps.CentreCount = 1;
    v[2].MassProps.Masses[0] = m2;
    v[2].MassProps.Radius[0] = rho2;
    v[2].MassProps.Inertia[2] = j2;
  }
  // Sum m v^2 + J w^2 from the solved angles and rates: the crank's centre moves on a
  // circle, the coupler's centre with the crank's end plus its turn about it.
  double TwiceKinetic() const {
    const Vector* v = doc->VectorTable();
    const double r1 = v[1].Value[0], a1 = v[1].Value[1], w1 = v[1].Rate[1];
    const double a2 = v[2].Value[1], w2 = v[2].Rate[1];
    const double vx = -r1 * w1 * std::sin(a1) - rho2 * w2 * std::sin(a2);
    const double vy = r1 * w1 * std::cos(a1) + rho2 * w2 * std::cos(a2);
    return m1 * rho1 * rho1 * w1 * w1 + m2 * (vx * vx + vy * vy) + j2 * w2 * w2;
  }
};

TEST(ReducedLoadCurves, TheReducedInertiaOfTheFourBarIsItsKineticSumOverTheCrankRateSquared) {
  LoadedFourBar fb;
  MODEL& m = fb.Model();
  m.Loads.ForceCount = 0;
  m.Loads.MomentCount = 0;
  Pr_n_i& set = m.Loads.ReducedLoads;
  set.CurveCount = 1;
  SetCurve(set.Curves[0], CurveCodePosition, 0, 1, ReducedInertia, 1, graph_test::kCrank);
  SolveContext ctx(*fb.doc);
  ctx.Settings.GravityAxis = 0;
  GraphPassState pass;
  const CurveSources sources = DocumentCurveSources(*fb.doc, ctx);
  double lo = 1e300, hi = -1e300;
  for (int k = 0; k < kFourBarPositions; ++k) {
    m.CurrentPosition = k;
    ASSERT_TRUE(SolvePosition(ctx, m, fb.doc->VectorTable()));
    ComputeReducedLoads(ctx, m.Loads, m.Tip_Mod, k, m.ContourCount, m.ContourOrder, m.Contours, m.Units,
                        fb.doc->VectorTable());
    ASSERT_TRUE(
        ComputeReducedLoadCurves(set, k, true, m.Units, sources.table, ReducedInertiaStep{}, pass.reducedCount, 1));
    const double w1 = fb.doc->VectorTable()[1].Rate[1];
    const double want = fb.TwiceKinetic() / (w1 * w1) * InertiaUnitFactor(m.Units);
    EXPECT_NEAR(+set.Curves[0].CurY, want, 1e-9 * want) << k;
    lo = std::min(lo, want), hi = std::max(hi, want);
  }
  // The coupler's share changes over the turn.
  EXPECT_GT(hi - lo, 1e-3 * hi);
  // The dispatcher's pass leaves the ranges of the whole cycle.
  RecordingCanvas canvas;
  set.PlotRect[0] = 0, set.PlotRect[1] = 600, set.PlotRect[2] = 0, set.PlotRect[3] = 400;
  ComputeGraphKind(*fb.doc, ctx, GraphKindReducedLoads, 0, canvas, pass);
  EXPECT_LE(+set.Curves[0].YMin, lo * (1 + 1e-9));
  EXPECT_GE(+set.Curves[0].YMax, hi * (1 - 1e-9));
  EXPECT_TRUE(ctx.Problems.Empty()) << ctx.Problems.Summary(1);
}

// The reduced inertia of the loaded four-bar from its closed form at crank angle th: the
// crank's centre on its circle, the coupler's centre with the crank's end and the coupler's
// turn about it.
double ClosedFormInertia(double th) {
  using F = LoadedFourBar;
  const double w = kTwoPi;
  velt_test::Motion coupler{}, rocker{};
  velt_test::FourBarMotion(0.1, 0.3, 0.25, 0.3, w, th, coupler, rocker);
  const double vx = -0.1 * w * std::sin(th) - F::rho2 * coupler.rate * std::sin(coupler.value);
  const double vy = 0.1 * w * std::cos(th) + F::rho2 * coupler.rate * std::cos(coupler.value);
  const double twiceKinetic =
      F::m1 * F::rho1 * F::rho1 * w * w + F::m2 * (vx * vx + vy * vy) + F::j2 * coupler.rate * coupler.rate;
  return twiceKinetic / (w * w);
}

// dJ at a position is the step of the reduced inertia from the position before over the step
// of the crank angle, whatever position was drawn before it: forward, backward and by jumps
// give the same values, with exact and with numerical rates. Position 0 takes the cycle's
// last step, which brings the crank back to its start, so that the derivative's work over the
// closed cycle is 0; a cycle cut short of a whole turn takes the first step there. With exact
// rates every value is the finite difference of the closed form's J.
TEST(ReducedLoadCurves, TheInertiaDerivativeOfAPositionIsTheSameWhicheverPositionWasDrawnBefore) {
  struct Case {
    const char* name;
    int method;     // 1 exact rates, 0 finite differences
    int positions;  // 37: the whole turn, the last position the first again
  } cases[] = {{"exact, whole turn", 1, 37}, {"finite differences, whole turn", 0, 37}, {"exact, cut short", 1, 30}};
  std::vector<int> forward(37), backward(37);
  for (int k = 0; k < 37; ++k) forward[static_cast<std::size_t>(k)] = k, backward[static_cast<std::size_t>(k)] = 36 - k;
  const std::vector<int> jumps = {19, 12, 3, 30, 0, 36, 7,  35, 1,  18, 2,  29, 11, 4,  33, 25, 6,  0,  13, 36,
                                  5,  27, 8, 31, 9, 17, 10, 22, 14, 34, 15, 24, 16, 20, 21, 23, 26, 28, 32};
  for (const Case& c : cases) {
    LoadedFourBar fb;
    MODEL& m = fb.Model();
    m.DerivMethod = c.method;
    m.PositionCount = c.positions;
    Pr_n_i& set = m.Loads.ReducedLoads;
    set.CurveCount = 2;
    SetCurve(set.Curves[0], CurveCodePosition, 0, 1, ReducedInertiaDerivative, 1, graph_test::kCrank);
    SetCurve(set.Curves[1], CurveCodePosition, 0, 1, ReducedInertiaDerivative, 1, graph_test::kCrank);
    SolveContext ctx(*fb.doc);
    ctx.Settings.GravityAxis = 0;
    const CurveSources sources = DocumentCurveSources(*fb.doc, ctx);
    auto walk = [&](const std::vector<int>& order) {
      std::vector<double> dJ(static_cast<std::size_t>(c.positions), std::nan(""));
      GraphPassState pass;
      for (int k : order) {
        if (k >= c.positions) continue;
        m.CurrentPosition = k;
        EXPECT_TRUE(SolvePosition(ctx, m, fb.doc->VectorTable()));
        ComputeReducedLoads(ctx, m.Loads, m.Tip_Mod, k, m.ContourCount, m.ContourOrder, m.Contours, m.Units,
                            fb.doc->VectorTable());
        const ReducedInertiaStep step = ReducedInertiaStepAt(ctx, m, fb.doc->VectorTable(), set);
        EXPECT_TRUE(step.known) << c.name << ", position " << k;
        EXPECT_TRUE(ComputeReducedLoadCurves(set, k, true, m.Units, sources.table, step, pass.reducedCount, 1));
        // Both curves plot the same derivative.
        EXPECT_EQ(+set.Curves[1].CurY, +set.Curves[0].CurY) << c.name << ", position " << k;
        dJ[static_cast<std::size_t>(k)] = set.Curves[0].CurY / InertiaUnitFactor(m.Units);
      }
      return dJ;
    };
    const std::vector<double> ahead = walk(forward);
    EXPECT_EQ(walk(backward), ahead) << c.name;
    EXPECT_EQ(walk(jumps), ahead) << c.name;
    EXPECT_TRUE(ctx.Problems.Empty()) << ctx.Problems.Summary(1);
    if (c.method == 0) continue;
    const double step = kTwoPi / 36;
    auto difference = [&](int k) { return (ClosedFormInertia(step * k) - ClosedFormInertia(step * (k - 1))) / step; };
    double largest = 0, work = 0;
    for (int k = 0; k < c.positions; ++k) {
      const double want = k > 0 ? difference(k) : c.positions == 37 ? difference(36) : difference(1);
      EXPECT_NEAR(ahead[static_cast<std::size_t>(k)], want, 1e-9) << c.name << ", position " << k;
      largest = std::max(largest, std::fabs(want));
      if (k > 0) work += 0.5 * (ahead[static_cast<std::size_t>(k - 1)] + ahead[static_cast<std::size_t>(k)]) * step;
    }
    EXPECT_GT(largest, 1e-3) << c.name;  // the coupler's share changes over the turn
    if (c.positions == 37) {
      EXPECT_NEAR(work, 0.0, 1e-12) << c.name;
    }
  }
}

// The reduced loads' pass as the window walks it (an uninterrupted walk over the cycle), with
// dJ: every position takes the step from the position the pass just left, and the solves apart
// of position 0 (the cycle's last step) leave the pass to go on from its own table. So the pass
// reads the series the positions' own solves read, and the two positions solved apart with the
// few steps to them from a state the walk kept; its values are those of the pass without dJ and
// of the positions solved one by one, bit for bit.
TEST(ReducedLoadCurves, APassWithTheInertiaDerivativeSolvesEachPositionOnce) {
  for (const int method : {1, 0}) {
    LoadedFourBar fb;
    MODEL& m = fb.Model();
    m.DerivMethod = method;
    Pr_n_i& set = m.Loads.ReducedLoads;
    SolveContext ctx(*fb.doc);
    ctx.Settings.GravityAxis = 0;
    int reads = 0;
    const SeriesReader files = ctx.ReadSeries;
    ctx.ReadSeries = [&reads, files](Arg& series, int pos) {
      ++reads;
      return files(series, pos);
    };
    const CurveSources sources = DocumentCurveSources(*fb.doc, ctx);
    struct Pass {
      int reads = 0;
      std::vector<double> J, dJ;
    };
    // Curve 0 the reduced inertia, curve 1 (with `derivative`) its derivative.
    auto run = [&](bool derivative, bool walk) {
      set.CurveCount = derivative ? 2 : 1;
      SetCurve(set.Curves[0], CurveCodePosition, 0, 1, ReducedInertia, 1, graph_test::kCrank);
      SetCurve(set.Curves[1], CurveCodePosition, 0, 1, ReducedInertiaDerivative, 1, graph_test::kCrank);
      Pass p;
      GraphPassState state;
      reads = 0;
      auto visit = [&](int k, int) {
        EXPECT_TRUE(SolvePosition(ctx, m, fb.doc->VectorTable())) << k;
        ComputeReducedLoads(ctx, m.Loads, m.Tip_Mod, k, m.ContourCount, m.ContourOrder, m.Contours, m.Units,
                            fb.doc->VectorTable());
        const ReducedInertiaStep step = ReducedInertiaStepAt(ctx, m, fb.doc->VectorTable(), set);
        EXPECT_EQ(step.known, derivative) << k;
        EXPECT_TRUE(ComputeReducedLoadCurves(set, k, true, m.Units, sources.table, step, state.reducedCount, 1));
        p.J.push_back(set.Curves[0].CurY);
        if (derivative) p.dJ.push_back(set.Curves[1].CurY);
      };
      if (walk) {
        WalkPositions(m, nullptr, visit);
      } else {
        for (int k = 0; k < kFourBarPositions; ++k) {
          m.CurrentPosition = k;
          visit(k, 0);
        }
      }
      p.reads = reads;
      return p;
    };
    const Pass plain = run(false, true);
    const Pass withDerivative = run(true, true);
    const Pass oneByOne = run(true, false);
    const int perStep = plain.reads / kFourBarPositions;
    ASSERT_GT(perStep, 0);
    // Position 0 solves positions 35 and 36 apart, from the state the walk kept after 31.
    EXPECT_LE(withDerivative.reads, plain.reads + 6 * perStep) << "method " << method;
    EXPECT_EQ(withDerivative.J, plain.J) << "method " << method;
    EXPECT_EQ(withDerivative.dJ, oneByOne.dJ) << "method " << method;
    EXPECT_EQ(oneByOne.J, plain.J) << "method " << method;
    EXPECT_TRUE(ctx.Problems.Empty()) << ctx.Problems.Summary(1);
  }
}

// The example crank-slider (crank 0.1 m, rod 0.35 m, slider pin B on the line 0.02 m above
// the crank pivot; the crank turns once a second) with a force of 1000 N along -X on the
// slider pin and no masses. The balancing moment My is what the drive applies to hold the
// crank's turn against the force: -F v_B / w, from the closed form of the pin's velocity,
// at every position; positive where the force resists the slider's motion.
TEST(ReducedLoadCurves, TheBalancingMomentOfTheCrankSliderIsWhatTheDriveApplies) {
  velt_test::TempFolder scope{"velt_graphs"};
  velt_test::RecordingUi ui;
  std::unique_ptr<ModelDocument> doc = velt_test::NewDocument(&ui);
  const std::filesystem::path copy = scope.path() / "crank_slider";
  std::filesystem::copy(std::filesystem::path(VELT_SOURCE_DIR) / "examples" / "crank_slider", copy,
                        std::filesystem::copy_options::recursive);
  std::string error;
  ASSERT_TRUE(velt_test::OpenModel(*doc, copy.string(), &error)) << error;
  MODEL& m = doc->Model;
  m.Loads.MomentCount = 0;
  m.Loads.ForceCount = 1;
  Force_1& f = m.Loads.Forces[0];
  f.ApplVector = 3;  // from the slider pin B down to the X axis
  f.DirVector = 0;
  f.AngleA = kPi;
  f.PointR = f.PointA = 0;
  const double force = 1000;
  SetFixedText(f.FileName, sizeof f.FileName, (copy / "f0.ser").string());
  ASSERT_TRUE(ArgRecOpen(doc->Series(), f, SeriesCreate));
  for (int i = 0; i < m.PositionCount; ++i) {
    f.Curve.CurDefined = 1;
    f.Curve.CurY = force;
    ASSERT_TRUE(ArgRecWrite(doc->Series(), f, SeriesOpPut, i, m.PositionCount));
  }
  ArgRecOpen(doc->Series(), f, SeriesClose);
  Pr_n_i& set = m.Loads.ReducedLoads;
  set.CurveCount = 1;
  SetCurve(set.Curves[0], CurveCodePosition, 0, 1, ReducedLoadSecond, 1, 1);
  SolveContext ctx(*doc);
  ctx.Settings.GravityAxis = 0;
  GraphPassState pass;
  const CurveSources sources = DocumentCurveSources(*doc, ctx);
  const double a = 0.1, b = 0.35, e = 0.02, w = kTwoPi;
  for (int k = 0; k < m.PositionCount; ++k) {
    m.CurrentPosition = k;
    ASSERT_TRUE(SolvePosition(ctx, m, doc->VectorTable()));
    ComputeReducedLoads(ctx, m.Loads, m.Tip_Mod, k, m.ContourCount, m.ContourOrder, m.Contours, m.Units,
                        doc->VectorTable());
    ASSERT_TRUE(
        ComputeReducedLoadCurves(set, k, true, m.Units, sources.table, ReducedInertiaStep{}, pass.reducedCount, 1));
    const double th = kTwoPi * k / (m.PositionCount - 1);
    const double rise = e - a * std::sin(th);
    const double vB = w * (-a * std::sin(th) + rise * a * std::cos(th) / std::sqrt(b * b - rise * rise));
    const double want = -(-force * vB) / w;
    EXPECT_NEAR(set.Curves[0].CurY / MomentUnitFactor(m.Units), want, 1e-6 * force) << "position " << k;
  }
  EXPECT_TRUE(ctx.Problems.Empty()) << ctx.Problems.Summary(1);
}

TEST(DynParamCurves, TheWorkOfAConstantMomentOverOneTurnIsTheMomentTimesTheAngle) {
  FourBar fb;
  const double moment = 40;
  graph_test::PutConstantMoment(fb, moment);
  MODEL& m = fb.Model();
  Dinam_2& set = m.Loads.DynParams;
  set.CurveCount = 1;
  SetCurve(set.Curves[0], CurveCodePosition, 0, 1, ReducedLoad, 1, graph_test::kCrank);
  set.PlotRect[0] = 0, set.PlotRect[1] = 600, set.PlotRect[2] = 0, set.PlotRect[3] = 400;
  SolveContext ctx(*fb.doc);
  ctx.Settings.GravityAxis = 0;
  RecordingCanvas canvas;
  GraphPassState pass;
  ComputeGraphKind(*fb.doc, ctx, GraphKindDynParams, 0, canvas, pass);
  ASSERT_TRUE(ctx.Problems.Empty()) << ctx.Problems.Summary(1);
  const Graf_Dinam_2& r = set.Indicators;
  EXPECT_EQ(r.VectorNo, graph_test::kCrank);
  // The moment drives the crank: its reduced load -(S1 + S3) / w is -M, and its work over
  // the turn of 2 pi is the area below the abscissa.
  const double work = moment * kTwoPi;
  EXPECT_NEAR(+r.AreaBelow + +r.AreaAbove, -work, 1e-6 * work);
  EXPECT_NEAR(+r.ResistLoad, -moment, 1e-6 * moment);
  // The curve plots that work, ending at the last position.
  EXPECT_NEAR(+set.Curves[0].CurY, +r.AreaBelow * AngularVelocityUnitFactor(m.Units), 1e-9 * work);
  EXPECT_EQ(+set.Curves[0].CurX, 36.0);
  EXPECT_EQ(set.Letters[0], 'N');
}

}  // namespace

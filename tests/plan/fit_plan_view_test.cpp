// Fitting the plan view to the extent of the model, the view rotation and its inverse, the
// zoom frame, and fitting the view to what a drawing covered.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <utility>

#include "model/pi.h"
#include "plan/calc/fit_plan_view.h"

namespace {

std::unique_ptr<PLAN_POL> PlanWithExtent(double x0, double x1, double y0, double y1, double z0 = 0, double z1 = 0) {
  auto p = std::make_unique<PLAN_POL>();
  p->DrawRect[0] = 0;
  p->DrawRect[1] = 630;
  p->DrawRect[2] = 0;
  p->DrawRect[3] = 440;
  p->ScaleMode = 0;
  p->MouseMode = 0;
  p->ViewAlpha = 0;
  p->ViewBeta = kHalfPi;
  const double e[6] = {x0, x1, y0, y1, z0, z1};
  for (int i = 0; i < 6; ++i) p->Extent[i] = e[i];
  return p;
}

// Packed fields read by value.
double ScaleOf(const PLAN_POL& p) { return p.Scale; }
double OriginX(const PLAN_POL& p) { return p.ViewOrigin[0]; }
double OriginY(const PLAN_POL& p) { return p.ViewOrigin[1]; }
double Centre(const PLAN_POL& p, int i) { return p.ViewCentre[i]; }

TEST(FitPlanView, PlanarExtentFitsTheDrawingRectangle) {
  auto p = PlanWithExtent(0, 0.2, 0, 0.1);
  FitPlanView(*p, 0);
  EXPECT_NEAR(ScaleOf(*p), 3000.0, 1e-9);  // min(600 / 0.2, 400 / 0.1)
  EXPECT_NEAR(+p->ScaleY, 4000.0, 1e-9);
  EXPECT_NEAR(+p->FitCentreX, 305.0, 1e-12);
  EXPECT_NEAR(+p->FitCentreY, 220.0, 1e-12);
  EXPECT_NEAR(Centre(*p, 0), 0.1, 1e-15);
  EXPECT_NEAR(Centre(*p, 1), 0.05, 1e-15);
  EXPECT_NEAR(+p->ModelCentre[0], 0.1, 1e-15);
  EXPECT_NEAR(OriginX(*p), 5.0, 1e-9);
  EXPECT_NEAR(OriginY(*p), 370.0, 1e-9);
  // The rotation of the default angles is the identity.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(+p->ViewRotation[i][j], i == j ? 1.0 : 0.0, 1e-15);
}

TEST(FitPlanView, SinglePointExtentCountsAsOneMetre) {
  auto p = PlanWithExtent(0.3, 0.3, -0.2, -0.2);
  FitPlanView(*p, 0);
  EXPECT_NEAR(ScaleOf(*p), 400.0, 1e-12);  // min(600, 400) px per metre
  EXPECT_NEAR(OriginX(*p), 305.0 - 0.3 * 400.0, 1e-9);
  EXPECT_NEAR(OriginY(*p), 220.0 - 0.2 * 400.0, 1e-9);
}

TEST(FitPlanView, FixedScaleOnlyMovesTheViewCentre) {
  auto p = PlanWithExtent(0, 0.2, 0, 0.1);
  p->ScaleMode = 1;
  p->Scale = 123.0;
  FitPlanView(*p, 0);
  EXPECT_EQ(ScaleOf(*p), 123.0);
  EXPECT_NEAR(Centre(*p, 0), 0.1, 1e-15);
  EXPECT_NEAR(OriginX(*p), 305.0 - 0.1 * 123.0, 1e-9);
}

TEST(FitPlanView, SpatialModelFitsItsDiagonalInBothDirections) {
  auto p = PlanWithExtent(0, 0.3, 0, 0.4, 0, 0);
  FitPlanView(*p, 1);
  EXPECT_NEAR(ScaleOf(*p), 400.0 / 0.5, 1e-9);
  EXPECT_NEAR(Centre(*p, 2), 0.0, 1e-15);
  // With the default angles the spatial projection agrees with the planar one.
  auto q = PlanWithExtent(0, 0.3, 0, 0.4);
  q->Scale = ScaleOf(*p);
  q->ScaleMode = 1;
  FitPlanView(*q, 0);
  EXPECT_NEAR(OriginX(*p), OriginX(*q), 1e-9);
  EXPECT_NEAR(OriginY(*p), OriginY(*q), 1e-9);
}

TEST(FitPlanView, ZoomFrameOfZeroWidthLeavesTheFittedView) {
  auto p = PlanWithExtent(0, 0.2, 0, 0.1);
  FitPlanView(*p, 0);
  auto z = PlanWithExtent(0, 0.2, 0, 0.1);
  z->MouseMode = 1;
  z->ZoomFrame[0] = z->ZoomFrame[2] = 100;
  z->ZoomFrame[1] = 50;
  z->ZoomFrame[3] = 150;
  FitPlanView(*z, 0);
  EXPECT_EQ(ScaleOf(*z), ScaleOf(*p));
  EXPECT_EQ(OriginX(*z), OriginX(*p));
  EXPECT_EQ(Centre(*z, 1), Centre(*p, 1));
}

TEST(FitPlanView, ZoomFrameScalesByItsFactorAndMovesItsCentreToTheFitCentre) {
  for (int spatial : {0, 1}) {
    auto p = PlanWithExtent(0, 0.2, 0, 0.1);
    p->MouseMode = 1;
    p->ZoomFrame[0] = 100;
    p->ZoomFrame[1] = 100;
    p->ZoomFrame[2] = 200;
    p->ZoomFrame[3] = 150;
    auto fitted = PlanWithExtent(0, 0.2, 0, 0.1);
    FitPlanView(*fitted, spatial);
    FitPlanView(*p, spatial);
    const double s0 = ScaleOf(*fitted);
    EXPECT_NEAR(ScaleOf(*p), 6 * s0, 1e-9) << spatial;  // min(620 div 100, 430 div 50)
    // The model point under the frame centre before the zoom lies at the fit centre now.
    const double mx = (150 - OriginX(*fitted)) / s0, my = (OriginY(*fitted) - 125) / s0;
    EXPECT_NEAR(OriginX(*p) + mx * ScaleOf(*p), 305.0, 1e-9) << spatial;
    EXPECT_NEAR(OriginY(*p) - my * ScaleOf(*p), 220.0, 1e-9) << spatial;
    EXPECT_NEAR(Centre(*p, 0), mx, 1e-12) << spatial;
    EXPECT_NEAR(Centre(*p, 1), my, 1e-12) << spatial;
  }
}

TEST(FitPlanView, ZoomFrameWiderThanTheDrawingNeverZeroesTheScale) {
  auto fitted = PlanWithExtent(0, 0.2, 0, 0.1);
  FitPlanView(*fitted, 0);
  auto p = PlanWithExtent(0, 0.2, 0, 0.1);
  p->MouseMode = 1;
  p->ZoomFrame[0] = 0;
  p->ZoomFrame[1] = 0;
  p->ZoomFrame[2] = 628;  // 620 div 628 = 0
  p->ZoomFrame[3] = 300;
  FitPlanView(*p, 0);
  EXPECT_EQ(ScaleOf(*p), ScaleOf(*fitted));
  // Refitting with the same frame gives the same view again.
  FitPlanView(*p, 0);
  EXPECT_EQ(ScaleOf(*p), ScaleOf(*fitted));
  EXPECT_TRUE(std::isfinite(OriginX(*p)) && std::isfinite(OriginY(*p)));
}

TEST(ComputeFitScale, FrameLargerThanTheDrawingKeepsAPositiveScale) {
  const int frame[4] = {0, 0, 628, 300};
  const int clip[4] = {0, 630, 0, 440};
  double u = 10, v = 20;
  const double s = ComputeFitScale(frame, u, v, 0, 0, 50.0, clip);
  EXPECT_EQ(s, 50.0);
  EXPECT_NEAR(u, (314 - 10) / 50.0, 1e-15);
  EXPECT_NEAR(v, (20 - 150) / 50.0, 1e-15);
  const int flat[4] = {5, 5, 5, 90};
  u = 10;
  EXPECT_EQ(ComputeFitScale(flat, u, v, 0, 0, 1e-20, clip), 1.0);  // a vanishing scale counts as 1
  EXPECT_EQ(u, 10.0);
}

TEST(ViewRotation, UnprojectInvertsTheRotation) {
  double R[3][3];
  ViewRotationMatrix(0.4, 1.1, R);
  const double x = 0.3, y = -0.7, z = 1.9;
  const double u = R[0][0] * x + R[0][1] * y + R[0][2] * z;
  const double v = R[1][0] * x + R[1][1] * y + R[1][2] * z;
  const double w = R[2][0] * x + R[2][1] * y + R[2][2] * z;
  EXPECT_EQ(R[0][1], 0.0);
  double X = 0, Y = 0, Z = 0;
  UnprojectPoint(1, u, v, w, X, Y, Z, R);
  EXPECT_NEAR(X, x, 1e-14);
  EXPECT_NEAR(Y, y, 1e-14);
  EXPECT_NEAR(Z, z, 1e-14);
  // Planar: x = u, y = v, z untouched.
  Z = 5;
  UnprojectPoint(0, 1, 2, 3, X, Y, Z, R);
  EXPECT_EQ(X, 1.0);
  EXPECT_EQ(Y, 2.0);
  EXPECT_EQ(Z, 5.0);
  const double zero[3][3] = {};
  UnprojectPoint(1, 1, 2, 3, X, Y, Z, zero);
  EXPECT_EQ(X, 0.0);
  EXPECT_EQ(Y, 0.0);
  EXPECT_EQ(Z, 0.0);
}

TEST(AddPolar, WidensTheRangesOnlyWithKeepZero) {
  double x = 0, y = 0, x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  AddPolar(1, x, y, 1.0, 1.0, 2.0, kPi, x0, x1, y0, y1);
  EXPECT_NEAR(x, -1.0, 1e-15);
  EXPECT_NEAR(y, 1.0, 1e-15);
  EXPECT_EQ(x0, 0.0);
  AddPolar(0, x, y, 1.0, 1.0, 2.0, kPi, x0, x1, y0, y1);
  EXPECT_NEAR(x0, -1.0, 1e-15);
  EXPECT_NEAR(y1, 1.0, 1e-15);
  double lo = 0, hi = 0;
  UpdateMinMax(-3, lo, hi);
  UpdateMinMax(2, lo, hi);
  EXPECT_EQ(lo, -3.0);
  EXPECT_EQ(hi, 2.0);
}

}  // namespace

// Screen point of a model point in a fitted view (y down).
std::pair<double, double> ScreenOf(const PLAN_POL& p, double x, double y, double z) {
  const double u = p.ViewRotation[0][0] * x + p.ViewRotation[0][1] * y + p.ViewRotation[0][2] * z;
  const double v = p.ViewRotation[1][0] * x + p.ViewRotation[1][1] * y + p.ViewRotation[1][2] * z;
  return {OriginX(p) + ScaleOf(p) * u, OriginY(p) - ScaleOf(p) * v};
}

TEST(FitViewToDrawing, ADrawingWithinTheRoomOrAViewTheUserChoseStaysAsItIs) {
  auto p = PlanWithExtent(0, 0.2, 0, 0.1);
  FitPlanView(*p, 0);
  const double scale = ScaleOf(*p), ox = OriginX(*p), oy = OriginY(*p);
  const int within[4] = {2, 628, 2, 438};
  EXPECT_FALSE(FitViewToDrawing(*p, 0, within));
  const int past[4] = {5, 670, 20, 420};
  for (const int mode : {1, 2}) {
    auto q = PlanWithExtent(0, 0.2, 0, 0.1);
    FitPlanView(*q, 0);
    (mode == 1 ? q->ScaleMode : q->MouseMode) = 1;
    EXPECT_FALSE(FitViewToDrawing(*q, 0, past)) << mode;
    EXPECT_EQ(OriginX(*q), ox) << mode;
  }
  EXPECT_EQ(ScaleOf(*p), scale);
  EXPECT_EQ(OriginX(*p), ox);
  EXPECT_EQ(OriginY(*p), oy);
}

// A drawing that reaches past the room (past its right edge, too high for it, or off to one
// side but small enough) is scaled down and moved as a whole: every model point goes to the
// room's middle plus k times its distance from the drawing's middle, k shrinking the drawing
// into the room (never growing it); spatial views alike, turned.
TEST(FitViewToDrawing, ADrawingPastTheRoomIsScaledAndMovedIntoIt) {
  struct Case {
    int drawn[4];
    double k;
  };
  const Case cases[] = {{{5, 670, 20, 420}, 626.0 / 665},   // past the right edge
                        {{5, 605, -40, 420}, 436.0 / 460},  // above the top
                        {{-30, 400, 20, 420}, 1.0}};        // only moved
  for (const int spatial : {0, 1}) {
    for (const Case& c : cases) {
      auto p = PlanWithExtent(0, 0.2, 0, 0.1, 0, 0.05);
      p->ViewAlpha = spatial ? 0.4 : 0;
      p->ViewBeta = spatial ? 1.2 : kHalfPi;
      FitPlanView(*p, spatial);
      auto before = std::make_unique<PLAN_POL>(*p);
      ASSERT_TRUE(FitViewToDrawing(*p, spatial, c.drawn));
      EXPECT_NEAR(ScaleOf(*p), c.k * ScaleOf(*before), 1e-9);
      const double dcx = (c.drawn[0] + c.drawn[1]) / 2.0, dcy = (c.drawn[2] + c.drawn[3]) / 2.0;
      for (const auto& m : {std::array<double, 3>{0, 0, 0}, std::array<double, 3>{0.2, 0.1, 0.05},
                            std::array<double, 3>{-0.3, 0.7, 0.2}}) {
        const auto [x0, y0] = ScreenOf(*before, m[0], m[1], m[2]);
        const auto [x1, y1] = ScreenOf(*p, m[0], m[1], m[2]);
        EXPECT_NEAR(x1, 315.0 + c.k * (x0 - dcx), 1e-6) << spatial;
        EXPECT_NEAR(y1, 220.0 + c.k * (y0 - dcy), 1e-6) << spatial;
      }
      // The drawing now fits: a second call changes nothing.
      int fitted[4];
      for (int i = 0; i < 4; ++i) {
        const double centre = i < 2 ? 315.0 : 220.0, from = i < 2 ? dcx : dcy;
        fitted[i] = static_cast<int>(std::lround(centre + c.k * (c.drawn[i] - from)));
      }
      EXPECT_FALSE(FitViewToDrawing(*p, spatial, fitted)) << fitted[0] << " " << fitted[1];
    }
  }
}

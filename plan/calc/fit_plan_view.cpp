#include "plan/calc/fit_plan_view.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

void ViewRotationMatrix(double alpha, double beta, double R[3][3]) {
  const double sa = std::sin(alpha), ca = std::cos(alpha);
  const double sb = std::sin(beta), cb = std::cos(beta);
  R[0][0] = sb;
  R[0][1] = 0.0;
  R[0][2] = -cb;
  R[1][0] = -cb * sa;
  R[1][1] = ca;
  R[1][2] = -sb * sa;
  R[2][0] = -cb * ca;
  R[2][1] = -sa;
  R[2][2] = sb * ca;
}

void UnprojectPoint(int spatial, double u, double v, double w, double& x, double& y, double& z, const double R[3][3]) {
  if (spatial == 0) {
    x = u;
    y = v;
    return;
  }
  // Cramer's rule on R (x, y, z) = (u, v, w).
  auto det3 = [](double a00, double a01, double a02, double a10, double a11, double a12, double a20, double a21,
                 double a22) {
    return a00 * (a11 * a22 - a12 * a21) - a01 * (a10 * a22 - a12 * a20) + a02 * (a10 * a21 - a11 * a20);
  };
  const double d = det3(R[0][0], R[0][1], R[0][2], R[1][0], R[1][1], R[1][2], R[2][0], R[2][1], R[2][2]);
  if (std::fabs(d) <= 1e-8) {
    x = y = z = 0.0;
    return;
  }
  x = det3(u, R[0][1], R[0][2], v, R[1][1], R[1][2], w, R[2][1], R[2][2]) / d;
  y = det3(R[0][0], u, R[0][2], R[1][0], v, R[1][2], R[2][0], w, R[2][2]) / d;
  z = det3(R[0][0], R[0][1], u, R[1][0], R[1][1], v, R[2][0], R[2][1], w) / d;
}

double ComputeFitScale(const int frame[4], double& first, double& second, double /*fitCentreX*/, double /*fitCentreY*/,
                       double scale, const int clip[4]) {
  if (scale < 1e-16) scale = 1.0;
  const int x0 = frame[0], y0 = frame[1], x1 = frame[2], y1 = frame[3];
  if (x0 == x1 || y0 == y1) return scale;
  first = ((x0 + x1) / 2.0 - first) / scale;
  second = (second - (y0 + y1) / 2.0) / scale;
  const int fx = (clip[1] - clip[0] - 10) / std::abs(x1 - x0);
  const int fy = (clip[3] - clip[2] - 10) / std::abs(y1 - y0);
  int factor = fx < fy ? fx : fy;
  // A frame nearly as large as the drawing would give a factor of 0 and a zero scale: it
  // keeps the scale instead and only recentres.
  if (factor < 1) factor = 1;
  return factor * scale;
}

namespace {

// The origin of the model on the screen from the fit centre and the offsets that
// ProjectViewCentre left in ViewOrigin.
void OriginFromFitCentre(PLAN_POL& plan) {
  const double offsetX = plan.ViewOrigin[0];
  const double offsetY = plan.ViewOrigin[1];
  plan.ViewOrigin[0] = plan.FitCentreX - offsetX;
  plan.ViewOrigin[1] = plan.FitCentreY + offsetY;
}

void SetRotation(PLAN_POL& plan) {
  double R[3][3];
  ViewRotationMatrix(plan.ViewAlpha, plan.ViewBeta, R);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) plan.ViewRotation[i][j] = R[i][j];
}

// The model point at (u, v) from the screen origin (model units, screen axes, y up, at the
// view centre's depth) becomes the view centre, drawn at the fit centre at the plan's scale.
void CentreViewOn(PLAN_POL& plan, int spatial, double u, double v) {
  double R[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) R[i][j] = plan.ViewRotation[i][j];
  double x = plan.ViewCentre[0], y = plan.ViewCentre[1], z = plan.ViewCentre[2];
  UnprojectPoint(spatial, u, v, plan.ViewOrigin[2], x, y, z, R);
  plan.ViewCentre[0] = x;
  plan.ViewCentre[1] = y;
  plan.ViewCentre[2] = z;

  SetRotation(plan);
  ProjectViewCentre(plan, spatial);
  OriginFromFitCentre(plan);
}

}  // namespace

void ProjectViewCentre(PLAN_POL& plan, int spatial) {
  const double S = plan.Scale;
  const double xc = plan.ViewCentre[0], yc = plan.ViewCentre[1], zc = plan.ViewCentre[2];
  if (spatial == 0) {
    plan.ViewOrigin[0] = xc * S;
    plan.ViewOrigin[1] = yc * S;
    return;
  }
  double R[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) R[i][j] = plan.ViewRotation[i][j];
  plan.ViewOrigin[0] = (xc * R[0][0] + zc * R[0][2]) * S;
  plan.ViewOrigin[1] = (xc * R[1][0] + yc * R[1][1] + zc * R[1][2]) * S;
  plan.ViewOrigin[2] = xc * R[2][0] + yc * R[2][1] + zc * R[2][2];
}

void FitPlanView(PLAN_POL& plan, int spatial) {
  const double left = plan.DrawRect[0], right = plan.DrawRect[1];
  const double top = plan.DrawRect[2], bottom = plan.DrawRect[3];

  double dx = plan.Extent[1] - plan.Extent[0];
  double dy = plan.Extent[3] - plan.Extent[2];
  plan.ViewCentre[0] = plan.ModelCentre[0] = plan.Extent[0] + dx / 2;
  plan.ViewCentre[1] = plan.ModelCentre[1] = plan.Extent[2] + dy / 2;
  if (spatial != 0) {
    const double dz = plan.Extent[5] - plan.Extent[4];
    plan.ViewCentre[2] = plan.ModelCentre[2] = plan.Extent[4] + dz / 2;
    // The diagonal for both directions, so the model fits whatever the view angles.
    dx = dy = std::sqrt(dx * dx + dy * dy + dz * dz);
  }
  if (dx < 0.0001) dx = 1.0;
  if (dy < 0.0001) dy = 1.0;

  if (plan.ScaleMode == 0) {
    plan.Scale = (right - left - 30) / dx;
    plan.ScaleY = (bottom - top - 40) / dy;
    if (plan.ScaleY < plan.Scale) plan.Scale = plan.ScaleY;
  }
  plan.FitCentreX = left + 5 + (right - left - 30) / 2;
  plan.FitCentreY = top + 20 + (bottom - top - 40) / 2;

  SetRotation(plan);
  ProjectViewCentre(plan, spatial);
  OriginFromFitCentre(plan);

  if (plan.MouseMode != 1) return;
  const int frame[4] = {plan.ZoomFrame[0], plan.ZoomFrame[1], plan.ZoomFrame[2], plan.ZoomFrame[3]};
  if (frame[0] == frame[2] || frame[1] == frame[3]) return;  // no frame: the view stays as fitted
  const int clip[4] = {plan.DrawRect[0], plan.DrawRect[1], plan.DrawRect[2], plan.DrawRect[3]};
  double u = plan.ViewOrigin[0], v = plan.ViewOrigin[1];
  plan.Scale = ComputeFitScale(frame, u, v, plan.FitCentreX, plan.FitCentreY, plan.Scale, clip);
  plan.ViewOrigin[0] = u;
  plan.ViewOrigin[1] = v;
  CentreViewOn(plan, spatial, u, v);
}

bool FitViewToDrawing(PLAN_POL& plan, int spatial, const int drawn[4]) {
  if (plan.ScaleMode == 1 || plan.MouseMode == 1 || !(plan.Scale > 0)) return false;
  const double left = plan.DrawRect[0] + kPlanDrawingMargin, right = plan.DrawRect[1] - kPlanDrawingMargin;
  const double top = plan.DrawRect[2] + kPlanDrawingMargin, bottom = plan.DrawRect[3] - kPlanDrawingMargin;
  if (right <= left || bottom <= top || drawn[1] <= drawn[0] || drawn[3] <= drawn[2]) return false;
  if (drawn[0] >= left && drawn[1] <= right && drawn[2] >= top && drawn[3] <= bottom) return false;

  const double k = std::min({1.0, (right - left) / (drawn[1] - drawn[0]), (bottom - top) / (drawn[3] - drawn[2])});
  // A pixel p of the drawing goes to room centre + k (p - drawing centre). The model point
  // that goes to the fit centre becomes the view centre.
  const double roomX = (left + right) / 2, roomY = (top + bottom) / 2;
  const double qx = (drawn[0] + drawn[1]) / 2.0 + (plan.FitCentreX - roomX) / k;
  const double qy = (drawn[2] + drawn[3]) / 2.0 + (plan.FitCentreY - roomY) / k;
  const double u = (qx - plan.ViewOrigin[0]) / plan.Scale;
  const double v = (plan.ViewOrigin[1] - qy) / plan.Scale;
  plan.Scale *= k;
  CentreViewOn(plan, spatial, u, v);
  return true;
}

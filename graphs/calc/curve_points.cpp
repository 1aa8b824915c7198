/*
 * Computes the point of each curve of a graph set at one position. ComputeGraphSetCurves walks the
 * curves of a selected position; for each axis, CurveAxisQuantity turns the curve's code into a
 * raw value with its unit factor and digits, and ComputeCurvePoint scales that into CurX and CurY.
 * DependentScaleCorrection may then divide the point by a ratio kept in GraphPassState. Those
 * ratios are set only at position 0, each from the curve before it, so a pass in that scale mode
 * has to start there and take the curves in ascending order.
 */
#include "graphs/calc/curve_points.h"

#include <algorithm>
#include <cmath>

#include "model/clamp_count.h"
#include "model/tracks.h"

namespace {

bool ComponentFits(int c) { return c >= 0 && c <= kCurveComponentMax; }

// The coordinates X, Y, Z of the end of vector v at the position: its track's record of that
// position when the track has a file, else the track as it stands.
bool EndCoordinates(const CurveSources& s, int v, double position, double xyz[3]) {
  // On false xyz is left unset, so the caller must not read it.
  if (!s.tracks || !IsModelVector(v)) return false;
  Point_K& track = s.tracks[v];
  // The range is tested before the cast because converting a double that does not fit an int is
  // undefined. A fraction is cut off: position 3.7 reads record 3.
  if (s.store && position >= 0 && position < 1e9) (void)PointRecRead(*s.store, track, static_cast<int>(position));
  for (int j = 0; j < 3; ++j) xyz[j] = track.Channels[ChannelX + j].CurY;
  return true;
}

}  // namespace

bool SetReadsVectorEnds(const ZAV& set) {
  auto end = [](int32_t code) { return code == CurveCodeEndCoordinate || code == CurveCodeEndDistance; };
  for (int b = 0; b < ClampCount(set.CurveCount, kGraphSetCurveMax); ++b)
    if (end(set.Curves[b].XCode) || end(set.Curves[b].YCode)) return true;
  return false;
}

// When the table is absent or an index is out of range, raw stays 0 but the factor and digits are
// still those of the quantity.
CurveAxisValue CurveAxisQuantity(const CurveAxis& axis, double position, double time, const ED_IZM& units,
                                 const CurveSources& s) {
  const int code = axis.code, vector = axis.vector, component = axis.component, hinge = axis.hinge;
  CurveAxisValue q;
  // Component 0 is measured as a length, the others as angles, which decides the unit factor.
  const bool angle = component != 0;
  switch (code) {
    case CurveCodeTime:
      q = {time, TimeUnitFactor(units), units.TimeDigits};
      return q;
    case CurveCodePosition:
      q = {position, 1, 1};
      return q;
    case CurveCodeParameter:
      q = {0, angle ? AngleUnitFactor(units) : LengthUnitFactor(units), angle ? units.AngleDigits : units.LengthDigits};
      if (s.table && IsModelVector(vector) && ComponentFits(component)) q.raw = s.table[vector].Value[component];
      return q;
    case CurveCodeVelocity:
      q = {0, angle ? AngularVelocityUnitFactor(units) : VelocityUnitFactor(units), units.VelocityDigits};
      if (s.table && IsModelVector(vector) && ComponentFits(component)) q.raw = s.table[vector].Rate[component];
      return q;
    case CurveCodeAcceleration:
      q = {0, angle ? AngularAccelerationUnitFactor(units) : AccelerationUnitFactor(units), units.AccelerationDigits};
      if (s.table && IsModelVector(vector) && ComponentFits(component)) q.raw = s.table[vector].Accel[component];
      return q;
    case CurveCodeEndCoordinate:
    case CurveCodeEndDistance: {
      q = {0, LengthUnitFactor(units), units.LengthDigits};
      double xyz[3];
      if (!EndCoordinates(s, vector, position, xyz)) return q;
      if (code == CurveCodeEndDistance)
        q.raw = std::sqrt(xyz[0] * xyz[0] + xyz[1] * xyz[1] + xyz[2] * xyz[2]);
      else if (ComponentFits(component))
        q.raw = xyz[component];
      return q;
    }
    case CurveCodeReaction:
    case CurveCodeReactionComponent:
    case CurveCodeReactionMagnitude: {
      // Only the plain reaction code can give an angle, for a component other than 0; the other
      // two codes are always forces.
      const bool force = code != CurveCodeReaction || component == 0;
      q = {0, force ? ForceUnitFactor(units) : AngleUnitFactor(units), force ? units.ForceDigits : units.AngleDigits};
      if (!s.table || !IsModelVector(vector) || hinge < 0 || hinge > kCurveHingeMax || !ComponentFits(component))
        return q;
      const Vector& v = s.table[vector];
      const double f = v.LoadMag[hinge], a1 = v.LoadAlpha[hinge], a2 = v.LoadBeta[hinge];
      // The force split along three axes by its two angles: f = 10 with both angles 0 gives 10, 0,
      // 0, and a1 of a quarter turn gives about 0, 10, 0. The squares add up to f squared, so the
      // magnitude below is f without its sign.
      const double parts[3] = {f * std::cos(a1) * std::cos(a2), f * std::sin(a1), f * std::cos(a1) * std::sin(a2)};
      if (code == CurveCodeReaction)
        q.raw = component == 0 ? f : (component == 1 ? a1 : a2);
      else if (code == CurveCodeReactionComponent)
        q.raw = parts[component];
      else
        q.raw = std::sqrt(parts[0] * parts[0] + parts[1] * parts[1] + parts[2] * parts[2]);
      return q;
    }
    default:  // -3 and codes nothing defines: the value already in the point
      q = {axis.kept, 1, 1};
      return q;
  }
}

void ComputeCurvePoint(Graf& curve, double position, double time, const ED_IZM& units, const CurveSources& sources) {
  auto axis = [&](int code, int vector, int component, double kept) {
    // The reaction codes take the vector from the Y field and the hinge from the X field.
    const bool reaction = code >= CurveCodeReaction && code <= CurveCodeReactionMagnitude;
    const int v = reaction ? curve.YVector : vector;
    const CurveAxisValue q =
        CurveAxisQuantity({code, v, component, curve.XVector, kept}, position, time, units, sources);
    double raw = q.raw;
    // The threshold is compared with the raw value, before the unit factor. With 2 digits it is
    // 0.01: 0.004 becomes 0, while 0.014 passes unrounded.
    if (std::fabs(raw) < std::fabs(std::pow(0.1, static_cast<double>(q.digits)))) raw = 0;
    return q.factor * raw;
  };
  const double x = axis(curve.XCode, curve.XVector, curve.XComponent, curve.CurX);
  const double y = axis(curve.YCode, curve.YVector, curve.YComponent, curve.CurY);
  curve.CurX = x;
  curve.CurY = y;
}

// The correction divides the CurX and CurY just computed, so it has to come second.
void ComputeSetCurvePoint(ZAV& set, int b, double position, double time, const ED_IZM& units,
                          const CurveSources& sources, GraphPassState& pass) {
  if (b < 0 || b >= kGraphSetCurveMax) return;
  ComputeCurvePoint(set.Curves[b], position, time, units, sources);
  DependentScaleCorrection(set, b, position, time, pass);
}

void DependentScaleCorrection(ZAV& set, int b, double position, double time, GraphPassState& pass) {
  if (b < 0 || b >= kGraphSetCurveMax || set.ScaleMode != 2) return;
  Graf& curve = set.Curves[b];
  if (position == 0) {
    pass.ratio[0] = 1;
    if (b > 0) {
      // Ratios chain from curve to curve: at time 1, YMax values 4, 8, 4 give ratios 1, 2, 1. A
      // previous maximum near zero restarts the chain at 1 instead of dividing by it.
      const double before = set.Curves[b - 1].YMax, now = curve.YMax;
      pass.ratio[b] = std::fabs(before) > 1e-8 ? pass.ratio[b - 1] * time * now / before : 1;
    }
  }
  const double ratio = pass.ratio[b];
  // Written as a negation so that a NaN ratio also leaves the point alone.
  if (!(std::fabs(ratio) > 1e-6)) return;
  const Graf& first = set.Curves[0];
  // An axis is divided only if its code differs from the first curve's while vector and component
  // match, so curve 0 itself never changes.
  if (curve.XCode != 0 && curve.XCode != first.XCode && curve.XVector == first.XVector &&
      curve.XComponent == first.XComponent)
    curve.CurX = curve.CurX / ratio;
  if (curve.YCode != 0 && curve.YCode != first.YCode && curve.YVector == first.YVector &&
      curve.YComponent == first.YComponent)
    curve.CurY = curve.CurY / ratio;
}

bool ComputeGraphSetCurves(ZAV& set, int i, double time, const ED_IZM& units, const CurveSources& sources,
                           GraphPassState& pass) {
  return ComputeGraphSetCurvesWith(set, i, time, units, sources, pass, &ComputeSetCurvePoint);
}

// Returns false, with no curve touched, when the position is not selected. The range is extended
// after `point` has run, so it works from the finished CurX and CurY.
bool ComputeGraphSetCurvesWith(ZAV& set, int i, double time, const ED_IZM& units, const CurveSources& sources,
                               GraphPassState& pass, CurvePointRoutine point) {
  if (!GraphPositionSelected(set, i)) return false;
  const int n = ClampCount(set.CurveCount, kGraphSetCurveMax);
  for (int b = 0; b < n; ++b) {
    Graf& curve = set.Curves[b];
    curve.Operation = 1;
    point(set, b, static_cast<double>(i), time, units, sources, pass);
    ExtendCurveRange(curve, i);
    if (b > 0 && set.ScaleMode == 0) ShareCurveBounds(set.Curves[0], curve);
  }
  return true;
}

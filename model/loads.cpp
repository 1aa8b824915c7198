/*
 * Gives load records their starting contents and reads a moment's plane name from the letters
 * stored in it. Force and moment constructors build the Arg base first, then share one helper that
 * sets its handle and points.
 */
#include "model/loads.h"

#include <cstring>

namespace {

// A new force or moment series is closed and its current and previous points are key
// points of value 0.
void ResetSeriesPoints(Arg& series) {
  series.FileHandle = 0;
  series.Curve.PrevDefined = 1;
  series.Curve.CurDefined = 1;
  series.Curve.PrevY = 0.0;
  series.Curve.CurY = 0.0;
}

}  // namespace

Force_1::Force_1()
    : Arg(), ApplVector(0), DirVector(0), AngleA(0.0), AngleB(0.0), PointR(0.0), PointA(0.0), PointB(0.0) {
  ResetSeriesPoints(*this);
}

Moment::Moment() : Arg(), ApplVector(0), Plane(0), PlaneLetters{} {
  static const char kLetters[] = "XYZYXZ";
  // The size includes the terminating zero, so 7 of the 8 bytes are copied.
  std::memcpy(PlaneLetters, kLetters, sizeof(kLetters));
  ResetSeriesPoints(*this);
}

Spring::Spring() { std::memset(static_cast<void*>(this), 0, sizeof(*this)); }

Dinam::Dinam()
    : Spare(1),
      ForceCount(2),
      MomentCount(1),
      TotalMass(0.0),
      MassCentre{0.0, 0.0, 0.0},
      ReducedSum1(0.0),
      ReducedSum2(0.0),
      ReducedSum3(0.0),
      Forces(),
      Moments(),
      ReducedLoads(),
      DynParams() {}

std::string MomentPlaneName(const Moment& moment) {
  const int32_t plane = moment.Plane;
  if (plane < 0 || plane > 2) return {};
  // Plane 1 reads letters 2 and 3, "ZY"; the range check keeps the highest index at 5.
  const char first = moment.PlaneLetters[2 * plane];
  const char second = moment.PlaneLetters[2 * plane + 1];
  std::string name;
  if (first != '\0') name += first;
  // A zero first letter drops the second as well.
  if (first != '\0' && second != '\0') name += second;
  return name;
}

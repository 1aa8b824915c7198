/*
 * Composes the motion of points along chains of vectors by carrying every quantity together with
 * its first two time derivatives through the product and chain rules. Build runs through the
 * contours in solving order, adds each vector's member to a running motion and records the start
 * and end at every place. A contour that starts on another vector reads that vector's recorded
 * end, so the order of the contours matters. The point queries add a member to a recorded motion
 * but read angles and rates from the table again, so the table must outlive the walk and stay
 * unchanged until the next Build. PolarRates goes the other way, from Cartesian motion back to
 * length and angle rates.
 */
#include "engine/point_motion.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/trig_math.h"
#include "engine/vector_trig.h"
#include "model/clamp_count.h"

namespace {

// A value with its first and second time derivatives.
template <class Scalar>
struct Jet {
  Scalar v, d, dd;
};

template <class Scalar>
Jet<Scalar> Mul(const Jet<Scalar>& a, const Jet<Scalar>& b) {
  // Product rule taken twice, hence the factor 2 on the mixed term. Squaring 2 + 3t at t = 0
  // multiplies {2, 3, 0} by itself and gives {4, 12, 18}.
  return {a.v * b.v, a.d * b.v + a.v * b.d, a.dd * b.v + 2 * a.d * b.d + a.v * b.dd};
}

// Sine and cosine of an angle with its derivatives, from the sine s and cosine c of its
// value.
template <class Scalar>
Jet<Scalar> Sin(const Jet<Scalar>& a, Scalar s, Scalar c) {
  // The term with a.d squared is the centripetal part; it remains when the angle turns at a
  // constant rate.
  return {s, c * a.d, c * a.dd - s * a.d * a.d};
}
// Takes s before c just as Sin does, so both are called with the same argument order.
template <class Scalar>
Jet<Scalar> Cos(const Jet<Scalar>& a, Scalar s, Scalar c) {
  return {c, -s * a.d, -s * a.dd - c * a.d * a.d};
}

template <class Scalar>
void Put(MotionOf<Scalar>& m, int i, const Jet<Scalar>& j) {
  // The letters cross here: a jet's v is the value and goes to the position, while its d goes to
  // the motion's v, the velocity.
  m.p[i] = j.v;
  m.v[i] = j.d;
  m.a[i] = j.dd;
}

template <class Scalar>
void LoadRates(const Vector& vec, Scalar rate[3], Scalar accel[3]) {
  // Index 0 is the length, 1 alpha and 2 beta, the order MemberMotion expects.
  for (int i = 0; i < 3; ++i) {
    rate[i] = vec.Rate[i];
    accel[i] = vec.Accel[i];
  }
}

bool ContourNumberOk(int c) { return c >= 1 && c <= kMaxContourNumber; }

}  // namespace

AngleSines AngleSines::Of(long double angle) {
  double s, c;
  // The angle is rounded first and stored rounded, so angle, sine and cosine belong to the same
  // number even when the caller passes extended precision.
  SinCosOf(double(angle), s, c);
  return {double(angle), s, c};
}

AngleSines AngleSines::Of(int v, int k, double angle, VectorTrig* trig) {
  // Without a cache v and k play no part; the double widens exactly to the other overload.
  if (!trig) return Of(angle);
  double s, c;
  trig->SinCos(v, k, angle, s, c);
  return {angle, s, c};
}

template <class Scalar>
MotionOf<Scalar> MemberMotion(bool spatial, Scalar r, const AngleSines& alpha, const AngleSines& beta,
                              const Scalar rate[3], const Scalar accel[3]) {
  using J = Jet<Scalar>;
  const Scalar sa = alpha.s, ca = alpha.c;
  const J R{r, rate[0], accel[0]};
  // Sin and Cos read only the derivatives of this jet; its value enters through the sine and
  // cosine passed beside it.
  const J A{alpha.angle, rate[1], accel[1]};
  MotionOf<Scalar> m;
  // In the plane z keeps the zeros a motion starts with. For r = 2, alpha = 0 and an alpha rate of
  // 3, the rest 0, this gives position (2, 0), velocity (0, 6) and acceleration (-18, 0).
  if (!spatial) {
    Put(m, 0, Mul(R, Cos(A, sa, ca)));
    Put(m, 1, Mul(R, Sin(A, sa, ca)));
    return m;
  }
  const Scalar sb = beta.s, cb = beta.c;
  const J B{beta.angle, rate[2], accel[2]};
  // Keeping the derivatives of h lets the next products form the terms that couple the alpha and
  // beta rates.
  const J h = Mul(R, Cos(A, sa, ca));  // horizontal length
  Put(m, 0, Mul(h, Cos(B, sb, cb)));
  Put(m, 1, Mul(R, Sin(A, sa, ca)));
  Put(m, 2, Mul(h, Sin(B, sb, cb)));
  return m;
}

template <class Scalar>
MotionOf<Scalar> MemberMotion(bool spatial, Scalar r, long double alpha, long double beta, const Scalar rate[3],
                              const Scalar accel[3]) {
  // The planar beta gets a dummy sine and cosine, which saves computing them; the planar branch
  // returns before reading them.
  return MemberMotion(spatial, r, AngleSines::Of(alpha),
                      spatial ? AngleSines::Of(beta) : AngleSines{double(beta), 0, 1}, rate, accel);
}

template <class Scalar>
MotionOf<Scalar> AddMotion(const MotionOf<Scalar>& a, const MotionOf<Scalar>& b) {
  MotionOf<Scalar> s;
  for (int i = 0; i < 3; ++i) {
    s.p[i] = a.p[i] + b.p[i];
    s.v[i] = a.v[i] + b.v[i];
    s.a[i] = a.a[i] + b.a[i];
  }
  return s;
}

template <class Scalar>
MotionOf<Scalar> SubtractMotion(const MotionOf<Scalar>& a, const MotionOf<Scalar>& b) {
  MotionOf<Scalar> s;
  for (int i = 0; i < 3; ++i) {
    s.p[i] = a.p[i] - b.p[i];
    s.v[i] = a.v[i] - b.v[i];
    s.a[i] = a.a[i] - b.a[i];
  }
  return s;
}

template <class Scalar>
void PolarRates(bool spatial, const MotionOf<Scalar>& m, double rate[3], double accel[3]) {
  // Cleared first, so each early return below leaves zeros for the rates it could not form, and
  // beta's stay 0 in the plane.
  for (int i = 0; i < 3; ++i) rate[i] = accel[i] = 0;
  const long double x = m.p[0], y = m.p[1], z = spatial ? m.p[2] : 0;
  const long double vx = m.v[0], vy = m.v[1], vz = spatial ? m.v[2] : 0;
  const long double ax = m.a[0], ay = m.a[1], az = spatial ? m.a[2] : 0;
  const long double rho2 = x * x + y * y + z * z;
  const long double rho = std::sqrt(rho2);
  if (rho <= kZeroRadius) return;
  const long double rhoRate = (x * vx + y * vy + z * vz) / rho;
  // Follows from differentiating rho * rhoRate = x * vx + y * vy + z * vz once more. Position (2,
  // 0), velocity (0, 6) and acceleration (-18, 0) give (36 - 36 - 0) / 2 = 0, with w = 12 / 4 = 3
  // below.
  const long double rhoAccel = (vx * vx + vy * vy + vz * vz + x * ax + y * ay + z * az - rhoRate * rhoRate) / rho;
  rate[0] = static_cast<double>(rhoRate);
  accel[0] = static_cast<double>(rhoAccel);
  if (!spatial) {
    const long double w = (x * vy - y * vx) / rho2;
    rate[1] = static_cast<double>(w);
    // The velocity products cancel when x * vy - y * vx is differentiated; the second term comes
    // from the changing rho2.
    accel[1] = static_cast<double>((x * ay - y * ax) / rho2 - 2 * rhoRate * w / rho);
    return;
  }
  // alpha = elevation above the XZ plane, beta = azimuth in it: y = r sin(alpha), the
  // horizontal part h = r cos(alpha), x = h cos(beta), z = h sin(beta).
  const long double h = std::sqrt(x * x + z * z);
  // For a vector along the Y axis the length rates already stored stand, and both angle rates
  // remain 0.
  if (h <= kZeroRadius) return;
  const long double hRate = (x * vx + z * vz) / h;
  const long double hAccel = (vx * vx + vz * vz + x * ax + z * az - hRate * hRate) / h;
  // Alpha is the polar angle of the point (h, y), so the planar formulas apply with h in place of
  // x.
  const long double w = (h * vy - y * hRate) / rho2;
  rate[1] = static_cast<double>(w);
  accel[1] = static_cast<double>((h * ay - y * hAccel) / rho2 - 2 * rhoRate * w / rho);
  const long double wb = (x * vz - z * vx) / (h * h);
  rate[2] = static_cast<double>(wb);
  accel[2] = static_cast<double>((x * az - z * ax) / (h * h) - 2 * hRate * wb / h);
}

template <class Scalar>
BasicContourWalk<Scalar>::BasicContourWalk() {
  // 0 is a valid entry index, so absence needs -1.
  std::fill(std::begin(trackEntry_), std::end(trackEntry_), -1);
  std::fill(std::begin(breakEntry_), std::end(breakEntry_), -1);
}

// Everything a walk is made from, bit for bit: its settings, the contours in solving order
// with their starts and failures, and the values, rates and accelerations of their vectors.
template <class Scalar>
void BasicContourWalk<Scalar>::CollectInputs(int spatial, int contourCount, const int32_t* contourOrder,
                                             const CONTUR* contours, const Vector* table, bool lengthenBroken,
                                             std::vector<uint64_t>& out) {
  // Whatever Build reads from the contours or vectors must also be collected here, or a change in
  // it would leave an outdated walk standing.
  out.clear();
  // Comparing bits makes 0.0 and -0.0 differ, which costs at most a rebuild, and lets a NaN match
  // itself.
  auto put = [&out](double x) {
    uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    out.push_back(bits);
  };
  out.push_back(uint64_t(spatial != 0) | uint64_t(lengthenBroken) << 1);
  // The address counts too: the queries read through table_, so an equal table elsewhere still
  // needs a new walk.
  out.push_back(reinterpret_cast<uintptr_t>(table));
  const int n = ClampCount(contourCount, kModelContourCount);
  for (int i = 0; i < n; ++i) {
    const int c = contourOrder[i];
    out.push_back(uint64_t(uint32_t(c)));
    if (!ContourNumberOk(c)) continue;
    const CONTUR& C = contours[c];
    for (int j = 0; j < 3; ++j) put(C.Start[j]);
    // Two numbers share one word. The cast to 32 bits keeps a negative low half from filling the
    // high one; mode 1 with vector 7 gives 0x100000007.
    out.push_back(uint64_t(uint32_t(C.StartMode)) << 32 | uint32_t(C.StartVector));
    out.push_back(uint64_t(uint32_t(C.Failure.Broken)) << 32 | uint32_t(C.Failure.Vector));
    put(C.Failure.LengthChange);
    const int count = ClampCount(C.VectorCount, kContourVectorMax);
    out.push_back(uint64_t(count));
    for (int k = 0; k < count; ++k) {
      const int v = C.Vectors[k];
      out.push_back(uint64_t(uint32_t(v)));
      if (!IsModelVector(v)) continue;
      const Vector& vec = table[v];
      for (int j = 0; j < 3; ++j) {
        put(vec.Value[j]);
        put(vec.Rate[j]);
        put(vec.Accel[j]);
      }
    }
  }
}

template <class Scalar>
void BasicContourWalk<Scalar>::Build(int spatial, int contourCount, const int32_t* contourOrder, const CONTUR* contours,
                                     const Vector* table, bool lengthenBroken, VectorTrig* trig) {
  // A walk made from the same inputs as the last one stands as it is: the centres of mass,
  // the loads and the reactions of one position each ask for it.
  CollectInputs(spatial, contourCount, contourOrder, contours, table, lengthenBroken, nextInputs_);
  // The cache is not among the inputs, so passing a different one does not by itself cause a
  // rebuild.
  if (inputsValid_ && nextInputs_ == inputs_) return;
  // Swapping keeps both buffers allocated; the old inputs are overwritten by the next call.
  inputs_.swap(nextInputs_);
  inputsValid_ = true;
  spatial_ = spatial != 0;
  table_ = table;
  // Only the vectors of the last walk have places to forget.
  for (const Entry& en : entries_) trackEntry_[en.vector] = breakEntry_[en.vector] = -1;
  // Must follow the loop above, which takes from the old entries the vectors to reset.
  entries_.clear();
  const int n = ClampCount(contourCount, kModelContourCount);
  for (int i = 0; i < n; ++i) {
    // Set before any skip, so a contour that is not walked still has a valid index, one at which
    // no entry of its order stands.
    firstEntry_[i] = int(entries_.size());
    origins_[i] = Motion{};
    const int c = contourOrder[i];
    if (!ContourNumberOk(c)) continue;
    const CONTUR& C = contours[c];
    // The solve did not compute a contour whose start nothing places: it has no place.
    if (C.Failure.Broken == kContourStartNotPlaced) continue;
    Motion cur;
    const double start[3] = {C.Start[0], C.Start[1], spatial_ ? C.Start[2] : 0.0};
    for (int j = 0; j < 3; ++j) cur.p[j] = start[j];
    if (C.StartMode != 0) {
      const int w = C.StartVector;
      // Finds only vectors already walked, so the start vector has to lie in an earlier contour of
      // the order.
      const int e = TrackEntry(w);
      if (e >= 0) {
        // This end is not lengthened, even with lengthenBroken. The start offset is added to the
        // position alone: it does not turn with the vector, so velocity and acceleration carry
        // over unchanged.
        const Motion& end = End(e);
        for (int j = 0; j < 3; ++j) {
          cur.p[j] += end.p[j];
          cur.v[j] = end.v[j];
          cur.a[j] = end.a[j];
        }
      }
      if (!spatial_) cur.p[2] = cur.v[2] = cur.a[2] = 0;
    }
    origins_[i] = cur;
    const int count = ClampCount(C.VectorCount, kContourVectorMax);
    for (int k = 0; k < count; ++k) {
      const int v = C.Vectors[k];
      if (!IsModelVector(v)) continue;
      bool first = true;
      // Only earlier places of the same contour count; a vector shared with another contour is
      // first again there.
      for (int q = 0; q < k; ++q)
        if (C.Vectors[q] == v) first = false;
      const Vector& vec = table[v];
      Scalar rate[3], accel[3];
      LoadRates(vec, rate, accel);
      const AngleSines alpha = AngleSines::Of(v, 1, vec.Value[1], trig);
      const AngleSines beta = spatial_ ? AngleSines::Of(v, 2, vec.Value[2], trig) : AngleSines{vec.Value[2], 0, 1};
      const Motion member = MemberMotion<Scalar>(spatial_, vec.Value[0], alpha, beta, rate, accel);
      // Made in place: an entry holds two motions, too large to copy for every vector.
      Entry& en = entries_.emplace_back();
      en.order = i, en.contour = c, en.k = k, en.vector = v, en.first = first;
      en.broken = false, en.change = 0.0;
      en.start = cur;
      en.end = AddMotion(cur, member);
      // Tying the failure to the first place applies the change once: if vector 4 stands at places
      // 1 and 3, only place 1 is marked. With length 2 and change 0.5 the entry still ends at 2,
      // while a lengthening walk goes on from 2.5.
      if (first && C.Failure.Broken != 0 && C.Failure.Vector == v) {
        en.broken = true;
        en.change = C.Failure.LengthChange;
      }
      const int index = int(entries_.size()) - 1;
      // Later contours overwrite this, which is what makes the last first place win.
      if (first) trackEntry_[v] = index;
      if (en.broken) breakEntry_[v] = index;
      // Advance to the end of the vector (lengthened where the contour broke).
      if (en.broken && lengthenBroken)
        cur =
            AddMotion(cur, MemberMotion<Scalar>(spatial_, Scalar(vec.Value[0]) + en.change, alpha, beta, rate, accel));
      else
        cur = en.end;
    }
  }
  // Orders beyond the walked ones point past the last entry, so EntryAt finds nothing for them.
  for (int i = n; i < kModelContourCount; ++i) firstEntry_[i] = int(entries_.size());
}

template <class Scalar>
int BasicContourWalk<Scalar>::EntryAt(int order, int k) const {
  if (order < 0 || order >= kModelContourCount) return -1;
  // Entries of one order lie together but may have gaps in k, because places without a model
  // vector get no entry. The place is therefore searched for, not added to the first index.
  for (int e = firstEntry_[order]; e < int(entries_.size()) && entries_[e].order == order; ++e)
    if (entries_[e].k == k) return e;
  return -1;
}

template <class Scalar>
MotionOf<Scalar> BasicContourWalk<Scalar>::OffsetPoint(int e, const double offset[3]) const {
  // e is used unchecked; a caller holding an index from TrackEntry, BreakEntry or EntryAt must
  // rule out -1 first.
  const Entry& en = entries_[e];
  const Vector& vec = table_[en.vector];
  Scalar rate[3], accel[3];
  LoadRates(vec, rate, accel);
  const Motion& m = en.end;
  // An offset of zero length is the end itself, whatever its two angles say.
  if (offset[0] == 0.0) return m;
  // The offset vector keeps its length and turns with the vector.
  rate[0] = accel[0] = 0;
  return AddMotion(m, MemberMotion<Scalar>(spatial_, offset[0], (long double)vec.Value[1] + offset[1],
                                           (long double)vec.Value[2] + offset[2], rate, accel));
}

template <class Scalar>
MotionOf<Scalar> BasicContourWalk<Scalar>::PointOnVector(int e, Scalar rho, long double alpha, long double beta) const {
  return PointOnVector(e, rho, AngleSines::Of(alpha), spatial_ ? AngleSines::Of(beta) : AngleSines{double(beta), 0, 1});
}

template <class Scalar>
MotionOf<Scalar> BasicContourWalk<Scalar>::PointOnVector(int e, Scalar rho, const AngleSines& alpha,
                                                         const AngleSines& beta) const {
  // Measured from the start of the vector, unlike OffsetPoint, so the vector's own length and its
  // rate have no influence.
  const Entry& en = entries_[e];
  Scalar rate[3], accel[3];
  LoadRates(table_[en.vector], rate, accel);
  // The point keeps its distance and turns with the vector.
  rate[0] = accel[0] = 0;
  return AddMotion(en.start, MemberMotion<Scalar>(spatial_, rho, alpha, beta, rate, accel));
}

template <class Scalar>
MotionOf<Scalar> BasicContourWalk<Scalar>::CentrePoint(int e, double rho, double a, double b) const {
  const Vector& vec = table_[entries_[e].vector];
  // The angles are added in extended precision and rounded once, when the sines are taken.
  return PointOnVector(e, rho, (long double)vec.Value[1] + a, (long double)vec.Value[2] + b);
}

// The two precisions the program composes in.
template struct MotionOf<long double>;
// The template bodies exist only in this source, so other sources can link just the instantiations
// listed here; a further scalar type needs its own lines.
template struct MotionOf<double>;
template class BasicContourWalk<long double>;
template class BasicContourWalk<double>;
template MotionOf<long double> MemberMotion(bool, long double, long double, long double, const long double[3],
                                            const long double[3]);
template MotionOf<double> MemberMotion(bool, double, long double, long double, const double[3], const double[3]);
template MotionOf<long double> MemberMotion(bool, long double, const AngleSines&, const AngleSines&,
                                            const long double[3], const long double[3]);
template MotionOf<double> MemberMotion(bool, double, const AngleSines&, const AngleSines&, const double[3],
                                       const double[3]);
template MotionOf<long double> AddMotion(const MotionOf<long double>&, const MotionOf<long double>&);
template MotionOf<double> AddMotion(const MotionOf<double>&, const MotionOf<double>&);
template MotionOf<long double> SubtractMotion(const MotionOf<long double>&, const MotionOf<long double>&);
template MotionOf<double> SubtractMotion(const MotionOf<double>&, const MotionOf<double>&);
template void PolarRates(bool, const MotionOf<long double>&, double[3], double[3]);
template void PolarRates(bool, const MotionOf<double>&, double[3], double[3]);

const CONTUR* OrderedContour(int i, const int32_t* contourOrder, const CONTUR* contours) {
  // i must lie inside the order array; only the number found there is checked, and callers have to
  // expect nullptr.
  const int c = contourOrder[i];
  if (c < 1 || c >= kModelContourCount) return nullptr;
  return &contours[c];
}

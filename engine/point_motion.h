#pragma once
// Motion of points of the mechanism at a solved position: a point's position, velocity and
// acceleration, the member of a vector with its time derivatives, the polar rates of a
// radius vector, and the walk along the contours that composes the vectors from each
// contour's start. The point kinematics, the centres of mass, the tracks, the reduced loads
// and the reactions all compose their points with this one set.
//
// Velocities and accelerations are the exact time derivatives of the composed radius
// vectors, taken from the vectors' own rates (independent of the differentiation method).
// One walk serves every point of a position, so the motion of all vectors and points costs
// time in proportion to the number of vectors.
//
// The composition comes in two precisions. The centres of mass, the reduced loads and the
// reactions compose in extended precision (PointMotion, ContourWalk): the reaction systems
// magnify the rounding of their inputs. The tracks compose in double (TrackMotion,
// TrackContourWalk): they store doubles, and a sum of vectors in double carries a few units
// in the last place of the largest of them, more only along long chains of contours
// started one from another.
#include <cstdint>
#include <vector>

#include "model/contour_record.h"
#include "model/model_record.h"
#include "model/tracks.h"
#include "model/vector_record.h"

// Position, velocity and acceleration (x, y, z) of a point.
template <class Scalar>
struct MotionOf {
  Scalar p[3] = {0, 0, 0};
  Scalar v[3] = {0, 0, 0};
  Scalar a[3] = {0, 0, 0};
};
using PointMotion = MotionOf<long double>;
using TrackMotion = MotionOf<double>;

// Below this radius (m) a radius vector has no direction to speak of: its polar rates (and,
// in space, those of its horizontal part) are taken as 0.
constexpr long double kZeroRadius = 1e-9L;

class VectorTrig;

// An angle with its sine and cosine (those of the angle rounded to double, SinCosOf).
struct AngleSines {
  double angle, s, c;

  static AngleSines Of(long double angle);
  // Angle k (1 alpha, 2 beta) of vector v, from the run's cache when given.
  static AngleSines Of(int v, int k, double angle, VectorTrig* trig);
};

// Components of the member (r, alpha, beta) with their first and second time derivatives.
// Planar: x = r cos(alpha), y = r sin(alpha), z = 0. Spatial: y = r sin(alpha),
// x = r cos(alpha) cos(beta), z = r cos(alpha) sin(beta).
// Composed in the precision of the rates (long double or double).
template <class Scalar>
MotionOf<Scalar> MemberMotion(bool spatial, Scalar r, long double alpha, long double beta, const Scalar rate[3],
                              const Scalar accel[3]);
// The same with the sines and cosines of the angles at hand (beta's only read in space).
template <class Scalar>
MotionOf<Scalar> MemberMotion(bool spatial, Scalar r, const AngleSines& alpha, const AngleSines& beta,
                              const Scalar rate[3], const Scalar accel[3]);

// Sum and difference of two motions.
template <class Scalar>
MotionOf<Scalar> AddMotion(const MotionOf<Scalar>& a, const MotionOf<Scalar>& b);
template <class Scalar>
MotionOf<Scalar> SubtractMotion(const MotionOf<Scalar>& a, const MotionOf<Scalar>& b);

// Rates (length, alpha, beta) and their accelerations of the radius vector of a moving
// point, formed in extended precision. Where the radius is below kZeroRadius the rates are
// 0; in space so are those of alpha and beta where its horizontal part is.
template <class Scalar>
void PolarRates(bool spatial, const MotionOf<Scalar>& m, double rate[3], double accel[3]);

// The contours of one solved position walked in solving order. Each entry is one place of
// a vector in a contour, with the motion of the vector's start there. The end of a vector
// at an entry is its start plus the vector; the walk goes on from the end of every entry
// (a repeated entry too, as the contour sum counts it), and from the end lengthened by the
// change the contour needs when the contour failed to close at that vector (lengthenBroken).
// Its motions are composed in Scalar (long double for the loads, double for the tracks).
template <class Scalar>
class BasicContourWalk {
 public:
  using Motion = MotionOf<Scalar>;

  BasicContourWalk();

  struct Entry {
    int order;      // index in the solving order
    int contour;    // contour number
    int k;          // place in the contour
    int vector;     // vector number 1-500
    bool first;     // the first place of the vector in this contour
    bool broken;    // the contour failed to close at this vector (first place only)
    double change;  // the length change the contour needs (broken only)
    Motion start;
    Motion end;  // the end of the vector, not lengthened
  };

  // Walks the position. A contour that starts at the end of another vector takes that
  // end as the walk last reached it (with its velocity and acceleration). A contour that the
  // solve did not compute because no contour before it places its start
  // (kContourStartNotPlaced) is not walked: none of its vectors has a place in the walk. (A
  // walk made without a solve over a contour whose start vector it has not reached starts
  // that contour at rest at its start offset.) Contour and vector numbers outside their
  // arrays are skipped. The sines and cosines of the vectors' angles come from `trig` (the
  // run's cache) when given.
  void Build(int spatial, int contourCount, const int32_t* contourOrder, const CONTUR* contours, const Vector* table,
             bool lengthenBroken, VectorTrig* trig = nullptr);

  bool Spatial() const { return spatial_; }
  const std::vector<Entry>& Entries() const { return entries_; }
  // Index of the entry whose values the track of vector v takes: the last first place of
  // v in the walk; -1 when v is in no walked contour.
  int TrackEntry(int v) const { return IsModelVector(v) ? trackEntry_[v] : -1; }
  // Index of the last entry at which a contour failed to close at vector v; -1 when none.
  int BreakEntry(int v) const { return IsModelVector(v) ? breakEntry_[v] : -1; }
  // Index of the entry of place k of the contour at index `order` of the solving order;
  // -1 when that place holds no vector of the table (or the order no contour).
  int EntryAt(int order, int k) const;
  const Vector* Table() const { return table_; }
  // Motion of the end of the vector of entry e (not lengthened).
  const Motion& End(int e) const { return entries_[e].end; }
  // Motion of the start of the contour of entry e.
  const Motion& Origin(int e) const { return origins_[entries_[e].order]; }
  // Motion of the end of the vector of entry e relative to the start of its contour.
  Motion EndFromOrigin(int e) const { return SubtractMotion(End(e), Origin(e)); }
  // Motion of the point laid off from the end of the vector of entry e by the offset
  // (d, dAlpha, dBeta), turning with the vector.
  Motion OffsetPoint(int e, const double offset[3]) const;
  // Motion of the point at distance rho and angles (alpha, beta) from the start of the
  // vector of entry e, turning with the vector (a centre of mass, a force's point).
  Motion PointOnVector(int e, Scalar rho, long double alpha, long double beta) const;
  // The same with the sines and cosines of the angles at hand (beta's only read in space).
  Motion PointOnVector(int e, Scalar rho, const AngleSines& alpha, const AngleSines& beta) const;
  // The same with the angles measured from the vector's own: (alpha + a, beta + b).
  Motion CentrePoint(int e, double rho, double a, double b) const;

 private:
  static void CollectInputs(int spatial, int contourCount, const int32_t* contourOrder, const CONTUR* contours,
                            const Vector* table, bool lengthenBroken, std::vector<uint64_t>& out);

  // What the walk was made from.
  std::vector<uint64_t> inputs_, nextInputs_;
  bool inputsValid_ = false;
  bool spatial_ = false;
  const Vector* table_ = nullptr;
  std::vector<Entry> entries_;
  Motion origins_[kModelContourCount];       // by index in the solving order
  int firstEntry_[kModelContourCount] = {};  // by index in the solving order
  int trackEntry_[kVectorTableSize];         // -1 where none
  int breakEntry_[kVectorTableSize];
};

using ContourWalk = BasicContourWalk<long double>;
using TrackContourWalk = BasicContourWalk<double>;

// The contour record of entry i of the solving order, or nullptr when the number is not a
// contour (1-49).
const CONTUR* OrderedContour(int i, const int32_t* contourOrder, const CONTUR* contours);

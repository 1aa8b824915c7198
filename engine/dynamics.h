#pragma once
// Reduced loads and reduced inertia of a solved position, the spring force of a force
// record, and the point kinematics along the contours that the load and reaction
// computations share.
#include <cstdint>

#include "model/contour_record.h"
#include "model/loads.h"
#include "model/units.h"
#include "model/vector_record.h"

class SolveContext;

constexpr double GravityAcceleration = 9.81;

// Sums the three power sums of the position: Dinam.ReducedSum1 (power of the forces and
// moments), ReducedSum2 (sum of m v^2 + J w^2, twice the kinetic energy) and ReducedSum3
// (power of the inertia forces, inertia moments and gravity). Copies them into the
// reduced-loads set and gives the dynamic indicators record -(Sum1 + Sum3) as its load and
// Sum2 as its inertia. Fills the result arrays of the run (centre-of-mass and force point
// motion, vector end rates). A vector met in several contours counts once. Gravity acts
// along the run's gravity axis (+-1 X, +-2 Y, other magnitudes Z; 0: no gravity). The
// forces and moments are read at `position` through the run. Contour numbers, vector
// numbers and counts outside their arrays are skipped. `units` is unused.
void ComputeReducedLoads(SolveContext& ctx, Dinam& dinam, int tipMod, int position, int contourCount,
                         const int32_t* contourOrder, const CONTUR* contours, ED_IZM units,
                         Vector* table);

// Sets the current value of the force's series to the spring force
// |r of SpringVector - FreeLength| * Stiffness * 1000 (stiffness in N/mm, lengths in m, so
// newtons). A spring vector outside the table leaves the force as it is.
void ComputeSpringForce(const Spring& spring, Force_1& force, const Vector* table);

// ---- Point kinematics shared by the load and reaction computations --------------------

// Position, velocity and acceleration (x, y, z) of a point.
struct PointMotion {
    long double p[3] = {0, 0, 0};
    long double v[3] = {0, 0, 0};
    long double a[3] = {0, 0, 0};
};

// Components of the member (r, alpha, beta) and their first and second time derivatives
// from the parameters' rates. A planar member ignores beta (its z stays 0).
PointMotion MemberMotion(bool spatial, long double r, long double alpha, long double beta,
                         long double rRate, long double alphaRate, long double betaRate,
                         long double rAccel, long double alphaAccel, long double betaAccel);

// Rates of length, alpha and beta of the radius vector p with velocity v and acceleration
// a. Where the radius (or its horizontal part, for beta) vanishes the rates are 0.
void PolarRates(bool spatial, const long double p[3], const long double v[3],
                const long double a[3], double rate[3], double accel[3]);

// Walks the vectors of the contours in solving order, composing each vector's start and
// end. Positions are relative to the start of the contour; velocities and accelerations
// are absolute: a contour that starts at the end of another vector moves with that end
// when that end was reached earlier in the walk, otherwise its start is at rest.
class ContourChain {
public:
    // Forgets every vector end: call at the start of a computation.
    void Reset();
    // Starts a contour at its start point.
    void BeginContour(const CONTUR& contour);
    // Motion of the start of the vector about to be added.
    const PointMotion& Current() const { return cur_; }
    // Motion of a point of the member (r, alpha, beta) laid off from the current start,
    // turning with the rates of `v` (the member's length is fixed on the link).
    PointMotion PointOnVector(bool spatial, const Vector& v, long double r, long double alpha,
                              long double beta) const;
    // Adds vector `number` and moves the start to its end. Writes the rates of the radius
    // vector from the contour's start to that end into rate/accel.
    void Advance(bool spatial, int number, const Vector& v, double rate[3], double accel[3]);

private:
    PointMotion cur_;
    long double startV_[3] = {0, 0, 0};
    long double startA_[3] = {0, 0, 0};
    long double endV_[VectorTableSize][3] = {};
    long double endA_[VectorTableSize][3] = {};
    bool reached_[VectorTableSize] = {};
};

// Number of contours of a solving order that can be walked safely (0 .. 50).
int ClampedContourCount(int contourCount);
// The contour record of entry i of the solving order, or nullptr when the number is not a
// contour (1-49).
const CONTUR* OrderedContour(int i, const int32_t* contourOrder, const CONTUR* contours);
// Vectors of a contour that can be read safely (0 .. 20).
int ClampedVectorCount(const CONTUR& contour);
// True for a vector number of the table (1-500).
inline bool IsModelVector(int v) { return v >= 1 && v <= MaxVectorNumber; }

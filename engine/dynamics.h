#pragma once
// Reduced loads and reduced inertia of a solved position and the spring force of a force
// record. The motion of the points they use is composed along the contours by the walk of
// engine/point_motion.h.
#include <cstdint>

#include "engine/point_motion.h"
#include "model/contour_record.h"
#include "model/loads.h"
#include "model/units.h"
#include "model/vector_record.h"

class SolveContext;

// m/s²: the weight of every mass (the dynamics, the reactions, the loads plan).
constexpr double kGravityAcceleration = 9.81;

// Sums the three power sums of the position: Dinam.ReducedSum1 (power of the forces and
// moments), ReducedSum2 (sum of m v^2 + J w^2, twice the kinetic energy) and ReducedSum3
// (power of the inertia forces, inertia moments and gravity). Copies them into the
// reduced-loads set and gives the dynamic indicators record -(Sum1 + Sum3) as its load and
// Sum2 as its inertia. Fills the result arrays of the run (centre-of-mass and force point
// motion, vector end rates). A vector met in several contours counts once. Gravity acts
// along the run's gravity axis (+-1 X, +-2 Y, other magnitudes Z; 0: no gravity). The
// forces and moments are read at `position` through the run. Contour numbers, vector
// numbers and counts outside their arrays are skipped. `units` is unused.
void ComputeReducedLoads(SolveContext& ctx, Dinam& modelLoads, int modelType, int position, int contourCount,
                         const int32_t* contourOrder, const CONTUR* contours, ED_IZM units, Vector* table);

// The mass of the mechanism: the masses of the centres of every vector of the contours in the
// solving order, each vector counted once (as the reduced loads count them). Contour and vector
// numbers outside their arrays are skipped.
double MechanismMass(int contourCount, const int32_t* contourOrder, const CONTUR* contours, const Vector* table);

// Sets the current value of the force's series to the spring force
// (r of SpringVector - FreeLength) * Stiffness * 1000 (stiffness in N/mm, lengths in m, so
// newtons): positive while stretched, negative while compressed, so that the force turns at
// the free length. A spring vector outside the table leaves the force as it is.
void ComputeSpringForce(const Spring& spring, Force_1& force, const Vector* table);

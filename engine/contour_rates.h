#pragma once
// Exact velocities and accelerations of the unknown parameters of a contour, from the
// first and second time derivatives of its closure equation (the sum of its vectors is
// zero). Both systems share the closure Jacobian; the right-hand sides hold the full
// derivatives of the known parameters (for the acceleration also the velocity products
// of every parameter, the rates just found included).
#include <cstdint>

#include "engine/planar_solvers.h"
#include "model/vector_record.h"

class VectorTrig;

// Solves matrix * x = -s by determinants: two unknowns (three = 0, rows and columns 0 and 1)
// or three (three = 1). A nearly singular three-unknown system uses 1e-5 times the sum of
// the magnitudes of the column determinants as its divisor, which bounds each result.
// Returns false and leaves x as it was when the system is singular: the two-unknown
// determinant is at most 1e-10 in magnitude, or every three-unknown determinant is 0.
bool CramerSolve(int three, double& x0, double& x1, double& x2, const double matrix[3][3], double s0, double s1,
                 double s2);

// Writes Rate and Accel of the unknown parameters of a contour: slots (u0, k0), (u1, k1),
// (u2, k2) are the contour's raw unknown vectors and kinds (0 r, 1 alpha, 2 beta, 3 none).
// Three unknowns are solved only for a spatial model with all three kinds present. Two
// unknowns use the planar equations X and Y in a planar model and, in a spatial model, the
// two of the three spatial components whose system is best conditioned. Fewer than two
// unknowns: nothing is written and the result is true. Returns false when a system was singular (its results
// were left as they were). The sines and cosines of the angles come from `trig` when given
// (the run's cache), else they are computed.
bool SolveContourRates(int spatial, int count, const int32_t* vectors, int u0, int u1, int u2, int k0, int k1, int k2,
                       Vector* table, VectorTrig* trig = nullptr);

// Exact rates of the angle sweep (type code 5), whose contour (unknown angles a1, a2, a3) is
// coupled to the next contour record (unknown vectors b1-b3): there the follower F turns with
// a2 or a3 through its angle link, and the closing vector K keeps its given length and takes
// the remaining angle. The first and second time derivatives of both closures form one
// linear system in the angular rates (then accelerations) of a1, a2, a3 and K, in which F's
// rate is its source's times the rate rule of its link (its rate for a unit source rate,
// found through `linkEval`). Writes Rate[1] and Accel[1] of a1, a2, a3, K and F. Returns
// false, leaving the rates as they were, without a follower or when the system is singular
// (a dead point of the coupled mechanism).
bool SolveAngleSweepRates(int count, const int32_t* vectors, int nextCount, const int32_t* nextVectors, int a1, int a2,
                          int a3, int b2, int b3, Vector* table, VectorLinkEvaluator linkEval);

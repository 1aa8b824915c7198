#pragma once
// Exact velocities and accelerations of the unknown parameters of a contour, from the
// first and second time derivatives of its closure equation (the sum of its vectors is
// zero). Both systems share the closure Jacobian; the right-hand sides hold the full
// derivatives of the known parameters (for the acceleration also the velocity products
// of every parameter, the rates just found included).
#include <cstdint>

#include "model/vector_record.h"

// Solves matrix * x = -s by determinants: two unknowns (three = 0, rows and columns 0 and 1)
// or three (three = 1). A nearly singular three-unknown system uses 1e-5 times the sum of
// the magnitudes of the column determinants as its divisor, which bounds each result.
// Returns false and leaves x as it was when the system is singular: the two-unknown
// determinant is at most 1e-10 in magnitude, or every three-unknown determinant is 0.
bool CramerSolve(int three, double& x0, double& x1, double& x2, const double matrix[3][3],
                 double s0, double s1, double s2);

// Writes Rate and Accel of the unknown parameters of a contour: slots (u0, k0), (u1, k1),
// (u2, k2) are the contour's raw unknown vectors and kinds (0 r, 1 alpha, 2 beta, 3 none).
// Three unknowns are solved only for a spatial model with all three kinds present. Two
// unknowns use the planar equations X and Y in a planar model and, in a spatial model, the
// two of the three spatial components whose system is best conditioned. Fewer than two
// unknowns: nothing is written and the result is true. Returns false when a system was singular (its results
// were left as they were).
bool SolveContourRates(int spatial, int count, const int32_t* vectors, int u0, int u1, int u2,
                       int k0, int k1, int k2, Vector* table);

#pragma once
// Spatial contour solvers whose three unknown parameters lie in one vector (code 11) or in
// two vectors (codes 12-20). A vector (r, alpha, beta) has the components
// X = r cos(alpha) cos(beta), Y = r sin(alpha), Z = r cos(alpha) sin(beta). Every solver
// gets the contour's vector count and numbers, its compacted unknown vectors, the vector
// table and (where it can fail) the configured variant code and the contour's failure
// record, which the caller clears before the call. A solver writes only the unknown
// parameters and the failure record; rates are made by the caller.
//
// For codes 12-20 the vector named in two of the three unknown slots is the pair vector P,
// the other one the single vector Q.
#include <cstdint>

#include "engine/trig_math.h"
#include "model/contour_record.h"
#include "model/vector_record.h"

// Code 11: vector u closes the contour (its r, alpha and beta). Never fails; when the other
// vectors sum to a vertical vector the azimuth of u keeps its value.
void SolveContourOneVectorSpatial(int count, const int32_t* vectors, int u, Vector* table);

// Code 12: r and alpha of P, r of Q.
void SolveSpatialLengthElevationAndLength(int count, const int32_t* vectors, int first, int second, int third,
                                          Vector* table, Close_Contur& failure);

// Code 13: r and alpha of P, alpha of Q (variant code 2 takes the negative elevation of Q).
void SolveSpatialLengthElevationAndElevation(int count, const int32_t* vectors, int first, int second, int third,
                                             int variantCode, Vector* table, Close_Contur& failure);

// Code 14: r and alpha of P, beta of Q (variant code 2 takes the second azimuth of Q).
void SolveSpatialLengthElevationAndAzimuth(int count, const int32_t* vectors, int first, int second, int third,
                                           int variantCode, Vector* table, Close_Contur& failure);

// Code 15: r and beta of P, r of Q (variant codes 1-2 and 3-6 take the two roots of the
// quadratic in the length of Q).
void SolveSpatialLengthAzimuthAndLength(int count, const int32_t* vectors, int first, int second, int third,
                                        int variantCode, Vector* table, Close_Contur& failure);

// Code 17: r and beta of P, beta of Q (a horizontal triangle; variant 1 or 2).
void SolveSpatialLengthAzimuthAndAzimuth(int count, const int32_t* vectors, int first, int second, int third,
                                         int variantCode, Vector* table, Close_Contur& failure);

// Code 18: alpha and beta of P, r of Q.
void SolveSpatialDirectionAndLength(int count, const int32_t* vectors, int first, int second, int third,
                                    int variantCode, Vector* table, Close_Contur& failure);

// Code 19: alpha and beta of P, alpha of Q.
void SolveSpatialDirectionAndElevation(int count, const int32_t* vectors, int first, int second, int third,
                                       int variantCode, Vector* table, Close_Contur& failure);

// Code 20: alpha and beta of P, beta of Q (the RSSR linkage: a coupler of known length and
// an output crank turning about a vertical axis).
void SolveSpatialDirectionAndAzimuth(int count, const int32_t* vectors, int first, int second, int third,
                                     int variantCode, Vector* table, Close_Contur& failure);

// Pair and single vector of three slots (slots compared first-second, second-third,
// first-third; a later match wins). Returns false when no two slots share a vector.
bool SpatialPairAndSingle(int first, int second, int third, int& pair, int& single);

// Small plane and space helpers shared by the spatial solvers.
namespace spatial_detail {

// Sum of the components of the listed vectors, skipping the listed entries equal to any of
// the excluded vector numbers (-1 excludes nothing).
void SumComponents(int count, const int32_t* vectors, const Vector* table, int ex1, int ex2, int ex3, Real& sx,
                   Real& sy, Real& sz);

// Sum of r sin(alpha) over the listed entries equal to v1 or v2 (-1: none).
Real VerticalOf(int count, const int32_t* vectors, const Vector* table, int v1, int v2);

// Unit direction of a vector with elevation a and azimuth b.
void UnitDirection(Real a, Real b, Real e[3]);

// Stores an angle moved by whole turns to lie nearest the angle the parameter held.
void StoreAngle(Vector* table, int v, int k, Real angle);

// Triangle in a plane: vectors of signed lengths la and lb at unknown angles close the other
// vectors, whose sum is (x, y). Branch 1 turns a to the left of the chord a + b, any other
// branch to the right. failMember is 0 without failure, 1 when a must change by `change`,
// 2 when b must. With a failure both lie along the chord. oldA is the angle a keeps when the
// chord vanishes.
struct Triangle {
  Real a = 0, b = 0;
  int failMember = 0;
  Real change = 0;
};
Triangle SolveTriangle(Real x, Real y, Real la, Real lb, int branch, Real oldA);

// Horizontal change of a vector turned into a change of its length (the change itself when
// the vector stands almost vertical).
Real ByCosine(Real change, Real elevation);

}  // namespace spatial_detail

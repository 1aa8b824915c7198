#pragma once
// Spatial contour solvers whose three unknown parameters lie in three different vectors
// (codes 21-30), and the one entry point through which the position solver closes a spatial
// contour of any code 11-30. Notation and contract as in engine/spatial_solvers.h.
#include <cstdint>

#include "model/contour_record.h"
#include "model/vector_record.h"

// Code 21: the lengths of the three unknown vectors (a 3x3 linear system). When the three
// directions do not span space the contour is reported as not closed and nothing is written.
void SolveContourThreeLengths(int count, const int32_t* vectors, int first, int second, int third, Vector* table,
                              Close_Contur& failure);

// Codes 22, 23, 28 and 29 name their vectors by the kinds of the compacted slots
// (0 r, 1 alpha, 2 beta).
// Code 22: two lengths (L1, L2) and the elevation of A.
void SolveSpatialTwoLengthsElevation(int count, const int32_t* vectors, int k0, int first, int k1, int second, int k2,
                                     int third, int variantCode, Vector* table, Close_Contur& failure);
// Code 23: two lengths (L1, L2) and the azimuth of B.
void SolveSpatialTwoLengthsAzimuth(int count, const int32_t* vectors, int k0, int first, int k1, int second, int k2,
                                   int third, int variantCode, Vector* table, Close_Contur& failure);
// Code 28: the length of R and the azimuths of B1 and B2.
void SolveSpatialLengthTwoAzimuths(int count, const int32_t* vectors, int k0, int first, int k1, int second, int k2,
                                   int third, int variantCode, Vector* table, Close_Contur& failure);
// Code 29: the elevation of A and the azimuths of B1 and B2 (variant codes 3-6 take the
// elevation pi - asin).
void SolveSpatialElevationTwoAzimuths(int count, const int32_t* vectors, int k0, int first, int k1, int second, int k2,
                                      int third, int variantCode, Vector* table, Close_Contur& failure);

// Closes a spatial contour of type code 11-30 with its compacted unknown slots (kinds k0-k2,
// vectors first-third) and the configured variant code 1-6. The caller clears `failure`
// before the call. Codes without a solving method (16, 24-27, 30), unknown codes and bad
// vector numbers mark the contour as not closed and change nothing. The solve runs with the
// floating-point flags watched: an invalid operation, a division by zero or an overflow
// restores the unknown vectors and marks the contour as not closed.
void SolveSpatialContour(int typeCode, int count, const int32_t* vectors, int k0, int first, int k1, int second, int k2,
                         int third, int variantCode, Vector* table, Close_Contur& failure);

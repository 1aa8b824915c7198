#pragma once
// Whether a solved contour really closes: the sum of its vectors, taken from its start, must
// come back to the start. Every contour solve is checked this way, so that a position the
// solver could not close is never shown as closed.
#include <cstdint>

#include "model/model_record.h"
#include "model/vector_record.h"

class VectorTrig;

// A contour closes when the length of the sum of its vectors is at most this fraction of the
// contour's size (the sum of its vectors' lengths, at least 1e-6).
constexpr double kContourClosureTolerance = 1e-7;

// True when the listed vectors close within the closure tolerance. Their sum is taken with
// X and Y of r (cos alpha, sin alpha) in a planar model, and X, Y, Z of
// r (cos alpha cos beta, sin alpha, cos alpha sin beta) in a spatial one; entries outside the
// vector table are passed over, and a sum that is not a number never closes. The sines and
// cosines that `trig` (the run's cache) keeps are taken from it.
bool ContourCloses(int spatial, int count, const int32_t* vectors, const Vector* table,
                   const VectorTrig* trig = nullptr);

// After the solve of contour c (1-49) of the model: when its vectors do not close and its
// solver reported nothing, its failure record names its first unknown vector (no length
// change helps). The angle sweep (code 5) also wrote the next contour record, which is
// checked in the same way.
void CheckContourClosed(MODEL& model, int c, const Vector* table, const VectorTrig* trig = nullptr);

#pragma once
// Centres of mass of the links at a solved position: the position, velocity and
// acceleration of every centre of mass of every vector, composed along the contours from
// their start points with the exact derivatives, the total mass and the common centre of
// mass of the mechanism, and optionally their table in the text report.
#include <cstdint>

#include "model/contour_record.h"
#include "model/loads.h"
#include "model/units.h"
#include "model/vector_record.h"

class SolveContext;

// Fills, at the position last solved, the run's result arrays VectorEndRates and
// VectorEndAccelerations (polar rates of the radius vector from the origin to each vector's
// end), MassCentreVelocity and MassCentreAcceleration (x, y, z of the last centre of each
// vector), and modelLoads.MassCentre. modelLoads.TotalMass is summed at position 0 only (each vector
// once, however many contours list it) and kept for the other positions. With noReport 0
// the table of the centres is appended to the run's report file (its heading at position
// 0). activeVectorCount and vectorList take no part.
void ComputeMassCentreKinematics(SolveContext& ctx, Dinam& modelLoads, int noReport, int spatial, int pos,
                                 int contourCount, const int32_t* contourOrder, int activeVectorCount,
                                 const int32_t* vectorList, const CONTUR* contours, ED_IZM units, Vector* table);

#pragma once
// Program-wide working arrays of the engine, indexed by vector number (0-500) or by force
// number (0-3). The centre-of-mass kinematics and the reduced loads clear and fill them at
// each call for their own use; nothing reads what the other computation left.
#include "model/loads.h"
#include "model/vector_record.h"

// First and second time derivatives of the length, alpha and beta of the radius vector to
// the end of a vector: measured from the origin after ComputeMassCentreKinematics, from the
// start of the vector's contour after ComputeReducedLoads. Read them only right after the
// call that filled them.
extern double VectorEndRates[VectorTableSize][3];
extern double VectorEndAccelerations[VectorTableSize][3];

// x, y, z velocity and acceleration of the centre of mass of each vector (of its second
// centre when it has two).
extern double MassCentreVelocity[VectorTableSize][3];
extern double MassCentreAcceleration[VectorTableSize][3];

// x, y, z velocity and acceleration of the application point of each force.
extern double ForcePointVelocity[LoadRecordCount][3];
extern double ForcePointAcceleration[LoadRecordCount][3];

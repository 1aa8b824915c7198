/*
 * Defines zero-filled arrays of triples with static storage, four sized by the vector table, two
 * by the load records.
 */
#include "engine/engine_state.h"

double VectorEndRates[VectorTableSize][3] = {};
double VectorEndAccelerations[VectorTableSize][3] = {};
double MassCentreVelocity[VectorTableSize][3] = {};
double MassCentreAcceleration[VectorTableSize][3] = {};
double ForcePointVelocity[LoadRecordCount][3] = {};
double ForcePointAcceleration[LoadRecordCount][3] = {};

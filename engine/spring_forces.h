#pragma once
// The forces window's spring over the cycle, without the window: the spring's force at every
// position solved, written into the series of the force it acts as.
#include "model/key_series.h"
#include "model/loads.h"
#include "model/model_record.h"

class SolveContext;
class SeriesStore;
struct Vector;

// Solves every position of `model`'s cycle in `ctx` on `table` and writes the force of
// `spring` there (ComputeSpringForce) into `force`'s series of `store` as a key position; a
// position not solved keeps its record. Then fills the series. The model is left at its last
// position: the caller puts back the solution it found. What could not be written goes to
// `log`.
void WriteSpringForces(SolveContext& ctx, SeriesStore& store, MODEL& model, Vector* table, const Spring& spring,
                       Force_1& force, WriteLog& log);

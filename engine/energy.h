#pragma once
// Energy characteristics of a mechanism reduced to one generalised coordinate q (a length
// or an angle of one vector), built over the cycle in three passes of one call per
// position: pass 0 the mean reduced load, pass 1 the works, the speed from the energy
// balance with its extremes, the cycle time and the unevenness, pass 2 the flywheel.
#include "model/graph_records.h"
#include "model/units.h"
#include "model/vector_record.h"

// One position i (0 .. n-1) of one pass (0, 1, 2) for the dynamic indicators record. On
// entry the record's Load holds the power -(Sum1 + Sum3) and Inertia the value 2T of the
// position; they leave as the reduced load and the reduced inertia. The passes of one
// record must run completely (all positions of pass 0, then 1, then 2) before another
// record is processed: the working state between calls is shared. `units` is unused.
void EnergyStep(Graf_Dinam_2& record, int pass, int position, int positionCount, ED_IZM units,
                const Vector* table);

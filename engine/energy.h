#pragma once
// Energy characteristics of a mechanism reduced to one generalised coordinate q (a length
// or an angle of one vector), built over the cycle in three passes of one call per
// position: pass 0 the mean reduced load, pass 1 the works, the speed from the energy
// balance with its extremes, the cycle time and the unevenness, pass 2 the flywheel (the
// moment of inertia of the coordinate's link, its own Jz included, that gives the unevenness).
//
// The reduced load is the balancing load -(Sum1 + Sum3) / q' (what the drive applies at q to
// keep the kinematic motion); the drive is taken to apply its mean over the cycle, so that the
// speed at a position follows J w^2 = J q'^2 - 2 E, E being the excess work of the load over
// its mean since position 0. The speed of steady motion is the speed at the last position:
// over a cycle that closes, the speed it started with. Where J q'^2 - 2 E is negative the
// mechanism cannot pass: it stalls there, and has no steady motion.
#include "model/graph_records.h"
#include "model/units.h"
#include "model/vector_record.h"

class SolveContext;

// Working state of the three passes over one record, kept in the run's context.
struct EnergyState {
  long double energy = 0;      // excess energy E (pass 1)
  long double stepTime = 0;    // time of the last step (pass 1)
  long double excessWork = 0;  // excess work on the stretch min -> max (pass 2)
  long double omegaPrev = 0;   // speed at the previous position
  long double omega = 0;       // speed at the current position
  long double kinetic = 0;     // K = J q'^2 - 2E of the last position where it was formed
  long double omegaMin = 0, omegaMax = 0;
  int minPosition = 0, maxPosition = 0;
  long double inertiaAtMin = 0, inertiaAtMax = 0;
  // 2T of the kinematic motion (J q'^2) at the slowest and the fastest position.
  long double kinematicAtMin = 0, kinematicAtMax = 0;
  // The first position where the energy balance leaves the mechanism a negative kinetic
  // energy (pass 1), or -1 when it runs through the cycle. A mechanism that stalls has no
  // steady motion: its steady speed, powers and flywheel are no result.
  int stallPosition = -1;
  long double stepWork = 0;
  long double workPlus = 0, workMinus = 0;
  long double sumAbsStep = 0;  // sum of |dq| over the cycle (pass 0)
  long double sumStep = 0;     // sum of dq over the cycle (pass 0)
  long double sumAbsWork = 0;  // sum of the step works' magnitudes (pass 0)
};

// One position i (0 .. n-1) of one pass (0, 1, 2) for the dynamic indicators record. On
// entry the record's Load holds the power -(Sum1 + Sum3) and Inertia the value 2T of the
// position; they leave as the reduced load and the reduced inertia. The passes of one
// record must run completely (all positions of pass 0, then 1, then 2) before another
// record is processed in the same context: the working state between calls is the
// context's. `units` is unused.
void EnergyStep(SolveContext& ctx, Graf_Dinam_2& record, int pass, int position, int positionCount, ED_IZM units,
                const Vector* table);

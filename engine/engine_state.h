#pragma once
// The working state and the results of the engine's computations for one run, held by the
// run's SolveContext (ctx.State()). Nothing here is shared between runs.
#include "engine/dynamics.h"
#include "engine/energy.h"
#include "engine/point_kinematics.h"
#include "engine/point_motion.h"
#include "engine/reactions.h"
#include "engine/tracks.h"
#include "engine/vector_links.h"
#include "engine/vector_trig.h"
#include "model/loads.h"
#include "model/model_record.h"
#include "model/solved_table.h"
#include "model/vector_record.h"

#include <bitset>
#include <cstdint>
#include <memory>
#include <vector>

struct MechanismReading;

struct EngineState {
  // ---- Results the windows read right after the call that filled them ----

  // First and second time derivatives of the length, alpha and beta of the radius vector to
  // the end of a vector: measured from the origin after ComputeMassCentreKinematics, from
  // the start of the vector's contour after ComputeReducedLoads.
  double VectorEndRates[kVectorTableSize][3] = {};
  double VectorEndAccelerations[kVectorTableSize][3] = {};
  // x, y, z velocity and acceleration of the centre of mass of each vector (of its second
  // centre when it has two).
  double MassCentreVelocity[kVectorTableSize][3] = {};
  double MassCentreAcceleration[kVectorTableSize][3] = {};
  // The vectors whose rows of the four arrays above the last computation wrote: the next
  // one clears those rows alone (the arrays are zero elsewhere).
  std::vector<int> VectorResultRows;
  bool VectorResultRow[kVectorTableSize] = {};
  // Zeros the rows written so far.
  void ClearVectorResults() {
    for (int v : VectorResultRows) {
      for (int i = 0; i < 3; ++i)
        VectorEndRates[v][i] = VectorEndAccelerations[v][i] = MassCentreVelocity[v][i] = MassCentreAcceleration[v][i] =
            0.0;
      VectorResultRow[v] = false;
    }
    VectorResultRows.clear();
  }
  // Notes that row v is about to be written.
  void MarkVectorResult(int v) {
    if (VectorResultRow[v]) return;
    VectorResultRow[v] = true;
    VectorResultRows.push_back(v);
  }
  // x, y, z velocity and acceleration of the application point of each force.
  double ForcePointVelocity[kLoadRecordCount][3] = {};
  double ForcePointAcceleration[kLoadRecordCount][3] = {};
  // Components of the reaction of each vector found by the group method: [0] the component
  // along the group's chord or the vector, [1] the transverse one. Kept from position to
  // position (a transverse component that cannot be formed keeps its value), cleared at
  // position 0.
  double ReactionComponents[kVectorTableSize][2] = {};
  // The couple of the slide of each type 1 group (a cylinder's rod in its barrel), by the rod's
  // vector: the guide's vector (0 for a vector that is no rod) and the couple the guide takes
  // from the rod about the rod's end, N*m. Of the group method and of the second method, each
  // cleared at its every call.
  struct SlideCouple {
    int guide = 0;
    double value = 0;
  };
  SlideCouple SlideCouples[kVectorTableSize] = {};
  SlideCouple AltSlideCouples[kVectorTableSize] = {};
  // Reactions of the second method, and whether its system was singular at the last call
  // (the reactions are then all 0).
  AltReaction AltReactions[kVectorTableSize] = {};
  bool AltReactionsSingular = false;
  // Which entries (a vector's start 0, its end 1) the last call of each method stored a force
  // at, set where the force is stored and cleared at every call: a table tells by them an
  // entry of this position from one that no computation fills (the group method's entries
  // are kept from position to position, so a value alone cannot say it).
  bool ReactionStored[kVectorTableSize][2] = {};
  bool AltReactionStored[kVectorTableSize][2] = {};
  // The force analysis's reading of the mechanism (engine/mechanism_reading.h), kept while
  // what it was read from stays the same (the contours, the vectors' links, the driven and the
  // loaded parameters): read once per model and again after an edit, not at every position.
  std::shared_ptr<const MechanismReading> Reading;
  std::vector<uint64_t> ReadingInputs;
  // The force analysis's working storage (engine/mechanism_forces.cpp), of a type of its own,
  // kept so that a position reuses what the one before allocated.
  std::shared_ptr<void> ReadingScratch;
  // Break point of each contour (x, y, z) where it failed to close: the end of the failing
  // vector moved by the length change it needs. Overwritten when a break is met.
  double ContourBreakPoint[kModelContourCount][3] = {};
  // Smallest and largest projection of the second-end reaction of the contour vectors met
  // by the vector tracks of the run.
  double ReactionProjectionRange[2] = {0.0, 0.0};

  // ---- Working state ----

  // One flag per vector and parameter: 1 lets a chain evaluation also set rates and
  // accelerations, 0 leaves them to the finite differences of link-coefficient arguments.
  // SolveVectorLinks rebuilds it at every call.
  int LinkRateFlags[kVectorTableSize][3] = {};
  LinkPassScratch LinkPass;
  EnergyState Energy;
  TrackRunRecords TrackRun;
  // The walk over the contours of one computation (centres of mass, loads, reactions), and
  // the walk of the tracks and points of a position.
  ContourWalk Walk;
  TrackContourWalk TrackWalk;
  // Vectors met so far in one computation (each counts once).
  bool Seen[kVectorTableSize] = {};
  // Sines and cosines of the vectors' angles, kept with their angles for the solver.
  VectorTrig Trig;

  // Which records of a time series its previous and current points were read from (the main
  // model's and the intermediate model's), so that the next position reads only its own.
  struct TimeSeriesPoints {
    const Arg* series = nullptr;
    int record[2] = {-1, -1};  // previous, current
    double y[2] = {0.0, 0.0};
    int32_t defined[2] = {0, 0};
  };
  TimeSeriesPoints TimeRead[2];
  // The time step and the step of the argument differences of the position last solved,
  // which a contours-only pass of that position takes again.
  double SolvedTimeStep = 0.0;
  double SolvedArgumentStep = 0.0;
  // The user stopped a long walk of this run (DocumentHost::WalkGoesOn): the run's later long
  // walks stop at once, without asking again.
  bool WalkStopped = false;

  // What a vector table of the run's own (not a document's) holds: the position a solve last
  // left in it, and the walk's history (model/solved_table.h). A document's table has its mark
  // and history in the document.
  SolvedTableMark OwnTableMark;
  WalkHistory OwnTableHistory;
};

#pragma once
// Gas force of an engine working chamber. A chamber diagram (`DVS`) names the model force
// record that receives the force, the crank and piston vectors and the timing and
// thermodynamic constants; `ChamberGasForce` runs the model through its cycle, finds the
// dead centres from the piston motion, builds the indicator diagram phase by phase (a
// two-stroke, a four-stroke or a chamber-height variant) and writes pressure times piston
// area, in newtons, into the force series, one record per position.
#include "model/dvs.h"
#include "model/model_record.h"
#include "model/vector_record.h"
#include "modules/calc/module_io.h"

// Diagrams an engine has at the most (the records of the diagram file).
constexpr int ChamberDiagramCapacity = 4;

// What is wrong with a diagram for this model, in Russian; empty when it can be run. The
// force number must name a force record (1-4, 1-3 when the force is also written into the
// next record), the vectors must be entries of the vector table (0-500) and the cycle must
// have 2 to 721 positions.
std::string CheckChamberDiagram(const DVS& diagram, const MODEL& model);

// Writes the chamber's gas force into force record DVS.ForceNo of `model` (and, on the
// chamber-height basis with DVS.TwoForces = 1, reversed into the next record): the force's
// application and direction, its per-position series (closed afterwards) and a force count
// raised to the record. Solves the model on `table` (501 vectors) at every position;
// CurrentPosition comes back as it was. A diagram that CheckChamberDiagram refuses, or a
// force series that cannot be opened, leaves the model as it was.
ModuleOutcome ChamberGasForce(const DVS& diagram, MODEL& model, Vector* table);

// ChamberGasForce for diagrams 0 .. count - 1 (count taken within 0-4), in order. Every
// diagram is run; the outcome is that of the first one that failed, its message led by the
// diagram's number.
ModuleOutcome ApplyChamberForces(const DVS* diagrams, int count, MODEL& model, Vector* table);

// The crank-slider reactions run: ChamberGasForce over the reactions window's own diagrams,
// which keep the defaults of a new diagram (force 1, vector 0, no bore), for diagrams
// 0 .. chamberCount - 1.
ModuleOutcome RunCrankSliderReactions(int chamberCount, MODEL& model, Vector* table);

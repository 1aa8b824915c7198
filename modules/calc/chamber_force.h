#pragma once
// Gas force of an engine working chamber. A chamber diagram (`DVS`) names the model force
// record that receives the force, the crank and piston vectors and the timing and
// thermodynamic constants; `ChamberGasForce` runs the model through its cycle, finds the
// dead centres from the piston motion, builds the indicator diagram phase by phase (a
// two-stroke, a four-stroke or a chamber-height variant) and writes the chamber pressure
// times piston area, p A, in newtons, into the force series, one record per position (the
// compressor writes its chamber's force the same way).
//
// A four-stroke cycle, by piston stroke or by chamber height, takes two turns of the crank
// wherever it starts: one intake, one compression, one firing and one exhaust. The chamber
// fires at the first top dead centre of the cycle (its starting position included), the
// chambers of forces 2 and 4 a turn later; the exhaust and intake strokes hold p0.
//
// The computations work on the document's working model and vector table within a run
// (`ctx`, a context of the same document): the positions are solved through it and what
// goes wrong in solving them is collected in its problems, for the window to show once.
#include "engine/solve_context.h"
#include "model/dvs.h"
#include "model/model_document.h"
#include "model/model_record.h"
#include "model/vector_record.h"
#include "modules/calc/module_io.h"

// What is wrong with a diagram for this model, in Russian; empty when it can be run. The
// force number must name a force record (1-4, 1-3 when the force is also written into the
// next record), the vectors must be entries of the vector table (0-500) and the cycle must
// have 2 to 721 positions.
std::string CheckChamberDiagram(const DVS& diagram, const MODEL& model);

// Writes the chamber's gas force into force record DVS.ForceNo of the document's model (and,
// on the chamber-height basis with DVS.TwoForces = 1, reversed into the next record): the
// force's application and direction, its per-position series (closed afterwards) and a
// force count raised to the record. Every position is solved once, in order;
// CurrentPosition comes back as it was and the vector table holds the last position. A
// diagram that CheckChamberDiagram refuses, a force series that cannot be opened, or a
// position that could not be computed (a problem of the run) leaves the model and its files
// as they were.
ModuleOutcome ChamberGasForce(ModelDocument& doc, SolveContext& ctx, const DVS& diagram);

// ChamberGasForce for the document's diagrams Chambers[0 .. ChamberCount - 1] (the count
// taken within 0-4), in order. Every diagram is run; the outcome is that of the first one
// that failed, its message led by the diagram's number.
ModuleOutcome ApplyChamberForces(ModelDocument& doc, SolveContext& ctx);

// The crank-slider reactions run: ChamberGasForce over the reactions window's own diagrams,
// which keep the defaults of a new diagram (force 1, vector 0, no bore), for as many
// diagrams as the document has in use (ChamberCount).
ModuleOutcome RunCrankSliderReactions(ModelDocument& doc, SolveContext& ctx);

#pragma once
// The graph-kind dispatcher: runs the model through every position of its cycle for one
// graph kind, solving each position and computing the current point of every curve of the
// kind's set, so that every curve's ranges cover the whole cycle; then draws the set's frame
// and puts the model back at the position where it was. Every graph window calls it at the
// start of a full redraw, before its own drawing pass; the parametric analysis once per
// variant. It is the one place where the graph kinds meet the solver. No Qt.
//
// Each kind brings its computation through a GraphKindComputation: its set, what it computes
// at one position, and, where the kind has them, a second pass and a frame of its own. The
// table of the kinds' computations is code, not state: built once from the kinds' own
// computations and never changed, so every window and document of the program reads the
// same. A kind without a computation, or a number outside the table of kinds, solves every
// position, computes nothing and draws no frame.
#include "graphs/calc/curve_points.h"
#include "model/model_record.h"
#include "platform/canvas.h"

class ModelDocument;
class SolveContext;

// What a kind's computation is handed at a position: the document and the run, the model
// (the document's working model), the sources of the curves' values and the pass state.
struct GraphKindRun {
  ModelDocument& doc;
  SolveContext& ctx;
  MODEL& model;
  CurveSources sources;
  GraphPassState& pass;
};

struct GraphKindComputation {
  // The kind's set in the document.
  ZAV* (*Set)(ModelDocument& doc) = nullptr;
  // The computation at position index i with time t, after the position was solved (and for
  // kinds 3, 4 and 5 its reduced loads computed).
  void (*Compute)(GraphKindRun& run, int index, double time) = nullptr;
  // Kind 4's second pass over the cycle (no intermediate positions): one step at index i.
  void (*SecondPass)(GraphKindRun& run, int index, double time) = nullptr;
  // A frame of the kind's own (kind 5); null: DrawGraphFrame of the set with the kind's flag.
  void (*Frame)(GraphKindRun& run, int tableFlag, Canvas& canvas) = nullptr;
  // Whether the kind's curves read the vector-end tracks now, so that each position solved
  // computes them (and writes their records); null: always. Writing 500 track records per
  // position costs far more than the solve, so a kind that can tell says so.
  bool (*ReadsTracks)(ModelDocument& doc) = nullptr;
};

// The computation of a kind; null when it has none.
const GraphKindComputation* FindGraphKindComputation(int kind);

// The table flag of the kind's frame: the planar/spatial flag for kinds 0, 1, 2 and 5, that
// flag plus 4 for kinds 3 and 4, 1 for kind 10.
int GraphFrameFlag(int kind, int modelType);

// How the legend of the kind's frame names its curves (plot_kit.h).
enum class LegendStyle;
LegendStyle GraphLegendStyle(int kind);

// The sources of the curves' values of a document's run: its vector table and vector-end
// tracks, read through the run's series files.
CurveSources DocumentCurveSources(ModelDocument& doc, SolveContext& ctx);

// Computes graph kind `kind` of the document's model over its cycle within the run `ctx` (a
// context of the document) and draws its frame on the canvas; see the file comment.
// continueFlag is 0 in the windows; the parametric analysis passes the number of variants
// drawn before: when it is not 0, position 0 is computed under index 1, so that the ranges
// and the count of points go on from the previous variant. With the run's intermediate
// positions on, every position is computed once per intermediate position, under index j
// (combined placement) or k x M + j (one after another). A position that is not computed
// (a series not read) computes no point. On return the model is at the position it had,
// solved again; the intermediate model's current position is left at its position count.
void ComputeGraphKind(ModelDocument& doc, SolveContext& ctx, int kind, int continueFlag, Canvas& canvas,
                      GraphPassState& pass);
// The same pass with `computation` (null: none) in place of the kind's own from the table; the
// kind still decides the rest of the pass (the reduced loads, the start position of the
// kinematic diagrams, the second pass of the dynamic parameters, the frame's flag).
void ComputeGraphKind(ModelDocument& doc, SolveContext& ctx, int kind, const GraphKindComputation* computation,
                      int continueFlag, Canvas& canvas, GraphPassState& pass);

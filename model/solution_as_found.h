#pragma once
// The solution of the current position that a window's drawing pass finds in a document, kept
// to be put back when the pass ends. A pass that solves other positions to draw them (the
// plans, the structure, the loads plan, the graphs, the points, the model editor) changes the
// vector table and the model records on the way: the values, rates and accelerations, the
// series' read points of the arguments and the time, the contours' results, the loads, the
// current positions of the model and of the intermediate model. The other windows (those the
// run window draws after it at a position of a replay among them), the next step of a replay
// (numerical rates are differences from the position before) and a save read all of them as
// the current position's, so the pass gives back what it found, byte for byte: cheaper than
// solving the current position again (which solves the positions before it first), and it
// gives back the read points and results that a solve would leave as the pass left them.
#include <memory>
#include <vector>

#include "model/model_record.h"
#include "model/vector_record.h"

class ModelDocument;

class SolutionAsFound {
 public:
  explicit SolutionAsFound(const ModelDocument& doc);
  ~SolutionAsFound();
  SolutionAsFound(const SolutionAsFound&) = delete;
  SolutionAsFound& operator=(const SolutionAsFound&) = delete;

  // The vector table, the model record and the intermediate model as they were when this was
  // made, but for the plan settings (PLAN_POL), which the pass may have fitted to its picture
  // and which stay as it left them.
  void PutBack(ModelDocument& doc) const;
  // As PutBack; the graph sets of the model record stay as the pass left them too (a graph
  // window draws its ranges, plot rectangle, last points and figures into its set).
  void PutBackKeepingGraphSets(ModelDocument& doc) const;

 private:
  std::unique_ptr<MODEL> model_;
  std::unique_ptr<MODEL> intermediateModel_;
  std::vector<Vector> table_;
};

#pragma once
// Vector links: one parameter (r, alpha or beta) of a vector made a function of a parameter
// of another vector (a length plus an offset, a gear ratio between angles, a mirror image,
// ...). The link pass follows the link chains of a contour's vectors, evaluates them after
// their sources, and closes the contour itself when a chain starts at one of its unknowns,
// with the chain collapsed into one equivalent vector (vector 0 of the table is scratch).
#include <cstdint>
#include <vector>

#include "model/arg.h"
#include "model/contour_record.h"
#include "model/vector_record.h"

class SolveContext;

// Working state of the link pass of one contour, kept in the run's context (EngineState)
// so that a pass does not construct it anew.
struct LinkPassScratch {
  static constexpr int kChainLinksMax = 10;  // links of one chain
  static constexpr int kChainEntriesMax = kChainLinksMax + 1;
  static constexpr int kChainsMax = 80;  // chains of one pass
  static constexpr int kRecordsMax = 3;  // chains starting at unknowns

  struct Entry {
    int v, p;
    bool operator==(const Entry& o) const { return v == o.v && p == o.p; }
  };
  // A chain of parameters, each linked to the next one before the reversal; after it, each
  // entry's link takes its source from the entry before it.
  struct Chain {
    Entry e[kChainEntriesMax];
    int n = 0;
  };
  // Records of the vectors a collapse changes on trial, put back before the final
  // evaluation so that accumulating and gear links see each position once.
  struct Snapshot {
    int v[kChainEntriesMax];
    Vector rec[kChainEntriesMax];
    int n = 0;
  };

  Chain chains[kChainsMax];
  Snapshot snaps[kRecordsMax];
  // Marks of the (vector, parameter) links evaluated in the current round, so that a link
  // shared by several chains is evaluated once.
  unsigned marks[kVectorTableSize][3] = {};
  unsigned round = 0;
  // The rate flags of the run that the last pass set to 0 (all others are 1 once a pass
  // has run), so that the next pass puts back only those.
  std::vector<Entry> clearedFlags;
  bool flagsSet = false;
};

// Link types 0-9 of Vector::LinkType.
enum VectorLinkType {
  LinkPlus = 0,      // " + "
  LinkMinus = 1,     // " - "
  LinkTimes = 2,     // " * "
  LinkDivide = 3,    // " / "
  LinkPower = 4,     // " ^ "
  LinkGear = 5,      // "(i="
  LinkAdd = 6,       // "add"
  LinkRemove = 7,    // "rem"
  LinkMirror = 8,    // "sim"
  LinkDistance = 9,  // " d=" (nothing to evaluate)
};

// The editor's three-character label of a link type ("" outside 0-9).
const char* VectorLinkLabel(int type);

// Evaluates the link of parameter k of vector L (with rates when withRates is 1; types 2-8
// always write rates). Nothing when the parameter has no link. Returns false, leaving the
// target unchanged, when the link cannot be evaluated: a coefficient of magnitude 1e-5 or
// less for a division or a gear ratio, a power outside its domain (a negative base with a
// fractional exponent, zero to a power whose value or rates are infinite), a source outside
// the vector table.
bool EvaluateVectorLink(int withRates, int L, int k, Vector* table);

// EvaluateVectorLink without the result (the evaluator the position solver and the angle
// sweep call).
void ApplyVectorLink(int withRates, int L, int k, Vector* table);

// The link pass of one contour before its solver. Returns 1 when the pass took the contour
// over: the links closed it (Failure clear), or it cannot be closed (Failure set: a link that
// cannot be evaluated, link chains longer than 10 links or circular, more than 80 chains,
// three or more chains starting at unknowns, two such chains on codes 1 and 2, a chain on an
// unknown of a contour whose code the collapse does not handle, a singular collapsed
// contour). The caller then runs no solver and makes no rates for it. Returns 0 when the
// contour solver is to run (the links not starting at an unknown have been evaluated).
// spatial is MODEL::Tip_Mod, derivMethod MODEL::DerivMethod, variantCode the configured
// CONTUR::VariantCode, dt the argument step, args/argCount the model's arguments (those of
// the intermediate model in intermediate mode), excludedVector a vector that takes no part
// (0 from the position solver, -1 from the contour-only pass).
// The pass works in the run's scratch and rebuilds the run's rate flags.
int SolveVectorLinks(SolveContext& ctx, CONTUR& contour, int spatial, int derivMethod, int pos, int argCount,
                     int variantCode, double dt, const Arg* args, Vector* table, int excludedVector);

#pragma once
// Vector links: one parameter (r, alpha or beta) of a vector made a function of a parameter
// of another vector (a length plus an offset, a gear ratio between angles, a mirror image,
// ...). The link pass follows the link chains of a contour's vectors, evaluates them after
// their sources, and closes the contour itself when a chain starts at one of its unknowns,
// with the chain collapsed into one equivalent vector (vector 0 of the table is scratch).
#include <cstdint>

#include "model/arg.h"
#include "model/contour_record.h"
#include "model/vector_record.h"

// One flag per vector and parameter: 1 lets a chain evaluation also set rates and
// accelerations, 0 leaves them to the finite differences of link-coefficient arguments.
// SolveVectorLinks rebuilds it at every call.
extern int LinkRateFlags[VectorTableSize][3];

// Link types 0-9 of Vector::LinkType.
enum VectorLinkType {
    LinkPlus = 0,       // " + "
    LinkMinus = 1,      // " - "
    LinkTimes = 2,      // " * "
    LinkDivide = 3,     // " / "
    LinkPower = 4,      // " ^ "
    LinkGear = 5,       // "(i="
    LinkAdd = 6,        // "add"
    LinkRemove = 7,     // "rem"
    LinkMirror = 8,     // "sim"
    LinkDistance = 9,   // " d=" (nothing to evaluate)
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

// Evaluates the links of the n (vector, parameter) entries in order, each with its
// LinkRateFlags entry.
void ApplyVectorLinks(int n, const int* vectors, const int* params, Vector* table);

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
int SolveVectorLinks(CONTUR& contour, int spatial, int derivMethod, int pos, int argCount,
                     int variantCode, double dt, const Arg* args, Vector* table,
                     int excludedVector);

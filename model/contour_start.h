#pragma once
// Whether a contour's start is placed. A contour starts at a fixed point, or at the end of a
// vector (CONTUR.StartMode 1, CONTUR.StartVector). That end is known at a position only when a
// contour solved before this one placed the vector: the vector belongs to a contour earlier in
// the solving order whose own start is placed. A contour that starts at the end of a vector of
// its own only, of a later contour or of no contour has nothing that fixes it in the plane: its
// start would be its own vector's end as it stood a step before. Such a contour is not
// computed. The kinematic editor refuses such a start vector, an open of a model names such
// contours, and the solve marks them (kContourStartNotPlaced); all three ask here.
#include <bitset>
#include <cstdint>
#include <string>

#include "model/contour_record.h"
#include "model/model_record.h"

using ContourSet = std::bitset<kModelContourCount>;

// The contours of the solving order whose start is not placed, by number. Each contour is
// judged at its first place in the order; a contour whose start is not placed places no
// vector for the contours after it. Numbers outside 1-49 in the order and vectors outside
// 1-500 place nothing; a contour the order does not list is not in the set. A start relative
// to vector 0 (no vector: "relative" chosen, no vector typed) is the point given, placed.
ContourSet UnplacedStartContours(int contourCount, const int32_t* contourOrder, const CONTUR* contours);
ContourSet UnplacedStartContours(const MODEL& model);

// "Contour 3 is not computed: it starts at the end of vector 5, which no contour solved before
// it places", in the language given (0 Russian, else English).
std::string UnplacedStartText(int language, int contour, int vector);

// The note an open gives for a model with such contours: what to mend, then one line for each
// (UnplacedStartText) in the order of solving; empty when every contour of the solving order
// has its start placed.
std::string UnplacedStartNote(const MODEL& model, int language);

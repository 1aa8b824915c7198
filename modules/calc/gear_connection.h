#pragma once
// The toothed-connection calculation, made for one particular vector model whose vectors
// 3, 6, 10, 13, 17, 31 and 40 stand for parts of the connection. For every position of the
// cycle it steps through the intermediate positions, follows the end points of vectors 3,
// 13, 17, 31 and 40 and sums the areas that vectors 3, 6, 10, 31 and 40 sweep between the
// steps. It writes "zub.csv" (one row per position) and "zub_o.csv", "zub_p.csv",
// "DifDown.csv" and "DifUp.csv" (the reference points of each step of the last position).
#include <filesystem>
#include <string_view>

#include "engine/solve_context.h"
#include "model/contour_record.h"
#include "model/model_document.h"
#include "model/model_record.h"
#include "model/vector_record.h"
#include "modules/calc/module_io.h"

// The vectors whose end points are followed; GearReferencePoints keeps one point each.
constexpr int kGearTrackedVectors[5] = {3, 13, 17, 31, 40};

struct GearPoint {
  double x = 0, y = 0;
};

struct GearReferencePoints {
  GearPoint point[5];  // in the order of kGearTrackedVectors

  GearPoint& Of(int vector);  // the point of a tracked vector (the first one for any other)
};

// Walks one contour from its start point (the contour's X0, Y0 plus x, y) adding its
// vectors in order, planar or spatial (x = r cos a cos b, y = r sin a in a spatial model),
// and, when `takePoints` is set, keeps the end point of every tracked vector met. Vector
// numbers outside the table are passed over.
void Gear_points(bool spatial, const CONTUR& contour, double x, double y, double z, const Vector* table,
                 bool takePoints, GearReferencePoints& points);

// The whole calculation on the document's working model through the intermediate positions
// of the run (`ctx.IntermediateModel`, the intermediate model the solver applies). `title` (UTF-8) heads
// "zub.csv"; the five files are written into the model folder. Refused when the run does
// not use intermediate arguments, has no intermediate positions, or the document has no
// folder; both models' current positions come back as they were. Failed, with no file
// written, when a position could not be computed (a problem of the run), and when a file
// could not be written (the message names it).
ModuleOutcome Gear_calc(ModelDocument& doc, SolveContext& ctx, std::string_view title);

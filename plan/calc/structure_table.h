#pragma once
// The structure of the vector model as a table along the bottom of the structure window's
// picture: one box per contour in solving order, four boxes to a row joined by arrows, each
// listing the contour's vectors, the solver that closes it with its unknowns, its assembly
// variant, the arguments that drive its vectors and, when vector links are shown, the link
// formulas of its vectors under the box.
#include "model/model_record.h"
#include "model/vector_record.h"
#include "platform/canvas.h"

// The table's layout.
constexpr int StructColumns = 4;      // boxes per row
constexpr int kStructBoxWidth = 150;  // px
constexpr int kStructBoxHeight = 90;
// How far above the top of its strip the table writes: each contour's number stands over its box.
constexpr int kStructTableRise = 6;
constexpr int kStructLineHeight = 22;
constexpr int kStructCharWidth = 7;  // used to centre texts
constexpr int kStructArrowLength = 60;

// Room the table keeps above its rows for the link lines: with links shown the height of the
// model's link table plus 2 x 22 + 10, else (contours / 4 + 1) x 48.
int StructTableTop(const MODEL& model, const Vector* vectors, int showLinks);
// Height of the whole strip: StructTableTop + (contours / 4 + 1) x 90.
int StructTableHeight(const MODEL& model, const Vector* vectors, int showLinks);

// Draws the table into the bottom `tableHeight` rows of the canvas, in the pen and font
// colour the canvas has (white on a mask layer, black on a figure layer). showLinks is the
// state of the vector-links setting while the structure window draws (0 off).
void DrawStructureTable(const MODEL& model, const Vector* vectors, int showLinks, int tableHeight, Canvas& canvas,
                        int language);

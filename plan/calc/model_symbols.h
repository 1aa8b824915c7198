#pragma once
// The symbols the model's own records put on a plan: a moment as a curved arrow at the middle
// of the vector it acts on, and a model argument as an arrow (lengths) or a curved arrow
// (angles) showing which way it moves at the current position.
#include <cstdint>
#include <string>

#include "model/arg.h"
#include "model/loads.h"
#include "model/units.h"
#include "model/vector_record.h"
#include "platform/canvas.h"

class SeriesStore;

// Draws moment k (0-3) when `vector` is the vector it acts on; otherwise nothing. The value
// at `position` is read from the moment's series in `store` (the value in the record when
// the series cannot be read or there is no store); its sign gives the turning sense, and it is written in the moment unit of
// `units`. The arc's radius follows the vector's length at `scale` (px per metre), never below
// the text height h + 6, and grows with k when `enlarge` is set. (x1, y1) - (x2, y2) is the
// vector's segment on the screen, w the subscript size, `colour` the moments' colour.
void DrawMomentRec(SeriesStore* store, const Moment& moment, int k, int vector, int position, int enlarge, int x1,
                   int y1, int x2, int y2, int h, int w, double scale, const Vector* vectors,
                   const ED_IZM& units, const int clip[4], Color colour, Canvas& canvas);

// The symbol of an argument on the plan: its direction of motion at `position` of a cycle of
// `count` positions (looking back at the last two positions) inside the box (left, top) -
// (right, bottom): lengths (kinds 0 and 9) as "r" with `number` as subscript and a straight
// arrow, angles (kinds 1, 2, 10) as a curved arrow with alpha or beta. Other kinds draw
// nothing. h and l are the text and subscript sizes. The values come from the series in
// `store` (the value in the record when they cannot be read or there is no store).
void DrawArgSymbol(SeriesStore* store, const Arg& series, int number, int position, int count, int left, int top,
                   int right, int bottom, int h, int l, const int clip[4], Canvas& canvas,
                   int language);

// The value of record i of a series, read through its open file in `store` (opened
// read-only when closed); `fallback` when the record cannot be read or there is no store.
double SeriesValueAt(SeriesStore* store, const Arg& series, int i, double fallback);

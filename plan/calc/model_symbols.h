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

class LabelLayout;

class SeriesStore;

// Where and how a moment is drawn on a plan.
struct MomentMark {
  int index = 0;      // k, the moment's number 0-3
  int vector = 0;     // the vector being drawn
  int position = 0;   // the position whose value is written
  int enlarge = 0;    // when set the arc's radius grows with k
  CanvasPoint start;  // the vector's segment on the screen
  CanvasPoint end;
  int textHeight = 0;  // h
  int subSize = 0;     // w
  double scale = 0;    // px per metre
  const Vector* vectors = nullptr;
  const ED_IZM* units = nullptr;
  const int* clip = nullptr;  // left, right, top, bottom
  Color color = 0;
  LabelLayout* labels = nullptr;  // the labels the moment's label keeps clear of
};

// Draws moment k when the mark's vector is the vector it acts on; otherwise nothing. The
// value at the mark's position is read from the moment's series in `store` (the value in the
// record when the series cannot be read or there is no store); its sign gives the turning
// sense, and it is written in the moment unit of the units. The arc's radius follows the
// vector's length at the scale, never below the text height h + 6, and grows with k when
// `enlarge` is set.
void DrawMomentRec(SeriesStore* store, const Moment& moment, const MomentMark& mark, Canvas& canvas);

// Where and how an argument's symbol is drawn on a plan.
struct ArgSymbol {
  int number = 0;                 // the vector number, written as subscript
  int position = 0;               // the current position
  int count = 0;                  // positions in the cycle
  CanvasRect box;                 // left, top, right, bottom
  int textSize = 0;               // h
  int indexSize = 0;              // l
  const int* clip = nullptr;      // left, right, top, bottom
  LabelLayout* labels = nullptr;  // the labels the symbol's label keeps clear of
};

// The symbol of an argument on the plan: its direction of motion at the position of a cycle of
// `count` positions (looking back at the last two positions) inside the box: lengths (kinds 0
// and 9) as "r" with the number as subscript and a straight arrow, angles (kinds 1, 2, 10) as
// a curved arrow with alpha or beta. Other kinds draw nothing. h and l are the text and
// subscript sizes. The values come from the series in `store` (the value in the record when
// they cannot be read or there is no store).
void DrawArgSymbol(SeriesStore* store, const Arg& series, const ArgSymbol& symbol, Canvas& canvas, int language);

// The value of record i of a series, read through its open file in `store` (opened
// read-only when closed); `fallback` when the record cannot be read or there is no store.
double SeriesValueAt(SeriesStore* store, const Arg& series, int i, double fallback);

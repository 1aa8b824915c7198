#pragma once
// The twelve kinds of a model argument (the parameter of its vector that it drives): their
// names in the kind selector, the symbol and unit of the table heading, the display factor
// and quantity of their values, and the kind a planar model takes instead of a beta kind.
#include <string>

#include "model/units.h"

constexpr int kArgumentKindCount = 12;

struct ArgumentKind {
  int selectorText;  // catalogue id of the selector's item
  int symbolText;    // catalogue id of the heading symbol
  int quantity;      // quantity code of FormatByQuantity
  int planarKind;    // kind a planar model takes (itself for the r and alpha kinds)
};

// The kind of code 0-11; nullptr for any other code.
const ArgumentKind* FindArgumentKind(int code);

// The kind a model of type modelType (0 planar, 1 spatial) stores for a chosen code.
int KindForModel(int code, int modelType);

// Display factor of a kind's values in the model's units (1 for an unknown code).
double ArgumentKindFactor(int code, const ED_IZM& units);

// Heading of the value column: the symbol, ", " and the unit name in `language` ("r, мм").
std::string ArgumentKindHeader(int code, const ED_IZM& units, int language);

// Heading of the intermediate arguments window: the fixed symbol and the unit's label
// (" L, мм ", " α, гpад " in Russian; " L, mm ", " α, deg. " in English).
std::string ArgumentKindFixedHeader(int code, const ED_IZM& units, int language);

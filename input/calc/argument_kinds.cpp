/*
 * Answers questions about an argument kind from constant tables indexed by its code. kKinds,
 * kFamily and kFixedSymbols run in parallel, so a kind must hold the same place in all three.
 * FindArgumentKind is the range check that the other functions make before they index a table.
 */
#include "input/calc/argument_kinds.h"

#include "texts/lang_text.h"

namespace {

// Quantity codes of FormatByQuantity.
constexpr int kLength = 0, kAngle = 1, kVelocity = 2, kAcceleration = 3;

// Kinds come in threes: length, alpha, beta. The last column of a beta row names the alpha before
// it, so 2 gives 1, 5 gives 4, 8 gives 7 and 11 gives 10. Linear and angular rates share a
// quantity code; their units differ through kFamily. The symbol ids skip from 230902 to 230905, so
// they cannot be worked out from the code.
constexpr ArgumentKind kKinds[kArgumentKindCount] = {
    {210400, 230900, kLength, 0},       {210401, 230901, kAngle, 1},        {210402, 230902, kAngle, 1},
    {210403, 230905, kVelocity, 3},     {210404, 230906, kVelocity, 4},     {210405, 230907, kVelocity, 4},
    {210406, 230908, kAcceleration, 6}, {210407, 230909, kAcceleration, 7}, {210408, 230910, kAcceleration, 7},
    {210409, 230911, kLength, 9},       {210410, 230912, kAngle, 10},       {210411, 230913, kAngle, 10},
};

// The unit routines of each kind's quantity.
struct UnitFamily {
  // Plain function pointers, so factor and texts are looked up from the units passed at each call
  // and nothing is cached.
  double (*factor)(const ED_IZM&);
  std::string (*name)(const ED_IZM&, int language);
  std::string (*label)(const ED_IZM&, int language);
};
constexpr UnitFamily kLengthUnits{LengthUnitFactor, LengthUnitName, LengthUnitLabel};
constexpr UnitFamily kAngleUnits{AngleUnitFactor, AngleUnitName, AngleUnitLabel};
constexpr UnitFamily kVelocityUnits{VelocityUnitFactor, VelocityUnitName, VelocityUnitLabel};
constexpr UnitFamily kAngularVelocityUnits{AngularVelocityUnitFactor, AngularVelocityUnitName,
                                           AngularVelocityUnitLabel};
constexpr UnitFamily kAccelerationUnits{AccelerationUnitFactor, AccelerationUnitName, AccelerationUnitLabel};
constexpr UnitFamily kAngularAccelerationUnits{AngularAccelerationUnitFactor, AngularAccelerationUnitName,
                                               AngularAccelerationUnitLabel};
// A missing entry at the end would still compile and leave a null pointer, which the functions
// below would follow without a test.
constexpr const UnitFamily* kFamily[kArgumentKindCount] = {&kLengthUnits,
                                                           &kAngleUnits,
                                                           &kAngleUnits,
                                                           &kVelocityUnits,
                                                           &kAngularVelocityUnits,
                                                           &kAngularVelocityUnits,
                                                           &kAccelerationUnits,
                                                           &kAngularAccelerationUnits,
                                                           &kAngularAccelerationUnits,
                                                           &kLengthUnits,
                                                           &kAngleUnits,
                                                           &kAngleUnits};

// Symbols of the fixed headings of the intermediate arguments window.
constexpr const char* kFixedSymbols[kArgumentKindCount] = {" L", " α", " β", " V",  "Qα",  "Qβ",
                                                           " W", "Eα", "Eβ", " dL", " dα", " dβ"};

}  // namespace

// The pointer leads into a constant table that lasts as long as the program, so the caller must
// not free it.
const ArgumentKind* FindArgumentKind(int code) {
  return code >= 0 && code < kArgumentKindCount ? &kKinds[code] : nullptr;
}

// Code 5 becomes 4 for model type 0 and stays 5 for any other type. An unknown code comes back
// unchanged, so the result is not necessarily a valid index.
int KindForModel(int code, int modelType) {
  const ArgumentKind* k = FindArgumentKind(code);
  if (!k) return code;
  return modelType == 0 ? k->planarKind : code;
}

double ArgumentKindFactor(int code, const ED_IZM& units) {
  return FindArgumentKind(code) ? kFamily[code]->factor(units) : 1;
}

// An unknown code gives an empty heading. The symbol and the unit name both follow the language.
std::string ArgumentKindHeader(int code, const ED_IZM& units, int language) {
  const ArgumentKind* k = FindArgumentKind(code);
  if (!k) return {};
  return LangText(language, k->symbolText) + ", " + kFamily[code]->name(units, language);
}

// Only the unit label depends on the language here, since the symbol comes from the fixed table.
// The closing blank is part of the heading.
std::string ArgumentKindFixedHeader(int code, const ED_IZM& units, int language) {
  if (!FindArgumentKind(code)) return {};
  return std::string(kFixedSymbols[code]) + ", " + kFamily[code]->label(units, language) + " ";
}

#pragma once
// The display precision of the thirteen shown quantities: for each, the significant digits
// and the digits after the point with which windows format it. Rows 1-9 (length, angle,
// linear velocity, linear acceleration, mass, moment of inertia, force, moment, time) are
// pairs of a model's units record, rows 10-13 (energy, power, specific power, efficiency)
// pairs of the power units. Counts are kept within 0..18.
#include <array>
#include <cstdint>
#include <string>

#include "model/units.h"

inline constexpr int kPrecisionRows = 13;
inline constexpr int32_t kMaxPrecisionDigits = 18;
// Both values of every row: the 18 of the units record, then the 8 of the power units.
inline constexpr int kPrecisionValues = 2 * kPrecisionRows;

struct PrecisionPair {
  int32_t* significant;
  int32_t* after;
};

// The pair of row 1..13 in the records (null members for another row).
PrecisionPair PrecisionPairOf(ED_IZM& units, ED_IZM_E& power, int row);
int32_t PrecisionValue(const ED_IZM& units, const ED_IZM_E& power, int row, bool after);

// Catalogue id of the row's name.
int PrecisionRowName(int row);

// The sample of a pair: the digits 1, 2, ... 9 for the first nine of n places and 0 for each
// further place, divided by 10 to the power d; 0 for n of 0 or less. (8, 3) gives 12345.678.
double PrecisionSample(int32_t n, int32_t d);
// The sample of a row as windows would show it with the records' pairs.
std::string PrecisionSampleText(const ED_IZM& units, const ED_IZM_E& power, int row);

// A count brought into 0..18 (cut toward zero first).
int32_t ClampPrecision(double value);

// The default set: length (8, 3), the other eight model quantities and energy, power and
// specific power (8, 2), efficiency (4, 3).
void SetDefaultPrecision(ED_IZM& units, ED_IZM_E& power);

using PrecisionValues = std::array<int32_t, kPrecisionValues>;
PrecisionValues TakePrecision(const ED_IZM& units, const ED_IZM_E& power);
void PutPrecision(const PrecisionValues& values, ED_IZM& units, ED_IZM_E& power);

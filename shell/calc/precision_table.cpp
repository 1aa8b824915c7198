/*
 * Maps row numbers to pairs of precision fields spread over two records, and builds everything
 * else on that map. PrecisionPairOf is the one place that knows which field belongs to which row;
 * reading, defaults, taking and putting back all go through it. The pointers it returns lead into
 * the caller's records, so they are good only while those records live.
 */
#include "shell/calc/precision_table.h"

#include <cmath>

PrecisionPair PrecisionPairOf(ED_IZM& u, ED_IZM_E& p, int row) {
  switch (row) {
    case 1:
      return {&u.LengthPrecision, &u.LengthDigits};
    case 2:
      return {&u.AnglePrecision, &u.AngleDigits};
    case 3:
      return {&u.VelocityPrecision, &u.VelocityDigits};
    case 4:
      return {&u.AccelerationPrecision, &u.AccelerationDigits};
    case 5:
      return {&u.MassPrecision, &u.MassDigits};
    case 6:
      return {&u.InertiaPrecision, &u.InertiaDigits};
    case 7:
      return {&u.ForcePrecision, &u.ForceDigits};
    case 8:
      return {&u.MomentPrecision, &u.MomentDigits};
    case 9:
      return {&u.TimePrecision, &u.TimeDigits};
    case 10:
    case 11:
    case 12:
    case 13:
      // Rows 10 to 13 become indexes 0 to 3 of the power arrays.
      return {&p.Precision[row - 10], &p.Digits[row - 10]};
    default:
      return {nullptr, nullptr};
  }
}

int32_t PrecisionValue(const ED_IZM& units, const ED_IZM_E& power, int row, bool after) {
  // Read from copies: the pair routine hands out writable fields.
  ED_IZM u = units;
  ED_IZM_E p = power;
  const PrecisionPair pair = PrecisionPairOf(u, p, row);
  // A row outside 1..13 has null pointers and reads as 0.
  if (!pair.significant) return 0;
  return after ? *pair.after : *pair.significant;
}

int PrecisionRowName(int row) {
  constexpr int kNames[kPrecisionRows] = {6210, 6211, 6212, 6213, 6214, 6215, 6216, 6217, 6218, 6220, 6221, 6222, 6223};
  return row >= 1 && row <= kPrecisionRows ? kNames[row - 1] : 0;
}

double PrecisionSample(int32_t n, int32_t d) {
  if (n <= 0) return 0.0;
  double digits = 0.0;
  // For n = 8 this builds 12345678, and d = 3 then gives 12345.678. For n = 11 the tenth and
  // eleventh places add zeros: 12345678900.
  for (int32_t place = 0; place < n && place < kMaxPrecisionDigits; ++place)
    digits = digits * 10.0 + (place < 9 ? place + 1 : 0);
  for (int32_t place = kMaxPrecisionDigits; place < n; ++place) digits *= 10.0;
  return digits / std::pow(10.0, d);
}

std::string PrecisionSampleText(const ED_IZM& units, const ED_IZM_E& power, int row) {
  const double sample =
      PrecisionSample(PrecisionValue(units, power, row, false), PrecisionValue(units, power, row, true));
  // The formatters count from 0 within their own record: row 9 is quantity 8 of the units, row 10
  // quantity 0 of the power units.
  return row <= 9 ? FormatByQuantity(units, row - 1, sample) : FormatByPowerQuantity(power, row - 10, sample);
}

int32_t ClampPrecision(double value) {
  // Written as a negated comparison because any comparison with NaN is false, so NaN ends here
  // too.
  if (!(value > 0.0)) return 0;  // NaN, zero and negative counts
  // Tested before the cast, since converting infinity or a huge double to int32_t is undefined.
  // 18.7 gives 18 here, while 2.9 is cut to 2 below.
  if (value >= kMaxPrecisionDigits) return kMaxPrecisionDigits;
  return static_cast<int32_t>(std::trunc(value));
}

void SetDefaultPrecision(ED_IZM& units, ED_IZM_E& power) {
  for (int row = 1; row <= kPrecisionRows; ++row) {
    const PrecisionPair pair = PrecisionPairOf(units, power, row);
    *pair.significant = row == 13 ? 4 : 8;
    *pair.after = row == 1 || row == 13 ? 3 : 2;
  }
}

PrecisionValues TakePrecision(const ED_IZM& units, const ED_IZM_E& power) {
  PrecisionValues v{};
  for (int row = 1; row <= kPrecisionRows; ++row) {
    // Row 1 fills elements 0 and 1, row 13 elements 24 and 25; PutPrecision must use the same
    // layout.
    v[2 * (row - 1)] = PrecisionValue(units, power, row, false);
    v[2 * (row - 1) + 1] = PrecisionValue(units, power, row, true);
  }
  return v;
}

// Stores the counts as they come, without clamping, so a set from TakePrecision is restored
// exactly.
void PutPrecision(const PrecisionValues& v, ED_IZM& units, ED_IZM_E& power) {
  for (int row = 1; row <= kPrecisionRows; ++row) {
    const PrecisionPair pair = PrecisionPairOf(units, power, row);
    *pair.significant = v[2 * (row - 1)];
    *pair.after = v[2 * (row - 1) + 1];
  }
}

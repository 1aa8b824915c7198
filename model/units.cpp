#include "model/units.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string_view>

#include "texts/lang_text.h"

std::string UnitTextSlots[UnitSlotCount];

namespace {

// One unit of a quantity: the fixed short text (UTF-8; some texts mix Latin letters into
// Cyrillic ones and are kept exactly so), the catalogue id of its name and the factor.
struct UnitEntry {
  std::string_view text;
  int name_id;
  double factor;
};

// Latin letters among the Cyrillic ones: "p" in the angle texts, "c" in the seconds, "H"
// in the force and "c" in the kgf-centimetre.
constexpr UnitEntry kLength[] = {{"мм", 6100, 1000.0}, {"см", 6101, 100.0}, {"м ", 6102, 1.0}};
constexpr UnitEntry kAngle[] = {
    {"гpад ", 6110, 57.29577951308232}, {"гpд ", 6111, 63.66197723675813}, {"pад ", 6112, 1.0}};
constexpr UnitEntry kMass[] = {{"г ", 6180, 1000.0}, {"кг", 6181, 1.0}, {"т ", 6182, 0.001}};
constexpr UnitEntry kForce[] = {
    {"дин   ", 6193, 100000.0}, {"кг    ", 6194, 0.10197162129779283}, {"H     ", 6195, 1.0}};
constexpr UnitEntry kInertia[] = {{"г•см2", 6190, 10000000.0}, {"кг•см2", 6191, 10000.0}, {"кг•м2", 6192, 1.0}};
constexpr UnitEntry kMoment[] = {
    {"дин•мм", 6196, 100000000.0}, {"кг•cм ", 6197, 10.197162129779283}, {"Н•м   ", 6198, 1.0}};
constexpr UnitEntry kVelocity[] = {{"мм/c", 6140, 1000.0}, {"см/c", 6141, 100.0}, {"м/c ", 6142, 1.0}};
constexpr UnitEntry kAngularVelocity[] = {
    {"гpад/c", 6150, 57.29577951308232}, {"гpд/c ", 6151, 63.66197723675813}, {"pад/c ", 6152, 1.0}};
constexpr UnitEntry kAcceleration[] = {{"мм/c2", 6160, 1000.0}, {"см/c2", 6161, 100.0}, {"м/c2", 6162, 1.0}};
constexpr UnitEntry kAngularAcceleration[] = {
    {"гpад/c2", 6170, 57.29577951308232}, {"гpд/c2 ", 6171, 63.66197723675813}, {"pад/c2 ", 6172, 1.0}};
constexpr UnitEntry kTime[] = {{"мc   ", 6130, 1000.0},
                               {"c    ", 6131, 1.0},
                               {"мин  ", 6132, 0.016666666666666666},
                               {"час  ", 6133, 0.0002777777777777778},
                               {"сутки", 6134, 1.1574074074074073e-05}};
// Horsepower factors are the rounded values the program has always used.
constexpr UnitEntry kPower[] = {{"вт", 61995, 1.0},           {"кВт", 61996, 0.001},
                                {"МВт", 61997, 1e-06},        {"кгс·м/с", 61998, 0.10197162129779283},
                                {"эрг/с", 61999, 10000000.0}, {"л.с.", 619990, 0.00136},
                                {"л.с.", 619991, 0.00134}};
constexpr UnitEntry kEfficiency[] = {{" % ", 0, 100.0}, {"   ", 0, 1.0}};

constexpr int kKilogramNameId = 6181;

template <std::size_t N>
const UnitEntry* Lookup(const UnitEntry (&table)[N], int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= N) return nullptr;
  return &table[index];
}

template <std::size_t N>
const std::string& TextInSlot(const UnitEntry (&table)[N], int32_t index, UnitSlot slot) {
  if (const UnitEntry* e = Lookup(table, index)) UnitTextSlots[slot].assign(e->text);
  return UnitTextSlots[slot];
}

template <std::size_t N>
std::string NameOf(const UnitEntry (&table)[N], int32_t index, int language) {
  const UnitEntry* e = Lookup(table, index);
  return e ? LangText(language, e->name_id) : std::string();
}

// The short texts are Russian letters: an English window composes the unit's name instead.
template <std::size_t N>
std::string LabelOf(const UnitEntry (&table)[N], int32_t index, UnitSlot slot, int language) {
  return language == 0 ? TextInSlot(table, index, slot) : NameOf(table, index, language);
}

template <std::size_t N>
double FactorOf(const UnitEntry (&table)[N], int32_t index) {
  const UnitEntry* e = Lookup(table, index);
  return e ? e->factor : 1.0;
}

// Decimal digits of |value| rounded half up to at most `precision` significant digits and
// `digits` digits after the point. The value is 0.<mantissa> x 10^exponent; an empty
// mantissa is zero. The digits stay in the record: the reports format every number of their
// tables through here.
struct Decimal {
  char digits[24] = {};
  std::size_t size = 0;
  int exponent = 0;
  std::string_view Mantissa() const { return {digits, size}; }
};

// The digits of a magnitude kept to `keep` significant digits of at most 15 and rounded half
// up, from the magnitude scaled to an integer of those digits in long double, whose error is
// under 6e-5 of its last unit. The 18 printed digits lie within 5e-4 of that unit of the
// magnitude, so where the scaled value is 0.002 or more from a half, and plainly within the
// digits of its exponent, rounding either gives the same digits; false elsewhere and outside
// the range the scaling covers. `exponent`: the magnitude is 0.<digits> x 10^exponent.
bool ScaledDigits(double magnitude, int precision, int digits, Decimal& d) {
  if constexpr (std::numeric_limits<long double>::digits < 64) return false;  // no wider than a double
  if (!(magnitude >= 1e-12 && magnitude < 1e15)) return false;
  static const auto kPowers = [] {
    std::array<long double, 28> p{};
    p[0] = 1;
    for (std::size_t i = 1; i < p.size(); ++i) p[i] = p[i - 1] * 10;  // exact to 10^27
    return p;
  }();
  const int exponent = static_cast<int>(std::floor(std::log10(magnitude))) + 1;
  const int keep = std::min(precision, exponent + digits);
  if (keep < 1 || keep > 15) return false;
  const int scale = keep - exponent;  // within -14 .. 26 in the range above
  const long double y = scale >= 0 ? magnitude * kPowers[static_cast<std::size_t>(scale)]
                                   : magnitude / kPowers[static_cast<std::size_t>(-scale)];
  const long double whole = std::floor(y);
  const long double fraction = y - whole;
  const auto low = static_cast<long long>(kPowers[static_cast<std::size_t>(keep - 1)]);
  long long n = static_cast<long long>(whole);
  if (n < low || n >= low * 10 || std::fabs(fraction - 0.5L) < 0.002L || (n == low && fraction < 0.002L)) return false;
  if (fraction > 0.5L) ++n;
  d.exponent = exponent;
  if (n == low * 10) {
    d.digits[0] = '1';
    d.size = 1;
    d.exponent += 1;
    return true;
  }
  char text[24];
  const char* const end = std::to_chars(text, text + sizeof text, n).ptr;
  d.size = static_cast<std::size_t>(end - text);
  while (d.size > 0 && text[d.size - 1] == '0') --d.size;
  std::copy(text, text + d.size, d.digits);
  return true;
}

Decimal ToDecimal(double magnitude, int precision, int digits) {
  Decimal d;
  if (magnitude == 0.0) return d;
  if (ScaledDigits(magnitude, precision, digits, d)) return d;
  // 18 significant digits, correctly rounded (as "%.17e" prints them, without its cost).
  char text[40];
  const char* const end = std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, 17).ptr;
  char all[24];
  std::size_t count = 0;
  const char* p = text;
  for (; p != end && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9' && count < sizeof all) all[count++] = *p;
  int exp10 = 0;
  if (p != end) std::from_chars(p + 1 + (p[1] == '+'), end, exp10);
  d.exponent = exp10 + 1;

  const long keep_l = std::min<long>(precision, static_cast<long>(d.exponent) + digits);
  if (keep_l < 0) return Decimal{};
  const std::size_t keep = static_cast<std::size_t>(keep_l);
  // One place before the digits for a carry that adds a digit.
  char* const m = d.digits + 1;
  if (keep >= count) {
    std::copy(all, all + count, m);
    d.size = count;
  } else {
    std::copy(all, all + keep, m);
    d.size = keep;
    if (all[keep] >= '5') {
      // Round up, carrying through nines.
      std::size_t i = d.size;
      while (i > 0 && m[i - 1] == '9') {
        m[i - 1] = '0';
        --i;
      }
      if (i == 0) {
        d.digits[0] = '1';
        d.exponent += 1;
        d.size += 1;
        while (d.size > 0 && d.digits[d.size - 1] == '0') --d.size;
        if (d.size == 0) d.exponent = 0;
        return d;
      }
      m[i - 1] += 1;
    }
  }
  while (d.size > 0 && m[d.size - 1] == '0') --d.size;
  if (d.size == 0) d.exponent = 0;
  // The digits begin at the record's first place.
  std::copy(m, m + d.size, d.digits);
  return d;
}

}  // namespace

std::string FormatFixedFloat(double value, int precision, int digits, char separator) {
  precision = std::clamp(precision, 1, 18);
  digits = std::clamp(digits, 0, 18);
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";

  const Decimal d = ToDecimal(std::fabs(value), precision, digits);
  const std::string_view mantissa = d.Mantissa();
  // At most a sign, 18 digits before the separator and 18 after it, or a scientific form.
  char text[64];
  char* out = text;
  // A value that rounds to zero shows without a sign.
  if (std::signbit(value) && !mantissa.empty()) *out++ = '-';

  if (d.exponent > precision) {
    // The integer part does not fit the significant digits: scientific notation.
    *out++ = mantissa[0];
    if (mantissa.size() > 1) {
      *out++ = separator;
      out = std::copy(mantissa.begin() + 1, mantissa.end(), out);
    }
    *out++ = 'E';
    out = std::to_chars(out, text + sizeof text, d.exponent - 1).ptr;
    return std::string(text, out);
  }

  auto digit_at = [&mantissa](int pos) -> char {
    if (pos < 0 || static_cast<std::size_t>(pos) >= mantissa.size()) return '0';
    return mantissa[static_cast<std::size_t>(pos)];
  };
  if (d.exponent <= 0) {
    *out++ = '0';
  } else {
    for (int i = 0; i < d.exponent; ++i) *out++ = digit_at(i);
  }
  if (digits > 0) {
    *out++ = separator;
    for (int i = 0; i < digits; ++i) *out++ = digit_at(d.exponent + i);
  }
  return std::string(text, out);
}

std::string DisplayNumberText(double value, std::chars_format format, int precision, char separator) {
  char buf[128];
  const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, value, format, precision);
  if (r.ec != std::errc()) return FormatFixedFloat(value, 18, precision, separator);
  std::string text(buf, r.ptr);
  std::replace(text.begin(), text.end(), '.', separator);
  return text;
}

std::string FormatByQuantity(const ED_IZM& units, int type, double value) {
  return FormatByQuantity(units, type, value, kDisplayDecimalSeparator);
}

std::string FormatByQuantity(const ED_IZM& units, int type, double value, char separator) {
  int p = 0;
  int d = 0;
  switch (type) {
    case -1:
      p = 3;
      d = 0;
      break;
    case 0:
      p = units.LengthPrecision;
      d = units.LengthDigits;
      break;
    case 1:
      p = units.AnglePrecision;
      d = units.AngleDigits;
      break;
    case 2:
      p = units.VelocityPrecision;
      d = units.VelocityDigits;
      break;
    case 3:
      p = units.AccelerationPrecision;
      d = units.AccelerationDigits;
      break;
    case 4:
      p = units.MassPrecision;
      d = units.MassDigits;
      break;
    case 5:
      p = units.InertiaPrecision;
      d = units.InertiaDigits;
      break;
    case 6:
      p = units.ForcePrecision;
      d = units.ForceDigits;
      break;
    case 7:
      p = units.MomentPrecision;
      d = units.MomentDigits;
      break;
    case 8:
      p = units.TimePrecision;
      d = units.TimeDigits;
      break;
    case 9:
      p = 9;
      d = 3;
      break;
    case 10:
      p = 10;
      d = 4;
      break;
    case 11:
      p = 11;
      d = 4;
      break;
    case 12:
      p = 12;
      d = 4;
      break;
    case 13:
      p = 13;
      d = 5;
      break;
    case 14: {
      // Twice the length digits; the precision doubles when those no longer fit it.
      // Wide arithmetic so stored extremes cannot overflow.
      const long long dd = 2LL * units.LengthDigits;
      long long pp = units.LengthPrecision;
      if (dd > pp) pp *= 2;
      d = static_cast<int>(std::clamp<long long>(dd, -1000, 1000));
      p = static_cast<int>(std::clamp<long long>(pp, -1000, 1000));
      break;
    }
    default:
      break;
  }
  return FormatFixedFloat(value, p, d, separator);
}

#define VELT_UNIT_FAMILY_IMPL(Q, Field, Table, Slot)                                                          \
  const std::string& Q##UnitText(const ED_IZM& units) { return TextInSlot(Table, units.Field, Slot); }        \
  std::string Q##UnitName(const ED_IZM& units, int language) { return NameOf(Table, units.Field, language); } \
  double Q##UnitFactor(const ED_IZM& units) { return FactorOf(Table, units.Field); }
#define VELT_UNIT_LABEL_IMPL(Q, Field, Table, Slot) \
  std::string Q##UnitLabel(const ED_IZM& units, int language) { return LabelOf(Table, units.Field, Slot, language); }

VELT_UNIT_FAMILY_IMPL(Length, LengthUnit, kLength, SlotLength)
VELT_UNIT_FAMILY_IMPL(Angle, AngleUnit, kAngle, SlotAngle)
VELT_UNIT_FAMILY_IMPL(Mass, MassUnit, kMass, SlotMass)
VELT_UNIT_FAMILY_IMPL(Force, ForceUnit, kForce, SlotForce)
VELT_UNIT_FAMILY_IMPL(Moment, MomentUnit, kMoment, SlotMoment)
VELT_UNIT_FAMILY_IMPL(Inertia, InertiaUnit, kInertia, SlotInertia)
VELT_UNIT_FAMILY_IMPL(Velocity, VelocityUnit, kVelocity, SlotVelocity)
VELT_UNIT_FAMILY_IMPL(AngularVelocity, AngularVelocityUnit, kAngularVelocity, SlotAngularVelocity)
VELT_UNIT_FAMILY_IMPL(Acceleration, AccelerationUnit, kAcceleration, SlotAcceleration)
VELT_UNIT_FAMILY_IMPL(AngularAcceleration, AngularAccelerationUnit, kAngularAcceleration, SlotAngularAcceleration)
VELT_UNIT_FAMILY_IMPL(Time, TimeUnit, kTime, SlotTime)

VELT_UNIT_LABEL_IMPL(Length, LengthUnit, kLength, SlotLength)
VELT_UNIT_LABEL_IMPL(Angle, AngleUnit, kAngle, SlotAngle)
VELT_UNIT_LABEL_IMPL(Force, ForceUnit, kForce, SlotForce)
VELT_UNIT_LABEL_IMPL(Moment, MomentUnit, kMoment, SlotMoment)
VELT_UNIT_LABEL_IMPL(Velocity, VelocityUnit, kVelocity, SlotVelocity)
VELT_UNIT_LABEL_IMPL(AngularVelocity, AngularVelocityUnit, kAngularVelocity, SlotAngularVelocity)
VELT_UNIT_LABEL_IMPL(Acceleration, AccelerationUnit, kAcceleration, SlotAcceleration)
VELT_UNIT_LABEL_IMPL(AngularAcceleration, AngularAccelerationUnit, kAngularAcceleration, SlotAngularAcceleration)
VELT_UNIT_LABEL_IMPL(Time, TimeUnit, kTime, SlotTime)

#undef VELT_UNIT_FAMILY_IMPL
#undef VELT_UNIT_LABEL_IMPL

// ---- Power units ----------------------------------------------------------------------

int32_t GetPowerUnit(const ED_IZM_E& units) { return units.PowerUnit; }
int32_t GetSpecificPowerUnit(const ED_IZM_E& units) { return units.SpecificPowerForm; }
int32_t GetEfficiencyUnit(const ED_IZM_E& units) { return units.EfficiencyForm; }
void SetPowerUnit(ED_IZM_E& units, int32_t index) { units.PowerUnit = index; }
void SetSpecificPowerUnit(ED_IZM_E& units, int32_t form) { units.SpecificPowerForm = form; }
void SetEfficiencyUnit(ED_IZM_E& units, int32_t form) { units.EfficiencyForm = form; }

const std::string& PowerUnitText(const ED_IZM_E& units) { return TextInSlot(kPower, units.PowerUnit, SlotPower); }

const std::string& EfficiencyUnitText(const ED_IZM_E& units) {
  return TextInSlot(kEfficiency, units.EfficiencyForm, SlotEfficiency);
}

const std::string& SpecificPowerUnitText(const ED_IZM_E& units) {
  // Built from the power unit's table text, not its slot, so the power text stays as it was.
  std::string& slot = UnitTextSlots[SlotSpecificPower];
  const UnitEntry* power = Lookup(kPower, units.PowerUnit);
  if (!power) return slot;
  if (units.SpecificPowerForm == 0)
    slot = std::string(power->text) + "/кг";
  else if (units.SpecificPowerForm == 1)
    slot = "кг/" + std::string(power->text);
  return slot;
}

std::string PowerUnitName(const ED_IZM_E& units, int language) { return NameOf(kPower, units.PowerUnit, language); }

std::string SpecificPowerUnitName(const ED_IZM_E& units, int language) {
  const UnitEntry* power = Lookup(kPower, units.PowerUnit);
  if (!power) return {};
  const std::string power_name = LangText(language, power->name_id);
  const std::string kilogram = LangText(language, kKilogramNameId);
  if (units.SpecificPowerForm == 0) return power_name + "/" + kilogram;
  if (units.SpecificPowerForm == 1) return kilogram + "/" + power_name;
  return {};
}

double PowerUnitFactor(const ED_IZM_E& units) { return FactorOf(kPower, units.PowerUnit); }

double EfficiencyUnitFactor(const ED_IZM_E& units) { return FactorOf(kEfficiency, units.EfficiencyForm); }

std::string FormatByPowerQuantity(const ED_IZM_E& units, int t, double value) {
  return FormatByPowerQuantity(units, t, value, kDisplayDecimalSeparator);
}

std::string FormatByPowerQuantity(const ED_IZM_E& units, int t, double value, char separator) {
  int p = 0;
  int d = 0;
  if (t == -1) {
    p = 3;
    d = 0;
  } else if (t >= 0 && t < 10) {
    p = units.Precision[t];
    d = units.Digits[t];
  }
  return FormatFixedFloat(value, p, d, separator);
}

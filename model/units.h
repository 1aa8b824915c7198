#pragma once
// Units of measurement. Values are stored in SI units (metre, radian, kilogram, newton,
// second, watt) and shown in the unit the user picks per quantity: shown = stored x factor,
// stored = typed / factor. `ED_IZM` lies inside every model record (and so in the model
// file); `ED_IZM_E` is the power-units record each open model keeps beside its record and
// saves as "%s.eie". Both structs'
// bytes are their file layouts.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

#pragma pack(push, 4)

// Units of one model: the unit index of eleven quantities and the significant digits and
// digits after the point of nine displayed quantities.
struct ED_IZM {
  int32_t LengthUnit = 0;               // 0 mm, 1 cm, 2 m
  int32_t AngleUnit = 0;                // 0 degree, 1 gon, 2 radian
  int32_t MassUnit = 0;                 // 0 g, 1 kg, 2 t
  int32_t ForceUnit = 0;                // 0 dyne, 1 kgf, 2 N
  int32_t InertiaUnit = 0;              // 0 g·cm², 1 kg·cm², 2 kg·m²
  int32_t MomentUnit = 0;               // 0 dyne·mm, 1 kgf·cm, 2 N·m
  int32_t VelocityUnit = 0;             // 0 mm/s, 1 cm/s, 2 m/s
  int32_t AngularVelocityUnit = 0;      // 0 deg/s, 1 gon/s, 2 rad/s
  int32_t AccelerationUnit = 0;         // 0 mm/s², 1 cm/s², 2 m/s²
  int32_t AngularAccelerationUnit = 0;  // 0 deg/s², 1 gon/s², 2 rad/s²
  int32_t TimeUnit = 1;                 // 0 ms, 1 s, 2 min, 3 hour, 4 day
  // Significant digits shown.
  int32_t LengthPrecision = 8;
  int32_t AnglePrecision = 8;
  int32_t MassPrecision = 8;
  int32_t InertiaPrecision = 8;
  int32_t ForcePrecision = 8;
  int32_t MomentPrecision = 8;
  int32_t VelocityPrecision = 8;
  int32_t AccelerationPrecision = 8;
  // Digits shown after the decimal separator.
  int32_t LengthDigits = 3;
  int32_t AngleDigits = 2;
  int32_t MassDigits = 2;
  int32_t InertiaDigits = 4;
  int32_t ForceDigits = 2;
  int32_t MomentDigits = 2;
  int32_t VelocityDigits = 4;
  int32_t AccelerationDigits = 4;
  int32_t TimePrecision = 8;
  int32_t TimeDigits = 4;
};

// Units of energy characteristics of a model: power unit, specific-power and efficiency
// forms, and the digits of the power quantities t = 0 energy, 1 power, 2 specific power,
// 3 efficiency (4-9 are carried for the file but shown nowhere).
struct ED_IZM_E {
  int32_t Reserved0 = 0;
  int32_t PowerUnit = 0;          // 0 W, 1 kW, 2 MW, 3 kgf·m/s, 4 erg/s, 5 metric hp, 6 English hp
  int32_t SpecificPowerForm = 0;  // 0 power per kilogram, 1 kilograms per power
  int32_t EfficiencyForm = 0;     // 0 percent, 1 fraction
  int32_t Reserved1[6] = {0, 0, 0, 0, 0, 0};
  int32_t Precision[10] = {8, 8, 8, 3, 8, 8, 8, 0, 0, 0};  // significant digits per t
  int32_t Digits[10] = {3, 3, 3, 0, 3, 3, 3, 0, 0, 0};     // digits after the point per t
};

#pragma pack(pop)

static_assert(sizeof(ED_IZM) == 116);
static_assert(offsetof(ED_IZM, LengthUnit) == 0);
static_assert(offsetof(ED_IZM, AngleUnit) == 4);
static_assert(offsetof(ED_IZM, MassUnit) == 8);
static_assert(offsetof(ED_IZM, ForceUnit) == 12);
static_assert(offsetof(ED_IZM, InertiaUnit) == 16);
static_assert(offsetof(ED_IZM, MomentUnit) == 20);
static_assert(offsetof(ED_IZM, VelocityUnit) == 24);
static_assert(offsetof(ED_IZM, AngularVelocityUnit) == 28);
static_assert(offsetof(ED_IZM, AccelerationUnit) == 32);
static_assert(offsetof(ED_IZM, AngularAccelerationUnit) == 36);
static_assert(offsetof(ED_IZM, TimeUnit) == 40);
static_assert(offsetof(ED_IZM, LengthPrecision) == 44);
static_assert(offsetof(ED_IZM, AnglePrecision) == 48);
static_assert(offsetof(ED_IZM, MassPrecision) == 52);
static_assert(offsetof(ED_IZM, InertiaPrecision) == 56);
static_assert(offsetof(ED_IZM, ForcePrecision) == 60);
static_assert(offsetof(ED_IZM, MomentPrecision) == 64);
static_assert(offsetof(ED_IZM, VelocityPrecision) == 68);
static_assert(offsetof(ED_IZM, AccelerationPrecision) == 72);
static_assert(offsetof(ED_IZM, LengthDigits) == 76);
static_assert(offsetof(ED_IZM, AngleDigits) == 80);
static_assert(offsetof(ED_IZM, MassDigits) == 84);
static_assert(offsetof(ED_IZM, InertiaDigits) == 88);
static_assert(offsetof(ED_IZM, ForceDigits) == 92);
static_assert(offsetof(ED_IZM, MomentDigits) == 96);
static_assert(offsetof(ED_IZM, VelocityDigits) == 100);
static_assert(offsetof(ED_IZM, AccelerationDigits) == 104);
static_assert(offsetof(ED_IZM, TimePrecision) == 108);
static_assert(offsetof(ED_IZM, TimeDigits) == 112);
static_assert(std::is_trivially_copyable_v<ED_IZM>);

static_assert(sizeof(ED_IZM_E) == 120);
static_assert(offsetof(ED_IZM_E, Reserved0) == 0);
static_assert(offsetof(ED_IZM_E, PowerUnit) == 4);
static_assert(offsetof(ED_IZM_E, SpecificPowerForm) == 8);
static_assert(offsetof(ED_IZM_E, EfficiencyForm) == 12);
static_assert(offsetof(ED_IZM_E, Reserved1) == 16);
static_assert(offsetof(ED_IZM_E, Precision) == 40);
static_assert(offsetof(ED_IZM_E, Digits) == 80);
static_assert(std::is_trivially_copyable_v<ED_IZM_E>);

// ---- Number display -------------------------------------------------------------------

// Decimal separator of the numbers shown in windows: the point, whatever the desktop's
// locale, as in the files. The routines below that take a separator show the one they are
// given.
inline constexpr char kDisplayDecimalSeparator = '.';

// Fixed-point text of a value: a minus sign for negative values, at least one digit before
// the separator and exactly `digits` after it, rounded to at most `precision` significant
// digits; scientific notation ("1.23E5") when the integer part needs more than `precision`
// digits. Precision is taken within 1..18 and digits within 0..18, so any stored counts
// (zero, negative, huge) give a bounded text.
std::string FormatFixedFloat(double value, int precision, int digits, char separator);

// Text of a value as std::to_chars writes it with `format` and `precision` (the printf
// texts of %.*f, %.*e and %.*g, written in the C locale whatever the process locale), its
// point given as `separator`. A fixed text too long for the routine's buffer (a magnitude
// of about 1e120 and more) is written as FormatFixedFloat writes it with 18 significant
// digits and `precision` decimals, in scientific notation.
std::string DisplayNumberText(double value, std::chars_format format, int precision,
                              char separator = kDisplayDecimalSeparator);

// Text of an already converted value with the digits the units record keeps for quantity
// `type`: -1 (3, 0); 0 length, 1 angle, 2 velocity, 3 acceleration, 4 mass, 5 moment of
// inertia, 6 force, 7 moment, 8 time; 9-13 fixed pairs (9,3) (10,4) (11,4) (12,4) (13,5);
// 14 doubled length digits; any other type (0, 0). No unit factor is applied. Without a
// separator the display separator is used.
std::string FormatByQuantity(const ED_IZM& units, int type, double value);
std::string FormatByQuantity(const ED_IZM& units, int type, double value, char separator);

// ---- Unit texts, names and factors ----------------------------------------------------

// Slots of the short unit texts, one per quantity: a unit-text routine copies its text into
// its own slot and returns that slot, so a call never changes another quantity's text.
enum UnitSlot : int {
  SlotLength = 0,
  SlotAngle,
  SlotMass,
  SlotForce,
  SlotInertia,
  SlotMoment,
  SlotVelocity,
  SlotAngularVelocity,
  SlotAcceleration,
  SlotAngularAcceleration,
  SlotTime,
  SlotPower,
  SlotEfficiency,
  SlotSpecificPower,
  UnitSlotCount
};

// UTF-8 short unit texts; empty at program start.
extern std::string UnitTextSlots[UnitSlotCount];

// Per quantity (its index is the field of ED_IZM, read and set as it is): the short text
// (fixed, the same in both languages; an index outside the table leaves the slot as it was),
// the name in `language` (empty for an index outside the table) and the display factor (1 for
// an index outside the table). The quantities of the windows' composed texts also have a
// label, the text a window puts into them (the short text in Russian, the name in English).
#define VELT_UNIT_FAMILY(Q)                                   \
  const std::string& Q##UnitText(const ED_IZM& units);        \
  std::string Q##UnitName(const ED_IZM& units, int language); \
  double Q##UnitFactor(const ED_IZM& units);
#define VELT_UNIT_LABEL(Q) std::string Q##UnitLabel(const ED_IZM& units, int language);

VELT_UNIT_FAMILY(Length)
VELT_UNIT_FAMILY(Angle)
VELT_UNIT_FAMILY(Mass)
VELT_UNIT_FAMILY(Force)
VELT_UNIT_FAMILY(Moment)
VELT_UNIT_FAMILY(Inertia)
VELT_UNIT_FAMILY(Velocity)
VELT_UNIT_FAMILY(AngularVelocity)
VELT_UNIT_FAMILY(Acceleration)
VELT_UNIT_FAMILY(AngularAcceleration)
VELT_UNIT_FAMILY(Time)

VELT_UNIT_LABEL(Length)
VELT_UNIT_LABEL(Angle)
VELT_UNIT_LABEL(Force)
VELT_UNIT_LABEL(Moment)
VELT_UNIT_LABEL(Velocity)
VELT_UNIT_LABEL(AngularVelocity)
VELT_UNIT_LABEL(Acceleration)
VELT_UNIT_LABEL(AngularAcceleration)
VELT_UNIT_LABEL(Time)

#undef VELT_UNIT_FAMILY
#undef VELT_UNIT_LABEL

// ---- Power units ----------------------------------------------------------------------

int32_t GetPowerUnit(const ED_IZM_E& units);
int32_t GetSpecificPowerUnit(const ED_IZM_E& units);
int32_t GetEfficiencyUnit(const ED_IZM_E& units);
void SetPowerUnit(ED_IZM_E& units, int32_t index);
void SetSpecificPowerUnit(ED_IZM_E& units, int32_t form);
void SetEfficiencyUnit(ED_IZM_E& units, int32_t form);

// Short texts in their own slots; an index or form outside its table leaves the slot as it
// was. The specific-power text is "<power>/кг" (form 0) or "кг/<power>" (form 1).
const std::string& PowerUnitText(const ED_IZM_E& units);
const std::string& EfficiencyUnitText(const ED_IZM_E& units);
const std::string& SpecificPowerUnitText(const ED_IZM_E& units);

// Names in `language`; empty for an index or form outside its table.
std::string PowerUnitName(const ED_IZM_E& units, int language);
std::string SpecificPowerUnitName(const ED_IZM_E& units, int language);

// Display factors; 1 for an index or form outside its table.
double PowerUnitFactor(const ED_IZM_E& units);
double EfficiencyUnitFactor(const ED_IZM_E& units);

// Text of an already converted power quantity t (0 energy, 1 power, 2 specific power,
// 3 efficiency, 4-9 carried) with its digits; t = -1 uses (3, 0), any other t (0, 0).
// Without a separator the display separator is used.
std::string FormatByPowerQuantity(const ED_IZM_E& units, int t, double value);
std::string FormatByPowerQuantity(const ED_IZM_E& units, int t, double value, char separator);

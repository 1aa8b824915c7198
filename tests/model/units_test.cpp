// Units of measurement and power units: record layouts and defaults, unit texts, names
// and factors, and the fixed-point display of values.
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <limits>
#include <string>
#include <vector>

#include "model/cp1251.h"
#include "model/pi.h"
#include "model/units.h"
#include "tests/support/record_bytes.h"
#include "tests/support/temp_folder.h"
#include "texts/lang_text.h"

namespace fs = std::filesystem;

namespace {

// ---- Layouts -------------------------------------------------------------------------

struct FieldLayout {
  // Holds one field's place twice: as the compiler laid it out and as the file format needs it.
  // The names are there for the failure text.
  const char* record;
  const char* field;
  std::size_t actual_offset;
  std::size_t actual_size;
  std::size_t offset;
  std::size_t size;
};

// Turns a record and field name into one table row. The sizeof of a member needs no object, and
// the last two arguments are the expected offset and size, typed by hand so that they do not
// follow a change in the struct.
#define FIELD(R, F, OFF, SZ) \
  { #R, #F, offsetof(R, F), sizeof(R::F), OFF, SZ }

// The rows cover both records without a gap: 29 fields of four bytes make 116, and in the second
// record 16 + 24 + 40 + 40 make 120. Inserting, removing or reordering a field therefore fails
// here before it can misread a stored file.
const FieldLayout kLayouts[] = {
    FIELD(ED_IZM, LengthUnit, 0, 4),
    FIELD(ED_IZM, AngleUnit, 4, 4),
    FIELD(ED_IZM, MassUnit, 8, 4),
    FIELD(ED_IZM, ForceUnit, 12, 4),
    FIELD(ED_IZM, InertiaUnit, 16, 4),
    FIELD(ED_IZM, MomentUnit, 20, 4),
    FIELD(ED_IZM, VelocityUnit, 24, 4),
    FIELD(ED_IZM, AngularVelocityUnit, 28, 4),
    FIELD(ED_IZM, AccelerationUnit, 32, 4),
    FIELD(ED_IZM, AngularAccelerationUnit, 36, 4),
    FIELD(ED_IZM, TimeUnit, 40, 4),
    FIELD(ED_IZM, LengthPrecision, 44, 4),
    FIELD(ED_IZM, AnglePrecision, 48, 4),
    FIELD(ED_IZM, MassPrecision, 52, 4),
    FIELD(ED_IZM, InertiaPrecision, 56, 4),
    FIELD(ED_IZM, ForcePrecision, 60, 4),
    FIELD(ED_IZM, MomentPrecision, 64, 4),
    FIELD(ED_IZM, VelocityPrecision, 68, 4),
    FIELD(ED_IZM, AccelerationPrecision, 72, 4),
    FIELD(ED_IZM, LengthDigits, 76, 4),
    FIELD(ED_IZM, AngleDigits, 80, 4),
    FIELD(ED_IZM, MassDigits, 84, 4),
    FIELD(ED_IZM, InertiaDigits, 88, 4),
    FIELD(ED_IZM, ForceDigits, 92, 4),
    FIELD(ED_IZM, MomentDigits, 96, 4),
    FIELD(ED_IZM, VelocityDigits, 100, 4),
    FIELD(ED_IZM, AccelerationDigits, 104, 4),
    FIELD(ED_IZM, TimePrecision, 108, 4),
    FIELD(ED_IZM, TimeDigits, 112, 4),
    FIELD(ED_IZM_E, Reserved0, 0, 4),
    FIELD(ED_IZM_E, PowerUnit, 4, 4),
    FIELD(ED_IZM_E, SpecificPowerForm, 8, 4),
    FIELD(ED_IZM_E, EfficiencyForm, 12, 4),
    FIELD(ED_IZM_E, Reserved1, 16, 24),
    FIELD(ED_IZM_E, Precision, 40, 40),
    FIELD(ED_IZM_E, Digits, 80, 40),
};

#undef FIELD

TEST(UnitsLayout, EveryFieldLiesAtItsFileOffset) {
  EXPECT_EQ(sizeof(ED_IZM), 116u);
  EXPECT_EQ(sizeof(ED_IZM_E), 120u);
  for (const auto& f : kLayouts) {
    EXPECT_EQ(f.actual_offset, f.offset) << f.record << "." << f.field;
    EXPECT_EQ(f.actual_size, f.size) << f.record << "." << f.field;
  }
}

// Writes the low byte first whatever the machine's own order, so 1000 becomes E8 03 00 00. The
// unsigned copy makes the shifts well defined for negative values, and at() throws if the offset
// runs past the buffer.
void PutI32(std::vector<uint8_t>& bytes, std::size_t offset, int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) bytes.at(offset + i) = static_cast<uint8_t>(u >> (8 * i));
}

using velt_test::BytesOf;

TEST(UnitsLayout, NewUnitsRecordHoldsTheDefaults) {
  // Built from the record table: eleven unit indices (time 1), then the digit pairs.
  std::vector<uint8_t> golden(116, 0);
  // Offset 40 is the time unit. Index 1 is the second, so a new record shows times in seconds
  // while the other units start at index 0.
  PutI32(golden, 40, 1);
  for (std::size_t off = 44; off <= 72; off += 4) PutI32(golden, off, 8);
  // The order is length, angle, mass, inertia, force, moment, velocity, acceleration. Inertia
  // comes before force here, although the unit indices have force first, so the 4 in fourth place
  // belongs to inertia.
  const int32_t after_point[] = {3, 2, 2, 4, 2, 2, 4, 4};  // offsets 76..104
  for (std::size_t i = 0; i < 8; ++i) PutI32(golden, 76 + 4 * i, after_point[i]);
  PutI32(golden, 108, 8);
  PutI32(golden, 112, 4);
  // A comparison of whole records as bytes also notices a field that was left without a default.
  EXPECT_EQ(BytesOf(ED_IZM{}), golden);
}

TEST(UnitsLayout, NewPowerUnitsRecordHoldsTheDefaults) {
  std::vector<uint8_t> golden(120, 0);
  // Ten pairs, the significant digits at offset 40 and the places at offset 80. Entry 3 has no
  // places and is the one used for the efficiency in ShownPowerValues. The last three entries stay
  // 0.
  const int32_t significant[10] = {8, 8, 8, 3, 8, 8, 8, 0, 0, 0};
  const int32_t after_point[10] = {3, 3, 3, 0, 3, 3, 3, 0, 0, 0};
  for (std::size_t t = 0; t < 10; ++t) {
    PutI32(golden, 40 + 4 * t, significant[t]);
    PutI32(golden, 80 + 4 * t, after_point[t]);
  }
  EXPECT_EQ(BytesOf(ED_IZM_E{}), golden);
}

// Writes the object's raw bytes and reads them into a second object, so R has to be a plain record
// without pointers or constructors that matter. The inner scope closes the output before the size
// is taken and the file is opened again.
template <class R>
R WriteAndReadBack(const R& r, const fs::path& file) {
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(&r), sizeof(R));
  }
  EXPECT_EQ(fs::file_size(file), sizeof(R));
  R back;
  // The fill with 0xAB makes a byte that was not read differ from a plausible zero.
  std::memset(static_cast<void*>(&back), 0xAB, sizeof(R));
  std::ifstream in(file, std::ios::binary);
  in.read(reinterpret_cast<char*>(&back), sizeof(R));
  EXPECT_EQ(in.gcount(), static_cast<std::streamsize>(sizeof(R)));
  return back;
}

TEST(UnitsLayout, RecordsWithDistinctFieldsSurviveAFile) {
  const velt_test::TempFolder folder("velt_units");
  const fs::path& dir = folder.path();

  // Every i32 field gets its own value; the bytes written are read back unchanged, and
  // field k lies at offset 4k.
  ED_IZM u;
  int32_t words[29];
  // Gives 29 different values of both signs: word 0 is -4000, word 1 is 1007, word 19 is 1133 and
  // word 28 is 1196. Two swapped fields cannot look alike, and negative values have to survive
  // too.
  for (int k = 0; k < 29; ++k) words[k] = 1000 + 7 * k - (k % 3 == 0 ? 5000 : 0);
  std::memcpy(&u, words, sizeof u);
  // Ties names to positions: TimeDigits at offset 112 is word 28, LengthDigits at offset 76 is
  // word 19.
  EXPECT_EQ(u.TimeDigits, words[28]);
  EXPECT_EQ(u.LengthDigits, words[19]);
  const ED_IZM u_back = WriteAndReadBack(u, dir / "m.vlt-units");
  EXPECT_EQ(BytesOf(u_back), BytesOf(u));

  ED_IZM_E e;
  e.Reserved0 = -1;
  e.PowerUnit = 6;
  e.SpecificPowerForm = 1;
  e.EfficiencyForm = 1;
  for (int i = 0; i < 6; ++i) e.Reserved1[i] = 100 + i;
  for (int t = 0; t < 10; ++t) {
    e.Precision[t] = 200 + t;
    e.Digits[t] = -300 - t;
  }
  const ED_IZM_E e_back = WriteAndReadBack(e, dir / "m.eie");
  EXPECT_EQ(BytesOf(e_back), BytesOf(e));
  // Digits[9] was set to -300 - 9, so the last four bytes of the record came back as well.
  EXPECT_EQ(e_back.Digits[9], -309);
}

// ---- Unit tables ---------------------------------------------------------------------

// The interface language the names are asked in.
class UnitsTest : public ::testing::Test {
 protected:
  // 0 asks for Russian names and 1 for English. The framework builds a new fixture for each test,
  // so a language set in one does not carry over.
  int language = 0;
};

// Gathers the functions and the index field of one quantity, so a loop can run the same checks on
// different quantities. The text function returns a reference to a shared string that a later call
// may change, while the name comes back as a value of its own.
struct Family {
  const char* name;
  UnitSlot slot;
  const std::string& (*text)(const ED_IZM&);
  std::string (*unit_name)(const ED_IZM&, int);
  double (*factor)(const ED_IZM&);
  int32_t ED_IZM::*field;
};

// Pastes the quantity's name into the identifiers: Length gives LengthUnitText, LengthUnitName,
// LengthUnitFactor and the field LengthUnit. A quantity whose functions do not follow this naming
// cannot use the macro.
#define FAMILY(Q, SLOT) \
  Family { #Q, SLOT, Q##UnitText, Q##UnitName, Q##UnitFactor, &ED_IZM::Q##Unit }

const Family kFamilies[] = {
    FAMILY(Length, SlotLength),
    FAMILY(Angle, SlotAngle),
    FAMILY(Mass, SlotMass),
    FAMILY(Force, SlotForce),
    FAMILY(Inertia, SlotInertia),
    FAMILY(Moment, SlotMoment),
    FAMILY(Velocity, SlotVelocity),
    FAMILY(AngularVelocity, SlotAngularVelocity),
    FAMILY(Acceleration, SlotAcceleration),
    FAMILY(AngularAcceleration, SlotAngularAcceleration),
    FAMILY(Time, SlotTime),
};

#undef FAMILY

// Positions in kFamilies, used by the rows below. The two lists must keep the same order, or a row
// would be checked against another quantity's functions.
enum { kLength, kAngle, kMass, kForce, kInertia, kMoment, kVelocity, kAngVel, kAccel, kAngAccel, kTime };

struct UnitRow {
  int family;
  int32_t index;
  // The literals are split after a byte escape where the next character could be a hex digit:
  // "\xEC" followed by "2" in one literal would be read as a single, longer escape.
  std::string text_cp1251;  // exact short text, Windows-1251 bytes
  const char* english_name;
  // Multiplies a stored SI value to give the shown one: 0.125 m times 1000 is 125 mm. An entered
  // value is divided by it.
  double factor;
};

// The short texts in Windows-1251: Cyrillic letters as bytes, Latin letters (p, c, H) as
// themselves, the bullet as 0x95.
const UnitRow kUnitRows[] = {
    {kLength, 0, "\xEC\xEC", "mm", 1000},
    {kLength, 1, "\xF1\xEC", "cm", 100},
    {kLength, 2, "\xEC ", "m", 1},
    {kAngle, 0,
     "\xE3"
     "p"
     "\xE0\xE4 ",
     "deg.", 57.29577951308232},
    {kAngle, 1,
     "\xE3"
     "p"
     "\xE4 ",
     "gon", 63.66197723675813},
    {kAngle, 2,
     "p"
     "\xE0\xE4 ",
     "rad", 1},
    {kMass, 0, "\xE3 ", "gr", 1000},
    {kMass, 1, "\xEA\xE3", "kg", 1},
    {kMass, 2, "\xF2 ", "t", 0.001},
    {kForce, 0, "\xE4\xE8\xED   ", "din", 100000},
    {kForce, 1, "\xEA\xE3    ", "kgf", 0.10197162129779283},
    {kForce, 2, "H     ", "N  ", 1},
    {kInertia, 0,
     "\xE3\x95\xF1\xEC"
     "2",
     "gr\u2022cm\u00B2", 10000000},
    {kInertia, 1,
     "\xEA\xE3\x95\xF1\xEC"
     "2",
     "kg\u2022cm\u00B2", 10000},
    {kInertia, 2,
     "\xEA\xE3\x95\xEC"
     "2",
     "kg\u2022m\u00B2 ", 1},
    {kMoment, 0, "\xE4\xE8\xED\x95\xEC\xEC", "din\u2022mm", 100000000},
    {kMoment, 1,
     "\xEA\xE3\x95"
     "c"
     "\xEC ",
     "kg\u2022cm ", 10.197162129779283},
    {kMoment, 2, "\xCD\x95\xEC   ", "N\u2022m   ", 1},
    {kVelocity, 0, "\xEC\xEC/c", "mm/c", 1000},
    {kVelocity, 1, "\xF1\xEC/c", "cm/c", 100},
    {kVelocity, 2, "\xEC/c ", "m/c", 1},
    {kAngVel, 0,
     "\xE3"
     "p"
     "\xE0\xE4/c",
     "deg/c", 57.29577951308232},
    {kAngVel, 1,
     "\xE3"
     "p"
     "\xE4/c ",
     "gon/c", 63.66197723675813},
    {kAngVel, 2,
     "p"
     "\xE0\xE4/c ",
     "rad/c", 1},
    {kAccel, 0, "\xEC\xEC/c2", "mm/c\u00B2", 1000},
    {kAccel, 1, "\xF1\xEC/c2", "cm/c\u00B2", 100},
    {kAccel, 2, "\xEC/c2", "m/c\u00B2", 1},
    {kAngAccel, 0,
     "\xE3"
     "p"
     "\xE0\xE4/c2",
     "deg/c\u00B2", 57.29577951308232},
    {kAngAccel, 1,
     "\xE3"
     "p"
     "\xE4/c2 ",
     "gon/c\u00B2", 63.66197723675813},
    {kAngAccel, 2,
     "p"
     "\xE0\xE4/c2 ",
     "rad/c\u00B2", 1},
    {kTime, 0,
     "\xEC"
     "c   ",
     "ms  ", 1000},
    {kTime, 1, "c    ", "s   ", 1},
    {kTime, 2, "\xEC\xE8\xED  ", "min ", 0.016666666666666666},
    {kTime, 3, "\xF7\xE0\xF1  ", "hour", 0.0002777777777777778},
    {kTime, 4, "\xF1\xF3\xF2\xEA\xE8", "day ", 1.1574074074074073e-05},
};

TEST_F(UnitsTest, EveryUnitGivesItsTextNameAndFactor) {
  language = 1;
  for (const auto& row : kUnitRows) {
    const Family& f = kFamilies[row.family];
    ED_IZM u;
    u.*f.field = row.index;
    SCOPED_TRACE(std::string(f.name) + " unit " + std::to_string(row.index));
    // The text is UTF-8 in memory and is compared after conversion, so padding blanks and the mix
    // of Latin and Cyrillic letters must match byte for byte.
    EXPECT_EQ(Utf8ToCp1251(f.text(u)), row.text_cp1251);
    EXPECT_EQ(f.unit_name(u, language), row.english_name);
    // An exact comparison: a factor that differs in its last bit from the table already fails. How
    // the factors follow from the definitions is checked separately in
    // FactorsAreTheExactConversions.
    EXPECT_EQ(f.factor(u), row.factor);
  }
}

TEST_F(UnitsTest, NamesFollowTheInterfaceLanguage) {
  language = 0;
  ED_IZM u;
  u.LengthUnit = 0;
  u.ForceUnit = 2;
  u.TimeUnit = 4;
  u.MassUnit = 1;
  EXPECT_EQ(LengthUnitName(u, language), "мм");
  // Trailing blanks belong to the name and are kept. JoinWords is the place that removes them when
  // a status text is built.
  EXPECT_EQ(ForceUnitName(u, language), "Н  ");
  EXPECT_EQ(TimeUnitName(u, language), "сутки");
  EXPECT_EQ(MassUnitName(u, language), "кг");
  language = 1;
  EXPECT_EQ(LengthUnitName(u, language), "mm");
  EXPECT_EQ(TimeUnitName(u, language), "day ");
}

TEST_F(UnitsTest, FactorsAreTheExactConversions) {
  ED_IZM u;
  // Newtons in one kilogram-force. The moment in kilogram-force centimetres takes 100 centimetres
  // per metre as well: 100 / 9.80665 is about 10.197.
  const double kgf = 9.80665;
  struct Case {
    double (*factor)(const ED_IZM&);
    int32_t ED_IZM::*field;
    int32_t index;
    double expected;
  };
  const Case cases[] = {
      {AngleUnitFactor, &ED_IZM::AngleUnit, 0, 180.0 / kPi},
      {AngleUnitFactor, &ED_IZM::AngleUnit, 1, 200.0 / kPi},
      {AngularVelocityUnitFactor, &ED_IZM::AngularVelocityUnit, 0, 180.0 / kPi},
      {AngularAccelerationUnitFactor, &ED_IZM::AngularAccelerationUnit, 1, 200.0 / kPi},
      {ForceUnitFactor, &ED_IZM::ForceUnit, 1, 1.0 / kgf},
      {MomentUnitFactor, &ED_IZM::MomentUnit, 1, 100.0 / kgf},
      {TimeUnitFactor, &ED_IZM::TimeUnit, 2, 1.0 / 60},
      {TimeUnitFactor, &ED_IZM::TimeUnit, 3, 1.0 / 3600},
      {TimeUnitFactor, &ED_IZM::TimeUnit, 4, 1.0 / 86400},
  };
  for (const auto& c : cases) {
    u.*c.field = c.index;
    // The comparison allows a few units in the last place, since the division here may round
    // differently from a factor written as a constant.
    EXPECT_DOUBLE_EQ(c.factor(u), c.expected);
  }
}

TEST_F(UnitsTest, IndexOutsideATableGivesEmptyNameFactorOneAndKeepsTheText) {
  language = 1;
  for (const auto& f : kFamilies) {
    SCOPED_TRACE(f.name);
    ED_IZM u;
    u.*f.field = 1;
    // A copy, not a reference: the function returns its shared string, and a reference would
    // change along with it and hide a difference.
    const std::string before = f.text(u);
    // 5 is one past the longest table, that of time with indices 0 to 4, so it lies outside the
    // shorter ones too. The smallest integer guards against a check that negates or offsets the
    // index.
    for (int32_t bad : {-1, 5, 1000000, std::numeric_limits<int32_t>::min()}) {
      u.*f.field = bad;
      EXPECT_EQ(f.unit_name(u, language), "");
      EXPECT_EQ(f.factor(u), 1.0);
      EXPECT_EQ(f.text(u), before);
    }
  }
  ED_IZM u;
  // The tables differ in length: 3 is already outside for angles and lengths, while for time it is
  // the hour.
  u.AngleUnit = 3;
  EXPECT_EQ(AngleUnitName(u, language), "");
  u.LengthUnit = 3;
  EXPECT_EQ(LengthUnitName(u, language), "");
  u.TimeUnit = 5;
  EXPECT_EQ(TimeUnitFactor(u), 1.0);
}

TEST_F(UnitsTest, EachQuantityKeepsItsOwnTextSlot) {
  ED_IZM u;
  ED_IZM_E e;
  // Put every unit on index 0 and take all texts, then switch one quantity at a time:
  // only its own slot may change.
  const std::string& moment = MomentUnitText(u);
  // The reference from the moment text must stay unchanged while the force text is taken with
  // another unit. A buffer shared by the quantities would fail here.
  const std::string moment_copy = moment;
  u.ForceUnit = 1;
  (void)ForceUnitText(u);
  EXPECT_EQ(moment, moment_copy);

  auto snapshot = [] { return std::vector<std::string>(UnitTextSlots, UnitTextSlots + UnitSlotCount); };
  // Fills the slots before the first snapshot, so a later difference comes from the call under
  // test and not from a slot that was still unset.
  for (const auto& f : kFamilies) (void)f.text(u);
  (void)PowerUnitText(e);
  (void)EfficiencyUnitText(e);
  (void)SpecificPowerUnitText(e);
  for (const auto& f : kFamilies) {
    const auto before = snapshot();
    ED_IZM v;
    // Index 2 differs from the units used just above, which are 1 for force and time and 0 for the
    // others. The quantity's own slot therefore has to change.
    v.*f.field = 2;
    const std::string& text = f.text(v);
    // Compares addresses: the function must return the slot itself, not an equal string held
    // elsewhere.
    EXPECT_EQ(&text, &UnitTextSlots[f.slot]) << f.name;
    const auto after = snapshot();
    for (int s = 0; s < UnitSlotCount; ++s) {
      if (s == f.slot) {
        EXPECT_NE(after[s], before[s]) << f.name;
      } else {
        EXPECT_EQ(after[s], before[s]) << f.name << " changed slot " << s;
      }
    }
  }
  // The specific-power text is built from the power unit, not through its slot.
  const auto before = snapshot();
  ED_IZM_E e2;
  // The power slot still holds the text of unit 0. If the specific-power text were made by calling
  // PowerUnitText, that slot would change to unit 2 and the loop below would report it.
  e2.PowerUnit = 2;
  e2.SpecificPowerForm = 1;
  (void)SpecificPowerUnitText(e2);
  const auto after = snapshot();
  for (int s = 0; s < UnitSlotCount; ++s)
    if (s != SlotSpecificPower) {
      EXPECT_EQ(after[s], before[s]) << "slot " << s;
    }
}

// ---- Fixed-point display -------------------------------------------------------------

struct FixedCase {
  double value;
  // Significant digits to keep. If the integer part needs more than this, the value is written
  // with an exponent instead.
  int precision;
  // Places after the point. They are filled with zeros when the significant digits run out first.
  int digits;
  char separator;
  const char* expected;
};

TEST(FormatFixedFloat, FormatsLikeTheFixedFloatFormat) {
  const double inf = std::numeric_limits<double>::infinity();
  // The digits kept are the smaller of the precision and the integer digits plus the places.
  // 1.23456789 with 3 and 5 keeps 1.23 and is filled to 1.23000. The choice of form follows the
  // rounded value: 999.6 with 3 and 0 becomes 1000, which has four integer digits, and is written
  // 1E3.
  const FixedCase cases[] = {
      {125.0, 8, 3, '.', "125.000"},
      {125.0, 8, 3, ',', "125,000"},
      {-1.5, 8, 2, '.', "-1.50"},
      {0.0, 8, 3, '.', "0.000"},
      {-0.0, 8, 2, '.', "0.00"},
      {-0.001, 8, 2, '.', "0.00"},       // rounds to zero: no sign
      {0.0833333, 8, 4, '.', "0.0833"},  // zeros after the point before the digits
      {0.0005, 8, 3, '.', "0.001"},      // rounds up into the first place
      {0.0004, 8, 3, '.', "0.000"},
      {0.125, 8, 2, '.', "0.13"},  // half rounds away from zero
      {-0.125, 8, 2, '.', "-0.13"},
      {0.85, 3, 0, '.', "1"},
      {85.0, 3, 0, '.', "85"},
      {1.23456789, 3, 5, '.', "1.23000"},  // significant digits cut before the places fill
      {9.9996, 8, 3, '.', "10.000"},       // carry into a new integer digit
      {1234567890.0, 12, 2, '.', "1234567890.00"},
      {1234.5, 3, 0, '.', "1.23E3"},  // integer part longer than the precision
      {1234.5, 3, 0, ',', "1,23E3"},
      {-1234.5, 3, 0, '.', "-1.23E3"},
      {100000.0, 3, 2, '.', "1E5"},
      {999.6, 3, 0, '.', "1E3"},  // rounding makes a fourth digit
      {999.4, 3, 0, '.', "999"},
      {1e300, 8, 2, '.', "1E300"},
      {inf, 8, 2, '.', "INF"},
      {-inf, 8, 2, '.', "-INF"},
      {std::nan(""), 8, 2, '.', "NAN"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatFixedFloat(c.value, c.precision, c.digits, c.separator), c.expected)
        << c.value << " P=" << c.precision << " D=" << c.digits;
}

// The texts of printf's %.*g and %.*f in the C locale, the point given as the separator.
TEST(DisplayNumberText, WritesThePrintfTextWithTheSeparator) {
  struct Case {
    double value;
    std::chars_format format;
    int precision;
    char separator;
    const char* expected;
  };
  // The precision follows the format: significant digits for general, places for fixed. So
  // 807.372233775259 with 4 is "807,4", and 12345.678 with 0 places is "12346".
  const Case cases[] = {
      {0.1 + 0.2, std::chars_format::general, 15, '.', "0.3"},  // 15 digits, not the shortest text
      {1234.5, std::chars_format::general, 15, ',', "1234,5"},
      {-0.000125, std::chars_format::general, 15, '.', "-0.000125"},
      {1e20, std::chars_format::general, 15, '.', "1e+20"},
      {807.372233775259, std::chars_format::general, 4, ',', "807,4"},
      {12345.678, std::chars_format::fixed, 0, '.', "12346"},
      {1.5, std::chars_format::fixed, 6, ',', "1,500000"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DisplayNumberText(c.value, c.format, c.precision, c.separator), c.expected) << c.value;
  // Without a separator argument the display's own one is used, so the expected text is built from
  // the constant.
  EXPECT_EQ(DisplayNumberText(2.5, std::chars_format::general, 15), std::string("2") + kDisplayDecimalSeparator + "5");
}

TEST(FormatFixedFloat, OutOfRangeCountsGiveBoundedTexts) {
  // Counts typed into the precision table are stored as entered; the display takes
  // precision within 1..18 and digits within 0..18.
  EXPECT_EQ(FormatFixedFloat(5.0, 0, 0, '.'), "5");
  // A precision of 0 is taken as 1. The two integer digits of 12 exceed it, hence the exponent
  // form, while 5 fits and stays plain.
  EXPECT_EQ(FormatFixedFloat(12.0, 0, 0, '.'), "1E1");
  EXPECT_EQ(FormatFixedFloat(12.0, -7, -3, '.'), "1E1");
  // Places of -1 are taken as 0, so 2.5 rounds at its half to 3.
  EXPECT_EQ(FormatFixedFloat(2.5, 8, -1, '.'), "3");
  const std::string wide = FormatFixedFloat(1.0, 1000000, 1000000, '.');
  EXPECT_EQ(wide, "1." + std::string(18, '0'));
  const std::string huge =
      FormatFixedFloat(1e300, std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), '.');
  // The precision is held at 18, so even 1e300 gives a short text with an exponent and not three
  // hundred digits.
  EXPECT_LT(huge.size(), 40u);
}

// The digits "%.17e" prints, rounded half up as a decimal text to the precision and the
// places, and laid out as FormatFixedFloat lays them out: the text by its definition.
std::string FixedFromPrintfDigits(double value, int precision, int digits) {
  char text[64];
  std::snprintf(text, sizeof text, "%.17e", std::fabs(value));
  // Joins the first digit and the 17 behind the point into 18 digits. The point itself is skipped,
  // whatever character it is.
  std::string mantissa = std::string(1, text[0]) + std::string(text + 2, 17);
  int exponent = std::atoi(std::strchr(text, 'e') + 1) + 1;  // the value is 0.<mantissa> x 10^exponent
  const long keep = std::min<long>(precision, exponent + digits);
  // A negative count means that the value lies below the place where rounding could lift it, so it
  // becomes zero. A count of exactly 0 is different: 0.0005 with three places keeps no digit, but
  // its first digit 5 rounds up to 0.001.
  if (keep < 0) mantissa.clear();
  if (keep >= 0 && keep < long(mantissa.size())) {
    const bool up = mantissa[std::size_t(keep)] >= '5';
    mantissa.resize(std::size_t(keep));
    if (up) {
      std::size_t i = mantissa.size();
      while (i > 0 && mantissa[i - 1] == '9') mantissa[--i] = '0';
      // The carry ran through every kept digit, or none was kept. A leading 1 is added and the
      // number gets one more integer digit.
      if (i == 0) {
        mantissa.insert(mantissa.begin(), '1');
        ++exponent;
      } else {
        ++mantissa[i - 1];
      }
    }
  }
  while (!mantissa.empty() && mantissa.back() == '0') mantissa.pop_back();
  // A zero has no digits left. Its exponent is reset so that the layout below writes a single 0
  // before the point.
  if (mantissa.empty()) exponent = 0;
  // The sign depends on what remains after rounding: -0.001 with two places gives 0.00 without a
  // minus.
  std::string out = std::signbit(value) && !mantissa.empty() ? "-" : "";
  // Positions outside the mantissa read as 0. This supplies the zeros between the point and the
  // first digit as well as those that fill up the places.
  auto digit = [&](int at) { return at >= 0 && at < int(mantissa.size()) ? mantissa[std::size_t(at)] : '0'; };
  // With a precision of 3, 1234.5 has four integer digits, so it is written from its digits 123 as
  // 1.23E3. The places are ignored in this form.
  if (exponent > precision)
    return out + mantissa[0] + (mantissa.size() > 1 ? "." + mantissa.substr(1) : "") + "E" +
           std::to_string(exponent - 1);
  if (exponent <= 0) out += '0';
  for (int i = 0; i < exponent; ++i) out += digit(i);
  if (digits > 0) out += '.';
  for (int i = 0; i < digits; ++i) out += digit(exponent + i);
  return out;
}

// The report tables format millions of numbers: whatever shortcut the routine takes, every
// value rounds as its 18 printed digits do, at the halves and at the powers of ten too.
TEST(FormatFixedFloat, RoundsAsThePrintedDigitsAtEveryPrecision) {
  std::vector<double> values;
  for (const char* text : {"2.675", "1.005", "0.125", "1.5", "2.5", "0.15", "0.35", "1234.5", "0.000125", "999.5",
                           "9.995", "0.3", "0.1", "7.0000000000000005", "123456.78905", "4.35", "1.45"})
    values.push_back(std::strtod(text, nullptr));
  // Around each power of ten and its fivefold the doubles just below and just above are added,
  // because a shortcut by multiplication or a logarithm is most likely to slip there.
  for (int e = -12; e <= 16; ++e) {
    const double ten = std::pow(10.0, e);
    values.insert(values.end(), {ten, std::nextafter(ten, 0.0), std::nextafter(ten, 1e300), 5 * ten,
                                 std::nextafter(5 * ten, 0.0), std::nextafter(5 * ten, 1e300), 0.1 + 0.2 * ten});
  }
  // A fixed start lets a failure be repeated. It must not be 0, since shifts and exclusive ors of
  // 0 stay 0.
  std::uint64_t state = 0x9E3779B97F4A7C15u;
  auto next = [&] {
    state ^= state << 13, state ^= state >> 7, state ^= state << 17;
    return state;
  };
  for (int i = 0; i < 1000; ++i) {
    // Values with a few decimals, as a computed length or angle, and any double of the tables' range.
    const double scale = std::pow(10.0, int(next() % 14) - 6);
    // A number with three decimals, scaled by a power of ten from -6 to 7. The small addition of
    // 0, 1 or 2 billionths of the scale moves some values just off a decimal tie.
    values.push_back(double(next() % 2000000) / 1000.0 * scale + double(next() % 3) * 1e-9 * scale);
    double any;
    // The mask keeps the sign and the 52 fraction bits. The exponent field is set between 983 and
    // 1062, which gives magnitudes from 2^-40 to just below 2^40 and rules out infinity, NaN and
    // subnormal values.
    const std::uint64_t bits = (next() & 0x800FFFFFFFFFFFFFu) | ((1023u - 40u + next() % 80u) << 52);
    std::memcpy(&any, &bits, sizeof any);
    values.push_back(any);
  }
  int wrong = 0;
  for (const double v : values)
    for (int precision = 1; precision <= 18; ++precision)
      for (int digits = 0; digits <= 18; digits += 1 + (digits > 8)) {
        // Places run 0 to 9 one by one and then 11, 13, 15 and 17, which saves time where the
        // results change least. With 18 precisions that is 252 texts for a value.
        const std::string expected = FixedFromPrintfDigits(v, precision, digits);
        // The counter rises only on a mismatch. The first nine are printed in full and the rest
        // are counted, so a broken routine does not flood the log.
        if (FormatFixedFloat(v, precision, digits, '.') != expected && ++wrong < 10)
          ADD_FAILURE() << std::setprecision(17) << v << " P=" << precision << " D=" << digits << ": "
                        << FormatFixedFloat(v, precision, digits, '.') << " != " << expected;
      }
  EXPECT_EQ(wrong, 0);
}

TEST(FormatFixedFloat, DoesNotDependOnTheProcessLocale) {
  const char* found = nullptr;
  for (const char* name : {"ru_RU.UTF-8", "ru_RU.utf8", "de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
    if (std::setlocale(LC_ALL, name)) {
      found = name;
      break;
    }
  // Without such a locale the test would prove nothing, so it is reported as skipped and not as
  // passed. In that case no locale was changed and there is nothing to restore.
  if (!found) GTEST_SKIP() << "no locale with a decimal comma installed";
  EXPECT_EQ(FormatFixedFloat(0.125 * 1000, 8, 3, '.'), "125.000");
  EXPECT_EQ(FormatFixedFloat(1234.5, 3, 0, '.'), "1.23E3");
  std::setlocale(LC_ALL, "C");
}

// Pairs distinct per quantity, so a type that reads another quantity's pair shows.
ED_IZM DistinctPairs() {
  ED_IZM u;
  // No precision repeats among the quantities, while some places do: mass and moment both have 0,
  // velocity and time both 3.
  u.LengthPrecision = 8, u.LengthDigits = 1;
  u.AnglePrecision = 7, u.AngleDigits = 2;
  u.VelocityPrecision = 6, u.VelocityDigits = 3;
  u.AccelerationPrecision = 5, u.AccelerationDigits = 4;
  u.MassPrecision = 4, u.MassDigits = 0;
  u.InertiaPrecision = 9, u.InertiaDigits = 5;
  u.ForcePrecision = 10, u.ForceDigits = 6;
  u.MomentPrecision = 11, u.MomentDigits = 0;
  u.TimePrecision = 12, u.TimeDigits = 3;
  return u;
}

TEST_F(UnitsTest, FormatByQuantityTakesTheDigitsOfTheType) {
  const ED_IZM u = DistinctPairs();
  struct Case {
    int type;
    const char* small;  // 12345.678901
    const char* large;  // 1234567890.5
  };
  // Types 0 to 8 are length, angle, velocity, acceleration, mass, inertia, force, moment and time,
  // which is not the order of the record. Type 2 has the pair 6 and 3: 12345.678901 keeps six
  // digits and is filled to 12345.700, while the ten integer digits of the large value force
  // 1.23457E9. Numbers outside the known types, such as 15 and -2, are shown as with one digit and
  // no places.
  const Case cases[] = {
      {-1, "1.23E4", "1.23E9"},
      {0, "12345.7", "1.2345679E9"},
      {1, "12345.68", "1.234568E9"},
      {2, "12345.700", "1.23457E9"},
      {3, "12346.0000", "1.2346E9"},
      {4, "1.235E4", "1.235E9"},
      {5, "12345.67890", "1.23456789E9"},
      {6, "12345.678900", "1234567891.000000"},
      {7, "12346", "1234567891"},
      {8, "12345.679", "1234567890.500"},
      {9, "12345.679", "1.23456789E9"},
      {10, "12345.6789", "1234567891.0000"},
      {11, "12345.6789", "1234567890.5000"},
      {12, "12345.6789", "1234567890.5000"},
      {13, "12345.67890", "1234567890.50000"},
      {15, "1E4", "1E9"},
      {-2, "1E4", "1E9"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatByQuantity(u, c.type, 12345.678901, '.'), c.small) << "type " << c.type;
    EXPECT_EQ(FormatByQuantity(u, c.type, 1234567890.5, '.'), c.large) << "type " << c.type;
  }
}

TEST_F(UnitsTest, DoubledLengthDigitsWidenThePrecisionWhenTheyExceedIt) {
  ED_IZM u;
  u.LengthPrecision = 4;
  u.LengthDigits = 3;  // 6 places > 4: precision 8
  EXPECT_EQ(FormatByQuantity(u, 14, 12345.25, '.'), "12345.250000");
  u.LengthDigits = 2;  // 4 places, not above 4: precision stays 4
  EXPECT_EQ(FormatByQuantity(u, 14, 12345.25, '.'), "1.235E4");
  EXPECT_EQ(FormatByQuantity(u, 14, 1.5, '.'), "1.5000");
  // Doubling the largest integer does not fit 32 bits, so the routine must not wrap to a negative
  // count here. The result is held at 18 places.
  u.LengthPrecision = std::numeric_limits<int32_t>::max();
  u.LengthDigits = std::numeric_limits<int32_t>::max();
  EXPECT_EQ(FormatByQuantity(u, 14, 1.0, '.'), "1." + std::string(18, '0'));
}

TEST_F(UnitsTest, ShownValuesOfTheUnitsTable) {
  // Stored SI value x the unit's factor, in the record's default digits.
  ED_IZM u;
  u.LengthUnit = 0;
  // The factor is applied by the caller: FormatByQuantity picks the digits and leaves the value as
  // it is.
  EXPECT_EQ(FormatByQuantity(u, 0, 0.125 * LengthUnitFactor(u), '.'), "125.000");
  EXPECT_EQ(FormatByQuantity(u, 0, 0.125 * LengthUnitFactor(u), ','), "125,000");
  u.ForceUnit = 1;
  EXPECT_EQ(FormatByQuantity(u, 6, 9.80665 * ForceUnitFactor(u), '.'), "1.00");
  u.ForceUnit = 0;
  EXPECT_EQ(FormatByQuantity(u, 6, 9.80665 * ForceUnitFactor(u), '.'), "980665.00");
  u.TimeUnit = 3;
  EXPECT_EQ(FormatByQuantity(u, 8, 7200 * TimeUnitFactor(u), '.'), "2.0000");
  u.TimeUnit = 4;
  // 7200 seconds are 7200 / 86400 = 0.08333 days. The four default places of time leave 0.0833.
  EXPECT_EQ(FormatByQuantity(u, 8, 7200 * TimeUnitFactor(u), '.'), "0.0833");
  u.TimeUnit = 0;
  EXPECT_EQ(FormatByQuantity(u, 8, 0.5 * TimeUnitFactor(u), '.'), "500.0000");
  // An entered value goes back to SI through the same factor.
  u.AngleUnit = 0;
  // A tolerance is needed because the division by a rounded factor need not hit the exact double
  // of half pi.
  EXPECT_NEAR(90.0 / AngleUnitFactor(u), kHalfPi, 1e-15);
}

TEST_F(UnitsTest, DisplaySeparatorIsUsedByDefaultAndAGivenOneInstead) {
  ED_IZM u;
  ED_IZM_E e;
  // Fixes the default separator as a point. A different display constant would fail here first.
  EXPECT_EQ(FormatByQuantity(u, 0, 1.5), "1.500");
  EXPECT_EQ(FormatByPowerQuantity(e, 1, 1.5), "1.500");
  EXPECT_EQ(FormatByQuantity(u, 0, 1.5, ','), "1,500");
  EXPECT_EQ(FormatByPowerQuantity(e, 1, 1.5, ','), "1,500");
}

// ---- Power units ---------------------------------------------------------------------

struct PowerRow {
  int32_t index;
  std::string text_cp1251;
  // Rows 5 and 6 have the same short text, so only the name and the factor tell the two
  // horsepowers apart.
  const char* english_name;
  double factor;
};

const PowerRow kPowerRows[] = {
    {0, "\xE2\xF2", "W ", 1},
    {1, "\xEA\xC2\xF2", "kW ", 0.001},
    {2, "\xCC\xC2\xF2", "MW ", 1e-06},
    {3, "\xEA\xE3\xF1\xB7\xEC/\xF1", "kgf\u2022m/s ", 0.10197162129779283},
    {4, "\xFD\xF0\xE3/\xF1", "erg/s ", 10000000},
    {5, "\xEB.\xF1.", "hp (mt.) ", 0.00136},
    {6, "\xEB.\xF1.", "hp(eng.) ", 0.00134},
};

TEST_F(UnitsTest, EveryPowerUnitGivesItsTextNameAndFactor) {
  language = 1;
  for (const auto& row : kPowerRows) {
    ED_IZM_E e;
    // The setter stores the index in the record, and the text, name and factor are looked up from
    // it afterwards. No call order is needed among the three.
    SetPowerUnit(e, row.index);
    SCOPED_TRACE("power unit " + std::to_string(row.index));
    EXPECT_EQ(GetPowerUnit(e), row.index);
    EXPECT_EQ(Utf8ToCp1251(PowerUnitText(e)), row.text_cp1251);
    EXPECT_EQ(PowerUnitName(e, language), row.english_name);
    EXPECT_EQ(PowerUnitFactor(e), row.factor);
  }
  ED_IZM_E e;
  language = 0;
  SetPowerUnit(e, 1);
  EXPECT_EQ(PowerUnitName(e, language), "кВт ");
}

TEST_F(UnitsTest, EfficiencyAndSpecificPowerForms) {
  language = 1;
  ED_IZM_E e;
  SetEfficiencyUnit(e, 0);
  EXPECT_EQ(GetEfficiencyUnit(e), 0);
  // Form 0 shows a percentage and multiplies by 100. Form 1 shows the bare ratio with a factor of
  // 1, and its text is three blanks, as wide as the percent text.
  EXPECT_EQ(EfficiencyUnitText(e), " % ");
  EXPECT_EQ(EfficiencyUnitFactor(e), 100.0);
  SetEfficiencyUnit(e, 1);
  EXPECT_EQ(EfficiencyUnitText(e), "   ");
  EXPECT_EQ(EfficiencyUnitFactor(e), 1.0);

  SetPowerUnit(e, 1);
  SetSpecificPowerUnit(e, 1);
  EXPECT_EQ(GetSpecificPowerUnit(e), 1);
  // Form 1 is mass per power and form 0 power per mass. The text has no inner blanks, whereas the
  // name carries over the blank that ends the power unit's name, hence "kW /kg".
  EXPECT_EQ(SpecificPowerUnitText(e), "кг/кВт");
  EXPECT_EQ(SpecificPowerUnitName(e, language), "kg/kW ");
  SetSpecificPowerUnit(e, 0);
  EXPECT_EQ(SpecificPowerUnitText(e), "кВт/кг");
  EXPECT_EQ(SpecificPowerUnitName(e, language), "kW /kg");
  language = 0;
  EXPECT_EQ(SpecificPowerUnitName(e, language), "кВт /кг");
  SetPowerUnit(e, 3);
  EXPECT_EQ(SpecificPowerUnitText(e), "кгс·м/с/кг");  // rebuilt from the power unit each time
}

TEST_F(UnitsTest, PowerIndexOrFormOutsideItsTable) {
  language = 1;
  ED_IZM_E e;
  SetPowerUnit(e, 2);
  SetSpecificPowerUnit(e, 0);
  SetEfficiencyUnit(e, 0);
  const std::string power = PowerUnitText(e);
  const std::string specific = SpecificPowerUnitText(e);
  const std::string efficiency = EfficiencyUnitText(e);
  // Power indices run from 0 to 6, so 7 is the first one past the table. The setter stores a bad
  // index unchanged. The names then become empty and the factor 1, while the texts keep what the
  // last good index gave.
  for (int32_t bad : {-1, 7, 619990}) {
    SetPowerUnit(e, bad);
    EXPECT_EQ(GetPowerUnit(e), bad);
    EXPECT_EQ(PowerUnitText(e), power);
    EXPECT_EQ(SpecificPowerUnitText(e), specific);
    EXPECT_EQ(PowerUnitName(e, language), "");
    EXPECT_EQ(SpecificPowerUnitName(e, language), "");
    EXPECT_EQ(PowerUnitFactor(e), 1.0);
  }
  SetPowerUnit(e, 0);
  // Now the power unit is good and the form is not: either one outside its table is enough to keep
  // the old specific-power text.
  SetSpecificPowerUnit(e, 2);
  EXPECT_EQ(SpecificPowerUnitText(e), specific);
  EXPECT_EQ(SpecificPowerUnitName(e, language), "");
  SetEfficiencyUnit(e, 2);
  EXPECT_EQ(EfficiencyUnitText(e), efficiency);
  EXPECT_EQ(EfficiencyUnitFactor(e), 1.0);
}

TEST_F(UnitsTest, FormatByPowerQuantityTakesTheDigitsOfQuantityT) {
  ED_IZM_E e;
  for (int t = 0; t < 10; ++t) {
    // Precision rises from 3 to 12 and places from 0 to 9. At t = 0 the four integer digits of
    // 1234 exceed the precision and give 1.23E3. At t = 1 four digits fit, so 1235 is filled to
    // 1235.0.
    e.Precision[t] = 3 + t;
    e.Digits[t] = t;
  }
  // 1234.56789 with (3 + t) significant digits and t places.
  const char* expected[10] = {"1.23E3",     "1235.0",      "1234.60",      "1234.570",      "1234.5680",
                              "1234.56790", "1234.567890", "1234.5678900", "1234.56789000", "1234.567890000"};
  for (int t = 0; t < 10; ++t) EXPECT_EQ(FormatByPowerQuantity(e, t, 1234.56789, '.'), expected[t]) << "t " << t;
  EXPECT_EQ(FormatByPowerQuantity(e, -1, 1234.56789, '.'), "1.23E3");
  // Index -1 is accepted and gives three significant digits without places. The neighbours 10 and
  // -2 are outside and fall back to one digit, which is why 12.5 turns into 1E1 there.
  EXPECT_EQ(FormatByPowerQuantity(e, -1, 12.5, '.'), "13");
  EXPECT_EQ(FormatByPowerQuantity(e, 10, 12.5, '.'), "1E1");
  EXPECT_EQ(FormatByPowerQuantity(e, -2, 3.0, '.'), "3");
}

TEST_F(UnitsTest, ShownPowerValues) {
  ED_IZM_E e;
  SetPowerUnit(e, 3);
  EXPECT_EQ(FormatByPowerQuantity(e, 1, 9.80665 * PowerUnitFactor(e), '.'), "1.000");
  SetPowerUnit(e, 5);
  // One kilogram-force metre per second is 9.80665 W, and 9.80665 * 0.00136 is 0.01334, which
  // three places show as 0.013.
  EXPECT_EQ(FormatByPowerQuantity(e, 1, 9.80665 * PowerUnitFactor(e), '.'), "0.013");
  SetEfficiencyUnit(e, 0);
  EXPECT_EQ(FormatByPowerQuantity(e, 3, 0.85 * EfficiencyUnitFactor(e), '.'), "85");
  SetEfficiencyUnit(e, 1);
  // The efficiency entry has no places by default, so the ratio 0.85 rounds to 1. In percent the
  // same value reads 85.
  EXPECT_EQ(FormatByPowerQuantity(e, 3, 0.85 * EfficiencyUnitFactor(e), '.'), "1");
}

}  // namespace

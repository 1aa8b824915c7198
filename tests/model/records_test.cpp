// Layouts, defaults and raw files of the model record, the vector record, the contour and
// load records, the settings blocks and the engine-chamber diagram, and the list fills of
// the model (vectors in use, selected positions, a free vector number).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "model/contour_record.h"
#include "model/cp1251.h"
#include "model/dvs.h"
#include "model/loads.h"
#include "model/model_document.h"
#include "model/model_folder.h"
#include "model/model_record.h"
#include "model/settings_blocks.h"
#include "model/vector_record.h"
#include "tests/support/model_files.h"
#include "tests/support/record_bytes.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// ---- Byte helpers ----------------------------------------------------------------------

using velt_test::BytesOf;
using velt_test::ReadFileBytes;
using velt_test::WriteFileBytes;

// Fills a record with a distinct 32-bit word at every 4-byte step, so every i32 field and
// every half of every f64 field gets its own value.
template <class T>
void FillDistinct(T& record, uint32_t seed) {
  // The loop below writes whole 4-byte words, so a record whose size is not a multiple of 4 would
  // keep a tail of bytes that were not filled.
  static_assert(sizeof(T) % 4 == 0);
  unsigned char* bytes = reinterpret_cast<unsigned char*>(&record);
  for (std::size_t k = 0; k < sizeof(T) / 4; ++k) {
    // The multiplier is odd and the arithmetic wraps at 32 bits, so two different word indexes
    // give two different words within one record. Two fields that trade places therefore show up
    // in a byte comparison.
    const uint32_t word = seed + static_cast<uint32_t>(k) * 2654435761u;
    // The word is copied as bytes whatever the type of the field beneath it. Two such words may
    // form a double that is not a number and so differs from itself, which is why the tests
    // compare filled records by bytes and not by field values.
    std::memcpy(bytes + 4 * k, &word, 4);
  }
}

// A record file read whole, as the open reads the record files of a model folder: false,
// with `data` as it was, when the file is missing, cannot be read or has another size.
bool ReadRecordFile(const std::string& path, void* data, std::size_t size) {
  return model_folder_detail::ReadExactFile(path, data, size, 0, nullptr) == model_folder_detail::FileReadResult::Read;
}

// The bytes of the vector table file a save of the document writes.
std::string SavedVectorTable(const ModelDocument& doc) {
  // The table is looked up under the file name derived from the model's own record. at() throws
  // when the save produced no such entry, so the calling test fails instead of comparing an empty
  // string.
  return SavedModelFiles(doc).at(ModelFileName(doc.Model, ".vct")).bytes;
}

// First offset at which two byte images differ, or -1 when they are equal.
long FirstDifference(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
  // Only the common length is compared byte by byte. When one image is the beginning of the other,
  // the length of the shorter one is returned: images of 3 and 5 bytes that agree in the first 3
  // give 3.
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return static_cast<long>(i);
  return a.size() == b.size() ? -1 : static_cast<long>(n);
}

// GoogleTest builds a new fixture object for each test, so the tests do not share a folder and may
// reuse names such as c.dvs. ModelRecordFile and RawFiles are aliases that only give the tests
// their suite names.
class RecordFilesTest : public ::testing::Test {
 protected:
  // Joins the name to the test's folder without creating anything, so it also serves for paths
  // that must not exist.
  std::string File(const std::string& name) const { return (dir_ / name).string(); }
  velt_test::TempFolder folder_{"velt_records"};
  // Members are initialised in the order of declaration, so folder_ has to stay above dir_, which
  // takes its path from it.
  fs::path dir_ = folder_.path();
};

// ---- Layout table ----------------------------------------------------------------------

struct FieldRow {
  // One row sets what the compiler made of a field (actualOffset, actualSize) against the numbers
  // the file format needs (offset, size). The two names serve only the failure message.
  const char* record;
  const char* field;
  std::size_t actualOffset;
  std::size_t actualSize;
  std::size_t offset;
  std::size_t size;
};

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
// Takes the names and the compiler's own numbers from the type and member, so only the two
// expected numbers are typed by hand. GCC warns about offsetof on types that are not standard
// layout; the warning is switched off just for this table.
#define ROW(T, m, off, sz) \
  FieldRow { #T, #m, offsetof(T, m), sizeof(T::m), off, sz }

// Offsets count from the start of the row's own record. A nested field's place in the model file
// is a sum: Loads at 20224 plus Moments at 2116 gives 22340. Arrays are checked as a whole, so
// Args is 20 series of 464 bytes, 9280. Some doubles lie off an 8-byte boundary, such as TotalMass
// at 12, so the records depend on tight packing; natural 8-byte alignment would shift what
// follows. The rows of Force_1 and Moment start at 464, right behind the part they share with the
// other series records.
const FieldRow kLayout[] = {
    ROW(MODEL, AuthorText, 0, 32),
    ROW(MODEL, TitleText, 32, 32),
    ROW(MODEL, ModelName, 64, 256),
    ROW(MODEL, DerivMethod, 320, 4),
    ROW(MODEL, Tip_Mod, 324, 4),
    ROW(MODEL, WithoutZeroPosition, 328, 4),
    ROW(MODEL, ContourCount, 332, 4),
    ROW(MODEL, ContourOrder, 336, 200),
    ROW(MODEL, ActiveVectorCount, 536, 4),
    ROW(MODEL, VectorList, 540, 204),
    ROW(MODEL, PositionCount, 744, 4),
    ROW(MODEL, CurrentPosition, 748, 4),
    ROW(MODEL, ArgCount, 752, 4),
    ROW(MODEL, FileOpMode, 756, 4),
    ROW(MODEL, Units, 760, 116),
    ROW(MODEL, Args, 876, 9280),
    ROW(MODEL, TimeArg, 10156, 464),
    ROW(MODEL, Contours, 10620, 9600),
    ROW(MODEL, VectorTable, 20220, 4),
    ROW(MODEL, Loads, 20224, 7796),
    ROW(MODEL, PrintOptions, 28020, 156),
    ROW(MODEL, PlanOptions, 28176, 1336),
    ROW(MODEL, KinDiagramSet, 29512, 1824),
    ROW(MODEL, DependencySet, 31336, 1796),
    ROW(MODEL, SumSet, 33132, 1808),
    ROW(MODEL, AngleSet, 34940, 1796),

    ROW(Vector, LinkSource, 0, 12),
    ROW(Vector, LinkSourceParam, 12, 12),
    ROW(Vector, LinkType, 24, 12),
    ROW(Vector, LinkCoef, 36, 24),
    ROW(Vector, LinkPrevSource, 60, 24),
    ROW(Vector, Value, 84, 24),
    ROW(Vector, Rate, 108, 24),
    ROW(Vector, Accel, 132, 24),
    ROW(Vector, LocalFrame, 156, 28),
    ROW(Vector, MassProps, 184, 116),
    ROW(Vector, Friction, 300, 8),
    ROW(Vector, JournalDiam, 308, 8),
    ROW(Vector, LoadMag, 316, 16),
    ROW(Vector, LoadAlpha, 332, 16),
    ROW(Vector, LoadBeta, 348, 16),
    ROW(LOCAL, Reserved, 0, 4),
    ROW(LOCAL, Angles, 4, 24),
    ROW(Mass, CentreCount, 0, 4),
    ROW(Mass, Masses, 4, 16),
    ROW(Mass, Inertia, 20, 48),
    ROW(Mass, Radius, 68, 16),
    ROW(Mass, Angle1, 84, 16),
    ROW(Mass, Angle2, 100, 16),

    ROW(CONTUR, VectorCount, 0, 4),
    ROW(CONTUR, Vectors, 4, 80),
    ROW(CONTUR, TypeCode, 84, 4),
    ROW(CONTUR, VariantCode, 88, 4),
    ROW(CONTUR, VariantNow, 92, 4),
    ROW(CONTUR, Reserved96, 96, 8),
    ROW(CONTUR, SwitchPos1, 104, 4),
    ROW(CONTUR, SwitchPos2, 108, 4),
    ROW(CONTUR, Reserved112, 112, 8),
    ROW(CONTUR, UnknownVector, 120, 12),
    ROW(CONTUR, UnknownKind, 132, 12),
    ROW(CONTUR, StartMode, 144, 4),
    ROW(CONTUR, StartVector, 148, 4),
    ROW(CONTUR, Start, 152, 24),
    ROW(CONTUR, Failure, 176, 16),
    ROW(Close_Contur, Broken, 0, 4),
    ROW(Close_Contur, Vector, 4, 4),
    ROW(Close_Contur, LengthChange, 8, 8),

    ROW(Dinam, Spare, 0, 4),
    ROW(Dinam, ForceCount, 4, 4),
    ROW(Dinam, MomentCount, 8, 4),
    ROW(Dinam, TotalMass, 12, 8),
    ROW(Dinam, MassCentre, 20, 24),
    ROW(Dinam, ReducedSum1, 44, 8),
    ROW(Dinam, ReducedSum2, 52, 8),
    ROW(Dinam, ReducedSum3, 60, 8),
    ROW(Dinam, Forces, 68, 2048),
    ROW(Dinam, Moments, 2116, 1920),
    ROW(Dinam, ReducedLoads, 4036, 1820),
    ROW(Dinam, DynParams, 5856, 1940),
    ROW(Force_1, ApplVector, 464, 4),
    ROW(Force_1, DirVector, 468, 4),
    ROW(Force_1, AngleA, 472, 8),
    ROW(Force_1, AngleB, 480, 8),
    ROW(Force_1, PointR, 488, 8),
    ROW(Force_1, PointA, 496, 8),
    ROW(Force_1, PointB, 504, 8),
    ROW(Moment, ApplVector, 464, 4),
    ROW(Moment, Plane, 468, 4),
    ROW(Moment, PlaneLetters, 472, 8),
    ROW(Spring, FileName, 0, 256),
    ROW(Spring, On, 256, 4),
    ROW(Spring, SpringVector, 260, 4),
    ROW(Spring, Reserved264, 264, 20),
    ROW(Spring, Reserved284, 284, 8),
    ROW(Spring, Stiffness, 292, 8),
    ROW(Spring, FreeLength, 300, 8),
    ROW(Spring, Reserved308, 308, 64),

    ROW(Prn_op, Title, 0, 44),
    ROW(Prn_op, Reserved44, 44, 4),
    ROW(Prn_op, ToScreen, 48, 4),
    ROW(Prn_op, OutputMode, 52, 4),
    ROW(Prn_op, Reserved56, 56, 4),
    ROW(Prn_op, PositionsMode, 60, 4),
    ROW(Prn_op, VectorsMode, 64, 4),
    ROW(Prn_op, Reserved68, 68, 8),
    ROW(Prn_op, SecModel, 76, 4),
    ROW(Prn_op, SecArguments, 80, 4),
    ROW(Prn_op, SecParamFormula, 84, 4),
    ROW(Prn_op, SecCalcFormula, 88, 4),
    ROW(Prn_op, SecVectorParams, 92, 4),
    ROW(Prn_op, SecCoordinates, 96, 4),
    ROW(Prn_op, SecVelocities, 100, 4),
    ROW(Prn_op, SecAccelerations, 104, 4),
    ROW(Prn_op, SecAngleDiff, 108, 4),
    ROW(Prn_op, SecDependencies, 112, 4),
    ROW(Prn_op, SecSums, 116, 4),
    ROW(Prn_op, SecIncrements, 120, 4),
    ROW(Prn_op, SecMasses, 124, 4),
    ROW(Prn_op, SecForces, 128, 4),
    ROW(Prn_op, SecMoments, 132, 4),
    ROW(Prn_op, SecReducedLoads, 136, 4),
    ROW(Prn_op, SecMassCentres, 140, 4),
    ROW(Prn_op, SecDynParams, 144, 4),
    ROW(Prn_op, SecReactions, 148, 4),
    ROW(Prn_op, SecDxf, 152, 4),

    ROW(PLAN_POL, PositionsMode, 0, 4),
    ROW(PLAN_POL, VectorsMode, 4, 4),
    ROW(PLAN_POL, OverlayMode, 8, 4),
    ROW(PLAN_POL, NumberVectors, 12, 4),
    ROW(PLAN_POL, GridAxes, 16, 4),
    ROW(PLAN_POL, ColourByPosition, 20, 4),
    ROW(PLAN_POL, ScaleMode, 24, 4),
    ROW(PLAN_POL, PositionSelected, 28, 800),
    ROW(PLAN_POL, VectorSelected, 828, 204),
    ROW(PLAN_POL, DrawRect, 1032, 16),
    ROW(PLAN_POL, MouseMode, 1048, 4),
    ROW(PLAN_POL, Reserved1052, 1052, 4),
    ROW(PLAN_POL, ZoomFrame, 1056, 16),
    ROW(PLAN_POL, FitCentreX, 1072, 8),
    ROW(PLAN_POL, FitCentreY, 1080, 8),
    ROW(PLAN_POL, ViewOrigin, 1088, 24),
    ROW(PLAN_POL, Reserved1112, 1112, 16),
    ROW(PLAN_POL, Scale, 1128, 8),
    ROW(PLAN_POL, ScaleY, 1136, 8),
    ROW(PLAN_POL, ViewAlpha, 1144, 8),
    ROW(PLAN_POL, ViewBeta, 1152, 8),
    ROW(PLAN_POL, ViewRotation, 1160, 72),
    ROW(PLAN_POL, ViewCentre, 1232, 24),
    ROW(PLAN_POL, ModelCentre, 1256, 24),
    ROW(PLAN_POL, Reserved1280, 1280, 8),
    ROW(PLAN_POL, Extent, 1288, 48),

    ROW(DVS, EngineType, 0, 4),
    ROW(DVS, ForceNo, 4, 4),
    ROW(DVS, CrankVector, 8, 4),
    ROW(DVS, PistonVector, 12, 4),
    ROW(DVS, DiagramBasis, 16, 4),
    ROW(DVS, OpposedVector, 20, 4),
    ROW(DVS, TwoForces, 24, 4),
    ROW(DVS, Reserved28, 28, 4),
    ROW(DVS, Displacement, 32, 8),
    ROW(DVS, Power, 40, 8),
    ROW(DVS, Speed, 48, 8),
    ROW(DVS, IntakeBefore, 56, 8),
    ROW(DVS, IntakeAfter, 64, 8),
    ROW(DVS, ExhaustBefore, 72, 8),
    ROW(DVS, ExhaustAfter, 80, 8),
    ROW(DVS, Reserved88, 88, 8),
    ROW(DVS, IgnitionAdvance, 96, 8),
    ROW(DVS, CombustionPhase, 104, 8),
    ROW(DVS, PistonDiameter, 112, 8),
    ROW(DVS, CompressionRatio, 120, 8),
    ROW(DVS, PressureGrowth, 128, 8),
    ROW(DVS, InitialPressure, 136, 8),
    ROW(DVS, CompressionExponent, 144, 8),
    ROW(DVS, ExpansionExponent, 152, 8),
    ROW(DVS, BoostRatio, 160, 8),
    ROW(DVS, CombustionExpansion, 168, 8),
    ROW(DVS, Reserved176, 176, 8),
};
#undef ROW
#pragma GCC diagnostic pop

TEST(RecordLayout, EveryFieldLiesAtItsFileOffsetWithItsWidth) {
  // EXPECT lets the loop go on after a mismatch, so one run names every field that moved. A field
  // that grows usually shifts all later ones; the first row reported is then the one to look at.
  for (const FieldRow& row : kLayout) {
    SCOPED_TRACE(std::string(row.record) + "." + row.field);
    EXPECT_EQ(row.actualOffset, row.offset);
    EXPECT_EQ(row.actualSize, row.size);
  }
}

// The offsets alone would not reveal padding behind the last field. In MODEL the last row ends at
// 34940 + 1796 = 36736, and the size must be exactly that, because the records are written and
// read as whole blocks.
TEST(RecordLayout, RecordSizesMatchTheirFiles) {
  struct SizeRow {
    const char* record;
    std::size_t actual;
    std::size_t expected;
  };
  const SizeRow rows[] = {
      {"MODEL", sizeof(MODEL), 36736}, {"Vector", sizeof(Vector), 364},   {"LOCAL", sizeof(LOCAL), 28},
      {"Mass", sizeof(Mass), 116},     {"CONTUR", sizeof(CONTUR), 192},   {"Close_Contur", sizeof(Close_Contur), 16},
      {"Dinam", sizeof(Dinam), 7796},  {"Force_1", sizeof(Force_1), 512}, {"Moment", sizeof(Moment), 480},
      {"Spring", sizeof(Spring), 372}, {"Prn_op", sizeof(Prn_op), 156},   {"PLAN_POL", sizeof(PLAN_POL), 1336},
      {"DVS", sizeof(DVS), 184},
  };
  for (const SizeRow& row : rows) EXPECT_EQ(row.actual, row.expected) << row.record;
}

// ---- Golden default model --------------------------------------------------------------

// Builds the bytes of a new model file from the documented defaults, field by field.
class GoldenModel {
 public:
  // The image starts as zeros, so Build writes just the bytes that differ from zero, plus some
  // that replace values set by a shared helper.
  GoldenModel() : bytes_(36736, 0) { Build(); }
  const std::vector<unsigned char>& Bytes() const { return bytes_; }

 private:
  // at() checks the last byte of the value, and the pointer then steps back to its first. A write
  // that would run over the end throws instead of damaging memory: offset 36733 asks for index
  // 36736, one past the end.
  void I32(std::size_t off, int32_t v) { std::memcpy(&bytes_.at(off + 3) - 3, &v, 4); }
  void F64(std::size_t off, double v) { std::memcpy(&bytes_.at(off + 7) - 7, &v, 8); }
  // Copies the characters without a closing zero. The terminator comes from the zero-filled image,
  // so text laid over longer text or over blanks needs its zero written separately.
  void Text(std::size_t off, const std::string& cp1251) {
    for (std::size_t i = 0; i < cp1251.size(); ++i) bytes_.at(off + i) = static_cast<unsigned char>(cp1251[i]);
  }
  void Blanks(std::size_t off, std::size_t n) { Text(off, std::string(n, ' ')); }

  // Curve: operation 4, both vector numbers 1, everything else 0.
  void Curve(std::size_t o) {
    // Offsets are relative to the curve, which takes 152 bytes in the series and set records.
    // Callers change single words afterwards, so Curve has to run before those changes.
    I32(o + 0, 4);
    I32(o + 4, 1);
    I32(o + 8, 1);
  }
  // Series record: vector 1, kind 1, point style 1, one text line, display option 1,
  // axis code 1; its curve with both point flags set.
  void Series(std::size_t o, const std::string& fileName) {
    // The word at o + 0 stays 0; it is the file handle, which has no meaning in a file. The name
    // starts at 56 and the curve at 312, and 312 + 152 closes the record at 464 bytes.
    I32(o + 4, 1);
    I32(o + 8, 1);
    I32(o + 16, 1);
    I32(o + 20, 1);
    I32(o + 24, 1);
    I32(o + 28, 1);
    Text(o + 56, fileName);
    Curve(o + 312);
    I32(o + 312 + 28, 1);
    I32(o + 312 + 32, 1);
  }
  // Graph set: the letter table, one curve, flag 1, grid and axes 5, all 200 positions.
  void Set(std::size_t o) {
    // The 16 characters here and the 24 blanks after them fill bytes 0 to 39. The hex escape ends
    // before the r because r is not a hexadecimal digit; a digit or a letter from a to f in that
    // place would be drawn into the escape.
    Text(o, "nT\xB9r??V??W??XYZL");
    Blanks(o + 16, 24);
    I32(o + 48, 1);
    I32(o + 52, 1);
    I32(o + 56, 5);
    for (int i = 0; i < 200; ++i) I32(o + 68 + 4 * i, 1);
    // Six curves of 152 bytes from 884 on end at 1796, the size of a plain graph set. Records that
    // are longer keep their own fields from 1796 on.
    for (int b = 0; b < 6; ++b) Curve(o + 884 + 152 * b);
  }
  void ReducedLoadsSet(std::size_t o) {
    // The common set goes first, because the lines below overwrite parts of it; in the other order
    // Set would restore its own letters and curve words.
    Set(o);
    Text(o, "N FnMnm J dmdJFyMy ");
    // The text is 19 characters long and Set left blanks in bytes 16 to 39, so the terminator has
    // to be written by hand. Bytes 20 to 39 stay blank behind it and count in the byte comparison.
    bytes_.at(o + 19) = 0;
    for (int b = 0; b < 6; ++b) I32(o + 884 + 152 * b + 12, -1);
  }

  void Build() {
    Text(0, "\xC8\xEC\xFF ");                                                    // "Имя "
    Text(32, "\xC2\xE5\xEA\xF2\xEE\xF0\xED\xE0\xFF \xEC\xEE\xE4\xE5\xEB\xFC ");  // "Векторная модель "
    Text(64, "default");
    I32(320, 1);
    I32(328, 1);
    I32(332, 1);
    // The order has 50 slots (200 bytes) but contours are numbered from 1 here, so 49 slots
    // receive 1 to 49 and the last stays 0.
    for (int i = 0; i < 49; ++i) I32(336 + 4 * i, i + 1);
    I32(536, 51);
    // All 51 slots of the list are filled with 1 to 51, in step with the count of 51 just above.
    // This is the stored default only: FillActiveVectors replaces it with the vectors the contours
    // really use.
    for (int i = 0; i < 51; ++i) I32(540 + 4 * i, i + 1);
    I32(744, 37);
    I32(752, 1);
    I32(756, 1);

    // The units block is 29 words: 11 indexes from 0, 8 words from 44, 8 digit counts from 76 and
    // two single words at 108 and 112. That makes 116 bytes and ends at 876, where the first
    // argument begins.
    const int32_t unitIndex[11] = {2, 0, 1, 2, 2, 2, 2, 2, 2, 2, 1};
    for (int i = 0; i < 11; ++i) I32(760 + 4 * i, unitIndex[i]);
    for (int i = 0; i < 8; ++i) I32(760 + 44 + 4 * i, 8);
    const int32_t digits[8] = {3, 2, 2, 4, 2, 2, 4, 4};
    for (int i = 0; i < 8; ++i) I32(760 + 76 + 4 * i, digits[i]);
    I32(760 + 108, 8);
    I32(760 + 112, 4);

    for (int i = 0; i < 20; ++i) Series(876 + 464 * i, i == 0 ? "default.a0" : "");
    Series(10156, "default.twr");

    // All 50 contour records get the same values, including number 0 and those beyond the contour
    // count. The same words are checked on a lone contour in
    // NewContourHasOneVectorNumberedZeroAndNoUnknowns.
    for (int c = 0; c < 50; ++c) {
      const std::size_t o = 10620 + 192 * c;
      I32(o + 0, 1);
      I32(o + 88, 1);
      I32(o + 92, 1);
      I32(o + 96, 1);
      I32(o + 100, 1);
      for (int s = 0; s < 3; ++s) I32(o + 132 + 4 * s, 3);
    }

    const std::size_t loads = 20224;
    I32(loads + 0, 1);
    // The count of 2 goes with the two force names below. The other two force records are still
    // complete series records, only without a file name.
    I32(loads + 4, 2);
    I32(loads + 8, 1);
    const char* forceNames[4] = {"default.f0", "default.f1", "", ""};
    // Forces are 512 bytes apart although the series part takes 464; the remaining 48 bytes hold
    // the force's own fields and stay zero in a new model.
    for (int k = 0; k < 4; ++k) Series(loads + 68 + 512 * k, forceNames[k]);
    for (int k = 0; k < 4; ++k) {
      const std::size_t o = loads + 2116 + 480 * k;
      Series(o, k == 0 ? "default.m0" : "");
      // Three planes of two letters each. The six letters leave the last two of the field's 8
      // bytes at zero.
      Text(o + 472, "XYZYXZ");
    }
    ReducedLoadsSet(loads + 4036);
    const std::size_t dyn = loads + 5856;
    ReducedLoadsSet(dyn);
    // This longer text replaces the one ReducedLoadsSet wrote, including its zero at byte 19. It
    // has 35 characters, so the new terminator goes to byte 35, where a blank from Set still
    // stands.
    Text(dyn, "N V ? m j dmdjFyMy? ? V ????W ???? ");
    bytes_.at(dyn + 35) = 0;
    // The reduced loads record ends at 1820; these two words are the first of the 120 bytes that
    // the dynamics record has beyond it.
    I32(dyn + 1820, 1);
    I32(dyn + 1824, 1);

    Text(28020, "kinem.rep");
    // Nine characters and 31 blanks fill bytes 0 to 39 of the 44-byte title; the last four bytes
    // stay zero and end the text.
    Blanks(28020 + 9, 31);
    I32(28020 + 48, 1);
    I32(28020 + 56, 1);

    const std::size_t plan = 28176;
    for (int i = 0; i < 200; ++i) I32(plan + 28 + 4 * i, 1);
    for (int i = 0; i < 51; ++i) I32(plan + 828 + 4 * i, 1);
    // The one double in a new model that is not zero: a view angle of pi/2. It must match to the
    // last bit, since the comparison is by bytes.
    F64(plan + 1152, 1.5707963267948966);

    const std::size_t kin = 29512;
    Set(kin);
    // From here to the end of the loop the values of the common set are replaced: three curves
    // instead of one, 0 instead of 5 for grid and axes, and in each curve operation 2 instead of 4
    // and -1 instead of 1 as the first vector number.
    I32(kin + 48, 3);
    I32(kin + 56, 0);
    I32(kin + 60, 1);
    for (int b = 0; b < 6; ++b) {
      const std::size_t o = kin + 884 + 152 * b;
      I32(o + 0, 2);
      I32(o + 4, -1);
      I32(o + 8, 1);
      I32(o + 12, -1);
    }
    I32(kin + 1796, 1);

    Set(31336);

    const std::size_t sums = 33132;
    Set(sums);
    // Eleven characters go into the 12 bytes this record has beyond the common 1796, so the last
    // byte stays zero.
    Text(sums + 1796, "+-*/^      ");
    // Only the first of the six curves gets operation 0; the other five keep the 4 that Set gave
    // them.
    I32(sums + 884, 0);

    const std::size_t angles = 34940;
    Set(angles);
    for (int b = 0; b < 6; ++b) {
      I32(angles + 884 + 152 * b + 0, 1);
      I32(angles + 884 + 152 * b + 24, 1);
    }
  }

  std::vector<unsigned char> bytes_;
};

using ModelRecordFile = RecordFilesTest;

TEST_F(ModelRecordFile, NewModelFileMatchesTheDocumentedDefaultsByteForByte) {
  auto model = std::make_unique<MODEL>();
  const std::string file = RecordFileBytes(*model);
  const std::vector<unsigned char> written(file.begin(), file.end());
  ASSERT_EQ(written.size(), 36736u);
  const GoldenModel golden;
  // The offset printed on failure leads to the field through kLayout. For instance 10712 lies in
  // Contours, 10712 - 10620 = 92, which is VariantNow of contour 0.
  EXPECT_EQ(FirstDifference(written, golden.Bytes()), -1) << "first differing byte of the model file";
}

TEST(ModelRecordDefaults, TextsAndSeriesNamesReadBackAsUtf8) {
  auto model = std::make_unique<MODEL>();
  // The stored bytes are CP1251 and the literals here are UTF-8, so the comparison also covers the
  // conversion. The trailing blank belongs to the default text and must survive the reading.
  EXPECT_EQ(GetFixedText(model->AuthorText), "Имя ");
  EXPECT_EQ(GetFixedText(model->TitleText), "Векторная модель ");
  EXPECT_EQ(GetFixedText(model->ModelName), "default");
  EXPECT_EQ(GetFixedText(model->Args[0].FileName), "default.a0");
  EXPECT_EQ(GetFixedText(model->Args[1].FileName), "");
  EXPECT_EQ(GetFixedText(model->TimeArg.FileName), "default.twr");
  EXPECT_EQ(GetFixedText(model->Loads.Forces[0].FileName), "default.f0");
  EXPECT_EQ(GetFixedText(model->Loads.Forces[1].FileName), "default.f1");
  EXPECT_EQ(GetFixedText(model->Loads.Forces[2].FileName), "");
  EXPECT_EQ(GetFixedText(model->Loads.Moments[0].FileName), "default.m0");
  EXPECT_EQ(GetFixedText(model->Loads.Moments[1].FileName), "");
}

// ---- Raw files ---------------------------------------------------------------------------

using RawFiles = RecordFilesTest;

TEST_F(RawFiles, RecordsWithADistinctValueInEveryFieldReadBackByteForByte) {
  auto model = std::make_unique<MODEL>();
  // The fill also puts values into the vector table reference and the file handles. They come back
  // unchanged because this path is a raw block copy; clearing them is the business of the model
  // read tested further below.
  FillDistinct(*model, 0x1000u);
  auto modelBack = std::make_unique<MODEL>();
  ASSERT_TRUE(WriteRawBlock(File("m.vlt"), model.get(), sizeof(MODEL)));
  ASSERT_TRUE(ReadRecordFile(File("m.vlt"), modelBack.get(), sizeof(MODEL)));
  EXPECT_EQ(FirstDifference(BytesOf(*model), BytesOf(*modelBack)), -1);

  Spring spring;
  FillDistinct(spring, 0x2000u);
  Spring springBack;
  ASSERT_TRUE(WriteRawBlock(File("force0.spr"), &spring, sizeof(spring)));
  EXPECT_EQ(fs::file_size(File("force0.spr")), 372u);
  ASSERT_TRUE(ReadRecordFile(File("force0.spr"), &springBack, sizeof(springBack)));
  EXPECT_EQ(BytesOf(spring), BytesOf(springBack));

  DVS chamber;
  FillDistinct(chamber, 0x3000u);
  DVS chamberBack;
  ASSERT_TRUE(WriteRawBlock(File("c.dvs"), &chamber, sizeof(chamber)));
  ASSERT_TRUE(ReadRecordFile(File("c.dvs"), &chamberBack, sizeof(chamberBack)));
  EXPECT_EQ(BytesOf(chamber), BytesOf(chamberBack));
}

TEST_F(RawFiles, VectorTableIsOneBlockWithRecordNAtByte364N) {
  const auto doc = std::make_unique<ModelDocument>();
  Vector* table = doc->VectorTable();
  for (int n = 0; n < kVectorTableSize; ++n) {
    // The three values depend on the record number and lie in different parts of the record, so a
    // shifted or swapped record is noticed. Halves and small whole numbers are exact in a double,
    // which allows comparison without a tolerance.
    table[n].Value[0] = n + 0.5;
    table[n].LinkSource[2] = n;
    table[n].LoadBeta[1] = -n;
  }
  const std::string path = File("default.vct");
  WriteFileBytes(path, SavedVectorTable(*doc));
  const std::vector<unsigned char> bytes = ReadFileBytes(path);
  // 501 records of 364 bytes, numbers 0 to 500.
  ASSERT_EQ(bytes.size(), 182364u);
  for (int n : {0, 1, 250, 500}) {
    double r;
    int32_t source;
    double loadBeta;
    // The offsets inside a record follow from the layout table: Value[0] at 84, LinkSource[2] at 0
    // + 2 * 4 = 8, LoadBeta[1] at 348 + 8 = 356. For record 250 the first is byte 91084 of the
    // file.
    std::memcpy(&r, &bytes[364 * n + 84], 8);
    std::memcpy(&source, &bytes[364 * n + 8], 4);
    std::memcpy(&loadBeta, &bytes[364 * n + 356], 8);
    EXPECT_EQ(r, n + 0.5) << n;
    EXPECT_EQ(source, n) << n;
    EXPECT_EQ(loadBeta, -n) << n;
  }

  std::vector<Vector> back(kVectorTableSize);
  // The target is filled with other values first, so the comparison below can succeed only if the
  // read replaced every record.
  for (Vector& v : back) FillDistinct(v, 0x77u);
  ASSERT_TRUE(velt_test::ReadVectorFile(path, back.data()));
  EXPECT_EQ(std::memcmp(back.data(), table, kVectorTableBytes), 0);
}

TEST_F(RawFiles, DistinctVectorTableReadsBackByteForByte) {
  const auto doc = std::make_unique<ModelDocument>();
  // The seed moves by 0x100000 per record, so each record starts with another word and records in
  // the wrong order would not compare equal. The largest seed, for n = 500, still fits in 32 bits.
  for (int n = 0; n < kVectorTableSize; ++n) FillDistinct(doc->VectorTable()[n], 0x100000u * n + 1);
  WriteFileBytes(File("t.vct"), SavedVectorTable(*doc));
  std::vector<Vector> back(kVectorTableSize);
  ASSERT_TRUE(ReadRecordFile(File("t.vct"), back.data(), kVectorTableBytes));
  EXPECT_EQ(std::memcmp(back.data(), doc->VectorTable(), kVectorTableBytes), 0);
}

TEST_F(RawFiles, FileOfAnotherSizeIsRefusedAndTheRecordKept) {
  const DVS original;
  const std::vector<unsigned char> good = BytesOf(original);
  struct Case {
    const char* name;
    std::size_t size;
  };
  // The record has 184 bytes; the sizes are nothing at all and one byte to either side. The 0xAB
  // filling would show in the target if part of the file were copied before the size was refused.
  for (const Case c : {Case{"empty", 0}, Case{"short", 183}, Case{"long", 185}}) {
    SCOPED_TRACE(c.name);
    std::vector<unsigned char> bytes(c.size, 0xAB);
    WriteFileBytes(File("c.dvs"), bytes);
    DVS target;
    // 3 differs from the constructor's 1, so the checks tell a record left alone from one that was
    // reset to its defaults.
    target.ForceNo = 3;
    EXPECT_FALSE(ReadRecordFile(File("c.dvs"), &target, sizeof(target)));
    EXPECT_EQ(target.ForceNo, 3);
    EXPECT_EQ(target.Displacement, 250.0);
  }
  DVS target;
  EXPECT_FALSE(ReadRecordFile(File("missing.dvs"), &target, sizeof(target)));

  // A short vector table leaves the table in memory as it was.
  std::vector<unsigned char> shortTable(182364 - 364, 0);
  // Exactly one record short, so the size is still a multiple of 364; a test for whole records
  // alone would accept it.
  WriteFileBytes(File("short.vct"), shortTable);
  std::vector<Vector> table(kVectorTableSize);
  table[7].Value[0] = 2.5;
  EXPECT_FALSE(velt_test::ReadVectorFile(File("short.vct"), table.data()));
  EXPECT_EQ(table[7].Value[0], 2.5);
  // The file holds zeros and the constructor sets 3, so this shows that the untouched fields were
  // not overwritten either.
  EXPECT_EQ(table[7].LinkSourceParam[0], 3);
}

TEST_F(RawFiles, FailedWriteIsReportedAndLeavesNoHalfFile) {
  const DVS chamber;
  // The folder does not exist: the create fails.
  EXPECT_FALSE(WriteRawBlock(File("no_such_dir/c.dvs"), &chamber, sizeof(chamber)));
  // The target is a folder: the final rename fails, and no temporary file is left.
  fs::create_directories(File("occupied"));
  EXPECT_FALSE(WriteRawBlock(File("occupied"), &chamber, sizeof(chamber)));
  EXPECT_TRUE(fs::is_directory(File("occupied")));
  int files = 0;
  // Counts regular files only, so the folder named occupied does not count. Zero means that
  // neither failed write left a file behind.
  for (const auto& entry : fs::directory_iterator(dir_)) files += entry.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 0);
  EXPECT_FALSE(WriteRawBlock("", &chamber, sizeof(chamber)));
}

TEST_F(RawFiles, SuccessfulWriteReplacesTheOldFileWhole) {
  // The old file is longer than the 184 bytes of the new record. Writing over it without cutting
  // it would leave 316 old bytes at the end, and the comparison would fail.
  std::vector<unsigned char> old(500, 0xEE);
  WriteFileBytes(File("c.dvs"), old);
  DVS chamber;
  chamber.Speed = 1234.0;
  ASSERT_TRUE(WriteRawBlock(File("c.dvs"), &chamber, sizeof(chamber)));
  EXPECT_EQ(ReadFileBytes(File("c.dvs")), BytesOf(chamber));
}

TEST_F(RawFiles, ModelRecordNeverCarriesRunTimeReferencesOrHandles) {
  auto model = std::make_unique<MODEL>();
  // Such values mean something only in the process that set them. Each kind gets its own non-zero
  // number, while PositionCount serves as the control: an ordinary field that has to be kept.
  model->VectorTable = 0x12345678;
  for (Arg& arg : model->Args) arg.FileHandle = 17;
  model->TimeArg.FileHandle = 18;
  for (Force_1& force : model->Loads.Forces) force.FileHandle = 19;
  for (Moment& moment : model->Loads.Moments) moment.FileHandle = 20;
  model->PositionCount = 100;

  // Written as 0...
  const std::string file = RecordFileBytes(*model);
  const std::vector<unsigned char> bytes(file.begin(), file.end());
  ASSERT_EQ(bytes.size(), 36736u);
  auto fieldAt = [&](std::size_t off) {
    int32_t v;
    std::memcpy(&v, &bytes[off], 4);
    return v;
  };
  EXPECT_EQ(fieldAt(20220), 0);
  EXPECT_EQ(fieldAt(876), 0);
  // The last element of each array is checked as well as the start of the argument array, so a
  // clearing loop that stops early is noticed: 876 + 464 * 19 is the handle of argument 19.
  EXPECT_EQ(fieldAt(876 + 464 * 19), 0);
  EXPECT_EQ(fieldAt(10156), 0);
  EXPECT_EQ(fieldAt(20224 + 68 + 512 * 3), 0);
  EXPECT_EQ(fieldAt(20224 + 2116 + 480 * 3), 0);
  EXPECT_EQ(fieldAt(744), 100);
  // ...and the record in memory keeps its own.
  EXPECT_EQ(model->VectorTable, 0x12345678);

  // A file that does hold stale values is read with them cleared.
  auto stale = std::make_unique<MODEL>(*model);
  // WriteRawBlock stores the record as it is, stale values included. That gives the read below
  // something to clear, which a file made by RecordFileBytes would not.
  ASSERT_TRUE(WriteRawBlock(File("stale.vlt"), stale.get(), sizeof(MODEL)));
  auto back = std::make_unique<MODEL>();
  ASSERT_TRUE(velt_test::ReadModelFile(File("stale.vlt"), ModelRecordKind::Model, *back));
  EXPECT_EQ(back->VectorTable, 0);
  for (const Arg& arg : back->Args) EXPECT_EQ(arg.FileHandle, 0);
  EXPECT_EQ(back->TimeArg.FileHandle, 0);
  for (const Force_1& force : back->Loads.Forces) EXPECT_EQ(force.FileHandle, 0);
  for (const Moment& moment : back->Loads.Moments) EXPECT_EQ(moment.FileHandle, 0);
  EXPECT_EQ(back->PositionCount, 100);

  // A file of the wrong size leaves the model in memory as it was.
  WriteFileBytes(File("bad.vlt"), std::vector<unsigned char>(36735, 0));
  // The file is one byte short and all zeros, so a partial read would turn the position count of
  // 100 into 0.
  EXPECT_FALSE(velt_test::ReadModelFile(File("bad.vlt"), ModelRecordKind::Model, *back));
  EXPECT_EQ(back->PositionCount, 100);
}

// ---- Constructors of the records outside the model ----------------------------------------

TEST(RecordDefaults, NewVectorIsUnlinkedWithOneCentreOfMassAndZeroElsewhere) {
  const Vector v;
  Vector expected;
  // Starting from zeroed memory and comparing bytes makes the test cover the whole record, not
  // just the two fields named below. The cast to void* tells the compiler that overwriting a class
  // object this way is intended.
  std::memset(static_cast<void*>(&expected), 0, sizeof(expected));
  for (int k = 0; k < 3; ++k) expected.LinkSourceParam[k] = 3;
  expected.MassProps.CentreCount = 1;
  EXPECT_EQ(BytesOf(v), BytesOf(expected));
}

TEST(RecordDefaults, NewSpringIsAllZero) {
  const Spring s;
  EXPECT_EQ(BytesOf(s), std::vector<unsigned char>(372, 0));
}

TEST(RecordDefaults, NewChamberDiagramHoldsItsDocumentedConstants) {
  const DVS d;
  std::vector<unsigned char> expected(184, 0);
  // The offsets are those of the DVS rows in the layout table, for example 4 for ForceNo and 136
  // for InitialPressure. Everything not written here must be zero.
  auto put32 = [&](std::size_t off, int32_t v) { std::memcpy(&expected[off], &v, 4); };
  auto put64 = [&](std::size_t off, double v) { std::memcpy(&expected[off], &v, 8); };
  put32(4, 1);
  put64(32, 250.0);
  put64(40, 10.0);
  put64(48, 5000.0);
  put64(136, 101000.0);
  put64(144, 1.4);
  put64(152, 1.33);
  put64(160, 1.0);
  EXPECT_EQ(BytesOf(d), expected);
}

TEST(RecordDefaults, NewContourHasOneVectorNumberedZeroAndNoUnknowns) {
  const CONTUR c;
  std::vector<unsigned char> expected(192, 0);
  auto put32 = [&](std::size_t off, int32_t v) { std::memcpy(&expected[off], &v, 4); };
  put32(0, 1);
  put32(88, 1);
  put32(92, 1);
  put32(96, 1);
  put32(100, 1);
  put32(132, 3);
  put32(136, 3);
  put32(140, 3);
  EXPECT_EQ(BytesOf(c), expected);
}

TEST(RecordDefaults, MomentPlaneIsNamedByTwoLettersOfItsTable) {
  struct Case {
    int32_t plane;
    const char* name;
  };
  // The default table is XYZYXZ and plane k takes the letters 2k and 2k + 1, so plane 1 gives
  // letters 2 and 3, ZY. Numbers outside 0 to 2 must give an empty name, however far outside they
  // are.
  for (const Case c : {Case{0, "XY"}, Case{1, "ZY"}, Case{2, "XZ"}, Case{3, ""}, Case{-1, ""}, Case{1000000, ""}}) {
    Moment m;
    m.Plane = c.plane;
    EXPECT_EQ(MomentPlaneName(m), c.name) << c.plane;
  }
}

// ---- Lists filled from the model ---------------------------------------------------------

struct ContourSetup {
  // The number is the index into MODEL::Contours and also the value stored in the solving order.
  int number;
  std::vector<int> vectors;
};

// A model whose solving order lists the given contours, in the given order.
std::unique_ptr<MODEL> ModelWithContours(const std::vector<ContourSetup>& contours) {
  auto model = std::make_unique<MODEL>();
  model->ContourCount = static_cast<int32_t>(contours.size());
  for (std::size_t i = 0; i < contours.size(); ++i) {
    const ContourSetup& setup = contours[i];
    // Neither index is checked here, so a test must pass at most 50 contours with numbers from 0
    // to 49 and at most 20 vectors each. Slots of the order beyond the given contours keep their
    // defaults.
    model->ContourOrder[i] = setup.number;
    CONTUR& c = model->Contours[setup.number];
    c.VectorCount = static_cast<int32_t>(setup.vectors.size());
    for (std::size_t k = 0; k < setup.vectors.size(); ++k) c.Vectors[k] = setup.vectors[k];
  }
  return model;
}

// The list FillActiveVectors makes of a model, as long as its count says.
std::vector<int> ActiveList(MODEL& model) {
  int list[kActiveVectorsSize];
  // Slots the fill does not reach stay at -1, so a count that is too large shows up as impossible
  // vector numbers and not as random memory.
  std::fill(std::begin(list), std::end(list), -1);
  FillActiveVectors(model, list);
  // The count is read after the call because FillActiveVectors sets it; taking it earlier would
  // cut the list at an old length.
  return std::vector<int>(list, list + model.ActiveVectorCount);
}

TEST(FillActiveVectors, ListsUsedVectorsAscendingWithoutRepeats) {
  struct Case {
    const char* name;
    std::vector<ContourSetup> contours;
    std::vector<int> expected;
  };
  std::vector<int> sixty;
  // The numbers run downwards, so the 51 lowest come last. A fill that simply stopped after the
  // first 51 it met would keep 450 to 500 instead of 441 to 491. They are spread over three
  // contours because one holds 20 at most.
  for (int v = 500; v > 440; --v) sixty.push_back(v);  // 441..500, 60 numbers
  std::vector<int> lowest51;
  for (int v = 441; v <= 491; ++v) lowest51.push_back(v);
  const Case cases[] = {
      {"repeat within and across contours", {{1, {3, 7}}, {2, {7, 3}}}, {3, 7}},
      {"unordered numbers", {{4, {12, 2, 9}}}, {2, 9, 12}},
      {"60 vectors keep the 51 lowest",
       {{1, {sixty.begin(), sixty.begin() + 20}},
        {2, {sixty.begin() + 20, sixty.begin() + 40}},
        {3, {sixty.begin() + 40, sixty.end()}}},
       lowest51},
      {"scratch vector 0 is never listed", {{1, {0, 5}}}, {5}},
      {"no contour listed", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto model = ModelWithContours(c.contours);
    // A leftover count must be replaced by the call, neither added to nor used as a starting
    // point.
    model->ActiveVectorCount = 99;
    EXPECT_EQ(ActiveList(*model), c.expected);
  }
}

TEST(FillActiveVectors, NewModelListsNothing) {
  auto model = std::make_unique<MODEL>();
  // A new model does list one contour, number 1, but its single vector is number 0, which is not
  // listed. The default count of 51 therefore has to fall to 0.
  EXPECT_TRUE(ActiveList(*model).empty());
  EXPECT_EQ(model->ActiveVectorCount, 0);
}

TEST(FillActiveVectors, OnlyContoursOfTheSolvingOrderAndTheirCountedVectorsCount) {
  auto model = ModelWithContours({{1, {3, 4}}, {2, {8}}});
  model->Contours[1].Vectors[2] = 40;  // beyond the vector count
  model->Contours[5].VectorCount = 1;  // not in the solving order
  model->Contours[5].Vectors[0] = 30;
  model->ContourCount = 1;  // contour 2 is past the count
  EXPECT_EQ(ActiveList(*model), (std::vector<int>{3, 4}));
}

TEST(FillActiveVectors, DamagedCountsAndNumbersNeverReadPastTheRecord) {
  auto model = ModelWithContours({{1, {6}}, {2, {9}}});
  // The count exceeds the 50 slots of the order. The slots from 4 on still hold their default
  // numbers, whose contours have only vector 0 and so add nothing.
  model->ContourCount = 100000;
  model->ContourOrder[2] = 77;  // no such contour
  model->ContourOrder[3] = -5;
  model->Contours[2].VectorCount = 999;  // more than a contour holds
  model->Contours[2].Vectors[1] = 501;   // no such vector
  model->Contours[2].Vectors[2] = -3;
  const std::vector<int> list = ActiveList(*model);
  // The test fixes the two valid numbers at the front and the range 1 to 500 for the rest, so 501
  // and -3 must have been dropped.
  ASSERT_GE(list.size(), 2u);
  EXPECT_EQ(list[0], 6);
  EXPECT_EQ(list[1], 9);
  for (int v : list) {
    EXPECT_GE(v, 1);
    EXPECT_LE(v, 500);
  }
}

TEST(FillPositionList, ListsFlaggedPositionsBelow200Only) {
  struct Case {
    const char* name;
    int32_t positions;
    std::vector<int> cleared;  // flags set to 0; all others stay 1
    std::vector<int> expected;
    // The value FillPositionList returns: how many positions it looked at, not how many it listed.
    // It is the position count held between 0 and 200, so 721 gives 200 and -3 gives 0.
    int looked;
  };
  std::vector<int> all200;
  for (int i = 0; i < 200; ++i) all200.push_back(i);
  std::vector<int> clearedMost;
  // Leaves flags 0, 5 and 36 set. With 37 positions, 36 is the last index looked at, so the case
  // also tests the upper end of the loop.
  for (int i = 0; i < 200; ++i)
    if (i != 0 && i != 5 && i != 36) clearedMost.push_back(i);
  const Case cases[] = {
      {"721 positions, all flags set", 721, {}, all200, 200},
      {"37 positions, three flags", 37, clearedMost, {0, 5, 36}, 37},
      {"flags past the position count are not looked at", 4, {1}, {0, 2, 3}, 4},
      {"no positions", 0, {}, {}, 0},
      {"negative count", -3, {}, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto model = std::make_unique<MODEL>();
    model->PositionCount = c.positions;
    for (int i : c.cleared) model->PlanOptions.PositionSelected[i] = 0;
    int list[kPositionListSize];
    // Starts at an impossible value so that a call which does not set the count fails the check
    // below. That check is an ASSERT because the count then serves as the length of the list.
    int count = -1;
    EXPECT_EQ(FillPositionList(*model, list, count), c.looked);
    ASSERT_EQ(count, static_cast<int>(c.expected.size()));
    EXPECT_EQ(std::vector<int>(list, list + count), c.expected);
  }
}

TEST(FindUnusedVector, ReturnsTheLowestNumberNoListedContourUses) {
  struct Case {
    const char* name;
    std::vector<ContourSetup> contours;
    int expected;
  };
  std::vector<ContourSetup> full;
  // 25 contours of 20 vectors use each number from 1 to 500 once; the last is 20 * 24 + 19 + 1 =
  // 500.
  for (int c = 0; c < 25; ++c) {
    ContourSetup setup{c + 1, {}};
    for (int k = 0; k < 20; ++k) setup.vectors.push_back(20 * c + k + 1);
    full.push_back(setup);
  }
  std::vector<ContourSetup> allButLast = full;
  // Repeats number 1 in place of 500, so the contours stay full while one number becomes free at
  // the very end of the search.
  allButLast.back().vectors.back() = 1;  // 500 left free
  // 0 is the answer when no number is free. It cannot be mistaken for a result, because vector 0
  // is not handed out, as the case with only vector 0 in use shows.
  const Case cases[] = {
      {"gap at 3", {{1, {1, 2}}, {2, {4}}}, 3},           {"no contour listed", {}, 1},
      {"vector 0 does not take number 1", {{1, {0}}}, 1}, {"all 500 used", full, 0},
      {"only the last number free", allButLast, 500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto model = ModelWithContours(c.contours);
    EXPECT_EQ(FindUnusedVector(*model), c.expected);
  }
}

TEST(FindUnusedVector, ContoursOutsideTheSolvingOrderDoNotCount) {
  auto model = ModelWithContours({{1, {1}}, {2, {2}}});
  // Contour 2 still holds vector 2 but now lies past the count, so number 2 is free again; with
  // both contours counted the answer would be 3.
  model->ContourCount = 1;
  EXPECT_EQ(FindUnusedVector(*model), 2);
}

}  // namespace

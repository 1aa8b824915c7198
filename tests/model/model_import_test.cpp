// Import of the two earlier model layouts. The fixtures are built byte by byte from the
// offsets of the old layouts, then imported and checked field by field in the current record
// and in the files written in the current layout.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/color_table.h"
#include "model/config_ini.h"
#include "model/cp1251.h"
#include "model/model_document.h"
#include "model/model_folder.h"
#include "model/model_import.h"
#include "model/series.h"
#include "tests/support/model_files.h"
#include "tests/support/model_state.h"
#include "tests/support/record_bytes.h"
#include "tests/support/temp_folder.h"
#include "texts/lang_text.h"
#include "texts/program_text.h"

namespace fs = std::filesystem;

namespace {

using velt_test::FileBytes;
using velt_test::PutAt;

using velt_test::ReadFileBytes;
using velt_test::WriteFileBytes;

// Encodes the text as CP1251, one byte per character, so "Кулачок" takes 7 bytes in its field
// instead of the 14 it has in UTF-8. The whole field is zeroed first and at most size - 1 bytes
// are copied, so a 32-byte field holds up to 31 characters and still ends in a zero.
void PutText(FileBytes& b, std::size_t offset, std::size_t size, const std::string& utf8) {
  const std::string cp = Utf8ToCp1251(utf8);
  std::memset(b.data() + offset, 0, size);
  std::memcpy(b.data() + offset, cp.data(), std::min(cp.size(), size - 1));
}

// Where the two layouts differ.
struct Layout {
  // Number of argument slots. The slots start at offset 700 in both layouts and take 464 bytes
  // each. The tests also use this number to tell the layouts apart.
  int args;
  // Byte offsets of the blocks after the argument slots, then the size of the whole file. The time
  // argument follows the last slot: 700 + 4 * 464 = 2556 in the first layout and 700 + 5 * 464 =
  // 3020 in the second.
  std::size_t time, contours, loads, printOptions, plan, kinDiagramSet, dependencySet, sum, angle, size;
};
constexpr Layout kLayout1{4, 2556, 3020, 3936, 11732, 11888, 13224, 15048, 16844, 18652, 20448};
// One more argument slot moves every later block by 464 bytes, so each number here is the one of
// kLayout1 plus 464, the file size included.
constexpr Layout kLayout2{5, 3020, 3484, 4400, 12196, 12352, 13688, 15512, 17308, 19116, 20912};

// An old model "gear" with two contours (1 and 2) and marked blocks.
FileBytes OldModel(const Layout& L, int marker) {
  // Everything not written below stays zero, so a value found after an import was either put here,
  // set by the import or is a default of the current record.
  FileBytes b(L.size, 0);
  PutText(b, 0, 32, "Автор");
  PutText(b, 32, 32, "Кулачок");
  PutText(b, 64, 256, "gear");
  PutAt<int32_t>(b, 320, 0);  // numerical differentiation
  PutAt<int32_t>(b, 324, 1);  // spatial
  PutAt<int32_t>(b, 328, 0);  // with the zero position
  PutAt<int32_t>(b, 332, 2);  // two contours
  // Deliberately not in ascending order, so an import that ignored the stored order and numbered
  // the contours itself would be noticed.
  PutAt<int32_t>(b, 336, 2);  // solving order 2, 1
  PutAt<int32_t>(b, 340, 1);
  // Differs from the 7 vectors the two contours really use (4 + 3). The tests can thus tell the
  // stored count from a recounted one, and the second layout takes only this many vectors from the
  // vector file.
  PutAt<int32_t>(b, 360, 3);  // vector count
  for (int i = 0; i < 51; ++i) PutAt<int32_t>(b, 364 + 4 * i, 100 + i);
  // The marker shifts the position count and the argument vector numbers. A main model with marker
  // 0 and an intermediate one with marker 3 can then be told apart after the import: 24 positions
  // against 27.
  PutAt<int32_t>(b, 568, 24 + marker);  // positions
  PutAt<int32_t>(b, 572, 5);            // current position
  // One less than the slots, so the last slot is filled but not in use. ExpectCopiedBlocks relies
  // on this to see that the import stops at the argument count.
  PutAt<int32_t>(b, 576, L.args - 1);   // arguments in use
  PutAt<int32_t>(b, 580, 2);            // last file operation
  ED_IZM units;
  units.LengthUnit = 1;
  units.AngleUnit = 2;
  units.TimeUnit = 3;
  units.ForceDigits = 7;
  PutAt(b, 584, units);
  for (int i = 0; i < L.args; ++i) {
    Arg a;
    a.VectorNo = 10 + i + marker;
    a.ParamKind = 2;
    a.FileHandle = 1234;  // meaningless in a file
    std::snprintf(a.FileName, sizeof a.FileName, "gear.a%d", i);
    PutAt(b, 700 + 464 * i, a);
  }
  Arg time;
  time.VectorNo = 42;
  time.FileHandle = 99;
  PutAt(b, L.time, time);
  // Contour records 0-5 of 152 bytes; contours 1 and 2 in use, record 3 must not be converted.
  for (int c = 0; c < 6; ++c) {
    const std::size_t o = L.contours + 152 * c;
    // Record 0 has one vector, record 1 four and the others three. ExpectConvertedContours repeats
    // this formula, so the two must be changed together.
    const int count = c == 0 ? 1 : (c == 1 ? 4 : 3);
    PutAt<int32_t>(b, o, count);
    // Vector numbers carry their contour: contour 1 gets 11 to 14 and contour 2 gets 21 to 23. A
    // record read at a wrong offset shows up as numbers of another contour.
    for (int v = 0; v < 10; ++v) PutAt<int32_t>(b, o + 4 + 4 * v, v < count ? 10 * c + v + 1 : 0);
    PutAt<int32_t>(b, o + 44, 20 + c);                                     // type code
    // Four consecutive values, 2 to 5. In the current record they land in VariantCode, VariantNow
    // and the two Reserved96 entries, in that order; the switch settings 7 to 10 below are spread
    // over SwitchPos1, SwitchPos2 and Reserved112 in the same way.
    for (int k = 0; k < 4; ++k) PutAt<int32_t>(b, o + 48 + 4 * k, 2 + k);  // variants
    for (int k = 0; k < 4; ++k) PutAt<int32_t>(b, o + 64 + 4 * k, 7 + k);  // switch settings
    for (int k = 0; k < 3; ++k) PutAt<int32_t>(b, o + 80 + 4 * k, 10 * c + k + 1);
    for (int k = 0; k < 3; ++k) PutAt<int32_t>(b, o + 92 + 4 * k, k);
    PutAt<int32_t>(b, o + 104, 1);           // start mode
    // The contour's own first vector (21 for contour 2), which makes the first-layout import
    // report the contour starts as not placed.
    PutAt<int32_t>(b, o + 108, 10 * c + 1);  // start vector
    for (int k = 0; k < 3; ++k) PutAt<double>(b, o + 112 + 8 * k, 0.5 * (c + k));
    // The failure fields are filled in both layouts, but only an import of the second layout is
    // expected to take them over; see withFailure in ExpectConvertedContours.
    PutAt<int32_t>(b, o + 136, 1);           // failure: broken,
    PutAt<int32_t>(b, o + 140, 10 * c + 2);  // vector,
    PutAt<double>(b, o + 144, 0.25 * c);     // length change
  }
  // Sits right behind the six contour records, at 6 * 152 = 912 from their start. It means nothing
  // once read from a file, so the import must leave VectorTable at 0 instead of 777.
  PutAt<int32_t>(b, L.contours - 0 + 152 * 6, 777);  // the vector-table reference
  Dinam loads;
  loads.ForceCount = 3;
  loads.MomentCount = 0;
  loads.TotalMass = 12.5;
  loads.Forces[1].ApplVector = 2;
  // A handle stored in a file refers to nothing in the running program; the import is expected to
  // reset it to 0, as with the argument handles above.
  loads.Forces[1].FileHandle = 55;
  PutAt(b, L.loads, loads);
  Prn_op printOptions;
  printOptions.ToScreen = 0;
  printOptions.SecForces = 3;
  PutAt(b, L.printOptions, printOptions);
  PLAN_POL plan;
  plan.PositionSelected[3] = 1;
  plan.GridAxes = 4;
  PutAt(b, L.plan, plan);
  Z_v kinDiagramSet;
  kinDiagramSet.ParamVector = 3;
  kinDiagramSet.CurveCount = 2;
  PutAt(b, L.kinDiagramSet, kinDiagramSet);
  ZAV dependencySet;
  dependencySet.CurveCount = 4;
  PutAt(b, L.dependencySet, dependencySet);
  Sum_Par sum;
  sum.CurveCount = 5;
  PutAt(b, L.sum, sum);
  Angle angle;
  angle.CurveCount = 6;
  PutAt(b, L.angle, angle);
  return b;
}

// 51 old vector records with marked lengths.
FileBytes OldVectors() {
  std::vector<Vector> v(51);
  for (int i = 0; i < 51; ++i) v[i].Value[0] = i + 0.5;
  FileBytes b(51 * sizeof(Vector));
  std::memcpy(b.data(), v.data(), b.size());
  return b;
}

using velt_test::RecordingUi;

// Each test imports into a fresh document reporting to a recording host; the working
// folder never changes.
class ModelImportTest : public ::testing::Test {
 protected:
  // The document is a member and already exists when this runs, so VELT_HOME affects only what is
  // read from the environment from here on.
  void SetUp() override {
    fs::create_directories(root_ / "home");
    fs::create_directories(root_ / "old");
    setenv("VELT_HOME", (root_ / "home").c_str(), 1);
  }
  void TearDown() override {
    // The document goes first, so that the check below also covers what its destructor does.
    doc_.reset();
    EXPECT_EQ(fs::current_path(), startFolder_) << "the working folder changed";
  }

  // The member order matters: root_ is taken from temp_, and doc_ is given the address of ui_.
  // Members are destroyed in reverse, so the host and the temporary folder outlive the document.
  velt_test::TempFolder temp_{"velt_import"};
  const fs::path startFolder_ = fs::current_path();
  fs::path root_ = temp_.path();
  RecordingUi ui_;
  std::unique_ptr<ModelDocument> doc_ = velt_test::NewDocument(&ui_);
};

// Expects the values OldModel writes for the same marker. The args parameter is the slot count of
// the layout, so the converted argument count is args - 1: 3 for the first layout and 4 for the
// second.
void ExpectConvertedHeader(const MODEL& m, int marker, int args) {
  EXPECT_EQ(m.DerivMethod, 0);
  EXPECT_EQ(m.Tip_Mod, 1);
  EXPECT_EQ(m.WithoutZeroPosition, 0);
  EXPECT_EQ(m.ContourCount, 2);
  EXPECT_EQ(m.ContourOrder[0], 2);
  EXPECT_EQ(m.ContourOrder[1], 1);
  // Only as many entries of the solving order as there are contours are converted; the third keeps
  // the default of a new MODEL.
  EXPECT_EQ(m.ContourOrder[2], MODEL().ContourOrder[2]);
  EXPECT_EQ(m.PositionCount, 24 + marker);
  EXPECT_EQ(m.CurrentPosition, 5);
  EXPECT_EQ(m.ArgCount, args - 1);
  EXPECT_EQ(m.FileOpMode, 2);
  EXPECT_EQ(m.Units.AngleUnit, 2);
  EXPECT_EQ(m.Units.TimeUnit, 3);
  EXPECT_EQ(m.Units.ForceDigits, 7);
}

// Checks records 0 to 2, that is record 0 and the two contours in use, against the formulas in
// OldModel. Pass withFailure as false for the first layout, whose failure fields are not taken
// over although the fixture fills them.
void ExpectConvertedContours(const MODEL& m, bool withFailure) {
  const CONTUR fresh;
  for (int c = 0; c <= 2; ++c) {
    SCOPED_TRACE("contour " + std::to_string(c));
    const CONTUR& k = m.Contours[c];
    const int count = c == 0 ? 1 : (c == 1 ? 4 : 3);
    EXPECT_EQ(k.VectorCount, count);
    for (int v = 0; v < count; ++v) EXPECT_EQ(k.Vectors[v], 10 * c + v + 1);
    // The current record has room for kContourVectorMax vectors; the places past the contour's own
    // count must be zero.
    for (int v = count; v < kContourVectorMax; ++v) EXPECT_EQ(k.Vectors[v], 0);
    EXPECT_EQ(k.TypeCode, 20 + c);
    EXPECT_EQ(k.VariantCode, 2);
    EXPECT_EQ(k.VariantNow, 3);
    EXPECT_EQ(k.Reserved96[0], 4);
    EXPECT_EQ(k.Reserved96[1], 5);
    EXPECT_EQ(k.SwitchPos1, 7);
    EXPECT_EQ(k.SwitchPos2, 8);
    EXPECT_EQ(k.Reserved112[0], 9);
    EXPECT_EQ(k.Reserved112[1], 10);
    for (int s = 0; s < 3; ++s) {
      EXPECT_EQ(k.UnknownVector[s], 10 * c + s + 1);
      EXPECT_EQ(k.UnknownKind[s], s);
    }
    EXPECT_EQ(k.StartMode, 1);
    EXPECT_EQ(k.StartVector, 10 * c + 1);
    for (int s = 0; s < 3; ++s) {
      // EXPECT_EQ takes its arguments by const reference. The local copy keeps it from binding
      // directly to a field of the record; the other double fields are compared the same way.
      const double start = k.Start[s];
      EXPECT_EQ(start, 0.5 * (c + s));
    }
    const double change = k.Failure.LengthChange;
    if (withFailure) {
      EXPECT_EQ(k.Failure.Broken, 1);
      EXPECT_EQ(k.Failure.Vector, 10 * c + 2);
      EXPECT_EQ(change, 0.25 * c);
    } else {
      EXPECT_EQ(k.Failure.Broken, 0);
      EXPECT_EQ(change, 0.0);
    }
  }
  // Record 3 lies beyond the contour count: not converted.
  EXPECT_EQ(m.Contours[3].TypeCode, fresh.TypeCode);
  EXPECT_EQ(m.Contours[3].VectorCount, fresh.VectorCount);
}

// Checks the blocks that keep their content, along with the fields that must not survive: the file
// handles (1234, 99 and 55 in the fixture) and the vector-table reference (777) all have to be 0.
void ExpectCopiedBlocks(const MODEL& m, int marker, int args) {
  for (int i = 0; i < args - 1; ++i) {
    EXPECT_EQ(m.Args[i].VectorNo, 10 + i + marker);
    EXPECT_EQ(m.Args[i].ParamKind, 2);
    EXPECT_EQ(m.Args[i].FileHandle, 0);
  }
  // The file does hold a value in this slot, 13 for the first layout with marker 0, so finding the
  // default proves that the slot was skipped.
  EXPECT_EQ(m.Args[args - 1].VectorNo, Arg().VectorNo);  // beyond the argument count
  EXPECT_EQ(m.TimeArg.VectorNo, 42);
  EXPECT_EQ(m.TimeArg.FileHandle, 0);
  EXPECT_EQ(m.VectorTable, 0);
  EXPECT_EQ(m.Loads.ForceCount, 3);
  EXPECT_EQ(m.Loads.MomentCount, 0);
  const double mass = m.Loads.TotalMass;
  EXPECT_EQ(mass, 12.5);
  EXPECT_EQ(m.Loads.Forces[1].ApplVector, 2);
  EXPECT_EQ(m.Loads.Forces[1].FileHandle, 0);
  EXPECT_EQ(m.PrintOptions.ToScreen, 0);
  EXPECT_EQ(m.PrintOptions.SecForces, 3);
  EXPECT_EQ(m.PlanOptions.PositionSelected[3], 1);
  EXPECT_EQ(m.PlanOptions.GridAxes, 4);
  EXPECT_EQ(m.KinDiagramSet.ParamVector, 3);
  EXPECT_EQ(m.KinDiagramSet.CurveCount, 2);
  EXPECT_EQ(m.DependencySet.CurveCount, 4);
  EXPECT_EQ(m.SumSet.CurveCount, 5);
  EXPECT_EQ(m.AngleSet.CurveCount, 6);
}

TEST_F(ModelImportTest, FirstLayoutIsConvertedOffsetByOffset) {
  const fs::path dir = root_ / "old";
  WriteFileBytes(dir / "gear.vlt", OldModel(kLayout1, 0));
  WriteFileBytes(dir / "gear.vct", OldVectors());
  // Set to the opposite of the expected result, so the 0 checked below must come from the import
  // and not from the initial state.
  doc_->Config.CfgUseIntermediateArgs = 1;

  std::string error;
  ASSERT_TRUE(ImportOldModel(*doc_, 1, (dir / "gear.vlt").string(), &error)) << error;

  ExpectConvertedHeader(doc_->Model, 0, 4);
  // Contours 1 and 2 have 4 + 3 = 7 vectors; the file itself says 3, and record 0 is not counted.
  EXPECT_EQ(doc_->Model.ActiveVectorCount, 7);  // rebuilt by the final save from the contours in use
  ExpectConvertedContours(doc_->Model, false);
  // Each contour of the file starts at the end of its own first vector: the import names them
  // in one note, in the order of solving, and keeps them as the file has them.
  const int language = ui_.Language();
  // Builds the expected line for one contour and its start vector, in the language of the host.
  // The solving order 2, 1 puts contour 2 with vector 21 first.
  const auto unplaced = [language](const char* contour, const char* vector) {
    return LangText(language, ProgramMessage::ContourStartNotPlaced, {contour, vector});
  };
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.messages[0], LangText(language, ProgramMessage::OpenContourStartsNotPlaced,
                                      {unplaced("2", "21") + "\n" + unplaced("1", "11")}));
  ExpectCopiedBlocks(doc_->Model, 0, 4);
  EXPECT_EQ(ModelNameOf(doc_->Model), "gear");
  EXPECT_EQ(GetFixedText(doc_->Model.AuthorText), "Автор");
  EXPECT_EQ(doc_->Config.CfgModelAuthor, "Автор");
  EXPECT_EQ(doc_->Config.CfgModelTitle, "Кулачок");
  EXPECT_EQ(doc_->Config.CfgUseIntermediateArgs, 0);
  // All 51 old vectors, the rest default.
  for (int i = 0; i < 51; ++i) {
    const double r = doc_->VectorTable()[i].Value[0];
    EXPECT_EQ(r, i + 0.5);
  }
  // Index 51 is the first one past the old table, which ends at 50.
  const double r51 = doc_->VectorTable()[51].Value[0];
  EXPECT_EQ(r51, 0.0);
  EXPECT_EQ(doc_->Folder(), dir);

  // The folder now holds the current layout.
  EXPECT_EQ(fs::file_size(dir / "gear.vlt"), 36736u);
  // 501 vectors of 364 bytes each, where the old file had 51.
  EXPECT_EQ(fs::file_size(dir / "gear.vct"), 182364u);
  EXPECT_EQ(fs::file_size(dir / "gear.eie"), 120u);
  EXPECT_EQ(fs::file_size(dir / "force0.spr"), 372u);
  // 12 bytes for each of the 24 positions.
  EXPECT_EQ(fs::file_size(dir / "gear.a0"), 12u * 24);
  // The saved record is read back and put through the same checks as the one in memory, so a field
  // that is converted but not saved correctly is caught too.
  auto onDisk = std::make_unique<MODEL>();
  ASSERT_TRUE(velt_test::ReadModelFile(dir / "gear.vlt", ModelRecordKind::Model, *onDisk));
  ExpectConvertedContours(*onDisk, false);
  ExpectCopiedBlocks(*onDisk, 0, 4);
  EXPECT_EQ(onDisk->ActiveVectorCount, 3);  // written before the list was rebuilt
  const FileBytes configBytes = ReadFileBytes(dir / "config.ini");
  const std::string config(configBytes.begin(), configBytes.end());
  std::vector<std::string> lines;
  // Splits at each CR LF pair. A last piece without a line end is dropped, so the count below
  // covers complete lines only.
  for (std::size_t at = 0, end; (end = config.find("\r\n", at)) != std::string::npos; at = end + 2)
    lines.push_back(config.substr(at, end - at));
  ASSERT_GE(lines.size(), 3u);
  // The third line carries CfgUseIntermediateArgs, so the value reset in memory has also reached
  // the file.
  EXPECT_EQ(lines[2], "0");
}

TEST_F(ModelImportTest, SecondLayoutWithItsIntermediateFile) {
  const fs::path dir = root_ / "old";
  WriteFileBytes(dir / "gear.vlt", OldModel(kLayout2, 0));
  // Marker 3 gives the intermediate model 27 positions and argument vectors from 13 on, so a
  // mix-up with the main model fails the checks below.
  FileBytes intermediateModel = OldModel(kLayout2, 3);
  ED_IZM other;
  other.LengthUnit = 0;
  other.TimeUnit = 0;
  PutAt(intermediateModel, 584, other);  // the dop record's own units are not used
  WriteFileBytes(dir / "gear.dop", intermediateModel);
  WriteFileBytes(dir / "gear.vct", OldVectors());

  std::string error;
  ASSERT_TRUE(ImportOldModel(*doc_, 2, (dir / "gear.vlt").string(), &error)) << error;

  ExpectConvertedHeader(doc_->Model, 0, 5);
  ExpectConvertedContours(doc_->Model, true);
  ExpectCopiedBlocks(doc_->Model, 0, 5);
  // Texts of the old record are not taken in this layout.
  EXPECT_NE(doc_->Config.CfgModelAuthor, "Автор");

  ExpectConvertedHeader(doc_->Model_dop, 3, 5);  // units from doc_->Model
  ExpectConvertedContours(doc_->Model_dop, true);
  ExpectCopiedBlocks(doc_->Model_dop, 3, 5);
  EXPECT_EQ(ModelNameOf(doc_->Model_dop), "gear.dop");

  // Only the first vector-count (3) old vectors are taken.
  for (int i = 0; i < 3; ++i) {
    const double r = doc_->VectorTable()[i].Value[0];
    EXPECT_EQ(r, i + 0.5);
  }
  // The vector file has 3.5 at this index; 0 shows that the copy stopped at the stored count of 3.
  // The first layout takes all 51 in spite of the same count.
  const double r3 = doc_->VectorTable()[3].Value[0];
  EXPECT_EQ(r3, 0.0);

  EXPECT_EQ(fs::file_size(dir / "gear.dop"), 36736u);
  auto onDisk = std::make_unique<MODEL>();
  ASSERT_TRUE(velt_test::ReadModelFile(dir / "gear.dop", ModelRecordKind::Intermediate, *onDisk));
  EXPECT_EQ(onDisk->PositionCount, 27);
  // Both fixtures name this file gear.a1. The intermediate model gets a name of its own, so its
  // argument series does not share a file with the main model's.
  EXPECT_EQ(GetFixedText(onDisk->Args[1].FileName), "geardop.a1");
}

// The intermediate model has no load series: names its file carries are dropped, so nothing
// is ever opened under them. It may have no positions, and its current position may stand
// one past the last one, as the program leaves it.
TEST_F(ModelImportTest, IntermediateLoadNamesAreDroppedAndItsPositionsTaken) {
  const fs::path dir = root_ / "old";
  WriteFileBytes(dir / "gear.vlt", OldModel(kLayout2, 0));
  FileBytes intermediateModel = OldModel(kLayout2, 3);
  Dinam loads;
  loads.ForceCount = 4;
  loads.MomentCount = 4;
  for (int i = 0; i < 4; ++i) {
    // The force names are the ones the main model uses for its argument files, gear.a0 to gear.a3.
    // If they were kept, writing a load of the intermediate model would overwrite the main model's
    // series.
    std::snprintf(loads.Forces[i].FileName, sizeof loads.Forces[i].FileName, "gear.a%d", i);
    std::snprintf(loads.Moments[i].FileName, sizeof loads.Moments[i].FileName, "gear.m%d", i);
  }
  PutAt(intermediateModel, kLayout2.loads, loads);
  PutAt<int32_t>(intermediateModel, 568, 0);   // no positions
  // With 27 positions, numbered 0 to 26, this would be one past the last. The count is 0 here, so
  // the result is brought down to 0.
  PutAt<int32_t>(intermediateModel, 572, 27);  // current position
  WriteFileBytes(dir / "gear.dop", intermediateModel);

  std::string error;
  ASSERT_TRUE(ImportOldModel(*doc_, 2, (dir / "gear.vlt").string(), &error)) << error;
  EXPECT_EQ(doc_->Model_dop.PositionCount, 0);
  EXPECT_EQ(doc_->Model_dop.CurrentPosition, 0);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(GetFixedText(doc_->Model_dop.Loads.Forces[i].FileName), "") << i;
    EXPECT_EQ(GetFixedText(doc_->Model_dop.Loads.Moments[i].FileName), "") << i;
  }
  // The main model's series are not reached through the intermediate model.
  WriteFileBytes(dir / "gear.a0", FileBytes(24, 7));
  // Gives the load a defined current value, so the write below has something to store and its
  // refusal comes from the dropped name.
  doc_->Model_dop.Loads.Forces[0].Curve.CurDefined = 1;
  doc_->Model_dop.Loads.Forces[0].Curve.CurY = 5.0;
  EXPECT_FALSE(ArgRecWrite(doc_->Series(), doc_->Model_dop.Loads.Forces[0], SeriesOpPut, 0, 0));
  // Closing first makes sure that anything still held for an open series would be on disk before
  // the bytes are compared.
  doc_->CloseAllSeries();
  EXPECT_TRUE(ReadFileBytes(dir / "gear.a0") == FileBytes(24, 7));
}

TEST_F(ModelImportTest, SecondLayoutWithoutIntermediateOrVectorFile) {
  const fs::path dir = root_ / "old";
  WriteFileBytes(dir / "gear.vlt", OldModel(kLayout2, 0));
  // The error text is optional and left out here.
  ASSERT_TRUE(ImportOldModel(*doc_, 2, (dir / "gear.vlt").string()));
  // The intermediate model is a fresh earlier-version record converted.
  EXPECT_EQ(doc_->Model_dop.ContourCount, 1);
  EXPECT_EQ(doc_->Model_dop.Contours[1].VectorCount, 10);
  EXPECT_EQ(doc_->Model_dop.Contours[1].Vectors[9], 10);
  // A new record has no units from the file, so the 2 comes from the main model, as it does when a
  // dop file is present.
  EXPECT_EQ(doc_->Model_dop.Units.AngleUnit, 2);
  // The full table of 501 vectors is written even though there was no vector file to read.
  EXPECT_EQ(fs::file_size(dir / "gear.vct"), 182364u);
}

// A config.ini of three lines, the third not a number: the import goes on, the bad line and
// the lines the file lacks take their defaults, and the user is told once.
TEST_F(ModelImportTest, DamagedSettingsLinesTakeTheirDefaults) {
  const fs::path dir = root_ / "old";
  WriteFileBytes(dir / "gear.vlt", OldModel(kLayout2, 0));
  // The first two lines are the author and the title, which are valid and must be kept; the third
  // should be a number.
  const std::string text = "a\r\nb\r\nx\r\n";
  WriteFileBytes(dir / "config.ini", FileBytes(text.begin(), text.end()));
  ui_.messages.clear();
  std::string error;
  ASSERT_TRUE(ImportOldModel(*doc_, 2, (dir / "gear.vlt").string(), &error)) << error;
  EXPECT_EQ(doc_->Config.CfgModelAuthor, "a");
  EXPECT_EQ(doc_->Config.CfgModelTitle, "b");
  EXPECT_EQ(doc_->Config.CfgUseIntermediateArgs, 0);
  EXPECT_EQ(doc_->Config.CfgPlayDelayMs, 100);
  ASSERT_EQ(ui_.messages.size(), 1u);
  // Both reports are searched for within the one message, so the test does not depend on the text
  // around them.
  EXPECT_NE(ui_.messages[0].find(LangText(ui_.Language(), ProgramMessage::ConfigShort, {"3", "4"})), std::string::npos)
      << ui_.messages[0];
  EXPECT_NE(ui_.messages[0].find(LangText(ui_.Language(), ProgramMessage::LineReason, {"3", ""})), std::string::npos)
      << ui_.messages[0];
}

// The name is taken from the record and the result is saved as gear.vlt, whether or not the old
// file had an extension.
TEST_F(ModelImportTest, FileNameWithoutExtension) {
  const fs::path dir = root_ / "old";
  WriteFileBytes(dir / "gear", OldModel(kLayout1, 0));
  ASSERT_TRUE(ImportOldModel(*doc_, 1, (dir / "gear").string()));
  EXPECT_EQ(ModelNameOf(doc_->Model), "gear");
  EXPECT_EQ(fs::file_size(dir / "gear.vlt"), 36736u);
}

// A file that does not fit is refused: nothing changes in memory or on disk.
TEST_F(ModelImportTest, FilesThatDoNotFitAreRefused) {
  // One refused import: a label for the trace, the layout number passed to ImportOldModel, and a
  // function that writes the files into an empty folder. Apart from the missing file and those of
  // a wrong size or layout, the cases start from a valid fixture and spoil one value.
  struct Case {
    const char* what;
    int mode;
    std::function<void(const fs::path&)> make;
  };
  const fs::path dir = root_ / "old";
  const std::vector<Case> cases = {
      {"missing file", 1, [](const fs::path&) {}},
      {"short first layout", 1,
       [](const fs::path& d) {
         FileBytes b = OldModel(kLayout1, 0);
         b.pop_back();
         WriteFileBytes(d / "gear.vlt", b);
       }},
      {"long first layout", 1,
       [](const fs::path& d) {
         FileBytes b = OldModel(kLayout1, 0);
         b.push_back(0);
         WriteFileBytes(d / "gear.vlt", b);
       }},
      {"second layout read as the first", 1,
       [](const fs::path& d) { WriteFileBytes(d / "gear.vlt", OldModel(kLayout2, 0)); }},
      {"current layout in mode 2", 2,
       [](const fs::path& d) {
         auto m = std::make_unique<MODEL>();
         SetFixedText(m->ModelName, "gear");
         WriteFileBytes(d / "gear.vlt", RecordFileBytes(*m));
       }},
      {"contour count 6", 1,
       [](const fs::path& d) {
         FileBytes b = OldModel(kLayout1, 0);
         // The file has contour records 0 to 5, so a count of 6 would read past the last one.
         PutAt<int32_t>(b, 332, 6);
         WriteFileBytes(d / "gear.vlt", b);
       }},
      {"contour number 6 in the order", 2,
       [](const fs::path& d) {
         FileBytes b = OldModel(kLayout2, 0);
         // The second entry of the solving order. Contour 6 has no record.
         PutAt<int32_t>(b, 340, 6);
         WriteFileBytes(d / "gear.vlt", b);
       }},
      {"argument count 5 in the first layout", 1,
       [](const fs::path& d) {
         FileBytes b = OldModel(kLayout1, 0);
         // The first layout has four argument slots. A count of 5 would reach into the time
         // argument that follows them.
         PutAt<int32_t>(b, 576, 5);
         WriteFileBytes(d / "gear.vlt", b);
       }},
      {"contour with 11 vectors", 1,
       [](const fs::path& d) {
         FileBytes b = OldModel(kLayout1, 0);
         // The vector count of contour 1; its record has room for 10.
         PutAt<int32_t>(b, kLayout1.contours + 152, 11);
         WriteFileBytes(d / "gear.vlt", b);
       }},
      {"contour vector 501", 2,
       [](const fs::path& d) {
         FileBytes b = OldModel(kLayout2, 0);
         // The second vector of contour 1: 152 bytes to its record, 4 for the count and 4 for the
         // first vector. The table has 501 vectors numbered from 0, so 500 is the last valid
         // number.
         PutAt<int32_t>(b, kLayout2.contours + 152 + 8, 501);
         WriteFileBytes(d / "gear.vlt", b);
       }},
      {"position count 0", 1,
       [](const fs::path& d) {
         FileBytes b = OldModel(kLayout1, 0);
         // A main model needs at least one position. The same value is accepted in an intermediate
         // model, as IntermediateLoadNamesAreDroppedAndItsPositionsTaken shows.
         PutAt<int32_t>(b, 568, 0);
         WriteFileBytes(d / "gear.vlt", b);
       }},
      {"unit index", 2,
       [](const fs::path& d) {
         FileBytes b = OldModel(kLayout2, 0);
         PutAt<int32_t>(b, 584 + 40, 5);
         WriteFileBytes(d / "gear.vlt", b);
       }},
      {"force count", 1,
       [](const fs::path& d) {
         FileBytes b = OldModel(kLayout1, 0);
         PutAt<int32_t>(b, kLayout1.loads + 4, 9);
         WriteFileBytes(d / "gear.vlt", b);
       }},
      {"name with a separator", 1,
       [](const fs::path& d) {
         FileBytes b = OldModel(kLayout1, 0);
         PutText(b, 64, 256, "../gear");
         WriteFileBytes(d / "gear.vlt", b);
       }},
      {"short vector file", 1,
       [](const fs::path& d) {
         WriteFileBytes(d / "gear.vlt", OldModel(kLayout1, 0));
         FileBytes v = OldVectors();
         // Removes exactly one record and leaves 50, so the length is still a whole number of
         // vectors but not the 51 an old file has.
         v.erase(v.end() - 364, v.end());
         WriteFileBytes(d / "gear.vct", v);
       }},
      {"current vector file", 1,
       [](const fs::path& d) {
         WriteFileBytes(d / "gear.vlt", OldModel(kLayout1, 0));
         // The size the current layout writes, 501 * 364 bytes, must not be taken for an old
         // vector file.
         WriteFileBytes(d / "gear.vct", FileBytes(182364, 0));
       }},
      {"short dop file", 2,
       [](const fs::path& d) {
         WriteFileBytes(d / "gear.vlt", OldModel(kLayout2, 0));
         WriteFileBytes(d / "gear.dop", FileBytes(100, 0));
       }},
      {"dop with too many positions", 2,
       [](const fs::path& d) {
         WriteFileBytes(d / "gear.vlt", OldModel(kLayout2, 0));
         FileBytes intermediateModel = OldModel(kLayout2, 0);
         PutAt<int32_t>(intermediateModel, 568, 300);
         // The main file is valid, so the refusal also shows that the intermediate model is looked
         // for under this name, not just as gear.dop.
         WriteFileBytes(d / "geardop.vlt", intermediateModel);
       }},
      {"force file name outside the folder", 2,
       [](const fs::path& d) {
         FileBytes b = OldModel(kLayout2, 0);
         Dinam loads;
         loads.ForceCount = 1;
         std::snprintf(loads.Forces[0].FileName, sizeof loads.Forces[0].FileName, "../victim");
         PutAt(b, kLayout2.loads, loads);
         WriteFileBytes(d / "gear.vlt", b);
       }},
      {"argument file name outside the folder", 1,
       [](const fs::path& d) {
         FileBytes b = OldModel(kLayout1, 0);
         // The file name of argument 1, one slot of 464 bytes after the first. The argument is in
         // use, so its name counts.
         PutText(b, 700 + 464 + offsetof(Arg, FileName), 256, "/tmp/victim");
         WriteFileBytes(d / "gear.vlt", b);
       }},
  };
  // A model is open elsewhere.
  ui_.answers.push_back(true);  // create the model there
  ASSERT_TRUE(velt_test::OpenModel(*doc_, (root_ / "cam").string()));
  const fs::path cwd = fs::current_path();
  // The copies are taken once, before the loop, so a change made by any refused import is noticed
  // in that case and stays visible in the following ones.
  auto model = std::make_unique<MODEL>(doc_->Model);
  auto intermediateModel = std::make_unique<MODEL>(doc_->Model_dop);
  const std::string author = doc_->Config.CfgModelAuthor;
  const std::string folder = doc_->Folder().string();

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dir);
    fs::create_directories(dir);
    c.make(dir);
    // Taken after the case has written its files, so the comparison shows only what the import
    // itself did.
    const auto before = velt_test::ReadFolderFiles(dir);
    ui_.messages.clear();
    std::string error;
    EXPECT_FALSE(ImportOldModel(*doc_, c.mode, (dir / "gear.vlt").string(), &error));
    EXPECT_FALSE(error.empty());
    // Each refusal is reported to the user exactly once, in addition to the error text returned to
    // the caller.
    EXPECT_EQ(ui_.messages.size(), 1u);
    EXPECT_TRUE(velt_test::ReadFolderFiles(dir) == before) << "the folder was written";
    EXPECT_EQ(std::memcmp(&doc_->Model, model.get(), sizeof(MODEL)), 0);
    EXPECT_EQ(std::memcmp(&doc_->Model_dop, intermediateModel.get(), sizeof(MODEL)), 0);
    EXPECT_EQ(doc_->Config.CfgModelAuthor, author);
    EXPECT_EQ(fs::current_path(), cwd);
    EXPECT_EQ(doc_->Folder().string(), folder);
  }
}

// The conversion reads contour records 0 to the contour count; the records past it may hold
// anything an earlier model left there.
TEST(OldModelParse, OnlyTheContourRecordsInUseAreChecked) {
  // Which contour record is spoiled, and whether the file must still be accepted.
  struct Case {
    int record;
    bool accepted;
  };
  // Two contours are in use, so 0 and 2 are the ends of the converted range, 3 is the first record
  // past it and 5 the last in the file.
  const Case cases[] = {{0, false}, {2, false}, {3, true}, {5, true}};
  for (const Layout* L : {&kLayout1, &kLayout2}) {
    for (const Case& c : cases) {
      SCOPED_TRACE("layout " + std::to_string(L->args) + " record " + std::to_string(c.record));
      FileBytes b = OldModel(*L, 0);  // two contours: records 0-2 are converted
      const std::size_t o = L->contours + 152 * c.record;
      // All four values are out of range for a contour in use: the count is above 10 and the start
      // vector above 500, for example.
      PutAt<int32_t>(b, o, 99);          // vector count
      PutAt<int32_t>(b, o + 80, -7);     // unknown vector
      PutAt<int32_t>(b, o + 92, 1234);   // unknown kind
      PutAt<int32_t>(b, o + 108, 9000);  // start vector
      auto out = std::make_unique<MODEL>();
      std::string why;
      // The layout number follows from the slot count: 4 slots mean layout 1, 5 mean layout 2.
      EXPECT_EQ(ParseOldModel(L->args == 4 ? 1 : 2, b.data(), b.size(), *out, 0, &why), c.accepted) << why;
    }
  }
}

// A current position outside the range is corrected and does not cause a refusal. With 24
// positions, numbered 0 to 23, -1 becomes 0, while 24 and 100 both become 23.
TEST(OldModelParse, CurrentPositionIsClampedIntoThePositions) {
  for (const int32_t current : {-1, 24, 100}) {
    FileBytes b = OldModel(kLayout2, 0);  // 24 positions
    PutAt<int32_t>(b, 572, current);
    auto out = std::make_unique<MODEL>();
    std::string why;
    ASSERT_TRUE(ParseOldModel(2, b.data(), b.size(), *out, 0, &why)) << why;
    EXPECT_EQ(out->CurrentPosition, current < 0 ? 0 : 23) << current;
  }
}

// The length has to match the layout asked for: 20448 bytes for layout 1 and 20912 for layout 2.
// Each file is refused as the other layout, and a layout number of 3 is refused outright.
TEST(OldModelParse, ParsesOnlyTheExactLayoutSizes) {
  const FileBytes v1 = OldModel(kLayout1, 0);
  const FileBytes v2 = OldModel(kLayout2, 0);
  auto out = std::make_unique<MODEL>();
  std::string why;
  EXPECT_TRUE(ParseOldModel(1, v1.data(), v1.size(), *out, 0, &why)) << why;
  EXPECT_TRUE(ParseOldModel(2, v2.data(), v2.size(), *out, 0, &why)) << why;
  EXPECT_FALSE(ParseOldModel(2, v1.data(), v1.size(), *out, 0, &why));
  EXPECT_FALSE(ParseOldModel(1, v2.data(), v2.size(), *out, 0, &why));
  EXPECT_FALSE(ParseOldModel(3, v2.data(), v2.size(), *out, 0, &why));
  // A freshly constructed old record holds what an earlier version started with.
  const MODEL1 fresh;
  // The two old records start with different vector counts, 501 in MODEL1 and 51 in MODEL2.
  EXPECT_EQ(fresh.VectorCount, 501);
  EXPECT_EQ(MODEL2().VectorCount, 51);
  EXPECT_EQ(fresh.Contours[2].VectorCount, 10);
  EXPECT_EQ(fresh.Contours[2].UnknownVector[2], 1);
  EXPECT_EQ(GetFixedText(fresh.TitleText), "Векторная модель по умолчанию");
}

}  // namespace

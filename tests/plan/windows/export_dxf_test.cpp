// The DXF export of the contours: read back by an independent DXF reader, and the exact
// lines where the reader cannot tell (line count, locale, the break vector, relative starts).
#include "plan/calc/export_dxf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

#include "model/pi.h"
#include "tests/plan/plan_fixture.h"
#include "tests/support/decimal_comma_locale.h"
#include "tests/support/dxf_reader.h"
#include "tests/support/temp_folder.h"
#include "texts/lang_text.h"
#include "texts/program_text.h"

namespace fs = std::filesystem;

namespace {

// Tests that look for "\r\n" or compare whole exports go through this one; Lines() drops the
// carriage returns.
std::string Bytes(const fs::path& file) { return velt_test::ReadFileText(file); }

// Splits at '\n' and takes one '\r' off the end of each line, leaving leading blanks alone because
// group codes are compared with their padding. A last line without a newline still counts, while a
// closing newline adds no empty line, so size() can be checked as an exact line count.
std::vector<std::string> Lines(const fs::path& file) {
  std::vector<std::string> out;
  std::string all = Bytes(file), line;
  for (char c : all) {
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      out.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) out.push_back(line);
  return out;
}

// Writes under one fixed name in the fixture's own folder, so a second call for the same bar
// overwrites the first result. A failed export marks the test as failed, yet the path is still
// returned and the caller runs on.
fs::path Export(plan_test::FourBar& bar) {
  const fs::path file = bar.folder.path() / kContourDxfFileName;
  std::string error;
  EXPECT_TRUE(ExportDxf(*bar.model, bar.vectors.data(), file, 0, error)) << error;
  return file;
}

}  // namespace

TEST(ExportDxf, FourBarReadByIndependentReaderAsOne3DPolylineThroughItsJoints) {
  plan_test::FourBar bar;
  const fs::path file = Export(bar);
  const velt_test::DxfRead read = velt_test::ReadDxf(file);
  // The skip has to come before the exit code is looked at, since without a run there is no result
  // to judge.
  if (!read.ran) GTEST_SKIP() << "no /usr/bin/python3 to run the independent DXF reader";
  ASSERT_EQ(read.exitCode, 0) << read.output;
  ASSERT_EQ(read.polylines.size(), 1u) << read.output;
  EXPECT_EQ(read.otherEntities, 0);
  const velt_test::DxfPolylineRead& p = read.polylines[0];
  EXPECT_EQ(p.layer, "0");
  EXPECT_TRUE(p.is3d);
  // Four vectors give five vertices: the crank 0.1 up, the coupler 0.5 along (0.8, 0.6) to (0.4,
  // 0.4), the rocker down 0.4 and the frame back to the origin, which is written again to close
  // the loop.
  const double expected[5][2] = {{0, 0}, {0, 0.1}, {0.4, 0.4}, {0.4, 0}, {0, 0}};
  ASSERT_EQ(p.vertices.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    // The file carries six decimals, so rounding alone can shift a coordinate by up to half of
    // this tolerance.
    EXPECT_NEAR(p.vertices[i][0], expected[i][0], 1e-6) << i;
    EXPECT_NEAR(p.vertices[i][1], expected[i][1], 1e-6) << i;
    EXPECT_NEAR(p.vertices[i][2], 0.0, 1e-6) << i;
  }
}

TEST(ExportDxf, ModelWithoutContoursHoldsHeadAndTailOnly) {
  plan_test::FourBar bar;
  bar.model->ContourCount = 0;
  const std::vector<std::string> lines = Lines(Export(bar));
  const std::vector<std::string> expected = {"  0", "SECTION", "  2", "ENTITIES", "  0", "ENDSEC", "  0", "EOF"};
  EXPECT_EQ(lines, expected);
}

TEST(ExportDxf, GroupsKeepTheirColumnsAndBothLayersAreZero) {
  plan_test::FourBar bar;
  const std::vector<std::string> lines = Lines(Export(bar));
  // Must be an ASSERT: the iterators below reach 34 lines in, and a shorter file would send them
  // past the end.
  ASSERT_GE(lines.size(), 36u);
  // Sixteen lines of polyline header followed by the fourteen of the first vertex. Codes are
  // padded to three columns and integer values to six, so a change of padding fails here even
  // where a reader would accept it.
  const std::vector<std::string> polyline = {"  0", "POLYLINE", "  8", "0",        " 62", "     3",   " 66", "     1",
                                             " 10", "0.000000", " 20", "0.000000", " 30", "0.000000", " 70", "     8",
                                             "  0", "VERTEX",   "  8", "0",        " 62", "     3",   " 10", "0.000000",
                                             " 20", "0.000000", " 30", "0.000000", " 70", "    32"};
  // The offset of 4 steps over the section head: two pairs of code and value.
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 4, lines.begin() + 4 + 30), polyline);
  // The four tail lines, ENDSEC and EOF with their codes, follow SEQEND, which puts it fifth from
  // the end.
  EXPECT_EQ(lines[lines.size() - 5], "SEQEND");
}

TEST(ExportDxf, DecimalCommaLocaleWritesTheSameBytes) {
  plan_test::FourBar bar;
  // The reference has to be exported before the comma locale is set up, otherwise both sides would
  // be written under the same locale.
  const std::string plain = Bytes(Export(bar));
  velt_test::DecimalCommaLocale comma;
  if (!comma.Active()) GTEST_SKIP() << "no decimal-comma locale installed";
  EXPECT_EQ(Bytes(Export(bar)), plain);
  // Equality alone would also hold if both exports had written commas; this pins the decimal
  // point.
  EXPECT_NE(plain.find("0.100000"), std::string::npos);
}

TEST(ExportDxf, UnclosedContourWritesItsBreakVectorLengthened) {
  plan_test::FourBar bar;
  CONTUR& c = bar.model->Contours[1];
  c.Failure.Broken = 1;
  c.Failure.Vector = 2;
  c.Failure.LengthChange = 0.05;  // BC would need 0.55 m along its direction (0.8, 0.6)
  const auto polylines = ContourPolylines(*bar.model, bar.vectors.data());
  ASSERT_EQ(polylines.size(), 1u);
  ASSERT_EQ(polylines[0].size(), 5u);
  // The end of vector 2: B at (0, 0.1) plus 0.55 * (0.8, 0.6) gives (0.44, 0.43), where the
  // unbroken coupler would end at (0.4, 0.4).
  EXPECT_NEAR(polylines[0][2].x, 0.44, 1e-12);
  EXPECT_NEAR(polylines[0][2].y, 0.43, 1e-12);
  // The vectors after it go on from the lengthened end.
  EXPECT_NEAR(polylines[0][3].x, 0.44, 1e-12);
  // The rocker keeps its own length: 0.43 - 0.4 = 0.03.
  EXPECT_NEAR(polylines[0][3].y, 0.03, 1e-12);
  const std::string text = Bytes(Export(bar));
  // Matching across the 20 code ties both numbers to one vertex and checks the CR LF line ends as
  // well.
  EXPECT_NE(text.find("0.440000\r\n 20\r\n0.430000"), std::string::npos);
}

TEST(ExportDxf, ContourStartingAtAVectorEndStartsWhereThePlansDrawIt) {
  plan_test::FourBar bar;
  MODEL& m = *bar.model;
  // Contour 2, solved after contour 1, starts 0.1 m above the end of vector 2 (C).
  m.ContourCount = 2;
  // ContourOrder counts from 0, but the contour numbers it holds count from 1.
  m.ContourOrder[1] = 2;
  CONTUR& c = m.Contours[2];
  c.VectorCount = 1;
  c.Vectors[0] = 5;
  c.StartMode = 1;
  c.StartVector = 2;
  // With this start mode Start is an offset from the end of vector 2: (0.4, 0.4) + (0, 0.1) =
  // (0.4, 0.5). Vector 5 then runs 0.2 along x to 0.6.
  c.Start[0] = 0, c.Start[1] = 0.1, c.Start[2] = 0;
  bar.SetVector(5, 0.2, 0.0);
  // The same contour listed before contour 1: its start vector is reached later.
  for (bool first : {false, true}) {
    if (first) {
      m.ContourOrder[0] = 2;
      m.ContourOrder[1] = 1;
    }
    const auto polylines = ContourPolylines(m, bar.vectors.data());
    ASSERT_EQ(polylines.size(), 2u);
    // Polylines come in the order of ContourOrder, so contour 2 moves to index 0 when it is listed
    // first, while its coordinates must stay the same.
    const auto& p = polylines[first ? 0 : 1];
    ASSERT_EQ(p.size(), 2u);
    EXPECT_NEAR(p[0].x, 0.4, 1e-12) << first;
    EXPECT_NEAR(p[0].y, 0.5, 1e-12) << first;
    EXPECT_NEAR(p[1].x, 0.6, 1e-12) << first;
  }
}

TEST(ExportDxf, SpatialVectorsUseBothAngles) {
  plan_test::FourBar bar;
  MODEL& m = *bar.model;
  m.Tip_Mod = 1;
  CONTUR& c = m.Contours[1];
  c.VectorCount = 1;
  c.Start[2] = 0.25;
  // The values are set directly because SetVector takes only one angle. With length 2 the height
  // is 2 * sin(alpha) = 1, and the remaining 2 * cos(alpha), about 1.732, goes wholly to z, on top
  // of the start's 0.25.
  bar.vectors[1].Value[0] = 2.0;
  bar.vectors[1].Value[1] = kPi / 6;  // alpha: sin 0.5
  bar.vectors[1].Value[2] = kPi / 2;  // beta: along z
  const auto p = ContourPolylines(m, bar.vectors.data())[0];
  EXPECT_NEAR(p[1].x, 0.0, 1e-12);
  EXPECT_NEAR(p[1].y, 1.0, 1e-12);
  EXPECT_NEAR(p[1].z, 0.25 + 2.0 * std::cos(kPi / 6), 1e-12);
}

TEST(ExportDxf, SecondExportReplacesTheFirst) {
  plan_test::FourBar bar;
  Export(bar);
  bar.SetVector(1, 0.2, kPi / 2);
  const std::string text = Bytes(Export(bar));
  EXPECT_NE(text.find("0.200000"), std::string::npos);
  // Head, polyline header, five vertices, SEQEND and tail make 96 lines; an export appended to the
  // old file would give more.
  EXPECT_EQ(Lines(bar.folder.path() / kContourDxfFileName).size(), 4u + 16u + 5u * 14u + 2u + 4u);
}

TEST(ExportDxf, FileThatCannotBeCreatedIsReportedAndNothingIsClaimed) {
  plan_test::FourBar bar;
  // The folder "missing" is never created, so the file cannot be opened for writing.
  const fs::path file = bar.folder.path() / "missing" / kContourDxfFileName;
  std::string error;
  EXPECT_FALSE(ExportDxf(*bar.model, bar.vectors.data(), file, 0, error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(fs::exists(file));
}

// A coordinate that is not a finite number has no place in the file: the export is refused,
// the reason names the vector that led to it (or the contour whose start it is) and the
// position, in the language asked, and the file written before stays as it was.
TEST(ExportDxf, AVertexThatIsNotAFiniteNumberIsRefusedByItsVectorAndPosition) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas can capture nothing and receive the bad value as an
    // argument.
    void (*spoil)(plan_test::FourBar& bar, double bad);
    double bad;
    ProgramMessage message;
    const char* subject;  // the vector or the contour named
  } cases[] = {
      {"a length", [](plan_test::FourBar& b, double bad) { b.vectors[3].Value[0] = bad; }, nan,
       ProgramMessage::DxfVectorNotFinite, "3"},
      {"an angle", [](plan_test::FourBar& b, double bad) { b.vectors[2].Value[1] = bad; }, inf,
       ProgramMessage::DxfVectorNotFinite, "2"},
      {"a sum beyond the largest number",
       [](plan_test::FourBar& b, double bad) {
         // Vector 1 alone ends at 1e308, still finite; adding vector 2 gives 2e308, above the
         // largest double of about 1.8e308, so vector 2 is the one named.
         b.SetVector(1, bad, 0.0);
         b.SetVector(2, bad, 0.0);
       },
       1e308, ProgramMessage::DxfVectorNotFinite, "2"},
      {"the contour's start", [](plan_test::FourBar& b, double bad) { b.model->Contours[1].Start[1] = bad; }, nan,
       ProgramMessage::DxfContourStartNotFinite, "1"},
  };
  for (const Case& c : cases) {
    for (int language : {0, 1}) {
      plan_test::FourBar bar;
      // A good export comes first, so that there is an earlier file the refused one could damage.
      const std::string before = Bytes(Export(bar));
      bar.model->CurrentPosition = 7;
      c.spoil(bar, c.bad);
      std::string error;
      EXPECT_FALSE(ExportDxf(*bar.model, bar.vectors.data(), bar.folder.path() / kContourDxfFileName, language, error))
          << c.what;
      const fs::path file = bar.folder.path() / kContourDxfFileName;
      // The reason is nested inside the general message, and both must be in the same language.
      EXPECT_EQ(error, LangText(language, ProgramMessage::DxfNotWritten,
                                {file.string(), LangText(language, c.message, {c.subject, "7"})}))
          << c.what;
      EXPECT_EQ(Bytes(bar.folder.path() / kContourDxfFileName), before) << c.what;
    }
  }
}

// The writer itself never writes a value that is not a finite number as a number.
TEST(DxfWriter, ACoordinateThatIsNotAFiniteNumberKeepsTheOldFile) {
  velt_test::TempFolder folder;
  const fs::path file = folder.path() / "a.dxf";
  velt_test::WriteFileBytes(file, std::string("old"));
  DxfWriter dxf;
  // The bad point is handed over without a result to check; the refusal shows up in Finish, whose
  // message names no vector or position, as the writer is given only points.
  dxf.Polyline({{0, 0, 0}, {1, std::numeric_limits<double>::quiet_NaN(), 0}});
  std::string error;
  EXPECT_FALSE(dxf.Finish(file, 1, error));
  EXPECT_EQ(error, LangText(1, ProgramMessage::DxfNotWritten,
                            {file.string(), LangText(1, ProgramMessage::DxfCoordinateNotFinite)}));
  EXPECT_EQ(Bytes(file), "old");
}

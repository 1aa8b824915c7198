// The model settings file config.ini: exact lines of the defaults, round trips, short
// and damaged files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model/config_ini.h"
#include "model/cp1251.h"
#include "texts/lang_text.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// A temporary folder for one test.
struct TempDir : velt_test::TempFolder {
  TempDir() : TempFolder("velt_cfg") {}
};

// The 55 lines the defaults give, in UTF-8 (the file holds them in Windows-1251).
const std::vector<std::string> kDefaultLines = {
    "ФИО ?", "Модель ?", "0", "Печать", "-2", "0", "0", "1", "1", "100",     // 1-10
    "255", "255", "255", "255", "0", "0", "0", "0", "0", "0",                // 11-20
    "0", "0", "0", "1", "0", "0", "16777215", " ", "1", "1",                 // 21-30
    "1", "1", "0", "0", "0", "0", "1", "0", "0", "1",                        // 31-40
    "1", "0", "1", "1", "128", "65280", "16711680", "32768", "1", "1",       // 41-50
    "0", "0", "0", "0", "0",                                                  // 51-55
};

// Puts `end` after each line, the last one included, so the joined text finishes with a line end
// just as a written file does. The conversion to Windows-1251 lets the result be compared byte for
// byte with what is read from disk.
std::string Join(const std::vector<std::string>& lines, const char* end) {
  std::string bytes;
  for (const auto& l : lines) bytes += Utf8ToCp1251(l) + end;
  return bytes;
}

// Every setting away from its default, so a read that misses a line shows.
void ScrambleSettings() {
  CfgModelAuthor = "x";
  CfgModelTitle = "x";
  CfgTextReportName = "x";
  CfgBackgroundPicture = "x";
  // None of the default lines is 7, so a setting that the reader skips still holds 7 and shows up
  // in the next write or comparison. A new int32_t setting has to be added here, or a skipped line
  // for it could pass unnoticed.
  for (int32_t* v : {&CfgUseIntermediateArgs, &CfgGravityAxis, &CfgIntermediateLayout, &CfgEngineForIntermediate,
                     &CfgIntermediateOverMain, &CfgLoadOrientation, &CfgPlayDelayMs, &CfgColorForces,
                     &CfgColorGravity, &CfgColorMoments, &CfgColorReactions, &CfgShowForces, &CfgShowGravity,
                     &CfgShowMoments, &CfgShowReactions, &CfgForceScaleOn, &CfgHodographVector,
                     &CfgHodographHinge, &CfgShowHodograph, &CfgHodographInMotion, &CfgSimpleVectorLabels,
                     &CfgBackgroundMode, &CfgBackgroundColor, &CfgShowArguments, &CfgShowContourFunctions,
                     &CfgShowVectorLinks, &CfgShowGears, &CfgFixInputPanel, &CfgFixOutputPanel,
                     &CfgFixInnerPanels, &CfgInputPanelSide, &CfgOutputPanelSide, &CfgPointCount,
                     &CfgShowPointLabels, &CfgShowPointTracks, &CfgPointTrackMode, &CfgShowPointVelocities,
                     &CfgShowPointAccelerations, &CfgColorPointLabels, &CfgColorPointTracks,
                     &CfgColorPointVelocities, &CfgColorPointAccelerations, &CfgStructuralScheme,
                     &CfgCylinderHighlight, &CfgCylinderFrame, &CfgCylinderStyle, &CfgHodographStep})
    *v = 7;
  LangEnglish = 7;
  CfgForceScale = CfgPointVelocityScale = CfgPointAccelerationScale = 7.5;
}

// The settings are globals shared by the tests in one process, so the fixture puts them back on
// both sides of each test. GoogleTest builds a new fixture object per test, which gives each its
// own `dir`; MissingFileChangesNothingAndPlacesThePanels relies on no config.ini being there yet.
class ConfigIni : public ::testing::Test {
 protected:
  void SetUp() override {
    SetConfigDefaults();
    LangEnglish = 0;
  }
  // Runs even when an ASSERT has ended the test early, so scrambled values do not leak into the
  // next test.
  void TearDown() override {
    SetConfigDefaults();
    LangEnglish = 0;
  }
  fs::path File() const { return dir.path() / "config.ini"; }
  TempDir dir;
};

TEST_F(ConfigIni, DefaultsWriteTheirFiftyFiveExactLines) {
  ASSERT_EQ(kDefaultLines.size(), 55u);
  ASSERT_TRUE(Config_ini_wt(dir.path()));
  EXPECT_EQ(velt_test::ReadFileText(File()), Join(kDefaultLines, "\r\n"));
}

// Write, scramble, read, write again: comparing the second file with the table checks the whole
// set of lines without naming each variable. Without the scramble the defaults would still be in
// memory and a reader that did nothing would pass.
TEST_F(ConfigIni, DefaultsReadBackUnchanged) {
  ASSERT_TRUE(Config_ini_wt(dir.path()));
  ScrambleSettings();
  const ConfigReadResult r = Config_ini_rt(dir.path());
  EXPECT_TRUE(r.opened);
  EXPECT_EQ(r.linesRead, 55);
  EXPECT_TRUE(r.placePanels);
  EXPECT_TRUE(r.error.empty());
  ASSERT_TRUE(Config_ini_wt(dir.path()));
  EXPECT_EQ(velt_test::ReadFileText(File()), Join(kDefaultLines, "\r\n")) << "every line came back";
  EXPECT_EQ(CfgModelAuthor, "ФИО ?");
  EXPECT_EQ(CfgBackgroundPicture, " ");
  EXPECT_EQ(LangEnglish, 0);
  EXPECT_EQ(CfgForceScale, 1.0);
}

// The kind of line end is not remembered: a file read with bare LF is written back with CR LF.
TEST_F(ConfigIni, LfFileReadsLikeCrLfFile) {
  velt_test::WriteFileBytes(File(), Join(kDefaultLines, "\n"));
  ScrambleSettings();
  EXPECT_EQ(Config_ini_rt(dir.path()).linesRead, 55);
  ASSERT_TRUE(Config_ini_wt(dir.path()));
  EXPECT_EQ(velt_test::ReadFileText(File()), Join(kDefaultLines, "\r\n"));
}

TEST_F(ConfigIni, LastLineWithoutLineEndIsRead) {
  std::vector<std::string> lines = kDefaultLines;
  lines[54] = "7";
  std::string bytes = Join(lines, "\r\n");
  // Drops the two bytes of the final CR LF and leaves the digit as the last byte.
  bytes.resize(bytes.size() - 2);
  velt_test::WriteFileBytes(File(), bytes);
  const ConfigReadResult r = Config_ini_rt(dir.path());
  EXPECT_EQ(r.linesRead, 55);
  EXPECT_TRUE(r.placePanels);
  EXPECT_EQ(CfgHodographStep, 7);
}

TEST_F(ConfigIni, ShorterFileSetsOnlyItsLinesAndPlacesNoPanels) {
  std::vector<std::string> lines(kDefaultLines.begin(), kDefaultLines.begin() + 40);
  lines[39] = "0";  // CfgShowPointLabels
  velt_test::WriteFileBytes(File(), Join(lines, "\r\n"));
  CfgShowPointLabels = 1;
  CfgShowPointTracks = 0;  // line 41 keeps this
  CfgHodographStep = 9;    // line 55 keeps this
  const ConfigReadResult r = Config_ini_rt(dir.path());
  EXPECT_EQ(r.linesRead, 40);
  EXPECT_FALSE(r.placePanels);
  EXPECT_TRUE(r.error.empty());
  EXPECT_EQ(CfgShowPointLabels, 0);
  EXPECT_EQ(CfgShowPointTracks, 0);
  EXPECT_EQ(CfgHodographStep, 9);
}

// A missing file still asks for the panels to be placed, unlike a short or damaged one. The delay
// is 321 and not the default 100, so a silent reset to defaults would be seen.
TEST_F(ConfigIni, MissingFileChangesNothingAndPlacesThePanels) {
  CfgPlayDelayMs = 321;
  const ConfigReadResult r = Config_ini_rt(dir.path());
  EXPECT_FALSE(r.opened);
  EXPECT_TRUE(r.placePanels);
  EXPECT_EQ(CfgPlayDelayMs, 321);
}

TEST_F(ConfigIni, LinesAreConvertedAsTheirKindSays) {
  struct Case {
    int line;  // 1-based
    const char* text;
    // Untyped because the cases mix double and integer settings; the checks below compare the
    // address to pick the type. A case for another double setting needs its own branch there, or
    // its bytes would be read as an int32_t.
    const void* variable;
    double expected;
  };
  // Comma and point both work as decimal sign, and a trailing blank is accepted. Integer lines cut
  // the fraction towards zero, so -2.9 gives -2 and not -3. The point count is capped: 25 becomes
  // 20.
  const Case cases[] = {
      {15, "1,0", &CfgShowForces, 1},          {5, "-2", &CfgGravityAxis, -2},
      {24, "1,5", &CfgForceScale, 1.5},        {24, "1.5", &CfgForceScale, 1.5},
      {27, "16777215 ", &CfgBackgroundColor, 16777215}, {20, "2.9", &CfgHodographVector, 2},
      {20, "-2.9", &CfgHodographVector, -2},   {39, "25", &CfgPointCount, 20},
      {49, "2e-3", &CfgPointVelocityScale, 0.002}, {38, "1", &LangEnglish, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.line) + ": " + c.text);
    // Clears what the previous case left behind, so a value cannot pass because an earlier case
    // had set it.
    SetConfigDefaults();
    std::vector<std::string> lines = kDefaultLines;
    lines[c.line - 1] = c.text;
    velt_test::WriteFileBytes(File(), Join(lines, "\r\n"));
    const ConfigReadResult r = Config_ini_rt(dir.path());
    ASSERT_EQ(r.linesRead, 55) << r.error;
    if (c.variable == &CfgForceScale) EXPECT_DOUBLE_EQ(CfgForceScale, c.expected);
    else if (c.variable == &CfgPointVelocityScale) EXPECT_DOUBLE_EQ(CfgPointVelocityScale, c.expected);
    else if (c.variable == &LangEnglish) EXPECT_EQ(LangEnglish, c.expected);
    else EXPECT_EQ(*static_cast<const int32_t*>(c.variable), c.expected);
  }
  LangEnglish = 0;
}

TEST_F(ConfigIni, BadLineStopsReadingKeepsEarlierValuesAndClosesTheFile) {
  std::vector<std::string> lines = kDefaultLines;
  lines[8] = "-1";      // line 9 is read before the bad line
  lines[9] = "100 ms";  // line 10 is strict
  lines[10] = "5";      // line 11 must not be reached
  velt_test::WriteFileBytes(File(), Join(lines, "\r\n"));
  CfgPlayDelayMs = 50;
  CfgColorForces = 9;
  // Taken directly before the read, so the comparison covers only what Config_ini_rt opens.
  const int before = velt_test::OpenDescriptorCount();
  const ConfigReadResult r = Config_ini_rt(dir.path());
  EXPECT_EQ(velt_test::OpenDescriptorCount(), before) << "no handle left open";
  EXPECT_EQ(r.linesRead, 9);
  EXPECT_FALSE(r.placePanels);
  EXPECT_NE(r.error.find("line 10"), std::string::npos) << r.error;
  EXPECT_EQ(CfgLoadOrientation, -1);
  EXPECT_EQ(CfgPlayDelayMs, 50);
  EXPECT_EQ(CfgColorForces, 9);
}

// The same line turns 25 into 20, but 1e10, which is beyond the int32_t range, is refused and not
// capped. The refused line is left out of linesRead, hence 38, and the variable keeps its 3.
TEST_F(ConfigIni, TolerantLinesStillRefuseWhatIsNoNumber) {
  for (const char* text : {"1+2+3", "1e10", "abc"}) {
    SCOPED_TRACE(text);
    std::vector<std::string> lines = kDefaultLines;
    lines[38] = text;  // line 39, CfgPointCount
    velt_test::WriteFileBytes(File(), Join(lines, "\r\n"));
    CfgPointCount = 3;
    const ConfigReadResult r = Config_ini_rt(dir.path());
    EXPECT_EQ(r.linesRead, 38);
    EXPECT_FALSE(r.error.empty());
    EXPECT_EQ(CfgPointCount, 3);
  }
}

TEST_F(ConfigIni, SystemColoursAndTextsRoundTrip) {
  // Values with the top bit set are stored as signed decimals: 0x80000005 is 2147483653, and minus
  // 2^32 that gives the -2147483643 looked for below.
  CfgColorForces = static_cast<int32_t>(0x80000005u);
  CfgColorPointAccelerations = static_cast<int32_t>(0xFF000000u);
  CfgModelAuthor = "";
  CfgModelTitle = "Кулачок №2";
  // 0.125 is a power of two and exact in binary, so plain equality is enough after the round trip.
  CfgForceScale = 0.125;
  ASSERT_TRUE(Config_ini_wt(dir.path()));
  const std::string bytes = velt_test::ReadFileText(File());
  EXPECT_EQ(bytes.substr(0, 2), "\r\n") << "an empty author is an empty first line";
  EXPECT_NE(bytes.find("\r\n-2147483643\r\n"), std::string::npos);
  ScrambleSettings();
  EXPECT_EQ(Config_ini_rt(dir.path()).linesRead, 55);
  EXPECT_EQ(CfgColorForces, static_cast<int32_t>(0x80000005u));
  EXPECT_EQ(CfgColorPointAccelerations, static_cast<int32_t>(0xFF000000u));
  EXPECT_EQ(CfgModelAuthor, "");
  EXPECT_EQ(CfgModelTitle, "Кулачок №2");
  EXPECT_EQ(CfgForceScale, 0.125);
}

TEST_F(ConfigIni, LineBreakInsideATextDoesNotShiftLaterLines) {
  CfgModelAuthor = "Иванов\nИ.И.";
  CfgGravityAxis = 3;
  ASSERT_TRUE(Config_ini_wt(dir.path()));
  ScrambleSettings();
  const ConfigReadResult r = Config_ini_rt(dir.path());
  EXPECT_EQ(r.linesRead, 55) << r.error;
  EXPECT_EQ(CfgModelAuthor, "Иванов И.И.");
  EXPECT_EQ(CfgGravityAxis, 3);
}

TEST_F(ConfigIni, FailedWriteIsReported) {
  std::string error;
  // The folder "missing" does not exist and the writer does not create it, so the call returns
  // false and fills the optional error text.
  EXPECT_FALSE(Config_ini_wt(dir.path() / "missing", &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace

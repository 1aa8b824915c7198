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
#include "model/series.h"
#include "tests/support/temp_folder.h"
#include "texts/lang_text.h"
#include "texts/program_text.h"

namespace fs = std::filesystem;

namespace {

// The 55 lines the defaults give, in UTF-8 (the file holds them in Windows-1251).
const std::vector<std::string> kDefaultLines = {
    "ФИО ?", "Модель ?", "0",   "Печать", "-2",  "0",     "0",        "1",     "1", "100",  // 1-10
    "255",   "255",      "255", "255",    "0",   "0",     "0",        "0",     "0", "0",    // 11-20
    "0",     "0",        "0",   "1",      "0",   "0",     "16777215", " ",     "1", "1",    // 21-30
    "1",     "1",        "0",   "0",      "0",   "0",     "1",        "0",     "0", "1",    // 31-40
    "1",     "0",        "1",   "1",      "128", "65280", "16711680", "32768", "1", "1",    // 41-50
    "0",     "0",        "0",   "0",      "0",                                              // 51-55
};

// Each line is converted to Windows-1251 and followed by the line end, the last one too, so the
// result can be compared with the bytes of a file. Tests choose "\r\n", the form the writer gives,
// or "\n".
std::string Join(const std::vector<std::string>& lines, const char* end) {
  std::string bytes;
  for (const auto& l : lines) bytes += Utf8ToCp1251(l) + end;
  return bytes;
}

// Every setting away from its default, so a read that misses a line shows.
void ScrambleSettings(ModelConfig& cfg) {
  cfg.CfgModelAuthor = "x";
  cfg.CfgModelTitle = "x";
  cfg.CfgTextReportName = "x";
  cfg.CfgBackgroundPicture = "x";
  // These 47 integers, the four texts above, and the language and three scales below make 55
  // settings, one for each line of the file. A setting added to the file has to be added here as
  // well, or a read that misses it goes unnoticed.
  for (int32_t* v : {&cfg.CfgUseIntermediateArgs,
                     &cfg.CfgGravityAxis,
                     &cfg.CfgIntermediateLayout,
                     &cfg.CfgEngineForIntermediate,
                     &cfg.CfgIntermediateOverMain,
                     &cfg.CfgLoadOrientation,
                     &cfg.CfgPlayDelayMs,
                     &cfg.CfgColorForces,
                     &cfg.CfgColorGravity,
                     &cfg.CfgColorMoments,
                     &cfg.CfgColorReactions,
                     &cfg.CfgShowForces,
                     &cfg.CfgShowGravity,
                     &cfg.CfgShowMoments,
                     &cfg.CfgShowReactions,
                     &cfg.CfgForceScaleOn,
                     &cfg.CfgHodographVector,
                     &cfg.CfgHodographHinge,
                     &cfg.CfgShowHodograph,
                     &cfg.CfgHodographInMotion,
                     &cfg.CfgSimpleVectorLabels,
                     &cfg.CfgBackgroundMode,
                     &cfg.CfgBackgroundColor,
                     &cfg.CfgShowArguments,
                     &cfg.CfgShowContourFunctions,
                     &cfg.CfgShowVectorLinks,
                     &cfg.CfgShowGears,
                     &cfg.CfgFixInputPanel,
                     &cfg.CfgFixOutputPanel,
                     &cfg.CfgFixInnerPanels,
                     &cfg.CfgInputPanelSide,
                     &cfg.CfgOutputPanelSide,
                     &cfg.CfgPointCount,
                     &cfg.CfgShowPointLabels,
                     &cfg.CfgShowPointTracks,
                     &cfg.CfgPointTrackMode,
                     &cfg.CfgShowPointVelocities,
                     &cfg.CfgShowPointAccelerations,
                     &cfg.CfgColorPointLabels,
                     &cfg.CfgColorPointTracks,
                     &cfg.CfgColorPointVelocities,
                     &cfg.CfgColorPointAccelerations,
                     &cfg.CfgStructuralScheme,
                     &cfg.CfgCylinderHighlight,
                     &cfg.CfgCylinderFrame,
                     &cfg.CfgCylinderStyle,
                     &cfg.CfgHodographStep})
    *v = 7;
  // Neither 7 nor 7.5 nor "x" is a default, so a setting that was not read back cannot pass for
  // one that was.
  cfg.LangEnglish = 7;
  cfg.CfgForceScale = cfg.CfgPointVelocityScale = cfg.CfgPointAccelerationScale = 7.5;
}

// gtest builds a new fixture for each test, so each starts with its own folder and default
// settings. dir has to stay declared before store: members are initialised in declaration order
// and store takes its path from dir.
class ConfigIni : public ::testing::Test {
 protected:
  fs::path File() const { return dir.path() / "config.ini"; }
  velt_test::TempFolder dir;
  SeriesStore store{dir.path()};  // writes config.ini into dir as the program's windows do
  ModelConfig cfg;                // every setting at its default
};

TEST_F(ConfigIni, DefaultsWriteTheirFiftyFiveExactLines) {
  // ASSERT, because the comparison below and the line numbers used by the other tests rest on this
  // list having exactly 55 entries.
  ASSERT_EQ(kDefaultLines.size(), 55u);
  ASSERT_TRUE(Config_ini_wt(cfg, store, 0));
  EXPECT_EQ(velt_test::ReadFileText(File()), Join(kDefaultLines, "\r\n"));
}

TEST_F(ConfigIni, DefaultsReadBackUnchanged) {
  ASSERT_TRUE(Config_ini_wt(cfg, store, 0));
  // Without this, a read that did nothing would pass, since cfg already held the defaults.
  ScrambleSettings(cfg);
  const ConfigReadResult r = Config_ini_rt(cfg, dir.path(), 0);
  EXPECT_TRUE(r.opened);
  EXPECT_EQ(r.linesRead, 55);
  EXPECT_TRUE(r.placePanels);
  EXPECT_TRUE(r.error.empty());
  // Writing again and comparing the bytes checks all 55 settings at once; the single checks after
  // it only make a failure easier to place.
  ASSERT_TRUE(Config_ini_wt(cfg, store, 0));
  EXPECT_EQ(velt_test::ReadFileText(File()), Join(kDefaultLines, "\r\n")) << "every line came back";
  EXPECT_EQ(cfg.CfgModelAuthor, "ФИО ?");
  EXPECT_EQ(cfg.CfgBackgroundPicture, " ");
  EXPECT_EQ(cfg.LangEnglish, 0);
  EXPECT_EQ(cfg.CfgForceScale, 1.0);
}

TEST_F(ConfigIni, LfFileReadsLikeCrLfFile) {
  velt_test::WriteFileBytes(File(), Join(kDefaultLines, "\n"));
  ScrambleSettings(cfg);
  // The reader takes bare LF; the write that follows turns the file back into CR LF lines.
  EXPECT_EQ(Config_ini_rt(cfg, dir.path(), 0).linesRead, 55);
  ASSERT_TRUE(Config_ini_wt(cfg, store, 0));
  EXPECT_EQ(velt_test::ReadFileText(File()), Join(kDefaultLines, "\r\n"));
}

TEST_F(ConfigIni, LastLineWithoutLineEndIsRead) {
  std::vector<std::string> lines = kDefaultLines;
  lines[54] = "7";
  std::string bytes = Join(lines, "\r\n");
  // Cuts the final CR LF, two bytes, and leaves the 7 as the last byte of the file.
  bytes.resize(bytes.size() - 2);
  velt_test::WriteFileBytes(File(), bytes);
  const ConfigReadResult r = Config_ini_rt(cfg, dir.path(), 0);
  EXPECT_EQ(r.linesRead, 55);
  EXPECT_TRUE(r.placePanels);
  EXPECT_EQ(cfg.CfgHodographStep, 7);
}

TEST_F(ConfigIni, ShorterFileSetsOnlyItsLinesAndPlacesNoPanels) {
  std::vector<std::string> lines(kDefaultLines.begin(), kDefaultLines.begin() + 40);
  lines[39] = "0";  // cfg.CfgShowPointLabels
  velt_test::WriteFileBytes(File(), Join(lines, "\r\n"));
  cfg.CfgShowPointLabels = 1;
  cfg.CfgShowPointTracks = 0;  // line 41 keeps this
  cfg.CfgHodographStep = 9;    // line 55 keeps this
  const ConfigReadResult r = Config_ini_rt(cfg, dir.path(), 0);
  EXPECT_EQ(r.linesRead, 40);
  // A file that stops early is no error, but it does not ask for the panels to be placed, unlike a
  // complete file or a missing one.
  EXPECT_FALSE(r.placePanels);
  EXPECT_TRUE(r.error.empty());
  EXPECT_EQ(cfg.CfgShowPointLabels, 0);
  EXPECT_EQ(cfg.CfgShowPointTracks, 0);
  EXPECT_EQ(cfg.CfgHodographStep, 9);
}

TEST_F(ConfigIni, MissingFileChangesNothingAndPlacesThePanels) {
  cfg.CfgPlayDelayMs = 321;
  // A missing file is told by opened alone. The settings stay as they were, here 321, and are not
  // put back to the defaults.
  const ConfigReadResult r = Config_ini_rt(cfg, dir.path(), 0);
  EXPECT_FALSE(r.opened);
  EXPECT_TRUE(r.placePanels);
  EXPECT_EQ(cfg.CfgPlayDelayMs, 321);
}

TEST_F(ConfigIni, LinesAreConvertedAsTheirKindSays) {
  struct Case {
    int line;  // 1-based
    const char* text;
    // Holds only the address of the setting. Its type is lost, so the checks below compare
    // addresses to find out how to read it.
    const void* variable;
    double expected;
  };
  const Case cases[] = {
      {15, "1,0", &cfg.CfgShowForces, 1},
      {5, "-2", &cfg.CfgGravityAxis, -2},
      {24, "1,5", &cfg.CfgForceScale, 1.5},
      {24, "1.5", &cfg.CfgForceScale, 1.5},
      {27, "16777215 ", &cfg.CfgBackgroundColor, 16777215},
      {20, "2.9", &cfg.CfgHodographVector, 2},
      {20, "-2.9", &cfg.CfgHodographVector, -2},
      {39, "25", &cfg.CfgPointCount, 20},
      {49, "2e-3", &cfg.CfgPointVelocityScale, 0.002},
      {38, "1", &cfg.LangEnglish, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.line) + ": " + c.text);
    // cfg is shared by all cases, so it is reset for each one; otherwise the value set by one case
    // could hide a failure in the next.
    SetConfigDefaults(cfg);
    std::vector<std::string> lines = kDefaultLines;
    // The case counts lines from 1, the vector from 0.
    lines[c.line - 1] = c.text;
    velt_test::WriteFileBytes(File(), Join(lines, "\r\n"));
    const ConfigReadResult r = Config_ini_rt(cfg, dir.path(), 0);
    ASSERT_EQ(r.linesRead, 55) << r.error;
    // The scales and the language are compared through their own members; only the rest is read
    // through an int32_t pointer. Reading a double through that pointer would give a wrong value.
    if (c.variable == &cfg.CfgForceScale)
      EXPECT_DOUBLE_EQ(cfg.CfgForceScale, c.expected);
    else if (c.variable == &cfg.CfgPointVelocityScale)
      EXPECT_DOUBLE_EQ(cfg.CfgPointVelocityScale, c.expected);
    else if (c.variable == &cfg.LangEnglish)
      EXPECT_EQ(cfg.LangEnglish, c.expected);
    else
      EXPECT_EQ(*static_cast<const int32_t*>(c.variable), c.expected);
  }
  cfg.LangEnglish = 0;
}

// A line that does not convert takes its default; the lines after it are still read, and
// one message names the lines replaced, with the value quoted short.
TEST_F(ConfigIni, BadLineTakesItsDefaultAndTheOthersAreStillRead) {
  std::vector<std::string> lines = kDefaultLines;
  lines[8] = "-1";      // line 9 is read before the bad line
  // A strict line has to be a whole number and nothing more, so the unit after 100 makes it bad;
  // the tolerant lines on either side are there to show that reading goes on.
  lines[9] = "100 ms";  // line 10 is strict
  lines[10] = "5";      // line 11 is read after it
  velt_test::WriteFileBytes(File(), Join(lines, "\r\n"));
  // Preset to 50 so that the 100 expected below is seen to be the default and not the old value
  // kept.
  cfg.CfgPlayDelayMs = 50;
  cfg.CfgColorForces = 9;
  const int before = velt_test::OpenDescriptorCount();
  const ConfigReadResult r = Config_ini_rt(cfg, dir.path(), 0);
  EXPECT_EQ(velt_test::OpenDescriptorCount(), before) << "no handle left open";
  EXPECT_EQ(r.linesRead, 55);
  EXPECT_TRUE(r.placePanels);
  EXPECT_EQ(r.replacedLines, std::vector<int>{10});
  // The expected message is built from the program's own texts: the lines replaced, a line number
  // and the reason, which quotes the bad value.
  EXPECT_EQ(r.error, LangText(0, ProgramMessage::ConfigLinesReplaced,
                              {"10", "10", LangText(0, ProgramMessage::NotAnInteger, {"100 ms"})}));
  EXPECT_EQ(cfg.CfgLoadOrientation, -1);
  EXPECT_EQ(cfg.CfgPlayDelayMs, 100) << "the default";
  EXPECT_EQ(cfg.CfgColorForces, 5);
}

TEST_F(ConfigIni, TolerantLinesStillRefuseWhatIsNoNumber) {
  // A tolerant line is not a calculator and takes no exponent for an integer. A refused value
  // takes the default 0; it is not cut to the upper limit 20, as the readable 25 is.
  for (const char* text : {"1+2+3", "1e10", "abc"}) {
    SCOPED_TRACE(text);
    std::vector<std::string> lines = kDefaultLines;
    lines[38] = text;  // line 39, cfg.CfgPointCount
    lines[54] = "4";   // line 55 still counts
    velt_test::WriteFileBytes(File(), Join(lines, "\r\n"));
    cfg.CfgPointCount = 3;
    const ConfigReadResult r = Config_ini_rt(cfg, dir.path(), 0);
    EXPECT_EQ(r.linesRead, 55);
    EXPECT_EQ(r.replacedLines, std::vector<int>{39});
    EXPECT_FALSE(r.error.empty());
    EXPECT_EQ(cfg.CfgPointCount, 0) << "the default";
    EXPECT_EQ(cfg.CfgHodographStep, 4);
  }
}

// Lines that cannot be read in a damaged file: a value of megabytes, a zero byte, many bad
// lines. The message stays short, names the lines as ranges and holds no zero byte.
TEST_F(ConfigIni, MessageOfDamagedLinesStaysShort) {
  struct Case {
    const char* what;
    std::vector<int> bad;  // lines made bad
    // The zero-byte value is built with an explicit length of 3, the characters 1, zero and 2;
    // without the length the string would end at the zero.
    std::string value;
    std::string lines;  // the ranges the message names
  } cases[] = {
      {"a line of 5 MB", {5}, std::string(5 << 20, '7') + "x", "5"},
      {"a zero byte", {3}, std::string("1\0002", 3), "3"},
      {"many lines",
       {3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 24, 39, 49, 50, 53, 55},
       "x",
       "3, 5-15, 24, 39, 49-50, 53, \xE2\x80\xA6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> lines = kDefaultLines;
    for (int line : c.bad) lines[line - 1] = c.value;
    velt_test::WriteFileBytes(File(), Join(lines, "\r\n"));
    const ConfigReadResult r = Config_ini_rt(cfg, dir.path(), 0);
    // The message may be shortened, but the list of replaced lines has to stay complete.
    EXPECT_EQ(r.replacedLines, c.bad);
    // The limit holds even for the value of more than five million characters. The failure text is
    // cut as well, so a broken limit does not flood the test output.
    EXPECT_LT(r.error.size(), 300u) << r.error.substr(0, 400);
    EXPECT_EQ(r.error.find('\0'), std::string::npos);
    // The spaces on both sides make the search match the whole list of ranges and not a digit
    // inside a longer number.
    EXPECT_NE(r.error.find(" " + c.lines + " "), std::string::npos) << r.error;
  }
}

TEST_F(ConfigIni, SystemColorsAndTextsRoundTrip) {
  // Colours with the top bit set are stored as negative decimals: 0x80000005 is written as
  // -2147483643, the text looked for below.
  cfg.CfgColorForces = static_cast<int32_t>(0x80000005u);
  cfg.CfgColorPointAccelerations = static_cast<int32_t>(0xFF000000u);
  cfg.CfgModelAuthor = "";
  cfg.CfgModelTitle = "Кулачок №2";
  // 0.125 is exact in binary, so the value read back can be compared for plain equality.
  cfg.CfgForceScale = 0.125;
  ASSERT_TRUE(Config_ini_wt(cfg, store, 0));
  const std::string bytes = velt_test::ReadFileText(File());
  // The empty text still takes up a line. If the writer skipped it, all later lines would move up
  // by one.
  EXPECT_EQ(bytes.substr(0, 2), "\r\n") << "an empty author is an empty first line";
  EXPECT_NE(bytes.find("\r\n-2147483643\r\n"), std::string::npos);
  ScrambleSettings(cfg);
  EXPECT_EQ(Config_ini_rt(cfg, dir.path(), 0).linesRead, 55);
  EXPECT_EQ(cfg.CfgColorForces, static_cast<int32_t>(0x80000005u));
  EXPECT_EQ(cfg.CfgColorPointAccelerations, static_cast<int32_t>(0xFF000000u));
  EXPECT_EQ(cfg.CfgModelAuthor, "");
  EXPECT_EQ(cfg.CfgModelTitle, "Кулачок №2");
  EXPECT_EQ(cfg.CfgForceScale, 0.125);
}

TEST_F(ConfigIni, LineBreakInsideATextDoesNotShiftLaterLines) {
  // Written as it is, the line break would split the author over two lines and push every later
  // setting down by one. The writer has to replace it, and the name comes back with a space there.
  cfg.CfgModelAuthor = "Иванов\nИ.И.";
  cfg.CfgGravityAxis = 3;
  ASSERT_TRUE(Config_ini_wt(cfg, store, 0));
  ScrambleSettings(cfg);
  const ConfigReadResult r = Config_ini_rt(cfg, dir.path(), 0);
  EXPECT_EQ(r.linesRead, 55) << r.error;
  EXPECT_EQ(cfg.CfgModelAuthor, "Иванов И.И.");
  // Comes after the texts in the file, so it would be wrong if the author had taken two lines.
  EXPECT_EQ(cfg.CfgGravityAxis, 3);
}

// A file whose every line holds a value other than its default, in the form the writer
// gives it, reads and writes back to the same bytes; so do the example models' files.
TEST_F(ConfigIni, FilesRoundTripByteForByte) {
  std::vector<std::string> lines;
  // Lines are appended in the order ConfigSettings gives, so this relies on the settings being
  // listed in file order.
  for (const ConfigSetting& setting : ConfigSettings()) {
    const int n = setting.line;
    switch (setting.type) {
      case ConfigLineType::Text:
        lines.push_back("Строка №" + std::to_string(n));
        break;
      case ConfigLineType::Strict:
        lines.push_back(std::to_string(-1000 - n));
        break;
      case ConfigLineType::Number:
        lines.push_back(std::to_string(n == 39 ? 17 : 2000 + n));  // line 39 counts the points, 0-20
        break;
      case ConfigLineType::Real:
        lines.push_back(std::to_string(n) + ".375");
        break;
    }
  }
  const std::string written = Join(lines, "\r\n");
  std::vector<std::string> files = {written};
  for (const char* example : {"four_bar", "crank_slider"})
    files.push_back(velt_test::ReadFileText(fs::path(VELT_SOURCE_DIR) / "examples" / example / "config.ini"));
  for (const std::string& bytes : files) {
    // An empty text would have no lines to compare, so the test stops here.
    ASSERT_FALSE(bytes.empty());
    velt_test::WriteFileBytes(File(), bytes);
    ModelConfig read;
    const ConfigReadResult r = Config_ini_rt(read, dir.path(), 0);
    ASSERT_EQ(r.linesRead, kConfigLineCount) << r.error;
    // The copy goes to a folder of its own, so the comparison cannot be met by the input file
    // still lying in dir.
    velt_test::TempFolder out;
    SeriesStore outStore(out.path());
    ASSERT_TRUE(Config_ini_wt(read, outStore, 0));
    EXPECT_EQ(velt_test::ReadFileText(out.path() / "config.ini"), bytes);
  }
  // The read took every line: none of them kept its default.
  ModelConfig read;
  // A line that was dropped both on reading and on writing might escape the byte comparison, so
  // the made-up file is read once more and compared setting by setting with the defaults.
  velt_test::WriteFileBytes(File(), written);
  ASSERT_EQ(Config_ini_rt(read, dir.path(), 0).linesRead, kConfigLineCount);
  const ModelConfig defaults;
  for (const ConfigSetting& setting : ConfigSettings()) {
    SCOPED_TRACE(setting.name);
    // The line type decides which member pointer of the setting is used: text, integer or real.
    // Strict and tolerant numbers share the integer one.
    switch (setting.type) {
      case ConfigLineType::Text:
        EXPECT_NE(read.*setting.text, defaults.*setting.text);
        break;
      case ConfigLineType::Strict:
      case ConfigLineType::Number:
        EXPECT_NE(read.*setting.integer, defaults.*setting.integer);
        break;
      case ConfigLineType::Real:
        EXPECT_NE(read.*setting.real, defaults.*setting.real);
        break;
    }
  }
}

TEST_F(ConfigIni, FailedWriteIsReported) {
  std::string error;
  // The folder was never created, so the write has to fail and fill in the error text.
  SeriesStore missing(dir.path() / "missing");
  EXPECT_FALSE(Config_ini_wt(cfg, missing, 0, &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace

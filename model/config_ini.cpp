/*
 * Reads, writes and resets the model settings by walking one constant table, kSettings, whose rows
 * tie a line number to a ModelConfig field through a member pointer. Each walk switches on the
 * row's type to pick the pointer and the conversion. When a line does not convert, the reader
 * falls back on SetDefault, the same routine the constructor's reset goes through, so a fresh
 * model and a refused line get the same value. The settings themselves belong to the caller; only
 * the table is shared.
 */
#include "model/config_ini.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/cp1251.h"
#include "model/file_set.h"
#include "model/series.h"
#include "model/text_utils.h"
#include "texts/lang_text.h"
#include "texts/program_text.h"

namespace {

constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();

// These four builders set the one member pointer that fits the type and leave the others null; the
// switches below dereference by type without a check, so type and pointer must agree.
constexpr ConfigSetting Text(const char* name, int line, std::string ModelConfig::*field, int textId,
                             const char* text = "") {
  return {name, line, ConfigLineType::Text, field, nullptr, nullptr, 0.0, textId, text, 0, 0};
}
constexpr ConfigSetting Strict(const char* name, int line, int32_t ModelConfig::*field, int32_t d) {
  return {name, line, ConfigLineType::Strict, nullptr, field, nullptr, double(d), -1, "", kIntMin, kIntMax};
}
constexpr ConfigSetting Number(const char* name, int line, int32_t ModelConfig::*field, int32_t d, int32_t lo = kIntMin,
                               int32_t hi = kIntMax) {
  return {name, line, ConfigLineType::Number, nullptr, field, nullptr, double(d), -1, "", lo, hi};
}
constexpr ConfigSetting Real(const char* name, int line, double ModelConfig::*field, double d) {
  return {name, line, ConfigLineType::Real, nullptr, nullptr, field, d, -1, "", 0, 0};
}

// The field is given once and yields both the name string and the member pointer, so the two
// cannot drift apart.
#define VELT_TEXT(line, field, ...) Text(#field, line, &ModelConfig::field, __VA_ARGS__)
#define VELT_STRICT(line, field, d) Strict(#field, line, &ModelConfig::field, d)
#define VELT_NUMBER(line, field, ...) Number(#field, line, &ModelConfig::field, __VA_ARGS__)
#define VELT_REAL(line, field, d) Real(#field, line, &ModelConfig::field, d)

// Row order is the file format: a row inserted in the middle would make existing files load every
// later line into the wrong field. A new setting goes at the end, with kConfigLineCount raised.
constexpr std::array<ConfigSetting, kConfigLineCount> kSettings = {
    VELT_TEXT(1, CfgModelAuthor, 91),
    VELT_TEXT(2, CfgModelTitle, 92),
    VELT_STRICT(3, CfgUseIntermediateArgs, 0),
    VELT_TEXT(4, CfgTextReportName, 93),
    VELT_STRICT(5, CfgGravityAxis, -2),
    VELT_STRICT(6, CfgIntermediateLayout, 0),
    VELT_STRICT(7, CfgEngineForIntermediate, 0),
    VELT_STRICT(8, CfgIntermediateOverMain, 1),
    VELT_STRICT(9, CfgLoadOrientation, 1),
    VELT_STRICT(10, CfgPlayDelayMs, 100),
    VELT_STRICT(11, CfgColorForces, 0xFF),
    VELT_STRICT(12, CfgColorGravity, 0xFF),
    VELT_STRICT(13, CfgColorMoments, 0xFF),
    VELT_STRICT(14, CfgColorReactions, 0xFF),
    VELT_NUMBER(15, CfgShowForces, 0),
    VELT_NUMBER(16, CfgShowGravity, 0),
    VELT_NUMBER(17, CfgShowMoments, 0),
    VELT_NUMBER(18, CfgShowReactions, 0),
    VELT_NUMBER(19, CfgForceScaleOn, 0),
    VELT_NUMBER(20, CfgHodographVector, 0),
    VELT_NUMBER(21, CfgHodographHinge, 0),
    VELT_NUMBER(22, CfgShowHodograph, 0),
    VELT_NUMBER(23, CfgHodographInMotion, 0),
    VELT_REAL(24, CfgForceScale, 1.0),
    VELT_NUMBER(25, CfgSimpleVectorLabels, 0),
    VELT_NUMBER(26, CfgBackgroundMode, 0),
    VELT_NUMBER(27, CfgBackgroundColor, 0xFFFFFF),
    VELT_TEXT(28, CfgBackgroundPicture, -1, " "),
    VELT_NUMBER(29, CfgShowArguments, 1),
    VELT_NUMBER(30, CfgShowContourFunctions, 1),
    VELT_NUMBER(31, CfgShowVectorLinks, 1),
    VELT_NUMBER(32, CfgShowGears, 1),
    VELT_NUMBER(33, CfgFixInputPanel, 0),
    VELT_NUMBER(34, CfgFixOutputPanel, 0),
    VELT_NUMBER(35, CfgFixInnerPanels, 0),
    VELT_NUMBER(36, CfgInputPanelSide, 0),
    VELT_NUMBER(37, CfgOutputPanelSide, 1),
    VELT_NUMBER(38, LangEnglish, 0),
    VELT_NUMBER(39, CfgPointCount, 0, 0, kMaxConfigPoints),
    VELT_NUMBER(40, CfgShowPointLabels, 1),
    VELT_NUMBER(41, CfgShowPointTracks, 1),
    VELT_NUMBER(42, CfgPointTrackMode, 0),
    VELT_NUMBER(43, CfgShowPointVelocities, 1),
    VELT_NUMBER(44, CfgShowPointAccelerations, 1),
    VELT_NUMBER(45, CfgColorPointLabels, 0x80),
    VELT_NUMBER(46, CfgColorPointTracks, 0xFF00),
    VELT_NUMBER(47, CfgColorPointVelocities, 0xFF0000),
    VELT_NUMBER(48, CfgColorPointAccelerations, 0x8000),
    VELT_REAL(49, CfgPointVelocityScale, 1.0),
    VELT_REAL(50, CfgPointAccelerationScale, 1.0),
    VELT_NUMBER(51, CfgStructuralScheme, 0),
    VELT_NUMBER(52, CfgCylinderHighlight, 0),
    VELT_NUMBER(53, CfgCylinderFrame, 0),
    VELT_NUMBER(54, CfgCylinderStyle, 0),
    VELT_NUMBER(55, CfgHodographStep, 0),
};

#undef VELT_TEXT
#undef VELT_STRICT
#undef VELT_NUMBER
#undef VELT_REAL

constexpr bool LinesInOrder() {
  for (int i = 0; i < kConfigLineCount; ++i)
    if (kSettings[i].line != i + 1) return false;
  return true;
}
static_assert(LinesInOrder(), "the settings table lists lines 1-55 in order");

// ParseNumber, then truncation toward zero; a value outside the 32-bit range is refused
// rather than wrapped.
int32_t NumberToInt(const std::string& text, int language) {
  // Truncating before the range check lets 2147483647.9 pass as 2147483647, and -0.5 becomes 0.
  const double value = std::trunc(ParseNumber(text, language));
  // Written as a negated test so that a NaN, which fails both comparisons, is refused too; the
  // cast below is undefined for a NaN or a value out of range.
  if (!(value >= static_cast<double>(kIntMin) && value <= static_cast<double>(kIntMax)))
    throw ConversionError(LangText(language, ProgramMessage::OutOfIntegerRange, {ShortQuote(text)}));
  return static_cast<int32_t>(value);
}

// Blanks replace the breaks one for one, so a CR LF pair becomes two blanks.
std::string OneLine(const std::string& utf8) {
  std::string bytes = Utf8ToCp1251(utf8);
  for (char& c : bytes)
    if (c == '\r' || c == '\n') c = ' ';
  return bytes;
}

void SetDefault(ModelConfig& config, const ConfigSetting& s) {
  switch (s.type) {
    case ConfigLineType::Text:
      // Language 0 is fixed, so a default text does not depend on the language passed to the
      // reader.
      config.*s.text = s.defaultTextId >= 0 ? LangText(0, s.defaultTextId) : std::string(s.defaultText);
      break;
    case ConfigLineType::Strict:
    case ConfigLineType::Number:
      config.*s.integer = static_cast<int32_t>(s.defaultNumber);
      break;
    case ConfigLineType::Real:
      config.*s.real = s.defaultNumber;
      break;
  }
}

// Line numbers as a short list of ranges ("5, 10-14"); after a few ranges the rest is cut.
std::string LineRanges(const std::vector<int>& lines) {
  std::string out;
  int shown = 0;
  // Expects ascending numbers without repeats, as the reader collects them: 5, 10, 11, 12 gives
  // "5, 10-12".
  for (std::size_t i = 0; i < lines.size();) {
    std::size_t j = i;
    while (j + 1 < lines.size() && lines[j + 1] == lines[j] + 1) ++j;
    // Tested before a range is added, so six ranges are written in full and a seventh turns into
    // an ellipsis.
    if (shown == 6) return out + ", \xE2\x80\xA6";
    if (!out.empty()) out += ", ";
    out += std::to_string(lines[i]);
    if (j > i) out += "-" + std::to_string(lines[j]);
    ++shown;
    i = j + 1;
  }
  return out;
}

}  // namespace

const std::array<ConfigSetting, kConfigLineCount>& ConfigSettings() { return kSettings; }

ModelConfig::ModelConfig() { SetConfigDefaults(*this); }

void SetConfigDefaults(ModelConfig& config) { SetConfigDefaultsFrom(config, 1); }

// A file shorter than the table leaves the later fields untouched in Config_ini_rt; after one with
// 38 lines, calling this with 39 fills the rest.
void SetConfigDefaultsFrom(ModelConfig& config, int fromLine) {
  for (const ConfigSetting& s : kSettings)
    if (s.line >= fromLine) SetDefault(config, s);
}

std::string ConfigIniText(const ModelConfig& config) {
  std::string text;
  for (const ConfigSetting& s : kSettings) {
    switch (s.type) {
      case ConfigLineType::Text:
        text += OneLine(config.*s.text);
        break;
      case ConfigLineType::Strict:
      case ConfigLineType::Number:
        text += FormatInt(config.*s.integer);
        break;
      case ConfigLineType::Real:
        text += FormatG(config.*s.real);
        break;
    }
    // An empty text still takes a line of its own, which keeps the later settings at their
    // numbers.
    text += "\r\n";
  }
  return text;
}

bool Config_ini_wt(const ModelConfig& config, SeriesStore& store, int language, std::string* error) {
  return WriteStoreFile(store, "config.ini", ConfigIniText(config), language, error);
}

ConfigReadResult Config_ini_rt(ModelConfig& config, const std::filesystem::path& folder, int language) {
  ConfigReadResult result;
  TextLineReader in(folder / "config.ini");
  if (!in.IsOpen()) {
    result.placePanels = true;
    return result;
  }
  result.opened = true;
  std::string line;
  std::string firstReason;
  for (const ConfigSetting& s : kSettings) {
    if (!in.ReadTextLine(line)) break;  // an earlier, shorter file
    line = Cp1251ToUtf8(line);          // numbers are ASCII either way; messages stay UTF-8
    try {
      switch (s.type) {
        case ConfigLineType::Text:
          config.*s.text = line;
          break;
        case ConfigLineType::Strict:
          config.*s.integer = ParseStrictInt(line, language);
          break;
        case ConfigLineType::Number:
          config.*s.integer = std::clamp(NumberToInt(line, language), s.min, s.max);
          break;
        case ConfigLineType::Real:
          config.*s.real = ParseNumber(line, language);
          break;
      }
    } catch (const ConversionError& e) {
      // One bad line does not cost the model its other settings: it takes its default.
      SetDefault(config, s);
      // Only the first reason is kept, to match the front of replacedLines quoted in the message.
      if (result.replacedLines.empty()) firstReason = e.what();
      result.replacedLines.push_back(s.line);
    }
    // Counts replaced lines as well, so a full file with a bad line still reaches 55 and has its
    // panels placed.
    ++result.linesRead;
  }
  if (!result.replacedLines.empty())
    result.error =
        LangText(language, ProgramMessage::ConfigLinesReplaced,
                 {LineRanges(result.replacedLines), std::to_string(result.replacedLines.front()), firstReason});
  result.placePanels = result.linesRead == kConfigLineCount;
  return result;
}

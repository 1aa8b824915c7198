#include "model/config_ini.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "model/cp1251.h"
#include "model/text_utils.h"
#include "texts/lang_text.h"

std::string CfgModelAuthor;
std::string CfgModelTitle;
int32_t CfgUseIntermediateArgs = 0;
std::string CfgTextReportName;
int32_t CfgGravityAxis = -2;
int32_t CfgIntermediateLayout = 0;
int32_t CfgEngineForIntermediate = 0;
int32_t CfgIntermediateOverMain = 1;
int32_t CfgLoadOrientation = 1;
int32_t CfgPlayDelayMs = 100;
int32_t CfgColorForces = 0xFF;
int32_t CfgColorGravity = 0xFF;
int32_t CfgColorMoments = 0xFF;
int32_t CfgColorReactions = 0xFF;
int32_t CfgShowForces = 0;
int32_t CfgShowGravity = 0;
int32_t CfgShowMoments = 0;
int32_t CfgShowReactions = 0;
int32_t CfgForceScaleOn = 0;
int32_t CfgHodographVector = 0;
int32_t CfgHodographHinge = 0;
int32_t CfgShowHodograph = 0;
int32_t CfgHodographInMotion = 0;
double CfgForceScale = 1.0;
int32_t CfgSimpleVectorLabels = 0;
int32_t CfgBackgroundMode = 0;
int32_t CfgBackgroundColor = 0xFFFFFF;
std::string CfgBackgroundPicture = " ";
int32_t CfgShowArguments = 1;
int32_t CfgShowContourFunctions = 1;
int32_t CfgShowVectorLinks = 1;
int32_t CfgShowGears = 1;
int32_t CfgFixInputPanel = 0;
int32_t CfgFixOutputPanel = 0;
int32_t CfgFixInnerPanels = 0;
int32_t CfgInputPanelSide = 0;
int32_t CfgOutputPanelSide = 1;
int32_t CfgPointCount = 0;
int32_t CfgShowPointLabels = 1;
int32_t CfgShowPointTracks = 1;
int32_t CfgPointTrackMode = 0;
int32_t CfgShowPointVelocities = 1;
int32_t CfgShowPointAccelerations = 1;
int32_t CfgColorPointLabels = 0x80;
int32_t CfgColorPointTracks = 0xFF00;
int32_t CfgColorPointVelocities = 0xFF0000;
int32_t CfgColorPointAccelerations = 0x8000;
double CfgPointVelocityScale = 1.0;
double CfgPointAccelerationScale = 1.0;
int32_t CfgStructuralScheme = 0;
int32_t CfgCylinderHighlight = 0;
int32_t CfgCylinderFrame = 0;
int32_t CfgCylinderStyle = 0;
int32_t CfgHodographStep = 0;

namespace {

// How a line is written and read back.
enum class LineKind {
  Text,     // "%s": the line as it stands
  Strict,   // "%d": strict decimal integer
  Number,   // "%d": ParseNumber truncated toward zero
  Real,     // "%g": ParseNumber
};

struct ConfigLine {
  LineKind kind;
  std::string* text;
  int32_t* integer;  // LangEnglish is an int; int is 32 bits on every target we build for
  double* real;
  int32_t defaultInt;
  double defaultReal;
};

static_assert(sizeof(int) == sizeof(int32_t));

ConfigLine Text(std::string& v) { return {LineKind::Text, &v, nullptr, nullptr, 0, 0.0}; }
ConfigLine Strict(int32_t& v, int32_t d) { return {LineKind::Strict, nullptr, &v, nullptr, d, 0.0}; }
ConfigLine Number(int32_t& v, int32_t d) { return {LineKind::Number, nullptr, &v, nullptr, d, 0.0}; }
ConfigLine Real(double& v, double d) { return {LineKind::Real, nullptr, nullptr, &v, 0, d}; }

// The file's lines in order; line i + 1 of the file is entry i.
const std::array<ConfigLine, kConfigLineCount>& Lines() {
  static const std::array<ConfigLine, kConfigLineCount> lines = {
      Text(CfgModelAuthor),
      Text(CfgModelTitle),
      Strict(CfgUseIntermediateArgs, 0),
      Text(CfgTextReportName),
      Strict(CfgGravityAxis, -2),
      Strict(CfgIntermediateLayout, 0),
      Strict(CfgEngineForIntermediate, 0),
      Strict(CfgIntermediateOverMain, 1),
      Strict(CfgLoadOrientation, 1),
      Strict(CfgPlayDelayMs, 100),
      Strict(CfgColorForces, 0xFF),
      Strict(CfgColorGravity, 0xFF),
      Strict(CfgColorMoments, 0xFF),
      Strict(CfgColorReactions, 0xFF),
      Number(CfgShowForces, 0),
      Number(CfgShowGravity, 0),
      Number(CfgShowMoments, 0),
      Number(CfgShowReactions, 0),
      Number(CfgForceScaleOn, 0),
      Number(CfgHodographVector, 0),
      Number(CfgHodographHinge, 0),
      Number(CfgShowHodograph, 0),
      Number(CfgHodographInMotion, 0),
      Real(CfgForceScale, 1.0),
      Number(CfgSimpleVectorLabels, 0),
      Number(CfgBackgroundMode, 0),
      Number(CfgBackgroundColor, 0xFFFFFF),
      Text(CfgBackgroundPicture),
      Number(CfgShowArguments, 1),
      Number(CfgShowContourFunctions, 1),
      Number(CfgShowVectorLinks, 1),
      Number(CfgShowGears, 1),
      Number(CfgFixInputPanel, 0),
      Number(CfgFixOutputPanel, 0),
      Number(CfgFixInnerPanels, 0),
      Number(CfgInputPanelSide, 0),
      Number(CfgOutputPanelSide, 1),
      Number(LangEnglish, 0),
      Number(CfgPointCount, 0),
      Number(CfgShowPointLabels, 1),
      Number(CfgShowPointTracks, 1),
      Number(CfgPointTrackMode, 0),
      Number(CfgShowPointVelocities, 1),
      Number(CfgShowPointAccelerations, 1),
      Number(CfgColorPointLabels, 0x80),
      Number(CfgColorPointTracks, 0xFF00),
      Number(CfgColorPointVelocities, 0xFF0000),
      Number(CfgColorPointAccelerations, 0x8000),
      Real(CfgPointVelocityScale, 1.0),
      Real(CfgPointAccelerationScale, 1.0),
      Number(CfgStructuralScheme, 0),
      Number(CfgCylinderHighlight, 0),
      Number(CfgCylinderFrame, 0),
      Number(CfgCylinderStyle, 0),
      Number(CfgHodographStep, 0),
  };
  return lines;
}

// ParseNumber, then truncation toward zero; a value outside the 32-bit range is refused
// rather than wrapped.
int32_t NumberToInt(const std::string& text) {
  const double value = std::trunc(ParseNumber(text));
  if (!(value >= static_cast<double>(std::numeric_limits<int32_t>::min()) &&
        value <= static_cast<double>(std::numeric_limits<int32_t>::max())))
    throw ConversionError("'" + text + "' is out of the integer range");
  return static_cast<int32_t>(value);
}

std::string OneLine(const std::string& utf8) {
  std::string bytes = Utf8ToCp1251(utf8);
  for (char& c : bytes)
    if (c == '\r' || c == '\n') c = ' ';
  return bytes;
}

}  // namespace

void SetConfigDefaults() {
  for (const ConfigLine& entry : Lines()) {
    if (entry.kind == LineKind::Real) *entry.real = entry.defaultReal;
    else if (entry.kind != LineKind::Text && entry.integer != &LangEnglish) *entry.integer = entry.defaultInt;
  }
  // The main window gives these their Russian texts before the language is known.
  CfgModelAuthor = LangText(0, 91);
  CfgModelTitle = LangText(0, 92);
  CfgTextReportName = LangText(0, 93);
  CfgBackgroundPicture = " ";
}

bool Config_ini_wt(const std::filesystem::path& folder, std::string* error) {
  TextFileWriter out(folder / "config.ini");
  if (out.IsOpen()) {
    for (const ConfigLine& entry : Lines()) {
      switch (entry.kind) {
        case LineKind::Text: out.WriteLine(OneLine(*entry.text)); break;
        case LineKind::Strict:
        case LineKind::Number: out.WriteLine(FormatInt(*entry.integer)); break;
        case LineKind::Real: out.WriteLine(FormatG(*entry.real)); break;
      }
    }
  }
  const bool ok = out.Close();
  if (!ok && error) *error = out.Error();
  return ok;
}

ConfigReadResult Config_ini_rt(const std::filesystem::path& folder) {
  ConfigReadResult result;
  TextLineReader in(folder / "config.ini");
  if (!in.IsOpen()) {
    result.placePanels = true;
    return result;
  }
  result.opened = true;
  std::string line;
  for (const ConfigLine& entry : Lines()) {
    if (!in.ReadTextLine(line)) return result;  // an earlier, shorter file
    line = Cp1251ToUtf8(line);  // numbers are ASCII either way; messages stay UTF-8
    try {
      switch (entry.kind) {
        case LineKind::Text: *entry.text = line; break;
        case LineKind::Strict: *entry.integer = ParseStrictInt(line); break;
        case LineKind::Number: {
          int32_t value = NumberToInt(line);
          if (entry.integer == &CfgPointCount) value = std::clamp(value, 0, kMaxConfigPoints);
          *entry.integer = value;
          break;
        }
        case LineKind::Real: *entry.real = ParseNumber(line); break;
      }
    } catch (const ConversionError& e) {
      result.error = "config.ini, line " + std::to_string(result.linesRead + 1) + ": " + e.what();
      return result;  // the reader's destructor closes the file
    }
    ++result.linesRead;
  }
  result.placePanels = true;
  return result;
}

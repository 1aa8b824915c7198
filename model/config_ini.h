#pragma once
// The model settings file "config.ini": 55 lines in a fixed order, one setting per line,
// the line number being the key. It keeps the settings of a model that are not part of the
// model record (author and title, calculation and display options, colours, tool-panel
// layout, interface language). Each open model keeps them in its ModelConfig.
//
// Every setting is one row of the settings table (ConfigSettings): its name, line, type,
// default and range. The reader, the writer, the reset and the start values all go through
// that table, so a setting is described in one place only.
//
// Texts are UTF-8 in memory and Windows-1251 in the file; colours are 0x00BBGGRR written as
// signed decimal integers; reals are written as printf "%g" in the C locale.
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

class SeriesStore;

inline constexpr int kConfigLineCount = 55;
// Most user points a model holds; line 39 is kept within 0..kMaxConfigPoints.
inline constexpr int32_t kMaxConfigPoints = 20;

// The settings of one model, named as the program names them; the comment gives the line.
struct ModelConfig {
  std::string CfgModelAuthor;          //  1 author of the model
  std::string CfgModelTitle;           //  2 title of the model
  int32_t CfgUseIntermediateArgs;      //  3 1: every position is run per intermediate position
  std::string CfgTextReportName;       //  4 file name of the text report
  int32_t CfgGravityAxis;              //  5 gravity: magnitude 1 X, 2 Y, 3 Z; negative = negative direction
  int32_t CfgIntermediateLayout;       //  6 graphs of intermediate arguments: 0 combined, 1 sequential
  int32_t CfgEngineForIntermediate;    //  7 1: re-apply the engine-chamber forces
  int32_t CfgIntermediateOverMain;     //  8 intermediate arguments over the main arguments
  int32_t CfgLoadOrientation;          //  9 positive orientation of reduced loads: 1 ccw, -1 cw
  int32_t CfgPlayDelayMs;              // 10 pause of the run window after each position
  int32_t CfgColorForces;              // 11 colour of active forces
  int32_t CfgColorGravity;             // 12 colour of gravity forces
  int32_t CfgColorMoments;             // 13 colour of active moments
  int32_t CfgColorReactions;           // 14 colour of reactions
  int32_t CfgShowForces;               // 15 show active forces
  int32_t CfgShowGravity;              // 16 show gravity forces
  int32_t CfgShowMoments;              // 17 show active moments
  int32_t CfgShowReactions;            // 18 show reactions
  int32_t CfgForceScaleOn;             // 19 fixed force scale on
  int32_t CfgHodographVector;          // 20 vector whose reactions and hodograph are shown, 0 = all
  int32_t CfgHodographHinge;           // 21 its hinge: 0 first, 1 second, 2 both
  int32_t CfgShowHodograph;            // 22 show the hodograph
  int32_t CfgHodographInMotion;        // 23 hodograph in motion
  double CfgForceScale;                // 24 force scale value
  int32_t CfgSimpleVectorLabels;       // 25 simplified vector designations
  int32_t CfgBackgroundMode;           // 26 plan background: 0 one colour, 1 picture
  int32_t CfgBackgroundColor;          // 27 plan background colour
  std::string CfgBackgroundPicture;    // 28 background picture file of the plans
  int32_t CfgShowArguments;            // 29 show model arguments
  int32_t CfgShowContourFunctions;     // 30 show contour functions
  int32_t CfgShowVectorLinks;          // 31 show vector links
  int32_t CfgShowGears;                // 32 show gear transmissions
  int32_t CfgFixInputPanel;            // 33 fix the input tool panel
  int32_t CfgFixOutputPanel;           // 34 fix the output tool panel
  int32_t CfgFixInnerPanels;           // 35 fix the inner panels
  int32_t CfgInputPanelSide;           // 36 input tool panel: 0 left, 1 right
  int32_t CfgOutputPanelSide;          // 37 output tool panel: 0 left, 1 right
  int32_t LangEnglish;                 // 38 interface language the model was saved with
  int32_t CfgPointCount;               // 39 number of model points in use (0-20)
  int32_t CfgShowPointLabels;          // 40 show point designations
  int32_t CfgShowPointTracks;          // 41 show point trajectories
  int32_t CfgPointTrackMode;           // 42 trajectory: 0 trace, 1 full
  int32_t CfgShowPointVelocities;      // 43 show point velocities
  int32_t CfgShowPointAccelerations;   // 44 show point accelerations
  int32_t CfgColorPointLabels;         // 45 colour of point labels
  int32_t CfgColorPointTracks;         // 46 colour of point trajectories
  int32_t CfgColorPointVelocities;     // 47 colour of point velocities
  int32_t CfgColorPointAccelerations;  // 48 colour of point accelerations
  double CfgPointVelocityScale;        // 49 velocity scale of the points
  double CfgPointAccelerationScale;    // 50 acceleration scale of the points
  int32_t CfgStructuralScheme;         // 51 draw as a structural scheme (planar only)
  int32_t CfgCylinderHighlight;        // 52 colour highlight of cylinders
  int32_t CfgCylinderFrame;            // 53 draw the frame on cylinders
  int32_t CfgCylinderStyle;            // 54 cylinder drawn as 0 cylinder, 1 engine, 2 spring
  int32_t CfgHodographStep;            // 55 label every N-th position of a trajectory, 0 = none

  // Every setting at its default (SetConfigDefaults).
  ModelConfig();
};

// How a line is written and read back.
enum class ConfigLineType {
  Text,    // "%s": the line as it stands
  Strict,  // "%d": strict decimal integer
  Number,  // "%d": ParseNumber truncated toward zero, then kept within the range
  Real,    // "%g": ParseNumber
};

// One row of the settings table. Exactly one member pointer is set, the one of its type.
struct ConfigSetting {
  const char* name;  // the field's name, "CfgPlayDelayMs"
  int line;          // 1-55
  ConfigLineType type;
  std::string ModelConfig::*text;  // Text lines
  int32_t ModelConfig::*integer;   // Strict and Number lines
  double ModelConfig::*real;       // Real lines
  double defaultNumber;            // default of a number
  int defaultTextId;               // default of a text: Russian catalogue text, or -1
  const char* defaultText;         // default of a text when defaultTextId is -1
  int32_t min, max;                // range a Number line is kept within
};

// The 55 settings in line order: entry i is line i + 1.
const std::array<ConfigSetting, kConfigLineCount>& ConfigSettings();

// Gives every setting its default: the numbers of the settings table, author, title and
// report name the Russian catalogue texts 91, 92, 93, the background picture " ", the
// language 0.
void SetConfigDefaults(ModelConfig& config);

// The bytes of "config.ini" for these settings: the 55 lines in order (Windows-1251, CR LF).
// A line break inside a text would shift every later line, so CR and LF in texts are
// written as blanks.
std::string ConfigIniText(const ModelConfig& config);

// Writes "config.ini" of the store's folder (ConfigIniText), into memory when the store holds
// the folder in memory (a model opened read-only). The old file is replaced only when the new
// one is written whole. Returns false with a message in `language` when it cannot be written.
bool Config_ini_wt(const ModelConfig& config, SeriesStore& store, int language, std::string* error = nullptr);

struct ConfigReadResult {
  bool opened = false;             // the file existed and was opened
  int linesRead = 0;               // lines the file holds (at most 55), from line 1
  bool placePanels = false;        // place the tool panels by lines 36 and 37 now
  std::vector<int> replacedLines;  // lines that did not convert and took their defaults
  std::string error;               // one message naming the replaced lines; empty when none
};

// Reads "config.ini" of folder line by line into `config`. A missing file changes nothing
// and asks for the panels to be placed. A file with fewer lines sets the lines it has and
// asks for nothing more. A line that does not convert (lines 3 and 5-14 must be decimal
// integers; numeric lines go through ParseNumber) takes its default and the reading goes
// on; the lines replaced so are listed, with one short message naming them (the value
// quoted is cut). Number lines are kept within their range (line 39 counts entries of the
// user point table). The file is closed in every case. The messages are in `language`.
ConfigReadResult Config_ini_rt(ModelConfig& config, const std::filesystem::path& folder, int language);

// Gives the settings of lines `fromLine` .. 55 their defaults.
void SetConfigDefaultsFrom(ModelConfig& config, int fromLine);

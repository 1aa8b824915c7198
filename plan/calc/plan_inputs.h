#pragma once
// What the plan drawing reads besides the model record, handed in explicitly: the display
// settings of config.ini (PlanSettings), the tables the plan reads (PlanSources: the vector
// table, the tracks, the colour table, the vector and point lists, where messages go and the
// drawings of other units), and the state the plan windows and the model editor share from
// one drawing call to the next (PlanDrawState).
#include <array>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/color_table.h"
#include "model/model_record.h"
#include "model/tracks.h"
#include "model/vector_record.h"
#include "plan/calc/symbols.h"
#include "platform/canvas.h"

// The display settings of config.ini that the plans read (line numbers in brackets).
struct PlanSettings {
  int32_t GravityAxis = 0;             // (5)
  Color ColorForces = 0;               // (11)
  Color ColorGravity = 0;              // (12)
  Color ColorMoments = 0;              // (13)
  Color ColorReactions = 0;            // (14)
  int32_t ShowForces = 0;              // (15)
  int32_t ShowGravity = 0;             // (16)
  int32_t ShowMoments = 0;             // (17)
  int32_t ShowReactions = 0;           // (18)
  int32_t ForceScaleOn = 0;            // (19)
  int32_t HodographVector = 0;         // (20)
  int32_t HodographHinge = 0;          // (21)
  int32_t ShowHodograph = 0;           // (22)
  int32_t HodographInMotion = 0;       // (23)
  double ForceScale = 0;               // (24)
  int32_t SimpleVectorLabels = 0;      // (25)
  int32_t BackgroundMode = 0;          // (26)
  Color BackgroundColor = 0;           // (27)
  std::string BackgroundPicture;       // (28)
  int32_t ShowArguments = 0;           // (29)
  int32_t ShowContourFunctions = 0;    // (30)
  int32_t ShowVectorLinks = 0;         // (31)
  int32_t ShowGears = 0;               // (32)
  int32_t PointCount = 0;              // (39)
  int32_t ShowPointLabels = 0;         // (40)
  int32_t ShowPointTracks = 0;         // (41)
  int32_t PointTrackMode = 0;          // (42)
  int32_t ShowPointVelocities = 0;     // (43)
  int32_t ShowPointAccelerations = 0;  // (44)
  Color ColorPointLabels = 0;          // (45)
  Color ColorPointTracks = 0;          // (46)
  Color ColorPointVelocities = 0;      // (47)
  Color ColorPointAccelerations = 0;   // (48)
  double PointVelocityScale = 0;       // (49)
  double PointAccelerationScale = 0;   // (50)
  int32_t StructuralScheme = 0;        // (51)
  int32_t CylinderHighlight = 0;       // (52)
  int32_t CylinderFrame = 0;           // (53)
  int32_t CylinderStyle = 0;           // (54)
  int32_t HodographStep = 0;           // (55)
  int Language = 0;                    // interface language: 0 Russian, 1 English
};

struct ModelConfig;
class ModelDocument;
class SeriesStore;

// The settings as a model's config.ini holds them, and the interface language given.
PlanSettings PlanSettingsFrom(const ModelConfig& config, int language);

// Capacity of the trajectory list and of the point selection.
constexpr int kPlanTrackListSize = 20;
constexpr int kPlanPointSelectionSize = 20;

// Vector tracks read whole from their files and kept until any track file of their store
// is opened, closed or written again (SeriesStore::TrackFilesGeneration), so that drawing a
// position costs no file access: per track and position, the end point, the point the
// vector would need to close its contour and the length change.
struct PlanTrackCache {
  static constexpr int kValues = 7;
  struct Entry {
    std::string file;            // the file the values came from
    std::vector<double> values;  // kValues per position; empty when the file was short
  };
  const SeriesStore* store = nullptr;  // the store the entries were read through
  uint64_t generation = ~uint64_t{0};
  std::unordered_map<const void*, Entry> entries;
};

// The state of the plan unit that the plan windows and the model editor share: the colour
// mode of the current pass, the last trajectory points, the force scale reference, the
// draft anchor of the model editor, the last texts and break values.
struct PlanDrawState {
  int PlanFontSize = 18;
  int PlanSubFontSize = 9;
  int PlanColourMode = 0;      // 0 one colour, 1 colour per position, 2 colour per contour
  Color PlanPenColour = 0;     // pen colour of the current contour and layer
  Color PlanFontColour = 0;    // font colour kept while black text is written
  std::string PlanText;        // the last vector label or contour-break line
  double ForceScaleRef = 0;    // length reference of the load drawings, px
  CanvasPoint HodographPoint;  // tip of the reaction arrow drawn last with its label
  // The labels of the position being drawn (vector labels, markers, the loads' labels), each
  // kept clear of those before it; every drawing of a position starts afresh.
  LabelLayout Labels;
  // What every position's labels keep clear of besides one another (the loads plan's scale
  // bar, which lies within its drawing rectangle).
  std::vector<CanvasRect> LabelsKeepClear;
  // The lines and the notes (texts that are no labels) of the position about to be drawn, found
  // by drawing it first on a canvas that keeps them (DrawPlan): its labels keep clear of them too.
  std::vector<CanvasSegment> LinesKeepClear;
  std::vector<CanvasRect> TextsKeepClear;
  // A drawing of the same position on several layers in one pass (the mask and the figure of a
  // plan window) finds its lines once: while LinesPass is not 0, the lines found for a position
  // in that pass (LinesFound) serve its other layers. 0: every drawing finds its own.
  int LinesPass = 0;
  struct FoundLines {
    int pass = 0, position = -1, planMode = -1;
    std::vector<CanvasSegment> lines;
    std::vector<CanvasPoint> points;
    std::vector<CanvasRect> texts;
  } LinesFound;
  // The points its labels name that were found with those lines (the pins, the common centre):
  // a label beside one of them keeps nearer its own than any other.
  std::vector<CanvasPoint> LabelledPoints;
  // While set, the trajectories' segments drawn are noted there (the pass that makes the
  // trajectories' layer), for the labels to keep clear of.
  std::vector<CanvasSegment>* TrackLinesOut = nullptr;
  std::array<int, kPlanTrackListSize> TrackLastX{};
  std::array<int, kPlanTrackListSize> TrackLastY{};
  // Whether entry e of the trajectory list has a point from the current pass; a pass draws
  // no segment into a point kept from an earlier pass.
  std::array<bool, kPlanTrackListSize> TrackStarted{};
  int DraftAnchorVector = 0;  // the vector whose drawn end the model editor continues from
  int DraftAnchorX = 0;
  int DraftAnchorY = 0;
  double LastBreakIncrease = 0;
  double LastBreakDecrease = 0;
  // The layers that show a contour's break note since they were last cleared: a photo,
  // which lays the positions over one another, writes the note once.
  std::set<const Canvas*> BreakNoteLayers;
  // Vector and contour numbers already reported as outside their tables.
  std::set<long long> ReportedBadNumbers;
  PlanTrackCache Tracks;
  // The last fit of the plan view to the cycle: the scale it started from before it zoomed
  // into a fragment, and the scale it gave (px/m). While the plan's scale is still the one
  // given, a fit with a fixed scale starts again from the first (FixedScaleStart), so a refit
  // never zooms into a view it zoomed before.
  double FitStartScale = 0;
  double FitScale = 0;

  // A new drawing pass: the trajectories start afresh.
  void StartPass() { TrackStarted.fill(false); }
  // Between these the layers of a picture are drawn, each position on every layer alike: its
  // lines are found once, and its labels placed once (LinesPass).
  void StartLayers() { LinesPass = LinesFound.pass + 1; }
  void EndLayers() { LinesPass = 0; }
};

struct PlanSources;
struct MODEL;
struct MechanismReading;

// What a drawing of another unit gets from the plan: the model and tables, the state, the
// canvases, the contour and vector being drawn with its neighbours in the contour, and the
// screen points of the vector's start and end.
struct PlanElementContext {
  const MODEL& model;
  const PlanSources& sources;
  const PlanSettings& settings;
  PlanDrawState& state;
  Canvas& canvas;
  Canvas& second;
  int planMode = 0;
  int layer = 0;
  int contour = 0;
  int vector = 0;
  int previousVector = 0;
  int nextVector = 0;
  int arrowSize = 0;
  double startX = 0, startY = 0;   // P0, the vector's start on the screen
  double endX = 0, endY = 0;       // P1, its end
  double endModel[3] = {0, 0, 0};  // the end point in metres
};

// Drawings that other units supply; an empty one draws nothing.
struct PlanElementDrawers {
  // The vector in its structural form; keeps the draft anchor and the trajectory itself,
  // moves the start point as it needs and writes the label position.
  std::function<void(PlanElementContext&, double& startX, double& startY, int& labelX, int& labelY)> drawVector;
  // User point `index` (0-19).
  std::function<void(PlanElementContext&, int index)> drawPoint;
  // Force `index` offered to the vector being drawn.
  std::function<void(PlanElementContext&, int index)> drawForce;
  // Gravity forces and reactions of the vector being drawn.
  std::function<void(PlanElementContext&)> drawGravity;
  std::function<void(PlanElementContext&)> drawReactions;
  // The common centre of mass after all contours (it computes the centre first).
  std::function<void(PlanElementContext&)> drawMassCentre;
  // The forces of the pins that vectors of one body share, after all contours, with the labels
  // of the reaction arrows drawn at them.
  std::function<void(PlanElementContext&)> drawPins;
};

// The tables the plan reads. Pointers are never owned; the counts are those in use.
struct PlanSources {
  SeriesStore* series = nullptr;           // the open files of the tracks and series; none: nothing is read
  const Vector* vectors = nullptr;         // 501 records, vector v at index v
  const Point_K* vectorTracks = nullptr;   // 501 end-point tracks, vector v at index v
  const Point_K* points = nullptr;         // 20 user points
  const ColorTableData* colors = nullptr;  // the colour table
  int32_t* colorRows = nullptr;            // its rows in use (repaired to 1 when empty)
  const int* activeVectors = nullptr;      // vectors drawn in vector-selection mode
  int activeVectorCount = -1;              // entries of activeVectors; -1: the model's ActiveVectorCount
  const int32_t* trackVectors = nullptr;   // vectors whose end trajectories are drawn
  int trackVectorCount = 0;
  const int32_t* pointSelection = nullptr;  // points 1-20 to draw, 0 = all
  int pointSelectionCount = 0;
  // Panels of the main window's status bar (1 and 2 take the contour-break lines).
  std::function<void(int panel, const std::string& text)> status;
  // A fault of the model found while drawing (reported once per bad number).
  std::function<void(const std::string& text)> report;
  PlanElementDrawers drawers;
  // The mechanism as the force analysis of the position drawn read it (where two vectors of
  // one link meet at no joint); none: every reaction entry is drawn.
  const MechanismReading* reading = nullptr;
};

// The tables of a document: the vector table of its Model, its series store, the vector
// tracks, the user points, the colour table and ActiveVectors; messages go to the status
// bar of the document's host. The trajectory list and the point selection are the caller's
// to set. A vector of the structural scheme is drawn by DrawPlanVector. The sources point
// into the document and stay valid as long as it does.
PlanSources PlanSourcesFrom(ModelDocument& doc);

#pragma once
// The plan of one position: the mechanism of a model drawn at its current position from the
// solved values and the recorded tracks, contour by contour and vector by vector, with the
// vector labels, the symbols of the arguments and contour functions, link formulas, gear and
// diameter circles, coordinate legs and axes, the trajectories of chosen vector ends (onto a
// second canvas) and, in the load modes, the loads. It draws in the mask scheme (white on
// black) or the figure scheme (colours on white) so that the windows can lay the two layers
// over a background (plan/calc/sprite.h). Nothing here solves a contour.
#include <cstdint>

#include "model/model_record.h"
#include "plan/calc/plan_geometry.h"
#include "plan/calc/plan_inputs.h"

// Plan modes.
constexpr int kPlanKinematic = 0;       // the mechanism
constexpr int kPlanWithLoads = 2;       // the mechanism with its loads
constexpr int kPlanLoadsOnly = 21;      // the loads without the mechanism (hodograph)
constexpr int kPlanLoadsInMotion = 22;  // the loads with the mechanism (hodograph in motion)

// What a plan drawing draws: the plan mode, the contour drawn wider with larger heads (0
// none) and the layer (0 the mask scheme, any other value the figure scheme).
struct PlanDrawing {
  int planMode = kPlanKinematic;
  int highlightContour = 0;
  int layer = 0;
};

// Draws the plan of model at model.CurrentPosition. Trajectory segments (and at position 0
// the clearing) go to `second`. Every label (the vectors', the markers', the formulas', the
// points', the loads') is laid out by the one layout of the position, the state's Labels: each
// whole within the drawing rectangle, clear of those written before it, of every line and note
// of the drawing (found first by drawing the position on a LinesCanvas) and of the boxes the
// state's LabelsKeepClear names. A text written on a plan goes through DrawLabelWithin or
// DrawLabelBeside, or is a note whose box the labels keep clear of; never a bare TextOut at a
// place of its own that a label could cover.
void DrawPlan(const MODEL& model, const PlanDrawing& drawing, Canvas& canvas, Canvas& second,
              const PlanSettings& settings, const PlanSources& sources, PlanDrawState& state);

// Whether the plan settings draw `position`: every position (PositionsMode 0), or a position
// selected; only positions 0-199 have a selection flag, a later one counts as not selected.
bool PlanPositionDrawn(const PLAN_POL& plan, int position);

// The entry of the windows: nothing at position -1; DrawPlan when every position is drawn
// (PositionsMode 0) or the position is selected. Only positions 0-199 have a selection flag;
// a later position counts as not selected. A pass of the windows visits position 0 first, so
// position 0 starts the trajectories afresh even when it is not drawn.
void DrawPlanIfSelected(const MODEL& model, const PlanDrawing& drawing, Canvas& canvas, Canvas& second,
                        const PlanSettings& settings, const PlanSources& sources, PlanDrawState& state);

// The end point and the contour-break data of a vector track at one position.
struct PlanTrackPoint {
  double end[3] = {0, 0, 0};  // the vector's end point, m
  double brk[3] = {0, 0, 0};  // the end it would need to close its contour, m
  double change = 0;          // the length change needed; 0 when the contour closed
};

// Record `position` of the track of `vector`, read through the sources' series store (and the
// state's cache of whole track files) without changing the track record; the values the
// record holds when the file cannot be read; zeros for a vector outside the table or without
// tracks.
PlanTrackPoint ReadPlanTrack(const PlanSources& sources, PlanDrawState& state, int vector, int position,
                             int positionCount);

// Colour of row `index` of the colour table, column 0 (contours) or 1 (positions). A negative
// index counts as 0, an index at or beyond the row count wraps; rows above 501 count as 501;
// with no rows the count is repaired to 1 and the answer is black.
Color PaletteColour(const ColorTableData& table, int32_t& rows, int column, int index);

// Where and how link formulas are written: line n from (x + 5, y + 6 + n lineStep) in the
// main and subscript sizes. `lineCounter` counts the lines written and `height` is the height
// they need; both are carried from one call to the next.
struct LinkLines {
  int show = 1;
  int x = 0;
  int y = 0;
  int mainSize = 0;
  int subSize = 0;
  int lineStep = 0;
  int lineCounter = 0;
  int height = 0;
};

// The link formulas of one vector, one line per linked parameter, the line counter counted
// up after each line. With show 0 only the height is set (lineStep + 26). After the lines the
// height grows to fit them when it is too small.
void DrawVectorLinks(const MODEL& model, const Vector* vectors, int vector, LinkLines& lines, Canvas& canvas,
                     int language);

// How far apart the lines of link formulas are, on the plans and in the structure window's
// boxes alike.
constexpr int kLinkLineStep = 22;

// Whether any parameter of the vector is linked.
bool HasVectorLinks(const Vector& vector);

// The link formulas of one vector on a plan: one label at `at` (where the vector's number label
// ends), one formula under another kLinkLineStep apart, in sizes 12 and 7, whole within
// `within` and, with a layout, clear of the labels and lines it holds (DrawLabelWithin).
void DrawVectorLinkLabel(const MODEL& model, const Vector* vectors, int vector, CanvasPoint at,
                         const CanvasRect& within, Canvas& canvas, int language, LabelLayout* layout);

// DrawVectorLinks for every vector of the contour, the line counter from 0.
void DrawContourLinks(const MODEL& model, const Vector* vectors, int contour, LinkLines& lines, Canvas& canvas,
                      int language);

// Height the structure window reserves for the link lines: the contours of the solving order
// in groups of five boxes, each group as high as its link lines (2 h per linked parameter).
// Returns model.ContourCount.
int LinkTableHeight(const MODEL& model, const Vector* vectors, int lineHeight, int& height);

// Gear circles at the start (x, y) of vector v: the pitch circle of a gear-ratio link, and the
// circle of a vector that drives such a link. Drawn only when drawFlag is not 0.
void DrawGearCircles(const MODEL& model, const Vector* vectors, int x, int y, int vector, int drawFlag, Canvas& canvas);
// The diameter circle of a vector whose length is linked as a diameter (type 9).
void DrawDiameterCircle(const MODEL& model, const Vector* vectors, int x, int y, int vector, int drawFlag,
                        Canvas& canvas);

// A contour that does not close at this position: the contour, its broken vector, the grid
// code of its legs, the plan's colour mode and font size. `note` places the message on the
// plan: 0 at the top of the drawing rectangle, n > 0 under n notes written before it at this
// position, -1 not on the plan (a photo shows an earlier position's note there already).
struct ContourBreak {
  int contour = 0;
  int vector = 0;
  int gridCode = 0;
  int colorMode = 0;
  int fontSize = 0;
  int note = 0;  // the top of the note on the plan; -1: no note is written there
};

// The message of the broken contour, on the plan (from `note` down, wrapped within the drawing
// rectangle) and in panels 1 and 2 of the status bar, and the dashed line from the drawn end of
// the broken vector (`start`, the start of the next vector) to the point it would need; `start`
// moves to that point. Returns where a note below it may start.
int DrawContourBreak(const MODEL& model, const ContourBreak& broken, ScreenPoint& start, Canvas& canvas,
                     const PlanSettings& settings, const PlanSources& sources, PlanDrawState& state);

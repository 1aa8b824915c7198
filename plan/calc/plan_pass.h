#pragma once
// What a plan window draws, without the window: the background, the solution of the cycle
// with its tracks and the fit of the view when they are due, the trajectory layers, the
// mechanism's mask and figure layers of the positions drawn, the scale bar and (in the
// structure window) the structure table, all composed over the visible picture. The window
// hands in its seven pictures as canvases and its state; a drawing pass changes nothing of
// the model but its plan settings (fit, extent): the solution it finds in the vector table,
// the series' read points and the current position are as they were when it ends.
#include <functional>
#include <string>

#include "plan/calc/plan_inputs.h"
#include "platform/canvas.h"

class ModelDocument;
class RunProblems;

// The view of a plan: scale, view centre, origin on the screen and drawing rectangle.
struct PlanView {
  double Scale = 0;
  double ViewCentre[3] = {0, 0, 0};
  double ViewOrigin[3] = {0, 0, 0};
  int DrawRect[4] = {0, 0, 0, 0};
  friend bool operator==(const PlanView&, const PlanView&) = default;
};

// The state of one plan window between its drawing passes and mouse events.
struct PlanWindowState {
  int RefitPending = 0;       // the next Refresh draws everything and refits
  int DrawnPosition = -1;     // position whose background, tracks and fit were prepared; -1 forces them
  int ScaleBarLength = 100;   // px
  double MetresPerBar = 1.0;  // model length the bar stands for, m
  std::string ScaleBarText;   // value and unit of the bar, the unit in the interface language
  std::string ScaleEditText;  // what the scale edit shows: the bar's length, or the fixed scale's segment
  int PositionListCount = 0;
  int MouseTool = 0;  // 0 none, 1 fragment, 2 coordinates, 3 view point
  int ClickCount = 0;
  int DragStarted = 0;
  int LastMouseX = 0, LastMouseY = 0;
  double DragValueX = 0, DragValueY = 0;  // origin (px) or view angles (display units)
  int PanelHidden = 0;
  // The coordinates tool placed the origin: preparing the drawing keeps it (no refit) until
  // something asks for a refit again.
  bool KeepOrigin = false;
  // Rows of the picture's bottom strip (the scale bar, the structure table).
  int StripHeight = 40;
  // The last fit to the drawing: the view the extent of the cycle gave and the view that
  // made the drawing fit. A playback frame that is fitted again to the same extent takes
  // the second without measuring the drawing anew.
  bool DrawingFitKnown = false;
  PlanView ExtentView, DrawingView;
  // The fragment tool's frame was drawn since the last fit, on a picture at FrameView: the
  // next fit takes the frame from that view to its own before it zooms (TakeZoomFrame).
  bool FrameDrawn = false;
  PlanView FrameView;
  // The bottom strip of the mask (0) and figure (1) layers, the scale bar and the structure
  // table, kept between the frames, which do not change it.
  DrawingCache StripPicture[2];
  // The trajectories' segments on the trajectories' layer as last made: the labels of every
  // position keep clear of them.
  std::vector<CanvasSegment> TrackLines;
};

// The scale a fit with a fixed scale (ScaleMode 1) starts from, px/m: the one the last fit
// started from before it zoomed into a fragment, while the plan's scale is still the one that
// fit gave; otherwise the plan's own (a scale set since, another model). With the frame
// applied to it, every refit gives the same picture in either scale mode.
double FixedScaleStart(const PlanDrawState& state, const PLAN_POL& plan);

// The user chose a scale (px/m, the scale segment accepted): the plan takes it, and the next
// fit with a fixed scale starts from it.
void ChooseScale(PlanDrawState& state, PLAN_POL& plan, double scale);

// The fragment tool has set its frame (plan.ZoomFrame, in the pixels of the picture shown):
// keeps the view of that picture with it, so that the next fit zooms into what was framed
// whatever view the fit starts from (an origin moved, a view centre typed, the view fitted to
// the drawing or zoomed before).
void TakeZoomFrame(PlanWindowState& window, const PLAN_POL& plan);

// The pictures of a plan window, all of the visible picture's size: the visible one, the
// mask and figure layers of the mechanism and of the trajectories, a scratch target and the
// background picture as loaded.
struct PlanPictures {
  Canvas* visible = nullptr;
  Canvas* mask = nullptr;
  Canvas* figure = nullptr;
  Canvas* trackMask = nullptr;
  Canvas* trackFigure = nullptr;
  Canvas* scratch = nullptr;
  Canvas* background = nullptr;
  int width = 0;
  int height = 0;
  // Makes a picture blank (white) at the window's size.
  std::function<void(Canvas&)> empty;
  // Loads a picture file into a canvas; 0 when it cannot (LoadPicture).
  std::function<int(const std::string&, Canvas&)> load;
  // Shows the pictures on the screen at once (a playback frame).
  std::function<void()> repaint;
};

// Positions: the mechanism; Structure: with the structure table; Loads: the mechanism with its
// loads and reactions (or their hodographs), each position's loads computed before it is drawn
// (LoadsPanelDraw).
enum class PlanWindowKind { Positions, Structure, Loads };

// The least height the structure window keeps for its plan above the table.
constexpr int kStructureLeastPlanHeight = 120;

// What a pass draws: the open model, the shared drawing state, the tables to draw from
// (the window's own vector selection and trajectory list set), which window draws, and
// where the problems of the pass's run go (shown once per pass).
struct PlanPassInput {
  ModelDocument* doc = nullptr;
  PlanDrawState* state = nullptr;
  PlanSources sources;
  PlanWindowKind kind = PlanWindowKind::Positions;
  std::function<void(const RunProblems&)> showProblems;
};

// The position plans and the structure window. Draws in mode 0 (one position, with background
// and fit when due), 1 (the current position, a playback frame), 2 (all positions over the
// picture shown; in movie mode, where only the last shows, over a fresh picture) or 4
// (everything, with the trajectories and a refit when due).
void PlanPanelDraw(PlanWindowState& window, PlanPictures& pictures, const PlanPassInput& input, int mode);

// The loads and reactions plan, drawn straight onto `canvas` (the window's picture, width x
// height), which keeps what was drawn before: mode 1 draws the current position as the run
// window solved it (a playback frame; in movie a frame replaces the whole picture), 21 solves
// and draws every position of the cycle, the other modes solve and draw, on a white picture,
// the position the model stands at or, with "selective" positions, the positions selected (a
// selection that holds none of the cycle's says so below the drawing). Every position drawn
// gets its reduced loads and its reactions first. Before position 0 is drawn, when it was not
// the last one prepared (window.DrawnPosition; not in mode 2), the picture is made white, the
// drawing rectangle set and the cycle solved with its tracks and the fit of the view. Mode 0
// also takes the scale bar's length from the fitted scale. A playback frame leaves the loads
// and reactions it computed for the current position; the other modes change nothing of the
// model but its plan settings: the solution they find and the current position are as they
// were when they end.
void LoadsPanelDraw(PlanWindowState& window, Canvas& canvas, int width, int height, const PlanPassInput& input,
                    int mode);

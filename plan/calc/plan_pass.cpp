#include "plan/calc/plan_pass.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/dynamics.h"
#include "engine/fit_plan_view.h"
#include "engine/reactions.h"
#include "engine/solve_context.h"
#include "engine/solve_position.h"
#include "engine/tracks.h"
#include "model/clamp_count.h"
#include "model/model_document.h"
#include "model/solution_as_found.h"
#include "model/units.h"
#include "plan/calc/draw_plan.h"
#include "plan/calc/plan_geometry.h"
#include "plan/calc/sprite.h"
#include "plan/calc/structure_table.h"
#include "platform/bounds_canvas.h"

namespace {

void FillRect(Canvas& canvas, Color color, int left, int top, int right, int bottom) {
  canvas.SetPenColor(color);
  canvas.SetBrushColor(color);
  canvas.SetBrushStyle(BrushStyle::Solid);
  canvas.SetPenWidth(1);
  canvas.Rectangle(left, top, right, bottom);
}

void Compose(Canvas& figure, Canvas& mask, Canvas& destination, int width, int height) {
  SpriteRec sprite;
  InitSprite(sprite, figure, mask, width, height);
  DrawSprite(sprite, destination, 0, 0, width, height);
}

// The scale bar stands for MetresPerBar on 100 px; its text in the model's length unit. The
// scale segment's edit shows the bar's length, or with a fixed scale the segment the fit
// starts from (the bar's length before a fragment zoomed in), so that accepting what the edit
// shows changes nothing.
void SetScaleBarTexts(PlanWindowState& window, const MODEL& model, const PlanDrawState& state, int language) {
  window.ScaleBarLength = 100;
  const double factor = LengthUnitFactor(model.Units);
  window.ScaleBarText =
      FormatByQuantity(model.Units, 0, factor * window.MetresPerBar) + " " + LengthUnitName(model.Units, language);
  const PLAN_POL& plan = model.PlanOptions;
  const double start = FixedScaleStart(state, plan);
  const double segment = plan.ScaleMode == 1 && start > 0 ? 100 / start : window.MetresPerBar;
  window.ScaleEditText = FormatByQuantity(model.Units, 0, factor * segment);
}

// The lines of a text broken at its blanks so that each is at most `room` pixels wide (a
// word wider than the room has a line of its own).
std::vector<std::string> WrappedLines(const std::string& text, int room, Canvas& canvas) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(at, end - at);
    const std::string longer = line.empty() ? word : line + " " + word;
    if (!line.empty() && canvas.TextWidth(longer) > room) {
      lines.push_back(line);
      line = word;
    } else {
      line = longer;
    }
    at = end + 1;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// The loads plan shows no reaction that was never computed: the contours (or, with one
// vector chosen, that vector) whose reactions the force analysis does not compute are named
// in the strip below the drawing, left of the scale bar, in the reactions' colour.
void DrawReactionNotes(const MODEL& model, const Vector* table, const PlanSettings& settings, int W, int H,
                       Canvas& canvas) {
  std::vector<std::string> notes;
  const int chosen = settings.HodographVector;
  if (chosen != 0) {
    const std::string note = VectorReactionCoverNote(
        settings.Language, {chosen},
        VectorReactionCover(model.ContourCount, model.ContourOrder, model.Contours, table, chosen));
    if (!note.empty()) notes.push_back(note);
  } else {
    notes = ReactionCoverNotes(settings.Language, model.ContourCount, model.ContourOrder, model.Contours, table);
  }
  const int left = 5, top = H - 57, right = W - 150, bottom = H - 2;
  if (notes.empty() || right - left < 100) return;
  canvas.SetFontStyle(0);
  canvas.SetFontSize(9);
  std::vector<std::string> lines;
  for (const std::string& note : notes) {
    const std::vector<std::string> wrapped = WrappedLines(note, right - left, canvas);
    lines.insert(lines.end(), wrapped.begin(), wrapped.end());
  }
  FillRect(canvas, kColorWhite, left, top, right, bottom);
  canvas.SetBrushStyle(BrushStyle::Clear);
  canvas.SetFontColor(settings.ColorReactions);
  const int step = canvas.TextHeight("Ag") + 1;
  for (std::size_t k = 0; k < lines.size() && top + static_cast<int>(k + 1) * step <= bottom; ++k)
    canvas.TextOut(left, top + static_cast<int>(k) * step, lines[k]);
}

// Two scales differ by rounding only (a scale taken back from its bar's length, 100 / (100 / s),
// may differ from s in its last bit).
bool SameScale(double a, double b) { return std::fabs(a - b) <= 1e-9 * std::max(std::fabs(a), std::fabs(b)); }

// Before a fit of the view: a fixed scale starts from the scale chosen, never from one that a
// fragment zoomed. Returns the scale the fit starts from.
double StartFit(const PlanDrawState& state, PLAN_POL& plan) {
  if (plan.ScaleMode == 1) plan.Scale = FixedScaleStart(state, plan);
  return plan.Scale;
}

// After a fit: the scale it started from (the fixed one, or the one fitted to the cycle before
// the zoom into a fragment) and the scale it gave, for the next fit.
void NoteFit(PlanDrawState& state, const PLAN_POL& plan, int spatial, double fixedStart) {
  double start = plan.Scale;
  if (plan.ScaleMode == 1) {
    start = fixedStart;
  } else if (plan.MouseMode == 1) {
    PLAN_POL whole = plan;
    whole.MouseMode = 0;
    FitPlanView(whole, spatial);
    start = whole.Scale;
  }
  state.FitStartScale = start;
  state.FitScale = plan.Scale;
}

PlanView ViewOf(const PLAN_POL& plan) {
  PlanView v;
  v.Scale = plan.Scale;
  std::copy(std::begin(plan.ViewCentre), std::end(plan.ViewCentre), v.ViewCentre);
  std::copy(std::begin(plan.ViewOrigin), std::end(plan.ViewOrigin), v.ViewOrigin);
  std::copy(std::begin(plan.DrawRect), std::end(plan.DrawRect), v.DrawRect);
  return v;
}

void SetView(PLAN_POL& plan, const PlanView& v) {
  plan.Scale = v.Scale;
  std::copy(std::begin(v.ViewCentre), std::end(v.ViewCentre), plan.ViewCentre);
  std::copy(std::begin(v.ViewOrigin), std::end(v.ViewOrigin), plan.ViewOrigin);
}

// Before a fit: a frame drawn on the picture at window.FrameView is taken, in whole pixels, to
// the view the fit starts from (the extent fitted, before the zoom), which FitPlanView then
// zooms into. Both views have the same view angles, so a pixel's offset from the model's
// origin on the screen only scales from one to the other.
void MoveDrawnFrameToFit(PlanWindowState& window, MODEL& model) {
  if (!window.FrameDrawn) return;
  window.FrameDrawn = false;
  PLAN_POL& plan = model.PlanOptions;
  const PlanView& shown = window.FrameView;
  if (plan.MouseMode != 1 || !(shown.Scale > 0)) return;
  PLAN_POL fitted = plan;
  fitted.MouseMode = 0;
  FitPlanView(fitted, model.Tip_Mod);
  const double k = fitted.Scale / shown.Scale;
  auto move = [k](int pixel, double shownOrigin, double fittedOrigin) {
    return static_cast<int>(std::lround(std::clamp(fittedOrigin + (pixel - shownOrigin) * k, -1e6, 1e6)));
  };
  for (int c = 0; c < 4; c += 2) {
    plan.ZoomFrame[c] = move(plan.ZoomFrame[c], shown.ViewOrigin[0], fitted.ViewOrigin[0]);
    plan.ZoomFrame[c + 1] = move(plan.ZoomFrame[c + 1], shown.ViewOrigin[1], fitted.ViewOrigin[1]);
  }
}

}  // namespace

double FixedScaleStart(const PlanDrawState& state, const PLAN_POL& plan) {
  const bool fitSince = state.FitScale > 0 && state.FitStartScale > 0 && SameScale(plan.Scale, state.FitScale);
  return fitSince ? state.FitStartScale : plan.Scale;
}

void ChooseScale(PlanDrawState& state, PLAN_POL& plan, double scale) {
  plan.Scale = scale;
  state.FitStartScale = state.FitScale = scale;
}

void TakeZoomFrame(PlanWindowState& window, const PLAN_POL& plan) {
  window.FrameDrawn = true;
  window.FrameView = ViewOf(plan);
}

void PlanPanelDraw(PlanWindowState& window, PlanPictures& pictures, const PlanPassInput& input, int mode) {
  ModelDocument& doc = *input.doc;
  MODEL& model = doc.Model;
  PlanDrawState& state = *input.state;
  const PlanSources& sources = input.sources;
  const bool structure = input.kind == PlanWindowKind::Structure;
  PlanSettings settings = PlanSettingsFrom(doc.Config, doc.Host().Language());
  // The structure table shows the link formulas, so the plan above it leaves them off.
  if (structure && settings.ShowVectorLinks != 0) settings.ShowVectorLinks = -1;
  const int W = pictures.width, H = pictures.height;
  Canvas& visible = *pictures.visible;
  SolveContext run(doc);
  auto solve = [&] { (void)SolvePosition(run, model, doc.VectorTable()); };
  const SolutionAsFound found(doc);

  const int P = model.CurrentPosition;
  if (mode != 1) model.CurrentPosition = 0;
  int current = model.CurrentPosition;
  const int overlay = model.PlanOptions.OverlayMode;
  const bool layersDue = current == 0 || overlay == 1;

  auto emptyAll = [&] {
    for (Canvas* c :
         {pictures.visible, pictures.trackMask, pictures.mask, pictures.figure, pictures.scratch, pictures.background})
      pictures.empty(*c);
  };
  auto paintBackground = [&] {
    if (structure) {
      const int table = StructTableHeight(model, sources.vectors, settings.ShowVectorLinks);
      window.StripHeight = std::clamp(table, 0, std::max(0, H - kStructureLeastPlanHeight));
    } else {
      window.StripHeight = 40;
    }
    const Color color = static_cast<Color>(doc.Config.CfgBackgroundColor);
    visible.SetPenColor(color);
    visible.SetBrushColor(color);
    visible.SetBrushStyle(BrushStyle::Solid);
    visible.SetPenWidth(1);
    int* rect = model.PlanOptions.DrawRect;
    rect[0] = 0, rect[1] = W, rect[2] = 0, rect[3] = H - window.StripHeight;
    if (doc.Config.CfgBackgroundMode == 0) {
      visible.Rectangle(0, 0, W, H);
    } else if (doc.Config.CfgBackgroundMode == 1 && pictures.load &&
               pictures.load(doc.Config.CfgBackgroundPicture, *pictures.background) != 0) {
      visible.StretchDraw({0, 0, W, H}, *pictures.background);
    }
  };

  // After the view was fitted to the extent of the vector ends over the cycle: the drawing
  // of every position at that view is measured, and the view fitted to it, so that the
  // labels, symbols and circles drawn beside the mechanism stay within the picture too.
  auto fitToDrawing = [&] {
    PLAN_POL& plan = model.PlanOptions;
    const PlanView extent = ViewOf(plan);
    if (mode == 1) {
      // A playback frame: the model is solved at one position only, so nothing is measured.
      if (window.DrawingFitKnown && window.ExtentView == extent) SetView(plan, window.DrawingView);
      return;
    }
    const int saved = model.CurrentPosition;
    const int count = ClampCount(model.PositionCount, kMaxPositionCount);
    BoundsCanvas bounds(visible, kColorWhite, W, H);
    for (int round = 0; round < 4; ++round) {
      bounds.Reset();
      for (int i = 0; i < count; ++i) {
        model.CurrentPosition = i;
        if (structure) solve();
        DrawPlanIfSelected(model, {kPlanKinematic, 0, 1}, bounds, bounds, settings, sources, state);
      }
      if (bounds.Empty()) break;
      const CanvasRect b = bounds.Bounds();
      const int drawn[4] = {b.left, b.right, b.top, b.bottom};
      if (!FitViewToDrawing(plan, model.Tip_Mod, drawn)) break;
    }
    model.CurrentPosition = saved;
    window.DrawingFitKnown = true;
    window.ExtentView = extent;
    window.DrawingView = ViewOf(plan);
  };
  auto computeTracks = [&] {
    if (window.KeepOrigin) {
      (void)ComputeTracks(doc, run, 0);
      return;
    }
    const double start = StartFit(state, model.PlanOptions);
    MoveDrawnFrameToFit(window, model);
    (void)ComputeTracks(doc, run, 1);
    fitToDrawing();
    NoteFit(state, model.PlanOptions, model.Tip_Mod, start);
  };

  // Background, and the solution of the cycle with its tracks and fit, when due. A drawing of
  // every position in movie mode (the view point tool's ending click) shows one position
  // alone, as every frame of a movie replaces the one before: it starts from a fresh picture,
  // with no fit.
  if (mode == 2 && overlay == 1) {
    emptyAll();
    paintBackground();
  } else if (!structure) {
    if (mode != 2 && ((current == 0 && overlay == 0) || overlay == 1)) {
      emptyAll();
      if (current != window.DrawnPosition) {
        paintBackground();
        computeTracks();
        window.DrawnPosition = current;
        model.CurrentPosition = current = P;
      }
    }
  } else if (mode != 2 && layersDue && current != window.DrawnPosition) {
    emptyAll();
    paintBackground();
    if (current == 0) {
      if (window.DrawnPosition == -1 && mode > 1) computeTracks();
      window.DrawnPosition = current;
      model.CurrentPosition = current = P;
      if (mode > 1) solve();
    }
  }
  const int strip = H - window.StripHeight;

  // The trajectories of the listed vector ends over the whole cycle.
  const bool noTracks = sources.trackVectors && sources.trackVectorCount == 1 && sources.trackVectors[0] == 0;
  if (!noTracks) {
    // Made anew for a drawing from position 0 and for the whole cycle at whatever position the
    // model stands (mode 4: the window opened or refreshed while a run stands elsewhere).
    const bool rebuild = (current == 0 || mode == 4) && (structure ? mode > 1 : mode > 0);
    if (rebuild) {
      const int count = ClampCount(model.PositionCount, kMaxPositionCount);
      auto pass = [&](int layer, Canvas& second) {
        for (int i = 0; i < count; ++i) {
          model.CurrentPosition = i;
          if (structure) solve();
          DrawPlanIfSelected(model, {kPlanKinematic, 0, layer}, *pictures.scratch, second, settings, sources, state);
        }
      };
      pictures.empty(*pictures.trackMask);
      pictures.empty(*pictures.scratch);
      FillRect(*pictures.trackMask, kColorBlack, 0, 0, W, H);
      pass(0, *pictures.trackMask);
      FillRect(*pictures.trackMask, kColorBlack, 0, strip, W, H);
      pictures.empty(*pictures.trackFigure);
      FillRect(*pictures.trackFigure, kColorWhite, 0, 0, W, H);
      pass(1, *pictures.trackFigure);
      FillRect(*pictures.trackFigure, kColorWhite, 0, strip, W, H);
      model.CurrentPosition = current;
      if (structure && mode != 0) solve();
    }
    Compose(*pictures.trackFigure, *pictures.trackMask, visible, W, H);
  }

  // The mechanism at the positions drawn, in both layers, with the scale bar (and the table).
  const int N = mode <= 1 ? 1 : model.PositionCount;
  if (model.PlanOptions.Scale > 0) window.MetresPerBar = 100 / model.PlanOptions.Scale;
  SetScaleBarTexts(window, model, state, settings.Language);
  const int barX = structure ? W - 100 - window.StripHeight : W - 100 - 40;
  auto layerPass = [&](int layer, Canvas& canvas) {
    const Color empty = layer == 0 ? kColorBlack : kColorWhite;
    const Color ink = layer == 0 ? kColorWhite : kColorBlack;
    if (layersDue) {
      pictures.empty(canvas);
      FillRect(canvas, empty, 0, 0, W, H);
    }
    for (int i = 0; i < N; ++i) {
      if (mode > 1) {
        model.CurrentPosition = i;
        if (structure) solve();
      }
      DrawPlanIfSelected(model, {kPlanKinematic, 0, layer}, canvas, *pictures.scratch, settings, sources, state);
    }
    // A movie shows the last position drawn: the whole cycle (an opening, a refresh, the view
    // point tool's ending click) ends on the position the model stands at, the one the run
    // window names.
    if (mode > 1 && overlay == 1 && P >= 0 && P < N - 1) {
      model.CurrentPosition = P;
      if (structure) solve();
      DrawPlanIfSelected(model, {kPlanKinematic, 0, layer}, canvas, *pictures.scratch, settings, sources, state);
    }
    FillRect(canvas, empty, 0, strip, W, H);
    DrawScaleBar(barX, H - 18, window.ScaleBarLength, window.ScaleBarText, ink, empty, canvas);
    if (structure)
      DrawStructureTable(model, sources.vectors, settings.ShowVectorLinks, window.StripHeight, canvas,
                         settings.Language);
  };
  layerPass(0, *pictures.mask);
  layerPass(1, *pictures.figure);
  Compose(*pictures.figure, *pictures.mask, visible, W, H);
  if (mode == 1 && pictures.repaint) pictures.repaint();

  found.PutBack(doc);
  if (!run.Problems.Empty() && input.showProblems) input.showProblems(run.Problems);
}

void LoadsPanelDraw(PlanWindowState& window, Canvas& canvas, int width, int height, const PlanPassInput& input,
                    int mode) {
  ModelDocument& doc = *input.doc;
  MODEL& model = doc.Model;
  const PlanSettings settings = PlanSettingsFrom(doc.Config, doc.Host().Language());
  // The window has no trajectory list, and its picture is the only canvas: no trajectories.
  PlanSources sources = input.sources;
  sources.trackVectorCount = 0;
  const int W = width, H = height;
  SolveContext run(doc);
  // A playback frame draws the position the run window solved, and leaves its loads and
  // reactions with it; the other modes solve other positions and give back what they found.
  std::optional<SolutionAsFound> found;
  if (mode != 1) found.emplace(doc);

  const int P = model.CurrentPosition;
  if (mode != 1) model.CurrentPosition = 0;
  if (mode != 2 && model.CurrentPosition == 0 && window.DrawnPosition != 0) {
    FillRect(canvas, kColorWhite, 0, 0, W, H);
    int* rect = model.PlanOptions.DrawRect;
    rect[0] = 5, rect[1] = W - 5, rect[2] = 5, rect[3] = H - 60;
    window.DrawnPosition = 0;
    const double start = StartFit(*input.state, model.PlanOptions);
    MoveDrawnFrameToFit(window, model);
    (void)ComputeTracks(doc, run, 1);
    NoteFit(*input.state, model.PlanOptions, model.Tip_Mod, start);
  }
  // A scale set by hand may change the bar's text: its strip is cleared.
  if (model.PlanOptions.ScaleMode == 1) FillRect(canvas, kColorWhite, 0, H - 50, W, H);
  // A drawing of the position the model stands at (not a playback frame, not the whole cycle)
  // shows it alone: the loads and reactions of no other position stay beside it.
  if (mode != 1 && mode != 21) FillRect(canvas, kColorWhite, 0, 0, W, H);

  // The mechanism with its loads, or the hodographs of the reactions with (22) or without (21)
  // the mechanism.
  const int planMode = settings.ShowHodograph != 1       ? kPlanWithLoads
                       : settings.HodographInMotion == 1 ? kPlanLoadsInMotion
                                                         : kPlanLoadsOnly;
  const int N = mode == 21 ? ClampCount(model.PositionCount, kMaxPositionCount) : 1;
  for (int i = 0; i < N; ++i) {
    // A playback frame was solved by the run window; every other position is solved here: every
    // position of the cycle for the hodographs, else the position the model stands at.
    if (mode != 1) {
      model.CurrentPosition = mode == 21 ? i : P;
      (void)SolvePosition(run, model, doc.VectorTable());
    }
    ComputeReducedLoads(run, model.Loads, model.Tip_Mod, model.CurrentPosition, model.ContourCount, model.ContourOrder,
                        model.Contours, model.Units, doc.VectorTable());
    ComputeReactions(run, model.Loads, model.Tip_Mod, model.CurrentPosition, model.ContourCount, model.ContourOrder,
                     model.Contours, model.Units, doc.VectorTable());
    DrawPlanIfSelected(model, {planMode, 0, 2}, canvas, canvas, settings, sources, *input.state);
  }
  // The positions drawn, their solutions, loads and reactions give way to the model's own.
  if (found) found->PutBack(doc);
  if (settings.ShowReactions != 0) DrawReactionNotes(model, doc.VectorTable(), settings, W, H, canvas);

  if (mode == 0 && model.PlanOptions.Scale > 0) window.MetresPerBar = 100 / model.PlanOptions.Scale;
  SetScaleBarTexts(window, model, *input.state, settings.Language);
  DrawScaleBar(W - 100 - 40, H - 50, window.ScaleBarLength, window.ScaleBarText, kColorBlack, kColorWhite, canvas);
  if (!run.Problems.Empty() && input.showProblems) input.showProblems(run.Problems);
}

#include "plan/calc/plan_pass.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/dynamics.h"
#include "engine/pin_forces.h"
#include "engine/reactions.h"
#include "engine/solve_context.h"
#include "engine/solve_position.h"
#include "engine/tracks.h"
#include "model/clamp_count.h"
#include "model/model_document.h"
#include "model/solution_as_found.h"
#include "model/units.h"
#include "plan/calc/draw_plan.h"
#include "plan/calc/fit_plan_view.h"
#include "plan/calc/plan_geometry.h"
#include "plan/calc/sprite.h"
#include "plan/calc/structure_table.h"
#include "plan/calc/symbols.h"
#include "platform/bounds_canvas.h"
#include "texts/program_text.h"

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

// A line of the strip below the loads plan's drawing, in its colour.
struct StripNote {
  std::string text;
  Color color = kColorBlack;
};

// The loads plan shows no reaction that was never computed: the contours (or, with one
// vector chosen, that vector) whose reactions the force analysis does not compute are named
// in the strip below the drawing, in the reactions' colour.
void AddReactionNotes(const MODEL& model, const Vector* table, const PlanSettings& settings,
                      std::vector<StripNote>& notes) {
  std::vector<std::string> texts;
  const int chosen = settings.HodographVector;
  if (chosen != 0) {
    const std::string note = VectorReactionCoverNote(
        settings.Language, {chosen},
        VectorReactionCover(model.ContourCount, model.ContourOrder, model.Contours, table, chosen));
    if (!note.empty()) texts.push_back(note);
  } else {
    texts = ReactionCoverNotes(settings.Language, model.ContourCount, model.ContourOrder, model.Contours, table);
  }
  for (std::string& text : texts) notes.push_back({std::move(text), settings.ColorReactions});
}

// The notes written in the strip below the drawing, left of the scale bar, each in its colour
// and broken into lines that fit; what does not fit the strip is left off.
void DrawStripNotes(const std::vector<StripNote>& notes, int W, int H, Canvas& canvas) {
  const int left = 5, top = H - 57, right = W - 150, bottom = H - 2;
  if (notes.empty() || right - left < 100) return;
  canvas.SetFontStyle(0);
  canvas.SetFontSize(9);
  std::vector<StripNote> lines;
  for (const StripNote& note : notes)
    for (std::string& line : WrappedLines(note.text, right - left, canvas))
      lines.push_back({std::move(line), note.color});
  FillRect(canvas, kColorWhite, left, top, right, bottom);
  canvas.SetBrushStyle(BrushStyle::Clear);
  const int step = canvas.TextHeight("Ag") + 1;
  for (std::size_t k = 0; k < lines.size() && top + static_cast<int>(k + 1) * step <= bottom; ++k) {
    canvas.SetFontColor(lines[k].color);
    canvas.TextOut(left, top + static_cast<int>(k) * step, lines[k].text);
  }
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

// How a view fitted to the extent of the vector ends is fitted to the drawing of the cycle:
// what one position draws on the measuring canvas (the pass has made it current), how many
// rounds of measuring it takes at most, the least scale the fit may give, px/m (0: any), and
// whether a round sizes the view from the two before it (below).
struct DrawingFit {
  std::function<void(int position, Canvas& bounds)> draw;
  int rounds = 4;
  double leastScale = 0;
  bool fromTwoRounds = false;
};

// The drawing measured in one round of a fit, at the scale of the view it was drawn at.
struct MeasuredDrawing {
  double scale = 0;
  int drawn[4] = {0, 0, 0, 0};  // left, right, top, bottom
};

// A drawing whose pixels do not all scale with the model (labels, arrows of loads) reaches
// past its room after a fit that scaled it as a whole. Its width at scale s is taken as
// m s + f (the model's part and a fixed part), from the rounds before and now, and likewise
// its height; the drawing handed to the next fit is widened about its middle so that the fit
// gives the scale at which both fit the room at once. Never more than the square of the fit's
// own step, for a drawing that does not keep to the line.
void WidenForFixedParts(const PLAN_POL& plan, const MeasuredDrawing& before, MeasuredDrawing& now) {
  const double room[2] = {plan.DrawRect[1] - plan.DrawRect[0] - 2.0 * kPlanDrawingMargin,
                          plan.DrawRect[3] - plan.DrawRect[2] - 2.0 * kPlanDrawingMargin};
  if (!(before.scale > now.scale) || room[0] <= 0 || room[1] <= 0) return;
  double plain = 1, wanted = 1;
  double size[2];
  for (int axis = 0; axis < 2; ++axis) {
    size[axis] = now.drawn[2 * axis + 1] - now.drawn[2 * axis];
    const double earlier = before.drawn[2 * axis + 1] - before.drawn[2 * axis];
    if (size[axis] <= 0) return;
    plain = std::min(plain, room[axis] / size[axis]);
    const double m = (earlier - size[axis]) / (before.scale - now.scale);
    if (m > 0) wanted = std::min(wanted, (room[axis] - (size[axis] - m * now.scale)) / m / now.scale);
  }
  const double k = std::max(wanted, plain * plain);
  if (!(k < plain) || !(k > 0)) return;
  for (int axis = 0; axis < 2; ++axis) {
    const double middle = (now.drawn[2 * axis] + now.drawn[2 * axis + 1]) / 2.0;
    const double half = std::max(size[axis], room[axis] / k) / 2;
    now.drawn[2 * axis] = static_cast<int>(std::floor(middle - half));
    now.drawn[2 * axis + 1] = static_cast<int>(std::ceil(middle + half));
  }
}

// After the view was fitted to the extent of the vector ends over the cycle: the drawing of
// every position at that view is measured, and the view fitted to it, so that what is drawn
// beside the mechanism (labels, symbols, circles, loads) stays within the picture too. Labels
// keep their size in pixels, so the drawing is measured again at the view it gave, up to the
// rounds given. A fit that would go below the least scale keeps the view before it. A
// playback frame (mode 1), whose model is solved at one position only, measures nothing: it
// takes the view of the last fit to the same extent. The current position stays.
void FitToDrawing(PlanWindowState& window, MODEL& model, Canvas& metrics, int W, int H, int mode,
                  const DrawingFit& fit) {
  PLAN_POL& plan = model.PlanOptions;
  const PlanView extent = ViewOf(plan);
  if (mode == 1) {
    if (window.DrawingFitKnown && window.ExtentView == extent) SetView(plan, window.DrawingView);
    return;
  }
  const int saved = model.CurrentPosition;
  const int count = ClampCount(model.PositionCount, kMaxPositionCount);
  BoundsCanvas bounds(metrics, kColorWhite, W, H);
  MeasuredDrawing before;
  for (int round = 0; round < fit.rounds; ++round) {
    bounds.Reset();
    for (int i = 0; i < count; ++i) {
      model.CurrentPosition = i;
      fit.draw(i, bounds);
    }
    if (bounds.Empty()) break;
    const CanvasRect b = bounds.Bounds();
    MeasuredDrawing now{plan.Scale, {b.left, b.right, b.top, b.bottom}};
    const MeasuredDrawing measured = now;
    if (fit.fromTwoRounds && round > 0) WidenForFixedParts(plan, before, now);
    before = measured;
    const PlanView last = ViewOf(plan);
    if (!FitViewToDrawing(plan, model.Tip_Mod, now.drawn)) break;
    if (plan.Scale < fit.leastScale) {
      SetView(plan, last);
      break;
    }
  }
  model.CurrentPosition = saved;
  window.DrawingFitKnown = true;
  window.ExtentView = extent;
  window.DrawingView = ViewOf(plan);
}

// One pass of the position plans or the structure window over the window's pictures: the
// document, the settings and tables it draws from, and the run that solves what it draws.
class PositionsPass {
 public:
  PositionsPass(PlanWindowState& window, PlanPictures& pictures, const PlanPassInput& input, int mode)
      : window_(window),
        pictures_(pictures),
        doc_(*input.doc),
        model_(doc_.Model),
        state_(*input.state),
        sources_(input.sources),
        structure_(input.kind == PlanWindowKind::Structure),
        settings_(PlanSettingsFrom(doc_.Config, doc_.Host().Language())),
        mode_(mode),
        W_(pictures.width),
        H_(pictures.height),
        run_(doc_) {
    // The structure table shows the link formulas, so the plan above it leaves them off.
    if (structure_ && settings_.ShowVectorLinks != 0) settings_.ShowVectorLinks = -1;
  }

  // The pictures made ready for the position drawn: the background, and the solution of the
  // cycle with its tracks and the fit of the view, when due. Every mode but a playback frame
  // starts from position 0; once the view was prepared from it, the model's own position is
  // drawn. Returns the position to draw.
  int Prepare();
  // The trajectories of the listed vector ends over the whole cycle, rebuilt from position 0.
  void DrawTrajectories(int current);
  // The mechanism at the positions drawn, in the mask and the figure layer, with the scale bar
  // (and the structure table), laid over the visible picture.
  void DrawMechanism();
  // What the pass's run met (positions not computed, contours that did not close, ...).
  const RunProblems& Problems() const { return run_.Problems; }

 private:
  void Solve() { (void)SolvePosition(run_, model_, doc_.VectorTable()); }
  void EmptyAll();
  void PaintBackground();
  // The tracks of the cycle and, unless the coordinates tool placed the origin, the fit of the
  // view to the extent and then to the drawing.
  void ComputeTracksAndFit();
  // One layer of the mechanism: 0 the mask (white on black), 1 the figure.
  void DrawLayer(int layer, Canvas& canvas);

  PlanWindowState& window_;
  PlanPictures& pictures_;
  ModelDocument& doc_;
  MODEL& model_;
  PlanDrawState& state_;
  const PlanSources& sources_;
  bool structure_;
  PlanSettings settings_;
  int mode_;
  int W_, H_;
  // The layers are drawn afresh: the pass started from position 0, or every frame replaces
  // the one before (movie).
  bool layersDue_ = false;
  // The position the model stood at when the pass began.
  int standing_ = 0;
  SolveContext run_;
};

void PositionsPass::EmptyAll() {
  for (Canvas* c : {pictures_.visible, pictures_.trackMask, pictures_.mask, pictures_.figure, pictures_.scratch,
                    pictures_.background})
    pictures_.empty(*c);
}

void PositionsPass::PaintBackground() {
  if (structure_) {
    const int table = StructTableHeight(model_, sources_.vectors, settings_.ShowVectorLinks);
    window_.StripHeight = std::clamp(table, 0, std::max(0, H_ - kStructureLeastPlanHeight));
  } else {
    window_.StripHeight = 40;
  }
  Canvas& visible = *pictures_.visible;
  const Color color = static_cast<Color>(doc_.Config.CfgBackgroundColor);
  visible.SetPenColor(color);
  visible.SetBrushColor(color);
  visible.SetBrushStyle(BrushStyle::Solid);
  visible.SetPenWidth(1);
  int* rect = model_.PlanOptions.DrawRect;
  rect[0] = 0, rect[1] = W_, rect[2] = 0, rect[3] = H_ - window_.StripHeight;
  if (doc_.Config.CfgBackgroundMode == 0) {
    visible.Rectangle(0, 0, W_, H_);
  } else if (doc_.Config.CfgBackgroundMode == 1 && pictures_.load &&
             pictures_.load(doc_.Config.CfgBackgroundPicture, *pictures_.background) != 0) {
    visible.StretchDraw({0, 0, W_, H_}, *pictures_.background);
  }
}

void PositionsPass::ComputeTracksAndFit() {
  if (window_.KeepOrigin) {
    (void)ComputeTracks(doc_, run_, 0);
    return;
  }
  const double start = StartFit(state_, model_.PlanOptions);
  MoveDrawnFrameToFit(window_, model_);
  (void)ComputeTracks(doc_, run_, 1);
  FitPlanView(model_.PlanOptions, model_.Tip_Mod);
  FitToDrawing(window_, model_, *pictures_.visible, W_, H_, mode_, {[this](int, Canvas& bounds) {
                 if (structure_) Solve();
                 DrawPlanIfSelected(model_, {kPlanKinematic, 0, 1}, bounds, bounds, settings_, sources_, state_);
               }});
  NoteFit(state_, model_.PlanOptions, model_.Tip_Mod, start);
}

int PositionsPass::Prepare() {
  const int P = model_.CurrentPosition;
  standing_ = P;
  if (mode_ != 1) model_.CurrentPosition = 0;
  int current = model_.CurrentPosition;
  const int overlay = model_.PlanOptions.OverlayMode;
  layersDue_ = current == 0 || overlay == 1;
  // A drawing of every position in movie mode (the view point tool's ending click) shows one
  // position alone, as every frame of a movie replaces the one before: it starts from a fresh
  // picture, with no fit.
  if (mode_ == 2 && overlay == 1) {
    EmptyAll();
    PaintBackground();
    return current;
  }
  // The plans: every picture afresh for position 0 (photo) or any position (movie); the
  // background, the cycle and the fit only for a position not prepared last.
  if (!structure_) {
    if (mode_ != 2 && ((current == 0 && overlay == 0) || overlay == 1)) {
      EmptyAll();
      if (current != window_.DrawnPosition) {
        PaintBackground();
        ComputeTracksAndFit();
        window_.DrawnPosition = current;
        model_.CurrentPosition = current = P;
      }
    }
    return current;
  }
  // The structure window: the pictures afresh when the position changed; the cycle and the fit
  // only when everything is drawn again.
  if (mode_ != 2 && layersDue_ && current != window_.DrawnPosition) {
    EmptyAll();
    PaintBackground();
    if (current == 0) {
      if (window_.DrawnPosition == -1 && mode_ > 1) ComputeTracksAndFit();
      window_.DrawnPosition = current;
      model_.CurrentPosition = current = P;
      if (mode_ > 1) Solve();
    }
  }
  return current;
}

void PositionsPass::DrawTrajectories(int current) {
  const bool noTracks = sources_.trackVectors && sources_.trackVectorCount == 1 && sources_.trackVectors[0] == 0;
  if (noTracks) {
    window_.TrackLines.clear();
    return;
  }
  // Made anew for a drawing from position 0 and for the whole cycle at whatever position the
  // model stands (mode 4: the window opened or refreshed while a run stands elsewhere).
  const bool rebuild = (current == 0 || mode_ == 4) && (structure_ ? mode_ > 1 : mode_ > 0);
  if (rebuild) {
    const int count = ClampCount(model_.PositionCount, kMaxPositionCount);
    const int strip = H_ - window_.StripHeight;
    auto pass = [&](int layer, Canvas& second) {
      for (int i = 0; i < count; ++i) {
        model_.CurrentPosition = i;
        if (structure_) Solve();
        DrawPlanIfSelected(model_, {kPlanKinematic, 0, layer}, *pictures_.scratch, second, settings_, sources_, state_);
      }
    };
    pictures_.empty(*pictures_.trackMask);
    pictures_.empty(*pictures_.scratch);
    FillRect(*pictures_.trackMask, kColorBlack, 0, 0, W_, H_);
    pass(0, *pictures_.trackMask);
    FillRect(*pictures_.trackMask, kColorBlack, 0, strip, W_, H_);
    pictures_.empty(*pictures_.trackFigure);
    FillRect(*pictures_.trackFigure, kColorWhite, 0, 0, W_, H_);
    window_.TrackLines.clear();
    state_.TrackLinesOut = &window_.TrackLines;
    pass(1, *pictures_.trackFigure);
    state_.TrackLinesOut = nullptr;
    FillRect(*pictures_.trackFigure, kColorWhite, 0, strip, W_, H_);
    model_.CurrentPosition = current;
    if (structure_ && mode_ != 0) Solve();
  }
  Compose(*pictures_.trackFigure, *pictures_.trackMask, *pictures_.visible, W_, H_);
}

void PositionsPass::DrawLayer(int layer, Canvas& canvas) {
  const Color empty = layer == 0 ? kColorBlack : kColorWhite;
  const Color ink = layer == 0 ? kColorWhite : kColorBlack;
  if (layersDue_) {
    pictures_.empty(canvas);
    FillRect(canvas, empty, 0, 0, W_, H_);
  }
  const int N = mode_ <= 1 ? 1 : model_.PositionCount;
  for (int i = 0; i < N; ++i) {
    if (mode_ > 1) {
      model_.CurrentPosition = i;
      if (structure_) Solve();
    }
    DrawPlanIfSelected(model_, {kPlanKinematic, 0, layer}, canvas, *pictures_.scratch, settings_, sources_, state_);
  }
  // A movie shows the last position drawn: the whole cycle (an opening, a refresh, the view
  // point tool's ending click) ends on the position the model stands at, the one the run
  // window names.
  if (mode_ > 1 && model_.PlanOptions.OverlayMode == 1 && standing_ >= 0 && standing_ < N - 1) {
    model_.CurrentPosition = standing_;
    if (structure_) Solve();
    DrawPlanIfSelected(model_, {kPlanKinematic, 0, layer}, canvas, *pictures_.scratch, settings_, sources_, state_);
  }
  // The strip changes with no position: it is laid down from the picture kept of it while it
  // draws the same.
  canvas.DrawCached(window_.StripPicture[layer], [&](Canvas& on) {
    FillRect(on, empty, 0, H_ - window_.StripHeight, W_, H_);
    const int barX = structure_ ? W_ - 100 - window_.StripHeight : W_ - 100 - 40;
    DrawScaleBar(barX, H_ - 18, window_.ScaleBarLength, window_.ScaleBarText, ink, empty, on);
    if (structure_)
      DrawStructureTable(model_, sources_.vectors, settings_.ShowVectorLinks, window_.StripHeight, on,
                         settings_.Language);
  });
}

void PositionsPass::DrawMechanism() {
  if (model_.PlanOptions.Scale > 0) window_.MetresPerBar = 100 / model_.PlanOptions.Scale;
  SetScaleBarTexts(window_, model_, state_, settings_.Language);
  // The structure table reaches over the drawing rectangle's lower edge: the labels keep clear.
  if (structure_) state_.LabelsKeepClear = {{0, H_ - window_.StripHeight - kStructTableRise, W_, H_}};
  // The labels keep clear of the trajectories too, which lie on a layer of their own.
  state_.Labels.SetStandingLines(window_.TrackLines);
  state_.StartLayers();
  DrawLayer(0, *pictures_.mask);
  DrawLayer(1, *pictures_.figure);
  state_.EndLayers();
  state_.Labels.SetStandingLines({});
  state_.LabelsKeepClear.clear();
  Compose(*pictures_.figure, *pictures_.mask, *pictures_.visible, W_, H_);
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
  PositionsPass pass(window, pictures, input, mode);
  const SolutionAsFound found(doc);

  const int current = pass.Prepare();
  pass.DrawTrajectories(current);
  pass.DrawMechanism();
  if (mode == 1 && pictures.repaint) pictures.repaint();

  found.PutBack(doc);
  if (!pass.Problems().Empty() && input.showProblems) input.showProblems(pass.Problems());
}

// The positions that a drawing of the loads plan solves and draws, in order: mode 1 the
// position the run window solved, mode 21 the whole cycle, the other modes the position the
// model stands at (P) or, when the panel draws only the positions selected, those of the
// cycle that are.
std::vector<int> LoadsPositions(const PLAN_POL& plan, int mode, int P, int count) {
  std::vector<int> positions;
  if (mode == 1 || (mode != 21 && plan.PositionsMode == 0)) {
    positions.push_back(P);
    return positions;
  }
  for (int i = 0; i < count; ++i)
    if (mode == 21 || PlanPositionDrawn(plan, i)) positions.push_back(i);
  return positions;
}

void LoadsPanelDraw(PlanWindowState& window, Canvas& canvas, int width, int height, const PlanPassInput& input,
                    int mode) {
  ModelDocument& doc = *input.doc;
  MODEL& model = doc.Model;
  PLAN_POL& plan = model.PlanOptions;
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
  // The mechanism with its loads, or the hodographs of the reactions with (22) or without (21)
  // the mechanism.
  const int planMode = settings.ShowHodograph != 1       ? kPlanWithLoads
                       : settings.HodographInMotion == 1 ? kPlanLoadsInMotion
                                                         : kPlanLoadsOnly;
  // The current position, solved here unless the run window did, with its reduced loads and
  // reactions, drawn on `on`.
  auto drawPosition = [&](bool solve, Canvas& on) {
    if (solve) (void)SolvePosition(run, model, doc.VectorTable());
    ComputeReducedLoads(run, model.Loads, model.Tip_Mod, model.CurrentPosition, model.ContourCount, model.ContourOrder,
                        model.Contours, model.Units, doc.VectorTable());
    ComputeReactions(run, model.Loads, model.Tip_Mod, model.CurrentPosition, model.ContourCount, model.ContourOrder,
                     model.Contours, model.Units, doc.VectorTable());
    sources.reading = LastReading(run);
    // Each label keeps clear of every line of the drawing, of the arrows, arcs and vectors drawn
    // after it too (DrawPlan).
    DrawPlanIfSelected(model, {planMode, 0, 2}, on, on, settings, sources, *input.state);
  };

  const int P = model.CurrentPosition;
  if (mode != 1) model.CurrentPosition = 0;
  if (mode != 2 && model.CurrentPosition == 0 && window.DrawnPosition != 0) {
    FillRect(canvas, kColorWhite, 0, 0, W, H);
    int* rect = plan.DrawRect;
    rect[0] = 5, rect[1] = W - 5, rect[2] = 5, rect[3] = H - 60;
    window.DrawnPosition = 0;
    const double start = StartFit(*input.state, plan);
    MoveDrawnFrameToFit(window, model);
    (void)ComputeTracks(doc, run, 1);
    FitPlanView(plan, model.Tip_Mod);
    // The view fitted to the loads of every position drawn too, so that no arrow is cut and
    // each keeps its label. The labels are left out: each finds its own room within the
    // picture when it is drawn (DrawLabelWithin), and room asked for them on every side would
    // leave the mechanism small. The arrows are as long on any view: the fit sizes the view
    // from two rounds, and never makes the mechanism smaller than a quarter of the view of its
    // extent (the arrows of a fixed force scale may be longer than the picture).
    const int32_t numbers = plan.NumberVectors;
    plan.NumberVectors = 0;
    FitToDrawing(window, model, canvas, W, H, mode,
                 {[&](int i, Canvas& bounds) {
                    if (PlanPositionDrawn(plan, i)) drawPosition(true, bounds);
                  },
                  8, plan.Scale / 4, true});
    plan.NumberVectors = numbers;
    NoteFit(*input.state, plan, model.Tip_Mod, start);
  }
  // A scale set by hand may change the bar's text: its strip is cleared.
  if (plan.ScaleMode == 1) FillRect(canvas, kColorWhite, 0, H - 50, W, H);
  // A drawing of the position the model stands at (not a playback frame, not the whole cycle)
  // shows it alone: the loads and reactions of no other position stay beside it. A frame of a
  // movie replaces the one before whole, also what was drawn beside the drawing rectangle.
  const bool movieFrame = mode == 1 && plan.OverlayMode == 1 && PlanPositionDrawn(plan, model.CurrentPosition);
  if ((mode != 1 && mode != 21) || movieFrame) FillRect(canvas, kColorWhite, 0, 0, W, H);

  // The labels keep clear of the scale bar, drawn over the drawing rectangle's lower edge.
  const CanvasPoint bar{W - 100 - 40, H - 50};
  input.state->LabelsKeepClear = {ScaleBarBox(bar.x, bar.y, 100)};
  const std::vector<int> positions = LoadsPositions(plan, mode, mode == 1 ? model.CurrentPosition : P,
                                                    ClampCount(model.PositionCount, kMaxPositionCount));
  for (const int i : positions) {
    model.CurrentPosition = i;
    drawPosition(mode != 1, canvas);
  }
  input.state->LabelsKeepClear.clear();  // the state is shared with the other plans
  // The positions drawn, their solutions, loads and reactions give way to the model's own.
  if (found) found->PutBack(doc);
  std::vector<StripNote> notes;
  // A selection of positions none of which the cycle has draws nothing, and says so.
  if (positions.empty()) {
    const int last = std::min(ClampCount(model.PositionCount, kMaxPositionCount), kPlanPositionFlagCount) - 1;
    notes.push_back({LangText(settings.Language, ProgramMessage::PlanNoPositionSelected, {std::to_string(last)})});
  }
  if (settings.ShowReactions != 0) AddReactionNotes(model, doc.VectorTable(), settings, notes);
  DrawStripNotes(notes, W, H, canvas);

  if (mode == 0 && plan.Scale > 0) window.MetresPerBar = 100 / plan.Scale;
  SetScaleBarTexts(window, model, *input.state, settings.Language);
  DrawScaleBar(bar.x, bar.y, window.ScaleBarLength, window.ScaleBarText, kColorBlack, kColorWhite, canvas);
  if (!run.Problems.Empty() && input.showProblems) input.showProblems(run.Problems);
}

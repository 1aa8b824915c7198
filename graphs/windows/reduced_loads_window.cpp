#include "graphs/windows/reduced_loads_window.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/dynamics.h"
#include "engine/position_walk.h"
#include "engine/reactions.h"
#include "engine/solve_context.h"
#include "engine/solve_position.h"
#include "graphs/calc/graph_kinds.h"
#include "graphs/calc/plot_kit.h"
#include "model/clamp_count.h"
#include "model/model_document.h"
#include "model/param_codes.h"
#include "model/solution_as_found.h"
#include "model/text_utils.h"
#include "platform/image_box.h"
#include "platform/image_canvas.h"
#include "platform/input_controls.h"
#include "platform/string_grid.h"
#include "platform/text_controls.h"
#include "platform/text_fit.h"
#include "texts/lang_text.h"

GraphWindowDesign ReducedLoadsDesign(const char* className, ChildWindowId id, std::vector<int> columnWidths) {
  GraphWindowDesign d;
  d.className = className;
  d.id = id;
  d.captionId = 37;
  d.clientWidth = 743;
  d.clientHeight = 560;
  d.panelWidth = 225;
  d.kind = GraphKindReducedLoads;
  d.pictureName = "GrVELT_5.bmp";
  d.columns = {CurveColumn::Shown, CurveColumn::YQuantity, CurveColumn::YVector};
  d.columnWidths = std::move(columnWidths);
  d.headerIds = {3313, 3314, 3315};
  d.boldTable = true;
  d.plotBottomMargin = 5;
  return d;
}

ReducedLoadsWindow::ReducedLoadsWindow(MdiFrame* frame, ProgramState& state, GraphWindowDesign design,
                                       bool blankBeforeLetters)
    : GraphWindow(frame, state, std::move(design)), blankBeforeLetters_(blankBeforeLetters) {
  CheckBox3 = new CheckBox(Panel1);
  CheckBox3->setObjectName("CheckBox3");
  CheckBox3->SetChecked(true);
  GroupBox6 = new GroupBox(Panel1);
  GroupBox6->setObjectName("GroupBox6");
  RadioButton5 = new RadioButton(GroupBox6);
  RadioButton5->setObjectName("RadioButton5");
  RadioButton5->SetChecked(true);
  RadioButton6 = new RadioButton(GroupBox6);
  RadioButton6->setObjectName("RadioButton6");
  Edit2 = new Edit(GroupBox6, "0");
  Edit2->setObjectName("Edit2");
  Edit2->setEnabled(false);
  RadioButton5->OnClick = [this] { Edit2->setEnabled(RadioButton6->Checked()); };
  RadioButton6->OnClick = [this] { Edit2->setEnabled(RadioButton6->Checked()); };
}

ZAV& ReducedLoadsWindow::Set() { return Document()->Model.Loads.ReducedLoads; }

std::string ReducedLoadsWindow::QuantityTitle(int32_t code, int32_t component) const {
  // The loads' own letters, two characters wide.
  std::string letters = ReducedLoadLetters(code, component);
  letters.resize(std::max<std::size_t>(letters.size(), 2), ' ');
  return (blankBeforeLetters_ ? " " : "") + letters;
}

void ReducedLoadsWindow::NextQuantity(int32_t& code, int32_t& component) const {
  // Fn, Mn, m, J, dm, dJ, Fy, My and back to Fn.
  int32_t list = PlotParamCode(0, code, component) + 2;
  if (list > 16) list = 0;
  PlotParamOfCode(0, list, code, component);
  if (code == CurveCodePosition) code = 0, component = 0;
}

void ReducedLoadsWindow::GrafToGrid() {
  if (!Document()) return;
  // Every curve is plotted against the position; a curve without a quantity is "Fn".
  ZAV& set = Set();
  for (int b = 0; b < kGraphSetCurveMax; ++b) {
    Graf& g = set.Curves[b];
    g.XCode = CurveCodePosition;
    g.XComponent = 0;
    if (g.YCode == CurveCodePosition) g.YCode = 0, g.YComponent = 0;
  }
  GraphWindow::GrafToGrid();
}

void ReducedLoadsWindow::SG_vectClick() {
  if (!Document() || !SG_vect->isEnabled()) return;
  const int col = SG_vect->Col(), row = SG_vect->Row();
  ZAV& set = Set();
  if (row >= 1 && row <= ClampCount(set.CurveCount, kGraphSetCurveMax)) {
    Graf& g = set.Curves[row - 1];
    // The table changes the curves; the plot follows at the next redraw.
    if (col == 0) {
      g.Hidden = g.Hidden != 0 ? 0 : 1;
      GrafToGrid();
    } else if (col == 1 && GridToGraf(true)) {
      int32_t code = g.YCode, component = g.YComponent;
      NextQuantity(code, component);
      g.YCode = code, g.YComponent = component;
      GrafToGrid();
    }
  }
  SG_vect->setFocus();
}

void ReducedLoadsWindow::AfterLayout() {
  // The heading names the table; under the table the summary settings.
  const int W = Panel1->width();
  GroupBox5->setVisible(false);
  GroupBox1->setVisible(true);
  // Over the table beside the "show" heading.
  GroupBox1->SetBounds(SG_vect->x() + SG_vect->ColWidth(0), Label1->y(), SG_vect->width() - SG_vect->ColWidth(0),
                       Label1->height());
  int y = Button1->y();
  CheckBox3->SetBounds(4, y, W - 8, 18);
  y += 20;
  GroupBox6->SetBounds(2, y, W - 4, 44);
  const int r5 = WidthForText(RadioButton5, QString::fromStdString(RadioButton5->Caption()));
  RadioButton5->SetBounds(6, 16, r5, 18);
  const int r6 = WidthForText(RadioButton6, QString::fromStdString(RadioButton6->Caption()));
  RadioButton6->SetBounds(12 + r5, 16, r6, 18);
  Edit2->SetBounds(16 + r5 + r6, 14, std::max(24, W - 26 - r5 - r6), 22);
  y = LayoutExtras(y + 48);
  Button1->SetBounds(2, y, W - 4, 26);
}

int ReducedLoadsWindow::OwnPanelWidth() const {
  const int cb = WidthForText(CheckBox3, QString::fromStdString(CheckBox3->Caption())) + 12;
  const int radios = WidthForText(RadioButton5, QString::fromStdString(RadioButton5->Caption())) +
                     WidthForText(RadioButton6, QString::fromStdString(RadioButton6->Caption())) + 24 + 40;
  return std::max(cb, radios);
}

bool ReducedLoadsWindow::Treated(int k) const {
  if (RadioButton5->Checked()) return true;
  if (!RadioButton6->Checked()) return false;
  try {
    return ParseStrictInt(Edit2->Text(), State().LangEnglish) == k + 1;
  } catch (const ConversionError&) {
    return false;
  }
}

int ReducedLoadsWindow::PixelRow(const Graf& g, double value) const {
  const double y = g.OriginY - (g.OffsetY + value) * g.ScaleY;
  return std::isfinite(y) ? static_cast<int>(std::clamp(y, -1e6, 1e6)) : 0;
}

void ReducedLoadsWindow::RunPanelDraw(int mode) {
  ModelDocument* doc = Document();
  if (!doc || drawingOwn_) return;
  drawingOwn_ = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{drawingOwn_};
  FitPlotPicture();
  MODEL& m = Model();
  SolveContext ctx(*doc);
  MODEL& intermediateModel = ctx.IntermediateModel ? *ctx.IntermediateModel : doc->Model_dop;
  Pr_n_i& set = m.Loads.ReducedLoads;
  const int c = m.CurrentPosition;
  const int32_t v = set.ViewMode;
  // A step of a cycle the plot was not framed for is drawn with the whole cycle, in a new frame.
  if (FramedForOtherCycle(ctx)) {
    SetDrawnPos(-1);
    if (mode == 1) mode = 0;
  }
  // A pass that solves other positions gives back the solution it found.
  std::optional<SolutionAsFound> found;
  if (mode != 1) found.emplace(*doc);
  ForgetRunPositionPoints();
  if (mode != 1) m.CurrentPosition = 0;
  if (mode != 2 && m.CurrentPosition == 0 && DrawnPos() != 0) Rebuild(ctx);

  const bool intermediate = ctx.Settings.UseIntermediateArgs == 1;
  const bool overMain = ctx.Settings.IntermediateOverMain == 1;
  const int intermediateCount = ClampCount(intermediateModel.PositionCount, kMaxIntermediatePositionCount);
  const int lastMain = std::clamp<int>(m.PositionCount, 1, kMaxPositionCount) - 1;
  // The sums cover one drawing of the cycle; played position by position (mode 1) they
  // cover the positions played since position 0.
  if (mode != 1 || m.CurrentPosition == 0) sums_.fill(CurveSums{});
  const int curves = ClampCount(set.CurveCount, kGraphSetCurveMax);
  // While contours leave the reduced loads uncomputed, no curve, figure or summary of them is
  // drawn: the frame's foot says which contours and why.
  const std::vector<int> uncomputed = ReducedLoadsUncomputedIn(m, doc->VectorTable());
  coverNote_ = ReducedLoadsCoverNote(ctx.Settings.Language, uncomputed);
  HiddenCurves hidden(set, ReducedCurvesNotComputed(set, uncomputed));
  // The whole cycle is drawn into the picture before it is shown, and a step into the frame of
  // the cycle: the figures are written once, at the end, for the run's position (with the
  // ranges of the whole pass), then the summary.
  Pass().figures = false;
  bool summary = false;
  // The pair of positions in hand (intermediate step j of the walk), plotted at its place on
  // the axis.
  auto plot = [&](int j) {
    int h = m.CurrentPosition;
    double t = m.TimeArg.Curve.CurY;
    if (intermediate && !overMain && mode != 1) {
      if (doc->Config.CfgIntermediateLayout == 1) {
        t = t * intermediateModel.TimeArg.Curve.CurY;
        h = j + m.CurrentPosition * intermediateCount;
      } else {
        t = intermediateModel.TimeArg.Curve.CurY;
        h = j;
      }
    }
    ComputeReducedLoads(ctx, m.Loads, m.Tip_Mod, m.CurrentPosition, m.ContourCount, m.ContourOrder, m.Contours, m.Units,
                        doc->VectorTable());
    set.ViewMode = m.CurrentPosition == c ? 2 : v;
    const bool restart = !(intermediate && !overMain && intermediateModel.CurrentPosition != 0);
    const ReducedInertiaStep step = ReducedInertiaStepAt(ctx, m, doc->VectorTable(), set);
    PlotReducedLoadsPosition(set, {h, t, restart}, m.Units, Sources(), step, Pass(), ctx.Settings.LoadOrientation,
                             PlotCanvas());
    set.ViewMode = v;
    if (m.CurrentPosition == c) KeepRunPositionPoints(h);
    for (int k = 0; k < curves; ++k) AddToSums(sums_[static_cast<std::size_t>(k)], h, set.Curves[k].CurY);
    const bool last =
        intermediate && !overMain && mode != 1 ? (h == lastMain || h == intermediateCount - 1) : h == lastMain;
    if (last && CheckBox3->Checked() && !(intermediate && overMain) && uncomputed.empty()) {
      DrawSummary();
      summary = true;
    }
  };
  if (mode == 1) {
    KeepFramedRanges();
    plot(0);
    WidenFramedRanges();
  } else {
    // The closing solve reads the intermediate model at the last step drawn.
    WalkDrawnPositions(m, intermediateModel, intermediate && !overMain, [&](int, int s) {
      if (SolvePosition(ctx, m, doc->VectorTable())) plot(s);
      return true;
    });
  }
  Pass().figures = true;
  if (mode != 1) PutBackRunPositionPoints();
  if (mode == 1 || Pass().reducedCount > 0) {
    DrawFigures();
    // The summary written over the figures' rows (the reduced loads window's lines) comes
    // again over the figures.
    if (summary) DrawSummary();
  }
  if (!uncomputed.empty()) SummaryNotComputed();
  if (found) found->PutBack(*doc);
  PlotBox->Repaint();
  NoteDrawn();
  if (mode != 1) ShowProblems(ctx);
}

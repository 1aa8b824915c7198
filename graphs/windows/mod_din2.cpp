#include "graphs/windows/mod_din2.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/dynamics.h"
#include "engine/engine_state.h"
#include "engine/reactions.h"
#include "engine/solve_context.h"
#include "engine/solve_position.h"
#include "graphs/calc/graph_kinds.h"
#include "graphs/calc/plot_kit.h"
#include "model/clamp_count.h"
#include "model/model_document.h"
#include "model/series.h"
#include "model/solution_as_found.h"
#include "platform/image_box.h"
#include "platform/image_canvas.h"
#include "platform/input_controls.h"
#include "platform/string_grid.h"
#include "platform/text_controls.h"
#include "platform/text_fit.h"

namespace {

constexpr int kMaxSteadySweeps = 102;

// The window's texts are its own Russian ones in both languages; what it says of the indicators
// speaks the same.
constexpr int kWindowLanguage = 0;

GraphWindowDesign DynParamsDesign() {
  GraphWindowDesign d;
  d.className = "TMod_Din2";
  d.id = ChildWindowId::ModDin2;
  d.captionId = 0;
  d.clientWidth = 846;
  d.clientHeight = 499;
  d.panelWidth = 241;
  d.kind = GraphKindDynParams;
  d.pictureName = "GrVELT_6.bmp";
  d.columns = {CurveColumn::Shown, CurveColumn::YQuantity, CurveColumn::YVector};
  d.columnWidths = {37, 83, 99};
  d.headerTexts = {"да/нет", "Парам.", "№ вект."};
  d.boldTable = true;
  d.plotBottomMargin = 120;
  return d;
}

// "%-12.6g" of a value in the C locale; "-" for a value that has none.
std::string G12(double value) {
  return std::isfinite(value) ? FormatTickLabel(value, 12, 6, true) : std::string("-           ");
}

}  // namespace

TMod_Din2::TMod_Din2(MdiFrame* frame, ProgramState& state) : GraphWindow(frame, state, DynParamsDesign()) {
  Button2 = new PushButton(Panel1);
  Button2->setObjectName("Button2");
  Button2->OnClick = [this] { Button2Click(); };
  Panel2 = new Panel(this, true);
  Panel2->setObjectName("Panel2");
  // The panel stands over the plot's lower right corner: it hides what lies beneath, as a
  // panel does, rather than let the grid and the points run through its lines.
  Panel2->setAutoFillBackground(true);
  const char* names[] = {"Label2", "Label12", "Label4", "Label5", "Label6", "Label7", "Label8", "Label9", "Label10"};
  for (std::size_t i = 0; i < Labels.size(); ++i) {
    Labels[i] = new Label(Panel2);
    Labels[i]->setObjectName(names[i]);
  }
  QFont bold = Labels[0]->font();
  bold.setBold(true);
  for (int i : {0, 1, 5}) Labels[static_cast<std::size_t>(i)]->setFont(bold);
  Panel2->hide();
  // The edits of the table are taken when the table is clicked.
  Edit1->OnKeyDown = nullptr;
  SG_vect->OnKeyUp = nullptr;
  OnResize = [this] {
    FormResize();
    PlaceIndicatorPanel();
  };
  ApplyCaptions();
}

ZAV& TMod_Din2::Set() { return Document()->Model.Loads.DynParams; }

void TMod_Din2::Local_Interface() {
  // The window's own Russian texts, whatever the interface language.
  SetCaption("Расчет динамических параметров");
  Button4->SetCaption(HideButtonText());
  Button_ReView->SetCaption("Обновить");
  GroupBox2->SetCaption(" Расчетные положения  ");
  RadioButton1->SetCaption("все");
  RadioButton2->SetCaption("выборочные");
  GroupBox3->SetCaption(" Вид графика ");
  RadioButton3->SetCaption("точки");
  RadioButton4->SetCaption("кривая");
  RadioGroup1->SetCaption(" Масштаб ");
  const int scale = RadioGroup1->ItemIndex();
  RadioGroup1->SetItems({"Единый", "Различный", "Зависимый"});
  RadioGroup1->SetItemIndex(scale < 0 ? 0 : scale);
  CheckBox1->SetCaption("равномасштабность:/X=Y/");
  Label5->SetCaption("Координатные");
  CheckBox2->SetCaption("сетка");
  CheckBox5->SetCaption("оси");
  Label3->SetCaption("Количество графиков (не больше 6):");
  Label1->SetCaption("Пока- зать");
  GroupBox1->SetCaption("Расчитываемый параметр");
  GroupBox5->SetCaption({});
  Button1->SetCaption("Сохранить в файл GrVELT_6.bmp");
  Button2->SetCaption("Полученные динамические хар-ки");
  Labels[0]->SetCaption("Подбор динамических характеристик");
}

std::string TMod_Din2::ShownText(bool hidden) const { return hidden ? "нет" : "да "; }

std::string TMod_Din2::HideButtonText() const { return "Скрыть настроечную панель"; }

void TMod_Din2::AfterLayout() {
  GroupBox5->setVisible(false);
  GroupBox1->setVisible(true);
  // Over the table beside the "show" heading.
  GroupBox1->SetBounds(SG_vect->x() + SG_vect->ColWidth(0), Label1->y(), SG_vect->width() - SG_vect->ColWidth(0),
                       Label1->height());
  const int y = Button1->y() + 30;
  Button2->SetBounds(2, y, Panel1->width() - 4, 26);
  PlaceIndicatorPanel();
}

void TMod_Din2::PlaceIndicatorPanel() {
  // At the bottom right, under the plot.
  int w = 386;
  for (const Label* l : Labels)
    if (l->isVisibleTo(Panel2) && !l->wordWrap()) w = std::max(w, WidthForText(l, l->text()) + 16);
  const int h = 164;
  Panel2->SetBounds(std::max(0, width() - w - 4), std::max(0, height() - h - 4), w, h);
  for (std::size_t i = 0; i < Labels.size(); ++i) Labels[i]->SetBounds(6, 4 + 17 * static_cast<int>(i), w - 12, 16);
  // A note in place of the lines takes their rows; where the mechanism stalls stands in the
  // rows of the steady speed, the power and the flywheel.
  if (!note_.empty()) Labels[1]->SetBounds(6, 4 + 17, w - 12, h - 8 - 17);
  if (note_.empty() && !stall_.empty()) Labels[6]->SetBounds(6, 4 + 17 * 6, w - 12, h - 8 - 17 * 6);
  Panel2->raise();
}

void TMod_Din2::Button2Click() {
  indicatorsShown_ = indicatorsShown_ ? 0 : 1;
  PlaceIndicatorPanel();
  Panel2->setVisible(indicatorsShown_ != 0);
}

std::string TMod_Din2::QuantityTitle(int32_t, int32_t component) const {
  // The speed of the driving coordinate the window computes: what the curve's vector and
  // component choose; the curve's type changes nothing of what is computed.
  return component == 0 ? "V " : "ω ";
}

void TMod_Din2::NextQuantity(int32_t& code, int32_t& component) const {
  // A translational coordinate and a rotational one in turn.
  component = component == 0 ? 1 : 0;
  code = 0;
}

void TMod_Din2::GrafToGrid() {
  if (!Document()) return;
  ZAV& set = Set();
  for (int b = 0; b < ClampCount(set.CurveCount, kGraphSetCurveMax); ++b)
    if (set.Curves[b].YCode == CurveCodePosition) set.Curves[b].YCode = 0, set.Curves[b].YComponent = 0;
  GraphWindow::GrafToGrid();
}

void TMod_Din2::SG_vectClick() {
  if (!Document() || !SG_vect->isEnabled()) return;
  if (!GridToGraf(true)) return;
  const int col = SG_vect->Col(), row = SG_vect->Row();
  ZAV& set = Set();
  if (row >= 1 && row <= ClampCount(set.CurveCount, kGraphSetCurveMax)) {
    Graf& g = set.Curves[row - 1];
    if (col == 0) {
      g.Hidden = g.Hidden != 0 ? 0 : 1;
      GrafToGrid();
    } else if (col == 1) {
      int32_t code = g.YCode, component = g.YComponent;
      NextQuantity(code, component);
      g.YCode = code, g.YComponent = component;
      GrafToGrid();
    }
  }
  SG_vect->setFocus();
}

void TMod_Din2::Button_ReViewClick() { GraphWindow::Button_ReViewClick(); }

void TMod_Din2::RunPanelDraw(int mode) {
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
  Dinam_2& set = m.Loads.DynParams;
  Vector* table = doc->VectorTable();
  const int c = m.CurrentPosition;
  const int32_t d = set.ViewMode;
  // A pass that solves other positions gives back the solution it found.
  std::optional<SolutionAsFound> found;
  if (mode != 1) found.emplace(*doc);
  if (mode != 1) m.CurrentPosition = 0;
  // A note at the foot of the plot keeps left of the indicator panel, which stands over the
  // plot's lower right corner when shown.
  Pass().notesRight = Panel2->x() - 8;
  if (mode != 2 && m.CurrentPosition == 0) Rebuild(ctx);
  const int total = ClampCount(m.PositionCount, kMaxPositionCount);
  const int n = mode == 1 ? 1 : total;

  // One sweep of the cycle for the energy pass; the second one plots.
  auto sweep = [&](int pass) {
    const UninterruptedWalk walk;
    for (int i = 0; i < n; ++i) {
      if (mode != 1) {
        m.CurrentPosition = i;
        intermediateModel.CurrentPosition = 0;
        if (!SolvePosition(ctx, m, table)) continue;
      }
      ComputeReducedLoads(ctx, m.Loads, m.Tip_Mod, m.CurrentPosition, m.ContourCount, m.ContourOrder, m.Contours,
                          m.Units, table);
      AccumulateDynIndicators(ctx, set, pass, m.CurrentPosition, total, m.Units, table);
      if (pass == 1) {
        set.ViewMode = m.CurrentPosition == c ? 2 : d;
        PlotDynParamsPosition(set, {m.CurrentPosition, m.TimeArg.Curve.CurY, i == 0}, m.Units, Pass(), PlotCanvas());
        set.ViewMode = d;
      }
    }
  };
  // While contours leave the reduced loads uncomputed, their work, the steady speed and the
  // flywheel would miss those loads: nothing is swept or drawn of them, the frame's foot and
  // the panel say which contours and why.
  const std::vector<int> uncomputed = ReducedLoadsUncomputedIn(m, table);
  if (!uncomputed.empty()) {
    steadySweeps_ = 0;
    note_ = ReducedLoadsCoverNote(ctx.Settings.Language, uncomputed);
    stall_.clear();
    if (found) found->PutBack(*doc);
    ShowIndicators();
    PlotBox->Repaint();
    NoteDrawn();
    if (mode != 1) ShowProblems(ctx);
    return;
  }
  sweep(0);
  sweep(1);
  // The steady speed: the flywheel pass again with the driving parameter at the speed found,
  // until the two agree within the parameter's digits, or the speed found no longer changes
  // from one sweep to the next (what the sweep solves sets the parameter's speed again).
  const int v = set.Indicators.VectorNo, p = set.Indicators.Component;
  const bool driving = v >= kCurveVectorMin && v <= kCurveVectorMax && p >= 0 && p <= kCurveComponentMax;
  const double tolerance = std::pow(0.1, p == 0 ? m.Units.LengthDigits : m.Units.AngleDigits);
  steadySweeps_ = 0;
  double fedBack = std::nan("");
  for (int k = 0; k < kMaxSteadySweeps; ++k) {
    sweep(2);
    ++steadySweeps_;
    // A mechanism that stalls has no steady speed to settle at.
    if (!driving || ctx.State().Energy.stallPosition >= 0) break;
    const double speed = table[v].Rate[p], steady = set.Indicators.SteadySpeed;
    if (!std::isfinite(steady) || !(std::fabs(speed - steady) > tolerance)) break;
    if (std::fabs(steady - fedBack) <= tolerance) break;
    table[v].Rate[p] = steady;
    fedBack = steady;
  }
  // Indicators of a coordinate that did not move are no result: the plot and the panel say why.
  note_ = DynIndicatorsNotComputed(ctx, set, kWindowLanguage);
  // A mechanism that stalls has no steady speed, power or flywheel: the panel says where it
  // stalls in their place, in the user's language.
  stall_ = DynIndicatorsStall(ctx, State().LangEnglish);
  DrawNote();
  // The set keeps the indicators the pass found over the cycle.
  if (found) found->PutBack(*doc);
  ShowIndicators();
  PlotBox->Repaint();
  NoteDrawn();
  if (mode != 1) ShowProblems(ctx);
}

void TMod_Din2::DrawNote() {
  if (note_.empty()) return;
  // Under the legend's first row, right of it, wrapped at words within the plot.
  const ZAV& set = Model().Loads.DynParams;
  ImageCanvas& canvas = PlotCanvas();
  canvas.SetFontColor(kGraphTextColor);
  canvas.SetBrushStyle(BrushStyle::Solid);
  canvas.SetBrushColor(kColorWhite);
  std::vector<std::string> words;
  for (std::size_t at = 0; at < note_.size();) {
    const std::size_t end = std::min(note_.find(' ', at), note_.size());
    if (end > at) words.push_back(note_.substr(at, end - at));
    at = end + 1;
  }
  const int x = set.PlotRect[0] + Pass().figurePlace.indent;
  const std::vector<std::size_t> starts = GraphFieldLineStarts(words, " ", set.PlotRect[1] - x - 4, canvas);
  for (std::size_t k = 0; k < starts.size(); ++k)
    canvas.TextOut(x, set.PlotRect[2] + kGraphFigureLine * static_cast<int>(k),
                   GraphFieldLine(words, " ", starts[k], k + 1 < starts.size() ? starts[k + 1] : words.size()));
}

void TMod_Din2::ShowIndicators() {
  ModelDocument* doc = Document();
  const MODEL& m = Model();
  const ED_IZM& u = m.Units;
  const Graf_Dinam_2& r = m.Loads.DynParams.Indicators;
  // A length coordinate shows its steady speed as an angle does (the record's working field
  // at +48 is zeroed by every speed pass and holds no speed).
  const double resist = r.ResistLoad, drive = r.SteadySpeed, above = r.AreaAbove, below = r.AreaBelow;
  const double flywheel = r.FlywheelInertia, steady = r.SteadySpeed;
  auto set = [&](int i, const std::string& text) { Labels[static_cast<std::size_t>(i)]->SetCaption(text); };
  // Without a result the panel says why in place of its lines of zeros. A mechanism that stalls
  // has no steady speed, and so no power at it (nor the compressor's, at its mean speed) and no
  // flywheel: where it stalls takes their rows.
  const bool stalls = note_.empty() && !stall_.empty();
  for (std::size_t i = 2; i < Labels.size(); ++i) Labels[i]->setVisible(note_.empty() && !(stalls && i >= 7));
  if (stalls && r.Component == 0) Labels[3]->setVisible(false);
  Labels[1]->SetWordWrap(!note_.empty());
  Labels[1]->setAlignment(Qt::AlignLeft | (note_.empty() ? Qt::AlignVCenter : Qt::AlignTop));
  Labels[6]->SetWordWrap(stalls);
  Labels[6]->setAlignment(Qt::AlignLeft | (stalls ? Qt::AlignTop : Qt::AlignVCenter));
  if (!note_.empty()) {
    set(1, note_);
    PlaceIndicatorPanel();
    return;
  }
  set(1, " Компрессор: ");
  set(5, " Двигатель:");
  if (r.Component != 0) {
    set(2, "  Момент полезн.сопротивления: " + G12(resist * MomentUnitFactor(u)) + " " + MomentUnitText(u) + " ");
    set(3, "  Площадь над осью абсцисс:    " + G12(above) + " ");
    set(4, "  Площадь под осью абсцисс:    " + G12(below) + " ");
    set(6, "  Скорость установ. движения:  " + G12(steady * AngularVelocityUnitFactor(u)) + " " +
               AngularVelocityUnitText(u) + " ");
    set(7, "  Мощность двигателя:          " + G12(resist * steady) + " Вт  ");
    set(8, "  Момент инерции маховика:     " + G12(flywheel * InertiaUnitFactor(u)) + " " + InertiaUnitText(u) + " ");
  } else {
    set(2, "  Сила полезн.сопротивления:  " + G12(resist * ForceUnitFactor(u)) + " " + ForceUnitText(u) + " ");
    set(3, "  Мощность компрессора:       " + G12(resist * r.MeanSpeed) + " Вт");
    set(4, " ");
    set(6, "  Скорость установ. движения: " + G12(drive * VelocityUnitFactor(u)) + " " + VelocityUnitText(u));
    // The power of the first force applied at the driving vector, at position 0; "-" when no
    // force is applied there.
    std::string power = "-";
    const Dinam& loads = doc->Model.Loads;
    for (int k = 0; k < ClampCount(loads.ForceCount, kLoadRecordCount); ++k) {
      Force_1& f = doc->Model.Loads.Forces[k];
      if (f.ApplVector != r.VectorNo) continue;
      (void)ArgRecRead(doc->Series(), f, 0);
      const double value = f.Curve.CurY;
      power = G12(std::fabs(value * drive));
      break;
    }
    set(7, "  Мощность двигателя:         " + power + " Вт  ");
    set(8,
        " Масса болванки:              " + G12(std::fabs(flywheel) * MassUnitFactor(u)) + " " + MassUnitText(u) + " ");
  }
  if (stalls) {
    set(6, "  " + stall_);
    for (int i : {7, 8}) set(i, {});
    if (r.Component == 0) set(3, {});
  }
  PlaceIndicatorPanel();
}

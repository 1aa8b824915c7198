#include "graphs/windows/mod_eng.h"

#include <algorithm>
#include <cmath>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>

#include "engine/dynamics.h"
#include "graphs/calc/graph_kinds.h"
#include "graphs/calc/plot_kit.h"
#include "model/clamp_count.h"
#include "model/model_document.h"
#include "model/param_codes.h"
#include "model/round_off.h"
#include "model/text_utils.h"
#include "platform/image_canvas.h"
#include "platform/input_controls.h"
#include "platform/string_grid.h"
#include "platform/text_controls.h"
#include "platform/text_fit.h"
#include "texts/lang_text.h"

namespace {

// The table has a column per curve and a row per figure: the curve's mean (ES), its areas and
// extremes, in the curve's own unit, and for a load curve the power and the specific power.
// The program computes no friction: no row of losses or efficiency. Two columns of headings
// at the left (the figure's name and its symbol), two rows at the top (the curve and its unit).
constexpr int kEngFigures = 7;
constexpr int kEngHeadRows = 2, kEngHeadCols = 2;
constexpr int kEngRowHeight = 18;
constexpr int kEngFigureIds[kEngFigures] = {37011, 37012, 37013, 37014, 37015, 3705, 3707};
constexpr int kEngPowerRow = kEngHeadRows + 5, kEngSpecificRow = kEngHeadRows + 6;
// The heading above the table and the note under it.
constexpr int kEngHeading = 24, kEngNote = 22;
// The height the plot keeps above the shown table, where the frame's area has the room.
constexpr int kEngMinPlot = 160;

// A figure of the table, "%-g" in the C locale; "-" for a value that is not a number.
std::string Figure(double value) { return std::isfinite(value) ? FormatG(value) : std::string("-"); }

// A ratio: "undefined" where its denominator is 0 (or the round-off that was made 0).
std::string Ratio(double numerator, double denominator, int language) {
  return denominator != 0.0 ? Figure(numerator / denominator) : LangText(language, 3713);
}

}  // namespace

TMod_Eng::TMod_Eng(MdiFrame* frame, ProgramState& state)
    : ReducedLoadsWindow(frame, state, ReducedLoadsDesign("TMod_Eng", ChildWindowId::ModEng, {52, 91, 79}), true) {
  Button2 = new PushButton(Panel1);
  Button2->setObjectName("Button2");
  Button2->OnClick = [this] { Button2Click(); };
  Panel2 = new Panel(this, true);
  Panel2->setObjectName("Panel2");
  Label6 = new Label(Panel2);
  Label6->setObjectName("Label6");
  FrictionNote = new Label(Panel2);
  FrictionNote->setObjectName("FrictionNote");
  EngGrid = new StringGrid(Panel2);
  EngGrid->setObjectName("EngGrid");
  EngGrid->SetEditable(false);
  EngGrid->SetColCount(kEngHeadCols + 1);
  EngGrid->SetRowCount(kEngHeadRows + kEngFigures);
  EngGrid->SetFixedRows(kEngHeadRows);
  EngGrid->SetFixedCols(kEngHeadCols);
  EngGrid->SetDefaultRowHeight(kEngRowHeight);
  EngGrid->OnDrawCell = [this](::Canvas& canvas, int col, int row, const CanvasRect& r, int state) {
    canvas.SetBrushColor((state & kCellFixed) != 0 ? 0xF0F0F0 : kColorWhite);
    const int curve = col - kEngHeadCols;
    canvas.SetFontColor(curve >= 0 && curve < kGraphSetCurveMax ? kCurvePalette[static_cast<std::size_t>(curve)]
                                                                : kColorBlack);
    canvas.SetBrushStyle(BrushStyle::Solid);
    canvas.FillRect(r);
    canvas.TextOut(r.left + 2, r.top + 2, EngGrid->Cell(col, row));
  };
  Panel2->hide();
  OnResize = [this] {
    FormResize();
    PlaceEnergyPanel();
  };
  ApplyCaptions();
}

void TMod_Eng::Local_Interface() {
  ReducedLoadsWindow::Local_Interface();
  GroupBox1->SetCaption(Text(3700));
  CheckBox3->SetCaption(Text(3701));
  RadioButton5->SetCaption(Text(3702));
  RadioButton6->SetCaption(Text(3703));
  Button2->SetCaption(Text(3704));
  Label6->SetCaption(Text(3704));
  FrictionNote->SetCaption(Text(3712));
}

int TMod_Eng::LayoutExtras(int y) {
  Button2->SetBounds(2, y, Panel1->width() - 4, 26);
  PlaceEnergyPanel();
  return y + 30;
}

int TMod_Eng::EnergyTableWidth() const {
  int table = 2 * EngGrid->frameWidth();
  for (int c = 0; c < EngGrid->ColCount(); ++c) table += EngGrid->ColWidth(c);
  return table;
}

int TMod_Eng::EnergyPanelWidth() const { return std::max(100, width() - VisiblePanelWidth() - 10); }

int TMod_Eng::EnergyPanelHeight() const {
  // The heading, every row of the table whole with its frame, the note; and the table's
  // sideways scroll bar where the window cannot be wide enough for every column (maximised,
  // or a small frame), which would otherwise cover its last row.
  const int gridWidth = EnergyPanelWidth() - 8;
  const int bar = EnergyTableWidth() > gridWidth ? EngGrid->horizontalScrollBar()->sizeHint().height() : 0;
  return kEngHeading + kEngRowHeight * EngGrid->RowCount() + 2 * EngGrid->frameWidth() + 2 + bar + kEngNote;
}

int TMod_Eng::PlotBottomMargin() const {
  // The plot ends above the shown table, with a line for the labels under its X axis.
  return energyShown_ ? EnergyPanelHeight() + 5 + 2 * kGraphFigureLine + 4 : ReducedLoadsWindow::PlotBottomMargin();
}

void TMod_Eng::FitEnergyColumns() {
  // Each column as wide as its widest text, so that the table needs no sideways scrolling.
  for (int c = 0; c < EngGrid->ColCount(); ++c) {
    int need = 40;
    for (int row = 0; row < EngGrid->RowCount(); ++row)
      need = std::max(need, WidthForText(EngGrid, QString::fromStdString(EngGrid->Cell(c, row))));
    EngGrid->SetColWidth(c, need + 8);
  }
  if (energyShown_) WidenForEnergyTable();
}

void TMod_Eng::WidenForEnergyTable() {
  // The window grows to show every column of the table beside the settings panel, and so tall
  // that the plot above the table keeps kEngMinPlot pixels under the curves' figures, as far
  // as the frame's area lets it (moved left or up where it would leave the area); a maximised
  // window keeps its size.
  QMdiSubWindow* sub = SubWindow();
  if (!sub || sub->isMaximized() || !Frame() || !Frame()->Area()) return;
  const int wantedWidth = VisiblePanelWidth() + 5 + EnergyTableWidth() + 8 + 5;
  // The plot's frame keeps 27 pixels and 20 a curve for its legend, and moves down for the
  // figures' wrapped lines (DrawGraphFrame).
  const int curves = ClampCount(Set().CurveCount, kGraphSetCurveMax);
  const int shift = GraphFigureShift(Set(), Model().Units, PlotCanvas());
  const int wantedHeight = 5 + 27 + 20 * curves + shift + kEngMinPlot + PlotBottomMargin();
  const QSize room = Frame()->Area()->viewport()->size();
  const int outerWidth = std::min(std::max(wantedWidth, width()) + (sub->width() - width()), room.width());
  const int outerHeight = std::min(std::max(wantedHeight, height()) + (sub->height() - height()), room.height());
  if (outerWidth <= sub->width() && outerHeight <= sub->height()) return;
  const int w = std::max(outerWidth, sub->width()), h = std::max(outerHeight, sub->height());
  sub->setGeometry(std::clamp(sub->x(), 0, std::max(0, room.width() - w)),
                   std::clamp(sub->y(), 0, std::max(0, room.height() - h)), w, h);
}

void TMod_Eng::PlaceEnergyPanel() {
  // Under the plot, right of the settings panel: the heading, the table and under it the note
  // that no friction is computed.
  const int left = VisiblePanelWidth() + 5, w = EnergyPanelWidth(), h = EnergyPanelHeight();
  Panel2->SetBounds(left, std::max(0, height() - h - 5), w, h);
  Label6->SetBounds(6, 4, w - 12, 18);
  EngGrid->setGeometry(4, kEngHeading, w - 8, h - kEngHeading - kEngNote);
  FrictionNote->SetBounds(6, h - kEngNote + 2, w - 12, 18);
  Panel2->raise();
  Button4->raise();
}

void TMod_Eng::Button2Click() {
  energyShown_ = energyShown_ ? 0 : 1;
  if (energyShown_) WidenForEnergyTable();
  PlaceEnergyPanel();
  Panel2->setVisible(energyShown_ != 0);
  // The plot gives up the room of the table, or takes it back.
  SetDrawnPos(-1);
  RunPanelDraw(0);
}

void TMod_Eng::GrafToGrid() {
  ReducedLoadsWindow::GrafToGrid();
  if (!Document()) return;
  const int n = ClampCount(Set().CurveCount, kGraphSetCurveMax);
  EngGrid->SetColCount(kEngHeadCols + n);
  EngGrid->SetRowCount(kEngHeadRows + kEngFigures);
  const ED_IZM_E& pu = Document()->PowerUnits;
  const int language = State().LangEnglish;
  const std::string symbols[kEngFigures] = {"ES",
                                            "A(+)",
                                            "A(-)",
                                            "Max",
                                            "Min",
                                            "N, " + PowerUnitName(pu, language),
                                            "Nd, " + SpecificPowerUnitName(pu, language)};
  // The headings: the curve and the unit its figures are in above its column; the name of a
  // figure and its symbol at the left of its row.
  EngGrid->SetCell(0, 0, Text(3706));
  EngGrid->SetCell(1, 0, "№");
  EngGrid->SetCell(0, 1, Text(61));
  EngGrid->SetCell(1, 1, {});
  for (int q = 0; q < kEngFigures; ++q) {
    EngGrid->SetCell(0, kEngHeadRows + q, Text(kEngFigureIds[q]));
    EngGrid->SetCell(1, kEngHeadRows + q, symbols[q]);
  }
  const ED_IZM& u = Model().Units;
  for (int k = 0; k < n; ++k) {
    const Graf& g = Set().Curves[k];
    const int col = kEngHeadCols + k;
    EngGrid->SetCell(
        col, 0, std::to_string(k + 1) + ": " + ReducedLoadLetters(g.YCode, g.YComponent) + std::to_string(g.YVector));
    std::string unit = ReducedCurveUnit(u, g.YCode, g.YComponent, true, language);
    while (!unit.empty() && unit.back() == ' ') unit.pop_back();
    EngGrid->SetCell(col, 1, unit);
    for (int row = kEngHeadRows; row < EngGrid->RowCount(); ++row) EngGrid->SetCell(col, row, {});
  }
  FitEnergyColumns();
  PlaceEnergyPanel();
}

void TMod_Eng::AddToSums(CurveSums& s, int h, double y) {
  // Trapezoids between neighbouring positions; the extremes from the first position on.
  if (h > 0) {
    const double m = 0.5 * (s.previous + y);
    (m > 0 ? s.plus : s.minus) += m;
    ++s.steps;
  } else {
    s.max = s.min = y;
    s.started = true;
  }
  if (!s.started) s.max = s.min = y, s.started = true;
  s.max = std::max(s.max, y);
  s.min = std::min(s.min, y);
  s.previous = y;
}

void TMod_Eng::DrawSummary() {
  ModelDocument* doc = Document();
  ZAV& set = Set();
  ImageCanvas& canvas = PlotCanvas();
  canvas.SetPenStyle(PenStyle::Solid);
  canvas.SetPenWidth(2);
  canvas.SetBrushColor(kColorWhite);
  canvas.SetBrushStyle(BrushStyle::Solid);
  canvas.SetFontColor(kGraphTextColor);
  const int L = set.PlotRect[0], R = set.PlotRect[1];
  const ED_IZM_E& pu = doc->PowerUnits;
  const ED_IZM& u = Model().Units;
  const int language = State().LangEnglish;
  const double orientation = doc->Config.CfgLoadOrientation < 0 ? -1.0 : 1.0;
  // The lines' labels keep clear of the axis numbers and of each other (lines at one level).
  std::vector<CanvasRect> taken = Pass().figurePlace.axisLabels;
  int counter = 0;
  for (int k = 0; k < ClampCount(set.CurveCount, kGraphSetCurveMax); ++k) {
    canvas.SetPenColor(NextPaletteColor(counter));
    if (!Treated(k)) continue;
    const CurveSums& s = sums_[static_cast<std::size_t>(k)];
    // The mean of a curve that swings about zero is 0, not the round-off of its areas.
    const double net = ZeroIfRoundOff(s.plus + s.minus, s.plus - s.minus);
    const double es = s.steps > 0 ? net / s.steps : 0.0;
    const Graf& g = set.Curves[k];
    const int y = PixelRow(g, es);
    canvas.MoveTo(L + 18, y);
    canvas.LineTo(R - 18, y);
    DrawLevelLabel(canvas, L, y, "ES-" + std::to_string(k + 1), taken);
    const int col = kEngHeadCols + k;
    if (col >= EngGrid->ColCount()) continue;
    const std::string cells[5] = {Figure(es), Figure(s.plus), Figure(s.minus), Figure(s.max), Figure(s.min)};
    for (int q = 0; q < 5; ++q) EngGrid->SetCell(col, kEngHeadRows + q, cells[q]);
    const bool load = g.YCode == ReducedLoad || g.YCode == ReducedLoadSecond;
    if (!load) {
      for (int row : {kEngPowerRow, kEngSpecificRow}) EngGrid->SetCell(col, row, "-");
      continue;
    }
    // The power of the mean load at the coordinate's speed of the last position solved: the
    // mean in base units times the speed. For the balancing load (Fy, My) it is the power the
    // drive gives the machine, positive for a machine that takes power; for the reduced load
    // of the forces and moments (Fn, Mn) the power they give.
    const int v = g.YVector, d = g.YComponent;
    double rate = 0;
    if (v >= kCurveVectorMin && v <= kCurveVectorMax && d >= 0 && d <= kCurveComponentMax)
      rate = doc->VectorTable()[v].Rate[d];
    const double factor = d == 0 ? ForceUnitFactor(u) : MomentUnitFactor(u);
    const double power = orientation * es / factor * rate * PowerUnitFactor(pu);
    const MODEL& m = Model();
    const double mass = MechanismMass(m.ContourCount, m.ContourOrder, m.Contours, doc->VectorTable());
    std::string specific = "-";
    if (GetSpecificPowerUnit(pu) == 0)
      specific = Ratio(power, mass > 1e-9 ? mass : 0.0, language);
    else if (GetSpecificPowerUnit(pu) == 1)
      specific = Ratio(mass, power, language);
    EngGrid->SetCell(col, kEngPowerRow, Figure(power));
    EngGrid->SetCell(col, kEngSpecificRow, specific);
  }
  FitEnergyColumns();
}

void TMod_Eng::SummaryNotComputed() {
  const std::string text = Text(3809);
  for (int col = kEngHeadCols; col < EngGrid->ColCount(); ++col)
    for (int row = kEngHeadRows; row < EngGrid->RowCount(); ++row) EngGrid->SetCell(col, row, text);
  FitEnergyColumns();
}

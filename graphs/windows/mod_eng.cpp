#include "graphs/windows/mod_eng.h"

#include <algorithm>
#include <cmath>

#include "engine/dynamics.h"
#include "graphs/calc/graph_kinds.h"
#include "graphs/calc/plot_kit.h"
#include "model/clamp_count.h"
#include "model/model_document.h"
#include "model/round_off.h"
#include "model/text_utils.h"
#include "platform/image_canvas.h"
#include "platform/input_controls.h"
#include "platform/string_grid.h"
#include "platform/text_controls.h"
#include "platform/text_fit.h"
#include "texts/lang_text.h"

namespace {

// The curve's number, its mean (ES), areas and extremes, and for a load curve the power and
// the specific power. The program computes no friction: no column of losses or efficiency.
constexpr int kEngColumns = 8;
constexpr int kEngWidths[kEngColumns] = {54, 85, 94, 106, 99, 100, 90, 100};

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
  EngGrid->SetColCount(kEngColumns);
  EngGrid->SetRowCount(3);
  EngGrid->SetFixedRows(2);
  EngGrid->SetFixedCols(0);
  EngGrid->SetDefaultRowHeight(18);
  for (int c = 0; c < kEngColumns; ++c) EngGrid->SetColWidth(c, kEngWidths[c]);
  EngGrid->OnDrawCell = [this](::Canvas& canvas, int col, int row, const CanvasRect& r, int state) {
    canvas.SetBrushColor((state & kCellFixed) != 0 ? 0xF0F0F0 : kColorWhite);
    canvas.SetFontColor(row >= 2 && row < 2 + kGraphSetCurveMax ? kCurvePalette[static_cast<std::size_t>(row - 2)]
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

void TMod_Eng::PlaceEnergyPanel() {
  // Over the bottom of the plot, right of the settings panel: the heading, the table and under
  // it the note that no friction is computed.
  const int left = VisiblePanelWidth() + 5, w = std::max(100, width() - left - 5), h = 184;
  Panel2->SetBounds(left, std::max(0, height() - h - 5), w, h);
  Label6->SetBounds(6, 4, w - 12, 18);
  EngGrid->setGeometry(4, 24, w - 8, h - 48);
  FrictionNote->SetBounds(6, h - 21, w - 12, 18);
  Panel2->raise();
  Button4->raise();
}

void TMod_Eng::Button2Click() {
  energyShown_ = energyShown_ ? 0 : 1;
  PlaceEnergyPanel();
  Panel2->setVisible(energyShown_ != 0);
}

void TMod_Eng::GrafToGrid() {
  ReducedLoadsWindow::GrafToGrid();
  if (!Document()) return;
  const int n = ClampCount(Set().CurveCount, kGraphSetCurveMax);
  EngGrid->SetRowCount(n + 2);
  const ED_IZM_E& pu = Document()->PowerUnits;
  const int heads[kEngColumns] = {3706, 37011, 37012, 37013, 37014, 37015, 3705, 3707};
  const std::string second[kEngColumns] = {"  №   ",
                                           "   ES  ",
                                           "  A(+) ",
                                           "  A(-)  ",
                                           "  Max  ",
                                           "  Min  ",
                                           " N, " + PowerUnitName(pu, State().LangEnglish),
                                           " Nd, " + SpecificPowerUnitName(pu, State().LangEnglish)};
  for (int c = 0; c < kEngColumns; ++c) {
    EngGrid->SetCell(c, 0, Text(heads[c]));
    EngGrid->SetCell(c, 1, second[c]);
    const int need = std::max(WidthForText(EngGrid, QString::fromStdString(Text(heads[c]))),
                              WidthForText(EngGrid, QString::fromStdString(second[c])));
    EngGrid->SetColWidth(c, std::max(kEngWidths[c], need + 6));
  }
  for (int row = 2; row < n + 2; ++row)
    for (int c = 0; c < kEngColumns; ++c) EngGrid->SetCell(c, row, {});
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
    canvas.TextOut(L, y - 8, "ES-" + std::to_string(k + 1));
    const int row = k + 2;
    if (row >= EngGrid->RowCount()) continue;
    const std::string cells[6] = {std::to_string(k + 1), Figure(es),    Figure(s.plus),
                                  Figure(s.minus),       Figure(s.max), Figure(s.min)};
    for (int c = 0; c < 6; ++c) EngGrid->SetCell(c, row, cells[c]);
    const bool load = g.YCode == ReducedLoad || g.YCode == ReducedLoadSecond;
    if (!load) {
      for (int c = 6; c < kEngColumns; ++c) EngGrid->SetCell(c, row, "-");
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
    EngGrid->SetCell(6, row, Figure(power));
    EngGrid->SetCell(7, row, specific);
  }
}

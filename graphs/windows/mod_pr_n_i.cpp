#include "graphs/windows/mod_pr_n_i.h"

#include <algorithm>
#include <string>
#include <vector>

#include "graphs/calc/graph_kinds.h"
#include "graphs/calc/plot_kit.h"
#include "model/clamp_count.h"
#include "model/model_document.h"
#include "model/round_off.h"
#include "model/text_utils.h"
#include "platform/image_canvas.h"
#include "platform/input_controls.h"
#include "texts/lang_text.h"

TMod_Pr_N_I::TMod_Pr_N_I(MdiFrame* frame, ProgramState& state)
    : ReducedLoadsWindow(frame, state, ReducedLoadsDesign("TMod_Pr_N_I", ChildWindowId::ModPrNI, {37, 83, 94}), false) {
  ApplyCaptions();
}

void TMod_Pr_N_I::Local_Interface() {
  ReducedLoadsWindow::Local_Interface();
  GroupBox1->SetCaption(Text(3700));
  // These keep their designed texts in both languages.
  CheckBox3->SetCaption("показывать линию равенства площадей");
  RadioButton5->SetCaption("для всех графиков");
  RadioButton6->SetCaption("для графика №");
}

void TMod_Pr_N_I::AddToSums(CurveSums& s, int, double y) {
  s.sum += y;
  (y > 0 ? s.plus : s.minus) += y;
  // The extremes cover what the sums cover (a played period too).
  if (!s.started) s.max = s.min = y, s.started = true;
  s.max = std::max(s.max, y);
  s.min = std::min(s.min, y);
  ++s.steps;
}

void TMod_Pr_N_I::DrawSummary() {
  ZAV& set = Set();
  ImageCanvas& canvas = PlotCanvas();
  canvas.SetPenStyle(PenStyle::Solid);
  canvas.SetPenWidth(2);
  canvas.SetPenColor(kColorBlack);
  canvas.SetBrushColor(kColorWhite);
  canvas.SetBrushStyle(BrushStyle::Solid);
  canvas.SetFontColor(kGraphTextColor);
  const int L = set.PlotRect[0], R = set.PlotRect[1];
  const int positions = std::max<int>(Model().PositionCount, 1);
  // A curve's line takes the rows of the figures (which it would otherwise cover in part),
  // written where the figures start and wrapped at a field as they are within the plot; a
  // curve not treated keeps its row, empty.
  const GraphFigurePlace& place = Pass().figurePlace;
  const int x = L + place.indent, room = R - x - 2;
  std::vector<std::string> lines;
  // The lines' labels keep clear of the axis numbers and of each other (lines at one level).
  std::vector<CanvasRect> taken = place.axisLabels;
  int counter = 0;
  for (int f = 0; f < ClampCount(set.CurveCount, kGraphSetCurveMax); ++f) {
    canvas.SetPenColor(NextPaletteColor(counter));
    if (!Treated(f)) {
      lines.emplace_back();
      continue;
    }
    const CurveSums& s = sums_[static_cast<std::size_t>(f)];
    // The mean of a curve that swings about zero is 0, not the round-off of its sum.
    const double es = ZeroIfRoundOff(s.sum, s.plus - s.minus) / positions;
    const int y = PixelRow(set.Curves[f], es);
    canvas.MoveTo(L + 18, y);
    canvas.LineTo(R - 18, y);
    const std::string n = std::to_string(f + 1);
    DrawLevelLabel(canvas, L, y, "рп-" + n, taken);
    // Every figure is in the curve's unit: the areas are the sums of its values.
    const Graf& g = set.Curves[f];
    std::string unit = ReducedCurveUnit(Model().Units, g.YCode, g.YComponent, true, State().LangEnglish);
    while (!unit.empty() && unit.back() == ' ') unit.pop_back();
    auto figure = [&unit](const std::string& name, double value) {
      return name + "=" + FormatG(value) + (unit.empty() ? "" : " " + unit);
    };
    const std::vector<std::string> fields = {figure("РП" + n, es), figure("A(+)", s.plus), figure("A(-)", s.minus),
                                             figure("Min", s.min), figure("Max", s.max)};
    const std::vector<std::size_t> starts = GraphFieldLineStarts(fields, "; ", room, canvas);
    for (std::size_t k = 0; k < starts.size(); ++k)
      lines.push_back(GraphFieldLine(fields, "; ", starts[k], k + 1 < starts.size() ? starts[k + 1] : fields.size()));
  }
  const CanvasRect rows = GraphFigureBand(set, place, static_cast<int>(lines.size()));
  canvas.FillRect(rows);
  for (std::size_t k = 0; k < lines.size(); ++k)
    if (!lines[k].empty()) canvas.TextOut(rows.left, rows.top + kGraphFigureLine * static_cast<int>(k), lines[k]);
}

/*
 * Adapts the general graph window to the model's SumSet: a six-column table design, the titles of
 * the operands, the order in which they step, and the plotting of one position. The window holds
 * no data of its own; each override reaches the set through Document() without a null check, so a
 * document must be bound before they run.
 */
#include "graphs/windows/mod_sum.h"

#include "graphs/calc/graph_kinds.h"
#include "model/model_document.h"
#include "model/param_codes.h"
#include "platform/image_canvas.h"

namespace {

GraphWindowDesign SumDesign() {
  GraphWindowDesign d;
  d.className = "TMod_Sum";
  d.id = ChildWindowId::ModSum;
  d.captionId = 34;
  d.clientWidth = 739;
  d.clientHeight = 464;
  d.panelWidth = 249;
  d.kind = GraphKindSums;
  d.pictureName = "GrVELT_2.bmp";
  d.columns = {CurveColumn::Shown,     CurveColumn::XQuantity, CurveColumn::XVector,
               CurveColumn::Operation, CurveColumn::YQuantity, CurveColumn::YVector};
  d.columnWidths = {40, 51, 35, 23, 48, 37};
  d.headerIds = {3313, 3314, 3315, 0, 3314, 3315};
  d.headerTexts = {"", "", "", "+-*/^", "", ""};
  d.boldTable = false;
  return d;
}

}  // namespace

TMod_Sum::TMod_Sum(MdiFrame* frame, ProgramState& state) : GraphWindow(frame, state, SumDesign()) {
  Local_Interface_B();
}

ZAV& TMod_Sum::Set() { return Document()->Model.SumSet; }

std::string TMod_Sum::QuantityTitle(int32_t code, int32_t component) const {
  return PlotParamTitle(Document()->Model.Tip_Mod, code, component, State().LangEnglish);
}

void TMod_Sum::NextQuantity(int32_t& code, int32_t& component) const {
  // Position number, time, then the quantities of a vector (both angles in spatial models)
  // and back to the position number.
  const int32_t spatial = Document()->Model.Tip_Mod;
  // The pair becomes a number in the plot list, is stepped there and is turned back into a pair.
  // From 0 the step is 1, after that 2: 0, 1, 3, 5 and so on. With Tip_Mod 0, 11 steps to 13,
  // which is past 12 and wraps to 0; otherwise 33 steps to 35, past 34.
  int32_t list = PlotParamCode(spatial, code, component);
  list = list > 0 ? list + 2 : list + 1;
  if ((spatial == 0 && list > 12) || (spatial != 0 && list > 34)) list = 0;
  PlotParamOfCode(spatial, list, code, component);
}

void TMod_Sum::PlotPosition(int index, double time, bool passStart) {
  PlotSumsPosition(Document()->Model.SumSet, {index, time, passStart}, Model().Units, Sources(), Pass(), PlotCanvas());
}

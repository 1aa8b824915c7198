/*
 * Sets up a graph window for angles between pairs of vectors and keeps its curve table and plot in
 * step. AngleDesign hands the base class the fixed layout, and Set supplies the curves that the
 * table edits and PlotPosition draws. A click stores the table, may flip a curve's visibility,
 * then redraws.
 */
#include "graphs/windows/mod_angle.h"

#include "graphs/calc/graph_kinds.h"
#include "model/clamp_count.h"
#include "model/model_document.h"
#include "platform/image_canvas.h"
#include "platform/input_controls.h"
#include "platform/string_grid.h"
#include "texts/lang_text.h"

namespace {

GraphWindowDesign AngleDesign() {
  GraphWindowDesign d;
  d.className = "TMod_Angle";
  d.id = ChildWindowId::ModAngle;
  d.captionId = 35;
  d.clientWidth = 739;
  d.clientHeight = 473;
  d.panelWidth = 225;
  d.kind = GraphKindAngleDifferences;
  d.pictureName = "GrVELT_3.bmp";
  d.columns = {CurveColumn::Shown, CurveColumn::XVector, CurveColumn::YVector};
  d.columnWidths = {46, 77, 81};
  d.headerIds = {3313, 3315, 3315};
  d.boldTable = true;
  d.plotRightMargin = 5;
  d.plotBottomMargin = 5;
  return d;
}

}  // namespace

TMod_Angle::TMod_Angle(MdiFrame* frame, ProgramState& state) : GraphWindow(frame, state, AngleDesign()) {
  // Virtual calls made while the base constructor runs do not reach this class's overrides, so
  // captions are applied here.
  Local_Interface_C();
  SG_vect->OnKeyUp = nullptr;  // the cells are read when the table is clicked
}

ZAV& TMod_Angle::Set() { return Document()->Model.AngleSet; }

void TMod_Angle::Local_Interface() {
  GraphWindow::Local_Interface();
  GroupBox5->SetCaption(" " + Text(3500) + " ");
}

void TMod_Angle::AfterLayout() {
  // One heading over the whole table.
  GroupBox1->setVisible(false);
  GroupBox5->setVisible(true);
  // Spans the two vector columns: with widths 46, 77 and 81 it starts 46 right of the table's edge
  // and is 158 wide.
  GroupBox5->SetBounds(SG_vect->x() + SG_vect->ColWidth(0), GroupBox5->y(), SG_vect->ColWidth(1) + SG_vect->ColWidth(2),
                       GroupBox5->height());
}

std::string TMod_Angle::HideButtonText() const { return "Скрыть настроечную панель"; }

void TMod_Angle::SG_vectClick() {
  if (!Document() || !SG_vect->isEnabled()) return;
  // A new pair typed into the table is taken at any click, and the whole cycle redrawn.
  if (!GridToGraf(true)) return;
  const int col = SG_vect->Col(), row = SG_vect->Row();
  ZAV& set = Set();
  // Row 0 holds the headings, so row 3 flips Curves[2]; the clamped count keeps rows without a
  // curve out.
  if (col == 0 && row >= 1 && row <= ClampCount(set.CurveCount, kGraphSetCurveMax)) {
    Graf& g = set.Curves[row - 1];
    g.Hidden = g.Hidden != 0 ? 0 : 1;
    GrafToGrid();
  }
  SetDrawnPos(-1);
  RunPanelDraw(0);
  SG_vect->setFocus();
}

// Needs an open document, as Document() is dereferenced unchecked.
void TMod_Angle::PlotPosition(int index, double time, bool passStart) {
  PlotAngleDiffPosition(Document()->Model.AngleSet, {index, time, passStart}, Model().Units, Document()->VectorTable(),
                        Pass(), PlotCanvas());
}

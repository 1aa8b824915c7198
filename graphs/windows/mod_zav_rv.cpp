/*
 * Draws the reactions in the pairs position by position and keeps the user's choice of curves on
 * disk. Binding loads the settings into the document's reactions set and takes a text snapshot of
 * them; table clicks then edit that same set, and closing compares it with the snapshot. Each
 * plotted position first has its loads and reactions recalculated, and curves lacking a result are
 * hidden while the plot or its figures are drawn.
 */
#include "graphs/windows/mod_zav_rv.h"

#include "engine/dynamics.h"
#include "engine/pin_forces.h"
#include "engine/reactions.h"
#include "engine/solve_context.h"
#include "graphs/calc/graph_kinds.h"
#include "graphs/calc/graph_settings_file.h"
#include "model/clamp_count.h"
#include "model/model_document.h"
#include "model/param_codes.h"
#include "platform/image_canvas.h"
#include "platform/string_grid.h"
#include "texts/lang_text.h"
#include "texts/program_text.h"

namespace {

GraphWindowDesign ReactionsDesign() {
  GraphWindowDesign d;
  d.className = "TMod_Zav_RV";
  d.id = ChildWindowId::ModZavRV;
  d.captionId = 3320;
  d.clientWidth = 743;
  d.clientHeight = 502;
  d.panelWidth = 225;
  d.kind = GraphKindReactions;
  d.pictureName = "GrVELT_7.bmp";
  d.columns = {CurveColumn::Shown, CurveColumn::XQuantity, CurveColumn::YQuantity, CurveColumn::YVector,
               CurveColumn::Hinge};
  d.columnWidths = {33, 47, 49, 39, 41};
  d.headerIds = {3313, 3314, 3314, 3315, 3318};
  d.boldTable = true;
  return d;
}

// The settings file's text of what the user chose: every drawing sets the curves' operation to
// 1, so it is left out of the comparison.
std::string ChosenSettings(const ZAV& set) {
  // The set is copied so that levelling Operation does not touch the live curves; sets that differ
  // only in Operation give equal texts.
  ZAV copy = set;
  for (Graf& g : copy.Curves) g.Operation = 1;
  return GraphSettingsText(copy);
}

}  // namespace

TMod_Zav_RV::TMod_Zav_RV(MdiFrame* frame, ProgramState& state) : GraphWindow(frame, state, ReactionsDesign()) {
  ApplyCaptions();
  // The document test must come first, since every later step reaches through the document
  // pointer.
  OnClose = [this] {
    if (!Document()) return;
    if (Document()->Series().FileExists(GraphSettingsFileName(1, "zrv")) || ChosenSettings(Set()) != shownSettings_)
      SaveSettings();
  };
}

ZAV& TMod_Zav_RV::Set() { return Document()->ReactionsGraph; }

std::string TMod_Zav_RV::SettingsPath() const { return Document()->PathOf(GraphSettingsFileName(1, "zrv")).string(); }

// The snapshot is taken after the read, so a change is measured from what was loaded, not from
// what the set held before. A refused read is reported, and binding goes on with the set as it
// then stands.
void TMod_Zav_RV::ZavToPanel() {
  std::string error;
  if (ReadGraphSettings(Document()->ReactionsGraph, Document()->Series(), GraphSettingsFileName(1, "zrv"), true,
                        State().LangEnglish, error) == GraphSettingsRead::Refused)
    Say(error);
  shownSettings_ = ChosenSettings(Document()->ReactionsGraph);
  GraphWindow::ZavToPanel();
}

bool TMod_Zav_RV::SaveSettings() {
  std::string error;
  if (WriteGraphSettings(Document()->ReactionsGraph, Document()->Series(), GraphSettingsFileName(1, "zrv"),
                         State().LangEnglish, error))
    return true;
  Say(LangText(State().LangEnglish, ProgramMessage::GraphFileNotWritten, {SettingsPath(), error}));
  return false;
}

// Panel entries go into the set first; if GridToGraf returns false, nothing is redrawn or written.
// The result of the save is not used, so a failed write leaves the new drawing in place.
void TMod_Zav_RV::Button_ReViewClick() {
  if (!Document()) return;
  if (!GridToGraf(true)) return;
  GraphWindow::Button_ReViewClick();
  SaveSettings();
}

void TMod_Zav_RV::SG_vectClick() {
  if (!Document() || !SG_vect->isEnabled()) return;
  const int col = SG_vect->Col(), row = SG_vect->Row();
  ZAV& set = Set();
  if (col == 4 && row >= 1 && row <= ClampCount(set.CurveCount, kGraphSetCurveMax)) {
    // The other pair of the vector.
    if (!GridToGraf(true)) return;
    // Row 0 is the heading, so a click in row 3 changes Curves[2]. This graph kind keeps the pair,
    // 0 or 1, in XVector.
    Graf& g = set.Curves[row - 1];
    g.XVector = g.XVector == 0 ? 1 : 0;
    GrafToGrid();
    // No position has index -1, so the plot stops counting as drawn for the old pair.
    SetDrawnPos(-1);
    SG_vect->setFocus();
    return;
  }
  GraphWindow::SG_vectClick();
}

// The first argument is normally the model type; here 0 or -2 picks the list of letters instead,
// whatever the model is.
std::string TMod_Zav_RV::QuantityTitle(int32_t code, int32_t component) const {
  // Time and position number as in every list; the rest from the reactions letters.
  return DepParamTitle(code < 0 ? 0 : -2, code, component, State().LangEnglish);
}

void TMod_Zav_RV::NextQuantity(int32_t& code, int32_t& component) const {
  // Time, position number, the force and its angles, its components, its magnitude, and back
  // to time.
  const int32_t list = DepParamCode(code, component);
  // The cycle runs over entries 1 to 7: entry 3 steps to 4, while 7 gives 8 and wraps to 1. A
  // negative entry also restarts at 1, so 0 is never produced.
  int32_t next = list + 1;
  if (next >= 8 || list < 0) next = 1;
  DepParamOfCode(Document()->Model.Tip_Mod, next, code, component);
}

// The limits are those of a pair index and are the same for every curve, because XVector does not
// hold a vector number here.
void TMod_Zav_RV::CurveXRange(const Graf&, int32_t& lo, int32_t& hi) const {
  lo = 0;
  hi = kCurveHingeMax;
}

void TMod_Zav_RV::PlotPosition(int index, double time, bool passStart) {
  MODEL& m = Model();
  SolveContext* ctx = Run();
  // Without a solve context both calculations are skipped, and the check below gets a null
  // reading.
  if (ctx) {
    ComputeReducedLoads(*ctx, m.Loads, m.Tip_Mod, m.CurrentPosition, m.ContourCount, m.ContourOrder, m.Contours,
                        m.Units, Document()->VectorTable());
    ComputeReactions(*ctx, m.Loads, m.Tip_Mod, m.CurrentPosition, m.ContourCount, m.ContourOrder, m.Contours, m.Units,
                     Document()->VectorTable());
  }
  // A curve whose vector's reactions are not computed is left out (the frame says so).
  ZAV_RV& set = Document()->ReactionsGraph;
  // The guard has to be a named local that lives until the plot call returns; a temporary would be
  // gone before it.
  HiddenCurves hidden(set,
                      ReactionCurvesNotComputed(set, m, Document()->VectorTable(), ctx ? LastReading(*ctx) : nullptr));
  PlotReactionsPosition(set, {index, time, passStart}, m.Units, Sources(), Pass(), PlotCanvas());
}

// The guard in PlotPosition has ended by now, so the same curves are hidden again; otherwise
// figures could appear for curves that were not drawn.
void TMod_Zav_RV::DrawFigures() {
  ZAV_RV& set = Document()->ReactionsGraph;
  HiddenCurves hidden(
      set, ReactionCurvesNotComputed(set, Model(), Document()->VectorTable(), Run() ? LastReading(*Run()) : nullptr));
  GraphWindow::DrawFigures();
}

#include "graphs/windows/mod_zav_par.h"

#include "model/model_document.h"
#include "model/param_codes.h"

namespace {

GraphWindowDesign DependenciesDesign() {
  GraphWindowDesign d;
  d.className = "TMod_Zav_Par";
  d.id = ChildWindowId::ModZavPar;
  d.captionId = 33;
  d.clientWidth = 743;
  d.clientHeight = 502;
  d.panelWidth = 225;
  d.kind = GraphKindDependencies;
  d.pictureName = "GrVELT_1.bmp";
  d.columns = {CurveColumn::Shown, CurveColumn::XQuantity, CurveColumn::XVector, CurveColumn::YQuantity,
               CurveColumn::YVector};
  d.columnWidths = {38, 49, 34, 46, 41};
  d.headerIds = {3313, 3314, 3315, 3314, 3315};
  d.boldTable = true;
  return d;
}

}  // namespace

TMod_Zav_Par::TMod_Zav_Par(MdiFrame* frame, ProgramState& state) : GraphWindow(frame, state, DependenciesDesign()) {
  Local_Interface_A();
}

ZAV& TMod_Zav_Par::Set() { return Document()->Model.DependencySet; }

std::string TMod_Zav_Par::QuantityTitle(int32_t code, int32_t component) const {
  return DepParamTitle(Document()->Model.Tip_Mod, code, component, State().LangEnglish);
}

void TMod_Zav_Par::NextQuantity(int32_t& code, int32_t& component) const {
  // Time, position number, then the quantities of a vector (the third components in spatial
  // models only), and back to time; the first entry of the list is never reached.
  const int32_t list = DepParamCode(code, component);
  int32_t next = list > 14 || list < 0 ? 1 : list + 1;
  DepParamOfCode(Document()->Model.Tip_Mod, next, code, component);
}

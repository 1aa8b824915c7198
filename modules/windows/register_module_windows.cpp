#include "modules/windows/register_module_windows.h"

#include "modules/calc/chamber_force.h"
#include "modules/windows/adin_form.h"
#include "modules/windows/compressor_form.h"
#include "modules/windows/dvs_form.h"
#include "modules/windows/dvs_form1.h"
#include "modules/windows/law14_form.h"
#include "modules/windows/prn_form_n14.h"
#include "modules/windows/rch_form.h"
#include "shell/windows/all_run_form.h"
#include "shell/windows/window_registry.h"

namespace {

template <class W>
void RegisterChild(ChildWindowId id) {
  RegisterWindowFactory(id,
                        [](const OpenRequest& r) -> QWidget* { return r.frame ? new W(r.frame, *r.state) : nullptr; });
}

}  // namespace

void RegisterModuleWindows() {
  RegisterChild<TDVS_form>(ChildWindowId::DVSForm);
  RegisterChild<TDVS_form1>(ChildWindowId::DVSForm1);
  RegisterChild<TCompressor_form>(ChildWindowId::CompressorForm);
  RegisterChild<TADIN_form>(ChildWindowId::ADINForm);
  RegisterChild<TRch_form>(ChildWindowId::RchForm);
  RegisterChild<TPrn_form_N14>(ChildWindowId::PrnFormN14);
  RegisterWindowFactory(ChildWindowId::Law14Form, [](const OpenRequest& r) -> QWidget* {
    return r.frame ? new TLaw14_form(r.frame, *r.state) : nullptr;
  });
  // The run window's refill of the intermediate series recomputes the chambers' gas forces
  // within its run, whose problems it shows; as in the analysis, a diagram the module
  // refuses leaves its force as it was.
  IntermediateChamberForces() = [](ModelDocument& doc, SolveContext& run) { (void)ApplyChamberForces(doc, run); };
}

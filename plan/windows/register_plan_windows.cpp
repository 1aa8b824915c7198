#include "plan/windows/register_plan_windows.h"

#include "plan/windows/mod_plan_pol.h"
#include "plan/windows/mod_plan_reak.h"
#include "plan/windows/str_vm.h"
#include "shell/window_registry.h"

void RegisterPlanWindows() {
  RegisterWindowFactory(ChildWindowId::ModPLanPol, [](const OpenRequest& r) { return new TMod_PLan_Pol(r.frame); });
  RegisterWindowFactory(ChildWindowId::ModPlanReak, [](const OpenRequest& r) { return new TMod_Plan_Reak(r.frame); });
  RegisterWindowFactory(ChildWindowId::StrVM, [](const OpenRequest& r) { return new TStrVM(r.frame); });
}

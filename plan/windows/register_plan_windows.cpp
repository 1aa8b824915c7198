/*
 * Pairs each of the three concrete plan window classes with its window id in the registry; their
 * abstract base TPlanWindow gets none.
 */
#include "plan/windows/register_plan_windows.h"

#include "plan/windows/mod_plan_pol.h"
#include "plan/windows/mod_plan_reak.h"
#include "plan/windows/str_vm.h"
#include "shell/windows/window_registry.h"

void RegisterPlanWindows() {
  RegisterWindowClass<TMod_PLan_Pol>(ChildWindowId::ModPLanPol);
  RegisterWindowClass<TMod_Plan_Reak>(ChildWindowId::ModPlanReak);
  RegisterWindowClass<TStrVM>(ChildWindowId::StrVM);
}

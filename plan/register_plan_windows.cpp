/*
 * Registers with the window registry how to create two plan windows, each in the frame its request
 * names.
 */
#include "plan/register_plan_windows.h"

#include "plan/mod_plan_pol.h"
#include "plan/str_vm.h"
#include "shell/window_registry.h"

void RegisterPlanWindows() {
  RegisterWindowFactory(ChildWindowId::ModPLanPol, [](const OpenRequest& r) { return new TMod_PLan_Pol(r.frame); });
  RegisterWindowFactory(ChildWindowId::StrVM, [](const OpenRequest& r) { return new TStrVM(r.frame); });
}

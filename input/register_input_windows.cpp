/*
 * Fills the window registry with one factory per input window identifier. Each factory is a lambda
 * that creates its window on the frame carried by the request.
 */
#include "input/register_input_windows.h"

#include "input/argument_dop.h"
#include "input/argument_mod.h"
#include "input/kinem_mod.h"
#include "input/time_mod.h"
#include "input/time_mod_dop.h"
#include "shell/window_registry.h"

void RegisterInputWindows() {
  // A request without a frame gives nullptr here. The return type is spelled out as QWidget*.
  RegisterWindowFactory(ChildWindowId::KinemMod,
                        [](const OpenRequest& r) -> QWidget* { return r.frame ? new TKinem_Mod(r.frame) : nullptr; });
  RegisterWindowFactory(ChildWindowId::ArgumentMod, [](const OpenRequest& r) { return new TArgument_Mod(r.frame); });
  RegisterWindowFactory(ChildWindowId::TimeMod, [](const OpenRequest& r) { return new TTime_Mod(r.frame); });
  RegisterWindowFactory(ChildWindowId::ArgumentDop, [](const OpenRequest& r) { return new TArgument_dop(r.frame); });
  RegisterWindowFactory(ChildWindowId::TimeModDop, [](const OpenRequest& r) { return new TTime_Mod_dop(r.frame); });
}

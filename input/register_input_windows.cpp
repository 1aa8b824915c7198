#include "input/register_input_windows.h"

#include "input/kinem_mod.h"
#include "shell/window_registry.h"

void RegisterInputWindows() {
  RegisterWindowFactory(ChildWindowId::KinemMod,
                        [](const OpenRequest& r) -> QWidget* { return r.frame ? new TKinem_Mod(r.frame) : nullptr; });
}

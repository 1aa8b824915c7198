/*
 * Maps the ChildWindowId of each input window to the code that builds it. One entry is a
 * hand-written factory; the others name just the class and leave construction to
 * RegisterWindowClass. No window is built while this runs, and a window class left out of the list
 * cannot be opened through its id.
 */
#include "input/windows/register_input_windows.h"

#include "input/windows/argument_dop.h"
#include "input/windows/argument_mod.h"
#include "input/windows/fields_world.h"
#include "input/windows/force_mod.h"
#include "input/windows/kinem_mod.h"
#include "input/windows/massa.h"
#include "input/windows/modulus_of_damping.h"
#include "input/windows/modulus_of_elasticity.h"
#include "input/windows/moments_mod.h"
#include "input/windows/points_mod.h"
#include "input/windows/time_mod.h"
#include "input/windows/time_mod_dop.h"
#include "shell/windows/window_registry.h"

void RegisterInputWindows() {
  // A request without a frame gives null, so the caller must be ready to get no window. The state
  // pointer has to be set whenever the frame is.
  RegisterWindowFactory(ChildWindowId::KinemMod, [](const OpenRequest& r) -> QWidget* {
    return r.frame ? new TKinem_Mod(r.frame, *r.state) : nullptr;
  });
  RegisterWindowClass<TArgument_Mod>(ChildWindowId::ArgumentMod);
  RegisterWindowClass<TTime_Mod>(ChildWindowId::TimeMod);
  RegisterWindowClass<TArgument_dop>(ChildWindowId::ArgumentDop);
  RegisterWindowClass<TTime_Mod_dop>(ChildWindowId::TimeModDop);
  // Their commands stay switched off in the menus; the windows are whole all the same.
  RegisterWindowClass<TModulus_of_elasticity>(ChildWindowId::ModulusOfElasticity);
  RegisterWindowClass<TModulus_of_damping>(ChildWindowId::ModulusOfDamping);
  RegisterWindowClass<TFields_World>(ChildWindowId::FieldsWorld);
  RegisterWindowClass<TMassa>(ChildWindowId::Massa);
  RegisterWindowClass<TPoints_Mod>(ChildWindowId::PointsMod);
  RegisterWindowClass<TMoments_Mod>(ChildWindowId::MomentsMod);
  RegisterWindowClass<TForce_Mod>(ChildWindowId::ForceMod);
}

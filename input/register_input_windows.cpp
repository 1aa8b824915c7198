#include "input/register_input_windows.h"

#include "input/argument_dop.h"
#include "input/argument_mod.h"
#include "input/fields_world.h"
#include "input/force_mod.h"
#include "input/kinem_mod.h"
#include "input/massa.h"
#include "input/modulus_of_damping.h"
#include "input/modulus_of_elasticity.h"
#include "input/moments_mod.h"
#include "input/points_mod.h"
#include "input/time_mod.h"
#include "input/time_mod_dop.h"
#include "shell/window_registry.h"

void RegisterInputWindows() {
  RegisterWindowFactory(ChildWindowId::KinemMod,
                        [](const OpenRequest& r) -> QWidget* { return r.frame ? new TKinem_Mod(r.frame) : nullptr; });
  RegisterWindowFactory(ChildWindowId::ArgumentMod, [](const OpenRequest& r) { return new TArgument_Mod(r.frame); });
  RegisterWindowFactory(ChildWindowId::TimeMod, [](const OpenRequest& r) { return new TTime_Mod(r.frame); });
  RegisterWindowFactory(ChildWindowId::ArgumentDop, [](const OpenRequest& r) { return new TArgument_dop(r.frame); });
  RegisterWindowFactory(ChildWindowId::TimeModDop, [](const OpenRequest& r) { return new TTime_Mod_dop(r.frame); });
  // Their commands stay switched off in the menus; the windows are whole all the same.
  RegisterWindowFactory(ChildWindowId::ModulusOfElasticity,
                        [](const OpenRequest& r) { return new TModulus_of_elasticity(r.frame); });
  RegisterWindowFactory(ChildWindowId::ModulusOfDamping,
                        [](const OpenRequest& r) { return new TModulus_of_damping(r.frame); });
  RegisterWindowFactory(ChildWindowId::FieldsWorld, [](const OpenRequest& r) { return new TFields_World(r.frame); });
  RegisterWindowFactory(ChildWindowId::Massa, [](const OpenRequest& r) { return new TMassa(r.frame); });
  RegisterWindowFactory(ChildWindowId::PointsMod, [](const OpenRequest& r) { return new TPoints_Mod(r.frame); });
  RegisterWindowFactory(ChildWindowId::MomentsMod, [](const OpenRequest& r) { return new TMoments_Mod(r.frame); });
  RegisterWindowFactory(ChildWindowId::ForceMod, [](const OpenRequest& r) { return new TForce_Mod(r.frame); });
}

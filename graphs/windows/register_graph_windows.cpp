#include "graphs/windows/register_graph_windows.h"

#include "graphs/windows/mod_angle.h"
#include "graphs/windows/mod_din2.h"
#include "graphs/windows/mod_eng.h"
#include "graphs/windows/mod_pr_n_i.h"
#include "graphs/windows/mod_sum.h"
#include "graphs/windows/mod_z_v.h"
#include "graphs/windows/mod_zav_par.h"
#include "graphs/windows/mod_zav_rv.h"
#include "shell/window_registry.h"

void RegisterGraphWindows() {
  RegisterWindowFactory(ChildWindowId::ModZavPar, [](const OpenRequest& r) { return new TMod_Zav_Par(r.frame); });
  RegisterWindowFactory(ChildWindowId::ModSum, [](const OpenRequest& r) { return new TMod_Sum(r.frame); });
  RegisterWindowFactory(ChildWindowId::ModAngle, [](const OpenRequest& r) { return new TMod_Angle(r.frame); });
  RegisterWindowFactory(ChildWindowId::ModZV, [](const OpenRequest& r) { return new TMod_Z_V(r.frame); });
  RegisterWindowFactory(ChildWindowId::ModEng, [](const OpenRequest& r) { return new TMod_Eng(r.frame); });
  RegisterWindowFactory(ChildWindowId::ModPrNI, [](const OpenRequest& r) { return new TMod_Pr_N_I(r.frame); });
  RegisterWindowFactory(ChildWindowId::ModDin2, [](const OpenRequest& r) { return new TMod_Din2(r.frame); });
  RegisterWindowFactory(ChildWindowId::ModZavRV, [](const OpenRequest& r) { return new TMod_Zav_RV(r.frame); });
}

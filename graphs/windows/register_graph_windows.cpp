/*
 * Pairs eight window classes with their child window ids, one template call for each. The id given
 * here has to agree with the one in the window's own design, as ModZavRV does for TMod_Zav_RV.
 */
#include "graphs/windows/register_graph_windows.h"

#include "graphs/windows/mod_angle.h"
#include "graphs/windows/mod_din2.h"
#include "graphs/windows/mod_eng.h"
#include "graphs/windows/mod_pr_n_i.h"
#include "graphs/windows/mod_sum.h"
#include "graphs/windows/mod_z_v.h"
#include "graphs/windows/mod_zav_par.h"
#include "graphs/windows/mod_zav_rv.h"
#include "shell/windows/window_registry.h"

// A new graph window needs both its include and a line here.
void RegisterGraphWindows() {
  RegisterWindowClass<TMod_Zav_Par>(ChildWindowId::ModZavPar);
  RegisterWindowClass<TMod_Sum>(ChildWindowId::ModSum);
  RegisterWindowClass<TMod_Angle>(ChildWindowId::ModAngle);
  RegisterWindowClass<TMod_Z_V>(ChildWindowId::ModZV);
  RegisterWindowClass<TMod_Eng>(ChildWindowId::ModEng);
  RegisterWindowClass<TMod_Pr_N_I>(ChildWindowId::ModPrNI);
  RegisterWindowClass<TMod_Din2>(ChildWindowId::ModDin2);
  RegisterWindowClass<TMod_Zav_RV>(ChildWindowId::ModZavRV);
}

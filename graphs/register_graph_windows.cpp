/*
 * Ties the id ModZavPar to a factory that builds TMod_Zav_Par on the request's frame.
 */
#include "graphs/register_graph_windows.h"

#include "graphs/mod_zav_par.h"
#include "shell/window_registry.h"

void RegisterGraphWindows() {
  RegisterWindowFactory(ChildWindowId::ModZavPar, [](const OpenRequest& r) { return new TMod_Zav_Par(r.frame); });
}

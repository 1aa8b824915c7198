#include "analysis/windows/register_analysis_windows.h"

#include "analysis/windows/analyz_par_window.h"
#include "analysis/windows/par_sintez.h"
#include "shell/window_registry.h"

void RegisterAnalysisWindows() {
  RegisterWindowFactory(ChildWindowId::AnalyzParF, [](const OpenRequest& r) { return new TAnalyz_ParF(r.frame); });
  RegisterWindowFactory(ChildWindowId::ParSintez, [](const OpenRequest& r) { return new TPar_Sintez(r.frame); });
}

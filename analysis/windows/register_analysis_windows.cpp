/*
 * Ties two window classes to the ChildWindowId values they are registered under.
 */
#include "analysis/windows/register_analysis_windows.h"

#include "analysis/windows/analyz_par_window.h"
#include "analysis/windows/par_sintez.h"
#include "shell/windows/window_registry.h"

// main calls this before it constructs TVELT_main.
void RegisterAnalysisWindows() {
  RegisterWindowClass<TAnalyz_ParF>(ChildWindowId::AnalyzParF);
  RegisterWindowClass<TPar_Sintez>(ChildWindowId::ParSintez);
}

#include "shell/shell_windows.h"

#include "shell/all_run_form.h"
#include "shell/cfg_form.h"
#include "shell/form_help.h"
#include "shell/window_registry.h"

void RegisterShellWindows() {
  RegisterWindowFactory(ChildWindowId::FormHelp1, [](const OpenRequest& r) { return new TForm_Help1(r.frame); });
  RegisterWindowFactory(ChildWindowId::FormHelp2, [](const OpenRequest& r) { return new TForm_Help2(r.frame); });
  RegisterWindowFactory(ChildWindowId::FormHelp, [](const OpenRequest& r) { return new TForm_Help(r.frame); });
  RegisterWindowFactory(ChildWindowId::FormHelpCalk,
                        [](const OpenRequest& r) { return new TForm_Help_Calk(r.frame); });
  RegisterWindowFactory(ChildWindowId::ALLRUNForm, [](const OpenRequest& r) { return new TALL_RUN_form(r.frame); });
  RegisterWindowFactory(ChildWindowId::CFGForm, [](const OpenRequest& r) { return new TCFG_form(r.frame); });
}

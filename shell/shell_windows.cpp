#include "shell/shell_windows.h"

#include "shell/all_run_form.h"
#include "shell/cfg_form.h"
#include "shell/color_vc.h"
#include "shell/date_n_vvod.h"
#include "shell/date_n_vvod0.h"
#include "shell/ed_izm_form.h"
#include "shell/form_help.h"
#include "shell/open_base.h"
#include "shell/tek_dop_form.h"
#include "shell/window_registry.h"

void RegisterShellWindows() {
  RegisterWindowFactory(ChildWindowId::FormHelp1, [](const OpenRequest& r) { return new TForm_Help1(r.frame); });
  RegisterWindowFactory(ChildWindowId::FormHelp2, [](const OpenRequest& r) { return new TForm_Help2(r.frame); });
  RegisterWindowFactory(ChildWindowId::FormHelp, [](const OpenRequest& r) { return new TForm_Help(r.frame); });
  RegisterWindowFactory(ChildWindowId::FormHelpCalk, [](const OpenRequest& r) { return new TForm_Help_Calk(r.frame); });
  // Settings and model administration windows.
  RegisterWindowFactory(ChildWindowId::EdIzmForm, [](const OpenRequest& r) { return new TEd_izm_form(r.frame); });
  RegisterWindowFactory(ChildWindowId::TekDopForm, [](const OpenRequest& r) { return new TTek_dop_form(r.frame); });
  RegisterWindowFactory(ChildWindowId::ColorVC, [](const OpenRequest& r) { return new TColorVC(r.frame); });
  RegisterWindowFactory(ChildWindowId::OpenBase, [](const OpenRequest& r) { return new TOpenBase(r.frame); });
  RegisterWindowFactory(ChildWindowId::DateNVvod0, [](const OpenRequest& r) { return new TDate_N_vvod0(r.frame); });
  RegisterWindowFactory(ChildWindowId::DateNVvod, [](const OpenRequest& r) { return new TDate_N_vvod(r.frame); });
  // The run window and the calculation parameters window.
  RegisterWindowFactory(ChildWindowId::ALLRUNForm, [](const OpenRequest& r) { return new TALL_RUN_form(r.frame); });
  RegisterWindowFactory(ChildWindowId::CFGForm, [](const OpenRequest& r) { return new TCFG_form(r.frame); });
}

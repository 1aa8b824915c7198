/*
 * Pairs the help, settings, model administration and run windows with their ids, one
 * RegisterWindowClass call for each class. The pairing is written out by hand, so a class and its
 * id have to be kept in step here. The registry can offer none of these windows on the strength of
 * this code until the function has run.
 */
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
  RegisterWindowClass<TForm_Help1>(ChildWindowId::FormHelp1);
  RegisterWindowClass<TForm_Help2>(ChildWindowId::FormHelp2);
  RegisterWindowClass<TForm_Help>(ChildWindowId::FormHelp);
  RegisterWindowClass<TForm_Help_Calk>(ChildWindowId::FormHelpCalk);
  // Settings and model administration windows.
  RegisterWindowClass<TEd_izm_form>(ChildWindowId::EdIzmForm);
  RegisterWindowClass<TTek_dop_form>(ChildWindowId::TekDopForm);
  RegisterWindowClass<TColorVC>(ChildWindowId::ColorVC);
  RegisterWindowClass<TOpenBase>(ChildWindowId::OpenBase);
  RegisterWindowClass<TDate_N_vvod0>(ChildWindowId::DateNVvod0);
  RegisterWindowClass<TDate_N_vvod>(ChildWindowId::DateNVvod);
  // The run window and the calculation parameters window.
  RegisterWindowClass<TALL_RUN_form>(ChildWindowId::ALLRUNForm);
  RegisterWindowClass<TCFG_form>(ChildWindowId::CFGForm);
}

/*
 * Ties each of the shell's window classes to its ChildWindowId, the key by which OpenWindow looks
 * a window up. None of these ids stands in RunOrder, so RunAllWindows does not redraw these
 * windows during a replay.
 */
#include "shell/windows/shell_windows.h"

#include "shell/windows/all_run_form.h"
#include "shell/windows/cfg_form.h"
#include "shell/windows/color_vc.h"
#include "shell/windows/date_n_vvod.h"
#include "shell/windows/date_n_vvod0.h"
#include "shell/windows/ed_izm_form.h"
#include "shell/windows/form_help.h"
#include "shell/windows/open_base.h"
#include "shell/windows/tek_dop_form.h"
#include "shell/windows/window_registry.h"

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
  // The id is an ordinary argument, so its match with the class is not checked by type; these two
  // pairs differ only by the final 0.
  RegisterWindowClass<TDate_N_vvod0>(ChildWindowId::DateNVvod0);
  RegisterWindowClass<TDate_N_vvod>(ChildWindowId::DateNVvod);
  // The run window and the calculation parameters window.
  RegisterWindowClass<TALL_RUN_form>(ChildWindowId::ALLRUNForm);
  RegisterWindowClass<TCFG_form>(ChildWindowId::CFGForm);
}

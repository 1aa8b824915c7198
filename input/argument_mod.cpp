/*
 * Sets up the shared ArgumentsWindow with item stepping, cycle shift, a picture and CSV import;
 * the behaviour itself lives in that base.
 */
#include "input/argument_mod.h"

#include "shell/window_flags.h"

namespace {

TableOptions WindowOptions() {
  TableOptions o;
  o.className = "TArgument_Mod";
  o.openFlag = &ArgumentModOpen;
  o.itemStepping = true;
  o.cycleShift = true;
  o.picture = true;
  o.csvImport = true;
  return o;
}

}  // namespace

TArgument_Mod::TArgument_Mod(MdiFrame* frame) : ArgumentsWindow(frame, WindowOptions(), ArgumentsSettings{}) {}

/*
 * Sets up the shared ArgumentsWindow for the working model, with stepping, cycle shift, pictures
 * and CSV import switched on and default argument settings.
 */
#include "input/windows/argument_mod.h"

#include "shell/windows/program_state.h"

namespace {

TableOptions WindowOptions() {
  TableOptions o;
  o.className = "TArgument_Mod";
  o.openFlag = &ProgramState::ArgumentModOpen;
  o.itemStepping = true;
  o.cycleShift = true;
  o.picture = true;
  o.csvImport = true;
  return o;
}

}  // namespace

TArgument_Mod::TArgument_Mod(MdiFrame* frame, ProgramState& state)
    : ArgumentsWindow(frame, state, WindowOptions(), ArgumentsSettings{}) {}

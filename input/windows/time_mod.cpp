/*
 * Configures the shared working-time window for the main model through options alone; the
 * behaviour lives in WorkingTimeWindow.
 */
#include "input/windows/time_mod.h"

#include "shell/windows/program_state.h"

namespace {

TableOptions WorkingTimeOptions() {
  TableOptions o;
  o.className = "TTime_Mod";
  o.openFlag = &ProgramState::TimeModOpen;
  o.fewKeys = FewKeys::EndRowsBelowTwo;
  o.picture = true;
  // Closing by the close box then skips the final grid write, while Save still performs it.
  o.writeGridOnClose = false;
  o.frameEveryDraw = true;
  o.reportPass = true;
  o.chartRightMargin = 10;
  o.clientWidth = 700;
  o.clientHeight = 432;
  return o;
}

}  // namespace

TTime_Mod::TTime_Mod(MdiFrame* frame, ProgramState& state)
    : WorkingTimeWindow(frame, state, WorkingTimeOptions(), WorkingTimeSettings{}) {}

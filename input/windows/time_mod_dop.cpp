/*
 * Configures the same working-time window for Model_dop, with its own table options and header
 * settings.
 */
#include "input/windows/time_mod_dop.h"

#include "shell/windows/program_state.h"

namespace {

TableOptions IntermediateWorkingTimeOptions() {
  TableOptions o;
  o.className = "TTime_Mod_dop";
  o.openFlag = &ProgramState::TimeModDopOpen;
  o.intermediate = true;
  o.fewKeys = FewKeys::Keep;
  // The shown series is then opened with SeriesReadWrite instead of SeriesReopen.
  o.reopenCurrent = false;
  o.writeGridOnClose = false;
  o.frameEveryDraw = true;
  // BindModel then draws its first plot even when ReportImagesMode is 1.
  o.reportPass = false;
  o.chartRightMargin = 10;
  o.clientWidth = 700;
  o.clientHeight = 432;
  return o;
}

WorkingTimeSettings IntermediateWorkingTimeSettings() {
  WorkingTimeSettings s;
  s.fixedHeader = true;
  s.showSpeed = false;
  s.redrawAfterSpeed = false;
  s.captionSuffixId = 2116;
  return s;
}

}  // namespace

TTime_Mod_dop::TTime_Mod_dop(MdiFrame* frame, ProgramState& state)
    : WorkingTimeWindow(frame, state, IntermediateWorkingTimeOptions(), IntermediateWorkingTimeSettings()) {}

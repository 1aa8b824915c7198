#pragma once
// TTime_Mod_dop: the working-time law of the intermediate positions (Model_dop): the time at
// which each sub-position is reached inside one position of the cycle.
#include "input/windows/working_time_window.h"

class TTime_Mod_dop : public WorkingTimeWindow {
  Q_OBJECT
 public:
  TTime_Mod_dop(MdiFrame* frame, ProgramState& state);
};

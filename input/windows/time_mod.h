#pragma once
// TTime_Mod: the working-time law of the working model (tool button "Время"), with the
// picture "Time_peroid.bmp".
#include "input/windows/working_time_window.h"

class TTime_Mod : public WorkingTimeWindow {
  Q_OBJECT
 public:
  TTime_Mod(MdiFrame* frame, ProgramState& state);
};

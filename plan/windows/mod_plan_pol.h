#pragma once
// The position plans window: the mechanism of the open model at the positions of its cycle,
// overlaid on one picture (photo) or one at a time (movie), with the trajectories of chosen
// vector ends, grid, axes, numbers, a scale bar and a plain or picture background. Opened by
// the tool button "Планы пол." and redrawn by the run window at every position.
#include "plan/windows/plan_window.h"

class TMod_PLan_Pol : public TPlanWindow {
  Q_OBJECT
 public:
  TMod_PLan_Pol(MdiFrame* frame, ProgramState& state);

 protected:
  void Local_Interface() override;
  std::string PictureFileName() const override { return "PL_VELT.bmp"; }
  int CallerCode() const override { return kCallerPositionPlans; }
  // In photo mode the picture is prepared, and the view fitted into the frame, when position 0
  // is drawn: after a tool or a playback left another position current, the frame's second
  // click draws position 0, so that the zoom shows at once.
  void EndFragmentTool() override;
};

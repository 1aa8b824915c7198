#pragma once
// The loads and reactions plan window: the mechanism at the positions of its cycle with its
// active forces and moments, the weights at the centres of mass and the reactions in the
// kinematic pairs, or, with the hodograph display on, the hodographs of the reactions. Every
// position drawn is solved and its loads and reactions computed first. Opened by the tool
// button "Годографы" and redrawn by the run window at every position.
#include "plan/plan_window.h"

class TMod_Plan_Reak : public TPlanWindow {
  Q_OBJECT
 public:
  explicit TMod_Plan_Reak(MdiFrame* frame);
  void Local_Interface_09r() { Local_Interface(); }

  // While the hodograph display is on, the positions are always drawn over one another
  // (photo); switched off, the overlay chosen before comes back.
  void Button_ReViewClick() override;
  SpeedButton* ForceToolsButton() const override { return ForceToolsButton_; }
  void ForceToolsButtonClick();

  SpeedButton* ForceToolsButton_;

 protected:
  void Local_Interface() override;
  std::string PictureFileName() const override { return "PLrVELT.bmp"; }
  int CallerCode() const override { return CallerModPlanReak; }

 private:
  int savedOverlay_ = -1;  // the overlay chosen before the hodograph forced photo mode
};

#pragma once
// The loads and reactions plan window: the mechanism at a position with its active forces and
// moments, the weights at the centres of mass and the reactions in the kinematic pairs, or,
// with the hodograph display on, the hodographs of the reactions. Every position drawn is
// solved and its loads and reactions computed first. It draws position 0 (on binding, Refresh,
// accepting a scale, a paint) or the position the run window has just solved, straight onto
// its picture, so a playback in photo mode builds up over the picture shown. Opened by the
// tool button "Годографы" and redrawn by the run window at every position.
#include "plan/windows/plan_window.h"

class TMod_Plan_Reak : public TPlanWindow {
  Q_OBJECT
 public:
  TMod_Plan_Reak(MdiFrame* frame, ProgramState& state);
  void Local_Interface_09r() { Local_Interface(); }

  // Fills the panel and draws position 0 without preparing the picture: the paint that
  // follows the window's appearance prepares it and fits the view (FormPaint).
  void BindModel(const OpenRequest& request) override;
  // Mode 1 draws the current position as the run window solved it, 21 every position of the
  // cycle, the other modes position 0 (LoadsPanelDraw); the picture keeps what it showed.
  void RunPanelDraw(int mode) override;
  // The panel into the plan settings, the scale from the bar and the view angles from their
  // edits, then position 0 drawn on a prepared picture with a refit. While the hodograph
  // display is on, the positions are always drawn over one another (photo); switched off,
  // the overlay chosen before comes back.
  void Button_ReViewClick() override;
  // Hides or shows the panel and draws position 0 at the drawing's new size; the paint that
  // follows prepares the picture and fits the view.
  void Button4Click() override;
  // Lays the window out; the drawing's new size is drawn by the paint that follows.
  void FormResize() override;
  // A paint of the drawing that the window did not ask for (shown, resized, uncovered) draws
  // position 0 on a prepared picture with a refit.
  void FormPaint();
  SpeedButton* ForceToolsButton() const override { return ForceToolsButton_; }
  void ForceToolsButtonClick();

  SpeedButton* ForceToolsButton_;

 protected:
  void Local_Interface() override;
  std::string PictureFileName() const override { return "PLrVELT.bmp"; }
  int CallerCode() const override { return kCallerLoadsPlan; }

 private:
  // Position 0 with a new picture and a new fit of the view.
  void DrawAfresh();

  int savedOverlay_ = -1;  // the overlay chosen before the hodograph forced photo mode
};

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

  // Fills the panel and draws position 0 without preparing the picture: the paint that
  // follows the window's appearance prepares it and fits the view (FormPaint).
  void BindModel(const OpenRequest& request) override;
  // Mode 1 draws the current position as the run window solved it, 21 every position of the
  // cycle, the other modes position 0 (LoadsPanelDraw); the picture keeps what it showed.
  void RunPanelDraw(int mode) override;
  // The panel into the plan settings, the scale from the bar and the view angles from their
  // edits, then position 0 drawn on a prepared picture with a refit. While the hodograph
  // display is on, the positions are always drawn over one another: photo mode, its radio
  // button checked; switched off, the overlay chosen on the panel holds again.
  void Button_ReViewClick() override;
  // The panel's settings, the overlay as the hodograph lets it be.
  void TakePanel() override;
  // An edit of the model made in another window: position 0 drawn on a prepared picture with a
  // refit, as a paint draws it (the panel's settings as last taken).
  void DrawAfterEdit() override { DrawAfresh(); }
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
  // Leaving a view centre or angle edit takes the scale segment as the bar's length, for the
  // next Refresh; nothing is drawn.
  void Edit2Exit();
  // The typed list becomes the program's list of vectors in use; the text stays as typed.
  void List_vecExit() override;

  SpeedButton* ForceToolsButton_;

 protected:
  void Local_Interface() override;
  std::string PictureFileName() const override { return "PLrVELT.bmp"; }
  int CallerCode() const override { return kCallerLoadsPlan; }

  // The mouse tools draw the tool's position straight onto the picture, whose fit stays: the
  // first frame in movie mode (cleared) and then in the overlay chosen, each move of the
  // coordinates and the view point tool at the current position, their ending click
  // position 0 over the picture. The fragment tool's second click is a Refresh, which fits
  // the view into the frame.
  void DrawToolStart(int tool) override;
  void DrawOriginMoved() override { RunPanelDraw(1); }
  void DrawOriginToolEnd() override { RunPanelDraw(2); }
  void EndFragmentTool() override { Button_ReViewClick(); }
  int ZoomFramePenWidth() const override { return 1; }
  bool FragmentDisablesScaleEdit() const override { return false; }

 private:
  // Position 0 with a new picture and a new fit of the view.
  void DrawAfresh();

  int savedOverlay_ = 0;       // the overlay kept over a tool's first frame
  bool segmentTaken_ = false;  // a scale segment typed and left for the next Refresh
};

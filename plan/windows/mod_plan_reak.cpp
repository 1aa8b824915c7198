#include "plan/windows/mod_plan_reak.h"

#include "model/model_document.h"
#include "platform/image_box.h"
#include "platform/input_controls.h"
#include "platform/speed_button.h"
#include "platform/text_controls.h"
#include "shell/windows/program_state.h"
#include "texts/lang_text.h"

TMod_Plan_Reak::TMod_Plan_Reak(MdiFrame* frame, ProgramState& state)
    : TPlanWindow(frame, state, PlanWindowKind::Loads) {
  setObjectName(QStringLiteral("TMod_Plan_Reak"));
  programState_.ModPlanReakOpen = 1;
  openFlag_ = &ProgramState::ModPlanReakOpen;
  // No trajectory list here: the dynamics display dialog takes its place.
  ForceToolsButton_ = new SpeedButton(Panel1);
  ForceToolsButton_->setObjectName("ForceToolsButton");
  ForceToolsButton_->setGeometry(Label1->geometry().left() - 4, Label1->geometry().top(), LegendButton_->width(),
                                 LegendButton_->height());
  ForceToolsButton_->SetGroupIndex(3);
  ForceToolsButton_->OnClick = [this] { ForceToolsButtonClick(); };
  Label1->hide();
  Edit7->hide();
  for (Edit* e : {Edit1, Edit3, Edit4, Edit5, Edit6}) e->OnExit = [this] { Edit2Exit(); };
  aDrawBox->OnExposed = [this] { FormPaint(); };
  Local_Interface();
}

void TMod_Plan_Reak::Local_Interface() {
  TPlanWindow::Local_Interface();
  SetCaption(Text(38));
  Button5->SetCaption(Text(3225));
  ForceToolsButton_->SetCaption(Text(631014));
  ForceToolsButton_->SetHint(Text(631013));
}

void TMod_Plan_Reak::BindModel(const OpenRequest& request) {
  if (!BindPanel(request)) return;
  RunPanelDraw(0);
  LegendButton_->SetGroupIndex(1);
  PointsButton_->SetGroupIndex(2);
  ForceToolsButton_->SetGroupIndex(3);
}

void TMod_Plan_Reak::RunPanelDraw(int mode) {
  if (!Bound()) return;
  const int w = aDrawBox->width(), h = aDrawBox->height();
  ImageCanvas& picture = aDrawBox->Picture();
  picture.SetSize(w, h, kColorWhite);
  LoadsPanelDraw(WindowState(), picture, w, h, PassInput(), mode);
  aDrawBox->Repaint();
  if (mode == 0) ShowScaleText(WindowState().ScaleEditText);
  ShowViewEdits();
  NoteDrawnNow();
}

void TMod_Plan_Reak::DrawAfresh() {
  WindowState().DrawnPosition = -1;
  RunPanelDraw(0);
}

void TMod_Plan_Reak::TakePanel() {
  PanelToPlan();
  // The hodograph is built up over the positions: photo, which the panel shows.
  if (Document()->Config.CfgShowHodograph == 1) {
    Model().PlanOptions.OverlayMode = 0;
    ShowSharedSettings();
  }
}

void TMod_Plan_Reak::Button_ReViewClick() {
  if (!Bound()) return;
  TakePanel();
  PLAN_POL& plan = Model().PlanOptions;
  ForgetShownProblems();
  // The scale segment left in an edit since the last drawing; else the scale stays as the
  // model holds it (another plan window may have chosen it).
  if (segmentTaken_ && WindowState().MetresPerBar > 0) plan.Scale = 100 / WindowState().MetresPerBar;
  segmentTaken_ = false;
  if (!TakeViewEdits()) return;
  DrawAfresh();
}

void TMod_Plan_Reak::DrawToolStart(int) {
  // The first frame clears the picture (movie) and shows the tool's position alone.
  PLAN_POL& plan = Model().PlanOptions;
  savedOverlay_ = plan.OverlayMode;
  plan.OverlayMode = 1;
  RunPanelDraw(1);
  plan.OverlayMode = savedOverlay_;
  // The frame is the tool's own picture, which the overlay put back does not redraw.
  NoteDrawnNow();
}

void TMod_Plan_Reak::Edit2Exit() {
  double metres = 0;
  if (Bound() && ScaleSegmentTyped() && ReadScaleSegment(metres)) {
    WindowState().MetresPerBar = metres;
    segmentTaken_ = true;
  }
}

void TMod_Plan_Reak::List_vecExit() { TakeVectorList(); }

void TMod_Plan_Reak::Button4Click() {
  if (!Bound()) return;
  TogglePanel();
  RunPanelDraw(0);
}

void TMod_Plan_Reak::FormResize() { Layout(); }

void TMod_Plan_Reak::FormPaint() {
  if (Bound()) DrawAfresh();
}

void TMod_Plan_Reak::ForceToolsButtonClick() {
  ::ForceToolsButtonClick(ForceToolsButton_,
                          {kForceCallerLoadsPlan, Document(), Request().program, this, &programState_});
}

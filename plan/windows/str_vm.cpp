/*
 * Adapts the shared plan window to the structure view: its own captions, and handlers that redraw
 * only once the scale segment is accepted.
 */
#include "plan/windows/str_vm.h"

#include "platform/input_controls.h"
#include "platform/text_controls.h"
#include "shell/windows/program_state.h"
#include "texts/lang_text.h"

TStrVM::TStrVM(MdiFrame* frame, ProgramState& state) : TPlanWindow(frame, state, PlanWindowKind::Structure) {
  setObjectName(QStringLiteral("TStrVM"));
  programState_.StrVMOpen = 1;
  openFlag_ = &ProgramState::StrVMOpen;
  for (Edit* e : {Edit1, Edit3, Edit4, Edit5, Edit6}) e->OnExit = [this] { Edit2Exit(); };
  // Called here because a virtual call made in the base constructor would not reach this class's
  // override.
  Local_Interface();
}

void TStrVM::Local_Interface() {
  TPlanWindow::Local_Interface();
  SetCaption(Text(31));
  Button5->SetCaption(Text(3312) + " VM_VELT.bmp");
}

void TStrVM::Button7Click() {
  if (!Request().document || !TakeScaleSegment()) return;
  // Both must be set before the refresh below, whose drawing pass reads this state.
  WindowState().RefitPending = 1;
  WindowState().KeepOrigin = false;
  Button_ReViewClick();
}

void TStrVM::RadioButton9Click() {
  if (!Request().document || !RadioButton9->Checked()) return;
  TPlanWindow::RadioButton9Click();
}

void TStrVM::Edit2Exit() {
  if (!Request().document || !TakeScaleSegment()) return;
  RunPanelDraw(1);
}

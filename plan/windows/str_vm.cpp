#include "plan/windows/str_vm.h"

#include "platform/input_controls.h"
#include "platform/text_controls.h"
#include "shell/window_flags.h"
#include "texts/lang_text.h"

TStrVM::TStrVM(MdiFrame* frame) : TPlanWindow(frame, PlanWindowKind::Structure) {
  setObjectName(QStringLiteral("TStrVM"));
  StrVMOpen = 1;
  openFlag_ = &StrVMOpen;
  for (Edit* e : {Edit1, Edit3, Edit4, Edit5, Edit6}) e->OnExit = [this] { Edit2Exit(); };
  Local_Interface();
}

void TStrVM::Local_Interface() {
  TPlanWindow::Local_Interface();
  SetCaption(LangText(LangEnglish, 31));
  Button5->SetCaption(LangText(LangEnglish, 3312) + " VM_VELT.bmp");
}

void TStrVM::Button7Click() {
  if (!Request().document || !TakeScaleSegment()) return;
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

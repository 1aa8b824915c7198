#include "plan/windows/mod_plan_pol.h"

#include "platform/text_controls.h"
#include "shell/window_flags.h"
#include "texts/lang_text.h"

TMod_PLan_Pol::TMod_PLan_Pol(MdiFrame* frame) : TPlanWindow(frame, PlanWindowKind::Positions) {
  setObjectName(QStringLiteral("TMod_PLan_Pol"));
  ModPLanPolOpen = 1;
  openFlag_ = &ModPLanPolOpen;
  Local_Interface();
}

void TMod_PLan_Pol::Local_Interface() {
  TPlanWindow::Local_Interface();
  SetCaption(LangText(LangEnglish, 32));
  Button5->SetCaption(LangText(LangEnglish, 3224));
}

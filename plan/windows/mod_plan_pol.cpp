/*
 * Gives the shared plan window its positions form; only captions, open flag and fragment ending
 * differ.
 */
#include "plan/windows/mod_plan_pol.h"

#include "platform/text_controls.h"
#include "shell/windows/program_state.h"
#include "texts/lang_text.h"

TMod_PLan_Pol::TMod_PLan_Pol(MdiFrame* frame, ProgramState& state)
    : TPlanWindow(frame, state, PlanWindowKind::Positions) {
  setObjectName(QStringLiteral("TMod_PLan_Pol"));
  programState_.ModPLanPolOpen = 1;
  // Set after the base constructor, which nulls it; the base clears the flag through it on
  // closing.
  openFlag_ = &ProgramState::ModPLanPolOpen;
  Local_Interface();
}

void TMod_PLan_Pol::Local_Interface() {
  TPlanWindow::Local_Interface();
  SetCaption(Text(32));
  Button5->SetCaption(Text(3224));
}

void TMod_PLan_Pol::EndFragmentTool() {
  MODEL& m = Model();
  const int current = m.CurrentPosition;
  if (m.PlanOptions.OverlayMode != 1) m.CurrentPosition = 0;
  TPlanWindow::EndFragmentTool();
  m.CurrentPosition = current;
}

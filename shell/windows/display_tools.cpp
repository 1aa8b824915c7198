/*
 * Holds what the display-setting dialogs share: binding to a caller, finding that caller again
 * later, and keeping its toggle button in step with the dialog. A press on a caller's button goes
 * through Toggle, which creates, binds or closes the dialog. In the other direction, the dialog
 * reaches its caller through Caller(), which checks the caller's open flag and its existence on
 * each use. The dialog's own open flag in ProgramState is set in the constructor and cleared on
 * closing and on destruction.
 */
#include "shell/windows/display_tools.h"

#include <algorithm>

#include "model/c_format.h"
#include "model/model_document.h"
#include "model/units.h"
#include "platform/dialogs.h"
#include "platform/input_controls.h"
#include "platform/speed_button.h"
#include "shell/windows/force_tools.h"
#include "shell/windows/legend.h"
#include "shell/windows/points_tools.h"
#include "texts/lang_text.h"

WindowFlag LegendCallerFlag(int code) {
  switch (code) {
    case kCallerModelEditor:
      return &ProgramState::KinemModOpen;
    case kCallerStrVM:
      return &ProgramState::StrVMOpen;
    case kCallerPositionPlans:
      return &ProgramState::ModPLanPolOpen;
    case kCallerLoadsPlan:
      return &ProgramState::ModPlanReakOpen;
    case kCallerCFGForm:
      return &ProgramState::CFGFormOpen;
    default:
      return nullptr;
  }
}

// These codes are numbered apart from those of LegendCallerFlag: 0 is the model editor there but
// the loads plan here. A code must therefore go to the function of its own dialog kind.
WindowFlag ForceToolsCallerFlag(int code) {
  switch (code) {
    case kForceCallerLoadsPlan:
      return &ProgramState::ModPlanReakOpen;
    case kForceCallerCFGForm:
      return &ProgramState::CFGFormOpen;
    default:
      return nullptr;
  }
}

std::string GeneralNumberText(double value) {
  // Fifteen digits hide binary rounding: 0.1 + 0.2 shows as 0.3, not 0.30000000000000004. Trailing
  // zeros are dropped, and very large or small values take the exponent form, such as 1e+20.
  std::string text = CFormat("%.15g", value);
  std::replace(text.begin(), text.end(), '.', kDisplayDecimalSeparator);
  return text;
}

// ---- DisplayToolsDialog ----

DisplayToolsDialog::DisplayToolsDialog(QWidget* owner, ProgramState& state, WindowFlag openFlag)
    : ToolWindow(owner), state_(state), openFlag_(openFlag) {
  (state_.*openFlag_).Record(this);
  state_.*openFlag_ = 1;
  // A dialog border without caption buttons: it closes through its own buttons (or its
  // caller's toggle).
  SetBorderIcons(false, false);
  SetCloseOnEscape(false);
  OnClose = [this] { FormClose(); };
}

void DisplayToolsDialog::BindWithRefresh(const DisplayToolsBinding& binding, QWidget* refresh) {
  Bind(binding);
  const bool shown = binding.code != kCallerCFGForm;
  refresh->setVisible(shown);
  refresh->setEnabled(shown);
}

DisplayToolsDialog::~DisplayToolsDialog() { state_.*openFlag_ = 0; }

std::string DisplayToolsDialog::Text(int id) const { return LangText(state_.LangEnglish, id); }

// caller_ is a QPointer and turns null when the caller's widget is destroyed. The plain pointer in
// binding_ does not, so later use has to go through Caller().
void DisplayToolsDialog::Bind(const DisplayToolsBinding& binding) {
  binding_ = binding;
  caller_ = binding.caller;
}

// The handler reads binding_ at the moment of the click, so a panel may be linked before the
// dialog is bound. A cancelled choice or a missing document leaves both the panel and the setting
// unchanged.
void DisplayToolsDialog::LinkColorPanel(ColorPanel* panel, int32_t ModelConfig::*setting) {
  panel->OnClick = [this, panel, setting] {
    const auto picked = PickColor(panel->GetColor());
    if (!picked || !binding_.document) return;
    panel->SetColor(*picked);
    binding_.document->Config.*setting = static_cast<int32_t>(*picked);
  };
}

// Gives null for a code with no flag, a closed or destroyed caller, or a widget that is not a
// DisplayToolsCaller. Users of the result need only the one null test.
DisplayToolsCaller* DisplayToolsDialog::Caller() const {
  const WindowFlag flag = CallerFlag(binding_.code);
  if (!flag || !(state_.*flag) || !caller_) return nullptr;
  return dynamic_cast<DisplayToolsCaller*>(caller_.data());
}

void DisplayToolsDialog::RefreshCaller() {
  if (DisplayToolsCaller* c = Caller()) c->Button_ReViewClick();
}

void DisplayToolsDialog::CloseDialog() {
  state_.*openFlag_ = 0;
  close();
}

// Releases the caller's button as the dialog closes. All-up is allowed first, since a grouped
// button may otherwise refuse to be released.
void DisplayToolsDialog::FormClose() {
  if (DisplayToolsCaller* c = Caller()) {
    if (SpeedButton* b = CallerButton(*c)) {
      b->SetAllowAllUp(true);
      b->SetDown(false);
    }
  }
  state_.*openFlag_ = 0;
}

// ---- toggles of the callers ----

namespace {

// The dialog's owner: the caller's top-level window (the main frame for a child window), so
// the dialog outlives a caller that closes.
QWidget* OwnerOf(const DisplayToolsBinding& binding) { return binding.caller ? binding.caller->window() : nullptr; }

// Acts on the button's state after the click, and needs binding.state to be set. A dialog that
// already exists is only brought forward: it is not bound again, so it stays with the caller that
// created it.
template <class Dialog>
void Toggle(SpeedButton* button, const DisplayToolsBinding& binding, Dialog* (*existing)(const ProgramState&)) {
  ProgramState& state = *binding.state;
  Dialog* dialog = existing(state);
  if (!button->Down()) {
    if (dialog) dialog->close();
    return;
  }
  if (!dialog) {
    dialog = new Dialog(OwnerOf(binding), state);
    dialog->BindModel(binding);
    button->SetAllowAllUp(true);
  }
  if (dialog) dialog->BringToFront();
}

}  // namespace

void LegendButtonClick(SpeedButton* button, const DisplayToolsBinding& binding) {
  Toggle<TLegend>(button, binding, &LegendForm);
}

void PointsButtonClick(SpeedButton* button, const DisplayToolsBinding& binding) {
  Toggle<TPoints_Tools>(button, binding, &PointsToolsForm);
}

void ForceToolsButtonClick(SpeedButton* button, const DisplayToolsBinding& binding) {
  Toggle<TForce_Tools>(button, binding, &ForceToolsForm);
}

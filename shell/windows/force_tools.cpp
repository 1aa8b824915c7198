/*
 * Edits the load-display settings held in the Config of the open model's document. The constructor
 * builds the controls and gives them captions; BindModel then attaches a document and copies its
 * settings into the controls through CfgToPanel. Saving runs the other way: PanelToCfg copies the
 * controls back, and the dialog closes only when that succeeds. Both copies go field by field, so
 * a new setting needs a line in each. Colours bypass PanelToCfg, because their panels are linked
 * straight to the config fields.
 */
#include "shell/windows/force_tools.h"

#include "model/model_document.h"
#include "model/text_utils.h"
#include "platform/dialogs.h"
#include "platform/input_controls.h"
#include "platform/speed_button.h"
#include "platform/text_controls.h"
#include "shell/windows/program_state.h"
#include "texts/lang_text.h"

// The cast gives null both when no window is held and when the held one has another type, so
// callers must test the result.
TForce_Tools* ForceToolsForm(const ProgramState& state) {
  return dynamic_cast<TForce_Tools*>(state.ForceToolsOpen.Window());
}

TForce_Tools::TForce_Tools(QWidget* owner, ProgramState& state)
    : DisplayToolsDialog(owner, state, &ProgramState::ForceToolsOpen) {
  setObjectName(QStringLiteral("TForce_Tools"));
  UseFormFont(this);
  setFixedSize(356, 300);
  GroupBoxForce = new GroupBox(this);
  GroupBoxForce->SetBounds(8, 6, 340, 122);
  // Builds one switch-and-colour row. The last two parameters are references to the member
  // pointers, so each call fills the members themselves. Positions count from the group box: tops
  // run 20, 44, 68, 92, and the last row ends at 112 inside the height of 122.
  auto row = [this](const char* box, const char* panel, int top, CheckBox*& check, ColorPanel*& color) {
    check = new CheckBox(GroupBoxForce);
    check->setObjectName(QString::fromLatin1(box));
    check->SetBounds(10, top, 268, 20);
    color = new ColorPanel(GroupBoxForce);
    color->setObjectName(QString::fromLatin1(panel));
    color->SetBounds(290, top, 38, 20);
  };
  row("CheckBoxF", "Panel4", 20, CheckBoxF, Panel4);
  row("CheckBoxG", "Panel5", 44, CheckBoxG, Panel5);
  row("CheckBoxM", "Panel6", 68, CheckBoxM, Panel6);
  row("CheckBoxR", "Panel7", 92, CheckBoxR, Panel7);
  // From here on the parent is the dialog itself, so positions count from its corner. The group
  // box ends at 6 + 122 = 128, which is why the next row starts at 135.
  CheckBoxMassh_Const = new CheckBox(this);
  CheckBoxMassh_Const->setObjectName(QStringLiteral("CheckBoxMassh_Const"));
  CheckBoxMassh_Const->SetBounds(18, 136, 220, 20);
  Edit8 = new Edit(this);
  Edit8->setObjectName(QStringLiteral("Edit8"));
  Edit8->SetBounds(248, 135, 92, 22);
  CheckBox6 = new CheckBox(this);
  CheckBox6->setObjectName(QStringLiteral("CheckBox6"));
  CheckBox6->SetBounds(18, 164, 220, 20);
  Edit7 = new Edit(this);
  Edit7->setObjectName(QStringLiteral("Edit7"));
  Edit7->SetBounds(248, 163, 92, 22);
  CheckBox7 = new CheckBox(this);
  CheckBox7->setObjectName(QStringLiteral("CheckBox7"));
  CheckBox7->SetBounds(18, 192, 220, 20);
  Label12 = new Label(this);
  Label12->setObjectName(QStringLiteral("Label12"));
  Label12->SetBounds(18, 223, 120, 20);
  ComboBox1 = new ComboBox(this);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  ComboBox1->SetBounds(148, 220, 120, 24);
  CFG_VELT = new PushButton(this);
  CFG_VELT->setObjectName(QStringLiteral("CFG_VELT"));
  CFG_VELT->SetBounds(60, 262, 110, 26);
  Esc_arg = new PushButton(this);
  Esc_arg->setObjectName(QStringLiteral("Esc_arg"));
  Esc_arg->SetBounds(186, 262, 110, 26);
  CFG_VELT->OnClick = [this] { CFG_VELTClick(); };
  Esc_arg->OnClick = [this] { Esc_argClick(); };

  // The colour panels change their setting at once.
  LinkColorPanel(Panel4, &ModelConfig::CfgColorForces);
  LinkColorPanel(Panel5, &ModelConfig::CfgColorGravity);
  LinkColorPanel(Panel6, &ModelConfig::CfgColorMoments);
  LinkColorPanel(Panel7, &ModelConfig::CfgColorReactions);
  // Runs last because it sets captions on controls that must already exist.
  Local_Interface_003();
}

void TForce_Tools::Local_Interface_003() {
  SetCaption(Text(631013));
  GroupBoxForce->SetCaption(Text(3230));
  CheckBoxF->SetCaption(Text(3231));
  CheckBoxG->SetCaption(Text(3232));
  CheckBoxM->SetCaption(Text(3233));
  CheckBoxR->SetCaption(Text(3234));
  CheckBoxMassh_Const->SetCaption(Text(3241));
  CheckBox6->SetCaption(Text(3235));
  CheckBox7->SetCaption(Text(3236));
  Label12->SetCaption(Text(3237));
  // The position in this list is the stored value: CfgHodographHinge takes the item index 0 to 2,
  // so reordering the items changes what existing settings mean.
  ComboBox1->SetItems({Text(3238), Text(3239), Text(3240)});
  CFG_VELT->SetCaption(Text(991));
  Esc_arg->SetCaption(Text(992));
}

void TForce_Tools::BindModel(const DisplayToolsBinding& binding) {
  // Must precede CfgToPanel, which reads the document from the binding.
  Bind(binding);
  CfgToPanel();
}

WindowFlag TForce_Tools::CallerFlag(int code) const { return ForceToolsCallerFlag(code); }
SpeedButton* TForce_Tools::CallerButton(DisplayToolsCaller& caller) const { return caller.ForceToolsButton(); }

void TForce_Tools::CfgToPanel() {
  if (!Binding().document) return;
  const ModelConfig& c = Binding().document->Config;
  // Only the value 1 counts as on. A stored 2 shows as unticked, and the next save writes 0.
  CheckBoxF->SetChecked(c.CfgShowForces == 1);
  CheckBoxG->SetChecked(c.CfgShowGravity == 1);
  CheckBoxM->SetChecked(c.CfgShowMoments == 1);
  CheckBoxR->SetChecked(c.CfgShowReactions == 1);
  CheckBoxMassh_Const->SetChecked(c.CfgForceScaleOn == 1);
  CheckBox6->SetChecked(c.CfgShowHodograph == 1);
  CheckBox7->SetChecked(c.CfgHodographInMotion == 1);
  Edit7->SetText(std::to_string(c.CfgHodographVector));
  Edit8->SetText(GeneralNumberText(c.CfgForceScale));
  ComboBox1->SetItemIndex(c.CfgHodographHinge);
  Panel4->SetColor(static_cast<Color>(c.CfgColorForces));
  Panel5->SetColor(static_cast<Color>(c.CfgColorGravity));
  Panel6->SetColor(static_cast<Color>(c.CfgColorMoments));
  Panel7->SetColor(static_cast<Color>(c.CfgColorReactions));
}

bool TForce_Tools::PanelToCfg() {
  // With no document there is nothing to store, and true still lets the save button close the
  // dialog.
  if (!Binding().document) return true;
  ModelConfig& c = Binding().document->Config;
  c.CfgShowForces = CheckBoxF->Checked() ? 1 : 0;
  c.CfgShowGravity = CheckBoxG->Checked() ? 1 : 0;
  c.CfgShowReactions = CheckBoxR->Checked() ? 1 : 0;
  c.CfgShowMoments = CheckBoxM->Checked() ? 1 : 0;
  c.CfgForceScaleOn = CheckBoxMassh_Const->Checked() ? 1 : 0;
  c.CfgShowHodograph = CheckBox6->Checked() ? 1 : 0;
  c.CfgHodographInMotion = CheckBox7->Checked() ? 1 : 0;
  try {
    // A failed parse throws before the assignment, so the old vector number stays. The message is
    // shown and the focus returns to the faulty field.
    c.CfgHodographVector = ParseStrictInt(Edit7->Text(), state_.LangEnglish);
  } catch (const ConversionError& e) {
    ShowError(Caption(), e.what());
    Edit7->setFocus();
    return false;
  }
  // Stored between the two parses: a bad force scale below leaves the new vector number and hinge
  // already taken, with only the scale unchanged.
  c.CfgHodographHinge = ComboBox1->ItemIndex();
  try {
    c.CfgForceScale = ParseNumber(Edit8->Text(), state_.LangEnglish);
  } catch (const ConversionError& e) {
    ShowError(Caption(), e.what());
    Edit8->setFocus();
    return false;
  }
  return true;
}

void TForce_Tools::CFG_VELTClick() {
  // On bad input the dialog stays open for the user to correct it.
  if (!PanelToCfg()) return;
  CloseDialog();
}

// Leaves without PanelToCfg, so pending ticks and numbers are dropped. Colours already picked are
// in the config and stay there.
void TForce_Tools::Esc_argClick() { CloseDialog(); }

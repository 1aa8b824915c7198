/*
 * Moves the point display settings between the open model's Config and the dialog's controls.
 * CfgToPanel fills the controls after binding, and PanelToCfg takes them back, normalising the
 * typed texts on the way. Refresh, save and the spin buttons all pass through PanelToCfg, so texts
 * are parsed in one place. The point selection is held in ProgramSettings rather than in the
 * model, and either of the two may be absent from the binding.
 */
#include "shell/windows/points_tools.h"

#include <limits>

#include "model/model_document.h"
#include "model/program_settings.h"
#include "model/text_utils.h"
#include "platform/dialogs.h"
#include "platform/input_controls.h"
#include "platform/speed_button.h"
#include "platform/text_controls.h"
#include "shell/windows/program_state.h"
#include "texts/lang_text.h"

namespace {

// Serves both as the number of entries kept and as the highest point number accepted.
constexpr int kSelectionSize = 20;
// Numbers read from a selection text before the ones out of range are dropped.
constexpr int kSelectionRead = 721;

}  // namespace

// Reads into a local list first, so an exception from ParseIntList leaves selection and count
// untouched; PanelToCfg relies on this to show the old selection again.
bool ParsePointSelection(const std::string& text, std::vector<int32_t>& selection, int32_t& count) {
  // A text that cannot be read leaves the selection; its reason is not shown.
  constexpr int kUnshown = 0;
  std::vector<int32_t> read(kSelectionRead, 0);
  int32_t n = -1;
  ParseIntList(text, read, n, kSelectionRead, 0, std::numeric_limits<int32_t>::max(), kUnshown);
  if (n < 0) return false;  // an empty text leaves the selection
  // The vector gets exactly 20 entries, and those past count stay 0.
  selection.assign(kSelectionSize, 0);
  count = 0;
  // Numbers above 20 are skipped without using up a place, and duplicates are kept: 3, 25, 7, 3
  // gives 3, 7, 3 with count 3. If every number is dropped, count is 0 and the result is still
  // true.
  for (int i = 0; i < n && count < kSelectionSize; ++i)
    if (read[static_cast<std::size_t>(i)] <= kSelectionSize)
      selection[static_cast<std::size_t>(count++)] = read[static_cast<std::size_t>(i)];
  return true;
}

// Null while the flag is 0, after the window was destroyed, or when the recorded window is of
// another class.
TPoints_Tools* PointsToolsForm(const ProgramState& state) {
  return dynamic_cast<TPoints_Tools*>(state.PointsToolsOpen.Window());
}

TPoints_Tools::TPoints_Tools(QWidget* owner, ProgramState& state)
    : DisplayToolsDialog(owner, state, &ProgramState::PointsToolsOpen) {
  setObjectName(QStringLiteral("TPoints_Tools"));
  UseFormFont(this);
  setFixedSize(372, 352);
  auto check = [this](const char* name, int top) {
    auto* c = new CheckBox(this);
    c->setObjectName(QString::fromLatin1(name));
    c->SetBounds(10, top, 300, 20);
    return c;
  };
  auto panel = [this](const char* name, int top) {
    auto* p = new ColorPanel(this);
    p->setObjectName(QString::fromLatin1(name));
    p->SetBounds(322, top, 38, 20);
    return p;
  };
  CB_Point_designation = check("CB_Point_designation", 8);
  Panel8 = panel("Panel8", 8);
  CB_CoorPoint = check("CB_CoorPoint", 32);
  Panel9 = panel("Panel9", 32);
  RadioGroup1 = new RadioGroup(this);
  RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
  RadioGroup1->SetColumns(2);
  RadioGroup1->SetBounds(28, 54, 282, 42);
  CB_SpeedPoint = check("CB_SpeedPoint", 102);
  Panel10 = panel("Panel10", 102);
  CB_AccPoint = check("CB_AccPoint", 126);
  Panel11 = panel("Panel11", 126);
  // Makes one scale row; the label, edit and spin pointers are passed by reference so that the
  // members themselves are set.
  auto scale = [this](const char* label, const char* edit, const char* spin, int top, Label*& l, Edit*& e,
                      SpinButtons*& s) {
    l = new Label(this, label);
    l->setObjectName(QString::fromLatin1(edit) + QStringLiteral("Label"));
    l->SetBounds(10, top + 3, 170, 18);
    e = new Edit(this);
    e->setObjectName(QString::fromLatin1(edit));
    e->SetBounds(186, top, 100, 22);
    s = new SpinButtons(this);
    s->setObjectName(QString::fromLatin1(spin));
    s->SetBounds(288, top, 18, 22);
  };
  scale("Масштаб скорости", "Edit1", "CSpinButton1", 156, Label1, Edit1, CSpinButton1);
  scale("Масштаб ускорения", "Edit2", "CSpinButton2", 184, Label2, Edit2, CSpinButton2);
  Label11 = new Label(this, "Показать выбранные точки  /0 -все/");
  Label11->setObjectName(QStringLiteral("Label11"));
  Label11->SetBounds(10, 218, 350, 18);
  Edit8 = new Edit(this);
  Edit8->setObjectName(QStringLiteral("Edit8"));
  Edit8->SetBounds(10, 238, 350, 22);
  // Three buttons of 110 with gaps of 11 fill the width between margins of 10: the last one ends
  // at 252 + 110 = 362 of 372.
  auto button = [this](const char* name, int left) {
    auto* b = new PushButton(this);
    b->setObjectName(QString::fromLatin1(name));
    b->SetBounds(left, 312, 110, 26);
    return b;
  };
  Button1 = button("Button1", 10);
  CFG_VELT = button("CFG_VELT", 131);
  Esc_arg = button("Esc_arg", 252);
  Button1->OnClick = [this] { Button1Click(); };
  CFG_VELT->OnClick = [this] { CFG_VELTClick(); };
  Esc_arg->OnClick = [this] { Esc_argClick(); };
  // OnEnter of an edit does the same as the refresh button, so it takes all the controls, not just
  // that edit.
  for (Edit* e : {Edit1, Edit2, Edit8}) e->OnEnter = [this] { Button1Click(); };
  CSpinButton1->OnDownClick = [this] { CSpinButton1DownClick(); };
  CSpinButton1->OnUpClick = [this] { CSpinButton1UpClick(); };
  CSpinButton2->OnDownClick = [this] { CSpinButton2DownClick(); };
  CSpinButton2->OnUpClick = [this] { CSpinButton2UpClick(); };
  // PanelToCfg does not write colours; each panel is tied to its own Config field here.
  LinkColorPanel(Panel8, &ModelConfig::CfgColorPointLabels);
  LinkColorPanel(Panel9, &ModelConfig::CfgColorPointTracks);
  LinkColorPanel(Panel10, &ModelConfig::CfgColorPointVelocities);
  LinkColorPanel(Panel11, &ModelConfig::CfgColorPointAccelerations);
  // Comes after the controls are made, because it sets captions through their pointers.
  Local_Interface_002();
}

void TPoints_Tools::Local_Interface_002() {
  SetCaption(Text(631009));
  CB_Point_designation->SetCaption(Text(631005));
  CB_CoorPoint->SetCaption(Text(631006));
  RadioGroup1->SetCaption(Text(6310060));
  // An item's position is the value stored in CfgPointTrackMode, so the order of these two texts
  // must not change.
  RadioGroup1->SetItems({Text(6310061), Text(6310062)});
  CB_SpeedPoint->SetCaption(Text(631007));
  CB_AccPoint->SetCaption(Text(631008));
  Button1->SetCaption(Text(3201));
  CFG_VELT->SetCaption(Text(991));
  Esc_arg->SetCaption(Text(992));
}

void TPoints_Tools::BindModel(const DisplayToolsBinding& binding) {
  // The binding comes first, since CfgToPanel reads the document and program settings from it.
  BindWithRefresh(binding, Button1);
  CfgToPanel();
}

WindowFlag TPoints_Tools::CallerFlag(int code) const { return LegendCallerFlag(code); }
SpeedButton* TPoints_Tools::CallerButton(DisplayToolsCaller& caller) const { return caller.PointsButton(); }

void TPoints_Tools::CfgToPanel() {
  if (!Binding().document) return;
  const ModelConfig& c = Binding().document->Config;
  CB_Point_designation->SetChecked(c.CfgShowPointLabels != 0);
  CB_CoorPoint->SetChecked(c.CfgShowPointTracks != 0);
  RadioGroup1->SetItemIndex(c.CfgPointTrackMode);
  CB_SpeedPoint->SetChecked(c.CfgShowPointVelocities != 0);
  CB_AccPoint->SetChecked(c.CfgShowPointAccelerations != 0);
  Panel8->SetColor(static_cast<Color>(c.CfgColorPointLabels));
  Panel9->SetColor(static_cast<Color>(c.CfgColorPointTracks));
  Panel10->SetColor(static_cast<Color>(c.CfgColorPointVelocities));
  Panel11->SetColor(static_cast<Color>(c.CfgColorPointAccelerations));
  Edit1->SetText(GeneralNumberText(c.CfgPointVelocityScale));
  Edit2->SetText(GeneralNumberText(c.CfgPointAccelerationScale));
  if (const ProgramSettings* p = Binding().program)
    Edit8->SetText(FormatIntList(p->PointSelection, 0, p->PointSelectionCount));
}

// Without a document nothing is taken, not even the point selection, which belongs to the program
// settings.
void TPoints_Tools::PanelToCfg() {
  if (!Binding().document) return;
  ModelConfig& c = Binding().document->Config;
  c.CfgShowPointLabels = CB_Point_designation->Checked() ? 1 : 0;
  c.CfgShowPointTracks = CB_CoorPoint->Checked() ? 1 : 0;
  c.CfgPointTrackMode = RadioGroup1->ItemIndex();
  c.CfgShowPointVelocities = CB_SpeedPoint->Checked() ? 1 : 0;
  c.CfgShowPointAccelerations = CB_AccPoint->Checked() ? 1 : 0;
  if (ProgramSettings* p = Binding().program) {
    try {
      // Writing the stored list back shows which numbers were kept. On false both the edit and the
      // stored selection stay as they are.
      if (ParsePointSelection(Edit8->Text(), p->PointSelection, p->PointSelectionCount))
        Edit8->SetText(FormatIntList(p->PointSelection, 0, p->PointSelectionCount));
    } catch (const ConversionError&) {
      // A number too long to read: the selection stays as it was.
      Edit8->SetText(FormatIntList(p->PointSelection, 0, p->PointSelectionCount));
    }
  }
  // The value is assigned only if parsing succeeds; otherwise the edit shows the stored scale
  // again. Each scale is handled alone, so a bad text in one does not stop the other.
  auto scale = [this](Edit* edit, double& value) {
    try {
      value = ParseNumber(edit->Text(), state_.LangEnglish);
    } catch (const ConversionError&) {
      edit->SetText(GeneralNumberText(value));
    }
  };
  scale(Edit1, c.CfgPointVelocityScale);
  scale(Edit2, c.CfgPointAccelerationScale);
}

void TPoints_Tools::Button1Click() {
  PanelToCfg();
  // The settings are taken for every caller, but this one has no picture to refresh.
  if (CallerCode() != kCallerCFGForm) RefreshCaller();
}

void TPoints_Tools::CFG_VELTClick() {
  PanelToCfg();
  ModelDocument* doc = Binding().document;
  if (doc) {
    std::string error;
    // On failure the dialog stays open after the message, and the values already taken remain in
    // Config.
    if (!Config_ini_wt(doc->Config, doc->Series(), state_.LangEnglish, &error)) {
      doc->Host().Message(error);
      return;
    }
  }
  CloseDialog();
}

// Skips PanelToCfg, so control changes made since the last refresh are not taken; it does not
// itself undo earlier refreshes.
void TPoints_Tools::Esc_argClick() { CloseDialog(); }

// scale refers to the field in Config. The edit must be rewritten before Button1Click, because
// PanelToCfg parses that text back into the same field and an old text would undo the step. Down
// and up do not cancel out: 2 becomes 1.8, then 1.98. A scale of 0 stays 0.
void TPoints_Tools::Spin(double& scale, Edit* edit, double factor) {
  scale *= factor;
  edit->SetText(GeneralNumberText(scale));
  Button1Click();
}

void TPoints_Tools::CSpinButton1DownClick() {
  if (Binding().document) Spin(Binding().document->Config.CfgPointVelocityScale, Edit1, 1 - 0.1);
}
void TPoints_Tools::CSpinButton1UpClick() {
  if (Binding().document) Spin(Binding().document->Config.CfgPointVelocityScale, Edit1, 1 + 0.1);
}
void TPoints_Tools::CSpinButton2DownClick() {
  if (Binding().document) Spin(Binding().document->Config.CfgPointAccelerationScale, Edit2, 1 - 0.1);
}
void TPoints_Tools::CSpinButton2UpClick() {
  if (Binding().document) Spin(Binding().document->Config.CfgPointAccelerationScale, Edit2, 1 + 0.1);
}

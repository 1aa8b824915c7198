/*
 * Shows and edits the mass data of one vector at a time, with one of its two possible centres in
 * view. Values go from the working model to the edits in VectToPanel, multiplied by the unit
 * factors, and return in PanelToVect, divided by them. The step buttons, the conversions, Return
 * and Save run PanelToVect first and stop if it fails, so a bad text keeps the user where the text
 * is. The vector and centre on show are plain indices held by the form, and they change only after
 * the panel has been stored under the old ones.
 */
#include "input/windows/massa.h"

#include <algorithm>
#include <cmath>

#include "input/windows/edit_value.h"
#include "model/clamp_count.h"
#include "model/model_document.h"
#include "model/text_utils.h"
#include "model/units.h"
#include "platform/dialogs.h"
#include "platform/input_controls.h"
#include "platform/keys.h"
#include "platform/text_controls.h"
#include "shell/windows/program_state.h"
#include "texts/lang_text.h"
#include "texts/program_text.h"

namespace {

// Quantity indices for FormatByQuantity. They select only the formatting; the scale comes from the
// matching UnitFactor function, so index and factor must be changed together.
constexpr int kLengthQ = 0, kAngleQ = 1, kMassQ = 4, kInertiaQ = 5;

}  // namespace

// Builds the controls with no model attached. The handlers test doc_ directly or through
// PanelToVect, so the form can exist before BindModel gives it a document.
TMassa::TMassa(MdiFrame* frame, ProgramState& state) : MdiChildForm(frame), state_(state) {
  setObjectName("TMassa");
  SetSansFont(this, 11);
  state_.MassaOpen = 1;
  SetClientSize(400, 476);

  Label13 = Placed(new Label(this), "Label13", 8, 8, 150, 20);
  List_contur = Placed(new Edit(this), "List_contur", 160, 6, 232, 22);
  List_contur->setReadOnly(true);

  GroupBox3 = Placed(new GroupBox(this), "GroupBox3", 4, 34, 392, 398);
  decrease_tek = Placed(new PushButton(GroupBox3, "<--"), "decrease_tek", 250, 18, 60, 24);
  increase_tek = Placed(new PushButton(GroupBox3, "-->"), "increase_tek", 318, 18, 60, 24);

  GroupBox1 = Placed(new GroupBox(GroupBox3), "GroupBox1", 8, 46, 376, 84);
  // Holds the addresses of the member pointers, so that the loop below can create each label and
  // edit and assign it to its member.
  struct Row {
    Label** label;
    Edit** edit;
    const char* labelName;
    const char* editName;
    const char* text;
    int x, y;
  };
  const Row rows[] = {
      {&Label9, &Edit4, "Label9", "Edit4", "Jx=", 8, 22},      {&Label5, &Edit5, "Label5", "Edit5", "Jy=", 130, 22},
      {&Label8, &Edit6, "Label8", "Edit6", "Jz=", 252, 22},    {&Label10, &Edit7, "Label10", "Edit7", "Jxy=", 8, 52},
      {&Label11, &Edit8, "Label11", "Edit8", "Jyz=", 130, 52}, {&Label14, &Edit9, "Label14", "Edit9", "Jxz=", 252, 52}};
  for (const Row& r : rows) {
    *r.label = Placed(new Label(GroupBox1), r.labelName, r.x, r.y + 2, 34, 20);
    (*r.label)->SetCaption(r.text);
    *r.edit = Placed(new Edit(GroupBox1), r.editName, r.x + 36, r.y, 78, 22);
  }

  Label12 = Placed(new Label(GroupBox3), "Label12", 8, 140, 250, 20);
  Edit10 = Placed(new Edit(GroupBox3), "Edit10", 262, 138, 50, 22);

  GroupBox2 = Placed(new GroupBox(GroupBox3), "GroupBox2", 8, 168, 376, 150);
  Button2 = Placed(new PushButton(GroupBox2, "<--"), "Button2", 234, 16, 60, 24);
  Button1 = Placed(new PushButton(GroupBox2, "-->"), "Button1", 302, 16, 60, 24);
  Label4 = Placed(new Label(GroupBox2), "Label4", 8, 42, 360, 20);
  Edit1 = Placed(new Edit(GroupBox2), "Edit1", 8, 62, 100, 22);
  Label1 = Placed(new Label(GroupBox2), "Label1", 8, 88, 220, 20);
  Edit2 = Placed(new Edit(GroupBox2), "Edit2", 230, 86, 100, 22);
  Label3 = Placed(new Label(GroupBox2), "Label3", 8, 110, 360, 20);
  Edit3 = Placed(new Edit(GroupBox2), "Edit3", 8, 130, 100, 22);
  Edit11 = Placed(new Edit(GroupBox2), "Edit11", 116, 130, 100, 22);
  GroupBox2->SetBounds(8, 168, 376, 160);

  Label2 = Placed(new Label(GroupBox3), "Label2", 8, 340, 180, 20);
  Button3 = Placed(new PushButton(GroupBox3, "m -> Js"), "Button3", 190, 336, 90, 24);
  Button4 = Placed(new PushButton(GroupBox3, "Js -> m"), "Button4", 288, 336, 90, 24);
  Save_arg = Placed(new PushButton(this), "Save_arg", 200, 442, 94, 26);
  Esc_arg = Placed(new PushButton(this), "Esc_arg", 300, 442, 94, 26);

  decrease_tek->OnClick = [this] { decrease_tekClick(); };
  increase_tek->OnClick = [this] { increase_tekClick(); };
  Button2->OnClick = [this] { Button2Click(); };
  Button1->OnClick = [this] { Button1Click(); };
  Button3->OnClick = [this] { Button3Click(); };
  Button4->OnClick = [this] { Button4Click(); };
  Save_arg->OnClick = [this] { Save_argClick(); };
  Esc_arg->OnClick = [this] { Esc_argClick(); };
  Edit10->OnExit = [this] { Edit10Exit(); };
  // Return is handled alike in these eleven edits; Edit10 alone also acts when it is left.
  for (Edit* e : {Edit1, Edit2, Edit3, Edit11, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Edit10})
    e->OnKeyDown = [this](const KeyEvent& k) { return Edit1KeyDown(k); };
  // Must follow the creation of the controls, since it dereferences them to set captions and
  // hints.
  Local_Interface_04();
}

TMassa::~TMassa() { state_.MassaOpen = 0; }

std::string TMassa::Text(int id) const { return LangText(state_.LangEnglish, id); }

MODEL& TMassa::Model() const { return doc_->Model; }

// A reference into the document's own table, so writing through it changes the model at once. The
// clamp keeps the index inside the table whatever the active list held. Needs a bound document.
Vector& TMassa::Current() { return doc_->VectorTable()[std::clamp(currentVector_, 0, kMaxVectorNumber)]; }

// Sets the captions without units. VectToPanel adds the units for mass, length and angle, but the
// inertia unit is added only in BindModel, so a later call here drops it until the model is bound
// again.
void TMassa::Local_Interface_04() {
  SetCaption(Text(24));
  Label13->SetCaption(Text(2401));
  GroupBox3->SetCaption(Text(2308));
  for (PushButton* b : {decrease_tek, Button2}) b->setToolTip(QString::fromStdString(Text(2402)));
  for (PushButton* b : {increase_tek, Button1}) b->setToolTip(QString::fromStdString(Text(2403)));
  GroupBox1->SetCaption(Text(2404));
  Label12->SetCaption(Text(2405));
  GroupBox2->SetCaption(Text(2406));
  Label4->SetCaption(Text(2407));
  Label1->SetCaption(Text(2408));
  Label3->SetCaption(Text(2409));
  Label2->SetCaption(Text(2410));
  Save_arg->SetCaption(Text(991));
  Esc_arg->SetCaption(Text(992));
}

void TMassa::BindModel(const OpenRequest& request) {
  doc_ = request.document;
  host_ = request.host;
  if (!doc_) return;
  MODEL& m = Model();
  currentCentre_ = currentItem_ = 0;
  // The list must be filled before its first entry is taken as the current vector and before the
  // count is read for the text.
  FillActiveVectors(m, doc_->ActiveVectors);
  currentVector_ = doc_->ActiveVectors[0];
  const int count = ClampCount(m.ActiveVectorCount, kActiveVectorsSize);
  List_contur->SetText(FormatIntList(std::span<const int32_t>(doc_->ActiveVectors, kActiveVectorsSize), 0, count));
  GroupBox1->SetCaption(Text(2404) + InertiaUnitName(m.Units, state_.LangEnglish));
  const bool spatial = m.Tip_Mod != 0;
  // A planar model keeps just Jz, in Label8 and Edit6. The hidden edits are still filled and read
  // with the others, so both directions cover six components in either case.
  for (QWidget* w :
       std::initializer_list<QWidget*>{Label9, Label10, Label5, Label11, Label14, Edit4, Edit5, Edit7, Edit8, Edit9}) {
    w->setEnabled(spatial);
    w->setVisible(spatial);
  }
  VectToPanel();
}

void TMassa::VectToPanel() {
  if (!doc_) return;
  const ED_IZM& u = Model().Units;
  const Mass mass = Current().MassProps;
  const int c = std::clamp(currentCentre_, 0, 1);
  GroupBox3->SetCaption(Text(2308) + " N " + std::to_string(currentVector_));
  GroupBox2->SetCaption(Text(2406) + std::to_string(c + 1));
  // The order is that of Mass::Inertia: Jx, Jy, Jz, Jxy, Jyz, Jxz. PanelToVect uses the same
  // order, and Convert relies on Jz being index 2.
  Edit* inertia[6] = {Edit4, Edit5, Edit6, Edit7, Edit8, Edit9};
  for (int i = 0; i < 6; ++i)
    inertia[i]->SetText(FormatByQuantity(u, kInertiaQ, mass.Inertia[i] * InertiaUnitFactor(u)));
  Edit10->SetText(std::to_string(mass.CentreCount));
  Label4->SetCaption(Text(2407) + MassUnitName(u, state_.LangEnglish));
  Edit1->SetText(FormatByQuantity(u, kMassQ, mass.Masses[c] * MassUnitFactor(u)));
  Label1->SetCaption(Text(2408) + LengthUnitName(u, state_.LangEnglish));
  Edit2->SetText(FormatByQuantity(u, kLengthQ, mass.Radius[c] * LengthUnitFactor(u)));
  Label3->SetCaption(Text(2409) + AngleUnitName(u, state_.LangEnglish));
  Edit3->SetText(FormatByQuantity(u, kAngleQ, mass.Angle1[c] * AngleUnitFactor(u)));
  Edit11->SetText(FormatByQuantity(u, kAngleQ, mass.Angle2[c] * AngleUnitFactor(u)));
}

// Undoes the scaling of VectToPanel: with a factor of 1000 a stored 0.25 shows as 250, and typing
// 300 stores 0.3. Passing the stored value lets an untouched edit keep its full precision instead
// of the rounded digits shown.
double TMassa::Read(const Edit* edit, double factor, double stored) const {
  return EditValue(*edit, stored, factor, state_.LangEnglish);
}

// Without a document there is nothing to store and the result is true, so Save can still close the
// form.
bool TMassa::PanelToVect() {
  if (!doc_) return true;
  // The key is taken from the current vector, so currentVector_ must not move while the note is in
  // scope. The callers step only after this method has returned.
  const EditNote note(doc_, [this] { return RecordsKey(Current().MassProps); });
  const ED_IZM& u = Model().Units;
  try {
    // Everything is read before anything is stored, so a bad text stores nothing.
    Mass mass = Current().MassProps;
    Edit* inertia[6] = {Edit4, Edit5, Edit6, Edit7, Edit8, Edit9};
    for (int i = 0; i < 6; ++i) mass.Inertia[i] = Read(inertia[i], InertiaUnitFactor(u), mass.Inertia[i]);
    const double count = ParseNumber(Edit10->Text(), state_.LangEnglish);
    // Limits the count to 1 or 2 and drops fractions: 0 gives 1, 1.9 gives 1, 2.7 gives 2.
    // Comparing before the cast keeps a huge number from overflowing the int.
    mass.CentreCount = count < 1 ? 1 : count > 2 ? 2 : static_cast<int>(count);
    const int c = std::clamp(currentCentre_, 0, 1);
    mass.Masses[c] = Read(Edit1, MassUnitFactor(u), mass.Masses[c]);
    mass.Radius[c] = Read(Edit2, LengthUnitFactor(u), mass.Radius[c]);
    mass.Angle1[c] = Read(Edit3, AngleUnitFactor(u), mass.Angle1[c]);
    mass.Angle2[c] = Read(Edit11, AngleUnitFactor(u), mass.Angle2[c]);
    Current().MassProps = mass;
    return true;
  } catch (const ConversionError& e) {
    ShowError(Caption(), e.what());
    return false;
  }
}

void TMassa::decrease_tekClick() {
  if (!doc_ || !PanelToVect()) return;
  if (currentItem_ <= 0) return;
  --currentItem_;
  // The list may have become shorter since the last step. The lower bound of 1 keeps count - 1 a
  // valid index: stepping back from item 5 with 3 vectors left lands on item 2.
  const int count = std::clamp(Model().ActiveVectorCount, 1, kActiveVectorsSize);
  if (currentItem_ >= count) currentItem_ = count - 1;
  currentVector_ = doc_->ActiveVectors[currentItem_];
  VectToPanel();
}

void TMassa::increase_tekClick() {
  if (!doc_ || !PanelToVect()) return;
  const int count = ClampCount(Model().ActiveVectorCount, kActiveVectorsSize);
  // With an empty list count - 1 is -1, so this returns before the list is indexed.
  if (currentItem_ >= count - 1) return;
  ++currentItem_;
  currentVector_ = doc_->ActiveVectors[currentItem_];
  VectToPanel();
}

void TMassa::Button2Click() {
  if (!doc_ || !PanelToVect()) return;
  if (currentCentre_ <= 0) return;
  --currentCentre_;
  const int count = Current().MassProps.CentreCount;
  if (currentCentre_ >= count) currentCentre_ = std::max(0, count - 1);
  VectToPanel();
}

void TMassa::Button1Click() {
  if (!doc_ || !PanelToVect()) return;
  // PanelToVect has just stored the typed count, so typing 2 and pressing this button at once
  // reaches the second centre.
  if (currentCentre_ >= Current().MassProps.CentreCount - 1) return;
  ++currentCentre_;
  VectToPanel();
}

// Stores the count alone; texts typed in the other edits stay unread. A text that is no number is
// reported and left in the edit, with the stored count unchanged.
void TMassa::Edit10Exit() {
  if (!doc_ || IsClosing()) return;
  const EditNote note(doc_, [this] { return RecordsKey(Current().MassProps); });
  double count = 1;
  try {
    count = ParseNumber(Edit10->Text(), state_.LangEnglish);
  } catch (const ConversionError& e) {
    ShowError(Caption(), e.what());
    return;
  }
  Mass mass = Current().MassProps;
  mass.CentreCount = count < 1 ? 1 : count > 2 ? 2 : static_cast<int>(count);
  Current().MassProps = mass;
  Edit10->SetText(std::to_string(mass.CentreCount));
}

// After a good read the panel is written again, so the texts take their standard format and the
// clamped count appears. The key counts as handled even when the read fails.
bool TMassa::Edit1KeyDown(const KeyEvent& key) {
  if (key.key != kKeyReturn) return false;
  if (PanelToVect()) VectToPanel();
  return true;
}

// Works on the values just typed, because the panel is stored first; a refusal below does not take
// that back. Only the centre on show takes part, so Jz is set from its mass alone and not from the
// sum of both.
void TMassa::Convert(bool toInertia) {
  if (!doc_ || !PanelToVect()) return;
  const EditNote note(doc_, [this] { return RecordsKey(Current().MassProps); });
  const double L = Current().Value[0];
  // For L = 4 the factor is 4: a mass of 3 gives Jz = 12, and 12 / 4 gives 3 again. The radius
  // becomes 2, the middle of the vector.
  const double rod = L * L * 0.25;
  // J = m L^2 / 4 has no answer for a vector of no length: nothing is stored.
  if (!toInertia && !(rod > 0)) {
    ShowError(Caption(), LangText(state_.LangEnglish, ProgramMessage::LengthNotAboveZero,
                                  {FormatByQuantity(Model().Units, kLengthQ, L * LengthUnitFactor(Model().Units))}));
    return;
  }
  Mass mass = Current().MassProps;
  const int c = std::clamp(currentCentre_, 0, 1);
  if (toInertia)
    mass.Inertia[2] = mass.Masses[c] * rod;
  else
    mass.Masses[c] = mass.Inertia[2] / rod;
  mass.Radius[c] = L * 0.5;
  mass.Angle1[c] = mass.Angle2[c] = 0;
  Current().MassProps = mass;
  VectToPanel();
}

void TMassa::Button3Click() { Convert(true); }
void TMassa::Button4Click() { Convert(false); }

void TMassa::Save_argClick() {
  if (!PanelToVect()) return;
  Close();
}

// Closes without reading the panel, so texts not yet stored are dropped. Values stored earlier by
// a step, a conversion or Return stay in the model, as no copy is kept to restore.
void TMassa::Esc_argClick() { Close(); }

// Clears the flag at closing, without waiting for the destructor, which clears it again.
void TMassa::FormClose() {
  state_.MassaOpen = 0;
  MdiChildForm::FormClose();
}

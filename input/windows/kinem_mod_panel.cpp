// The contour panel of the kinematic model editor: the three contour functions, the solver
// module the contour falls into, the assembly variant with its switch positions and the
// contour's start point. Each control writes its own field when the user leaves or changes it.
#include <algorithm>

#include "engine/contour_classify.h"
#include "engine/solve_context.h"
#include "engine/vector_links.h"
#include "input/calc/kinem_model_edit.h"
#include "input/windows/kinem_mod.h"
#include "model/contour_start.h"
#include "model/model_document.h"
#include "model/units.h"
#include "platform/input_controls.h"
#include "platform/text_controls.h"
#include "texts/lang_text.h"
#include "texts/program_text.h"

void TKinem_Mod::ShowEdit(Edit* edit, const std::string& text) {
  edit->SetText(text);
  shown_[{edit, {0, 0}}] = text;
}

bool TKinem_Mod::Edited(Edit* edit) const {
  auto it = shown_.find({edit, {0, 0}});
  return it == shown_.end() || it->second != edit->Text();
}

void TKinem_Mod::ModToPanel() {
  if (!doc_) return;
  MODEL& m = Model();
  CONTUR& c = Contour();
  const int l = Language();
  GroupBox1->setUpdatesEnabled(false);
  Label14->SetCaption(LangText(l, 2306) + std::to_string(CurrentContour));
  ClassifyContour(c, m.Tip_Mod);
  const std::string module = ContourModuleText(c.TypeCode, l);
  Label20->SetCaption(module);
  if (host_) host_->Status(1, module);
  ShowEdit(Edit1, std::to_string(c.UnknownVector[0]));
  ShowEdit(Edit2, std::to_string(c.UnknownVector[1]));
  ShowEdit(Edit8, std::to_string(c.UnknownVector[2]));
  if (m.Tip_Mod != 0) {
    Tip_Mod_rp->SetItemIndex(1);
    for (QWidget* w : {static_cast<QWidget*>(Edit8), static_cast<QWidget*>(Label18), static_cast<QWidget*>(Edit13),
                       static_cast<QWidget*>(ComboBox3)})
      w->show();
  } else {
    Tip_Mod_rp->SetItemIndex(0);
    Label18->hide();
    Edit13->hide();
  }
  bool variant = TypeCodeHasVariant(c.TypeCode);
  if (!variant) {
    SolveContext ctx(*doc_);
    variant = SolveVectorLinks(ctx, c, m.Tip_Mod, m.DerivMethod, m.CurrentPosition, m.ArgCount, c.VariantCode, 0,
                               m.Args, Table(), 0) != 0;
  }
  // A variant chosen for the contour shown before goes to that contour first.
  if (variantContour_ != CurrentContour) (void)StoreShownVariant();
  if (variant) {
    variantContour_ = CurrentContour;
    ComboBox4->SetItemIndex(c.VariantCode - 1);
    ShowEdit(Edit5, std::to_string(c.SwitchPos1));
    ShowEdit(Edit7, std::to_string(c.SwitchPos2));
    ComboBox4CloseUp();
  } else {
    for (QWidget* w : {static_cast<QWidget*>(Label4), static_cast<QWidget*>(Label5), static_cast<QWidget*>(ComboBox4),
                       static_cast<QWidget*>(Edit5), static_cast<QWidget*>(Edit7), static_cast<QWidget*>(Label7),
                       static_cast<QWidget*>(Label8)})
      w->hide();
    variantContour_ = -1;
  }
  ComboBox* combos[3] = {ComboBox1, ComboBox2, ComboBox3};
  for (int j = 0; j < 3; ++j)
    if (c.UnknownKind[j] >= 0 && c.UnknownKind[j] <= 3) combos[j]->SetItemIndex(c.UnknownKind[j]);
  ShowEdit(Edit11, std::to_string(c.StartVector));
  RadioGroup1->SetItemIndex(c.StartMode != 0 ? 1 : 0);
  Edit11->setEnabled(c.StartMode != 0);
  ShowEdit(Edit3, FormatByQuantity(m.Units, 0, c.Start[0] * LengthFactor));
  ShowEdit(Edit12, FormatByQuantity(m.Units, 0, c.Start[1] * LengthFactor));
  if (m.Tip_Mod != 0) ShowEdit(Edit13, FormatByQuantity(m.Units, 0, c.Start[2] * LengthFactor));
  GroupBox1->setUpdatesEnabled(true);
}

int TKinem_Mod::StoreShownVariant() {
  if (variantContour_ < 0 || variantContour_ >= kModelContourCount) return -1;
  // Only the variants 1-6 are stored; the empty item, or a text that is no item, keeps the
  // variant the contour has.
  const int item = ComboBox4->ItemIndex();
  if (item < 0 || item > 5) return -1;
  Model().Contours[variantContour_].VariantCode = item + 1;
  return item;
}

void TKinem_Mod::ComboBox4CloseUp() {
  if (!doc_) return;
  // Left after the panel moved on to a contour without a variant: the choice is the
  // contour's the box was filled for, and the panel stays as it is.
  if (variantContour_ != CurrentContour) {
    (void)StoreShownVariant();
    return;
  }
  CONTUR& c = Contour();
  Label4->show();
  ComboBox4->show();
  int item = StoreShownVariant();
  if (item < 0) item = c.VariantCode - 1;
  if (item >= 0 && item <= 5) ComboBox4->SetItemIndex(item);
  QWidget* switches[5] = {Label5, Edit5, Edit7, Label7, Label8};
  if (item < 2 || item > 5) {
    for (QWidget* w : switches) {
      w->setEnabled(false);
      w->hide();
    }
    return;
  }
  for (QWidget* w : switches) {
    w->setEnabled(true);
    w->show();
  }
  std::string first, second;
  VariantRowLabels(item, c.SwitchPos1, Language(), first, second);
  Label7->SetCaption(first);
  Label8->SetCaption(second);
}

void TKinem_Mod::FunctionChange(int slot) {
  if (!doc_) return;
  ComboBox* combos[3] = {ComboBox1, ComboBox2, ComboBox3};
  CONTUR& c = Contour();
  const int item = combos[slot]->ItemIndex();
  if (item < 0 || item > 3) return;
  c.UnknownKind[slot] = item == 2 && !Spatial() ? 1 : item;
  ModToPanel();
  IvcToGridT();
}

void TKinem_Mod::FunctionVectorExit(int slot) {
  if (!doc_) return;
  Edit* edits[3] = {Edit1, Edit2, Edit8};
  CONTUR& c = Contour();
  if (!Edited(edits[slot])) return;
  int vector = 0;
  std::string error;
  if (!ReadVectorNumber(edits[slot]->Text(), vector, &error, Language())) {
    ShowEdit(edits[slot], std::to_string(c.UnknownVector[slot]));
    Refuse(error);
    return;
  }
  c.UnknownVector[slot] = vector;
  ModToPanel();
  IvcToGridT();
}

void TKinem_Mod::Edit5Exit() {
  if (!doc_) return;
  CONTUR& c = Contour();
  int value = 0;
  std::string error;
  if (!ReadTypedInteger(Edit5->Text(), value, state_.LangEnglish, &error)) {
    ShowEdit(Edit5, std::to_string(c.SwitchPos1));
    Refuse(error);
    return;
  }
  c.SwitchPos1 = value;
  ComboBox4CloseUp();
}

void TKinem_Mod::Edit7Exit() {
  if (!doc_) return;
  CONTUR& c = Contour();
  int value = 0;
  std::string error;
  if (!ReadTypedInteger(Edit7->Text(), value, state_.LangEnglish, &error)) {
    ShowEdit(Edit7, std::to_string(c.SwitchPos2));
    Refuse(error);
    return;
  }
  c.SwitchPos2 = value;
}

void TKinem_Mod::RadioGroup1Exit() {
  if (!doc_) return;
  CONTUR& c = Contour();
  c.StartMode = RadioGroup1->ItemIndex() == 1 ? 1 : 0;
  Edit11->setEnabled(c.StartMode != 0);
}

void TKinem_Mod::Edit11Exit() {
  if (!doc_) return;
  CONTUR& c = Contour();
  if (!Edited(Edit11)) return;
  int vector = 0;
  std::string error;
  if (!ReadVectorNumber(Edit11->Text(), vector, &error, Language())) {
    ShowEdit(Edit11, std::to_string(c.StartVector));
    Refuse(error);
    return;
  }
  // The contour may start only at the end of a vector that a contour solved before it places:
  // at a vector of its own only, of a later contour or of none, nothing fixes it in the plane.
  const int before = c.StartVector;
  c.StartVector = vector;
  if (c.StartMode != 0 && UnplacedStartContours(Model()).test(std::size_t(CurrentContour))) {
    c.StartVector = before;
    ShowEdit(Edit11, std::to_string(before));
    Refuse(LangText(Language(), ProgramMessage::EditorStartVectorRefused,
                    {std::to_string(CurrentContour), std::to_string(vector)}));
    return;
  }
  ShowEdit(Edit11, std::to_string(vector));
}

void TKinem_Mod::StartPointExit(int axis) {
  if (!doc_) return;
  Edit* edits[3] = {Edit3, Edit12, Edit13};
  CONTUR& c = Contour();
  // An edit that still shows the stored value leaves it as it is (no rounding to the digits shown).
  if (!Edited(edits[axis])) return;
  double value = 0;
  std::string error;
  if (!ReadTypedNumber(edits[axis]->Text(), value, state_.LangEnglish, &error)) {
    Refuse(error);
    return;
  }
  c.Start[axis] = value / LengthFactor;
  shown_[{edits[axis], {0, 0}}] = edits[axis]->Text();
}

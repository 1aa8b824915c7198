/*
 * Edits the forces of the working model and the springs that can produce their laws, writing
 * straight into the document's records. Once the grid is filled, AfterLoad fills the panel and the
 * spring group from the current force. Typed values go back when a field is left, on Enter, on
 * refresh and on a save. Arg_t_Tip_arg has to run before panel values are shown or read, as it
 * sets the unit factors they share. The spring button stores the edits, solves the cycle for the
 * spring force, puts the model's own solution back and redraws.
 */
#include "input/windows/force_mod.h"

#include <algorithm>
#include <cmath>
#include "engine/spring_forces.h"
#include "input/calc/load_fields.h"

#include "engine/run_problems.h"
#include "engine/solve_context.h"
#include "model/model_document.h"
#include "model/solution_as_found.h"
#include "model/text_utils.h"
#include "model/units.h"
#include "platform/input_controls.h"
#include "platform/speed_button.h"
#include "platform/string_grid.h"
#include "platform/text_controls.h"
#include "shell/windows/program_state.h"
#include "texts/lang_text.h"
#include "texts/program_text.h"

namespace {

TableOptions ForceTableOptions() {
  TableOptions o;
  o.className = "TForce_Mod";
  o.openFlag = &ProgramState::ForceModOpen;
  o.itemStepping = true;
  o.cycleShift = true;
  o.picture = true;
  o.csvImport = true;
  o.frameEveryDraw = true;
  o.highlightNextStep = true;
  o.clientWidth = 786;
  o.clientHeight = 560;
  o.panelWidth = 261;
  return o;
}

std::string Shown(const ED_IZM& units, int quantity, double value) { return FormatByQuantity(units, quantity, value); }

}  // namespace

TForce_Mod::TForce_Mod(MdiFrame* frame, ProgramState& state) : ValueTableWindow(frame, state, ForceTableOptions()) {
  auto label = [](QWidget* parent, const char* name, int x, int y, int w) {
    Label* l = new Label(parent);
    l->setObjectName(name);
    l->SetBounds(x, y, w, 18);
    return l;
  };
  auto edit = [](QWidget* parent, const char* name, int x, int y, int w) {
    Edit* e = new Edit(parent);
    e->setObjectName(name);
    e->SetBounds(x, y, w, 22);
    return e;
  };

  Label1 = label(Panel1, "Label1", 6, 8, 190);
  N_FORCE = edit(Panel1, "N_FORCE", 200, 6, 55);

  N_arg_txt = new GroupBox(Panel1);
  N_arg_txt->setObjectName("N_arg_txt");
  N_arg_txt->SetBounds(4, 32, 253, 256);
  decrease_tek = new PushButton(N_arg_txt, "<--");
  decrease_tek->setObjectName("decrease_tek");
  decrease_tek->SetBounds(160, 18, 40, 24);
  increase_tek = new PushButton(N_arg_txt, "-->");
  increase_tek->setObjectName("increase_tek");
  increase_tek->SetBounds(205, 18, 40, 24);
  // The grid comes from the base window; its geometry is set after the move because it is relative
  // to the new parent.
  DG_ARG->setParent(N_arg_txt);
  DG_ARG->setGeometry(8, 46, 200, 204);
  SpeedButton* rowButtons[] = {Add_arg, Del_arg, SB_Up, SB_Down, SB_Anakonda0, SB_AnakondaN};
  for (int i = 0; i < 6; ++i) {
    rowButtons[i]->setParent(N_arg_txt);
    // The last of the six buttons starts at 46 + 34 * 5 = 216 and ends at 246, inside the 256 px
    // group box.
    rowButtons[i]->setGeometry(212, 46 + 34 * i, 33, 30);
  }

  Label2 = label(Panel1, "Label2", 6, 294, 190);
  N_v_vf = edit(Panel1, "N_v_vf", 200, 292, 55);
  Label6 = label(Panel1, "Label6", 6, 320, 66);
  Av_vf = edit(Panel1, "Av_vf", 72, 318, 50);
  Label3 = label(Panel1, "Label3", 124, 320, 36);
  Bv_vf = edit(Panel1, "Bv_vf", 162, 318, 50);
  Label7 = label(Panel1, "Label7", 214, 320, 42);
  Label8 = label(Panel1, "Label8", 6, 346, 214);
  N_vect = edit(Panel1, "N_vect", 220, 344, 35);
  dr0 = edit(Panel1, "dr0", 6, 370, 48);
  Label15 = label(Panel1, "Label15", 56, 372, 30);
  dr1 = edit(Panel1, "dr1", 88, 370, 48);
  Label14 = label(Panel1, "Label14", 138, 372, 36);
  dr2 = edit(Panel1, "dr2", 176, 370, 48);
  Label12 = label(Panel1, "Label12", 226, 372, 32);

  CheckBox1 = new CheckBox(Panel1);
  CheckBox1->setObjectName("CheckBox1");
  CheckBox1->SetBounds(6, 398, 110, 20);
  Btn_Spr = new PushButton(Panel1);
  Btn_Spr->setObjectName("Btn_Spr");
  Btn_Spr->SetBounds(120, 396, 136, 24);
  Label4 = label(Panel1, "Label4", 6, 426, 156);
  Edit1 = edit(Panel1, "Edit1", 162, 424, 52);
  Label5 = label(Panel1, "Label5", 216, 426, 40);
  Label9 = label(Panel1, "Label9", 6, 452, 156);
  Edit2 = edit(Panel1, "Edit2", 162, 450, 52);
  Label10 = label(Panel1, "Label10", 216, 452, 40);

  CsvButton->setObjectName("Button1");
  CsvButton->SetBounds(6, 478, 250, 24);
  PictureButton->setObjectName("Button2");
  PictureButton->SetBounds(6, 506, 250, 24);
  Button_ReView->SetBounds(6, 534, 80, 24);
  Save_arg->SetBounds(90, 534, 80, 24);
  Esc_arg->SetBounds(174, 534, 82, 24);

  N_FORCE->OnExit = [this] { N_FORCEExit(); };
  N_vect->OnExit = [this] { N_vectExit(); };
  N_v_vf->OnExit = [this] { N_v_vfExit(); };
  Av_vf->OnExit = [this] { Av_vfExit(); };
  Bv_vf->OnExit = [this] { Bv_vfExit(); };
  dr0->OnExit = [this] { dr0Exit(); };
  dr1->OnExit = [this] { dr1Exit(); };
  dr2->OnExit = [this] { dr2Exit(); };
  // One handler serves these eight fields, since Enter stores the whole panel whichever field it
  // is pressed in.
  for (Edit* e : {N_FORCE, N_vect, N_v_vf, Av_vf, Bv_vf, dr0, dr1, dr2})
    e->OnKeyDown = [this](const KeyEvent& k) { return Av_vfKeyDown(k); };
  Edit1->OnExit = [this] { Edit1Exit(); };
  Edit2->OnExit = [this] { Edit2Exit(); };
  CheckBox1->OnClick = [this] { CheckBox1Click(); };
  Btn_Spr->OnClick = [this] { Btn_SprClick(); };
  decrease_tek->OnClick = [this] { StepForce(-1); };
  increase_tek->OnClick = [this] { StepForce(1); };

  Local_Interface_05();
}

void TForce_Mod::Local_Interface_05() {
  SetCaption(Text(25));
  Label1->SetCaption(Text(2500));
  N_arg_txt->SetCaption(Text(2501) + " " + std::to_string(CurrentItem() + 1));
  decrease_tek->setToolTip(QString::fromStdString(Text(2502)));
  increase_tek->setToolTip(QString::fromStdString(Text(2503)));
  Label2->SetCaption(Text(2504));
  Label6->SetCaption(Text(2505));
  Label8->SetCaption(Text(2506));
  CsvButton->SetCaption(Text(2114));
  PictureButton->SetCaption(Text(2115) + PictureName(CurrentItem()));
  // The spring group, in the language of the rest; its stiffness is typed in newtons per
  // millimetre whatever units the model shows.
  const int language = State().LangEnglish;
  CheckBox1->SetCaption(Text(631020));
  Btn_Spr->SetCaption(LangText(language, ProgramMessage::SpringToForce));
  Label4->SetCaption(LangText(language, ProgramMessage::SpringStiffness));
  Label5->SetCaption(JoinWords({LangText(language, 6195)}) + "/" + JoinWords({LangText(language, 6100)}));
  Label9->SetCaption(LangText(language, ProgramMessage::SpringFreeLength));
}

// ---- the series ----------------------------------------------------------------------------

Arg* TForce_Mod::SeriesOf(int item) {
  // The bound is the size of the record table, not the force count, so item 0 stays reachable in a
  // model with no forces.
  if (!Document() || item < 0 || item >= kLoadRecordCount) return nullptr;
  return &BoundModel().Loads.Forces[item];
}

// A model with no forces still gives 1, so the first record can be shown and filled in, while
// ReportItemCount gives 0. A stored count above the table is lowered to its size.
int TForce_Mod::ItemCount() const {
  if (!Document()) return 0;
  return std::clamp<int>(BoundModel().Loads.ForceCount, 1, kLoadRecordCount);
}

int TForce_Mod::ReportItemCount() const {
  if (!Document()) return 0;
  return std::clamp<int>(BoundModel().Loads.ForceCount, 0, kLoadRecordCount);
}

ValueScale TForce_Mod::Scale() const { return ScaleOf(ForceUnitFactor(BoundModel().Units), kForceQuantity); }

std::string TForce_Mod::ValueHeader() const { return header_; }

std::string TForce_Mod::PictureName(int item) const { return "Force" + std::to_string(item + 1) + ".bmp"; }

// The clamp keeps the reference inside the table for whatever item is current. A model must be
// bound before the call.
Force_1& TForce_Mod::CurrentForce() {
  return BoundModel().Loads.Forces[std::clamp(CurrentItem(), 0, kLoadRecordCount - 1)];
}

// Springs belong to the document, not to the model's loads, and are paired with the forces by
// index: the second force uses Springs[1].
Spring& TForce_Mod::CurrentSpring() { return Document()->Springs[std::clamp(CurrentItem(), 0, kSpringCount - 1)]; }

// The factors and the header are kept as members so that the exit handlers, which convert one
// field at a time, use the factors the panel was shown with. It has to run again when the units
// change.
void TForce_Mod::Arg_t_Tip_arg() {
  const ED_IZM& units = BoundModel().Units;
  angleFactor_ = AngleUnitFactor(units);
  lengthFactor_ = LengthUnitFactor(units);
  header_ = ValueColumnHeader(Text(21012), ForceUnitName(units, State().LangEnglish));
  DG_ARG->SetCell(1, 0, header_);
  for (Label* l : {Label3, Label7, Label12, Label14}) l->SetCaption(AngleUnitName(units, State().LangEnglish));
  for (Label* l : {Label15, Label10}) l->SetCaption(LengthUnitName(units, State().LangEnglish));
}

void TForce_Mod::OnBind() {
  N_FORCE->SetText(std::to_string(BoundModel().Loads.ForceCount));
  Arg_t_Tip_arg();
}

void TForce_Mod::ShowItem() {
  const int k = CurrentItem();
  N_arg_txt->SetCaption(Text(2501) + " " + std::to_string(k + 1));
  PictureButton->SetCaption(Text(2115) + " " + PictureName(k));
  Arg_t_Tip_arg();
}

// The second argument of Shown picks the format, 0 for lengths and 1 for angles. With a length
// factor of 1000, a PointR of 0.05 is shown as 50.
void TForce_Mod::ShowPanel() {
  const ED_IZM& units = BoundModel().Units;
  const Force_1& f = CurrentForce();
  N_v_vf->SetText(std::to_string(f.DirVector));
  Av_vf->SetText(Shown(units, 1, f.AngleA * angleFactor_));
  Bv_vf->SetText(Shown(units, 1, f.AngleB * angleFactor_));
  N_vect->SetText(std::to_string(f.ApplVector));
  dr0->SetText(Shown(units, 0, f.PointR * lengthFactor_));
  dr1->SetText(Shown(units, 1, f.PointA * angleFactor_));
  dr2->SetText(Shown(units, 1, f.PointB * angleFactor_));
}

// Called after the grid was filled: the panel and the spring group show the current force.
void TForce_Mod::AfterLoad() {
  ShowPanel();
  Spring& s = CurrentSpring();
  // Showing a force also writes to the document: its spring takes over the force's direction
  // vector.
  s.SpringVector = CurrentForce().DirVector;
  Edit1->SetText(FormatG(s.Stiffness));
  Edit2->SetText(Shown(BoundModel().Units, 0, s.FreeLength * lengthFactor_));
  CheckBox1->SetChecked(s.On != 0);
  EnableSpringEdits();
}

void TForce_Mod::EnableSpringEdits() {
  const bool on = CheckBox1->Checked();
  Edit1->setEnabled(on);
  Edit2->setEnabled(on);
}

// ---- reading the panel ---------------------------------------------------------------------

int TForce_Mod::ReadForceCount() {
  return ReadOrKeep(
      [this] {
        return ParseRecordCount(N_FORCE->Text(), kLoadRecordCount,
                                LangText(State().LangEnglish, ProgramMessage::WhatForceCount), State().LangEnglish);
      },
      static_cast<int>(BoundModel().Loads.ForceCount));
}

// The accepted count is written back to the field, so a typed 7 turns into 4 there. The current
// item is not moved here; N_FORCEExit does that.
void TForce_Mod::ApplyForceCount() {
  const int count = ReadForceCount();
  BoundModel().Loads.ForceCount = count;
  N_FORCE->SetText(std::to_string(count));
}

int TForce_Mod::ReadVector(const Edit* edit, int what, int kept) {
  return ReadOrKeep(
      [this, edit, what] {
        return ParseVectorNumber(
            edit->Text(),
            LangText(State().LangEnglish, static_cast<ProgramMessage>(what), {std::to_string(CurrentItem() + 1)}),
            State().LangEnglish);
      },
      kept);
}

void TForce_Mod::StoreVectors() {
  // Both numbers are checked before either is stored.
  Force_1& f = CurrentForce();
  // A refusal leaves by an exception, so a wrong direction number also keeps the old application
  // vector.
  const int appl = ReadVector(N_vect, static_cast<int>(ProgramMessage::WhatForceApplication), f.ApplVector);
  const int dir = ReadVector(N_v_vf, static_cast<int>(ProgramMessage::WhatForceDirection), f.DirVector);
  f.ApplVector = appl;
  f.DirVector = dir;
}

// All five fields are read before any is stored, so one refused entry leaves the whole geometry as
// it was.
void TForce_Mod::StoreGeometry() {
  Force_1& f = CurrentForce();
  const double a = ReadReal(Av_vf, angleFactor_, f.AngleA);
  const double b = ReadReal(Bv_vf, angleFactor_, f.AngleB);
  const double r = ReadReal(dr0, lengthFactor_, f.PointR);
  const double pa = ReadReal(dr1, angleFactor_, f.PointA);
  const double pb = ReadReal(dr2, angleFactor_, f.PointB);
  f.AngleA = a;
  f.AngleB = b;
  f.PointR = r;
  f.PointA = pa;
  f.PointB = pb;
}

// Copies the force's direction vector, so it must follow StoreVectors, as it does in ApplyEdits
// and OnRefresh. Stiffness is read with factor 1 because its unit is fixed; the free length
// follows the model's length unit.
void TForce_Mod::StoreSpring() {
  Spring& s = CurrentSpring();
  const double stiffness = ReadReal(Edit1, 1, s.Stiffness);
  const double free = ReadReal(Edit2, lengthFactor_, s.FreeLength);
  s.SpringVector = CurrentForce().DirVector;
  s.Stiffness = stiffness;
  s.FreeLength = free;
  s.On = CheckBox1->Checked() ? 1 : 0;
  EnableSpringEdits();
}

// A refused count ends the call before the other fields are stored. A lowered count does not
// change the current item here, so the fields still go to the force they were shown for.
void TForce_Mod::ApplyItemEdits() {
  ApplyForceCount();
  StoreVectors();
  StoreGeometry();
}

// The flag is ignored: the records are the document's own, so both cases store the same things.
void TForce_Mod::ApplyEdits(bool) {
  ApplyItemEdits();
  GridToArg();
  StoreSpring();
}

// ---- handlers ------------------------------------------------------------------------------

void TForce_Mod::N_FORCEExit() {
  // Fields also lose focus while the window closes; the exit handlers then do nothing.
  if (IsClosing()) return;
  Handle([this] {
    ApplyForceCount();
    const int count = BoundModel().Loads.ForceCount;
    // Items are numbered from 0: with item 3 shown and a new count of 2, item 1 becomes current.
    // At 0 the item stays, since count - 1 would be -1.
    if (CurrentItem() >= count && count > 0) SetCurrentItem(count - 1);
  });
}

void TForce_Mod::N_vectExit() {
  if (IsClosing()) return;
  Handle([this] {
    CurrentForce().ApplVector =
        ReadVector(N_vect, static_cast<int>(ProgramMessage::WhatForceApplication), CurrentForce().ApplVector);
  });
}

// Changes the force only; the spring's copy of this vector is brought into line by AfterLoad or
// StoreSpring.
void TForce_Mod::N_v_vfExit() {
  if (IsClosing()) return;
  Handle([this] {
    CurrentForce().DirVector =
        ReadVector(N_v_vf, static_cast<int>(ProgramMessage::WhatForceDirection), CurrentForce().DirVector);
  });
}

// This and the next four handlers each store one field, falling back on the value already in the
// record. Angles use angleFactor_, the radius lengthFactor_.
void TForce_Mod::Av_vfExit() {
  if (IsClosing()) return;
  Handle([this] { CurrentForce().AngleA = ReadReal(Av_vf, angleFactor_, CurrentForce().AngleA); });
}

void TForce_Mod::Bv_vfExit() {
  if (IsClosing()) return;
  Handle([this] { CurrentForce().AngleB = ReadReal(Bv_vf, angleFactor_, CurrentForce().AngleB); });
}

void TForce_Mod::dr0Exit() {
  if (IsClosing()) return;
  Handle([this] { CurrentForce().PointR = ReadReal(dr0, lengthFactor_, CurrentForce().PointR); });
}

void TForce_Mod::dr1Exit() {
  if (IsClosing()) return;
  Handle([this] { CurrentForce().PointA = ReadReal(dr1, angleFactor_, CurrentForce().PointA); });
}

void TForce_Mod::dr2Exit() {
  if (IsClosing()) return;
  Handle([this] { CurrentForce().PointB = ReadReal(dr2, angleFactor_, CurrentForce().PointB); });
}

// True marks Enter as handled; other keys return false and pass on. The reload after the store
// shows the values as they were kept.
bool TForce_Mod::Av_vfKeyDown(const KeyEvent& key) {
  if (key.key != kKeyReturn) return false;
  Handle([this] {
    ApplyEdits(false);
    ArgToGrid();
  });
  return true;
}

void TForce_Mod::CheckBox1Click() {
  // The flag is stored at once because Btn_SprClick tests the record, not the box.
  Handle([this] { CurrentSpring().On = CheckBox1->Checked() ? 1 : 0; });
  EnableSpringEdits();
}

void TForce_Mod::Edit1Exit() {
  if (IsClosing()) return;
  Handle([this] { CurrentSpring().Stiffness = ReadReal(Edit1, 1, CurrentSpring().Stiffness); });
}

void TForce_Mod::Edit2Exit() {
  if (IsClosing()) return;
  Handle([this] { CurrentSpring().FreeLength = ReadReal(Edit2, lengthFactor_, CurrentSpring().FreeLength); });
}

// Count and step share one Handle call, so a refused count also stops the step. The count goes
// first because ItemCount depends on it.
void TForce_Mod::StepForce(int delta) {
  Handle([this, delta] {
    ApplyForceCount();
    StepItem(delta);
  });
}

void TForce_Mod::Btn_SprClick() {
  if (CurrentSpring().On == 0) return;
  Handle([this] {
    // Pending edits are stored first, since the calculation reads the spring and the force from
    // their records, not from the controls.
    ApplyEdits(false);
    ModelDocument& doc = *Document();
    MODEL& m = BoundModel();
    Force_1& force = CurrentForce();
    const Spring spring = CurrentSpring();
    SeriesStore& store = doc.Series();
    DG_ARG->setEnabled(false);
    // The walk solves every position for the force; the model's own solution comes back after.
    const SolutionAsFound found(doc);
    SolveContext run(doc);
    WriteSpringForces(run, store, m, doc.VectorTable(), spring, force, Log());
    // The solution is put back before the grid and the plot are refreshed, so that they work from
    // the model's own state and not from the last position walked.
    found.PutBack(doc);
    DG_ARG->setEnabled(true);
    ArgToGrid();
    RunPanelDraw(0);
    // Problems gather in the run and are shown last, when the solution and the window have been
    // restored.
    ShowRunProblems(run.Problems, Host(), State().LangEnglish);
  });
}

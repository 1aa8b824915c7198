/*
 * Edits the moment loads of the bound model: how many are in use and, for the selected one, its
 * vector, plane and values over the cycle. The base table window drives the work through the
 * overrides, which give it the series, item counts and scale, and which show or apply an item.
 * Edits go straight into the model's Loads record, with no copy in between. The count is applied
 * before the other fields, because with a count of zero the moment records must stay untouched.
 */
#include "input/windows/moments_mod.h"

#include <algorithm>
#include "input/calc/load_fields.h"

#include "model/model_document.h"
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

constexpr int kMomentQuantity = 7;

TableOptions MomentTableOptions() {
  TableOptions o;
  o.className = "TMoments_Mod";
  o.openFlag = &ProgramState::MomentsModOpen;
  o.itemStepping = true;
  o.cycleShift = true;
  o.picture = true;
  o.csvImport = true;
  o.frameEveryDraw = true;
  o.highlightNextStep = false;  // mode 0 highlights the selected position itself
  o.clientWidth = 786;
  o.clientHeight = 502;
  o.panelWidth = 261;
  return o;
}

// Builds the out-of-range message from the text for what, the typed value and the limits 0 and
// top; ReadPlane passes 2 as top and leaves number at 0.
std::string Outside(int language, int what, const std::string& typed, int top, int number = 0) {
  return LangText(language, ProgramMessage::ValueOutside,
                  {LangText(language, static_cast<ProgramMessage>(what), {std::to_string(number)}), typed, "0",
                   std::to_string(top)});
}

}  // namespace

TMoments_Mod::TMoments_Mod(MdiFrame* frame, ProgramState& state)
    : ValueTableWindow(frame, state, MomentTableOptions()) {
  Label1 = new Label(Panel1);
  Label1->setObjectName("Label1");
  Label1->SetBounds(6, 8, 190, 18);
  N_MOMENT = new Edit(Panel1);
  N_MOMENT->setObjectName("N_MOMENT");
  N_MOMENT->SetBounds(200, 6, 55, 22);

  N_arg_txt = new GroupBox(Panel1);
  N_arg_txt->setObjectName("N_arg_txt");
  N_arg_txt->SetBounds(4, 32, 253, 346);
  Label5 = new Label(N_arg_txt);
  Label5->setObjectName("Label5");
  Label5->SetBounds(8, 22, 180, 18);
  N_vect = new Edit(N_arg_txt);
  N_vect->setObjectName("N_vect");
  N_vect->SetBounds(190, 20, 55, 22);
  Label8 = new Label(N_arg_txt);
  Label8->setObjectName("Label8");
  Label8->SetBounds(8, 50, 180, 18);
  Tip_arg = new ComboBox(N_arg_txt);
  Tip_arg->setObjectName("Tip_arg");
  Tip_arg->SetBounds(190, 48, 55, 22);
  decrease_tek = new PushButton(N_arg_txt, "<--");
  decrease_tek->setObjectName("decrease_tek");
  decrease_tek->SetBounds(160, 76, 40, 24);
  increase_tek = new PushButton(N_arg_txt, "-->");
  increase_tek->setObjectName("increase_tek");
  increase_tek->SetBounds(205, 76, 40, 24);
  // The base window's grid and row buttons move into the group box, so disabling the box in
  // EnableMomentGroup disables them too.
  DG_ARG->setParent(N_arg_txt);
  DG_ARG->setGeometry(8, 106, 200, 232);
  SpeedButton* rowButtons[] = {Add_arg, Del_arg, SB_Up, SB_Down, SB_Anakonda0, SB_AnakondaN};
  // Six buttons at a pitch of 34: the last starts at 106 + 170 = 276 and ends at 306, within the
  // grid's height, which ends at 338.
  for (int i = 0; i < 6; ++i) {
    rowButtons[i]->setParent(N_arg_txt);
    rowButtons[i]->setGeometry(212, 106 + 34 * i, 33, 30);
  }
  CsvButton->setObjectName("Button2");
  CsvButton->SetBounds(6, 386, 250, 24);
  PictureButton->setObjectName("Button1");
  PictureButton->SetBounds(6, 414, 250, 24);
  Button_ReView->SetBounds(6, 444, 80, 24);
  Save_arg->SetBounds(90, 444, 80, 24);
  Esc_arg->SetBounds(174, 444, 82, 24);

  N_MOMENT->OnExit = [this] { N_MOMENTExit(); };
  N_vect->OnExit = [this] { N_vectExit(); };
  decrease_tek->OnClick = [this] { StepMoment(-1); };
  increase_tek->OnClick = [this] { StepMoment(1); };
  // Comes last because it writes captions into the controls created above.
  Local_Interface_06();
}

void TMoments_Mod::Local_Interface_06() {
  SetCaption(Text(26));
  Label1->SetCaption(Text(2600));
  N_arg_txt->SetCaption(Text(2601) + " " + std::to_string(CurrentItem() + 1));
  decrease_tek->setToolTip(QString::fromStdString(Text(2402)));
  increase_tek->setToolTip(QString::fromStdString(Text(2403)));
  Label5->SetCaption(Text(2602));
  Label8->SetCaption(Text(2603));
  // The order of this list is the stored code: ReadPlane returns the index unchanged, so XY is 0,
  // ZY is 1 and XZ is 2.
  Tip_arg->SetItems({" XY", " ZY", " XZ"});
  CsvButton->SetCaption(Text(2114));
  PictureButton->SetCaption(Text(2115) + PictureName(CurrentItem()));
}

// The pointer leads into the model itself, so whatever is written through it changes the document.
// It is null without a document or for an index outside the moment table.
Arg* TMoments_Mod::SeriesOf(int item) {
  if (!Document() || item < 0 || item >= kLoadRecordCount) return nullptr;
  return &BoundModel().Loads.Moments[item];
}

// Never less than 1 while a document is bound, so there is an item to show even when no moment is
// in use. With MomentCount 0 this gives 1, while ReportItemCount gives 0.
int TMoments_Mod::ItemCount() const {
  if (!Document()) return 0;
  return std::clamp<int>(BoundModel().Loads.MomentCount, 1, kLoadRecordCount);
}

int TMoments_Mod::ReportItemCount() const {
  if (!Document()) return 0;
  return std::clamp<int>(BoundModel().Loads.MomentCount, 0, kLoadRecordCount);
}

ValueScale TMoments_Mod::Scale() const { return ScaleOf(MomentUnitFactor(BoundModel().Units), kMomentQuantity); }

std::string TMoments_Mod::PictureName(int item) const { return "Moment" + std::to_string(item + 1) + ".bmp"; }

// Needs a bound document. The clamp keeps the reference inside the table whatever the current
// index is.
Moment& TMoments_Mod::CurrentMoment() {
  return BoundModel().Loads.Moments[std::clamp(CurrentItem(), 0, kLoadRecordCount - 1)];
}

// Keeps the heading in header_ as well as in the grid, because ValueHeader hands that copy to the
// base window. A stored plane outside 0..2 is shown as the first entry.
void TMoments_Mod::Arg_t_Tip_arg() {
  header_ = ValueColumnHeader(Text(21012), MomentUnitName(BoundModel().Units, State().LangEnglish));
  DG_ARG->SetCell(1, 0, header_);
  const int plane = CurrentMoment().Plane;
  Tip_arg->SetItemIndex(plane >= 0 && plane <= 2 ? plane : 0);
}

void TMoments_Mod::OnBind() {
  N_MOMENT->SetText(std::to_string(BoundModel().Loads.MomentCount));
  Arg_t_Tip_arg();
  EnableMomentGroup();
}

void TMoments_Mod::ShowItem() {
  const int k = CurrentItem();
  N_arg_txt->SetCaption(Text(2601) + " " + std::to_string(k + 1));
  PictureButton->SetCaption(Text(2115) + PictureName(k));
  Arg_t_Tip_arg();
}

void TMoments_Mod::AfterLoad() { N_vect->SetText(std::to_string(CurrentMoment().ApplVector)); }

// The count box sits on Panel1, outside the disabled group, so the user can still raise the count
// from zero.
void TMoments_Mod::EnableMomentGroup() {
  const bool any = BoundModel().Loads.MomentCount > 0;
  N_arg_txt->setEnabled(any);
  DG_ARG->setEnabled(any);
}

int TMoments_Mod::ReadMomentCount() {
  return ReadOrKeep(
      [this] {
        return ParseRecordCount(N_MOMENT->Text(), kLoadRecordCount,
                                LangText(State().LangEnglish, ProgramMessage::WhatMomentCount), State().LangEnglish);
      },
      static_cast<int>(BoundModel().Loads.MomentCount));
}

// The box is rewritten from the stored count, so the two agree after each successful call.
void TMoments_Mod::ApplyMomentCount() {
  const int count = ReadMomentCount();
  BoundModel().Loads.MomentCount = count;
  N_MOMENT->SetText(std::to_string(count));
}

int TMoments_Mod::ReadVector() {
  return ReadOrKeep(
      [this] {
        return ParseVectorNumber(
            N_vect->Text(),
            LangText(State().LangEnglish, ProgramMessage::WhatMomentApplication, {std::to_string(CurrentItem() + 1)}),
            State().LangEnglish);
      },
      static_cast<int>(CurrentMoment().ApplVector));
}

// An empty selection has index -1 and is refused like any other value outside 0..2. The exception
// is not caught here or in ApplyItemEdits, so it reaches their caller.
int TMoments_Mod::ReadPlane() {
  const int plane = Tip_arg->ItemIndex();
  if (plane < 0 || plane > 2)
    throw ConversionError(Outside(State().LangEnglish, static_cast<int>(ProgramMessage::WhatMomentPlane),
                                  Tip_arg->currentText().toStdString(), 2));
  return plane;
}

void TMoments_Mod::ApplyItemEdits() {
  ApplyMomentCount();
  if (BoundModel().Loads.MomentCount == 0) return;
  // Both values are read before either is stored: a plane that is refused leaves the old vector in
  // place too.
  const int vector = ReadVector();
  const int plane = ReadPlane();
  Moment& m = CurrentMoment();
  m.ApplVector = vector;
  m.Plane = plane;
}

void TMoments_Mod::ApplyEdits(bool) {
  // The item fields go first, so an exception from them also keeps the grid from being stored.
  ApplyItemEdits();
  // With no moment in use the records stay as they were.
  if (BoundModel().Loads.MomentCount > 0) GridToArg();
}

void TMoments_Mod::N_MOMENTExit() {
  if (IsClosing()) return;
  Handle([this] {
    ApplyMomentCount();
    const int count = BoundModel().Loads.MomentCount;
    EnableMomentGroup();
    if (count == 0) {
      if (CurrentItem() != 0) SetCurrentItem(0);
      return;
    }
    // A lowered count moves the selection to the last moment left: with moment 4 shown (index 3)
    // and a new count of 2, index 1 is selected.
    if (CurrentItem() >= count) SetCurrentItem(count - 1);
  });
}

void TMoments_Mod::N_vectExit() {
  if (IsClosing()) return;
  Handle([this] { CurrentMoment().ApplVector = ReadVector(); });
}

// Applies the count now in the box before moving, so the step works with that number; with no
// moment in use nothing moves.
void TMoments_Mod::StepMoment(int delta) {
  Handle([this, delta] {
    ApplyMomentCount();
    if (BoundModel().Loads.MomentCount > 0) StepItem(delta);
  });
}

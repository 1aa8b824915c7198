/*
 * Edits the arguments of a model: their number, position count, driven vector, kind and law. The
 * value table and current item come from ValueTableWindow; this class supplies the series, scale
 * and heading through its overrides and adds its own controls. Leaving an edit or pressing a
 * button runs a handler through Handle, which stores the grid where needed, changes the model, and
 * then refreshes what is shown. GridToArg must come before a change of kind, count or item,
 * because the grid holds values in the scale and rows of the old state.
 */
#include "input/windows/arguments_window.h"

#include <algorithm>

#include "input/calc/argument_kinds.h"
#include "input/calc/motion_law.h"
#include "model/clamp_count.h"
#include "model/model_document.h"
#include "model/model_folder.h"
#include "model/model_record.h"
#include "model/text_utils.h"
#include "platform/app_hooks.h"
#include "platform/dialogs.h"
#include "platform/input_controls.h"
#include "platform/speed_button.h"
#include "platform/string_grid.h"
#include "platform/text_controls.h"
#include "texts/lang_text.h"
#include "texts/program_text.h"

namespace {

// Vector numbers an argument may drive (0 is the solver's spare record).
constexpr int kMaxVector = 500;

// The position count the user sees: one less without the zero position.
int ShownPositions(const MODEL& m) { return m.PositionCount - (m.WithoutZeroPosition == 1 ? 1 : 0); }

}  // namespace

ArgumentsWindow::ArgumentsWindow(MdiFrame* frame, ProgramState& state, const TableOptions& options,
                                 const ArgumentsSettings& settings)
    : ValueTableWindow(frame, state, options), settings_(settings) {
  Label1 = new Label(Panel1);
  Label1->setObjectName("Label1");
  Label1->SetBounds(6, 8, 190, 18);
  NPOL_E = new Edit(Panel1);
  NPOL_E->setObjectName("NPOL_E");
  NPOL_E->SetBounds(200, 6, 55, 22);
  Label2 = new Label(Panel1);
  Label2->setObjectName("Label2");
  Label2->SetBounds(6, 34, 190, 18);
  NARG_E = new Edit(Panel1);
  NARG_E->setObjectName("NARG_E");
  NARG_E->SetBounds(200, 32, 55, 22);

  GroupBox1 = new GroupBox(Panel1);
  GroupBox1->setObjectName("GroupBox1");
  GroupBox1->SetBounds(4, 58, 253, 306);
  Label4 = new Label(GroupBox1);
  Label4->setObjectName("Label4");
  Label4->SetBounds(8, 20, 237, 16);
  Tip_arg = new ComboBox(GroupBox1);
  Tip_arg->setObjectName("Tip_arg");
  Tip_arg->SetBounds(8, 38, 237, 22);
  Label5 = new Label(GroupBox1);
  Label5->setObjectName("Label5");
  Label5->SetBounds(8, 68, 92, 16);
  N_vect = new Edit(GroupBox1);
  N_vect->setObjectName("N_vect");
  N_vect->SetBounds(102, 66, 52, 22);
  decrease_tek = new PushButton(GroupBox1, "<--");
  decrease_tek->setObjectName("decrease_tek");
  decrease_tek->SetBounds(160, 65, 40, 24);
  increase_tek = new PushButton(GroupBox1, "-->");
  increase_tek->setObjectName("increase_tek");
  increase_tek->SetBounds(205, 65, 40, 24);

  // The grid and the row buttons already exist in the base window; they move into the group box,
  // so their coordinates count from its corner.
  DG_ARG->setParent(GroupBox1);
  DG_ARG->setGeometry(8, 94, 200, 204);
  SpeedButton* rowButtons[] = {Add_arg, Del_arg, SB_Up, SB_Down, SB_Anakonda0, SB_AnakondaN};
  for (int i = 0; i < 6; ++i) {
    rowButtons[i]->setParent(GroupBox1);
    // Buttons stand 34 apart, the first at 94 and the sixth at 264.
    rowButtons[i]->setGeometry(212, 94 + 34 * i, 33, 30);
  }

  Label3 = new Label(Panel1);
  Label3->setObjectName("Label3");
  Label3->SetBounds(6, 368, 250, 18);
  R_Cakl_V_W = new ComboBox(Panel1);
  R_Cakl_V_W->setObjectName("R_Cakl_V_W");
  R_Cakl_V_W->SetBounds(6, 388, 160, 24);
  Calk_V_W = new PushButton(Panel1);
  Calk_V_W->setObjectName("Calk_V_W");
  Calk_V_W->SetBounds(170, 388, 86, 24);
  Calk_V_W->setToolTip(QString::fromUtf8("Рассчитать закон движения аргумента по выбранному признаку"));
  CsvButton->setObjectName("Button2");
  CsvButton->SetBounds(6, 416, 250, 24);
  PictureButton->setObjectName("Button1");
  PictureButton->SetBounds(6, 444, 250, 24);
  Button_ReView->SetBounds(6, 474, 80, 24);
  Save_arg->SetBounds(90, 474, 80, 24);
  Esc_arg->SetBounds(174, 474, 82, 24);

  // With strict numbers the digit filter is off and ParseStrictInt in ReadNumber judges the text
  // instead.
  for (Edit* e : {NPOL_E, NARG_E, N_vect}) e->SetDigitsOnly(!settings.strictNumbers);
  NPOL_E->OnExit = [this] { NPOL_EExit(); };
  NARG_E->OnExit = [this] { NARG_EExit(); };
  N_vect->OnExit = [this] { N_vectExit(); };
  if (!settings.strictNumbers) NPOL_E->OnKeyDown = [this](const KeyEvent& k) { return DG_ARGKeyDown(k); };
  Tip_arg->OnChange = [this] { Tip_argChange(); };
  decrease_tek->OnClick = [this] { decrease_tekClick(); };
  increase_tek->OnClick = [this] { increase_tekClick(); };
  Calk_V_W->OnClick = [this] { Calk_V_WClick(); };

  // Runs last because it writes captions and lists into the controls made above.
  Local_Interface_01();
}

void ArgumentsWindow::Local_Interface_01() {
  std::string caption = Text(settings_.captionId);
  // A negative suffix number means the caption has no second part.
  if (settings_.captionSuffixId >= 0) caption += Text(settings_.captionSuffixId);
  SetCaption(caption);
  Label1->SetCaption(Text(2101));
  Label2->SetCaption(Text(2102));
  GroupBox1->SetCaption(Text(2103) + " №" + std::to_string(CurrentItem() + 1));
  Label4->SetCaption(Text(2104));
  Label5->SetCaption(Text(2105));
  // The list is filled in order of kind number, so an item's index is the kind itself; ShowKind
  // and Tip_arg_Arg_t rely on that.
  std::vector<std::string> kinds;
  for (int k = 0; k < kArgumentKindCount; ++k) kinds.push_back(Text(FindArgumentKind(k)->selectorText));
  Tip_arg->SetItems(kinds);
  decrease_tek->setToolTip(QString::fromStdString(Text(2106)));
  increase_tek->setToolTip(QString::fromStdString(Text(2107)));
  Label3->SetCaption(Text(2112));
  R_Cakl_V_W->SetItems({Text(211200), Text(211201), Text(211202), Text(211203)});
  // The index of this selector goes to the generator as the profile number, so the order of the
  // four texts must match the profiles.
  R_Cakl_V_W->SetItemIndex(0);
  Calk_V_W->SetCaption(Text(2113));
  CsvButton->SetCaption(Text(2114));
  PictureButton->SetCaption(Text(2115) + PictureName(CurrentItem()));
}

// ---- the series ----------------------------------------------------------------------------

Arg* ArgumentsWindow::SeriesOf(int item) {
  // Gives null without a document or for an index outside the argument array, so users of the
  // result have to test it.
  if (!Document() || item < 0 || item >= kModelArgCount) return nullptr;
  return &BoundModel().Args[item];
}

int ArgumentsWindow::ItemCount() const {
  if (!Document()) return 0;
  // The window always has an item to show once a document is bound: an ArgCount of 0 still counts
  // as one here.
  return std::clamp<int>(BoundModel().ArgCount, 1, kModelArgCount);
}

int ArgumentsWindow::ReportItemCount() const {
  if (!Document()) return 0;
  // Unlike ItemCount, the lower limit is 0, so a model without arguments contributes none to the
  // report.
  return std::clamp<int>(BoundModel().ArgCount, 0, kModelArgCount);
}

// Uses the factor and quantity last stored by ShowKind, so it describes the kind on display and is
// out of date until ShowKind runs for a new one.
ValueScale ArgumentsWindow::Scale() const { return ScaleOf(valueFactor_, valueQuantity_); }

std::string ArgumentsWindow::PictureName(int item) const {
  // Items count from 0 and pictures from 1: item 0 with the prefix "Arg_dop" gives "Arg_dop1.bmp".
  return settings_.picturePrefix + std::to_string(item + 1) + ".bmp";
}

// Reads an edit as a whole number; the callers pass the model's present value as kept, for
// ReadOrKeep to work with.
int ArgumentsWindow::ReadNumber(const Edit* edit, int kept) {
  return ReadOrKeep(
      [this, edit] {
        if (settings_.strictNumbers) return ParseStrictInt(edit->Text(), State().LangEnglish);
        const double v = ParseNumber(edit->Text(), State().LangEnglish);
        // The limits are applied while the value is still a double, since converting one outside
        // the int range is undefined. So 3000000000 becomes 2147483647, and 12.9 becomes 12.
        return v >= 2147483647.0 ? 2147483647 : v <= -2147483647.0 ? -2147483647 : static_cast<int>(v);
      },
      kept);
}

void ArgumentsWindow::OnBind() {
  const MODEL& m = BoundModel();
  // Shows the user's count, which is one less than the stored count when the model goes without
  // its zero position.
  NPOL_E->SetText(std::to_string(ShownPositions(m)));
  NARG_E->SetText(std::to_string(m.ArgCount));
}

// Brings the controls that depend on the current item up to date; the kind comes last and also
// sets the scale and the heading of the value column.
void ArgumentsWindow::ShowItem() {
  const int k = CurrentItem();
  GroupBox1->SetCaption(Text(2103) + " №" + std::to_string(k + 1));
  PictureButton->SetCaption(Text(2115) + PictureName(k));
  if (Arg* s = Current()) N_vect->SetText(std::to_string(s->VectorNo));
  Arg_t_Tip_arg();
}

// ---- kinds ---------------------------------------------------------------------------------

void ArgumentsWindow::ShowKind(int kind) {
  const ArgumentKind* k = FindArgumentKind(kind);
  // An unknown kind leaves the selector, factor and heading as they were.
  if (!k) return;
  const ED_IZM& units = BoundModel().Units;
  Tip_arg->SetItemIndex(kind);
  // Factor and quantity are kept in members because Scale is built from them; they have to change
  // together with the selector and heading, or the grid would show values under the wrong unit.
  valueFactor_ = ArgumentKindFactor(kind, units);
  valueQuantity_ = k->quantity;
  header_ = settings_.fixedHeaders ? ArgumentKindFixedHeader(kind, units, State().LangEnglish)
                                   : ArgumentKindHeader(kind, units, State().LangEnglish);
  DG_ARG->SetCell(1, 0, header_);
}

// Carries the kind from the model to the selector; Tip_arg_Arg_t goes the other way.
void ArgumentsWindow::Arg_t_Tip_arg() {
  if (Arg* s = Current()) ShowKind(s->ParamKind);
}

void ArgumentsWindow::Tip_arg_Arg_t() {
  Arg* s = Current();
  const int chosen = Tip_arg->ItemIndex();
  // A selection that names no kind changes nothing in the model.
  if (!s || !FindArgumentKind(chosen)) return;
  // KindForModel may answer with another kind than the one chosen, so the stored kind is shown
  // afterwards, not the chosen one.
  s->ParamKind = KindForModel(chosen, BoundModel().Tip_Mod);
  ShowKind(s->ParamKind);
}

// The grid is stored under the old factor, the kind is switched, and the same values are then
// written back to the grid under the new factor. Switching first would rescale the typed numbers.
void ArgumentsWindow::Tip_argChange() {
  Handle([this] {
    GridToArg();  // with the factor of the kind shown so far
    Tip_arg_Arg_t();
    ArgToGrid();
    RunPanelDraw(0);
  });
}

// ---- counts and the vector -----------------------------------------------------------------

void ArgumentsWindow::ApplyItemEdits() {
  // Stores the vector number of the current argument; the two counts have their own methods
  // because they concern the whole model.
  Arg* s = Current();
  if (!s) return;
  const int typed = ReadNumber(N_vect, s->VectorNo);
  const int vector = std::clamp(typed, 0, kMaxVector);
  s->VectorNo = vector;
  // The edit is rewritten only when the number was cut: 620 is stored and shown as 500.
  if (vector != typed) N_vect->SetText(std::to_string(vector));
}

void ArgumentsWindow::N_vectExit() {
  // The exit handlers do nothing while Leaving() holds.
  if (Leaving()) return;
  Handle([this] { ApplyItemEdits(); });
}

void ArgumentsWindow::ApplyPositionCount() {
  // Takes the typed position count into the model: convert it to the stored count, limit it, ask
  // about keys that would be lost, then move the series. Nothing in the model changes before the
  // question is answered.
  MODEL& m = BoundModel();
  const int typed = ReadNumber(NPOL_E, ShownPositions(m));
  int count = typed;
  // The user's count leaves out the zero position, so a typed 36 is stored as 37. The test keeps
  // the largest int from overflowing.
  if (m.WithoutZeroPosition == 1 && count < 2147483647) ++count;
  // A cycle has at least two positions: its first and its last.
  const int newCount = std::clamp(count, 2, settings_.maxPositions);
  // A smaller count may place key positions of a series nowhere: the user says whether they go.
  const std::vector<LostKeys> lost = Document()->KeysLostByCount(m, newCount);
  if (!lost.empty()) {
    std::string list;  // a line per series: "four_bar.f0: 35, 41"
    for (const LostKeys& k : lost) {
      list += (list.empty() ? "" : "\n") + k.file + ":";
      for (std::size_t i = 0; i < k.positions.size(); ++i) list += (i ? ", " : " ") + std::to_string(k.positions[i]);
    }
    // The question names the count as the user sees it, without the zero position.
    const std::string shown = std::to_string(newCount - (m.WithoutZeroPosition == 1 ? 1 : 0));
    if (!AskYesNo(Caption(), LangText(State().LangEnglish, ProgramMessage::PositionCountLosesKeys, {shown, list}))) {
      // On a refusal the model keeps its count, and the edit goes back to it.
      NPOL_E->SetText(std::to_string(ShownPositions(m)));
      return;
    }
  }
  // Every series of the model moves to the new count, and every open window follows.
  std::vector<std::string> failed;
  Document()->SetPositionCount(m, newCount, &failed);
  // Series that could not be moved are logged by their full path; the new count stands for the
  // rest of the method.
  for (const std::string& name : failed) Log().Failed(Document()->PathOf(name).string());
  // Read back from the model, so the edit shows the count after the limits. With a largest count
  // of 721 and no zero position, a typed 900 is shown as 720.
  NPOL_E->SetText(std::to_string(ShownPositions(m)));
  // A count above the largest is cut to it, and the user is told: once, since the edit shows
  // the cut count from then on.
  if (count > settings_.maxPositions)
    ShowInfo(Caption(), LangText(State().LangEnglish, ProgramMessage::PositionCountCut,
                                 {std::to_string(ShownPositions(m)), std::to_string(typed)}));
}

void ArgumentsWindow::NPOL_EExit() {
  if (Leaving()) return;
  Handle([this] {
    // Stores the grid while its rows still match the old count; the window then returns to the
    // first argument.
    GridToArg();
    ApplyPositionCount();
    SetCurrentItem(0);
  });
}

// Takes the typed number of arguments into the model and brings the series of newly used arguments
// to the model's position count.
void ArgumentsWindow::ApplyArgumentCount() {
  MODEL& m = BoundModel();
  // Limited to the array so that the loop below starts at a valid index even if the stored count
  // is out of range.
  const int before = std::clamp<int>(m.ArgCount, 0, kModelArgCount);
  const int typed = ReadNumber(NARG_E, m.ArgCount);
  m.ArgCount = std::clamp(typed, 1, kModelArgCount);
  if (typed > kModelArgCount) NARG_E->SetText(std::to_string(kModelArgCount));
  // An argument that comes into use has the series it was left with, made for the count of
  // positions of the time it was last in use (a change of the count moves only the series in
  // use): it moves to the model's count, as those did. A series of another count would leave
  // positions missing, or, once a key were written at the last position, a gap of zeros.
  SeriesStore& store = Document()->Series();
  // Visits just the arguments coming into use: going from 2 to 4 handles indexes 2 and 3, and a
  // lower or equal count handles none.
  for (int k = before; k < m.ArgCount; ++k) {
    Arg& s = m.Args[k];
    std::string bytes;
    // An argument whose file cannot be read is passed over without stopping the others.
    if (!SeriesFileReadWhole(store, &s, SeriesPathOf(s), bytes)) continue;
    // The file's length tells how many positions it was made for; an incomplete record at the end
    // is dropped by the division.
    const int records = static_cast<int>(bytes.size() / kSeriesRecordSize);
    // A series of fewer than two records, or one that already has the right length, is left alone.
    if (records >= 2 && records != m.PositionCount) {
      // Made for the log, which takes the series along with the result of the resampling.
      ArgKeySeries key(store, s);
      Log().Check(ArgRecResample(store, s, m.PositionCount, records), key);
    }
  }
}

void ArgumentsWindow::NARG_EExit() {
  if (Leaving()) return;
  Handle([this] {
    ApplyArgumentCount();
    const int count = BoundModel().ArgCount;
    // The argument on display has dropped out of use: its grid is stored first, then the last
    // argument still in use is shown. With item 4 current and a new count of 3, item 2 follows.
    if (CurrentItem() >= count) {
      GridToArg();
      SetCurrentItem(count - 1);
    }
    // The intermediate model gets the series files of arguments it did not have.
    if (Options().intermediate) CreateModelSeriesFiles(*Document(), BoundModel());
  });
}

// Takes over whatever is still in the edits and the grid. The grid goes before the position count,
// which moves the stored series and would otherwise work on old values.
void ArgumentsWindow::ApplyEdits(bool saving) {
  ApplyItemEdits();
  if (saving)
    if (Arg* s = Current()) s->GridAxes = 5;
  GridToArg();
  ApplyPositionCount();
  ApplyArgumentCount();
}

// ---- the motion-law generator --------------------------------------------------------------

void ArgumentsWindow::Calk_V_WClick() {
  Handle([this] {
    // The generator reads the start and end values from the series, so values just typed have to
    // be stored first.
    GridToArg();
    MODEL& m = BoundModel();
    SeriesStore& store = Document()->Series();
    const int c = CurrentItem();
    const int profile = R_Cakl_V_W->ItemIndex();
    const std::string title = ApplicationTitle();
    // A refusal ends the command before anything is asked or built; an unknown profile does so
    // without a message.
    switch (CheckMotionLaw(store, m, c, profile)) {
      case MotionLawRefusal::None:
        break;
      case MotionLawRefusal::NoCycleTime:
        ShowInfo(title, Text(2117));
        return;
      case MotionLawRefusal::NoRoomForLaws:
        ShowInfo(title, Text(2118));
        return;
      case MotionLawRefusal::AnglesTakeConstant:
        ShowInfo(title, "Для углов выбирайте \"Скорость const\"!");
        return;
      case MotionLawRefusal::TooFewPositions:
        ShowInfo(title, LangText(State().LangEnglish, ProgramMessage::MotionLawTooFewPositions));
        return;
      case MotionLawRefusal::KindNotExtendable:
        ShowInfo(title, LangText(State().LangEnglish, ProgramMessage::MotionLawKindNotExtendable));
        return;
      case MotionLawRefusal::UnknownProfile:
        return;
    }
    // Arguments beyond the count are not listed, so with none of the two in use the generator runs
    // without a question.
    const std::vector<int> used = ArgumentsToOverwrite(m, c);
    if (!used.empty()) {
      std::string list;
      // Shown as the user numbers them, from 1: with the first argument current and two in use,
      // the list is "2".
      for (int k : used) list += (list.empty() ? "" : ", ") + std::to_string(k + 1);
      if (!AskYesNo(title, LangText(State().LangEnglish, ProgramMessage::MotionLawOverwrite, {list}))) return;
    }
    BuildMotionLaw(store, m, c, profile, Log());
    // The generator may have raised the count, for instance from 1 to 3 when run on the first
    // argument.
    NARG_E->SetText(std::to_string(m.ArgCount));
    // Profiles 1 to 3 rewrite the current law as well, so the grid is loaded again before the
    // chart is drawn; a later GridToArg would otherwise store the old values over the new law.
    ArgToGrid();
    RunPanelDraw(0);
  });
}

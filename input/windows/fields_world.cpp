/*
 * Shows and edits a fixed table of element records, each a value law over the cycle plus the
 * vectors, angles and point that place it. Binding to a model reads the element file into table_,
 * or writes the file when it is missing, and creates absent series files. ShowItem puts the
 * current record into the panel and ApplyItemEdits takes it back. A save writes the whole table
 * and closes the series. The typed element count limits the items offered by ItemCount but is not
 * passed on to the file, so records past it are still written.
 */
#include "input/windows/fields_world.h"

#include <algorithm>

#include "model/model_document.h"
#include "model/model_folder.h"
#include "model/text_utils.h"
#include "platform/input_controls.h"
#include "platform/speed_button.h"
#include "platform/string_grid.h"
#include "platform/text_controls.h"
#include "shell/windows/program_state.h"
#include "texts/lang_text.h"
#include "texts/program_text.h"

namespace {

// These numbers pick the format in FormatByQuantity. Conversion is separate: callers multiply the
// value by its unit factor first.
constexpr int kLengthQuantity = 0;
constexpr int kAngleQuantity = 1;

TableOptions FieldTableOptions() {
  TableOptions o;
  o.className = "TFields_World";
  o.openFlag = &ProgramState::FieldsWorldOpen;
  o.fewKeys = FewKeys::Keep;
  o.positions = PositionRule::Whole;
  o.itemStepping = true;
  o.picture = true;
  o.writeGridOnClose = true;
  o.keepOpenWhenNotSaved = true;
  o.frameEveryDraw = true;
  o.reportPass = false;
  o.clientWidth = 820;
  o.clientHeight = 502;
  o.panelWidth = 318;
  return o;
}

Label* MakeLabel(QWidget* parent, const char* name, const std::string& caption, int x, int y, int w) {
  auto* l = new Label(parent, caption);
  l->setObjectName(name);
  l->SetBounds(x, y, w, 18);
  return l;
}

Edit* MakeEdit(QWidget* parent, const char* name, int x, int y, int w) {
  auto* e = new Edit(parent);
  e->setObjectName(name);
  e->SetBounds(x, y, w, 22);
  return e;
}

std::string Number(const ED_IZM& units, int quantity, double value) { return FormatByQuantity(units, quantity, value); }

}  // namespace

TFields_World::TFields_World(MdiFrame* frame, ProgramState& state)
    : ValueTableWindow(frame, state, FieldTableOptions()) {
  SetCaption("Обвязка");
  Label1 = MakeLabel(Panel1, "Label1", "Число элементов", 6, 8, 150);
  N_FORCE = MakeEdit(Panel1, "N_FORCE", 160, 6, 50);
  N_arg_txt = MakeLabel(Panel1, "N_arg_txt", "Элемент №1", 6, 36, 140);
  decrease_tek = new PushButton(Panel1, "<--");
  decrease_tek->setObjectName("decrease_tek");
  decrease_tek->SetBounds(220, 33, 40, 24);
  increase_tek = new PushButton(Panel1, "-->");
  increase_tek->setObjectName("increase_tek");
  increase_tek->SetBounds(266, 33, 40, 24);

  Label2 = MakeLabel(Panel1, "Label2", "Направление элемента по вектору", 6, 62, 240);
  N_v_vf = MakeEdit(Panel1, "N_v_vf", 262, 60, 44);
  Label4 = MakeLabel(Panel1, "Label4", "под углом  A=", 6, 88, 84);
  Av_vf = MakeEdit(Panel1, "Av_vf", 92, 86, 56);
  Label3 = MakeLabel(Panel1, "Label3", "", 150, 88, 42);
  Label6 = MakeLabel(Panel1, "Label6", "B=", 194, 88, 18);
  Bv_vf = MakeEdit(Panel1, "Bv_vf", 214, 86, 52);
  Label7 = MakeLabel(Panel1, "Label7", "", 268, 88, 42);
  Label5 = MakeLabel(Panel1, "Label5", "Привязка элемента к вектору /0-глобальный ноль/", 6, 114, 250);
  Label5->SetWordWrap(true);
  // MakeLabel gives the height of one line; the wrapped caption needs this taller box.
  Label5->SetBounds(6, 112, 250, 32);
  N_vect = MakeEdit(Panel1, "N_vect", 262, 116, 44);
  Label8 = MakeLabel(Panel1, "Label8", "r=", 6, 150, 18);
  dr0 = MakeEdit(Panel1, "dr0", 24, 148, 46);
  Label15 = MakeLabel(Panel1, "Label15", "", 72, 150, 36);
  Label9 = MakeLabel(Panel1, "Label9", "a=", 110, 150, 16);
  dr1 = MakeEdit(Panel1, "dr1", 126, 148, 40);
  Label12 = MakeLabel(Panel1, "Label12", "", 168, 150, 42);
  Label10 = MakeLabel(Panel1, "Label10", "b=", 212, 150, 16);
  dr2 = MakeEdit(Panel1, "dr2", 228, 148, 40);
  Label14 = MakeLabel(Panel1, "Label14", "", 270, 150, 42);

  DG_ARG->setGeometry(6, 178, 206, 250);
  Add_arg->setGeometry(218, 178, 33, 30);
  Del_arg->setGeometry(218, 212, 33, 30);
  Add_arg->SetCaption("+");
  Del_arg->SetCaption("-");
  SB_Up->setVisible(false);
  SB_Down->setVisible(false);
  PictureButton->setObjectName("Button1");
  PictureButton->SetBounds(6, 436, 306, 24);
  Button_ReView->SetCaption("Обновить");
  Save_arg->SetCaption("Сохранить");
  Esc_arg->SetCaption("Отменить");
  Button_ReView->SetBounds(6, 468, 98, 24);
  Save_arg->SetBounds(110, 468, 98, 24);
  Esc_arg->SetBounds(214, 468, 98, 24);

  decrease_tek->OnClick = [this] { decrease_tekClick(); };
  increase_tek->OnClick = [this] {
    // The typed count is applied before the step, because ItemCount takes its limit from it.
    Handle([this] { N_FORCEExit(); });
    increase_tekClick();
  };
  N_FORCE->OnExit = [this] { Handle([this] { N_FORCEExit(); }); };
  // Enter in a field of the element writes the table and shows it again.
  for (Edit* e : {N_FORCE, N_vect, N_v_vf, Av_vf, Bv_vf, dr0, dr1, dr2})
    e->OnKeyDown = [this, e](const KeyEvent& k) {
      if (k.key != kKeyReturn) return false;
      Handle([this, e] {
        if (e == N_FORCE) N_FORCEExit();
        ApplyItemEdits();
        GridToArg();
        // Showing comes after storing, so the window presents the values as they were kept, not as
        // they were typed.
        ArgToGrid();
      });
      return true;
    };
}

// The table still exists here, as members are destroyed after this body; CloseSeries needs its
// address.
TFields_World::~TFields_World() { CloseSeries(); }

// Passes the table as one block of memory, start and size, so a single call covers the series of
// all its records. Without a document there is no store to ask.
void TFields_World::CloseSeries() {
  if (Document()) SeriesCloseAllIn(Document()->Series(), table_.get(), sizeof(ElementTable));
}

// The bound is the table size, not the typed count: with a count of 10, item 150 still has a
// record, while -1 and 200 give null.
Arg* TFields_World::SeriesOf(int item) {
  if (item < 0 || item >= kElementCountMax) return nullptr;
  return &table_->Elements[item];
}

// A count of 0 still yields 1, so that item 0 can be shown.
int TFields_World::ItemCount() const { return std::max(elementCount_, 1); }

ValueScale TFields_World::Scale() const { return ScaleOf(ForceUnitFactor(BoundModel().Units), kForceQuantity); }

std::string TFields_World::ValueHeader() const { return " Значение, " + ForceUnitText(BoundModel().Units) + " "; }

std::string TFields_World::PictureName(int item) const { return "Field" + std::to_string(item + 1) + ".bmp"; }

void TFields_World::OnBind() {
  ModelDocument& doc = *Document();
  const std::string file = ElementFileName(ModelNameOf(BoundModel()));
  std::string error;
  switch (ReadElementFile(doc.Series(), file, *table_, error)) {
    case ElementFileRead::Read:
      break;
    case ElementFileRead::Missing:
      // A model without the file gets one at once from the table as it stands. A failed write is
      // reported and binding goes on.
      if (!WriteElementFile(doc.Series(), file, *table_, State().LangEnglish, error)) Host().Message(error);
      break;
    case ElementFileRead::Refused:
      // The file stays as it is; the window shows new elements.
      Host().Message(error);
      break;
  }
  // Runs for all three outcomes, before CreateMissingSeries uses the file name in each record.
  PrepareElements(*table_);
  // Every element's law has its file from the start, so that nothing typed is lost.
  Handle([this] { CreateMissingSeries(); });
  elementCount_ = kElementCountMax;
  N_FORCE->SetText(std::to_string(elementCount_));
}

// A negative number is refused with a message and the old count returns to the box. A number above
// the table is lowered without one: 250 becomes 200. Zero is accepted.
void TFields_World::N_FORCEExit() {
  const int typed = ParsePosition(N_FORCE->Text(), PositionRule::Whole, State().LangEnglish);
  if (typed < 0) {
    Host().Message(LangText(State().LangEnglish, ProgramMessage::ValueOutside,
                            {"Число элементов", std::to_string(typed), "0", std::to_string(kElementCountMax)}));
  } else {
    elementCount_ = std::min(typed, kElementCountMax);
  }
  N_FORCE->SetText(std::to_string(elementCount_));
  // Items are numbered from 0: when the count drops to 5, item 7 gives way to item 4. A count of 0
  // leads to item 0, not -1.
  if (CurrentItem() >= elementCount_) SetCurrentItem(std::max(elementCount_ - 1, 0));
}

void TFields_World::ApplyItemEdits() {
  Field_World* e = static_cast<Field_World*>(Current());
  if (!e) return;
  const ED_IZM& units = BoundModel().Units;
  const double angle = AngleUnitFactor(units), length = LengthUnitFactor(units);
  // Every field is read before any is stored.
  auto vector = [this](const Edit* edit, int kept) {
    return ReadOrKeep([this, edit] { return ParsePosition(edit->Text(), PositionRule::Whole, State().LangEnglish); },
                      kept);
  };
  // A refused entry leaves by an exception, so reading into locals keeps the record whole when a
  // later field is wrong.
  const int dir = vector(N_v_vf, e->DirVector);
  const int appl = vector(N_vect, e->ApplVector);
  const double a = ReadReal(Av_vf, angle, e->AngleA), b = ReadReal(Bv_vf, angle, e->AngleB);
  const double r = ReadReal(dr0, length, e->PointR);
  const double ra = ReadReal(dr1, angle, e->PointA), rb = ReadReal(dr2, angle, e->PointB);
  e->DirVector = dir;
  e->ApplVector = appl;
  e->AngleA = a;
  e->AngleB = b;
  e->PointR = r;
  e->PointA = ra;
  e->PointB = rb;
}

// Captions and unit labels are set even without a current record; only the values need one. Item 0
// is shown as element 1 and its picture is Field1.bmp.
void TFields_World::ShowItem() {
  const int k = CurrentItem();
  N_arg_txt->SetCaption("Элемент №" + std::to_string(k + 1));
  PictureButton->SetCaption("Сохранить в файл " + PictureName(k));
  const ED_IZM& units = BoundModel().Units;
  const std::string angleUnit = " " + AngleUnitText(units) + " ";
  for (Label* l : {Label3, Label7, Label12, Label14}) l->SetCaption(angleUnit);
  Label15->SetCaption(" " + LengthUnitText(units) + " ");
  const Field_World* e = static_cast<Field_World*>(Current());
  if (!e) return;
  // The factors turn stored values into shown ones: with a length factor of 1000, a stored 0.05
  // appears as 50. ApplyItemEdits must read with the same factors.
  const double angle = AngleUnitFactor(units), length = LengthUnitFactor(units);
  const double a = e->AngleA, b = e->AngleB, r = e->PointR, ra = e->PointA, rb = e->PointB;
  N_v_vf->SetText(std::to_string(e->DirVector));
  N_vect->SetText(std::to_string(e->ApplVector));
  Av_vf->SetText(Number(units, kAngleQuantity, a * angle));
  Bv_vf->SetText(Number(units, kAngleQuantity, b * angle));
  dr0->SetText(Number(units, kLengthQuantity, r * length));
  dr1->SetText(Number(units, kAngleQuantity, ra * angle));
  dr2->SetText(Number(units, kAngleQuantity, rb * angle));
}

void TFields_World::ApplyEdits(bool saving) {
  ValueTableWindow::ApplyEdits(saving);
  if (!saving) return;
  ModelDocument& doc = *Document();
  SeriesStore& store = doc.Series();
  std::string error;
  PrepareElements(*table_);
  // A failed write is reported and marked by SaveNotDone, but the steps below still run, so
  // missing series are created and all are closed either way.
  if (!WriteElementFile(store, ElementFileName(ModelNameOf(BoundModel())), *table_, State().LangEnglish, error)) {
    Host().Message(error);
    SaveNotDone();
  }
  CreateMissingSeries();
  for (Field_World& e : table_->Elements) ArgRecOpen(store, e, SeriesClose);
}

// Skips a record whose file exists, so existing laws are untouched and the method can be called at
// binding and again at each save.
void TFields_World::CreateMissingSeries() {
  // Blank records for the positions of the cycle, key positions at both ends.
  SeriesStore& store = Document()->Series();
  // A cycle without positions still gives a length of 1 for the blank records.
  const int n = std::max(Positions(), 1);
  for (Field_World& e : table_->Elements) {
    const std::string name = SeriesPathFromField(e.FileName, sizeof e.FileName);
    if (store.FileExists(name)) continue;
    // The record may be open from earlier use, so it is closed before the create.
    ArgRecOpen(store, e, SeriesClose);
    // The blank write runs only if the create succeeded. A failure of either is logged with the
    // file's path, the record is closed, and the loop goes on to the next element.
    const bool made = ArgRecOpen(store, e, SeriesCreate) && ArgRecWrite(store, e, SeriesOpBlank, 0, n);
    if (!made) Log().Failed(store.PathOf(name).string());
    ArgRecOpen(store, e, SeriesClose);
  }
}

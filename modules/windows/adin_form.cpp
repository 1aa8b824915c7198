/*
 * Builds the dynamics-analysis window and connects its controls to a compressor diagram set. The
 * constructor creates and places the controls before it attaches the handlers; BindModel then
 * supplies the document and host and resets the set. Leaving Edit5 to Edit8 changes the diagram at
 * Current through the shared compressor functions, while Edit1 sets the number of diagrams and the
 * arrows move Current. The file, print and transfer buttons pass the whole set to the shared
 * commands and do nothing without a document.
 */
#include "modules/windows/adin_form.h"

#include <algorithm>

#include <QRegularExpression>

#include "model/clamp_count.h"
#include "model/document_host.h"
#include "model/model_document.h"
#include "model/units.h"
#include "modules/windows/module_form_support.h"
#include "modules/windows/module_schemes.h"
#include "platform/image_box.h"
#include "platform/input_controls.h"
#include "platform/speed_button.h"
#include "platform/text_controls.h"
#include "shell/windows/program_state.h"

using modwin::AlignEdits;
using modwin::IntOf;
using modwin::IntText;
using modwin::LabelledEdit;
using modwin::MakeNavigator;
using modwin::MakeNote;
using modwin::MakeTopBar;
using modwin::PlaceBottom;
using modwin::PlaceDiagramNavigator;
using modwin::PlaceLabel;
using modwin::PlacePicture;
using modwin::PlaceTopBar;
using modwin::ReadQuietly;
using modwin::RunCommand;
using modwin::WidthOfButtons;

namespace {

constexpr int kDamperEditLeft = 520;
constexpr int kDamperRow = 28;
constexpr int kDamperSchemeWidth = 380;
constexpr int kDamperSchemeHeight = 324;
constexpr const char* kDamperNote =
    "Внимание!!! Перед выполнением переброски данных, необходимо построить кинематическую модель";

// The names given by the callers have the form "Label4h": the constructor finds the headings again
// by that pattern when it works out the window width.
Label* Heading(QWidget* parent, const char* name, const char* text, int x, int y) {
  auto* l = Named(new Label(parent, text), name);
  l->SetFont(false, 12, true);
  PlaceLabel(l, x, y);
  return l;
}

}  // namespace

TADIN_form::TADIN_form(MdiFrame* frame, ProgramState& state) : MdiChildForm(frame, "Анализ динамики"), state_(state) {
  setObjectName(QStringLiteral("TADIN_form"));
  // The flag in the shared program state follows the life of the window: set here, cleared in
  // OnClose and also in Esc_argClick.
  state_.ADINFormOpen = 1;
  SetBorderIcons(false, true, false);
  SetClosedOnlyByItself(true);
  OnClose = [this] { state_.ADINFormOpen = 0; };

  MakeTopBar(this, "Открыть файл", "Label2", Button1, Label2, Save_arg);

  // Receives the label of each row in turn; no row's label is needed afterwards, so every call
  // overwrites it.
  Label* l = nullptr;
  // y is a running position that each row advances as it is created, so inserting a row shifts all
  // the later ones. Edit2 stands at 48, Edit3 at 48 + 28 = 76, the first heading at 76 + 32 = 108
  // and Edit4 at 108 + 24 = 132.
  int y = 48;
  Edit2 = LabelledEdit(this, "Edit2", l, "Масса ротора, кг", 8, kDamperEditLeft, y, 100);
  Edit3 = LabelledEdit(this, "Edit3", l, "Коэффициент жесткости радиального подшипника ", 8, kDamperEditLeft,
                       y += kDamperRow, 100);
  Heading(this, "Label4h", "Суммарная жёсткость и диссипация демпфера с упругим элементом", 8, y += kDamperRow + 4);
  Edit4 = LabelledEdit(this, "Edit4", l, "Коэффициент жесткости ", 24, kDamperEditLeft, y += 24, 100);
  Edit5 = LabelledEdit(this, "Edit5", l, "Коэффициент демпфирования ", 24, kDamperEditLeft, y += kDamperRow, 100);
  Edit6 = LabelledEdit(this, "Edit6", l, "Масса корпуса, кг", 8, kDamperEditLeft, y += kDamperRow + 4, 100);
  Heading(this, "Label7h", "Упругая подвеска корпуса двигателя, в виде элемента Гука", 8, y += kDamperRow + 4);
  Edit7 = LabelledEdit(this, "Edit7", l, "Коэффициент жесткости ", 24, kDamperEditLeft, y += 24, 100);
  Heading(this, "Label8h", "Для трехмассовой  модели (б)", 8, y += kDamperRow + 4);
  Edit8 = LabelledEdit(this, "Edit8", l, "Масса подвижных элементов демпфера, кг", 24, kDamperEditLeft, y += 24, 100);
  Heading(this, "Label9h", "Зазоры, мм ", 8, y += kDamperRow + 4);
  Edit9 = LabelledEdit(this, "Edit9", l, "Зазор, между втулкой-вибратором и втулкой статора", 24, kDamperEditLeft,
                       y += 24, 100);
  Edit10 = LabelledEdit(this, "Edit10", l, "Зазоры в лабиринтных уплотнениях опор роторов", 24, kDamperEditLeft,
                        y += kDamperRow, 100);
  Edit11 = LabelledEdit(this, "Edit11", l, "Зазоры станины корпуса", 24, kDamperEditLeft, y += kDamperRow, 100);

  MakeNavigator(this, "i_compr_txt", Edit1, decrease_tek, i_compr_txt, increase_tek);
  // Only the height matters here: PlaceDiagramNavigator later reads Edit1->y() to place the whole
  // navigator row under the last field.
  Edit1->move(Edit1->x(), y += 40);
  for (Edit* e : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Edit10, Edit11}) e->SetText("1");

  Label* warning = MakeNote(this, "Label22", kDamperNote);
  btnPrinterSetup = Named(new SpeedButton(this, "Распечатать"), "btnPrinterSetup");
  btnPrinterSetup->SetHint("Печать");
  COMP_VELT = Named(new PushButton(this, "Выполнить расчёт с использованием модели ВЕЛТ-а"), "COMP_VELT");
  Esc_arg = Named(new PushButton(this, "Закрыть"), "Esc_arg");

  // The edits must be aligned before the symbols are placed, because each symbol takes its
  // position from the edge of its edit. From here on width holds the rightmost edge reached so
  // far.
  int width = AlignEdits({Edit2, Edit3, Edit4, Edit5, Edit6, Edit7, Edit8, Edit9, Edit10, Edit11}, 300);
  // Beside each row the symbol of its quantity in the scheme.
  const struct {
    // A reference to the member pointer itself, so that the loop below can store the new ImageBox
    // in Symbol2 to Symbol11.
    ImageBox*& box;
    Edit* edit;
    const char* name;
    const char* symbol;
    const char* subscript;
  } symbols[] = {{Symbol2, Edit2, "Symbol2", "m", "р"},    {Symbol3, Edit3, "Symbol3", "c", "п"},
                 {Symbol4, Edit4, "Symbol4", "c", "д"},    {Symbol5, Edit5, "Symbol5", "b", "д"},
                 {Symbol6, Edit6, "Symbol6", "m", "к"},    {Symbol7, Edit7, "Symbol7", "c", "к"},
                 {Symbol8, Edit8, "Symbol8", "m", "д"},    {Symbol9, Edit9, "Symbol9", "δ", ""},
                 {Symbol10, Edit10, "Symbol10", "δ", "у"}, {Symbol11, Edit11, "Symbol11", "δ", "к"}};
  for (const auto& s : symbols) {
    s.box = Named(new ImageBox(this), s.name);
    // The drawing callback captures these strings by value, since the loop variables are gone by
    // the time the box is painted later.
    const std::string symbol = s.symbol, subscript = s.subscript;
    width = std::max(width, PlacePicture(s.box, s.edit->x() + s.edit->width() + 6, s.edit->y(), 40, s.edit->height(),
                                         [symbol, subscript](Canvas& c, const CanvasRect& r) {
                                           DrawSchemeSymbol(c, r, symbol, subscript);
                                         }));
  }
  // Headings can reach further right than the rows, so they widen the column as well. The pattern
  // accepts exactly one digit: "Label9h" matches, but a heading named "Label10h" would be passed
  // over and could run under the scheme.
  for (const Label* h : findChildren<Label*>(QRegularExpression(QStringLiteral("^Label\\dh$"))))
    width = std::max(width, h->x() + h->width());
  Scheme = Named(new ImageBox(this), "Scheme");
  // The scheme goes to the right of everything measured so far, so this step has to follow the
  // symbols and headings.
  width = PlacePicture(Scheme, width + 16, Edit2->y(), kDamperSchemeWidth, kDamperSchemeHeight, DrawRotorDamperScheme);
  width = std::max(width, PlaceDiagramNavigator(Edit1, decrease_tek, i_compr_txt, increase_tek, Edit1->y())) + 8;
  width = std::max(width, WidthOfButtons({btnPrinterSetup, COMP_VELT, Esc_arg}) + 40);
  width = PlaceTopBar(Button1, Label2, Save_arg, width);
  // The bottom row starts below whichever reaches lower, the navigator or the scheme. With Edit1
  // at 456 and the scheme's top at 48 that is max(494, 384) = 494.
  SetClientSize(width, PlaceBottom(warning, {btnPrinterSetup, COMP_VELT}, Esc_arg,
                                   std::max(Edit1->y() + 38, Scheme->y() + kDamperSchemeHeight + 12), width));

  Edit1->OnExit = [this] { Edit1Exit(); };
  Edit5->OnExit = [this] { Edit5Exit(); };
  Edit6->OnExit = [this] { Edit6Exit(); };
  Edit7->OnExit = [this] { Edit7Exit(); };
  Edit8->OnExit = [this] { Edit8Exit(); };
  decrease_tek->OnClick = [this] { decrease_tekClick(); };
  increase_tek->OnClick = [this] { increase_tekClick(); };
  Button1->OnClick = [this] { Button1Click(); };
  Save_arg->OnClick = [this] { Save_argClick(); };
  btnPrinterSetup->OnClick = [this] { btnPrinterSetupClick(); };
  COMP_VELT->OnClick = [this] { COMP_VELTClick(); };
  Esc_arg->OnClick = [this] { Esc_argClick(); };
}

// The panel is not filled from the diagrams: only the index follows them.
void TADIN_form::BindModel(const OpenRequest& request) {
  document_ = request.document;
  // A host given in the request takes precedence over the document's own; with neither, host_
  // stays null.
  host_ = request.host ? request.host : (document_ ? &document_->Host() : nullptr);
  Current = 0;
  SetCompressorBindDefaults(Set);
}

// Current counts from 0 and the caption from 1, so Current = 0 is shown as diagram 1.
void TADIN_form::ShowIndex() { i_compr_txt->SetCaption(CFormat("%4d-я диаграмма", Current + 1)); }

// Common path of the four edit handlers: apply is one of the Compressor...Exit functions, and it
// works directly on the diagram at Current. Without a document there are no units to convert with,
// so nothing happens.
void TADIN_form::Exit(void (*apply)(COMPR&, const ED_IZM&, const CompressorEdits&)) {
  if (!document_) return;
  // The layout's edits 5 to 8 stand for the bore, the ratio, the pressure and the force.
  RunCommand(host_, [&] {
    // The braces fill CompressorEdits by position: diameter, ratio, pressure, force, language.
    // Four of the members have the same type, so a changed order would still compile and mix up
    // the quantities.
    apply(Set.Diagrams[Current], document_->Model.Units, {Edit5, Edit6, Edit7, Edit8, state_.LangEnglish});
  });
}

void TADIN_form::Edit5Exit() { Exit(CompressorDiameterExit); }
void TADIN_form::Edit6Exit() { Exit(CompressorRatioExit); }
void TADIN_form::Edit7Exit() { Exit(CompressorPressureExit); }
void TADIN_form::Edit8Exit() { Exit(CompressorForceExit); }

// Takes the new count and pulls Current back into it. A text without a number leaves the lambda at
// IntOf, before the set is touched.
void TADIN_form::Edit1Exit() {
  ReadQuietly([this] {
    const int typed = IntOf(Edit1, state_.LangEnglish);
    Set.Count = ClampCount(typed, kChamberCapacity);
    if (typed > kChamberCapacity) Edit1->SetText(IntText(kChamberCapacity));
    // The inner max keeps the upper bound at 0 when the count is 0, because std::clamp requires a
    // lower bound no greater than the upper. With Current = 4 and a count of 2, Current becomes 1
    // and the caption names diagram 2.
    Current = std::clamp(Current, 0, std::max(0, Set.Count - 1));
    ShowIndex();
  });
}

void TADIN_form::decrease_tekClick() {
  if (Current <= 0) return;
  --Current;
  ShowIndex();
}

void TADIN_form::increase_tekClick() {
  // With a count of 3 the index stops at 2. With a count of 0 the limit is -1, so Current stays at
  // 0.
  if (Current >= Set.Count - 1) return;
  ++Current;
  ShowIndex();
}

void TADIN_form::Button1Click() {
  if (!document_) return;
  if (!OpenCompressorFile(*document_, host_, Set, File, Label2)) return;
  // Reached only when a file was chosen. The old index may lie beyond the count of the set just
  // read, so browsing starts again at the first diagram.
  Current = 0;
  ShowIndex();
}

void TADIN_form::Save_argClick() {
  if (document_) SaveCompressorFile(*document_, host_, Set, File, Label2);
}

void TADIN_form::btnPrinterSetupClick() {
  if (document_) PrintCompressorSet(*document_, host_, Set, File);
}

void TADIN_form::COMP_VELTClick() {
  if (document_) TransferCompressorForces(*document_, host_, Set, Label2);
}

void TADIN_form::Esc_argClick() {
  state_.ADINFormOpen = 0;
  CloseSelf();
}

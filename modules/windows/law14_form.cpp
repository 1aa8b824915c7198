/*
 * Edits a single motion law in a fixed-size window and loads, saves, prints or applies it to the
 * bound model. Law is the working store: L14ToPanel shows it in the document's units and
 * PanelToL14 converts it back, so the two must use the same factors in opposite directions.
 * Saving, printing and applying first call PanelToL14 through RunCommand and stop if a field
 * cannot be converted. Layout runs once in the constructor and again whenever the panel is filled,
 * because the unit names change the label widths.
 */
#include "modules/windows/law14_form.h"

#include <algorithm>

#include <QString>

#include "model/document_host.h"
#include "model/model_document.h"
#include "model/units.h"
#include "modules/windows/module_form_support.h"
#include "platform/input_controls.h"
#include "platform/speed_button.h"
#include "platform/text_controls.h"
#include "platform/text_fit.h"
#include "shell/windows/program_state.h"

using modwin::AlignEdits;
using modwin::ChooseModuleFile;
using modwin::FitButton;
using modwin::IntOf;
using modwin::IntText;
using modwin::LabelledEdit;
using modwin::MakeNote;
using modwin::MakeTopBar;
using modwin::ModuleFileAccess;
using modwin::OpenOrCreateModuleFile;
using modwin::PlaceBottom;
using modwin::PlaceLabel;
using modwin::PlaceTopBar;
using modwin::RealOf;
using modwin::RealText;
using modwin::RunCommand;
using modwin::SaveModuleFile;
using modwin::ShowModuleOutcome;

namespace {

constexpr const char* kLaw14Filter = "Закон движения - задание №14 (*.l14)|*.l14|Все файлы (*.*)|*.*";
// Only a starting column; AlignEdits in Layout moves the edits to fit the longest label.
constexpr int kLaw14EditLeft = 330;

// Both functions hold a reference to law, so it must outlive the returned object. The form passes
// its own member Law, which does.
ModuleFileAccess Law14FileAccess(Law_14& law) {
  return {[&law](const SeriesStore& store, const std::string& name, std::string& error) {
            return ReadLaw14File(store, name, law, error);
          },
          [&law](SeriesStore& store, const std::string& name) { return WriteLaw14File(store, name, law); }};
}

}  // namespace

TLaw14_form::TLaw14_form(QWidget* owner, ProgramState& state)
    : ToolWindow(owner, "Закон движения - задание №14"), state_(state) {
  setObjectName(QStringLiteral("TLaw14_form"));
  // The open flag is cleared both by OnClose and by Esc_argClick.
  state_.Law14FormOpen = 1;
  SetBorderIcons(false, true);
  SetCloseOnEscape(false);
  OnClose = [this] { state_.Law14FormOpen = 0; };

  MakeTopBar(this, "Открыть файл", "Label0", Button1, Label0, Save_arg);
  Label0->SetUnderline(true);

  GroupBox1 = Named(new GroupBox(this), "GroupBox1");
  // The formula as static text: the fraction (t-a)/to drawn over three lines.
  auto* over = Named(new Label(GroupBox1, "(t-a)"), "Label7");
  // The run of dashes is the fraction bar. The labels for the numerator and denominator are placed
  // over and under it below.
  auto* formula = Named(new Label(GroupBox1, "S=0,5•So•(1-cos(3,14•--------))"), "Label8");
  auto* under = Named(new Label(GroupBox1, "to"), "Label9");
  // The font comes before any placing, since PlaceLabel and the measurement below depend on the
  // width of the text.
  for (Label* l : {over, formula, under}) l->SetFont(true, 15, true);
  PlaceLabel(formula, 16, 32, 20);
  // Measures the formula up to the first dash to find where the bar begins. This text must stay
  // identical to the start of the formula label, or the numerator and denominator would slide off
  // the bar.
  const int dashes = formula->x() + WidthForText(formula, QStringLiteral("S=0,5•So•(1-cos(3,14•"));
  PlaceLabel(over, dashes + 4, 12, 20);
  PlaceLabel(under, dashes + 14, 52, 20);

  int y = 84;
  // Label3 to Label6 are kept as members because L14ToPanel rewrites their captions with the unit
  // names. The rows run from 84 in steps of 26, which puts Edit6 at 214.
  Edit1 = LabelledEdit(GroupBox1, "Edit1", Label1, "Число расчетных положений:", 16, kLaw14EditLeft, y, 100);
  Edit2 = LabelledEdit(GroupBox1, "Edit2", Label2, "Номер ведущего звена(поршня)", 16, kLaw14EditLeft, y += 26, 100);
  Edit3 = LabelledEdit(GroupBox1, "Edit3", Label3, " Ход поршня (So), м ", 16, kLaw14EditLeft, y += 26, 100);
  Edit4 = LabelledEdit(GroupBox1, "Edit4", Label4, " Начальная длина, м ", 16, kLaw14EditLeft, y += 26, 100);
  Edit5 = LabelledEdit(GroupBox1, "Edit5", Label5, " Время работы (to), с ", 16, kLaw14EditLeft, y += 26, 100);
  Edit6 = LabelledEdit(GroupBox1, "Edit6", Label6, " Смещение     (а) , с ", 16, kLaw14EditLeft, y += 26, 100);
  // These values stand only until L14ToPanel runs with a document and replaces them from Law.
  for (Edit* e : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6}) e->SetText("1");

  btnPrinterSetup = Named(new SpeedButton(this, "Распечатать"), "btnPrinterSetup");
  btnPrinterSetup->SetHint("Печать");
  L14_VELT = Named(new PushButton(this, "Выполнить переброску данных в модель ВЕЛТ-а"), "L14_VELT");
  Esc_arg = Named(new PushButton(this, "Закрыть"), "Esc_arg");
  Label10 = MakeNote(this, "Label10",
                     "Внимание!!! Перед выполнением переброски данных, необходимо построить кинематическую модель");
  Layout();

  Button1->OnClick = [this] { Button1Click(); };
  Save_arg->OnClick = [this] { Save_argClick(); };
  btnPrinterSetup->OnClick = [this] { btnPrinterSetupClick(); };
  L14_VELT->OnClick = [this] { L14_VELTClick(); };
  Esc_arg->OnClick = [this] { Esc_argClick(); };
}

// May be called repeatedly: it computes sizes afresh from the current captions and changes no row
// of the group box.
void TLaw14_form::Layout() {
  int inner = AlignEdits({Edit1, Edit2, Edit3, Edit4, Edit5, Edit6}, 200) + 16;
  // Includes the three formula labels, which AlignEdits does not know about, so the box is never
  // narrower than the formula.
  for (const Label* l : GroupBox1->findChildren<Label*>()) inner = std::max(inner, l->x() + l->width() + 16);
  int width = std::max(inner + 16, 420);
  // The buttons of the bottom row in one line: the window is as wide as they need.
  int buttons = 8;
  // This pass only measures: the buttons are put at y 0 to add up their widths, and PlaceBottom
  // gives them their final places. The minimum of 100 for Esc_arg repeats the one PlaceBottom
  // applies to its right button.
  for (QWidget* b :
       {static_cast<QWidget*>(btnPrinterSetup), static_cast<QWidget*>(L14_VELT), static_cast<QWidget*>(Esc_arg)})
    buttons = FitButton(b, buttons, 0, 28, b == Esc_arg ? 100 : 0) + 8;
  width = std::max(width, buttons + 16);
  width = PlaceTopBar(Button1, Label0, Save_arg, width);
  // With Edit6 at 214 and 22 high, the box is 214 + 22 + 14 = 250 high. It ends at 292, so the
  // button row starts at 300 and the note at 336.
  GroupBox1->SetBounds(8, 42, width - 16, Edit6->y() + Edit6->height() + 14);
  const int bottom = GroupBox1->y() + GroupBox1->height() + 8;
  // The warning under the buttons.
  const int buttonsBottom = PlaceBottom(nullptr, {btnPrinterSetup, L14_VELT}, Esc_arg, bottom, width);
  // The note wraps, so its height can be asked for only once the final width is known.
  Label10->SetBounds(8, buttonsBottom, width - 16, Label10->heightForWidth(width - 16));
  setFixedSize(width, Label10->y() + Label10->height() + 8);
}

// Takes the host from the request, or else from the document; both pointers may end up null, and
// the methods below check for that.
void TLaw14_form::BindModel(const OpenRequest& request) {
  document_ = request.document;
  host_ = request.host ? request.host : (document_ ? &document_->Host() : nullptr);
  L14ToPanel();
}

void TLaw14_form::L14ToPanel() {
  if (!document_) return;
  const ED_IZM& units = document_->Model.Units;
  // Law holds unscaled values, and the factors turn them into the units of the document. With a
  // length factor of 1000, a Stroke of 0.25 is shown as 250, and PanelToL14 divides it back to
  // 0.25.
  const double lf = LengthUnitFactor(units), tf = TimeUnitFactor(units);
  Edit1->SetText(IntText(Law.PositionCount));
  Edit2->SetText(IntText(Law.LeadingVector));
  Label3->SetCaption(CFormat(" Ход поршня (So), %-s ", LengthUnitText(units)));
  Label4->SetCaption(CFormat(" Начальная длина, %-s ", LengthUnitText(units)));
  Label5->SetCaption(CFormat(" Время работы (to), %-s ", TimeUnitText(units)));
  Label6->SetCaption(CFormat(" Смещение     (а) , %-s ", TimeUnitText(units)));
  // The labels have to be resized to their new captions before Layout, which takes their widths
  // into account for the group box.
  for (Label* l : {Label3, Label4, Label5, Label6}) PlaceLabel(l, l->x(), l->y());
  Layout();
  Edit3->SetText(RealText(Law.Stroke * lf));
  Edit4->SetText(RealText(Law.InitialLength * lf));
  Edit5->SetText(RealText(Law.WorkingTime * tf));
  Edit6->SetText(RealText(Law.Offset * tf));
}

void TLaw14_form::PanelToL14() {
  if (!document_) return;
  const ED_IZM& units = document_->Model.Units;
  const double lf = LengthUnitFactor(units), tf = TimeUnitFactor(units);
  // The fields are converted into a copy, so an exception halfway through leaves Law as it was.
  Law_14 law = Law;
  law.PositionCount = IntOf(Edit1, state_.LangEnglish);
  law.LeadingVector = IntOf(Edit2, state_.LangEnglish);
  law.Stroke = RealOf(Edit3, state_.LangEnglish) / lf;
  law.InitialLength = RealOf(Edit4, state_.LangEnglish) / lf;
  law.WorkingTime = RealOf(Edit5, state_.LangEnglish) / tf;
  law.Offset = RealOf(Edit6, state_.LangEnglish) / tf;
  Law = law;
}

void TLaw14_form::Button1Click() {
  if (!document_) return;
  const std::optional<std::string> chosen = ChooseModuleFile(kLaw14Filter, *document_);
  if (!chosen) return;
  state_.Law14BaseName = ChosenFileBaseName(*chosen, 255);
  const std::string name = Law14FileName(state_.Law14BaseName);
  // Reads into Law, or writes Law out as a new file if none is found and the user agrees.
  OpenOrCreateModuleFile(document_->Series(), name, name, host_, Law14FileAccess(Law));
  Label0->SetCaption("Открыт файл: " + name);
  // Refills the edits, whose old text would otherwise be stored back into Law by the next command.
  L14ToPanel();
}

void TLaw14_form::Save_argClick() {
  if (!document_) return;
  if (!RunCommand(host_, [this] { PanelToL14(); })) return;
  const std::string& base = state_.Law14BaseName;
  // The status line is given the bare base name, while the file itself is written under the name
  // from Law14FileName.
  if (SaveModuleFile(document_->Series(), Law14FileName(base), base, host_, Law14FileAccess(Law)))
    Label0->SetCaption(CFormat("Записан файл: %s.l14", base));
}

void TLaw14_form::btnPrinterSetupClick() {
  if (!document_) return;
  if (!RunCommand(host_, [this] { PanelToL14(); })) return;
  // The units are passed along because Law itself carries only unscaled values.
  const ModuleOutcome written = WriteLaw14Printout(document_->PathOf(kLaw14PrintoutName), Law, document_->Model.Units);
  // Success is silent here and Label0 stays unchanged; a failure is reported through the host if
  // there is one.
  if (!written.ok() && host_) host_->Message(written.message);
}

void TLaw14_form::L14_VELTClick() {
  if (!document_) return;
  // The transfer must not start from a half-read panel, so an unreadable field ends the command
  // before the model is touched.
  if (!RunCommand(host_, [this] { PanelToL14(); })) return;
  const ModuleOutcome outcome = ApplyLaw14(*document_, Law);
  // Marks the document as edited according to the outcome, before the message is shown.
  modwin::NoteTransfer(*document_, outcome);
  ShowModuleOutcome(outcome, Label0, " Произведена переброска данных в ВЕЛТ ", host_);
}

void TLaw14_form::Esc_argClick() {
  state_.Law14FormOpen = 0;
  close();
}

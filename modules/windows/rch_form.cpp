/*
 * Checks three typed vector numbers, then runs the crank-slider reactions on the bound model and
 * shows the outcome in the window. A click passes through PanelToDvs, called under RunCommand, to
 * RunCrankSliderReactions, which is given the document and a solve context but not the numbers.
 * The window stays open afterwards, so the run can be repeated.
 */
#include "modules/windows/rch_form.h"

#include <algorithm>

#include "engine/solve_context.h"
#include "model/document_host.h"
#include "model/model_document.h"
#include "modules/calc/chamber_force.h"
#include "modules/windows/module_form_support.h"
#include "platform/input_controls.h"
#include "platform/text_controls.h"
#include "shell/windows/program_state.h"

using modwin::AlignEdits;
using modwin::IntOf;
using modwin::LabelledEdit;
using modwin::MakeNote;
using modwin::PlaceBottom;
using modwin::RunCommand;
using modwin::ShowModuleOutcome;
using modwin::WidthOfButtons;

TRch_form::TRch_form(MdiFrame* frame, ProgramState& state)
    : MdiChildForm(frame, "Расчет рекций кривошипно-шатунного механизма"), state_(state) {
  setObjectName(QStringLiteral("TRch_form"));
  state_.RchFormOpen = 1;
  SetBorderIcons(false, true, false);
  SetClosedOnlyByItself(true);
  OnClose = [this] { state_.RchFormOpen = 0; };
  Label* l = nullptr;
  Edit3 = LabelledEdit(this, "Edit3", l, "Номер вектора - кривошипа", 8, 300, 12, 80);
  Edit4 = LabelledEdit(this, "Edit4", l, "Номер вектора - шатуна", 8, 300, 40, 80);
  Edit2 = LabelledEdit(this, "Edit2", l, "Номер вектора - поршня", 8, 300, 68, 80);
  Edit3->SetText("1");
  Edit4->SetText("2");
  Edit2->SetText("3");
  Label1 = Named(new Label(this, "__"), "Label1");
  Label1->SetFont(false, 12, true);
  Label* note =
      MakeNote(this, "Label22", "Внимание!!! Перед выполнением расчетах, необходимо построить кинематическую модель");
  DVS_VELT = Named(new PushButton(this, "Выполнить расчет реакций в модели ВЕЛТ-а"), "DVS_VELT");
  Esc_arg = Named(new PushButton(this, "Закрыть"), "Esc_arg");
  // The width must be settled first: PlaceBottom wraps the note over it, and the client height
  // follows from that. AlignEdits replaces the provisional x of 300 and finds each label through
  // its edit, so reusing l above loses nothing.
  const int width =
      std::max({AlignEdits({Edit3, Edit4, Edit2}, 200) + 8, 520, WidthOfButtons({DVS_VELT, Esc_arg}) + 40});
  Label1->SetBounds(8, 100, width - 16, 20);
  SetClientSize(width, PlaceBottom(note, {DVS_VELT}, Esc_arg, 126, width));
  DVS_VELT->OnClick = [this] { DVS_VELTClick(); };
  Esc_arg->OnClick = [this] { Esc_argClick(); };
}

void TRch_form::BindModel(const OpenRequest& request) {
  document_ = request.document;
  host_ = request.host ? request.host : (document_ ? &document_->Host() : nullptr);
}

// The values are dropped; what counts is the exception, which ends the reading at the first bad
// text.
void TRch_form::PanelToDvs() {
  (void)IntOf(Edit3, state_.LangEnglish);
  (void)IntOf(Edit4, state_.LangEnglish);
  (void)IntOf(Edit2, state_.LangEnglish);
}

void TRch_form::DVS_VELTClick() {
  if (!document_) return;
  // RunCommand turns a conversion error into a message and false, so no calculation starts on a
  // bad entry.
  if (!RunCommand(host_, [this] { PanelToDvs(); })) return;
  SolveContext ctx(*document_);
  const ModuleOutcome outcome = RunCrankSliderReactions(*document_, ctx);
  ShowModuleOutcome(outcome, Label1, " Произведена переброска данных в ВЕЛТ ", host_, &ctx.Problems);
}

void TRch_form::Esc_argClick() {
  state_.RchFormOpen = 0;
  CloseSelf();
}

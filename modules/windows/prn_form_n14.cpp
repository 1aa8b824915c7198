/*
 * Lets the user title and run the toothed-connection calculation on the bound model, and closes
 * once the run succeeds. The constructor builds the controls and wires their handlers, but a run
 * needs BindModel first, since the document is null until then. Leaving the title field copies its
 * text into the model, while the run reads the field directly and so does not depend on that copy.
 * The open flag in the shared program state is raised at construction and lowered on each closing
 * path.
 */
#include "modules/windows/prn_form_n14.h"

#include <algorithm>

#include "engine/solve_context.h"
#include "model/cp1251.h"
#include "model/document_host.h"
#include "model/model_document.h"
#include "modules/calc/gear_connection.h"
#include "modules/windows/module_form_support.h"
#include "platform/input_controls.h"
#include "platform/text_controls.h"
#include "shell/windows/program_state.h"

using modwin::PlaceLabel;
using modwin::ShowModuleOutcome;

TPrn_form_N14::TPrn_form_N14(MdiFrame* frame, ProgramState& state)
    : MdiChildForm(frame, "Расчет зубчатого соединения"), state_(state) {
  setObjectName(QStringLiteral("TPrn_form_N14"));
  state_.PrnFormN14Open = 1;
  SetBorderIcons(false, false, false);
  SetClosedOnlyByItself(true);
  OnClose = [this] { state_.PrnFormN14Open = 0; };
  GroupBox1 = Named(new GroupBox(this), "GroupBox1");
  // The designed client area is 489 x 143; the lines of the group are as high as the
  // platform's font needs, and the window grows with them.
  constexpr int kLine = 20;
  // Four rows of 20 plus 46 for the title row and margins make the group 126 high; from y = 2 that
  // puts the buttons at 134.
  GroupBox1->SetBounds(6, 2, 477, 40 + 4 * kLine + 6);
  const char* lines[] = {"Вывод данных по геометрии в файл zub.csv", "Вывод данных по геометрии в файл zub_o.csv",
                         "Вывод данных по геометрии в файл DifDown.csv", "Вывод данных по геометрии в файл DifUp.csv"};
  auto* title = Named(new Label(GroupBox1, "Заголовок для выводимых данных"), "Label1");
  PlaceLabel(title, 8, 14);
  Edit2 = Named(new Edit(GroupBox1), "Edit2");
  // The edit takes the room the title's caption leaves, but is never narrower than 120.
  const int editLeft = title->x() + title->width() + 6;
  Edit2->SetBounds(editLeft, 12, std::max(120, 477 - 8 - editLeft), 22);
  int y = 38;
  int n = 2;
  for (const char* line : lines) {
    auto* l = new Label(GroupBox1, line);
    l->setObjectName(QStringLiteral("Label%1").arg(n++));
    PlaceLabel(l, 8, y, kLine);
    y += kLine;
  }
  Save_arg = Named(new PushButton(this, "Выполнить"), "Save_arg");
  const int buttons = GroupBox1->y() + GroupBox1->height() + 6;
  Save_arg->SetBounds(278, buttons, 100, 26);
  Esc_arg = Named(new PushButton(this, "Отменить"), "Esc_arg");
  Esc_arg->SetBounds(383, buttons, 100, 26);
  // With the buttons at 134 this gives 134 + 26 + 6 = 166, so the designed 143 is only a lower
  // bound.
  SetClientSize(489, std::max(143, buttons + 26 + 6));
  Edit2->OnExit = [this] { Edit2Exit(); };
  Save_arg->OnClick = [this] { Save_argClick(); };
  Esc_arg->OnClick = [this] { Esc_argClick(); };
}

void TPrn_form_N14::BindModel(const OpenRequest& request) {
  document_ = request.document;
  host_ = request.host ? request.host : (document_ ? &document_->Host() : nullptr);
  Edit2->SetText("Расчет соединения");
}

// The title goes into the model's report title, cut to the field.
void TPrn_form_N14::Edit2Exit() {
  if (document_) SetFixedText(document_->Model.PrintOptions.Title, Edit2->Text());
}

void TPrn_form_N14::Save_argClick() {
  if (!document_) return;
  MODEL& model = document_->Model;
  model.PrintOptions.PositionsMode = 1;
  model.PrintOptions.VectorsMode = 0;
  if (host_) {
    host_->Status(0, " Записаны в файл: ");
    host_->Status(1, "Расчет зубчатого соединения");
    host_->Status(2, "   ");
  }
  // Made anew for each click, so the problems shown below belong to this run alone.
  SolveContext ctx(*document_);
  const ModuleOutcome outcome = Gear_calc(*document_, ctx, Edit2->Text());
  ShowModuleOutcome(outcome, nullptr, {}, host_, &ctx.Problems);
  if (!outcome.ok()) return;
  state_.PrnFormN14Open = 0;
  CloseSelf();
}

void TPrn_form_N14::Esc_argClick() {
  state_.PrnFormN14Open = 0;
  CloseSelf();
}

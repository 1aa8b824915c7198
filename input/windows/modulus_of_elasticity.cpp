/*
 * Configures the shared element-table window for elastic elements with four columns, and adds a
 * moment number box and an inclusion check box to its group box. Of the two added inputs only the
 * check box travels with the table: both overrides let the base class move its part first, then
 * carry MomentOn.
 */
#include "input/windows/modulus_of_elasticity.h"

#include "platform/input_controls.h"
#include "platform/string_grid.h"
#include "platform/text_controls.h"
#include "shell/windows/program_state.h"

TModulus_of_elasticity::TModulus_of_elasticity(MdiFrame* frame, ProgramState& state)
    : ElementTableWindow(frame, state,
                         ElementTableOptions("TModulus_of_elasticity", &ProgramState::ModulusOfElasticityOpen, false),
                         {ElementKind::Elastic,
                          "Коэффициенты упругости",
                          {"№ пол.", " Длина, %s ", " Лин.жесткость ", " Угл.жесткость "},
                          {50, 80, 104, 104}}) {
  LabelMoment = new Label(GroupBox3, "№ момента");
  LabelMoment->setObjectName("Label2");
  LabelMoment->SetBounds(8, 84, 80, 18);
  Edit1 = new Edit(GroupBox3, "1");
  Edit1->setObjectName("Edit1");
  Edit1->SetBounds(90, 82, 40, 22);
  CheckBox2 = new CheckBox(GroupBox3, "включить в расчёт");
  CheckBox2->setObjectName("CheckBox2");
  CheckBox2->SetBounds(140, 83, 200, 20);
  CheckBox2->setToolTip(QString::fromUtf8("Добавляет аналогичный силу на встречный поршень/гильзу"));
  // The lowest added control ends at 82 + 22 = 104, so a height of 112 still holds it.
  GroupBox3->SetBounds(4, 32, 392, 112);
  DG_ARG->setGeometry(6, 152, DG_ARG->width(), 284);
}

void TModulus_of_elasticity::PanelToTable(Arg2& table) {
  ElementTableWindow::PanelToTable(table);
  table.MomentOn = CheckBox2->Checked() ? 1 : 0;
}

// Only a stored 1 shows as checked; any other value shows unchecked and goes back as 0 from
// PanelToTable.
void TModulus_of_elasticity::TableToPanel(const Arg2& table) {
  ElementTableWindow::TableToPanel(table);
  CheckBox2->SetChecked(table.MomentOn == 1);
}

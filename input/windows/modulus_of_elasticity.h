#pragma once
// "Коэффициенты упругости": per vector an elastic characteristic of up to 500 points (length,
// linear stiffness, angular stiffness), and the force laws it gives the model.
#include "input/windows/element_table_window.h"

class TModulus_of_elasticity : public ElementTableWindow {
  Q_OBJECT
 public:
  TModulus_of_elasticity(MdiFrame* frame, ProgramState& state);

  Label* LabelMoment;
  Edit* Edit1;          // "№ момента": kept on the form, no calculation reads it
  CheckBox* CheckBox2;  // its "включить в расчёт"

 protected:
  void PanelToTable(Arg2& table) override;
  void TableToPanel(const Arg2& table) override;
};

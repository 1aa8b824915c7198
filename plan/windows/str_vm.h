#pragma once
// The structure window of the vector model: the plan of the mechanism above and, along the
// bottom of the drawing, the structure table of its contours (plan/calc/structure_table.h). It
// follows the position plans window; the vector links appear only in the table. Its
// coordinates tool keeps the moved origin, and its scale segment is also taken when the
// view edits are left.
#include "plan/windows/plan_window.h"

class TStrVM : public TPlanWindow {
  Q_OBJECT
 public:
  TStrVM(MdiFrame* frame, ProgramState& state);
  void Button7Click() override;
  void RadioButton9Click() override;
  // Leaving one of the view edits takes the scale segment and redraws the position.
  void Edit2Exit();

 protected:
  void Local_Interface() override;
  std::string PictureFileName() const override { return "VM_VELT.bmp"; }
  int CallerCode() const override { return kCallerStrVM; }
};

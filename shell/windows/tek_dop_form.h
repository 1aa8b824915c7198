#pragma once
// The display precision window: a table of the thirteen shown quantities with their
// significant digits and digits after the point, and a sample of each. A cell applied by
// Enter, an arrow key or a double click takes effect at once in the open model's units and
// the power units; Save checks every cell and then writes the table into the model and its
// intermediate positions as well (all or nothing); Cancel puts back the values the window
// found. The window has no close box: its own buttons close it, and close-all closes it as
// Cancel does. The model save leaves it open and saves what the cells applied hold.
#include "model/units.h"
#include "platform/forms.h"
#include "shell/calc/precision_table.h"
#include "shell/windows/window_registry.h"

class PushButton;
class StringGrid;
struct KeyEvent;

class TTek_dop_form : public MdiChildForm, public ModelBound {
  Q_OBJECT
 public:
  TTek_dop_form(MdiFrame* frame, ProgramState& state);

  void BindModel(const OpenRequest& request) override;

  // Columns 2 and 3 from the records.
  void Full_tabl();
  // Columns 2 and 3 into the records (read tolerantly, kept within 0..18) and the samples.
  void Change_cell();
  bool tabl_dopKeyDown(const KeyEvent& key);
  void tabl_dopDblClick();
  void Button_defClick();
  // False, with the bad cell made current and a message, when a cell is not a whole number
  // from 0 to 18; nothing is written then.
  bool Save_timeClick();
  void Esc_timeClick();
  void Local_Interface_08();

  StringGrid* tabl_dop;
  PushButton* Button_def;
  PushButton* Save_time;
  PushButton* Esc_time;
  // The values found when the window was bound.
  PrecisionValues PrecisionBackup{};

 private:
  std::string Text(int id) const;
  ProgramState& state_;
  void Layout();
  ModelDocument* document_ = nullptr;
  DocumentHost* host_ = nullptr;
};

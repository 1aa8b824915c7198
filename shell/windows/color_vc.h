#pragma once
// The colour palette window: the rows of "ColorVC.ini" of the model folder, each a number,
// the colour of contours and the colour of positions, painted in their colours. Rows are
// added, removed, moved and recoloured (a double click on a colour cell chooses a colour);
// Save checks every cell and then writes the rows into the open model's palette and its
// file (all or nothing); the default button puts the default palette in place at once.
#include <string>

#include "platform/forms.h"
#include "shell/windows/window_registry.h"

class PushButton;
class SpeedButton;
class StringGrid;

class TColorVC : public MdiChildForm, public ModelBound {
  Q_OBJECT
 public:
  TColorVC(MdiFrame* frame, ProgramState& state);

  void BindModel(const OpenRequest& request) override;

  // Reads the file into the grid; puts the default palette in place when it gave fewer than
  // two rows.
  void ArgToGridT();
  void ColorVC_rt();
  // False, with the bad cell made current and a message, when a colour cell is not a whole
  // number (nothing is stored then), or when the file could not be written.
  bool ColorVC__wt();
  void Add_argClick();
  void Del_argClick();
  void Button4Click();  // row up
  void Button5Click();  // row down
  void DG_ARG_TDblClick();
  void Save_argClick() { ColorVC__wt(); }
  void Esc_argClick();
  void Button_defClick();

  StringGrid* DG_ARG_T;
  SpeedButton* SpeedButton1;
  SpeedButton* SpeedButton2;
  SpeedButton* SpeedButton3;
  SpeedButton* SpeedButton4;
  PushButton* Save_arg;
  PushButton* Esc_arg;
  PushButton* Button_def;

 private:
  ProgramState& state_;
  void Layout();
  // The default palette into the open model and its file; false (with a message) when the
  // file could not be written.
  bool PutDefaultPalette();
  // Writes ColorTable into the model folder's file; false (reported) when it cannot.
  bool WritePaletteFile();
  void Report(const std::string& text);
  ModelDocument* document_ = nullptr;
  DocumentHost* host_ = nullptr;
  uint32_t lastColor_ = 0;
};

#pragma once
// The four help windows: general help, notations of the dynamic model, notations of the
// kinematic model and rules for entering value tables. Each holds both language versions
// and, when it is made, hides the versions of the other language; a window that stays open
// keeps its language. Each sets its window-open flag in the program state while it exists.
#include "platform/forms.h"
#include "shell/windows/program_state.h"

class ImageBox;
class Label;
class Memo;

// General help.
class TForm_Help1 : public ToolWindow {
  Q_OBJECT
 public:
  TForm_Help1(QWidget* owner, ProgramState& state);
  Memo* RichEdit1;  // Russian
  Memo* RichEdit2;  // English
};

// Notations of the dynamic model.
class TForm_Help : public ToolWindow {
  Q_OBJECT
 public:
  TForm_Help(QWidget* owner, ProgramState& state);
  Memo* Memo1;  // Russian
  Memo* Memo2;  // English
};

// Notations of the kinematic model.
class TForm_Help2 : public ToolWindow {
  Q_OBJECT
 public:
  TForm_Help2(QWidget* owner, ProgramState& state);
  Label* Label1;
  ImageBox* Image1;  // the mechanism and its vector contour
  ImageBox* Image2;  // formula, Russian call-outs
  ImageBox* Image3;  // vector parameters
  ImageBox* Image4;  // formula, English call-outs
  Memo* Memo1;       // positions and cycle, Russian
  Memo* Memo2;       // planar vector, Russian
  Memo* Memo3;       // positions and cycle, English
  Memo* Memo4;       // spatial vector, Russian
  Memo* Memo5;       // planar vector, English
  Memo* Memo6;       // spatial vector, English
};

// Rules for entering value tables.
class TForm_Help_Calk : public ToolWindow {
  Q_OBJECT
 public:
  TForm_Help_Calk(QWidget* owner, ProgramState& state);
  Memo* Memo1;  // Russian
  Memo* Memo2;  // English
};

#pragma once
// The about box: a modal dialog with the product name, the version line, the description
// and an OK button. It is made once at start-up in the language then in force and shown
// again on each request; the main window finds it in its ProgramState (AboutVELT).
#include "platform/forms.h"
#include "shell/windows/program_state.h"

class ImageBox;
class Label;
class PushButton;

class TAboutVELT : public ModalForm {
  Q_OBJECT
 public:
  TAboutVELT(QWidget* owner, const ProgramState& state);

  // Caption and description from the catalogue in the current language.
  void Local_Interface_About();

  ImageBox* ProgramIcon;
  Label* ProductName;
  Label* ProductNameLatin;
  Label* Version;
  Label* Comments;
  PushButton* OKButton;

 private:
  const ProgramState& state_;
};

#pragma once
// The about box: a modal dialog with the product name, the version line, the description
// and an OK button. It is made once at start-up in the language then in force and shown
// again on each request.
#include "platform/forms.h"

class ImageBox;
class Label;
class PushButton;

class TAboutVELT : public ModalForm {
  Q_OBJECT
 public:
  explicit TAboutVELT(QWidget* owner = nullptr);

  // Caption and description from the catalogue in the current language.
  void Local_Interface_About();

  ImageBox* ProgramIcon;
  Label* ProductName;
  Label* ProductNameLatin;
  Label* Version;
  Label* Comments;
  PushButton* OKButton;
};

// The about box of the program, made by the entry routine (null until then).
extern TAboutVELT* AboutVELT;

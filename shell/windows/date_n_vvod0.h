#pragma once
// The model passport window: author, title, explanations and conclusions. In create mode it
// starts a new model folder: the new author and title stay in the window until the folder is
// made, so cancelling (or a folder that cannot be made) leaves the open model as it was. In
// edit mode it changes the passport of the open model and saves the model.
#include <string>

#include "platform/forms.h"
#include "shell/windows/window_registry.h"

class Edit;
class Label;
class Memo;
class PushButton;
struct KeyEvent;
struct ProgramSettings;

class TDate_N_vvod0 : public MdiChildForm, public ModelBound {
  Q_OBJECT
 public:
  TDate_N_vvod0(MdiFrame* frame, ProgramState& state);

  // 1 create a new model, 2 edit the open one; sets the caption.
  void SetMode(int mode);
  int Mode() const { return mode_; }
  void BindModel(const OpenRequest& request) override;

  bool Edit1KeyDown(const KeyEvent& key);
  bool Edit2KeyDown(const KeyEvent& key);
  // Save: true when the window did its work and closed.
  bool Button1Click();
  void Button2Click();
  void Local_Interface_Date_N_vvod0();

  Label* Label1;
  Edit* Edit1;
  Label* Label2;
  Edit* Edit2;
  Label* Label3;
  Memo* Memo1;
  Label* Label4;
  Memo* Memo2;
  PushButton* Button1;
  PushButton* Button2;

 private:
  std::string Text(int id) const;
  ProgramState& state_;
  bool CreateModel();
  bool SaveEdits();
  bool WriteTexts();
  void Layout();
  int mode_ = 0;
  ModelDocument* document_ = nullptr;
  DocumentHost* host_ = nullptr;
  ProgramSettings* program_ = nullptr;
};

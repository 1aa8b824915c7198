#pragma once
// The toothed-connection window: a title for the tables and one command that runs the
// calculation through the intermediate positions and writes its five tables into the model
// folder. Its command is switched off in the main window; the window is opened directly.
// Russian texts only.
#include "platform/forms.h"
#include "shell/windows/window_registry.h"

class Edit;
class GroupBox;
class PushButton;

class TPrn_form_N14 : public MdiChildForm, public ModelBound {
  Q_OBJECT
 public:
  TPrn_form_N14(MdiFrame* frame, ProgramState& state);

  void BindModel(const OpenRequest& request) override;
  void Edit2Exit();
  // Runs the calculation; the window closes when the tables were written and stays open,
  // with the reason shown, when they were not.
  void Save_argClick();
  void Esc_argClick();

  GroupBox* GroupBox1;
  Edit* Edit2;
  PushButton *Save_arg, *Esc_arg;

 private:
  ProgramState& state_;
  ModelDocument* document_ = nullptr;
  DocumentHost* host_ = nullptr;
};

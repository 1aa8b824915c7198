#pragma once
// The crank-slider reactions window: three vector numbers and a run of the engine-chamber
// gas force over the window's own diagrams, which keep the defaults of a new diagram. Its
// command is switched off in the main window; the window is opened directly. Russian texts
// only.
#include "platform/forms.h"
#include "shell/windows/window_registry.h"

class Edit;
class Label;
class PushButton;

class TRch_form : public MdiChildForm, public ModelBound {
  Q_OBJECT
 public:
  TRch_form(MdiFrame* frame, ProgramState& state);

  void BindModel(const OpenRequest& request) override;
  // Reads the three vector numbers (kept nowhere); throws ConversionError on a text that
  // is no whole number.
  void PanelToDvs();
  void DVS_VELTClick();
  void Esc_argClick();

  Edit *Edit2, *Edit3, *Edit4;
  Label* Label1;
  PushButton *DVS_VELT, *Esc_arg;

 private:
  ProgramState& state_;
  ModelDocument* document_ = nullptr;
  DocumentHost* host_ = nullptr;
};

#pragma once
// The piston motion law window: the cosine law of one driven vector over a working time,
// kept in a file "%s.l14" of the model folder, printed to "l14_out.l14" and, on request,
// written into the model as its positions, its time table and three arguments. A tool
// window over the main window. Russian texts only.
#include <string>

#include "modules/calc/law14.h"
#include "platform/forms.h"
#include "shell/windows/window_registry.h"

class Edit;
class GroupBox;
class Label;
class PushButton;
class SpeedButton;

class TLaw14_form : public ToolWindow, public ModelBound {
  Q_OBJECT
 public:
  TLaw14_form(QWidget* owner, ProgramState& state);

  void BindModel(const OpenRequest& request) override;
  void L14ToPanel();
  // Throws ConversionError (nothing stored) when a field holds no number.
  void PanelToL14();

  void Button1Click();
  void Save_argClick();
  void btnPrinterSetupClick();
  void L14_VELTClick();
  void Esc_argClick();

  Law_14 Law{};
  Label *Label0, *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label10;
  Edit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6;
  GroupBox* GroupBox1;
  PushButton *Button1, *Save_arg, *L14_VELT, *Esc_arg;
  SpeedButton* btnPrinterSetup;

 private:
  ProgramState& state_;
  void Layout();
  ModelDocument* document_ = nullptr;
  DocumentHost* host_ = nullptr;
};

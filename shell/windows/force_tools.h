#pragma once
// The dynamics display dialog: which loads the plans with loads show and in which colours,
// the hodograph of one vector's reactions (or all), its hinge, and a fixed force scale
// (config.ini lines 11-24). Save takes the settings and closes; the file gets them with the
// next config.ini write.
#include "shell/windows/display_tools.h"

class CheckBox;
class ColorPanel;
class ComboBox;
class Edit;
class GroupBox;
class Label;
class PushButton;

class TForce_Tools : public DisplayToolsDialog {
  Q_OBJECT
 public:
  TForce_Tools(QWidget* owner, ProgramState& state);

  // Binds the dialog to its caller (0 the plans with loads, 1 the calculation parameters
  // window) and the open model.
  void BindModel(const DisplayToolsBinding& binding);
  void CfgToPanel();
  // Takes the controls; false (with the message shown) when the vector number is not a whole
  // number: the switches before it are taken, the rest is not.
  bool PanelToCfg();
  void Local_Interface_003();
  void CFG_VELTClick();
  void Esc_argClick();

  GroupBox* GroupBoxForce;
  CheckBox* CheckBoxF;
  CheckBox* CheckBoxG;
  CheckBox* CheckBoxM;
  CheckBox* CheckBoxR;
  ColorPanel* Panel4;
  ColorPanel* Panel5;
  ColorPanel* Panel6;
  ColorPanel* Panel7;
  CheckBox* CheckBoxMassh_Const;
  Edit* Edit8;
  CheckBox* CheckBox6;
  Edit* Edit7;
  CheckBox* CheckBox7;
  Label* Label12;
  ComboBox* ComboBox1;
  PushButton* CFG_VELT;
  PushButton* Esc_arg;

 protected:
  WindowFlag CallerFlag(int code) const override;
  SpeedButton* CallerButton(DisplayToolsCaller& caller) const override;
};

TForce_Tools* ForceToolsForm(const ProgramState& state);

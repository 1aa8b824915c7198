#pragma once
// The drawing-symbols dialog: simplified vector labels, the symbols of the model arguments,
// contour functions, vector links and gears, the structural scheme and how cylinders are
// drawn (config.ini lines 25, 29-32, 51-54). Refresh takes the settings and redraws the
// caller; save takes them and closes (the file gets them with the next config.ini write).
#include "shell/windows/display_tools.h"

class CheckBox;
class GroupBox;
class PushButton;
class RadioButton;

class TLegend : public DisplayToolsDialog {
  Q_OBJECT
 public:
  TLegend(QWidget* owner, ProgramState& state);

  // Binds the dialog to its caller (code 0-4) and the open model; code 4 (the calculation
  // parameters window) has no refresh.
  void BindModel(const DisplayToolsBinding& binding);
  void CfgToPanel();
  void PanelToCfg();
  void Local_Interface_001();
  void CFG_VELTClick();
  void Button1Click();
  void Esc_argClick();

  CheckBox* PrimTextVectors;
  CheckBox* Arg_CB;
  CheckBox* Fun_CB;
  CheckBox* Sv_CB;
  CheckBox* Svi_CB;
  CheckBox* Str_Sh_SB;
  CheckBox* Cyl_Col_On;
  CheckBox* Cyl_view_joint;
  GroupBox* CylinderFrame;
  RadioButton* RB_Cylinder;
  RadioButton* RB_ICE;
  RadioButton* RB_Spring;
  PushButton* Button1;
  PushButton* CFG_VELT;
  PushButton* Esc_arg;

 protected:
  WindowFlag CallerFlag(int code) const override;
  SpeedButton* CallerButton(DisplayToolsCaller& caller) const override;
};

// The dialog while it exists (LegendOpen), else null.
TLegend* LegendForm(const ProgramState& state);

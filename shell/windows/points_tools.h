#pragma once
// The point display dialog: labels, trajectories (as a trace or whole), velocity and
// acceleration arrows of the user points with their colours and scales (config.ini lines
// 40-50), and which points the plans show. Refresh (and entering one of its edits) takes
// the settings and redraws the caller; save takes them, writes config.ini and closes.
#include <string>
#include <vector>

#include "shell/windows/display_tools.h"

class CheckBox;
class ColorPanel;
class Edit;
class Label;
class PushButton;
class RadioGroup;
class SpinButtons;

class TPoints_Tools : public DisplayToolsDialog {
  Q_OBJECT
 public:
  TPoints_Tools(QWidget* owner, ProgramState& state);

  // Binds the dialog to its caller (code 0-4) and the open model; code 4 has no refresh.
  void BindModel(const DisplayToolsBinding& binding);
  void CfgToPanel();
  void PanelToCfg();
  void Local_Interface_002();
  void Button1Click();
  void CFG_VELTClick();
  void Esc_argClick();
  // The scale spin buttons: the stored scale times 0.9 or 1.1, then a refresh.
  void CSpinButton1DownClick();
  void CSpinButton1UpClick();
  void CSpinButton2DownClick();
  void CSpinButton2UpClick();

  CheckBox* CB_Point_designation;
  CheckBox* CB_CoorPoint;
  RadioGroup* RadioGroup1;
  CheckBox* CB_SpeedPoint;
  CheckBox* CB_AccPoint;
  ColorPanel* Panel8;
  ColorPanel* Panel9;
  ColorPanel* Panel10;
  ColorPanel* Panel11;
  Label* Label1;
  Edit* Edit1;
  SpinButtons* CSpinButton1;
  Label* Label2;
  Edit* Edit2;
  SpinButtons* CSpinButton2;
  Label* Label11;
  Edit* Edit8;
  PushButton* Button1;
  PushButton* CFG_VELT;
  PushButton* Esc_arg;

 protected:
  WindowFlag CallerFlag(int code) const override;
  SpeedButton* CallerButton(DisplayToolsCaller& caller) const override;

 private:
  void Spin(double& scale, Edit* edit, double factor);
};

TPoints_Tools* PointsToolsForm(const ProgramState& state);

// The point selection typed into the dialog: point numbers 1-20 and 0 (every point), numbers
// outside 0..20 dropped, at most 20 kept. An empty text gives nothing (the selection stays).
// Throws ConversionError for a digit run too long for a number.
bool ParsePointSelection(const std::string& text, std::vector<int32_t>& selection, int32_t& count);

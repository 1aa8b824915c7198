#pragma once
// The calculation and display parameters window: the differentiation method and the zero
// position of the model, gravity, the orientation of reduced loads, intermediate arguments,
// the run window's delay, the plan background, the locking and sides of the tool panels and
// the interface language (config.ini). Save checks every field, then applies all of them,
// writes config.ini, re-captions the main window and closes; nothing is applied while a
// field is wrong. Background colour, mode and picture changes take effect at once. The
// window has no close box and refuses other closes; close-all closes it as its cancel does,
// and the model save leaves it open. It also opens the three display dialogs.
#include <string>

#include "platform/forms.h"
#include "shell/windows/display_tools.h"
#include "shell/windows/window_registry.h"

class CheckBox;
class ColorPanel;
class ComboBox;
class Edit;
class Label;
class PushButton;
class RadioGroup;
class SpeedButton;
class TVELT_main;

class TCFG_form : public MdiChildForm, public ModelBound, public DisplayToolsCaller {
  Q_OBJECT
 public:
  TCFG_form(MdiFrame* frame, ProgramState& state);
  ~TCFG_form() override;

  void BindModel(const OpenRequest& request) override;
  void Local_Interface_01();
  void CfgToPanel();
  // The field whose text cannot be taken, or null when every field can.
  QWidget* CheckPanel(std::string* message) const;
  // Takes every control (CheckPanel first passed).
  void PanelToCfg();
  void CFG_VELTClick();
  void Esc_argClick();
  void CheckBox1Click();
  void RadioGroup6Click();
  void Panel2Click();
  void Button8Click();
  void LegendButtonClick();
  void PointsButtonClick();
  void ForceToolsButtonClick();

  SpeedButton* LegendButton() const override { return LegendButton_; }
  SpeedButton* PointsButton() const override { return PointsButton_; }
  SpeedButton* ForceToolsButton() const override { return ForceToolsButton_; }

  Label* Label1;
  RadioGroup* RadioGroup1;
  Label* Label2;
  RadioGroup* RadioGroup2;
  Label* Label3;
  RadioGroup* RadioGroup3;
  CheckBox* CheckBox2;
  Label* Label5;
  RadioGroup* RadioGroup5;
  CheckBox* CheckBox1;
  RadioGroup* RadioGroup4;
  CheckBox* CheckBox4;
  CheckBox* CheckBox3;
  Label* Label4;
  Label* Label6;
  Edit* Edit1;
  Label* Label9;
  Label* Label7;
  RadioGroup* RadioGroup6;
  ColorPanel* Panel2;
  Edit* Edit2;
  PushButton* Button8;
  CheckBox* Fix_In;
  CheckBox* Fix_Out;
  CheckBox* Fix_Under;
  RadioGroup* In_Left_Right;
  RadioGroup* Out_Left_Right;
  Label* Label8;
  ComboBox* CB_Local_Intterface;
  SpeedButton* LegendButton_;
  SpeedButton* PointsButton_;
  SpeedButton* ForceToolsButton_;
  PushButton* CFG_VELT;
  PushButton* Esc_arg;

 private:
  std::string Text(int id) const;
  ProgramState& state_;
  DisplayToolsBinding DialogBinding(int code);
  OpenRequest request_;
};

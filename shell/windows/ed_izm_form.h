#pragma once
// The units window: one group of radio buttons per quantity. The user picks a unit for each;
// Save writes the eleven unit indices of the model quantities into the units record of the
// open model and of its intermediate positions, and the power, specific-power and
// efficiency choices into the power units. Values stay as they are stored; windows show
// them in the new units the next time they take the units from the model. The energy group
// is shown only. The window has no close box: its own buttons close it, and close-all closes
// it as Cancel does (nothing taken).
#include <array>
#include <vector>

#include "platform/forms.h"
#include "shell/windows/window_registry.h"

class GroupBox;
class PushButton;
class RadioButton;

class TEd_izm_form : public MdiChildForm, public ModelBound {
  Q_OBJECT
 public:
  TEd_izm_form(MdiFrame* frame, ProgramState& state);
  ~TEd_izm_form() override;

  void BindModel(const OpenRequest& request) override;

  // Ticks, in every group, the button of the working choice.
  void UnitsToPanel();
  void Button_defClick();
  void Save_argClick();
  void Esc_argClick();
  void Local_Interface_07();

  // The working choices: length, angle, mass, force, moment of inertia, moment, linear
  // velocity, angular velocity, linear acceleration, angular acceleration, time, power,
  // specific power, efficiency.
  static constexpr int kChoices = 14;
  std::array<int, kChoices> UnitChoices{};

  // The groups in the order of the window's table; the energy group last.
  std::vector<GroupBox*> Groups;
  // The buttons by their names (RadioButton1 ... RadioButton51).
  RadioButton* Radio(int number) const;
  PushButton* Button_def;
  PushButton* Save_arg;
  PushButton* Esc_arg;

 private:
  std::string Text(int id) const;
  ProgramState& state_;
  void Layout();
  ModelDocument* document_ = nullptr;
  std::vector<RadioButton*> radios_;  // by number, index 0 unused
};

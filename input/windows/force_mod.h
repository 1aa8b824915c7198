#pragma once
// TForce_Mod: the active forces of the working model (tool button "Силы"): how many forces
// (at most 4), and for each its law over the cycle, the vector it acts on with the point of
// application, its direction (a vector turned by two angles) and the spring that may produce
// its law ("Пружина -> Сила"). Vector numbers and counts outside their tables are refused
// with a message and nothing of them is stored.
#include <string>

#include "input/windows/value_table_window.h"
#include "model/loads.h"

class CheckBox;
class Edit;
class GroupBox;
class Label;

class TForce_Mod : public ValueTableWindow {
  Q_OBJECT
 public:
  TForce_Mod(MdiFrame* frame, ProgramState& state);

  void Local_Interface_05();
  // Shows the units of the current force (value, angle and length factors and labels).
  void Arg_t_Tip_arg();
  void N_FORCEExit();
  void N_vectExit();
  void N_v_vfExit();
  void Av_vfExit();
  void Bv_vfExit();
  void dr0Exit();
  void dr1Exit();
  void dr2Exit();
  bool Av_vfKeyDown(const KeyEvent& key);
  void CheckBox1Click();
  void Edit1Exit();
  void Edit2Exit();
  // The spring of the current force gives its law: the spring force at every position.
  void Btn_SprClick();
  void StepForce(int delta);

  Label* Label1;
  Edit* N_FORCE;
  GroupBox* N_arg_txt;
  PushButton* decrease_tek;
  PushButton* increase_tek;
  Label* Label2;
  Edit* N_v_vf;
  Label* Label6;
  Edit* Av_vf;
  Label* Label3;
  Edit* Bv_vf;
  Label* Label7;
  Label* Label8;
  Edit* N_vect;
  Edit* dr0;
  Label* Label15;
  Edit* dr1;
  Label* Label14;
  Edit* dr2;
  Label* Label12;
  CheckBox* CheckBox1;
  Label* Label4;
  Edit* Edit1;
  Label* Label5;
  Label* Label9;
  Edit* Edit2;
  Label* Label10;
  PushButton* Btn_Spr;

 protected:
  Arg* SeriesOf(int item) override;
  int ItemCount() const override;
  int ReportItemCount() const override;
  ValueScale Scale() const override;
  std::string ValueHeader() const override;
  void OnBind() override;
  void ShowItem() override;
  void AfterLoad() override;
  void OnRefresh() override {
    ApplyItemEdits();
    StoreSpring();
  }
  void ApplyItemEdits() override;
  void ApplyEdits(bool saving) override;
  std::string PictureName(int item) const override;

 private:
  Force_1& CurrentForce();
  Spring& CurrentSpring();
  // The force count typed (0-4; above 4 taken as 4); refuses a negative count (a closing
  // window keeps the count it has).
  int ReadForceCount();
  void ApplyForceCount();
  // A vector number 0-500 typed into `edit`; anything else is refused (ConversionError), or
  // dropped for `kept` by a closing window.
  int ReadVector(const Edit* edit, int what, int kept);
  void StoreVectors();
  void StoreGeometry();
  void StoreSpring();
  void ShowPanel();
  void EnableSpringEdits();

  double angleFactor_ = 1;
  double lengthFactor_ = 1;
  std::string header_;
};

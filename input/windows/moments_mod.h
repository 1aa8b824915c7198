#pragma once
// TMoments_Mod: the active moments of the working model (tool button "Моменты"): how many
// moments (at most 4), and for each the vector it acts on, its plane of action and its law
// over the cycle. A count, vector number or plane outside its table is refused with a
// message and nothing of it is stored.
#include <string>

#include "input/windows/value_table_window.h"
#include "model/loads.h"

class ComboBox;
class Edit;
class GroupBox;
class Label;

class TMoments_Mod : public ValueTableWindow {
  Q_OBJECT
 public:
  TMoments_Mod(MdiFrame* frame, ProgramState& state);

  void Local_Interface_06();
  void Arg_t_Tip_arg();
  void N_MOMENTExit();
  void N_vectExit();
  void StepMoment(int delta);

  Label* Label1;
  Edit* N_MOMENT;
  GroupBox* N_arg_txt;
  Label* Label5;
  Edit* N_vect;
  Label* Label8;
  ComboBox* Tip_arg;
  PushButton* decrease_tek;
  PushButton* increase_tek;

 protected:
  Arg* SeriesOf(int item) override;
  int ItemCount() const override;
  int ReportItemCount() const override;
  ValueScale Scale() const override;
  std::string ValueHeader() const override { return header_; }
  void OnBind() override;
  void ShowItem() override;
  void AfterLoad() override;
  void OnRefresh() override { ApplyItemEdits(); }
  void ApplyItemEdits() override;
  void ApplyEdits(bool saving) override;
  std::string PictureName(int item) const override;

 private:
  Moment& CurrentMoment();
  int ReadMomentCount();
  void ApplyMomentCount();
  int ReadVector();
  int ReadPlane();
  void EnableMomentGroup();

  std::string header_;
};

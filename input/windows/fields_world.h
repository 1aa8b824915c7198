#pragma once
// "Обвязка": a table of up to 200 elements, each defined like a force (a value law over the
// cycle, the vector it is bound to with a point given by a radius vector, the direction
// vector with two angles). The window keeps the 200 element records itself, reads them from
// and saves them to the element file of the model folder (model/field_world.h), and keeps
// each element's law in its series file "<i>.fw". Its texts are fixed Russian texts.
#include <memory>

#include "input/windows/value_table_window.h"
#include "model/field_world.h"

class Edit;
class Label;

class TFields_World : public ValueTableWindow {
  Q_OBJECT
 public:
  TFields_World(MdiFrame* frame, ProgramState& state);
  ~TFields_World() override;

  int ElementCount() const { return elementCount_; }
  const ElementTable& Elements() const { return *table_; }

  // "Число элементов" left or entered.
  void N_FORCEExit();

  Label* Label1;
  Edit* N_FORCE;
  Label* N_arg_txt;
  PushButton* decrease_tek;
  PushButton* increase_tek;
  Label* Label2;
  Edit* N_v_vf;
  Label* Label4;
  Edit* Av_vf;
  Label* Label3;
  Label* Label6;
  Edit* Bv_vf;
  Label* Label7;
  Label* Label5;
  Edit* N_vect;
  Label* Label8;
  Edit* dr0;
  Label* Label15;
  Label* Label9;
  Edit* dr1;
  Label* Label12;
  Label* Label10;
  Edit* dr2;
  Label* Label14;

 protected:
  Arg* SeriesOf(int item) override;
  int ItemCount() const override;
  ValueScale Scale() const override;
  std::string ValueHeader() const override;
  std::string PositionHeader() const override { return "№ положения"; }
  void OnBind() override;
  void ApplyItemEdits() override;
  void ShowItem() override;
  void ApplyEdits(bool saving) override;
  std::string PictureName(int item) const override;

 private:
  void CloseSeries();
  void CreateMissingSeries();
  std::unique_ptr<ElementTable> table_ = std::make_unique<ElementTable>();
  int elementCount_ = kElementCountMax;
};

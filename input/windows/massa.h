#pragma once
// TMassa: the mass properties of the vectors in use (tool button "Масс. х-ки"): the six
// components of the inertia tensor, the number of centres of mass (1 or 2) and for each
// centre its mass and the radius vector placing it on the vector. It writes straight into
// Vector.MassProps of the working model; "m -> Js" and "Js -> m" derive one from the other
// for a rod whose centre lies at its middle (J = m L^2 / 4). A zero-length vector gives no
// such rod: the conversion is refused with a message and nothing is stored. Every change it
// stores is noted to the document, so the pictures drawn from the masses follow it.
#include <string>

#include "platform/forms.h"
#include "shell/windows/window_registry.h"

class Edit;
class GroupBox;
class Label;
class ModelDocument;
class PushButton;
struct KeyEvent;
struct MODEL;
struct Vector;

class TMassa : public MdiChildForm, public ModelBound {
  Q_OBJECT
 public:
  TMassa(MdiFrame* frame, ProgramState& state);
  ~TMassa() override;

  void BindModel(const OpenRequest& request) override;
  void Local_Interface_04();
  void VectToPanel();
  // Reads the panel into the current vector and centre; false (with a message) when a text
  // is not a number.
  bool PanelToVect();
  void decrease_tekClick();
  void increase_tekClick();
  void Button2Click();  // previous centre of mass
  void Button1Click();  // next centre of mass
  void Edit10Exit();
  bool Edit1KeyDown(const KeyEvent& key);
  void Button3Click();  // m -> Js
  void Button4Click();  // Js -> m
  void Save_argClick();
  void Esc_argClick();

  int CurrentItem() const { return currentItem_; }
  int CurrentVector() const { return currentVector_; }
  int CurrentCentre() const { return currentCentre_; }

  Label* Label13;
  Edit* List_contur;
  GroupBox* GroupBox3;
  PushButton* decrease_tek;
  PushButton* increase_tek;
  GroupBox* GroupBox1;
  Label* Label9;
  Edit* Edit4;
  Label* Label5;
  Edit* Edit5;
  Label* Label8;
  Edit* Edit6;
  Label* Label10;
  Edit* Edit7;
  Label* Label11;
  Edit* Edit8;
  Label* Label14;
  Edit* Edit9;
  Label* Label12;
  Edit* Edit10;
  GroupBox* GroupBox2;
  PushButton* Button2;
  PushButton* Button1;
  Label* Label4;
  Edit* Edit1;
  Label* Label1;
  Edit* Edit2;
  Label* Label3;
  Edit* Edit3;
  Edit* Edit11;
  Label* Label2;
  PushButton* Button3;
  PushButton* Button4;
  PushButton* Save_arg;
  PushButton* Esc_arg;

 protected:
  void FormClose() override;

 private:
  Vector& Current();
  MODEL& Model() const;
  std::string Text(int id) const;
  // The value of an edit: `stored` while untouched, else the number typed divided by the
  // factor (EditValue); throws ConversionError.
  double Read(const Edit* edit, double factor, double stored) const;
  // Runs a conversion: the panel in, `body`, the panel out.
  void Convert(bool toInertia);

  ProgramState& state_;
  ModelDocument* doc_ = nullptr;
  DocumentHost* host_ = nullptr;
  int currentItem_ = 0;
  int currentVector_ = 0;
  int currentCentre_ = 0;
};

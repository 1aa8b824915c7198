#pragma once
// The engine-chamber window: edits the document's chamber diagrams (Chambers, ChamberCount),
// keeps them in a diagram file "%s.dvs" of the model folder, prints them to "dvs%s.rep",
// derives the working volume and the bore from the mechanism and transfers the diagrams
// into the model's force records. Russian texts only, as the module windows are.
#include <string>

#include "platform/forms.h"
#include "shell/windows/window_registry.h"

class CheckBox;
class Edit;
class Label;
class PushButton;
class RadioGroup;
class SpeedButton;
struct DVS;

class TDVS_form : public MdiChildForm, public ModelBound {
  Q_OBJECT
 public:
  TDVS_form(MdiFrame* frame, ProgramState& state);
  ~TDVS_form() override;

  void BindModel(const OpenRequest& request) override;

  void DvsToPanel();
  // Reads every control into the count and the current diagram; throws ConversionError
  // (nothing stored) when a field holds no number.
  void PanelToDvs();

  void Edit1Exit();
  void Edit2Exit();
  void RadioGroup1Click();
  void RadioGroup2Click();
  void decrease_tekClick();
  void increase_tekClick();
  void Button1Click();
  void Save_argClick();
  void btnPrinterSetupClick();
  void Button5Click();
  void Button2Click();
  void Button3Click();
  void Button4Click();
  void DVS_VELTClick();
  void Esc_argClick();

  Edit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6, *Edit7, *Edit8, *Edit9, *Edit10, *Edit11, *Edit12, *Edit13,
      *Edit14, *Edit15, *Edit16, *Edit17, *Edit18, *Edit19, *Edit20, *Edit21;
  Label *Label5, *Label7, *Label8, *Label9, *Label10, *Label11, *Label12, *Label18, *Label20, *DiagramIndex;
  Label *Label2, *Label22;
  RadioGroup *RadioGroup1, *RadioGroup2;
  CheckBox *CheckBox1, *CheckBox2;
  PushButton *Button1, *Save_arg, *decrease_tek, *increase_tek, *Button5, *Button2, *Button3, *Button4, *DVS_VELT,
      *Esc_arg;
  SpeedButton* btnPrinterSetup;

 private:
  ProgramState& state_;
  void Layout();
  DVS& Current();
  // Runs the stroke scan behind "->d,v,P", "->V" and "->d".
  template <class Scan>
  void StrokeCommand(Scan scan);
  ModelDocument* document_ = nullptr;
  DocumentHost* host_ = nullptr;
};

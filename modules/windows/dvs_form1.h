#pragma once
// The refined engine window: the working cycle of a single-cylinder crank and
// connecting-rod engine computed from the window's own diagrams, independently of the
// vector model, kept in a file "%s.dv1" of the model folder and printed to "%s.re1". The
// number of diagrams in use is the document's ChamberCount, shared with the engine-chamber
// window. Nothing is written into the model. Russian texts only.
#include <string>

#include "modules/calc/engine_cycle.h"
#include "platform/forms.h"
#include "shell/windows/window_registry.h"

class Edit;
class Label;
class PushButton;
class RadioGroup;
class SpeedButton;

class TDVS_form1 : public MdiChildForm, public ModelBound {
  Q_OBJECT
 public:
  TDVS_form1(MdiFrame* frame, ProgramState& state);

  void BindModel(const OpenRequest& request) override;
  void DvsToPanel();
  // Throws ConversionError (nothing stored) when a field holds no number.
  void PanelToDvs();

  void Button1Click();
  void Save_argClick();
  void btnPrinterSetupClick();
  void Button2Click();
  void DVS_VELTClick();
  void Edit1Exit();
  void RadioGroup1Click();
  void decrease_tekClick();
  void increase_tekClick();
  void Esc_argClick();

  DVS1 Diagrams[kChamberCapacity];
  int Current = 0;

  Edit *Edit0, *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6, *Edit7, *Edit8, *Edit9, *Edit10, *Edit11, *Edit12,
      *Edit13, *Edit14, *Edit15, *Edit16, *Edit17, *Edit18, *Edit19, *Edit20, *Edit21, *Edit22;
  RadioGroup* RadioGroup1;
  Label *Label2, *Label25, *Label26, *Label28, *Label30, *DiagramIndex;
  PushButton *Button1, *Save_arg, *Button2, *DVS_VELT, *decrease_tek, *increase_tek, *Esc_arg;
  SpeedButton* btnPrinterSetup;

 private:
  ProgramState& state_;
  void Layout();
  // Computes one diagram and shows its results; false when it was refused.
  bool Compute(DVS1& d, bool transferTexts);
  ModelDocument* document_ = nullptr;
  DocumentHost* host_ = nullptr;
};

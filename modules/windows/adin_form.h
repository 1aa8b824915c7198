#pragma once
// The dynamics-analysis window: the input layout of a rotor and damper model, and behind it
// the compressor machinery over a diagram set of its own (file "%s.cmp", printout "%s.rep",
// the transfer of the gas forces into the model). The rotor and damper fields are shown
// only; the bore, ratio, pressure and force edits of the compressor act through the edits
// 5 to 8 of the layout, as the window was designed. Russian texts only.
#include "modules/calc/compressor.h"
#include "modules/windows/compressor_commands.h"
#include "platform/forms.h"
#include "shell/windows/window_registry.h"

class Edit;
class ImageBox;
class Label;
class PushButton;
class SpeedButton;

class TADIN_form : public MdiChildForm, public ModelBound {
  Q_OBJECT
 public:
  TADIN_form(MdiFrame* frame, ProgramState& state);

  void BindModel(const OpenRequest& request) override;

  void Edit1Exit();
  void Edit5Exit();
  void Edit6Exit();
  void Edit7Exit();
  void Edit8Exit();
  void decrease_tekClick();
  void increase_tekClick();
  void Button1Click();
  void Save_argClick();
  void btnPrinterSetupClick();
  void COMP_VELTClick();
  void Esc_argClick();

  CompressorSet Set;
  int Current = 0;
  CompressorWindowFile File;

  Edit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6, *Edit7, *Edit8, *Edit9, *Edit10, *Edit11;
  Label *i_compr_txt, *Label2;
  // The model's scheme and, beside each row, the symbol the row gives.
  ImageBox* Scheme;
  ImageBox *Symbol2, *Symbol3, *Symbol4, *Symbol5, *Symbol6, *Symbol7, *Symbol8, *Symbol9, *Symbol10, *Symbol11;
  PushButton *Button1, *Save_arg, *decrease_tek, *increase_tek, *COMP_VELT, *Esc_arg;
  SpeedButton* btnPrinterSetup;

 private:
  ProgramState& state_;
  void ShowIndex();
  void Exit(void (*apply)(COMPR&, const ED_IZM&, const CompressorEdits&));
  ModelDocument* document_ = nullptr;
  DocumentHost* host_ = nullptr;
};

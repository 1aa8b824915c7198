#pragma once
// The compressor window: edits up to four compressor diagrams of its own, keeps them in a
// file "%s.cmp", prints them to "%s.rep" and transfers their gas forces into the model's
// force records. Russian texts only.
#include "modules/calc/compressor.h"
#include "modules/windows/compressor_commands.h"
#include "platform/forms.h"
#include "shell/windows/window_registry.h"

class Edit;
class ImageBox;
class Label;
class PushButton;
class SpeedButton;

class TCompressor_form : public MdiChildForm, public ModelBound {
  Q_OBJECT
 public:
  TCompressor_form(MdiFrame* frame, ProgramState& state);

  void BindModel(const OpenRequest& request) override;

  void COMPRToPanel();
  // Throws ConversionError (nothing stored) when a field holds no number.
  void PanelToCOMPR();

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

  Edit *Edit1, *Edit2, *Edit3, *Edit4, *Edit5, *Edit6, *Edit7, *Edit8, *Edit9, *Edit10;
  Label *i_compr_txt, *Label2, *Label5, *Label8, *Label22;
  PushButton *Button1, *Save_arg, *decrease_tek, *increase_tek, *COMP_VELT, *Esc_arg;
  SpeedButton* btnPrinterSetup;
  ImageBox* Scheme;

 private:
  ProgramState& state_;
  void Layout();
  CompressorEdits Edits() const;
  void Exit(void (*apply)(COMPR&, const ED_IZM&, const CompressorEdits&));
  ModelDocument* document_ = nullptr;
  DocumentHost* host_ = nullptr;
};

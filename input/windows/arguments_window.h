#pragma once
// The arguments windows: the position count of the cycle, the number of model arguments,
// and for each argument the vector it drives, the kind of parameter it sets and its law of
// values over the cycle, with the motion-law generator behind "Рассчитать". The window of the
// working model (TArgument_Mod) and that of the intermediate positions (TArgument_dop) are
// this window with different settings.
#include <string>

#include "input/windows/value_table_window.h"

class ComboBox;
class GroupBox;
class Label;
class Edit;

// What differs between the two arguments windows.
struct ArgumentsSettings {
  int maxPositions = 721;      // the limit of the position count
  bool strictNumbers = false;  // counts and vector read as whole numbers only (else digits)
  bool fixedHeaders = false;   // headings of fixed symbols with the unit's label
  const char* picturePrefix = "Arg";
  int captionId = 21;
  int captionSuffixId = -1;  // appended to the caption without a blank
};

class ArgumentsWindow : public ValueTableWindow {
  Q_OBJECT
 public:
  ArgumentsWindow(MdiFrame* frame, ProgramState& state, const TableOptions& options, const ArgumentsSettings& settings);

  void Local_Interface_01();
  // Shows the stored kind of the current argument (selector, factor, heading).
  void Arg_t_Tip_arg();
  // Takes the kind from the selector (a planar model takes the alpha kinds for beta).
  void Tip_arg_Arg_t();
  void Tip_argChange();
  void NPOL_EExit();
  void NARG_EExit();
  void N_vectExit();
  void Calk_V_WClick();

  Label* Label1;
  Edit* NPOL_E;
  Label* Label2;
  Edit* NARG_E;
  GroupBox* GroupBox1;
  Label* Label4;
  ComboBox* Tip_arg;
  Label* Label5;
  Edit* N_vect;
  PushButton* decrease_tek;
  PushButton* increase_tek;
  Label* Label3;
  ComboBox* R_Cakl_V_W;
  PushButton* Calk_V_W;

 protected:
  Arg* SeriesOf(int item) override;
  int ItemCount() const override;
  int ReportItemCount() const override;
  ValueScale Scale() const override;
  std::string ValueHeader() const override { return header_; }
  void OnBind() override;
  void ShowItem() override;
  void OnRefresh() override { Tip_arg_Arg_t(); }
  void ApplyItemEdits() override;
  void ApplyEdits(bool saving) override;
  std::string PictureName(int item) const override;

 private:
  // A count or number typed into an edit (throws ConversionError when strict; a closing
  // window keeps `kept` for a text it drops).
  int ReadNumber(const Edit* edit, int kept);
  // Applies the typed position count (at least 2, at most the limit) and moves every series
  // of the model to it when it changed.
  void ApplyPositionCount();
  void ApplyArgumentCount();
  void ShowKind(int kind);
  // The window is leaving (saved, cancelled or closing): the exits of its edits do nothing.
  bool Leaving() const { return IsClosing(); }

  ArgumentsSettings settings_;
  double valueFactor_ = 1;
  int valueQuantity_ = 1;
  std::string header_;
};

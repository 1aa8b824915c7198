#pragma once
// TPrn_form: the report settings window. It shows and stores the model's report settings
// (outputs, title, separator, positions and vectors, sections), the program-wide report
// choices and the two comment files, and runs the chosen outputs: the text report file and
// the screen report in the text viewer. The RTF report and the DXF export stay off here.
#include <array>
#include <string>
#include <vector>

#include "platform/forms.h"
#include "shell/window_registry.h"

class CheckBox;
class GroupFrame;
class Label;
class LineEdit;
class LinesEdit;
class PushButton;
class RadioButton;
class RadioGroup;
struct Prn_op;

class TPrn_form : public ToolWindow, public ModelBound {
  Q_OBJECT
 public:
  explicit TPrn_form(MdiFrame* frame);
  ~TPrn_form() override;

  void BindModel(const OpenRequest& request) override;
  void CfgToPanel();
  void Save_prnClick();
  void Run_prnClick();
  void Esc_argClick();

  // The 24 section boxes in the order "Всё", "Ничего" and "Наоборот" walk them.
  static constexpr int kSectionCount = 24;
  std::array<CheckBox*, kSectionCount> sections{};
  CheckBox* Section(const char* name) const;

  GroupFrame* GroupBox1;
  Label* Label4;
  LineEdit* Edit2;
  CheckBox* CheckBox3;
  LineEdit* Edit1;
  CheckBox* CheckBox27;
  PushButton* Button7;
  CheckBox* CheckBox2;
  Label* Label1;
  RadioGroup* RadioGroup1;
  LineEdit* Edit3;
  CheckBox* CheckBox29;
  LineEdit* Edit4;
  GroupFrame* GroupBox4;
  GroupFrame* GroupBox2;
  RadioButton* RadioButton1;
  RadioButton* RadioButton2;
  LineEdit* List_pol;
  GroupFrame* GroupBox3;
  RadioButton* RadioButton3;
  RadioButton* RadioButton4;
  LineEdit* List_vec;
  Label* Label10;
  PushButton* Button8;
  PushButton* Button9;
  PushButton* Button10;
  CheckBox* CheckBox30;
  CheckBox* CheckBox31;
  CheckBox* CB_Point;
  Label* Label3;
  LineEdit* Edit5;
  Label* Label12;
  LineEdit* Edit6;
  CheckBox* CheckBox32;
  LinesEdit* Memo1;
  CheckBox* CheckBox33;
  LinesEdit* Memo2;
  Label* Label5;
  Label* Label6;
  Label* Label7;
  Label* Label8;
  PushButton* Run_prn;
  PushButton* Save_prn;
  PushButton* Esc_arg;

 private:
  void SetAll(int how);  // 1 check, 0 uncheck, -1 invert
  void StoreTitle();
  std::string PathInFolder(const std::string& name) const;
  void Message(const std::string& text) const;
  void Status(int panel, const std::string& text) const;

  MdiFrame* frame_;
  OpenRequest request_;
};

// Registers the report settings window with the main window.
void RegisterReportWindows();

#pragma once
// TPrn_form: the report settings window. It shows and stores the model's report settings
// (outputs, title, separator, positions and vectors, sections), the program-wide report
// choices and the two comment files, and runs the chosen outputs in their order: the text
// report file, the RTF report (the output windows save their pictures, then the data file,
// the merge and the viewer), the DXF files of the contours and of the dependency curves, and
// the screen report in the text viewer. A failed output is shown and the others still run;
// the model's current position is the same after the run as before.
#include <array>
#include <string>
#include <vector>

#include "platform/forms.h"
#include "reports/RTF/report_data.h"
#include "shell/windows/window_registry.h"

class CheckBox;
class Edit;
class GroupBox;
class Label;
class Memo;
class PushButton;
class RadioButton;
class RadioGroup;
struct Prn_op;

class TPrn_form : public ToolWindow, public ModelBound {
  Q_OBJECT
 public:
  TPrn_form(MdiFrame* frame, ProgramState& state);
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

  // What the RTF run asks of the platform (dialogs, the viewer start, fonts); a test replaces
  // the viewer start to see what would be started.
  ReportRunHooks rtfHooks;

  GroupBox* GroupBox1;
  Label* Label4;
  Edit* Edit2;
  CheckBox* CheckBox3;
  Edit* Edit1;
  CheckBox* CheckBox27;
  PushButton* Button7;
  CheckBox* CheckBox2;
  Label* Label1;
  RadioGroup* RadioGroup1;
  Edit* Edit3;
  CheckBox* CheckBox29;
  Edit* Edit4;
  GroupBox* GroupBox4;
  GroupBox* GroupBox2;
  RadioButton* RadioButton1;
  RadioButton* RadioButton2;
  Edit* List_pol;
  GroupBox* GroupBox3;
  RadioButton* RadioButton3;
  RadioButton* RadioButton4;
  Edit* List_vec;
  Label* Label10;
  PushButton* Button8;
  PushButton* Button9;
  PushButton* Button10;
  CheckBox* CheckBox30;
  CheckBox* CheckBox31;
  CheckBox* CB_Point;
  Label* Label3;
  Edit* Edit5;
  Label* Label12;
  Edit* Edit6;
  CheckBox* CheckBox32;
  Memo* Memo1;
  CheckBox* CheckBox33;
  Memo* Memo2;
  Label* Label5;
  Label* Label6;
  Label* Label7;
  Label* Label8;
  PushButton* Run_prn;
  PushButton* Save_prn;
  PushButton* Esc_arg;

 private:
  void SetAll(int how);  // 1 check, 0 uncheck, -1 invert
  void RunRtfReport();
  void RenderReportPictures();
  void RunDxfExport();
  void StoreTitle();
  std::string PathInFolder(const std::string& name) const;
  void Message(const std::string& text) const;
  void Status(int panel, const std::string& text) const;
  // A catalogue text in the interface language.
  std::string T(int id) const;

  ProgramState& state_;
  MdiFrame* frame_;
  OpenRequest request_;
};

// Registers the report settings window with the main window. The report folder has this one
// window, so its registration lives here rather than in a register_*_windows.cpp of its own;
// app/main.cpp calls it with the other folders' routines.
void RegisterReportWindows();

#pragma once
// The parametric synthesis window: edits the synthesis task (up to five varied parameters,
// up to three criteria, the method and its options), opens, creates and writes task files,
// and runs the search. Every combination solves the whole cycle, so the run goes on a thread
// of its own, on a copy of the model made when it starts, while every window stays in use;
// the window shows the combination it is at and Esc stops it within one position, the model
// then as it was. The values the user keeps go into the model when the run has ended, as an
// edit of them would. Before a run every value shown is read into the task, so the run uses
// what the window shows.
#include <atomic>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

#include "analysis/calc/synthesis.h"
#include "platform/forms.h"
#include "platform/keys.h"
#include "shell/windows/window_registry.h"
#include "texts/program_text.h"

class BackgroundJob;
class CheckBox;
class ComboBox;
class DocumentHost;
class Edit;
class GroupBox;
class Label;
class ModelDocument;
class PageControl;
class PushButton;
class RadioGroup;

class TPar_Sintez : public MdiChildForm, public ModelBound {
  Q_OBJECT
 public:
  TPar_Sintez(MdiFrame* frame, ProgramState& state);
  ~TPar_Sintez() override;

  void BindModel(const OpenRequest& request) override;

  void Local_Interface_PS();
  // Task -> controls.
  void SinToPanel();
  // Every value the window shows -> task; false (with a message, the task's field kept) when
  // a whole-number field does not hold one.
  bool ReadPanel();
  // ReadPanel, then the working values of the task; false with a message when refused.
  bool PanelToSin();

  void Button1Click();
  void Button2Click();
  void Save_argClick();
  void Esc_argClick();
  void ComboBox6Change();
  void CheckBox2Click();

  bool Running() const;
  void StopRun();
  void WaitRun();
  const SynthesisOutcome& LastOutcome() const { return outcome_; }
  std::string LastStatus() const { return lastStatus_; }
  // The full path of the current task file.
  std::filesystem::path TaskFilePath() const;

  // ---- controls (rows 0-4 of the parameters, 0-2 of the criteria) ----
  GroupBox* GroupBox1;
  PushButton* Button1;
  Label* Label29;
  Label* Label15;
  ComboBox* ComboBox6;
  Label* Label4;
  Edit* Edit2;
  PushButton* Button2;
  GroupBox* GroupBox2;
  Label* ParamHeads[5];
  ComboBox* ParamKind[kSynParamCount];
  Edit* ParamVector[kSynParamCount];
  Edit* ParamElement[kSynParamCount];
  Edit* ParamFrom[kSynParamCount];
  Edit* ParamTo[kSynParamCount];
  RadioGroup* ParamStepMode[kSynParamCount];
  Edit* ParamDiscreteness[kSynParamCount];
  GroupBox* GroupBox3;
  Label* CriterionHeads[3];
  ComboBox* CriterionKind[kSynCriterionCount];
  Edit* CriterionVector[kSynCriterionCount];
  Edit* CriterionElement[kSynCriterionCount];
  PageControl* PageControl1;
  QWidget* TabSheet1;
  QWidget* TabSheet2;
  Edit* CriterionFrom[kSynCriterionCount];
  Edit* CriterionTo[kSynCriterionCount];
  Label* Label33;
  RadioGroup* RadioGroup6;
  CheckBox* CheckBox1;
  CheckBox* CheckBox2;
  RadioGroup* RadioGroup7;
  Label* Label35;
  Edit* Edit59;
  GroupBox* GroupBox4;
  Label* Label1;
  Label* Label34;
  Label* ResultHeads[7];
  ComboBox* ResultKind[kSynParamCount];
  Edit* ResultVector[kSynParamCount];
  Edit* ResultElement[kSynParamCount];
  Edit* ResultValue[kSynParamCount];
  Edit* ResultPosition[kSynParamCount];
  Edit* ResultCriterion[kSynCriterionCount];
  CheckBox* CheckBox3;
  PushButton* Save_arg;
  PushButton* Esc_arg;

 private:
  std::string Text(int id) const;
  std::string Text(ProgramMessage id, std::initializer_list<std::string_view> args = {}) const;
  ProgramState& state_;
  // The task, its file's stem and the last run, kept by the program state between openings.
  SynthesisContext& context_;
  void BuildControls();
  void Layout();
  void Status(int panel, const std::string& text);
  void Say(const std::string& text);
  bool ReadInt(Edit* e, int& field);
  void RunEnded();
  void ShowResults();
  bool StopKey(const KeyEvent& key);

  ModelDocument* doc_ = nullptr;
  DocumentHost* host_ = nullptr;
  BackgroundJob* job_ = nullptr;
  std::atomic<bool> stopAsked_{false};
  bool destroying_ = false;
  SynthesisOutcome outcome_;
  std::string lastStatus_;
};

#pragma once
// The parametric analysis window: on its left the varied-parameter records one at a time
// (kind, vector, calculation mode and the table of variants: positions and values), in the
// middle the current record's graph set (which curves), on the right the plot: the values
// chart of the record (input view) or the results of all its variants over one another
// (result view). The result view solves the whole cycle for every variant, so it is computed
// on a thread of its own, on copies of the model, of the window's data and of its result state
// made when it starts, while the window shows which variant it is at; the window takes the
// results back when it has ended. Esc or the stop button ends it within one position and the
// model is as it was.
#include <atomic>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "analysis/calc/analyz_par.h"
#include "analysis/calc/variant_result.h"
#include "platform/forms.h"
#include "shell/windows/run_order.h"
#include "shell/windows/window_registry.h"
#include "texts/program_text.h"

class BackgroundJob;
class GraphSettingsControls;
class CheckBox;
class ComboBox;
class DocumentHost;
class Edit;
class GroupBox;
class ImageBox;
class Label;
class ModelDocument;
class Panel;
class PushButton;
class RadioButton;
class StringGrid;
struct ProgramSettings;

class TAnalyz_ParF : public MdiChildForm, public ModelBound, public RunPanelDrawer, public ModelStateFollower {
  Q_OBJECT
 public:
  TAnalyz_ParF(MdiFrame* frame, ProgramState& state);
  ~TAnalyz_ParF() override;

  void BindModel(const OpenRequest& request) override;
  // Mode 0 the whole drawing, 1 the current position (the run window, after it solved it).
  void RunPanelDraw(int mode) override;
  // The drawing is made from the model's edits and count of positions, the record shown, its
  // positions chosen and the view (values or results); another of them draws it again.
  DrawnFrom StateNow() const override;
  void DrawWhatDiffers(const DrawnFrom& was, const DrawnFrom& now) override;

  // ---- record <-> controls ----
  void Arg_t_Tip_arg();
  void Tip_arg_Arg_t();
  void ComboBox1_DG_ARG();
  void ArgToGrid();
  // Reads the values table into the series; false (with a message when `report`, nothing
  // written) when a cell is not a number.
  bool GridToArg(bool report = true);
  // The graph set's settings into the middle panel's controls.
  void ZavToPanel();
  void GrafToGrid1();
  // Reads the vector cells into the curves: all of them or, when one is not a vector 1-500,
  // none (with a message and the cells shown again when `report`).
  bool GridToGraf1(bool report = true);
  std::string Text_Gr_File() const;
  std::string SaveCaption() const;

  // ---- handlers ----
  void increase_tekClick();
  void decrease_tekClick();
  void N_ParExit();
  void ComboBox1Change();
  void Add_argClick();
  void Del_argClick();
  void Button_ReViewClick();
  void Button2Click();
  void Button3Click();
  void Button4Click();
  void Save_argClick();
  void Esc_argClick();
  void Edit1Exit();
  void SG_vectClick();
  bool SG_vectKeyPress(const KeyEvent& key);
  void RadioButton1Click();
  void RadioButton2Click();
  void List_polExit();

  // ---- the run ----
  bool Running() const;
  // Asks the running result drawing to stop and waits for it (the model is restored).
  void StopRun();
  // Waits until a running result drawing has ended and its plot is shown (tests).
  void WaitRun();

  AnalysisData& Data() { return data_; }
  AnalysisDrawState& State() { return drawState_; }
  const AnalysisDrawState& State() const { return drawState_; }
  ImageBox* Plot() const { return PlotBox; }
  // The graph settings of the middle panel (positions, view, scale, grid and axes).
  GraphSettingsControls& Settings() const { return *settings_; }
  std::string LastStatus() const { return lastStatus_; }

  // ---- controls ----
  Panel* Panel1;
  Label* Label3;
  Label* Label1;
  Edit* N_Par;
  PushButton* decrease_tek;
  Label* N_arg_txt;
  PushButton* increase_tek;
  Label* Label5;
  ComboBox* ComboBox1;
  Label* Label2;
  Edit* N_v_vf;
  GroupBox* GroupBox6;
  RadioButton* RadioButton5;
  RadioButton* RadioButton6;
  Label* Label6;
  StringGrid* DG_ARG;
  PushButton* Add_arg;
  PushButton* Del_arg;
  PushButton* Button_ReView;
  PushButton* Save_arg;
  PushButton* Esc_arg;
  PushButton* Button2;
  Panel* Panel4;
  Label* Label4;
  Label* Label8;
  Edit* Edit1;
  Label* Label9;
  GroupBox* GroupBox1;
  GroupBox* GroupBox5;
  StringGrid* SG_vect;
  CheckBox* CheckBox3;
  GroupBox* GroupBox7;
  RadioButton* RadioButton7;
  RadioButton* RadioButton8;
  Edit* Edit2;
  PushButton* Button3;
  PushButton* Button4;
  ImageBox* PlotBox;

 private:
  std::string Text(int id) const;
  std::string Text(ProgramMessage id, std::initializer_list<std::string_view> args = {}) const;
  ProgramState& state_;
  void BuildControls();
  void Local_Interface();
  void Layout();
  void SwitchTo(int index);
  // The values chart of the current record, whichever view is selected.
  void DrawValues();
  void ShowIndex();
  int VisiblePanelsWidth() const;
  void EnsurePicture();
  void StartResultRun(int mode);
  void RunEnded(bool finished);
  // Whether the current record computes the dynamics (its curve table then lists the reduced
  // loads against the position).
  bool Dynamic() const;
  // The equal-areas choice of the middle panel into the drawing state.
  void ReadEqualAreasChoice();
  void SetStatus(const std::string& text);
  void Say(const std::string& text);
  bool StopKey(const KeyEvent& key);

  ModelDocument* doc_ = nullptr;
  DocumentHost* host_ = nullptr;
  ProgramSettings* program_ = nullptr;
  AnalysisData data_;
  AnalysisDrawState drawState_;
  std::unique_ptr<GraphSettingsControls> settings_;
  bool bound_ = false;
  bool destroying_ = false;
  BackgroundJob* job_ = nullptr;
  std::atomic<bool> stopAsked_{false};
  std::string lastStatus_;
};

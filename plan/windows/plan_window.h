#pragma once
// The pattern of the plan windows: a settings panel at the left (positions and vectors
// drawn, photo or movie overlay, numbering, grid and axes, colours, the view centre and
// angles, the scale segment, the trajectories, the display dialogs, the picture file) and
// the drawing to its right, made of seven pictures of the same size composed by the plan
// pass (plan/calc/plan_pass.h). It owns the plan-view settings of the model (PLAN_POL) and offers
// three mouse tools on the drawing: a zoom fragment, moving the origin, turning a spatial
// view. The position plans window and the structure window are small members of it.
//
// The vectors field edits the program's list of vectors in use (the document's ActiveVectors):
// a list typed in one window is the one the other windows and the screen report follow, until
// a window rebuilds it from the contours.
//
// The three plan windows share one set of plan settings, the model's (saved with it): a choice
// made in one panel is written into it at once, and every other open plan window's panel shows
// it and its picture follows (StateNow, DrawWhatDiffers). A panel writes back only what its user
// changed there, never a value it shows from before.
#include <array>
#include <string>

#include "model/model_record.h"
#include "plan/calc/plan_pass.h"
#include "platform/forms.h"
#include "platform/image_canvas.h"
#include "shell/windows/display_tools.h"
#include "shell/windows/run_order.h"
#include "shell/windows/window_registry.h"

class CheckBox;
class Edit;
class GroupBox;
class ImageBox;
class Label;
class Panel;
class PushButton;
class RadioButton;
class SpeedButton;
struct MouseEvent;

class TPlanWindow : public MdiChildForm,
                    public ModelBound,
                    public RunPanelDrawer,
                    public DisplayToolsCaller,
                    public ModelStateFollower {
  Q_OBJECT
 public:
  TPlanWindow(MdiFrame* frame, ProgramState& state, PlanWindowKind kind);
  ~TPlanWindow() override;

  // Binds the window to the open model and draws everything; the window is completely drawn
  // when this returns.
  void BindModel(const OpenRequest& request) override;
  void RunPanelDraw(int mode) override;
  void Button_ReViewClick() override;
  // What the picture is drawn from: the model's edits and count of positions, the positions
  // chosen while the plan draws chosen positions, in movie mode the position (a photo shows
  // its positions whatever position a run stands at), the shared plan settings and the
  // trajectories asked for.
  DrawnFrom StateNow() const override;
  // The panel shows the shared settings as they are now (ShowSharedSettings). Another position
  // alone draws that position (a frame of a movie); a setting the picture shows (overlay,
  // numbering, grid and axes, colours, trajectories) or anything else draws everything again
  // (DrawAfterEdit); a choice the picture does not show by itself (the scale's mode, the
  // vectors' mode) draws nothing.
  void DrawWhatDiffers(const DrawnFrom& was, const DrawnFrom& now) override;
  // The panel's settings into the model's plan settings, as "Обновить" and a click on one of
  // them take them: only those the user changed in this panel (PanelToPlan).
  virtual void TakePanel() { PanelToPlan(); }
  // An edit of the model or another count of positions or choice of positions: everything is
  // drawn again from the model, as a Refresh draws it, with the settings the panel last took
  // (what is typed into it and not yet taken stays for the Refresh). A view the user placed
  // stays; else the view is fitted anew. The problems of the run are said only when they
  // differ from those said last.
  virtual void DrawAfterEdit();
  SpeedButton* LegendButton() const override { return LegendButton_; }
  SpeedButton* PointsButton() const override { return PointsButton_; }

  // The panel shows the model's shared settings, all of them.
  void PlanToPanel();
  // Writes into the model's shared settings those the user changed in this panel since it
  // last showed them; the others the panel then shows as the model holds them.
  void PanelToPlan();
  // The panel shows the shared settings that changed in the model since it last showed them
  // (another window's choice), the chosen positions' list and the trajectories' list too.
  void ShowSharedSettings();
  void List_polExit();
  virtual void List_vecExit();
  void Edit7Exit();
  void Button1Click();          // accept the view centre and angles
  void Button6Click();          // back to the XY view
  virtual void Button7Click();  // accept the scale segment
  void RadioButton1Click();
  void RadioButton2Click();
  void RadioButton3Click();
  void RadioButton4Click();
  void RadioButton7Click();
  virtual void RadioButton9Click();
  void Del_argClick();
  void Button2Click();
  void Button3Click();
  virtual void Button4Click();  // hide or show the settings panel
  void Button5Click();
  void aDrawBoxMouseMove(const MouseEvent& e);
  void aDrawBoxMouseDown(const MouseEvent& e);
  virtual void FormResize();
  void LegendButtonClick();
  void PointsButtonClick();

  // The window's state between passes (for tests).
  PlanWindowState& WindowState() { return state_; }
  ModelDocument* Document() const { return request_.document; }
  PlanWindowKind Kind() const { return kind_; }

  PushButton* Button4;
  Panel* Panel1;
  PushButton* Button_ReView;
  GroupBox* GroupBox2;
  RadioButton* RadioButton1;
  RadioButton* RadioButton2;
  Edit* List_pol;
  GroupBox* GroupBox3;
  RadioButton* RadioButton3;
  RadioButton* RadioButton4;
  Edit* List_vec;
  GroupBox* GroupBox1;
  RadioButton* RadioButton5;
  RadioButton* RadioButton6;
  CheckBox* CheckBox1;
  Label* Label5;
  CheckBox* CheckBox2;
  CheckBox* CheckBox5;
  CheckBox* CheckBox3;
  PushButton* Button2;
  PushButton* Button3;
  Label* Label8;
  Edit* Edit1;
  Edit* Edit4;
  Edit* Edit3;
  Label* Label9;
  Edit* Edit5;
  Edit* Edit6;
  PushButton* Button1;
  PushButton* Button6;
  GroupBox* GroupBox5;
  RadioButton* RadioButton7;
  RadioButton* RadioButton9;
  Edit* Edit2;
  Label* Label10;
  PushButton* Button7;
  PushButton* Del_arg;
  Label* Label1;
  Edit* Edit7;
  SpeedButton* LegendButton_;
  SpeedButton* PointsButton_;
  PushButton* Button5;
  ImageBox* aDrawBox;
  ImageCanvas MaskP, FigP, MaskP_Tr, FigP_Tr, Fig_TMP, Fig0;

 protected:
  // Captions in the current language (the structure window's differ in two).
  virtual void Local_Interface();
  // The name of the saved picture.
  virtual std::string PictureFileName() const = 0;
  // The caller code this window gives the display dialogs.
  virtual int CallerCode() const = 0;
  // Reads the scale segment from its edit, in metres: false (with a message, the edit showing
  // the segment last accepted again) for a length that is not a positive number.
  bool ReadScaleSegment(double& metres);
  // The scale segment's edit shows `text`, which the window notes as its own.
  void ShowScaleText(const std::string& text);
  // The scale segment's edit shows the bar's length (MetresPerBar) in the length unit.
  void ShowScaleSegment();
  // Whether the scale segment's edit holds a text the user typed, not the one the window put.
  bool ScaleSegmentTyped() const;
  // Takes a scale segment the user typed into its edit as the bar's length and the chosen scale
  // of the plan (ChooseScale), shown again as the window shows it: false (with a message) for a
  // length that is not a positive number. The text the window showed is no new choice.
  bool TakeScaleSegment();
  // Takes the typed vector list as the program's list of vectors in use: false (with a
  // message) when it cannot be read.
  bool TakeVectorList();
  // How the mouse tools redraw. The first frame of the coordinates or the view point tool;
  // the view point tool draws in movie mode from then on.
  virtual void DrawToolStart(int tool);
  // A move of the coordinates tool, and the click that ends it, with the origin moved.
  virtual void DrawOriginMoved();
  virtual void DrawOriginToolEnd();
  // The second click of the fragment tool, the frame set for the fit.
  virtual void EndFragmentTool();
  // The zoom frame's pen width and whether choosing the fragment tool disables the scale
  // segment's edit.
  virtual int ZoomFramePenWidth() const { return 2; }
  virtual bool FragmentDisablesScaleEdit() const { return true; }
  // Sets the view rotation from the angles and the origin from the view centre.
  void ApplyView(double alpha, double beta);
  // Takes the view centre and angles the user typed into their edits and applies the view
  // (ApplyView); an edit that shows what the window put there keeps the model's value. False
  // (with a message) when a typed text is no number.
  bool TakeViewEdits();
  void ShowViewEdits();
  // The view's edits: the centre's X, Y, Z and the angles α, β.
  std::array<Edit*, 5> ViewEdits() const { return {Edit1, Edit4, Edit3, Edit5, Edit6}; }
  // Keeps the request and fills the panel from the model: the plan settings, the position,
  // vector and trajectory lists, the length unit; false without a model.
  bool BindPanel(const OpenRequest& request);
  // What a drawing pass of this window draws from.
  PlanPassInput PassInput();
  // Hides or shows the settings panel and lays the window out again.
  void TogglePanel();
  void Layout();
  bool Bound() const { return bound_; }
  // Every drawing of the window ends here: the picture shows the model's state now.
  void NoteDrawnNow();
  // The next problems of a run are shown even when they are those shown last.
  void ForgetShownProblems() { lastProblems_.clear(); }
  // Reads a number of an edit; false (with a message, the edit focused) when it is none.
  bool ReadNumber(Edit* edit, double& value);
  const OpenRequest& Request() const { return request_; }
  MODEL& Model() const;
  // A catalogue text in the interface language.
  std::string Text(int id) const;

  ProgramState& programState_;
  WindowFlag openFlag_;

 private:
  // The panel's settings shared through the model's plan settings, each as a code of the
  // model's field, in this order; -1 for a pair of radio buttons of which neither is chosen.
  enum SharedSetting { kPositionsMode, kVectorsMode, kOverlay, kNumbering, kGridAxes, kColours, kScaleMode, kShared };
  using SharedSettings = std::array<int32_t, kShared>;
  // The model's shared settings as the panel shows them (a grid and axes code of 0 shows as 2,
  // none).
  SharedSettings ModelShared() const;
  // The settings ticked in the panel now.
  SharedSettings PanelShared() const;
  // The panel shows one shared setting.
  void ShowShared(SharedSetting which, int32_t code);
  // The positions' list shows the positions chosen in the model's plan settings.
  void ListPositions();
  // The vectors' list shows the program's list of vectors in use (the document's ActiveVectors).
  void ListVectors();
  std::string VectorListText() const;
  // The shared settings and the trajectories asked for, as a number (DrawnFrom::settings);
  // with `drawnOnly` only those the picture shows by themselves.
  uint64_t SettingsKey(bool drawnOnly) const;
  PlanPictures Pictures();
  void ShowProblems(const RunProblems& problems);

  PlanWindowKind kind_;
  OpenRequest request_;
  PlanWindowState state_;
  int positionList_[kPositionListSize] = {};
  std::string lastProblems_;
  std::string shownScaleText_;            // what the window last put into the scale segment's edit
  std::array<std::string, 5> shownView_;  // what the window last put into the view's edits
  bool bound_ = false;
  bool movieDrawn_ = false;  // the picture was drawn in movie mode
  // The shared settings as the panel last agreed with the model: what the panel showed from it
  // or wrote into it. The panel's choice that differs from this is its user's own, which
  // "Обновить" writes; a model's value that differs from it came from elsewhere, which the
  // panel shows. The view point tool's movie is the model's and not the panel's, so it
  // agrees with it while the panel keeps its choice for the next "Обновить".
  SharedSettings agreed_{};
  uint64_t drawnLook_ = 0;        // SettingsKey(true) of the picture drawn
  uint64_t listedSelection_ = 0;  // the position flags the positions' list shows
  std::string listedVectors_;     // the vectors in use the vectors' list shows
};

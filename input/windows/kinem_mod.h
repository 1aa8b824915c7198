#pragma once
// The kinematic model editor: the window in which a mechanism is described as a vector
// model. The model type, the contours in solving order and, for the contour shown, its three
// contour functions (the parameters it is solved for), its assembly variant, its start point,
// its vectors with their parameters, the links between parameters, the local systems and the
// joint friction of its vectors. Every edit goes straight into the open model of the
// document (there is no apply step; the main window saves the model); beside the input panel
// the current contour is drawn on the plan of one position, and contours can be drawn with
// the mouse (draft mode) or looked at through a zoom frame.
//
// The window's code is split by panel: kinem_mod.cpp (the window, its refresh, the contour
// list, the drawing), kinem_mod_panel.cpp (the contour panel), kinem_mod_grids.cpp (the
// vector, links, local-system and friction grids) and kinem_mod_draft.cpp (draft mode and
// fragment zoom). What they compute without the controls is in kinem_model_edit.h.
#include <map>
#include <string>
#include <utility>

#include "platform/forms.h"
#include "shell/windows/display_tools.h"
#include "shell/windows/run_order.h"
#include "shell/windows/window_registry.h"

class ComboBox;
class GroupBox;
class ImageBox;
class Label;
class Edit;
class PageControl;
class Panel;
class PushButton;
class RadioGroup;
class SpeedButton;
class StringGrid;
class WrapButton;
class ModelDocument;
class DocumentHost;
struct CONTUR;
struct MODEL;
struct ProgramSettings;
struct Vector;
struct KeyEvent;
struct MouseEvent;

class TKinem_Mod : public MdiChildForm,
                   public ModelBound,
                   public RunPanelDrawer,
                   public DisplayToolsCaller,
                   public ModelStateFollower {
  Q_OBJECT
 public:
  TKinem_Mod(MdiFrame* frame, ProgramState& state);
  ~TKinem_Mod() override;

  // ---- called from outside ----
  void BindModel(const OpenRequest& request) override;
  // The picture is drawn from the model's edits and count of positions, at the position the
  // editor shows; an edit made elsewhere or another count draws it again.
  DrawnFrom StateNow() const override;
  void DrawWhatDiffers(const DrawnFrom& was, const DrawnFrom& now) override;
  // Draws the current contour on the plan of one position: mode 0 the position typed in
  // Edit6, mode 1 (the run window) the model's current position.
  void RunPanelDraw(int mode) override;
  // Commit, reload, recompute the tracks and redraw; the display dialogs call it when they
  // change a setting.
  void Button_ReViewClick() override;
  SpeedButton* LegendButton() const override { return LegendButton_; }
  SpeedButton* PointsButton() const override { return PointsButton_; }

  // ---- data movers ----
  void Commit();  // the parameter and link grids into the model
  void Reload();  // the contour panel and the four grids from the model
  void ModToPanel();
  void ComboBox4CloseUp();
  void IvcToGridT();
  void GridToIvc();
  void Change_StrDG();
  void IvSvToGridT();
  void GridToIvSv();
  void IvLocalToGridT();
  void GridToIvLocal();
  void IvTribologToGrid();
  void GridToIvTribolog();

  // ---- handlers of the window ----
  void decrease_tekClick();
  void increase_tekClick();
  void List_conturExit();
  void Tip_Mod_rpClick();
  void Noo_par_svExit();
  void Save_argClick();
  void Esc_argClick();
  bool Edit6KeyDown(const KeyEvent& key);
  void FormMouseWheelDown();
  void FormMouseWheelUp();
  void Button6Click();

  // ---- handlers of the contour panel ----
  void FunctionChange(int slot);      // ComboBox1Change .. ComboBox3Change
  void FunctionVectorExit(int slot);  // Edit1Exit, Edit2Exit, Edit8Exit
  void Edit5Exit();
  void Edit7Exit();
  void RadioGroup1Exit();
  void Edit11Exit();
  void StartPointExit(int axis);  // Edit3Exit, Edit12Exit, Edit13Exit

  // ---- handlers of the grids ----
  bool DG_IVCKeyDown(const KeyEvent& key);
  void DG_IVCExit();
  void Add_argClick();
  void Del_argClick();
  void SB_UpClick();
  void SB_DownClick();
  void SG_vectMouseDown();
  bool SG_vectKeyPress(const KeyEvent& key);
  void SG_vectExit();
  void Local_GridExit();
  bool Local_GridKeyPress(const KeyEvent& key);
  void Tribolog_charnExit();
  bool Tribolog_charnKeyPress(const KeyEvent& key);

  // ---- draft mode and fragment zoom ----
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void BitBtn1Click();
  void BitBtn2Click();
  void aDrawBoxMouseMove(int x, int y);
  void aDrawBoxMouseDown(bool left, int x, int y);

  // ---- state ----
  int CurrentContour = 1;
  int CurrentContourIndex = 0;
  double LengthFactor = 1;
  double AngleFactor = 1;
  int TrackRecomputeMarker = -1;
  int MouseTool = 0;  // 0 none, 1 fragment zoom, 2 drawing
  int ClickCount = 0;
  int DraftAction = 0;  // 0 none, 1 creating a contour, 2 adding vectors
  int DraftModeOn = 0;
  int DraftVectorIndex = 0;
  int LastMouseX = 0;
  int LastMouseY = 0;

  ModelDocument* Document() const { return doc_; }

  // ---- controls ----
  Panel* Panel1;  // the input side, left of the drawing
  Panel* Panel6;
  RadioGroup* Tip_Mod_rp;
  Edit* List_contur;
  Label* Label1;
  Label* Label13;
  Label* Label6;
  GroupBox* GroupBox1;
  Label* Label14;
  PushButton* decrease_tek;
  PushButton* increase_tek;
  Panel* Panel5;
  GroupBox* GroupBox2;
  Label* Label9;
  Label* Label10;
  ComboBox* ComboBox1;
  ComboBox* ComboBox2;
  ComboBox* ComboBox3;
  Edit* Edit1;
  Edit* Edit2;
  Edit* Edit8;
  Label* Label20;
  Label* Label4;
  ComboBox* ComboBox4;
  Label* Label5;
  Label* Label7;
  Edit* Edit5;
  Label* Label8;
  Edit* Edit7;
  PageControl* Noo_par_sv;
  RadioGroup* RadioGroup1;
  Edit* Edit11;
  Label* Label16;
  Label* Label15;
  Label* Label17;
  Label* Label18;
  Edit* Edit3;
  Edit* Edit12;
  Edit* Edit13;
  StringGrid* DG_IVC;
  Label* Label11;
  StringGrid* SG_vect;
  Label* Label2;
  StringGrid* Local_Grid;
  Label* FrictionNote;  // no computation uses the friction coefficients and journal diameters
  StringGrid* Tribolog_charn;
  Panel* Panel4;
  SpeedButton* Add_arg;
  SpeedButton* Del_arg;
  SpeedButton* SB_Up;
  SpeedButton* SB_Down;
  PushButton* Button_ReView;
  PushButton* Save_arg;
  PushButton* Esc_arg;
  Label* Label3;
  Edit* Edit6;
  PushButton* Button1;
  PushButton* Button2;
  PushButton* Button3;
  PushButton* Button6;
  Label* Label19;
  Label* Label21;
  Label* Label22;
  SpeedButton* LegendButton_;
  SpeedButton* PointsButton_;
  ImageBox* aDrawBox;
  Panel* PanDraw;
  Label* Label12;
  WrapButton* BitBtn1;
  WrapButton* BitBtn2;

 protected:
  void FormClose() override;

 private:
  // Sets every caption from the catalogue in the current language.
  void Local_Interface_03();
  void BuildControls();
  void PlaceControls();
  void PlaceSheet(QWidget* sheet);
  int DraftPanelWidth() const;
  void FormResize();
  void SetButton6Caption();

  MODEL& Model() const;
  CONTUR& Contour() const;
  Vector* Table() const;
  int Language() const;
  bool Spatial() const;

  // Shows a refusal of typed input to the user.
  void Refuse(const std::string& text);
  // The position typed in Edit6, kept within the cycle (Edit6 is rewritten when it was not).
  int ShownPosition();

  // Grid cells written by a fill, so that a commit can tell a cell the user typed into from
  // one that still shows the stored value (which it then leaves exactly as it is).
  void Show(StringGrid* grid, int col, int row, const std::string& text);
  bool Edited(StringGrid* grid, int col, int row) const;
  // Refuses the text of a cell: the message, and the text counts as shown, so that the other
  // commits of the same keystroke or focus change (and later ones, until the user types
  // again) leave the cell alone instead of refusing it once more. The value stays as it was.
  void RefuseCell(StringGrid* grid, int col, int row, const std::string& text);
  void ShowEdit(Edit* edit, const std::string& text);
  bool Edited(Edit* edit) const;
  std::map<std::pair<const void*, std::pair<int, int>>, std::string> shown_;
  // The contour whose assembly variant ComboBox4 holds (-1 while it holds none): the box's
  // value goes to that contour, also when the box is left after the panel moved on to another
  // one (hiding the focused box moves the focus, and its exit comes then).
  int variantContour_ = -1;
  // The variant chosen in ComboBox4 stored into the contour the box holds it for; the item
  // stored, or -1 when the box shows no variant of 1-6 (the contour keeps its own).
  int StoreShownVariant();
  // Rewrites one row of the vector grid (the one-cell commit).
  void RewriteIvcRow(int row, int vector);
  // Selects a row of the vector grid in the column of the current cell.
  void SelectIvcRow(int row);

  // Fragment zoom frame drawn over the plan (erase in white, draw in black).
  void DrawFrame(bool erase);
  void SetBand(int x0, int y0, int x1, int y1);
  void EndDraftCreate();
  void StartDraftAt(int x, int y);

  // Has the windows that draw the model draw it again when a handler put an edit into it: what
  // the user entered of the model differs from what it was at the last such note (or at the
  // binding).
  void NoteEdits();
  std::string entered_;
  bool notingEdits_ = false;

  ProgramState& state_;
  ModelDocument* doc_ = nullptr;
  DocumentHost* host_ = nullptr;
  ProgramSettings* program_ = nullptr;
};

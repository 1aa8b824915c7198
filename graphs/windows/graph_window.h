#pragma once
// The graph window: the piece every window that plots a graph set over the cycle is made of
// (dependencies, sums, angle differences, increments, energy, reduced loads, reactions,
// analysis). A graph window is a small class derived from GraphWindow that says what differs.
//
// What the piece provides
//   - The frame: an MDI child with the settings panel `Panel1` at the left (positions, view,
//     scale, equal scales, grid and axes, curve count, the curve table `SG_vect`, the picture
//     button `Button1`, the refresh button `Button_ReView`), the button `Button4` that hides
//     and shows the panel, and the plot: a picture the size of the window's client area (the
//     window's canvas, PlotCanvas()) shown behind the panel.
//   - Binding (BindModel): keeps the open document, fills the controls from the set
//     (ZavToPanel), the positions field, the curve count and the table (GrafToGrid), then draws
//     the whole cycle (RunPanelDraw(0)) unless the report run is building its pictures.
//   - RunPanelDraw(mode), the run window's redraw (shell/windows/run_order.h): 0 recomputes and redraws the
//     whole cycle and marks the model's current position; 1 adds the point of the current
//     position (the run window calls it after it solved a position); 2 as 0 without touching
//     the intermediate model's position; 4 rebuilds when needed and then plots the current
//     position alone. A rebuild clears the plot, sets the set's plot rectangle and runs
//     ComputeGraphKind for the window's kind on a run context of the document; the drawing
//     pass then solves every position (every intermediate position) and plots it
//     (PlotPosition). DrawnPos is the position of the last rebuild, -1 to force the next one;
//     every handler that changes what is drawn sets it to -1.
//   - The curve table: a row per curve below a header; the columns are chosen by the window
//     (GraphWindowDesign::columns): the shown flag ("да"/"нет", a click toggles and redraws),
//     the X and Y quantities (a click steps to the next quantity, NextQuantity), the X and Y
//     vectors (edited in place) and the operation (a click steps it). Cells are coloured in
//     the curves' palette colours.
//   - Checked input: the vector cells and the curve count are read with the strict integer
//     conversion; a text that is not a number, or a vector outside its table (FitCurveFields
//     of the model), shows a message and changes nothing (every cell is checked before any is
//     applied), and the cell shows the model's value again. The curve count is held to 1..6.
//     Positions typed into the positions field become the set's own position flags.
//   - Picture: Button1Click saves the plot (without the panel, from the canvas's top edge, pixel
//     for pixel) as design.pictureName in the report folder, a 24-bit BMP of (W - w - 16) x
//     (H - 2) pixels (W, H the client size, w the visible panel width; wider by what a plot
//     closer than 10 pixels to the window's edge needs for its texts); without a report folder
//     it is refused with the one message that names where the folder is set
//     (ReportPicturePath), and a failed write is shown. PRN_RTF_Image draws the window
//     maximised and saves the picture; a window the report opened for it closes, one the
//     user had open stays (the report gives it back its size).
//
// What a window says (constructor arguments and overrides)
//   - GraphWindowDesign: class name (also the Qt object name), window id, caption text,
//     designed client size and panel width, graph kind, picture name, the curve table's
//     columns and widths, bold table font, the plot rectangle's margins.
//   - Set(): the graph set it shows (a ZAV inside the document's model).
//   - QuantityTitle / NextQuantity: the titles and the click order of its quantity lists
//     (dependency or plot codes).
//   - PlotPosition: how one position of the drawing pass is plotted (default: the plain set,
//     PlotGraphSetPosition), and DrawFigures: the figures written at the end of a full pass
//     (default: DrawGraphInfoBox of the set); a full pass clears GraphPassState::figures.
//   - Local_Interface (called by the member window's constructor) may set more captions.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "graphs/calc/curve_points.h"
#include "model/model_record.h"
#include "platform/canvas.h"
#include "platform/forms.h"
#include "shell/windows/run_order.h"
#include "shell/windows/window_registry.h"

class CheckBox;
class Edit;
class GraphSettingsControls;
class GroupBox;
class ImageBox;
class ImageCanvas;
class Label;
class ModelDocument;
class Panel;
class PushButton;
class RadioButton;
class RadioGroup;
class SolveContext;
class StringGrid;
struct ProgramSettings;

// What a column of the curve table shows.
// Hinge: the pair of a reactions curve, its X field shown 1-based (1 or 2).
enum class CurveColumn { Shown, XQuantity, XVector, Operation, YQuantity, YVector, Hinge };

struct GraphWindowDesign {
  const char* className = "";  // "TMod_Zav_Par"
  ChildWindowId id = ChildWindowId::ModZavPar;
  int captionId = 0;  // catalogue text of the caption
  int clientWidth = 743;
  int clientHeight = 502;
  int panelWidth = 225;
  int kind = 0;                  // graph kind of ComputeGraphKind
  const char* pictureName = "";  // "GrVELT_1.bmp"
  std::vector<CurveColumn> columns;
  std::vector<int> columnWidths;  // designed widths; a column grows to its header text
  std::vector<int> headerIds;     // catalogue texts of the header row (0: headerTexts)
  std::vector<std::string> headerTexts;
  bool boldTable = true;
  int plotRightMargin = 10;   // plot rectangle: right = W - margin
  int plotBottomMargin = 10;  //                 bottom = panel height - margin
  bool countRow = true;       // Label3 and Edit1 hold the curve count (laid out here)
};

class GraphWindow : public MdiChildForm, public ModelBound, public RunPanelDrawer, public ModelStateFollower {
  Q_OBJECT
 public:
  GraphWindow(MdiFrame* frame, ProgramState& state, GraphWindowDesign design);
  ~GraphWindow() override;

  // Sets every caption (Local_Interface) and lays the panel out for the texts.
  void ApplyCaptions();

  // ---- binding and drawing ----
  void BindModel(const OpenRequest& request) override;
  virtual void ZavToPanel();
  // The run window's redraw (shell/windows/run_order.h): 0 recomputes the cycle, 1 moves to the
  // current position.
  void RunPanelDraw(int mode) override;
  // The plot is drawn from the model's edits, its count of positions, the position it marks
  // and the positions the set draws: another position alone is marked (RunPanelDraw(4)),
  // anything else draws the whole cycle again.
  DrawnFrom StateNow() const override;
  void DrawWhatDiffers(const DrawnFrom& was, const DrawnFrom& now) override;
  virtual void GrafToGrid();
  // Reads every vector cell into the curves: all of them or, when one is not a number or
  // outside its table, none (with a message when `report`). True when they were read.
  bool GridToGraf(bool report = true);
  void Button1Click();
  // The report's picture; the window closes unless the user had it open (stayOpen).
  void PRN_RTF_Image(bool stayOpen = false);

  // ---- handlers ----
  virtual void Button_ReViewClick();
  void Button4Click();
  void RadioButton1Click();
  void RadioButton2Click();
  void List_polExit();
  void Edit1Exit();
  bool Edit1KeyPress(const KeyEvent& key);
  virtual void SG_vectClick();
  bool SG_vectKeyPress(const KeyEvent& key);
  void SG_vectKeyUp();
  void SG_vectDrawCell(Canvas& canvas, int col, int row, const CanvasRect& rect, int state);
  void FormResize();

  // ---- state ----
  int DrawnPos() const { return drawnPos_; }
  // -1 makes the next drawing rebuild the plot.
  void SetDrawnPos(int pos) { drawnPos_ = pos; }
  int PanelHidden() const { return panelHidden_; }
  int PolCount() const;
  const GraphWindowDesign& Design() const { return design_; }
  ModelDocument* Document() const { return doc_; }
  // The window's canvas: the picture of the client area that the plot is drawn on.
  ImageCanvas& PlotCanvas();
  // Where the frame of the last rebuild put the figures (their indent and the rows it kept).
  const GraphFigurePlace& FigurePlace() const { return pass_.figurePlace; }

  // ---- controls ----
  Panel* Panel1;
  PushButton* Button4;
  PushButton* Button_ReView;
  GroupBox* GroupBox4;
  GroupBox* GroupBox2;
  RadioButton* RadioButton1;
  RadioButton* RadioButton2;
  Edit* List_pol;
  GroupBox* GroupBox3;
  RadioButton* RadioButton3;
  RadioButton* RadioButton4;
  RadioGroup* RadioGroup1;
  CheckBox* CheckBox1;
  Label* Label5;
  CheckBox* CheckBox2;
  CheckBox* CheckBox5;
  Label* Label3;
  Edit* Edit1;
  Label* Label1;
  GroupBox* GroupBox1;
  GroupBox* GroupBox5;
  StringGrid* SG_vect;
  PushButton* Button1;
  ImageBox* PlotBox;

 protected:
  virtual ZAV& Set() = 0;
  // Title of a quantity in the table, and the quantity a click on its cell steps to.
  virtual std::string QuantityTitle(int32_t code, int32_t component) const = 0;
  virtual void NextQuantity(int32_t& code, int32_t& component) const = 0;
  // Plots one position of the drawing pass.
  virtual void PlotPosition(int index, double time, bool passStart);
  // Writes the figures of the curves' current points, once at the end of a full pass.
  virtual void DrawFigures();
  // Sets every caption from the catalogue in the interface language (the common ones; a
  // window adds its own after calling it).
  virtual void Local_Interface();
  // Places the window's own controls after the common layout (the panel's width is known).
  virtual void AfterLayout() {}
  // The panel width the window's own controls need (0: none of their own).
  virtual int OwnPanelWidth() const { return 0; }
  // The text of the shown column for a curve, and the caption of Button4 when the panel shows.
  virtual std::string ShownText(bool hidden) const;
  virtual std::string HideButtonText() const;
  // The range of a curve's X field typed into the table (a vector, or the hinge of a
  // reaction).
  virtual void CurveXRange(const Graf& curve, int32_t& lo, int32_t& hi) const;

  // Clears the plot and runs the window's graph kind over the cycle (the rebuild of a full
  // redraw), with the plot rectangle's bottom PlotBottomMargin() above the panel's bottom.
  void Rebuild(SolveContext& ctx);
  // Whether the plot was framed for another cycle than the one a drawing with `ctx` would
  // plot (another count of positions or of intermediate positions, their layout, or none yet):
  // a position of that cycle would land outside the frame, so the drawing must be a full one.
  bool FramedForOtherCycle(const SolveContext& ctx) const;
  // The run's position in a full pass: the pass keeps the curves' points as it plots them at
  // the model's current position (the last step of it with the intermediate positions), at
  // place `index` on the axis, and puts them back once it has drawn the cycle, so that the
  // figures name that position and the run's next step draws on from its point, not from the
  // cycle's last.
  void ForgetRunPositionPoints() { runPoint_.index = -1; }
  void KeepRunPositionPoints(int index);
  void PutBackRunPositionPoints();
  // The place on the axis of the run's position in the drawing under way or last done (-1:
  // none).
  int RunPositionIndex() const { return runPoint_.index; }
  // A step (mode 1) plots one position into the frame of the whole cycle and leaves the frame
  // as it is: the curves keep the ranges the frame was fitted to, widened by the step's point
  // (its position 0 would start them again), so that the figures describe the plot shown.
  void KeepFramedRanges();
  void WidenFramedRanges();
  // How far above the panel's bottom the plot ends: the design's margin, more while the window
  // shows something of its own under the plot.
  virtual int PlotBottomMargin() const { return design_.plotBottomMargin; }
  int VisiblePanelWidth() const;
  // Sizes the picture to the client area.
  void FitPlotPicture();
  // Shows the problems of a full pass once (the same again are not shown).
  void ShowProblems(SolveContext& ctx);
  DocumentHost* Host() const { return host_; }
  // The run of the drawing pass under way (null outside RunPanelDraw).
  SolveContext* Run() const { return run_; }
  ProgramSettings* Program() const { return program_; }
  ProgramState& State() const { return state_; }
  // A catalogue text in the interface language.
  std::string Text(int id) const;

  MODEL& Model();
  GraphPassState& Pass() { return pass_; }
  // The sources of the curves' values of the document.
  CurveSources Sources();
  // Shows a message through the host of the open model.
  void Say(const std::string& text);

 private:
  void BuildControls();
  void Layout();
  // The value a vector cell shows for a curve.
  std::string VectorCell(const Graf& g, CurveColumn column) const;
  // Reads the curve count from Edit1 (held to 1..6); false, with a message, when not a number.
  bool ReadCurveCount();
  void ToggleShown(int row);

  ProgramState& state_;
  GraphWindowDesign design_;
  ModelDocument* doc_ = nullptr;
  DocumentHost* host_ = nullptr;
  ProgramSettings* program_ = nullptr;
  GraphPassState pass_;
  int drawnPos_ = -1;
  // The cycle of the last rebuild: the main positions and, with the intermediate positions
  // on, their count and layout (positions -1: not framed yet).
  struct FramedCycle {
    int positions = -1;
    int steps = 0;
    int layout = 0;
    bool operator==(const FramedCycle&) const = default;
  };
  FramedCycle CycleOf(const SolveContext& ctx) const;
  FramedCycle framedCycle_;
  // The curves at the run's position in the pass under way.
  struct RunPoint {
    int index = -1;
    Graf curves[kGraphSetCurveMax];
  };
  RunPoint runPoint_;
  // The curves' ranges before a step: x min, x max, y min, y max.
  double framedRanges_[kGraphSetCurveMax][4] = {};
  int panelHidden_ = 0;
  int button4Width_ = 155;
  std::unique_ptr<GraphSettingsControls> settings_;
  bool destroying_ = false;
  SolveContext* run_ = nullptr;
  bool drawing_ = false;
  bool redrawPending_ = false;
  std::string lastProblems_;  // the problems last shown
};

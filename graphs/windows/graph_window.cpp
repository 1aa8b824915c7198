/*
 * Draws a set of curves over the model's cycle and runs the side panel that edits that set.
 * BindModel takes the document and fills the controls; the handlers write what is entered into the
 * set returned by Set() and leave drawnPos_ at -1 where the plot has to be framed afresh.
 * RunPanelDraw is where drawing happens: it reads drawnPos_ and the remembered cycle to decide
 * whether Rebuild must clear and frame the plot, then sends positions through PlotPosition and
 * ends with DrawFigures. ApplyCaptions has to run once the window is constructed, since the panel
 * gets its layout there.
 */
#include "graphs/windows/graph_window.h"

#include <QFont>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <optional>

#include "engine/position_walk.h"
#include "engine/run_problems.h"
#include "engine/solve_context.h"
#include "engine/solve_position.h"
#include "graphs/calc/graph_kind.h"
#include "graphs/calc/plot_kit.h"
#include "graphs/windows/graph_settings_controls.h"
#include "graphs/windows/text_need.h"
#include "model/clamp_count.h"
#include "model/model_document.h"
#include "model/program_settings.h"
#include "model/solution_as_found.h"
#include "model/text_utils.h"
#include "platform/image_box.h"
#include "platform/input_controls.h"
#include "platform/string_grid.h"
#include "platform/text_controls.h"
#include "platform/text_fit.h"
#include "shell/windows/program_state.h"
#include "shell/windows/report_picture.h"
#include "texts/lang_text.h"
#include "texts/program_text.h"

namespace {

constexpr int kButton4Width = 155;  // the hide button while the panel shows, at least
constexpr int kButton4Folded = 20;  // "=>" while it is hidden
constexpr int kRowHeight = 20;      // rows of the curve table
constexpr int kFormFontPixels = 11;

// These are the columns that take typing. The same test decides which cells open an editor, which
// commits are read and which cells GridToGraf parses, so a new typed column has to be added here
// and in VectorCell.
bool IsVectorColumn(CurveColumn c) {
  return c == CurveColumn::XVector || c == CurveColumn::YVector || c == CurveColumn::Hinge;
}

}  // namespace

// No caption is set and nothing is laid out here: both go through virtual methods, and a virtual
// call made in this constructor would not reach a derived window's override.
GraphWindow::GraphWindow(MdiFrame* frame, ProgramState& state, GraphWindowDesign design)
    : MdiChildForm(frame), state_(state), design_(std::move(design)) {
  setObjectName(QString::fromLatin1(design_.className));
  // The forms were designed in an 8-point sans (11 pixels); the main window's larger font
  // would not leave the plot its room beside the panel.
  QFont f(QStringLiteral("sans"));
  f.setPixelSize(kFormFontPixels);
  f.setStyleHint(QFont::SansSerif);
  setFont(f);
  BuildControls();
  SetClientSize(design_.clientWidth, design_.clientHeight);
  // Hooked up after BuildControls because FormResize resizes Panel1, which must exist by then.
  OnResize = [this] { FormResize(); };
}

std::string GraphWindow::Text(int id) const { return LangText(state_.LangEnglish, id); }

GraphWindow::~GraphWindow() {
  // The controls go after this: their focus and key handlers must not reach the window.
  destroying_ = true;
  // Qt deletes child widgets in the base class's destructor, when this class's own members have
  // already ended. A focus change during that deletion could still fire a handler, which would
  // then use dead members.
  List_pol->OnExit = nullptr;
  Edit1->OnExit = nullptr;
  Edit1->OnKeyDown = nullptr;
  SG_vect->OnKeyUp = nullptr;
  SG_vect->OnCommit = nullptr;
  SG_vect->OnClick = nullptr;
  SG_vect->OnExit = nullptr;
  OnResize = nullptr;
}

// The controls are created with a parent, which deletes them; the pointers kept in the window do
// not own anything. Siblings stack in the order they are created, so PlotBox has to come before
// Panel1 to lie beneath it.
void GraphWindow::BuildControls() {
  PlotBox = new ImageBox(this);
  PlotBox->setObjectName("PlotBox");
  Panel1 = new Panel(this, true);
  Panel1->setObjectName("Panel1");
  Panel1->setAutoFillBackground(true);  // the plot lies under it
  Button_ReView = new PushButton(Panel1);
  Button_ReView->setObjectName("Button_ReView");
  Button_ReView->OnClick = [this] { Button_ReViewClick(); };

  // The settings object builds the shared group of controls, and the pointers below are aliases
  // into it. Handlers are attached just to the two position buttons and the list; the other
  // settings wait until Button_ReViewClick has them read by ReadInto.
  settings_ = std::make_unique<GraphSettingsControls>(Panel1, "Label5");
  GroupBox4 = settings_->GroupBox4;
  GroupBox2 = settings_->GroupBox2;
  RadioButton1 = settings_->RadioButton1;
  RadioButton1->OnClick = [this] { RadioButton1Click(); };
  RadioButton2 = settings_->RadioButton2;
  RadioButton2->OnClick = [this] { RadioButton2Click(); };
  List_pol = settings_->List_pol;
  List_pol->OnExit = [this] { List_polExit(); };
  GroupBox3 = settings_->GroupBox3;
  RadioButton3 = settings_->RadioButton3;
  RadioButton4 = settings_->RadioButton4;
  RadioGroup1 = settings_->RadioGroup1;
  CheckBox1 = settings_->CheckBox1;
  Label5 = settings_->GridLabel;
  CheckBox2 = settings_->CheckBox2;
  CheckBox5 = settings_->CheckBox5;

  Label3 = new Label(Panel1);
  Label3->setObjectName("Label3");
  Edit1 = new Edit(Panel1, "1");
  Edit1->setObjectName("Edit1");
  Edit1->OnExit = [this] { Edit1Exit(); };
  Edit1->OnKeyDown = [this](const KeyEvent& k) { return Edit1KeyPress(k); };
  Label1 = new Label(Panel1);
  Label1->setObjectName("Label1");
  Label1->SetWordWrap(true);
  GroupBox1 = new GroupBox(Panel1);
  GroupBox1->setObjectName("GroupBox1");
  GroupBox5 = new GroupBox(Panel1);
  GroupBox5->setObjectName("GroupBox5");

  SG_vect = new StringGrid(Panel1);
  SG_vect->setObjectName("SG_vect");
  if (design_.boldTable) {
    QFont f = SG_vect->font();
    f.setBold(true);
    SG_vect->setFont(f);
  }
  SG_vect->SetDefaultRowHeight(kRowHeight);
  SG_vect->SetColCount(static_cast<int>(design_.columns.size()));
  // The header and one empty row, until GrafToGrid sets the real number of rows from the curve
  // count.
  SG_vect->SetRowCount(2);
  SG_vect->SetFixedRows(1);
  SG_vect->SetFixedCols(0);
  SG_vect->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  SG_vect->OnClick = [this] { SG_vectClick(); };
  // The cells of the shown flag, the quantities and the operation step on with each click
  // and take no typing; a quick second click reaches the grid as a double click, which steps
  // them on as well (it never opens an editor there, which would take the clicks that follow).
  auto typed = [this](int col) {
    return col >= 0 && col < static_cast<int>(design_.columns.size()) &&
           IsVectorColumn(design_.columns[static_cast<std::size_t>(col)]);
  };
  SG_vect->CanEdit = [typed](int col, int) { return typed(col); };
  SG_vect->OnDblClick = [this, typed] {
    if (!typed(SG_vect->Col())) SG_vectClick();
  };
  SG_vect->OnKeyPress = [this](const KeyEvent& k) { return SG_vectKeyPress(k); };
  SG_vect->OnKeyUp = [this](const KeyEvent&) { SG_vectKeyUp(); };
  // A finished edit is read with messages on, while OnKeyUp reads the same cells silently after
  // each key. A bad text is therefore reported when the user commits it and not while it is being
  // typed.
  SG_vect->OnCommit = [this](int col, int, const std::string&) {
    if (col >= 0 && col < static_cast<int>(design_.columns.size()) &&
        IsVectorColumn(design_.columns[static_cast<std::size_t>(col)]))
      GridToGraf(true);
  };
  SG_vect->OnDrawCell = [this](::Canvas& c, int col, int row, const CanvasRect& r, int state) {
    SG_vectDrawCell(c, col, row, r, state);
  };

  Button1 = new PushButton(Panel1);
  Button1->setObjectName("Button1");
  Button1->OnClick = [this] { Button1Click(); };

  // On the form, over the panel, so that it stays when the panel is hidden.
  Button4 = new PushButton(this);
  Button4->setObjectName("Button4");
  Button4->OnClick = [this] { Button4Click(); };
  Button4->raise();
}

// Captions come first because Layout measures them to size the columns, the buttons and the panel.
// After a change of language both steps are needed again, in this order.
void GraphWindow::ApplyCaptions() {
  Local_Interface();
  Layout();
}

void GraphWindow::Local_Interface() {
  SetCaption(Text(design_.captionId));
  Button4->SetCaption(Text(3200));
  Button_ReView->SetCaption(Text(3201));
  settings_->SetCaptions(state_.LangEnglish);
  Label3->SetCaption(Text(3308));
  Label1->SetCaption(Text(3309));
  GroupBox1->SetCaption(Text(3310));
  GroupBox5->SetCaption(Text(3311));
  Button1->SetCaption(Text(3312) + " " + design_.pictureName);
}

// The panel keeps its designed width unless a text of the platform's font needs more; every
// control is placed by pixels as designed, its width grown to its caption.
void GraphWindow::Layout() {
  const std::size_t ncol = design_.columns.size();
  // 40 pixels stands for a column that has no designed width. Each width then grows to its header
  // text plus 8 pixels, and the shown column is measured with both of its texts, so that a toggle
  // never needs a new layout.
  std::vector<int> widths(ncol, 40);
  QFont bold = SG_vect->font();
  for (std::size_t c = 0; c < ncol; ++c) {
    if (c < design_.columnWidths.size()) widths[c] = design_.columnWidths[c];
    std::string header = c < design_.headerIds.size() && design_.headerIds[c] != 0 ? Text(design_.headerIds[c])
                         : c < design_.headerTexts.size()                          ? design_.headerTexts[c]
                                                                                   : std::string();
    int need = TextWidth(bold, QString::fromStdString(header)) + 8;
    if (design_.columns[c] == CurveColumn::Shown)
      for (bool hidden : {false, true})
        need = std::max(need, TextWidth(bold, QString::fromStdString(ShownText(hidden))) + 8);
    widths[c] = std::max(widths[c], need);
  }
  int gridWidth = 4;
  for (int w : widths) gridWidth += w;

  // Without a count row the label takes no width here and makes no claim on the panel's width.
  const int l3 = design_.countRow ? Need(Label3, Label3->Caption()) : 0;
  const int refresh = Need(Button_ReView, Button_ReView->Caption());

  // The hide button keeps its designed width unless its text needs more.
  button4Width_ = std::max(kButton4Width, Need(Button4, HideButtonText()));
  int W = design_.panelWidth;
  // The panel takes the largest of the needs, so one long text widens it for all. The last but one
  // term keeps the two top buttons side by side: with 155 pixels for Button4 and 64 for the
  // refresh caption it asks for 155 + 64 + 6 = 225, and the refresh button then gets 225 - 155 - 5
  // = 65.
  W = std::max({W, gridWidth + 4, settings_->NeededWidth() + 4, l3 + 48, Need(Button1, Button1->Caption()) + 8,
                button4Width_ + refresh + 6, OwnPanelWidth()});
  const int H = height();
  Panel1->SetBounds(0, 0, W, H);
  Button_ReView->SetBounds(button4Width_ + 3, 0, W - button4Width_ - 5, 22);

  const int iw = W - 4;
  settings_->Place(2, 24, iw);

  Label3->SetBounds(4, 222, l3, 18);
  Edit1->SetBounds(W - 38, 220, 34, 22);
  const int headTop = 246, headHeight = 30;
  Label1->SetBounds(2, headTop, widths.empty() ? 40 : widths[0], headHeight);
  // The headings stand over the X columns and over the Y columns.
  auto span = [&](CurveColumn a, CurveColumn b, int& left, int& width) {
    // Adds up the widths of the matching columns and notes where the first one starts, which gives
    // one unbroken heading only if the two columns are neighbours. With a shown column of 40, an X
    // quantity of 60 and an X vector of 30, left is 4 + 40 = 44 and width is 90. If neither column
    // is in the table, left stays -1 and the heading is hidden.
    int x = 4;
    left = -1;
    width = 0;
    for (std::size_t c = 0; c < ncol; ++c) {
      if (design_.columns[c] == a || design_.columns[c] == b) {
        if (left < 0) left = x;
        width += widths[c];
      }
      x += widths[c];
    }
  };
  int left = 0, width = 0;
  span(CurveColumn::XQuantity, CurveColumn::XVector, left, width);
  GroupBox1->setVisible(left >= 0);
  if (left >= 0) GroupBox1->SetBounds(left, headTop, width, headHeight);
  span(CurveColumn::YQuantity, CurveColumn::YVector, left, width);
  GroupBox5->setVisible(left >= 0);
  if (left >= 0) GroupBox5->SetBounds(left, headTop, width, headHeight);

  // The table's height is fixed for the largest number of curves, so a change of the count does
  // not move the button below it. With six curves it is 7 * 20 + 4 = 144 pixels from y = 278, and
  // Button1 starts at 278 + 144 + 6 = 428.
  const int gridTop = headTop + headHeight + 2;
  const int gridHeight = (kGraphSetCurveMax + 1) * kRowHeight + 4;  // a window with fewer rows moves what follows
  SG_vect->setGeometry(2, gridTop, gridWidth, gridHeight);
  for (std::size_t c = 0; c < ncol; ++c) SG_vect->SetColWidth(static_cast<int>(c), widths[c]);
  Button1->SetBounds(2, gridTop + gridHeight + 6, iw, 26);

  Button4->SetBounds(0, 0, panelHidden_ ? kButton4Folded : button4Width_, 22);
  Button4->raise();
  AfterLayout();
}

std::string GraphWindow::ShownText(bool hidden) const { return Text(hidden ? 3317 : 3316); }

std::string GraphWindow::HideButtonText() const { return Text(3200); }

void GraphWindow::CurveXRange(const Graf& curve, int32_t& lo, int32_t& hi) const { CurveXFieldRange(curve, lo, hi); }

// ---- binding --------------------------------------------------------------------------------

MODEL& GraphWindow::Model() { return doc_->Model; }

ImageCanvas& GraphWindow::PlotCanvas() { return PlotBox->Picture(); }

CurveSources GraphWindow::Sources() { return CurveSources{doc_->VectorTable(), &doc_->Series(), doc_->VectorTracks}; }

// The host given with the open request comes before the document's own. With neither of them the
// text is dropped.
void GraphWindow::Say(const std::string& text) {
  if (host_)
    host_->Message(text);
  else if (doc_)
    doc_->Host().Message(text);
}

// Binding a null document is allowed: the old pointers are replaced and the rest is skipped, and
// the drawing and the table handlers then return early on the null doc_.
void GraphWindow::BindModel(const OpenRequest& request) {
  doc_ = request.document;
  host_ = request.host;
  program_ = request.program;
  if (!doc_) return;
  // The plot still belongs to whatever was bound before, so the first drawing must not take its
  // frame for a valid one.
  drawnPos_ = -1;
  ZavToPanel();
  const ZAV& set = Set();
  settings_->ShowPositions(set, Model());
  Edit1->SetText(std::to_string(set.CurveCount));
  GrafToGrid();
  // While the report builds its pictures the drawing is left to PRN_RTF_Image, which maximises the
  // window first; a drawing made here would be thrown away.
  if (!program_ || program_->ReportImagesMode != 1) RunPanelDraw(0);
}

int GraphWindow::PolCount() const { return settings_->Count(); }

void GraphWindow::ZavToPanel() { settings_->ShowSet(Set()); }

// ---- drawing --------------------------------------------------------------------------------

int GraphWindow::VisiblePanelWidth() const { return panelHidden_ ? 0 : Panel1->width(); }

// Prepares an empty frame for the cycle. RunPanelDraw calls it with the model at position 0, and
// with the intermediate model at 0 too when those positions are in use.
void GraphWindow::Rebuild(SolveContext& ctx) {
  ImageCanvas& canvas = PlotCanvas();
  canvas.SetPenColor(kColorWhite);
  canvas.SetBrushColor(kColorWhite);
  canvas.SetBrushStyle(BrushStyle::Solid);
  canvas.SetPenWidth(1);
  const int w = VisiblePanelWidth(), W = width(), H = height();
  ZAV& set = Set();
  // The order is left, right, top, bottom. With a client area of 743 by 502, a panel of 225 and
  // margins of 10 this gives 230, 733, 5, 492; with the panel hidden the left edge is 5.
  set.PlotRect[0] = w + 5;
  set.PlotRect[1] = W - design_.plotRightMargin;
  set.PlotRect[2] = 5;
  set.PlotRect[3] = Panel1->height() - PlotBottomMargin();
  canvas.FillRect({w, 0, W, H});
  ComputeGraphKind(*doc_, ctx, design_.kind, 0, canvas, pass_);
  // Both values describe the frame just made: drawnPos_ stops the next drawing from rebuilding it,
  // and framedCycle_ lets a later one notice that the cycle has changed in the meantime.
  drawnPos_ = Model().CurrentPosition;
  framedCycle_ = CycleOf(ctx);
}

GraphWindow::FramedCycle GraphWindow::CycleOf(const SolveContext& ctx) const {
  FramedCycle cycle;
  cycle.positions = ClampCount(doc_->Model.PositionCount, kMaxPositionCount);
  // With the intermediate positions off, steps and layout stay 0, so edits to the intermediate
  // model do not count as another cycle and cause no new frame.
  if (ctx.Settings.UseIntermediateArgs == 1) {
    const MODEL& intermediateModel = ctx.IntermediateModel ? *ctx.IntermediateModel : doc_->Model_dop;
    cycle.steps = ClampCount(intermediateModel.PositionCount, kMaxIntermediatePositionCount);
    cycle.layout = doc_->Config.CfgIntermediateLayout;
  }
  return cycle;
}

bool GraphWindow::FramedForOtherCycle(const SolveContext& ctx) const { return !(CycleOf(ctx) == framedCycle_); }

// Called each time the run's position is plotted. With intermediate positions that is once per
// step, and each call overwrites the one before, so the last step's points remain.
void GraphWindow::KeepRunPositionPoints(int index) {
  runPoint_.index = index;
  for (int b = 0; b < kGraphSetCurveMax; ++b) runPoint_.curves[b] = Set().Curves[b];
}

void GraphWindow::KeepFramedRanges() {
  for (int b = 0; b < kGraphSetCurveMax; ++b) {
    const Graf& g = Set().Curves[b];
    framedRanges_[b][0] = g.XMin;
    framedRanges_[b][1] = g.XMax;
    framedRanges_[b][2] = g.YMin;
    framedRanges_[b][3] = g.YMax;
  }
}

// Each range becomes the kept one stretched to the step's point. A kept x range of 0 to 300 with a
// point at 320 becomes 0 to 320, while a point at 120 leaves it alone. KeepFramedRanges must have
// run before the point was plotted, or the kept values are those of an earlier step.
void GraphWindow::WidenFramedRanges() {
  for (int b = 0; b < kGraphSetCurveMax; ++b) {
    Graf& g = Set().Curves[b];
    const double x = g.CurX, y = g.CurY;
    g.XMin = std::min(framedRanges_[b][0], x);
    g.XMax = std::max(framedRanges_[b][1], x);
    g.YMin = std::min(framedRanges_[b][2], y);
    g.YMax = std::max(framedRanges_[b][3], y);
  }
}

void GraphWindow::PutBackRunPositionPoints() {
  // A negative index means that the pass never plotted the run's position, for example because it
  // was not solved or is not among the drawn ones. The curves then keep the last points plotted.
  if (runPoint_.index < 0) return;
  // Only the points: the ranges, scales and origins stay those of the whole cycle.
  for (int b = 0; b < kGraphSetCurveMax; ++b) {
    Graf& g = Set().Curves[b];
    const Graf& kept = runPoint_.curves[b];
    g.CurX = kept.CurX;
    g.CurY = kept.CurY;
    g.PrevX = kept.PrevX;
    g.PrevY = kept.PrevY;
    g.CurDefined = kept.CurDefined;
    g.PrevDefined = kept.PrevDefined;
  }
}

void GraphWindow::FitPlotPicture() {
  // The canvas size doubles as a record of the size last drawn: FormResize compares it with the
  // window to see whether a redraw is still due.
  if (PlotCanvas().Width() != width() || PlotCanvas().Height() != height()) {
    PlotBox->setGeometry(0, 0, width(), height());
    PlotCanvas().SetSize(width(), height(), kColorWhite);
  }
}

void GraphWindow::ShowProblems(SolveContext& ctx) {
  // The problems of a pass are shown once; the same again (a redraw of the same model) is not.
  const std::string problems = ctx.Problems.Empty() ? std::string() : ctx.Problems.Summary(state_.LangEnglish);
  if (problems == lastProblems_) return;
  // An empty summary is stored as well, so a problem that goes away and later returns is shown
  // again.
  lastProblems_ = problems;
  if (!problems.empty()) ShowRunProblems(ctx.Problems, host_ ? *host_ : doc_->Host(), state_.LangEnglish);
}

void GraphWindow::DrawFigures() { DrawGraphInfoBox(Set(), Model().Units, PlotCanvas(), pass_.figurePlace); }

void GraphWindow::PlotPosition(int index, double time, bool passStart) {
  PlotGraphSetPosition(Set(), {index, time, passStart}, Model().Units, Sources(), pass_, PlotCanvas());
}

// Modes other than 1 start from position 0 and save the solution first. Mode 4 shares that start,
// so it can rebuild the frame, and then turns into mode 1 to plot a single point. With the model
// at position 5, mode 0 solves and plots the drawn positions and marks 5, whereas mode 1 adds the
// point of position 5 from the solution the model already holds.
void GraphWindow::RunPanelDraw(int mode) {
  // A call made during a drawing is dropped, not queued. An inner pass would move the current
  // position and the view mode that the outer one is using.
  if (!doc_ || drawing_ || destroying_) return;
  drawing_ = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{drawing_};
  FitPlotPicture();
  MODEL& m = Model();
  SolveContext ctx(*doc_);
  // Overrides reach the running context through Run(). The guard below is destroyed before ctx, so
  // the pointer is cleared while the context still exists, also when an exception leaves the
  // method.
  run_ = &ctx;
  struct Unset {
    SolveContext*& run;
    ~Unset() { run = nullptr; }
  } unset{run_};
  MODEL& intermediateModel = ctx.IntermediateModel ? *ctx.IntermediateModel : doc_->Model_dop;
  ZAV& set = Set();
  // The run's position is kept because the model is set to 0 for the rebuild. It goes back before
  // plotting, and the plot step compares against it to find the position to mark.
  const int c = m.CurrentPosition;
  const int32_t d = set.ViewMode;
  // A step of a cycle the plot was not framed for is drawn with the whole cycle, in a new frame.
  if (FramedForOtherCycle(ctx)) {
    drawnPos_ = -1;
    if (mode == 1) mode = 0;
  }
  // A pass that solves other positions gives back the solution it found.
  std::optional<SolutionAsFound> found;
  // This has to come before the resets below, which already change the model.
  if (mode != 1) found.emplace(*doc_);
  ForgetRunPositionPoints();
  if (mode != 1) m.CurrentPosition = 0;
  if (mode == 0) intermediateModel.CurrentPosition = 0;
  if (mode == 4) mode = 1;
  const bool intermediate = ctx.Settings.UseIntermediateArgs == 1;
  // A frame is made only from the start of the cycle. The reset above puts modes other than 1
  // there, while a step gets here with its real position, so a step at position 5 never clears the
  // plot. With drawnPos_ at 0 the existing frame is kept and drawn on.
  if (m.CurrentPosition == 0 && drawnPos_ != 0 && (!intermediate || intermediateModel.CurrentPosition == 0))
    Rebuild(ctx);

  const int intermediateCount = ClampCount(intermediateModel.PositionCount, kMaxIntermediatePositionCount);
  m.CurrentPosition = c;
  // The pair of positions in hand, plotted at its place on the axis.
  auto plot = [&] {
    // In layout 0 the intermediate positions alone make the axis, so each main position runs over
    // the same places again. In the other layout the cycles follow one another: with 4
    // intermediate positions, main position 2 and step 3 land at 2 * 4 + 3 = 11.
    int index = m.CurrentPosition;
    double time = m.TimeArg.Curve.CurY;
    if (intermediate && doc_->Config.CfgIntermediateLayout == 0) {
      index = intermediateModel.CurrentPosition;
      time = intermediateModel.TimeArg.Curve.CurY;
    } else if (intermediate) {
      index = m.CurrentPosition * intermediateCount + intermediateModel.CurrentPosition;
      time = m.TimeArg.Curve.CurY * intermediateModel.TimeArg.Curve.CurY;
    }
    // View mode 2 is lent to the set for the run's position alone and taken back right after the
    // plot. Left in place, it would overwrite the user's own setting.
    set.ViewMode = m.CurrentPosition == c ? 2 : d;
    PlotPosition(index, time, !intermediate || intermediateModel.CurrentPosition == 0);
    set.ViewMode = d;
    if (m.CurrentPosition == c) KeepRunPositionPoints(index);
  };
  // The whole cycle is drawn into the picture before it is shown, and a step into the frame
  // of the cycle: the figures are written once, at the end, for the run's position.
  pass_.figures = false;
  // Nothing is solved on this path: the point comes from the values the models hold now. The
  // ranges are kept before the plot and widened after it, because plotting may change them.
  if (mode == 1) {
    KeepFramedRanges();
    plot();
    WidenFramedRanges();
  } else {
    // The closing solve and the next redraw read the intermediate model at the last step drawn.
    WalkDrawnPositions(m, intermediateModel, intermediate, [&](int, int) {
      // A position for which SolvePosition returns false gets no point, and the walk goes on to
      // the next.
      if (SolvePosition(ctx, m, doc_->VectorTable())) plot();
      return true;
    });
  }
  pass_.figures = true;
  // The walk ends at the cycle's last position, so the run's own points must be back before the
  // figures are written from the curves.
  if (mode != 1) PutBackRunPositionPoints();
  // After a full pass with no point drawn there is nothing to describe, and the figures are left
  // out.
  if (mode == 1 || pass_.drawnPoints > 0) DrawFigures();
  if (found) found->PutBack(*doc_);
  PlotBox->Repaint();
  NoteDrawn();
  if (mode == 1) return;
  // Cleared ahead of the guard's destructor, so that a redraw asked for while the problems are
  // being shown is not refused as a nested one.
  drawing_ = false;
  ShowProblems(ctx);
}

// A snapshot for comparing two moments. The selected positions count only in mode 1, so a change
// to the list while it is not in use does not lead to a redraw. The cast is needed because Set()
// is not const; the set is only read here.
DrawnFrom GraphWindow::StateNow() const {
  if (!doc_) return {};
  const MODEL& m = doc_->Model;
  const ZAV& set = const_cast<GraphWindow*>(this)->Set();
  DrawnFrom now{doc_->Generation(), m.PositionCount, m.CurrentPosition};
  if (set.PositionsMode == 1) now.selection = StateKeyOf(set.PositionSelected);
  return now;
}

void GraphWindow::DrawWhatDiffers(const DrawnFrom& was, const DrawnFrom& now) {
  // The old state is given the new position, so any difference that remains is more than a step.
  // From position 3 to 5 in the same generation the two are equal and mode 4 plots one point; if
  // the generation also went from 7 to 8, the whole cycle is drawn.
  DrawnFrom other = was;
  other.position = now.position;
  if (other != now) drawnPos_ = -1;
  RunPanelDraw(other == now ? 4 : 0);
}

void GraphWindow::FormResize() {
  if (destroying_) return;
  // The panel follows the window's height but keeps the width that Layout chose. Rebuild measures
  // the plot's bottom from the panel, so this must be done before the redraw.
  Panel1->SetBounds(0, 0, Panel1->width(), height());
  if (!doc_ || (PlotCanvas().Width() == width() && PlotCanvas().Height() == height())) return;
  drawnPos_ = -1;
  // A drag of the window's edge sends many sizes: the cycle is drawn once, for the last.
  if (redrawPending_) return;
  redrawPending_ = true;
  // The window is the timer's context object, so a pending call is dropped if the window is
  // destroyed first. The size is compared again when it fires, since another drawing may have
  // fitted the picture by then.
  QTimer::singleShot(0, this, [this] {
    redrawPending_ = false;
    if (PlotCanvas().Width() != width() || PlotCanvas().Height() != height()) RunPanelDraw(0);
  });
}

// ---- the curve table --------------------------------------------------------------------------

std::string GraphWindow::VectorCell(const Graf& g, CurveColumn column) const {
  // The field is stored from 0 and shown from 1: a stored 0 reads "1", and GridToGraf takes the
  // one off again.
  if (column == CurveColumn::Hinge) return std::to_string(g.XVector + 1);
  return std::to_string(column == CurveColumn::XVector ? g.XVector : g.YVector);
}

void GraphWindow::GrafToGrid() {
  if (!doc_) return;
  const ZAV& set = Set();
  // SG_vectClick ignores a disabled grid, so a click signalled while the cells are being rewritten
  // cannot step a curve on.
  SG_vect->setEnabled(false);
  const int n = ClampCount(set.CurveCount, kGraphSetCurveMax);
  const int ncol = static_cast<int>(design_.columns.size());
  SG_vect->SetRowCount(n + 1);
  SG_vect->SetColCount(ncol);
  SG_vect->SetFixedRows(1);
  SG_vect->SetFixedCols(0);
  for (int c = 0; c < ncol; ++c) {
    const std::size_t k = static_cast<std::size_t>(c);
    SG_vect->SetCell(c, 0,
                     k < design_.headerIds.size() && design_.headerIds[k] != 0 ? Text(design_.headerIds[k])
                     : k < design_.headerTexts.size()                          ? design_.headerTexts[k]
                                                                               : std::string());
  }
  for (int row = 1; row <= n; ++row) {
    const Graf& g = set.Curves[row - 1];
    for (int c = 0; c < ncol; ++c) {
      std::string text;
      switch (design_.columns[static_cast<std::size_t>(c)]) {
        case CurveColumn::Shown:
          text = ShownText(g.Hidden != 0);
          break;
        case CurveColumn::XQuantity:
          text = QuantityTitle(g.XCode, g.XComponent);
          break;
        case CurveColumn::YQuantity:
          text = QuantityTitle(g.YCode, g.YComponent);
          break;
        case CurveColumn::XVector:
        case CurveColumn::YVector:
        case CurveColumn::Hinge:
          text = VectorCell(g, design_.columns[static_cast<std::size_t>(c)]);
          break;
        case CurveColumn::Operation:
          // The stored number 0 to 4 picks the sign from the string, so 2 shows "*". Another value
          // leaves the cell empty instead of reading past the string.
          text = g.Operation >= 0 && g.Operation < 5 ? std::string(1, "+-*/^"[g.Operation]) : std::string();
          break;
      }
      SG_vect->SetCell(c, row, text);
    }
  }
  SG_vect->setEnabled(true);
}

// Works on copies in three passes: parse, check the ranges, store. A failure in the first two
// returns before the set is touched. It does not redraw; the caller decides that.
bool GraphWindow::GridToGraf(bool report) {
  if (!doc_) return false;
  ZAV& set = Set();
  // Every row of the table below the header: the table may still show fewer curves than the
  // count just typed.
  const int n = ClampCount(SG_vect->RowCount() - 1, kGraphSetCurveMax);
  Graf curves[kGraphSetCurveMax];
  for (int b = 0; b < n; ++b) curves[b] = set.Curves[b];
  const int ncol = static_cast<int>(design_.columns.size());
  // Every cell is read and checked before any is applied.
  for (int row = 1; row <= n; ++row) {
    for (int c = 0; c < ncol; ++c) {
      const CurveColumn column = design_.columns[static_cast<std::size_t>(c)];
      if (!IsVectorColumn(column)) continue;
      Graf& g = curves[row - 1];
      const std::string text = SG_vect->Cell(c, row);
      int32_t value = 0;
      try {
        value = ParseStrictInt(text, state_.LangEnglish);
      } catch (const ConversionError& e) {
        if (report) {
          // The cell is refilled from the set, not from the copy, so it returns to the last
          // accepted value even when other cells of the row were already parsed.
          SG_vect->SetCell(c, row, VectorCell(set.Curves[row - 1], column));
          Say(e.what());
        }
        return false;
      }
      if (column == CurveColumn::Hinge)  // the pair typed 1-based, held to 1..2
        g.XVector = std::clamp<int32_t>(value, 1, kCurveHingeMax + 1) - 1;
      else
        (column == CurveColumn::XVector ? g.XVector : g.YVector) = value;
    }
  }
  for (int row = 1; row <= n; ++row) {
    const Graf& g = curves[row - 1];
    int32_t lo = 0, hi = 0;
    CurveXRange(g, lo, hi);
    // Only what the table shows is checked: a side without its column keeps its value.
    auto shows = [&](CurveColumn a, CurveColumn b) {
      return std::find(design_.columns.begin(), design_.columns.end(), a) != design_.columns.end() ||
             std::find(design_.columns.begin(), design_.columns.end(), b) != design_.columns.end();
    };
    const bool xFits = !shows(CurveColumn::XVector, CurveColumn::Hinge) || (g.XVector >= lo && g.XVector <= hi);
    const bool yFits = !shows(CurveColumn::YVector, CurveColumn::YVector) ||
                       (g.YVector >= kCurveVectorMin && g.YVector <= kCurveVectorMax);
    if (xFits && yFits) continue;
    if (report) {
      // When both fields are outside their ranges, X is reported first and Y comes up at the next
      // attempt.
      const bool x = !xFits;
      const std::string what =
          LangText(state_.LangEnglish, x ? ProgramMessage::WhatCurveXVector : ProgramMessage::WhatCurveYVector,
                   {std::to_string(row)});
      const int32_t value = x ? g.XVector : g.YVector;
      for (int c = 0; c < ncol; ++c) {
        const CurveColumn column = design_.columns[static_cast<std::size_t>(c)];
        if (column == (x ? CurveColumn::XVector : CurveColumn::YVector) || (x && column == CurveColumn::Hinge))
          SG_vect->SetCell(c, row, VectorCell(set.Curves[row - 1], column));
      }
      Say(LangText(state_.LangEnglish, ProgramMessage::ValueOutside,
                   {what, std::to_string(value), std::to_string(x ? lo : kCurveVectorMin),
                    std::to_string(x ? hi : kCurveVectorMax)}));
    }
    return false;
  }
  // Only the two typed fields are copied back; the other fields of the copies are never used to
  // overwrite the set.
  for (int b = 0; b < n; ++b) {
    set.Curves[b].XVector = curves[b].XVector;
    set.Curves[b].YVector = curves[b].YVector;
  }
  return true;
}

// The row counts the header as 0, so row 1 is the first curve. Unlike a step of a quantity or an
// operation, which waits for the next redraw, this one redraws at once.
void GraphWindow::ToggleShown(int row) {
  Graf& g = Set().Curves[row - 1];
  g.Hidden = g.Hidden != 0 ? 0 : 1;
  GrafToGrid();
  drawnPos_ = -1;
  RunPanelDraw(0);
}

void GraphWindow::SG_vectClick() {
  if (!doc_ || !SG_vect->isEnabled()) return;
  const int col = SG_vect->Col(), row = SG_vect->Row();
  ZAV& set = Set();
  if (row < 1 || row > ClampCount(set.CurveCount, kGraphSetCurveMax) || col < 0 ||
      col >= static_cast<int>(design_.columns.size()))
    return;
  Graf& g = set.Curves[row - 1];
  switch (design_.columns[static_cast<std::size_t>(col)]) {
    case CurveColumn::Shown:
      ToggleShown(row);
      break;
    case CurveColumn::XQuantity:
    case CurveColumn::YQuantity: {
      // The typed vectors are read first, because GrafToGrid then rewrites the whole table from
      // the set and would lose them. A bad cell stops the step before the quantity changes.
      if (!GridToGraf(true)) break;
      const bool x = design_.columns[static_cast<std::size_t>(col)] == CurveColumn::XQuantity;
      int32_t code = x ? g.XCode : g.YCode, component = x ? g.XComponent : g.YComponent;
      NextQuantity(code, component);
      (x ? g.XCode : g.YCode) = code;
      (x ? g.XComponent : g.YComponent) = component;
      GrafToGrid();
      drawnPos_ = -1;
      break;
    }
    case CurveColumn::Operation:
      // Steps through 0 to 4 and back to 0, so "^" is followed by "+".
      g.Operation = g.Operation + 1 > 4 ? 0 : g.Operation + 1;
      GrafToGrid();
      drawnPos_ = -1;
      break;
    default:
      break;
  }
  SG_vect->setFocus();
}

// The space bar does what a click on the selected cell does, which lets the table be worked from
// the keyboard.
bool GraphWindow::SG_vectKeyPress(const KeyEvent& key) {
  if (key.text != " ") return false;
  SG_vectClick();
  return true;
}

void GraphWindow::SG_vectKeyUp() {
  if (destroying_) return;
  // What is typed reaches the curves as soon as every vector cell reads as a vector.
  GridToGraf(false);
}

void GraphWindow::SG_vectDrawCell(::Canvas& canvas, int col, int row, const CanvasRect& rect, int state) {
  DrawCurveTableCell(canvas, SG_vect->Cell(col, row), row, rect, state, design_.boldTable);
}

// ---- settings --------------------------------------------------------------------------------

void GraphWindow::Button_ReViewClick() {
  if (!doc_) return;
  // The table is checked first: a bad cell leaves every setting as it was.
  if (!GridToGraf(true)) return;
  // The curve count is not taken from Edit1 here: ReadCurveCount puts it into the set when that
  // field is left or Enter is pressed.
  settings_->ReadInto(Set());
  GrafToGrid();
  drawnPos_ = -1;
  RunPanelDraw(0);
}

// The panel's width is part of the plot rectangle, so panelHidden_ must be changed before the
// redraw. With a panel of 225 the plot's left edge moves from 230 to 5 when it is hidden.
void GraphWindow::Button4Click() {
  if (panelHidden_) {
    Panel1->show();
    panelHidden_ = 0;
    Button4->SetCaption(HideButtonText());
    Button4->SetBounds(0, 0, button4Width_, Button4->height());
  } else {
    Panel1->hide();
    panelHidden_ = 1;
    Button4->SetCaption("=>");
    Button4->SetBounds(0, 0, kButton4Folded, Button4->height());
  }
  Button4->raise();
  drawnPos_ = -1;
  RunPanelDraw(0);
}

// The mode goes into the set at once, but nothing is drawn until the next redraw. Mode 0 disables
// the position list, since the selection is not in use then.
void GraphWindow::RadioButton1Click() {
  if (!doc_) return;
  if (RadioButton1->Checked()) {
    Set().PositionsMode = 0;
    List_pol->setEnabled(false);
  } else {
    Set().PositionsMode = 1;
    List_pol->setEnabled(true);
  }
}

void GraphWindow::RadioButton2Click() {
  if (!doc_) return;
  if (RadioButton2->Checked()) {
    Set().PositionsMode = 1;
    List_pol->setEnabled(true);
  } else {
    Set().PositionsMode = 0;
    List_pol->setEnabled(false);
  }
}

void GraphWindow::List_polExit() {
  if (!doc_ || destroying_) return;
  std::string error;
  // On a failed read the message is shown and drawnPos_ is left alone, so the present frame stays
  // valid.
  if (!settings_->ReadPositions(Set(), state_.LangEnglish, &error)) {
    Say(error);
    return;
  }
  drawnPos_ = -1;
}

bool GraphWindow::ReadCurveCount() {
  ZAV& set = Set();
  int32_t n = 0;
  try {
    n = ParseStrictInt(Edit1->Text(), state_.LangEnglish);
  } catch (const ConversionError& e) {
    Edit1->SetText(std::to_string(set.CurveCount));
    Say(e.what());
    return false;
  }
  // A number outside the range is held, not refused: 9 becomes 6 and 0 becomes 1. The field is
  // also rewritten when its text is not the plain form of the number.
  const int32_t held = std::clamp<int32_t>(n, 1, kGraphSetCurveMax);
  if (held != n || Edit1->Text() != std::to_string(n)) Edit1->SetText(std::to_string(held));
  // Compared before the new count is stored; an unchanged count keeps the present frame.
  if (held != set.CurveCount) drawnPos_ = -1;
  set.CurveCount = held;
  return true;
}

void GraphWindow::Edit1Exit() {
  if (!doc_ || destroying_) return;
  if (ReadCurveCount()) GrafToGrid();
}

bool GraphWindow::Edit1KeyPress(const KeyEvent& key) {
  if (key.key != kKeyReturn) return false;
  // The table still has its old rows at this point. Button_ReViewClick reads those rows first and
  // then refills the table for the new count. Enter counts as handled even when the count could
  // not be read.
  if (doc_ && ReadCurveCount()) Button_ReViewClick();
  return true;
}

// ---- pictures --------------------------------------------------------------------------------

void GraphWindow::Button1Click() {
  const int w = VisiblePanelWidth(), W = width(), H = Panel1->height();
  // The plot as it stands on the canvas, pixel for pixel, from the canvas's top edge (the
  // legend and the first line of figures begin above the plot rectangle) and as far right as
  // its texts reach, two pixels before the plot's right edge: W - w - 16 pixels wide, or wider
  // for a plot that ends 5 pixels from the window's edge.
  const int pw = W - w - std::min(16, design_.plotRightMargin + 7), ph = H - 2;
  // A window too small to leave any plot saves nothing, and at least one host is needed because
  // the save reports through it.
  if (pw <= 0 || ph <= 0 || (!host_ && !doc_)) return;
  ImageCanvas picture(pw, ph, kColorWhite);
  picture.CopyRect({0, 0, pw, ph}, PlotCanvas(), {w + 5, 0, w + 5 + pw, ph});
  (void)SaveReportPicture(picture, program_, design_.pictureName, state_.LangEnglish, host_ ? *host_ : doc_->Host());
}

void GraphWindow::PRN_RTF_Image(bool stayOpen) {
  SetState(WindowState::Maximized);
  setFocus();
  BringToFront();
  GrafToGrid();
  drawnPos_ = -1;
  // Drawn directly instead of waiting for the timer that the maximising may have started. The
  // picture is fitted to the new size here, so the delayed call then finds nothing to do.
  RunPanelDraw(0);
  Button1Click();
  if (stayOpen) return;
  // The window's flag in the program state is cleared before Close, while the window is certain to
  // exist.
  state_.*WindowInfo(design_.id).flag = 0;
  Close();
}

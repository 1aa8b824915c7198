/*
 * Draws one parameter of one vector as a fixed group of three diagrams. The choice lives in the
 * model's KinDiagramSet: Button_ReViewClick checks the panel's fields and stores them there, and
 * ZavToPanel shows the stored values again. GrafToGrid derives the curves from that set, so the
 * curves' codes are never a source of their own. RunPanelDraw renews the start value R0 before the
 * base class draws, since the displacement is measured from it.
 */
#include "graphs/windows/mod_z_v.h"

#include <algorithm>

#include "engine/solve_context.h"
#include "graphs/calc/graph_kinds.h"
#include "graphs/calc/plot_kit.h"
#include "model/clamp_count.h"
#include "model/model_document.h"
#include "model/param_codes.h"
#include "model/text_utils.h"
#include "platform/image_canvas.h"
#include "platform/input_controls.h"
#include "platform/string_grid.h"
#include "platform/text_controls.h"
#include "texts/lang_text.h"
#include "texts/program_text.h"

namespace {

constexpr int kDiagramCurves = 3;

GraphWindowDesign IncrementsDesign() {
  GraphWindowDesign d;
  d.className = "TMod_Z_V";
  d.id = ChildWindowId::ModZV;
  d.captionId = 36;
  d.clientWidth = 773;
  d.clientHeight = 532;
  d.panelWidth = 225;
  d.kind = GraphKindKinDiagrams;
  d.pictureName = "GrVELT_4.bmp";
  d.columns = {CurveColumn::Shown, CurveColumn::XQuantity, CurveColumn::YQuantity, CurveColumn::YVector};
  d.columnWidths = {43, 54, 58, 45};
  d.headerIds = {3313, 3314, 3314, 3315};
  d.boldTable = true;
  // The number of curves is fixed at kDiagramCurves, so the table goes without its row for the
  // count.
  d.countRow = false;
  return d;
}

}  // namespace

// The base class builds the common controls first; this constructor adds its own to Panel1 and
// replaces some of the handlers. The texts "1" and "0" given to the fields are only placeholders
// until BindModel and ZavToPanel write the stored values.
TMod_Z_V::TMod_Z_V(MdiFrame* frame, ProgramState& state) : GraphWindow(frame, state, IncrementsDesign()) {
  LabelVector = new Label(Panel1);
  LabelVector->setObjectName("LabelVector");
  Edit2 = new Edit(Panel1, "1");
  Edit2->setObjectName("Edit2");
  LabelStart = new Label(Panel1);
  LabelStart->setObjectName("LabelStart");
  Edit3 = new Edit(Panel1, "0");
  Edit3->setObjectName("Edit3");
  RadioGroup2 = new RadioGroup(Panel1);
  RadioGroup2->setObjectName("RadioGroup2");
  Label3->SetWordWrap(true);
  Edit1->SetText("0");
  // Leaving a field, or choosing a view or a scale, takes every setting and redraws.
  Edit1->OnExit = [this] { Button_ReViewClick(); };
  Edit1->OnKeyDown = nullptr;
  Edit2->OnExit = [this] { Button_ReViewClick(); };
  Edit3->OnExit = [this] { Button_ReViewClick(); };
  RadioButton3->OnClick = [this] { Button_ReViewClick(); };
  RadioButton4->OnClick = [this] { Button_ReViewClick(); };
  RadioGroup1->OnClick = [this] { Button_ReViewClick(); };
  // These two buttons no longer act on a click. Their state is read the next time
  // Button_ReViewClick runs.
  RadioButton1->OnClick = nullptr;
  RadioButton2->OnClick = nullptr;
  SG_vect->OnKeyUp = nullptr;
  Local_Interface_G();
}

ZAV& TMod_Z_V::Set() { return Document()->Model.KinDiagramSet; }

void TMod_Z_V::Local_Interface() {
  GraphWindow::Local_Interface();
  RadioGroup2->SetCaption(Text(3314));
  // The choice is read before the items are replaced and put back afterwards, so that renewing the
  // captions does not lose it. With nothing chosen (a negative index) the first item is taken.
  const int item = RadioGroup2->ItemIndex();
  RadioGroup2->SetItems({Text(210400), Text(210401), Text(210402)});
  RadioGroup2->SetItemIndex(item < 0 ? 0 : item);
  LabelVector->SetCaption(Text(3600));
  LabelStart->SetCaption(Text(3601));
  Label3->SetCaption(Text(3602));
}

void TMod_Z_V::AfterLayout() {
  // Below the common settings: the vector, the start position and the parameter, then the
  // table of the three curves, then the table scale and the picture button.
  const int W = Panel1->width();
  LabelVector->SetBounds(4, 222, W - 60, 18);
  Edit2->SetBounds(W - 52, 220, 48, 22);
  LabelStart->SetBounds(4, 246, W - 60, 18);
  Edit3->SetBounds(W - 52, 244, 48, 22);
  RadioGroup2->SetBounds(4, 268, W - 8, 66);
  const int headTop = 336, gridTop = headTop + 32;
  // The headings and the two group boxes move by one common distance, which keeps their spacing.
  // The distance is measured from where Label1 stands now, so it is 0 if Label1 is already at
  // headTop.
  const int dy = headTop - Label1->y();
  for (QWidget* w : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(GroupBox1), static_cast<QWidget*>(GroupBox5)})
    w->move(w->x(), w->y() + dy);
  // One heading row and three curve rows of 20 pixels, plus 4, give a height of 84: the table runs
  // from 368 to 452, and the controls under it are placed from there.
  SG_vect->setGeometry(SG_vect->x(), gridTop, SG_vect->width(), (kDiagramCurves + 1) * 20 + 4);
  const int below = gridTop + (kDiagramCurves + 1) * 20 + 4;
  Label3->SetBounds(4, below, W - 62, 44);
  Edit1->SetBounds(W - 56, below + 10, 52, 22);
  Button1->SetBounds(2, below + 46, W - 4, 26);  // ends 4 pixels above the client's bottom
}

std::string TMod_Z_V::ScaleText() const { return FormatG(Document()->Model.KinDiagramSet.TableScale); }

void TMod_Z_V::BindModel(const OpenRequest& request) {
  GraphWindow::BindModel(request);
  if (Document()) Edit1->SetText(ScaleText());
}

// Also the way back after a refused entry: Button_ReViewClick calls it to replace what was typed
// with the values still stored in the set.
void TMod_Z_V::ZavToPanel() {
  const Z_v& set = Document()->Model.KinDiagramSet;
  // The stored scale is shown, so that a refresh keeps it.
  Edit1->SetText(ScaleText());
  Edit2->SetText(std::to_string(set.ParamVector));
  Edit3->SetText(std::to_string(set.StartPosition));
  GraphWindow::ZavToPanel();
  RadioGroup2->SetItemIndex(set.ParamComponent);
}

// Takes the whole panel at once, whichever control set it off. A number that cannot be parsed, or
// a vector or start position out of range, gives a message, restores the panel and leaves the set
// untouched.
void TMod_Z_V::Button_ReViewClick() {
  if (!Document()) return;
  Z_v& set = Document()->Model.KinDiagramSet;
  // Every field is read and checked before any is taken.
  int32_t vector = 0, start = 0;
  double scale = 0;
  try {
    vector = ParseStrictInt(Edit2->Text(), State().LangEnglish);
    start = ParseStrictInt(Edit3->Text(), State().LangEnglish);
    scale = ParseNumber(Edit1->Text(), State().LangEnglish);
  } catch (const ConversionError& e) {
    Say(e.what());
    ZavToPanel();
    return;
  }
  // Returns nothing, so that a failed check can report and leave the handler in a single return
  // statement.
  auto outside = [&](ProgramMessage what, int32_t value, int lo, int hi) {
    Say(LangText(State().LangEnglish, ProgramMessage::ValueOutside,
                 {LangText(State().LangEnglish, what), std::to_string(value), std::to_string(lo), std::to_string(hi)}));
    ZavToPanel();
  };
  if (vector < kCurveVectorMin || vector > kCurveVectorMax)
    return outside(ProgramMessage::WhatDiagramVector, vector, kCurveVectorMin, kCurveVectorMax);
  // Positions count from 0, so 12 positions allow a start of 0 to 11. The clamp to at least 1
  // keeps the range valid for a model without positions, where only 0 is accepted.
  const int last = std::clamp<int>(Model().PositionCount, 1, kMaxPositionCount) - 1;
  if (start < 0 || start > last) return outside(ProgramMessage::WhatStartPosition, start, 0, last);
  // A pair of buttons with neither checked, or a group with no item chosen, leaves the stored
  // setting as it was.
  if (RadioButton1->Checked()) set.PositionsMode = 0;
  if (RadioButton2->Checked()) set.PositionsMode = 1;
  if (RadioButton3->Checked()) set.ViewMode = 0;
  if (RadioButton4->Checked()) set.ViewMode = 1;
  if (RadioGroup1->ItemIndex() >= 0) set.ScaleMode = RadioGroup1->ItemIndex();
  if (RadioGroup2->ItemIndex() >= 0) set.ParamComponent = RadioGroup2->ItemIndex();
  // The list of positions can be used only when PositionsMode is not 0.
  List_pol->setEnabled(set.PositionsMode != 0);
  set.EqualScale = CheckBox1->Checked() ? 1 : 0;
  // Two settings share one number: CheckBox2 adds 1, and CheckBox5 chooses 4 instead of 2. The
  // result is 2 to 5; both checked give 5, CheckBox2 alone gives 3.
  set.GridAxes = (CheckBox2->Checked() ? 1 : 0) + (CheckBox5->Checked() ? 4 : 2);
  set.ParamVector = vector;
  for (int b = 0; b < kDiagramCurves; ++b) set.Curves[b].YVector = vector;
  set.StartPosition = start;
  set.TableScale = scale;
  // The curves must be derived from the new settings before the drawing starts, because the
  // drawing works from the same set.
  GrafToGrid();
  SetDrawnPos(-1);
  RunPanelDraw(0);
}

void TMod_Z_V::GrafToGrid() {
  if (!Document()) return;
  // The three curves are the parameter, its velocity and its acceleration against the position.
  Z_v& set = Document()->Model.KinDiagramSet;
  // The count and the codes are written afresh on each call, so a change made to them elsewhere
  // does not last. Hidden is not touched, which lets a curve stay hidden when the parameter or the
  // vector changes.
  set.CurveCount = kDiagramCurves;
  for (int b = 0; b < kDiagramCurves; ++b) {
    Graf& g = set.Curves[b];
    g.XCode = CurveCodePosition;
    g.YCode = b;
    g.YComponent = set.ParamComponent;
    g.YVector = set.ParamVector;
  }
  GraphWindow::GrafToGrid();
}

std::string TMod_Z_V::QuantityTitle(int32_t code, int32_t component) const {
  if (code == CurveCodePosition) return "Npos";
  // The first argument is a constant 1 and not the model's Tip_Mod, so the titles do not depend on
  // the kind of model.
  return PlotParamTitle(1, code, component);
}

// Only the first column reacts, because the quantities and the vector are set by the panel's
// fields. Row 0 is the heading, so row 1 belongs to Curves[0] and row 3 to Curves[2].
void TMod_Z_V::SG_vectClick() {
  if (!Document() || !SG_vect->isEnabled()) return;
  const int col = SG_vect->Col(), row = SG_vect->Row();
  ZAV& set = Set();
  // Hiding a curve shows at the next redraw.
  if (col == 0 && row >= 1 && row <= ClampCount(set.CurveCount, kGraphSetCurveMax)) {
    Graf& g = set.Curves[row - 1];
    g.Hidden = g.Hidden != 0 ? 0 : 1;
    GrafToGrid();
  }
  SG_vect->setFocus();
}

void TMod_Z_V::RunPanelDraw(int mode) {
  // The displacement is counted from the start position's value as the model stands now: it
  // is solved apart first, whatever an earlier drawing left in the set before an edit or which
  // positions this drawing reaches.
  if (ModelDocument* doc = Document()) {
    SolveContext ctx(*doc);
    double r0 = 0;
    // R0 is replaced only when the start position could be solved; otherwise the earlier value
    // stays in the set.
    if (KinDiagramStartValue(ctx, doc->Model, doc->VectorTable(), r0)) doc->Model.KinDiagramSet.R0 = r0;
  }
  GraphWindow::RunPanelDraw(mode);
}

void TMod_Z_V::DrawFigures() {
  const int index = RunPositionIndex();
  // Which curves have no value depends on the derivative method and the position. With no current
  // position (a negative index) 0 is passed, which marks none of them.
  DrawGraphInfoBox(Document()->Model.KinDiagramSet, Model().Units, PlotCanvas(), Pass().figurePlace,
                   index < 0 ? 0u : KinDiagramCurvesWithoutValue(Model().DerivMethod, index));
}

void TMod_Z_V::PlotPosition(int index, double time, bool passStart) {
  PlotKinDiagramPosition(Document()->Model.KinDiagramSet, Model().DerivMethod, {index, time, passStart}, Model().Units,
                         State().LangEnglish, Sources(), Pass(), PlotCanvas());
}

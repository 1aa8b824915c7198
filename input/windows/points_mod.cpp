/*
 * Edits the user points of a model and shows the track of the selected one as a table with a chart
 * beside it. Tip_arg_Arg_t carries the panel into the point record and Arg_t_Tip_arg carries the
 * record back to the panel. ArgToGrid then computes rows_, writes the track and fills the grid,
 * and RunPanelDraw draws the chart from those same rows, so a full refresh has to run in that
 * order. currentItem_ selects the point for all of these steps, and they need the document that
 * BindModel sets.
 */
#include "input/windows/points_mod.h"

#include <QResizeEvent>
#include <algorithm>
#include "input/calc/load_fields.h"
#include "input/windows/edit_value.h"
#include "model/clamp_count.h"

#include "engine/run_problems.h"
#include "graphs/calc/plot_kit.h"
#include "graphs/calc/series_charts.h"
#include "model/config_ini.h"
#include "model/model_document.h"
#include "model/program_settings.h"
#include "model/text_utils.h"
#include "model/units.h"
#include "platform/dialogs.h"
#include "platform/image_box.h"
#include "platform/input_controls.h"
#include "platform/keys.h"
#include "platform/string_grid.h"
#include "platform/text_controls.h"
#include "shell/windows/program_state.h"
#include "shell/windows/report_picture.h"
#include "texts/lang_text.h"
#include "texts/program_text.h"

namespace {

// Width of the input panel at the left; the chart gets the rest, at first 560 of 890 pixels.
constexpr int kPanelWidth = 330;

}  // namespace

TPoints_Mod::TPoints_Mod(MdiFrame* frame, ProgramState& state) : MdiChildForm(frame), state_(state) {
  setObjectName("TPoints_Mod");
  SetSansFont(this, 11);
  // Cleared again both in FormClose and in the destructor, so the flag drops whichever way the
  // window goes.
  state_.PointsModOpen = 1;
  // Created before Panel1 so that the panel lies above it: the picture spans the whole window and
  // the panel covers its left part.
  Plot = new ImageBox(this);
  Plot->setObjectName("Plot");
  Panel1 = new QWidget(this);
  Panel1->setObjectName("Panel1");
  Panel1->setAutoFillBackground(true);
  QWidget* p = Panel1;
  // 330 - 8 = 322: a control at x = 4 with this width ends at 326, leaving 4 pixels free on each
  // side.
  const int w = kPanelWidth - 8;

  Label1 = Placed(new Label(p), "Label1", 6, 8, 200, 20);
  N_POINT = Placed(new Edit(p), "N_POINT", w - 54, 6, 58, 22);
  N_arg_txt = Placed(new GroupBox(p), "N_arg_txt", 4, 32, w, 156);
  decrease_tek = Placed(new PushButton(N_arg_txt, "<--"), "decrease_tek", w - 96, 16, 42, 24);
  increase_tek = Placed(new PushButton(N_arg_txt, "-->"), "increase_tek", w - 50, 16, 42, 24);
  Label8 = Placed(new Label(N_arg_txt), "Label8", 8, 46, 230, 20);
  N_vect = Placed(new Edit(N_arg_txt), "N_vect", w - 70, 44, 62, 22);
  dr0 = Placed(new Edit(N_arg_txt), "dr0", 8, 72, 60, 22);
  Label15 = Placed(new Label(N_arg_txt), "Label15", 70, 74, 34, 20);
  dr1 = Placed(new Edit(N_arg_txt), "dr1", 108, 72, 60, 22);
  Label14 = Placed(new Label(N_arg_txt), "Label14", 170, 74, 40, 20);
  dr2 = Placed(new Edit(N_arg_txt), "dr2", 212, 72, 60, 22);
  Label12 = Placed(new Label(N_arg_txt), "Label12", 274, 74, 40, 20);
  Label4 = Placed(new Label(N_arg_txt), "Label4", 8, 102, 60, 20);
  Tip_arg = Placed(new ComboBox(N_arg_txt), "Tip_arg", 70, 100, 130, 24);
  Label5 = Placed(new Label(N_arg_txt), "Label5", 8, 128, 274, 20);
  Edit1 = Placed(new Edit(N_arg_txt), "Edit1", w - 38, 126, 32, 22);

  RadioGroup1 = Placed(new RadioGroup(p), "RadioGroup1", 4, 192, w, 44);
  RadioGroup1->SetHorizontal(true);
  RadioGroup2 = Placed(new RadioGroup(p), "RadioGroup2", 4, 238, w, 66);
  Label2 = Placed(new Label(p), "Label2", 6, 306, w - 70, 30);
  Label2->SetWordWrap(true);
  Edit11 = Placed(new Edit(p), "Edit11", w - 54, 308, 58, 22);
  Label3 = Placed(new Label(p), "Label3", 6, 340, 200, 20);
  DG_ARG = new StringGrid(p);
  DG_ARG->setObjectName("DG_ARG");
  DG_ARG->setGeometry(4, 360, w, 178);
  DG_ARG->SetFixedCols(0);
  DG_ARG->SetDefaultRowHeight(20);
  Button1 = Placed(new PushButton(p), "Button1", 4, 542, w, 24);
  Button2 = Placed(new PushButton(p), "Button2", 4, 570, w, 24);
  Button_ReView = Placed(new PushButton(p), "Button_ReView", 4, 600, 100, 26);
  Save_arg = Placed(new PushButton(p), "Save_arg", 110, 600, 100, 26);
  Esc_arg = Placed(new PushButton(p), "Esc_arg", 216, 600, w - 212, 26);
  SetClientSize(kPanelWidth + 560, 632);

  N_POINT->OnExit = [this] { N_POINTExit(); };
  N_vect->OnExit = [this] { N_vectExit(); };
  Edit11->OnExit = [this] { Edit11Exit(); };
  Edit1->OnExit = [this] { Edit1Exit(); };
  // Enter in one of these boxes does the same as the review button.
  for (Edit* e : {N_vect, dr0, dr1, dr2, N_POINT, Edit1})
    e->OnKeyDown = [this](const KeyEvent& k) { return Av_vfKeyDown(k); };
  RadioGroup1->OnClick = [this] { RadioGroup1Click(); };
  RadioGroup2->OnClick = [this] { RadioGroup2Click(); };
  Tip_arg->OnChange = [this] { Tip_argChange(); };
  DG_ARG->OnKeyDown = [this](const KeyEvent& k) { return DG_ARGKeyDown(k); };
  // Mode 0 takes the mark from the grid's selected row, so a click in the table has to redraw the
  // chart.
  DG_ARG->OnClick = [this] { RunPanelDraw(0); };
  decrease_tek->OnClick = [this] { decrease_tekClick(); };
  increase_tek->OnClick = [this] { increase_tekClick(); };
  Button1->OnClick = [this] { Button1Click(); };
  Button2->OnClick = [this] { Button2Click(); };
  Button_ReView->OnClick = [this] { Button_ReViewClick(); };
  Save_arg->OnClick = [this] { Save_argClick(); };
  Esc_arg->OnClick = [this] { Esc_argClick(); };
  Local_Interface_Point();
}

TPoints_Mod::~TPoints_Mod() { state_.PointsModOpen = 0; }

std::string TPoints_Mod::Text(int id) const { return LangText(state_.LangEnglish, id); }
MODEL& TPoints_Mod::Model() const { return doc_->Model; }
// Needs a bound document; the clamp keeps the index inside the point table.
Point_K& TPoints_Mod::Current() { return doc_->Points[std::clamp(currentItem_, 0, kUserPointCount - 1)]; }

uint64_t TPoints_Mod::PointsKey() const {
  // Each point as defined (the fields past its channels' run-time points), their count and
  // the hodograph's step.
  std::string bytes;
  for (const Point_K& p : doc_->Points) {
    // Takes the raw bytes from CoordSystem to the end of the record, so the order of members in
    // Point_K matters: one moved ahead of CoordSystem drops out of the key unless it is appended
    // by name like VectorNo and ParamKind.
    const char* from = reinterpret_cast<const char*>(&p.CoordSystem);
    bytes.append(from, static_cast<std::size_t>(reinterpret_cast<const char*>(&p + 1) - from));
    bytes.append(reinterpret_cast<const char*>(&p.VectorNo), sizeof p.VectorNo);
    bytes.append(reinterpret_cast<const char*>(&p.ParamKind), sizeof p.ParamKind);
  }
  return BytesKey(bytes) ^ RecordsKey(doc_->Config.CfgPointCount, doc_->Config.CfgHodographStep);
}

// Runs an edit and returns false, after a message, when it throws ConversionError; other
// exceptions pass through. Nothing is rolled back, so a body has to parse its input before it
// stores anything.
bool TPoints_Mod::Handle(const std::function<void()>& body) {
  // What the window changed in the points is noted, so the plans that draw them follow.
  const EditNote note(doc_, [this] { return PointsKey(); });
  // The note is declared outside the try block, so it outlives the body on the failing path as
  // well.
  try {
    body();
    return true;
  } catch (const ConversionError& e) {
    ShowError(Caption(), e.what());
    return false;
  }
}

void TPoints_Mod::Local_Interface_Point() {
  SetCaption(Text(29));
  Label1->SetCaption(Text(2900));
  decrease_tek->setToolTip(QString::fromStdString(Text(2902)));
  increase_tek->setToolTip(QString::fromStdString(Text(2903)));
  Label8->SetCaption(Text(2906));
  RadioGroup1->SetCaption(Text(2904));
  RadioGroup1->SetItems({Text(29040), Text(29041)});
  RadioGroup2->SetCaption(Text(2905));
  RadioGroup2->SetItems({Text(29050), Text(29051)});
  Label2->SetCaption(Text(2907));
  Label3->SetCaption(Text(2908));
  Label5->SetCaption(Text(29023));
  Label4->SetCaption(Text(29013));
  // The order gives the channel: the index times 3 is 0 for position, 3 for velocity and 6 for
  // acceleration.
  Tip_arg->SetItems({Text(29020), Text(29021), Text(29022)});
  Button_ReView->SetCaption(Text(990));
  Save_arg->SetCaption(Text(991));
  Esc_arg->SetCaption(Text(992));
  ShowNumber();
}

// Must follow each change of currentItem_, since the captions carry its number counted from 1.
void TPoints_Mod::ShowNumber() {
  const std::string number = std::to_string(currentItem_ + 1);
  N_arg_txt->SetCaption(Text(2901) + " " + number);
  Button1->SetCaption(Text(21141) + "pt" + number + ".csv");
  Button2->SetCaption(Text(2115) + "Point" + number + ".bmp");
}

void TPoints_Mod::resizeEvent(QResizeEvent* event) {
  MdiChildForm::resizeEvent(event);
  Plot->setGeometry(0, 0, width(), height());
  Panel1->setGeometry(0, 0, kPanelWidth, height());
  // A resize can arrive before a model is bound, and there is nothing to draw then.
  if (doc_) RunPanelDraw(0);
}

// ---- binding and the panel -----------------------------------------------------------------

void TPoints_Mod::BindModel(const OpenRequest& request) {
  doc_ = request.document;
  host_ = request.host;
  program_ = request.program;
  if (!doc_) return;
  N_POINT->SetText(std::to_string(doc_->Config.CfgPointCount));
  Edit1->SetText(std::to_string(doc_->Config.CfgHodographStep));
  // The selection is reset before the calls below, which all work on the current point.
  currentItem_ = 0;
  ShowNumber();
  Arg_t_Tip_arg();
  ArgToGrid();
  RunPanelDraw(0);
}

// Sets the factors from model units to shown units and the quantity code used to format values. A
// channel other than 3 or 6 counts as a length. Has to run before offsets or rows are formatted,
// and again when the shown channel changes.
void TPoints_Mod::SetShownFactors(int channel) {
  const ED_IZM& u = Model().Units;
  angleFactor_ = AngleUnitFactor(u);
  if (channel == 3)
    valueFactor_ = VelocityUnitFactor(u), quantity_ = 2;
  else if (channel == 6)
    valueFactor_ = AccelerationUnitFactor(u), quantity_ = 3;
  else
    valueFactor_ = LengthUnitFactor(u), quantity_ = 0;
}

void TPoints_Mod::ShowHeaders() {
  const ED_IZM& u = Model().Units;
  const Point_K& P = Current();
  const int c = PointShownChannel(P);
  const bool spatial = Model().Tip_Mod != 0;
  // A spatial model gets a third component. The widths add up to 90 + 3 * 72 = 306 or 90 + 2 * 104
  // = 298, both within the grid's 322.
  DG_ARG->SetColCount(spatial ? 4 : 3);
  DG_ARG->SetColWidth(0, 90);
  for (int j = 1; j < DG_ARG->ColCount(); ++j) DG_ARG->SetColWidth(j, spatial ? 72 : 104);
  DG_ARG->SetCell(0, 0, Text(21011));
  const std::string unit = c == 3   ? VelocityUnitName(u, state_.LangEnglish)
                           : c == 6 ? AccelerationUnitName(u, state_.LangEnglish)
                                    : LengthUnitName(u, state_.LangEnglish);
  // In polar form only the first component depends on the channel; the others are angles in the
  // angle unit whatever quantity is shown.
  if (P.CoordSystem == 1) {
    const std::string r = c == 3 ? Text(230905) : c == 6 ? Text(230908) : Text(230900);
    DG_ARG->SetCell(1, 0, "  " + r + ", " + unit);
    DG_ARG->SetCell(2, 0, "  " + Text(230901) + ", " + AngleUnitName(u, state_.LangEnglish));
    if (spatial) DG_ARG->SetCell(3, 0, "  " + Text(230902) + ", " + AngleUnitName(u, state_.LangEnglish));
  } else {
    // The channel divided by 3 picks the row of names: channel 6 gives row 2, so the headings
    // begin with Wx.
    const char* names[3][3] = {{"X", "Y", "Z"}, {"Vx", "Vy", "Vz"}, {"Wx", "Wy", "Wz"}};
    for (int j = 0; j < (spatial ? 3 : 2); ++j)
      DG_ARG->SetCell(j + 1, 0, std::string("  ") + names[c / 3][j] + ", " + unit);
  }
}

void TPoints_Mod::Arg_t_Tip_arg() {
  Point_K& P = Current();
  // Counterpart of WritePointDef in Tip_arg_Arg_t: both must use the same tag and item index to
  // refer to the same definition.
  ReadPointDef(P, doc_->Series(), currentItem_, "ptt", host_);
  const ED_IZM& u = Model().Units;
  N_vect->SetText(std::to_string(P.Vector));
  const int c = PointShownChannel(P);
  Tip_arg->SetItemIndex(c / 3);
  // Must come before the offsets below, because it sets the angleFactor_ that two of them are
  // multiplied by.
  SetShownFactors(c);
  dr0->SetText(FormatByQuantity(u, 0, P.Offset[0] * LengthUnitFactor(u)));
  dr1->SetText(FormatByQuantity(u, 1, P.Offset[1] * angleFactor_));
  dr2->SetText(FormatByQuantity(u, 1, P.Offset[2] * angleFactor_));
  RadioGroup1->SetItemIndex(P.CoordSystem == 1 ? 1 : 0);
  RadioGroup2->SetItemIndex(P.CoordType == 1 ? 1 : 0);
  Edit11->SetText(std::to_string(P.RelatedNo));
  // The related vector can be edited only with CoordType 1; its number is still shown and still
  // read otherwise.
  Edit11->setEnabled(P.CoordType == 1);
  Label12->SetCaption(AngleUnitName(u, state_.LangEnglish));
  Label14->SetCaption(AngleUnitName(u, state_.LangEnglish));
  Label15->SetCaption(LengthUnitName(u, state_.LangEnglish));
  ShowHeaders();
}

// The calls sit inside Handle, which turns a ConversionError from the parse into a message.
int TPoints_Mod::ReadVector(const Edit* edit, int what) const {
  return ParseVectorNumber(edit->Text(), LangText(state_.LangEnglish, static_cast<ProgramMessage>(what)),
                           state_.LangEnglish);
}

// Returns false when a field is refused, and callers must then stop: the record still holds its
// former values and the table and chart still match them.
bool TPoints_Mod::Tip_arg_Arg_t() {
  return Handle([this] {
    const ED_IZM& u = Model().Units;
    // Every field is read before any is stored.
    const int vector = ReadVector(N_vect, static_cast<int>(ProgramMessage::WhatVectorNumber));
    const int related = ReadVector(Edit11, static_cast<int>(ProgramMessage::WhatVectorNumber));
    Point_K& P = Current();
    const double d = EditValue(*dr0, P.Offset[0], LengthUnitFactor(u), state_.LangEnglish);
    const double a = EditValue(*dr1, P.Offset[1], AngleUnitFactor(u), state_.LangEnglish);
    const double b = EditValue(*dr2, P.Offset[2], AngleUnitFactor(u), state_.LangEnglish);
    P.Vector = vector;
    P.RelatedNo = related;
    P.Offset[0] = d;
    P.Offset[1] = a;
    P.Offset[2] = b;
    const int item = std::clamp(Tip_arg->ItemIndex(), 0, 2);
    P.ShownQuantity = item * 3;
    P.CoordSystem = RadioGroup1->ItemIndex() == 1 ? 1 : 0;
    P.CoordType = RadioGroup2->ItemIndex() == 1 ? 1 : 0;
    // The quantity or the coordinate system may have changed, so factors and headings follow at
    // once; the rows change only with the next ArgToGrid.
    SetShownFactors(P.ShownQuantity);
    ShowHeaders();
    // Written last, so that the stored definition has all the new fields.
    WritePointDef(P, doc_->Series(), currentItem_, "ptt", host_);
  });
}

// ---- the table and the chart ---------------------------------------------------------------

void TPoints_Mod::ArgToGrid() {
  if (!doc_) return;
  DG_ARG->setEnabled(false);
  RunProblems problems;
  rows_ = ComputePointTable(*doc_, currentItem_, &problems);
  // The track file is written whole; the chart and the plans read it afterwards.
  PointRecOpen(doc_->Series(), Current(), SeriesClose);
  ShowRows();
  DG_ARG->setEnabled(true);
  // Problems are collected during the computation and reported only once the grid is filled and
  // enabled again; without a host they are not shown.
  if (host_ && !problems.Empty()) ShowRunProblems(problems, *host_, state_.LangEnglish);
}

void TPoints_Mod::ShowRows() {
  const ED_IZM& u = Model().Units;
  const bool spatial = Model().Tip_Mod != 0;
  const bool polar = Current().CoordSystem == 1;
  const int n = static_cast<int>(rows_.size());
  // Row 0 holds the headings, so position p goes to row p + 1; at least one row stays below the
  // headings even when there are no results.
  DG_ARG->SetRowCount(std::max(2, n + 1));
  for (int p = 0; p < n; ++p) {
    const PointTableRow& row = rows_[static_cast<std::size_t>(p)];
    DG_ARG->SetCell(0, p + 1, std::to_string(p));
    for (int j = 0; j < (spatial ? 3 : 2); ++j) {
      const bool angle = polar && j > 0;
      // rows_ keeps unscaled values; the unit factor is applied here and again in RunPanelDraw, so
      // a change of factor has to reach both the table and the chart.
      const double v = row.shown[static_cast<std::size_t>(j)] * (angle ? angleFactor_ : valueFactor_);
      // A position that was not computed keeps its row and number but gets blank cells, so row
      // numbers still match positions.
      DG_ARG->SetCell(j + 1, p + 1, row.computed ? FormatByQuantity(u, angle ? 1 : quantity_, v) : std::string());
    }
  }
}

// Draws the track of the current point. Mode 0 takes the mark from the grid's selected row, other
// modes from the model's current position. Mode 1 draws over the existing background and axes,
// except at position 0, where they are drawn afresh.
void TPoints_Mod::RunPanelDraw(int mode) {
  if (!doc_) return;
  MODEL& m = Model();
  Point_K& P = Current();
  ImageCanvas& c = Plot->Picture();
  // The canvas follows the window's size and is resized only when that differs.
  if (c.Width() != width() || c.Height() != height()) c.SetSize(width(), height());
  const int c0 = PointShownChannel(P);
  const bool polar = P.CoordSystem == 1;
  const int panel = Panel1->width(), panelHeight = Panel1->height();
  const int n = static_cast<int>(rows_.size());
  int highlight = m.CurrentPosition;
  if (mode == 0) {
    const int row = DG_ARG->Row();
    // The heading row gives -1, which equals no position, so no point is marked.
    highlight = row >= 1 ? std::atoi(DG_ARG->Cell(0, row).c_str()) + 1 : -1;
  }
  Graf& curve = P.Channels[c0];
  // Puts row k into the curve as its current point, in shown units. A polar track is drawn as the
  // first component against the position number, any other as the first component against the
  // second; a third component is not plotted.
  auto place = [&](int k) {
    const PointTableRow& row = rows_[static_cast<std::size_t>(k)];
    curve.CurX = polar ? k : row.shown[0] * valueFactor_;
    curve.CurY = polar ? row.shown[0] * valueFactor_ : row.shown[1] * valueFactor_;
  };
  if (mode != 1 || m.CurrentPosition == 0) {
    c.SetPenColor(kColorWhite);
    c.SetBrushColor(kColorWhite);
    c.SetBrushStyle(BrushStyle::Solid);
    c.SetPenWidth(1);
    c.Rectangle(panel, 0, width(), height());
    P.ChartRect[0] = panel + 5;
    P.ChartRect[1] = width() - 15;
    P.ChartRect[2] = 5;
    P.ChartRect[3] = panelHeight - 5;
    P.SeparateRanges = 1;
    // The range must cover every computed position before the axes are drawn from it, hence a
    // separate pass ahead of the drawing.
    for (int k = 0; k < n; ++k) {
      if (!rows_[static_cast<std::size_t>(k)].computed) continue;
      place(k);
      SeriesWidenCurveRange(curve, k);
    }
    PointRecDrawChartAxes(P, polar, c0, c);
  }
  P.GridAxes = polar ? 6 : 3;
  // The curve is laid down from pictures kept of it, but for the stretch of the point marked.
  // A stretch drawn again starts from the track as its first drawing found it.
  DrawPointStretches(c, pointStretches_, n, highlight, curve, [&](Canvas& on, int first, int last) {
    // The stretch is half open: last itself is not drawn. Positions without a result are left out
    // here just as in the range pass.
    for (int k = first; k < last; ++k) {
      if (!rows_[static_cast<std::size_t>(k)].computed) continue;
      P.PointStyle = k == highlight ? 2 : 1;
      place(k);
      PointRecDrawPosition(P, k, c0, doc_->Config.CfgHodographStep, on);
    }
  });
  // The point record belongs to the document and outlives this drawing; without the reset it would
  // keep style 2 when the marked point was the last one drawn.
  P.PointStyle = 1;
  Plot->Repaint();
}

// ---- handlers ------------------------------------------------------------------------------

void TPoints_Mod::Button_ReViewClick() {
  // A refused field stops the refresh here, so the table and chart keep showing the last accepted
  // definition.
  if (!doc_ || !Tip_arg_Arg_t()) return;
  Arg_t_Tip_arg();
  ArgToGrid();
  RunPanelDraw(0);
}

int TPoints_Mod::ReadPointCount() const {
  return ParseRecordCount(N_POINT->Text(), kUserPointCount, Text(2900), state_.LangEnglish);
}

void TPoints_Mod::N_POINTExit() {
  if (!doc_ || IsClosing()) return;
  Handle([this] {
    const int count = ReadPointCount();
    // Compared before the new count is stored, since afterwards the old one is gone.
    const bool raised = count > doc_->Config.CfgPointCount;
    doc_->Config.CfgPointCount = count;
    N_POINT->SetText(std::to_string(count));
    // A lowered count pulls the selection back: with point 5 shown (index 4) and a count of 3, it
    // becomes index 2. A count of 0 leaves index 0 selected.
    if (currentItem_ > count - 1) {
      currentItem_ = std::max(0, count - 1);
      ShowNumber();
      Arg_t_Tip_arg();
      ArgToGrid();
    }
    // The configuration is written from here only when the count grows; a failed write is reported
    // while the new count stays in memory.
    if (raised) {
      std::string error;
      if (!Config_ini_wt(doc_->Config, doc_->Series(), state_.LangEnglish, &error)) ShowError(Caption(), error);
    }
  });
}

// Stores the panel into the current point before leaving it, and stays there if a field is
// refused. Steps past either end are ignored rather than wrapped.
void TPoints_Mod::Step(int delta) {
  if (!doc_ || !Tip_arg_Arg_t()) return;
  const int k = currentItem_ + delta;
  const int count = ClampCount(doc_->Config.CfgPointCount, kUserPointCount);
  if (k < 0 || k > count - 1) return;
  // Has to run before currentItem_ changes, because Current() follows that index and would pass
  // the next point instead.
  PointRecOpen(doc_->Series(), Current(), SeriesClose);
  currentItem_ = k;
  ShowNumber();
  Arg_t_Tip_arg();
  ArgToGrid();
  RunPanelDraw(0);
}

void TPoints_Mod::decrease_tekClick() { Step(-1); }

void TPoints_Mod::increase_tekClick() {
  if (!doc_) return;
  // Takes the count from the box first, so a number just raised allows the step: with point 2 of 2
  // shown and 3 typed, index 2 is within range.
  if (!Handle([this] { doc_->Config.CfgPointCount = ReadPointCount(); })) return;
  Step(1);
}

void TPoints_Mod::N_vectExit() {
  if (!doc_ || IsClosing()) return;
  Handle([this] { Current().Vector = ReadVector(N_vect, static_cast<int>(ProgramMessage::WhatVectorNumber)); });
}

void TPoints_Mod::Edit11Exit() {
  if (!doc_ || IsClosing()) return;
  // The refresh runs only after the number was accepted; otherwise the user would get a second
  // message for the same box.
  if (Handle([this] { Current().RelatedNo = ReadVector(Edit11, static_cast<int>(ProgramMessage::WhatVectorNumber)); }))
    Button_ReViewClick();
}

void TPoints_Mod::Edit1Exit() {
  if (!doc_ || IsClosing()) return;
  Handle([this] {
    const double step = ParseNumber(Edit1->Text(), state_.LangEnglish);
    // The limits are tested before the conversion to int, so a huge number never reaches the cast.
    // The fraction is cut off: 12.7 gives 12, -3 gives 0 and 900 gives 721.
    doc_->Config.CfgHodographStep = step < 0 ? 0 : step > 721 ? 721 : static_cast<int>(step);
  });
}

void TPoints_Mod::RadioGroup1Click() {
  if (!doc_) return;
  Current().CoordSystem = RadioGroup1->ItemIndex() == 1 ? 1 : 0;
  Button_ReViewClick();
}

// Changes only the record and the state of the related-vector box; the table and chart wait for
// the next refresh.
void TPoints_Mod::RadioGroup2Click() {
  if (!doc_) return;
  Current().CoordType = RadioGroup2->ItemIndex() == 1 ? 1 : 0;
  Edit11->setEnabled(Current().CoordType == 1);
}

// The refresh itself stores the new choice as ShownQuantity, through Tip_arg_Arg_t.
void TPoints_Mod::Tip_argChange() {
  if (!doc_) return;
  Button_ReViewClick();
}

// Returns true only for Enter, after refreshing; other keys are reported as not handled.
bool TPoints_Mod::Av_vfKeyDown(const KeyEvent& key) {
  if (key.key != kKeyReturn) return false;
  Button_ReViewClick();
  return true;
}

// Only redraws the chart for the listed keys; false is returned for every key, so none is reported
// as handled.
bool TPoints_Mod::DG_ARGKeyDown(const KeyEvent& key) {
  if (key.key == kKeyReturn || (key.key >= 37 && key.key <= 40) || key.key == 116) RunPanelDraw(0);
  return false;
}

void TPoints_Mod::Button1Click() {
  if (!doc_) return;
  SeriesStore& store = doc_->Series();
  Point_K& P = Current();
  // Remembered so that the export leaves the track as it found it: closed again if it was closed,
  // open if it was in use.
  const bool wasClosed = PointRecState(store, P) == SeriesState::Closed;
  const int n = ClampCount(Model().PositionCount, kMaxPositionCount);
  // With no positions the loop is skipped, and the message prepared below is shown instead of a
  // file being written.
  bool ok = n > 0;
  // A failed write says which file and the system's reason; a track that cannot be read names
  // the file that was not written.
  std::string error = LangText(state_.LangEnglish, ProgramMessage::TextFileNotWritten,
                               {doc_->PathOf("pt" + std::to_string(currentItem_ + 1) + ".csv").string(), ""});
  // Each position is read into the point and then exported from it, so the two calls must stay in
  // this order; the first failure ends the loop.
  for (int k = 0; k < n && ok; ++k) {
    ok = PointRecRead(store, P, k);
    ok = ok &&
         PointRecExportCsv(store, P, currentItem_, k, n, doc_->Config.CfgHodographStep, state_.LangEnglish, &error);
  }
  // An export stopped before its last position is dropped: the file keeps its old text.
  if (!ok) store.AbandonExport(&P);
  if (wasClosed) PointRecOpen(store, P, SeriesClose);
  if (!ok) ShowError(Caption(), error);
}

void TPoints_Mod::Button2Click() {
  if (!host_ && !doc_) return;
  const std::string name = "Points" + std::to_string(currentItem_ + 1) + ".bmp";
  const int w = width(), panel = Panel1->width(), h = Panel1->height();
  // Cuts out the chart without the panel: at 890 by 632 with a panel of 330, columns 335 to 879
  // give a picture 544 wide and 630 high. The lower limit of 1 keeps the size positive when the
  // window is no wider than the panel.
  ImageCanvas picture(std::max(1, w - panel - 16), std::max(1, h - 2));
  // Pixel for pixel from the canvas's top edge, to the chart's texts' right end.
  picture.CopyRect({0, 0, w - panel - 16, h - 2}, Plot->Picture(), {panel + 5, 0, w - 11, h - 2});
  (void)SaveReportPicture(picture, program_, name, state_.LangEnglish, host_ ? *host_ : doc_->Host());
}

void TPoints_Mod::Save_argClick() {
  // A refused field keeps the window open, so the user can correct it.
  if (!Tip_arg_Arg_t()) return;
  Close();
}

// Closes without reading the panel, so text not yet taken over is dropped.
void TPoints_Mod::Esc_argClick() { Close(); }

void TPoints_Mod::FormClose() {
  state_.PointsModOpen = 0;
  MdiChildForm::FormClose();
}

/*
 * Carries values between a two-column grid and a series file and draws the resulting law beside
 * the controls. BindModel opens and fills the series and loads the grid. After that a handler
 * typically runs GridToArg, its own change, ArgToGrid and RunPanelDraw(0), in that order, because
 * ArgToGrid replaces the grid's texts. Handlers run inside Handle, which turns a refused text into
 * a box and gathers failed writes in log_. The rows last shown stay in origins_, and closing goes
 * through ApplyClosing, which sets the refused texts that may be dropped.
 */
#include "input/windows/value_table_window.h"

#include <QMdiSubWindow>
#include <QResizeEvent>
#include <algorithm>
#include <optional>

#include "graphs/calc/plot_kit.h"
#include "graphs/calc/series_charts.h"
#include "input/windows/csv_tbl.h"
#include "input/windows/edit_value.h"
#include "model/model_document.h"
#include "model/model_record.h"
#include "model/program_settings.h"
#include "model/series.h"
#include "model/text_utils.h"
#include "platform/dialogs.h"
#include "platform/image_box.h"
#include "platform/input_controls.h"
#include "platform/speed_button.h"
#include "platform/string_grid.h"
#include "platform/text_controls.h"
#include "shell/windows/program_state.h"
#include "shell/windows/report_picture.h"
#include "texts/lang_text.h"
#include "texts/program_text.h"

namespace {

// Grid column widths: the position column and the value column.
constexpr int kPositionColWidth = 90;
constexpr int kValueColWidth = 104;
// The forms' own font, whatever the main window uses.
constexpr int kFormFontPixels = 11;

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
  return text;
}

}  // namespace

ValueTableWindow::ValueTableWindow(MdiFrame* frame, ProgramState& state, const TableOptions& options)
    : MdiChildForm(frame), state_(state), options_(options) {
  setObjectName(options.className);
  SetSansFont(this, kFormFontPixels);
  // The option is a pointer to a ProgramState member. FormClose sets the same member back to 0, so
  // the flag covers the window from construction to close.
  if (options_.openFlag) state_.*options_.openFlag = 1;
  resize(options.clientWidth, options.clientHeight);

  // Qt stacks later siblings on top, so Plot must be made before Panel1: resizeEvent stretches it
  // over the whole client area, and the panel's filled background covers its left part.
  Plot = new ImageBox(this);
  Plot->setObjectName("Plot");
  Panel1 = new QWidget(this);
  Panel1->setObjectName("Panel1");
  Panel1->setAutoFillBackground(true);

  DG_ARG = new StringGrid(Panel1);
  DG_ARG->setObjectName("DG_ARG");
  DG_ARG->SetColCount(2);
  DG_ARG->SetRowCount(2);
  DG_ARG->SetFixedCols(0);
  DG_ARG->SetFixedRows(1);
  DG_ARG->SetColWidth(0, kPositionColWidth);
  DG_ARG->SetColWidth(1, kValueColWidth);
  DG_ARG->SetDefaultRowHeight(20);
  DG_ARG->OnKeyDown = [this](const KeyEvent& k) { return DG_ARGKeyDown(k); };
  DG_ARG->OnClick = [this] { Handle([this] { RunPanelDraw(0); }); };

  Add_arg = MakeRowButton("Add_arg", "+", 2108);
  Del_arg = MakeRowButton("Del_arg", "−", 2109);
  SB_Up = MakeRowButton("SB_Up", "↑", 2110);
  SB_Down = MakeRowButton("SB_Down", "↓", 2111);
  SB_Anakonda0 = MakeRowButton("SB_Anakonda0", "«", -1);
  SB_AnakondaN = MakeRowButton("SB_AnakondaN", "»", -1);
  SB_Anakonda0->SetHint("сдвинуть цикл влево");
  SB_AnakondaN->SetHint("сдвинуть цикл вправо");
  Add_arg->OnClick = [this] { Add_argClick(); };
  Del_arg->OnClick = [this] { Del_argClick(); };
  SB_Up->OnClick = [this] { SB_UpClick(); };
  SB_Down->OnClick = [this] { SB_DownClick(); };
  SB_Anakonda0->OnClick = [this] { SB_Anakonda0Click(); };
  SB_AnakondaN->OnClick = [this] { SB_AnakondaNClick(); };
  SB_Anakonda0->setVisible(options.cycleShift);
  SB_AnakondaN->setVisible(options.cycleShift);

  Button_ReView = new PushButton(Panel1, Text(990));
  Button_ReView->setObjectName("Button_ReView");
  Button_ReView->OnClick = [this] { Button_ReViewClick(); };
  Save_arg = new PushButton(Panel1, Text(991));
  Save_arg->setObjectName("Save_arg");
  Save_arg->OnClick = [this] { Save_argClick(); };
  Esc_arg = new PushButton(Panel1, Text(992));
  Esc_arg->setObjectName("Esc_arg");
  Esc_arg->OnClick = [this] { Esc_argClick(); };
  // PictureButton and CsvButton stay null without their option, so code that places the controls
  // has to test them first.
  if (options.picture) {
    PictureButton = new PushButton(Panel1);
    PictureButton->OnClick = [this] { PictureClick(); };
  }
  if (options.csvImport) {
    CsvButton = new PushButton(Panel1, Text(2114));
    CsvButton->OnClick = [this] { CsvClick(); };
  }
  SubWindow()->adjustSize();
}

QSize ValueTableWindow::sizeHint() const { return {options_.clientWidth, options_.clientHeight}; }

ValueTableWindow::~ValueTableWindow() = default;

SpeedButton* ValueTableWindow::MakeRowButton(const char* name, const std::string& caption, int hintId) {
  auto* b = new SpeedButton(Panel1, caption);
  b->setObjectName(name);
  if (hintId >= 0) b->SetHint(Text(hintId));
  return b;
}

std::string ValueTableWindow::Text(int id) const { return LangText(state_.LangEnglish, id); }

// Falls back to the headless host before binding and when the request brought no host, so callers
// can use the reference without a test.
DocumentHost& ValueTableWindow::Host() const { return host_ ? *host_ : HeadlessHost(); }

int ValueTableWindow::Positions() const { return model_ ? model_->PositionCount : 0; }

ValueScale ValueTableWindow::ScaleOf(double factor, int quantity) const {
  ValueScale s;
  if (model_) s.units = model_->Units;
  s.factor = factor;
  s.quantity = quantity;
  s.language = state_.LangEnglish;
  return s;
}

// ---- binding -------------------------------------------------------------------------------

void ValueTableWindow::BindModel(const OpenRequest& request) {
  doc_ = request.document;
  host_ = request.host;
  program_ = request.program;
  // An unbound window returns here with no series open, which is why the methods below test doc_
  // before they touch a series.
  if (!doc_) return;
  model_ = options_.intermediate ? &doc_->Model_dop : &doc_->Model;
  SeriesStore& store = doc_->Series();

  // OnBind sees item 0 as current and runs before the series are opened. It also runs outside
  // Handle, so an override must not let a ConversionError escape.
  currentItem_ = 0;
  OnBind();
  Handle([this, &store] {
    const int n = Positions();
    for (int k = 0; k < ItemCount(); ++k) {
      Arg* s = SeriesOf(k);
      if (!s) continue;
      ArgRecOpen(store, *s, SeriesReadWrite);
      s->GridAxes = 5;
      ArgKeySeries series(store, *s);
      if (n >= 1) log_.Check(series.Fill(n), series);
    }
    // The loop has already opened and filled this series. Reopening it starts it afresh, so it is
    // filled again before the grid is loaded from it.
    if (Arg* s = Current()) {
      if (options_.reopenCurrent) ArgRecOpen(store, *s, SeriesReopen);
      ArgKeySeries series(store, *s);
      if (n >= 1) log_.Check(series.Fill(n), series);
    }
    ShowItem();
    ArgToGrid();
    // In a report pass the first plot would be wasted, since PRN_RTF_Image draws each item itself.
    const bool reportPass = options_.reportPass && program_ && program_->ReportImagesMode == 1;
    if (!reportPass) RunPanelDraw(0);
  });
}

// ---- grid <-> series -----------------------------------------------------------------------

std::vector<TableRow> ValueTableWindow::GridRows() {
  // A cell still being edited is committed first, so that its new text is the one read.
  DG_ARG->CommitEditor();
  std::vector<TableRow> rows;
  for (int r = 1; r < DG_ARG->RowCount(); ++r) {
    // The row starts from what was shown there, so the other fields of TableRow survive and just
    // the two texts are replaced. With three rows in origins_, grid row 4 has index 3 and starts
    // from a blank TableRow.
    TableRow row = r - 1 < static_cast<int>(origins_.size()) ? origins_[r - 1] : TableRow{};
    row.position = DG_ARG->Cell(0, r);
    row.value = DG_ARG->Cell(1, r);
    rows.push_back(std::move(row));
  }
  return rows;
}

void ValueTableWindow::ShowRows(const std::vector<TableRow>& rows) {
  const int selected = DG_ARG->Row();
  DG_ARG->setEnabled(false);
  DG_ARG->SetColCount(2);
  DG_ARG->SetRowCount(static_cast<int>(rows.size()) + 1);
  DG_ARG->SetFixedCols(0);
  DG_ARG->SetFixedRows(1);
  DG_ARG->SetCell(0, 0, PositionHeader());
  DG_ARG->SetCell(1, 0, ValueHeader());
  for (std::size_t r = 0; r < rows.size(); ++r) {
    DG_ARG->SetCell(0, static_cast<int>(r) + 1, rows[r].position);
    DG_ARG->SetCell(1, static_cast<int>(r) + 1, rows[r].value);
  }
  // Both columns in view: a grid narrower than the design's columns would scroll the
  // positions out of sight whenever a value is current.
  DG_ARG->FitColumnsToWidth(1);
  // From here on these rows count as shown: GridRows copies from them, and the close falls back on
  // them for a refused text.
  origins_ = rows;
  // The old selection is kept where it still exists. Row 5 selected in a grid that now has three
  // data rows becomes row 3; row 0, the heading, becomes row 1.
  DG_ARG->SetCurrentCell(std::max(DG_ARG->Col(), 0), std::clamp(selected, 1, std::max(1, DG_ARG->RowCount() - 1)));
  DG_ARG->setEnabled(true);
}

void ValueTableWindow::GridToArg() {
  Arg* s = Current();
  if (!s || !doc_) return;
  // A grid loaded at another count of positions was written before the count changed; its
  // positions are not those of the series now.
  if (Drawn().positions != Positions()) return;
  ArgKeySeries series(doc_->Series(), *s);
  std::vector<TableRow> rows = GridRows();
  // Just a running close takes this step, where Drops decides on each refused text. In a refresh
  // it is skipped, so a text that is not a number throws out of this method and ends the handler.
  if (dropping_ != Dropping::None)
    rows = RowsKeepingShown(rows, origins_, Scale(), options_.positions,
                            [this](const ConversionError& e) { return Drops(e); });
  StoreRows(series, Positions(), rows, Scale(), options_.positions, log_);
}

void ValueTableWindow::ArgToGrid() {
  Arg* s = Current();
  if (!s || !doc_) return;
  ArgKeySeries series(doc_->Series(), *s);
  const auto rows = LoadRows(series, Positions(), Scale(), options_.fewKeys, log_);
  if (rows) {
    ShowRows(*rows);
  } else {
    // Too few keys and nothing to show: the grid keeps one data row as it is.
    std::vector<TableRow> kept = GridRows();
    // One data row is the least the grid may have below its heading; resize also supplies a blank
    // one if there was none.
    kept.resize(1);
    ShowRows(kept);
  }
  // Records the position count this table was loaded at. GridToArg compares it with the model's
  // count and writes nothing when they differ, so this must follow each load.
  NoteDrawn();
  AfterLoad();
}

void ValueTableWindow::ImportColumns(const std::vector<std::vector<std::string>>& fileRows, int c1, int c2) {
  Handle([&] {
    std::vector<TableRow> rows = GridRows();
    // Both sides count a heading: a file of 6 rows against 3 data rows gives 6 > 4, so the grid
    // grows to 5 data rows. File row r then lands in data row r - 1.
    if (fileRows.size() > rows.size() + 1) rows.resize(fileRows.size() - 1);
    for (std::size_t r = 1; r < fileRows.size(); ++r) {
      const std::vector<std::string>& cells = fileRows[r];
      for (int j = 0; j < 2; ++j) {
        if (j != c1 && j != c2) continue;
        // A file row too short to have this column clears the grid's cell instead of leaving the
        // old text.
        const std::string cell = j < static_cast<int>(cells.size()) ? cells[j] : std::string();
        (j == 0 ? rows[r - 1].position : rows[r - 1].value) = cell;
      }
    }
    // The rows are shown before they are written, so a refused text stays in the grid to be
    // corrected.
    ShowRows(rows);
    GridToArg();
    RunPanelDraw(0);
  });
}

double ValueTableWindow::StoredValue(int i) {
  Arg* s = Current();
  if (!s || !doc_) return 0;
  ArgKeySeries series(doc_->Series(), *s);
  int32_t flag = 0;
  double value = 0;
  series.Read(i, flag, value);
  return value;
}

void ValueTableWindow::WriteValueOnly(int i, double value) {
  Arg* s = Current();
  if (!s || !doc_) return;
  ArgKeySeries series(doc_->Series(), *s);
  int32_t flag = 0;
  double old = 0;
  // The flag and the value are written together, so the flag has to be read first. When that read
  // fails nothing is written, and the file is logged as failed.
  if (!series.Read(i, flag, old)) {
    log_.Failed(series.FileName());
    return;
  }
  log_.Check(series.Write(i, flag, value), series);
}

int ValueTableWindow::SelectedPosition() {
  const int row = DG_ARG->Row();
  // Row 0 is the heading and has no position.
  if (row < 1 || row >= DG_ARG->RowCount()) return -1;
  try {
    return ParsePosition(DG_ARG->Cell(0, row), options_.positions, state_.LangEnglish);
  } catch (const ConversionError&) {
    // A position text that cannot be parsed counts as no selection, so a redraw marks no point
    // instead of raising an error box.
    return -1;
  }
}

// ---- handlers ------------------------------------------------------------------------------

bool ValueTableWindow::Handle(const std::function<void()>& body) {
  // Handlers may nest. Just the outermost one clears the log, shows boxes and reports failed
  // writes; an inner one rethrows, so the remaining steps of the outer body do not run on a
  // half-applied change.
  const bool outer = depth_ == 0;
  if (outer) log_.Clear();
  // What the outermost handler changed in the model is noted, so the pictures follow it.
  std::optional<EditNote> note;
  if (outer) note.emplace(doc_, [this] { return EditedKey(); });
  ++depth_;
  bool ok = true;
  try {
    body();
  } catch (const ConversionError& e) {
    --depth_;
    if (!outer) throw;
    ok = false;
    // Remembering the message is what later lets Save drop the same refusal and keeps the close
    // from naming it again.
    told_.insert(e.what());
    ShowError(Caption(), e.what());
    ReportWrites();
    return false;
  }
  --depth_;
  if (outer) ReportWrites();
  return ok;
}

uint64_t ValueTableWindow::EditedKey() {
  if (!doc_ || !model_) return 0;
  // The record, the item shown and its series' records; reading them leaves the series as it
  // was (the point it read last, from which its chart draws on).
  std::string bytes;
  // Copies the raw bytes of the value, so it suits plain numbers and not types that hold pointers.
  const auto put = [&bytes](const auto value) { bytes.append(reinterpret_cast<const char*>(&value), sizeof value); };
  put(RecordEditKey(*model_));
  put(currentItem_);
  if (Arg* s = Current()) {
    const Graf kept = s->Curve;
    SeriesStore& store = doc_->Series();
    // The loop stops at the first record that cannot be read; the key then covers the records
    // before it.
    for (int i = 0; i < Positions() && ArgRecRead(store, *s, i); ++i) {
      put(s->Curve.CurDefined);
      put(s->Curve.CurY);
    }
    s->Curve = kept;
  }
  return BytesKey(bytes);
}

void ValueTableWindow::ReportWrites() {
  if (log_.Ok()) return;
  const std::string text =
      LangText(state_.LangEnglish, ProgramMessage::TableValuesNotWritten, {JoinLines(log_.Files())});
  // Cleared before the message is shown, so a report made while it is up does not name the same
  // files twice.
  log_.Clear();
  Host().Message(text);
}

void ValueTableWindow::FocusGrid() { DG_ARG->setFocus(); }

void ValueTableWindow::Button_ReViewClick() {
  Handle([this] {
    // The grid goes first because ArgToGrid will overwrite its texts. OnRefresh sits between the
    // two so that what it changes appears in the reloaded grid.
    GridToArg();
    OnRefresh();
    ArgToGrid();
    RunPanelDraw(0);
  });
  FocusGrid();
}

void ValueTableWindow::Add_argClick() {
  Handle([this] {
    std::vector<TableRow> rows = GridRows();
    // The grid's row number includes the heading, so 1 is taken off to get the data row. When no
    // row can be added the handler ends without writing the grid.
    const auto added = RowToAdd(rows, DG_ARG->Row() - 1, Positions(), Scale(), options_.positions);
    if (!added) return;
    rows.push_back(*added);
    ShowRows(rows);
    GridToArg();
    ArgToGrid();
    RunPanelDraw(0);
  });
  FocusGrid();
}

void ValueTableWindow::Del_argClick() {
  Handle([this] {
    Arg* s = Current();
    // A row count of 2 is the heading and one data row, and that last row is kept. With 3 the
    // delete may go ahead, though DeleteKey can still refuse it.
    if (!s || DG_ARG->RowCount() <= 2) return;
    // What was typed into the other rows is written first, so a delete never drops it.
    GridToArg();
    ArgKeySeries series(doc_->Series(), *s);
    if (!DeleteKey(series, GridRows(), DG_ARG->Row() - 1, Positions(), options_.positions, state_.LangEnglish, log_))
      return;
    // The set of keys has changed, so the series is filled again before the grid and chart read
    // it.
    log_.Check(series.Fill(Positions()), series);
    ArgToGrid();
    RunPanelDraw(0);
  });
  FocusGrid();
}

void ValueTableWindow::MoveValue(int delta) {
  Handle([this, delta] {
    GridToArg();
    std::vector<TableRow> rows = GridRows();
    const int row = DG_ARG->Row() - 1;
    // When the swap is refused, for instance because there is no row to swap with, the texts typed
    // so far are already written.
    if (!SwapValues(rows, row, row + delta)) return;
    ShowRows(rows);
    GridToArg();
    ArgToGrid();
    // ArgToGrid has put the selection back on the old row, so it is moved last. From grid row 3
    // with delta -1, data rows 2 and 1 swap and the selection goes to grid row 2, following the
    // value.
    DG_ARG->SetCurrentCell(DG_ARG->Col(), row + delta + 1);
    RunPanelDraw(0);
  });
  FocusGrid();
}

void ValueTableWindow::SB_UpClick() { MoveValue(-1); }
void ValueTableWindow::SB_DownClick() { MoveValue(1); }

void ValueTableWindow::Shift(bool left) {
  Handle([this, left] {
    Arg* s = Current();
    if (!s) return;
    // ShiftCycle works on the stored series, so typed texts must reach it first or the reload
    // would lose them.
    GridToArg();
    ArgKeySeries series(doc_->Series(), *s);
    ShiftCycle(series, Positions(), left, log_);
    ArgToGrid();
    RunPanelDraw(0);
  });
  FocusGrid();
}

void ValueTableWindow::SB_Anakonda0Click() { Shift(true); }
void ValueTableWindow::SB_AnakondaNClick() { Shift(false); }

bool ValueTableWindow::DG_ARGKeyDown(const KeyEvent& key) {
  // The handlers called below end by focusing the grid. The control that had the focus is
  // remembered so it can get it back, unless it was the grid or a child of it, such as its cell
  // editor.
  QWidget* focused = focusWidget();
  bool consumed = false;
  if (key.key == kKeyInsert) {
    Add_argClick();
    consumed = true;
  } else if (key.key == kKeyDelete && key.ctrl) {
    Del_argClick();
    consumed = true;
  } else if (key.key == kKeyReturn || key.key == 116 /* F5 */) {
    Button_ReViewClick();
    consumed = true;
  } else if (key.key >= kKeyLeft && key.key <= kKeyDown) {
    // An arrow that ends an edit only ends it; one on the grid moves on after the refresh.
    consumed = DG_ARG->IsEditing();
    Button_ReViewClick();
  } else {
    return false;
  }
  if (focused && focused != DG_ARG && !DG_ARG->isAncestorOf(focused)) focused->setFocus();
  return consumed;
}

void ValueTableWindow::SetCurrentItem(int k) {
  if (k < 0 || k >= ItemCount() || !doc_) return;
  SeriesStore& store = doc_->Series();
  // The old series must be closed before currentItem_ changes, because Current() looks it up
  // through that index.
  if (Arg* old = Current()) ArgRecOpen(store, *old, SeriesClose);
  currentItem_ = k;
  if (Arg* s = Current()) ArgRecOpen(store, *s, options_.reopenCurrent ? SeriesReopen : SeriesReadWrite);
  ShowItem();
  ArgToGrid();
  RunPanelDraw(0);
}

void ValueTableWindow::StepItem(int delta) {
  Handle([this, delta] {
    // The edits belong to the item still current, so they are written before the switch. At item 0
    // a step of -1 gives k = -1: the item stays, but its edits have been stored.
    ApplyItemEdits();
    GridToArg();
    const int k = currentItem_ + delta;
    if (k >= 0 && k < ItemCount()) SetCurrentItem(k);
  });
  FocusGrid();
}

// ---- chart and pictures --------------------------------------------------------------------

void ValueTableWindow::RunPanelDraw(int mode) {
  Arg* s = Current();
  if (!s || !doc_) return;
  MODEL& m = *model_;
  const int n = Positions();
  SeriesStore& store = doc_->Series();
  const ValueScale scale = Scale();
  ImageCanvas& c = Plot->Picture();
  if (c.Width() != width() || c.Height() != height()) c.SetSize(width(), height());

  const int saved = m.CurrentPosition;
  // CurrentPosition doubles as the signal to draw the frame, so it is set to 0 for a full redraw
  // and put back at the end. In mode 1 without frameEveryDraw, a replay at position 7 draws over
  // the existing frame, and position 0 starts a new one.
  if (options_.frameEveryDraw || mode != 1) m.CurrentPosition = 0;
  const int panel = Panel1->width(), panelHeight = Panel1->height();
  if (m.CurrentPosition == 0) {
    c.SetPenColor(kColorWhite);
    c.SetBrushColor(kColorWhite);
    c.SetBrushStyle(BrushStyle::Solid);
    c.SetPenWidth(1);
    // The order is left, right, top, bottom. With the default sizes (panel 261, window 786 by 502,
    // margin 15) the chart spans 266 to 771 across and 5 to 497 down.
    s->ChartRect[0] = panel + 5;
    s->ChartRect[1] = width() - options_.chartRightMargin;
    s->ChartRect[2] = 5;
    s->ChartRect[3] = panelHeight - 5;
    c.Rectangle(panel, 0, width(), height());
    if (n >= 1) {
      ArgKeySeries series(store, *s);
      log_.Check(series.Fill(n), series);
    }
    for (int i = 0; i < n; ++i) ArgRecReadScaled(store, *s, i, scale.factor);
    ArgRecDrawFrame(*s, c);
  }
  int highlight = saved;
  if (mode == 0) {
    const int p = SelectedPosition();
    // Selected position 4 marks point 5 when highlightNextStep is set, else point 4. No selection
    // gives -1, and the last position gives n; neither matches a point, so nothing is marked.
    highlight = p < 0 ? -1 : p + (options_.highlightNextStep ? 1 : 0);
  }
  // The curve is laid down from pictures kept of it, but for the stretch of the point marked.
  // A stretch drawn again starts from the series as its first drawing found it.
  DrawPointStretches(c, pointStretches_, n, highlight, *s, [&](Canvas& on, int first, int last) {
    for (int i = first; i < last; ++i) {
      // The marked style is set for one point and reset at once, as PointStyle belongs to the
      // series and would carry over to later drawing.
      s->PointStyle = i == highlight ? 2 : 1;
      ArgRecPlotPoint(store, *s, i, scale.factor, on);
      s->PointStyle = 1;
    }
  });
  m.CurrentPosition = saved;
  Plot->Repaint();
}

std::string ValueTableWindow::PictureName(int) const { return {}; }

void ValueTableWindow::PictureClick() {
  const std::string name = PictureName(currentItem_);
  if (name.empty()) return;
  const int w = width(), panel = Panel1->width(), h = Panel1->height();
  // With the default sizes the picture is 786 - 261 - 11 = 514 wide and 500 high, matching the
  // source from 266 to 780, so nothing is scaled. The lower bound of 1 keeps the canvas valid in a
  // very small window.
  ImageCanvas picture(std::max(1, w - panel - 11), std::max(1, h - 2));
  // Pixel for pixel from the canvas's top edge, to the chart's texts' right end.
  picture.CopyRect({0, 0, w - panel - 11, h - 2}, Plot->Picture(), {panel + 5, 0, w - 6, h - 2});
  (void)SaveReportPicture(picture, program_, name, state_.LangEnglish, Host());
}

void ValueTableWindow::PRN_RTF_Image(bool stayOpen) {
  const int item = currentItem_;
  // Must come before the loop, which changes currentItem_ and refills the grid, so unsaved texts
  // would be lost or belong to the wrong item.
  if (stayOpen) WriteEditsIntoModel();
  SetState(WindowState::Maximized);
  BringToFront();
  Handle([this] {
    SeriesStore& store = doc_->Series();
    for (int k = 0; k < ReportItemCount(); ++k) {
      Arg* s = SeriesOf(k);
      if (!s) continue;
      ArgRecOpen(store, *s, SeriesReadWrite);
      currentItem_ = k;
      ShowItem();
      ArgToGrid();
      RunPanelDraw(0);
      PictureClick();
    }
  });
  if (stayOpen) {
    // Closes the series of the last pictured item and opens the user's own again, with its
    // captions, grid and chart.
    Handle([this, item] { SetCurrentItem(item); });
    return;
  }
  closeWithoutApply_ = true;
  Close();
}

void ValueTableWindow::CsvClick() { OpenCsvImport(Frame(), state_, this); }

// ---- closing -------------------------------------------------------------------------------

void ValueTableWindow::ApplyEdits(bool) {
  ApplyItemEdits();
  GridToArg();
}

bool ValueTableWindow::Drops(const ConversionError& refusal) {
  // Told matches on the exact message text, so a refusal whose message differs from those already
  // shown still stops Save.
  const bool drop = dropping_ == Dropping::Any || (dropping_ == Dropping::Told && told_.count(refusal.what()) > 0);
  if (drop) dropped_.emplace_back(refusal.what());
  return drop;
}

double ValueTableWindow::ReadReal(const Edit* edit, double factor, double kept) {
  return ReadOrKeep([this, edit, factor, kept] { return EditValue(*edit, kept, factor, state_.LangEnglish); }, kept);
}

bool ValueTableWindow::ApplyClosing(bool saving, Dropping rule) {
  // Resets the rule on every way out of the method, so that the next refresh refuses bad texts
  // again.
  struct EndDropping {
    Dropping& dropping;
    ~EndDropping() { dropping = Dropping::None; }
  } endDropping{dropping_};
  dropping_ = rule;
  dropped_.clear();
  bool written = true;
  saveNotDone_ = false;
  const bool read = Handle([this, saving, &written] {
    ApplyEdits(saving);
    // Has to be read inside the body: when Handle ends it reports the failed writes and clears the
    // log, after which Ok() would no longer tell.
    written = log_.Ok() && !saveNotDone_;
    // The window shows what it kept, should it stay open (the program's quit not confirmed).
    if (!dropped_.empty()) {
      ShowItem();
      ArgToGrid();
    }
  });
  std::vector<std::string> untold;
  for (const std::string& refusal : dropped_)
    if (told_.insert(refusal).second) untold.push_back(refusal);
  if (!untold.empty())
    ShowError(Caption(), LangText(state_.LangEnglish, ProgramMessage::TextsNotTaken, {JoinLines(untold)}));
  // What could not be written was reported; Save keeps the window open to try again.
  if (!written) saveNotDone_ = true;
  return read;
}

void ValueTableWindow::Save_argClick() {
  if (!ApplyClosing(true, Dropping::Told)) return;
  if (saveNotDone_ && options_.keepOpenWhenNotSaved) return;
  closeWithoutApply_ = true;
  // If the close is refused the flag is taken back; otherwise a later close would skip writing the
  // edits made in the meantime.
  if (!Close()) closeWithoutApply_ = false;
}

// "Отменить" undoes nothing: every refresh has written the series already. The window closes
// as by its close box, so a window whose close writes its edits and grid writes them here too.
void ValueTableWindow::Esc_argClick() { Close(); }

void ValueTableWindow::WriteEditsIntoModel() {
  if (options_.writeGridOnClose && doc_) ApplyClosing(false, Dropping::Any);
}

void ValueTableWindow::BeforePositionCountChange() {
  // A window inside its own handler (the arguments window's count) has written its grid.
  if (depth_ == 0) WriteEditsIntoModel();
  if (!doc_) return;
  // The loop runs until SeriesOf gives null, not to ItemCount, so an override must return null
  // past its last item. DrawWhatDiffers opens the shown series again after the change.
  for (int k = 0; Arg* s = SeriesOf(k); ++k) ArgRecOpen(doc_->Series(), *s, SeriesClose);
}

DrawnFrom ValueTableWindow::StateNow() const {
  DrawnFrom state;
  state.positions = Positions();
  return state;
}

void ValueTableWindow::DrawWhatDiffers(const DrawnFrom& was, const DrawnFrom& now) {
  if (was.positions == now.positions || !doc_ || IsClosing()) return;
  Handle([this] {
    if (Arg* s = Current()) {
      SeriesStore& store = doc_->Series();
      // The series was closed before the count changed, so it is opened and filled at the new
      // count first. ArgToGrid then records that count, which allows GridToArg to write again.
      ArgRecOpen(store, *s, options_.reopenCurrent ? SeriesReopen : SeriesReadWrite);
      ArgKeySeries series(store, *s);
      if (Positions() >= 1) log_.Check(series.Fill(Positions()), series);
    }
    ShowItem();
    ArgToGrid();
    RunPanelDraw(0);
  });
}

bool ValueTableWindow::CanClose() {
  // Save has already written the edits and the report's window must not write them, so both set
  // closeWithoutApply_ to pass straight to the base class.
  if (closeWithoutApply_ || !options_.writeGridOnClose || !doc_) return MdiChildForm::CanClose();
  // The close writes the window's edits; a text that is not a number is dropped on the way and
  // never keeps the window open.
  ApplyClosing(false, Dropping::Any);
  return MdiChildForm::CanClose();
}

void ValueTableWindow::FormClose() {
  if (options_.openFlag) state_.*options_.openFlag = 0;
  MdiChildForm::FormClose();
}

void ValueTableWindow::resizeEvent(QResizeEvent* event) {
  MdiChildForm::resizeEvent(event);
  // Both geometries are set before drawing because RunPanelDraw takes the chart's left edge and
  // height from Panel1. Until a model is bound there is nothing to draw.
  Plot->setGeometry(0, 0, width(), height());
  Panel1->setGeometry(0, 0, options_.panelWidth, height());
  if (model_) Handle([this] { RunPanelDraw(0); });
}

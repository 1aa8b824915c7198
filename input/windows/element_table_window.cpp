/*
 * Runs the table window for the elastic or damping elements of the active vectors, the kind being
 * fixed by design_.kind. Edits pass from the grid through GridElementRows and GridToArg into the
 * stored series, and ArgToGrid loads them back, so after a row command the grid shows what was
 * stored. origins_ holds the rows last shown and lets a read of the grid start from them. Table()
 * gives null for a vector that can have no table, and the code that changes data stops there.
 * Saving also computes the forces of the elements.
 */
#include "input/windows/element_table_window.h"

#include <algorithm>

#include "engine/solve_context.h"
#include "graphs/calc/series_charts.h"
#include "model/clamp_count.h"
#include "model/model_document.h"
#include "model/text_utils.h"
#include "platform/image_box.h"
#include "platform/input_controls.h"
#include "platform/speed_button.h"
#include "platform/string_grid.h"
#include "platform/text_controls.h"

namespace {

// Every number of these grids is formatted with the digits of times.
constexpr int kTableQuantity = 8;

// Only the first "%s" is replaced, and a pattern without one comes back unchanged: "L, %s" with
// "mm" gives "L, mm".
std::string WithUnit(const std::string& pattern, const std::string& unit) {
  const auto at = pattern.find("%s");
  return at == std::string::npos ? pattern : pattern.substr(0, at) + unit + pattern.substr(at + 2);
}

}  // namespace

TableOptions ElementTableOptions(const char* className, WindowFlag openFlag, bool cycleShift) {
  TableOptions o;
  o.className = className;
  o.openFlag = openFlag;
  o.fewKeys = FewKeys::Keep;
  o.cycleShift = cycleShift;
  o.writeGridOnClose = false;
  // Goes with SaveNotDone() in ApplyEdits, which is called when the force calculation returns
  // messages.
  o.keepOpenWhenNotSaved = true;
  o.reportPass = false;
  o.chartRightMargin = 10;
  o.clientWidth = 940;
  o.clientHeight = 480;
  o.panelWidth = 420;
  return o;
}

ElementTableWindow::ElementTableWindow(MdiFrame* frame, ProgramState& state, const TableOptions& options,
                                       ElementWindowDesign design)
    : ValueTableWindow(frame, state, options), design_(std::move(design)) {
  // The design argument was moved from in the initialiser list, so the body must read design_
  // instead.
  SetCaption(design_.caption);
  const bool damping = design_.kind == ElementKind::Damping;
  List_contur = new Edit(Panel1);
  List_contur->setObjectName("List_contur");
  List_contur->setReadOnly(true);
  List_contur->SetBounds(6, 6, 388, 22);

  GroupBox3 = new GroupBox(Panel1);
  GroupBox3->setObjectName("GroupBox3");
  GroupBox3->SetBounds(4, 32, 392, 92);
  decrease_tek = new PushButton(GroupBox3, "<--");
  decrease_tek->setObjectName("decrease_tek");
  decrease_tek->SetBounds(8, 20, 40, 24);
  decrease_tek->setToolTip(QString::fromUtf8("выбор вектора"));
  increase_tek = new PushButton(GroupBox3, "-->");
  increase_tek->setObjectName("increase_tek");
  increase_tek->SetBounds(52, 20, 40, 24);
  increase_tek->setToolTip(QString::fromUtf8("выбор вектора"));
  LabelForce = new Label(GroupBox3, "№ силы");
  LabelForce->setObjectName("Label1");
  LabelForce->SetBounds(8, 56, 80, 18);
  N_vect = new Edit(GroupBox3, "1");
  N_vect->setObjectName("N_vect");
  N_vect->SetBounds(90, 54, 40, 22);
  CheckBox1 = new CheckBox(GroupBox3, "включить в расчёт");
  CheckBox1->setObjectName("CheckBox1");
  CheckBox1->SetBounds(140, 55, 200, 20);
  if (!damping) CheckBox1->setToolTip(QString::fromUtf8("Добавляет аналогичный силу на встречный поршень/гильзу"));

  int gridWidth = 20;  // the columns and a vertical scroll bar
  // One extra pixel per column is added to its width: three columns of 100 give 20 + 3 * 101 =
  // 323.
  for (int w : design_.widths) gridWidth += w + 1;
  DG_ARG->setObjectName("DG_ARG_T");
  DG_ARG->setGeometry(6, 132, gridWidth, 300);
  SpeedButton* rowButtons[] = {Add_arg, Del_arg, SB_Up, SB_Down, SB_Anakonda0, SB_AnakondaN};
  for (int i = 0; i < 6; ++i) rowButtons[i]->setGeometry(gridWidth + 12, 132 + 34 * i, 33, 30);
  Add_arg->SetHint("Добавить положение в таблице");
  Del_arg->SetHint("Удалить положение в таблице");
  SB_Up->SetHint("Переставить значение выше");
  SB_Down->SetHint("Переставить значение ниже");
  // Shown for damping only: MoveValue swaps a single value column, while an elastic table has two
  // beside the length.
  SB_Up->setVisible(damping);
  SB_Down->setVisible(damping);
  Button_ReView->SetCaption(damping ? "Обновить" : "Сохранить");
  Save_arg->SetCaption("Расчёт сил");
  Esc_arg->SetCaption("Отменить");
  Button_ReView->SetBounds(6, 444, 120, 24);
  Save_arg->SetBounds(132, 444, 120, 24);
  Esc_arg->SetBounds(258, 444, 120, 24);

  decrease_tek->OnClick = [this] { decrease_tekClick(); };
  increase_tek->OnClick = [this] { increase_tekClick(); };
  // Keys pressed in the force number edit go to the grid's key handler, so they act as they do in
  // the grid.
  N_vect->OnKeyDown = [this](const KeyEvent& k) { return DG_ARGKeyDown(k); };
}

// Clamping to the array size keeps an oversized count in the model from indexing past the end of
// ActiveVectors.
int ElementTableWindow::ItemCount() const {
  return Document() ? ClampCount(BoundModel().ActiveVectorCount, kActiveVectorsSize) : 0;
}

// Translates the item index into a vector number, which are different things: with active vectors
// 3, 7, 9, item 1 is vector 7. The result is 0 without a document or when the item is outside the
// list.
int ElementTableWindow::CurrentVector() const {
  if (!Document() || CurrentItem() < 0 || CurrentItem() >= ItemCount()) return 0;
  return Document()->ActiveVectors[CurrentItem()];
}

// The pointer goes into the document's own array, indexed by vector number, not by item. Callers
// fetch it anew instead of keeping it, because stepping to another vector changes the answer.
Arg2* ElementTableWindow::Table() {
  if (!Document()) return nullptr;
  const int v = CurrentVector();
  std::string why;
  if (!ElementHasTable(v, State().LangEnglish, why)) return nullptr;
  return design_.kind == ElementKind::Elastic ? &Document()->ElasticityTables[v] : &Document()->DampingTables[v];
}

// An elastic table has a fixed number of records, while a damping table follows the position count
// of the model, so its length changes with that count.
int ElementTableWindow::Records() const {
  if (design_.kind == ElementKind::Elastic) return kElasticityRecordCount;
  return Document() ? ClampCount(BoundModel().PositionCount, kMaxPositionCount) : 0;
}

ValueScale ElementTableWindow::Scale() const { return ScaleOf(LengthUnitFactor(BoundModel().Units), kTableQuantity); }

// The order must match the grid columns after the position column, because rows[c] from
// GridElementRows is stored through entry c here. Column 0 is a length and takes the model's unit
// factor; the others are unscaled.
std::vector<ElementColumn> ElementTableWindow::Columns() const {
  std::vector<ElementColumn> columns{{0, Scale()}, {1, ScaleOf(1, kTableQuantity)}};
  if (design_.kind == ElementKind::Elastic) columns.push_back({2, ScaleOf(1, kTableQuantity)});
  return columns;
}

void ElementTableWindow::PanelToTable(Arg2& table) {
  std::string why;
  // A text that is no number throws ConversionError here, before the table is changed. GridToArg
  // calls this method first, so the grid's rows are not stored either.
  const double typed = ParseNumber(N_vect->Text(), State().LangEnglish);
  if (const auto f = ElementForceNumber(typed, CurrentVector(), State().LangEnglish, why)) {
    table.ForceNo = *f;
  } else {
    // A refused number puts the stored one back in the edit and reports why; the check box below
    // is still applied.
    N_vect->SetText(std::to_string(table.ForceNo));
    Host().Message(why);
  }
  // One check box serves two fields, ForceOn for elastic and InCalc for damping, and TableToPanel
  // must read the same field back.
  const int32_t on = CheckBox1->Checked() ? 1 : 0;
  if (design_.kind == ElementKind::Elastic)
    table.ForceOn = on;
  else
    table.InCalc = on;
}

void ElementTableWindow::TableToPanel(const Arg2& table) {
  N_vect->SetText(std::to_string(table.ForceNo));
  CheckBox1->SetChecked((design_.kind == ElementKind::Elastic ? table.ForceOn : table.InCalc) == 1);
}

// ---- binding and stepping ------------------------------------------------------------------

void ElementTableWindow::OnBind() {
  ModelDocument& doc = *Document();
  // The list is refilled before it is shown, since CurrentVector looks its numbers up there.
  FillActiveVectors(doc.Model, doc.ActiveVectors);
  List_contur->SetText(FormatIntList(doc.ActiveVectors, 0, ItemCount()));
}

void ElementTableWindow::ShowItem() {
  const int v = CurrentVector();
  GroupBox3->SetCaption(" Вектор № " + std::to_string(v) + " ");
  Arg2* t = Table();
  DG_ARG->setEnabled(t != nullptr);
  N_vect->setEnabled(t != nullptr);
  CheckBox1->setEnabled(t != nullptr);
  if (!t) {
    std::string why;
    // Table() drops the reason for its refusal, so the question is asked again to get the text.
    ElementHasTable(v, State().LangEnglish, why);
    // shownVector_ remembers the vector whose refusal was already reported, so refreshing the same
    // vector does not repeat the message. Showing a vector that has a table resets it to -1, and a
    // later return to the refused vector reports again.
    if (shownVector_ != v) Host().Message(why);
    shownVector_ = v;
    return;
  }
  shownVector_ = -1;
  SeriesStore& store = Document()->Series();
  ArgRec3Open(store, *t, SeriesReadWrite);
  t->GridAxes = 5;
  Arg2ColumnSeries series(store, *t, 0);
  Log().Check(series.Fill(Records()), series);
}

// ---- grid <-> table -------------------------------------------------------------------------

ElementRows ElementTableWindow::GridElementRows() {
  DG_ARG->CommitEditor();
  // The first heading belongs to the position column, so four headings give three lists, each with
  // one entry per data row.
  const std::size_t columns = design_.headers.size() - 1;
  ElementRows rows(columns);
  for (int r = 1; r < DG_ARG->RowCount(); ++r)
    for (std::size_t c = 0; c < columns; ++c) {
      // Each row starts as a copy of the row last shown at the same index, so anything else a
      // TableRow carries survives; only position and value are overwritten from the grid. Rows
      // beyond those shown start empty.
      TableRow row =
          c < origins_.size() && r - 1 < static_cast<int>(origins_[c].size()) ? origins_[c][r - 1] : TableRow{};
      row.position = DG_ARG->Cell(0, r);
      row.value = DG_ARG->Cell(static_cast<int>(c) + 1, r);
      rows[c].push_back(std::move(row));
    }
  return rows;
}

void ElementTableWindow::ShowElementRows(const ElementRows& rows) {
  // The selection and the enabled state are saved because the grid is disabled while it is
  // rebuilt; both are put back at the end.
  const int selected = DG_ARG->Row();
  const bool enabled = DG_ARG->isEnabled();
  const int columns = static_cast<int>(design_.headers.size());
  const int count = rows.empty() ? 0 : static_cast<int>(rows[0].size());
  DG_ARG->setEnabled(false);
  DG_ARG->SetColCount(columns);
  // At least one data row remains under the heading, so a count of 0 still gives two grid rows.
  DG_ARG->SetRowCount(std::max(count, 1) + 1);
  DG_ARG->SetFixedCols(0);
  DG_ARG->SetFixedRows(1);
  for (int c = 0; c < columns && c < static_cast<int>(design_.widths.size()); ++c)
    DG_ARG->SetColWidth(c, design_.widths[c]);
  const std::string unit = Document() ? LengthUnitText(BoundModel().Units) : std::string();
  for (int c = 0; c < columns; ++c) DG_ARG->SetCell(c, 0, WithUnit(design_.headers[c], unit));
  for (int r = 0; r < count; ++r) {
    DG_ARG->SetCell(0, r + 1, rows[0][r].position);
    for (int c = 1; c < columns; ++c)
      DG_ARG->SetCell(c, r + 1, c - 1 < static_cast<int>(rows.size()) ? rows[c - 1][r].value : std::string());
  }
  // Must mirror the grid index by index, because GridElementRows pairs its rows with these. Code
  // that refills the grid should therefore go through this method.
  origins_ = rows;
  // The old row is kept where it still exists: with row 8 selected and 5 data rows left, row 5 is
  // chosen. Row 0 is the heading and is never selected here.
  DG_ARG->SetCurrentCell(std::max(DG_ARG->Col(), 0), std::clamp(selected, 1, std::max(1, DG_ARG->RowCount() - 1)));
  DG_ARG->setEnabled(enabled);
}

void ElementTableWindow::GridToArg() {
  Arg2* t = Table();
  if (!t) return;
  // The panel goes first because it can throw, which leaves both the table and its series as they
  // were.
  PanelToTable(*t);
  StoreElementRows(Document()->Series(), *t, Columns(), Records(), GridElementRows(), Log());
}

void ElementTableWindow::ArgToGrid() {
  Arg2* t = Table();
  if (!t) {
    ShowElementRows(ElementRows(design_.headers.size() - 1));
    return;
  }
  TableToPanel(*t);
  const auto rows = LoadElementRows(Document()->Series(), *t, Columns(), Records(), Log());
  if (rows) {
    ShowElementRows(*rows);
  } else {
    // No key record: the grid keeps the one data row it shows.
    ElementRows kept = GridElementRows();
    for (auto& column : kept) column.resize(1);
    ShowElementRows(kept);
  }
}

// ---- row edits -------------------------------------------------------------------------------

void ElementTableWindow::Add_argClick() {
  Handle([this] {
    if (!Table()) return;
    // The new row is made in a copy of the grid's rows. It has to be shown before GridToArg, which
    // reads from the grid; the reload then shows the stored result. When AddElementRow refuses,
    // the grid is left alone.
    ElementRows rows = GridElementRows();
    if (!AddElementRow(rows, Columns(), DG_ARG->Row() - 1, Records())) return;
    ShowElementRows(rows);
    GridToArg();
    ArgToGrid();
    RunPanelDraw(0);
  });
  FocusGrid();
}

void ElementTableWindow::Del_argClick() {
  Handle([this] {
    Arg2* t = Table();
    // Two grid rows mean the heading and a single data row, and that last row is not deleted.
    if (!t || DG_ARG->RowCount() <= 2) return;
    // Typed changes are stored first, because DeleteKey works on the stored series and the reload
    // below would otherwise discard them.
    GridToArg();
    Arg2ColumnSeries series(Document()->Series(), *t, 0);
    const ElementRows rows = GridElementRows();
    if (!DeleteKey(series, rows[0], DG_ARG->Row() - 1, Records(), PositionRule::Lenient, State().LangEnglish, Log()))
      return;
    Log().Check(series.Fill(Records()), series);
    ArgToGrid();
    RunPanelDraw(0);
  });
  FocusGrid();
}

void ElementTableWindow::MoveValue(int delta) {
  Handle([this, delta] {
    if (!Table()) return;
    GridToArg();
    ElementRows rows = GridElementRows();
    const int row = DG_ARG->Row() - 1;
    // The values move, each row keeps its length.
    if (rows.size() < 2 || !SwapValues(rows[1], row, row + delta)) return;
    ShowElementRows(rows);
    GridToArg();
    ArgToGrid();
    // The selection follows the moved value: moving grid row 3 up swaps data indexes 2 and 1 and
    // selects grid row 2. The rebuild alone would leave it on row 3.
    DG_ARG->SetCurrentCell(DG_ARG->Col(), row + delta + 1);
    RunPanelDraw(0);
  });
  FocusGrid();
}

void ElementTableWindow::Shift(bool left) {
  Handle([this, left] {
    Arg2* t = Table();
    if (!t) return;
    // Pending edits are stored first, since the shift changes the stored column 1 directly and the
    // grid is then reloaded from it.
    GridToArg();
    // The values go round the cycle; every record keeps its length.
    Arg2ColumnSeries series(Document()->Series(), *t, 1);
    ShiftCycle(series, Records(), left, Log());
    ArgToGrid();
    RunPanelDraw(0);
  });
  FocusGrid();
}

// ---- plot ------------------------------------------------------------------------------------

void ElementTableWindow::RunPanelDraw(int) {
  if (!Document()) return;
  MODEL& m = BoundModel();
  // Restored after drawing, so that a redraw cannot move the model's current position.
  const int saved = m.CurrentPosition;
  ImageCanvas& c = Plot->Picture();
  if (c.Width() != width() || c.Height() != height()) c.SetSize(width(), height());
  const int panel = Panel1->width(), panelHeight = Panel1->height();
  c.SetPenColor(kColorWhite);
  c.SetBrushColor(kColorWhite);
  c.SetBrushStyle(BrushStyle::Solid);
  c.SetPenWidth(1);
  // Only the area to the right of the panel is cleared, the part where the chart is drawn.
  c.Rectangle(panel, 0, width(), height());
  if (Arg2* t = Table()) {
    SeriesStore& store = Document()->Series();
    const int n = Records();
    // The order is left, right, top, bottom. With a width of 940 and a panel of 420 the chart runs
    // from 425 to 930.
    t->ChartRect[0] = panel + 5;
    t->ChartRect[1] = width() - 10;
    t->ChartRect[2] = 5;
    t->ChartRect[3] = panelHeight - 5;
    Arg2ColumnSeries series(store, *t, 0);
    Log().Check(series.Fill(n), series);
    for (int i = 0; i < n; ++i) ArgRec3ReadScaled(store, *t, i, 1);
    ArgRec3DrawFrame(*t, c);
    const int p = SelectedPosition();
    for (int i = 0; i < n; ++i) {
      t->PointStyle = i == p + 1 ? 2 : 1;
      ArgRec3PlotPoint(store, *t, i, 1, c);
      // The style is stored in the table itself, so it is set back after each point and the
      // highlight does not outlast the drawing.
      t->PointStyle = 1;
    }
  }
  m.CurrentPosition = saved;
  Plot->Repaint();
}

// ---- "Расчёт сил" ------------------------------------------------------------------------------

void ElementTableWindow::ApplyEdits(bool saving) {
  // The current table is stored on every call, but the forces are computed only when saving.
  GridToArg();
  if (!saving) return;
  ModelDocument& doc = *Document();
  SolveContext ctx(doc);
  ctx.Host = &Host();
  const ElementForceOutcome outcome = ComputeElementForces(doc, ctx, design_.kind);
  // The forces of the elements were written over the cycle: the pictures of the loads follow.
  doc.NoteEdited();
  std::string text;
  // The messages are joined with line breaks into one text, so the user gets a single message; an
  // empty text means nothing was reported.
  for (const std::string& line : outcome.messages) text += (text.empty() ? "" : "\n") + line;
  if (!text.empty()) {
    // Nothing is claimed as done: the window stays open with what was refused or not written.
    Host().Message(text);
    SaveNotDone();
  }
}

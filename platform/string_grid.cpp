/*
 * Builds a text grid on Qt's table widget, with leading fixed rows and columns that a delegate
 * draws as headings. A key press runs through HandleKey before the table acts on it; while an
 * editor is open the delegate's event filter makes that call instead and the grid's own key
 * handlers stand back. An edit is stored in the model first and reported through NotifyCommit
 * after. The count setters, cursor moves and mouse presses together keep the current cell out of
 * the headings as long as a cell outside them exists. Qt takes the row first and this class the
 * column first, so arguments swap where the two meet.
 */
#include "platform/string_grid.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>

#include "platform/image_canvas.h"
#include "platform/input_controls.h"
#include "platform/qt_convert.h"
#include "platform/text_fit.h"

namespace {

// Draws fixed cells as grey headings, hands every cell to the owner-drawing callback, passes
// the editor's keys to the grid's handlers first and reports committed edits.
class GridCellDelegate : public QStyledItemDelegate {
 public:
  // The grid is the delegate's parent and so frees it; setItemDelegate alone takes no ownership.
  explicit GridCellDelegate(StringGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const int col = index.column(), row = index.row();
    const bool fixed = grid_->IsFixed(col, row);
    QColor background;
    if (fixed) {
      // Fixed cells bypass the base painting, so they show no selection or focus. The background
      // is remembered because the drawing callback gets it as its brush colour.
      background = grid_->palette().color(QPalette::Button);
      painter->fillRect(option.rect, background);
      painter->save();
      painter->setPen(grid_->palette().color(QPalette::ButtonText));
      painter->drawText(option.rect.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter,
                        index.data(Qt::DisplayRole).toString());
      painter->restore();
    } else {
      QStyledItemDelegate::paint(painter, option, index);
      background = (option.state & QStyle::State_Selected) ? grid_->palette().color(QPalette::Highlight)
                                                           : grid_->palette().color(QPalette::Base);
    }
    if (grid_->OnDrawCell) {
      int state = 0;
      // The bits add up: a selected cell with the focus passes 1 + 2 = 3, a plain heading 4.
      if (option.state & QStyle::State_Selected) state |= kCellSelected;
      if (option.state & QStyle::State_HasFocus) state |= kCellFocused;
      if (fixed) state |= kCellFixed;
      painter->save();
      painter->setClipRect(option.rect);
      PainterCanvas canvas(*painter, grid_->viewport()->width(), grid_->viewport()->height());
      canvas.SetBrushColor(FromQColor(background));
      const QFont f = grid_->font();
      // pointSize() is -1 for a font sized in pixels, hence the fallback to 8.
      canvas.SetFontSize(f.pointSize() > 0 ? f.pointSize() : 8);
      const QRect r = option.rect;
      // QRect::right() is the last pixel inside, while the callback gets edges one past it: a cell
      // at left 10 and 64 wide has right() 73 and passes 74.
      grid_->OnDrawCell(canvas, col, row, {r.left(), r.top(), r.right() + 1, r.bottom() + 1}, state);
      painter->restore();
    }
  }

  // The base call must come first, since NotifyCommit reads the text back from the cell.
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    QStyledItemDelegate::setModelData(editor, model, index);
    grid_->NotifyCommit(index.column(), index.row());
  }

 protected:
  // Qt filters the editor's events through its delegate. Returning true here keeps a consumed key
  // from the editor; releases go on to it, as HandleKey returns false for them.
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
      if (grid_->HandleKey(static_cast<QKeyEvent*>(event), event->type() == QEvent::KeyPress)) return true;
    }
    return QStyledItemDelegate::eventFilter(object, event);
  }

 private:
  StringGrid* grid_;
};

}  // namespace

StringGrid::StringGrid(QWidget* parent) : QTableWidget(parent) {
  horizontalHeader()->hide();
  verticalHeader()->hide();
  // The hidden headers still hold the column and row sizes, so their minimum is lowered to let a
  // column or row be as small as one pixel.
  horizontalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setMinimumSectionSize(1);
  SetDefaultColWidth(kDefaultColWidth);
  SetDefaultRowHeight(kDefaultRowHeight);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
  setItemDelegate(new GridCellDelegate(this));
  setColumnCount(5);
  setRowCount(5);
  // The counts are set before the headings so that there is a cell to move to: this call makes
  // column 1, row 0 current, and the next one moves it down to row 1.
  SetFixedCols(1);
  SetFixedRows(1);
  // This signal reports focus moves in the whole application, so FocusChanged has to pick out
  // those that leave the grid.
  connect(qApp, &QApplication::focusChanged, this, &StringGrid::FocusChanged);
}

// The focus leaves the grid while it is being freed: its handler must not run then.
StringGrid::~StringGrid() { disconnect(qApp, nullptr, this, nullptr); }

// A negative count is taken as 0. Removing columns can leave the current cell in a heading or
// nowhere, so it is put right afterwards.
void StringGrid::SetColCount(int count) {
  setColumnCount(std::max(0, count));
  ClampCurrent();
}

void StringGrid::SetRowCount(int count) {
  setRowCount(std::max(0, count));
  ClampCurrent();
}

// The count is not limited to the columns there are; if it reaches them, every cell is fixed and
// the current cell is left alone. The model knows nothing of headings, so the repaint has to be
// asked for.
void StringGrid::SetFixedCols(int count) {
  fixedCols_ = std::max(0, count);
  ClampCurrent();
  viewport()->update();
}

void StringGrid::SetFixedRows(int count) {
  fixedRows_ = std::max(0, count);
  ClampCurrent();
  viewport()->update();
}

// A cell that was never written has no item and reads as empty.
std::string StringGrid::Cell(int col, int row) const {
  if (col < 0 || row < 0 || col >= columnCount() || row >= rowCount()) return {};
  const QTableWidgetItem* it = item(row, col);
  return it ? FromQString(it->text()) : std::string();
}

// Items are made on the first write, and setItem hands them to the table, which frees them.
void StringGrid::SetCell(int col, int row, const std::string& text) {
  if (col < 0 || row < 0 || col >= columnCount() || row >= rowCount()) return;
  QTableWidgetItem* it = item(row, col);
  if (!it) {
    it = new QTableWidgetItem;
    setItem(row, col, it);
  }
  it->setText(ToQString(text));
}

void StringGrid::ClearCells() {
  for (int r = 0; r < rowCount(); ++r)
    for (int c = 0; c < columnCount(); ++c)
      if (QTableWidgetItem* it = item(r, c)) it->setText(QString());
}

void StringGrid::DeleteCurrentRow(int firstCol, int lastCol) {
  const int row = Row();
  // With fewer than two rows below the headings the row stays and only its cells are emptied, so
  // the grid keeps a row to type in.
  if (rowCount() - fixedRows_ < 2) {
    for (int c = firstCol; c <= lastCol; ++c) SetCell(c, row, "");
    return;
  }
  // Going downwards reads each row before it is overwritten. With 5 rows and row 2 current, row 3
  // is copied to 2 and row 4 to 3, then row 4 is dropped; if row 4 is current, nothing is copied.
  // Columns outside the range keep their texts in place.
  for (int r = row; r + 1 < rowCount(); ++r)
    for (int c = firstCol; c <= lastCol; ++c) SetCell(c, r, Cell(c, r + 1));
  SetRowCount(rowCount() - 1);
}

void StringGrid::MoveCurrentRow(int step, int firstCol, int lastCol) {
  const int row = Row(), other = row + step;
  if (other < fixedRows_ || other >= rowCount()) return;
  for (int c = firstCol; c <= lastCol; ++c) {
    const std::string t = Cell(c, row);
    SetCell(c, row, Cell(c, other));
    SetCell(c, other, t);
  }
  // The current cell follows the moved texts in the same column; OnClick does not run, as it is
  // kept for the user's own moves.
  SetCurrentCell(Col(), other);
}

void StringGrid::SetDefaultColWidth(int width) { horizontalHeader()->setDefaultSectionSize(width); }
void StringGrid::SetDefaultRowHeight(int height) { verticalHeader()->setDefaultSectionSize(height); }

// Without a current cell this is the first column after the headings, which may lie outside the
// grid when all columns are fixed; Cell and SetCell tolerate that.
int StringGrid::Col() const { return currentIndex().isValid() ? currentIndex().column() : fixedCols_; }
int StringGrid::Row() const { return currentIndex().isValid() ? currentIndex().row() : fixedRows_; }

// A target in the headings or outside the grid is ignored, not moved to the nearest cell.
void StringGrid::SetCurrentCell(int col, int row) {
  if (col < fixedCols_ || row < fixedRows_ || col >= columnCount() || row >= rowCount()) return;
  setCurrentCell(row, col);
}

// The right and bottom edges are one past the last pixel. A null rectangle, whose right() is -1,
// comes out as 0, 0, 0, 0.
CanvasRect StringGrid::CellRect(int col, int row) const {
  const QRect r = visualRect(model()->index(row, col));
  return {r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}

// Does nothing when the headings fill the grid, for then no cell may be current. Otherwise a
// missing current cell becomes the first one after the headings, and one inside them moves right
// or down just far enough.
void StringGrid::ClampCurrent() {
  if (columnCount() <= fixedCols_ || rowCount() <= fixedRows_) return;
  const QModelIndex cur = currentIndex();
  int col = cur.isValid() ? cur.column() : fixedCols_;
  int row = cur.isValid() ? cur.row() : fixedRows_;
  const int c = std::max(col, fixedCols_), r = std::max(row, fixedRows_);
  if (!cur.isValid() || c != col || r != row) setCurrentCell(r, c);
}

// Editing triggers and closeEditor both come through here, so this is the one place that locks
// cells. CanEdit is asked only about cells outside the headings in an editable grid.
bool StringGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  if (index.isValid() && (IsFixed(index.column(), index.row()) || !editable_)) return false;
  if (index.isValid() && CanEdit && !CanEdit(index.column(), index.row())) return false;
  return QTableWidget::edit(index, trigger, event);
}

// Ctrl+A is the grid's own key, as in its cell editor: it selects the cells (with one cell
// selected at a time, nothing), and never reaches a shortcut of the window or its menu, which
// a view leaves it to otherwise.
bool StringGrid::event(QEvent* e) {
  // Accepting a ShortcutOverride makes Qt deliver the key as an ordinary press instead of running
  // a shortcut.
  if (e->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(e)->matches(QKeySequence::SelectAll)) {
    e->accept();
    return true;
  }
  return QTableWidget::event(e);
}

// Tab and Backtab out of a cell editor open the next cell's editor. Qt does that through its
// public edit(), which prints a warning when the cell takes no editor (a fixed or locked cell,
// or a cell whose text was just refused); the move and the edit are made here through the
// grid's own rules, which refuse silently.
void StringGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  if (hint != QAbstractItemDelegate::EditNextItem && hint != QAbstractItemDelegate::EditPreviousItem) {
    QTableWidget::closeEditor(editor, hint);
    return;
  }
  // The old editor is closed without a hint, so that Qt does not make the move itself, and before
  // the next one is opened.
  QTableWidget::closeEditor(editor, QAbstractItemDelegate::NoHint);
  const QModelIndex next =
      moveCursor(hint == QAbstractItemDelegate::EditNextItem ? MoveNext : MovePrevious, Qt::NoModifier);
  if (!next.isValid()) return;
  setCurrentIndex(next);
  // With the CurrentChanged trigger set, setCurrentIndex has already asked for an editor, so a
  // second request is left out.
  if ((next.flags() & Qt::ItemIsEditable) && !(editTriggers() & CurrentChanged)) edit(next, EditKeyPressed, nullptr);
}

// Lets Qt work out the move, then pushes the result out of the headings. With 5 columns and 1
// fixed, Tab from column 4 of row 2 leads Qt to column 0 of row 3, which becomes column 1. If all
// cells are fixed, the current index stays.
QModelIndex StringGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  QModelIndex next = QTableWidget::moveCursor(action, modifiers);
  if (!next.isValid()) return next;
  const int col = std::max(next.column(), fixedCols_), row = std::max(next.row(), fixedRows_);
  if (col >= columnCount() || row >= rowCount()) return currentIndex();
  return model()->index(row, col);
}

// True means the key is used up and must go no further. OnKeyPress runs only if OnKeyDown let the
// key through and the key has text; a release is reported but not consumed.
bool StringGrid::HandleKey(QKeyEvent* e, bool press) {
  // The key that opens the editor is passed on to it; it was handled on its way in.
  if (forwarding_) return false;
  const KeyEvent k = ToKeyEvent(*e);
  if (!press) {
    if (OnKeyUp) OnKeyUp(k);
    return false;
  }
  if (OnKeyDown && OnKeyDown(k)) return true;
  if (!k.text.empty() && OnKeyPress && OnKeyPress(k)) return true;
  return false;
}

// Columns only grow here. With a focus margin of 2 the allowance is 2 * (2 + 1) = 6, so a text of
// 80 pixels widens a 64 pixel column to 86 and leaves one of 100 as it is.
void StringGrid::FitColumnsToTexts(bool fixedCellsOnly) {
  const int margin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
  for (int c = 0; c < ColCount(); ++c) {
    int needed = 0;
    for (int r = 0; r < RowCount(); ++r) {
      if ((fixedCellsOnly && !IsFixed(c, r)) || Cell(c, r).empty()) continue;
      needed = std::max(needed, TextWidth(font(), ToQString(Cell(c, r))) + margin);
    }
    // The delegate's own measure of the cells, with the room it keeps around a text.
    if (!fixedCellsOnly) needed = std::max(needed, sizeHintForColumn(c));
    if (needed > ColWidth(c)) SetColWidth(c, needed);
  }
}

// The scroll bar's width is taken off even while it is hidden, so the result does not change when
// the bar appears.
int StringGrid::ColumnRoom() const { return width() - 2 * frameWidth() - verticalScrollBar()->sizeHint().width(); }

int StringGrid::FixedTextWidth(int col) const {
  const int margin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
  int needed = 0;
  for (int r = 0; r < RowCount(); ++r)
    if (IsFixed(col, r) && !Cell(col, r).empty())
      needed = std::max(needed, TextWidth(font(), ToQString(Cell(col, r))) + margin);
  return needed;
}

// Columns give up width from left to right until the excess is gone. With room 300, widths 100,
// 150, 120, stretch 1 and heading texts of 60 and 50 at the sides: column 0 drops to 60 (excess
// now 30), column 2 to 90, and the stretch column gets 300 - 150 = 150. If the heading texts alone
// exceed the room, the columns stay wider than it.
void StringGrid::FitColumnsToWidth(int stretch) {
  if (stretch < 0 || stretch >= ColCount()) return;
  const int room = ColumnRoom();
  int total = 0;
  for (int c = 0; c < ColCount(); ++c)
    if (!isColumnHidden(c)) total += ColWidth(c);
  if (total <= room) return;
  int others = 0;
  for (int c = 0; c < ColCount(); ++c) {
    if (c == stretch || isColumnHidden(c)) continue;
    const int excess = total - room;
    const int narrowed = std::max(FixedTextWidth(c), ColWidth(c) - std::max(excess, 0));
    // A column already narrower than its heading text is not widened here.
    if (narrowed < ColWidth(c)) {
      total -= ColWidth(c) - narrowed;
      SetColWidth(c, narrowed);
    }
    others += ColWidth(c);
  }
  SetColWidth(stretch, std::max(FixedTextWidth(stretch), room - others));
}

void StringGrid::NotifyCommit(int col, int row) {
  if (OnCommit) OnCommit(col, row, Cell(col, row));
}

void StringGrid::keyPressEvent(QKeyEvent* e) {
  // While editing, keys reach the grid only when the editor let them through; the handlers
  // already saw them there.
  if (state() == EditingState) {
    e->ignore();
    return;
  }
  // A consumed key never reaches the table, so it neither moves the current cell nor opens an
  // editor.
  if (HandleKey(e, true)) {
    e->accept();
    return;
  }
  const QModelIndex before = currentIndex();
  // The table may open an editor and send it this same key, which the delegate would then report a
  // second time; the flag covers just this call.
  forwarding_ = true;
  QTableWidget::keyPressEvent(e);
  forwarding_ = false;
  // Keys count as a click only when they changed the current cell.
  if (OnClick && currentIndex() != before && currentIndex().isValid()) OnClick();
}

void StringGrid::keyReleaseEvent(QKeyEvent* e) {
  if (state() == EditingState) {
    e->ignore();
    return;
  }
  HandleKey(e, false);
  QTableWidget::keyReleaseEvent(e);
}

void StringGrid::mousePressEvent(QMouseEvent* e) {
  const QModelIndex index = indexAt(e->position().toPoint());
  const bool onCell = index.isValid() && !IsFixed(index.column(), index.row());
  // A press on a fixed cell does not move the current cell.
  if (onCell) QTableWidget::mousePressEvent(e);
  // Runs after the table handled the press, so the handler sees the new current cell. A press on a
  // heading reports its column and row here but gives no OnClick.
  if (OnMouseDown) {
    const int col = index.isValid() ? index.column() : -1, row = index.isValid() ? index.row() : -1;
    OnMouseDown(col, row, ToMouseEvent(*e));
  }
  // Unlike with keys, pressing the cell that is already current counts too.
  if (onCell && OnClick) OnClick();
}

void StringGrid::mouseDoubleClickEvent(QMouseEvent* e) {
  // The cell is looked up first, because the base call may open an editor or scroll.
  const QModelIndex index = indexAt(e->position().toPoint());
  QTableWidget::mouseDoubleClickEvent(e);
  if (index.isValid() && !IsFixed(index.column(), index.row()) && OnDblClick) OnDblClick();
}

void StringGrid::CommitEditor() {
  if (state() != EditingState) return;
  // The open editor lives on the viewport: the focused one, else the visible one.
  QWidget* editor = nullptr;
  // The focus may sit on a child inside the editor, so the search climbs until it meets a direct
  // child of the viewport.
  for (QWidget* w = QApplication::focusWidget(); w && !editor; w = w->parentWidget())
    if (w->parentWidget() == viewport()) editor = w;
  for (QWidget* w : viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
    if (!editor && w->isVisible()) editor = w;
  if (!editor) return;
  // Storing goes through the delegate's setModelData and so runs OnCommit; it has to happen before
  // the editor is closed. NoHint then keeps the current cell where it is.
  commitData(editor);
  closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void StringGrid::FocusChanged(QWidget* old, QWidget* now) {
  if (OnExit && FocusLeavesFor(this, old, now)) OnExit();
}

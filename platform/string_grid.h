#pragma once
// A grid of text cells addressed column first, Cell(col, row), with fixed rows and columns at
// the top and left that look like grey headings and cannot be edited or made current.
// Editing happens in place: typing, F2 or a double click opens the editor, Enter or leaving
// the cell commits, Esc cancels. Handlers are plain callbacks.
#include <QTableWidget>
#include <functional>
#include <string>

#include "platform/canvas.h"
#include "platform/keys.h"

// State bits passed to the cell drawing callback.
enum GridCellStateBits : int { kCellSelected = 1, kCellFocused = 2, kCellFixed = 4 };

class StringGrid : public QTableWidget {
  Q_OBJECT
 public:
  static constexpr int kDefaultColWidth = 64;
  static constexpr int kDefaultRowHeight = 24;

  explicit StringGrid(QWidget* parent = nullptr);
  ~StringGrid() override;

  int ColCount() const { return columnCount(); }
  void SetColCount(int count);
  int RowCount() const { return rowCount(); }
  void SetRowCount(int count);
  int FixedCols() const { return fixedCols_; }
  void SetFixedCols(int count);
  int FixedRows() const { return fixedRows_; }
  void SetFixedRows(int count);

  // Text of a cell; cells outside the grid read as empty and ignore writes.
  std::string Cell(int col, int row) const;
  void SetCell(int col, int row, const std::string& text);
  // Empties every cell, keeping the counts.
  void ClearCells();
  // Row operations of table windows on the cells of columns first..last (a fixed number
  // column keeps 1, 2, ...). Deleting the current row moves the rows below it up by one and
  // drops the last row; the only row left is emptied instead. Moving swaps the current row
  // with the one `step` rows away (nothing at either end) and follows it.
  void DeleteCurrentRow(int firstCol, int lastCol);
  void MoveCurrentRow(int step, int firstCol, int lastCol);

  int ColWidth(int col) const { return columnWidth(col); }
  void SetColWidth(int col, int width) { setColumnWidth(col, width); }
  void SetDefaultColWidth(int width);
  // Widens every column that holds a text wider than itself: in its fixed cells (headers)
  // only, or in any cell.
  void FitColumnsToTexts(bool fixedCellsOnly = true);
  // The width the columns have without scrolling sideways, room kept for a vertical scroll bar.
  int ColumnRoom() const;
  // Where the columns are wider than that room, narrows them into it: the columns other than
  // `stretch` down to the texts of their fixed cells, and `stretch` takes what they leave,
  // never less than its own fixed cells' texts. A grid of a few columns then never hides its
  // first column when a cell at its right becomes current.
  void FitColumnsToWidth(int stretch);
  // Pixels the widest text of the fixed cells of a column needs.
  int FixedTextWidth(int col) const;
  void SetDefaultRowHeight(int height);

  // The current cell; it never lies in the fixed rows or columns.
  int Col() const;
  int Row() const;
  void SetCurrentCell(int col, int row);

  void SetEditable(bool on) { editable_ = on; }
  // Cells that take no typing although the grid is editable (false keeps the editor shut).
  std::function<bool(int col, int row)> CanEdit;
  // Whether a cell editor is open.
  bool IsEditing() const { return state() == EditingState; }
  // Stores the text of an open cell editor in its cell (running OnCommit) and closes the
  // editor; nothing when none is open. Handlers that read the cells call it first, so that
  // what the user is typing counts.
  void CommitEditor();

  // The rectangle of a cell in viewport pixels.
  CanvasRect CellRect(int col, int row) const;

  // The text of a cell edited in place, after it was stored in the cell.
  std::function<void(int col, int row, const std::string& text)> OnCommit;
  // Keys pressed in the grid or in its editor. Returning true consumes the key.
  std::function<bool(const KeyEvent&)> OnKeyDown;
  // Characters typed in the grid or its editor (called after OnKeyDown when the key types text).
  std::function<bool(const KeyEvent&)> OnKeyPress;
  std::function<void(const KeyEvent&)> OnKeyUp;
  // A mouse press on a cell (col and row are -1 off the cells), after the current cell moved.
  std::function<void(int col, int row, const MouseEvent&)> OnMouseDown;
  // The user made a cell current by mouse or keys.
  std::function<void()> OnClick;
  // A double click on a cell that is not fixed (an editable grid opens the editor as well).
  std::function<void()> OnDblClick;
  // The keyboard focus left the grid and its editor for another control of the window (see
  // FocusLeavesFor in platform/input_controls.h).
  std::function<void()> OnExit;
  // Owner drawing: called after the default drawing of each cell with a canvas on the grid
  // (brush set to the cell's background), the cell's rectangle and its state bits.
  std::function<void(Canvas& canvas, int col, int row, const CanvasRect& rect, int state)> OnDrawCell;

  using QAbstractItemView::edit;

  bool IsFixed(int col, int row) const { return col < fixedCols_ || row < fixedRows_; }

  // Used by the cell delegate.
  bool HandleKey(QKeyEvent* e, bool press);
  void NotifyCommit(int col, int row);

 protected:
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
  bool event(QEvent* e) override;
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;

 private:
  void FocusChanged(QWidget* old, QWidget* now);
  void ClampCurrent();

  int fixedCols_ = 0;
  int fixedRows_ = 0;
  bool editable_ = true;
  bool forwarding_ = false;
};

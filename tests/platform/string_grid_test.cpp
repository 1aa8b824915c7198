// String grid: cells column first, fixed cells, in-place editing and its events.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "platform/string_grid.h"

namespace {

// A window with a grid and a button to take the focus away from it.
class GridTest : public ::testing::Test {
 protected:
  // Leaves four columns and three rows, of which column 0 and row 0 are fixed, so the editable
  // cells are columns 1 to 3 of rows 1 and 2. The window has to be shown and active before the
  // grid takes the focus, since the tests send keys to the grid and watch the focus leave it.
  void SetUp() override {
    window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window.get());
    grid = new StringGrid(window.get());
    other = new QPushButton("other", window.get());
    layout->addWidget(grid);
    layout->addWidget(other);
    grid->SetColCount(4);
    grid->SetRowCount(3);
    window->resize(400, 300);
    window->show();
    window->activateWindow();
    grid->setFocus();
    QApplication::processEvents();
  }
  // Looks the editor up afresh among the grid's descendants; null means that no cell is being
  // edited.
  QLineEdit* Editor() const { return grid->findChild<QLineEdit*>(); }
  std::unique_ptr<QWidget> window;
  // Both widgets are children of the window, which deletes them; these pointers own nothing.
  StringGrid* grid = nullptr;
  QPushButton* other = nullptr;
};

}  // namespace

TEST_F(GridTest, CellsAreAddressedColumnFirst) {
  grid->SetCell(3, 1, "x");
  EXPECT_EQ(grid->Cell(3, 1), "x");
  // Qt's own item() takes the row first, so column 3 of row 1 is item(1, 3).
  EXPECT_EQ(grid->item(1, 3)->text().toStdString(), "x");
  EXPECT_EQ(grid->Cell(1, 3), "");  // row 3 does not exist
  grid->SetCell(9, 9, "lost");      // outside the grid: ignored
  grid->SetCell(-1, 0, "lost");
  EXPECT_EQ(grid->Cell(9, 9), "");
  grid->SetCell(0, 0, "Ф, мм");
  EXPECT_EQ(grid->Cell(0, 0), "Ф, мм");
  // Adding rows must keep the texts already there, while ClearCells below empties the texts but
  // keeps the five rows.
  grid->SetRowCount(5);
  EXPECT_EQ(grid->RowCount(), 5);
  EXPECT_EQ(grid->Cell(3, 1), "x");
  grid->SetColWidth(2, 90);
  EXPECT_EQ(grid->ColWidth(2), 90);
  grid->ClearCells();
  EXPECT_EQ(grid->Cell(3, 1), "");
  EXPECT_EQ(grid->RowCount(), 5);
}

TEST_F(GridTest, CurrentCellNeverLiesInTheFixedCells) {
  EXPECT_EQ(grid->FixedCols(), 1);
  EXPECT_EQ(grid->FixedRows(), 1);
  grid->SetCurrentCell(2, 2);
  EXPECT_EQ(grid->Col(), 2);
  EXPECT_EQ(grid->Row(), 2);
  grid->SetCurrentCell(0, 1);  // fixed column: refused
  EXPECT_EQ(grid->Col(), 2);
  grid->SetCurrentCell(1, 1);
  // From (1, 1) both arrows point at fixed cells, column 0 and row 0, so the current cell has to
  // stay.
  QTest::keyClick(grid, Qt::Key_Left);
  QTest::keyClick(grid, Qt::Key_Up);
  EXPECT_EQ(grid->Col(), 1);
  EXPECT_EQ(grid->Row(), 1);
  // Column 1, the current one, becomes fixed, which pushes the current cell on to column 2.
  grid->SetFixedCols(2);
  EXPECT_EQ(grid->Col(), 2);
}

TEST_F(GridTest, FixedCellsAreNotEditable) {
  grid->SetCell(0, 0, "N");
  const QModelIndex fixed = grid->model()->index(0, 0);
  // SetCurrentCell refuses fixed cells, so Qt's own call is used to aim at one before the double
  // click.
  grid->setCurrentIndex(fixed);
  QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(fixed).center());
  EXPECT_EQ(Editor(), nullptr);
  grid->SetEditable(false);
  // An ordinary cell, so only SetEditable(false) can keep the key from opening an editor.
  grid->SetCurrentCell(1, 1);
  QTest::keyClick(grid, Qt::Key_5);
  EXPECT_EQ(Editor(), nullptr);
  EXPECT_EQ(grid->Cell(1, 1), "");
}

TEST_F(GridTest, TypedCellIsCommittedWithEnter) {
  std::vector<std::string> commits;
  grid->OnCommit = [&](int col, int row, const std::string& text) {
    commits.push_back(std::to_string(col) + "," + std::to_string(row) + "=" + text);
  };
  grid->SetCell(2, 1, "old");
  grid->SetCurrentCell(2, 1);
  QTest::keyClick(grid, Qt::Key_1, Qt::NoModifier);  // typing opens the editor with this key
  QLineEdit* editor = Editor();
  ASSERT_NE(editor, nullptr);
  // The opening key replaced "old" with "1", so these keys complete "12.5".
  QTest::keyClicks(editor, "2.5");
  EXPECT_TRUE(commits.empty());  // nothing is committed while typing
  QTest::keyClick(editor, Qt::Key_Return);
  // Lets a commit that was queued by the Return key run before the cell is read.
  QApplication::processEvents();
  EXPECT_EQ(grid->Cell(2, 1), "12.5");
  // Comparing the whole list also proves that one edit commits once.
  EXPECT_EQ(commits, std::vector<std::string>{"2,1=12.5"});
}

TEST_F(GridTest, EscapeCancelsTheEdit) {
  int commits = 0;
  grid->OnCommit = [&](int, int, const std::string&) { ++commits; };
  grid->SetCell(1, 1, "7");
  grid->SetCurrentCell(1, 1);
  // F2 opens the editor without typing a character into it.
  QTest::keyClick(grid, Qt::Key_F2);
  QLineEdit* editor = Editor();
  ASSERT_NE(editor, nullptr);
  QTest::keyClicks(editor, "99");
  QTest::keyClick(editor, Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_EQ(grid->Cell(1, 1), "7");
  EXPECT_EQ(commits, 0);
}

TEST_F(GridTest, LeavingTheGridCommitsAndRunsExit) {
  std::vector<std::string> events;
  grid->OnCommit = [&](int, int, const std::string& text) { events.push_back("commit " + text); };
  grid->OnExit = [&] { events.push_back("exit"); };
  grid->SetCurrentCell(3, 2);
  QTest::keyClick(grid, Qt::Key_4);
  ASSERT_NE(Editor(), nullptr);
  // Focus moving from the grid into its own editor is not an exit.
  EXPECT_TRUE(events.empty());
  other->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(grid->Cell(3, 2), "4");
  ASSERT_FALSE(events.empty());
  // The commit has to precede the exit, so that an exit handler already finds the typed text in
  // the cell.
  EXPECT_EQ(events.front(), "commit 4");
  EXPECT_EQ(events.back(), "exit");
}

TEST_F(GridTest, KeyHandlerSeesKeysOfGridAndEditorAndMayConsumeThem) {
  std::vector<int> keys;
  std::string typed;
  grid->OnKeyDown = [&](const KeyEvent& k) {
    keys.push_back(k.key);
    return k.key == kKeySpace;  // the space key is swallowed
  };
  grid->OnKeyPress = [&](const KeyEvent& k) {
    typed += k.text;
    return false;
  };
  grid->SetCurrentCell(1, 1);
  QTest::keyClick(grid, Qt::Key_Space);
  EXPECT_EQ(Editor(), nullptr);  // consumed before it could open the editor
  QTest::keyClick(grid, Qt::Key_A);
  QLineEdit* editor = Editor();
  ASSERT_NE(editor, nullptr);
  QTest::keyClick(editor, Qt::Key_B);
  QTest::keyClick(editor, Qt::Key_Space);  // swallowed inside the editor too
  QTest::keyClick(editor, Qt::Key_Return);
  QApplication::processEvents();
  // Each key is reported once, including the A that opens the editor, whether the grid or its
  // editor receives it. The swallowed spaces are listed because the handler records a key before
  // it returns true.
  EXPECT_EQ(keys, (std::vector<int>{kKeySpace, 'A', 'B', kKeySpace, kKeyReturn}));
  // A key consumed by OnKeyDown never reaches OnKeyPress, so neither space appears here.
  EXPECT_EQ(typed, "ab\r");  // Enter types a carriage return, as the program's handlers expect
  EXPECT_EQ(grid->Cell(1, 1), "ab");
}

TEST_F(GridTest, MouseDownReportsTheCellAndMovesTheCurrentCell) {
  int clicks = 0;
  std::vector<std::pair<int, int>> downs;
  grid->OnClick = [&] { ++clicks; };
  grid->OnMouseDown = [&](int col, int row, const MouseEvent&) { downs.emplace_back(col, row); };
  const CanvasRect r = grid->CellRect(2, 2);
  // The cell rectangle is in viewport coordinates, and the three pixels keep the click off the
  // cell's border.
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(r.left + 3, r.top + 3));
  // Pressing a fixed cell still reports it to OnMouseDown, but runs no OnClick and leaves the
  // current cell at (2, 2).
  const CanvasRect f = grid->CellRect(0, 1);
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(f.left + 3, f.top + 3));
  ASSERT_EQ(downs.size(), 2u);
  EXPECT_EQ(downs[0], std::make_pair(2, 2));
  EXPECT_EQ(downs[1], std::make_pair(0, 1));
  EXPECT_EQ(clicks, 1);  // the fixed cell is not selectable
  EXPECT_EQ(grid->Col(), 2);
  EXPECT_EQ(grid->Row(), 2);
}

TEST_F(GridTest, OwnerDrawingGetsEveryCellWithItsRectangle) {
  std::vector<std::pair<int, int>> drawn;
  bool fixedSeen = false, rectsMatch = true;
  grid->OnDrawCell = [&](Canvas& canvas, int col, int row, const CanvasRect& rect, int state) {
    drawn.emplace_back(col, row);
    // The state is a set of bits, so the fixed flag is tested with a mask.
    if ((state & kCellFixed) != 0) fixedSeen = true;
    rectsMatch = rectsMatch && rect == grid->CellRect(col, row);
    canvas.SetBrushColor(kColorRed);
    canvas.FillRect(rect);
  };
  // Grabbing paints the grid at once, so the handler has run for the cells when this returns.
  const QImage shot = grid->grab().toImage();
  // Four columns by three rows, fixed cells included, with one call for each cell.
  EXPECT_EQ(drawn.size(), 12u);
  EXPECT_TRUE(fixedSeen);
  EXPECT_TRUE(rectsMatch);
  const CanvasRect r = grid->CellRect(2, 1);
  // The rectangle is relative to the viewport but the picture shows the whole grid, so the point
  // is shifted by the viewport's offset.
  const QPoint inside = grid->viewport()->mapTo(grid, QPoint(r.left + 5, r.top + 5));
  // The mask drops the alpha byte and leaves red, green and blue to compare.
  EXPECT_EQ(shot.pixel(inside) & 0xFFFFFFu, 0xFF0000u);
}

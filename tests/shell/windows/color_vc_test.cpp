// The colour palette window: a missing file gives the default rows (and the file), deleting
// a row moves the rows below up, a last line without its line end still counts, a colour
// chosen by a double click lands in its cell, a save with a bad cell stores nothing, a file a
// text editor saved reads as the program's own, and the number on every cell reads against the
// cell's colour.
#include <QImage>

#include "model/color_table.h"
#include "model/text_utils.h"
#include "platform/speed_button.h"
#include "platform/string_grid.h"
#include "platform/text_fit.h"
#include "settings_test_support.h"
#include "shell/windows/color_vc.h"
#include "texts/lang_text.h"
#include "texts/program_text.h"

namespace fs = std::filesystem;

namespace {

class PaletteWindowTest : public SettingsWindowTest {
 protected:
  TColorVC* Open() { return OpenFromMenu<TColorVC>("Color_conf", ChildWindowId::ColorVC); }
  fs::path File() { return Main().Document().PathOf("ColorVC.ini"); }

  // A palette file of rows (contour colour, position colour), CR LF, the last line end
  // left out when asked.
  void WritePalette(const std::vector<std::pair<int, int>>& rows, bool finalLineEnd = true) {
    std::string text;
    for (const auto& [a, b] : rows) text += std::to_string(a) + "\r\n" + std::to_string(b) + "\r\n";
    if (!finalLineEnd) text.resize(text.size() - 2);
    WriteFile(File(), text);
  }

  // The rows of the grid as (contour, position) texts, with their numbers.
  static std::vector<std::string> GridRows(TColorVC* w) {
    std::vector<std::string> rows;
    for (int r = 1; r < w->DG_ARG_T->RowCount(); ++r)
      rows.push_back(w->DG_ARG_T->Cell(0, r) + ":" + w->DG_ARG_T->Cell(1, r) + "/" + w->DG_ARG_T->Cell(2, r));
    return rows;
  }
};

}  // namespace

TEST_F(PaletteWindowTest, MissingFileGivesTheSeventeenDefaultRowsWritten) {
  Main();
  fs::remove(File());
  ModelDocument& doc = Main().Document();
  doc.ColorTableRows = 3;
  TColorVC* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->DG_ARG_T->RowCount(), 18);
  EXPECT_EQ(w->DG_ARG_T->Cell(1, 3), "16711680");  // blue
  EXPECT_EQ(w->DG_ARG_T->Cell(0, 17), "17");
  EXPECT_EQ(doc.ColorTableRows, 17);
  ColorTableData table{};
  EXPECT_EQ(ReadColorTableFile(doc.Series(), "ColorVC.ini", kColorTableCapacity, table, 0).rows, 17);
  EXPECT_EQ(table, DefaultColorTableData());
  EXPECT_EQ(Main().StatusText(2), "000");
}

TEST_F(PaletteWindowTest, DeletingRowThreeOfFiveMovesTheRowsBelowUp) {
  Main();
  WritePalette({{1, 11}, {2, 22}, {3, 33}, {4, 44}, {5, 55}});
  TColorVC* w = Open();
  ASSERT_NE(w, nullptr);
  ClickCell(w->DG_ARG_T, 1, 3);
  Click(w->SpeedButton2);
  EXPECT_EQ(GridRows(w), (std::vector<std::string>{"1:1/11", "2:2/22", "3:4/44", "4:5/55"}));
  // Moving the first row up does nothing; a new row is black and numbered next.
  ClickCell(w->DG_ARG_T, 2, 1);
  Click(w->SpeedButton3);
  Click(w->SpeedButton1);
  EXPECT_EQ(GridRows(w), (std::vector<std::string>{"1:1/11", "2:2/22", "3:4/44", "4:5/55", "5:0/0"}));
  Click(w->Save_arg);
  ModelDocument& doc = Main().Document();
  EXPECT_EQ(doc.ColorTableRows, 5);
  EXPECT_EQ(doc.ColorTable[2][0], 4);
  EXPECT_EQ(doc.ColorTable[3][1], 55);
  EXPECT_EQ(ReadFile(File()), "1\r\n11\r\n2\r\n22\r\n4\r\n44\r\n5\r\n55\r\n0\r\n0\r\n");
  EXPECT_EQ(State().ColorVCOpen, 1) << "saving keeps the window open";
}

// Twenty rows whose last line has no line end are twenty rows, and a save keeps them all.
TEST_F(PaletteWindowTest, LastLineWithoutLineEndStillCounts) {
  Main();
  std::vector<std::pair<int, int>> rows;
  for (int i = 1; i <= 20; ++i) rows.emplace_back(i, 1000 + i);
  WritePalette(rows, false);
  TColorVC* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->DG_ARG_T->RowCount(), 21);
  EXPECT_EQ(w->DG_ARG_T->Cell(2, 20), "1020");
  Click(w->Save_arg);
  ColorTableData table{};
  EXPECT_EQ(ReadColorTableFile(Main().Document().Series(), "ColorVC.ini", kColorTableCapacity, table, 0).rows, 20);
  EXPECT_EQ(table[19][1], 1020);
}

// The window reads the file as the model's colour table does: a file a text editor saved (LF
// line ends, a UTF-8 byte-order mark) gives its rows, a line that is not a whole number ends
// them with one message naming the line, and a model held in memory (opened read-only) shows
// the palette of its memory.
TEST_F(PaletteWindowTest, FilesSavedByATextEditorGiveTheirRows) {
  Main();
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> rows;
    int messages;
  } cases[] = {
      {"byte-order mark, CR LF",
       "\xEF\xBB\xBF"
       "1\r\n11\r\n2\r\n22\r\n",
       {"1:1/11", "2:2/22"},
       0},
      {"LF, no end on the last line", "3\n33\n4\n44", {"1:3/33", "2:4/44"}, 0},
      {"byte-order mark, LF, a half row",
       "\xEF\xBB\xBF"
       "5\n55\n6\n66\n7\n",
       {"1:5/55", "2:6/66"},
       0},
      {"a line not a number", "1\r\n11\r\n2\r\n22\r\nblue\r\n3\r\n", {"1:1/11", "2:2/22"}, 1},
  };
  for (const Case& c : cases) {
    WriteFile(File(), c.bytes);
    DialogScript::Reset();
    if (c.messages) DialogScript::Push(DialogAnswer::Ok());
    TColorVC* w = Open();
    ASSERT_NE(w, nullptr) << c.what;
    EXPECT_EQ(GridRows(w), c.rows) << c.what;
    EXPECT_EQ(Asked(DialogKind::Error), c.messages) << c.what;
    if (c.messages) {
      const std::string text = DialogScript::Asked().back().text;
      EXPECT_EQ(text.rfind(LangText(State().LangEnglish, ProgramMessage::FileLineError, {"ColorVC.ini", "5", ""}), 0),
                0u)
          << text;
    }
    Click(w->Esc_arg);
    Settle();
  }

  ModelDocument& doc = Main().Document();
  doc.Series().HoldInMemory(doc.Folder());
  ASSERT_TRUE(doc.Series().PutMemoryFile("ColorVC.ini",
                                         "\xEF\xBB\xBF"
                                         "8\n88\n9\n99\n"));
  TColorVC* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(GridRows(w), (std::vector<std::string>{"1:8/88", "2:9/99"}));
}

TEST_F(PaletteWindowTest, DoubleClickChoosesTheColorOfTheCell) {
  Main();
  WritePalette({{1, 11}, {2, 22}});
  TColorVC* w = Open();
  ASSERT_NE(w, nullptr);
  DialogScript::Push(DialogAnswer::PickedColor(MakeColor(0, 0, 255)));
  const CanvasRect r = w->DG_ARG_T->CellRect(2, 2);
  QTest::mouseDClick(w->DG_ARG_T->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(r.left + 4, r.top + 4));
  Settle();
  ASSERT_EQ(Asked(DialogKind::Color), 1);
  EXPECT_EQ(w->DG_ARG_T->Cell(2, 2), "16711680");
}

// A colour cell that is not a whole number stops the save before anything is stored: the
// palette in memory and its file stay as they were and the cell becomes current.
TEST_F(PaletteWindowTest, SaveWithABadCellStoresNothing) {
  Main();
  WritePalette({{1, 11}, {2, 22}});
  ModelDocument& doc = Main().Document();
  const ColorTableData table = doc.ColorTable;
  const int32_t rows = doc.ColorTableRows;
  const std::string file = ReadFile(File());
  TColorVC* w = Open();
  ASSERT_NE(w, nullptr);
  ClickCell(w->DG_ARG_T, 1, 2);
  Click(w->SpeedButton2);  // one row left
  Click(w->SpeedButton2);  // its cells emptied
  Click(w->SpeedButton1);  // a black row after it
  DialogScript::Push(DialogAnswer::Ok());
  Click(w->Save_arg);
  EXPECT_EQ(Asked(DialogKind::Error), 1);
  EXPECT_EQ(w->DG_ARG_T->Row(), 1);
  EXPECT_EQ(doc.ColorTable, table);
  EXPECT_EQ(doc.ColorTableRows, rows);
  EXPECT_EQ(ReadFile(File()), file);
}

// Each cell is painted in its own colour with its number on it; the number stands out from
// light cells (white, yellow, lime, cyan) as well as from dark ones.
TEST_F(PaletteWindowTest, TheNumberOnEveryCellReadsAgainstItsColor) {
  Main();
  const std::vector<std::pair<int, int>> rows = {
      {0xFFFFFF, 0x00FFFF}, {0x000000, 0x808080}, {0x00FF00, 0xFFFF00}, {0xFF0000, 0x0000FF}, {0x7F7F7F, 0x5A5A5A}};
  WritePalette(rows);
  TColorVC* w = Open();
  ASSERT_NE(w, nullptr);
  w->DG_ARG_T->setFocus();
  Settle();
  const QImage picture = w->DG_ARG_T->viewport()->grab().toImage();
  for (std::size_t k = 0; k < rows.size(); ++k)
    for (int col = 1; col <= 2; ++col) {
      const int row = static_cast<int>(k) + 1;
      const Color fill = static_cast<Color>(col == 1 ? rows[k].first : rows[k].second);
      const CanvasRect r = w->DG_ARG_T->CellRect(col, row);
      // Inside the lime frame of the selected cell.
      const QRect inner(r.left + 4, r.top + 4, r.Width() - 8, r.Height() - 8);
      const InkInArea ink = FindInk(picture, inner, fill);
      EXPECT_FALSE(ink.bounds.isEmpty()) << "no number on cell " << col << "," << row;
      EXPECT_GE(ink.strongestContrast, 4.5) << "number on colour " << fill << " hardly reads";
      EXPECT_EQ(w->DG_ARG_T->Cell(col, row), std::to_string(fill));
    }
}

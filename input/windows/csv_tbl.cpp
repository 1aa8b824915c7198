/*
 * Builds a small child window that loads a text table into a grid and passes two chosen columns to
 * a table window. Reading fills the grid, and the transfer takes its rows back from the grid, not
 * from the file, so whatever the grid holds at that moment is sent. The target is held through a
 * pointer that turns null once that window is destroyed, so the handlers test it before use. The
 * constructor sets state_.CsvTblOpen and FormClose clears it; OpenCsvImport looks at it before
 * searching the frame for a window to reuse.
 */
#include "input/windows/csv_tbl.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <algorithm>

#include "input/windows/value_table_window.h"
#include "model/model_document.h"
#include "model/text_utils.h"
#include "platform/dialogs.h"
#include "platform/input_controls.h"
#include "platform/string_grid.h"
#include "platform/text_controls.h"
#include "shell/windows/program_state.h"
#include "texts/lang_text.h"
#include "texts/program_text.h"

TCsv_Tbl::TCsv_Tbl(MdiFrame* frame, ProgramState& state, ValueTableWindow* target)
    : MdiChildForm(frame), state_(state), target_(target) {
  setObjectName("TCsv_Tbl");
  state_.CsvTblOpen = 1;
  SetSansFont(this, 11);
  SubWindow()->setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint);
  resize(300, 360);

  Label29 = new Label(this);
  Label29->setObjectName("Label29");
  Label29->SetBounds(8, 8, 284, 18);
  Edit1 = new Edit(this);
  Edit1->setObjectName("Edit1");
  Edit1->SetBounds(8, 28, 250, 24);
  Button2 = new PushButton(this, "...");
  Button2->setObjectName("Button2");
  Button2->SetBounds(262, 28, 30, 24);
  Button2->OnClick = [this] { Button2Click(); };
  BitBtn1 = new PushButton(this);
  BitBtn1->setObjectName("BitBtn1");
  BitBtn1->SetBounds(8, 58, 160, 26);
  BitBtn1->OnClick = [this] { BitBtn1Click(); };
  DG_T = new StringGrid(this);
  DG_T->setObjectName("DG_T");
  DG_T->setGeometry(8, 90, 284, 190);
  DG_T->SetColCount(2);
  DG_T->SetRowCount(2);
  DG_T->SetFixedCols(0);
  DG_T->SetFixedRows(1);
  DG_T->SetColWidth(0, 40);
  DG_T->SetColWidth(1, 93);
  DG_T->SetDefaultRowHeight(20);
  Label1 = new Label(this);
  Label1->setObjectName("Label1");
  Label1->SetBounds(8, 290, 170, 18);
  Edit2 = new Edit(this, "1");
  Edit2->setObjectName("Edit2");
  Edit2->SetBounds(182, 288, 44, 24);
  Label2 = new Label(this, ",");
  Label2->setObjectName("Label2");
  Label2->SetBounds(230, 290, 8, 18);
  Edit3 = new Edit(this, "2");
  Edit3->setObjectName("Edit3");
  Edit3->SetBounds(240, 288, 44, 24);
  Button1 = new PushButton(this);
  Button1->setObjectName("Button1");
  Button1->SetBounds(8, 322, 284, 28);
  Button1->OnClick = [this] { Button1Click(); };
  Local_Interface2();
  SubWindow()->adjustSize();

  // The file name starts as the model folder, as does the dialog.
  if (target && target->Document()) Edit1->SetText(target->Document()->Folder().string());
}

void TCsv_Tbl::Local_Interface2() {
  SetCaption(Text(1000));
  Label29->SetCaption(Text(1002));
  BitBtn1->SetCaption(Text(1003));
  Label1->SetCaption(Text(1004));
  Button1->SetCaption(Text(1005));
}

void TCsv_Tbl::Button2Click() {
  // Without a target or its document the dialog starts from the text already in Edit1; when no
  // file is picked, that text stays.
  const std::string start = target_ && target_->Document() ? target_->Document()->Folder().string() : Edit1->Text();
  if (auto file = PickOpenFile("Каталог csv", "csv (*.csv);;txt (*.txt);;все форматы (*)", start))
    Edit1->SetText(*file);
}

bool TCsv_Tbl::ReadCsvIntoGrid() {
  CsvTable table;
  std::string error;
  // A failed read returns before the grid is touched, so the rows of an earlier file stay there.
  if (!ReadCsvFile(Edit1->Text(), table, state_.LangEnglish, &error)) {
    ShowError(Caption(), error);
    return false;
  }
  // The grid keeps at least two columns and one row: an empty table gives 2 by 1, a table of 3
  // columns and 10 rows gives 3 by 10.
  DG_T->SetColCount(std::max(2, table.columns));
  DG_T->SetRowCount(std::max<int>(1, static_cast<int>(table.rows.size())));
  // The loops below write only the cells a row really has, so without clearing, a short row would
  // keep text from the previous file.
  DG_T->ClearCells();
  for (std::size_t r = 0; r < table.rows.size(); ++r)
    for (std::size_t c = 0; c < table.rows[r].size(); ++c)
      DG_T->SetCell(static_cast<int>(c), static_cast<int>(r), table.rows[r][c]);
  // A file's headings and numbers are wider than the columns the window opens with.
  DG_T->FitColumnsToTexts(false);
  if (target_) {
    target_->Host().Status(0, Text(1001));
    target_->Host().Status(1, Edit1->Text());
  }
  return true;
}

void TCsv_Tbl::BitBtn1Click() { ReadCsvIntoGrid(); }

void TCsv_Tbl::Button1Click() {
  // Both numbers are parsed before anything is sent; a bad text shows its message and leaves the
  // window open for another try.
  int first = 0, second = 0;
  try {
    first = ParseStrictInt(Edit2->Text(), state_.LangEnglish);
    second = ParseStrictInt(Edit3->Text(), state_.LangEnglish);
  } catch (const ConversionError& e) {
    ShowError(Caption(), e.what());
    return;
  }
  // Text still in an open cell editor must reach the grid before its cells are copied.
  DG_T->CommitEditor();
  CsvTable table;
  table.columns = DG_T->ColCount();
  for (int r = 0; r < DG_T->RowCount(); ++r) {
    std::vector<std::string> row;
    for (int c = 0; c < DG_T->ColCount(); ++c) row.push_back(DG_T->Cell(c, r));
    table.rows.push_back(std::move(row));
  }
  // A column number the file does not have copies nothing; a table closed since it opened
  // this window receives nothing.
  auto column = [&table](int number) { return number >= 1 && number <= table.columns ? number - 1 : -1; };
  // In a grid of 4 columns, 1 becomes index 0 and 4 becomes index 3, while 0 or 5 becomes -1.
  if (target_) target_->ImportColumns(table.rows, column(first), column(second));
  Close();
}

void TCsv_Tbl::FormClose() {
  state_.CsvTblOpen = 0;
  MdiChildForm::FormClose();
}

std::string TCsv_Tbl::Text(int id) const { return LangText(state_.LangEnglish, id); }

TCsv_Tbl* OpenCsvImport(MdiFrame* frame, ProgramState& state, ValueTableWindow* target) {
  TCsv_Tbl* window = nullptr;
  // A window already closing is passed over, so a new one is made even if the flag is still set.
  if (state.CsvTblOpen) {
    for (int i = 0; i < frame->ChildCount(); ++i)
      if (auto* w = dynamic_cast<TCsv_Tbl*>(frame->Child(i)); w && !w->IsClosing()) window = w;
  }
  if (!window) {
    window = new TCsv_Tbl(frame, state, target);
    // Beside the table it fills; showing it keeps it wholly inside the frame's window area.
    window->SubWindow()->move(target ? target->SubWindow()->geometry().topRight() + QPoint(1, 0) : QPoint(0, 0));
    window->Show();
  }
  window->BringToFront();
  window->setFocus();
  return window;
}

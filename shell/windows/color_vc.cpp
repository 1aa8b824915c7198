/*
 * Shows the model's colour table in a grid whose cell texts are the working copy until they are
 * saved. BindModel supplies the document and host, then ArgToGridT resets the grid and ColorVC_rt
 * fills it from the palette file, with the default palette as fallback. Saving runs the other way:
 * ColorVC__wt parses the cells into a local table, puts that table into the document, and
 * WritePaletteFile writes it to the model folder. The default button skips the cells and changes
 * the document and file directly. state_.ColorVCOpen tells the rest of the program whether the
 * window is open.
 */
#include "shell/windows/color_vc.h"

#include <algorithm>

#include "model/color_table.h"
#include "model/model_document.h"
#include "model/series.h"
#include "model/text_utils.h"
#include "platform/canvas.h"
#include "platform/dialogs.h"
#include "platform/speed_button.h"
#include "platform/string_grid.h"
#include "platform/text_controls.h"
#include "platform/text_fit.h"
#include "shell/windows/program_state.h"
#include "texts/lang_text.h"
#include "texts/program_text.h"

namespace {

constexpr const char* kFileName = "ColorVC.ini";
constexpr Color kLime = MakeColor(0, 255, 0);

// The colour of a cell's text; false when it is not a whole number.
bool CellColor(const std::string& text, int32_t& color) {
  try {
    color = ParseStrictInt(text, 0);  // the reason is not shown
    return true;
  } catch (const ConversionError&) {
    // The parse threw before the assignment, so color still holds the caller's value.
    return false;
  }
}

}  // namespace

TColorVC::TColorVC(MdiFrame* frame, ProgramState& state) : MdiChildForm(frame), state_(state) {
  setObjectName(QStringLiteral("TColorVC"));
  state_.ColorVCOpen = 1;
  SetBorderIcons(true, true, false);
  DG_ARG_T = Named(new StringGrid(this), "DG_ARG_T");
  DG_ARG_T->SetEditable(false);
  DG_ARG_T->OnDblClick = [this] { DG_ARG_TDblClick(); };
  // Inside this lambda, state means the cell's draw flags, not the constructor's ProgramState.
  DG_ARG_T->OnDrawCell = [this](Canvas& c, int col, int row, const CanvasRect& r, int state) {
    if (col == 0 || row == 0) return;
    int32_t color = 0;
    // A cell whose text is no number gets no colour fill from here.
    if (!CellColor(DG_ARG_T->Cell(col, row), color)) return;
    // The mask keeps the low 24 bits, so a negative number can be painted too: -1 is painted as
    // 0xFFFFFF while its text stays -1.
    const Color fill = static_cast<Color>(color) & 0xFFFFFFu;
    c.SetBrushStyle(BrushStyle::Solid);
    c.SetBrushColor(fill);
    c.FillRect(r);
    // With a solid brush, the selection frame drawn below would fill the cell and cover its
    // number.
    c.SetBrushStyle(BrushStyle::Clear);
    // The number in black or white, whichever reads on the cell's own colour.
    c.SetFontColor(InkOn(fill));
    c.TextOut(r.left + 2, r.top + 2, DG_ARG_T->Cell(col, row));
    if (state & kCellSelected) {
      c.SetPenColor(kLime);
      c.SetPenWidth(2);
      c.Rectangle(r.left + 1, r.top + 1, r.right, r.bottom);
    }
  };
  // The order of the handlers fixes the roles of SpeedButton1 to SpeedButton4: add, delete, up,
  // down.
  const auto rowButtons = MakeRowButtons(this, {[this] { Add_argClick(); }, [this] { Del_argClick(); },
                                                [this] { Button4Click(); }, [this] { Button5Click(); }});
  SpeedButton1 = rowButtons[0];
  SpeedButton2 = rowButtons[1];
  SpeedButton3 = rowButtons[2];
  SpeedButton4 = rowButtons[3];
  // The buttons keep their Russian captions in either language.
  Save_arg = Named(new PushButton(this, "Сохранить"), "Save_arg");
  Esc_arg = Named(new PushButton(this, "Закрыть"), "Esc_arg");
  Button_def = Named(new PushButton(this, "По умолчанию"), "Button_def");
  Save_arg->OnClick = [this] { Save_argClick(); };
  Esc_arg->OnClick = [this] { Esc_argClick(); };
  Button_def->OnClick = [this] { Button_defClick(); };
  OnClose = [this] { state_.ColorVCOpen = 0; };
  OnResize = [this] { Layout(); };
  SetCaption(LangText(state_.LangEnglish, 66));
}

void TColorVC::Layout() {
  constexpr int kMargin = 8;
  constexpr int kGap = 6;

  const int clientW = width(), clientH = height();
  int buttonWidth = 130;
  for (PushButton* b : {Save_arg, Button_def, Esc_arg}) buttonWidth = std::max(buttonWidth, WidthForText(b, b->text()));
  const int right = clientW - kMargin - buttonWidth;
  // The grid takes what the two button columns leave. With a client width of 720 and 130-wide
  // buttons, right is 582, the grid spans 8 to 538, and the row buttons span 542 to 574.
  DG_ARG_T->setGeometry(kMargin, kMargin, right - 36 - 2 * kMargin, clientH - 2 * kMargin);
  int y = kMargin;
  for (SpeedButton* b : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4}) {
    b->setGeometry(right - 36 - kMargin / 2, y, 32, 32);
    y += 32 + kGap;
  }
  y = kMargin;
  for (PushButton* b : {Save_arg, Button_def, Esc_arg}) {
    b->SetBounds(right, y, buttonWidth, 28);
    y += 28 + kGap;
  }
}

void TColorVC::BindModel(const OpenRequest& request) {
  document_ = request.document;
  host_ = request.host;
  SetOuterSize(720, 400);
  Layout();
  DG_ARG_T->setEnabled(false);
  DG_ARG_T->SetColCount(3);
  DG_ARG_T->SetRowCount(2);
  DG_ARG_T->SetCell(0, 0, "№");
  DG_ARG_T->SetCell(1, 0, LangText(state_.LangEnglish, 661));
  DG_ARG_T->SetCell(2, 0, LangText(state_.LangEnglish, 662));
  // The number column fits three digits in the platform's font.
  DG_ARG_T->SetColWidth(0, std::max(20, TextWidth(DG_ARG_T->font(), QStringLiteral("000")) + 8));
  DG_ARG_T->SetColWidth(1, 200);
  DG_ARG_T->SetColWidth(2, 200);
  ArgToGridT();
  DG_ARG_T->setFocus();
}

void TColorVC::Report(const std::string& text) {
  // Without a host the text is dropped.
  if (host_) host_->Message(text);
}

bool TColorVC::WritePaletteFile() {
  // document_ must be set here; the callers test it. By this point they have already changed the
  // table in memory, and a failure does not undo that.
  if (document_->Folder().empty()) {
    Report(LangText(state_.LangEnglish, ProgramMessage::FolderNotOpenedShort));
    return false;
  }
  std::string error;
  if (!WriteStoreFile(document_->Series(), kFileName, ColorTableText(document_->ColorTableRows, document_->ColorTable),
                      state_.LangEnglish, &error)) {
    Report(error);
    return false;
  }
  return true;
}

bool TColorVC::PutDefaultPalette() {
  // The note is created before the table changes and lives until the return, so it spans both the
  // change and the file write.
  const EditNote note(document_, [this] { return RecordsKey(document_->ColorTable, document_->ColorTableRows); });
  document_->ColorTableRows = DefaultColorTable(kColorTableCapacity, document_->ColorTable);
  return WritePaletteFile();
}

void TColorVC::ArgToGridT() {
  DG_ARG_T->setEnabled(false);
  // One header row and one blank data row remain if nothing can be read.
  DG_ARG_T->SetRowCount(2);
  DG_ARG_T->SetFixedRows(1);
  DG_ARG_T->SetFixedCols(1);
  DG_ARG_T->SetCell(0, 1, "1");
  DG_ARG_T->SetCell(1, 1, "");
  DG_ARG_T->SetCell(2, 1, "");
  ColorVC_rt();
  // RowCount includes the header, so a file with a single colour row gives 2 and also leads to the
  // default palette.
  if (DG_ARG_T->RowCount() < 3 && document_) {
    if (PutDefaultPalette()) ColorVC_rt();
    // A palette that could not be written is still shown.
    if (DG_ARG_T->RowCount() < 3) {
      DG_ARG_T->SetRowCount(document_->ColorTableRows + 1);
      for (int r = 0; r < document_->ColorTableRows; ++r) {
        DG_ARG_T->SetCell(0, r + 1, FormatInt(r + 1));
        DG_ARG_T->SetCell(1, r + 1, FormatInt(document_->ColorTable[r][0]));
        DG_ARG_T->SetCell(2, r + 1, FormatInt(document_->ColorTable[r][1]));
      }
    }
  }
  DG_ARG_T->setEnabled(true);
}

// The rows of the file as the model's colour table reads them (each row two lines, the
// contour colour and the position colour); a line that is not a whole number ends them, with
// a message.
void TColorVC::ColorVC_rt() {
  if (host_) host_->Status(2, "000");
  if (!document_ || document_->Folder().empty()) return;
  ColorTableData table{};
  const ColorTableRead read =
      ReadColorTableFile(document_->Series(), kFileName, kColorTableCapacity, table, state_.LangEnglish);
  // The grid keeps the blank row that ArgToGridT prepared.
  if (!read.opened) return;
  if (read.badLine != 0)
    Report(
        LangText(state_.LangEnglish, ProgramMessage::FileLineError, {kFileName, FormatInt(read.badLine), read.reason}));
  DG_ARG_T->SetRowCount(read.rows + 1);
  for (int r = 0; r < read.rows; ++r) {
    DG_ARG_T->SetCell(0, r + 1, FormatInt(r + 1));
    DG_ARG_T->SetCell(1, r + 1, FormatInt(table[r][0]));
    DG_ARG_T->SetCell(2, r + 1, FormatInt(table[r][1]));
  }
  // Zero rows would leave just the header, so one data row is put back under it.
  if (read.rows == 0) {
    DG_ARG_T->SetRowCount(2);
    DG_ARG_T->SetCell(0, 1, "1");
  }
}

bool TColorVC::ColorVC__wt() {
  if (!document_) return false;
  // The header row is not counted, and rows beyond the table's capacity are neither checked nor
  // stored.
  const int rows = std::min(DG_ARG_T->RowCount() - 1, static_cast<int>(kColorTableCapacity));
  // Starting from a copy keeps the old entries beyond the grid's rows, and leaves the document
  // untouched if a cell is refused.
  ColorTableData table = document_->ColorTable;
  // This entry matters when the grid has no data rows: the count is then clamped to 1, and that
  // one row is zero. Otherwise the loop overwrites it.
  table[0] = {0, 0};
  for (int k = 1; k <= rows; ++k) {
    for (int col = 1; col <= 2; ++col) {
      int32_t color = 0;
      if (!CellColor(DG_ARG_T->Cell(col, k), color)) {
        DG_ARG_T->SetCurrentCell(col, k);
        DG_ARG_T->setFocus();
        Report(LangText(state_.LangEnglish, ProgramMessage::NotAnInteger, {DG_ARG_T->Cell(col, k)}));
        return false;
      }
      // Row 0 and column 0 are headings, so the cell at column 2, row 3 goes to table[2][1].
      table[k - 1][col - 1] = color;
    }
  }
  const EditNote note(document_, [this] { return RecordsKey(document_->ColorTable, document_->ColorTableRows); });
  document_->ColorTable = table;
  document_->ColorTableRows = std::clamp(rows, 1, static_cast<int>(kColorTableCapacity));
  return WritePaletteFile();
}

void TColorVC::Add_argClick() {
  // The old count is the index of the new row and also its number: a header and four rows give 5.
  const int row = DG_ARG_T->RowCount();
  DG_ARG_T->SetRowCount(row + 1);
  DG_ARG_T->SetCell(0, row, FormatInt(row));
  DG_ARG_T->SetCell(1, row, "0");
  DG_ARG_T->SetCell(2, row, "0");
  DG_ARG_T->setFocus();
}

void TColorVC::Del_argClick() {
  // This changes the grid alone, as adding and moving do; the document waits for ColorVC__wt.
  DG_ARG_T->DeleteCurrentRow(1, 2);
  DG_ARG_T->setFocus();
}

void TColorVC::Button4Click() { DG_ARG_T->MoveCurrentRow(-1, 1, 2); }
void TColorVC::Button5Click() { DG_ARG_T->MoveCurrentRow(1, 1, 2); }

void TColorVC::DG_ARG_TDblClick() {
  // The dialog starts from the last colour picked in this window, not from the cell's own colour.
  const auto picked = PickColor(lastColor_);
  if (!picked) return;
  lastColor_ = *picked;
  DG_ARG_T->SetCell(DG_ARG_T->Col(), DG_ARG_T->Row(), FormatInt(static_cast<int32_t>(*picked)));
}

void TColorVC::Esc_argClick() {
  state_.ColorVCOpen = 0;
  Close();
}

void TColorVC::Button_defClick() {
  if (!document_) return;
  // The palette is replaced without Save, and reloading the grid discards unsaved cell edits.
  PutDefaultPalette();
  ArgToGridT();
}

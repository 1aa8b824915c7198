// The grids of the kinematic model editor: the vectors of the current contour with their
// parameters (DG_IVC) and the editing of the contour's vector list, the links between
// parameters (SG_vect), the local coordinate systems (Local_Grid) and the joint friction
// (Tribolog_charn).
#include <QApplication>
#include <algorithm>

#include "engine/vector_links.h"
#include "input/calc/kinem_model_edit.h"
#include "input/windows/kinem_mod.h"
#include "model/clamp_count.h"
#include "model/model_document.h"
#include "model/units.h"
#include "platform/input_controls.h"
#include "platform/string_grid.h"
#include "texts/lang_text.h"

namespace {

// The vector number a grid row names in its (fixed) column: a number of the table, else -1.
int RowVector(const StringGrid* grid, int col, int row) {
  int v = -1;
  if (!ReadTypedInteger(grid->Cell(col, row), v, 0, nullptr)) return -1;  // no message is made
  return InVectorTable(v) ? v : -1;
}

}  // namespace

// ---- what the fills wrote ----------------------------------------------------------------

void TKinem_Mod::Show(StringGrid* grid, int col, int row, const std::string& text) {
  // Each fill goes through here, because Edited compares the cell with the text recorded at this
  // point.
  grid->SetCell(col, row, text);
  shown_[{grid, {col, row}}] = text;
}

bool TKinem_Mod::Edited(StringGrid* grid, int col, int row) const {
  // The key holds the grid as well as the cell, so all grids share one map. A cell that was never
  // recorded counts as edited.
  auto it = shown_.find({grid, {col, row}});
  return it == shown_.end() || it->second != grid->Cell(col, row);
}

void TKinem_Mod::RefuseCell(StringGrid* grid, int col, int row, const std::string& text) {
  // Recorded before the message is shown, because the message can move the focus and so run
  // another commit of the same cell.
  shown_[{grid, {col, row}}] = grid->Cell(col, row);
  Refuse(text);
}

// ---- the vector parameters -------------------------------------------------------------

void TKinem_Mod::IvcToGridT() {
  if (!doc_) return;
  MODEL& m = Model();
  CONTUR& c = Contour();
  const int l = Language();
  // Not disabled while it is filled: a disabled grid would give away the focus and run its exit.
  DG_IVC->setUpdatesEnabled(false);
  // An unusable count is repaired in the model itself: the contour gets one vector numbered 0,
  // which the next step replaces with a free one.
  if (c.VectorCount < 1 || c.VectorCount > kContourVectorMax) {
    c.VectorCount = 1;
    c.Vectors[0] = 0;
  }
  // A new contour (its only vector numbered 0) gets the lowest vector no listed contour uses.
  if (c.VectorCount == 1 && c.Vectors[0] == 0) c.Vectors[0] = FindUnusedVector(m);
  const int n = ClampCount(c.VectorCount, kContourVectorMax);
  const int columns = 3 + (Spatial() ? 1 : 0);
  DG_IVC->SetRowCount(n + 1);
  DG_IVC->SetColCount(columns);
  Show(DG_IVC, 0, 0, LangText(l, 2308));
  Show(DG_IVC, 1, 0, LangText(l, 210400) + ", " + LengthUnitName(m.Units, state_.LangEnglish));
  Show(DG_IVC, 2, 0, LangText(l, 210401) + ", " + AngleUnitName(m.Units, state_.LangEnglish));
  if (columns > 3) Show(DG_IVC, 3, 0, LangText(l, 210402) + ", " + AngleUnitName(m.Units, state_.LangEnglish));
  for (int i = 0; i < n; ++i) {
    const int v = c.Vectors[i];
    Show(DG_IVC, 0, i + 1, std::to_string(v));
    // A number outside the table is still shown, but there is no record to read parameters from.
    if (!InVectorTable(v)) continue;
    const Vector& rec = Table()[v];
    const double value[3] = {rec.Value[0], rec.Value[1], rec.Value[2]};
    // Stored values are multiplied by the display factor here and divided by it in Change_StrDG.
    // With a LengthFactor of 1000, a stored 0.25 is formatted as 250, and a typed 250 is stored as
    // 0.25.
    Show(DG_IVC, 1, i + 1, FormatByQuantity(m.Units, 0, value[0] * LengthFactor));
    Show(DG_IVC, 2, i + 1, FormatByQuantity(m.Units, 1, value[1] * AngleFactor));
    if (columns > 3) Show(DG_IVC, 3, i + 1, FormatByQuantity(m.Units, 1, value[2] * AngleFactor));
    const std::array<std::string, 3> marks = ParamMarks(m, c, Table(), v, false, l);
    // Marks are written after the values and replace them, so the recorded text is the mark and an
    // untouched mark is not taken for input.
    for (int p = 0; p + 1 < columns; ++p)
      if (!marks[p].empty()) Show(DG_IVC, p + 1, i + 1, marks[p]);
  }
  // No column is fixed, because the vector number in column 0 can be edited too.
  DG_IVC->SetFixedCols(0);
  DG_IVC->SetFixedRows(1);
  DG_IVC->FitColumnsToTexts(false);  // the marks show whole
  DG_IVC->setUpdatesEnabled(true);
}

// Commits the whole vector grid. Refused cells are reported and skipped, so the remaining cells
// are still stored.
void TKinem_Mod::GridToIvc() {
  if (!doc_) return;
  // Text in an open cell editor reaches the cell only by this call; without it the last typing
  // would be missed.
  DG_IVC->CommitEditor();
  MODEL& m = Model();
  CONTUR& c = Contour();
  // Grid and model can differ in length for a moment, so only rows present in both are read.
  const int rows = std::min(DG_IVC->RowCount() - 1, ClampCount(c.VectorCount, kContourVectorMax));
  for (int row = 1; row <= rows; ++row) {
    if (DG_IVC->Cell(0, row).empty()) continue;
    int typed = 0;
    std::string error;
    if (!ReadTypedInteger(DG_IVC->Cell(0, row), typed, state_.LangEnglish, &error)) {
      Refuse(error);
      continue;
    }
    // A number out of range is moved to the nearest valid one, so 0 becomes 1. Change_StrDG treats
    // 0 differently and picks an unused vector.
    const int v = std::clamp(typed, 1, kMaxVectorNumber);
    if (v != c.Vectors[row - 1]) {
      // A new vector number ends the commit: its row shows another vector's values.
      c.Vectors[row - 1] = v;
      return;
    }
    for (int col = 1; col <= 2 + (Spatial() ? 1 : 0); ++col) {
      const int p = col - 1;
      // A driven parameter gets its value from elsewhere, so its cell is not taken as input.
      if (ParamIsDriven(m, c, Table(), v, p, kUnknownSlotCount)) continue;
      // The cell shows formatted text. Writing an untouched cell back could replace the stored
      // value with a rounded one.
      if (!Edited(DG_IVC, col, row)) continue;
      double value = Table()[v].Value[p];
      if (!CommitParamText(DG_IVC->Cell(col, row), p == 0 ? LengthFactor : AngleFactor, value, state_.LangEnglish,
                           &error)) {
        RefuseCell(DG_IVC, col, row, error);
        continue;
      }
      Table()[v].Value[p] = value;
    }
  }
}

// The number must be one of the vector table, because the record is indexed without a check.
// Values are written with PlainNumberText, not with the format by quantity that the full fill
// uses, and marks again replace the values they cover.
void TKinem_Mod::RewriteIvcRow(int row, int vector) {
  const MODEL& m = Model();
  const Vector& rec = Table()[vector];
  const int columns = DG_IVC->ColCount();
  Show(DG_IVC, 0, row, std::to_string(vector));
  const double value[3] = {rec.Value[0] * LengthFactor, rec.Value[1] * AngleFactor, rec.Value[2] * AngleFactor};
  for (int p = 0; p < 3 && p + 1 < columns; ++p) Show(DG_IVC, p + 1, row, PlainNumberText(value[p]));
  const std::array<std::string, 3> marks = ParamMarks(m, Contour(), Table(), vector, true, Language());
  for (int p = 0; p < 3 && p + 1 < columns; ++p)
    if (!marks[p].empty()) Show(DG_IVC, p + 1, row, marks[p]);
}

// Commits only the current cell, whereas GridToIvc goes through all rows. The arrow keys, Return
// and leaving the grid come through here.
void TKinem_Mod::Change_StrDG() {
  if (!doc_) return;
  DG_IVC->CommitEditor();
  // Remembered so that the focus can be given back at the end if storing or rewriting the row
  // moved it.
  QWidget* active = QApplication::focusWidget();
  MODEL& m = Model();
  CONTUR& c = Contour();
  const int col = DG_IVC->Col(), row = DG_IVC->Row();
  // Row 0 is the header, and rows beyond the contour's vectors have no entry to write to.
  if (row < 1 || row > ClampCount(c.VectorCount, kContourVectorMax)) return;
  std::string error;
  if (col == 0) {
    int typed = 0;
    if (!ReadTypedInteger(DG_IVC->Cell(0, row), typed, state_.LangEnglish, &error)) {
      // A refused number is replaced by the stored one, while a refused parameter text stays in
      // its cell for correction.
      Show(DG_IVC, 0, row, std::to_string(c.Vectors[row - 1]));
      Refuse(error);
      return;
    }
    if (typed == c.Vectors[row - 1]) return;
    // Zero or a negative number asks for a free vector, and a number above the table's end becomes
    // the last one. With free vector 7, typing 0 puts 7 into the row.
    const int v = typed > kMaxVectorNumber ? kMaxVectorNumber : typed <= 0 ? FindUnusedVector(m) : typed;
    // Only the contour's reference changes. The record of the vector that stood here keeps its
    // values, and the row then shows those of the new one.
    c.Vectors[row - 1] = v;
    RewriteIvcRow(row, v);
  } else if (col >= 1 && col <= 3) {
    const int v = c.Vectors[row - 1];
    if (!InVectorTable(v)) return;
    const int p = col - 1;
    if (ParamIsDriven(m, c, Table(), v, p, 2 + (Spatial() ? 1 : 0))) return;
    if (!Edited(DG_IVC, col, row)) return;
    double number = 0;
    if (!ReadTypedNumber(DG_IVC->Cell(col, row), number, state_.LangEnglish, &error)) {
      RefuseCell(DG_IVC, col, row, error);
      return;
    }
    // The inverse of the scaling in the fills; the row is then rewritten from the stored value, so
    // that text and model agree.
    Table()[v].Value[p] = number / (p == 0 ? LengthFactor : AngleFactor);
    RewriteIvcRow(row, v);
  }
  if (active && active != QApplication::focusWidget()) active->setFocus();
}

// Handles the grid's shortcuts and returns true when the key is used up. On false the grid itself
// acts on the key, which is how an arrow moves the current cell when no editor was open.
bool TKinem_Mod::DG_IVCKeyDown(const KeyEvent& key) {
  if (!doc_) return false;
  QWidget* active = QApplication::focusWidget();
  bool consumed = true;
  // Asked before the commit, because Change_StrDG closes the editor and the answer would then be
  // lost.
  const bool editing = DG_IVC->IsEditing();
  if (key.key == kKeyInsert) {
    Add_argClick();
  } else if (key.ctrl && key.key == kKeyUp) {
    SB_UpClick();
  } else if (key.ctrl && key.key == kKeyDown) {
    SB_DownClick();
  } else if (key.ctrl && key.key == kKeyAdd) {
    Add_argClick();
  } else if (key.ctrl && (key.key == kKeySubtract || key.key == kKeyDelete)) {
    Del_argClick();
  } else if (!key.ctrl && (key.key == kKeyReturn || key.key == kKeyLeft || key.key == kKeyRight || key.key == kKeyUp ||
                           key.key == kKeyDown)) {
    // The cell is noted first because the commit and the reload may move the current cell.
    const int col = DG_IVC->Col(), row = DG_IVC->Row();
    Change_StrDG();
    if (key.key == kKeyReturn) {
      Button_ReViewClick();
      DG_IVC->SetCurrentCell(col, row);
    } else if (editing) {
      // The editor was closed by the commit: the arrow moves on from the cell as the grid would.
      const int dc = key.key == kKeyLeft ? -1 : key.key == kKeyRight ? 1 : 0;
      const int dr = key.key == kKeyUp ? -1 : key.key == kKeyDown ? 1 : 0;
      // Keeps the target inside the grid and off the header: Up from row 1 stays on row 1, and
      // Right in the last column stays there.
      DG_IVC->SetCurrentCell(std::clamp(col + dc, 0, DG_IVC->ColCount() - 1),
                             std::clamp(row + dr, 1, std::max(1, DG_IVC->RowCount() - 1)));
    } else {
      consumed = false;  // the grid moves the current cell
    }
  } else if (!key.ctrl && key.key == kKeyF5) {
    Button_ReViewClick();
  } else {
    consumed = false;
  }
  // The actions above can move the focus, so it goes back to the control that had it when the key
  // was pressed.
  if (consumed && active && active != QApplication::focusWidget()) active->setFocus();
  return consumed;
}

void TKinem_Mod::DG_IVCExit() { Change_StrDG(); }

// The inner maximum keeps the upper bound from falling below 1 when the grid has only its header,
// since std::clamp requires ordered bounds.
void TKinem_Mod::SelectIvcRow(int row) {
  const int col = std::clamp(DG_IVC->Col(), 0, DG_IVC->ColCount() - 1);
  DG_IVC->SetCurrentCell(col, std::clamp(row, 1, std::max(1, DG_IVC->RowCount() - 1)));
}

// Inserts an unused vector after the current row. It works only while page 1 of Noo_par_sv is
// active; a full contour is left unchanged and just gets the focus back.
void TKinem_Mod::Add_argClick() {
  if (!doc_ || Noo_par_sv->ActivePageIndex() != 1) return;
  CONTUR& c = Contour();
  if (ClampCount(c.VectorCount, kContourVectorMax) < kContourVectorMax) {
    // The index is taken before the commit and reload, which may move the current cell.
    const int i = std::clamp(DG_IVC->Row() - 1, 0, ClampCount(c.VectorCount, kContourVectorMax) - 1);
    Commit();
    Reload();
    if (InsertContourVector(c, i, FindUnusedVector(Model()))) {
      IvcToGridT();
      IvSvToGridT();
      IvLocalToGridT();
      IvTribologToGrid();
      // Entry i stands in row i + 1 and the new one follows it. From row 3, i is 2 and row 4 is
      // selected.
      SelectIvcRow(i + 2);
    }
  }
  DG_IVC->setFocus();
}

void TKinem_Mod::Del_argClick() {
  if (!doc_ || Noo_par_sv->ActivePageIndex() != 1) return;
  CONTUR& c = Contour();
  // A contour keeps at least one vector.
  if (ClampCount(c.VectorCount, kContourVectorMax) <= 1) return;
  const int i = std::clamp(DG_IVC->Row() - 1, 0, ClampCount(c.VectorCount, kContourVectorMax) - 1);
  Commit();
  Reload();
  if (RemoveContourVector(c, i)) {
    IvcToGridT();
    IvSvToGridT();
    IvLocalToGridT();
    IvTribologToGrid();
    // The same row now shows the vector that followed. If the last of three was removed, the
    // selection is limited to row 2.
    SelectIvcRow(i + 1);
  }
  DG_IVC->setFocus();
}

// Moves the current vector one place earlier in the contour and redraws. The first row and the
// header have nothing above them to swap with.
void TKinem_Mod::SB_UpClick() {
  if (!doc_) return;
  const int i = DG_IVC->Row() - 1;
  if (i <= 0) return;
  Commit();
  Reload();
  if (!SwapContourVectors(Contour(), i - 1, i)) return;
  // The grids must show the new order before Button_ReViewClick, because that commits them: old
  // numbers still in the cells would be written back over the swap.
  IvcToGridT();
  IvSvToGridT();
  IvLocalToGridT();
  IvTribologToGrid();
  Button_ReViewClick();
  // The moved vector is now entry i - 1, which is row i.
  SelectIvcRow(i);
}

void TKinem_Mod::SB_DownClick() {
  if (!doc_) return;
  const int i = DG_IVC->Row() - 1;
  // The last vector has no successor to swap with, and the header row gives index -1.
  if (i < 0 || i >= ClampCount(Contour().VectorCount, kContourVectorMax) - 1) return;
  Commit();
  Reload();
  if (!SwapContourVectors(Contour(), i, i + 1)) return;
  IvcToGridT();
  IvSvToGridT();
  IvLocalToGridT();
  IvTribologToGrid();
  Button_ReViewClick();
  // The moved vector is now entry i + 1. From row 2, i is 1 and the selection follows it to row 3.
  SelectIvcRow(i + 2);
}

// ---- links -----------------------------------------------------------------------------

void TKinem_Mod::IvSvToGridT() {
  if (!doc_) return;
  const MODEL& m = Model();
  const CONTUR& c = Contour();
  const int l = Language();
  // Each vector takes one row per parameter: two in a planar model, three in a spatial one.
  const int params = 2 + (Spatial() ? 1 : 0);
  const int n = ClampCount(c.VectorCount, kContourVectorMax);
  SG_vect->SetRowCount(n * params + 1);
  SG_vect->SetColCount(8);
  const int widths[8] = {52, 52, 18, 52, 52, 104, 84, 18};
  for (int col = 0; col < 8; ++col) SG_vect->SetColWidth(col, widths[col]);
  const std::string header[8] = {LangText(l, 2310), LangText(l, 2308),  "=", LangText(l, 2310), LangText(l, 2308),
                                 LangText(l, 2309), LangText(l, 21012), " "};
  for (int col = 0; col < 8; ++col) Show(SG_vect, col, 0, header[col]);
  for (int i = 0; i < n; ++i) {
    const int v = c.Vectors[i];
    for (int p = 0; p < params; ++p) {
      // In a spatial model, parameter 1 of the third vector (i = 2) is in row 8. GridToIvSv finds
      // it again as (8 - 1) % 3 = 1.
      const int row = 1 + i * params + p;
      Show(SG_vect, 0, row, ParamLetter(p, l));
      Show(SG_vect, 1, row, std::to_string(v));
      Show(SG_vect, 2, row, "=");
      if (!InVectorTable(v)) continue;
      const Vector& rec = Table()[v];
      const int source = rec.LinkSourceParam[p];
      Show(SG_vect, 3, row, LinkSourceLetter(source, l));
      if (source == kLinkParamNone) {
        // An unlinked parameter has blanks in the remaining columns, also over what an earlier
        // fill left there.
        for (int col = 4; col < 8; ++col) Show(SG_vect, col, row, " ");
        continue;
      }
      const int type = rec.LinkType[p];
      const double coef = rec.LinkCoef[p];
      Show(SG_vect, 4, row, std::to_string(rec.LinkSource[p]));
      Show(SG_vect, 5, row, VectorLinkLabel(type));
      // Only link values that carry a unit are converted for display; GridToIvSv makes the same
      // distinction when it reads them back.
      if (LinkValueHasUnit(type))
        Show(SG_vect, 6, row,
             FormatByQuantity(m.Units, p == 0 ? 0 : 1,
                              coef * (p == 0 ? LengthUnitFactor(m.Units) : AngleUnitFactor(m.Units))));
      else
        Show(SG_vect, 6, row, PlainNumberText(coef));
      Show(SG_vect, 7, row, type == 5 ? ")" : " ");
    }
  }
  SG_vect->setUpdatesEnabled(false);
  SG_vect->SetFixedCols(3);
  SG_vect->SetFixedRows(1);
  // Every value shows whole (a third has fifteen digits), as the headers do.
  SG_vect->FitColumnsToTexts(false);
  SG_vect->setUpdatesEnabled(true);
}

void TKinem_Mod::GridToIvSv() {
  if (!doc_) return;
  SG_vect->CommitEditor();
  const MODEL& m = Model();
  const int params = 2 + (Spatial() ? 1 : 0);
  for (int row = 1; row < SG_vect->RowCount(); ++row) {
    const int v = RowVector(SG_vect, 1, row);
    // Rows without a valid vector number were filled without link data, so there is nothing to
    // read.
    if (v < 0) continue;
    const int p = (row - 1) % params;
    Vector& rec = Table()[v];
    // Without a source parameter the other cells hold blanks, which would be refused as numbers.
    if (rec.LinkSourceParam[p] >= kLinkParamNone) continue;
    std::string error;
    if (Edited(SG_vect, 4, row)) {
      int source = 0;
      if (!ReadVectorNumber(SG_vect->Cell(4, row), source, &error, Language())) {
        // The stored number is put back at once, so the refused text does not stay. The
        // coefficient of the same row is still read afterwards.
        Show(SG_vect, 4, row, std::to_string(rec.LinkSource[p]));
        Refuse(error);
      } else if (source == v) {
        // A vector is never linked to itself.
        rec.LinkSource[p] = 0;
        Show(SG_vect, 4, row, "0");
      } else {
        rec.LinkSource[p] = source;
      }
    }
    if (Edited(SG_vect, 6, row)) {
      double number = 0;
      if (!ReadTypedNumber(SG_vect->Cell(6, row), number, state_.LangEnglish, &error)) {
        RefuseCell(SG_vect, 6, row, error);
        continue;
      }
      const double factor = p == 0 ? LengthUnitFactor(m.Units) : AngleUnitFactor(m.Units);
      // Undoes the conversion of the fill with the same factor; a value without a unit is stored
      // as typed.
      rec.LinkCoef[p] = LinkValueHasUnit(rec.LinkType[p]) ? number / factor : number;
      // The accepted text now counts as shown, so a later commit does not store it a second time.
      shown_[{SG_vect, {6, row}}] = SG_vect->Cell(6, row);
    }
  }
}

// Handles a click, and the space key through SG_vectKeyPress. Columns 3 and 5 hold choices, not
// text: a click steps to the next source parameter or link type. Clicks on columns that take no
// input are led to the nearest one that does.
void TKinem_Mod::SG_vectMouseDown() {
  if (!doc_) return;
  const int c = SG_vect->Col(), r = SG_vect->Row();
  if (c < 3) {
    SG_vect->SetCurrentCell(3, r);
    return;
  }
  if (c == 7) {
    SG_vect->SetCurrentCell(6, r);
    return;
  }
  if (c == 3 || c == 5) {
    // Typed cells are stored first, because the refill below rewrites the whole grid from the
    // model.
    GridToIvSv();
    const int v = RowVector(SG_vect, 1, r);
    if (v >= 0 && r >= 1) {
      const int p = (r - 1) % (2 + (Spatial() ? 1 : 0));
      Vector& rec = Table()[v];
      if (c == 3)
        rec.LinkSourceParam[p] = NextLinkSourceParam(rec.LinkSourceParam[p], Spatial() ? 1 : 0);
      else
        rec.LinkType[p] = NextLinkType(rec.LinkType[p]);
    }
    // Changing one choice can fill or blank the other cells of the row, so the grid is filled anew
    // and the cell selected again afterwards.
    IvSvToGridT();
  }
  SG_vect->SetCurrentCell(c, r);
  SG_vect->setFocus();
}

bool TKinem_Mod::SG_vectKeyPress(const KeyEvent& key) {
  if (key.text != " " && key.key != kKeySpace) return false;
  // While a cell is being edited, a space belongs to its text.
  if (SG_vect->IsEditing()) return false;
  SG_vectMouseDown();
  return true;
}

// The vector grid is refilled as well, because its marks depend on the links just stored.
void TKinem_Mod::SG_vectExit() {
  GridToIvSv();
  IvcToGridT();
}

// ---- local systems ---------------------------------------------------------------------

void TKinem_Mod::IvLocalToGridT() {
  if (!doc_) return;
  const MODEL& m = Model();
  const CONTUR& c = Contour();
  const int l = Language();
  const int n = ClampCount(c.VectorCount, kContourVectorMax);
  Local_Grid->SetRowCount(n + 1);
  Local_Grid->SetColCount(4);
  const std::string unit = ", " + AngleUnitName(m.Units, state_.LangEnglish);
  Show(Local_Grid, 0, 0, LangText(l, 2308));
  Show(Local_Grid, 1, 0, LangText(l, 230901) + unit);
  Show(Local_Grid, 2, 0, LangText(l, 230902) + unit);
  Show(Local_Grid, 3, 0, LangText(l, 2309021) + unit);
  for (int i = 0; i < n; ++i) {
    const int v = c.Vectors[i];
    Show(Local_Grid, 0, i + 1, std::to_string(v));
    // As in the vector grid, a number outside the table shows without values.
    if (!InVectorTable(v)) continue;
    for (int k = 0; k < 3; ++k) {
      const double angle = Table()[v].LocalFrame.Angles[k];
      Show(Local_Grid, k + 1, i + 1, FormatByQuantity(m.Units, 1, angle * AngleFactor));
    }
  }
  Local_Grid->SetFixedCols(1);
  Local_Grid->SetFixedRows(1);
  Local_Grid->FitColumnsToTexts();
}

void TKinem_Mod::GridToIvLocal() {
  if (!doc_) return;
  Local_Grid->CommitEditor();
  for (int row = 1; row < Local_Grid->RowCount(); ++row) {
    const int v = RowVector(Local_Grid, 0, row);
    if (v < 0) continue;
    for (int k = 0; k < 3; ++k) {
      // Each angle is checked by itself, so an untouched one keeps its full stored precision and a
      // refused one does not hold back the others.
      if (!Edited(Local_Grid, k + 1, row)) continue;
      double number = 0;
      std::string error;
      if (!ReadTypedNumber(Local_Grid->Cell(k + 1, row), number, state_.LangEnglish, &error)) {
        RefuseCell(Local_Grid, k + 1, row, error);
        continue;
      }
      // Divides by the same factor the fill multiplied with, so the model keeps its own angle
      // unit.
      Table()[v].LocalFrame.Angles[k] = number / AngleFactor;
      shown_[{Local_Grid, {k + 1, row}}] = Local_Grid->Cell(k + 1, row);
    }
  }
}

// The refill shows accepted angles in the standard format and replaces refused text with the
// stored value.
void TKinem_Mod::Local_GridExit() {
  GridToIvLocal();
  IvLocalToGridT();
}

// Space on an angle cell outside the editor stores the grid and keeps the focus here; other keys
// are left to the grid.
bool TKinem_Mod::Local_GridKeyPress(const KeyEvent& key) {
  const int col = Local_Grid->Col();
  if (key.key != kKeySpace || col < 1 || col > 3 || Local_Grid->IsEditing()) return false;
  GridToIvLocal();
  Local_Grid->setFocus();
  return true;
}

// ---- friction --------------------------------------------------------------------------

void TKinem_Mod::IvTribologToGrid() {
  if (!doc_) return;
  const MODEL& m = Model();
  const CONTUR& c = Contour();
  const int l = Language();
  const int n = ClampCount(c.VectorCount, kContourVectorMax);
  Tribolog_charn->SetRowCount(n + 1);
  Tribolog_charn->SetColCount(3);
  Show(Tribolog_charn, 0, 0, LangText(l, 2308));
  Show(Tribolog_charn, 1, 0, LangText(l, 23151));
  Show(Tribolog_charn, 2, 0, LangText(l, 23152) + LengthUnitName(m.Units, state_.LangEnglish));
  for (int i = 0; i < n; ++i) {
    const int v = c.Vectors[i];
    Show(Tribolog_charn, 0, i + 1, std::to_string(v));
    if (!InVectorTable(v)) continue;
    // Both values are shown unscaled, and GridToIvTribolog stores the typed numbers unscaled too.
    Show(Tribolog_charn, 1, i + 1, PlainNumberText(Table()[v].Friction));
    Show(Tribolog_charn, 2, i + 1, PlainNumberText(Table()[v].JournalDiam));
  }
  Tribolog_charn->SetFixedCols(1);
  Tribolog_charn->SetFixedRows(1);
  Tribolog_charn->FitColumnsToTexts();
}

void TKinem_Mod::GridToIvTribolog() {
  if (!doc_) return;
  Tribolog_charn->CommitEditor();
  for (int row = 1; row < Tribolog_charn->RowCount(); ++row) {
    const int v = RowVector(Tribolog_charn, 0, row);
    if (v < 0) continue;
    for (int k = 1; k <= 2; ++k) {
      // Columns 1 and 2 are stored independently, so a refused friction value does not stop the
      // diameter beside it.
      if (!Edited(Tribolog_charn, k, row)) continue;
      double number = 0;
      std::string error;
      if (!ReadTypedNumber(Tribolog_charn->Cell(k, row), number, state_.LangEnglish, &error)) {
        RefuseCell(Tribolog_charn, k, row, error);
        continue;
      }
      if (k == 1)
        Table()[v].Friction = number;
      else
        Table()[v].JournalDiam = number;
      shown_[{Tribolog_charn, {k, row}}] = Tribolog_charn->Cell(k, row);
    }
  }
}

// Stores without a refill, so a refused text stays visible in its cell, unlike in the local-system
// grid.
void TKinem_Mod::Tribolog_charnExit() { GridToIvTribolog(); }

// Works like the space key in the local-system grid, for the two value columns of this one.
bool TKinem_Mod::Tribolog_charnKeyPress(const KeyEvent& key) {
  const int col = Tribolog_charn->Col();
  if (key.key != kKeySpace || col < 1 || col > 2 || Tribolog_charn->IsEditing()) return false;
  GridToIvTribolog();
  Tribolog_charn->setFocus();
  return true;
}

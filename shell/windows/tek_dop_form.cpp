#include "shell/windows/tek_dop_form.h"

#include <QHeaderView>
#include <algorithm>

#include "model/model_document.h"
#include "model/text_utils.h"
#include "platform/keys.h"
#include "platform/string_grid.h"
#include "platform/text_controls.h"
#include "platform/text_fit.h"
#include "shell/windows/program_state.h"
#include "texts/lang_text.h"
#include "texts/program_text.h"

namespace {

constexpr int kGridCols = 4;
constexpr int kGridRows = kPrecisionRows + 1;
constexpr int kGridColWidths[kGridCols] = {127, 120, 80, 78};
constexpr int kGridRowHeight = 24;

bool IsApplyKey(int key) {
  return key == kKeyReturn || key == kKeyLeft || key == kKeyUp || key == kKeyRight || key == kKeyDown;
}

}  // namespace

std::string TTek_dop_form::Text(int id) const { return LangText(state_.LangEnglish, id); }

TTek_dop_form::TTek_dop_form(MdiFrame* frame, ProgramState& state) : MdiChildForm(frame), state_(state) {
  setObjectName(QStringLiteral("TTek_dop_form"));
  state_.TekDopFormOpen = 1;
  SetBorderIcons(false, false, false);
  SetClosedOnlyByItself(true);
  tabl_dop = Named(new StringGrid(this), "tabl_dop");
  tabl_dop->SetColCount(kGridCols);
  tabl_dop->SetRowCount(kGridRows);
  tabl_dop->SetFixedCols(2);
  tabl_dop->SetFixedRows(1);
  tabl_dop->SetDefaultRowHeight(kGridRowHeight);
  tabl_dop->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  tabl_dop->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  tabl_dop->OnKeyDown = [this](const KeyEvent& k) { return tabl_dopKeyDown(k); };
  tabl_dop->OnDblClick = [this] { tabl_dopDblClick(); };
  Button_def = Named(new PushButton(this), "Button_def");
  Save_time = Named(new PushButton(this), "Save_time");
  Esc_time = Named(new PushButton(this), "Esc_time");
  Button_def->OnClick = [this] { Button_defClick(); };
  Save_time->OnClick = [this] { Save_timeClick(); };
  Esc_time->OnClick = [this] { Esc_timeClick(); };
  OnClose = [this] { state_.TekDopFormOpen = 0; };
  // Close-all closes it as its cancel does: the precision it showed while editing is put back.
  OnDismiss = [this] { Esc_timeClick(); };
  Local_Interface_08();
  Layout();
  CentreInFrame();
}

void TTek_dop_form::Local_Interface_08() {
  SetCaption(Text(62));
  Button_def->SetCaption(Text(999));
  Save_time->SetCaption(Text(991));
  Esc_time->SetCaption(Text(992));
  tabl_dop->SetCell(0, 0, Text(6200));
  tabl_dop->SetCell(1, 0, Text(6203));
  tabl_dop->SetCell(2, 0, Text(6201));
  tabl_dop->SetCell(3, 0, Text(6202));
  for (int row = 1; row <= kPrecisionRows; ++row) tabl_dop->SetCell(0, row, Text(PrecisionRowName(row)));
}

namespace {

// The width of the widest sample any pair of counts gives (18 significant digits and 18 after
// the point at most), so that the sample column shows every sample whole, whatever is typed.
int WidestSample(const QFont& font) {
  ED_IZM units{};
  ED_IZM_E power{};
  const PrecisionPair pair = PrecisionPairOf(units, power, 1);
  int widest = 0;
  for (int32_t n = 0; n <= kMaxPrecisionDigits; ++n)
    for (int32_t d = 0; d <= kMaxPrecisionDigits; ++d) {
      *pair.significant = n, *pair.after = d;
      widest = std::max(widest, TextWidth(font, QString::fromStdString(PrecisionSampleText(units, power, 1))));
    }
  return widest;
}

}  // namespace

// The designed column widths, widened where a heading needs more in the platform's font, and
// the samples' column to the widest sample; the buttons under the table.
void TTek_dop_form::Layout() {
  constexpr int kMargin = 8;
  constexpr int kGap = 6;
  constexpr int kButtonHeight = 28;

  const QFont f = tabl_dop->font();
  int gridWidth = 0;
  for (int c = 0; c < kGridCols; ++c) {
    int w = kGridColWidths[c];
    for (int r = 0; r < (c == 0 ? kGridRows : 1); ++r)
      w = std::max(w, TextWidth(f, QString::fromStdString(tabl_dop->Cell(c, r))) + 8);
    if (c == 1) w = std::max(w, WidestSample(f) + 8);
    tabl_dop->SetColWidth(c, w);
    gridWidth += w;
  }
  const int frame = 2 * tabl_dop->frameWidth();
  tabl_dop->setGeometry(kMargin, kMargin, gridWidth + frame, kGridRows * kGridRowHeight + frame);
  const int top = tabl_dop->geometry().bottom() + 1 + kGap + 4;
  // The buttons under the table, at its right; the window is wide enough for both.
  const int right = std::max(gridWidth + frame + kMargin, 0);
  const int left = PlaceButtonsEndingAt(right, top, kButtonHeight, 110, {Button_def, Save_time, Esc_time});
  const int shift = std::max(0, kMargin - left);
  for (PushButton* b : {Button_def, Save_time, Esc_time}) b->move(b->x() + shift, b->y());
  SetClientSize(right + shift + kMargin, top + kButtonHeight + kMargin);
}

void TTek_dop_form::BindModel(const OpenRequest& request) {
  document_ = request.document;
  host_ = request.host;
  if (!document_) return;
  tabl_dop->setEnabled(false);
  PrecisionBackup = TakePrecision(document_->Model.Units, document_->PowerUnits);
  Full_tabl();
  Change_cell();
  tabl_dop->setEnabled(true);
  tabl_dop->SetCurrentCell(2, 1);
}

void TTek_dop_form::Full_tabl() {
  if (!document_) return;
  for (int row = 1; row <= kPrecisionRows; ++row)
    for (int col = 2; col <= 3; ++col)
      tabl_dop->SetCell(col, row,
                        FormatInt(PrecisionValue(document_->Model.Units, document_->PowerUnits, row, col == 3)));
}

void TTek_dop_form::Change_cell() {
  if (!document_) return;
  for (int row = 1; row <= kPrecisionRows; ++row) {
    const PrecisionPair pair = PrecisionPairOf(document_->Model.Units, document_->PowerUnits, row);
    for (int col = 2; col <= 3; ++col) {
      try {
        *(col == 2 ? pair.significant : pair.after) =
            ClampPrecision(ParseNumber(tabl_dop->Cell(col, row), state_.LangEnglish));
      } catch (const ConversionError&) {
        // A text that gives no number leaves the value as it was; Full_tabl shows it again.
      }
    }
  }
  for (int row = 1; row <= kPrecisionRows; ++row)
    tabl_dop->SetCell(1, row, PrecisionSampleText(document_->Model.Units, document_->PowerUnits, row));
}

bool TTek_dop_form::tabl_dopKeyDown(const KeyEvent& key) {
  if (key.ctrl || !IsApplyKey(key.key)) return false;
  const bool editing = tabl_dop->IsEditing();
  // The typed text is in the cell before it is applied.
  if (editing) tabl_dop->CommitEditor();
  Change_cell();
  Full_tabl();
  if (!editing) return false;  // the grid moves on as usual
  // The editor took the key: the move is made here.
  tabl_dop->setFocus();
  if (key.key == kKeyReturn) return true;
  int col = tabl_dop->Col(), row = tabl_dop->Row();
  if (key.key == kKeyLeft) col = std::max(2, col - 1);
  if (key.key == kKeyRight) col = std::min(3, col + 1);
  if (key.key == kKeyUp) row = std::max(1, row - 1);
  if (key.key == kKeyDown) row = std::min(kPrecisionRows, row + 1);
  tabl_dop->SetCurrentCell(col, row);
  return true;
}

void TTek_dop_form::tabl_dopDblClick() {
  if (tabl_dop->IsEditing()) tabl_dop->CommitEditor();
  Change_cell();
  Full_tabl();
}

void TTek_dop_form::Button_defClick() {
  if (!document_) return;
  SetDefaultPrecision(document_->Model.Units, document_->PowerUnits);
  Full_tabl();
  Change_cell();
}

bool TTek_dop_form::Save_timeClick() {
  if (!document_) return false;
  if (tabl_dop->IsEditing()) tabl_dop->CommitEditor();
  // Every cell is checked before anything is written.
  PrecisionValues values{};
  for (int row = 1; row <= kPrecisionRows; ++row) {
    for (int col = 2; col <= 3; ++col) {
      const std::string cell = tabl_dop->Cell(col, row);
      int32_t value = -1;
      try {
        value = ParseStrictInt(cell, state_.LangEnglish);
      } catch (const ConversionError&) {
      }
      if (value < 0 || value > kMaxPrecisionDigits) {
        tabl_dop->SetCurrentCell(col, row);
        tabl_dop->setFocus();
        const std::string text = LangText(state_.LangEnglish, ProgramMessage::PrecisionCellInvalid,
                                          {tabl_dop->Cell(0, row), tabl_dop->Cell(col, 0), cell});
        if (host_) host_->Message(text);
        return false;
      }
      values[2 * (row - 1) + (col - 2)] = value;
    }
  }
  PutPrecision(values, document_->Model.Units, document_->PowerUnits);
  ED_IZM_E power = document_->PowerUnits;
  PutPrecision(values, document_->Model_dop.Units, power);
  // The pictures write their numbers with the digits chosen.
  if (values != PrecisionBackup) document_->NoteEdited();
  state_.TekDopFormOpen = 0;
  CloseSelf();
  return true;
}

void TTek_dop_form::Esc_timeClick() {
  if (document_) PutPrecision(PrecisionBackup, document_->Model.Units, document_->PowerUnits);
  state_.TekDopFormOpen = 0;
  CloseSelf();
}

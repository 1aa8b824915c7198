/*
 * Shows the favourites file in an editable grid with a category filter. BindModel prepares
 * headings and filter, then ArgToGridT has Config_base_rt read the file and ShowEntries fill the
 * rows. Edits live only in the grid until Config_base_wt writes them; saved_ keeps the last known
 * file content, and Modified compares the grid with it. A filtered grid holds just part of the
 * list, so editing and saving are switched off while a category is selected.
 */
#include "shell/windows/open_base.h"

#include <QHeaderView>
#include <algorithm>

#include "model/model_document.h"
#include "model/text_utils.h"
#include "platform/input_controls.h"
#include "platform/speed_button.h"
#include "platform/string_grid.h"
#include "platform/text_controls.h"
#include "platform/text_fit.h"
#include "shell/windows/program_state.h"
#include "shell/windows/velt_main.h"
#include "texts/lang_text.h"
#include "texts/program_text.h"

namespace {

// Column 0 holds the row number, so column c shows fields[c - 1] throughout. The 0 in kHeadings is
// a filler: the number column gets its heading directly.
constexpr int kCols = 1 + kFavouriteFields;
constexpr int kColWidths[kCols] = {20, 100, 100, 150, 300, 200};
constexpr int kHeadings[kCols] = {0, 1300, 1301, 1302, 1303, 1304};

}  // namespace

std::string TOpenBase::Text(int id) const { return LangText(state_.LangEnglish, id); }

TOpenBase::TOpenBase(MdiFrame* frame, ProgramState& state) : MdiChildForm(frame), state_(state) {
  setObjectName(QStringLiteral("TOpenBase"));
  state_.OpenBaseOpen = 1;
  DG_ARG_T = Named(new StringGrid(this), "DG_ARG_T");
  DG_ARG_T->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  // The order of the handlers fixes the order of the returned buttons: add, delete, up, down.
  const auto rowButtons = MakeRowButtons(this, {[this] { Add_argClick(); }, [this] { Del_argClick(); },
                                                [this] { Button4Click(); }, [this] { Button5Click(); }});
  SpeedButton1 = rowButtons[0];
  SpeedButton2 = rowButtons[1];
  SpeedButton3 = rowButtons[2];
  SpeedButton4 = rowButtons[3];
  Label1 = Named(new Label(this), "Label1");
  ComboBox1 = Named(new ComboBox(this), "ComboBox1");
  ComboBox1->OnChange = [this] { ComboBox1CloseUp(); };
  Button_OpenFile = Named(new PushButton(this), "Button_OpenFile");
  Save_arg = Named(new PushButton(this), "Save_arg");
  Esc_arg = Named(new PushButton(this), "Esc_arg");
  Button_OpenFile->OnClick = [this] { Button_OpenFileClick(); };
  Save_arg->OnClick = [this] { Save_argClick(); };
  Esc_arg->OnClick = [this] { Esc_argClick(); };
  // Set once all controls exist, because Layout uses every one of them.
  OnResize = [this] { Layout(); };
  OnClose = [this] { state_.OpenBaseOpen = 0; };
  SetCaption(Text(13));
}

// The buttons, the filter and the commands in a bar along the top; the list below.
void TOpenBase::Layout() {
  constexpr int kMargin = 8;
  constexpr int kGap = 6;
  constexpr int kBar = 32;

  // x moves rightwards as each control is placed. Four buttons of 32 + 2 take it from 8 to 144,
  // and the gap puts the label at 150.
  int x = kMargin;
  for (SpeedButton* b : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4}) {
    b->setGeometry(x, kMargin, kBar, kBar);
    x += kBar + 2;
  }
  x += kGap;
  const int labelWidth = WidthForText(Label1, Label1->text());
  Label1->SetBounds(x, kMargin, labelWidth, kBar);
  x += labelWidth + 4;
  // At least 160, or the longest item plus 40 for the frame and arrow. It depends on the items
  // present, so Layout has to run after the filter is filled.
  int comboWidth = 160;
  for (int i = 0; i < ComboBox1->ItemCount(); ++i)
    comboWidth = std::max(comboWidth, TextWidth(ComboBox1->font(), ComboBox1->itemText(i)) + 40);
  ComboBox1->SetBounds(x, kMargin + 2, comboWidth, kBar - 4);
  x += comboWidth + kGap;
  for (PushButton* b : {Button_OpenFile, Save_arg, Esc_arg}) {
    const int w = std::max(90, WidthForText(b, b->text()));
    b->SetBounds(x, kMargin, w, kBar);
    x += w + 4;
  }
  const int top = kMargin + kBar + kGap;
  // The list starts at 8 + 32 + 6 = 46. The minimums of 100 and 60 keep its size positive when the
  // window is very small.
  DG_ARG_T->setGeometry(kMargin, top, std::max(100, width() - 2 * kMargin), std::max(60, height() - top - kMargin));
}

void TOpenBase::BindModel(const OpenRequest& request) {
  document_ = request.document;
  host_ = request.host;
  SetOuterSize(720, 400);
  SpeedButton1->SetHint(Text(1305));
  SpeedButton2->SetHint(Text(1306));
  SpeedButton3->SetHint(Text(2110));
  SpeedButton4->SetHint(Text(2111));
  Label1->SetCaption(Text(1307));
  Button_OpenFile->SetCaption(Text(12));
  Save_arg->SetCaption(Text(991));
  Esc_arg->SetCaption(Text(992));
  DG_ARG_T->SetColCount(kCols);
  DG_ARG_T->SetRowCount(2);
  DG_ARG_T->SetCell(0, 0, "№");
  for (int c = 1; c < kCols; ++c) DG_ARG_T->SetCell(c, 0, Text(kHeadings[c]));
  const QFont f = DG_ARG_T->font();
  // Measures the heading cells, so these must be filled first. Each column gets its preset width
  // or more if the translated heading needs it; column 0 also has room for three digits.
  for (int c = 0; c < kCols; ++c)
    DG_ARG_T->SetColWidth(c, std::max({kColWidths[c], TextWidth(f, QString::fromStdString(DG_ARG_T->Cell(c, 0))) + 8,
                                       c == 0 ? TextWidth(f, QStringLiteral("000")) + 8 : 0}));
  // The filter must stand on the item for all categories before ArgToGridT, since the reading
  // takes its category from the box. Layout comes afterwards to allow for the category names just
  // added.
  ComboBox1->Clear();
  ComboBox1->AddItem(Text(1308));
  ComboBox1->SetItemIndex(0);
  shownCategory_ = 0;
  ArgToGridT();
  Layout();
  DG_ARG_T->setFocus();
}

void TOpenBase::Report(const std::string& text) {
  // Without a host the message is dropped.
  if (host_) host_->Message(text);
}

// Compares the text and not the index, because sorting can move this item anywhere in the list.
bool TOpenBase::AllCategories() const { return ComboBox1->Text() == Text(1308); }

void TOpenBase::ArgToGridT() {
  DG_ARG_T->setEnabled(false);
  DG_ARG_T->SetRowCount(2);
  DG_ARG_T->SetFixedCols(1);
  DG_ARG_T->SetFixedRows(1);
  Config_base_rt();
  DG_ARG_T->setEnabled(true);
}

void TOpenBase::ShowEntries(const std::vector<FavouriteEntry>& entries) {
  // An empty list shows one empty numbered row to type into.
  DG_ARG_T->SetRowCount(std::max<int>(2, static_cast<int>(entries.size()) + 1));
  for (int r = 1; r < DG_ARG_T->RowCount(); ++r) {
    DG_ARG_T->SetCell(0, r, FormatInt(r));
    // Row r shows entry r - 1. Three entries give four rows with the heading; an empty list gives
    // two, the second with blank fields.
    for (int c = 1; c < kCols; ++c)
      DG_ARG_T->SetCell(c, r, r <= static_cast<int>(entries.size()) ? entries[r - 1].fields[c - 1] : std::string());
  }
}

void TOpenBase::Config_base_rt() {
  if (host_) host_->Status(2, "000");
  const FavouritesRead read = ReadFavourites(FavouritesPath());
  // Takes the whole list even under a filter, so saved_ mirrors the file and not the grid.
  saved_ = read.entries;
  const bool all = AllCategories();
  std::vector<FavouriteEntry> shown;
  const std::string category = ComboBox1->Text();
  for (const FavouriteEntry& e : read.entries)
    if (all || e.Category() == category) shown.push_back(e);
  ShowEntries(shown);
  // Under a single category the box keeps its items, so the chosen index stays valid.
  if (!all) return;
  ComboBox1->setEnabled(false);
  ComboBox1->Clear();
  ComboBox1->AddItem(Text(1308));
  for (const FavouriteEntry& e : read.entries)
    if (ComboBox1->IndexOf(e.Category()) < 0) ComboBox1->AddItem(e.Category());
  ComboBox1->SortItems();
  // Sorting may have moved the item for all categories, so its index is looked up again and
  // remembered.
  ComboBox1->SetItemIndex(ComboBox1->IndexOf(Text(1308)));
  shownCategory_ = ComboBox1->ItemIndex();
  ComboBox1->setEnabled(true);
}

std::vector<FavouriteEntry> TOpenBase::GridEntries() const {
  std::vector<FavouriteEntry> entries;
  for (int r = 1; r < DG_ARG_T->RowCount(); ++r) {
    FavouriteEntry e;
    // Reads the cells only, so text still in an open editor is missed; ComboBox1CloseUp and
    // Config_base_wt commit the editor first.
    for (int c = 1; c < kCols; ++c) e.fields[c - 1] = DG_ARG_T->Cell(c, r);
    entries.push_back(std::move(e));
  }
  return entries;
}

bool TOpenBase::Modified() const {
  // Only the whole list can be edited.
  if (shownCategory_ != ComboBox1->IndexOf(Text(1308))) return false;
  std::vector<FavouriteEntry> entries = GridEntries();
  // Blank rows do not count as edits, so the placeholder row of an empty list equals an empty
  // file. Order does count: moving an entry makes the lists differ.
  std::erase_if(entries, [](const FavouriteEntry& e) { return e.Blank(); });
  return entries != saved_;
}

void TOpenBase::ComboBox1CloseUp() {
  const int chosen = ComboBox1->ItemIndex();
  if (DG_ARG_T->IsEditing()) DG_ARG_T->CommitEditor();
  // Another filter reads the file again: edits not saved are dropped only when the user agrees.
  if (Modified() && !(host_ && host_->AskYesNo(LangText(state_.LangEnglish, ProgramMessage::FavouritesEditsDropped)))) {
    ComboBox1->SetItemIndex(shownCategory_);
    return;
  }
  // Set before the reading, which replaces it with the sorted position when all categories are
  // chosen.
  shownCategory_ = chosen;
  Config_base_rt();
  const bool all = AllCategories();
  // Saving writes exactly the rows in the grid, so a save under a filter would remove the other
  // categories from the file. Opening an entry stays possible.
  for (QWidget* w :
       {static_cast<QWidget*>(SpeedButton1), static_cast<QWidget*>(SpeedButton2), static_cast<QWidget*>(SpeedButton3),
        static_cast<QWidget*>(SpeedButton4), static_cast<QWidget*>(Save_arg)})
    w->setEnabled(all);
  DG_ARG_T->SetEditable(all);
}

bool TOpenBase::Config_base_wt() {
  if (DG_ARG_T->IsEditing()) DG_ARG_T->CommitEditor();
  const std::vector<FavouriteEntry> entries = GridEntries();
  std::string error;
  if (!WriteFavourites(FavouritesPath(), entries, state_.LangEnglish, &error)) {
    Report(error);
    return false;
  }
  // Reached only after a successful write; after a failure saved_ is unchanged and the edits still
  // count as unsaved.
  saved_ = entries;
  std::erase_if(saved_, [](const FavouriteEntry& e) { return e.Blank(); });
  return true;
}

void TOpenBase::Add_argClick() {
  const std::vector<FavouriteEntry> entries = GridEntries();
  // The empty row of an empty list takes the entry.
  const bool reuse = entries.size() == 1 && entries[0].Blank();
  // RowCount includes the heading, so it is also the number of the next row: with three entries it
  // is 4, and the grid grows to 5.
  const int row = reuse ? 1 : DG_ARG_T->RowCount();
  if (!reuse) DG_ARG_T->SetRowCount(row + 1);
  DG_ARG_T->SetCell(0, row, FormatInt(row));
  // In field order: category, author, title, folder, comment. The first and last are placeholders
  // to type over; without an open model the middle three are empty.
  const std::string fields[kFavouriteFields] = {"kategory",
                                                document_ ? document_->Config.CfgModelAuthor : std::string(),
                                                document_ ? document_->Config.CfgModelTitle : std::string(),
                                                document_ ? document_->Folder().string() : std::string(), "Comment"};
  for (int c = 1; c < kCols; ++c) DG_ARG_T->SetCell(c, row, fields[c - 1]);
  DG_ARG_T->setFocus();
}

void TOpenBase::Del_argClick() {
  // The range 1 to kCols - 1 covers the fields and leaves out the number column; moving rows uses
  // the same range.
  DG_ARG_T->DeleteCurrentRow(1, kCols - 1);
  DG_ARG_T->setFocus();
}

void TOpenBase::Button4Click() { DG_ARG_T->MoveCurrentRow(-1, 1, kCols - 1); }
void TOpenBase::Button5Click() { DG_ARG_T->MoveCurrentRow(1, 1, kCols - 1); }

void TOpenBase::Button_OpenFileClick() {
  // Column 4 is the folder, fields[3]. It comes from the grid, so an entry not yet saved can be
  // opened too.
  const std::string folder = DG_ARG_T->Cell(4, DG_ARG_T->Row());
  if (auto* main = dynamic_cast<TVELT_main*>(Frame())) main->Load_file_VLTClick(folder, this);
  DG_ARG_T->setFocus();
}

void TOpenBase::Esc_argClick() {
  // The OnClose handler sets the same flag to 0, so clearing it here as well changes nothing
  // further.
  state_.OpenBaseOpen = 0;
  Close();
}

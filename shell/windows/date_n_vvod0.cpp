/*
 * Builds the passport window and moves its four texts between the controls and the model.
 * BindModel supplies the document, host and settings and settles the mode, and Button1Click does
 * nothing until a document is bound. The mode then sends the button to CreateModel or SaveEdits.
 * Both write the memo texts through WriteTexts, and both return false and leave the window open
 * when a step fails. The flag state_.DateNVvod0Open is shared with the rest of the program: it is
 * 1 from construction on and goes back to 0 wherever the window closes.
 */
#include "shell/windows/date_n_vvod0.h"

#include <algorithm>
#include <filesystem>

#include "model/model_document.h"
#include "model/model_folder.h"
#include "model/passport_texts.h"
#include "model/program_settings.h"
#include "platform/dialogs.h"
#include "platform/input_controls.h"
#include "platform/keys.h"
#include "platform/text_controls.h"
#include "platform/text_fit.h"
#include "shell/calc/model_pickers.h"
#include "shell/windows/program_state.h"
#include "shell/windows/velt_main.h"
#include "texts/lang_text.h"
#include "texts/program_text.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kFilter = "Данные для модели ВЕЛТа (*.vlt);;Все файлы (*)";

}  // namespace

std::string TDate_N_vvod0::Text(int id) const { return LangText(state_.LangEnglish, id); }

TDate_N_vvod0::TDate_N_vvod0(MdiFrame* frame, ProgramState& state) : MdiChildForm(frame), state_(state) {
  setObjectName(QStringLiteral("TDate_N_vvod0"));
  state_.DateNVvod0Open = 1;
  SetBorderIcons(false, false, false);
  Label1 = Named(new Label(this), "Label1");
  Edit1 = Named(new Edit(this), "Edit1");
  Label2 = Named(new Label(this), "Label2");
  Edit2 = Named(new Edit(this), "Edit2");
  Label3 = Named(new Label(this), "Label3");
  Memo1 = Named(new Memo(this), "Memo1");
  Label4 = Named(new Label(this), "Label4");
  Memo2 = Named(new Memo(this), "Memo2");
  Button1 = Named(new PushButton(this), "Button1");
  Button2 = Named(new PushButton(this), "Button2");
  for (Memo* m : {Memo1, Memo2}) {
    m->SetReadOnly(false);
    m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  }
  Edit1->OnKeyDown = [this](const KeyEvent& k) { return Edit1KeyDown(k); };
  Edit2->OnKeyDown = [this](const KeyEvent& k) { return Edit2KeyDown(k); };
  Button1->OnClick = [this] { Button1Click(); };
  Button2->OnClick = [this] { Button2Click(); };
  // Clears the flag for a close that does not come through this window's own buttons, which clear
  // it themselves.
  OnClose = [this] { state_.DateNVvod0Open = 0; };
  // The captions have to be in place before Layout, which measures the label texts to size the
  // labels and the edits.
  Local_Interface_Date_N_vvod0();
  Layout();
  CentreInFrame();
  Edit1->setFocus();
}

void TDate_N_vvod0::Local_Interface_Date_N_vvod0() {
  SetCaption(Text(96));
  Label1->SetCaption(Text(1301));
  Label2->SetCaption(Text(1302));
  Label3->SetCaption(Text(98));
  Label4->SetCaption(Text(99));
  Button1->SetCaption(Text(991));
  Button2->SetCaption(Text(992));
}

void TDate_N_vvod0::Layout() {
  constexpr int kClientWidth = 383;
  constexpr int kClientHeight = 348;
  constexpr int kMargin = 8;

  // The wider label fixes where both edits start, so they line up in either language. With label
  // widths of 60 and 80, the edits start at 8 + 80 + 4 = 92 and are 383 - 8 - 92 = 283 wide.
  const int labelWidth = std::max(WidthForText(Label1, Label1->text()), WidthForText(Label2, Label2->text()));
  const int editLeft = kMargin + labelWidth + 4;
  const int editWidth = kClientWidth - kMargin - editLeft;
  Label1->SetBounds(kMargin, 10, labelWidth, 22);
  Edit1->SetBounds(editLeft, 8, editWidth, 26);
  Label2->SetBounds(kMargin, 42, labelWidth, 22);
  Edit2->SetBounds(editLeft, 40, editWidth, 26);
  const int memoWidth = kClientWidth - 2 * kMargin;
  Label3->SetBounds(kMargin, 72, WidthForText(Label3, Label3->text()), 22);
  Memo1->SetBounds(kMargin, 94, memoWidth, 96);
  Label4->SetBounds(kMargin, 196, WidthForText(Label4, Label4->text()), 22);
  Memo2->SetBounds(kMargin, 218, memoWidth, 88);
  // The row ends at 383 - 8 = 375 from the left. Its bottom is 312 + 28 = 340, which leaves the
  // same margin of 8 under the buttons. Moving a memo means moving this top and kClientHeight with
  // it.
  PlaceButtonsEndingAt(kClientWidth - kMargin, 312, 28, 96, {Button1, Button2});
  SetClientSize(kClientWidth, kClientHeight);
}

void TDate_N_vvod0::SetMode(int mode) {
  state_.DateNVvod0Open = 1;
  mode_ = mode;
  SetCaption(Text(mode == 1 ? 96 : 993));
}

void TDate_N_vvod0::BindModel(const OpenRequest& request) {
  document_ = request.document;
  host_ = request.host;
  program_ = request.program;
  // Any request mode other than 1 counts as editing, so mode_ is 1 or 2 after binding.
  SetMode(request.mode == 1 ? 1 : 2);
  // Without a document the mode and caption are set, but the fields keep what they hold.
  if (!document_) return;
  if (mode_ == 1) {
    // A new model starts with the catalogue's author and title, not those of the open model.
    Edit1->SetText(Text(91));
    Edit2->SetText(Text(92));
    return;
  }
  Edit1->SetText(document_->Config.CfgModelAuthor);
  Edit2->SetText(document_->Config.CfgModelTitle);
  // The memo texts are read from files through the model's series, so a document that has no
  // folder yet leaves both memos as they are.
  if (!document_->Folder().empty()) {
    Memo1->SetText(ReadPassportText(document_->Series(), kExplanationsFile));
    Memo2->SetText(ReadPassportText(document_->Series(), kConclusionsFile));
  }
}

// Return steps from the author to the title, and Return in the title saves; Escape cancels from
// either. The result is true just for the keys acted on here.
bool TDate_N_vvod0::Edit1KeyDown(const KeyEvent& key) {
  if (key.key == kKeyReturn) {
    Edit2->setFocus();
    return true;
  }
  if (key.key == kKeyEscape) {
    Button2Click();
    return true;
  }
  return false;
}

bool TDate_N_vvod0::Edit2KeyDown(const KeyEvent& key) {
  if (key.key == kKeyReturn) {
    Button1Click();
    return true;
  }
  if (key.key == kKeyEscape) {
    Button2Click();
    return true;
  }
  return false;
}

// The two texts into the model folder; a failure is shown.
bool TDate_N_vvod0::WriteTexts() {
  // The second text is tried even when the first has failed, so one bad file does not hold back
  // the other. Each failure shows its own message, and either one makes the result false.
  std::string error;
  bool ok = WritePassportText(document_->Series(), kExplanationsFile, Memo1->Text(), state_.LangEnglish, &error);
  if (!ok && host_) host_->Message(error);
  if (!WritePassportText(document_->Series(), kConclusionsFile, Memo2->Text(), state_.LangEnglish, &error)) {
    if (host_) host_->Message(error);
    ok = false;
  }
  return ok;
}

// Picks a place, makes the model folder there and then writes the texts. Returns true when the
// window has closed, which includes a cancelled file dialog, and false when the window stays for
// another try.
bool TDate_N_vvod0::CreateModel() {
  SetCaption(Text(96));
  // The dialog starts in the program folder's "Models" (made when missing), with the default name.
  const std::string start = program_ ? (fs::path(NewModelPickerStart(*program_)) / "Vlt").string() : std::string();
  const auto picked = PickSaveFile(Text(994), kFilter, start);
  if (!picked || picked->empty()) {
    // Nothing is made and the open model keeps its passport.
    state_.DateNVvod0Open = 0;
    Close();
    return true;
  }
  // Noted as soon as a place is picked, so it stays noted even if a later step stops the creation.
  if (program_) NoteModelPlace(*program_, *picked);
  // The open model becomes the new folder's: its changes are offered to its own folder first.
  // A save asked for that fails keeps the window for another try.
  if (auto* main = dynamic_cast<TVELT_main*>(Frame()); main && !main->ReadyToReplaceModel()) return false;
  // The old folder, report name and mode are kept because CreateModelFolder works on the open
  // document itself. The folder shows afterwards whether the document has moved; the other two are
  // what must be put back if it has not.
  const std::string author = Edit1->Text(), title = Edit2->Text();
  const fs::path oldFolder = document_->Folder();
  const std::string oldReportName = document_->Config.CfgTextReportName;
  const int32_t oldMode = document_->Model.FileOpMode;
  document_->Config.CfgTextReportName = Text(93);
  document_->Model.FileOpMode = 1;
  std::string error;
  const bool made = CreateModelFolder(*document_, *picked, author, title, &error);
  if (document_->Folder() == oldFolder) {
    // The folder was refused before anything was written: the open model stays as it was.
    document_->Config.CfgTextReportName = oldReportName;
    document_->Model.FileOpMode = oldMode;
  }
  // This test comes after the restore above, so a refused folder leaves with the old values
  // already back in the document.
  if (!made) return false;  // the model routine has shown why; the window stays for another try
  if (host_) host_->Caption(author + " " + title);
  // WriteTexts goes through the document's series, so it has to follow CreateModelFolder.
  if (!WriteTexts()) return false;
  state_.DateNVvod0Open = 0;
  Close();
  return true;
}

bool TDate_N_vvod0::SaveEdits() {
  if (document_->Folder().empty()) {
    if (host_) host_->Message(LangText(state_.LangEnglish, ProgramMessage::FolderNotOpenedShort));
    return false;
  }
  // The texts go first: if they cannot be written, the document still has its old author and
  // title.
  if (!WriteTexts()) return false;
  SetCaption(Text(993));
  document_->Config.CfgModelAuthor = Edit1->Text();
  document_->Config.CfgModelTitle = Edit2->Text();
  if (host_) host_->Caption(document_->Config.CfgModelAuthor + " " + document_->Config.CfgModelTitle);
  std::string error;
  if (!SaveModelFolder(*document_, 0, &error)) return false;  // shown by the model routine
  if (host_) {
    host_->Status(0, Text(4));
    host_->Status(1, ModelNameOf(document_->Model));
    host_->Status(2, document_->Config.CfgModelTitle);
  }
  state_.DateNVvod0Open = 0;
  Close();
  return true;
}

bool TDate_N_vvod0::Button1Click() {
  // CreateModel, SaveEdits and WriteTexts use document_ without testing it, so this check guards
  // all three.
  if (!document_) return false;
  return mode_ == 1 ? CreateModel() : SaveEdits();
}

// Typed text stays in the controls until Button1Click, so cancelling only has to clear the flag
// and close.
void TDate_N_vvod0::Button2Click() {
  state_.DateNVvod0Open = 0;
  Close();
}

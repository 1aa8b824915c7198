/*
 * Edits the program's print settings: the viewer program, the folders, the print template and the
 * background report switch. BindModel hands over the shared settings object, and FormCreate
 * refreshes it and fills the edits from it. The "..." buttons and the check box write straight
 * into that object, while other typed text waits there until Button6Click, which copies the edits,
 * checks the paths and writes the settings file. A background search can propose viewer programs:
 * its results go to Memo1, and Button10Click copies the chosen line into Edit10. While the search
 * runs, state_.DirectoriesCloseAllowed is 0, and each way out of it must set it back to 1.
 */
#include "shell/windows/date_n_vvod.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "model/file_set.h"
#include "model/model_document.h"
#include "model/program_settings.h"
#include "platform/background_job.h"
#include "platform/dialogs.h"
#include "platform/input_controls.h"
#include "platform/text_controls.h"
#include "platform/text_fit.h"
#include "shell/calc/print_cfg.h"
#include "shell/calc/viewer_search.h"
#include "shell/windows/program_state.h"
#include "texts/lang_text.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kAllFiles = "Все файлы (*)";

// The folder of a path typed into an edit, where a file dialog starts.
std::string FolderOf(const std::string& path) {
  // An empty path gives an empty folder, a folder gives itself, and anything else gives its
  // parent: /opt/app/view becomes /opt/app when it is not a folder. The error code overload keeps
  // an unreadable path from throwing.
  if (path.empty()) return {};
  std::error_code ec;
  if (fs::is_directory(path, ec)) return path;
  return fs::path(path).parent_path().string();
}

}  // namespace

std::string TDate_N_vvod::Text(int id) const { return LangText(state_.LangEnglish, id); }

TDate_N_vvod::TDate_N_vvod(MdiFrame* frame, ProgramState& state) : MdiChildForm(frame), state_(state) {
  setObjectName(QStringLiteral("TDate_N_vvod"));
  state_.DateNVvodOpen = 1;
  SetBorderIcons(true, false, false);
  search_ = new BackgroundJob(this);
  auto label = [this](const char* name) { return Named(new Label(this), name); };
  auto edit = [this](const char* name) { return Named(new Edit(this), name); };
  auto button = [this](const char* name, const std::string& caption = {}) {
    return Named(new PushButton(this, caption), name);
  };
  Label29 = label("Label29");
  Edit10 = edit("Edit10");
  Button0 = button("Button0", "...");
  CheckBox55 = Named(new CheckBox(this), "CheckBox55");
  Button9 = button("Button9");
  Label2 = label("Label2");
  Label2->SetWordWrap(true);
  Label2->hide();
  Memo1 = Named(new Memo(this), "Memo1");
  Memo1->SetReadOnly(false);
  // Without wrapping, each path found stays on one visible line, which suits choosing it by the
  // caret in Button10Click.
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Button10 = button("Button10");
  // The five paths: a label, an edit and a "..." button each.
  Label* labels[5];
  Edit* edits[5];
  PushButton* dots[5];
  // The rows are in screen order, not number order: Edit6 comes before Edit5. The three assignment
  // lines after the loop rely on this order, so change them together.
  const char* names[5][3] = {{"Label25", "Edit6", "Button1"},
                             {"Label24", "Edit5", "Button2"},
                             {"Label27", "Edit7", "Button3"},
                             {"Label28", "Edit8", "Button4"},
                             {"Label31", "Edit9", "Button5"}};
  for (int i = 0; i < 5; ++i) {
    labels[i] = label(names[i][0]);
    edits[i] = edit(names[i][1]);
    dots[i] = button(names[i][2], "...");
  }
  Label25 = labels[0], Label24 = labels[1], Label27 = labels[2], Label28 = labels[3], Label31 = labels[4];
  Edit6 = edits[0], Edit5 = edits[1], Edit7 = edits[2], Edit8 = edits[3], Edit9 = edits[4];
  Button1 = dots[0], Button2 = dots[1], Button3 = dots[2], Button4 = dots[3], Button5 = dots[4];
  Button7 = button("Button7");
  Button6 = button("Button6");
  Button8 = button("Button8");
  Button0->OnClick = [this] { Button0Click(); };
  Button1->OnClick = [this] { Button1Click(); };
  Button2->OnClick = [this] { Button2Click(); };
  Button3->OnClick = [this] { Button3Click(); };
  Button4->OnClick = [this] { Button4Click(); };
  Button5->OnClick = [this] { Button5Click(); };
  Button6->OnClick = [this] { Button6Click(); };
  Button7->OnClick = [this] { Button7Click(); };
  Button8->OnClick = [this] { Button8Click(); };
  Button9->OnClick = [this] { Button9Click(); };
  Button10->OnClick = [this] { Button10Click(); };
  CheckBox55->OnClick = [this] { CheckBox55Click(); };
  // Closing stops a running search; nothing waits for it to end.
  OnClose = [this] {
    // The search may be stopped before SearchEnded has run, so the close permission is restored
    // here as well.
    search_->Stop();
    state_.DirectoriesCloseAllowed = 1;
    state_.DateNVvodOpen = 0;
  };
  Local_Interface1();
  Layout();
  CentreInFrame();
}

TDate_N_vvod::~TDate_N_vvod() {
  // Repeats the stop and the permission for a window destroyed without passing through OnClose.
  search_->Stop();
  state_.DirectoriesCloseAllowed = 1;
}

void TDate_N_vvod::Local_Interface1() {
  SetCaption(Text(65));
  Label29->SetCaption(Text(651));
  CheckBox55->SetCaption(Text(652));
  Button9->SetCaption(Text(658));
  Button10->SetCaption(Text(659));
  Label25->SetCaption(Text(653));
  Label24->SetCaption(Text(654));
  Label27->SetCaption(Text(655));
  Label28->SetCaption(Text(656));
  Label31->SetCaption(Text(657));
  Button7->SetCaption(Text(9990));
  Button6->SetCaption(Text(991));
  Button8->SetCaption(Text(992));
}

// One column: the viewer and its search, the five paths, then the commands.
void TDate_N_vvod::Layout() {
  constexpr int kClientWidth = 410;
  constexpr int kMargin = 8;
  constexpr int kGap = 4;
  constexpr int kEdit = 26;
  constexpr int kLabel = 22;
  constexpr int kButton = 28;
  constexpr int kDots = 30;

  const int full = kClientWidth - 2 * kMargin;
  // The edit, the gap and the dots button fill the full width: 360 + 4 + 30 = 394, which ends at
  // 402, the right margin of the 410-wide client area.
  const int editWidth = full - kDots - kGap;
  int y = kMargin;
  // Places one labelled path and moves y below it. From y = 8 the label is at 8, the edit at 30,
  // and the next item starts at 64.
  auto field = [&](Label* l, Edit* e, PushButton* dots) {
    l->SetBounds(kMargin, y, full, kLabel);
    y += kLabel;
    e->SetBounds(kMargin, y, editWidth, kEdit);
    dots->SetBounds(kMargin + editWidth + kGap, y, kDots, kEdit);
    y += kEdit + 2 * kGap;
  };
  field(Label29, Edit10, Button0);
  CheckBox55->SetBounds(kMargin, y - kGap, full, kLabel);
  y += kLabel;
  Button9->SetBounds(kMargin, y, full, kButton);
  y += kButton + kGap;
  // Room for two lines is kept even while the label is hidden, so showing it after a search moves
  // nothing.
  Label2->SetBounds(kMargin, y, full, 2 * kLabel);
  y += 2 * kLabel;
  Memo1->SetBounds(kMargin, y, full, 64);
  y += 64 + kGap;
  const int selectWidth = std::max(110, WidthForText(Button10, Button10->text()));
  // The button is aligned to the right margin, so a longer caption extends it to the left.
  Button10->SetBounds(kMargin + full - selectWidth, y, selectWidth, kButton);
  y += kButton + 2 * kGap;
  field(Label25, Edit6, Button1);
  field(Label24, Edit5, Button2);
  field(Label27, Edit7, Button3);
  field(Label28, Edit8, Button4);
  field(Label31, Edit9, Button5);
  Button7->SetBounds(kMargin, y, std::max(200, WidthForText(Button7, Button7->text())), kButton);
  y += kButton + 2 * kGap;
  PlaceButtonsEndingAt(kClientWidth - kMargin, y, kButton, 96, {Button6, Button8});
  // The height follows from the final y, so a control added above enlarges the window by itself.
  SetClientSize(kClientWidth, y + kButton + kMargin);
}

void TDate_N_vvod::BindModel(const OpenRequest& request) {
  document_ = request.document;
  host_ = request.host;
  program_ = request.program;
  // This cannot run from the constructor, because it needs the pointers set just above.
  FormCreate();
}

void TDate_N_vvod::FormCreate() {
  state_.DateNVvodOpen = 1;
  state_.DirectoriesCloseAllowed = 1;
  // This comes before FillEdits, so the edits show whatever it leaves in the settings.
  if (program_ && document_) ReadPrintCfg(*program_, *document_);
  FillEdits();
  // There is nothing to choose from until a search has ended.
  Button10->setEnabled(false);
}

void TDate_N_vvod::FillEdits() {
  if (!program_) return;
  Edit10->SetText(program_->ViewerProgram);
  Edit6->SetText(program_->ProgramDir);
  Edit5->SetText(program_->PrintDataDir);
  Edit7->SetText(program_->PrintTemplate);
  Edit8->SetText(program_->ReportDir);
  Edit9->SetText(program_->TempDir);
  CheckBox55->SetChecked(program_->ReportsInBackground != 0);
}

void TDate_N_vvod::CheckBox55Click() {
  // The switch takes effect in memory at once; the file is written in Button6Click.
  if (program_) program_->ReportsInBackground = CheckBox55->Checked() ? 1 : 0;
}

void TDate_N_vvod::PickFile(Edit* edit, std::string& setting, const char* title) {
  // The typed text is taken first, so the dialog starts from it, and it stays in the setting even
  // if the dialog is cancelled.
  setting = edit->Text();
  if (const auto picked = PickOpenFile(title, kAllFiles, FolderOf(setting))) {
    setting = *picked;
    edit->SetText(setting);
  }
}

void TDate_N_vvod::PickDirectory(Edit* edit, std::string& setting, const char* title) {
  setting = edit->Text();
  // A typed path that is not an existing folder cannot serve as the starting point, so the program
  // folder is used instead.
  const std::string start = IsExistingFolder(setting) ? setting : (program_ ? program_->ProgramDir : std::string());
  if (const auto picked = PickFolder(title, start)) {
    setting = *picked;
    edit->SetText(setting);
  }
}

void TDate_N_vvod::Button0Click() {
  if (program_) PickFile(Edit10, program_->ViewerProgram, "Программа просмотра и печати отчетов");
}
void TDate_N_vvod::Button1Click() {
  if (program_) PickDirectory(Edit6, program_->ProgramDir, "Каталог  расположения программы");
}
void TDate_N_vvod::Button2Click() {
  if (program_) PickDirectory(Edit5, program_->PrintDataDir, "Каталог данных для  печати");
}
void TDate_N_vvod::Button3Click() {
  if (program_) PickFile(Edit7, program_->PrintTemplate, "Файл шаблона печати");
}
void TDate_N_vvod::Button4Click() {
  if (program_) PickDirectory(Edit8, program_->ReportDir, "Каталог готовых отчетов");
}
void TDate_N_vvod::Button5Click() {
  if (program_) PickDirectory(Edit9, program_->TempDir, "Каталог временных файлов");
}

void TDate_N_vvod::Button7Click() {
  if (!program_) return;
  SetProgramFolderPaths(*program_);
  // The edits are refilled from the settings, so text typed but not yet taken is lost.
  FillEdits();
}

// Returns ok unchanged, so that results can be combined. On failure the text goes to the message
// list and status field 0, and the path to field 1; after several failures the status fields show
// the last one.
bool TDate_N_vvod::Check(bool ok, int message, const std::string& path) {
  if (ok) return true;
  const std::string text = Text(message);
  if (host_) {
    host_->Message(text);
    host_->Status(0, text);
    host_->Status(1, path);
  }
  return false;
}

bool TDate_N_vvod::Button6Click() {
  if (!program_) return false;
  // The settings take the typed values before the checks, so they keep them even when a check
  // fails and the window stays open. The viewer program and the program folder are stored without
  // a check.
  program_->ViewerProgram = Edit10->Text();
  program_->ProgramDir = Edit6->Text();
  program_->PrintDataDir = Edit5->Text();
  program_->PrintTemplate = Edit7->Text();
  program_->ReportDir = Edit8->Text();
  program_->TempDir = Edit9->Text();
  // Every test runs and shows its own message.
  bool ok = Check(IsExistingFolder(program_->PrintDataDir), 700, program_->PrintDataDir);
  // Check stands to the left of &&; on the right, an earlier failure would skip it and its
  // message.
  ok = Check(IsReadableFile(program_->PrintTemplate), 701, program_->PrintTemplate) && ok;
  ok = Check(IsExistingFolder(program_->ReportDir), 702, program_->ReportDir) && ok;
  ok = Check(IsExistingFolder(program_->TempDir), 7021, program_->TempDir) && ok;
  if (!ok) return false;
  // The file goes where the program reads it; a failure keeps the window open.
  std::string error;
  if (!WritePrintCfgFile(*program_, PrintCfgPath(), state_.LangEnglish, &error)) {
    if (host_) {
      host_->Message(error);
      host_->Status(0, error);
      host_->Status(1, PrintCfgPath().string());
    }
    return false;
  }
  state_.DateNVvodOpen = 0;
  Close();
  return true;
}

void TDate_N_vvod::Button8Click() {
  // Nothing is written to the file, and nothing is rolled back: values that the "..." buttons or
  // the check box put into the settings remain there.
  state_.DateNVvodOpen = 0;
  Close();
}

bool TDate_N_vvod::Searching() const { return search_->Running(); }

void TDate_N_vvod::Button9Click() {
  if (search_->Running()) return;
  // Set before the search starts; SearchEnded, OnClose or the destructor sets it back.
  state_.DirectoriesCloseAllowed = 0;
  Memo1->SetText("");
  Button9->SetCaption(Text(6581));
  Label2->hide();
  for (PushButton* b : {Button6, Button8, Button9, Button10}) b->setEnabled(false);
  const char* path = std::getenv("PATH");
  const char* home = std::getenv("HOME");
  // getenv returns null for an unset variable, and building a string or path from null is
  // undefined, so empty values stand in.
  const ViewerSearchOptions options = DefaultViewerSearch(path ? path : "", home ? fs::path(home) : fs::path());
  // The result is shared between the window and the job. The work function holds its own reference
  // and does not capture this, so a search still running after the window has gone writes into
  // live memory.
  auto found = std::make_shared<ViewerSearchResult>();
  found_ = found;
  search_->Start([options, found](std::stop_token stop) { *found = FindViewerPrograms(options, stop); },
                 [this] { SearchEnded(); });
}

void TDate_N_vvod::SearchEnded() {
  std::string lines;
  for (const std::string& file : found_->found) lines += file + "\n";
  // Removes the final line break so that the memo does not end in a blank line. The test is needed
  // because pop_back on an empty string is undefined.
  if (!lines.empty()) lines.pop_back();
  Memo1->SetText(lines);
  Button9->SetCaption(Text(6582));
  Label2->SetCaption(Text(6583));
  Label2->show();
  // Button9 is left out: it stays disabled, with the caption set above, until Button10Click takes
  // a line.
  for (PushButton* b : {Button6, Button8, Button10}) b->setEnabled(true);
  state_.DirectoriesCloseAllowed = 1;
}

void TDate_N_vvod::Button10Click() {
  // The line holding the caret is taken, including any edits made to it in the memo. It reaches
  // the settings through Button6Click or the "..." button beside Edit10.
  Edit10->SetText(Memo1->Line(Memo1->CaretLine()));
  Button9->setEnabled(true);
  Button9->SetCaption(Text(658));
}

/*
 * Shows the text report of a model in a window, and saves or prints it from there. Binding a model
 * stores the document and host and builds the report at once; two of the buttons later rebuild it
 * or add a fresh copy below the present text. Saving and printing take the lines the text field
 * holds at that moment and solve nothing again. The program state records the open window, so
 * other code can find it through that record.
 */
#include "reports/windows/data_txt.h"

#include <QMdiArea>
#include <algorithm>

#include "engine/solve_context.h"
#include "model/document_host.h"
#include "model/model_document.h"
#include "platform/dialogs.h"
#include "platform/printing.h"
#include "platform/text_controls.h"
#include "reports/text/report_files.h"
#include "reports/text/text_report.h"
#include "texts/lang_text.h"
#include "texts/program_text.h"

TData_txt::TData_txt(MdiFrame* frame, ProgramState& state)
    : MdiChildForm(frame, LangText(state.LangEnglish, ProgramMessage::DataViewerCaption)), state_(state) {
  setObjectName("TData_txt");
  state_.DataTxtOpen.Record(this);
  state_.DataTxtOpen = 1;
  OnClose = [this] { state_.DataTxtOpen = 0; };
  SB_SaveFile = new PushButton(this, LangText(state_.LangEnglish, 2115));
  SB_Print = new PushButton(this, LangText(state_.LangEnglish, 243));
  btnPrinterSetup = new PushButton(this, LangText(state_.LangEnglish, 393234));
  SB_PageSetup = new PushButton(this, LangText(state_.LangEnglish, 393235));
  Button_ReView = new PushButton(this, LangText(state_.LangEnglish, 990));
  Button_Add = new PushButton(this, LangText(state_.LangEnglish, 393236));
  SB_SaveFile->setObjectName("SB_SaveFile");
  SB_Print->setObjectName("SB_Print");
  btnPrinterSetup->setObjectName("btnPrinterSetup");
  SB_PageSetup->setObjectName("SB_PageSetup");
  Button_ReView->setObjectName("Button_ReView");
  Button_Add->setObjectName("Button_Add");
  txt_field = new Memo(this);
  txt_field->SetFixedPitch(16);
  txt_field->setObjectName("txt_field");
  SB_SaveFile->OnClick = [this] { SaveFileClick(); };
  SB_Print->OnClick = [this] { PrintClick(); };
  btnPrinterSetup->OnClick = [this] { PrinterSetupClick(); };
  SB_PageSetup->OnClick = [this] { PageSetupClick(); };
  Button_ReView->OnClick = [this] { ReportToPanel(false); };
  Button_Add->OnClick = [this] { ReportToPanel(true); };
  OnResize = [this] { Place(); };
  // As wide as the working area allows, so every button of the tool panel shows.
  const QWidget* area = frame ? static_cast<const QWidget*>(frame->Area()) : nullptr;
  // 20 pixels are kept free in the working area, up to a width of 900: an area 700 wide gives 680,
  // one 1000 wide gives 900. Without a frame, or with an area of 200 or less, the width is 900.
  const int width = area && area->width() > 200 ? std::min(900, area->width() - 20) : 900;
  SetBounds(10, 10, width, 560);
  Place();
}

TData_txt::~TData_txt() = default;

// Gives null when no window is recorded or the recorded one is of another type, so callers must
// check the result.
TData_txt* TData_txt::Open(const ProgramState& state) { return dynamic_cast<TData_txt*>(state.DataTxtOpen.Window()); }

void TData_txt::Place() {
  // The buttons in a row; one that would pass the window's right edge starts a second row,
  // so every button shows whole in a narrow working area too.
  int x = 4, y = 4;
  for (PushButton* b : {SB_SaveFile, SB_Print, btnPrinterSetup, SB_PageSetup, Button_ReView, Button_Add}) {
    const int w = b->sizeHint().width() + 8;
    // The test x > 4 keeps the first button of a row in place even if it is too wide, which avoids
    // an empty row. In a window 400 wide with buttons of 120, the fourth would end at 376 + 120 =
    // 496, past 396, so it moves to x = 4, y = 34.
    if (x > 4 && x + w > width() - 4) x = 4, y += 30;
    b->SetBounds(x, y, w, 26);
    x += w + 4;
  }
  const int top = y + 30;
  txt_field->SetBounds(0, top, width(), std::max(0, height() - top));
}

// Both pointers are kept and used by later clicks, so the objects must outlive their use here. The
// host may be null: messages and status texts are then skipped.
void TData_txt::BindModel(ModelDocument* doc, DocumentHost* host) {
  doc_ = doc;
  host_ = host;
  ReportToPanel(false);
}

void TData_txt::ReportToPanel(bool append) {
  if (!doc_) return;
  // When appending, the present text is read first, because SetLines below receives the whole
  // list, old lines included.
  std::vector<std::string> lines = append ? txt_field->Lines() : std::vector<std::string>{};
  SolveContext ctx(*doc_);
  ::ReportToPanel(*doc_, ctx, state_.TableSeparator, state_.LangEnglish, lines, append);
  txt_field->SetLines(lines);
}

std::vector<std::string> TData_txt::Lines() const { return txt_field->Lines(); }

void TData_txt::SaveFileClick() {
  const std::string start = doc_ && !doc_->Folder().empty() ? (doc_->Folder() / "Report.txt").string() : "Report.txt";
  auto path = PickSaveFile("ВЕЛТ Сохранить отчёт в файл", "Отчёт (*.txt);;Все файлы (*)", start);
  // No path chosen ends the save without a message.
  if (!path) return;
  std::string error;
  if (!WriteViewerTextFile(*path, Lines(), state_.LangEnglish, &error)) {
    if (host_) host_->Message(LangText(state_.LangEnglish, ProgramMessage::TextFileNotWritten, {error}));
    return;
  }
  if (host_) {
    host_->Status(0, "Сохранён отчёт:");
    host_->Status(1, *path);
  }
}

void TData_txt::PrintClick() {
  std::string error;
  if (!HasPrinter()) {
    if (host_) host_->Message(LangText(state_.LangEnglish, ProgramMessage::NoPrinter));
    return;
  }
  if (!PrintLines(LangText(state_.LangEnglish, ProgramMessage::DataViewerCaption), Lines(), state_.LangEnglish,
                  &error) &&
      host_)
    host_->Message(error);
}

void TData_txt::PrinterSetupClick() {
  std::string error;
  // A false result with an empty error stays silent; only a filled error brings up the message.
  if (!ShowPrinterSetup(LangText(state_.LangEnglish, 393234), state_.LangEnglish, &error) && !error.empty() && host_)
    host_->Message(LangText(state_.LangEnglish, ProgramMessage::NoPrinter));
}

void TData_txt::PageSetupClick() {
  std::string error;
  if (!ShowPageSetup(LangText(state_.LangEnglish, 393235), state_.LangEnglish, &error) && !error.empty() && host_)
    host_->Message(LangText(state_.LangEnglish, ProgramMessage::NoPrinter));
}

/*
 * Prints plain text and runs the set-up dialogs on one QPrinter kept for the whole run, so what a
 * dialog changes holds for later jobs. Both dialogs share a template that asks the dialog script
 * before it looks for a printer, so a scripted answer works with none installed. Printing itself
 * needs a real one.
 */
#include "platform/printing.h"

#include <QFontDatabase>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextDocument>
#include <memory>

#include "platform/dialogs.h"
#include "texts/lang_text.h"
#include "texts/program_text.h"

namespace {

// The one printer of the program, with the page set-up the user chose last.
QPrinter& ProgramPrinter() {
  static std::unique_ptr<QPrinter> printer = [] {
    auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // A4 is 210 by 297 mm, so margins of 25 mm leave 160 by 247 mm to paint on.
    p->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(25, 25, 25, 25),
                                 QPageLayout::Millimeter, QMarginsF(0, 0, 0, 0)));
    return p;
  }();
  return *printer;
}

// True means the script had an answer, now in accepted, not that the answer was yes; on false
// accepted is untouched.
bool Scripted(const std::string& title, bool* accepted) {
  DialogQuestion q;
  q.kind = DialogKind::Modal;
  q.title = title;
  q.text = title;
  if (auto answer = DialogScript::Take(q)) {
    *accepted = answer->accepted;
    return true;
  }
  return false;
}

}  // namespace

bool HasPrinter() { return !QPrinterInfo::availablePrinterNames().isEmpty(); }

bool PrintLines(const std::string& jobTitle, const std::vector<std::string>& lines, int language, std::string* error) {
  if (!HasPrinter()) {
    if (error) *error = LangText(language, ProgramMessage::NoPrinter);
    return false;
  }
  QPrinter& printer = ProgramPrinter();
  // The printer is shared, so a job that set no name would carry the last one's.
  printer.setDocName(QString::fromStdString(jobTitle));
  QStringList text;
  for (const std::string& l : lines) text << QString::fromStdString(l);
  QTextDocument doc;
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setPointSize(9);
  doc.setDefaultFont(font);
  doc.setPlainText(text.join('\n'));
  // QTextDocument::print returns nothing, so a trial painter finds out whether a job can start. It
  // must end before print, as a printer takes one painter at a time.
  QPainter probe;
  if (!probe.begin(&printer)) {
    if (error) *error = LangText(language, ProgramMessage::PrintJobNotStarted);
    return false;
  }
  probe.end();
  doc.print(&printer);
  return true;
}

namespace {

// A set-up dialog of the program's printer, or its scripted answer.
template <class Dialog>
bool ShowSetup(const std::string& title, int language, std::string* error) {
  bool accepted = false;
  if (Scripted(title, &accepted)) return accepted;
  if (!HasPrinter()) {
    if (error) *error = LangText(language, ProgramMessage::NoPrinter);
    return false;
  }
  // Owned by the window that asked, so it stays above that window; freed here unless it went
  // with its owner while it was open.
  QPointer<Dialog> dialog = new Dialog(&ProgramPrinter(), DialogOwner());
  dialog->setWindowTitle(QString::fromStdString(title));
  const bool confirmed = dialog->exec() == QDialog::Accepted;
  delete dialog.data();
  // A cancel leaves error alone, so only an error emptied beforehand tells it from a missing
  // printer.
  return confirmed;
}

}  // namespace

bool ShowPrinterSetup(const std::string& title, int language, std::string* error) {
  return ShowSetup<QPrintDialog>(title, language, error);
}
bool ShowPageSetup(const std::string& title, int language, std::string* error) {
  return ShowSetup<QPageSetupDialog>(title, language, error);
}

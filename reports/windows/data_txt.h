#pragma once
// TData_txt: the text viewer of the screen report. It shows the report's lines, rebuilds
// them ("Обновить"), adds another copy ("Добавить"), prints them, sets up the printer and
// the page, and saves them as plain text. One viewer is open per main window: its state's
// DataTxtOpen holds it.
#include <string>
#include <vector>

#include "platform/forms.h"
#include "shell/windows/program_state.h"

class DocumentHost;
class ModelDocument;
class Memo;
class PushButton;

class TData_txt : public MdiChildForm {
  Q_OBJECT
 public:
  TData_txt(MdiFrame* frame, ProgramState& state);
  ~TData_txt() override;

  // Keeps the document and its host and builds the screen report, replacing the text.
  void BindModel(ModelDocument* doc, DocumentHost* host);

  // The report built again: replacing the text, or after it.
  void ReportToPanel(bool append);

  std::vector<std::string> Lines() const;

  // The viewer open in `state` (DataTxtOpen), or null.
  static TData_txt* Open(const ProgramState& state);

  PushButton* SB_SaveFile;
  PushButton* SB_Print;
  PushButton* btnPrinterSetup;
  PushButton* SB_PageSetup;
  PushButton* Button_ReView;
  PushButton* Button_Add;
  Memo* txt_field;

 private:
  void SaveFileClick();
  void PrintClick();
  void PrinterSetupClick();
  void PageSetupClick();
  void Place();

  ProgramState& state_;
  ModelDocument* doc_ = nullptr;
  DocumentHost* host_ = nullptr;
};

#pragma once
// TCsv_Tbl: the CSV import window. It reads a ';'-separated text file into a grid of its own,
// lets the user choose two columns by number and hands them to the table window that opened
// it: the first chosen column as the positions, the second as the values. The table window
// replaces its data rows with them and writes its series. The window has no title bar; one
// CSV window exists at a time (ProgramState::CsvTblOpen) and it keeps the table it was opened
// for.
#include <QPointer>

#include "input/calc/csv_import.h"
#include "platform/forms.h"
#include "shell/windows/program_state.h"

class Label;
class Edit;
class PushButton;
class StringGrid;
class ValueTableWindow;

class TCsv_Tbl : public MdiChildForm {
  Q_OBJECT
 public:
  TCsv_Tbl(MdiFrame* frame, ProgramState& state, ValueTableWindow* target);

  void Local_Interface2();
  void Button2Click();  // "...": the open-file dialog
  void BitBtn1Click();  // "Считать файл"
  void Button1Click();  // "Передать в ...": the transfer
  // Reads the file named in Edit1 into DG_T; false (with a message) when it cannot be read.
  bool ReadCsvIntoGrid();

  ValueTableWindow* Target() const { return target_; }
  // The design client size, which the MDI frame gives the window when it opens.
  QSize sizeHint() const override { return {300, 360}; }

  Label* Label29;
  Edit* Edit1;
  PushButton* Button2;
  PushButton* BitBtn1;
  StringGrid* DG_T;
  Label* Label1;
  Edit* Edit2;
  Label* Label2;
  Edit* Edit3;
  PushButton* Button1;

 protected:
  void FormClose() override;

 private:
  std::string Text(int id) const;
  ProgramState& state_;
  QPointer<ValueTableWindow> target_;
};

// Opens the CSV window for `target`, or brings the open one forward (it keeps its own target).
TCsv_Tbl* OpenCsvImport(MdiFrame* frame, ProgramState& state, ValueTableWindow* target);

/*
 * Reads semicolon-separated text into a table of UTF-8 cells and extracts two columns as typed
 * rows. Numbers are not parsed here; the cells pass on as text.
 */
#include "input/csv_import.h"

#include <algorithm>
#include <cerrno>

#include "model/cp1251.h"
#include "model/text_utils.h"
#include "texts/lang_text.h"
#include "texts/program_text.h"

std::vector<std::string> SplitCsvLine(const std::string& line) {
  // Starting with one cell means "a;;b" gives three cells, "a;" two, and an empty line one empty
  // cell.
  std::vector<std::string> cells(1);
  for (char c : line) {
    if (c == ';')
      cells.emplace_back();
    else
      cells.back() += c;
  }
  return cells;
}

bool ReadCsvFile(const std::filesystem::path& path, CsvTable& table, std::string* error) {
  // Cleared so that the reason reported below cannot be left over from an earlier call.
  errno = 0;
  TextLineReader file(path);
  if (!file.IsOpen()) {
    if (error)
      *error = LangText(LangEnglish, ProgramMessage::FileNotOpened, {path.string(), SystemReason(LangEnglish, errno)});
    return false;
  }
  // Filled apart from the caller's table, which stays untouched when the file cannot be opened.
  CsvTable read;
  std::string line;
  while (file.ReadTextLine(line)) {
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    read.rows.push_back(SplitCsvLine(Cp1251ToUtf8(line)));
    read.columns = std::max(read.columns, static_cast<int>(read.rows.back().size()));
  }
  table = std::move(read);
  return true;
}

std::vector<TableRow> CsvColumnsToRows(const CsvTable& table, int positionColumn, int valueColumn) {
  auto cell = [](const std::vector<std::string>& row, int column) {
    // Columns count from 1, so 0 or a number past the row's end gives an empty text.
    return column >= 1 && column <= static_cast<int>(row.size()) ? row[column - 1] : std::string();
  };
  std::vector<TableRow> rows;
  for (std::size_t r = 1; r < table.rows.size(); ++r)
    rows.push_back(TableRow::Typed(cell(table.rows[r], positionColumn), cell(table.rows[r], valueColumn)));
  return rows;
}

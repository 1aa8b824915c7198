/*
 * Each line is converted to UTF-8, cut at its separators and kept when two or more cells come out.
 * Rows gather in a local table that replaces the caller's after the last line, so a failed open
 * leaves the caller's table untouched.
 */
#include "input/calc/csv_import.h"

#include <algorithm>
#include <cerrno>

#include "model/cp1251.h"
#include "model/text_utils.h"
#include "texts/lang_text.h"
#include "texts/program_text.h"

std::vector<std::string> SplitCsvLine(const std::string& line) {
  std::vector<std::string> cells(1);
  for (std::size_t k = 0; k < line.size(); ++k) {
    // "a;;b;" gives "a", "" and "b"; an empty line still gives one empty cell.
    if (line[k] != ';')
      cells.back() += line[k];
    else if (k + 1 < line.size())
      cells.emplace_back();
  }
  return cells;
}

bool ReadCsvFile(const std::filesystem::path& path, CsvTable& table, int language, std::string* error) {
  // Cleared first so that an error left by an earlier call is not reported as the reason.
  errno = 0;
  TextLineReader file(path);
  if (!file.IsOpen()) {
    if (error)
      *error = LangText(language, ProgramMessage::FileNotOpened, {path.string(), SystemReason(language, errno)});
    return false;
  }
  CsvTable read;
  std::string line;
  while (file.ReadTextLine(line)) {
    std::vector<std::string> cells = SplitCsvLine(Cp1251ToUtf8(line));
    if (cells.size() < 2) continue;  // no ';' before the line's last character: not a row
    read.rows.push_back(std::move(cells));
    read.columns = std::max(read.columns, static_cast<int>(read.rows.back().size()));
  }
  table = std::move(read);
  return true;
}

#pragma once
// Reads a text report written with ";" as semicolon-separated values with an independent
// reader (Python's csv module, through tests/support/csv_tables.py): each table found, and
// each row that a spreadsheet would read wrong.
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace velt_test {

struct CsvTablesRead {
  bool ran = false;                 // the interpreter was there and the reader finished
  std::vector<std::string> tables;  // "TABLE line width rows header-fields"
  std::vector<std::string> bad;     // "BAD line why"
  std::string output;               // all the reader said
  // The rows under the headers of all tables.
  int Rows() const {
    int rows = 0;
    for (const std::string& t : tables) {
      std::istringstream in(t);
      std::string word;
      int line = 0, width = 0, n = 0;
      in >> word >> line >> width >> n;
      rows += n;
    }
    return rows;
  }
};

// Debian's own interpreter; false when there is none.
inline bool CsvReaderThere() { return std::filesystem::exists("/usr/bin/python3"); }

inline CsvTablesRead ReadReportTables(const std::filesystem::path& report) {
  CsvTablesRead r;
  if (!CsvReaderThere()) return r;
  const std::string command = "/usr/bin/python3 '" + std::string(VELT_SOURCE_DIR) + "/tests/support/csv_tables.py' '" +
                              report.string() + "' 2>&1";
  std::FILE* p = popen(command.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
  r.ran = pclose(p) == 0;
  std::istringstream lines(r.output);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("TABLE ", 0) == 0) r.tables.push_back(line);
    if (line.rfind("BAD ", 0) == 0) r.bad.push_back(line);
  }
  return r;
}

}  // namespace velt_test

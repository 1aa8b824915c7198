// Reads arbitrary bytes as a ';'-separated file of the CSV import, then carries its first two
// columns into a value table as the transfer does (positions, values) and writes them into a
// series of a cycle, reading every row before anything is written. Every row has at least
// two cells, none holds a separator or a line end, and the table's column count is its
// longest row's; a row that cannot be read leaves the series as it was; no position outside
// the cycle is ever read or written.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "input/calc/csv_import.h"
#include "input/calc/key_positions.h"
#include "model/text_utils.h"

namespace {

// A series of n records in memory; any record outside 0 .. n-1 stops the run.
class MemorySeries final : public KeySeries {
 public:
  explicit MemorySeries(int n) : flags_(static_cast<std::size_t>(n), 0), values_(static_cast<std::size_t>(n), 0.0) {}
  bool Read(int i, int32_t& flag, double& value) override {
    Check(i);
    flag = flags_[static_cast<std::size_t>(i)];
    value = values_[static_cast<std::size_t>(i)];
    return true;
  }
  bool Write(int i, int32_t flag, double value) override {
    Check(i);
    flags_[static_cast<std::size_t>(i)] = flag;
    values_[static_cast<std::size_t>(i)] = value;
    return true;
  }
  bool WriteFlag(int i, int32_t flag) override {
    Check(i);
    flags_[static_cast<std::size_t>(i)] = flag;
    return true;
  }
  bool Fill(int n) override {
    if (n != static_cast<int>(flags_.size())) std::abort();
    return true;
  }
  std::string FileName() const override { return "memory"; }
  // The same records, bit for bit.
  bool Same(const MemorySeries& o) const {
    return flags_ == o.flags_ && std::memcmp(values_.data(), o.values_.data(), sizeof(double) * values_.size()) == 0;
  }

 private:
  void Check(int i) const {
    if (i < 0 || i >= static_cast<int>(flags_.size())) std::abort();
  }
  std::vector<int32_t> flags_;
  std::vector<double> values_;
};

void Transfer(const CsvTable& table, int n, PositionRule rule) {
  std::vector<TableRow> rows;
  for (std::size_t r = 1; r < table.rows.size(); ++r)
    rows.push_back(TableRow::Typed(table.rows[r][0], table.rows[r][1]));
  ValueScale scale;
  scale.factor = 1000;  // metres shown in millimetres
  MemorySeries series(n);
  const MemorySeries before = series;
  WriteLog log;
  try {
    StoreRows(series, n, rows, scale, rule, log);
  } catch (const ConversionError&) {
    if (!series.Same(before)) std::abort();
    return;
  }
  const auto shown = LoadRows(series, n, scale, FewKeys::EndRows, log);
  if (!shown || shown->empty() || !log.Ok()) std::abort();
  int previous = -1;
  for (const TableRow& row : *shown) {
    const int p = ParsePosition(row.position, PositionRule::Whole, 0);
    if (p <= previous || p >= n) std::abort();
    previous = p;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto file = fuzz_support::Folder("velt_fuzz_csv") / "t.csv";
  if (!fuzz_support::WriteInput(file, data, size)) return 0;

  CsvTable table;
  std::string error;
  if (!ReadCsvFile(file, table, 0, &error)) std::abort();
  std::size_t longest = 0;
  for (const auto& row : table.rows) {
    if (row.size() < 2) std::abort();
    longest = std::max(longest, row.size());
    for (const std::string& cell : row)
      if (cell.find_first_of(";\n") != std::string::npos) std::abort();
  }
  if (static_cast<std::size_t>(table.columns) != longest) std::abort();

  // A cycle of 1 .. 200 positions, from the size so that the fuzzer reaches both ends.
  const int n = 1 + static_cast<int>(size % 200);
  Transfer(table, n, PositionRule::Lenient);
  Transfer(table, n, PositionRule::Whole);
  return 0;
}

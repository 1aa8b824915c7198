#pragma once
// The tables of the elastic and damping elements, without a window. A table (`Arg2`) holds
// records 0 .. n-1 of (key flag, x, y1, y2, y3); the windows show some of its values as
// columns beside the record number and keep the key-position rule of the value tables
// (input/calc/key_positions.h) for every column at once: a row lists a key record, every other
// record is filled in between, and a value left as shown is stored unchanged.
//
// The forces the tables give over the cycle are computed in engine/element_forces.h.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/element_forces.h"
#include "input/calc/key_positions.h"
#include "model/series3.h"

class ModelDocument;
class SolveContext;

// One value of a three-value table as a key series: column 0 is x, 1-3 are y1-y3. A write
// keeps the record's other values.
class Arg2ColumnSeries final : public KeySeries {
 public:
  Arg2ColumnSeries(SeriesStore& store, Arg2& table, int column) : store_(store), table_(table), column_(column) {}
  bool Read(int i, int32_t& flag, double& value) override;
  bool Write(int i, int32_t flag, double value) override;
  bool WriteFlag(int i, int32_t flag) override;
  bool Fill(int n) override;
  std::string FileName() const override;

 private:
  template <class Op>
  bool Retry(Op op);
  SeriesStore& store_;
  Arg2& table_;
  int column_;
};

// A column the window shows: which value of the record and how it is shown.
struct ElementColumn {
  int value = 0;  // 0 x, 1 y1, 2 y2, 3 y3
  ValueScale scale;
};

// The grid's data rows, one list per shown column (each entry carries the row's number).
using ElementRows = std::vector<std::vector<TableRow>>;

// Grid -> table: every row is read first (a text that is not a number throws
// ConversionError before anything is written); then, column by column, the first row of a
// number 0 .. n-1 makes its record a key record with the row's values, every other record
// becomes a filled one, and the table is filled.
void StoreElementRows(SeriesStore& store, Arg2& table, const std::vector<ElementColumn>& columns, int n,
                      const ElementRows& rows, WriteLog& log);

// Table -> grid: one row per key record in record order; nullopt when the table has no key
// record (the grid then keeps the one data row it shows).
std::optional<ElementRows> LoadElementRows(SeriesStore& store, Arg2& table, const std::vector<ElementColumn>& columns,
                                           int n, WriteLog& log);

// The row Add puts below the last row, from the selected data row s: the number before it
// when s holds the last record, the number after it when s is the last row, else the middle
// number with the mean values of s and the row below. False when s is not a row.
bool AddElementRow(ElementRows& rows, const std::vector<ElementColumn>& columns, int s, int n);

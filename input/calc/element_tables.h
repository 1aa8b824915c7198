#pragma once
// The tables of the elastic and damping elements, without a window. A table (`Arg2`) holds
// records 0 .. n-1 of (key flag, x, y1, y2, y3); the windows show some of its values as
// columns beside the record number and keep the key-position rule of the value tables
// (input/calc/key_positions.h) for every column at once: a row lists a key record, every other
// record is filled in between, and a value left as shown is stored unchanged.
//
// "Расчёт сил" turns the tables of the vectors in use into force laws of the model, one force
// per element, one value per position of the cycle. Tables exist for vectors 0-49 only and
// forces are numbered 1-4: anything else is refused with a message and nothing is written
// for it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "input/calc/key_positions.h"
#include "model/series3.h"

class ModelDocument;
class SolveContext;

constexpr int kElasticityRecordCount = 500;  // the elastic characteristic: records 0-499
constexpr int kElementForceMax = 4;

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

// The force number typed for an element, or nullopt (with the message) when it is not 1-4.
std::optional<int> ElementForceNumber(double typed, int vector, int language, std::string& message);

// Whether vector v has a table; the message says why not.
bool ElementHasTable(int vector, int language, std::string& message);

// What a force calculation did.
struct ElementForceOutcome {
  std::vector<int> forcesWritten;     // force numbers 1-4, in the order written
  std::vector<std::string> messages;  // refusals and what could not be written
};

enum class ElementKind { Elastic, Damping };

// "Расчёт сил" over the vectors in use (`doc.ActiveVectors`, Model.ActiveVectorCount of
// them): every table included in the calculation gives the force of its number over the
// cycle. The model's force count grows to the highest force written; the current position is
// put back (solved again).
//   Elastic: the force at a position is -(y1 of the selected record) x (r - x of record 0),
//     the selected record being the first whose length is not below the vector's length r;
//     when r lies beyond the table the previous position's value is written again.
//   Damping: -(angular velocity of alpha) x (y1 of the position's record), with that
//     record's key flag.
// A position that could not be computed keeps its old force record.
ElementForceOutcome ComputeElementForces(ModelDocument& doc, SolveContext& ctx, ElementKind kind);
